// Files brought into the open project as a person brings them: the import command with files
// chosen in the open dialog, files handed over by an open-documents request, files dropped on
// the project window (a project file among them is imported, not opened in its place), another
// project's items, and files that cannot be read reported in the notice window while the others
// load.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/ProjectImports.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Main/UIExtensions/FilePanels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ApplicationTest::Answer;

namespace fs = std::filesystem;

// Each test gets a running application with an empty untitled project. Files are written to the
// test folder and brought in by one of the import routes, and the result is read back from the
// direct children of the root folder, so the helpers below do not look into nested items.
class ProjectImport : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-import", "always alert * -> item 1");
        CreateUntitledProject(*app);
    }

    // Binary mode keeps line ends and zero bytes as given. The stream closes when the function
    // returns, so the file is complete on disk before a caller can hand its path to an import.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        return (folder / name).string();
    }
    // Looks in the same folder as Write, so the name given there also works here.
    FSSpec Spec(const std::string& name)
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        return spec;
    }
    // Fetched afresh on each call because closing, creating or opening a project changes which
    // root is current. A reference kept across MakeOtherProject or OpenDocuments would still point
    // into the earlier project.
    CPersistentAlignment& Root() { return *app->GetProject()->GetRootFolder(); }
    std::vector<std::string> TopLevel()
    {
        std::vector<std::string> names;
        // Children are numbered from 1 up to and including the count. Names come back in the
        // root's own order, so comparing the result checks the order as well as the contents.
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            names.push_back(Root().GetChild(index)->GetName());
        return names;
    }
    std::vector<std::string> Selected()
    {
        std::vector<std::string> names;
        // A stamp above zero counts as selected. The names follow child order, not the order in
        // which the items were selected.
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetSelectionStamp() > 0)
                names.push_back(Root().GetChild(index)->GetName());
        return names;
    }
    // The first child with the name wins. A missing one gives "(none)", so an expectation fails
    // with readable text instead of dereferencing nothing.
    std::string BasesOf(const std::string& name)
    {
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetName() == name)
                return ContigTest::Kept(*Root().GetChild(index)->GetData());
        return "(none)";
    }
    // A saved project holding fragments of the given names, then a fresh untitled one current.
    void MakeOtherProject(const std::string& file, const std::vector<std::string>& fragments)
    {
        for (const std::string& name : fragments) {
            HXCounted<CPersistentAlignment> fragment = app->GetProject()->NewFragmentHandle();
            const std::vector<std::uint8_t> codes = ContigTest::Encode("GGCCAATT");
            // Every fragment gets the same eight bases, with the trimmed length also set to 8,
            // which is why a test can expect GGCCAATT from any item of the saved project.
            fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            fragment->Rename(name, false);
            Root().AppendChild(fragment.Get(), true, true);
        }
        const FSSpec spec = Spec(file);
        // The order matters: the fragments must be on disk before their project closes, and the
        // new untitled project then leaves an empty root, so whatever a test finds later came
        // through the import. A failing ASSERT leaves only this helper, and the calling test
        // carries on.
        ASSERT_TRUE(SaveProject(*app, &spec, false));
        ASSERT_TRUE(CloseProject(*app, true));
        CreateUntitledProject(*app);
    }

};

TEST_F(ProjectImport, TheImportCommandAddsTheChosenFilesAndSelectsThem)
{
    const std::string first = Write("pair.fasta", ">beta\nACGTTGCA\n>alpha\nGGGAAATTT\n");
    const std::string second = Write("single.fasta", ">gamma\nTTTTCCCC\n");
    Answer("open dialog -> " + first + " " + second + "\nalways alert * -> item 1");
    // Going through the document's command handler covers the whole route: the dialog, the
    // reading, the selection, the changed mark and the list pane.
    TheProjectGelsDoc()->HandleCommand(ProjectCommands::kImportSequenceFiles);
    // Two records from the first file and one from the second.
    EXPECT_EQ(Root().CountChildren(), 3);
    EXPECT_EQ(BasesOf("alpha"), "GGGAAATTT");
    EXPECT_EQ(BasesOf("beta"), "ACGTTGCA");
    EXPECT_EQ(BasesOf("gamma"), "TTTTCCCC");
    // The file holds beta before alpha, yet alpha is expected first: the root lists its children
    // by name, not in reading order.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha", "beta", "gamma"})) << "what came in is selected";
    EXPECT_TRUE(TheProjectGelsDoc()->IsChanged());
    EXPECT_EQ(TheProjectGelsDoc()->GetItemPane()->GetListView()->GetRows().size(), 3u) << "the list shows them";
}

TEST_F(ProjectImport, AFileThatCannotBeReadIsReportedAndTheNextOneStillComes)
{
    // Chosen, then gone before it was read (moved away, or on a volume that went).
    const std::string gone = Write("gone.fasta", ">gone\nAAAA\n");
    fs::remove(gone);
    const std::string good = Write("good.fasta", ">delta\nACGT\n");
    Answer("always alert * -> item 1");
    // The missing file comes first on purpose, so the arrival of delta proves that a failure does
    // not end the run over the remaining paths.
    ImportSequenceFilePaths(*TheProjectGelsDoc(), {gone, good}, 0);
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"delta"}));
    EXPECT_EQ(BasesOf("delta"), "ACGT");
    int reports = 0;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. An entry counts when it is an alert and also names the file; other alerts do not
    // disturb the total.
    for (const std::string& entry : Platform::ResponderLog())
        reports += entry.rfind("alert ", 0) == 0 && entry.find("gone.fasta") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1) << "the missing file is reported once, by its name";
}

TEST_F(ProjectImport, DroppedFilesLandSortedAndSelectedAndAProjectFileIsImported)
{
    MakeOtherProject("other.rwp", {"from-other"});
    Write("zeta.fasta", ">zeta\nAAAA\n");
    Write("eta.fasta", ">eta\nCCCC\n");
    // The length is given because the text contains zero bytes. Without it the string would end at
    // the first of them, after 8 bytes instead of 20.
    Write("notes.xyz", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01", 20));
    const std::int16_t result = ReceiveDroppedFiles(*app, {Spec("zeta.fasta"), Spec("other.rwp"), Spec("eta.fasta"),
                                                           Spec("notes.xyz")});
    EXPECT_EQ(result, 0) << "an unrecognised file is reported, not failed";
    // An empty path means the current project is still the untitled one.
    EXPECT_EQ(ProjectFilePath(*app), "") << "the dropped project did not replace the open one";
    const std::vector<std::string> names = TopLevel();
    EXPECT_EQ(names, (std::vector<std::string>{"eta", "from-other", "zeta"})) << "listed by name";
    // The item from the dropped project is present but not selected; only what came from the
    // sequence files is.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"eta", "zeta"}));
}

TEST_F(ProjectImport, AnOpenDocumentsRequestOpensProjectsAndLoadsDataFiles)
{
    MakeOtherProject("opened.rwp", {"kept-1", "kept-2"});
    Write("theta.fasta", ">theta\nGATTACA\n");
    // The sequence file must land in the project opened by the same request, not in the untitled
    // one that was current before. The three names expected below show this.
    EXPECT_EQ(OpenDocuments(*app, {Spec("opened.rwp"), Spec("theta.fasta")}), 0);
    EXPECT_EQ(ProjectFilePath(*app), (folder / "opened.rwp").string()) << "the project file became the project";
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"kept-1", "kept-2", "theta"}));
    EXPECT_EQ(BasesOf("theta"), "GATTACA");
}

TEST_F(ProjectImport, AnotherProjectsItemsAndWhatIsNotAProject)
{
    MakeOtherProject("source.rwp", {"s1", "s2"});
    // An item already present shows that the import adds to the project and does not replace its
    // contents.
    HXCounted<CPersistentAlignment> mine = app->GetProject()->NewFragmentHandle();
    mine->Rename("mine", false);
    Root().AppendChild(mine.Get(), true, true);
    EXPECT_EQ(ImportProjectItems(*app, Spec("source.rwp"), false), 0);
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"mine", "s1", "s2"}));
    EXPECT_EQ(BasesOf("s2"), "GGCCAATT");

    Write("plain.rwp", "not a project at all");
    // The .rwp ending is not enough, since the contents decide. This call hands the error code
    // straight back, while ImportFromProject below turns the same failure into an alert and
    // returns -128.
    EXPECT_EQ(ImportProjectItems(*app, Spec("plain.rwp"), false), RecordCodes::kNotAProject);
    Answer("alert 2018 -> item 1");
    EXPECT_EQ(ImportFromProject(*app, Spec("plain.rwp"), true, false), -128) << "reported, then answered cancelled";
    // A fatal check, because the next line reads entry 0 and must not run on an empty log.
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("plain.rwp"), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_EQ(Root().CountChildren(), 3) << "nothing was added by the failures";
}

// A preference file handed to the application (opened, or dropped on the project window) becomes
// the current preference file when it is one of ours, and the Preferences dialog shows its values;
// another program's file of the same type is not taken.
constexpr OSType kOurCreator = 0xA447454Cu; // the application's signature

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores. The dropped flag picks the route, creator is stamped on the file, and
// adopted is the expected outcome.
struct PreferenceFileRow {
    const char* name;
    bool dropped;
    OSType creator;
    bool adopted;
};

// The base is already a test fixture, so only the parameter interface is added to it.
class OpeningAPreferenceFile : public ProjectImport, public testing::WithParamInterface<PreferenceFileRow> {
protected:
    void SetUp() override
    {
        ProjectImport::SetUp();
        fs::create_directories(folder / "preferences");
        // The manager gets a subfolder of its own, apart from the file under test, so the path of
        // an adopted file differs from the one in use before.
        CreatePreferenceManager((folder / "preferences").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
    }
    void TearDown() override
    {
        // The dialog exists only in the rows where the file was adopted. It closes first, then the
        // application stops, and the preference manager goes last so that it is still there while
        // the application shuts down.
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(false);
        StopApplication();
        ReleasePreferenceManager();
    }
};

TEST_P(OpeningAPreferenceFile, OursIsAdoptedAndShown)
{
    const PreferenceFileRow& row = GetParam();
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    // One recognisable value on top of the defaults is enough to tell whether this file's record
    // became the current one.
    record.SetText(LegacyOffset::labelNames, 19, "Colleague");
    const auto bytes = record.ToFileBytes();
    const std::string path = Write("Colleague Prefs", std::string(bytes.begin(), bytes.end()));
    FSSpec spec = Spec("Colleague Prefs");
    FInfo info{};
    info.fdType = FOUR_CHAR_CODE("PREF");
    // Type and creator belong to the file's Finder information, not its contents, so the file has
    // to exist before they are set. Bytes and type are the same in every row, which leaves the
    // creator alone to decide adoption.
    info.fdCreator = row.creator;
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    const std::string before = ThePreferenceManager()->FilePath();
    // Were the label already "Colleague", the adopted rows would pass without proving anything.
    ASSERT_NE(LegacyPreferenceRecord().labelNames[0], "Colleague");

    const std::int16_t result = row.dropped ? ReceiveDroppedFiles(*app, {spec}) : OpenDocuments(*app, {spec});
    // A preference file that is not taken is no error either: the result is 0 in every row.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Root().CountChildren(), 0) << "nothing enters the project";
    if (row.adopted) {
        EXPECT_EQ(ThePreferenceManager()->FilePath(), path);
        EXPECT_EQ(LegacyPreferenceRecord().labelNames[0], "Colleague");
        EXPECT_NE(ThePreferenceDialog(), nullptr) << "the dialog shows the adopted values";
    } else {
        EXPECT_EQ(ThePreferenceManager()->FilePath(), before);
        EXPECT_NE(LegacyPreferenceRecord().labelNames[0], "Colleague");
        EXPECT_EQ(ThePreferenceDialog(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OpeningAPreferenceFile,
                         testing::Values(PreferenceFileRow{"OpenedOurs", false, kOurCreator, true},
                                         PreferenceFileRow{"DroppedOurs", true, kOurCreator, true},
                                         PreferenceFileRow{"AnotherProgramsIsNotTaken", false, FOUR_CHAR_CODE("ttxt"), false}),
                         [](const testing::TestParamInfo<PreferenceFileRow>& info) { return std::string(info.param.name); });

TEST(ProjectDrag, HighlightOnlyInsideTheMarginsForDragsOfFiles)
{
    // Rect runs top, left, bottom, right and Point is vertical first, so the window is 200 high
    // and 300 wide, and {100, 298} lies at height 100, two pixels short of the right edge.
    const Rect port{0, 0, 200, 300};
    // One flag per dragged item, true for a file. A single false refuses the whole drag, while an
    // empty list has nothing to refuse it and still highlights.
    struct Case {
        const char* name;
        std::vector<bool> files;
        Point where;
        bool leftSource;
        bool highlighted;
    };
    const Case cases[] = {
        {"well inside", {true, true, true}, {100, 150}, true, true},
        {"2 pixels from the left edge", {true}, {100, 1}, true, false},
        {"just inside the left margin", {true}, {100, 2}, true, true},
        {"on the top pixel", {true}, {0, 150}, true, false},
        {"just inside the top margin", {true}, {1, 150}, true, true},
        {"at the right margin", {true}, {100, 298}, true, false},
        {"a clipping among the files", {true, false}, {100, 150}, true, false},
        {"still in the window it started in", {true}, {100, 150}, false, false},
        {"a drag of no items", {}, {100, 150}, true, true},
    };
    for (const Case& c : cases) {
        // A new state for each case, so no highlight carries over from the one before. Enter comes
        // before Move because it supplies the item flags that Move relies on.
        ProjectDragState state;
        ProjectDragEnter(state, c.files);
        EXPECT_EQ(ProjectDragMove(state, c.where, port, c.leftSource), c.highlighted) << c.name;
    }
    // Out again: the highlight goes.
    ProjectDragState state;
    ProjectDragEnter(state, {true});
    EXPECT_TRUE(ProjectDragMove(state, Point{100, 150}, port, true));
    // Height 250 is below the bottom at 200. The returned value and the state's own flag must both
    // drop.
    EXPECT_FALSE(ProjectDragMove(state, Point{250, 150}, port, true));
    EXPECT_FALSE(state.highlighted);
}

} // namespace

namespace {

// What the open dialog saw of the file dialog context while an import command asked.
std::vector<std::int32_t> gContextsAsked;
// Runs at the moment a question is asked, so it catches the value the command has set just for the
// dialog. Each question adds one entry, and the cancel answer keeps anything from being imported.
std::optional<std::string> CancelAndNoteContext(const Platform::HostQuestion&)
{
    gContextsAsked.push_back(OpenPanelPurpose);
    return std::string("cancel");
}

TEST_F(ProjectImport, EachImportCommandTellsTheFileDialogsWhichCommandOpenedThem)
{
    const struct {
        const char* name;
        long command;
        std::int32_t before;
        std::int32_t during;
        std::int32_t after;
    } cases[] = {
        {"sequence files", ProjectCommands::kImportSequenceFiles, kPanelPurposeNone, kPanelImportSequences, kPanelPurposeNone},
        {"aligned FASTA", ProjectCommands::kImportAlignedFasta, kPanelPurposeNone, kPanelAlignedFasta, kPanelPurposeNone},
        // Importing another project leaves the context as the command found it.
        {"another project", ProjectCommands::kImportFromProject, kPanelReport, kPanelReport, kPanelReport},
        {"a folder", ProjectCommands::kImportFolder, kPanelPurposeNone, kPanelImportFolder, kPanelPurposeNone},
        {"ContigExpress", ProjectCommands::kImportContigExpressProject, kPanelPurposeNone, kPanelContigExpressProject,
         kPanelPurposeNone},
        {"CAF", ProjectCommands::kImportCafFile, kPanelPurposeNone, kPanelCafProject, kPanelPurposeNone},
        {"ACE", ProjectCommands::kImportAceFile, kPanelPurposeNone, kPanelAceProject, kPanelPurposeNone},
        {"UW project files", ProjectCommands::kImportUWProjectFiles, kPanelPurposeNone, 4, kPanelPurposeNone},
    };
    Platform::SetHostAnswerer(CancelAndNoteContext);
    // The answerer and the context are global. Resetting them in a destructor covers every way out
    // of the test body, so neither leaks into later tests.
    struct AnswererRemoved {
        ~AnswererRemoved()
        {
            Platform::SetHostAnswerer(nullptr);
            OpenPanelPurpose = kPanelPurposeNone;
        }
    } removed;
    for (const auto& c : cases) {
        gContextsAsked.clear();
        // The starting value matters for importing another project: beginning at kPanelReport
        // tells a context left alone from one reset to kPanelPurposeNone.
        OpenPanelPurpose = c.before;
        Answer("always alert * -> item 1");
        TheProjectGelsDoc()->HandleCommand(c.command);
        // The braces make a list of one element, so this also checks that the command asked
        // exactly one question.
        EXPECT_EQ(gContextsAsked, std::vector<std::int32_t>{c.during}) << c.name;
        EXPECT_EQ(OpenPanelPurpose, c.after) << c.name;
        EXPECT_EQ(Root().CountChildren(), 0) << c.name << ": cancelled, nothing imported";
    }
    // What is not an import passes on untouched.
    EXPECT_FALSE(TheProjectGelsDoc()->DoImportCommand(10075));
    // The lookup works from the command number alone, with no dialog involved; 10074 yields -1
    // instead of a panel value.
    EXPECT_EQ(CProjectGelsDoc::FileDialogContextOf(10083), kPanelCafProject);
    EXPECT_EQ(CProjectGelsDoc::FileDialogContextOf(10081), kPanelContigExpressProject);
    EXPECT_EQ(CProjectGelsDoc::FileDialogContextOf(10074), -1);
}

} // namespace
