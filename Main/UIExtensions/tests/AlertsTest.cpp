// Messages, error reports, questions and notices, answered through the responder, with the texts
// each alert showed read from the responder's log.
#include "Main/UIExtensions/Alerts.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// Shows alerts, questions and notices with no user present and checks the words they carried. A
// test first gives the responder a script of answers, then calls the function, then searches the
// responder's log, where an entry joins the alert, its text and the answer given. The two notices
// ask nothing, so they are checked through their own state and the recording canvas. Platform
// state is shared by the whole process, so it is reset before and after each test.
class AlertsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because the clock, canvas, screen bounds and resource file set
        // after it are what the test runs with.
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(100);
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
    void TearDown() override
    {
        // Notices are closed while the canvas they draw on is still installed. The minimum of 0
        // ticks lets the timed one go without a wait.
        CloseWaitNotice();
        CloseTimedNotice(0);
        // The canvas is a member of the fixture and dies with it, so the platform must let go of
        // the pointer first.
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    // Serves as the failure message of most checks. An empty log gives an empty string, since
    // back() on an empty log is undefined.
    static std::string LastQuestion()
    {
        const auto& log = Platform::ResponderLog();
        return log.empty() ? std::string() : log.back();
    }
    // Searches the whole log for a part of an entry, not just the latest one, so a text that an
    // earlier alert already showed would be found again.
    static bool Logged(const std::string& text)
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find(text) != std::string::npos)
                return true;
        return false;
    }
    Platform::RecordingCanvas screen;
};

TEST_F(AlertsTest, MessagesShowTheirText)
{
    // One answer for each alert expected below: two for 129, one for 138.
    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\nalert 138 -> item 1");
    ShowMessageAlert("The contig was joined.");
    EXPECT_TRUE(Logged("alert 129: OK | The contig was joined.")) << LastQuestion();
    ShowMessageWithErrorNumber("Could not save", -34);
    EXPECT_TRUE(Logged("Could not save  Error = -34")) << LastQuestion();
    ShowMessageAlert138("Second kind");
    EXPECT_TRUE(Logged("alert 138: OK | Second kind")) << LastQuestion();
    // The count is taken before the null call, so an alert that wrongly appeared would show as one
    // entry more.
    const std::size_t asked = Platform::ResponderLog().size();
    ShowMessageAlert(nullptr); // a beep, no alert
    EXPECT_EQ(Platform::ResponderLog().size(), asked);
}

TEST_F(AlertsTest, ParametersAndIndexedStrings)
{
    Platform::SetResponderScript("alert 136 -> item 1\nalert 1001 -> item 1");
    Str255 a, b, c;
    StringToPString("Export failed.", a);
    StringToPString("42", b);
    StringToPString("went wrong", c);
    // The alert's own wording joins the parameters: "Export failed.", "42" and "went wrong" become
    // "Export failed. Error 42. went wrong".
    EXPECT_EQ(ShowAlertWithParams(136, a, b, c), 1);
    EXPECT_TRUE(Logged("Export failed. Error 42. went wrong")) << LastQuestion();
    // Without a first text, the parameters already set stay.
    Platform::AddResponderLine("alert 136 -> item 1");
    EXPECT_EQ(ShowAlertWithParams(136, nullptr), 1);
    EXPECT_EQ(Platform::ResponderLog().size(), 2u);
    // Looks at the last entry alone, since Logged would be satisfied by the first alert, which
    // showed the same words.
    EXPECT_NE(Platform::ResponderLog().back().find("Export failed. Error 42."), std::string::npos);
    EXPECT_EQ(ShowIndexedStringAlert1001(3000, 9), 1);
    EXPECT_TRUE(Logged("not enough memory")) << LastQuestion();
}

TEST_F(AlertsTest, ErrorReports)
{
    // 0 is no error and -128 is the user's own cancel; neither is worth an alert, so the log stays
    // empty.
    ReportErrorCode(0);
    ReportErrorCode(-128);
    EXPECT_TRUE(Platform::ResponderLog().empty());

    // A standing answer for whichever alert comes, so the reports below need no line each.
    Platform::SetResponderScript("always alert * -> item 1");
    ReportErrorCode(-43);
    EXPECT_TRUE(Logged("alert 1111: OK | An unexpected error occurred. (error -43) -> item 1")) << LastQuestion();
    const std::bad_alloc memory;
    // std::bad_alloc carries no number of its own; the report gives it -108 and the matching
    // memory message. String 1 of list 3000 is the context sentence.
    ReportException(&memory, 3000, 1);
    EXPECT_TRUE(Logged("Error -108. There is not enough memory")) << LastQuestion();
    const std::exception plain;
    ReportException(&plain, 3000, 1);
    // An exception of no known kind: its number, and no message line. The context is a sentence
    // of its own, which the report follows with the number (it once read "An unexpected error
    // occurred. could not be completed.").
    EXPECT_TRUE(Logged("An unexpected error occurred. Error 10052.  -> item 1") ||
                Logged("An unexpected error occurred. Error 10052. -> item 1"))
        << LastQuestion();
    const CException cancel(-128);
    // The log already holds the earlier reports, so silence is shown by an unchanged count and not
    // by an empty log.
    const std::size_t asked = Platform::ResponderLog().size();
    ReportException(&cancel, 3000, 1);
    EXPECT_EQ(Platform::ResponderLog().size(), asked);

    Str255 text;
    // The result tells whether the number has a message of its own; the text is filled in either
    // way. -48 gives its message and true, 12345 the general sentence and false, 0 an empty string
    // and false.
    EXPECT_TRUE(GetErrorMessageText(-48, text));
    EXPECT_EQ(PStringToString(text), "The file is busy or already exists.");
    EXPECT_FALSE(GetErrorMessageText(12345, text));
    EXPECT_EQ(PStringToString(text), "An unexpected error occurred.");
    EXPECT_FALSE(GetErrorMessageText(0, text));
    EXPECT_EQ(text[0], 0);
}

TEST_F(AlertsTest, QuestionsWithChosenButtons)
{
    // Item 1 answers true and item 2 false, so the three questions below give true, false, false.
    Platform::SetResponderScript("standard alert -> item 1\nstandard alert -> item 2\nstandard alert -> item 2");
    EXPECT_TRUE(ConfirmAlertWithButtons("Delete 3 reads?", "Delete", nullptr, false, kAlertCautionAlert));
    EXPECT_TRUE(Logged("Delete 3 reads?")) << LastQuestion();
    EXPECT_TRUE(Logged("Delete")) << LastQuestion();
    // With both labels null the alert falls back on its standard buttons, OK and Cancel.
    EXPECT_FALSE(ConfirmAlertWithButtons("Replace the file?", nullptr, nullptr, true, kAlertCautionAlert));
    EXPECT_TRUE(Logged("OK")) << LastQuestion();
    EXPECT_TRUE(Logged("Cancel")) << LastQuestion();
    EXPECT_FALSE(ConfirmAlert("Quit now?"));
}

// The colour question goes to the platform picker with its prompt; a cancel leaves the colour as
// it was, and a prompt past 255 characters reaches the picker cut, not refused.
TEST_F(AlertsTest, ColourQuestionsAnswerOnlyWhenConfirmed)
{
    Platform::SetResponderScript("color picker -> 0 32768 65535\ncolor picker -> cancel\ncolor picker -> 1 2 3");
    const RGBColor start{100, 200, 300};
    // Begins as the start colour, so the channels checked below can only have come from the
    // picker's answer.
    RGBColor chosen = start;
    EXPECT_TRUE(AskForColor(Point{0, 0}, "Label Color", start, chosen));
    EXPECT_EQ(LastQuestion(), "color picker: Label Color -> 0 32768 65535");
    EXPECT_EQ(chosen.red, 0);
    EXPECT_EQ(chosen.green, 32768);
    EXPECT_EQ(chosen.blue, 65535);
    RGBColor kept = start;
    EXPECT_FALSE(AskForColor(Point{0, 0}, "Label Color", start, kept));
    EXPECT_EQ(kept.red, 100);
    EXPECT_EQ(kept.blue, 300);
    // A Pascal string's length is one byte, so 255 of the 300 characters are kept. The question is
    // still asked and answered.
    EXPECT_TRUE(AskForColor(Point{0, 0}, std::string(300, 'p'), start, chosen));
    EXPECT_EQ(LastQuestion(), "color picker: " + std::string(255, 'p') + " -> 1 2 3");
}

TEST_F(AlertsTest, WaitNoticeStaysUntilClosed)
{
    ShowWaitNotice("Assembling", "42 reads");
    ASSERT_NE(GetWaitNotice(), nullptr);
    SetWaitNoticeText("Almost done");
    bool shown = false;
    // The canvas keeps what was drawn before too, so the new text may be anywhere among the
    // recorded ones.
    for (const std::string& text : screen.texts())
        shown = shown || text == "Almost done";
    EXPECT_TRUE(shown);
    CloseWaitNotice();
    EXPECT_EQ(GetWaitNotice(), nullptr);
    CloseWaitNotice(); // closing twice is harmless
}

TEST_F(AlertsTest, TimedNoticeKeepsItsMinimumTime)
{
    // The answer is the tick at which the notice appeared. 0 is kept for a notice that was already
    // open, which is why the first call must not give 0.
    const UInt32 shownAt = ShowTimedNotice(1029);
    ASSERT_NE(shownAt, 0u);
    EXPECT_EQ(ShowTimedNotice(1029), 0u); // the same notice is only redrawn
    EXPECT_TRUE(IsTimedNoticeOpen());
    // Closing waits until the notice has been up for 60 ticks. Shown at tick 100, it may not be
    // gone before tick 160; the virtual clock makes this quick.
    CloseTimedNotice(60);
    EXPECT_FALSE(IsTimedNoticeOpen());
    EXPECT_GE(TickCount() - shownAt, 60u);
}

} // namespace
