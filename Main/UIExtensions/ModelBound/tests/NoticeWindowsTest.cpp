// The user notice window (one window for every message, the length limit with its one warning,
// scrolling to the end, saving its text without ever losing the file it replaces) and the tutorial
// window with its title line.
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives the user notice window and the tutorial window inside a running application, through the
// free functions that make the documents on demand and the globals gUserNoticeDoc and gTutorialDoc
// that hold them. Messages go in by the notice calls and are read back from the text pane, with
// carriage returns as line ends. Dialogs and alerts are answered by a responder script, which has
// to be set before the call that raises them. Saved files are read back in binary, so those
// carriage returns are compared unchanged.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Notes what a document enables and checks while the menus are updated.
class RecordingBartender : public CBartender {
public:
    RecordingBartender() : CBartender(1) {}
    void EnableCommand(long command) override
    {
        // Noted before the call is passed on, so the base class still does its own work on the
        // menus.
        enabled.push_back(command);
        CBartender::EnableCommand(command);
    }
    void CheckCommand(long command, bool checked) override
    {
        checks.emplace_back(command, checked);
        CBartender::CheckCommand(command, checked);
    }
    bool Enabled(long command) const { return std::find(enabled.begin(), enabled.end(), command) != enabled.end(); }
    std::vector<long> enabled;
    // Kept in call order with repeats, since a test compares the whole list and an extra check has
    // to show up.
    std::vector<std::pair<long, bool>> checks;
};

// Needs an open notice window: the global is dereferenced without a test, so a notice must have
// been shown first.
std::string NoticeText() { return gUserNoticeDoc->GetTextPane()->GetTextAsString(); }

class NoticeWindowsTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs.
        ASSERT_TRUE(startApplication());
        folder = (TemporaryFolderPath() / ("notices-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
        // The settings are one shared instance and the saving test changes the creator choice, so
        // they are reset both before and after each test.
        FileFormatSettings::Instance().Reset();
    }
    void TearDown() override
    {
        // Both windows are closed while the application still runs; a document left open would
        // carry its text into the next test.
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        if (gTutorialDoc)
            gTutorialDoc->RequestClose(false);
        std::filesystem::remove_all(folder);
        FileFormatSettings::Instance().Reset();
        stopApplication();
    }

    std::string folder;
};

TEST_F(NoticeWindowsTest, MessagesCollectInOneWindow)
{
    ShowUserNotice("3 reads were skipped.", false);
    // Kept to show by identity that the second message reuses the document.
    CUserNoticeDoc* first = gUserNoticeDoc;
    ASSERT_NE(first, nullptr);
    ShowUserNoticeString("The assembly left 2 contigs.");
    EXPECT_EQ(gUserNoticeDoc, first);
    EXPECT_EQ(NoticeText(), "3 reads were skipped.\rThe assembly left 2 contigs.\r");
    EXPECT_TRUE(IsWindowVisible(first->GetWindow()->GetMacWindow()));
    EXPECT_NE(first->GetIconPane(), nullptr);
    EXPECT_NE(dynamic_cast<CSmarterPrinter*>(first->GetPrinter()), nullptr) << "printable, with the shared page set-up";

    // Null and empty pieces add nothing, and no piece ends the line; that is left to
    // AppendNoticeReturn.
    AppendNoticeCStrings("a", nullptr, "", "b", "c");
    // Pascal strings, with the length in the first byte. The literals are split after the escape
    // because "\x01d" would be read as the single byte 0x1D.
    AppendNoticePStrings(reinterpret_cast<const unsigned char*>("\x01" "d"), nullptr, nullptr, nullptr,
                         reinterpret_cast<const unsigned char*>("\x02" "ef"));
    AppendNoticeReturn();
    // Seven characters: a, b, c from the C strings, d and ef from the Pascal strings, then one
    // return.
    EXPECT_EQ(NoticeText().substr(NoticeText().size() - 7), "abcdef\r");

    // A message past 255 characters is cut there.
    ShowUserNotice(std::string(300, 'x').c_str(), true);
    // 257 is the return ending the line before, the 255 letters that are kept and the return after
    // them; the other 45 of the 300 are gone.
    EXPECT_EQ(NoticeText().substr(NoticeText().size() - 257), "\r" + std::string(255, 'x') + "\r");
    // The string form is cut the same way.
    ShowUserNoticeString(std::string(300, 'y'));
    EXPECT_EQ(NoticeText().substr(NoticeText().size() - 257), "\r" + std::string(255, 'y') + "\r");

    // Closing the window ends the document; the next message makes a new one.
    first->RequestClose(false);
    EXPECT_EQ(gUserNoticeDoc, nullptr);
    ShowUserNotice("again", false);
    // Comparing the whole text shows that the new document starts empty.
    EXPECT_EQ(NoticeText(), "again\r");
}

TEST_F(NoticeWindowsTest, PlacedCentredOrAtTheTopOfTheMainScreen)
{
    // The second argument chooses the place: false centres the window, true puts it at the top of
    // the screen.
    ShowUserNotice("centred", false);
    Rect centred{}, top{};
    ASSERT_EQ(GetWindowBounds(gUserNoticeDoc->GetWindow()->GetMacWindow(), kWindowContentRgn, &centred), noErr);
    ShowUserNotice("at the top", true);
    // The same window is measured again, so the second call must have moved a window that was
    // already open.
    ASSERT_EQ(GetWindowBounds(gUserNoticeDoc->GetWindow()->GetMacWindow(), kWindowContentRgn, &top), noErr);
    EXPECT_LT(top.top, centred.top);
    EXPECT_EQ(top.bottom - top.top, centred.bottom - centred.top) << "placing keeps the size";
}

TEST_F(NoticeWindowsTest, PastTheLimitOneWarningAndNothingMore)
{
    const std::string block(1000, 'n');
    for (int i = 0; i < 31; ++i)
        AppendNoticeText(long(block.size()), block.data());
    // 31 blocks of 1000 letters fit without a warning, and the first append has made the window by
    // itself. The length is kept as the offset where anything later begins.
    const std::size_t full = NoticeText().size();
    ASSERT_EQ(full, 31000u);
    EXPECT_FALSE(gUserNoticeDoc->TooLongWarned());
    ShowUserNotice("dropped", false);
    EXPECT_TRUE(gUserNoticeDoc->TooLongWarned());
    // The warning stands in place of the message: from offset 31000 on there is nothing of
    // "dropped", and no return closes the line.
    EXPECT_EQ(NoticeText().substr(full), "\r\r**** Text too long for window! ****");
    ShowUserNotice("also dropped", false);
    // The warning is 2 returns and 35 characters, so the text stays at 31037 however many messages
    // follow.
    EXPECT_EQ(NoticeText().size(), full + 37);
}

TEST_F(NoticeWindowsTest, ScrollingToTheEnd)
{
    // Makes the window without any text, which gives the empty case to scroll.
    EnsureUserNotice();
    CStaticText* text = gUserNoticeDoc->GetTextPane();
    std::int32_t h = 0, v = 0;
    ScrollNoticeToEnd();
    text->GetPosition(&h, &v);
    EXPECT_EQ(v, 0) << "an empty text does not scroll";

    for (int i = 1; i <= 40; ++i)
        ShowUserNoticeString("line " + std::to_string(i));
    ScrollNoticeToEnd();
    text->GetPosition(&h, &v);
    const long lines = text->GetNumLines();
    EXPECT_GT(v, 0);
    // The text stops at a whole line. With a line height of 12, for example, v could be 120 but
    // not 125.
    EXPECT_EQ(v % text->GetLineHeight(1), 0);
    // At most all lines but one are scrolled away, so the last line stays in view.
    EXPECT_LE(v, std::int32_t((lines - 1) * text->GetLineHeight(1)));
}

TEST_F(NoticeWindowsTest, SavingReplacesTheFileOnlyWhenTheTextIsWritten)
{
    ShowUserNotice("Warning: 3 reads skipped", false);
    const std::string target = folder + "/Notices.txt";
    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the save replaces them.
    std::ofstream(target) << "old notices";

    {
        RecordingBartender recording;
        CBartender* saved = gBartender;
        // The document reports its commands through this global. It is put back before the
        // recorder goes out of scope, so it is not left pointing at a destroyed object.
        gBartender = &recording;
        gUserNoticeDoc->EnableCommands();
        gBartender = saved;
        EXPECT_TRUE(recording.Enabled(cmdSaveNoticeText));
        EXPECT_TRUE(recording.Enabled(cmdPrint)) << "printable";
        EXPECT_EQ(recording.checks, (std::vector<std::pair<long, bool>>{{cmdNoticeCheckedCommand, false}}));
    }

    Platform::SetResponderScript("save dialog -> " + target);
    gUserNoticeDoc->HandleCommand(cmdSaveNoticeText);
    EXPECT_EQ(Contents(target), "Warning: 3 reads skipped\r");
    EXPECT_EQ(Path(target).fileType(), FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(Path(target).fileCreator(), kTextCreator);

    // The custom creator when the settings ask for it.
    FileFormatSettings::Instance().SetTextCreatorChoice(2);
    // The custom creator counts because the choice above is 2; the earlier save, made with reset
    // settings, got kTextCreator.
    FileFormatSettings::Instance().SetCustomCreator(FOUR_CHAR_CODE("ABCD"));
    Platform::SetResponderScript("save dialog -> " + target);
    EXPECT_EQ(SaveNoticeText(), 0);
    EXPECT_EQ(Path(target).fileCreator(), FOUR_CHAR_CODE("ABCD"));

    Platform::SetResponderScript("save dialog -> cancel");
    // A cancelled dialog answers 0 just as a finished save does, so 0 means no failure, not that a
    // file was written.
    EXPECT_EQ(SaveNoticeText(), 0);

    // A folder in the way cannot be replaced: the failure is reported once and the folder stays.
    const std::string blocked = folder + "/Blocked";
    std::filesystem::create_directory(blocked);
    Platform::SetResponderScript("save dialog -> " + blocked + "\nalert * -> item 1\n");
    // The log also holds entries of the earlier dialogs; counting from this size on leaves the
    // alerts of this one save.
    const std::size_t before = Platform::ResponderLog().size();
    EXPECT_NE(SaveNoticeText(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    const auto& log = Platform::ResponderLog();
    EXPECT_EQ(std::count_if(log.begin() + long(before), log.end(),
                            [](const std::string& line) { return line.rfind("alert", 0) == 0; }),
              1);
    EXPECT_EQ(NoticeText(), "Warning: 3 reads skipped\r") << "the window keeps its text";
}

TEST_F(NoticeWindowsTest, TutorialPagesAndTheirTitle)
{
    SetTutorialPage("Open the sample project.", "Step 1");
    ASSERT_NE(gTutorialDoc, nullptr);
    // Unlike a notice, a tutorial page gets no return added at its end.
    EXPECT_EQ(gTutorialDoc->GetTextPane()->GetTextAsString(), "Open the sample project.");
    ShowTutorialWindow();
    EXPECT_TRUE(gTutorialDoc->GetWindow()->IsFloating());

    const std::string longTitle(80, 'T');
    SetTutorialPage("Next page.", longTitle);
    // Forgets what was drawn earlier, so the texts found below come from this update.
    screen.clear();
    gTutorialDoc->GetWindow()->Update();
    const std::vector<std::string> texts = screen.texts();
    // The search compares whole strings: of the 80 letters exactly 63 are drawn as one text.
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(63, 'T')), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), longTitle), texts.end());

    // An empty title draws nothing.
    SetTutorialPage("", "");
    screen.clear();
    gTutorialDoc->GetWindow()->Update();
    for (const std::string& text : screen.texts())
        EXPECT_EQ(text.find('T'), std::string::npos) << text;

    gTutorialDoc->RequestClose(false);
    EXPECT_EQ(gTutorialDoc, nullptr);
}

} // namespace
