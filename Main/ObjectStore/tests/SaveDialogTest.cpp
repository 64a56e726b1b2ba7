// The save dialog in the older reply record, the program's drawing globals, and opening the
// database a save dialog chose.
#include "Main/ObjectStore/UI/DrawingGlobals.h"
#include "Main/ObjectStore/UI/SaveDialog.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabaseAlone.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "NeoTestDatabase.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Scripts the user's answer to the save dialog and checks the reply record that comes back, then
// follows a chosen file into a database that is created and opened there. Replies start out filled
// with a nonzero byte where a test must prove that fields were written or cleared. The fixture
// resets the platform before and after each test, because the responder's script and log are
// shared state. The last test covers the drawing globals, which are a captured copy and not a live
// view.
std::string PathOf(const FSSpec& spec)
{
    // A file about to be created (fnfErr) still has its path.
    std::string path;
    const OSErr error = FSSpecToPOSIXPath(&spec, &path);
    return error == noErr || error == fnfErr ? path : std::string();
}

// A Pascal string of the text (up to 255 bytes).
std::basic_string<unsigned char> Pascal(const std::string& text)
{
    // The length has to fit in the first byte: "Save as:" is stored as 8 followed by its eight
    // characters.
    std::basic_string<unsigned char> out(1, static_cast<unsigned char>(text.size()));
    out.append(text.begin(), text.end());
    return out;
}

bool IsCleared(const StandardFileReply& reply)
{
    // Comparing the whole record at once also catches a field that a test does not name.
    const StandardFileReply zero{};
    return std::memcmp(&reply, &zero, sizeof reply) == 0;
}

class SaveDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        // Gives the replacing cases a file to find. The temporary stream closes at the end of the
        // statement, so the file is complete before the test body runs.
        std::ofstream(fFolder.File("existing.rwp")) << "project";
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // A reply with every byte set, so that clearing shows.
    static StandardFileReply Dirty()
    {
        StandardFileReply reply;
        std::memset(&reply, 0xA5, sizeof reply);
        return reply;
    }

    // Declared before the folder, so the store application exists first and ends last.
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
};

TEST_F(SaveDialogTest, TheChosenFileFillsTheReply)
{
    const struct {
        const char* name;
        std::string answer;    // the user's answer to the save dialog
        bool good;
        bool replacing;
        std::string file;      // the reply's file, as a path ("" for none)
    } cases[] = {
        {"a new file", "save dialog -> " + fFolder.File("new.rwp"), true, false, fFolder.File("new.rwp")},
        {"an existing file", "save dialog -> " + fFolder.File("existing.rwp"), true, true, fFolder.File("existing.rwp")},
        {"cancelled", "save dialog -> cancel", false, false, ""},
        {"unanswered", "", false, false, ""},
        {"a folder that does not exist", "save dialog -> " + fFolder.File("none/new.rwp"), false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script and log of the previous row must go, or an unanswered row could reuse an old
        // answer and front() would show an old dialog.
        Platform::ResetResponder();
        // The unanswered row sets no script at all, which is a different case from an explicit
        // cancel.
        if (!c.answer.empty())
            Platform::SetResponderScript(c.answer);
        StandardFileReply reply = Dirty();
        PutFileDialog(Pascal("Save the project as:").c_str(), Pascal("Untitled").c_str(), &reply);
        EXPECT_EQ(bool(reply.sfGood), c.good);
        EXPECT_EQ(bool(reply.sfReplacing), c.replacing);
        EXPECT_EQ(OSType(reply.sfType), 0u);
        EXPECT_EQ(reply.sfFlags, 0);
        EXPECT_EQ(reply.sfIsFolder, 0);
        EXPECT_EQ(reply.sfIsVolume, 0);
        EXPECT_EQ(SInt32(reply.sfReserved1), 0);
        EXPECT_EQ(reply.sfReserved2, 0);
        // Without a chosen file the entire reply must be zero, not just sfGood.
        if (c.file.empty())
            EXPECT_TRUE(IsCleared(reply));
        else
            EXPECT_EQ(PathOf(reply.sfFile), c.file);
        // Stops here when nothing was logged, since front() needs an entry. Each row must show the
        // dialog, the cancelled and unanswered ones included.
        ASSERT_FALSE(Platform::ResponderLog().empty());
        EXPECT_NE(Platform::ResponderLog().front().find("save dialog: Save the project as: (Untitled)"), std::string::npos)
            << Platform::ResponderLog().front();
    }
}

TEST_F(SaveDialogTest, ALongDefaultNameIsOfferedCutTo31Characters)
{
    const std::string forty = "Assembly of the forty character name.rwp";
    // Guards the sample itself: the name must be longer than 31 characters for the cut to show.
    ASSERT_EQ(forty.size(), 40u);
    Platform::SetResponderScript("save dialog -> cancel");
    StandardFileReply reply = Dirty();
    PutFileDialog(Pascal("Save as:").c_str(), Pascal(forty).c_str(), &reply);
    EXPECT_TRUE(IsCleared(reply));
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    // The closing parenthesis directly after "Assembly of the forty character" proves the cut; a
    // longer name would have more text before it.
    EXPECT_NE(Platform::ResponderLog()[0].find("(" + forty.substr(0, 31) + ")"), std::string::npos)
        << Platform::ResponderLog()[0];

    // Without a reply there is nothing to answer into: no dialog is shown.
    Platform::ResetResponder();
    PutFileDialog(Pascal("Save as:").c_str(), Pascal(forty).c_str(), nullptr);
    EXPECT_TRUE(Platform::ResponderLog().empty());
}

TEST_F(SaveDialogTest, ANavigationReplyIsCopiedIntoTheOlderRecord)
{
    FSSpec chosen{};
    ASSERT_EQ(FSSpecFromPOSIXPath(fFolder.File("existing.rwp"), &chosen), noErr);
    const char text[] = "not a file";
    const struct {
        const char* name;
        bool valid;
        bool replacing;
        ScriptCode script;
        int items;        // 0 none, 1 the file, 2 a text item
        bool fileFilled;
    } cases[] = {
        {"valid, with the file", true, true, smRoman, 1, true},
        {"valid, empty selection", true, false, 3, 0, false},
        {"valid, an item that is not a file", true, false, smRoman, 2, false},
        {"not valid, file ignored", false, true, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavReplyRecord navReply{};
        // The selection starts as an empty list, which is all the row without items needs.
        ASSERT_EQ(AECreateList(nullptr, 0, false, &navReply.selection), noErr);
        // Index 0 appends to the list.
        if (c.items == 1)
            AEPutPtr(&navReply.selection, 0, typeFSS, &chosen, sizeof chosen);
        else if (c.items == 2)
            AEPutPtr(&navReply.selection, 0, typeChar, text, sizeof text - 1);
        navReply.validRecord = c.valid;
        navReply.replacing = c.replacing;
        navReply.keyScript = c.script;
        StandardFileReply reply = Dirty();
        FillSaveReply(&navReply, &reply);
        EXPECT_EQ(bool(reply.sfGood), c.valid);
        // Replacing and script are copied even from a record that is not valid, as the last row
        // shows.
        EXPECT_EQ(bool(reply.sfReplacing), c.replacing);
        EXPECT_EQ(reply.sfScript, c.script);
        EXPECT_EQ(OSType(reply.sfType), 0u);
        EXPECT_EQ(SInt32(reply.sfReserved1), 0);
        // The file is filled in only when the record is valid and its selection holds a file;
        // otherwise the field must be all zero, with none of Dirty's bytes left.
        if (c.fileFilled) {
            EXPECT_EQ(PathOf(reply.sfFile), fFolder.File("existing.rwp"));
        } else {
            const FSSpec none{};
            EXPECT_EQ(std::memcmp(&reply.sfFile, &none, sizeof none), 0);
        }
        // Releases the selection list made at the top of the loop, once per row.
        NavDisposeReply(&navReply);
    }
    StandardFileReply reply = Dirty();
    ClearSaveReply(&reply);
    EXPECT_TRUE(IsCleared(reply));
}

// The database opens the file the dialog chose, in the folder chosen (not a file of that name in
// the default folder); a reply naming no file is refused.
TEST_F(SaveDialogTest, ADatabaseOpensTheFileASaveDialogChose)
{
    const std::string path = fFolder.File("chosen.rwp");
    Platform::SetResponderScript("save dialog -> " + path);
    StandardFileReply reply{};
    PutFileDialog(Pascal("Save the project as:").c_str(), Pascal("Untitled").c_str(), &reply);
    // The rest of the test depends on a chosen file, so a refused reply ends it here.
    ASSERT_TRUE(reply.sfGood);
    {
        // The inner block ends the database before the file is looked up on disk.
        CNeoDatabaseAlone database(0xA4365072, 0xA447454C);
        database.OpenFromReply(reply);
        EXPECT_EQ(database.GetPath(), path);
        // OpenFromReply has only settled the path so far; the file is created and the database
        // given its ID before Open is called.
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
    }
    FSSpec created{};
    // noErr means that the file now exists; a path with nothing there would give fnfErr.
    EXPECT_EQ(FSSpecFromPOSIXPath(path, &created), noErr);

    StandardFileReply cancelled{};
    CNeoDatabaseAlone database;
    EXPECT_THROW(database.OpenFromReply(cancelled), CException);
}

TEST_F(SaveDialogTest, DrawingGlobalsAreCopiedFromThePlatform)
{
    SetQDGlobalsRandomSeed(0x1234567);
    // Takes the copy, so the seed has to be set before this call.
    CaptureDrawingGlobals();
    const DrawingGlobals& globals = GetDrawingGlobals();
    EXPECT_EQ(globals.randomSeed, 0x1234567);
    const struct {
        const char* name;
        const Pattern& captured;
        Pattern* (*platform)(Pattern*);
    } patterns[] = {
        {"dark gray", globals.darkGray, &GetQDGlobalsDarkGray}, {"light gray", globals.lightGray, &GetQDGlobalsLightGray},
        {"gray", globals.gray, &GetQDGlobalsGray},              {"black", globals.black, &GetQDGlobalsBlack},
        {"white", globals.white, &GetQDGlobalsWhite},
    };
    for (const auto& p : patterns) {
        // Starts from zero, so the comparison uses only what the platform call fills in.
        Pattern expected{};
        p.platform(&expected);
        EXPECT_EQ(std::memcmp(&p.captured, &expected, sizeof expected), 0) << p.name;
    }
    // Two different patterns must differ, which rules out a match where every pattern was left
    // blank.
    EXPECT_NE(std::memcmp(&globals.gray, &globals.black, sizeof(Pattern)), 0);
    Cursor arrow{};
    GetQDGlobalsArrow(&arrow);
    EXPECT_EQ(std::memcmp(&globals.arrow, &arrow, sizeof arrow), 0);
    EXPECT_NE(globals.arrow.data[1], 0) << "the arrow has an image";
    // Shown, it is the arrow (cursor 0).
    SetCursor(&globals.arrow);
    EXPECT_EQ(Platform::CurrentCursorId(), 0);
    // A later change of the platform's seed is not the program's until captured again.
    SetQDGlobalsRandomSeed(99);
    EXPECT_EQ(GetDrawingGlobals().randomSeed, 0x1234567);
}

}  // namespace
