// The alignment services' parts without a tool (names, records, the aligned text applied to items,
// the options), and then ClustalW and MUSCLE for real, each run through the monitor dialog and the
// bridge library as the project window runs them: the contig they make is checked row by row
// against the alignment file the tool itself wrote into the run folder.
#include "Main/ToolFrontEnds/Services/AlignmentService.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/ToolFrontEnds/Services/DirectClustal.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Canvas.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/VXRException.h"

#include "BridgeGateWay/Exports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace {

using namespace ContigTest;
namespace fs = std::filesystem;

// Tests the alignment services from the name table up to whole runs of the tools. The plain tests
// feed made-up text to the parser and the text helpers and compare letters, where ':' is an item's
// gap and '-' a file's. The ToolAlignment fixture brings up the bridge, the application and a
// project root with three items; its tests then run a service through the monitor or ClustalW
// directly, and check the contig as well as what stays in the project. ClustalByName replaces
// those items with seven named ones. Tests of an absent or failing program point
// READWEAVER_TOOL_ROOT at a folder of their own and unset it afterwards.
std::string Letters(const CPersistentAlignment& item)
{
    return Kept(*item.GetData());
}

// Keeps the same items twice, in the same order: held owns the references, items has the plain
// pointers the services take. The pointers are to the items and not to slots of held, so they stay
// good while held grows, but not after the set is gone.
struct ItemSet {
    std::vector<HXCounted<CPersistentAlignment>> held;
    std::vector<CPersistentAlignment*> items;
    explicit ItemSet(const std::vector<std::string>& sequences)
    {
        for (const std::string& letters : sequences) {
            held.push_back(ItemOf(letters));
            items.push_back(held.back().Get());
        }
    }
};

// A name is "S" and the position counted from 0, so three items end at S2, and S3 is the first
// name without an item. A lookup that finds nothing gives null or an empty name and does not
// throw.
TEST(AlignmentNames, ItemsAreNamedInListOrderAndFoundAgain)
{
    ItemSet set({"ACGT", "GGCC", "TTAA"});
    const AlignmentNameTable table = MakeNameTable(set.items);
    EXPECT_EQ(table.NameOf(set.items[0]), "S0");
    EXPECT_EQ(table.NameOf(set.items[2]), "S2");
    EXPECT_EQ(table.ItemNamed("S1"), set.items[1]);
    EXPECT_EQ(table.ItemNamed("S3"), nullptr);
    EXPECT_EQ(table.NameOf(nullptr), "");
}

TEST(AlignmentNames, ARecordIsOneLineWithCarriageReturnsAndDashesForGaps)
{
    ItemSet set({"AC:GT"});
    std::ostringstream out;
    WriteAlignmentFastaRecord(*set.items[0], MakeNameTable(set.items), out);
    EXPECT_EQ(out.str(), ">S0\rAC-GT\r");
}

// One item and one row of tool output: item is the letters before the row is applied, expected the
// letters after it.
struct ApplyCase {
    const char* name;
    std::string item;
    std::string alignedRow;
    std::string expected;
};

class AlignedTextApplied : public testing::TestWithParam<ApplyCase> { };

TEST_P(AlignedTextApplied, GapsAndStrandFollowTheRow)
{
    const ApplyCase& row = GetParam();
    ItemSet set({row.item});
    const std::string text = ">S0\n" + row.alignedRow + "\n";
    AlignmentNameTable table = MakeNameTable(set.items);
    // The constructor does the whole parse and changes the items and the table, which is why the
    // table is not const here. Output numbers start at 1.
    AlignedFastaContig apply(text.data(), text.data() + text.size(), table);
    EXPECT_EQ(Letters(*set.items[0]), row.expected);
    EXPECT_EQ(table.OutputNumber(set.items[0]), 1);
}

// Gaps already in the item are part of the run: "AC:GA" has one where the row "AC---GA" has three,
// so two are added. "AACG" does not match "CGTT" as it stands, but its reverse complement does, so
// the item is turned. "ACGT" is its own reverse complement and matches at once.
INSTANTIATE_TEST_SUITE_P(
    Rows, AlignedTextApplied,
    testing::Values(ApplyCase{"InnerGapsAreInserted", "ACGTACGA", "ACG--TACGA", "ACG::TACGA"},
                    ApplyCase{"LeadingGapsStartAtZero", "ACGA", "--ACGA", "::ACGA"},
                    ApplyCase{"TrailingGapsAreNotInserted", "ACGA", "ACGA---", "ACGA"},
                    ApplyCase{"PresentGapsCountTowardTheRun", "AC:GA", "AC---GA", "AC:::GA"},
                    ApplyCase{"TheOtherStrandIsReverseComplemented", "AACG", "CGTT", "CGTT"},
                    ApplyCase{"APalindromeIsNeverTurned", "ACGT", "ACGT", "ACGT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlignedText, OutputNumbersFollowTheOutputAndUnknownNamesAreSkipped)
{
    ItemSet set({"AAAA", "CCCC", "GGGG"});
    // S9 belongs to no item. It must take no output number either: S1 gets 1 and S0 gets 2,
    // although S0 is the third record.
    const std::string text = ">S1\nCCCC\n>S9\nGG--GG\n>S0\nAA-AA\n";
    AlignmentNameTable table = MakeNameTable(set.items);
    // Read before the parse, so that the check below can tell whether the parse changed it.
    const std::int32_t storedOrder = set.items[0]->GetRecord()->GetSortOrder();
    AlignedFastaContig apply(text.data(), text.data() + text.size(), table);
    EXPECT_EQ(table.OutputNumber(set.items[1]), 1);
    EXPECT_EQ(table.OutputNumber(set.items[0]), 2);
    EXPECT_EQ(table.OutputNumber(set.items[2]), 0) << "not in the output";
    EXPECT_EQ(set.items[0]->GetRecord()->GetSortOrder(), storedOrder) << "the project's own numbering is left alone";
    // S1 and S0 come in the order of the text; S2, whose number is 0, goes to the end and is not
    // sorted before number 1.
    EXPECT_EQ(table.InOutputOrder(set.items), (std::vector<CPersistentAlignment*>{set.items[1], set.items[0], set.items[2]}))
        << "the output's order, then what it did not name";
    EXPECT_EQ(Letters(*set.items[0]), "AA:AA");
    EXPECT_EQ(Letters(*set.items[1]), "CCCC");
}

// A header with text after the name must not throw std::bad_function_call out of the parse: the
// text after the name is the tool's own and the row is applied as if it were not there.
struct HeaderCase {
    const char* name;
    std::string header;
};

class AlignedTextHeader : public testing::TestWithParam<HeaderCase> { };

TEST_P(AlignedTextHeader, TextAfterTheNameIsIgnored)
{
    ItemSet set({"AAAA", "CCGG"});
    // The second record shows that the parse finds its way from the odd header to the next one,
    // and that S1 still gets number 2.
    const std::string text = GetParam().header + "\nAA-AA\n>S1\nCC--GG\n";
    AlignmentNameTable table = MakeNameTable(set.items);
    // Declared outside the macro, because a variable declared in the statement given to
    // ASSERT_NO_THROW would end with the macro's own block.
    std::unique_ptr<AlignedFastaContig> apply;
    ASSERT_NO_THROW(apply = std::make_unique<AlignedFastaContig>(text.data(), text.data() + text.size(), table));
    EXPECT_EQ(Letters(*set.items[0]), "AA:AA");
    EXPECT_EQ(Letters(*set.items[1]), "CC::GG");
    EXPECT_EQ(table.OutputNumber(set.items[0]), 1);
    EXPECT_EQ(table.OutputNumber(set.items[1]), 2);
}

// The third header has ">S1" inside its line, which must not start a record. In the last one the
// added newline makes the line end in a carriage return and a newline.
INSTANTIATE_TEST_SUITE_P(Headers, AlignedTextHeader,
                         testing::Values(HeaderCase{"BlankThenWords", ">S0 from the first run"},
                                         HeaderCase{"TabThenText", ">S0\tlength=4"},
                                         HeaderCase{"ManyBlanksThenAnother", ">S0    >S1"},
                                         HeaderCase{"CarriageReturnEnd", ">S0 note\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceOptionsTest, RunNamesRunKeysAndFolders)
{
    // Same package and same home, yet the keys must differ: the run folder is named after the key,
    // so two runs would otherwise share one folder.
    ServiceSettings first("MUSCLE", Path("/data/home/"));
    ServiceSettings second("MUSCLE", Path("/data/home/"));
    EXPECT_NE(first.runKey.id(), second.runKey.id());
    EXPECT_TRUE(std::regex_match(first.runKey.id(), std::regex("Run[0-9a-f]{16}"))) << first.runKey.id();
    MuscleOptions options(first);
    // The name is the key without its first three letters, "Run"; the 16 hexadecimal digits
    // remain.
    EXPECT_EQ(options.GetNameWithoutPrefix(), first.runKey.id().substr(3));
    EXPECT_EQ(options.ToolFolder().utf8(), "/data/home/MUSCLE");
    EXPECT_EQ(options.RunFolderPath().utf8(), "/data/home/MUSCLE/" + first.runKey.id());
    EXPECT_EQ(options.RunTempFolder().utf8(), (TemporaryFolderPath() / ("MUSCLETemp" + options.GetNameWithoutPrefix())).utf8());
    // A renewed key changes the id and keeps the location. The options it was copied from keep
    // their key.
    MuscleOptions copy = options;
    copy.RenewRunKey();
    EXPECT_EQ(copy.ExternalDataKey().location(), "MUSCLE");
    EXPECT_NE(copy.ExternalDataKey().id(), options.ExternalDataKey().id());
}

TEST(ServiceOptionsTest, RemoveFolderLaterRemovesOrGivesUp)
{
    const fs::path folder = fs::temp_directory_path() / ("rw-remove-" + Path::uniqueName().utf8());
    fs::create_directories(folder / "inner");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the removal starts. A file inside a subfolder makes sure that the removal goes
    // through the whole tree.
    std::ofstream(folder / "inner" / "file") << "x";
    RemoveFolderLater(Path(folder.string()), 0, 10).wait();
    EXPECT_FALSE(fs::exists(folder));
    // Nothing there: the thread ends at once.
    EXPECT_EQ(RemoveFolderLater(Path(folder.string()), 0, 10).wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(ServiceOptionsTest, AFolderStillWaitingForRemovalGoesAtTheExit)
{
    const fs::path folder = fs::temp_directory_path() / ("rw-remove-at-exit-" + Path::uniqueName().utf8());
    fs::create_directories(folder / "inner");
    std::ofstream(folder / "inner" / "file") << "x";
    // Asked for a minute from now: a process that ends sooner runs the exit's removal.
    const std::shared_future<void> thread = RemoveFolderLater(Path(folder.string()), 60, 60);
    // Called by hand, in place of a real exit of the process.
    RemoveFoldersStillWaiting();
    EXPECT_FALSE(fs::exists(folder)) << folder;
    // A wait of zero seconds only asks for the state. The timeout shows that the call above
    // removed the folder and not the thread, which has not finished.
    EXPECT_EQ(thread.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the thread still waits";
}

// ---- real tools through the monitor and the bridge ----

// Three sequences of one gene with substitutions and a 3-base deletion, so that the tools gap them.
const std::vector<std::string> kSequences = {
    "ATGGCTAGCTAGGATCCGATCGATCGTACGATCGATGCTAGCTAGGCTAGCATCGACTGACTAGCATCG",
    "ATGGCTAGCTAGGATCCGATCGTACGATCGATGCTAGCTTGGCTAGCATCGACTGACTAGCATCG",
    "ATGGCTAGCAAGGATCCGATCGATCGTACGATCGATGCTAGCTAGGCTAGCATCGACTGAGTAGCATCG",
};

// Gives each test a home folder with a unique name, the bridge, a running application and a
// project of three items. SetUp builds them in that order, and TearDown takes them down from the
// project back to the folder.
class ToolAlignment : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("rw-align-" + Path::uniqueName().utf8());
        fs::create_directories(home / "config");
        // The data and configuration folders are moved into the test's home, so that the user's
        // own are not used. This has to come before the application starts.
        setenv("XDG_DATA_HOME", (home / "data-home").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").string().c_str(), 1);
        // The bridge's runs need the companion link up, as at the program's start: the bridge's
        // own stand-in companion answers for CorvantServer.
        fs::create_symlink(fs::path(RW_BINARY_DIR) / "BridgeGateWay" / "CompanionPeer", home / "CorvantServer");
        // Written and closed before start is called, so the mode is in place by the time the
        // bridge comes up.
        std::ofstream((home / "peer-mode").string()) << "normal";
        start(home.c_str(), "CorvantServer");
        // A fatal failure in SetUp skips the test body but not TearDown, which can therefore meet
        // a fixture that is only partly built.
        ASSERT_EQ(sessionFailed(), 0);
        // A tool root left in the environment would otherwise decide which programs the tests run.
        unsetenv("READWEAVER_TOOL_ROOT");
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        root = HXCounted<CPersistentAlignment>::Adopt(NewFolder(nullptr, false));
        SetAssemblyProjectRoot(root.Get());
        for (const std::string& letters : kSequences) {
            items.push_back(ItemOf(letters));
            root->AppendChild(items.back().Get(), false, true);
        }
        (void)BridgeDrainMainThreadQueue();
    }
    void TearDown() override
    {
        // The project root was set as a plain pointer to root, so it is taken back before the
        // handles let go of the items and the folder. The application and the bridge stop after
        // that, and the home folder goes last, because the link and the run folders are in it.
        SetAssemblyProjectRoot(nullptr);
        items.clear();
        root = {};
        stopApplication();
        stop();
        fs::remove_all(home);
    }
    // Makes a new list of plain pointers on each call. A direct run rewrites the list it is given,
    // so a test can compare that list with a fresh one; items keeps the references.
    std::vector<CPersistentAlignment*> Selection() const
    {
        std::vector<CPersistentAlignment*> selection;
        for (const auto& item : items)
            selection.push_back(item.Get());
        return selection;
    }
    // The rows of an aligned FASTA file by name, gaps as ':'.
    static std::map<std::string, std::string> Rows(const fs::path& file)
    {
        std::ifstream in(file);
        std::map<std::string, std::string> rows;
        std::string line, name;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The name ends at the first blank or tab: in ">S0 note" the blank is at 3, so two
            // letters from position 1 give "S0". Without one the rest of the line is the name.
            // Other lines are added to the current row, so a sequence spread over several lines
            // comes out whole, in capitals.
            if (!line.empty() && line[0] == '>')
                name = line.substr(1, line.find_first_of(" \t") == std::string::npos ? std::string::npos : line.find_first_of(" \t") - 1);
            else
                for (char c : line)
                    rows[name] += c == '-' ? ':' : char(std::toupper(static_cast<unsigned char>(c)));
        }
        return rows;
    }
    // Runs one service from its options to the finished contig and compares every child with the
    // row of the same name in the tool's file. A failed ASSERT leaves only this helper and not the
    // test that calls it, so the callers make it their last step.
    template <class Service, class Options>
    void AlignAndCheck(const std::string& package, const std::string& argumentText, const std::string& alignmentFile)
    {
        Options options{ServiceSettings(package, Path(home.string()))};
        Service service(options, Selection(), argumentText);
        // Declared outside the block so that the result outlives the monitor, which is gone before
        // the contig is built.
        bool finished = false;
        {
            ServiceMonitorDialog monitor(app, service, "Aligning");
            finished = monitor.RunService();
        }
        ASSERT_TRUE(finished);
        HXCounted<CPersistentAlignment> contig = service.BuildContig(Selection());
        ASSERT_EQ(contig->CountChildren(), 3);
        EXPECT_TRUE(std::regex_match(contig->GetName(), std::regex("Contig\\[[0-9]{4}\\]"))) << contig->GetName();
        const ExternalDataKey key = contig->GetExternalDataKey();
        EXPECT_EQ(key.location(), package);
        const fs::path runFolder = service.RunFolder().toFilesystemPath();
        EXPECT_EQ(runFolder, home / package / key.id());
        const auto rows = Rows(runFolder / alignmentFile);
        ASSERT_EQ(rows.size(), 3u) << "the tool's own output";
        // Output numbers start at 1, so 0 is below the first child's. Children are counted from 1
        // too, as the loop shows.
        std::int32_t previousOrder = 0;
        for (std::int32_t index = 1; index <= 3; ++index) {
            CPersistentAlignment* child = contig->GetChild(index);
            const std::string name = service.NameTable().NameOf(child);
            // Has to stop here when the name is absent, because rows.at below would throw.
            ASSERT_TRUE(rows.count(name)) << name;
            // The child holds the tool's row; trailing gaps of the row are not inserted.
            std::string expected = rows.at(name);
            while (!expected.empty() && expected.back() == ':')
                expected.pop_back();
            EXPECT_EQ(Letters(*child), expected) << name;
            EXPECT_GT(service.NameTable().OutputNumber(child), previousOrder) << "children follow the output order";
            previousOrder = service.NameTable().OutputNumber(child);
        }
        EXPECT_EQ(root->CountChildren(), 0) << "the items moved into the new contig";
        // The contig is not under root, so taking down the project would not reach it; the test
        // releases the tree itself.
        contig->ReleaseTree();
    }

    fs::path home;
    HXCounted<CPersistentAlignment> root;
    std::vector<HXCounted<CPersistentAlignment>> items;
};

TEST_F(ToolAlignment, ClustalThroughTheMonitorMakesTheToolsAlignment)
{
    // Throws when the program cannot be found, so the test fails here, before a service is made.
    VerifyClustalAvailable();
    // The user's parameters as the preferences hold them (the defaults' text).
    AlignAndCheck<ClustalService, ClustalOptions>("Clustal", ClustalWArgumentText(ClustalWParameters()), "alignment.fasta");
}

TEST_F(ToolAlignment, ClustalRunDirectlyAlignsIntoANewContigAndClearsItsJobFiles)
{
    ASSERT_TRUE(IsClustalWInstalled()) << ClustalWProgramPath().utf8();
    const fs::path folder = home / "job";
    // A folder of its own, empty at first, so that the listing at the end shows only what the run
    // left behind.
    fs::create_directories(folder);
    std::vector<CPersistentAlignment*> list = Selection();
    HXCounted<CPersistentAlignment> contig;
    const ClustalResults results = AlignWithClustalW(Path(folder.string()), list, contig);
    ASSERT_EQ(results.status, 0) << results.Summary();
    EXPECT_EQ(results.aligned, 3);
    ASSERT_TRUE(contig);
    // The list goes both ways: the three items go in, and on success the contig stands in their
    // place.
    EXPECT_EQ(list, std::vector<CPersistentAlignment*>{contig.Get()}) << "the list now holds the contig alone";
    ASSERT_EQ(contig->CountChildren(), 3);
    bool gapped = false;
    // Which of the rows gets the gap is up to the tool, so one gap in any of the three is enough.
    for (std::int32_t index = 1; index <= 3; ++index)
        gapped = gapped || Letters(*contig->GetChild(index)).find(':') != std::string::npos;
    EXPECT_TRUE(gapped) << "the deletion is gapped";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"ClustalArgs.txt"}) << "only the argument file stays";
    std::ifstream arguments(folder / "ClustalArgs.txt");
    std::string id;
    // Takes the first word of the file, the job's id; the iterators below then read all the rest.
    // The six characters of the id must come back in both file names, which ties the input and the
    // output to the same job.
    arguments >> id;
    const std::string line((std::istreambuf_iterator<char>(arguments)), std::istreambuf_iterator<char>());
    EXPECT_EQ(id.size(), 6u);
    EXPECT_NE(line.find("-infile=ClustalInput" + id + ".txt -outfile=ClustalOutput" + id + ".txt"), std::string::npos) << line;
    contig->ReleaseTree();
}

TEST_F(ToolAlignment, AClustalWThatFailsLeavesTheItemsAsTheyWereAndSaysWhy)
{
    // A ClustalW that complains and writes no alignment.
    const fs::path tools = home / "failing-tools";
    fs::create_directories(tools);
    // The last line of the message has no newline on purpose: the reported text is what follows
    // the last newline, and with one at the end it would be empty. The script is closed at the end
    // of the statement, since a file still open for writing cannot be run.
    std::ofstream(tools / "clustalw") << "#!/bin/sh\nprintf 'Clustal run\\nERROR: no sequences in input'\nexit 1\n";
    fs::permissions(tools / "clustalw", fs::perms::owner_all);
    setenv("READWEAVER_TOOL_ROOT", tools.string().c_str(), 1);
    const fs::path folder = home / "job";
    fs::create_directories(folder);
    std::vector<CPersistentAlignment*> list = Selection();
    HXCounted<CPersistentAlignment> contig;
    ClustalResults results = AlignWithClustalW(Path(folder.string()), list, contig);
    // Unset right after the run, before the checks, so that no later test sees this folder.
    unsetenv("READWEAVER_TOOL_ROOT");
    // The run does not fill in the number of selected items; the caller does, and the summary
    // prints it.
    results.selected = 3;
    EXPECT_EQ(results.status, 1);
    EXPECT_FALSE(contig);
    EXPECT_EQ(list, Selection()) << "the list is untouched";
    EXPECT_EQ(root->CountChildren(), 3) << "nothing moved out of the project";
    // rfind with position 0 looks only at the start, so a result of 0 means that the summary
    // begins with this text.
    EXPECT_EQ(results.Summary().rfind("Alignment Failed: Error -108\nClustal: ERROR: no sequences in input\n\n", 0), 0u)
        << results.Summary();
    EXPECT_NE(results.Summary().find("Items Selected: 3\nItems Aligned: 0"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"ClustalArgs.txt"}) << "the failed job's files are gone too";
}

// The by-name road over two name groups of sequences, a one-sequence group and a name without a
// value; the items are named after their clone ("A01_1" carries the value A01).
class ClustalByName : public ToolAlignment {
protected:
    void SetUp() override
    {
        ToolAlignment::SetUp();
        // Gives A01 two items, B02 three and C03 one; "plain" has no value to be grouped by.
        const struct {
            const char* name;
            std::size_t sequence;
        } named[] = {{"A01_1", 0}, {"A01_2", 1}, {"B02_1", 0}, {"B02_2", 1}, {"B02_3", 2}, {"C03_1", 2}, {"plain", 0}};
        // The three items of the base fixture leave the project before their handles are dropped,
        // so that root holds only the seven named ones.
        for (const auto& item : items)
            root->RemoveChild(item.Get(), false, false);
        items.clear();
        for (const auto& row : named) {
            items.push_back(ItemOf(kSequences[row.sequence]));
            items.back()->Rename(row.name, false);
            root->AppendChild(items.back().Get(), false, true);
        }
        folder = home / "job";
        fs::create_directories(folder);
    }
    // The callback is run for each contig made. It puts the contig first in the project and notes
    // it in placed, which therefore has the contigs in the order they were made, as plain
    // pointers.
    ClustalByNameResults Run(ClustalByNameGroups& groups)
    {
        return AlignByNameWithClustalW(groups, Path(folder.string()), [this](CPersistentAlignment& contig) {
            root->AddChild(&contig, 1, true);
            placed.push_back(&contig);
        });
    }
    std::vector<std::string> NamesOf(const std::vector<CPersistentAlignment*>& list) const
    {
        std::vector<std::string> names;
        for (CPersistentAlignment* item : list)
            names.push_back(item->GetName());
        return names;
    }
    // The order of a directory listing is not fixed; comparing it with a list works here because
    // the tests expect a single name.
    std::vector<std::string> JobFiles() const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        return left;
    }

    fs::path folder;
    std::vector<CPersistentAlignment*> placed;
};

TEST_F(ClustalByName, EachNameGroupBecomesAContigNamedAfterItsValue)
{
    ASSERT_TRUE(IsClustalWInstalled()) << ClustalWProgramPath().utf8();
    ClustalByNameGroups groups(Selection(), 0);
    // An entry put in beforehand must not show up in the result, where A01_1 is inside its contig
    // and not listed itself.
    groups.items.push_back(items[0].Get()); // the road starts its list afresh
    ClustalByNameResults results = Run(groups);
    ASSERT_EQ(results.status, 0) << results.Summary();
    // Two items of A01 and three of B02.
    EXPECT_EQ(results.aligned, 5) << "the one-sequence group and the name without a value are not aligned";
    EXPECT_EQ(results.contigCount, 2);
    EXPECT_GE(results.elapsed, std::chrono::seconds(2)) << "two jobs of at least one poll each";
    // The unmatched group comes first in the grouping's order, then the values.
    EXPECT_EQ(NamesOf(groups.items), (std::vector<std::string>{"plain", "A01", "B02", "C03_1"}));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->CountChildren(), 2);
    EXPECT_EQ(placed[1]->CountChildren(), 3);
    EXPECT_EQ(placed[1]->GetParent(), root.Get());
    // Of the seven items five moved into contigs and two contigs came in: 7 - 5 + 2 = 4.
    EXPECT_EQ(root->CountChildren(), 4) << "two contigs, C03_1 and plain";
    EXPECT_EQ(JobFiles(), std::vector<std::string>{"ClustalArgs.txt"});
    results.selected = 7;
    // The elapsed time differs from run to run, so its text is taken from the result; the rest is
    // compared word for word.
    EXPECT_EQ(results.Summary(), "Alignment Completed\n\nTime Elapsed: " + results.ElapsedText() +
                                     "\nItems Selected: 7\nItems Aligned: 5 in 2 Contigs\nAssembled by " +
                                     GetEffectiveHandleName(0));
    for (CPersistentAlignment* contig : placed)
        contig->ReleaseTree();
}

TEST_F(ClustalByName, AGroupThatFailsEndsTheRoadAndKeepsTheGroupsDone)
{
    // A ClustalW that aligns the first job and refuses every later one.
    const fs::path tools = home / "once-tools";
    fs::create_directories(tools);
    const fs::path ran = home / "ran-once";
    // The marker file carries the state from one run to the next: the first run finds none, makes
    // it and hands its arguments to the installed program, later runs find it and fail. It lies
    // outside the job folder, so the listing of job files does not show it.
    std::ofstream(tools / "clustalw") << "#!/bin/sh\nif [ -e '" << ran.string()
                                     << "' ]; then printf 'Clustal run\\nERROR: refused'; exit 1; fi\n: > '"
                                     << ran.string() << "'\nexec /usr/bin/clustalw \"$@\"\n";
    fs::permissions(tools / "clustalw", fs::perms::owner_all);
    setenv("READWEAVER_TOOL_ROOT", tools.string().c_str(), 1);
    ClustalByNameGroups groups(Selection(), 0);
    ClustalByNameResults results = Run(groups);
    unsetenv("READWEAVER_TOOL_ROOT");
    EXPECT_EQ(results.status, 1);
    EXPECT_EQ(results.message, "ERROR: refused");
    EXPECT_EQ(results.aligned, 2) << "the first group's items stay aligned";
    EXPECT_EQ(results.contigCount, 1);
    // C03_1 is absent too, although a group of one would not have been aligned: after a failure no
    // further group is looked at.
    EXPECT_EQ(NamesOf(groups.items), (std::vector<std::string>{"plain", "A01"})) << "later groups are not passed on";
    ASSERT_EQ(placed.size(), 1u);
    // One contig, the three items of B02, C03_1 and plain, six in all.
    EXPECT_EQ(placed[0]->CountChildren(), 2);
    // B02's items were not touched: still at the top level with C03_1 and plain.
    EXPECT_EQ(root->CountChildren(), 1 + 3 + 1 + 1);
    EXPECT_EQ(results.Summary().rfind("Alignment Failed: Error -108\nClustal: ERROR: refused\n\n", 0), 0u) << results.Summary();
    EXPECT_EQ(JobFiles(), std::vector<std::string>{"ClustalArgs.txt"});
    placed[0]->ReleaseTree();
}

TEST(DirectClustalText, ByNameTotalsKeepTheFirstFailure)
{
    ClustalByNameResults totals;
    totals.methodName = "Clone";
    // Set by hand, because Add sums up times and aligned items but leaves the number of contigs
    // alone.
    totals.contigCount = 2;
    ClustalResults done;
    done.elapsed = std::chrono::seconds(61);
    done.aligned = 3;
    ClustalResults failed;
    failed.status = 1;
    failed.errorCode = -43;
    failed.message = "first";
    failed.elapsed = std::chrono::seconds(4);
    ClustalResults cancelled;
    cancelled.status = 2;
    cancelled.message = "later";
    // The order matters: the failure comes before the cancelled group, so status 2 and "later"
    // must not replace status 1 and "first". Times still add up, 61 + 4 = 65 seconds, shown as
    // 00:01:05.
    for (const ClustalResults& group : {done, failed, cancelled})
        totals.Add(group);
    EXPECT_EQ(totals.status, 1);
    EXPECT_EQ(totals.errorCode, -43);
    EXPECT_EQ(totals.message, "first");
    EXPECT_EQ(totals.aligned, 3);
    EXPECT_EQ(totals.elapsed, std::chrono::seconds(65));
    totals.selected = 4;
    EXPECT_EQ(totals.Summary(), "Alignment Failed: File not found\nClustal: first\n\nTime Elapsed: 00:01:05\n"
                                "Items Selected: 4\nItems Aligned: 3 in 2 Contigs\nAssembled by Clone");
}

TEST_F(ToolAlignment, WithoutClustalWTheDirectRunIsNotOffered)
{
    const fs::path empty = home / "no-tools";
    fs::create_directories(empty);
    // The folder exists but is empty. A ClustalW installed elsewhere must not be found while the
    // tool root is set.
    setenv("READWEAVER_TOOL_ROOT", empty.string().c_str(), 1);
    EXPECT_FALSE(IsClustalWInstalled());
    unsetenv("READWEAVER_TOOL_ROOT");
}

TEST(DirectClustalText, SummariesAndLastMessages)
{
    ClustalResults completed;
    // 3725 seconds are one hour (3600), two minutes (120) and five seconds.
    completed.elapsed = std::chrono::seconds(3725);
    completed.selected = 5;
    completed.aligned = 5;
    EXPECT_EQ(completed.Summary(), "Alignment Completed\n\nTime Elapsed: 01:02:05\nItems Selected: 5\nItems Aligned: 5");
    ClustalResults failed;
    failed.status = 1;
    failed.errorCode = -43;
    // Without a message the time follows directly after a blank line; the "Clustal:" line appears
    // only once there is a message, as the next check shows.
    EXPECT_EQ(failed.Summary().rfind("Alignment Failed: File not found\n\nTime Elapsed: 00:00:00", 0), 0u) << failed.Summary();
    failed.message = "ERROR: no sequences";
    EXPECT_EQ(failed.Summary().rfind("Alignment Failed: File not found\nClustal: ERROR: no sequences\n", 0), 0u);
    // The last code has no text of its own and falls back to its number.
    const struct {
        std::int16_t code;
        const char* text;
    } errors[] = {{-5000, "Permission denied"}, {-39, "Premature end of file"}, {-36, "I/O error"}, {17, "Error 17"}};
    for (const auto& row : errors) {
        failed.errorCode = row.code;
        EXPECT_EQ(failed.ErrorText(), row.text);
    }
    EXPECT_EQ(ElapsedTimeText(std::chrono::hours(30) + std::chrono::seconds(65)), "30:01:05") << "hours run past a day";

    const fs::path folder = fs::temp_directory_path() / ("rw-clustal-job-" + Path::uniqueName().utf8());
    fs::create_directories(folder);
    const ClustalJob job(Path(folder.string()), "Clustal");
    EXPECT_EQ(LastClustalMessage(job), "") << "no messages file";
    // The last message is the text after the last newline, so contents that end in a newline give
    // an empty one, just like an empty file.
    const struct {
        const char* contents;
        const char* last;
    } messages[] = {{"one\ntwo\n", ""}, {"one\ntwo", "two"}, {"", ""}};
    for (const auto& row : messages) {
        // Opening the stream empties the file, so each case replaces the one before. Binary mode
        // keeps the newlines as they are written.
        std::ofstream(job.TextFilePath("Messages").utf8(), std::ios::binary) << row.contents;
        EXPECT_EQ(LastClustalMessage(job), row.last) << row.contents;
    }
    RemoveClustalMessages(job);
    EXPECT_FALSE(job.TextFilePath("Messages").exists());
    fs::remove_all(folder);
}

TEST_F(ToolAlignment, MuscleThroughTheMonitorMakesTheToolsAlignment)
{
    VerifyMuscleAvailable();
    AlignAndCheck<MuscleService, MuscleOptions>("MUSCLE", kMuscleArgumentText, "alignment.afa");
}

TEST_F(ToolAlignment, AMissingToolIsNamedAndNothingRuns)
{
    // A tool folder without the tools: the check names the tool, before any dialog is shown.
    const fs::path empty = home / "no-tools";
    fs::create_directories(empty);
    setenv("READWEAVER_TOOL_ROOT", empty.string().c_str(), 1);
    // Caught by hand and not with EXPECT_THROW, because the type and the text are checked too. The
    // checks inside are not fatal, so the variable is unset below even when one of them fails.
    try {
        VerifyClustalAvailable();
        ADD_FAILURE() << "no exception";
    } catch (const ServiceException& e) {
        EXPECT_EQ(e.type(), 18);
        EXPECT_EQ(e.messageFor("Clustal"),
                  "Readweaver was not able to locate the executable. Please check your installation of Clustal.");
    }
    unsetenv("READWEAVER_TOOL_ROOT");
}

TEST_F(ToolAlignment, AFailedRunSaysWhyAndMakesNoContig)
{
    // ClustalW refuses a text that holds no sequence: the run fails inside the tool.
    ClustalOptions options{ServiceSettings("Clustal", Path(home.string()))};
    // No items are selected, so the input has no records and the program itself refuses it.
    ClustalService service(options, {}, "");
    ServiceMonitorDialog monitor(app, service, "Aligning");
    try {
        (void)monitor.RunService();
        ADD_FAILURE() << "no exception";
    } catch (const ServiceException& e) {
        // A run that failed has type 19; a program that was not found has 18, as in the test
        // before.
        EXPECT_EQ(e.type(), 19) << e.exceptionMessage();
        EXPECT_NE(e.messageFor(service.ToolName()).find("for Clustal."), std::string::npos);
    }
    EXPECT_EQ(root->CountChildren(), 3) << "the items stay where they were";
    // The items started without gaps, so equal letters show that nothing was inserted.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Letters(*items[i]), kSequences[i]);
}

TEST_F(ToolAlignment, CancelEndsTheRunWithoutAContig)
{
    MuscleOptions options{ServiceSettings("MUSCLE", Path(home.string()))};
    MuscleService service(options, Selection(), kMuscleArgumentText);
    ServiceMonitorDialog monitor(app, service, "Aligning");
    // Escape, as a person cancels, waiting in the queue: the nested loop takes it while the tool runs.
    EventRecord escape{};
    escape.what = keyDown;
    // The low byte holds the character, 27 for Escape, and the next byte the key code 53: 53 * 256
    // + 27 = 13595.
    escape.message = 27 | (53u << 8);
    // Posted before the run, because RunService does not return until the run is over.
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    // A cancelled run returns false, where a failed one throws.
    EXPECT_FALSE(monitor.RunService());
    EXPECT_FALSE(monitor.dlg.cancel.IsActive()) << "the button is dimmed once pressed";
    EXPECT_EQ(root->CountChildren(), 3) << "no contig is made";
}

TEST_F(ToolAlignment, TheMonitorShowsTheToolName)
{
    MuscleOptions options{ServiceSettings("MUSCLE", Path(home.string()))};
    MuscleService service(options, Selection(), kMuscleArgumentText);
    ServiceMonitorDialog monitor(app, service, "Aligning");
    Handle handle = monitor.dlg.message.GetTextHandle();
    ASSERT_NE(handle, nullptr);
    // The text in a handle has no ending zero, so its length comes from the handle's size.
    EXPECT_EQ(std::string(*handle, std::size_t(GetHandleSize(handle))), "MUSCLE is running...");
    Str255 title;
    monitor.dlg.GetTitle(title);
    // The title is a Pascal string: byte 0 is the length and the letters start at byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Aligning");

    // In real pixels: the message's first letters and the button are drawn where the layout puts
    // them. RW_MONITOR_PNG names a file to keep the picture in for a look.
    monitor.dlg.Show();
    auto image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
    // Drawing goes to the image only for this one update. The fixture's own canvas is put back
    // right after it, before the image goes out of scope and leaves a dangling pointer.
    Platform::SetScreenCanvas(image.get());
    // Marks the whole window as needing to be drawn, so that Update paints all of it.
    monitor.dlg.InvalidateRect(&GetWindowPort(monitor.dlg.GetMacWindow())->portRect);
    monitor.dlg.Update();
    Platform::SetScreenCanvas(&screen);
    if (const char* keep = std::getenv("RW_MONITOR_PNG")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, keep));
    }
    // True when at least one pixel of the area has all three colours below half of the full value.
    // The bottom and right edges are not part of the area.
    auto darkIn = [&](Rect area) {
        for (SInt16 v = area.top; v < area.bottom; ++v)
            for (SInt16 h = area.left; h < area.right; ++h) {
                const RGBColor pixel = Platform::CanvasPixel(*image, Point{v, h});
                if (pixel.red < 0x8000 && pixel.green < 0x8000 && pixel.blue < 0x8000)
                    return true;
            }
        return false;
    };
    // The window's contents start at (200, 200) on the screen, so the message at 30 across and 30
    // down is looked for from 230, 230, and the button at 270 across and 150 down from 470 across
    // and 350 down.
    EXPECT_TRUE(darkIn(Rect{230, 230, 250, 300})) << "the message at (30, 30)";
    EXPECT_TRUE(darkIn(Rect{350, 470, 370, 570})) << "the Cancel button at (270, 150)";
    // Without this check a picture that is dark all over would pass the two before it.
    EXPECT_FALSE(darkIn(Rect{300, 230, 340, 440})) << "nothing between them";
}

} // namespace
