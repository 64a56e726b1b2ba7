// The progress dialog: the percentages its phases report, the answers its poll gives for the keys
// a person presses, the bar that only grows between full redraws and the count text's step, and
// the sheet it becomes for a parent window.
#include "Main/UIExtensions/CModalProgress.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int16_t kProgressDialog = 3090;

class ModalProgress : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        progress = std::make_unique<CModalProgress>();
        ASSERT_EQ(progress->CreateWithParams(kProgressDialog, "Importing", "reads.fasta", "", ""), 0);
        progress->SetBarItem(5);
        progress->SetPoleItem(6);
        progress->SetCountItem(7, 10);
        progress->Show();
    }
    void TearDown() override
    {
        // The dialog goes while the platform that made it still stands.
        progress->Hide();
        progress.reset();
        HeadlessWindowTest::TearDown();
    }
    // Poll takes one event at a time: what the window system queued before (activation, updates)
    // goes first, then the key.
    std::int16_t PollAfterKey(char key, EventModifiers modifiers)
    {
        EventRecord pending{};
        for (int guard = 0; guard < 50 && EventAvail(everyEvent, &pending); ++guard)
            (void)progress->Poll();
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(std::uint8_t(key));
        e.modifiers = modifiers;
        e.when = TickCount();
        EXPECT_EQ(Platform::PostEventRecord(e), noErr);
        return progress->Poll();
    }
    std::string CountText()
    {
        DialogItemType type;
        Handle handle;
        Rect box;
        GetDialogItem(progress->GetDialog(), 7, &type, &handle, &box);
        Str255 text{};
        GetDialogItemText(handle, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }

    std::unique_ptr<CModalProgress> progress;
};

TEST_F(ModalProgress, PhasesReportTheirShareOfTheWhole)
{
    EXPECT_TRUE(progress->IsBarShown());
    EXPECT_TRUE(progress->IsCountShown());
    progress->BeginPhase(50);
    EXPECT_EQ(progress->SetPhaseCount(3), CModalProgress::kPhaseComplete) << "no total: complete, nothing moves";
    EXPECT_FLOAT_EQ(progress->GetPercent(), 0);
    progress->SetPhaseTotal(4);
    EXPECT_EQ(progress->SetPhaseCount(1), CModalProgress::kPhaseRunning);
    EXPECT_FLOAT_EQ(progress->GetPercent(), 12.5f);
    EXPECT_EQ(progress->SetPhaseCount(4), CModalProgress::kPhaseComplete);
    EXPECT_FLOAT_EQ(progress->GetPercent(), 50);
    EXPECT_EQ(progress->Idle(), 0);
    progress->BeginPhase(80);
    progress->BeginPhase(100);
    EXPECT_FLOAT_EQ(progress->GetPercent(), 80) << "a phase begun ends the one before at its end";
    progress->BeginPhase(100);
    EXPECT_FLOAT_EQ(progress->GetPercent(), 100);
    EXPECT_EQ(progress->Idle(), CModalProgress::kDone);
}

TEST_F(ModalProgress, TheCountMovesInStepsAndTheBarOnlyGrowsUntilRedrawn)
{
    progress->BeginPhase(100);
    progress->SetPhaseTotal(100);
    progress->SetPhaseCount(5);
    EXPECT_EQ(CountText(), "") << "below the first step";
    progress->SetPhaseCount(12);
    EXPECT_EQ(CountText(), "12%");
    progress->SetPhaseCount(15);
    EXPECT_EQ(CountText(), "12%") << "less than a step further";
    const std::int16_t edge = CModalProgress::FilledEdge();
    EXPECT_GT(edge, 17);
    progress->SetPhaseCount(2);
    EXPECT_EQ(CModalProgress::FilledEdge(), edge) << "going back does not shrink the bar";
    progress->Draw(progress->GetPercent(), CModalProgress::kDrawFrame | CModalProgress::kDrawProgress);
    EXPECT_LT(CModalProgress::FilledEdge(), edge) << "a full redraw shows the smaller share";
}

TEST_F(ModalProgress, KeysAnswerTheButtonsTheyStandFor)
{
    struct Row {
        const char* name;
        char key;
        EventModifiers modifiers;
        std::int16_t answer;
    };
    for (const Row& row : {Row{"Return", 13, 0, 1}, Row{"Enter", 3, 0, 1}, Row{"Escape", 27, 0, 2},
                           Row{"Command-period", '.', cmdKey, 2}, Row{"a period alone", '.', 0, 0}, Row{"a letter", 'x', 0, 0}})
        EXPECT_EQ(PollAfterKey(row.key, row.modifiers), row.answer) << row.name;
    ControlHandle ok = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(progress->GetDialog(), 1, &ok), noErr);
    HiliteControl(ok, 255);
    EXPECT_EQ(PollAfterKey(13, 0), 0) << "Return does nothing while OK is inactive";
}

TEST_F(ModalProgress, TheDialogShowsWhatItDoesWithItsBarAndCount)
{
    // Measured as the screen measures, so that the picture shows what a person sees.
    Platform::UseRealFontMetrics(true);
    progress->BeginPhase(100);
    progress->SetPhaseTotal(10);
    progress->SetPhaseCount(4);
    WindowPtr window = GetDialogWindow(progress->GetDialog());
    Rect bounds{};
    GetWindowPortBounds(window, &bounds);
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{110, 130, 270, 530});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GrafPtr(GetDialogPort(progress->GetDialog())));
    DrawDialog(progress->GetDialog());
    progress->Draw(progress->GetPercent(), CModalProgress::kDrawFrame | CModalProgress::kDrawProgress);
    SetPort(saved);
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Importing reads.fasta", "40%", "OK", "Cancel"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/progress-dialog.png"));
    }
}

// What another window uncovered of the dialog comes back on the next poll: its texts and
// the bar as far as it had got, and nothing is left to update.
TEST_F(ModalProgress, PollRedrawsWhatWasUncovered)
{
    progress->BeginPhase(100);
    progress->SetPhaseTotal(4);
    progress->SetPhaseCount(1);
    WindowPtr window = GetDialogWindow(progress->GetDialog());
    EventRecord pending{};
    for (int guard = 0; guard < 50 && EventAvail(everyEvent, &pending); ++guard)
        (void)progress->Poll();
    Rect bounds{};
    GetWindowPortBounds(window, &bounds);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GrafPtr(GetDialogPort(progress->GetDialog())));
    InvalWindowRect(window, &bounds);
    SetPort(saved);
    screen.clear();
    EXPECT_EQ(progress->Poll(), 0);
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Importing reads.fasta"), texts.end());
    const auto filled = std::find_if(screen.ops.begin(), screen.ops.end(), [](const Platform::DrawOp& op) {
        return op.kind == Platform::DrawKind::PaintRect && op.fore.red == 0x4444;
    });
    EXPECT_NE(filled, screen.ops.end()) << "the bar is filled again";
    RgnHandle update = NewRgn();
    ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
    EXPECT_TRUE(EmptyRgn(update));
    DisposeRgn(update);
}

// For a parent window the dialog is its sheet: at the top of the parent's content, centred, in
// front; the parent alone is held, keeps its sheet when the progress hides and takes clicks again
// once the progress is gone. A second progress for the same parent shows as a window of its own.
TEST_F(ModalProgress, ForAParentWindowTheDialogIsItsSheet)
{
    const Rect parentBounds{100, 60, 500, 760};
    const unsigned char title[] = "\x07Project";
    WindowPtr parent = NewCWindow(nullptr, &parentBounds, title, true, documentProc, WindowPtr(-1), true, 0);
    WindowPtr other = NewCWindow(nullptr, &parentBounds, title, true, documentProc, WindowPtr(-1), true, 0);
    ASSERT_NE(parent, nullptr);
    SelectWindow(parent);

    auto sheet = std::make_unique<CModalProgress>(parent);
    ASSERT_EQ(sheet->CreateWithParams(kProgressDialog, "Assembling", "", "", ""), 0);
    EXPECT_TRUE(sheet->IsSheet());
    EXPECT_FALSE(IsWindowBlockedBySheet(parent)) << "attached, not shown yet";
    sheet->Show();
    WindowPtr dialogWindow = GetDialogWindow(sheet->GetDialog());
    EXPECT_EQ(FrontWindow(), dialogWindow);
    EXPECT_EQ(GetNextWindow(dialogWindow), parent) << "the sheet stands right in front of its parent";
    EXPECT_EQ(GetSheetOfWindow(parent), dialogWindow);
    UInt32 modality = 0;
    WindowPtr modalTo = nullptr;
    ASSERT_EQ(GetWindowModality(dialogWindow, &modality, &modalTo), noErr);
    EXPECT_EQ(modality, UInt32(kWindowModalityWindowModal));
    EXPECT_EQ(modalTo, parent);
    EXPECT_TRUE(IsWindowBlockedBySheet(parent));
    EXPECT_FALSE(IsWindowBlockedBySheet(other)) << "the other windows are not held";

    Rect content{}, sheetContent{};
    ASSERT_EQ(GetWindowBounds(parent, kWindowContentRgn, &content), noErr);
    ASSERT_EQ(GetWindowBounds(dialogWindow, kWindowContentRgn, &sheetContent), noErr);
    EXPECT_EQ(sheetContent.top, content.top);
    EXPECT_LE(std::abs((sheetContent.left + sheetContent.right) - (content.left + content.right)), 1) << "centred";

    // Moving the parent takes the sheet along; selecting another window and then the parent again
    // brings the sheet forward with it.
    MoveWindow(parent, SInt16(content.left + 40), SInt16(content.top + 30), false);
    Rect moved{};
    ASSERT_EQ(GetWindowBounds(dialogWindow, kWindowContentRgn, &moved), noErr);
    EXPECT_EQ(moved.top, sheetContent.top + 30);
    EXPECT_EQ(moved.left, sheetContent.left + 40);
    SelectWindow(other);
    EXPECT_EQ(FrontWindow(), other);
    SelectWindow(parent);
    EXPECT_EQ(FrontWindow(), dialogWindow);

    auto second = std::make_unique<CModalProgress>(parent);
    ASSERT_EQ(second->CreateDefault(kProgressDialog), 0);
    second->Show();
    EXPECT_FALSE(second->IsSheet()) << "a parent has one sheet at a time";
    EXPECT_TRUE(IsWindowVisible(GetDialogWindow(second->GetDialog())));
    EXPECT_EQ(GetSheetOfWindow(parent), dialogWindow);
    second.reset();

    sheet->Hide();
    EXPECT_TRUE(IsWindowVisible(dialogWindow)) << "a sheet goes with its progress, not with Hide";
    sheet.reset();
    EXPECT_FALSE(IsWindowBlockedBySheet(parent));
    EXPECT_EQ(GetSheetOfWindow(parent), nullptr);
    DisposeWindow(other);
    DisposeWindow(parent);
}

} // namespace
