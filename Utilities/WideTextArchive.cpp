// The wide text archive's header and locale.
#include "Utilities/WideTextArchive.h"

#include "Utilities/TextArchive.h"

#include <boost/archive/codecvt_null.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_wiarchive_impl.ipp>

#include <cstdio>
#include <sstream>
#include <cwctype>

namespace HXUtilities {

namespace {

// Byte b <-> character U+00b for the narrow texts inside the archive.
class ByteWidening : public std::ctype<wchar_t> {
protected:
    char_type do_widen(char c) const override { return char_type(static_cast<unsigned char>(c)); }
    const char* do_widen(const char* low, const char* high, char_type* to) const override
    {
        for (; low != high; ++low, ++to)
            *to = do_widen(*low);
        return high;
    }
    char do_narrow(char_type c, char fallback) const override { return std::uint32_t(c) <= 0xFF ? char(c) : fallback; }
    const char_type* do_narrow(const char_type* low, const char_type* high, char fallback, char* to) const override
    {
        for (; low != high; ++low, ++to)
            *to = do_narrow(*low, fallback);
        return high;
    }
};

// Doubles in the general form with 17 significant digits, whatever the stream's float field says.
class GeneralDoubles : public std::num_put<wchar_t> {
protected:
    iter_type do_put(iter_type out, std::ios_base&, char_type, double value) const override
    {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.*g", 17, value);
        for (int i = 0; i < length; ++i)
            *out++ = char_type(text[i]);
        return out;
    }
};

std::wostream& withHeader(std::wostream& stream)
{
    stream.imbue(wideArchiveLocale());
    stream << wideTextArchiveHeader() << L' ';
    return stream;
}

std::wistream& checkedHeader(std::wistream& stream)
{
    stream.imbue(wideArchiveLocale());
    // The header is ASCII: check it through the narrow reader on its characters.
    const std::wstring expected = wideTextArchiveHeader();
    std::string seen;
    stream >> std::ws;
    while (seen.size() < expected.size() + 12) {
        const auto next = stream.peek();
        if (next == std::char_traits<wchar_t>::eof())
            break;
        if (seen.size() >= expected.size() - 1 && std::iswspace(wint_t(next)))
            break;
        seen += char(std::uint32_t(next) < 128 ? next : '?');
        stream.get();
    }
    std::istringstream narrow(seen);
    readTextArchiveHeader(narrow);
    return stream;
}

} // namespace

std::wstring wideTextArchiveHeader()
{
    const std::string header = textArchiveHeader();
    return std::wstring(header.begin(), header.end());
}

std::locale wideArchiveLocale()
{
    std::locale locale(std::locale::classic(), new boost::archive::codecvt_null<wchar_t>);
    locale = std::locale(locale, new ByteWidening);
    return std::locale(locale, new GeneralDoubles);
}

WideTextOutputArchive::WideTextOutputArchive(std::wostream& stream)
    : output(withHeader(stream), boost::archive::no_header | boost::archive::no_codecvt)
{
}

CheckedWideTextIArchive::CheckedWideTextIArchive(std::wistream& stream, unsigned int flags)
    : boost::archive::text_wiarchive_impl<CheckedWideTextIArchive>(stream, flags)
{
}

std::size_t CheckedWideTextIArchive::checkedTextLength()
{
    std::size_t length = 0;
    *this->This() >> length;
    // The blank between the length and the text.
    is.get();
    const auto here = is.tellg();
    std::size_t left = 0;
    if (here != std::wistream::pos_type(-1)) {
        is.seekg(0, std::ios_base::end);
        const auto end = is.tellg();
        is.seekg(here);
        if (end != std::wistream::pos_type(-1) && end > here)
            left = std::size_t(end - here);
    }
    if (length > left)
        boost::serialization::throw_exception(boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    return length;
}

void CheckedWideTextIArchive::load(std::wstring& text)
{
    const std::size_t length = checkedTextLength();
    text.resize(length);
    if (length > 0)
        is.read(&text[0], std::streamsize(length));
}

void CheckedWideTextIArchive::load(std::string& text)
{
    // Each byte of a narrow text was widened to one character (ByteWidening above).
    std::size_t length = checkedTextLength();
    text.clear();
    text.reserve(length);
    while (length-- > 0)
        text += is.narrow(is.get(), '\0');
}

WideTextInputArchive::WideTextInputArchive(std::wistream& stream)
    : input(checkedHeader(stream), boost::archive::no_header | boost::archive::no_codecvt)
{
    input.set_library_version(boost::serialization::library_version_type(textArchiveVersion));
}

} // namespace HXUtilities

namespace boost::archive {
template class detail::archive_serializer_map<HXUtilities::CheckedWideTextIArchive>;
template class basic_text_iarchive<HXUtilities::CheckedWideTextIArchive>;
template class text_wiarchive_impl<HXUtilities::CheckedWideTextIArchive>;
} // namespace boost::archive
