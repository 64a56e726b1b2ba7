// HTML report pages on a real temporary folder: the exact head and end, report text kept
// verbatim, and text that tries to end the preformatted element or inject markup kept inert.
#include "Utilities/HtmlReportStream.h"
#include "Utilities/XmlEncoding.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = boost::filesystem;
using HXUtilities::HtmlReportStream;

class HtmlReportStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("html-report-%%%%%%%%");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string fileText(const fs::path& file)
    {
        std::ifstream stream(file.string(), std::ios::binary);
        return { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
    }

    // What a browser shows between the head and the end: the text of the <xmp> elements, with the
    // escaped pieces the guard writes between them decoded.
    static std::string shownBody(const std::string& page)
    {
        const std::size_t start = page.find("<xmp>") + 5;
        const std::size_t end = page.rfind("</xmp>");
        std::string body = page.substr(start, end - start);
        return std::regex_replace(body, std::regex("</xmp>&lt;(/[xX][mM][pP])<xmp>"), "<$1");
    }

    fs::path folder;
};

TEST_F(HtmlReportStreamTest, PageHeadAndEnd)
{
    const fs::path file = folder / "report.html";
    { HtmlReportStream stream(file, "SNP Report"); }
    const std::string page = fileText(file);
    EXPECT_EQ(page.rfind("<html><head><title>Readweaver SNP Report</title></head><body><table width=\"100%\"><tr>"
                         "<td valign=\"middle\" style=\"font-size:36px; font-weight:bold; color:#7F1184;\">Readweaver SNP Report</td>"
                         "<td align=\"right\"><img width=\"180px\" height=\"49px\" src=\"data:image/png;base64,iVBORw0KGgo",
                  0),
        0u)
        << page.substr(0, 400);
    const std::string tail = "\"></img></td></tr></table><pre><xmp></xmp></pre></body></html>";
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
}

TEST_F(HtmlReportStreamTest, ReportTextStandsUnchanged)
{
    const fs::path file = folder / "report.html";
    const std::string text = "pos\tref\talt\n1 < 2 && 3 > 2 <b>bold?</b> </xm </pre>\n</x";
    {
        HtmlReportStream stream(file, "Methylation");
        stream << text << std::flush << 42 << '\n';
    }
    const std::string page = fileText(file);
    EXPECT_NE(page.find("<xmp>" + text + "42\n</xmp></pre></body></html>"), std::string::npos) << page;
}

// "</xmp" in the text would end the literal element and let the rest be read as markup.
TEST_F(HtmlReportStreamTest, ClosingTagInTheTextStaysInert)
{
    const std::string text = "read</xmp><script>alert(1)</script> then </XMP > and <</xmp";
    const fs::path whole = folder / "whole.html";
    const fs::path pieces = folder / "pieces.html";
    { HtmlReportStream stream(whole, "Reads"); stream << text; }
    {
        HtmlReportStream stream(pieces, "Reads");
        // Written in pieces and flushed between them, so that a match spans writes and flushes.
        for (char character : text)
            stream << character << std::flush;
    }
    EXPECT_EQ(fileText(pieces), fileText(whole));
    const std::string page = fileText(whole);
    const std::size_t bodyStart = page.find("<xmp>") + 5;
    const std::string body = page.substr(bodyStart, page.rfind("</xmp></pre></body></html>") - bodyStart);
    // Every "</xmp" in the body is one the guard wrote and is immediately followed by its escaped text.
    std::size_t at = 0;
    int closings = 0;
    while ((at = body.find("</xmp", at)) != std::string::npos) {
        EXPECT_EQ(body.compare(at, 10, "</xmp>&lt;"), 0) << body.substr(at);
        ++closings;
        at += 5;
    }
    EXPECT_EQ(closings, 3);
    EXPECT_EQ(body.find("</XMP"), std::string::npos);
    EXPECT_EQ(shownBody(page), text);
}

TEST_F(HtmlReportStreamTest, TitleIsEscaped)
{
    const fs::path file = folder / "report.html";
    { HtmlReportStream stream(file, "</title><script>x</script> & \"q\""); }
    const std::string page = fileText(file);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<title>Readweaver &lt;/title&gt;&lt;script&gt;x&lt;/script&gt; &amp; &quot;q&quot;</title>"), std::string::npos);
}

TEST_F(HtmlReportStreamTest, ReplacesAnExistingFile)
{
    const fs::path file = folder / "report.html";
    std::ofstream(file.string()) << std::string(100000, 'x');
    { HtmlReportStream stream(file, "Again") ; stream << "short"; }
    const std::string page = fileText(file);
    EXPECT_EQ(page.find('x' + std::string(50, 'x')), std::string::npos);
    EXPECT_NE(page.find("<xmp>short</xmp>"), std::string::npos);
}

TEST_F(HtmlReportStreamTest, UnopenableFileLeavesTheStreamFailed)
{
    HtmlReportStream stream(folder / "missing" / "report.html", "Nowhere");
    EXPECT_FALSE(stream.is_open());
    EXPECT_TRUE(stream.fail());
    stream << "dropped";
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(EncodedXMLChar, EncodesTheSevenCases)
{
    const HXUtilities::EncodedXMLChar encode;
    EXPECT_EQ(encode('"'), "&quot;");
    EXPECT_EQ(encode('&'), "&amp;");
    EXPECT_EQ(encode('\''), "&#039;");
    EXPECT_EQ(encode('\xD5'), "&#039;");
    EXPECT_EQ(encode('<'), "&lt;");
    EXPECT_EQ(encode('>'), "&gt;");
    EXPECT_EQ(encode('\xA5'), "&bull;");
    EXPECT_EQ(encode('a'), "a");
    EXPECT_EQ(encode('\n'), "\n");
    EXPECT_EQ(encode('\xE9'), "\xE9");
}

TEST(EncodedXMLChar, AdaptorEncodesAWholeString)
{
    std::ostringstream stream;
    const std::string text = "a<b&c";
    const std::string empty;
    stream << HXUtilities::EncodedXMLCharAdaptor(text) << '|' << HXUtilities::EncodedXMLCharAdaptor(empty) << '|';
    EXPECT_EQ(stream.str(), "a&lt;b&amp;c||");
}

} // namespace
