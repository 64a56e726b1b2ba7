// The vector entry window opened by the application's Vectors command: what the user types in a
// row (a bullet for the insertion site) reaches the vector manager when the window steps back, the
// settings stay within their ranges, and Save and Open carry the rows through a vector sites file.
// A look at the window is written where RW_SCREENSHOT_DIR says.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Trimming/CPolyLinkerText.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/Trimming/VectorInsertionSites.h"
#include "Platform/UI/Responder.h"
#include "Platform/Events.h"
#include <fstream>
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Each test runs in a newly started application without a vector manager. The manager is dropped
// after the start and again after the stop, so rows stored by one test can't turn up in the next.
class VectorEntryWindow : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-vectorentry", "always alert * -> item 1");
        DeleteVectorMgr();
    }
    void TearDown() override
    {
        // The manager goes last, so nothing the application does with it while stopping is left
        // for the next test.
        StopApplication();
        DeleteVectorMgr();
    }
};

} // namespace

TEST(PolylinkerText, LettersAndTheBulletGoBothWays)
{
    // The typed text goes through PolylinkerCodes and the codes back through PolylinkerText; shown
    // is what must come out.
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    };
    // The literals are split after \xA5 because a hex escape takes in every hex digit that
    // follows, and the A of AAGCTT is one.
    const Case cases[] = {
        {"a site between two halves", "GGATCC\xA5" "AAGCTT", "GGATCC\xA5" "AAGCTT"},
        {"small letters", "ggatcc\xA5", "GGATCC\xA5"},
        {"spaces and digits left out", "GG 12 AT\xA5", "GGAT\xA5"},
        {"ambiguity codes kept", "NNRY\xA5", "NNRY\xA5"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> codes = PolylinkerCodes(c.typed);
        EXPECT_EQ(PolylinkerText(codes.data(), std::int32_t(codes.size())), c.shown) << c.name;
    }
    // 300 letters go in and 250 codes come out, the same limit as the row's field.
    EXPECT_EQ(PolylinkerCodes(std::string(300, 'A')).size(), 250u) << "at most 250 codes";
}

TEST_F(VectorEntryWindow, TypedRowsReachTheManagerAndTravelThroughASitesFile)
{
    // The fixture left no manager, so the one found below was made by this command. Giving the
    // command a second time must find the same window again.
    app->HandleCommand(10050);
    CVectorEntryDoc* window = GetVectorEntryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(VectorMgrExists());
    app->HandleCommand(10050);
    EXPECT_EQ(GetVectorEntryWindow(), window) << "one window";

    const std::string polylinker = "GGATCC\xA5" "AAGCTT";
    window->NameField(0)->SetTextPtr("pTest", 5);
    window->PolylinkerField(0)->SetTextPtr(polylinker.data(), long(polylinker.size()));
    EXPECT_FALSE(TheVectorMgr().HasUsableVector()) << "nothing stored before the window steps back";
    // Stepping back is what copies the typed rows to the manager; until then they exist in the
    // fields alone.
    window->Deactivate();
    const VectorEntry& stored = TheVectorMgr().GetVector(0);
    EXPECT_EQ(stored.name, "pTest");
    // The bullet takes a position of its own: 6 bases, the bullet and 6 more make 13.
    EXPECT_EQ(stored.length, 13);
    // Counted from zero, the bullet stands at 6, behind the six letters of GGATCC.
    EXPECT_EQ(stored.sites, std::vector<std::int16_t>{6});
    EXPECT_TRUE(TheVectorMgr().HasUsableVector());

    // The first setting runs from 1 to 8.
    window->SettingsField(0)->SetValue(8);
    // Whether 9 is cut to the limit or refused, the 8 set just before must be what remains.
    window->SettingsField(0)->SetValue(9);
    EXPECT_EQ(window->SettingsField(0)->GetValue(), 8);
    // The window stepped back before the setting was changed, so the new value has to be stored by
    // a call of its own.
    window->StoreSettings();
    std::int32_t settings[5] = {};
    TheVectorMgr().GetScreenParams(settings);
    EXPECT_EQ(settings[0], 8);

    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        CWindow* shown = window->GetWindow();
        shown->Show();
        // A Rect runs top, left, bottom, right: the picture is 1280 wide and 900 high.
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        // The whole port is marked as needing paint; otherwise Update could leave parts of the
        // picture empty.
        shown->InvalidateRect(&GetWindowPort(shown->GetMacWindow())->portRect);
        shown->Update();
        // The screen gets its own canvas back before the tee goes out of scope, or later drawing
        // would go through a dead pointer.
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/vector-entry.png"));
    }

    const std::string file = (folder / "mine.vct").string();
    ApplicationTest::Answer("save dialog -> " + file + "\nalways alert * -> item 1");
    window->HandleCommand(cmdSaveVectorSites);
    ASSERT_TRUE(std::filesystem::exists(file));
    // The row is emptied between Save and Open, so the text checked below can come from the file
    // alone.
    window->NameField(0)->SetTextPtr("", 0);
    window->PolylinkerField(0)->SetTextPtr("", 0);
    ApplicationTest::Answer("open dialog -> " + file + "\nalways alert * -> item 1");
    window->HandleCommand(cmdOpenVectorSites);
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "pTest");
    EXPECT_EQ(window->PolylinkerField(0)->GetTextAsString(), polylinker) << "the bullet comes back in its place";
}

TEST_F(VectorEntryWindow, ScreeningWithoutVectorsOffersTheVectorWindow)
{
    // No vector has been entered in this test, so the screening command has nothing to work with
    // and puts up alert 2158.
    CreateUntitledProject(*app);
    ApplicationTest::Answer("alert 2158 -> item 1\nalways alert * -> item 1");
    TheProjectGelsDoc()->HandleCommand(10051);
    EXPECT_EQ(GetVectorEntryWindow(), nullptr) << "Cancel opens nothing";
    // The same command is given again with the other answer; the first pass left no window, so one
    // found now comes from item 2.
    ApplicationTest::Answer("alert 2158 -> item 2\nalways alert * -> item 1");
    TheProjectGelsDoc()->HandleCommand(10051);
    EXPECT_NE(GetVectorEntryWindow(), nullptr) << "item 2 opens the vector window";
}

// A polylinker made from chosen insertion sites fills the current row: its name, and its bases
// with a bullet at each site; more than the field's 250 codes are cut.
TEST_F(VectorEntryWindow, ChosenInsertionSitesFillTheCurrentRow)
{
    app->HandleCommand(10050);
    CVectorEntryDoc* window = GetVectorEntryWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::uint8_t> bases(310, 1); // A
    // The G is the third base, the last one before the cut at 3, so the expected text shows on
    // which side of it the bullet falls.
    bases[2] = 4;                            // G
    VectorSite site{"EcoRI"};
    site.forwardCut = 3;
    site.selected = true;
    // This site isn't selected: it must add neither a bullet at 9 nor its name to the row.
    VectorSite other{"SmaI"};
    other.forwardCut = 9;
    const VectorPolylinker made = MakePolylinker(bases.data(), {site, other}, true, "pTest");
    // SetCurrentRow writes to whichever row is current, so the index is set first.
    window->SetCurrentRowIndex(2);
    window->SetCurrentRow(made.name, made.codes);
    EXPECT_EQ(window->NameField(2)->GetTextAsString(), "pTest - EcoRI.");
    // Three bases, the bullet and 70 of the 307 bases behind the cut are expected; the rest of the
    // 310 is left out.
    EXPECT_EQ(window->PolylinkerField(2)->GetTextAsString(), "AAG\xA5" + std::string(70, 'A'));
    EXPECT_EQ(window->NameField(0)->GetTextAsString(), "") << "other rows stay as they were";

    // Code 8 is T. The 400 codes replace the row's earlier text and are cut to 250.
    window->SetCurrentRow("long", std::vector<std::uint8_t>(400, 8));
    EXPECT_EQ(window->PolylinkerField(2)->GetTextAsString(), std::string(250, 'T'));
}

namespace {

// Two enzymes by their sites and cuts; a top-strand search stands in for the enzyme list here.
std::optional<EnzymeCuts> TwoEnzymes(const std::string& enzyme, const std::uint8_t* bases, std::int32_t length)
{
    // Bases are one bit each: A 1, C 2, G 4, T 8. The two lists therefore read GAATTC and GGATCC.
    const std::vector<std::uint8_t> site = enzyme == "EcoRI"   ? std::vector<std::uint8_t>{4, 1, 1, 8, 8, 2}
                                           : enzyme == "BamHI" ? std::vector<std::uint8_t>{4, 4, 1, 8, 2, 2}
                                                               : std::vector<std::uint8_t>{};
    // No value means the enzyme is unknown, which is different from a known enzyme that finds no
    // site.
    if (site.empty())
        return std::nullopt;
    // The 1 puts the forward cut behind the first base of the site; the dialog test below reads it
    // back as G, bullet, GATC.
    EnzymeCuts cuts{{}, 1, 5};
    // The last start tried leaves room for all six bases, and a sequence shorter than six is not
    // searched at all. Positions count from one: a match at index 200 is kept as 201.
    for (std::int32_t at = 0; at + 6 <= length; ++at)
        if (std::equal(site.begin(), site.end(), bases + at))
            cuts.positions.push_back(at + 1);
    return cuts;
}

} // namespace

// The insertion sites dialog over a vector with EcoRI and BamHI in its polylinker: OK is refused
// until a label is clicked; then the row gets the polylinker with its site mark.
TEST_F(VectorEntryWindow, InsertionSitesDialogFillsTheRowFromTheClickedLabel)
{
    app->HandleCommand(10050);
    CVectorEntryDoc* window = GetVectorEntryWindow();
    ASSERT_NE(window, nullptr);
    window->SetCurrentRowIndex(1);
    std::vector<std::uint8_t> vector;
    // The remainders give 0 to 3 and the shift turns them into the codes 1, 2, 4 and 8; i = 1
    // gives 7, then 3, then code 8. The pattern repeats every 11 bases.
    for (int i = 0; i < 500; ++i)
        vector.push_back(std::uint8_t(1 << (i * 7 % 11 % 4))); // no GAATTC or GGATCC by chance
    const std::uint8_t eco[6] = {4, 1, 1, 8, 8, 2};
    const std::uint8_t bam[6] = {4, 4, 1, 8, 2, 2};
    // Both sites are written over existing bases, so the vector stays 500 long and each enzyme has
    // a known place, index 200 and index 240.
    std::copy(eco, eco + 6, vector.begin() + 200);
    std::copy(bam, bam + 6, vector.begin() + 240);
    // TwoEnzymes doesn't know XhoI: three names go in, two sites come out, and the third name has
    // to appear in the message.
    PreparedVector prepared = PrepareVector(vector, std::vector<std::string>{"EcoRI", "BamHI", "XhoI"}, TwoEnzymes);
    ASSERT_EQ(prepared.error, 0);
    ASSERT_EQ(prepared.sites.size(), 2u);

    CVectorInsertDialog dialog(app, "pDemo", prepared.sites, prepared.message, prepared.window);
    dialog.GetWindow()->Show();
    dialog.GetWindow()->Select();
    // This picture is drawn on every run, whether or not it is saved, because the click further
    // down needs labels that have been drawn.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    dialog.GetWindow()->InvalidateRect(&GetWindowPort(dialog.GetWindow()->GetMacWindow())->portRect);
    dialog.GetWindow()->Update();
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/vector-insertion-sites.png"));
    }
    EXPECT_NE(dialog.GetPane().Message().find("XhoI"), std::string::npos) << "the unknown enzyme is named";

    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1");
    // With no site selected OK must not end the dialog, so its dismiss command stays 0.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "no site chosen yet";

    // A click inside the second label (BamHI, drawn below the bases) chooses it.
    const VectorSite& bamSite = dialog.Sites()[1];
    ASSERT_EQ(bamSite.enzyme, "BamHI");
    ASSERT_LT(bamSite.label[1], bamSite.label[3]) << "the label was drawn";
    // The label keeps its sides in Rect order and a Point takes v before h: the click lands two
    // above the bottom edge and one in from the left.
    dialog.GetPane().HandleClick(Point{SInt16(bamSite.label[2] - 2), SInt16(bamSite.label[1] + 1)}, 0, 0);
    EXPECT_TRUE(dialog.Sites()[1].selected);
    // The dialog is handed no row; it fills the window's current one, set to index 1 above.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), kCommandOK);
    EXPECT_EQ(window->NameField(1)->GetTextAsString(), "pDemo - BamHI.");
    // The text is searched for the bullet rather than compared whole, so the check doesn't depend
    // on how many bases surround the site.
    const std::string polylinker = window->PolylinkerField(1)->GetTextAsString();
    ASSERT_NE(polylinker.find('\xA5'), std::string::npos);
    // Starting one before the bullet, six characters cover the G, the bullet and GATC. The
    // assertion above keeps a missing bullet out of this arithmetic.
    EXPECT_EQ(polylinker.substr(polylinker.find('\xA5') - 1, 6), "G\xA5GATC") << "the mark sits at BamHI's cut";

    // Flip: the other strand, sorted by the reverse cuts.
    dialog.HandleCommand(cmdFlipVector);
    EXPECT_FALSE(dialog.GetPane().IsForward());
    // EcoRI lies at 200 and BamHI at 240; read from the other end BamHI comes first.
    EXPECT_EQ(dialog.Sites()[0].enzyme, "BamHI");
}

// The vector library dialog over a small CODATA library: the entries listed, a short entry refused
// with its reason, a good one prepared with its polylinker cuts; the vector window's library
// button opens it on the remembered library.
TEST_F(VectorEntryWindow, LibraryDialogListsEntriesAndPreparesTheChosenVector)
{
    // The finder is shared by the whole program, so the one in place is kept here and put back at
    // the end.
    const EnzymeCutFinder saved = VectorEnzymeFinder();
    VectorEnzymeFinder() = TwoEnzymes;
    std::string good;
    for (int i = 0; i < 500; ++i)
        good += "ACGT"[i * 7 % 11 % 4];
    good.replace(200, 6, "GAATTC");
    good.replace(240, 6, "GGATCC");
    const std::filesystem::path path = folder / "vectors.txt";
    // The first entry gets 249 bases, one short of the 250 needed; the second gets all 500, with
    // both sites inside its polylinker.
    std::ofstream(path) << "Vector library\n\\\\\\\nENTRY   PSHORT  \nPOLYLINKER EcoRI\nSEQUENCE\n  1 "
                        << good.substr(0, 249) << "\nENTRY   PDEMO   \nPOLYLINKER EcoRI - BamHI\nSEQUENCE\n  1 " << good
                        << "\n";
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1");
    {
        CVectorSelectionDialog dialog(app, CVectorSelectionDialog::kRowMode);
        ASSERT_EQ(dialog.OpenLibrary(path.string(), true), 2);
        // Names count from zero and LoadVector from one: PDEMO is name 1 here and entry 2 below.
        EXPECT_EQ(dialog.Names()[1].substr(0, 5), "PDEMO");
        EXPECT_EQ(dialog.LoadVector(1), 3) << "249 bases are too few";
        EXPECT_EQ(dialog.LoadVector(2), 0);
        EXPECT_EQ(dialog.Prepared().sites.size(), 2u) << dialog.Prepared().message;
        // OK goes by the selected row, not by the entry loaded last: the good one was just
        // prepared, yet the short one is refused.
        dialog.GetTable()->SelectCell(Cell{0, 0}, false, false);
        dialog.HandleCommand(kCommandOK);
        EXPECT_EQ(dialog.GetDismissCommand(), 0) << "the short entry is refused, the dialog stays";
        bool told = false;
        // The script has already answered the alert, so its wording can be found in the log alone.
        for (const std::string& entry : Platform::ResponderLog())
            told = told || entry.find("shorter than 250 bases") != std::string::npos;
        EXPECT_TRUE(told);

        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            dialog.GetTable()->SelectCell(Cell{1, 0}, false, false);
            dialog.GetWindow()->Show();
            dialog.GetWindow()->Select();
            std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
            Platform::TeeCanvas both(screen, *image);
            Platform::SetScreenCanvas(&both);
            dialog.GetWindow()->InvalidateRect(&GetWindowPort(dialog.GetWindow()->GetMacWindow())->portRect);
            dialog.GetWindow()->Update();
            Platform::SetScreenCanvas(&screen);
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/vector-library.png"));
        }
    }

    // The third row's library button: the remembered library opens, Escape leaves the row alone.
    app->HandleCommand(10050);
    CVectorEntryDoc* window = GetVectorEntryWindow();
    ASSERT_NE(window, nullptr);
    // With a library remembered, the button opens the dialog on it directly.
    RememberedVectorLibrary() = path.string();
    EventRecord escape{};
    escape.what = keyDown;
    // The low byte holds the character, 27, and the next byte the key code, 53.
    escape.message = 27 | (53u << 8);
    // The key is queued before the command, because the dialog keeps control until it is dismissed
    // and the test couldn't press anything meanwhile.
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    // The library buttons have consecutive command numbers, one per row, so adding 2 means the row
    // with index 2.
    window->HandleCommand(cmdFirstVectorLibraryButton + 2);
    EXPECT_EQ(window->GetCurrentRowIndex(), 2);
    EventRecord left{};
    EXPECT_FALSE(EventAvail(keyDownMask, &left)) << "the library dialog took the Escape";
    RememberedVectorLibrary().clear();
    VectorEnzymeFinder() = saved;
}
