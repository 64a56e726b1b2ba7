// Export registration of the model classes and the reading and writing of model archives.
#include "Model/ModelArchive.h"

#include "Model/ModelTextIArchive.h"
#include "Model/detail/StartedLoads.h"
#include "Utilities/TextArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/export.hpp>

#include <algorithm>
#include <sstream>
#include <unordered_set>

BOOST_CLASS_EXPORT_IMPLEMENT(HXModel::Fragment)
BOOST_CLASS_EXPORT_IMPLEMENT(HXModel::Contig)

namespace HXModel {

namespace {

template <class Object>
std::string write(Object const& object)
{
    std::ostringstream stream;
    {
        HXUtilities::TextOutputArchive archive(stream);
        Object const* pointer = &object;
        archive << pointer;
    }
    return stream.str();
}

template <class Object>
std::unique_ptr<Object> read(std::string const& text)
{
    std::istringstream stream(text);
    ModelTextIArchive archive(stream, text.size());
    beginReadingModelObjects();
    Object* pointer = nullptr;
    try {
        archive >> pointer;
    } catch (...) {
        discardModelObjectsNotIn({});
        throw;
    }
    std::unique_ptr<Object> result(pointer);
    discardModelObjectsNotIn({result.get()});
    return result;
}

} // namespace

void beginReadingModelObjects()
{
    detail::startedLoads().clear();
}

void discardModelObjectsNotIn(std::vector<Sequence const*> const& kept)
{
    std::vector<Sequence*> started;
    started.swap(detail::startedLoads());
    std::sort(started.begin(), started.end());
    started.erase(std::unique(started.begin(), started.end()), started.end());
    // The kept objects and their contigs' fragments, gathered once: asking each contig's list for
    // every started object made reading a contig quadratic in its fragments.
    std::unordered_set<Sequence const*> keptObjects(kept.begin(), kept.end());
    for (Sequence const* owner : kept)
        if (Contig const* const contig = owner ? owner->asConstContig() : nullptr)
            keptObjects.insert(contig->fragments().begin(), contig->fragments().end());
    auto const isKept = [&](Sequence const* object) { return keptObjects.count(object) != 0; };
    // A discarded contig deletes the fragments in its list itself, so they are not deleted here
    // again: an archive whose top-level object is a contig with fragments, refused as a bridge
    // item, would otherwise delete those fragments twice. A contig takes its fragments only once its
    // whole record is read, and an archive holds at most one contig (a model archive's top-level
    // object, or the one contig of an insert item), so no fragment is in two lists.
    std::unordered_set<Sequence const*> ownedByDiscarded;
    for (Sequence const* object : started)
        if (Contig const* const contig = isKept(object) || !object ? nullptr : object->asConstContig())
            ownedByDiscarded.insert(contig->fragments().begin(), contig->fragments().end());
    for (Sequence* object : started)
        if (!isKept(object) && ownedByDiscarded.count(object) == 0)
            delete object;
}

std::string writeModelArchive(Contig const& contig)
{
    return write(contig);
}

std::string writeModelArchive(Fragment const& fragment)
{
    return write(fragment);
}

std::unique_ptr<Contig> readContigArchive(std::string const& text)
{
    return read<Contig>(text);
}

std::unique_ptr<Fragment> readFragmentArchive(std::string const& text)
{
    return read<Fragment>(text);
}

} // namespace HXModel
