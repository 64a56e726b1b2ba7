// The variance detail report over a real contig: each sample's summary and differences, the reads
// at each difference with confidence, call and trace peaks, deleted bases with their averaged
// confidence, and the chromatograms carried as chromatogram data that reads back.
#include "Main/Variance/VarianceDetailReport.h"
#include "Main/Variance/ReportXmlWriterSink.h"
#include "Main/Reports/ReportViewer.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

namespace {

using namespace VarianceTest;

// Builds 40 letters by arithmetic, so the sequence is the same on each run. The i / 3 term shifts
// the pattern every three letters; without it the same four letters would simply repeat. Letter
// 10, for instance, has i = 9: 63 + 3 = 66, and 66 % 4 = 2 gives G.
std::string Reference()
{
    std::string letters;
    for (int i = 0; i < 40; ++i)
        letters += "ACGT"[(i * 7 + i / 3) % 4];
    return letters;
}

// A contig with a reference and three reads, compared and ready for a report. It holds the items,
// the collection made from them and the adapter made from the collection, so a test needs to keep
// only this object alive. The two names can be set by the caller to try out markup and non-ASCII
// letters.
struct DetailTable {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    std::vector<Item> items;
    std::unique_ptr<CDifferenceCollection> collection;
    std::unique_ptr<CVarianceAdapter> adapter;

    explicit DetailTable(const std::string& aName = "A read", const std::string& cName = "C read")
    {
        const std::string reference = Reference();
        items.push_back(Read(reference, 0, "reference"));
        contig->AddChild(items[0].Get(), 100000, false);
        items[0]->SetAsReference(true);
        // A: read from a chromatogram, changed at 10; B: a deletion at 20, with confidences; C: the reference.
        std::string a = reference;
        // Picks a letter that differs from the reference whatever Reference gives at this place.
        // With the present formula it turns G into T.
        a[9] = a[9] == 'T' ? 'G' : 'T';
        items.push_back(ContigTest::ChromatogramItem(a));
        items.back()->Rename(aName, false);
        std::string b = reference;
        b[19] = ':';
        std::vector<std::uint8_t> confidences(40);
        // Base i gets confidence 10 + i. The bases beside the gap at index 19 have 28 and 30,
        // whose average is the 29 the report is expected to show for the deleted base.
        std::iota(confidences.begin(), confidences.end(), std::uint8_t(10));
        items.push_back(ContigTest::ItemOf(b, 0, confidences));
        items.back()->Rename("B read", false);
        items.push_back(Read(reference, 0, cName));
        CAlignmentList list;
        // The reference is a child of the contig but stays out of the list, so the three samples
        // are columns 0 to 2 of the adapter.
        for (std::size_t i = 1; i < items.size(); ++i) {
            contig->AddChild(items[i].Get(), 100000, false);
            list.Append(items[i].Get());
        }
        (void)contig->GetChildExtent();
        collection = std::make_unique<CDifferenceCollection>(items[0].Get(), list, ComparisonOptions{});
        adapter = std::make_unique<CVarianceAdapter>(*collection);
    }
    // The body of a destructor runs before the members are destroyed, so the adapter and then the
    // collection have to be dropped by hand here. Otherwise ReleaseTree would take the contig's
    // tree down while a comparison made from its items still existed.
    ~DetailTable()
    {
        adapter.reset();
        collection.reset();
        contig->ReleaseTree();
    }
};

TEST(VarianceDetailReport, SamplesReadsAndPeaks)
{
    DetailTable table;
    TestReportXml xml;
    ReportContext context;
    // A fixed text keeps the report independent of the day the test runs.
    context.dateText = "December 17, 2026";
    VarianceDetailReport report(*table.adapter, 0, 1, xml, context);
    const std::string tables = ReadBack(report);
    const std::string reference = Reference();
    // Works out the changed letter by the same rule as DetailTable, so the expected rows follow
    // the reference if its formula changes.
    const std::string changed(1, reference[9] == 'T' ? 'G' : 'T');
    // Each part is looked for on its own, so their order in the report is not checked. A number in
    // braces is the cell's column span: Reference{2} stands over the position and the reference
    // base. The literal before "as" is split because a hex escape takes in all hex digits that
    // follow, and the letter a would become part of the escape.
    for (const std::string& part : {
             std::string("table \nSample Name: | A read\nComparison Range Coverage: | Complete\nTotal Differences: | 1\n"),
             "Variant | Reference{2} | A read\n1 | 10 | " + reference.substr(9, 1) + " | " + changed + "\n",
             "A read\nVariant 1 of 1 \xE2\x80\xA2 Position 10 " + reference.substr(9, 1) + " \xE2\x86\x92 " + changed + "{7}\n",
             std::string("Sequence | Orientation | Confidence | Base\nCall | Primary\nPeak | Secondary\nPeak | Secondary\xC2\xA0" "as\n%\xC2\xA0of\xC2\xA0Primary\n"),
             "A read | Forward | n/a | " + changed + " | " + changed + " | n/a | < 5%\n",
             std::string("B read | Forward | 29* | : | n/a | n/a | n/a\n"
                         "*Confidence of deleted base is the average confidence of the flanking bases.{7}\n"),
             std::string("Sample Name: | C read\nComparison Range Coverage: | Complete\nTotal Differences: | 0\n"),
             std::string("Variant | Reference{2} | C read\nNo Differences{4}\n"),
         })
        EXPECT_NE(tables.find(part), std::string::npos) << part << "\n---\n" << tables.substr(0, 3000);
    EXPECT_EQ(tables.find("reference |"), std::string::npos) << "the reference read gets no row";

    // A report object writes once; a fresh one for the raw text.
    VarianceDetailReport again(*table.adapter, 0, 1, xml, context);
    std::ostringstream out;
    again.WriteReport(out);
    const std::string text = out.str();
    // The chromatogram data is cut out of the raw text, as the archive needs exactly what stands
    // between the tags.
    const std::size_t open = text.find("<ChromatogramData>");
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = text.find("</ChromatogramData>", open);
    EXPECT_EQ(text.find("<ChromatogramData>", close), std::string::npos) << "only the read from a chromatogram has a record";
    std::vector<HXModel::ChromatogramRecord> records;
    // 18 is the length of the opening tag, so the text starts right after it and ends just before
    // the closing tag.
    HXModel::iArchive in(text.substr(open + 18, close - open - 18));
    ASSERT_TRUE(in.readChromatogramRecordList(records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "A read Fragment base #10. Base 10 of 40");
    // The index counts from 0, while the title and the report count from 1.
    EXPECT_EQ(records[0].variantIndex, 9);
    // Counts the rules by moving one character on after each hit. Three samples give two rules.
    std::size_t rules = 0;
    for (std::size_t at = text.find("precedeWithHr"); at != std::string::npos; at = text.find("precedeWithHr", at + 1))
        ++rules;
    EXPECT_EQ(rules, 2u) << "a rule before every sample summary but the first";
    // The first sample's table has no rule attribute and must come before the first rule, which
    // shows that the missing rule belongs to the first summary and not to a later one.
    EXPECT_LT(text.find("<table border=\"0\" width=\"\">\n<tr><td style=\"font-weight:bold;whitespace:nowrap;\" colspan=\"1\">Sample Name:"),
              text.find("precedeWithHr"));
}

// The report through the application's own report XML writer and file writer: the outside reader
// takes the file (ISO-8859-1 prolog, Mac OS Roman names converted), markup in names stays text, and
// the chromatograms read back from what the reader saw.
TEST(VarianceDetailReport, ThroughTheReportXmlWriter)
{
    DetailTable table("A <&> read", "C \x8A read"); // 0x8A: a-umlaut in Mac OS Roman
    ReportXmlWriterSink xml;
    ReportContext context;
    context.dateText = "December 17, 2026";
    VarianceDetailReport report(*table.adapter, 0, 1, xml, context);
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "variance-writer-report";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "detail.xml";
    // The writer takes a callback that fills the stream, so the test can later pass one that fails
    // in the middle. The file has to be written before the outside reader is started on it.
    ASSERT_EQ(WriteVarianceReportXml(Path(path.string()), [&](std::ostream& out) { report.WriteReport(out); }), noErr);
    // Starts at a failing value, so a tool that never reports its status cannot pass for a
    // success.
    int status = -1;
    const std::string tables = ContigTest::RunTool(
        {"/usr/bin/python3", std::string(rw_test_paths::sourceDir()) + "/Main/Variance/tests/read_report_tables.py", path.string()}, &status);
    ASSERT_EQ(status, 0) << tables;
    // rfind with start 0 can match only at the beginning, so this asks whether the text starts
    // with the document line.
    EXPECT_EQ(tables.rfind("document ReadweaverReportXML ", 0), 0u) << tables.substr(0, 200);
    // The names come back with their markup characters as plain text, and byte 0x8A comes back as
    // the two UTF-8 bytes C3 A4.
    for (const std::string& part : {std::string("Sample Name: | A <&> read\n"), std::string("Sample Name: | C \xC3\xA4 read\n"),
                                    std::string("A <&> read | Forward | n/a | ")})
        EXPECT_NE(tables.find(part), std::string::npos) << part << "\n---\n" << tables.substr(0, 3000);

    // The chromatogram cell's text is the record list, title and all, as the viewer gets it.
    const std::string title = "A <&> read Fragment base #10. Base 10 of 40";
    // In the record list a string is written as its length, a space and its characters. The title
    // has 43 characters, so the search is for "43 A <&> read Fragment" and so on, which finds the
    // record and not some other mention of the name.
    const std::size_t at = tables.find(std::to_string(title.size()) + " " + title + " ");
    ASSERT_NE(at, std::string::npos) << tables.substr(0, 3000);
    // The cell is the first in its row, so the record list starts at the line's start. If there is
    // no line break before it, rfind gives npos and adding 1 wraps to 0, the start of the text.
    const std::size_t lineStart = tables.rfind('\n', at) + 1;
    // The span mark after the cell ends the record list; it is not part of the data and has to be
    // cut off before reading.
    const std::size_t lineEnd = tables.find("{7}", at);
    ASSERT_NE(lineEnd, std::string::npos);
    std::vector<HXModel::ChromatogramRecord> records;
    HXModel::iArchive in(tables.substr(lineStart, lineEnd - lineStart));
    ASSERT_TRUE(in.readChromatogramRecordList(records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, title);
    EXPECT_EQ(records[0].variantIndex, 9);

    // A report that fails half way leaves the file written before untouched.
    const std::string before = ContigTest::RunTool({"/usr/bin/cat", path.string()}, &status);
    // The callback writes an opening tag and then throws. The exception must reach the caller
    // unchanged, and the half text must not replace the good file.
    EXPECT_THROW((void)WriteVarianceReportXml(Path(path.string()),
                                              [](std::ostream& out) {
                                                  out << "<ReadweaverReportXML>";
                                                  throw std::runtime_error("the report broke off");
                                              }),
                 std::runtime_error);
    EXPECT_EQ(ContigTest::RunTool({"/usr/bin/cat", path.string()}, &status), before);
    std::filesystem::remove_all(folder);
}

// Showing a report: the whole file is in the temporary folder under the kind's prefix before the
// viewer is sent its path; a report that fails while it is written reaches neither the folder nor
// the viewer.
TEST(VarianceReportShow, WrittenToTheTemporaryFolderThenSentToTheViewer)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "variance-show";
    // Clears what an interrupted earlier run may have left, since the test ends by asking whether
    // the folder is empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* const oldTmp = std::getenv("TMPDIR");
    // The value is copied because the text behind the getenv pointer may change once setenv is
    // called. The pointer itself serves later only to tell whether the variable was set.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    std::vector<std::string> sent;
    std::string sentText;
    int alerts = 0;
    ReportViewerCalls fake;
    fake.launch = [] { return OSErr(noErr); };
    fake.setFront = [](const ProcessSerialNumber&) { return OSErr(noErr); };
    // Reads the file at the moment it is sent. The text kept here shows what the viewer would find
    // then, not what the file holds after the call has returned.
    fake.send = [&](const Path& path) {
        sent.push_back(path.utf8());
        std::ifstream in(path.utf8(), std::ios::binary);
        sentText.assign(std::istreambuf_iterator<char>(in), {});
        return true;
    };
    fake.alert = [&](const std::string&) { ++alerts; };
    // The calls are shared by the whole program, so the fake has to be in place before the report
    // is shown and taken out again at the end.
    SetReportViewerCalls(fake);

    DetailTable table;
    ReportXmlWriterSink xml;
    VarianceDetailReport report(*table.adapter, 0, 1, xml);
    const Path path = ShowVarianceReportXml("VarianceDetailReport_", [&](std::ostream& out) { report.WriteReport(out); });
    const std::filesystem::path file(path.utf8());
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_EQ(file.filename().string().rfind("VarianceDetailReport_", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".xml");
    EXPECT_EQ(sent, std::vector<std::string>{path.utf8()});
    EXPECT_NE(sentText.find("</ReadweaverReportXML>"), std::string::npos) << "the viewer gets a whole report";
    EXPECT_EQ(alerts, 0);

    sent.clear();
    // The good report is removed first; otherwise the folder could not be empty after the failing
    // one.
    std::filesystem::remove(file);
    EXPECT_THROW(ShowVarianceReportXml("VarianceDetailReport_",
                                       [](std::ostream& out) {
                                           out << "<ReadweaverReportXML>";
                                           throw std::runtime_error("the report broke off");
                                       }),
                 std::runtime_error);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no half report and no scratch file";

    // Puts back the state shared with other tests: the viewer calls, the viewer's process number
    // and the temporary folder. The checks above are EXPECTs, which go on after a failure, so a
    // failed check does not skip this.
    SetReportViewerCalls({});
    ReportViewerProcess() = ProcessSerialNumber{0, 0};
    // A variable that was not set is removed again, because an empty value is not the same as
    // none.
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove_all(folder);
}

TEST(BasePeakCalls, HeightsOrderAndConfidence)
{
    HXCounted<CPersistentAlignment> read = ContigTest::ChromatogramItem("ACGTAC");
    const BasePeakCalls calls(nullptr, *read, 2);
    ASSERT_EQ(calls.peaks.size(), 4u);
    // Index 2 is the G of ACGTAC, coded 4, and the called base's peak comes first. Of the other
    // bases, equally high, A with code 1 is next.
    EXPECT_EQ(calls.peaks[0], (std::pair<std::uint8_t, std::uint16_t>{4, 1000}));
    EXPECT_EQ(calls.peaks[1].first, 1) << "equal heights keep their list order";
    EXPECT_EQ(calls.Percentage(), 0);
    EXPECT_FALSE(calls.hasConfidences);

    // The gap is the last base, so only the 40 before it counts: (40 + 0) / 2 = 20. The 50 given
    // for the gap itself is not used. The item has no chromatogram, so there are no peaks.
    HXCounted<CPersistentAlignment> gapped = ContigTest::ItemOf("ACG:", 0, {20, 30, 40, 50});
    const BasePeakCalls last(nullptr, *gapped, 3);
    EXPECT_TRUE(last.peaks.empty());
    EXPECT_EQ(last.confidence, 20) << "a gap at the end: half the confidence before it";
    EXPECT_TRUE(last.deletedBase);
}

} // namespace
