// The find amino acids dialog in a running application, driven by queued clicks and keys: the
// frames box, the filtered query field, Find and Find Next asking the document and telling the
// user when nothing was found, Done ending it, and the settings it hands back. A picture of the
// window is written where RW_SCREENSHOT_DIR says, for a person's look.
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/Dialogs/TextAlert.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The window's content starts at global (200, 200).
Point At(SInt16 h, SInt16 v) { return Point{SInt16(200 + v), SInt16(200 + h)}; }

// Each test posts its clicks and keys before it runs the dialog, which then takes them from the
// queue in order, so the last one has to close it. Document plays the searched document: it
// records the arguments of each search, runs an optional hook and answers with a preset result.
// Alerts are answered by the responder script, and the responder's log is where the tests read
// what the user was told. The later fixtures reuse this setup for pastes into the query field and
// for the general filtered field.
class Document : public AminoAcidSearchTarget {
public:
    bool FindItem(long mode, long kind, const std::string& query) override
    {
        calls.emplace_back(mode, kind, query);
        // The hook runs inside the search, while the dialog is still up, which lets a test look at
        // the window in the middle of a run.
        if (onFind)
            onFind();
        return found;
    }
    std::vector<std::tuple<long, long, std::string>> calls;
    // With false, a search ends in an alert, so a test that leaves it so needs a script line for
    // each search.
    bool found = false;
    std::function<void()> onFind;
};

class FindAminoAcids : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        LoadAminoAcidTable(nullptr);
    }
    void TearDown() override { stopApplication(); }

    // Key events leave the position at its default; only clicks pass one. The assertion on failure
    // leaves this helper, not the test that called it.
    static void Post(EventKind what, UInt32 message, Point where = Point{0, 0})
    {
        EventRecord e{};
        e.what = what;
        e.message = message;
        e.where = where;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Click(Point global)
    {
        Post(mouseDown, 0, global);
        Post(mouseUp, 0, global);
    }
    static void Type(const std::string& text)
    {
        // The cast to unsigned char keeps a character above 127 from being sign-extended into the
        // higher bits of the message, where the key code belongs.
        for (char c : text)
            Post(keyDown, static_cast<unsigned char>(c));
    }
    // The query field, the frame buttons and the three buttons, by their places in the window.
    static void ClickQuery() { Click(At(300, 84)); }
    // The click helpers depend on the dialog's layout and must change with it. At takes h first
    // while Point stores v first: At(140, 36) is global v 236, h 340.
    static void ClickThreeFrame() { Click(At(140, 36)); }
    static void ClickSixFrame() { Click(At(280, 36)); }
    static void ClickFind() { Click(At(70, 140)); }
    static void ClickFindNext() { Click(At(190, 140)); }
    static void ClickDone() { Click(At(430, 140)); }
};

TEST_F(FindAminoAcids, TheDialogAsksTheDocumentAndHandsBackItsSettings)
{
    Document document;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
    std::vector<std::string> shownTexts;
    FindAminoAcidDialog dialog(app, document, FindAminoAcidSettings{"", 0});
    // The lambda captures the test's locals by reference; it is called only during Run, while they
    // all still exist.
    document.onFind = [&] {
        // A look at the window while the dialog is up.
        Platform::TeeCanvas both(screen, *image);
        // Drawing goes to the screen and the image together until the screen is put back below.
        // That has to happen before the tee canvas, a local of this lambda, is destroyed.
        Platform::SetScreenCanvas(&both);
        // Clearing first and then invalidating the whole port makes the list of texts hold one
        // complete drawing of the window. Each search overwrites the list, so the one from Find
        // Next is what remains.
        screen.clear();
        dialog.dlg.InvalidateRect(&GetWindowPort(dialog.dlg.GetMacWindow())->portRect);
        dialog.dlg.Update();
        Platform::SetScreenCanvas(&screen);
        shownTexts = screen.texts();
    };
    // One line for each of the two searches, since both find nothing.
    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\n");
    ClickSixFrame();
    ClickQuery();
    // The field drops b, the blank, the asterisk and the digit, keeps the period and turns the
    // letters to capitals, which leaves "MKW.".
    Type("mkb w*5.");
    ClickFind();
    ClickFindNext();
    ClickDone();
    EXPECT_EQ(dialog.Run(), kCommandOK);

    const long six = AminoAcidSearchTarget::kSixFrames;
    // Find searches from the start and Find Next after the selection; both carry the six frames
    // chosen by the click, though the dialog was opened with 0.
    EXPECT_EQ(document.calls, (std::vector<std::tuple<long, long, std::string>>{
                                  {AminoAcidSearchTarget::kFromStart, six, "MKW."},
                                  {AminoAcidSearchTarget::kAfterSelection, six, "MKW."}}));
    const std::vector<std::string>& log = Platform::ResponderLog();
    // A fatal check, because the next lines index the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[0].find("The item you are searching for does not exist."), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("does not exist after the current selection."), std::string::npos) << log[1];
    const FindAminoAcidSettings settings = dialog.dlg.GetSettings();
    EXPECT_EQ(settings.query, "MKW.");
    EXPECT_EQ(settings.frames, 1);
    for (const char* text : {"Find What:", "MKW.", "Three Frame", "Six Frame", "Reading Frames"})
        EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), text), shownTexts.end()) << text;
    // The picture is written only when the variable is set, so an ordinary run leaves no file
    // behind.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/find-amino-acids.png"));
    }
}

TEST_F(FindAminoAcids, StoredFramesSeedTheButtons)
{
    // The third row covers a stored value that matches neither button: with 2 both start off, the
    // search still uses six frames, and the settings come back as 1.
    Document document;
    struct Row {
        std::int32_t stored;
        short three, six;
        long kind;
        std::int32_t storedAfter;
    } const rows[] = {
        {0, 1, 0, AminoAcidSearchTarget::kThreeFrames, 0},
        {1, 0, 1, AminoAcidSearchTarget::kSixFrames, 1},
        {2, 0, 0, AminoAcidSearchTarget::kSixFrames, 1},
    };
    for (const Row& row : rows) {
        // The document is shared by the rows, so its calls are cleared for the check of exactly
        // one call to hold in each.
        document.calls.clear();
        // A successful search raises no alert, so this test needs no responder script.
        document.found = true;
        FindAminoAcidDialog dialog(app, document, FindAminoAcidSettings{"GAV", row.stored});
        // The buttons are read before Run, so these values come from the stored setting alone.
        EXPECT_EQ(dialog.dlg.frames.three->GetValue(), row.three) << row.stored;
        EXPECT_EQ(dialog.dlg.frames.six->GetValue(), row.six) << row.stored;
        Post(keyDown, '\r'); // Return presses Find Next
        ClickDone();
        dialog.Run();
        ASSERT_EQ(document.calls.size(), 1u) << row.stored;
        EXPECT_EQ(std::get<0>(document.calls[0]), AminoAcidSearchTarget::kAfterSelection) << row.stored;
        EXPECT_EQ(std::get<1>(document.calls[0]), row.kind) << row.stored;
        EXPECT_EQ(std::get<2>(document.calls[0]), "GAV") << "the initial query is shown as it is";
        EXPECT_EQ(dialog.dlg.GetSettings().frames, row.storedAfter) << row.stored;
    }
}

TEST_F(FindAminoAcids, TheTextAlertShowsTheFirst255Characters)
{
    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\n");
    ShowTextAlert(std::string(300, 'a'));
    ShowTextAlert("");
    const std::vector<std::string>& log = Platform::ResponderLog();
    // Two entries mean that the empty text brought up an alert too.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(std::string(255, 'a')), std::string::npos);
    // Finding 255 letters but not 256 pins the cut exactly: of the 300 passed, 45 are dropped.
    EXPECT_EQ(log[0].find(std::string(256, 'a')), std::string::npos);
}

// Adds a clipboard to the running application for the paste tests. It is made after the
// application starts and deleted before it stops, because it is constructed with that application.
class QueryField : public FindAminoAcids {
protected:
    void SetUp() override
    {
        FindAminoAcids::SetUp();
        clipboard = new CClipboard(app, false);
    }
    void TearDown() override
    {
        delete clipboard;
        FindAminoAcids::TearDown();
    }
    CClipboard* clipboard = nullptr;
};

TEST_F(QueryField, PastesKeepTheLettersThatFit)
{
    Document document;
    // The rows turn on a limit of 500 letters. With 498 in the field two more fit, so "MKLV" is
    // cut to "MK". Unwanted characters are removed before the room is counted, so 598 digits and
    // "mk" fit without a message. A selection frees its own length: replacing 10 of 500 lets in 10
    // of the 12 letters pasted.
    struct Row {
        const char* name;
        std::string initial;
        long selectFrom, selectTo;
        std::string clipboardText;
        std::string expected;
        const char* message; // a part of the alert's text, or none
    } const rows[] = {
        {"letters among blanks and line breaks", "", 0, 0, "mk lv\nw", "MKLVW", nullptr},
        {"two of four fit", std::string(498, 'A'), 498, 498, "MKLV", std::string(498, 'A') + "MK",
         "being truncated to 2."},
        {"600 characters holding two letters", std::string(498, 'A'), 498, 498, std::string(598, '1') + "mk",
         std::string(498, 'A') + "MK", nullptr},
        {"a full field", std::string(500, 'A'), 500, 500, "MK", std::string(500, 'A'), "There is no room"},
        {"a selection of ten is replaced", std::string(500, 'A'), 0, 10, std::string(12, 'w'),
         std::string(10, 'W') + std::string(490, 'A'), "being truncated to 10."},
    };
    for (const Row& row : rows) {
        // One answer suffices because a row raises at most one alert; the responder is reset at
        // the end of each row.
        Platform::SetResponderScript("alert 129 -> item 1\n");
        const std::size_t alertsBefore = Platform::ResponderLog().size();
        FindAminoAcidDialog dialog(app, document, FindAminoAcidSettings{row.initial, 0});
        AminoAcidTextWidget& field = dialog.dlg.query;
        // Equal ends give an insertion point, as at 498; the last row selects the first ten
        // letters instead.
        field.SetSelection(row.selectFrom, row.selectTo, false);
        clipboard->PutText(row.clipboardText.data(), Size(row.clipboardText.size()));
        field.PerformClipboardCommand(20);
        EXPECT_EQ(field.GetTextAsString(), row.expected) << row.name;
        const std::vector<std::string>& log = Platform::ResponderLog();
        if (row.message) {
            // The count is taken relative to the start of the row, so the row must add exactly one
            // alert, and log.back() is that one.
            ASSERT_EQ(log.size(), alertsBefore + 1) << row.name;
            EXPECT_NE(log.back().find(row.message), std::string::npos) << row.name << ": " << log.back();
        } else {
            EXPECT_EQ(log.size(), alertsBefore) << row.name << ": no message";
        }
        Platform::ResetResponder();
    }
}

} // namespace

namespace {

// A dialog holding one filtered field that refuses digits (and, when asked, Return too).
class FilteredDialog : public DialogController {
public:
    FilteredDialog(CDirectorOwner* supervisor, bool refuseReturn)
        : DialogController(supervisor), dlg(this, refuseReturn)
    {
        SetWindow(&dlg);
    }
    // Records a command before passing it on, so the test can count how often OK arrives as well
    // as see that the dialog ended.
    void HandleCommand(long command) override
    {
        commands.push_back(command);
        DialogController::HandleCommand(command);
    }
    class Dlg : public Dialog {
    public:
        Dlg(CDirector* supervisor, bool refuseReturn)
            : Dialog(supervisor, Rect{200, 200, 300, 500}, "Name"),
              field(GetContents(), this, 200, 20, 20, 20, "x",
                    [refuseReturn](char c) { return (c >= '0' && c <= '9') || (refuseReturn && c == '\r'); })
        {
        }
        FilteredTextEdit field;
    };
    Dlg dlg;
    std::vector<long> commands;
};

} // namespace

TEST_F(FindAminoAcids, FilteredFieldRefusesTheOwnersCharacters)
{
    // With Return refused, OK must still be sent, since the field sends it before asking the
    // predicate. With Return allowed, the key also reaches the base class, and OK must not arrive
    // twice.
    for (const bool refuseReturn : {true, false}) {
        FilteredDialog dialog(app, refuseReturn);
        Type("a1b2");
        Post(keyDown, '\r');
        EXPECT_EQ(dialog.RunModal(0), kCommandOK) << "Return sends OK";
        // The first field is selected whole when the dialog opens, so typing replaces "x".
        EXPECT_EQ(dialog.dlg.field.GetTextAsString(), "ab") << "digits are refused, the rest is typed";
        EXPECT_EQ(std::count(dialog.commands.begin(), dialog.commands.end(), kCommandOK), 1) << refuseReturn;
    }
}
