// The page head and end of HTML reports, and the guard that keeps report text inert.
#include "Utilities/HtmlReportStream.h"

#include "Utilities/XmlEncoding.h"
#include "Utilities/detail/ReportLogo.h"

#include <cctype>
#include <cstring>

namespace HXUtilities {

namespace detail {

namespace {
constexpr char closingTag[] = "</xmp";
constexpr std::size_t closingTagLength = sizeof closingTag - 1;
}

bool XmpGuardBuffer::write(const std::string& text)
{
    return target && target->sputn(text.data(), std::streamsize(text.size())) == std::streamsize(text.size());
}

bool XmpGuardBuffer::put(char character)
{
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    if (lower == closingTag[pending.size()]) {
        pending += character;
        if (pending.size() < closingTagLength)
            return true;
        // Close the element, show the characters as escaped text, reopen the element.
        const std::string shown = "</xmp>&lt;" + pending.substr(1) + "<xmp>";
        pending.clear();
        return write(shown);
    }
    // No match: the held-back characters go out as they are; this one may start a new match.
    const bool flushed = write(pending);
    pending.clear();
    if (character == '<') {
        pending += character;
        return flushed;
    }
    return flushed && write(std::string(1, character));
}

int XmpGuardBuffer::overflow(int character)
{
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    return put(traits_type::to_char_type(character)) ? character : traits_type::eof();
}

// Runs without "<" pass straight through; only a possible match goes character by character.
std::streamsize XmpGuardBuffer::xsputn(const char* text, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        if (pending.empty()) {
            const auto* run = static_cast<const char*>(std::memchr(text + done, '<', std::size_t(count - done)));
            const std::streamsize runLength = run ? run - (text + done) : count - done;
            if (runLength > 0) {
                if (!target || target->sputn(text + done, runLength) != runLength)
                    return done;
                done += runLength;
                continue;
            }
        }
        if (!put(text[done]))
            return done;
        ++done;
    }
    return done;
}

// Held-back characters stay held across a flush: written now, a later "mp" could complete
// "</xmp" unguarded.
int XmpGuardBuffer::sync()
{
    return target ? target->pubsync() : -1;
}

bool XmpGuardBuffer::finish()
{
    const bool written = write(pending);
    pending.clear();
    return written;
}

} // namespace detail

HtmlReportStream::HtmlReportStream(const boost::filesystem::path& file, const std::string& title)
    : boost::filesystem::ofstream(file, std::ios::out | std::ios::trunc)
{
    const std::string shownTitle = escapeHtml(title);
    *this << "<html><head><title>Readweaver " << shownTitle << "</title></head><body>"
          << "<table width=\"100%\"><tr>"
          << "<td valign=\"middle\" style=\"font-size:36px; font-weight:bold; color:#7F1184;\">Readweaver "
          << shownTitle << "</td>"
          << "<td align=\"right\"><img width=\"180px\" height=\"49px\" src=\"data:image/png;base64,"
          << detail::reportLogoPngBase64 << "\"></img></td>"
          << "</tr></table><pre>"
          << "<xmp>";
    if (is_open() && good()) {
        guard.setTarget(boost::filesystem::ofstream::rdbuf());
        std::ostream::rdbuf(&guard);
    }
}

HtmlReportStream::~HtmlReportStream()
{
    if (!is_open())
        return;
    if (std::ostream::rdbuf() == &guard) {
        guard.finish();
        // Back to the file itself for the page end, which must not pass through the guard.
        const std::ios::iostate state = rdstate();
        std::ostream::rdbuf(boost::filesystem::ofstream::rdbuf());
        clear(state);
    }
    *this << "</xmp>" << "</pre></body></html>";
    close();
}

} // namespace HXUtilities
