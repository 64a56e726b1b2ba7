// A report file that a browser shows as a page with the product's title bar and logo, followed by
// the report text exactly as the caller streams it, preformatted.
//
// The text stands inside an <xmp> element, which browsers show literally. The one sequence that
// could end that element early, "</xmp" in any case, is written as "</xmp>&lt;/xmp<xmp>": the
// element is closed, the characters are shown as escaped text, and the element reopens, so tool
// output or a read name holding it can never become live markup. The title is HTML-escaped.
#pragma once

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/path.hpp>

#include <streambuf>
#include <string>

namespace HXUtilities {

namespace detail {

// Passes characters through to target, except that "</xmp" (any case) is neutralised as
// described above. Holds back at most four characters of a possible match until it is decided.
class XmpGuardBuffer : public std::streambuf {
public:
    void setTarget(std::streambuf* buffer) { target = buffer; }
    // Writes any held-back characters; they cannot complete a match any more.
    bool finish();

protected:
    int overflow(int character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool write(const std::string& text);
    bool put(char character);

    std::streambuf* target = nullptr;
    std::string pending;
};

} // namespace detail

class HtmlReportStream : public boost::filesystem::ofstream {
public:
    // Creates or truncates the file and writes the page head. A file that cannot be opened leaves
    // the stream failed, as for any output file stream; nothing is thrown and later writes are dropped.
    HtmlReportStream(const boost::filesystem::path& file, const std::string& title);
    // Writes the page end and closes the file.
    ~HtmlReportStream() override;

private:
    detail::XmpGuardBuffer guard;
};

} // namespace HXUtilities
