// The File menu's imports of assemblies and folders, chosen with the mouse in the menu bar and the
// file dialogs answered: real assemblers' ACE files (phrap with consed, consed's sample, CAP3, from
// Biopython's test data) and a CAF written by our own writer come in as their contigs with their
// reads, selected, and outlive a save and a reopening; a folder of sample reads and traces comes
// in as far as its files can be read, with text files only when the dialog's check box says so.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/FileFormats/Export/ExportWriting.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/CFPreferences.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kBiopythonTests = "/usr/share/doc/python-biopython-doc/Tests/";

// Runs a program with its arguments, its output into a file; the exit status.
int RunProgram(const std::vector<std::string>& arguments, const fs::path& output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            ::_exit(127);
        ::dup2(out, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A contig as the project holds it: its reads' names with their kept bases.
using ContigSummary = std::map<std::string, std::string>;

class AssemblyAndFolderImport : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-assembly-import", "always alert * -> item 1");
        // The dialogs' first-use flags are application preferences, in a file under the home that
        // every case of this program shares while ctest runs them side by side: another case's
        // set-up or import changed them between this case's open and its look. Each case keeps
        // its preferences in its own folder.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
        std::filesystem::create_directories(folder / "config");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        Platform::ResetPreferencesCache();
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CreateUntitledProject(*app);
        // As after installation: no assembly file was opened yet.
        for (const std::int32_t purpose : {kPanelAceProject, kPanelCafProject, kPanelContigExpressProject})
            SetFirstUseFlag(purpose, true);
    }
    void TearDown() override
    {
        StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
        OpenPanelPurpose = kPanelPurposeNone;
        if (savedConfigHome)
            ::setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        Platform::ResetPreferencesCache();
    }
    std::optional<std::string> savedConfigHome;

    // The command chosen from the menu bar with the dialogs answered by the script.
    void Choose(long command, const std::string& script)
    {
        ApplicationTest::Answer(script);
        ASSERT_TRUE(MenuBarOffers(command)) << command;
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    CPersistentAlignment& Root() { return *app->GetProject()->GetRootFolder(); }
    std::map<std::string, ContigSummary> Contigs()
    {
        std::map<std::string, ContigSummary> contigs;
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index) {
            CPersistentAlignment& item = *Root().GetChild(index);
            if (!item.GetData()->IsContig())
                continue;
            ContigSummary& reads = contigs[item.GetName()];
            for (std::int32_t read = 1; read <= item.CountChildren(); ++read)
                reads[item.GetChild(read)->GetName()] = ContigTest::Kept(*item.GetChild(read)->GetData());
        }
        return contigs;
    }
    std::map<std::string, std::string> Fragments()
    {
        std::map<std::string, std::string> fragments;
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetData()->IsFragment())
                fragments[Root().GetChild(index)->GetName()] = ContigTest::Kept(*Root().GetChild(index)->GetData());
        return fragments;
    }
    bool AllTopLevelSelected()
    {
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetSelectionStamp() <= 0)
                return false;
        return Root().CountChildren() > 0;
    }
    void SaveAndReopen(const std::string& name)
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
        ASSERT_TRUE(CloseProject(*app, true));
        ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
    }
    std::vector<std::string> LogLines(const std::string& start)
    {
        std::vector<std::string> lines;
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.rfind(start, 0) == 0)
                lines.push_back(entry);
        return lines;
    }
    // Biopython's reading of the ACE file (unpacked into the folder): each contig the import keeps
    // with the names of its reads.
    std::map<std::string, std::set<std::string>> AceOracle(const std::string& name)
    {
        const std::string oracle = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/ace_layout_oracle.py";
        const fs::path layout = folder / (name + ".layout");
        EXPECT_EQ(RunProgram({"/usr/bin/python3", oracle, kBiopythonTests + "Ace/" + name + ".gz", folder.string()}, layout), 0);
        std::map<std::string, std::set<std::string>> contigs;
        std::ifstream lines(layout);
        std::string word, contig;
        while (lines >> word) {
            if (word == "CONTIG") {
                std::string length;
                lines >> contig >> length;
                contigs[contig];
                continue;
            }
            std::string read, offset, letters, strand;
            lines >> read >> offset >> letters >> strand;
            contigs[contig].insert(read);
        }
        return contigs;
    }

    std::unique_ptr<ExtendedAttributeStore> store;
};

// Every contig Biopython finds (with two reads or more kept) is a contig of the project holding
// those reads, and what was imported is selected and saved.
TEST_F(AssemblyAndFolderImport, RealAssemblersAceFilesComeInAsTheirContigs)
{
    for (const std::string name : {"contig1.ace", "consed_sample.ace", "seq.cap.ace"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(kBiopythonTests + "Ace/" + name + ".gz")) << "python-biopython-doc must be installed";
        const std::map<std::string, std::set<std::string>> expected = AceOracle(name);
        ASSERT_FALSE(expected.empty());
        CreateUntitledProject(*app);
        Platform::ResetResponder();
        Choose(ProjectCommands::kImportAceFile, "open dialog -> " + (folder / name).string() + "\nalways alert * -> item 1");
        EXPECT_EQ(LogLines("alert").size(), 0u) << "nothing went wrong";
        const std::map<std::string, ContigSummary> contigs = Contigs();
        ASSERT_EQ(contigs.size(), expected.size());
        for (const auto& [contig, reads] : expected) {
            ASSERT_TRUE(contigs.count(contig)) << contig;
            for (const std::string& read : reads)
                EXPECT_TRUE(contigs.at(contig).count(read)) << contig << " holds " << read;
            EXPECT_GE(contigs.at(contig).size(), reads.size());
        }
        EXPECT_TRUE(AllTopLevelSelected());
        EXPECT_EQ(OpenPanelPurpose, kPanelPurposeNone) << "the dialog context is reset";
        ASSERT_NO_FATAL_FAILURE(SaveAndReopen(name + ".rwp"));
        EXPECT_EQ(Contigs(), contigs) << "the saved project holds the same contigs and reads";
    }
}

// An assembly written as CAF by our own writer reads back through the CAF command as the same
// contigs with the same reads and bases.
TEST_F(AssemblyAndFolderImport, AnAssemblyWrittenAsCafComesBackThroughTheCafCommand)
{
    (void)AceOracle("seq.cap.ace"); // unpacks the ACE file
    Choose(ProjectCommands::kImportAceFile, "open dialog -> " + (folder / "seq.cap.ace").string());
    const std::map<std::string, ContigSummary> fromAce = Contigs();
    ASSERT_FALSE(fromAce.empty());
    CAlignmentList items;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        items.Append(Root().GetChild(index));
    const fs::path caf = folder / "written.caf";
    // Written with SCF version 3 files for any traces (none here): the CAF entry imports only.
    ExportItemsWithFormat(caf.string(), items, FOUR_CHAR_CODE("CAF3"));
    ASSERT_TRUE(fs::exists(caf));

    CreateUntitledProject(*app);
    Platform::ResetResponder();
    Choose(ProjectCommands::kImportCafFile, "open dialog -> " + caf.string());
    EXPECT_EQ(LogLines("alert").size(), 0u);
    EXPECT_EQ(Contigs(), fromAce);
    EXPECT_TRUE(AllTopLevelSelected());
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen("from caf.rwp"));
    EXPECT_EQ(Contigs(), fromAce);
}

// A file that is not of the format (binary bytes where an ACE file holds text) is reported (alert
// 1111) and adds nothing; a cancelled dialog
// adds nothing and says nothing. Either way the command's context is reset.
TEST_F(AssemblyAndFolderImport, AFileTheFormatCannotReadIsReportedAndAddsNothing)
{
    std::ofstream(folder / "broken.ace", std::ios::binary) << std::string("AS 1 1\n\nCO Contig1 4 1 1 U\n\0\0\x01\x02\x03", 28);
    const struct {
        const char* name;
        long command;
        std::string answer;
        std::size_t alerts;
    } cases[] = {
        {"a broken ACE file", ProjectCommands::kImportAceFile, (folder / "broken.ace").string(), 1},
        {"a cancelled ACE dialog", ProjectCommands::kImportAceFile, "cancel", 0},
        {"a cancelled CAF dialog", ProjectCommands::kImportCafFile, "cancel", 0},
        {"a cancelled ContigExpress dialog", ProjectCommands::kImportContigExpressProject, "cancel", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        Choose(c.command, "open dialog -> " + c.answer + "\nalways alert * -> item 1");
        EXPECT_EQ(LogLines("alert 1111").size(), c.alerts);
        EXPECT_EQ(Root().CountChildren(), 0);
        EXPECT_EQ(OpenPanelPurpose, kPanelPurposeNone);
    }
}

// The first ACE import starts its dialog in the application's "Sample Data" folder; once an ACE
// file was opened, later ones start where the dialog likes. A cancel does not count as an open.
TEST_F(AssemblyAndFolderImport, OnlyTheFirstAceImportStartsInSampleData)
{
    (void)AceOracle("contig1.ace");
    // The build and the installation ship no "Sample Data" folder: the dialog then starts where a
    // dialog without a folder goes (the desktop where there is one), as for a folder that went away.
    const std::string sampleData = SampleDataFolderPath().utf8();
    const std::string start = fs::is_directory(sampleData) ? sampleData : DefaultDialogFolderPath().utf8();
    auto startedInSampleData = [&] {
        const std::vector<std::string> asked = LogLines("open dialog");
        return !asked.empty() && asked.back().find("[in " + start + "]") != std::string::npos;
    };
    Choose(ProjectCommands::kImportAceFile, "open dialog -> cancel");
    EXPECT_TRUE(startedInSampleData());
    EXPECT_TRUE(GetFirstUseFlag(kPanelAceProject)) << "a cancel keeps the flag";
    Choose(ProjectCommands::kImportAceFile, "open dialog -> " + (folder / "contig1.ace").string());
    EXPECT_TRUE(startedInSampleData());
    EXPECT_FALSE(GetFirstUseFlag(kPanelAceProject)) << "an open clears it";
    EXPECT_GT(Root().CountChildren(), 0);
    Choose(ProjectCommands::kImportAceFile, "open dialog -> cancel");
    EXPECT_FALSE(startedInSampleData());
    EXPECT_TRUE(GetFirstUseFlag(kPanelCafProject)) << "each format has its own flag";
}

// UW project files: the note comes first, then each chosen list becomes its entries, several as
// a contig named after the list, one as a lone read; both outlive a save.
TEST_F(AssemblyAndFolderImport, UWProjectFilesBecomeTheirEntries)
{
    for (const char* sub : {"project", "working", "archive"})
        fs::create_directories(folder / sub);
    std::ofstream(folder / "working/r1.seq") << ">r1\nACGTACGT\n";
    std::ofstream(folder / "working/r2.seq") << ">r2\nGGGGCCCC\n";
    std::ofstream(folder / "working/r3.seq") << ">r3\nTTTTAAAA\n";
    std::ofstream(folder / "project/run.fil") << "NAME\tSTRAND OFFSET LENGTH\nr1 + 0 8\nr2 - 4 8\n";
    std::ofstream(folder / "project/one.fil") << "Name Strand Offset Length\nr3 + 7 8\n";
    Choose(ProjectCommands::kImportUWProjectFiles, "open dialog -> " + (folder / "project/run.fil").string() + " "
                                                       + (folder / "project/one.fil").string() + "\nalways alert * -> item 1");
    const std::vector<std::string> asked = LogLines("");
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0].rfind("alert 2003", 0), 0u) << asked[0];
    EXPECT_EQ(asked[1].rfind("open dialog", 0), 0u) << asked[1];
    EXPECT_EQ(LogLines("alert 1111").size(), 0u);
    const std::map<std::string, ContigSummary> expectedContigs{{"run.fil", {{"r1", "ACGTACGT"}, {"r2", "GGGGCCCC"}}}};
    const std::map<std::string, std::string> expectedFragments{{"r3", "TTTTAAAA"}};
    EXPECT_EQ(Contigs(), expectedContigs);
    EXPECT_EQ(Fragments(), expectedFragments);
    EXPECT_TRUE(AllTopLevelSelected());
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen("uw.rwp"));
    EXPECT_EQ(Contigs(), expectedContigs);
    EXPECT_EQ(Fragments(), expectedFragments);
}

struct FolderRow {
    const char* name;
    bool remembered;    // the check box as the last folder import left it
    bool clickCheckBox; // a click on it in the dialog
    bool textIncluded;
};

class FolderImport : public AssemblyAndFolderImport, public testing::WithParamInterface<FolderRow> {};

// A folder of the project's sample reads (FASTQ made from samples/, the reference FASTA), two ABI
// traces and one truncated trace, a note, an invisible file and a subfolder: every readable file
// comes in, the truncated one is named in the notice window, the subfolder is not entered.
TEST_P(FolderImport, TheFolderComesInAsFarAsItsFilesCanBeRead)
{
    const FolderRow& row = GetParam();
    const fs::path reads = folder / "reads";
    fs::create_directories(reads / "inner");
    const std::string samples = std::string(RW_SOURCE_DIR) + "/samples/";
    ASSERT_EQ(RunProgram({"/usr/bin/python3", samples + "simulate_reads.py", "--reference", samples + "reference.fasta",
                   "--reads", "4", "--length", "80", "--seed", "7", "--out", (reads / "sample reads.fastq").string()},
                  folder / "simulate.out"),
              0);
    fs::copy_file(samples + "reference.fasta", reads / "reference.fasta");
    for (const char* trace : {"310.ab1", "3730.ab1"}) {
        ASSERT_TRUE(fs::exists(kBiopythonTests + "Abi/" + trace + ".gz")) << "python-biopython-doc must be installed";
        ASSERT_EQ(RunProgram({"/bin/gzip", "-dc", kBiopythonTests + "Abi/" + trace + ".gz"}, reads / trace), 0);
    }
    {
        std::ifstream whole(reads / "3730.ab1", std::ios::binary);
        std::string head(300, '\0');
        whole.read(head.data(), std::streamsize(head.size()));
        std::ofstream(reads / "cut short.ab1", std::ios::binary) << head;
    }
    std::ofstream(reads / "notes.txt") << ">note\nACGTACGTAC\n";
    std::ofstream(reads / ".hidden.fasta") << ">hidden\nACGT\n";
    std::ofstream(reads / "inner" / "inner.fasta") << ">inner\nACGT\n";

    ThePreferenceTable().SetInteger("ImportFolderIncludeTextFiles", row.remembered ? 1 : 0);
    Choose(ProjectCommands::kImportFolder,
           std::string("choose folder -> ") + (row.clickCheckBox ? "click 1 " : "") + reads.string()
               + "\nalways alert * -> item 1");
    const std::vector<std::string> counted = LogLines("alert 2005");
    ASSERT_EQ(counted.size(), 1u);
    const std::string count = row.textIncluded ? "6" : "5";
    EXPECT_NE(counted[0].find("| " + count + " files"), std::string::npos) << counted[0];

    const std::map<std::string, std::string> fragments = Fragments();
    std::set<std::string> names;
    for (const auto& [name, bases] : fragments)
        names.insert(name);
    EXPECT_TRUE(names.count("reference")) << "the sample reference";
    EXPECT_EQ(fragments.count("note"), row.textIncluded ? 1u : 0u);
    EXPECT_EQ(fragments.count("hidden"), 0u);
    EXPECT_EQ(fragments.count("inner"), 0u);
    EXPECT_EQ(names.size(), 1u + 4u + 2u + (row.textIncluded ? 1u : 0u)) << "reference, 4 reads, 2 traces";
    EXPECT_TRUE(AllTopLevelSelected());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ImportFolderIncludeTextFiles"), row.textIncluded ? 1 : 0);
    EXPECT_EQ(ThePreferenceTable().GetFolder("MRUforImportFolder").utf8(), reads.string());

    ASSERT_EQ(LogLines("alert 136").size(), 1u) << "the failure is reported once at the end";
    ASSERT_NE(gUserNoticeDoc, nullptr);
    Handle text = gUserNoticeDoc->GetTextPane()->GetTextHandle();
    const std::string notices(*text, std::size_t(GetHandleSize(text)));
    EXPECT_NE(notices.find("\"cut short.ab1\" could not be read."), std::string::npos) << notices;
    EXPECT_EQ(notices.find("310.ab1"), std::string::npos) << notices;

    ASSERT_NO_FATAL_FAILURE(SaveAndReopen("folder.rwp"));
    EXPECT_EQ(Fragments(), fragments);
}

INSTANTIATE_TEST_SUITE_P(Rows, FolderImport,
                         testing::Values(FolderRow{"TextFilesLeftOutAsLastTime", false, false, false},
                                         FolderRow{"TextFilesIncludedWithTheCheckBox", false, true, true},
                                         FolderRow{"TextFilesIncludedAsLastTime", true, false, true},
                                         FolderRow{"TextFilesLeftOutWithTheCheckBox", true, true, false}),
                         [](const testing::TestParamInfo<FolderRow>& info) { return std::string(info.param.name); });

} // namespace
