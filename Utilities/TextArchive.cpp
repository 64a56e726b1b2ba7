// Writing and checking the "22 serialization::archive 9" header of our Boost text archives.
#include "Utilities/TextArchive.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <string_view>

namespace HXUtilities {

namespace {

// Boost writes its signature as a string item: the length, a space, then the characters.
constexpr std::string_view signatureItem = "22 serialization::archive";

std::ostream& withHeader(std::ostream& stream)
{
    writeTextArchiveHeader(stream);
    return stream;
}

std::istream& checkedHeader(std::istream& stream)
{
    readTextArchiveHeader(stream);
    return stream;
}

// Up to 40 characters of what stood where the header was expected, non-printable bytes as \xNN.
std::string printable(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    for (unsigned char c : text) {
        if (std::isprint(c)) {
            shown += char(c);
        } else {
            shown += "\\x";
            shown += digits[c >> 4];
            shown += digits[c & 0xF];
        }
    }
    return shown;
}

std::string readSome(std::istream& stream, std::string alreadyRead)
{
    char c;
    while (alreadyRead.size() < 40 && stream.get(c))
        alreadyRead += c;
    return alreadyRead;
}

} // namespace

std::string textArchiveHeader()
{
    return std::string(signatureItem) + " " + std::to_string(textArchiveVersion);
}

void writeTextArchiveHeader(std::ostream& stream)
{
    stream << textArchiveHeader() << ' ';
}

void readTextArchiveHeader(std::istream& stream)
{
    const std::string expected = textArchiveHeader();
    stream >> std::ws;
    std::string signature(signatureItem.size() + 1, '\0');
    stream.read(signature.data(), std::streamsize(signature.size()));
    signature.resize(std::size_t(stream.gcount()));
    if (signature != std::string(signatureItem) + " ") {
        const std::string found = readSome(stream, signature);
        throw TextArchiveHeaderError("not a text archive: expected \"" + expected + "\" but found \""
            + (found.empty() ? std::string("end of input") : printable(found)) + "\"");
    }

    std::string version;
    while (version.size() <= 10 && std::isdigit(stream.peek()))
        version += char(stream.get());
    const int next = stream.peek();
    const bool versionEnds = next == std::char_traits<char>::eof() || std::isspace(next);
    if (version.empty() || !versionEnds) {
        throw TextArchiveHeaderError("text archive header has no valid version: expected \"" + expected
            + "\" but found \"" + printable(readSome(stream, signature + version)) + "\"");
    }
    if (version != std::to_string(textArchiveVersion)) {
        throw TextArchiveHeaderError("text archive version " + version + " is not supported: only version "
            + std::to_string(textArchiveVersion) + " (\"" + expected + "\") is read");
    }
    // A bare header at the end of the stream leaves eof set; the archive's first read reports it.
}

TextOutputArchive::TextOutputArchive(std::ostream& stream)
    : output(withHeader(stream), boost::archive::no_header)
{
}

TextInputArchive::TextInputArchive(std::istream& stream)
    : input(checkedHeader(stream), boost::archive::no_header)
{
    input.set_library_version(boost::serialization::library_version_type(textArchiveVersion));
}

} // namespace HXUtilities
