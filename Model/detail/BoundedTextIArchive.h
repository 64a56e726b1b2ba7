// The text input archive through which model archives are read (internal to the model).
//
// It reads exactly what the library's text_iarchive reads, with one difference: an element count
// or a string length is checked against the bytes the archive holds before anything is
// allocated. The library's own reader resizes first, so a corrupt count of a few billion would
// claim gigabytes before the short input is noticed.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>

#include <istream>
#include <string>

namespace HXModel::detail {

class BoundedTextIArchive : public boost::archive::text_iarchive_impl<BoundedTextIArchive> {
    friend class boost::archive::detail::interface_iarchive<BoundedTextIArchive>;
    friend class boost::archive::basic_text_iarchive<BoundedTextIArchive>;
    friend class boost::archive::load_access;

public:
    // Opened without the library's header (ours is checked by the caller) and read as library
    // version `libraryVersion`; no count may exceed `byteLimit`.
    BoundedTextIArchive(std::istream& stream, std::size_t byteLimit, unsigned libraryVersion);

protected:
    template <class T>
    void load(T& value)
    {
        text_iarchive_impl<BoundedTextIArchive>::load(value);
    }
    void load(boost::serialization::collection_size_type& count);
    void load(std::string& text);

private:
    std::size_t checkedCount(char const* what);

    std::size_t byteLimit;
};

} // namespace HXModel::detail

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HXModel::detail::BoundedTextIArchive)
