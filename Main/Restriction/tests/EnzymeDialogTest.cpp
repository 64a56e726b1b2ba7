// The restriction enzyme dialog in a running application, answered by queued keys: the whole table
// listed with the marks of the set it starts from, marks toggled by a click in the mark column or a
// double click, type-ahead in the list, Mark All, and OK or Cancel through the manager's
// ChooseEnzymes (an enzyme the table lacks is dropped from the set).
#include "Main/Restriction/EnzymeDialog.h"

#include "Main/Features/Dialogs/MotifManager.h"

#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The manager is made once the application runs and is released before it stops. Each test
// therefore starts from a newly built enzyme table and can mark, delete or replace entries freely.
class EnzymeDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        manager = std::make_unique<CRestEnzMgr>();
    }
    void TearDown() override
    {
        manager.reset();
        Platform::ResetResponder();
        stopApplication();
    }
    // The event message holds the character in its low byte and the key code in the next one:
    // Escape as 27 with key code 53 gives 0x351B. Keys must be queued before a modal call, which
    // doesn't return until it is answered.
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static long SelectedRow(CEnzChoiceList& list)
    {
        // The search starts at the first cell, so this is the topmost selected row, or -1 when
        // nothing is selected.
        Cell cell{0, 0};
        return list.FindSelectedCell(true, &cell) ? cell.v : -1;
    }
    static long RowNamed(const std::vector<REnzInfo>& entries, const std::string& name)
    {
        // Names must match exactly, case included. The result is -1 for a missing name, so a
        // caller that indexes with it directly must know that the name is in the list.
        for (std::size_t row = 0; row < entries.size(); ++row)
            if (entries[row].name == name)
                return long(row);
        return -1;
    }
    // What a click on the Edit box does: the box turns on, then sends its command.
    static void CheckEditBox(CREnzDlogDirector& dialog)
    {
        // The cast gives null when the view is missing or is no check box. A failed assertion
        // leaves only this helper and not the test that called it.
        auto* box = dynamic_cast<CCheckBox*>(dialog.GetWindow()->FindSubviewByID(kEnzymeEditBoxItem));
        ASSERT_NE(box, nullptr);
        box->SetValue(1);
        dialog.HandleCommand(cmdEditEnzymes);
    }
    // A person's look at the dialog, written where RW_SCREENSHOT_DIR says.
    void Look(CWindow* window, const std::string& name) { WriteWindowPicture(screen, *window, name, Rect{0, 0, 900, 1280}); }
    std::unique_ptr<CRestEnzMgr> manager;
};

} // namespace

TEST_F(EnzymeDialog, ListsTheWholeTableWithTheMarksAndShowsTheNamedEnzyme)
{
    manager->SelectEnzymes(EnzymeSet{{"EcoRI", "HindIII"}, true});
    CREnzDlogDirector dialog(manager.get(), "HindIII", "");
    // The dialog lists the whole table and not just the selection; the selection only decides
    // which entries start out marked.
    ASSERT_EQ(dialog.Entries().size(), std::size_t(manager->GetEntryCount()));
    EXPECT_EQ(dialog.GetChoiceList()->GetRowCount(), manager->GetEntryCount());
    const long hind = RowNamed(dialog.Entries(), "HindIII");
    ASSERT_GE(hind, 0);
    EXPECT_EQ(SelectedRow(*dialog.GetChoiceList()), hind) << "the enzyme to show first is selected";
    std::size_t marked = 0;
    for (const REnzInfo& info : dialog.Entries())
        marked += info.selected ? 1 : 0;
    EXPECT_EQ(marked, 2u);
    EXPECT_EQ(dialog.Entries()[std::size_t(RowNamed(dialog.Entries(), "EcoRI"))].siteText, "gaattc");

    // The name picks the row to show first and nothing else, so an unknown one leaves the list
    // without a selected row.
    CREnzDlogDirector unnamed(manager.get(), "NoSuchEnzyme", "");
    EXPECT_EQ(SelectedRow(*unnamed.GetChoiceList()), -1) << "a name that matches nothing selects no row";

    CWindow* window = dialog.GetWindow();
    window->Show();
    window->Update();
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Restriction Enzymes", "Mark All", "Clear All"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    Look(window, "enzyme-dialog.png");
}

TEST_F(EnzymeDialog, ClicksInTheMarkColumnAndDoubleClicksToggleTheMark)
{
    CREnzDlogDirector dialog(manager.get(), "", "");
    CEnzChoiceList& list = *dialog.GetChoiceList();
    const SInt16 rowTop = SInt16(list.GetRowTop(2));
    // The mark is read first and later compared with itself, so the test doesn't depend on which
    // enzymes the table marks at the start.
    const bool before = dialog.Entries()[2].selected;
    // The list reads the click count from this global, so it is set before the clicks and put back
    // to 1 after the double click.
    gClickCount = 1;
    list.HandleClick(Point{SInt16(rowTop + 4), SInt16(list.GetColumnLeft(0) + 5)}, 0, 0);
    EXPECT_NE(dialog.Entries()[2].selected, before) << "a click in the mark column";
    // 60 to the right of the first column's left edge lies on the name, past the mark column that
    // the click at 5 hit.
    list.HandleClick(Point{SInt16(rowTop + 4), SInt16(list.GetColumnLeft(0) + 60)}, 0, 0);
    EXPECT_NE(dialog.Entries()[2].selected, before) << "a single click on the name only selects";
    EXPECT_EQ(SelectedRow(list), 2);
    gClickCount = 2;
    list.HandleClick(Point{SInt16(rowTop + 4), SInt16(list.GetColumnLeft(0) + 60)}, 0, 0);
    gClickCount = 1;
    EXPECT_EQ(dialog.Entries()[2].selected, before) << "a double click toggles back";
}

TEST_F(EnzymeDialog, TypingJumpsToTheFirstNameAtOrAfterTheLetters)
{
    CREnzDlogDirector dialog(manager.get(), "", "");
    CEnzChoiceList& list = *dialog.GetChoiceList();
    const std::vector<REnzInfo>& entries = dialog.Entries();
    // The expected row is worked out from the entries themselves, so the test holds whatever
    // enzymes the table has. Names are compared in small letters, and typing past them all gives
    // the last row.
    auto firstAtOrAfter = [&](const std::string& typed) {
        for (std::size_t row = 0; row < entries.size(); ++row) {
            std::string lower = entries[row].name;
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower >= typed)
                return long(row);
        }
        return long(entries.size()) - 1;
    };
    EXPECT_EQ(list.TypeAhead('b', 1000), firstAtOrAfter("b"));
    // The second argument is the time of the key. Ten after the b, the s joins it as "bs"; the e
    // at 2000 comes 990 later and starts a new word.
    EXPECT_EQ(list.TypeAhead('s', 1010), firstAtOrAfter("bs"));
    EXPECT_EQ(SelectedRow(list), firstAtOrAfter("bs"));
    EXPECT_EQ(list.TypeAhead('e', 2000), firstAtOrAfter("e")) << "after a pause typing starts afresh";
    // These ten letters follow the e without a pause and bring the typed word to eleven, the most
    // it holds.
    for (char c : std::string("coriiiiiii"))
        (void)list.TypeAhead(c, 2001);
    const long at11 = SelectedRow(list);
    EXPECT_EQ(list.TypeAhead('z', 2002), at11) << "a twelfth letter changes nothing";
    // The long gap clears the full word, so this z counts again. The next z follows at once and
    // makes "zz", which comes after every name.
    EXPECT_EQ(list.TypeAhead('z', 9000), firstAtOrAfter("z"));
    EXPECT_EQ(list.TypeAhead('z', 9001), long(entries.size()) - 1) << "past the last name: the last row";
}

TEST_F(EnzymeDialog, ChooseEnzymesAnswersTheMarksWithOKAndKeepsTheTableWithCancel)
{
    // The set goes in as the marks to start from and comes back as the marks chosen, so one
    // unknown name is enough to show that it is filtered through the table.
    EnzymeSet set{{"EcoRI", "NotAnEnzyme"}, true};
    // No font is activated here, so the message about the missing DNA font comes first each
    // time: Return continues to the dialog.
    Key(13);
    // The first Return answers the font message and this one is the dialog's OK.
    Key(13);
    ASSERT_TRUE(manager->ChooseEnzymes(set, ""));
    EXPECT_EQ(set.names, std::vector<std::string>{"EcoRI"}) << "a name the table lacks is dropped";
    EXPECT_TRUE(set.present);

    EnzymeSet other{{"BamHI"}, true};
    Key(13);
    // Escape answers the dialog after Return has dismissed the message.
    Key(27, 53);
    EXPECT_FALSE(manager->ChooseEnzymes(other, ""));
    // BamHI is selected in the manager although the call was cancelled, because the set is put
    // into the table before the dialog opens.
    EXPECT_EQ(manager->GetSelectedNames().names, std::vector<std::string>{"BamHI"})
        << "the table keeps the marks the dialog started from";

    // Mark All, then OK: every enzyme.
    {
        // Without a modal loop, Commit does the work of OK: it carries the dialog's marks to the
        // manager.
        CREnzDlogDirector dialog(manager.get(), "", "");
        dialog.HandleCommand(10000);
        dialog.Commit();
    }
    EXPECT_EQ(manager->GetSelectedNames().names.size(), std::size_t(manager->GetEntryCount()));
    {
        CREnzDlogDirector dialog(manager.get(), "", "");
        dialog.HandleCommand(10001);
        dialog.Commit();
    }
    EXPECT_TRUE(manager->GetSelectedNames().names.empty());
}

TEST_F(EnzymeDialog, MarkingByClassAddsTheEnzymesOfTheClassAndKeepsTheOtherMarks)
{
    // Each class pairs a command with its own test of an entry. The cuts tell the ends apart:
    // EcoRI cuts at 1 on top and 5 below, so top before bottom is a 5' overhang, and equal cuts
    // are blunt.
    struct Case {
        const char* name;
        long command;
        bool (*inClass)(const REnzInfo&);
    };
    const Case cases[] = {
        {"blunt ends", 4000, [](const REnzInfo& e) { return e.siteText.size() >= 4 && e.topCut == e.bottomCut; }},
        {"3' overhangs", 4003, [](const REnzInfo& e) { return e.siteText.size() >= 4 && e.topCut > e.bottomCut; }},
        {"5' overhangs", 4005, [](const REnzInfo& e) { return e.siteText.size() >= 4 && e.topCut < e.bottomCut; }},
        {"4-letter sites", 4024, [](const REnzInfo& e) { return e.siteText.size() == 4; }},
        {"6-letter sites", 4026, [](const REnzInfo& e) { return e.siteText.size() == 6; }},
        {"7 letters or more", 4046, [](const REnzInfo& e) { return e.siteText.size() >= 7; }},
    };
    for (const Case& c : cases) {
        // Each round starts with EcoRI alone marked, so any other mark found later must come from
        // the class command.
        manager->SelectEnzymes(EnzymeSet{{"EcoRI"}, true});
        CREnzDlogDirector dialog(manager.get(), "", "");
        // EcoRI is left out of both counts: it is marked beforehand, whether or not it belongs to
        // the class, and is checked on its own at the end.
        std::size_t expected = 0;
        for (const REnzInfo& info : dialog.Entries())
            expected += c.inClass(info) && info.name != "EcoRI" ? 1 : 0;
        // A class with no enzymes in the table would let the comparison below pass without testing
        // anything.
        ASSERT_GT(expected, 0u) << c.name;
        dialog.HandleCommand(c.command);
        std::size_t inClass = 0, outside = 0;
        for (const REnzInfo& info : dialog.Entries()) {
            if (!info.selected)
                continue;
            if (info.name == "EcoRI")
                continue;
            (c.inClass(info) ? inClass : outside) += 1;
        }
        EXPECT_EQ(inClass, expected) << c.name;
        // Nothing outside the class may be marked. Together with the equal count above, this means
        // that exactly the class was added.
        EXPECT_EQ(outside, 0u) << c.name;
        EXPECT_TRUE(dialog.Entries()[std::size_t(RowNamed(dialog.Entries(), "EcoRI"))].selected) << c.name << ": kept";
    }
    // A site with n's counts them: BglI (gccnnnnnggc) is among the sites of 7 letters or more.
    CREnzDlogDirector dialog(manager.get(), "", "");
    const long bgl = RowNamed(dialog.Entries(), "BglI");
    ASSERT_GE(bgl, 0);
    EXPECT_GE(dialog.Entries()[std::size_t(bgl)].siteText.size(), 7u);
    dialog.HandleCommand(4046);
    EXPECT_TRUE(dialog.Entries()[std::size_t(bgl)].selected);
}

// The editor: a bad name or site is refused with alert 129 and replaced as the dialog promises,
// whatever else the fields hold; the values of a good entry go into it whole.
TEST_F(EnzymeDialog, TheEditorRefusesBadNamesAndSitesAndKeepsGoodOnes)
{
    // Each alert is answered with its first item at once; otherwise a refused value would wait for
    // a key that nobody queues.
    Platform::SetResponderScript("always alert * -> item 1");
    CREnzDlogDirector dialog(manager.get(), "EcoRI", "");
    CheckEditBox(dialog);
    ASSERT_TRUE(dialog.IsEditing());
    ASSERT_NE(dialog.GetNameField(), nullptr);
    ASSERT_NE(dialog.GetSiteField(), nullptr);
    EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), "EcoRI") << "the shown enzyme's fields";
    EXPECT_EQ(dialog.GetSiteField()->GetTextAsString(), "gaattc");
    // EcoRI's site has six letters, so a cut can lie anywhere from 0 to 6. Its cuts at 1 and 5
    // leave the four letters aatt as the overhang.
    EXPECT_EQ(dialog.GetTopCutSlider()->GetMaxValue(), 6) << "the cut sliders span the site";
    EXPECT_EQ(dialog.GetTopCutSlider()->GetValue(), 1);
    EXPECT_EQ(dialog.GetSiteGraph()->BottomCut(), 5);
    Look(dialog.GetWindow(), "enzyme-editor.png");
    const struct {
        const char* name;
        const char* typedName;
        const char* typedSite;
        const char* storedName;
        const char* storedSite;
        bool alert;
    } cases[] = {
        {"good", "MyEnzyme", "gaattcnn", "MyEnzyme", "gaattcnn", false},
        {"name of 14", "ABCDEFGHIJKLMN", "gaattc", "ABCDEFGHIJK", "gaattc", true},
        {"empty name", "", "gaattc", "????", "gaattc", true},
        {"site of 3", "Short", "gat", "Short", "nnnn", true},
        {"site of 18", "Long", "acgtacgtacgtacgtac", "Long", "acgtacgtacgtacg", true},
    };
    for (const auto& c : cases) {
        // The log keeps growing from case to case, so only the lines added after this point can
        // tell whether this case raised an alert.
        const std::size_t logged = Platform::ResponderLog().size();
        dialog.GetNameField()->SetTextCString(c.typedName);
        dialog.GetSiteField()->SetTextCString(c.typedSite);
        REnzInfo info;
        // The values go into a separate entry, so the dialog's own list isn't what is checked
        // here.
        dialog.ApplyFields(info);
        EXPECT_EQ(info.name, c.storedName) << c.name;
        EXPECT_EQ(info.siteText, c.storedSite) << c.name;
        EXPECT_EQ(dialog.GetNameField()->GetTextAsString(), c.storedName) << c.name << ": the field shows what is kept";
        bool alerted = false;
        for (std::size_t index = logged; index < Platform::ResponderLog().size(); ++index)
            alerted |= Platform::ResponderLog()[index].find("alert 129") != std::string::npos;
        EXPECT_EQ(alerted, c.alert) << c.name;
    }
}

TEST_F(EnzymeDialog, TheSiteFieldTakesLettersOnlyAsSmallLetters)
{
    CREnzDlogDirector dialog(manager.get(), "", "");
    CheckEditBox(dialog);
    CRecogSeqText& site = *dialog.GetSiteField();
    site.SetTextCString("");
    (void)site.BecomeTarget(true);
    EventRecord e{};
    e.what = keyDown;
    // Of the seven keys only G, a, t and C are letters. They arrive as gatc, while the digit, the
    // hyphen and the arrow code 0x1C leave no trace.
    for (const char c : std::string("Ga1-tC\x1C"))
        site.HandleKeyDown(c, 0, &e);
    EXPECT_EQ(site.GetTextAsString(), "gatc") << "capitals made small; digits, hyphens and arrows refused";
    // Character 8 with key code 51 is Backspace. It isn't a letter, yet the field must let it
    // through to delete.
    site.HandleKeyDown(8, 51, &e);
    EXPECT_EQ(site.GetTextAsString(), "gat") << "Backspace";
}

// Adding, deleting and opening change only the dialog's list: the manager's table follows with OK
// alone, and Cancel leaves it as it was.
TEST_F(EnzymeDialog, NewDeleteAndOpenReachTheTableOnlyWithOK)
{
    Platform::SetResponderScript("always alert * -> item 1");
    // The size of the manager's table before any change; the checks below measure both the
    // dialog's list and the manager against it.
    const std::int16_t count = manager->GetEntryCount();
    {
        CREnzDlogDirector dialog(manager.get(), "BamHI", "");
        CheckEditBox(dialog);
        // The row is remembered because adding clears the selection, and Cancel must bring back
        // this same row.
        const long bam = SelectedRow(*dialog.GetChoiceList());
        dialog.HandleCommand(cmdNewEnzyme);
        EXPECT_TRUE(dialog.IsAdding());
        EXPECT_EQ(SelectedRow(*dialog.GetChoiceList()), -1) << "the list lets go of its row while adding";
        dialog.HandleCommand(10000);
        EXPECT_FALSE(dialog.Entries()[0].selected) << "Mark All waits while adding";
        // While adding, 101 ends only the new entry and 100 only finishes it. Neither closes the
        // dialog until adding is over.
        dialog.HandleCommand(101);
        EXPECT_FALSE(dialog.IsAdding());
        EXPECT_EQ(dialog.Entries().size(), std::size_t(count)) << "Cancel while adding adds nothing";
        EXPECT_EQ(SelectedRow(*dialog.GetChoiceList()), bam) << "the row of before is selected again";

        dialog.HandleCommand(cmdNewEnzyme);
        dialog.GetNameField()->SetTextCString("AaaNew");
        dialog.GetSiteField()->SetTextCString("ggatccgg");
        dialog.HandleCommand(100);
        EXPECT_FALSE(dialog.IsAdding());
        ASSERT_EQ(dialog.Entries().size(), std::size_t(count + 1));
        // The row is looked up by name because the new enzyme is sorted in and not put at the end.
        const long added = RowNamed(dialog.Entries(), "AaaNew");
        ASSERT_GE(added, 0);
        EXPECT_EQ(SelectedRow(*dialog.GetChoiceList()), added) << "Done selects the new enzyme, in name order";
        EXPECT_LT(added, RowNamed(dialog.Entries(), "BamHI"));

        // Delete works on the selected row, which is still the enzyme just added. It counts as
        // removed even though the manager never had it.
        dialog.HandleCommand(cmdDeleteEnzyme);
        EXPECT_EQ(RowNamed(dialog.Entries(), "AaaNew"), -1);
        EXPECT_EQ(dialog.RemovedCount(), 1u);
        // BamHI is selected by hand, so the next delete is sure to hit an enzyme that the manager
        // does have.
        dialog.GetChoiceList()->SelectRow(RowNamed(dialog.Entries(), "BamHI"));
        dialog.HandleCommand(cmdDeleteEnzyme);
        // The dialog now lists one enzyme fewer than the manager, whose count hasn't moved.
        EXPECT_EQ(manager->GetEntryCount(), count) << "nothing reaches the manager before OK";
    }
    RestEnzEntry found{};
    EXPECT_GE(manager->FindEnzyme("BamHI", &found), 0) << "a dialog closed without OK changes nothing";

    // Delete, then Cancel (Escape) in the running dialog: still there; Delete then OK: gone.
    for (const bool ok : {false, true}) {
        CREnzDlogDirector dialog(manager.get(), "BamHI", "");
        CheckEditBox(dialog);
        dialog.HandleCommand(cmdDeleteEnzyme);
        // The key is queued before RunModal, whose loop reads it and returns the command it stands
        // for, 100 for Return or 101 for Escape.
        ok ? Key(13) : Key(27, 53);
        EXPECT_EQ(dialog.RunModal(100), ok ? 100 : 101);
        EXPECT_EQ(manager->FindEnzyme("BamHI", &found) >= 0, !ok) << (ok ? "OK" : "Cancel");
    }

    // Open: the file's entries fill the list; the manager keeps its table until OK.
    const std::string path = std::string(testing::TempDir()) + "/two-enzymes.rst";
    {
        // A second manager writes the file, so the table under test isn't touched. Its two entries
        // are filled by index, then sorted and indexed before saving.
        CRestEnzMgr small;
        small.ResetEntries(2);
        small.ReplaceEntry(0, MakeEnzymeEntry("Alpha", "gaattc", 0, 0, 0, 0, 1, 5, 1));
        small.ReplaceEntry(1, MakeEnzymeEntry("Beta", "aagctt", 0, 0, 0, 0, 1, 5, 0));
        small.SortAndReindex();
        ASSERT_TRUE(small.SaveEnzymeFile(path));
    }
    // Counted again here because the OK round above removed BamHI, so this is one less than the
    // count at the start.
    const std::int16_t before = manager->GetEntryCount();
    {
        CREnzDlogDirector dialog(manager.get(), "", "");
        ASSERT_TRUE(dialog.OpenEnzymeFile(path));
        ASSERT_EQ(dialog.Entries().size(), 2u);
        EXPECT_EQ(dialog.Entries()[0].name, "Alpha");
        EXPECT_EQ(manager->GetEntryCount(), before);
        // The failed open comes after a good one, so the two entries still listed show that the
        // old list isn't cleared before the file has been read.
        EXPECT_FALSE(dialog.OpenEnzymeFile(path + ".missing")) << "a missing file is reported";
        EXPECT_EQ(dialog.Entries().size(), 2u) << "and leaves the list as it was";
    }
    EXPECT_EQ(manager->GetEntryCount(), before) << "opened, then closed without OK";
}

// Command 11888: the shown site goes into the first empty entry of the open motif manager, and
// nothing happens without one.
TEST_F(EnzymeDialog, TheShownSiteBecomesAMotifOfTheOpenManager)
{
    CREnzDlogDirector dialog(manager.get(), "HindIII", "");
    // Sent first with no motif manager open: the command must neither fail nor open one itself.
    dialog.HandleCommand(cmdAddSiteAsMotif);
    EXPECT_EQ(TheMotifManager, nullptr) << "no manager is opened for it";
    OpenMotifManager(app);
    ASSERT_NE(TheMotifManager, nullptr);
    dialog.HandleCommand(cmdAddSiteAsMotif);
    // The site is gaattc-style small letters in the dialog but arrives in the motif entry as
    // capitals.
    EXPECT_EQ(TheMotifManager->GetEntryTable()->fields[0]->Letters(), "AAGCTT");
    // The command takes the site of the row selected at that moment. Entry 0 is filled by now, so
    // GAATTC goes to entry 1.
    dialog.GetChoiceList()->SelectRow(RowNamed(dialog.Entries(), "EcoRI"));
    dialog.HandleCommand(cmdAddSiteAsMotif);
    EXPECT_EQ(TheMotifManager->GetEntryTable()->fields[1]->Letters(), "GAATTC") << "the next empty entry";
    // The motif manager is reached through a global, so it is closed here and not left open for
    // the tests that follow.
    CloseMotifManager();
}
