// The population report over a real contig: samples with the same variants grouped, groups
// ordered, samples with incomplete coverage dropped, and the report written through a report XML
// writer and read back by an outside XML reader.
#include "Main/Variance/PopulationReport.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigModel/tests/ToolRunner.h"
#include "Main/Variance/ReportFiles.h"
#include "cmake/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Item = HXCounted<CPersistentAlignment>;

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
    std::string TableStart(std::int32_t border, const std::string& width, bool, const std::string& title) override
    {
        return "<table border=\"" + std::to_string(border) + "\" width=\"" + width + "\"" + (title.empty() ? "" : " title=\"" + title + "\"")
               + ">\n";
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

Item Read(const std::string& letters, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, 0).Get()));
    item->Rename(name, false);
    return item;
}

std::string With(std::string letters, std::initializer_list<std::pair<std::size_t, char>> changes)
{
    for (const auto& [position, base] : changes)
        letters[position - 1] = base;
    return letters;
}

const std::string kReference = "ACGTACGTACGTACGTACGTACGTACGTAC";

struct Population {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    std::vector<Item> items;
    std::unique_ptr<CDifferenceCollection> collection;
    std::unique_ptr<CVarianceAdapter> adapter;

    explicit Population(const std::vector<std::pair<std::string, std::string>>& samples)
    {
        contig->Rename("Contig[0002]", false);
        items.push_back(Read(kReference, "reference"));
        contig->AddChild(items[0].Get(), 100000, false);
        items[0]->SetAsReference(true);
        CAlignmentList list;
        for (const auto& [name, letters] : samples) {
            items.push_back(Read(letters, name));
            contig->AddChild(items.back().Get(), 100000, false);
            list.Append(items.back().Get());
        }
        (void)contig->GetChildExtent();
        collection = std::make_unique<CDifferenceCollection>(items[0].Get(), list, ComparisonOptions{});
        adapter = std::make_unique<CVarianceAdapter>(*collection);
    }
    ~Population()
    {
        adapter.reset();
        collection.reset();
        contig->ReleaseTree();
    }
};

Population Sample()
{
    return Population({{"Bravo", With(kReference, {{5, 'T'}, {12, 'G'}})},
                       {"Charlie", kReference},
                       {"Delta & <co>", With(kReference, {{5, 'T'}})},
                       {"Echo", With(kReference.substr(0, 20), {{20, 'A'}})},
                       {"Able", With(kReference, {{5, 'T'}, {12, 'G'}})},
                       {"Alpha", kReference}});
}

std::vector<std::string> Names(const PopulationGroups::Group& group)
{
    return group.sampleNames;
}

TEST(PopulationGroups, SamplesWithTheSameVariantsShareAGroup)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    EXPECT_EQ(groups.GetParticipatingCount(), 5);
    EXPECT_EQ(groups.GetDroppedCount(), 1);
    ASSERT_EQ(groups.GetGroups().size(), 3u);
    EXPECT_EQ(Names(*groups.GetGroups()[0]), (std::vector<std::string>{"Able", "Bravo"}));
    EXPECT_EQ(Names(*groups.GetGroups()[1]), (std::vector<std::string>{"Alpha", "Charlie"}));
    EXPECT_EQ(Names(*groups.GetGroups()[2]), (std::vector<std::string>{"Delta & <co>"}));
    EXPECT_EQ(groups.GetGroups()[0]->representative, 4) << "a merged group keeps its last sample in table order";
    EXPECT_EQ(groups.GetVariantPositions(), (std::vector<std::int32_t>{0, 1})) << "the dropped sample's position is not a variant";
    EXPECT_EQ(groups.GetSampleCount(0), 3);
    EXPECT_EQ(groups.GetSampleCount(2), 0);

    population.adapter->SetSelectedSequences({0, 3});
    const PopulationGroups selected(*population.adapter, true);
    EXPECT_EQ(selected.GetParticipatingCount(), 1);
    EXPECT_EQ(selected.GetDroppedCount(), 1) << "unselected samples count nowhere";
}

TEST(PopulationGroups, ThreeSamplesInGroupsOfTwoAndOne)
{
    Population population({{"x", kReference}, {"y", kReference}, {"z", With(kReference, {{7, 'A'}})}});
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 1, 2, xml);
    ASSERT_EQ(report.GetFrequencies().size(), 2u);
    EXPECT_EQ(PopulationGroupFrequencyText(report.GetFrequencies()[0]), "66.67");
    EXPECT_EQ(PopulationGroupFrequencyText(report.GetFrequencies()[1]), "33.33");
    EXPECT_EQ(PopulationGroupVariantsText(report.GetFrequencies()[0]), "No Variants");
    EXPECT_EQ(PopulationGroupVariantsText(report.GetFrequencies()[1]), "7 A");
}

std::string ReadBack(HtmlPopulationReport& report)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "population-report";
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

TEST(HtmlPopulationReport, AnOutsideReaderSeesTheTables)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    ReportContext context;
    context.projectName = "Lab & Co";
    context.dateText = "December 17, 2026";
    HtmlPopulationReport report(groups, 1, 2, xml, false, context);
    EXPECT_EQ(ReadBack(report),
              "document ReadweaverReportXML Population Report\n"
              "table \n"
              "Date: | December 17, 2026\n"
              "Project Name: | Lab & Co\n"
              "Contig Name: | Contig[0002]\n"
              "Compare Bases to Reference Sequence: | reference\n"
              "Comparison Range: | Unfiltered\n"
              "Base Positions: | 1 to 30\n"
              "Options: | Large gap insertions (10 or more bases) included.\nMatches to ambiguous reference positions excluded.\n"
              "br\nbr\n"
              "table \n"
              "Participating Data: | 3 population groups consisting of 5 samples\n"
              "Nonparticipating Data: | 1 sample dropped from the report due to incomplete comparison range coverage\n"
              "br\nbr\n"
              "table Populations\n"
              "Reference{2} | Able | Alpha | Delta & <co> | Total Samples\n"
              "5 | A | T |  | T | 3\n"
              "12 | T | G |  |  | 2\n"
              "Total Samples{2} | 2 | 2 | 1 | \n"
              "br\nbr\n"
              "table \n"
              "Able - Like{3}\n"
              "Frequency | 40.00%{2}\n"
              "Variants | 2 | 5 T, 12 G\n"
              "Samples | 2 | Able, Bravo\n"
              "br\nbr\n"
              "table \n"
              "Alpha - Like{3}\n"
              "Frequency | 40.00%{2}\n"
              "Variants | 0 | No Variants\n"
              "Samples | 2 | Alpha, Charlie\n"
              "br\nbr\n"
              "table \n"
              "Delta & <co> - Like{3}\n"
              "Frequency | 20.00%{2}\n"
              "Variants | 1 | 5 T\n"
              "Samples | 1 | Delta & <co>\n"
              "br\nbr\n");
}

TEST(HtmlPopulationReport, WithoutVariantsThePopulationsTableIsLeftOut)
{
    Population population({{"only", kReference}});
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 0, 0, xml, true);
    const std::string tables = ReadBack(report);
    EXPECT_EQ(tables.find("table Populations"), std::string::npos);
    EXPECT_NE(tables.find("Participating Data: | 1 population group consisting of 1 sample\n"), std::string::npos) << tables;
    EXPECT_NE(tables.find("Nonparticipating Data: | 0 samples dropped"), std::string::npos);
}

TEST(HtmlPopulationReport, PopulateAllCellsShowsTheReferenceBase)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 0, 0, xml, true);
    const std::string tables = ReadBack(report);
    EXPECT_NE(tables.find("Consensus{2} | ... | ... | ... | Total Samples\n5 | A | T | A | T | 3\n12 | T | G | T | T | 2\n"), std::string::npos)
        << tables;
}

} // namespace
