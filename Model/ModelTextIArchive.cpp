// The bounded text input archive, instantiated from the library's text archive implementation.
#include "Model/ModelTextIArchive.h"

#include "Utilities/TextArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>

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

std::size_t ModelTextIArchive::checkedCount(char const* what)
{
    std::size_t count = 0;
    basic_text_iprimitive<std::istream>::load(count);
    if (count > byteLimit)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what,
                                                "is larger than the archive");
    return count;
}

void ModelTextIArchive::load(boost::serialization::collection_size_type& count)
{
    count = boost::serialization::collection_size_type(checkedCount("element count"));
}

void ModelTextIArchive::load(std::string& text)
{
    std::size_t const length = checkedCount("string length");
    is.get(); // the space between the length and the characters
    text.resize(length);
    if (length > 0)
        is.read(text.data(), static_cast<std::streamsize>(length));
    if (!is)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

} // namespace HXModel

template class boost::archive::basic_text_iarchive<HXModel::ModelTextIArchive>;
template class boost::archive::text_iarchive_impl<HXModel::ModelTextIArchive>;
template class boost::archive::detail::archive_serializer_map<HXModel::ModelTextIArchive>;
