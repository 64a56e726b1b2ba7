// The file dialogs answered through the responder (choose, cancel, replace an existing file,
// several files), and the filter test that decides which items an open dialog lists.
#include "Main/UIExtensions/FileDialogs.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/CFString.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Responder.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class FileDialogsTest : public ScratchFolderTest {
protected:
    // The one filter of this list lets everything through, by the "*" extension as well as by the
    // "****" type, so the tests using it depend on the dialogs' own behaviour and not on
    // filtering.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        filters_.emplace_back("All Documents", MakeFileExtensionSet({"*"}), std::set<OSType>{FOUR_CHAR_CODE("****")});
    }
    // Makes a one-byte file, closed again on return, for the cases where a dialog's answer must
    // exist on disk.
    Path Touch(const std::string& name)
    {
        const Path file = folder_ / name;
        std::ofstream(file.utf8()) << "x";
        return file;
    }
    // Wraps a path for the responder's script, so that a name with spaces such as "Report 1.txt"
    // stays one answer. Nothing is escaped, so the path itself must not contain a double quote.
    static std::string Quoted(const Path& path)
    {
        std::string quoted = "\"";
        quoted += path.utf8();
        quoted += '"';
        return quoted;
    }

    FileTypeFilterList filters_;
};

TEST_F(FileDialogsTest, SaveChoosesANewOrAnExistingFile)
{
    // This file is not created: a save accepts a name that does not exist yet, provided its folder
    // does.
    const Path wanted = folder_ / "Report 1.txt";
    Platform::SetResponderScript("save dialog -> " + Quoted(wanted));
    EXPECT_EQ(ChooseSaveFile(filters_, folder_, "Report 1.txt"), wanted);

    // Replacing: the existing file comes back; replacing it is the caller's business.
    const Path existing = Touch("old.rwp");
    Platform::SetResponderScript("save dialog -> " + Quoted(existing));
    // The start folder is empty here, so the folder of the result comes from the answer alone.
    EXPECT_EQ(ChooseSaveFile(filters_, Path(), "old.rwp"), existing);
    EXPECT_TRUE(existing.exists());

    Platform::SetResponderScript("save dialog -> cancel");
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "x").empty());
    // Nobody answers: the dialog gives up as cancelled.
    Platform::ResetResponder();
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "x").empty());
    // A folder that does not exist cannot hold the file.
    Platform::SetResponderScript("save dialog -> " + Quoted(folder_ / "missing" / "a.txt"));
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "a.txt").empty());
}

TEST_F(FileDialogsTest, OpenOneOrSeveralFilesAndFolders)
{
    const Path a = Touch("a.fasta"), b = Touch("b.ab1");
    Platform::SetResponderScript("open dialog -> " + Quoted(a) + " " + Quoted(b));
    // The files come back in the order in which they were answered.
    EXPECT_EQ(ChooseFilesToOpen(filters_, folder_), (std::vector<Path>{a, b}));
    Platform::SetResponderScript("open dialog -> " + Quoted(b));
    EXPECT_EQ(ChooseFileToOpen(filters_, folder_), b);
    Platform::SetResponderScript("open dialog -> cancel");
    EXPECT_TRUE(ChooseFilesToOpen(filters_, folder_).empty());
    // gone.fa was not made. Unlike a save, an open gives an empty path for a file that is missing.
    Platform::SetResponderScript("open dialog -> " + Quoted(folder_ / "gone.fa"));
    EXPECT_TRUE(ChooseFileToOpen(filters_, folder_).empty());

    Platform::SetResponderScript("choose folder -> " + Quoted(folder_));
    // A start folder that does not exist does not spoil the choice.
    EXPECT_EQ(ChooseFolder(Path("/no/such/place")), folder_);
    Platform::SetResponderScript("choose folder -> cancel");
    EXPECT_TRUE(ChooseFolder(folder_).empty());
}

TEST_F(FileDialogsTest, RepliesNameExactlyOneItem)
{
    const Path file = Touch("reads.fasta");
    // Both specs start zeroed, which is what leaves the name of inside empty.
    FSSpec fileSpec{}, inside{};
    ASSERT_EQ(FSSpecFromPOSIXPath(file.utf8(), &fileSpec), noErr);
    // The folder's inside: its own id and an empty name.
    inside.vRefNum = fileSpec.vRefNum;
    inside.parID = fileSpec.parID;
    // The number of items decides, not whether they differ: the same file twice is refused just
    // like an empty selection.
    const struct {
        const char* name;
        std::vector<FSSpec> items;
        OSErr result;
        Path chosen;
    } cases[] = {
        {"one file", {fileSpec}, noErr, file},
        {"a folder's inside names the folder", {inside}, noErr, folder_},
        {"two items", {fileSpec, fileSpec}, paramErr, Path()},
        {"none", {}, paramErr, Path()},
    };
    for (const auto& c : cases) {
        // The reply is put together by hand, as the toolbox would deliver it: a descriptor list
        // holding one FSSpec per item.
        NavReplyRecord reply{};
        ASSERT_EQ(AECreateList(nullptr, 0, false, &reply.selection), noErr);
        // Index 0 appends to the list, so it ends up with as many items as the case names.
        for (const FSSpec& item : c.items)
            ASSERT_EQ(AEPutPtr(&reply.selection, 0, typeFSS, &item, sizeof item), noErr);
        FSSpec spec{};
        EXPECT_EQ(FSSpecFromNavReply(reply, &spec), c.result) << c.name;
        if (c.result == noErr) {
            // Compared by location, since a path rebuilt from a spec need not be spelled like the
            // one it came from. The spec is looked at only after a success.
            EXPECT_TRUE(Path(spec).sameLocation(c.chosen)) << c.name << ": " << Path(spec).utf8();
        }
        AEDisposeDesc(&reply.selection);
    }
}

TEST_F(FileDialogsTest, StartLocations)
{
    // An existing folder is used as it is. An empty path and a folder that is gone both fall back
    // to the default.
    EXPECT_EQ(StartLocationFor(folder_), folder_);
    EXPECT_EQ(StartLocationFor(Path()), DefaultDialogFolderPath());
    EXPECT_EQ(StartLocationFor(folder_ / "gone"), DefaultDialogFolderPath());
}

TEST_F(FileDialogsTest, FiltersListByExtensionOrType)
{
    // The extension is given in capitals and the file below is X.RWP, while the type serves files
    // whose names say nothing.
    const FileTypeFilter projects("Readweaver Projects", MakeFileExtensionSet({"RWP"}),
                                  std::set<OSType>{FOUR_CHAR_CODE("\xA4" "6Pr")});
    const Path upper = Touch("X.RWP");
    const Path other = Touch("reads.fastq");
    const Path bare = Touch("noextension");
    const Path typed = Touch("typedproject");
    typed.setFileType(FOUR_CHAR_CODE("\xA4" "6Pr"));
    (folder_ / "sub").createDirectories();
    // One link leads to a real folder. The other's target is never made, so it can be resolved to
    // neither a folder nor a file.
    std::filesystem::create_symlink((folder_ / "sub").toFilesystemPath(), (folder_ / "link").toFilesystemPath());
    std::filesystem::create_symlink((folder_ / "nothing").toFilesystemPath(), (folder_ / "broken").toFilesystemPath());

    EXPECT_TRUE(FileTypeFilterAccepts(projects, upper));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, other));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, bare));
    EXPECT_TRUE(FileTypeFilterAccepts(projects, typed));
    // Folders pass a filter that names only project files, directly or through a link, so that the
    // user can still walk into them. A link that leads nowhere is not listed.
    EXPECT_TRUE(FileTypeFilterAccepts(projects, folder_ / "sub"));
    EXPECT_TRUE(FileTypeFilterAccepts(projects, folder_ / "link"));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, folder_ / "broken"));
    // The link's own name has no extension, so only its target X.RWP can make it pass.
    std::filesystem::create_symlink(upper.toFilesystemPath(), (folder_ / "project link").toFilesystemPath());
    EXPECT_TRUE(FileTypeFilterAccepts(projects, folder_ / "project link")) << "judged by the file it leads to";
    for (const Path& item : {upper, other, bare})
        EXPECT_TRUE(FileTypeFilterAccepts(filters_.front(), item)) << item;
    // With no extensions at all, the wildcard type alone has to accept a file that has no type.
    const FileTypeFilter anyType("Any type", {}, std::set<OSType>{FOUR_CHAR_CODE("****")});
    EXPECT_TRUE(FileTypeFilterAccepts(anyType, bare));
}

// The newest entry of the responder's log. Asked right after a dialog returns, it is that dialog's
// question. The empty log is handled apart because back() needs an element.
std::string LastQuestion() { return Platform::ResponderLog().empty() ? std::string() : Platform::ResponderLog().back(); }

TEST_F(FileDialogsTest, DialogsStartInTheCallersFolderOrOnTheDesktop)
{
    const Path desktop = DefaultDialogFolderPath();
    const struct {
        const char* name;
        Path start;
        Path shown;
    } cases[] = {
        {"given folder", folder_, folder_},
        {"no folder", Path(), desktop},
        {"a folder that is gone", folder_ / "gone", desktop},
    };
    for (const auto& c : cases) {
        // The log shows the folder a dialog opened in as "[in <path>]", which is how the start
        // folder can be checked even though the dialog is cancelled.
        const std::string shown = "[in " + c.shown.utf8() + "]";
        // One cancel for each of the four dialogs below, in the order of the calls.
        Platform::SetResponderScript("save dialog -> cancel\nchoose folder -> cancel\nopen dialog -> cancel\nopen dialog -> cancel\n");
        EXPECT_TRUE(ChooseSaveFile(filters_, c.start, "x.txt").empty());
        EXPECT_NE(LastQuestion().find(shown), std::string::npos) << c.name << ": " << LastQuestion();
        EXPECT_TRUE(ChooseFolder(c.start).empty());
        EXPECT_NE(LastQuestion().find(shown), std::string::npos) << c.name << ": " << LastQuestion();
        EXPECT_TRUE(ChooseFileToOpen(filters_, c.start).empty());
        EXPECT_NE(LastQuestion().find(shown), std::string::npos) << c.name << ": " << LastQuestion();
        EXPECT_TRUE(ChooseFilesToOpen(filters_, c.start).empty()) << "a cancel gives an empty list";
        EXPECT_NE(LastQuestion().find(shown), std::string::npos) << c.name << ": " << LastQuestion();
    }
}

// A dialog without a folder of its own goes to the desktop, and in a home without a desktop (a new
// account on a plain install) to the Documents folder: a vector sites' Save that proposed
// ~/Desktop/Vector Sites.vct there would fail with -120.
TEST_F(FileDialogsTest, WithoutAFolderOfItsOwnADialogGoesWhereAFolderExists)
{
    // The values are copied at once, because a later setenv may invalidate the pointers getenv
    // returned. An empty copy stands for a variable that was not set.
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    const char* savedDocuments = std::getenv("XDG_CONFIG_HOME");
    const std::string oldConfig = savedDocuments ? savedDocuments : "";
    struct HomeCase {
        const char* name;
        bool hasDesktop;
        const char* expectedFolder;
    };
    const HomeCase cases[] = {{"a home with a desktop", true, "Desktop"}, {"a fresh home", false, "Documents"}};
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a home of its own, "home 1" or "home 2", so the Desktop made for the
        // first cannot turn up in the second.
        const Path home = (folder_ / ("home " + std::string(c.hasDesktop ? "1" : "2"))).ensureDirectory();
        if (c.hasDesktop)
            (home / "Desktop").ensureDirectory();
        ::setenv("HOME", home.utf8().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").utf8().c_str(), 1);
        // Must follow the setenv calls, so that the platform layer starts afresh with the new
        // home, and precede the script, which is meant for the dialog below.
        Platform::ResetPlatformForTests();
        const Path expected = home / c.expectedFolder;
        EXPECT_EQ(DefaultDialogFolderPath(), expected);
        // The test makes no Documents folder itself, so in the fresh home the folder must have
        // been created by the time its path is handed out.
        EXPECT_TRUE(expected.isDirectory());
        Platform::SetResponderScript("save dialog -> cancel\n");
        EXPECT_TRUE(ChooseSaveFile(filters_, Path(), "Vector Sites.vct").empty());
        EXPECT_NE(LastQuestion().find("[in " + expected.utf8() + "]"), std::string::npos) << LastQuestion();
        if (!c.hasDesktop) {
            EXPECT_FALSE((home / "Desktop").exists()) << "no desktop is made";
        }
    }
    // The checks in the loop are EXPECTs, which carry on after a failure, so the environment is
    // put back even then. The casts give both branches the type void.
    oldHome.empty() ? (void)::unsetenv("HOME") : (void)::setenv("HOME", oldHome.c_str(), 1);
    oldConfig.empty() ? (void)::unsetenv("XDG_CONFIG_HOME") : (void)::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    // Once more after the variables have changed, so that later tests do not work with the scratch
    // home.
    Platform::ResetPlatformForTests();
}

TEST_F(FileDialogsTest, SaveJoinsTheChosenFolderWithTheTypedName)
{
    const Path documents = (folder_ / "Documents").ensureDirectory();
    Platform::SetResponderScript("save dialog -> " + Quoted(documents / "Report 1.txt"));
    EXPECT_EQ(ChooseSaveFile(filters_, documents, "Report 1.txt"), documents / "Report 1.txt");
    // The proposed name appears in the question in parentheses.
    EXPECT_NE(LastQuestion().find("(Report 1.txt)"), std::string::npos) << LastQuestion();

    // A reply of the toolbox's kind: the folder as the item, the name beside it.
    FSSpec folderSpec = FSSpec(documents);
    // The selection holds only the folder. The name travels in saveFileName, and PathFromSaveReply
    // has to join the two.
    NavReplyRecord reply{};
    ASSERT_EQ(AECreateList(nullptr, 0, false, &reply.selection), noErr);
    ASSERT_EQ(AEPutPtr(&reply.selection, 0, typeFSS, &folderSpec, sizeof folderSpec), noErr);
    // The name must come back whole, not cut at the buffer's size.
    const std::string longName(1500, 'n'); // past the first 1024-byte buffer
    reply.saveFileName = CFStringCreateWithCString(nullptr, longName.c_str(), kCFStringEncodingUTF8);
    EXPECT_EQ(SaveFileNameFromReply(reply), longName);
    // The field is about to be overwritten, and with it would go the only reference to the first
    // string.
    CFRelease(reply.saveFileName);
    reply.saveFileName = CFStringCreateWithCString(nullptr, "Report 1.txt", kCFStringEncodingUTF8);
    EXPECT_EQ(PathFromSaveReply(reply), documents / "Report 1.txt");
    NavDisposeReply(&reply);
}

TEST_F(FileDialogsTest, OpenOptionsCarryTheFiltersInThePopup)
{
    const FileTypeFilterList filters{FileTypeFilter("All Documents", {"*"}),
                                     FileTypeFilter("Readweaver Projects", MakeFileExtensionSet({"RWP"}))};
    // Zeroed first, so that a field the call leaves alone reads as null or 0.
    NavDialogCreationOptions options{};
    MakeOpenDialogOptions(&options, filters);
    EXPECT_EQ(Platform::StringFromCF(options.clientName), "Readweaver");
    EXPECT_EQ(options.modality, 1u);
    EXPECT_TRUE(options.optionFlags & kNavDontResolveAliases);
    EXPECT_TRUE(options.optionFlags & kNavSelectDefaultLocation);
    EXPECT_FALSE(options.optionFlags & kNavAllowPreviews);
    // Choosing several files is off in the options as they are made here.
    EXPECT_FALSE(options.optionFlags & kNavAllowMultipleFiles);
    // An ASSERT, because the next check reads entry 1. Entries stand in the order of the filters,
    // so a popup index is also an index into the filter list.
    ASSERT_EQ(CFArrayGetCount(options.popupExtension), 2);
    EXPECT_EQ(Platform::StringFromCF(static_cast<CFStringRef>(CFArrayGetValueAtIndex(options.popupExtension, 1))),
              "Readweaver Projects");
    // The array belongs to the caller once the options are filled. The string read from it is only
    // borrowed and is not released.
    CFRelease(options.popupExtension);
}

TEST_F(FileDialogsTest, ThePopupChoosesTheFilterThatListsItems)
{
    // One file for each way of matching: by the project extension, by "All Documents" alone, and
    // with neither an extension nor a type.
    const Path upper = Touch("X.RWP"), reads = Touch("reads.fastq"), bare = Touch("noextension");
    const FileTypeFilterList filters{FileTypeFilter("All Documents", {"*"}),
                                     FileTypeFilter("Readweaver Projects", MakeFileExtensionSet({"RWP"}),
                                                    std::set<OSType>{FOUR_CHAR_CODE("\xA4" "6Pr")})};
    // "popup 1" picks the second entry, counted from 0, before the file is answered. Without it
    // the first filter applies. A file the current filter hides cannot be chosen, so the result is
    // empty. "popup 7" has no filter, and since bare is then accepted, "All Documents" must still
    // be in force.
    const struct {
        const char* name;
        std::string answer;
        Path chosen;
    } cases[] = {
        {"all documents list a fastq file", Quoted(reads), reads},
        {"the project filter lists X.RWP", "popup 1 " + Quoted(upper), upper},
        {"the project filter hides a fastq file", "popup 1 " + Quoted(reads), Path()},
        {"a file without extension or type is hidden", "popup 1 " + Quoted(bare), Path()},
        {"an entry past the filters keeps the first", "popup 7 " + Quoted(bare), bare},
    };
    for (const auto& c : cases) {
        Platform::SetResponderScript("open dialog -> " + c.answer);
        EXPECT_EQ(ChooseFileToOpen(filters, folder_), c.chosen) << c.name;
    }
}

TEST_F(FileDialogsTest, PopupEntriesBeyondTheFiltersChangeNothing)
{
    const FileTypeFilterList filters{FileTypeFilter("All Documents", {"*"}), FileTypeFilter("Text", {"txt"})};
    // The record keeps a pointer to the filters, so the list has to outlive it. The last value is
    // the selected filter, starting with the first.
    OpenDialogClientRecord client{&filters, folder_, 0};
    NavMenuItemSpec entry{};
    NavCBRec record{};
    // The event refers to entry by address: changing entry in the loop changes what the handler
    // receives.
    record.eventData.eventDataParms.param = &entry;
    // The steps share one client, so their order matters. The first selects filter 1, and the next
    // three must leave that 1 standing, which a handler falling back to 0 would not do. The last
    // shows that 0 can still be selected. 0xFFFFFFFF becomes -1 as a signed 32-bit index, so a
    // check against the upper end alone would let it through.
    const struct {
        OSType creator;
        OSType type;
        std::int32_t selected;
    } steps[] = {
        {kNavExtensionCreator, 1, 1},
        {kNavExtensionCreator, 2, 1},            // past the list
        {FOUR_CHAR_CODE("TEXT"), 0, 1},          // a platform entry, not one of ours
        {kNavExtensionCreator, 0xFFFFFFFFu, 1},  // negative as an index
        {kNavExtensionCreator, 0, 0},
    };
    for (const auto& step : steps) {
        entry.menuCreator = step.creator;
        entry.menuType = step.type;
        OpenDialogEventHandler(kNavCBPopupMenuSelect, &record, &client);
        EXPECT_EQ(client.selectedFilter, step.selected) << step.type;
    }
    // Only the browser list is filtered.
    const Path reads = Touch("reads.fastq");
    // The Text filter hides a fastq file in the browser list. The same item under the same filter
    // passes in the favourites.
    client.selectedFilter = 1;
    AEDesc item = AEDesc(reads);
    EXPECT_FALSE(FileTypeFilterCallback(&item, nullptr, &client, kNavFilteringBrowserList));
    EXPECT_TRUE(FileTypeFilterCallback(&item, nullptr, &client, kNavFilteringFavorites));
    AEDisposeDesc(&item);
}

TEST_F(FileDialogsTest, PathsBecomeFileUrlDescriptors)
{
    // The space in the name is there to be escaped: it must arrive as %20 in the URL.
    const Path file = Touch("a b.fasta");
    AEDesc desc = AEDesc(file);
    EXPECT_EQ(desc.descriptorType, typeFileURL);
    // The string is sized from the descriptor, so the data needs no terminating zero.
    std::string url(std::size_t(AEGetDescDataSize(&desc)), '\0');
    ASSERT_EQ(AEGetDescData(&desc, url.data(), Size(url.size())), noErr);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
    EXPECT_NE(url.find("a%20b.fasta"), std::string::npos) << url;
    AEDisposeDesc(&desc);
    // An empty path has no URL, and the conversion reports that by throwing instead of returning
    // an empty descriptor.
    EXPECT_THROW((void)AEDesc(Path()), std::runtime_error);
}

// Rectangles read top, left, bottom, right. The area must be at least 10 high and may not have a
// negative width: from top 40 and left 20, a bottom of 45 is raised to 50 and a right of 10 to 20.
// A larger offer such as 300 by 400 stays as it is.
TEST(CustomAreaTest, NegotiatedOncePerPanelFamily)
{
    const struct {
        Rect offered;
        Rect accepted;
    } rows[] = {
        {{40, 20, 0, 0}, {40, 20, 50, 20}},       // the first offer: zero width, 10 high
        {{40, 20, 45, 10}, {40, 20, 50, 20}},     // too small: raised
        {{40, 20, 300, 400}, {40, 20, 300, 400}}, // larger: taken as offered
        {{40, 20, 300, 400}, {40, 20, 300, 400}},
    };
    // Kept across the rows, as for one dialog that offers its area repeatedly. The last row
    // repeats the third and must get the same answer.
    CustomAreaEdges edges;
    for (const auto& row : rows) {
        Rect area = row.offered;
        NegotiateCustomArea(&area, &edges);
        EXPECT_EQ(area.top, row.accepted.top);
        EXPECT_EQ(area.left, row.accepted.left);
        EXPECT_EQ(area.bottom, row.accepted.bottom);
        EXPECT_EQ(area.right, row.accepted.right);
    }
}

// A window of ours behind a dialog redraws when the dialog reports its update event; dialog
// windows and events of other kinds are left alone.
class CountingWindow : public CWindow {
public:
    CountingWindow(const Rect* bounds, CDirector* director) : CWindow(bounds, true, documentProc, false, true, director) {}
    // Counts instead of drawing: the inherited Update is not called, so the count is the sole
    // trace of an update.
    void Update() override { ++updates; }
    int updates = 0;
};

// A document whose window is the counting one. The pointer is held twice: window_ is the inherited
// member, while window keeps the derived type so that the test can read updates without a cast.
class CountingDocument : public CDocument {
public:
    CountingDocument()
    {
        Rect bounds{60, 60, 200, 300};
        window = new CountingWindow(&bounds, this);
        window_ = window;
    }
    CountingWindow* window;
};

class UpdateEventsTest : public testing::Test, protected RunningApplication {
protected:
    // When the start fails, the ASSERT makes the test body be skipped, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(startApplication()); }
    void TearDown() override { stopApplication(); }
};

TEST_F(UpdateEventsTest, UpdatesOfOurWindowsPassThroughTheDialogs)
{
    // Allocated with new and ended by RequestClose at the end of the test, with no delete here.
    auto* document = new CountingDocument;
    CountingWindow* window = document->window;
    Rect dialogBounds{80, 80, 160, 280};
    // The window pointer -1 places the new window in front of all others, so the document's window
    // lies behind it as it would behind a real dialog.
    WindowPtr dialog = NewWindow(nullptr, &dialogBounds, reinterpret_cast<const unsigned char*>("\x01" "D"), true,
                                 dBoxProc, reinterpret_cast<WindowPtr>(-1), false, 0);
    // NewWindow does not make a dialog window by itself. The kind set here marks it as one,
    // whatever its frame looks like.
    SetWindowKind(dialog, dialogKind);
    EventRecord event{};
    NavCBRec record{};
    // Both handlers get the event through this pointer, so a row has only to change the fields of
    // event.
    record.eventData.eventDataParms.event = &event;
    const FileTypeFilterList filters{FileTypeFilter("All Documents", {"*"})};
    OpenDialogClientRecord client{&filters, Path(), 0};
    // StartFolderEventHandler is given a plain Path as its client data, OpenDialogEventHandler the
    // whole record. The two must not be swapped.
    Path start;
    const struct {
        const char* name;
        EventKind what;
        WindowPtr target;
        int updates;
    } rows[] = {
        {"our window's update", updateEvt, window->GetMacWindow(), 1},
        {"a dialog window's update", updateEvt, dialog, 0},
        {"another kind of event", mouseDown, window->GetMacWindow(), 0},
    };
    for (const auto& row : rows) {
        event.what = row.what;
        // The window travels in the message. The mouseDown row names our window too, so only the
        // kind of event can keep it from being updated.
        event.message = GetWindowEventMessage(row.target);
        window->updates = 0;
        StartFolderEventHandler(kNavCBEvent, &record, &start);
        OpenDialogEventHandler(kNavCBEvent, &record, &client);
        // The same event goes through both handlers, and each updates the window once: 2 for our
        // window's update, 0 for the other rows.
        EXPECT_EQ(window->updates, 2 * row.updates) << row.name;
    }
    DisposeWindow(dialog);
    document->RequestClose(false);
}

} // namespace
