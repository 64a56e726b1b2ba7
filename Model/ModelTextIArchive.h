// The text input archive for anything that carries model objects (model archives, bridge items).
//
// It checks our header ("22 serialization::archive 9", through the shared helper) and then reads
// exactly what the library's text_iarchive reads, with one difference: an element count or a
// string length is checked against the bytes the archive holds before anything is allocated. The
// library's own reader resizes first, so a corrupt count of a few billion would claim gigabytes
// before the short input is noticed. A reader that registers its own classes for export includes
// this header before BOOST_CLASS_EXPORT_IMPLEMENT, so that they are instantiated for it too.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>

#include <istream>
#include <string>

namespace HXModel {

class ModelTextIArchive : public boost::archive::text_iarchive_impl<ModelTextIArchive> {
    friend class boost::archive::detail::interface_iarchive<ModelTextIArchive>;
    friend class boost::archive::basic_text_iarchive<ModelTextIArchive>;
    friend class boost::archive::load_access;

public:
    // Throws HXUtilities::TextArchiveHeaderError unless the stream starts with our header. No
    // count may exceed `byteLimit` (the size of the archive text).
    ModelTextIArchive(std::istream& stream, std::size_t byteLimit);

protected:
    template <class T>
    void load(T& value)
    {
        text_iarchive_impl<ModelTextIArchive>::load(value);
    }
    void load(boost::serialization::collection_size_type& count);
    void load(std::string& text);

private:
    std::size_t checkedCount(char const* what);

    std::size_t byteLimit;
};

} // namespace HXModel

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HXModel::ModelTextIArchive)
