// The older file panels answered through the responder: where they start (first use, recent
// folders, the caller's folder), the import panel's document groups, foreign projects with their
// type, and the project Save As panel, which never deletes the file it will replace.
#include "Main/UIExtensions/FilePanels.h"

#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Platform/CFPreferences.h"
#include "Platform/CFString.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file. A file that cannot be opened gives the same empty string as an empty one,
// so an empty result does not prove that the file exists.
std::string PanelFileContents(const Path& path)
{
    std::ifstream in(path.utf8());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Quotes a path for a responder script, where the answer can also hold words such as "popup 1" or
// "click 1" before the path.
std::string QuotedPath(const Path& path) { return "\"" + path.utf8() + "\""; }

// Returns a copy of the newest line in the responder's log. The empty case is tested first because
// back() on an empty container is undefined.
std::string LastPanelQuestion() { return Platform::ResponderLog().empty() ? std::string() : Platform::ResponderLog().back(); }

// Reads item 1 of the reply's selection as an FSSpec; Apple event lists count from 1. It must be
// called before NavDisposeReply, which releases the selection. On an error it returns an empty
// path, so the caller's comparison fails with a readable message.
Path FirstChosenPath(const NavReplyRecord& reply)
{
    FSSpec spec{};
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    if (AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &spec, sizeof spec, &size) != noErr)
        return Path();
    return Path(spec);
}

// The open project as the Save As panel sees it.
class FakeProjectDocument : public ProjectSaveDocument {
public:
    bool HasWindow() const override { return hasWindow; }
    std::string WindowTitle() const override { return title; }
    // Reports a database only if a path was set and turns into an FSSpec with noErr. A test that
    // leaves the path empty therefore plays a project without a file.
    bool GetDatabaseFile(FSSpec* spec) const override
    {
        return !database.empty() && FSSpecFromPOSIXPath(database.utf8(), spec) == noErr;
    }
    void SetSaveName(const std::string& name) override { saveName = name; }

    bool hasWindow = true;
    std::string title = "Contigs";
    Path database;
    // Keeps the last name handed to SetSaveName. Tests clear it before a panel runs, so that a
    // name found afterwards must come from that panel, and an empty one shows that none was
    // stored.
    std::string saveName;
};

// Gives each test its own preferences folder and puts the shared state (the panel purpose, the
// project document, XDG_CONFIG_HOME and the preferences cache) back afterwards. Without this, a
// first-use flag or recent folder stored by one test would change where the panels of the next one
// start.
class FilePanelsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first because folder_ is used just below.
        ScratchFolderTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The value is copied because the pointer from getenv need not stay valid after setenv.
        // The separate flag tells a variable that was unset from one that was empty, which
        // TearDown has to restore differently.
        oldConfig_ = old ? old : "";
        hadConfig_ = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").ensureDirectory().utf8().c_str(), 1);
        // Preferences cached before the variable changed belong to the old folder, so they are
        // dropped here.
        Platform::ResetPreferencesCache();
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so the
        // environment is restored in that case too.
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        OpenPanelPurpose = kPanelPurposeNone;
        SetTheProjectDoc(nullptr);
    }
    void TearDown() override
    {
        // The documents are local variables of the test bodies and are gone by now, so the global
        // pointer to them must be cleared before anything can use it.
        SetTheProjectDoc(nullptr);
        OpenPanelPurpose = kPanelPurposeNone;
        if (hadConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Dropped once more after the variable is back, so that nothing read from the scratch
        // folder outlives the test.
        Platform::ResetPreferencesCache();
        ScratchFolderTest::TearDown();
    }
    // Writes a file into the scratch folder, replacing the contents of one with the same name. The
    // temporary stream closes at the end of its statement, so the bytes are on disk when the path
    // is returned.
    Path Touch(const std::string& name, const std::string& bytes = "x")
    {
        const Path file = folder_ / name;
        std::ofstream(file.utf8()) << bytes;
        return file;
    }
    // Builds an array the caller owns and must release, or hand to something that releases it.
    CFArrayRef Extensions(std::initializer_list<const char*> texts)
    {
        CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        for (const char* text : texts) {
            CFStringRef value = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
            CFArrayAppendValue(array, value);
            // The array's callbacks retain each value on append, so giving up the local reference
            // leaves the array as the only owner.
            CFRelease(value);
        }
        return array;
    }

    std::string oldConfig_;
    bool hadConfig_ = false;
};

TEST_F(FilePanelsTest, FirstImportStartsInSampleDataThenInTheDefaultFolder)
{
    const Path reads = Touch("reads.fasta");
    const OSType types[] = {FOUR_CHAR_CODE("TEXT")};
    CFArrayRef extensions = Extensions({"fasta"});
    OpenPanelPurpose = kPanelImportSequences;
    // The preferences folder is new and empty, so the flag starts out true. It is kept per
    // purpose, and only a completed choice clears it.
    ASSERT_TRUE(GetFirstUseFlag(kPanelImportSequences));

    // "Sample Data" is not installed beside the test program: the panel falls back to the desktop.
    Platform::SetResponderScript("open dialog -> cancel");
    NavReplyRecord reply{};
    EXPECT_FALSE(ChooseImportFiles(&reply, types, 1, extensions));
    // The test accepts either start folder, depending on whether the sample data is there. What
    // matters is that the first panel names its folder in the question.
    const Path expected = SampleDataFolderPath().isDirectory() ? SampleDataFolderPath() : DefaultDialogFolderPath();
    EXPECT_NE(LastPanelQuestion().find("[in " + expected.utf8() + "]"), std::string::npos) << LastPanelQuestion();
    EXPECT_TRUE(GetFirstUseFlag(kPanelImportSequences)) << "a cancel is not a first use";

    Platform::SetResponderScript("open dialog -> " + QuotedPath(reads));
    ASSERT_TRUE(ChooseImportFiles(&reply, types, 1, extensions));
    // The path has to be read before the next line disposes of the reply.
    EXPECT_EQ(FirstChosenPath(reply), reads);
    NavDisposeReply(&reply);
    EXPECT_FALSE(GetFirstUseFlag(kPanelImportSequences));
    Platform::ResetPreferencesCache(); // as a new process would see it
    EXPECT_FALSE(GetFirstUseFlag(kPanelImportSequences));

    Platform::SetResponderScript("open dialog -> cancel");
    EXPECT_FALSE(ChooseImportFiles(&reply, types, 1, extensions));
    EXPECT_EQ(LastPanelQuestion().find("[in "), std::string::npos) << "later imports keep the panel's default folder";
    CFRelease(extensions);
}

TEST_F(FilePanelsTest, ImportGroupsChooseWhatIsListed)
{
    // The extension is in capitals while the caller's list says "fasta", so the first row passes
    // only if case is ignored.
    const Path fasta = Touch("reads.FASTA"), trace = Touch("trace.ab1"), other = Touch("notes.doc");
    (folder_ / "sub").createDirectories();
    const OSType types[] = {FOUR_CHAR_CODE("TEXT")};
    CFArrayRef extensions = Extensions({"fasta"});
    // An empty path in the last column means that the answer names a file the chosen group does
    // not list, so the panel must return false. An answer without "popup" stays with the
    // importable documents. Choosing separator 2 keeps that group as well: "trace.ab1" is still
    // hidden, although group 3 would list it.
    const struct {
        const char* name;
        std::string answer;
        Path chosen;
    } cases[] = {
        {"importable documents list the caller's extensions in any case", QuotedPath(fasta), fasta},
        {"importable documents hide the rest", QuotedPath(trace), Path()},
        {"all documents list everything", "popup 1 " + QuotedPath(other), other},
        {"the separator changes nothing", "popup 2 " + QuotedPath(trace), Path()},
        {"chromatogram documents list traces", "popup 3 " + QuotedPath(trace), trace},
        {"chromatogram documents hide plain sequences", "popup 3 " + QuotedPath(fasta), Path()},
        {"documents without chromatograms list plain sequences", "popup 4 " + QuotedPath(fasta), fasta},
        {"folders are always listed", "popup 3 " + QuotedPath(folder_ / "sub"), folder_ / "sub"},
    };
    for (const auto& c : cases) {
        Platform::SetResponderScript("open dialog -> " + c.answer);
        NavReplyRecord reply{};
        const bool chosen = ChooseImportFiles(&reply, types, 1, extensions);
        EXPECT_EQ(chosen, !c.chosen.empty()) << c.name;
        if (chosen) {
            EXPECT_EQ(FirstChosenPath(reply), c.chosen) << c.name;
        }
        // The reply is disposed of in every round, also when nothing was chosen. That is why each
        // round starts with a zeroed record.
        NavDisposeReply(&reply);
    }
    CFRelease(extensions);

    // The type test: a file without extension is listed by its Finder type.
    const Path typed = Touch("untitled");
    // The name has no extension and the call passes no extension list, so the Finder type is all
    // that can make the file appear.
    typed.setFileType(FOUR_CHAR_CODE("TEXT"));
    Platform::SetResponderScript("open dialog -> " + QuotedPath(typed));
    NavReplyRecord reply{};
    EXPECT_TRUE(ChooseFileOfTypes(&reply, types, 1, nullptr));
    NavDisposeReply(&reply);
}

TEST_F(FilePanelsTest, ReportPanelsStartInTheFolderUsedLast)
{
    const Path reports = (folder_ / "Reports").ensureDirectory();
    // The older folder is stored first and the newer one twice: the latest must win, and storing
    // it again must not disturb that.
    RememberRecentFolder("MRUforReports", folder_);
    RememberRecentFolder("MRUforReports", reports);
    RememberRecentFolder("MRUforReports", reports);
    EXPECT_EQ(MostRecentFolder("MRUforReports"), reports);
    OpenPanelPurpose = kPanelReport;
    const OSType types[] = {FOUR_CHAR_CODE("TEXT")};
    // Two answers are queued, one for each panel opened below, and they are used in this order.
    Platform::SetResponderScript("open dialog -> cancel\nopen dialog -> cancel\n");
    NavReplyRecord reply{};
    EXPECT_FALSE(ChooseFileOfTypes(&reply, types, 1, nullptr));
    EXPECT_NE(LastPanelQuestion().find("[in " + reports.utf8() + "]"), std::string::npos) << LastPanelQuestion();
    // A forensic export has no folder yet: the desktop.
    OpenPanelPurpose = kPanelForensicExport;
    EXPECT_FALSE(ChooseFileOfTypes(&reply, types, 1, nullptr));
    EXPECT_NE(LastPanelQuestion().find("[in " + DefaultDialogFolderPath().utf8() + "]"), std::string::npos) << LastPanelQuestion();
}

TEST_F(FilePanelsTest, FolderAndForeignProjectPanels)
{
    const Path sub = (folder_ / "Runs").ensureDirectory();
    Platform::SetResponderScript("choose folder -> " + QuotedPath(sub));
    FSSpec spec{};
    // The purpose is still kPanelPurposeNone, so no check box is shown and the true set here has
    // to come back unchanged, both in the variable and in the panel flag.
    bool checkBox = true;
    ASSERT_TRUE(ChooseFolderWithOption(&spec, folder_, nullptr, 0, &checkBox));
    EXPECT_TRUE(Path(spec).sameLocation(sub)) << Path(spec);
    EXPECT_TRUE(checkBox);
    EXPECT_TRUE(GetPanelCheckBoxFlag());
    EXPECT_NE(LastPanelQuestion().find("[in " + folder_.utf8() + "]"), std::string::npos) << LastPanelQuestion();

    // A foreign project chosen through a link comes back as the file it leads to, with its type.
    const Path project = Touch("assembly.caf", "caf");
    // A type code always has four characters, so "CAF " needs its trailing space.
    project.setFileType(FOUR_CHAR_CODE("CAF "));
    std::filesystem::create_symlink(project.toFilesystemPath(), (folder_ / "link.caf").toFilesystemPath());
    const OSType types[] = {FOUR_CHAR_CODE("CAF ")};
    CFArrayRef extensions = Extensions({"caf"});
    OpenPanelPurpose = kPanelCafProject;
    Platform::SetResponderScript("open dialog -> " + QuotedPath(folder_ / "link.caf"));
    OSType type = 0;
    ASSERT_TRUE(ChooseForeignProject(&spec, &type, types, 1, extensions));
    EXPECT_TRUE(Path(spec).sameLocation(project)) << Path(spec);
    EXPECT_EQ(type, FOUR_CHAR_CODE("CAF "));
    // The flag belongs to the purpose set above. Choosing a foreign project clears it just as an
    // import does.
    EXPECT_FALSE(GetFirstUseFlag(kPanelCafProject));
    Platform::SetResponderScript("open dialog -> cancel");
    EXPECT_FALSE(ChooseForeignProject(&spec, &type, types, 1, extensions));
    CFRelease(extensions);

    StandardFileReply classic{};
    Platform::SetResponderScript("open dialog -> " + QuotedPath(project));
    ASSERT_TRUE(GetFileOfTypesClassic(1, types, &classic));
    EXPECT_TRUE(Path(classic.sfFile).sameLocation(project));
    Platform::SetResponderScript("open dialog -> cancel");
    EXPECT_FALSE(GetFileOfTypesClassic(1, types, &classic));
    // The record still holds the earlier successful choice, so a cancel has to set sfGood to false
    // itself.
    EXPECT_FALSE(classic.sfGood);

    // This call takes no count: the zero after the last code ends the list.
    const OSType codes[] = {FOUR_CHAR_CODE("CAF "), 0};
    Platform::SetResponderScript("open dialog -> " + QuotedPath(project) + "\nopen dialog -> cancel\n");
    ASSERT_TRUE(ChooseFileOfTypeCodes(&spec, codes));
    EXPECT_TRUE(Path(spec).sameLocation(project));
    EXPECT_FALSE(ChooseFileOfTypeCodes(&spec, nullptr));
}

// The folder import shows its check box in the panel's custom area: the box starts with the value
// handed in, each completed click turns it over, and what it shows at the end reaches the caller
// (also after a cancel, as the next panel starts from it). Other purposes show no box and pass the
// value through.
TEST_F(FilePanelsTest, TheFolderImportCheckBoxReachesTheCaller)
{
    const Path sub = (folder_ / "Runs").ensureDirectory();
    // "in" is the value handed to the panel and "out" the one expected back. Each click turns the
    // box over, so two clicks from off give on and then off again. The cancelled row returns false
    // from the panel but still brings back true, the state shown when it closed.
    const struct {
        const char* name;
        std::int32_t purpose;
        bool in;
        std::string answer;
        bool chosen;
        bool out;
    } cases[] = {
        {"untouched off", kPanelImportFolder, false, QuotedPath(sub), true, false},
        {"untouched on", kPanelImportFolder, true, QuotedPath(sub), true, true},
        {"clicked on", kPanelImportFolder, false, "click 1 " + QuotedPath(sub), true, true},
        {"clicked off", kPanelImportFolder, true, "click 1 " + QuotedPath(sub), true, false},
        {"clicked twice", kPanelImportFolder, false, "click 1 click 1 " + QuotedPath(sub), true, false},
        {"clicked, then cancelled", kPanelImportFolder, false, "click 1 cancel", false, true},
        {"another purpose has no box", kPanelPurposeNone, false, "click 1 " + QuotedPath(sub), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The responder is reset for every row, because the last row searches the whole log and
        // should find only its own lines.
        Platform::ResetResponder();
        OpenPanelPurpose = c.purpose;
        Platform::SetResponderScript("choose folder -> " + c.answer);
        FSSpec spec{};
        // One variable serves both ways: it sets the box before the panel opens and receives its
        // state afterwards.
        bool checkBox = c.in;
        EXPECT_EQ(ChooseFolderWithOption(&spec, folder_, nullptr, 0, &checkBox), c.chosen);
        EXPECT_EQ(checkBox, c.out);
        EXPECT_EQ(GetPanelCheckBoxFlag(), c.out);
        if (c.chosen) {
            EXPECT_TRUE(Path(spec).sameLocation(sub)) << Path(spec);
        }
        EXPECT_EQ(FrontWindow(), nullptr) << "the panel's window and its box are gone";
        // Without a box the scripted click has nothing to hit. The responder logs "no item 1" and
        // carries on with the path, so the choice succeeds and the value stays false.
        if (c.purpose != kPanelImportFolder) {
            const auto& log = Platform::ResponderLog();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) { return line.find("no item 1") != std::string::npos; }))
                << LastPanelQuestion();
        }
    }
}

// Saving a project under a name that is taken used to delete the file there before anything was
// written, so a failed save lost both projects; and a creation that failed because the file
// existed counted as success.
TEST_F(FilePanelsTest, ProjectSaveKeepsAnExistingFileUntilTheSaveReplacesIt)
{
    FakeProjectDocument document;
    // Only a pointer is handed over, so the document must live until the last panel of the test
    // has run.
    SetTheProjectDoc(&document);
    const Path own = Touch("Contigs.RWP", "open project");
    const Path other = Touch("Other.RWP", "another project");
    document.database = own;
    // "kept" is what the target must contain after the panel has returned: choosing an existing
    // file leaves its bytes alone. "picked" is the format number given to the caller: popup 1
    // comes back as 2, and an untouched popup as 0.
    const struct {
        const char* name;
        std::string answer;
        Path target;
        std::int32_t picked;
        std::string kept;
    } cases[] = {
        {"over itself", QuotedPath(own), own, 0, "open project"},
        {"over another project", QuotedPath(other), other, 0, "another project"},
        {"an older format picked", "popup 1 " + QuotedPath(other), other, 2, "another project"},
        {"a new name", QuotedPath(folder_ / "New.RWP"), folder_ / "New.RWP", 0, ""},
    };
    for (const auto& c : cases) {
        // Otherwise the name stored by the previous row could satisfy the check at the end of this
        // one.
        document.saveName.clear();
        Platform::SetResponderScript("save dialog -> " + c.answer);
        FSSpec spec{};
        // -1 is not an expected result in any row, so the check also proves that the panel wrote a
        // value.
        std::int32_t picked = -1;
        ASSERT_TRUE(ChooseProjectSaveFile(&spec, &picked, folder_)) << c.name;
        EXPECT_NE(LastPanelQuestion().find("(Contigs.RWP)"), std::string::npos) << c.name << ": " << LastPanelQuestion();
        EXPECT_NE(LastPanelQuestion().find("[in " + folder_.utf8() + "]"), std::string::npos) << c.name;
        EXPECT_TRUE(Path(spec).sameLocation(c.target)) << c.name;
        EXPECT_EQ(picked, c.picked) << c.name;
        EXPECT_EQ(PanelFileContents(c.target), c.kept) << c.name;
        EXPECT_EQ(document.saveName, c.target.fileName()) << c.name;
    }
    // The contents check alone cannot tell an empty new file from a missing one. The type shows
    // that the panel created "New.RWP" and marked it as a project.
    EXPECT_EQ((folder_ / "New.RWP").fileType(), kProjectType);

    Platform::SetResponderScript("save dialog -> cancel");
    FSSpec spec{};
    std::int32_t picked = -1;
    document.saveName.clear();
    EXPECT_FALSE(ChooseProjectSaveFile(&spec, &picked, folder_));
    // A cancel still writes the format number: it goes from -1 to 0, while the document gets no
    // name.
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(document.saveName.empty());

    // A folder in the way cannot take the project: the user is told, and nothing is stored.
    (folder_ / "Folder.RWP").createDirectories();
    // The script answers two questions in turn, first the save dialog and then the alert. The
    // alert comes last, so its text is the one LastPanelQuestion returns.
    Platform::SetResponderScript("save dialog -> " + QuotedPath(folder_ / "Folder.RWP") + "\nalert * -> item 1\n");
    EXPECT_FALSE(ChooseProjectSaveFile(&spec, &picked, folder_));
    EXPECT_NE(LastPanelQuestion().find("Unable to save the file to the selected destination."), std::string::npos)
        << LastPanelQuestion();
    EXPECT_TRUE(document.saveName.empty());
}

TEST_F(FilePanelsTest, ProjectSaveWithoutAWindowUsesTheClassicPrompt)
{
    FakeProjectDocument document;
    document.hasWindow = false;
    // The colon separates folders in classic Mac paths and cannot be part of a file name, so the
    // title "a:b" is suggested as "a_b".
    document.title = "a:b";
    SetTheProjectDoc(&document);
    const Path target = folder_ / "a_b";
    Platform::SetResponderScript("save dialog -> " + QuotedPath(target));
    FSSpec spec{};
    std::int32_t picked = -1;
    ASSERT_TRUE(ChooseProjectSaveFile(&spec, &picked, folder_));
    EXPECT_TRUE(Path(spec).sameLocation(target));
    // The words "Save the file as:" show that the classic prompt was used. It has no format popup
    // to answer, and the number comes back as 0.
    EXPECT_NE(LastPanelQuestion().find("Save the file as: (a_b)"), std::string::npos) << LastPanelQuestion();
    EXPECT_EQ(picked, 0);
}

TEST_F(FilePanelsTest, TheFamilyFilterListsFoldersAndResolvesLinks)
{
    const Path folder = (folder_ / "Runs").ensureDirectory();
    const Path trace = Touch("a.AB1"), other = Touch("b.doc");
    // The link names have no extension, so "to folder" and "to trace" can be listed only if the
    // filter looks at what they lead to. "broken" leads to a path where nothing exists.
    std::filesystem::create_symlink(folder.toFilesystemPath(), (folder_ / "to folder").toFilesystemPath());
    std::filesystem::create_symlink(trace.toFilesystemPath(), (folder_ / "to trace").toFilesystemPath());
    std::filesystem::create_symlink((folder_ / "gone").toFilesystemPath(), (folder_ / "broken").toFilesystemPath());
    PanelClientRecord client;
    client.currentExtensions = Extensions({"ab1"});
    // Both fields refer to the same array, but only extensionArrays owns it. The test must not
    // release it as well, or it would be released twice.
    client.extensionArrays.push_back(client.currentExtensions); // the record releases it
    const struct {
        const char* name;
        Path item;
        SInt16 mode;
        bool shown;
    } rows[] = {
        {"a folder", folder, kNavFilteringBrowserList, true},
        {"a link to a folder", folder_ / "to folder", kNavFilteringBrowserList, true},
        {"an extension in any case", trace, kNavFilteringBrowserList, true},
        {"a link to a listed file", folder_ / "to trace", kNavFilteringBrowserList, true},
        {"a broken link", folder_ / "broken", kNavFilteringBrowserList, false},
        {"neither type nor extension", other, kNavFilteringBrowserList, false},
        {"only the browser list is filtered", other, kNavFilteringFavorites, true},
    };
    for (const auto& row : rows) {
        FSSpec spec{};
        const OSErr located = FSSpecFromPOSIXPath(row.item.utf8(), &spec);
        // fnfErr is accepted because the broken link has no file at its end. The spec is still
        // filled in well enough to be given to the filter.
        ASSERT_TRUE(located == noErr || located == fnfErr) << row.name;
        AEDesc item{};
        ASSERT_EQ(AECreateDesc(typeFSS, &spec, sizeof spec, &item), noErr);
        // The filter is called directly, with the client record as its user data and null for the
        // item information. The client has no types set here, so a plain file can pass only by its
        // extension, and "b.doc" is shown only in the mode that is not filtered.
        EXPECT_EQ(bool(LegacyTypeFilterCallback(&item, nullptr, &client, row.mode)), row.shown) << row.name;
        AEDisposeDesc(&item);
    }
}

} // namespace
