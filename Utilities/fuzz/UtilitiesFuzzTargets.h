// One input through every reader of outside text in the shared utilities: the interval parser,
// the "<properties>" reader and decoder, and the text archive header with a few items after it.
// Whatever is accepted must survive write -> read unchanged; anything else must be refused with
// the reader's own error, never a crash. Used by the libFuzzer target and by UtilitiesFuzzTest.
#pragma once

#include "Utilities/Intervals.h"
#include "Utilities/TextArchive.h"
#include "Utilities/XmlProperties.h"

#include <boost/serialization/string.hpp>

#include <cstddef>
#include <stdexcept>
#include <sstream>
#include <string>

namespace HXUtilities::fuzz {

// A broken round trip. Escaping the fuzz entry point, it ends the run, which libFuzzer reports.
struct RoundTripBroken : std::logic_error {
    using std::logic_error::logic_error;
};

inline void require(bool condition, const char* what = "round trip broken")
{
    if (!condition)
        throw RoundTripBroken(what);
}

inline void intervalText(const std::string& text)
{
    Intervals::Interval interval;
    try {
        interval = Intervals::Interval::makeFromString(text);
    } catch (const Intervals::Interval::InvalidStringFormat&) {
        return;
    }
    require(interval.beginIndex() <= interval.endIndex());
    // The written forms use "-" for negative numbers, which the parser does not accept.
    if (interval.beginIndex() >= 0) {
        require(Intervals::Interval::makeFromString(Intervals::exclusiveString(interval)) == interval);
        require(Intervals::Interval::makeFromString(Intervals::inclusiveString(interval)) == interval);
    }
}

inline void propertiesText(const std::string& text)
{
    const auto properties = XmlProperties::parse(text);
    std::string rewritten = "<properties>\n";
    for (const auto& [name, value] : properties) {
        require(name.find('"') == std::string::npos && value.find('"') == std::string::npos);
        (void)XmlProperties::decodeXmlString(value);
        rewritten += "<property value=\"" + value + "\" name=\"" + name + "\" />\n";
    }
    rewritten += "</properties>\n";
    if (!properties.empty())
        require(XmlProperties::parse(rewritten) == properties);
}

// Boost sizes a string item from the length written before it, before reading its bytes, so a
// corrupt length of millions asks for that much memory. That is Boost's behaviour, documented on
// TextInputArchive; inputs with such numbers are left out here to keep runs small.
inline bool hasLongNumber(const std::string& text)
{
    std::size_t digits = 0;
    for (char character : text) {
        digits = (character >= '0' && character <= '9') ? digits + 1 : 0;
        if (digits > 6)
            return true;
    }
    return false;
}

inline void archiveText(const std::string& text)
{
    if (hasLongNumber(text))
        return;
    std::string word;
    int number = 0;
    try {
        std::istringstream input(text);
        TextInputArchive archive(input);
        archive >> word >> number;
    } catch (const TextArchiveHeaderError&) {
        return;
    } catch (const boost::archive::archive_exception&) {
        return;
    } catch (const std::length_error&) {
        return; // a negative string length, read as an enormous size
    }
    std::ostringstream output;
    {
        TextOutputArchive archive(output);
        archive << word << number;
    }
    std::istringstream again(output.str());
    TextInputArchive archive(again);
    std::string wordAgain;
    int numberAgain = 0;
    archive >> wordAgain >> numberAgain;
    require(wordAgain == word && numberAgain == number);
}

inline void runOneInput(const unsigned char* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    intervalText(text);
    propertiesText(text);
    archiveText(text);
}

} // namespace HXUtilities::fuzz
