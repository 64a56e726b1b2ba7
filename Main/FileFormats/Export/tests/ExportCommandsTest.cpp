// The export commands with their dialogs, driven as a user would: typed keys answer the
// application's own dialog templates, the responder answers alerts and the folder chooser. The
// files land in a scratch folder that also serves as the home folder.
#include "Main/FileFormats/Export/CExport.h"

#include "ExportTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityData.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CProject.h"
#include "Main/FileFormats/Export/ExportDialogs.h"
#include "Main/FileFormats/Export/SaveItemsAsProject.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ExportTest;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t Code(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

TEST(ExportNames, ExtensionsAndChromatogramFormats)
{
    const struct {
        std::uint32_t type;
        const char* extension;
        bool chromatogram;
    } cases[] = {
        {Code("SCF2"), ".SCF", true},  {Code("SCF3"), ".SCF", true},   {Code("AFDL"), ".TXT", true},
        {Code("CAF2"), ".CAF", false}, {Code("CAF3"), ".CAF", false},  {Code("_MSF"), ".MSF", false},
        {ExportTypes::kProject30, ".RWP", false}, {ExportTypes::kProject40, ".RWP", false},
        {ExportTypes::kProject41, ".RWP", false}, {ExportTypes::kProject, ".RWP", false},
        {Code("PRSQ"), ".TXT", false}, {Code("GNBK"), ".TXT", false}, {0, ".TXT", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CExport::ChooseExtension(c.type), c.extension) << std::hex << c.type;
        EXPECT_EQ(CExport::IsChromatogramFormat(c.type), c.chromatogram) << std::hex << c.type;
    }
    EXPECT_EQ(ExtensionOfName("a.b.txt"), ".txt");
    EXPECT_EQ(ExtensionOfName("plain"), "");
    EXPECT_EQ(ExtensionOfName(".hidden"), ".hidden");
}

TEST(ExportNames, FormatCommands)
{
    FileFormatSettings::Instance().Reset();
    EXPECT_EQ(FormatChoiceForCommand(19033).fileType, Code("GNBK"));
    EXPECT_EQ(FormatChoiceForCommand(19049).fileType, Code("_ACE")) << "named, though nothing writes it";
    EXPECT_EQ(FormatChoiceForCommand(19051).projectVersion, 2);
    EXPECT_EQ(FormatChoiceForCommand(19052).fileType, ExportTypes::kProject40);
    EXPECT_EQ(FormatChoiceForCommand(19047).fileType, ExportTypes::kCAF3);
    FileFormatSettings::Instance().SetScfVersion(2);
    EXPECT_EQ(FormatChoiceForCommand(19047).fileType, ExportTypes::kCAF2);
    FileFormatSettings::Instance().Reset();
    EXPECT_FALSE(IsExportFormatCommand(19053));
    EXPECT_FALSE(IsExportFormatCommand(1));
    EXPECT_TRUE(IsExportFormatCommand(19059));
    EXPECT_EQ(ProjectFileTypeForVersion(1), ExportTypes::kProject40);
    EXPECT_EQ(ProjectFileTypeForVersion(2), ExportTypes::kProject41);
    EXPECT_EQ(ProjectFileTypeForVersion(3), ExportTypes::kProject);
}

class ExportCommands : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwexport.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        home = scratch / "home";
        out = scratch / "out";
        fs::create_directories(home / "Documents");
        fs::create_directories(out);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        ResetFormats();
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        Platform::ResetResponder();
    }
    void TearDown() override
    {
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
        fs::remove_all(scratch);
    }

    // The kind's preferences as a user left them: default names, a format command, the folder.
    void Prefer(const std::string& kind, bool defaultNames, std::int32_t command, const fs::path& folder)
    {
        ThePreferenceTable().SetFlag("Export" + kind + "UseDefaultNames", defaultNames);
        ThePreferenceTable().SetInteger("Export" + kind + "Format", command);
        ThePreferenceTable().SetPath("MRUforExport" + kind, Path(folder.string()));
    }
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Return() { Key(13); }
    static void Escape() { Key(27, 53); }
    static void Type(const std::string& text)
    {
        for (char c : text)
            Key(c);
    }
    std::set<std::string> Files(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string LastResponse() const
    {
        const auto& log = Platform::ResponderLog();
        return log.empty() ? std::string() : log.back();
    }

    fs::path scratch, home, out;
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(ExportCommands, OptionsComeFromAndGoBackToThePreferences)
{
    Prefer("Sequences", true, 19054, out);
    CAlignmentList items{Fragment("a", "ACGT")};
    CExportSequences exporter(items);
    EXPECT_EQ(exporter.kindName, "Export Sequences");
    EXPECT_EQ(exporter.formatMenuId, 3720);
    EXPECT_TRUE(exporter.useDefaultNames);
    EXPECT_EQ(exporter.formatCommand, 19054);
    EXPECT_EQ(Path(exporter.location).utf8(), out.string());

    // The options dialog replays the stored format; OK keeps it and stores the choices again.
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    EXPECT_EQ(exporter.fileType, Code("PRSQ"));
    ThePreferenceTable().SetInteger("ExportSequencesFormat", 0);
    exporter.formatCommand = 19033;
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ExportSequencesFormat"), 19033);
    EXPECT_TRUE(ThePreferenceTable().GetFlag("ExportSequencesUseDefaultNames"));

    // Cancel writes nothing back.
    exporter.formatCommand = 19030;
    Escape();
    EXPECT_FALSE(exporter.AskForOptions());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ExportSequencesFormat"), 19033);

    // A folder that has gone reads as the Documents folder.
    fs::remove_all(out);
    CExportSequences again(items);
    EXPECT_EQ(Path(again.location).utf8(), (home / "Documents").string());
}

TEST_F(ExportCommands, OptionsDialogFollowsTheFormatChoice)
{
    Prefer("Contig", false, 19047, out);
    CAlignmentList items;
    CExportContig exporter(items);
    CExportOptionsDialog dialog;
    dialog.InitExportOptions(app, exporter);
    EXPECT_EQ(exporter.fileType, ExportTypes::kCAF3) << "the stored command is handled as if chosen";
    EXPECT_EQ(dialog.GetLocationText(), out.string());
    auto active = [&](std::int32_t item) {
        auto* control = dynamic_cast<CControl*>(dialog.GetDialog()->FindSubviewByID(item));
        return control && control->GetMacControl() && GetControlHilite(control->GetMacControl()) != kControlInactivePart;
    };
    EXPECT_TRUE(active(5));
    dialog.HandleCommand(19050);
    EXPECT_EQ(exporter.fileType, ExportTypes::kProject);
    EXPECT_EQ(exporter.projectVersion, 3);
    EXPECT_FALSE(active(5)) << "a project format has no options";
    dialog.HandleCommand(19048);
    EXPECT_FALSE(active(5)) << "other formats leave the button as it was";
    EXPECT_EQ(exporter.projectVersion, 0);
    dialog.HandleCommand(19047);
    EXPECT_TRUE(active(5));

    // A new folder from the chooser.
    const fs::path other = scratch / "other";
    fs::create_directories(other);
    Platform::AddResponderLine("choose folder -> " + other.string());
    dialog.HandleCommand(kCommandChangeLocation);
    EXPECT_EQ(Path(exporter.location).utf8(), other.string());
    EXPECT_EQ(dialog.GetLocationText(), other.string());
    Platform::AddResponderLine("choose folder -> cancel");
    dialog.HandleCommand(kCommandChangeLocation);
    EXPECT_EQ(Path(exporter.location).utf8(), other.string()) << "Cancel changes nothing";
}

// Stand-ins for the user interface extensions' option dialogs: the trace one picks SCF version 2.
int gTextRuns = 0;
int gTraceRuns = 0;
void TextSettings() { ++gTextRuns; }
void TraceSettings()
{
    ++gTraceRuns;
    FileFormatSettings::Instance().SetScfVersion(2);
}

TEST_F(ExportCommands, OptionsButtonRunsTheSettingsOfTheChosenFormat)
{
    Prefer("Subproject", false, 19054, out);
    CAlignmentList items;
    CExportSubproject exporter(items);
    CExportOptionsDialog dialog;
    dialog.InitExportOptions(app, exporter);
    SetExportSettingsRunners(TextSettings, TraceSettings);
    gTextRuns = gTraceRuns = 0;
    dialog.HandleCommand(kCommandExportSettings);
    EXPECT_EQ(gTextRuns, 1);
    EXPECT_EQ(exporter.fileType, Code("PRSQ"));
    dialog.HandleCommand(19047);
    EXPECT_EQ(exporter.fileType, ExportTypes::kCAF3);
    dialog.HandleCommand(kCommandExportSettings);
    EXPECT_EQ(gTraceRuns, 1);
    EXPECT_EQ(exporter.fileType, ExportTypes::kCAF2) << "the type follows the version chosen in the dialog";
    SetExportSettingsRunners(nullptr, nullptr);
    FileFormatSettings::Instance().Reset();
    dialog.HandleCommand(kCommandExportSettings);
    EXPECT_EQ(exporter.fileType, ExportTypes::kCAF3) << "without the dialogs the setting still decides";
}

TEST_F(ExportCommands, StoredCommandsOutsideTheMenu)
{
    // GenBank is not among the contig formats: the first item shows, the command still counts.
    Prefer("Contig", false, 19033, out);
    CAlignmentList items;
    CExportContig exporter(items);
    CExportOptionsDialog dialog;
    dialog.InitExportOptions(app, exporter);
    EXPECT_EQ(dialog.GetFormatPopup()->GetValue(), 1);
    EXPECT_EQ(exporter.fileType, Code("GNBK"));

    Prefer("Subproject", true, 1, out);
    CExportSubproject subproject(items);
    CExportOptionsDialog second;
    second.InitExportOptions(app, subproject);
    EXPECT_EQ(subproject.fileType, ExportTypes::kNone) << "a stored command of 1 is not handled";
    auto* box = dynamic_cast<CControl*>(second.GetDialog()->FindSubviewByID(6));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetValue(), 0) << "sub-projects are always named by the user";
}

TEST_F(ExportCommands, SequencesWithDefaultNamesOneFileEach)
{
    Prefer("Sequences", true, 19054, out);
    CAlignmentList items{Fragment("first/one", "ACGTAC"), Fragment(std::string(36, 'n'), "GGCC")};
    CExportSequences exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    exporter.Run();
    const std::string shortened = std::string(27, 'n') + ".TXT";
    EXPECT_EQ(Files(out), (std::set<std::string>{"first_one.TXT", shortened}));
    EXPECT_EQ(ReadFastaRecords((out / "first_one.TXT").string()), std::vector<std::string>{"first/one=ACGTAC"});
}

TEST_F(ExportCommands, FastaInOneFileTakesTheFragmentsOfContigs)
{
    Prefer("Sequences", true, 19058, out);
    CAlignmentList items{Contig("c1", {Fragment("r1", "AAAA"), Fragment("r2", "CCCC")}), Fragment("lone", "GGGG")};
    CExportSequences exporter(items);
    Return(); // options
    Type("all.fa");
    Return(); // the one file's name; the extension changed, so the question comes
    Platform::AddResponderLine("standard alert -> item 2");
    ASSERT_TRUE(exporter.AskForOptions());
    exporter.Run();
    EXPECT_EQ(Files(out), std::set<std::string>{"all.fa"});
    EXPECT_EQ(ReadFastaRecords((out / "all.fa").string()),
              (std::vector<std::string>{"r1=AAAA", "r2=CCCC", "lone=GGGG"}));
}

TEST_F(ExportCommands, ExistingTargetsAreReplacedRenamedOrLeft)
{
    Prefer("Consensus", true, 19054, out);
    std::ofstream(out / "a.TXT") << "old a";
    std::ofstream(out / "b.TXT") << "old b";
    CAlignmentList items{Fragment("a", "ACGT")};
    CExportConsensus exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());

    // Rename to a name that exists too: asked again; then a free name.
    Type("b.TXT");
    Return();
    Type("c.TXT");
    Return();
    exporter.Run();
    EXPECT_EQ(Read(out / "a.TXT"), "old a");
    EXPECT_EQ(Read(out / "b.TXT"), "old b");
    EXPECT_EQ(ReadFastaRecords((out / "c.TXT").string()), std::vector<std::string>{"a=ACGT"});

    // Cancel ends the run quietly.
    Escape();
    exporter.Run();
    EXPECT_EQ(Read(out / "a.TXT"), "old a");

    // Replace writes over it.
    Return();
    exporter.Run();
    EXPECT_EQ(ReadFastaRecords((out / "a.TXT").string()), std::vector<std::string>{"a=ACGT"});
}

TEST_F(ExportCommands, ManualNamesAndTheExtensionQuestion)
{
    Prefer("Consensus", false, 19054, out);
    CAlignmentList items{Fragment("a", "AAAA"), Fragment("b", "CCCC"), Fragment("c", "GGGG")};
    CExportConsensus exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    // First item: a new extension, applied to the rest (OK in the question); the second keeps
    // the proposed name; the third is typed with a dot at its end, which goes.
    Type("first.fa");
    Return();
    Return();
    Type("third.");
    Return();
    Platform::AddResponderLine("standard alert -> item 1");
    Platform::AddResponderLine("standard alert -> item 2");
    exporter.Run();
    EXPECT_EQ(Files(out), (std::set<std::string>{"first.fa", "b.fa", "third"}));
    const std::vector<std::string>& log = Platform::ResponderLog();
    ASSERT_EQ(log.size(), 2u) << "the second item kept the new extension and was not asked about";
    EXPECT_NE(log[0].find("changed from '.TXT' to '.fa'"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("from '.fa' to ''"), std::string::npos) << log[1];
}

TEST_F(ExportCommands, NameTheRestSwitchesDialogsOff)
{
    CManualNameDialog dialog;
    dialog.InitManualName(app, "a.TXT", false, true);
    dialog.HandleCommand(kCommandNameTheRest);
    EXPECT_TRUE(dialog.useDefaultForRest);
    EXPECT_EQ(dialog.GetDismissCommand(), kCommandOK);
    EXPECT_EQ(dialog.GetName(), "a.TXT");
    std::string changed;
    EXPECT_FALSE(dialog.TakeChangedExtension(changed));

    // Project mode: the button goes, the prompt and the title are the project's.
    CManualNameDialog project;
    project.InitManualName(app, "New Project Filename.RWP", true, false);
    auto* button = dynamic_cast<CPane*>(project.GetDialog()->FindSubviewByID(3));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsVisible());
    Str255 title;
    project.GetDialog()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Set Project Name");
}

TEST_F(ExportCommands, ChromatogramFormatsSkipItemsWithoutTraces)
{
    Prefer("Sequences", true, 19043, out);
    const fs::path traces = scratch / "traces";
    fs::create_directories(traces);
    Item traced = TracedFragment(traces.string(), "t1", "ACGTACGTAC");
    ASSERT_TRUE(traced);
    CAlignmentList items{Contig("c1", {traced, Fragment("plain", "ACGT")}), Fragment("loose", "AC")};
    CExportSequences exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    TakeNotices();
    exporter.Run();
    EXPECT_EQ(Files(out), std::set<std::string>{"c1"});
    EXPECT_EQ(Files(out / "c1"), std::set<std::string>{"t1.SCF"});
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{
                                 "Export Note: plain.SCF of contig c1 was not exported because it does not contain chromatogram data.",
                                 "Export Note: loose was not exported because it does not contain chromatogram data."}));
}

TEST_F(ExportCommands, ContigExportSkipsFragmentsAndWritesProjects)
{
    Prefer("Contig", true, 19050, out);
    CAlignmentList fragments{Fragment("a", "ACGT")};
    CExportContig nothing(fragments);
    Return();
    ASSERT_TRUE(nothing.AskForOptions());
    nothing.Run();
    EXPECT_TRUE(Files(out).empty()) << "a contig export over fragments only writes nothing";

    CAlignmentList contigs{Contig("c1", {Fragment("r1", "ACGTTT"), Fragment("r2", "GGA")})};
    CExportContig exporter(contigs);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    exporter.Run();
    ASSERT_EQ(Files(out), std::set<std::string>{"c1.RWP"});
    EXPECT_EQ(Path((out / "c1.RWP").string()).fileType(), ExportTypes::kProject);

    CProjectFactory factory;
    HXCounted<CProject> opened;
    bool readOnly = false;
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath((out / "c1.RWP").string(), &spec), noErr);
    OpenProject(factory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    CPersistentAlignment* root = opened->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 1);
    CPersistentAlignment* contig = root->GetChild(1);
    EXPECT_TRUE(contig->IsContig());
    EXPECT_EQ(contig->GetName(), "c1");
    ASSERT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(contig->GetChild(2)->GetName(), "r2");
}

TEST_F(ExportCommands, SubprojectAsksForItsNameAndKeepsItsExtension)
{
    Prefer("Subproject", false, 19054, out);
    std::ofstream(out / "mine.TXT") << "old";
    CAlignmentList items{Fragment("a", "AAAA"), Fragment("b", "CCCC")};
    CExportSubproject exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    // "mine" gets the extension and exists; the new name typed with a dot at its end loses it.
    Type("mine");
    Return();
    Type("yours.txt.");
    Return();
    exporter.Run();
    EXPECT_EQ(Files(out), (std::set<std::string>{"mine.TXT", "yours.txt"}));
    EXPECT_EQ(ReadFastaRecords((out / "yours.txt").string()), (std::vector<std::string>{"a=AAAA", "b=CCCC"}));
}

TEST_F(ExportCommands, SubprojectAsProjectFileOrCaf)
{
    Prefer("Subproject", false, 19051, out);
    CAlignmentList items{Contig("c1", {Fragment("r1", "ACGTTT"), Fragment("r2", "GTTTAA")}), Fragment("lone", "CCC")};
    CExportSubproject exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    EXPECT_EQ(exporter.projectVersion, 2);
    Type("part");
    Return();
    exporter.Run();
    ASSERT_EQ(Files(out), std::set<std::string>{"part.RWP"});
    EXPECT_EQ(Path((out / "part.RWP").string()).fileType(), ExportTypes::kProject41);
    CProjectFactory factory;
    HXCounted<CProject> opened;
    bool readOnly = false;
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath((out / "part.RWP").string(), &spec), noErr);
    OpenProject(factory, opened, -1, spec, readOnly, false);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->GetRootFolder()->CountChildren(), 2) << "the whole selection, in order";
    EXPECT_EQ(opened->GetRootFolder()->GetChild(2)->GetName(), "lone");
    opened = HXCounted<CProject>();

    exporter.formatCommand = 19047;
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    EXPECT_EQ(exporter.fileType, ExportTypes::kCAF3);
    Type("part");
    Return();
    exporter.Run();
    ASSERT_TRUE(fs::exists(out / "part.CAF"));
    const std::string caf = Read(out / "part.CAF");
    EXPECT_NE(caf.find("Sequence : r1"), std::string::npos) << caf;
    EXPECT_NE(caf.find("Sequence : lone"), std::string::npos) << caf;
}

TEST_F(ExportCommands, ProjectFilesCarryTheProjectsSetAndParameters)
{
    // The user's project: its own ambiguity set and assembly parameters, and a fragment in it.
    CProjectFactory factory;
    HXCounted<CProject> source;
    NewProject(factory, source, -1);
    ASSERT_TRUE(source);
    source->MakeCurrent();
    source->GetParameterManager()->SetMinOverlap(37);
    source->GetParameterManager()->SetHandleName(2, "Well");
    source->GetParameterManager()->StoreInto(*source->GetDatabase());
    CAmbiguityData& set = source->GetAmbiguityManager()->GetSet();
    set.SetName("House Set");
    set.AddToDatabase(*source->GetDatabase());
    Item fragment = source->NewFragmentHandle();
    fragment->Rename("in-project", false);
    source->GetRootFolder()->AppendChild(fragment.Get(), false, true);

    const Path target((out / "copy.RWP").string());
    CAlignmentList selection{fragment};
    ASSERT_TRUE(SaveItemsAsProject(static_cast<FSSpec>(target), 3, nullptr, &selection));

    HXCounted<CProject> opened;
    bool readOnly = false;
    OpenProject(factory, opened, -1, static_cast<FSSpec>(target), readOnly, false);
    ASSERT_TRUE(opened);
    unsigned char name[256] = {};
    opened->GetAmbiguityManager()->GetSetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "House Set");
    EXPECT_EQ(opened->GetParameterManager()->GetMinOverlap(), 37);
    EXPECT_EQ(opened->GetParameterManager()->GetHandleName(2), "Well");
    ASSERT_EQ(opened->GetRootFolder()->CountChildren(), 1);
    EXPECT_EQ(opened->GetRootFolder()->GetChild(1)->GetName(), "in-project");
    opened = HXCounted<CProject>();
    fragment = Item();
    selection.RemoveAll();
    SetCurrentParameterMgr(nullptr);
}

TEST_F(ExportCommands, ProjectWriterReportsAndKeepsWhatWasThere)
{
    // A folder holds the target's name: nothing replaces it, the user is told, the caller goes on.
    fs::create_directories(out / "taken.RWP" / "inside");
    Item fragment = Fragment("a", "ACGT");
    Platform::AddResponderLine("alert * -> item 1");
    EXPECT_FALSE(SaveItemsAsProject(static_cast<FSSpec>(Path((out / "taken.RWP").string())), 3, fragment.Get(), nullptr));
    EXPECT_TRUE(fs::is_directory(out / "taken.RWP" / "inside"));
    EXPECT_EQ(Files(out), std::set<std::string>{"taken.RWP"}) << "no scratch file left";
    EXPECT_EQ(Platform::ResponderLog().size(), 1u);
}

TEST_F(ExportCommands, MissingFolderAndEmptyLists)
{
    Prefer("Consensus", true, 19054, out);
    CAlignmentList empty;
    CExportConsensus nothing(empty);
    fs::remove_all(out);
    EXPECT_NO_THROW(nothing.Run()) << "an empty list does not even look at the folder";

    CAlignmentList items{Fragment("a", "ACGT")};
    fs::create_directories(out);
    CExportConsensus exporter(items);
    exporter.fileType = Code("PRSQ");
    fs::remove_all(out);
    Platform::AddResponderLine("alert * -> item 1");
    try {
        exporter.Run();
        FAIL() << "no error for a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Export Location does not exist.");
    }
    EXPECT_NE(LastResponse().find("Export Location does not exist."), std::string::npos) << LastResponse();
}

TEST_F(ExportCommands, ConsensusOfAContigAsNexusGoesThroughASequence)
{
    Prefer("Consensus", true, 19059, out);
    CAlignmentList items{Contig("c1", {Fragment("r1", "ACGTAC"), Fragment("r2", "ACGTAC")})};
    CExportConsensus exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    exporter.Run();
    ASSERT_EQ(Files(out), std::set<std::string>{"c1.TXT"});
    const std::string nexus = Read(out / "c1.TXT");
    EXPECT_NE(nexus.find("#NEXUS"), std::string::npos) << nexus;
    EXPECT_NE(nexus.find("ACGTAC"), std::string::npos) << nexus;
    EXPECT_EQ(items.GetAt(1)->CountChildren(), 2) << "the stand-in never joins the contig";
}

TEST_F(ExportCommands, SubfolderNameTakenByAFile)
{
    Prefer("Sequences", true, 19054, out);
    std::ofstream(out / "c1") << "a file";
    CAlignmentList items{Contig("c1", {Fragment("r1", "ACGT")})};
    CExportSequences exporter(items);
    Return();
    ASSERT_TRUE(exporter.AskForOptions());
    try {
        exporter.Run();
        FAIL() << "wrote into a file";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, dupFNErr);
    }
    EXPECT_EQ(Read(out / "c1"), "a file");
}

TEST_F(ExportCommands, AceIsRefusedByTheDriver)
{
    Prefer("Consensus", true, 19049, out);
    CAlignmentList items{Fragment("a", "ACGT")};
    CExportConsensus exporter(items);
    exporter.fileType = Code("_ACE");
    exporter.useDefaultNames = true;
    try {
        exporter.Run();
        FAIL() << "ACE was written";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10022);
    }
    EXPECT_TRUE(Files(out).empty());
}

} // namespace
