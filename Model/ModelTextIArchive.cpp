// The bounded text input archive, instantiated from the library's text archive implementation.
#include "Model/ModelTextIArchive.h"

#include "Utilities/TextArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>

#include <algorithm>

namespace HXModel {

namespace {

std::istream& checkedHeader(std::istream& stream)
{
    HXUtilities::readTextArchiveHeader(stream);
    return stream;
}

} // namespace

ModelTextIArchive::ModelTextIArchive(std::istream& stream, std::size_t byteLimit)
    : text_iarchive_impl<ModelTextIArchive>(checkedHeader(stream), boost::archive::no_header), byteLimit(byteLimit)
{
    set_library_version(boost::serialization::library_version_type(HXUtilities::textArchiveVersion));
}

std::size_t ModelTextIArchive::checkedCount(char const* what, std::size_t maximum)
{
    std::size_t count = 0;
    basic_text_iprimitive<std::istream>::load(count);
    if (count > byteLimit)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what,
                                                "is larger than the archive");
    if (count > maximum)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what,
                                                "is larger than the reader accepts");
    return count;
}

void ModelTextIArchive::load(boost::serialization::collection_size_type& count)
{
    count = boost::serialization::collection_size_type(checkedCount("element count", maximumCount));
}

void ModelTextIArchive::load(std::string& text)
{
    std::size_t const length = checkedCount("string length", maximumCount);
    is.get(); // the space between the length and the characters
    // In steps, so that a length is only a claim until its characters are there.
    constexpr std::size_t step = std::size_t(1) << 16;
    text.clear();
    while (is && text.size() < length) {
        std::size_t const have = text.size();
        text.resize(have + std::min(step, length - have));
        is.read(text.data() + have, static_cast<std::streamsize>(text.size() - have));
    }
    if (!is)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

void ModelTextIArchive::load(boost::archive::class_id_type& classId)
{
    text_iarchive_impl<ModelTextIArchive>::load(classId);
    if (int(classId) < -1 || int(classId) > maximumClassId)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class, "class id out of range"));
    // Pointer records are the only records that carry a class id in a text archive; a null
    // pointer (-1) has nothing after it.
    pointerClass = int(classId);
}

void ModelTextIArchive::load(boost::archive::object_id_type& objectId)
{
    text_iarchive_impl<ModelTextIArchive>::load(objectId);
    const int recordClass = pointerClass;
    pointerClass = -1;
    const std::size_t id = std::size_t(objectId);
    if (id >= objectClasses.size()) {
        // A new object (the library numbers it itself, whatever the archive says).
        objectClasses.push_back(recordClass);
        return;
    }
    if (recordClass >= 0 && objectClasses[id] != recordClass)
        boost::serialization::throw_exception(boost::archive::archive_exception(
            boost::archive::archive_exception::input_stream_error, "pointer record", "refers to an object of another class"));
}

} // namespace HXModel

template class boost::archive::basic_text_iarchive<HXModel::ModelTextIArchive>;
template class boost::archive::text_iarchive_impl<HXModel::ModelTextIArchive>;
template class boost::archive::detail::archive_serializer_map<HXModel::ModelTextIArchive>;
