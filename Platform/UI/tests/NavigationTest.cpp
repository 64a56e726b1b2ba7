// File dialogs answered by the responder: open (several files), save (new and existing file),
// cancel, unanswered, and a path that does not exist.
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Navigation.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh folder with two files, one with a space in its name, and a responder that
// answers the dialogs from a script in place of a person.
class FileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        char pattern[] = "/tmp/rw-nav-XXXXXX";
        folder = ::mkdtemp(pattern);
        std::ofstream(folder + "/a.fasta") << ">a\nACGT\n";
        std::ofstream(folder + "/b c.fasta") << ">b\nTTTT\n";
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + folder + "'").c_str());
        Platform::ResetPlatformForTests();
    }

    // Runs the dialog and turns the reply's selection into POSIX paths. The caller still has to
    // dispose of the reply and the dialog. The checks are EXPECT because googletest's ASSERT needs
    // a function that returns void.
    std::vector<std::string> run(NavDialogRef dialog, OSStatus* replyStatus, NavReplyRecord* reply)
    {
        // Running succeeds even when the dialog is cancelled; the outcome is in the status of the
        // reply.
        EXPECT_EQ(NavDialogRun(dialog), noErr);
        *replyStatus = NavDialogGetReply(dialog, reply);
        std::vector<std::string> paths;
        long count = 0;
        AECountItems(&reply->selection, &count);
        // List items are numbered from 1. With nothing selected count is 0, so a cancelled dialog
        // gives no paths.
        for (long i = 1; i <= count; ++i) {
            FSSpec spec;
            AEKeyword key;
            DescType type;
            Size size;
            // typeFSS serves saves as well, because an FSSpec can name a file that does not exist
            // yet, which an FSRef cannot.
            EXPECT_EQ(AEGetNthPtr(&reply->selection, i, typeFSS, &key, &type, &spec, sizeof spec, &size), noErr);
            std::string path;
            FSSpecToPOSIXPath(&spec, &path);
            paths.push_back(path);
        }
        return paths;
    }

    std::string folder;
};

TEST_F(FileDialogs, OpenSeveralFilesIncludingOneWithASpace)
{
    // An open dialog's answer may hold several paths separated by spaces, so the path with a space
    // in it needs quotes to stay whole.
    Platform::SetResponderScript("open dialog -> " + folder + "/a.fasta \"" + folder + "/b c.fasta\"");
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags |= kNavAllowMultipleFiles;
    options.message = Platform::CreateCFString("Choose reads");
    NavDialogRef dialog;
    ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
    NavReplyRecord reply;
    OSStatus status;
    auto paths = run(dialog, &status, &reply);
    EXPECT_EQ(status, noErr);
    EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionOpen);
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/a.fasta", folder + "/b c.fasta"}));
    EXPECT_NE(Platform::ResponderLog().at(0).find("open dialog: Choose reads"), std::string::npos);
    AEDesc ref;
    EXPECT_EQ(AEGetNthDesc(&reply.selection, 1, typeFSRef, nullptr, &ref), noErr) << "an existing file has a reference";
    AEDisposeDesc(&ref);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    CFRelease(options.message);
}

TEST_F(FileDialogs, SaveNewAndExistingFiles)
{
    // Two lines for two dialogs: each run uses up the next answer, first the new file and then the
    // one that SetUp wrote.
    Platform::SetResponderScript("save dialog -> " + folder + "/new.rwp\nsave dialog -> " + folder + "/a.fasta\n");
    for (bool existing : {false, true}) {
        NavDialogRef dialog;
        ASSERT_EQ(NavCreatePutFileDialog(nullptr, 0, 0, nullptr, nullptr, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        auto paths = run(dialog, &status, &reply);
        ASSERT_EQ(status, noErr);
        ASSERT_EQ(paths.size(), 1u);
        // The flag depends on what is on disk: a.fasta is there and new.rwp is not. The save name
        // is the last part of the path.
        EXPECT_EQ(bool(reply.replacing), existing);
        EXPECT_EQ(Platform::StringFromCF(reply.saveFileName), existing ? "a.fasta" : "new.rwp");
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}

// A save dialog names one file. With the default options (which allow several files) an unquoted
// answer holding a space was split into two paths: the reply carried both, named the second, and
// leaked the save name made for the first (seen by LeakSanitizer in the CMF export's tests).
TEST_F(FileDialogs, SaveAnswerWithASpaceIsOneFile)
{
    struct Row {
        std::string answer, path, name;
        bool replacing;
    };
    // The first two rows give one path without and with quotes and must come out the same. The
    // third shows that an existing file is still recognised when its unquoted name holds a space.
    const std::vector<Row> rows = {
        {folder + "/My notes.txt", folder + "/My notes.txt", "My notes.txt", false},
        {"\"" + folder + "/My notes.txt\"", folder + "/My notes.txt", "My notes.txt", false},
        {folder + "/b c.fasta", folder + "/b c.fasta", "b c.fasta", true},
        {folder + "/new.rwp", folder + "/new.rwp", "new.rwp", false},
    };
    for (const Row& row : rows) {
        Platform::SetResponderScript("save dialog -> " + row.answer + "\n");
        NavDialogCreationOptions options;
        NavGetDefaultDialogCreationOptions(&options);
        // The rows mean something only with this flag on, since it is the flag under which an
        // answer may hold several paths.
        ASSERT_TRUE(options.optionFlags & kNavAllowMultipleFiles);
        NavDialogRef dialog;
        ASSERT_EQ(NavCreatePutFileDialog(&options, 0, 0, nullptr, nullptr, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        const auto paths = run(dialog, &status, &reply);
        EXPECT_EQ(status, noErr) << row.answer;
        EXPECT_EQ(paths, std::vector<std::string>{row.path}) << row.answer;
        EXPECT_EQ(Platform::StringFromCF(reply.saveFileName), row.name) << row.answer;
        EXPECT_EQ(bool(reply.replacing), row.replacing) << row.answer;
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}

TEST_F(FileDialogs, CancelUnansweredAndMissingFiles)
{
    // A dialog without an answer counts as cancelled, so the first two cases share one status and
    // only the log tells them apart. A path that is not there gives fnfErr.
    struct Case {
        const char* name;
        std::string script;
        OSStatus status;
        const char* logged;
    } const cases[] = {
        {"cancelled", "open dialog -> cancel", userCanceledErr, "-> cancel"},
        {"unanswered", "", userCanceledErr, "-> unanswered (cancel)"},
        {"missing", "open dialog -> " + folder + "/none.fasta", fnfErr, "none.fasta"},
    };
    for (const Case& c : cases) {
        Platform::ResetResponder();
        Platform::SetResponderScript(c.script);
        NavDialogRef dialog;
        ASSERT_EQ(NavCreateGetFileDialog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        auto paths = run(dialog, &status, &reply);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_FALSE(reply.validRecord) << c.name;
        EXPECT_TRUE(paths.empty()) << c.name;
        EXPECT_NE(Platform::ResponderLog().back().find(c.logged), std::string::npos) << c.name << ": " << Platform::ResponderLog().back();
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}

// The callbacks: the start message comes before the question (so the dialog can be moved to its
// folder), a "popup <n>" answer reaches the event callback as entry n of the popup extension, and
// an item that the filter hides cannot be chosen.
struct Heard {
    std::vector<SInt32> messages;
    OSType popupType = 0;
    // Where the start callback moves the dialog; left empty, the dialog stays where it is.
    std::string startFolder;
    std::vector<std::string> filtered;
};

// The event callback; data is the Heard given when the dialog was made. Besides recording, it acts
// on two messages: it moves the dialog at the start and notes the popup entry that was chosen.
void RecordMessage(SInt32 message, NavCBRec* record, void* data)
{
    auto* heard = static_cast<Heard*>(data);
    heard->messages.push_back(message);
    if (message == kNavCBStart && !heard->startFolder.empty()) {
        FSSpec spec{};
        ASSERT_EQ(FSSpecFromPOSIXPath(heard->startFolder, &spec), noErr);
        AEDesc location{};
        ASSERT_EQ(AECreateDesc(typeFSS, &spec, sizeof spec, &location), noErr);
        // The record's context stands for the dialog in NavCustomControl, so the callback can
        // steer it without the test's NavDialogRef.
        EXPECT_EQ(NavCustomControl(record->context, kNavCtlSetLocation, &location), noErr);
        AEDisposeDesc(&location);
    }
    if (message == kNavCBPopupMenuSelect) {
        auto* entry = static_cast<NavMenuItemSpec*>(record->eventData.eventDataParms.param);
        const OSType creator = entry->menuCreator; // packed: read the value before comparing
        EXPECT_EQ(creator, kNavExtensionCreator);
        heard->popupType = entry->menuType;
    }
}

// The filter callback: true lists the item and false hides it. It records each path it is asked
// about, so a test can see that the filter was consulted and not just that the choice failed.
Boolean HideFasta(AEDesc* item, void*, void* data, SInt16 mode)
{
    EXPECT_EQ(mode, kNavFilteringBrowserList);
    std::string path;
    FSSpec spec{};
    EXPECT_EQ(AEGetDescData(item, &spec, sizeof spec), noErr);
    FSSpecToPOSIXPath(&spec, &path);
    static_cast<Heard*>(data)->filtered.push_back(path);
    return path.find(".fasta") == std::string::npos;
}

TEST_F(FileDialogs, CallbacksHearStartPopupAndFilter)
{
    std::ofstream(folder + "/reads.ab1") << "ABIF";
    // The first answer picks popup entry 3 and a file the filter lists; the second names a file it
    // hides. The loop runs one dialog for each.
    Platform::SetResponderScript("open dialog -> popup 3 " + folder + "/reads.ab1\nopen dialog -> " + folder + "/a.fasta\n");
    for (bool hidden : {false, true}) {
        Heard heard;
        heard.startFolder = folder;
        NavDialogRef dialog;
        ASSERT_EQ(NavCreateGetFileDialog(nullptr, nullptr, RecordMessage, nullptr, HideFasta, &heard, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        auto paths = run(dialog, &status, &reply);
        // The custom area is negotiated first; the start message comes before anything else.
        heard.messages.erase(heard.messages.begin(),
                             std::find_if(heard.messages.begin(), heard.messages.end(), [](SInt32 m) { return m != kNavCBCustomize; }));
        // The erase above drops the leading kNavCBCustomize messages. If nothing else had arrived
        // the vector would be empty, and front() and back() must not be called on it.
        ASSERT_FALSE(heard.messages.empty());
        EXPECT_EQ(heard.messages.front(), kNavCBStart);
        EXPECT_EQ(heard.messages.back(), kNavCBTerminate);
        // The folder in the log shows that the location set by the start callback was in force
        // when the question was asked.
        EXPECT_NE(Platform::ResponderLog().back().find("[in " + folder + "]"), std::string::npos) << Platform::ResponderLog().back();
        if (!hidden) {
            EXPECT_EQ(status, noErr);
            EXPECT_EQ(heard.popupType, 3u);
            EXPECT_EQ(paths, (std::vector<std::string>{folder + "/reads.ab1"}));
        } else {
            EXPECT_EQ(status, fnfErr) << "a hidden item cannot be chosen";
            EXPECT_TRUE(paths.empty());
            // The dialog reports fnfErr although the file is on disk; the recorded path shows that
            // the filter was asked about it.
            EXPECT_EQ(heard.filtered, (std::vector<std::string>{folder + "/a.fasta"}));
        }
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}

// Sets the location from outside a callback, before the dialog runs. The URL ends in a slash and
// the folder in the log does not.
TEST_F(FileDialogs, LocationsFromFileUrls)
{
    NavDialogRef dialog;
    ASSERT_EQ(NavCreateChooseFolderDialog(nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
    const std::string url = "file://" + folder + "/";
    AEDesc location{};
    ASSERT_EQ(AECreateDesc(typeFileURL, url.data(), Size(url.size()), &location), noErr);
    EXPECT_EQ(NavCustomControl(dialog, kNavCtlSetLocation, &location), noErr);
    AEDisposeDesc(&location);
    EXPECT_EQ(NavCustomControl(dialog, kNavCtlSetLocation, nullptr), paramErr);
    Platform::SetResponderScript("choose folder -> cancel");
    EXPECT_EQ(NavDialogRun(dialog), noErr);
    EXPECT_NE(Platform::ResponderLog().back().find("[in " + folder + "]"), std::string::npos) << Platform::ResponderLog().back();
    NavDialogDispose(dialog);
}

}  // namespace

namespace {

// A 'DITL' in its resource form: per item 4 reserved bytes, the rectangle, the type and the data.
struct DitlItem {
    Rect rect;
    UInt8 type;
    std::string text;
};

// Builds the list in big-endian order, as it would be in a resource file. The caller owns the
// handle and disposes of it.
Handle MakeItemList(const std::vector<DitlItem>& items)
{
    std::string bytes;
    auto put16 = [&](int v) {
        bytes.push_back(char((v >> 8) & 0xFF));
        bytes.push_back(char(v & 0xFF));
    };
    // The list stores its count less one: 3 items give 2, and an empty list gives -1, stored as
    // 0xFFFF.
    put16(int(items.size()) - 1);
    for (const DitlItem& item : items) {
        bytes.append(4, '\0');
        put16(item.rect.top);
        put16(item.rect.left);
        put16(item.rect.bottom);
        put16(item.rect.right);
        bytes.push_back(char(item.type));
        bytes.push_back(char(item.text.size()));
        bytes += item.text;
        // Each record must end at an even offset. An item takes 14 bytes plus its text, so
        // "Options" with 7 makes 21 and needs a pad byte, while "A note" with 6 makes 20 and needs
        // none.
        if (bytes.size() % 2)
            bytes.push_back('\0');
    }
    Handle handle = NewHandle(Size(bytes.size()));
    std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// What a client of the custom area sees: the offers it was made, the window, the check box it
// found under the root, and what its clicks did.
struct CustomClient {
    Handle itemList = nullptr;
    std::vector<Rect> offers;
    Rect wanted{0, 0, 0, 0};
    WindowPtr window = nullptr;
    ControlHandle checkBox = nullptr;
    // Presses that were also released inside the control; a press that hits no control is not
    // counted.
    int completedClicks = 0;
    std::vector<SInt16> checkValues;
    bool windowShownAtStart = false;
};

// Plays a client's whole part: it settles the area's size, fills the area at the start, handles
// the clicks itself and reads the check box at the end, while the controls still exist.
void CustomAreaClient(SInt32 message, NavCBRec* record, void* data)
{
    auto* client = static_cast<CustomClient*>(data);
    if (message == kNavCBCustomize) {
        client->offers.push_back(record->customRect);
        // Ask for a 30-pixel strip the first time, then take whatever comes.
        if (client->offers.size() == 1) {
            // This asks for width 0 and height 30. Later offers are left unchanged, which accepts
            // them; altering the rectangle every time would keep the negotiation going.
            record->customRect.right = record->customRect.left;
            record->customRect.bottom = SInt16(record->customRect.top + 30);
        }
    } else if (message == kNavCBStart) {
        client->window = record->window;
        ASSERT_NE(record->window, nullptr);
        EXPECT_FALSE(IsWindowVisible(record->window)) << "nothing to show before the area holds items";
        ASSERT_EQ(NavCustomControl(record->context, kNavCtlAddControlList, client->itemList), noErr);
        client->windowShownAtStart = IsWindowVisible(record->window);
        // The way down the hierarchy is the root, the custom area as its first child, then the
        // first item of the list, with indexes from 1. The count of 3 includes the static text.
        ControlHandle root = nullptr, area = nullptr;
        ASSERT_EQ(GetRootControl(record->window, &root), noErr);
        ASSERT_EQ(GetIndexedSubControl(root, 1, &area), noErr);
        ASSERT_EQ(GetIndexedSubControl(area, 1, &client->checkBox), noErr);
        UInt16 count = 0;
        EXPECT_EQ(CountSubControls(area, &count), noErr);
        EXPECT_EQ(count, 3);
    } else if (message == kNavCBEvent) {
        const EventRecord* event = record->eventData.eventDataParms.event;
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->what, mouseDown);
        // GlobalToLocal converts for the current port, so the dialog's port is set just for the
        // conversion and the earlier one is put back straight after.
        GrafPtr saved;
        GetPort(&saved);
        SetPort(GetWindowPort(record->window));
        Point where = event->where;
        GlobalToLocal(&where);
        SetPort(saved);
        ControlHandle hit = nullptr;
        // Both calls return 0 for nothing: FindControl when it finds no control, TrackControl when
        // the button is released outside. The order matters, because TrackControl needs the
        // control that FindControl put in hit.
        if (FindControl(where, record->window, &hit) && TrackControl(hit, where, nullptr)) {
            ++client->completedClicks;
            // Tracking alone does not change a check box. The client sets the value, so a second
            // click brings it back to 0.
            if (hit == client->checkBox)
                SetControlValue(hit, GetControlValue(hit) ? 0 : 1);
        }
    } else if (message == kNavCBTerminate && client->checkBox) {
        client->checkValues.push_back(GetControlValue(client->checkBox));
    }
}

} // namespace

// The custom area: negotiated before the start, filled from a 'DITL' under the window's root, its
// items pressed by "click <n>" answers, and gone with the window once the dialog ends.
TEST_F(FileDialogs, CustomAreaItemsAreNegotiatedFilledAndClicked)
{
    struct Case {
        const char* name;
        std::string answer;
        int clicks;
        SInt16 checkValue;
    };
    // clicks counts presses on either control, while checkValue follows the box alone. Two presses
    // on the box take it from 0 to 1 and back to 0, with 2 clicks; the button makes 1 click and
    // leaves the box at 0.
    const std::vector<Case> cases = {
        {"untouched", "choose folder -> " + folder, 0, 0},
        {"box clicked once", "choose folder -> click 1 " + folder, 1, 1},
        {"box clicked twice around a popup", "choose folder -> click 1 popup 2 click 1 " + folder, 2, 0},
        {"the button does not touch the box", "choose folder -> click 2 " + folder, 1, 0},
        {"the static text takes no click", "choose folder -> click 3 " + folder, 0, 0},
        {"no such item", "choose folder -> click 9 " + folder, 0, 0},
        {"cancelled after a click", "choose folder -> click 1 cancel", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        Platform::SetResponderScript(c.answer);
        CustomClient client;
        // ctrlItem plus chkCtrl or btnCtrl gives the kind of control. A "click <n>" answer counts
        // positions in this list from 1: the box, the button, the text.
        client.itemList = MakeItemList({{Rect{4, 0, 22, 200}, UInt8(ctrlItem + chkCtrl), "Include subfolders"},
                                        {Rect{4, 220, 24, 300}, UInt8(ctrlItem + btnCtrl), "Options…"},
                                        {Rect{28, 0, 44, 300}, statText, "A note"}});
        NavDialogRef dialog;
        ASSERT_EQ(NavCreateChooseFolderDialog(nullptr, CustomAreaClient, nullptr, &client, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        run(dialog, &status, &reply);
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
        DisposeHandle(client.itemList);

        // There must be two offers at least: the dialog's first proposal and the one that answers
        // the client's request.
        ASSERT_GE(client.offers.size(), 2u);
        EXPECT_EQ(client.offers.front().right, 0);
        EXPECT_EQ(client.offers.front().bottom, 0);
        const Rect settled = client.offers.back();
        EXPECT_EQ(settled.bottom - settled.top, 30) << "the height asked for is given";
        EXPECT_GE(settled.right - settled.left, 300) << "the area is as wide as the dialog";
        EXPECT_TRUE(client.windowShownAtStart);
        EXPECT_EQ(client.completedClicks, c.clicks);
        // A vector of exactly one value also proves that the terminate message came once, after a
        // cancel too.
        EXPECT_EQ(client.checkValues, std::vector<SInt16>{c.checkValue});
        EXPECT_EQ(FrontWindow(), nullptr) << "the dialog's window is gone";
        EXPECT_FALSE(Platform::IsLiveWindow(client.window));
        // A click is a press and a release. A release still in the queue would reach whatever
        // reads events next.
        EXPECT_FALSE(EventAvail(mUpMask, nullptr)) << "no release is left behind";
        if (std::string(c.name) == "no such item") {
            EXPECT_NE(Platform::ResponderLog().front().find("no item 9"), std::string::npos) << Platform::ResponderLog().front();
        }
    }
}

// Controls made by the client itself join the area too; a dialog without an event callback has
// no window, so there is nothing to add to.
TEST_F(FileDialogs, CustomAreaTakesSingleControlsOnlyFromItsWindow)
{
    struct Adder {
        // 1 is neither noErr nor paramErr, so the checks below fail if the start message never
        // came.
        OSStatus own = 1, foreign = 1;
        WindowPtr other = nullptr;
    } adder;
    const Rect bounds{50, 50, 150, 250};
    adder.other = NewCWindow(nullptr, &bounds, reinterpret_cast<ConstStr255Param>("\x05Other"), true, documentProc, reinterpret_cast<WindowPtr>(-1), false, 0);
    auto handler = [](SInt32 message, NavCBRec* record, void* data) {
        auto* a = static_cast<Adder*>(data);
        if (message != kNavCBStart)
            return;
        const Rect r{record->customRect.top, record->customRect.left, SInt16(record->customRect.top + 20), SInt16(record->customRect.left + 80)};
        ControlHandle mine = NewControl(record->window, &r, reinterpret_cast<ConstStr255Param>("\x04Mine"), true, 0, 0, 1, pushButProc, 0);
        ControlHandle theirs = NewControl(a->other, &r, reinterpret_cast<ConstStr255Param>("\x06Theirs"), true, 0, 0, 1, pushButProc, 0);
        a->own = NavCustomControl(record->context, kNavCtlAddControl, mine);
        a->foreign = NavCustomControl(record->context, kNavCtlAddControl, theirs);
        // The refused control still belongs to the caller, who disposes of it. The accepted one is
        // left to the dialog's window.
        DisposeControl(theirs);
    };
    Platform::SetResponderScript("save dialog -> click 1 " + folder + "/x.txt");
    NavDialogRef dialog;
    ASSERT_EQ(NavCreatePutFileDialog(nullptr, 0, 0, handler, &adder, &dialog), noErr);
    EXPECT_EQ(NavDialogRun(dialog), noErr);
    NavDialogDispose(dialog);
    EXPECT_EQ(adder.own, noErr);
    EXPECT_EQ(adder.foreign, paramErr);
    EXPECT_EQ(FrontWindow(), adder.other);
    DisposeWindow(adder.other);

    ASSERT_EQ(NavCreatePutFileDialog(nullptr, 0, 0, nullptr, nullptr, &dialog), noErr);
    Handle list = MakeItemList({{Rect{0, 0, 20, 80}, UInt8(ctrlItem + btnCtrl), "OK"}});
    EXPECT_EQ(NavCustomControl(dialog, kNavCtlAddControlList, list), paramErr);
    DisposeHandle(list);
    NavDialogDispose(dialog);
}

namespace {

// What the window system's dialog was given, and what it did with it: the host below stands in for
// the on-screen level, which shows the caller's types, filter and items and hands their use back.
struct HostSaw {
    // Copied before the item is pressed, so the values in it are those from before the click.
    Platform::HostQuestion question;
    std::vector<bool> listed;
    std::vector<std::vector<int>> valuesAfterPresses;
    std::vector<std::string> paths;
    std::string answer;
};
// Global because the host answerer is a plain function without a data pointer. Each test that uses
// it assigns a fresh HostSaw first.
HostSaw gHostSaw;

// Acts while the dialog is open: asks the filter about each path, picks type entry 2, presses the
// first item, then answers in the form a script would use. Each of the question's functions may be
// absent and is tested before use; without a filter every path counts as listed.
std::optional<std::string> CallersPartHost(const Platform::HostQuestion& question)
{
    gHostSaw.question = question;
    for (const std::string& path : gHostSaw.paths)
        gHostSaw.listed.push_back(question.lists ? question.lists(path) : true);
    if (question.chooseFileType)
        question.chooseFileType(2);
    // Items are counted from 0 here, whereas a script's "click 1" means the same first item.
    if (question.pressItem && !question.items.empty())
        gHostSaw.valuesAfterPresses.push_back(question.pressItem(0));
    return gHostSaw.answer;
}

// kCFTypeArrayCallBacks makes the array retain its strings, so releasing each one after the append
// leaves the array as its owner. The caller releases the array.
CFArrayRef Entries(std::initializer_list<const char*> names)
{
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const char* name : names) {
        CFStringRef text = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
        CFArrayAppendValue(array, text);
        CFRelease(text);
    }
    return array;
}

} // namespace

// Asked of the window system, an open dialog carries the caller's type entries and filter: the
// entry the person picks reaches the caller as its popup entry, and the browser lists what the
// caller's filter lists.
TEST_F(FileDialogs, TheHostsDialogCarriesTheCallersTypesAndFilter)
{
    std::ofstream(folder + "/reads.ab1") << "ABIF";
    gHostSaw = HostSaw{};
    gHostSaw.paths = {folder + "/a.fasta", folder + "/reads.ab1"};
    gHostSaw.answer = "\"" + folder + "/reads.ab1\"";
    Platform::SetHostAnswerer(CallersPartHost);
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    options.popupExtension = Entries({"Traces", "-", "All Documents"});
    Heard heard;
    NavDialogRef dialog;
    ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, RecordMessage, nullptr, HideFasta, &heard, &dialog), noErr);
    NavReplyRecord reply;
    OSStatus status;
    auto paths = run(dialog, &status, &reply);
    // Taken out as soon as the dialog has run, so that this host does not answer the dialogs of
    // later tests.
    Platform::SetHostAnswerer(nullptr);
    CFRelease(options.popupExtension);
    EXPECT_EQ(gHostSaw.question.fileTypes, (std::vector<std::string>{"Traces", "-", "All Documents"}));
    EXPECT_EQ(heard.popupType, 2u) << "the entry picked in the host's list";
    EXPECT_EQ(gHostSaw.listed, (std::vector<bool>{false, true})) << "the caller's filter hides the FASTA file";
    EXPECT_TRUE(gHostSaw.question.items.empty()) << "no custom area";
    EXPECT_EQ(status, noErr);
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/reads.ab1"}));
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
}

// The custom area's items shown by the host: a press there is the caller's click, and the host
// shows the values the caller leaves.
TEST_F(FileDialogs, TheHostsDialogCarriesTheCustomAreaAndItsClicks)
{
    gHostSaw = HostSaw{};
    gHostSaw.answer = "\"" + folder + "\"";
    Platform::SetHostAnswerer(CallersPartHost);
    CustomClient client;
    client.itemList = MakeItemList({{Rect{4, 0, 22, 200}, UInt8(ctrlItem + chkCtrl), "Include subfolders"},
                                    {Rect{4, 220, 24, 300}, UInt8(ctrlItem + btnCtrl), "Options"},
                                    {Rect{28, 0, 44, 300}, statText, "A note"}});
    NavDialogRef dialog;
    ASSERT_EQ(NavCreateChooseFolderDialog(nullptr, CustomAreaClient, nullptr, &client, &dialog), noErr);
    NavReplyRecord reply;
    OSStatus status;
    auto paths = run(dialog, &status, &reply);
    Platform::SetHostAnswerer(nullptr);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    DisposeHandle(client.itemList);

    using Kind = Platform::HostQuestion::Item::Kind;
    ASSERT_EQ(gHostSaw.question.items.size(), 3u);
    EXPECT_EQ(gHostSaw.question.items[0].kind, Kind::CheckBox);
    EXPECT_EQ(gHostSaw.question.items[0].title, "Include subfolders");
    EXPECT_EQ(gHostSaw.question.items[0].value, 0);
    EXPECT_EQ(gHostSaw.question.items[1].kind, Kind::Button);
    EXPECT_EQ(gHostSaw.question.items[1].title, "Options");
    EXPECT_EQ(gHostSaw.question.items[2].kind, Kind::Text);
    // One press gives one row holding the values of all three items: 1 for the box that the client
    // ticked, 0 for the button and the text.
    EXPECT_EQ(gHostSaw.valuesAfterPresses, (std::vector<std::vector<int>>{{1, 0, 0}})) << "the caller ticked its box";
    EXPECT_EQ(client.completedClicks, 1);
    EXPECT_EQ(client.checkValues, std::vector<SInt16>{1});
    EXPECT_EQ(status, noErr);
    EXPECT_EQ(paths, (std::vector<std::string>{folder}));
}
