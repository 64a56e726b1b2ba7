// Report XML: every builder byte for byte against the markup the viewer reads, the escaping of
// user text, file names, and whole documents written to disk and read back by Python's own XML
// parser (read_report_xml.py). Also the mends: non-ASCII names are written so the ISO-8859-1
// declaration holds, and a failed write leaves no half report under the final name.
#include "Main/Reports/ReportXml.h"

#include "Main/Reports/tests/ReportReading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The builder under test runs while the case is being made, so a case holds two finished strings
// and the test body has nothing left to do but compare them.
struct BuilderCase {
    const char* name;
    std::string built;
    std::string expected;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its short
// name and not by a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const BuilderCase& c) { return out << c.name; }

class Builders : public testing::TestWithParam<BuilderCase> {};

// Whole strings are compared, so white space counts too: the space in "<td >" and the line feed
// after a cell or row are part of the expected markup, while the table's end tag has no line feed.
TEST_P(Builders, ProduceTheMarkupByteForByte) { EXPECT_EQ(GetParam().built, GetParam().expected); }

// The cell cases fix the order of the attributes (style, align, colspan, forceWrapWidth, width)
// and the filler cells: a cell spanning n columns is followed by n - 1 empty ones, so a span of 3
// ends in "<td/><td/>" and a span of 1, 0 or -4 adds nothing. A wrap width of 0 is left out, but
// -3 is written. The lambda at the end makes the case name part of the test name, so names must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    ReportXml, Builders,
    testing::Values(
        BuilderCase{"PlainCell", ReportXmlCell("Base", "", false, 1, 0, ""), "<td >Base</td>\n"},
        BuilderCase{"BoldLabel", ReportXmlCell("Length:", "font-weight:bold", false, 1, 0, ""),
                    "<td style=\"font-weight:bold\" >Length:</td>\n"},
        BuilderCase{"CentredSpanningThree", ReportXmlCell("x", "", true, 3, 0, ""),
                    "<td align=\"center\" colspan=\"3\">x</td><td/><td/>\n"},
        BuilderCase{"ColspanOneWritesNothing", ReportXmlCell("a", "", false, 1, 0, ""), "<td >a</td>\n"},
        BuilderCase{"ColspanZeroWritesNothing", ReportXmlCell("a", "", false, 0, 0, ""), "<td >a</td>\n"},
        BuilderCase{"NegativeColspanWritesNothing", ReportXmlCell("a", "", false, -4, 0, ""), "<td >a</td>\n"},
        BuilderCase{"NegativeWrapWidthKept", ReportXmlCell("a", "", false, 1, -3, ""), "<td  forceWrapWidth=\"-3\">a</td>\n"},
        BuilderCase{"AllAttributes", ReportXmlCell("n", "s:1", true, 2, 48, "10%"),
                    "<td style=\"s:1\" align=\"center\" colspan=\"2\" forceWrapWidth=\"48\" width=\"10%\">n</td><td/>\n"},
        BuilderCase{"RightAlignedNumber", ReportXmlAlignedNumberCell(42, "", "right", 1, 0, ""), "<td align=\"right\">42</td>\n"},
        BuilderCase{"AlignedEmptyAlign", ReportXmlAlignedCell("t", "", "", 1, 0, ""), "<td >t</td>\n"},
        BuilderCase{"NegativeNumber", ReportXmlNumberCell(std::int32_t(-7), "", false, 1, 0, ""), "<td >-7</td>\n"},
        BuilderCase{"LongNumber", ReportXmlNumberCell(5000000000L, "", false, 1, 0, ""), "<td >5000000000</td>\n"},
        BuilderCase{"DecimalZero", ReportXmlDecimalCell(0, 2, "", "right", 1, 0, ""), "<td align=\"right\">0.00</td>\n"},
        BuilderCase{"DecimalRounded", ReportXmlDecimalCell(12.345678, 2, "", "right", 1, 0, ""), "<td align=\"right\">12.35</td>\n"},
        BuilderCase{"DecimalThird", ReportXmlDecimalCell(100.0 / 3.0, 2, "", "", 1, 0, ""), "<td >33.33</td>\n"},
        BuilderCase{"TablePlain", ReportXmlTableStart(0, "", false, ""),
                    "<table border=\"0\" width=\"\" cellpadding=\"0\" cellspacing=\"0\">\n"},
        BuilderCase{"TableRuledTitled", ReportXmlTableStart(-1, "100%", true, "Nucleotide Frequencies"),
                    "<table border=\"-1\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" precedeWithHr=\"true\" "
                    "title=\"Nucleotide Frequencies\">\n"},
        BuilderCase{"TableEnd", ReportXmlTableEnd(), "</table>"},
        BuilderCase{"RowOpen", ReportXmlRowTag(false), "<tr>\n"},
        BuilderCase{"RowClose", ReportXmlRowTag(true), "</tr>\n"},
        BuilderCase{"ThreeBreaks", ReportXmlLineBreaks(3), "<br/><br/><br/>"},
        BuilderCase{"NoBreaks", ReportXmlLineBreaks(0), ""},
        BuilderCase{"NegativeBreaks", ReportXmlLineBreaks(-2), ""},
        BuilderCase{"Newline", ReportXmlNewline(), "&#0010;"},
        BuilderCase{"RightArrow", ReportXmlRightArrow(), "&#8594;"},
        BuilderCase{"PageBreak", ReportXmlPageBreak(), "<table style='page-break-before:always;'><tr><td></td></tr></table>"},
        BuilderCase{"StartWithoutSplitFlag", ReportXmlDocumentStart("T", 0),
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<ReadweaverReportXML>\n<title>T</title>\n"
                    "<table cellpadding=\"0\" cellspacing=\"0\"><tr><td style=\"font-style:italic;font-size:small;\">"
                    "For research purposes only. Not intended for clinical use.</td></tr></table>"},
        BuilderCase{"StartFlagOne", ReportXmlDocumentStart("T", 1).substr(0, ReportXmlDocumentStart("T", 1).find("<title>")),
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<ReadweaverReportXML noTableSplit=\"true\">\n"},
        BuilderCase{"StartFlagTwoWritesNone", ReportXmlDocumentStart("T", 2), ReportXmlDocumentStart("T", 0)},
        BuilderCase{"EncodeSpecials", EncodeXmlText("A&B <1>"), "A&amp;B &lt;1&gt;"},
        BuilderCase{"EncodeQuotes", EncodeXmlText("\"it's\xD5\""), "&quot;it&#039;s&#039;&quot;"},
        BuilderCase{"EncodeBullet", EncodeXmlText("a\xA5z"), "a&bull;z"},
        BuilderCase{"EncodePlain", EncodeXmlText("Sample 12 (mt)"), "Sample 12 (mt)"},
        BuilderCase{"EncodeEmpty", EncodeXmlText(""), ""},
        BuilderCase{"EncodeOtherHighBytesKept", EncodeXmlText("\x8A\xD4"), "\x8A\xD4"},
        BuilderCase{"EncodeCharPlain", EncodeXmlChar('q'), "q"},
        BuilderCase{"EncodeCharQuote", EncodeXmlChar(0xD5), "&#039;"}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

TEST(ReportXmlDocument, EndsWithTheFooterAndTheRootNoLineFeed)
{
    const std::string end = ReportXmlDocumentEnd();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "begins with" test that does not scan the rest of the string.
    EXPECT_EQ(end.rfind("<footer>Report generated by Readweaver&#174;: ", 0), 0u);
    const std::string tail = "</footer></ReadweaverReportXML>";
    // A fatal check, because the unsigned subtractions below would wrap round on a string shorter
    // than the tail.
    ASSERT_GE(end.size(), tail.size());
    EXPECT_EQ(end.substr(end.size() - tail.size()), tail);
    EXPECT_EQ(end[end.size() - tail.size() - 1], '.') << "the description is one sentence ending in a full stop";
    EXPECT_EQ(end.find('\n'), std::string::npos);
}

// Gives each test a fresh folder and points TMPDIR at it, so that paths built from the temporary
// folder land there. The environment belongs to the whole process, which is why the old value is
// kept and put back afterwards.
class ReportFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal; after the call it holds the real folder name.
        char pattern[] = "/tmp/rw-reportxml-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        // The value is copied into a string before setenv is called, since the pointer from getenv
        // may no longer be good after the variable changes. The flag tells an unset variable from
        // one that was set but empty.
        const char* saved = std::getenv("TMPDIR");
        savedTmp = saved ? saved : "";
        hadTmp = saved != nullptr;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was not set before is removed again and not left as an empty string,
        // which other code could read as a folder name.
        if (hadTmp)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // Removing entries needs write and search permission on the folder, so the owner's rights
        // are restored first in case a test has reduced them.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    // Reads in binary mode so that no line ending is translated. A file that cannot be opened
    // gives an empty string, which then fails the comparison with the document that was written.
    static std::string Slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::string savedTmp;
    bool hadTmp = false;
};

TEST_F(ReportFiles, PathIsTheTemporaryFolderThePrefixAndTheLocalStamp)
{
    ::setenv("TMPDIR", (folder.string() + "///").c_str(), 1);
    const std::string path = ReportXmlFilePath("FrequencyDetailReport_").utf8();
    // Characters of the folder name that mean something in a regular expression get a backslash
    // first, so the name is matched literally. The pattern then wants exactly one slash before the
    // prefix, although TMPDIR was set with three at its end.
    const std::regex form(std::regex_replace(folder.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"(/FrequencyDetailReport_\d{6}-\d{6}\.xml)");
    EXPECT_TRUE(std::regex_match(path, form)) << path;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char year[8];
    std::snprintf(year, sizeof year, "%02d", local.tm_year % 100);
    // The stamp and extension take 6 + 1 + 6 + 4 = 17 characters, so the two at size - 17 are the
    // first digits of the date: "26" in "261216-050455.xml".
    EXPECT_EQ(path.substr(path.size() - 17, 2), year) << "two-digit year first";
}

TEST_F(ReportFiles, PathRefusedWhenTheTemporaryFolderIsAFile)
{
    const fs::path file = folder / "plain";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // written and closed before TMPDIR names it.
    std::ofstream(file) << "x";
    ::setenv("TMPDIR", file.c_str(), 1);
    // An unusable temporary folder is reported by an exception when the path is asked for, not
    // later by a failing write.
    EXPECT_THROW(ReportXmlFilePath("FrequencyDetailReport_"), fs::filesystem_error);
}

// A document with every element kind, names holding markup characters, read back by the
// independent parser: it is well-formed and says what we wrote.
TEST_F(ReportFiles, DocumentReadsBackThroughAnIndependentParser)
{
    // The flag 1 puts noTableSplit="true" on the root element, which the reader reports as its
    // first line.
    std::string document = ReportXmlDocumentStart("Base Frequency Report", 1);
    document += ReportXmlTableStart(0, "", false, "");
    // The user's text is escaped before it goes into the cell, because the cell builder puts its
    // text into the markup as it is; the histogram row further down depends on that.
    document += ReportXmlRowTag(false) + ReportXmlCell("Sample Name:", "font-weight:bold", false, 1, 0, "") +
                ReportXmlCell(EncodeXmlText("A&B <1> \"q\" it's"), "", false, 1, 48, "") + ReportXmlRowTag(true);
    // The cell spans three columns, so two empty cells follow it and the reader shows the row as
    // "two\nlines→||", three cells with bars between them.
    document += ReportXmlRowTag(false) + ReportXmlCell("two" + ReportXmlNewline() + "lines" + ReportXmlRightArrow(), "", true, 3, 0, "") +
                ReportXmlRowTag(true);
    document += ReportXmlTableEnd();
    document += ReportXmlPageBreak();
    document += ReportXmlLineBreaks(2);
    document += ReportXmlTableStart(1, "100%", true, "Nucleotide Frequencies");
    document += ReportXmlRowTag(false) + ReportXmlAlignedNumberCell(42, "", "right", 1, 0, "") +
                ReportXmlDecimalCell(12.345678, 2, "", "right", 1, 0, "") + ReportXmlRowTag(true);
    // The element's tags are passed raw and its content escaped. Escaping the whole cell text
    // would turn the tags into visible text, and the reader would not find a histogram.
    document += ReportXmlRowTag(false) + ReportXmlCell("<FrequencyHistogram>" + EncodeXmlText(" 1 3 A&B 1 2 3 4 5") + "</FrequencyHistogram>", "", false, 1, 0, "") +
                ReportXmlRowTag(true);
    document += ReportXmlTableEnd();
    document += ReportXmlDocumentEnd();

    const fs::path path = folder / "Report_1.xml";
    // Fatal, since reading back a file that was not written would only add misleading failures.
    ASSERT_EQ(WriteReportXmlFile(path.string(), document), noErr);
    EXPECT_EQ(Slurp(path), document) << "ASCII documents are written byte for byte";
    const ReportReading::Outcome read = ReportReading::ReadReport(path.string());
    ASSERT_EQ(read.status, 0) << read.output;
    // The first table in the list is the disclaimer that the document start writes by itself. The
    // line feed reference in the cell comes back as a real line feed, which the reader prints as a
    // backslash and an n, and 12.345678 comes back as 12.35.
    EXPECT_EQ(read.output,
              "noTableSplit true\n"
              "title Base Frequency Report\n"
              "table\n"
              "row For research purposes only. Not intended for clinical use.\n"
              "table border=0 width=\n"
              "row Sample Name:|A&B <1> \"q\" it's\n"
              "row two\\nlines\u2192||\n"
              "pagebreak\n"
              "br\n"
              "br\n"
              "table border=1 width=100% precedeWithHr=true title=Nucleotide Frequencies\n"
              "row 42|12.35\n"
              "row [histogram]\n"
              "histogram  1 3 A&B 1 2 3 4 5\n"
              "footer Report generated by Readweaver\u00AE: sequence assembly, editing and analysis for the molecular "
              "biology laboratory.\n");
}

// The file declares ISO-8859-1, so a Mac OS Roman name must not reach it as raw Mac bytes: an
// accented letter becomes its ISO-8859-1 byte, a character ISO-8859-1 lacks a character reference.
TEST_F(ReportFiles, MacRomanNamesReachTheFileAsTheirCharacters)
{
    // 0x8A a-umlaut, 0x8E e-acute, 0xD0 en dash, 0xDB euro sign (all Mac OS Roman).
    const std::string name = "S\x8A\x8E-\xD0-\xDB\xA5";
    // The two accented letters become the single bytes E4 and E9. The dash, the euro sign and the
    // bullet (A5 in Mac OS Roman) have no place in ISO-8859-1 and become the references 8211, 8364
    // and 8226.
    EXPECT_EQ(ReportXmlFileBytes(name), "S\xE4\xE9-&#8211;-&#8364;&#8226;");
    // A bullet in a name, escaped as the builders escape it, reaches the file as a reference that
    // every XML reader knows; the user's own "&bull;" text stays text.
    EXPECT_EQ(ReportXmlFileBytes(EncodeXmlText("a\xA5 &bull;")), "a&#8226; &amp;bull;");
    // The name goes through both steps here: the escaping for markup while the document is built,
    // then the change of character set when the file is written.
    std::string document = ReportXmlDocumentStart("T", 0) + ReportXmlTableStart(0, "", false, "") + ReportXmlRowTag(false) +
                           ReportXmlCell(EncodeXmlText(name), "", false, 1, 48, "") + ReportXmlRowTag(true) +
                           ReportXmlTableEnd() + ReportXmlDocumentEnd();
    const fs::path path = folder / "Accents.xml";
    ASSERT_EQ(WriteReportXmlFile(path.string(), document), noErr);
    const ReportReading::Outcome read = ReportReading::ReadReport(path.string());
    ASSERT_EQ(read.status, 0) << read.output;
    // The reader's output is compared as Unicode characters, so bytes and references must both
    // have been decoded. The search includes the line feed, so nothing may follow the bullet in
    // that row.
    EXPECT_NE(read.output.find("row S\u00E4\u00E9-\u2013-\u20AC\u2022\n"), std::string::npos) << read.output;
}

// A report written into a folder where it cannot be written leaves no file at all, and a report
// that replaces an older one under the same name (two within one second) is whole.
TEST_F(ReportFiles, FailedWritesLeaveNoHalfReportAndReplacementsAreWhole)
{
    // A fixed name is used in place of a generated one so that both writes are sure to hit the
    // same file.
    const fs::path path = folder / "FrequencyDetailReport_261216-050455.xml";
    ASSERT_EQ(WriteReportXmlFile(path.string(), ReportXmlDocumentStart("Old", 0) + ReportXmlDocumentEnd()), noErr);
    const std::string second = ReportXmlDocumentStart("New", 0) + ReportXmlDocumentEnd();
    // The two titles have the same length, so the files do too; the byte comparison that follows,
    // and not a size check, shows that the second report replaced the first.
    ASSERT_EQ(WriteReportXmlFile(path.string(), second), noErr);
    EXPECT_EQ(Slurp(path), second);

    // The final name taken by a folder: nothing is renamed over it and no temporary file stays.
    const fs::path taken = folder / "Taken.xml";
    fs::create_directories(taken);
    EXPECT_NE(WriteReportXmlFile(taken.string(), second), noErr);
    EXPECT_TRUE(fs::is_directory(taken));
    // Counts what is left in the folder. A temporary file forgotten by the refused write would be
    // a third entry, whatever its name.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 2u) << "only the first report and the folder";

    // A missing parent folder is an error for the writer; it must not create the folder on the
    // way.
    EXPECT_NE(WriteReportXmlFile((folder / "missing" / "R.xml").string(), second), noErr);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
