// The genetic code dialog in a running application, driven by queued clicks and keys: the
// one-letter naming it starts in, the refusal of a palette click without a selected codon, codon
// edits and their announcement to the open windows, a code chosen from the pop-up (which discards
// the edits and is stored), the three-letter naming, the abbreviation dialog run from its button
// (an edit applied on OK; Defaults then Cancel leaving the table alone) and Done closing it. A
// picture of the window is written where RW_SCREENSHOT_DIR says, for a person's look.
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/Preferences/tests/DialogEventFixture.h"

#include "Main/Framework/CChore.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kCysteine = 4, kSerine = 15, kTryptophan = 17, kStop = 20;

// T = 0, C = 1, A = 2, G = 3: the index of a codon of single bases.
std::int32_t CodonIndex(const char* codon)
{
    auto base = [](char c) { return std::string("TCAG").find(c); };
    return std::int32_t(base(codon[0]) * 16 + base(codon[1]) * 4 + base(codon[2]));
}

// A window of the application that counts the announcements it hears.
class Listener : public CDirector {
public:
    using CDirector::CDirector;
    void HandleCommand(long command) override
    {
        if (command == kGeneticCodeChangedCommand)
            ++heard;
        else
            CDirector::HandleCommand(command);
    }
    int heard = 0;
};

class GeneticCodeDialog : public DialogEventTest {
protected:
    void SetUp() override
    {
        DialogEventTest::SetUp();
        LegacyPreferenceRecord().aminoAcidNameStyle = 1;
        LoadAminoAcidTable(nullptr);
        SelectGeneticCode(kStandardCodeCommand);
    }
    void TearDown() override
    {
        if (CGeneticCodeDlogDoc* open = CGeneticCodeDlogDoc::Current())
            delete open;
        LoadAminoAcidTable(nullptr);
        SelectGeneticCode(kStandardCodeCommand);
        DialogEventTest::TearDown();
    }

    static std::string CellText(CTable& table, Cell cell)
    {
        Str255 text{};
        table.GetCellText(cell, 60, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
};

} // namespace

TEST_F(GeneticCodeDialog, EditsChoosesNamesAndClosesByRealEvents)
{
    auto* listener = new Listener(app);
    CGeneticCodeDlogDoc* director = ShowGeneticCodeDialog(app);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(ShowGeneticCodeDialog(app), director) << "a second 2010 brings the same dialog forward";
    CGeneticCodeDlog* dialog = director->GetDialogView();
    CGeneticCodeTable& table = *dialog->GetCodonTable();
    CTable& palette = *dialog->GetPalette()->GetTable();

    // Stored style 1 clicks the one-letter button, which stores style 2.
    EXPECT_EQ(GetAminoAcidNameStyle(), 2);
    EXPECT_TRUE(table.ShowsLetters());
    const Cell tga{2, 3}, aga{12, 3}, labelCell{0, 4};
    EXPECT_EQ(CellText(table, tga), ".");
    EXPECT_EQ(CellText(table, labelCell), "U");
    EXPECT_EQ(CellText(palette, Cell{kTryptophan, 0}), "Trp");
    ASSERT_NE(dialog->GetCodePopup(), nullptr);
    EXPECT_EQ(dialog->GetCodePopup()->ItemText(), "1. Standard");
    const int heardAtOpening = listener->heard;
    EXPECT_GE(heardAtOpening, 1) << "the naming set at opening is announced";

    // A palette click with no codon selected only tells the user.
    Platform::SetResponderScript("alert * -> item 1");
    Click(CellPoint(palette, Cell{kTryptophan, 0}));
    Pump();
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("Select one or more codons"), std::string::npos)
        << Platform::ResponderLog()[0];
    EXPECT_EQ(TheGeneticCode()[std::size_t(CodonIndex("TGA"))], kStop);
    EXPECT_EQ(listener->heard, heardAtOpening);

    // A separator or a label never joins the selection; TGA and, with Command, AGA do.
    Click(CellPoint(table, labelCell));
    Click(CellPoint(table, tga));
    Click(CellPoint(table, aga), cmdKey);
    Pump();
    EXPECT_EQ(table.SelectedCodons(), (std::vector<std::int32_t>{CodonIndex("TGA"), CodonIndex("AGA")}));
    Click(CellPoint(palette, Cell{kTryptophan, 0}));
    Pump();
    EXPECT_EQ(TheGeneticCode()[std::size_t(CodonIndex("TGA"))], kTryptophan);
    EXPECT_EQ(TheGeneticCode()[std::size_t(CodonIndex("AGA"))], kTryptophan);
    EXPECT_EQ(CellText(table, tga), "W");
    EXPECT_EQ(listener->heard, heardAtOpening + 1);
    // The same amino acid again changes nothing and announces nothing.
    Click(CellPoint(palette, Cell{kTryptophan, 0}));
    Pump();
    EXPECT_EQ(listener->heard, heardAtOpening + 1);
    EXPECT_EQ(StoredGeneticCodeCommand(), 1604) << "codon edits are not stored";

    // The pop-up: the vertebrate mitochondrial code, item 2, one item below the chosen one.
    {
        const Point at = PanePoint(*dialog->GetCodePopup());
        Post(mouseDown, 0, at);
        Post(mouseUp, 0, Point{SInt16(at.v + kItemHeight), at.h});
        Pump();
    }
    EXPECT_EQ(ThePreferenceTable().GetInteger("CodonMatrix"), 1610);
    EXPECT_EQ(dialog->GetCodePopup()->ItemText(), "2. Vertebrate Mitochondrial");
    EXPECT_EQ(TheGeneticCode()[std::size_t(CodonIndex("AGA"))], kStop) << "the edit is gone with the new code";
    EXPECT_EQ(TheGeneticCode()[std::size_t(CodonIndex("TGA"))], kTryptophan);
    EXPECT_EQ(listener->heard, heardAtOpening + 2);

    // The three-letter button: stored and shown.
    Click(ControlPoint(dialog->FindSubviewByID(9)));
    Pump();
    EXPECT_EQ(GetAminoAcidNameStyle(), 3);
    EXPECT_FALSE(table.ShowsLetters());
    EXPECT_EQ(CellText(table, tga), "Trp");
    EXPECT_EQ(dynamic_cast<CRadioControl*>(dialog->FindSubviewByID(8))->GetValue(), 0);
    EXPECT_EQ(listener->heard, heardAtOpening + 3);

    // A look at the window.
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        dialog->InvalidateRect(&GetWindowPort(dialog->GetMacWindow())->portRect);
        dialog->Update();
        Platform::SetScreenCanvas(&screen);
        const std::vector<std::string> texts = screen.texts();
        for (const char* text : {"Trp", "STP", "MET", "One-Letter Codes", "Genetic code:", "Done"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/genetic-code.png"));
        }
    }

    // The abbreviation dialog from the palette's button, cancelled by Escape: nothing changes,
    // and the windows are told all the same.
    Click(ControlPoint(dialog->GetPalette()->GetButton()));
    Post(keyDown, (53u << 8) | 0x1B); // Escape
    Pump();
    EXPECT_EQ(TheAminoAcidTable()[kTryptophan].GetAbbreviation(), "Trp");
    EXPECT_EQ(listener->heard, heardAtOpening + 4);

    // Done closes the window once its click is over.
    Click(ControlPoint(dialog->FindSubviewByID(11)));
    Pump();
    EXPECT_EQ(CGeneticCodeDlogDoc::Current(), nullptr);
    delete listener;
}

namespace {

// The abbreviation dialog run modally; its clicks and keys are queued by a chore once its window
// is up, from the places of its panes.
class QueueForAbbreviations : public CChore {
public:
    explicit QueueForAbbreviations(std::function<void(CAbrevAADlogDoc&)> queue) : queue_(std::move(queue)) {}
    void Perform(long*) override
    {
        CPtrArrayIterator<CDirector> walk(gApplication->GetDirectors());
        CDirector* director = nullptr;
        while (walk.Next(director))
            if (auto* dialog = dynamic_cast<CAbrevAADlogDoc*>(director))
                queue_(*dialog);
    }

private:
    std::function<void(CAbrevAADlogDoc&)> queue_;
};

} // namespace

TEST_F(GeneticCodeDialog, AbbreviationDialogAppliesOnOkAndForgetsOnCancel)
{
    auto rowPoint = [](CAbrevAADlogDoc& dialog, SInt16 row) { return CellPoint(*dialog.GetDialogView()->table, Cell{row, 0}); };
    auto item = [](CAbrevAADlogDoc& dialog, SInt16 id) { return ControlPoint(dialog.GetDialogView()->FindSubviewByID(id)); };

    // Cysteine's abbreviation (a row in view) typed anew at the end of its field, then OK.
    AddUrgentFrameworkChore(new QueueForAbbreviations([&](CAbrevAADlogDoc& dialog) {
        EXPECT_EQ(dialog.NameText(), "n/a");
        Click(rowPoint(dialog, kCysteine));
        Click(WindowPoint(dialog.GetWindow(), 147, 244)); // the abbreviation field's end
        Type("\b\b\bXyz");
        Click(item(dialog, 1));
    }));
    EXPECT_TRUE(RunAbbreviationDialog(app));
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Xyz");
    const AminoAcidCodes stored = ReadStoredAminoAcidCodes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()) + 4 * kCysteine, 4), "XyzC");
    // The set lives in the preference record, which the preference file carries to the next run:
    // a start reads it back from there.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(LegacyPreferenceRecord().aminoAcidCodes.data()) + 4 * kCysteine, 4), "XyzC");
    EXPECT_EQ(ThePreferenceTable().GetString(kAminoAcidCodesKey), "") << "the older key is no longer written";
    AminoAcidTable table;
    MakeDefaultAminoAcids(table);
    const AminoAcidCodes defaults = WriteAminoAcidCodes(table);
    LoadAminoAcidTable(&defaults);
    ASSERT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Cys");
    InitTranslationTables();
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Xyz");
    // A set an earlier version kept under its key, with nothing in the record, moves into the
    // record once; the key is emptied, so that a record reset later is not undone by it.
    LegacyPreferenceRecord().aminoAcidCodes = {};
    ThePreferenceTable().SetString(kAminoAcidCodesKey, AminoAcidCodesText(stored));
    LoadAminoAcidTable(&defaults);
    InitTranslationTables();
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Xyz");
    EXPECT_EQ(ReadStoredAminoAcidCodes(), stored);
    EXPECT_EQ(ThePreferenceTable().GetString(kAminoAcidCodesKey), "");
    // A record that holds a set wins over a key left by an earlier version.
    StoreAminoAcidCodes(defaults);
    ThePreferenceTable().SetString(kAminoAcidCodesKey, AminoAcidCodesText(stored));
    InitTranslationTables();
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Cys");
    StoreAminoAcidCodes(stored);
    LoadAminoAcidTable(&stored);
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {{"empty", ""}, {"one digit short", AminoAcidCodesText(stored).substr(1)}, {"not hexadecimal", std::string(176, 'G')}};
    for (const auto& c : damaged)
        EXPECT_FALSE(AminoAcidCodesFromText(c.text).has_value()) << c.name;

    // Defaults then Cancel leaves the table as OK left it.
    AddUrgentFrameworkChore(new QueueForAbbreviations([&](CAbrevAADlogDoc& dialog) {
        Click(rowPoint(dialog, kCysteine));
        Click(item(dialog, 6));
        Click(item(dialog, 2));
    }));
    EXPECT_FALSE(RunAbbreviationDialog(app));
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Xyz");

    // Defaults then OK brings the built-in set back, methionine's "MET" included.
    AddUrgentFrameworkChore(new QueueForAbbreviations([&](CAbrevAADlogDoc& dialog) {
        Click(item(dialog, 6));
        Click(item(dialog, 1));
    }));
    EXPECT_TRUE(RunAbbreviationDialog(app));
    EXPECT_EQ(TheAminoAcidTable()[kCysteine].GetAbbreviation(), "Cys");
    EXPECT_EQ(TheAminoAcidTable()[12].GetAbbreviation(), "MET");
}

TEST_F(GeneticCodeDialog, AbbreviationFieldsFollowTheSelectedRow)
{
    CAbrevAADlogDoc dialog(app);
    CAbrevAATable& list = *dialog.GetDialogView()->table;
    list.SelectCell(Cell{kSerine, 0}, false, false);
    list.NotifyObservers(kTableSelectionChanged, nullptr);
    EXPECT_EQ(dialog.NameText(), "Serine");
    EXPECT_EQ(dialog.GetAbbreviationField()->GetTextAsString(), "Ser");
    EXPECT_EQ(dialog.GetLetterField()->GetTextAsString(), "S");
    // A look at the window, with the row's fields filled in.
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        CWindow* window = dialog.GetWindow();
        window->Show();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        const std::vector<std::string> texts = screen.texts();
        for (const char* text : {"Serine", "Ser", "Defaults", "Abbreviation:", "Alanine"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/amino-acid-abbreviations.png"));
        }
    }
    // Typing: the field changes and tells the dialog.
    auto type = [](CDialogText* field, const std::string& text) {
        field->SetTextPtr(text.data(), long(text.size()));
        SInt16 id = SInt16(field->GetID());
        field->NotifyObservers(kDialogTextChanged, &id);
    };
    type(dialog.GetLetterField(), "\xE9");
    EXPECT_EQ(dialog.GetLetterField()->GetTextAsString(), "S") << "a letter above 127 is put back";
    type(dialog.GetLetterField(), "Z");
    type(dialog.GetAbbreviationField(), "Sr");
    Str255 row{};
    list.GetCellText(Cell{kSerine, 0}, 300, row);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row + 1), row[0]), "Serine");
    list.DeselectAll(false);
    list.NotifyObservers(kTableSelectionChanged, nullptr);
    EXPECT_EQ(dialog.NameText(), "n/a");
    EXPECT_EQ(dialog.GetLetterField()->GetTextAsString(), "");
    dialog.HandleCommand(100);
    // A short abbreviation is applied padded, so that the stored set is read back at the next start.
    EXPECT_EQ(TheAminoAcidTable()[kSerine].GetAbbreviation(), "Sr ");
    EXPECT_EQ(TheAminoAcidTable()[kSerine].GetLetter(), 'Z');
    const AminoAcidCodes again = ReadStoredAminoAcidCodes();
    LoadAminoAcidTable(&again);
    EXPECT_EQ(TheAminoAcidTable()[kSerine].GetAbbreviation(), "Sr ");
}

