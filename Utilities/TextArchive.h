// Boost text archives with the header "22 serialization::archive 9", the form every program of the
// suite exchanges and stores (bridge items, model archives, Config.ser, Inserts.txt, packet items).
//
// Boost writes its own library version (18 for Boost 1.74) into the header it makes, so the header
// is written and checked here by hand and the Boost archive is opened without one. Boost's header
// is the signature as a string item (its length 22, a space, "serialization::archive"), a space and
// the library version, and the first item that follows is separated from it by one space; ours is
// byte for byte the same apart from the version. The item formats of the text archive are the same
// for library versions 9 and 18, and the reader runs with its library version set to 9.
#pragma once

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace HXUtilities {

// The library version our archives carry in their header.
inline constexpr unsigned textArchiveVersion = 9;
// "22 serialization::archive 9", without the separator that follows it.
std::string textArchiveHeader();

// A stream that does not start with our header: another signature, another version, or nothing.
class TextArchiveHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the header and the space that separates it from the first item.
void writeTextArchiveHeader(std::ostream& stream);
// Reads and checks the header, leaving the stream at the first item. White space before the
// header is skipped, as Boost's own reader does. Throws TextArchiveHeaderError naming what was
// found; archives of any other version, Boost's own 18 included, are refused.
void readTextArchiveHeader(std::istream& stream);

// An output archive: the header goes to the stream at construction, then items through operator<<
// or archive(). Boost's archive writes its closing line feed when this object is destroyed.
class TextOutputArchive {
public:
    explicit TextOutputArchive(std::ostream& stream);

    boost::archive::text_oarchive& archive() { return output; }

    template <class Item>
    TextOutputArchive& operator<<(const Item& item)
    {
        output << item;
        return *this;
    }

private:
    boost::archive::text_oarchive output;
};

// An input archive: the header is checked at construction (TextArchiveHeaderError), then items
// are read through operator>> or archive(); malformed items raise boost::archive::archive_exception.
// Not guarded: Boost sizes a string item from the length written before it, before reading its
// bytes, so a corrupt length raises std::length_error or asks for that much memory. Readers of
// archives from outside check the archive's size against what they expect before reading it.
class TextInputArchive {
public:
    explicit TextInputArchive(std::istream& stream);

    boost::archive::text_iarchive& archive() { return input; }

    template <class Item>
    TextInputArchive& operator>>(Item& item)
    {
        input >> item;
        return *this;
    }

private:
    boost::archive::text_iarchive input;
};

} // namespace HXUtilities
