// The bounded text input archive, instantiated from the library's text archive implementation.
#include "Model/detail/BoundedTextIArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>

namespace HXModel::detail {

// Reads counts and string lengths through one check against the byte limit, so an oversized number
// throws before memory is claimed for it. Both load() overloads go through checkedCount(), and
// other types keep the library's reading.
BoundedTextIArchive::BoundedTextIArchive(std::istream& stream, std::size_t byteLimit, unsigned libraryVersion)
    : text_iarchive_impl<BoundedTextIArchive>(stream, boost::archive::no_header), byteLimit(byteLimit)
{
    // No header is read to supply the version, so it has to be set before the first load;
    // loadCollection, for one, reads an item version only above version 3.
    set_library_version(boost::serialization::library_version_type(libraryVersion));
}

std::size_t BoundedTextIArchive::checkedCount(char const* what)
{
    std::size_t count = 0;
    // Calls the primitive reader directly, so the number is parsed as plain text without passing
    // through the overloads here. A count equal to the limit is still accepted.
    basic_text_iprimitive<std::istream>::load(count);
    if (count > byteLimit)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error, what,
                                                "is larger than the archive");
    return count;
}

void BoundedTextIArchive::load(boost::serialization::collection_size_type& count)
{
    count = boost::serialization::collection_size_type(checkedCount("element count"));
}

void BoundedTextIArchive::load(std::string& text)
{
    std::size_t const length = checkedCount("string length");
    // This separator is consumed even for an empty string, and a space left unread would become
    // the first character.
    is.get(); // the space between the length and the characters
    text.resize(length);
    if (length > 0)
        is.read(text.data(), static_cast<std::streamsize>(length));
    // Reached also when the text ends early: read() then sets the fail state, and text already has
    // its full length.
    if (!is)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

} // namespace HXModel::detail

// The included .ipp files hold template definitions, so the members for this archive type are
// generated here.
template class boost::archive::basic_text_iarchive<HXModel::detail::BoundedTextIArchive>;
template class boost::archive::text_iarchive_impl<HXModel::detail::BoundedTextIArchive>;
template class boost::archive::detail::archive_serializer_map<HXModel::detail::BoundedTextIArchive>;
