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
    auto const isKept = [&](Sequence const* object) {
        for (Sequence const* owner : kept) {
            if (owner == object)
                return true;
            Contig const* const contig = owner ? owner->asConstContig() : nullptr;
            if (contig && object->asConstFragment()
                && std::find(contig->fragments().begin(), contig->fragments().end(), object->asConstFragment())
                       != contig->fragments().end())
                return true;
        }
        return false;
    };
    for (Sequence* object : started)
        if (!isKept(object))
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
