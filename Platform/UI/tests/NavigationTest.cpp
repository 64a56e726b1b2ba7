// File dialogs answered by the responder: open (several files), save (new and existing file),
// cancel, unanswered, and a path that does not exist.
#include "Platform/Files.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Navigation.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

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

    std::vector<std::string> run(NavDialogRef dialog, OSStatus* replyStatus, NavReplyRecord* reply)
    {
        EXPECT_EQ(NavDialogRun(dialog), noErr);
        *replyStatus = NavDialogGetReply(dialog, reply);
        std::vector<std::string> paths;
        long count = 0;
        AECountItems(&reply->selection, &count);
        for (long i = 1; i <= count; ++i) {
            FSSpec spec;
            AEKeyword key;
            DescType type;
            Size size;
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
    Platform::SetResponderScript("save dialog -> " + folder + "/new.rwp\nsave dialog -> " + folder + "/a.fasta\n");
    for (bool existing : {false, true}) {
        NavDialogRef dialog;
        ASSERT_EQ(NavCreatePutFileDialog(nullptr, 0, 0, nullptr, nullptr, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        auto paths = run(dialog, &status, &reply);
        ASSERT_EQ(status, noErr);
        ASSERT_EQ(paths.size(), 1u);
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
    std::string startFolder;
    std::vector<std::string> filtered;
};

void RecordMessage(SInt32 message, NavCBRec* record, void* data)
{
    auto* heard = static_cast<Heard*>(data);
    heard->messages.push_back(message);
    if (message == kNavCBStart && !heard->startFolder.empty()) {
        FSSpec spec{};
        ASSERT_EQ(FSSpecFromPOSIXPath(heard->startFolder, &spec), noErr);
        AEDesc location{};
        ASSERT_EQ(AECreateDesc(typeFSS, &spec, sizeof spec, &location), noErr);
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
    Platform::SetResponderScript("open dialog -> popup 3 " + folder + "/reads.ab1\nopen dialog -> " + folder + "/a.fasta\n");
    for (bool hidden : {false, true}) {
        Heard heard;
        heard.startFolder = folder;
        NavDialogRef dialog;
        ASSERT_EQ(NavCreateGetFileDialog(nullptr, nullptr, RecordMessage, nullptr, HideFasta, &heard, &dialog), noErr);
        NavReplyRecord reply;
        OSStatus status;
        auto paths = run(dialog, &status, &reply);
        EXPECT_EQ(heard.messages.front(), kNavCBStart);
        EXPECT_EQ(heard.messages.back(), kNavCBTerminate);
        EXPECT_NE(Platform::ResponderLog().back().find("[in " + folder + "]"), std::string::npos) << Platform::ResponderLog().back();
        if (!hidden) {
            EXPECT_EQ(status, noErr);
            EXPECT_EQ(heard.popupType, 3u);
            EXPECT_EQ(paths, (std::vector<std::string>{folder + "/reads.ab1"}));
        } else {
            EXPECT_EQ(status, fnfErr) << "a hidden item cannot be chosen";
            EXPECT_TRUE(paths.empty());
            EXPECT_EQ(heard.filtered, (std::vector<std::string>{folder + "/a.fasta"}));
        }
        NavDisposeReply(&reply);
        NavDialogDispose(dialog);
    }
}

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
