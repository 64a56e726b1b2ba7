// Helpers of the report tests: a plain report XML writer with the report dialect's element names,
// and a report read back by an outside XML reader (read_report_tables.py).
#pragma once

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigModel/tests/ToolRunner.h"
#include "Main/Variance/VarianceAdapter.h"
#include "Main/Variance/ReportFiles.h"
#include "Main/Variance/ReportXmlSink.h"
#include "cmake/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>

namespace VarianceTest {

// A plain report XML writer: the element names of the report dialect, enough for a reader.
class TestReportXml : public ReportXmlSink {
public:
    std::string DocumentStart(const std::string& title, std::int32_t noTableSplit) override
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ReadweaverReportXML" + std::string(noTableSplit ? " noTableSplit=\"true\"" : "")
               + ">\n<title>" + title + "</title>\n";
    }
    std::string DocumentEnd() override { return "</ReadweaverReportXML>\n"; }
    std::string LineBreaks(std::int32_t count) override
    {
        std::string text;
        for (std::int32_t i = 0; i < count; ++i)
            text += "<br/>\n";
        return text;
    }
    std::string TableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title) override
    {
        return "<table border=\"" + std::to_string(border) + "\" width=\"" + width + "\"" + (title.empty() ? "" : " title=\"" + title + "\"")
               + (precedeWithHr ? " precedeWithHr=\"true\"" : "") + ">\n";
    }
    std::string TableEnd() override { return "</table>\n"; }
    std::string RowTag(bool closing) override { return closing ? "</tr>\n" : "<tr>"; }
    std::string Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan, std::int32_t, const std::string&) override
    {
        return "<td style=\"" + style + "\"" + (centered ? " align=\"center\"" : "") + " colspan=\"" + std::to_string(colspan) + "\">" + text + "</td>";
    }
    std::string NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan, std::int32_t wrap,
                           const std::string& width) override
    {
        return Cell(std::to_string(value), style, centered, colspan, wrap, width);
    }
    std::string EncodeText(const std::string& text) override { return EscapeXmlText(text); }
};

// Writes the report to a file as the export does and gives back what the outside reader saw.
template <class Report>
std::string ReadBack(Report& report)
{
    // One folder per process: the test shards run at once and share the temporary folder.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("variance-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "report.xml";
    WriteReportFile(path, [&](std::ostream& out) { report.WriteReport(out); });
    int status = -1;
    const std::string tables = ContigTest::RunTool(
        {"/usr/bin/python3", std::string(rw_test_paths::sourceDir()) + "/Main/Variance/tests/read_report_tables.py", path.string()}, &status);
    EXPECT_EQ(status, 0);
    std::filesystem::remove_all(folder);
    return tables;
}

using Item = HXCounted<CPersistentAlignment>;

inline Item Read(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// Reference bases 1-10, an insertion column (10.1), bases 11-20. s1 covers everything with changes
// at 3 and 17; s2 covers 3 to 14 with an inserted A at 10.1 and a deletion at 13.
struct Table {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    std::vector<Item> items;
    std::unique_ptr<CDifferenceCollection> collection;
    std::unique_ptr<CVarianceAdapter> adapter;

    Table(const std::string& reference, const std::vector<std::pair<std::string, std::int32_t>>& reads, ComparisonOptions options = {})
    {
        contig->Rename("Contig[0001]", false);
        items.push_back(Read(reference, 0, "reference"));
        contig->AddChild(items[0].Get(), 100000, false);
        items[0]->SetAsReference(true);
        CAlignmentList list;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            items.push_back(Read(reads[i].first, reads[i].second, "s" + std::to_string(i + 1)));
            contig->AddChild(items.back().Get(), 100000, false);
            list.Append(items.back().Get());
        }
        (void)contig->GetChildExtent();
        collection = std::make_unique<CDifferenceCollection>(items[0].Get(), list, options);
        adapter = std::make_unique<CVarianceAdapter>(*collection);
    }
    ~Table()
    {
        adapter.reset();
        collection.reset();
        contig->ReleaseTree();
    }
};

inline Table TwoSamples()
{
    return Table("ACGTACGTAC:GTACGTACGT", {{"ACTTACGTAC:GTACGTTCGT", 0}, {"GTACGTACAGT:C", 2}});
}

} // namespace VarianceTest
