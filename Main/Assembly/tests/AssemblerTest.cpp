// Runs of the assembler over a project folder: grouping by handle values, group outcomes, contig
// naming after handles, contigs built without comparison, the statistic and the report text.
#include "Main/Assembly/CAssembler.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CAssemblyReport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>

using namespace AssemblyTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

TEST(CChunker, GroupsAndPreview)
{
    Project project;
    {
        ItemList empty;
        auto chunker = NewChunker(true, 0, empty, false);
        EXPECT_EQ(chunker->GetGroupCount(), 0);
        EXPECT_EQ(chunker->GetPreviewText(), "The selected items did not parse into different groups.");
    }
    {
        ItemList selection{project.Add("f1", "ACGTACGT"), project.Add("f2", "ACGT"), project.Add("f3", "GGCC")};
        Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
        selection.push_back(folder);
        auto chunker = NewChunker(false, 0, selection, false);
        EXPECT_EQ(chunker->GetGroupCount(), 1);
        EXPECT_EQ(chunker->Groups().at("All")->GetItemCount(), 3);
        EXPECT_EQ(chunker->Groups().at(" ")->GetItemCount(), 1);
        EXPECT_EQ(chunker->GetPreviewText(), "All\t3 fragments\r");
    }
    {
        // Byte order puts upper case first; a name without a value lands in the unmatched group.
        ItemList selection{project.Add("a3_x", "ACGT"), project.Add("B7_x", "ACGT"), project.Add("plain", "ACGT")};
        auto chunker = NewChunker(true, 0, selection, false);
        std::vector<std::string> keys;
        for (const auto& [key, group] : chunker->Groups())
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{" ", "B7", "a3"}));
        EXPECT_EQ(chunker->GetPreviewText(), "B7 contains 1 fragment; too few to assemble\ra3 contains 1 fragment; too few to assemble\r");
    }
}

TEST(DescribeItemCounts, NamedCases)
{
    EXPECT_EQ(DescribeItemCounts(1, 0), "1 fragment");
    EXPECT_EQ(DescribeItemCounts(2, 1), "2 fragments, 1 contig");
    EXPECT_EQ(DescribeItemCounts(0, 3), "3 contigs");
    EXPECT_EQ(DescribeItemCounts(0, 0), "");
}

TEST(ContigNamer, StripsOnlyAFullNumberSuffix)
{
    EXPECT_EQ(ContigNamer::StripNumberSuffix("A01[0012]"), "A01");
    EXPECT_EQ(ContigNamer::StripNumberSuffix("A01[012]"), "A01[");
    EXPECT_EQ(ContigNamer::StripNumberSuffix("A[1]"), "A[1]") << "five characters or fewer stay";
    EXPECT_EQ(ContigNamer::StripNumberSuffix("Contig"), "Contig");
}

TEST(CAssembler, ByNameRunNamesContigsAfterTheirHandles)
{
    Project project;
    ItemList selection;
    AddClone(project, selection, "A01", 0);
    AddClone(project, selection, "B02", 2500);
    selection.push_back(project.Add("lonely", SampleReference().substr(4000, 500)));
    selection.push_back(project.Add("C03_1", SampleReference().substr(3600, 300)));
    auto assembler = NewAssembler(true, &selection);
    EXPECT_EQ(assembler->GetGroupCount(), 3);
    assembler->Assemble(nullptr);

    EXPECT_EQ(assembler->GetCompleteCount(), 2);
    EXPECT_EQ(assembler->GetPartialCount(), 0);
    EXPECT_EQ(assembler->GetNotAssembledCount(), 1) << "C03 held one item";
    std::vector<std::string> names;
    for (auto& item : selection)
        names.push_back(item->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"lonely", "A01", "B02", "C03_1"}));
    EXPECT_EQ(selection[1]->CountChildren(), 3);
    EXPECT_EQ(GetAssemblyHandle(*selection[1], 0).GetValue(), "A01");
    EXPECT_EQ(assembler->GetCompleteText(), "A01\t3 fragments\rB02\t3 fragments\r");

    // A second run of the same handle finds A01 taken and numbers the new contig.
    ItemList again;
    AddClone(project, again, "A01", 500);
    auto second = NewAssembler(true, &again);
    second->Assemble(nullptr);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(ContigNamer::StripNumberSuffix(again[0]->GetName()), "A01");
    EXPECT_EQ(again[0]->GetName().size(), std::string("A01[0000]").size());
}

// Regression: a cancel left the cancelled group's items (and the contigs it had joined) and every
// group after it out of the selection the caller gets back. Whenever the cancel comes, every read
// is in the selection once, and a contig already joined bears its group's name.
TEST(CAssembler, CancelKeepsEveryItemSelectedAndNamesTheContigs)
{
    bool sawContig = false;
    for (int allowed = 0; allowed < 60 && !sawContig; allowed += 3) {
        SCOPED_TRACE(allowed);
        Project project;
        ItemList selection;
        AddClone(project, selection, "A01", 0);
        AddClone(project, selection, "B02", 2500);
        selection.push_back(project.Add("lonely", SampleReference().substr(4000, 500)));
        auto assembler = NewAssembler(true, &selection);
        int checks = 0;
        SetAssemblyCancelCheck([&] { return ++checks > allowed; });
        bool cancelled = false;
        try {
            assembler->Assemble(nullptr);
        } catch (const CException& error) {
            cancelled = error.code == 10010;
        }
        SetAssemblyCancelCheck(nullptr);
        if (!cancelled)
            break; // the run ended before the cancel came
        std::map<std::string, int> reads;
        for (auto& item : selection) {
            if (!item->IsContig()) {
                ++reads[item->GetName()];
                continue;
            }
            sawContig = true;
            const std::string handle = item->GetChild(1)->GetName().substr(0, 3);
            EXPECT_EQ(ContigNamer::StripNumberSuffix(item->GetName()), handle);
            for (std::int32_t c = 1; c <= item->CountChildren(); ++c)
                ++reads[item->GetChild(c)->GetName()];
        }
        EXPECT_EQ(reads.size(), 7u);
        for (const auto& [name, count] : reads)
            EXPECT_EQ(count, 1) << name;
    }
    EXPECT_TRUE(sawContig) << "no cancel came after a join";
}

TEST(NewContigItem, MadeInTheCurrentProjectsDatabaseOrRefused)
{
    {
        Project inMemory; // a top-level folder without a database
        HXCounted<CPersistentAlignment> contig;
        try {
            NewContigItem(contig);
            ADD_FAILURE() << "a contig without a database";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, -108);
        }
        EXPECT_FALSE(contig);
    }
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    ASSERT_TRUE(project);
    project->MakeCurrent();
    SetAssemblyProjectRoot(project->GetRootFolder());
    HXCounted<CPersistentAlignment> contig;
    NewContigItem(contig);
    SetAssemblyProjectRoot(nullptr);
    ASSERT_TRUE(contig);
    EXPECT_TRUE(contig->IsContig());
    EXPECT_EQ(contig->GetData()->GetDatabase(), project->GetDatabase());
}

TEST(CAssembler, PartialGroupAndItsReportRows)
{
    Project project;
    ItemList selection;
    const std::string genome = SampleReference();
    selection.push_back(project.Add("D04_1", genome.substr(0, 600)));
    selection.push_back(project.Add("D04_2", genome.substr(400, 600)));
    selection.push_back(project.Add("D04_3", genome.substr(3000, 600)));
    auto assembler = NewAssembler(true, &selection);
    assembler->Assemble(nullptr);
    EXPECT_EQ(assembler->GetPartialCount(), 1);
    ASSERT_EQ(selection.size(), 2u);

    CAssemblyReport report(assembler);
    const std::string text = report.GetText();
    const std::string expected =
        "Project:\tPlate 7\n"
        "Number of items selected:\t3\n"
        "Unique handle values:\t1\n"
        "Assembled to Completion:\t0\n"
        "Partial assemblies:\t1\n"
        "Not assembled:\t0\n"
        "Assembly parameters:\n"
        "Algorithm:\tDirty Data\n"
        "Assembled By:\t\n"
        "Realigner:\tOff\n"
        "Minimum Overlap:\t20\n"
        "Minimum Match Percentage:\t85\n"
        "\n"
        "\t\tHandle\tItems\tDetails\n"
        "\n"
        "Assembled To Completion\n"
        "\n\n"
        "Partial Assemblies\n"
        "\t\tD04\tD04\tContig of 2\n"
        "\t\t\tD04_3\tFragment\n"
        "\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(report.GetText(), text) << "built once";
}

TEST(CAssemblyReport, ParameterLines)
{
    Project project;
    ItemList selection;
    auto assembler = NewAssembler(false, &selection);
    struct Case {
        std::int16_t algorithm;
        bool realigner;
        bool threePrime;
        const char* algorithmLine;
        const char* realignerLine;
    } cases[] = {
        {3, false, false, "Algorithm:\t???\n", "Realigner:\tOff\n"},
        {2, true, false, "Algorithm:\tLarge Gap\n", "Realigner:\tOn\n"},
        {1, true, true, "Algorithm:\tClean Data\n", "Realigner:\tOn 3 Prime Gap Perferred\n"},
    };
    for (const Case& c : cases) {
        SetProjectAssemblyAlgorithm(c.algorithm);
        SetProjectUseRealigner(c.realigner);
        AssemblyPreferences().prefer3PrimeGap = c.threePrime;
        const std::string text = CAssemblyReport(assembler).GetText();
        EXPECT_NE(text.find(c.algorithmLine), std::string::npos) << text;
        EXPECT_NE(text.find(c.realignerLine), std::string::npos) << text;
        EXPECT_NE(text.find("Assembled To Completion\n\n\nPartial Assemblies\n"), std::string::npos);
    }
    AssemblyPreferences() = AssemblyPreferenceValues{};
    SetProjectAssemblyAlgorithm(0);
    EXPECT_EQ(FormatGroupedNumber(1234567), "1,234,567");
    EXPECT_EQ(FormatGroupedNumber(0), "0");
    std::tm date{};
    date.tm_mon = 2;
    date.tm_mday = 14;
    date.tm_year = 111;
    EXPECT_EQ(MakeReportFileName(date), "Assembly_Report_03142011");

    const auto folder = std::filesystem::temp_directory_path() / ("assembly_report_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string written = WriteAssemblyReport(assembler, (folder / "run").string());
    EXPECT_EQ(written, (folder / "run.txt").string());
    EXPECT_EQ(WriteAssemblyReport(assembler, (folder / "Run.TXT").string()), (folder / "Run.TXT").string());
    std::ifstream in(written);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Project:\tPlate 7");
    std::filesystem::remove_all(folder);
}

TEST(CAssembler, BuildContigsWithoutComparisonPlacesChildren)
{
    struct Case {
        std::int16_t placement;
        std::vector<std::int32_t> offsets;
    } cases[] = {{0, {0, 0, 0}}, {2, {20, 40, 0}}, {1, {0, 100, 180}}};
    for (const Case& c : cases) {
        Project project;
        ItemList selection{project.Add("p1", RandomBases(100, 1)), project.Add("p2", RandomBases(80, 2)),
                           project.Add("p3", RandomBases(120, 3))};
        SetContigPlacement(c.placement);
        auto assembler = NewAssembler(false, &selection);
        assembler->BuildContigsWithoutComparison();
        ASSERT_EQ(selection.size(), 1u);
        CPersistentAlignment& contig = *selection[0];
        ASSERT_EQ(contig.CountChildren(), 3);
        std::vector<std::int32_t> offsets;
        for (const char* name : {"p1", "p2", "p3"})
            for (std::int32_t i = 1; i <= 3; ++i)
                if (contig.GetChild(i)->GetName() == name)
                    offsets.push_back(contig.GetChild(i)->GetData()->GetOffset());
        EXPECT_EQ(offsets, c.offsets) << "placement " << c.placement;
    }
    SetContigPlacement(1);
    Project project;
    ItemList one{project.Add("only", RandomBases(50, 4))};
    auto assembler = NewAssembler(false, &one);
    assembler->BuildContigsWithoutComparison();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->GetName(), "only");
}

struct CountingObserver : CHXObserver {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(CAssemblyStatistic, ObserversAndTicks)
{
    CAssemblyStatistic statistic;
    statistic.Notify();
    statistic.Attach(nullptr);
    CountingObserver observer;
    statistic.Attach(&observer);
    statistic.Attach(&observer);
    EXPECT_EQ(observer.GetSubject(), &statistic);
    statistic.Notify();
    EXPECT_EQ(observer.updates, 2);
    statistic.Detach(&observer);
    statistic.Notify();
    EXPECT_EQ(observer.updates, 2);

    Platform::UseVirtualClock();
    statistic.MarkStart();
    Platform::AdvanceVirtualClock(125);
    statistic.MarkEnd();
    EXPECT_EQ(statistic.GetElapsedSeconds(), 2u);
    Platform::UseRealClock();
}

TEST(CAssembler, ProgressObserverFollowsTheRun)
{
    Project project;
    ItemList selection;
    AddClone(project, selection, "E05", 1000);
    auto assembler = NewAssembler(false, &selection);
    CountingObserver observer;
    assembler->Assemble(&observer);
    EXPECT_GT(observer.updates, 3);
    // Pass one: three pairs in two orientations; it joins one pair, and pass two compares the new
    // contig with the third read.
    EXPECT_EQ(assembler->GetComparisonCount(), 8);
    EXPECT_EQ(assembler->GetCompleteCount(), 1);
}

} // namespace
