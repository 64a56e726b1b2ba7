// The vector insertion sites dialog in a running application: its pane copied to the clipboard as
// a picture that holds what the pane shows. The vector library dialog from its template, driven by
// queued clicks and keys: OK only with a name selected, the hint and the default button of an empty
// library, a double click taking a vector, the faults of an entry told while the dialog stays up,
// and the library kept between sessions.
#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/Framework/CChore.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

class VectorInsertDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        RememberedVectorLibrary().clear();
        stopApplication();
    }
    static void Post(EventKind what, Point global, UInt32 message = 0)
    {
        EventRecord event{};
        event.what = what;
        event.where = global;
        event.message = message;
        event.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    // Runs the loop while events are queued, at most 50 turns.
    void Pump()
    {
        EventRecord next{};
        for (int round = 0; round < 50 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
    }
};

// A library of three entries: one too short, one with its polylinker's two sites, one without a
// POLYLINKER list; and one holding no entry at all.
class VectorLibraryDialog : public VectorInsertDialog {
protected:
    void SetUp() override
    {
        VectorInsertDialog::SetUp();
        folder = std::filesystem::temp_directory_path() / ("rw-vector-library-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 500; ++i)
            good += "ACGT"[i * 7 % 11 % 4];
        good.replace(200, 6, "GAATTC");
        library = folder / "vectors.txt";
        std::ofstream(library) << "Vector library\n\\\\\\\nENTRY   PSHORT  \nPOLYLINKER EcoRI\nSEQUENCE\n  1 "
                               << good.substr(0, 249) << "\nENTRY   PDEMO   \nPOLYLINKER EcoRI\nSEQUENCE\n  1 " << good
                               << "\nENTRY   PBARE   \nSEQUENCE\n  1 " << good << "\n";
        empty = folder / "empty.txt";
        std::ofstream(empty) << "Vector library\n\\\\\\\nNo entries here.\n";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        VectorInsertDialog::TearDown();
    }
    static Point RowPoint(CVectorTable& table, long row)
    {
        table.Prepare();
        LongRect cell{};
        table.GetCellRect(Cell{SInt16(row), 0}, &cell);
        Rect drawing{};
        table.FrameToDrawingRect(&cell, &drawing);
        Point middle{SInt16((drawing.top + drawing.bottom) / 2), SInt16(drawing.left + 20)};
        LocalToGlobal(&middle);
        return middle;
    }
    // Queued at once: an idle turn between the two presses would outlast the double-click time.
    static void Click(Point at, int times)
    {
        for (int k = 0; k < times; ++k) {
            Post(mouseDown, at);
            Post(mouseUp, at);
        }
    }
    static bool Told(const std::string& text)
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find("alert 2614") != std::string::npos && entry.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::filesystem::path folder, library, empty;
    std::string good;
};

} // namespace

TEST_F(VectorInsertDialog, ThePaneCopiesItselfAsAPicture)
{
    std::vector<std::uint8_t> window(kVectorWindowLength, 1);
    VectorSite site;
    site.enzyme = "EcoRI";
    site.selected = true;
    site.forwardCut = 30;
    site.reverseCut = 180;
    CVectorInsertDialog dialog(app, "pTest19", {site}, "One site of the polylinker.", window);
    dialog.GetWindow()->Show();
    // The plain application keeps no clipboard of its own; the program's does.
    CClipboard clipboard(app, false);
    dialog.GetPane().HandleCommand(cmdCopyVectorPicture);
    Handle block = NewHandle(0);
    ASSERT_TRUE(gClipboard->GetScrapData(FOUR_CHAR_CODE("PICT"), block));
    ASSERT_GT(GetHandleSize(block), 10);
    const std::vector<std::string> texts = textsOf(reinterpret_cast<PicHandle>(block));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "EcoRI"), texts.end()) << testing::PrintToString(texts);
    DisposeHandle(block);
}

// The insertion sites dialog from its template, driven by queued clicks and keys: Flip in its
// button group shows the other strand, OK without a chosen site is refused in alert 1000, and a
// click on a label then Return take that site into the polylinker's name.
TEST_F(VectorInsertDialog, OKWaitsForAChosenSiteAndTheButtonsReachThePane)
{
    std::vector<std::uint8_t> window(kVectorWindowLength, 1);
    VectorSite eco;
    eco.enzyme = "EcoRI";
    eco.forwardCut = 30;
    eco.reverseCut = 180;
    VectorSite bam = eco;
    bam.enzyme = "BamHI";
    bam.forwardCut = 60;
    bam.reverseCut = 150;
    Platform::SetResponderScript("always alert * -> item 1");
    CVectorInsertDialog dialog(app, "pTest", {bam, eco}, "", window);
    ASSERT_EQ(dialog.Sites()[0].enzyme, "EcoRI") << "sorted by the forward cuts";
    CWindow* shown = dialog.GetWindow();
    shown->Show();
    shown->Select();
    shown->Update();
    const auto centre = [](CPane& pane) {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect global{};
        pane.FrameToGlobalRect(&frame, &global);
        return Point{SInt16((global.top + global.bottom) / 2), SInt16((global.left + global.right) / 2)};
    };
    CButton* flip = dialog.GetDialog()->FindButton(cmdFlipVector);
    ASSERT_NE(flip, nullptr);
    for (const bool forward : {false, true}) {
        Post(mouseDown, centre(*flip));
        Post(mouseUp, centre(*flip));
        Pump();
        EXPECT_EQ(dialog.GetPane().IsForward(), forward);
        EXPECT_EQ(dialog.Sites()[0].enzyme, forward ? "EcoRI" : "BamHI") << "sorted by the shown strand's cuts";
    }
    shown->Update();
    const VectorSite& label = dialog.Sites()[0];
    ASSERT_LT(label.label[1], label.label[3]) << "the label was drawn";
    dialog.GetPane().Prepare();
    Point onLabel{SInt16((label.label[0] + label.label[2]) / 2), SInt16((label.label[1] + label.label[3]) / 2)};
    LocalToGlobal(&onLabel);

    Post(keyDown, Point{0, 0}, '\r' | (36u << 8));
    Post(mouseDown, onLabel);
    Post(mouseUp, onLabel);
    Post(keyDown, Point{0, 0}, '\r' | (36u << 8));
    EXPECT_EQ(dialog.RunModal(kCommandOK), kCommandOK);
    bool refused = false;
    for (const std::string& entry : Platform::ResponderLog())
        refused = refused || (entry.find("alert 1000") != std::string::npos &&
                              entry.find("Choose at least one insertion site.") != std::string::npos);
    EXPECT_TRUE(refused) << testing::PrintToString(Platform::ResponderLog());
    EXPECT_TRUE(dialog.Sites()[0].selected);
    EXPECT_FALSE(dialog.Sites()[1].selected);
    EXPECT_EQ(dialog.Result().name, "pTest - EcoRI.");
}

// The letters stand in cells of the width of "m", so that the stroke of each cut runs between the
// two bases of the cut: drawn as runs at the pen, the screen font's own widths carried the bases
// away from the labels placed by that width.
TEST_F(VectorInsertDialog, EachCutStandsBetweenTheBasesOfTheCut)
{
    std::vector<std::uint8_t> window(kVectorWindowLength);
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = std::uint8_t(1 << (i * 7 % 11 % 4));
    VectorSite early, late;
    early.enzyme = "EcoRI";
    early.forwardCut = 35;
    early.reverseCut = 175;
    late = early;
    late.enzyme = "BamHI";
    late.forwardCut = 152;
    late.reverseCut = 58;
    CVectorInsertDialog dialog(app, "pTest", {early, late}, "", window);
    CWindow* shown = dialog.GetWindow();
    shown->Show();
    shown->Select();
    screen.clear();
    shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
    shown->Update();
    CVectorInsertionPane& pane = dialog.GetPane();
    pane.Prepare();
    TextFont(4);
    TextSize(9);
    const SInt16 width = CharWidth('m');
    LongRect frame{};
    pane.GetFrame(&frame);
    const SInt16 left = SInt16((frame.right - frame.left - 70 * width) / 2);
    static const char kLetters[] = "-ACMGRSVTWYHKDBN";
    for (const VectorSite& site : dialog.Sites()) {
        SCOPED_TRACE(site.enzyme);
        const std::int32_t before = site.forwardCut - 1; // the base left of the cut, in the shown 210
        const SInt16 baseLine = SInt16(30 + 42 * (before / 70));
        Point cell{baseLine, SInt16(left + (before % 70) * width)};
        LocalToGlobal(&cell);
        const char letter = kLetters[window[std::size_t(kVectorShownStart + before)] & 0x0F];
        bool found = false;
        for (const Platform::DrawOp& op : screen.ops)
            found = found || (op.kind == Platform::DrawKind::Text && op.text == std::string(1, letter) &&
                              op.global.left == cell.h && op.global.top < cell.v && op.global.bottom >= cell.v - 2);
        EXPECT_TRUE(found) << "the base before the cut drawn in its cell at " << cell.h;
        // The cut's stroke is one pixel left of that base's right edge.
        const SInt16 strokeH = SInt16(cell.h + width - 1);
        bool stroke = false;
        for (const Platform::DrawOp& op : screen.ops)
            stroke = stroke || (op.kind == Platform::DrawKind::Line && op.global.left == strokeH && op.global.right <= strokeH + 1);
        EXPECT_TRUE(stroke) << "a stroke at " << strokeH;
    }
}

// The vector library is found again in a later session through the alias the preferences keep:
// the dialog opens on it without asking for a file; once the file is gone the user is asked.
TEST_F(VectorInsertDialog, TheLibraryIsFoundAgainThroughTheStoredAlias)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-vector-alias-" + std::to_string(::getpid()));
    const std::filesystem::path preferencesFolder = folder.string() + "-preferences";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(preferencesFolder);
    CreatePreferenceManager(preferencesFolder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    const std::filesystem::path path = folder / "my vectors.txt";
    std::ofstream(path) << "Vector library\n\\\\\\\nENTRY   PDEMO   \nPOLYLINKER EcoRI\nSEQUENCE\n  1 "
                        << std::string(300, 'A') << "\n";
    RememberedVectorLibrary().clear();
    EXPECT_EQ(StoredVectorLibrary(), "") << "nothing stored yet";

    StoreVectorLibraryAlias(path.string());
    Handle stored = nullptr;
    ASSERT_EQ(ThePreferenceManager()->ReadPreferenceResource(FOUR_CHAR_CODE("alis"), 500, &stored), noErr)
        << "kept in the preference file's resources";
    DisposeHandle(stored);
    EXPECT_EQ(StoredVectorLibrary(), path.string());
    // A later session reads the preference file again.
    ReleasePreferenceManager();
    CreatePreferenceManager(preferencesFolder.string());
    // A later session: nothing remembered in memory; the dialog opens on the stored library and
    // is cancelled with Escape, with no file dialog asked for.
    Platform::SetResponderScript("always alert * -> item 1\nopen dialog -> cancel");
    {
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        EventRecord escape{};
        escape.what = keyDown;
        escape.message = 27 | (53u << 8);
        ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
        EXPECT_EQ(dialog.Run(), 101);
        ASSERT_EQ(dialog.Names().size(), 1u);
        EXPECT_EQ(dialog.Names()[0], "PDEMO");
    }
    for (const std::string& entry : Platform::ResponderLog())
        EXPECT_EQ(entry.find("open dialog"), std::string::npos) << entry;

    // The file gone: the alias finds nothing, and the user is asked for a library.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(StoredVectorLibrary(), "");
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\nalways open dialog -> cancel");
    {
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        EXPECT_EQ(dialog.Run(), 101);
    }
    bool asked = false;
    for (const std::string& entry : Platform::ResponderLog())
        asked = asked || entry.find("open dialog") != std::string::npos;
    EXPECT_TRUE(asked) << Platform::ResponderLog().size();
    ReleasePreferenceManager();
    std::filesystem::remove_all(preferencesFolder);
}

TEST_F(VectorLibraryDialog, OKWorksOnlyWithANameSelectedAndAnEmptyLibraryDefaultsToCancel)
{
    CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kImportMode);
    CDialog* window = dialog.GetDialog();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dialog.OpenLibrary(library.string(), true), 3);
    EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"PSHORT", "PDEMO", "PBARE"}));
    EXPECT_EQ(dialog.GetTable()->GetRowCount(), 3);
    std::string shown;
    auto* name = dynamic_cast<CEditText*>(window->FindSubviewByID(CDLOGVectorSelection::kLibraryNameItem));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetTextAsString(), "vectors.txt");
    CButton* ok = window->FindButton(kCommandOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(window->GetDefaultButton(), ok);
    EXPECT_FALSE(ok->IsActive()) << "no name selected yet";
    EXPECT_TRUE(dialog.GetHint()->IsVisible());

    window->Show();
    window->Select();
    Click(RowPoint(*dialog.GetTable(), 1), 1);
    Pump();
    Cell selected{0, 0};
    ASSERT_TRUE(dialog.GetTable()->FindSelectedCell(true, &selected));
    EXPECT_EQ(selected.v, 1);
    EXPECT_TRUE(ok->IsActive()) << "a click on a name";
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "one click only selects";

    ASSERT_EQ(dialog.OpenLibrary(empty.string(), true), 0);
    EXPECT_FALSE(dialog.GetHint()->IsVisible());
    EXPECT_FALSE(ok->IsActive());
    EXPECT_EQ(window->GetDefaultButton(), window->FindButton(kCommandCancel));
    EXPECT_EQ(name->GetTextAsString(), "empty.txt");
    EXPECT_EQ(dialog.LoadVector(1), 2) << "no entries";

    if (std::getenv("RW_SCREENSHOT_DIR")) {
        ASSERT_EQ(dialog.OpenLibrary(library.string(), true), 3);
        dialog.GetTable()->SelectCell(Cell{1, 0}, false, true);
        WriteWindowPicture(screen, *window, "vector-library-dialog.png", Rect{0, 0, 900, 1280});
    }
}

// A double click on a name takes that vector: in import mode its whole sequence and its name are
// handed over and the dialog ends with OK.
TEST_F(VectorLibraryDialog, ADoubleClickTakesTheVector)
{
    RememberedVectorLibrary() = library.string();
    Platform::SetResponderScript("always alert * -> item 1");
    CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kImportMode);
    // The names are read again when the dialog runs; the rows stand where they stand now.
    ASSERT_EQ(dialog.OpenLibrary(library.string(), true), 3);
    Platform::AdvanceVirtualClock(120);
    Click(RowPoint(*dialog.GetTable(), 1), 2);
    EXPECT_EQ(dialog.Run(), kCommandOK);
    EXPECT_EQ(dialog.VectorName(), "PDEMO");
    ASSERT_EQ(dialog.ImportedSequence().size(), good.size());
    std::string letters;
    for (std::uint8_t code : dialog.ImportedSequence())
        letters += code == 1 ? 'A' : code == 2 ? 'C' : code == 4 ? 'G' : code == 8 ? 'T' : '?';
    EXPECT_EQ(letters, good);
}

namespace {

// While the insertion sites dialog runs its own loop: once its first label has been drawn, a click
// on that label and Return, as the user would choose the site and confirm.
class InsertionSiteClicker : public CChore {
public:
    void Perform(long*) override
    {
        if (clicked)
            return;
        for (CBureaucrat* handler = gTarget; handler; handler = handler->GetNextHandler()) {
            auto* sites = dynamic_cast<CVectorInsertDialog*>(handler);
            if (!sites)
                continue;
            if (sites->Sites().empty())
                return;
            if (sites->Sites()[0].label[1] >= sites->Sites()[0].label[3]) {
                // Where the label lies is known once the pane has drawn it.
                sites->GetWindow()->Update();
                return;
            }
            const VectorSite& site = sites->Sites()[0];
            sites->GetPane().Prepare();
            Point onLabel{SInt16((site.label[0] + site.label[2]) / 2), SInt16((site.label[1] + site.label[3]) / 2)};
            LocalToGlobal(&onLabel);
            for (const EventKind what : {mouseDown, mouseUp}) {
                EventRecord event{};
                event.what = what;
                event.where = onLabel;
                event.when = TickCount();
                (void)Platform::PostEventRecord(event);
            }
            EventRecord confirm{};
            confirm.what = keyDown;
            confirm.message = '\r' | (36u << 8);
            (void)Platform::PostEventRecord(confirm);
            clicked = true;
            return;
        }
    }
    bool clicked = false;
};

// EcoRI by its site, cutting after the G; a top-strand search stands in for the enzyme list.
std::optional<EnzymeCuts> EcoRIOnly(const std::string& enzyme, const std::uint8_t* bases, std::int32_t length)
{
    if (enzyme != "EcoRI")
        return std::nullopt;
    const std::uint8_t site[6] = {4, 1, 1, 8, 8, 2};
    EnzymeCuts cuts{{}, 1, 5};
    for (std::int32_t at = 0; at + 6 <= length; ++at)
        if (std::equal(site, site + 6, bases + at))
            cuts.positions.push_back(at + 1);
    return cuts;
}

} // namespace

// In row mode a vector whose insertion site is chosen and confirmed ends the dialog with OK, and
// its name (the first 23 bytes) is what the preference record keeps as the last vector taken; a
// vector left in the insertion dialog is not kept.
TEST_F(VectorLibraryDialog, TheVectorTakenIntoTheRowIsKeptAsTheLastOne)
{
    const EnzymeCutFinder saved = VectorEnzymeFinder();
    VectorEnzymeFinder() = EcoRIOnly;
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        LegacyPreferenceRecord().lastVectorName = "pEarlier";
        RememberedVectorLibrary() = library.string();
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        ASSERT_EQ(dialog.OpenLibrary(library.string(), true), 3);
        Platform::AdvanceVirtualClock(120);
        InsertionSiteClicker clicker;
        if (confirmed)
            app->AddIdleChore(&clicker);
        Click(RowPoint(*dialog.GetTable(), 1), 2);
        if (!confirmed) {
            // Escape leaves the insertion dialog, a second Escape the library dialog.
            Post(keyDown, Point{0, 0}, 27 | (53u << 8));
            Post(keyDown, Point{0, 0}, 27 | (53u << 8));
        }
        const long result = dialog.Run();
        app->RemoveIdleChore(&clicker);
        EXPECT_EQ(clicker.clicked, confirmed);
        EXPECT_EQ(result, confirmed ? kCommandOK : kCommandCancel) << testing::PrintToString(Platform::ResponderLog());
        EXPECT_EQ(LegacyPreferenceRecord().lastVectorName, confirmed ? "PDEMO" : "pEarlier");
    }
    LegacyPreferenceRecord().lastVectorName.clear();
    VectorEnzymeFinder() = saved;
}

// In row mode an entry that cannot give insertion sites is refused in alert 2614 with its reason,
// and the dialog stays up until Escape.
TEST_F(VectorLibraryDialog, AnEntryWithoutUsableSitesIsToldAndTheDialogStays)
{
    struct Case {
        const char* name;
        long row;
        const char* reason;
    };
    for (const Case& c : {Case{"TooShort", 0, "shorter than 250 bases"}, Case{"NoPolylinker", 2, "no POLYLINKER list"}}) {
        SCOPED_TRACE(c.name);
        RememberedVectorLibrary() = library.string();
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        ASSERT_EQ(dialog.OpenLibrary(library.string(), true), 3);
        Platform::AdvanceVirtualClock(120);
        Click(RowPoint(*dialog.GetTable(), c.row), 2);
        Post(keyDown, Point{0, 0}, 27 | (53u << 8));
        EXPECT_EQ(dialog.Run(), kCommandCancel);
        EXPECT_TRUE(Told(c.reason)) << testing::PrintToString(Platform::ResponderLog());
    }
}

// A file that is not a library is told when it is chosen, and lists nothing.
TEST_F(VectorLibraryDialog, AFileThatIsNotALibraryIsTold)
{
    const std::filesystem::path other = folder / "notes.txt";
    std::ofstream(other) << "just some notes";
    Platform::SetResponderScript("always alert * -> item 1");
    CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
    EXPECT_EQ(dialog.OpenLibrary(other.string(), true), 0);
    EXPECT_TRUE(Told("not a vector library"));
    EXPECT_TRUE(dialog.Names().empty());
}
