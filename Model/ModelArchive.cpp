// Export registration of the model classes and the reading and writing of model archives.
#include "Model/ModelArchive.h"

#include "Model/detail/BoundedTextIArchive.h"
#include "Model/detail/UnfinishedLoads.h"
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

// Objects the archive made that the result does not own (only a malformed archive makes them).
void deleteUnowned(Sequence const* result)
{
    std::vector<Sequence*> started;
    started.swap(detail::startedLoads());
    Contig const* const contig = result ? result->asConstContig() : nullptr;
    std::sort(started.begin(), started.end());
    started.erase(std::unique(started.begin(), started.end()), started.end());
    for (Sequence* object : started) {
        bool const owned = object == result
            || (contig && object->asFragment()
                && std::find(contig->fragments().begin(), contig->fragments().end(), object->asFragment())
                       != contig->fragments().end());
        if (!owned)
            delete object;
    }
}

template <class Object>
std::unique_ptr<Object> read(std::string const& text)
{
    std::istringstream stream(text);
    HXUtilities::readTextArchiveHeader(stream);
    detail::BoundedTextIArchive archive(stream, text.size(), HXUtilities::textArchiveVersion);
    Object* pointer = nullptr;
    detail::startedLoads().clear();
    try {
        archive >> pointer;
    } catch (...) {
        // The library leaves the objects it made for a failed read to the caller, and does not
        // list those it was still reading; every model object that began reading is deleted
        // here. None owns another yet: a contig takes its fragments only at the end of its read.
        deleteUnowned(nullptr);
        throw;
    }
    std::unique_ptr<Object> result(pointer);
    deleteUnowned(result.get());
    return result;
}

} // namespace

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
