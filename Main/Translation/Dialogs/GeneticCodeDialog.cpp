// The genetic code dialog and the amino acid abbreviation dialog (see the header).
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CTextEnvirons.h"
#include "Main/Framework/CWindow.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Translation/CodonTableLayout.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/LimitedFields.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

namespace {

// Thrown by the constructors of both dialogs when a pane they cannot work without is missing from
// the resource.
constexpr std::int32_t kMissingDialogItem = 65428;
constexpr long kOKCommand = 100;
constexpr SInt16 kMonaco = 4, kGeneva = 3;
constexpr std::int16_t kDialogErrorContexts = 4001;
constexpr std::int16_t kOpeningDialogContext = 1;
constexpr std::int32_t kPaletteRows = 21; // amino acids 0-20; the unknown entry is not offered

// The one open genetic code dialog, or null. The constructor sets it once the required panes are
// known to exist, and the destructor clears it; ShowGeneticCodeDialog uses it to avoid opening a
// second one.
CGeneticCodeDlogDoc* gGeneticCodeDialog = nullptr;

// The length has to fit in the single leading byte, so longer text is cut to 255 bytes; with that
// byte it just fills a Str255.
void ToPString(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

std::string FromPString(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// A table's text environment in the given font, and the metrics its cells draw with.
TextInfoRecord TableFont(SInt16 font, SInt16 size) { return TextInfoRecord{font, size, normal, srcOr}; }

// The drawing rectangle of a table cell.
Rect CellDrawingRect(CTable& table, Cell cell)
{
    // Goes in two steps, because the table gives a cell in its long frame coordinates while
    // QuickDraw needs the 16-bit rectangle of the prepared view.
    LongRect frame{};
    table.GetCellRect(cell, &frame);
    Rect drawing{};
    table.FrameToDrawingRect(&frame, &drawing);
    return drawing;
}

// Measures with the font and face current at the time, so a caller sets these first. In a cell
// from 10 to 50, a text 18 wide starts at 10 + (40 - 18) / 2 = 21. The baseline is used as given.
void DrawCentred(const std::string& text, const Rect& rect, SInt16 baseline)
{
    Str255 pascal;
    ToPString(text, pascal);
    const SInt16 width = StringWidth(pascal);
    MoveTo(SInt16(rect.left + (rect.right - rect.left - width) / 2), baseline);
    DrawString(pascal);
}

// Closes the genetic code dialog once the click that asked for it has unwound.
class CloseGeneticCodeDialogChore : public CChore {
public:
    void Perform(long*) override
    {
        // Looked up when the chore runs and not stored when it is queued, since the dialog may
        // have gone in between.
        if (CGeneticCodeDlogDoc* dialog = CGeneticCodeDlogDoc::Current())
            (void)dialog->RequestClose(false);
    }
};

} // namespace

bool IsGeneticCodeCommand(long command)
{
    return command == kStandardCodeCommand || (command >= kFirstOtherCodeCommand && command <= kLastOtherCodeCommand);
}

long StoredGeneticCodeCommand()
{
    const long stored = ThePreferenceTable().GetCodonMatrix();
    // A stored number outside the known commands falls back to the standard code, so callers can
    // use the result as a menu command without checking it.
    return IsGeneticCodeCommand(stored) ? stored : kStandardCodeCommand;
}

// Works in two passes: the directors are first copied to a list of its own, then each is told.
// This way the application's list is not being walked while a director reacts and perhaps changes
// it. A null except leaves nobody out.
void AnnounceGeneticCodeChange(CDirector* except)
{
    if (!gApplication || !gApplication->GetDirectors())
        return;
    // A window may close while it redraws: each is looked up again before it is told.
    std::vector<CDirector*> each;
    CPtrArrayIterator<CDirector> walk(gApplication->GetDirectors());
    CDirector* director = nullptr;
    while (walk.Next(director))
        if (director && director != except)
            each.push_back(director);
    // The copied pointer is only compared until Contains confirms it; a director that has closed
    // meanwhile is never dereferenced.
    for (CDirector* one : each)
        if (gApplication->GetDirectors()->Contains(one))
            one->HandleCommand(kGeneticCodeChangedCommand);
}

// Writes two upper-case hex digits per byte, high half first: 0x4B becomes "4B".
// AminoAcidCodesFromText reads this form back.
std::string AminoAcidCodesText(const AminoAcidCodes& codes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * codes.size());
    for (const std::uint8_t byte : codes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// All or nothing: text of the wrong length, or with a single character that is no hex digit, gives
// no value, never a partly filled set. Digits of either case are accepted.
std::optional<AminoAcidCodes> AminoAcidCodesFromText(std::string_view text)
{
    AminoAcidCodes codes{};
    if (text.size() != 2 * codes.size())
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t index = 0; index < codes.size(); ++index) {
        const int high = digit(text[2 * index]), low = digit(text[2 * index + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit is the high half: '4' and 'B' give 4 << 4 | 11 = 75, which is 0x4B.
        codes[index] = std::uint8_t(high << 4 | low);
    }
    return codes;
}

// Returns a copy, so the caller can change it without touching the preference record;
// StoreAminoAcidCodes writes a set back.
AminoAcidCodes ReadStoredAminoAcidCodes()
{
    AminoAcidCodes codes{};
    const std::array<std::uint8_t, 88>& stored = LegacyPreferenceRecord().aminoAcidCodes;
    std::copy(stored.begin(), stored.end(), codes.begin());
    return codes;
}

void StoreAminoAcidCodes(const AminoAcidCodes& codes)
{
    std::array<std::uint8_t, 88>& stored = LegacyPreferenceRecord().aminoAcidCodes;
    std::copy(codes.begin(), codes.end(), stored.begin());
}

// Sets up what the rest of the translation code reads: the amino acid table, the current genetic
// code, and two hooks. The hooks ask for the name style and the ambiguity manager on each call, so
// they need not be installed again when the style changes.
void InitTranslationTables()
{
    // The abbreviations the user set in an earlier run come from the preference record; a set
    // with control characters or bytes of 128 and above (a record never written is all zeros)
    // gives the defaults.
    AminoAcidCodes stored = ReadStoredAminoAcidCodes();
    // A set an earlier version kept under its own key moves into the record, so that nothing the
    // user set is lost; the key is emptied so that a later reset of the record is not undone.
    if (std::all_of(stored.begin(), stored.end(), [](std::uint8_t byte) { return byte == 0; }))
        if (const std::optional<AminoAcidCodes> older = AminoAcidCodesFromText(ThePreferenceTable().GetString(kAminoAcidCodesKey))) {
            stored = *older;
            // Written to the record before the old key is emptied, so the set is held in at least
            // one of the two places throughout.
            StoreAminoAcidCodes(stored);
            ThePreferenceTable().SetString(kAminoAcidCodesKey, "");
        }
    LoadAminoAcidTable(&stored);
    SelectGeneticCode(std::int16_t(StoredGeneticCodeCommand()));
    // Amino acids written to a text follow the name style the genetic code dialog sets, and
    // codons spell their bases with the letters of the ambiguity set.
    InstallAminoAcidNameStyleReader([] { return GetAminoAcidNameStyle(); });
    InstallCodonLetterDecoder([](std::uint8_t* codes, std::int32_t count) {
        CAmbiguityMgr::Instance()->DecodeToLetters(codes, count, true, false);
    });
}

// ---- the abbreviation list

CAbrevAATable::CAbrevAATable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, const AbbreviationList& list)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), list_(list)
{
    // The base made its environment before this class was in place.
    MakeEnvirons();
    // GetFontInfo measures the font of the current port, so the view has to be prepared anew with
    // the environment just made; otherwise the row height could come from another font.
    ForgetPreparedView();
    Prepare();
    GetFontInfo(&fontInfo_);
    // A Point holds v before h: the first value is the baseline's distance from the top of the
    // row, the second the left margin.
    textInset_ = Point{SInt16(fontInfo_.ascent + 1), 3};
    // Two pixels more than the font's line height. With ascent 9, descent 2 and leading 0 a row is
    // 13 high and its baseline lies 10 below its top.
    const SInt16 rowHeight = SInt16(fontInfo_.ascent + fontInfo_.descent + fontInfo_.leading + 2);
    SetDefaultCellSize(width, rowHeight);
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    InsertRows(long(AbbreviationList::size()), 0);
    SetSelectionFlags(kTableOneCellOnly);
}

void CAbrevAATable::MakeEnvirons()
{
    auto* environment = new CTextEnvirons;
    const TextInfoRecord info = TableFont(kMonaco, 9);
    environment->SetTextInfo(&info);
    AppendEnvironment(environment);
}

// Gives only the name, although DrawCell paints three texts in the cell. A row outside the list
// gives an empty string.
void CAbrevAATable::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    if (cell.v >= 0 && std::size_t(cell.v) < AbbreviationList::size())
        ToPString(list_.Row(std::size_t(cell.v)).name, text);
}

// The table has a single column; the apparent columns are offsets within its cell. With the cell's
// left edge at 0, the name starts at 3, the abbreviation at 193 and the letter at 273.
void CAbrevAATable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0 || std::size_t(cell.v) >= AbbreviationList::size())
        return;
    const AbbreviationRow& row = list_.Row(std::size_t(cell.v));
    const SInt16 left = SInt16(rect->left + textInset_.h), baseline = SInt16(rect->top + textInset_.v);
    Str255 text;
    ToPString(row.name, text);
    MoveTo(left, baseline);
    DrawString(text);
    ToPString(row.abbreviation, text);
    MoveTo(SInt16(left + 190), baseline);
    DrawString(text);
    ToPString(std::string(1, row.letter), text);
    MoveTo(SInt16(left + 270), baseline);
    DrawString(text);
}

// Gives -1 when nothing is selected; UpdateFields and FieldChanged test for a negative row before
// they touch the list.
std::int32_t CAbrevAATable::SelectedRow()
{
    Cell cell{0, 0};
    return FindSelectedCell(true, &cell) && cell.v >= 0 ? cell.v : -1;
}

// The window is built in the constructor's body, when list and table already exist and virtual
// calls reach the two item makers below.
CAbrevAADlog::CAbrevAADlog(CDirector* supervisor) { InitDLOGDialog(kAbbreviationDialogID, supervisor); }

// Items 10 and 11 become fields with a length limit, three characters for the abbreviation and one
// for the letter. All other text items are left to the base class.
CPane* CAbrevAADlog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    if (item != 10 && item != 11)
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* field = new DialogTextLimited(enclosure, this, SInt16(rect->right - rect->left),
                                        SInt16(rect->bottom - rect->top), h, v, item == 10 ? 3 : 1, kSizeFixed,
                                        kSizeFixed, -1, false, false, false);
    applyEditFont(field);
    return field;
}

CPane* CAbrevAADlog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    if (GetCurrentItem() != 12)
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    auto* scroller = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, false, true, false);
    // Made 16 pixels narrower than the pane to leave room for the vertical scroll bar. The pointer
    // is kept because the director observes the table and asks it for the selected row.
    table = new CAbrevAATable(scroller, this, SInt16(width - 16), height, 0, 0, list);
    scroller->SetPanorama(table);
    return scroller;
}

// Builds the window, checks the panes it depends on, and only then starts observing. The closing
// UpdateFields puts the fields in step with the table's selection, so they start disabled when no
// row is selected.
CAbrevAADlogDoc::CAbrevAADlogDoc(CDirectorOwner* supervisor) : CDialogDirector(supervisor)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kAbbreviationDialogID, nullptr, 2);
    dialog_ = new CAbrevAADlog(this);
    window_ = dialog_;
    abbreviation_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(10));
    letter_ = dynamic_cast<CDialogText*>(dialog_->FindSubviewByID(11));
    name_ = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(7));
    if (!abbreviation_ || !letter_ || !name_ || !dialog_->table) {
        delete window_;
        // When a constructor throws, the base class part is still destroyed, so it must not be
        // left holding the deleted window. dialog_ points to the same object.
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    for (const SInt16 heading : {3, 4, 5})
        if (auto* text = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(heading))) {
            text->SetFontNumber(kGeneva);
            text->SetFontSize(9);
            text->SetFontStyle(bold);
            if (heading != 3)
                text->SetAlignmentCommand(cmdAlignCenter);
        }
    dialog_->table->AddObserver(this);
    abbreviation_->AddObserver(this);
    letter_->AddObserver(this);
    UpdateFields();
}

CAbrevAADlogDoc::~CAbrevAADlogDoc()
{
    if (dialog_ && dialog_->table)
        dialog_->table->RemoveObserver(this);
}

std::string CAbrevAADlogDoc::NameText() { return name_->GetTextAsString(); }

// Copies the selected row into the fields, or shows "n/a" and switches editing off when there is
// none. updating_ is set throughout, because setting a field's text can report a change that would
// otherwise be taken for typing and written back to the list.
void CAbrevAADlogDoc::UpdateFields()
{
    updating_ = true;
    const std::int32_t row = dialog_->table->SelectedRow();
    if (row >= 0) {
        const AbbreviationRow& entry = dialog_->list.Row(std::size_t(row));
        name_->SetTextPtr(entry.name.data(), long(entry.name.size()));
        const std::string letter(1, entry.letter);
        letter_->SetTextPtr(letter.data(), long(letter.size()));
        abbreviation_->SetTextPtr(entry.abbreviation.data(), long(entry.abbreviation.size()));
        letter_->SetEditingMode(true, true, true);
        abbreviation_->SetEditingMode(true, true, true);
    } else {
        const std::string none = "n/a";
        name_->SetTextPtr(none.data(), long(none.size()));
        letter_->SetTextPtr("", 0);
        abbreviation_->SetTextPtr("", 0);
        letter_->SetEditingMode(false, false, false);
        abbreviation_->SetEditingMode(false, false, false);
    }
    name_->InvalidateFrame();
    letter_->InvalidateFrame();
    abbreviation_->InvalidateFrame();
    updating_ = false;
}

// Writes each edit into the dialog's list at once; the shared amino acid table is left alone until
// OK. An edit the list refuses is answered with a beep, and the field goes back to the value the
// list still holds.
void CAbrevAADlogDoc::FieldChanged(CDialogText* field)
{
    const std::int32_t row = dialog_->table->SelectedRow();
    if (row < 0)
        return;
    const std::string text = field->GetTextAsString();
    if (field == letter_) {
        if (!dialog_->list.EditLetter(std::size_t(row), text.substr(0, 1))) {
            // A letter outside 32 to 127 would make the stored set unreadable: refused.
            SysBeep(10);
            const std::string kept(1, dialog_->list.Row(std::size_t(row)).letter);
            // Putting the old letter back is itself a text change; without the flag it would come
            // back through OnSourceChanged as a new edit.
            updating_ = true;
            letter_->SetTextPtr(kept.data(), long(kept.size()));
            updating_ = false;
            return;
        }
    } else if (!dialog_->list.EditAbbreviation(std::size_t(row), text)) {
        SysBeep(10);
        const std::string kept = dialog_->list.Row(std::size_t(row)).abbreviation;
        updating_ = true;
        abbreviation_->SetTextPtr(kept.data(), long(kept.size()));
        updating_ = false;
        return;
    }
    dialog_->table->InvalidateCell(Cell{SInt16(row), 0});
}

void CAbrevAADlogDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (dialog_ && source == dialog_->table && reason == kTableSelectionChanged) {
        UpdateFields();
        return;
    }
    // Changes made while updating_ is set are swallowed here and not passed to the base class. The
    // cast below is sound because the source has just been found equal to one of the two text
    // fields.
    if (reason == kDialogTextChanged && (source == letter_ || source == abbreviation_)) {
        if (!updating_)
            FieldChanged(static_cast<CDialogText*>(source));
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CAbrevAADlogDoc::HandleCommand(long command)
{
    switch (command) {
    case kAbbreviationDefaultsCommand:
        // Nothing reaches the table before OK; Cancel forgets the reload too.
        dialog_->list.FillDefaults();
        dialog_->table->InvalidateFrame();
        UpdateFields();
        return;
    case kOKCommand: {
        // Apply makes the list take effect and returns the bytes to keep. Both steps come before
        // the base class dismisses the dialog; Cancel takes the default branch and skips them.
        const AminoAcidCodes codes = dialog_->list.Apply();
        StoreAminoAcidCodes(codes);
        CDialogDirector::HandleCommand(command);
        return;
    }
    default:
        CDialogDirector::HandleCommand(command);
        return;
    }
}

// Owns the director for the length of the modal run and deletes it on both ways out. The result is
// true only for OK, which tells the caller that its tables need redrawing.
bool RunAbbreviationDialog(CDirectorOwner* supervisor)
{
    auto* director = new CAbrevAADlogDoc(supervisor);
    long ended = 0;
    try {
        ended = director->RunModal(kOKCommand);
    } catch (...) {
        delete director;
        throw;
    }
    delete director;
    return ended == kOKCommand;
}

// ---- the codon table

CGeneticCodeTable::CGeneticCodeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                     std::int32_t h, std::int32_t v)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    // Called here since a virtual call from the base constructor cannot reach this class. The font
    // must be in place before it is measured and the rows are laid out.
    MakeEnvirons();
    ForgetPreparedView();
    Prepare();
    GetFontInfo(&fontInfo_);
    textInset_ = Point{SInt16(fontInfo_.ascent), 0};
    SetDefaultCellSize(SInt16(width / kCodonTableColumns), 11);
    InsertColumns(kCodonTableColumns, 0);
    InsertRows(kCodonTableRows, 0);
    // Rows that only separate blocks of codons are 4 pixels high where the others are 11.
    for (long row = 0; row < kCodonTableRows; ++row)
        if (CodonTableCellAt(std::int32_t(row), 0).separator)
            SetRowHeight(row, 4);
}

void CGeneticCodeTable::MakeEnvirons()
{
    auto* environment = new CTextEnvirons;
    const TextInfoRecord info = TableFont(kMonaco, 9);
    environment->SetTextInfo(&info);
    AppendEnvironment(environment);
}

// Tests the kinds of cell in turn: separator, label, cell without a codon, and last a codon, whose
// number leads through the current genetic code to an amino acid. Nothing is cached, so after a
// change of code or abbreviations a redraw is enough.
void CGeneticCodeTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    const CodonTableCell at = CodonTableCellAt(cell.v, cell.h);
    if (at.separator)
        return;
    if (at.label) {
        ToPString(std::string(1, at.labelLetter), text);
        return;
    }
    if (at.codonIndex < 0)
        return;
    const NamedAminoAcid& acid = AminoAcidAt(TheAminoAcidTable(), TheGeneticCode()[std::size_t(at.codonIndex)]);
    ToPString(letters_ ? std::string(1, acid.GetLetter()) : acid.GetAbbreviation(), text);
}

void CGeneticCodeTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect)
        return;
    const CodonTableCell at = CodonTableCellAt(cell.v, cell.h);
    // Drawn before the separator test, so the line left of the last column runs on through the
    // separator rows without gaps.
    if (cell.h == kCodonTableColumns - 1) {
        MoveTo(rect->left, rect->top);
        LineTo(rect->left, SInt16(rect->bottom - 1));
    }
    if (at.separator)
        return;
    Str255 text{};
    GetCellText(cell, SInt16(rect->right - rect->left), text);
    // Set before the text is measured, as bold letters can be wider; the plain face is put back
    // afterwards for the cells that follow.
    if (at.label)
        TextFace(bold);
    DrawCentred(FromPString(text), *rect, SInt16(rect->top + textInset_.v));
    if (at.label)
        TextFace(normal);
}

// Takes labels, separators and other cells without a usable codon out of the selection. SelectRect
// needs this because the base class selects everything within the rectangle.
void CGeneticCodeTable::DropUnselectable(bool redraw)
{
    for (SInt16 row = 0; row < kCodonTableRows; ++row)
        for (SInt16 column = 0; column < kCodonTableColumns; ++column) {
            const Cell cell{row, column};
            if (!IsSelectableCodonCell(row, column) && IsCellSelected(cell))
                DeselectCell(cell, redraw);
        }
}

void CGeneticCodeTable::SelectCell(Cell cell, bool extend, bool redraw)
{
    // Choosing such a cell without extending clears the selection, as a click on empty space
    // would; when extending, the cells already selected are kept.
    if (!IsSelectableCodonCell(cell.v, cell.h)) {
        if (!extend)
            DeselectAll(redraw);
        return;
    }
    CTable::SelectCell(cell, extend, redraw);
}

void CGeneticCodeTable::SelectRect(const Rect* range, bool extend, bool redraw)
{
    CTable::SelectRect(range, extend, redraw);
    DropUnselectable(redraw);
}

// Collects the codon numbers row by row, leaving out the last column, which holds labels. An empty
// result is what makes AssignAminoAcid show its alert.
std::vector<std::int32_t> CGeneticCodeTable::SelectedCodons()
{
    std::vector<std::int32_t> codons;
    for (SInt16 row = 0; row < kCodonTableRows; ++row)
        for (SInt16 column = 0; column < kCodonTableColumns - 1; ++column)
            if (IsSelectableCodonCell(row, column) && IsCellSelected(Cell{row, column}))
                codons.push_back(CodonTableCellAt(row, column).codonIndex);
    return codons;
}

// ---- the frame

void CGeneticCodeFrame::Draw(const Rect*)
{
    LongRect frame{};
    GetFrame(&frame);
    Rect box{};
    FrameToDrawingRect(&frame, &box);
    FrameRect(&box);
    // The table is looked up at each draw and not remembered, so this pane does not depend on
    // which of the two was created first. Without a table just the outer box is drawn.
    auto* dialog = dynamic_cast<CGeneticCodeDlog*>(GetWindow());
    CGeneticCodeTable* table = dialog ? dialog->GetCodonTable() : nullptr;
    if (!table)
        return;
    // The table's place in this pane's drawing space, through their common window.
    LongRect tableFrame{};
    table->GetFrame(&tableFrame);
    Rect tableBox{};
    table->FrameToDrawingRect(&tableFrame, &tableBox);
    Point topLeft{tableBox.top, tableBox.left};
    // The order matters: LocalToGlobal must run while the table's view is prepared, and
    // GlobalToLocal once this pane's own view is. Preparing this pane last also leaves the port
    // right for the lines below.
    table->Prepare();
    LocalToGlobal(&topLeft);
    Prepare();
    GlobalToLocal(&topLeft);
    const SInt16 left = topLeft.h, top = topLeft.v;
    const SInt16 labelColumn = SInt16(left + table->GetColumnLeft(kCodonTableColumns - 1));
    // The left and top lines run one pixel outside the table, so its cells do not paint over them.
    MoveTo(SInt16(left - 1), box.top);
    LineTo(SInt16(left - 1), SInt16(box.bottom - 1));
    MoveTo(labelColumn, box.top);
    LineTo(labelColumn, SInt16(box.bottom - 1));
    MoveTo(left, SInt16(top - 1));
    LineTo(labelColumn, SInt16(top - 1));
}

// ---- the palette

CAAMenuTable::CAAMenuTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v)
    : CTable(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    MakeEnvirons();
    ForgetPreparedView();
    Prepare();
    GetFontInfo(&fontInfo_);
    textInset_ = Point{SInt16(fontInfo_.ascent + 1), 3};
    // The row height of 13 is also written into CAAMenuPane, which makes this table 21 * 13 = 273
    // pixels high; the two must change together.
    SetDefaultCellSize(width, 13);
    InsertColumns(1, 0);
    InsertRows(kPaletteRows, 0);
    SetSelectionFlags(kTableOneCellOnly);
    auto* border = new CPaneBorder(15);
    SetBorder(border);
}

void CAAMenuTable::MakeEnvirons()
{
    auto* environment = new CTextEnvirons;
    const TextInfoRecord info = TableFont(kMonaco, 9);
    environment->SetTextInfo(&info);
    AppendEnvironment(environment);
}

void CAAMenuTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    if (cell.v >= 0 && cell.v < kPaletteRows)
        ToPString(AminoAcidAt(TheAminoAcidTable(), std::size_t(cell.v)).GetAbbreviation(), text);
}

// Overrides the table's usual selecting: a click acts as a menu choice and leaves no row selected.
// The row number is at the same time the number of the amino acid, as in GetCellText.
void CAAMenuTable::HandleClick(Point where, EventModifiers, UInt32)
{
    LongPoint at{};
    DrawingToFramePoint(where, &at);
    const long row = RowAt(at.v);
    if (row < 0 || row >= kPaletteRows || ColumnAt(at.h) < 0)
        return;
    if (auto* dialog = dynamic_cast<CGeneticCodeDlog*>(GetWindow()))
        dialog->AssignAminoAcid(std::int32_t(row));
}

CAAMenuPane::CAAMenuPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                         std::int32_t v)
    : CPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    auto* environment = new CTextEnvirons;
    const TextInfoRecord info = TableFont(kGeneva, 9);
    environment->SetTextInfo(&info);
    AppendEnvironment(environment);
    // One pixel down, so that the table's border, drawn round it, shows at the top too.
    table_ = new CAAMenuTable(this, supervisor, SInt16(width - 8), SInt16(kPaletteRows * 13), 4, 1);
    Str255 title;
    ToPString("Abbrvs\xC9", title);
    // Placed from the bottom of the pane: in a pane 300 high the button runs from 275 to 295. Its
    // command is handled by CGeneticCodeDlog, which opens the abbreviation dialog.
    button_ = new CButton(this, supervisor, SInt16(width - 6), 20, 3, std::int32_t(height - 25), title, true, 0);
    button_->SetClickCommand(kAbbreviationsCommand);
}

// ---- the dialog

CGeneticCodeDlog::CGeneticCodeDlog(CDirector* supervisor) { InitDLOGDialog(kGeneticCodeDialogID, supervisor); }

// Called while the window is built; besides making the panes it records them, and the director's
// constructor then checks for the codon table and the palette. The pop-up and the frame may be
// missing, so the pop-up is tested before use.
CPane* CGeneticCodeDlog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case 12:
        frame_ = new CGeneticCodeFrame(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        return frame_;
    case 13:
        table_ = new CGeneticCodeTable(enclosure, this, width, height, h, v);
        return table_;
    case 17:
        popup_ = new CEnhancedPopupMenu;
        popup_->InitPopupMenu(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed,
                              CEnhancedPopupMenu::kNoLabel, kGeneticCodeMenuID, nullptr);
        return popup_;
    case 18:
        palette_ = new CAAMenuPane(enclosure, this, width, height, h, v);
        return palette_;
    default:
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

void CGeneticCodeDlog::HandleCommand(long command)
{
    // Handled ahead of the switch because the codes form a range of commands, not a few single
    // values.
    if (IsGeneticCodeCommand(command)) {
        ChooseCode(command);
        return;
    }
    switch (command) {
    case kOneLetterCommand: SetNameStyle(2); return;
    case kThreeLetterCommand: SetNameStyle(3); return;
    case kAbbreviationsCommand: RunAbbreviations(); return;
    case 10099:
        if (PreferenceHooks().openHelpTopic)
            PreferenceHooks().openHelpTopic("x_cscc_choosing_genetic");
        return;
    default: CDLOGDialog::HandleCommand(command); return;
    }
}

// The base class goes first, then the dialog's own commands are added. Without a menu bar manager
// there is nothing to enable.
void CGeneticCodeDlog::EnableCommands()
{
    CDLOGDialog::EnableCommands();
    if (!gBartender)
        return;
    gBartender->EnableCommand(kStandardCodeCommand);
    for (long command = kFirstOtherCodeCommand; command <= kLastOtherCodeCommand; ++command)
        gBartender->EnableCommand(command);
    // The mark follows what is stored, so it stays on the chosen code after codon edits.
    gBartender->CheckCommand(StoredGeneticCodeCommand(), true);
    gBartender->EnableCommand(10099);
}

void CGeneticCodeDlog::ChooseCode(long command)
{
    // Codon edits made so far are lost.
    SelectGeneticCode(std::int16_t(command));
    if (table_)
        table_->InvalidateFrame();
    // The old mark has to go before the new code is stored, because StoredGeneticCodeCommand would
    // afterwards name the new code and the old item would stay checked.
    if (gBartender)
        gBartender->CheckCommand(StoredGeneticCodeCommand(), false);
    ThePreferenceTable().SetCodonMatrix(std::int32_t(command));
    if (popup_)
        popup_->SelectItemByCommand(command);
    // The next handler is the dialog's own director; it is left out because the dialog has already
    // brought itself up to date.
    AnnounceGeneticCodeChange(dynamic_cast<CDirector*>(GetNextHandler()));
}

// Only 3 means abbreviations; any other value counts as one-letter names for the buttons and the
// table alike. The palette is not redrawn, as it shows abbreviations in either style.
void CGeneticCodeDlog::SetNameStyle(std::int16_t style)
{
    LegacyPreferenceRecord().aminoAcidNameStyle = style;
    // Both buttons sit in the dialog itself, not in a group pane: the other one is switched off here.
    if (auto* one = dynamic_cast<CRadioControl*>(FindSubviewByID(8)))
        one->SetValue(style == 3 ? 0 : 1);
    if (auto* three = dynamic_cast<CRadioControl*>(FindSubviewByID(9)))
        three->SetValue(style == 3 ? 1 : 0);
    if (table_) {
        table_->SetLetters(style != 3);
        table_->InvalidateFrame();
    }
    AnnounceGeneticCodeChange(dynamic_cast<CDirector*>(GetNextHandler()));
}

// The codon table and the palette are redrawn only after OK. The announcement below goes out in
// every case, also after Cancel or a reported failure.
void CGeneticCodeDlog::RunAbbreviations()
{
    try {
        if (RunAbbreviationDialog(gApplication)) {
            if (table_)
                table_->InvalidateFrame();
            if (palette_)
                palette_->GetTable()->InvalidateFrame();
        }
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kDialogErrorContexts, kOpeningDialogContext);
    }
    AnnounceGeneticCodeChange(dynamic_cast<CDirector*>(GetNextHandler()));
}

// Gives every selected codon the amino acid of the clicked palette row. The stored code command is
// not changed here, so the menu mark stays on the code the edits started from.
void CGeneticCodeDlog::AssignAminoAcid(std::int32_t row)
{
    if (!table_ || !palette_ || row < 0 || row >= kPaletteRows)
        return;
    const std::vector<std::int32_t> codons = table_->SelectedCodons();
    if (codons.empty()) {
        (void)ShowIndexedStringAlert(kGeneticCodeStrings, 1);
        return;
    }
    CAAMenuTable* palette = palette_->GetTable();
    palette->Prepare();
    Rect cell = CellDrawingRect(*palette, Cell{SInt16(row), 0});
    // Flashes the clicked row as feedback. The palette is prepared first so that the inversion
    // lands in its own drawing space. The second InvertRect restores the pixels after 8 ticks,
    // about 0.13 seconds.
    InvertRect(&cell);
    UInt32 ignored = 0;
    Delay(8, &ignored);
    InvertRect(&cell);
    palette->InvalidateCell(Cell{SInt16(row), 0});
    const std::vector<std::int32_t> changed = AssignAminoAcidToCodons(codons, std::uint8_t(row));
    // When no codon took a new value, the redraw and the announcement to all other windows are
    // spared.
    if (changed.empty())
        return;
    table_->InvalidateFrame();
    AnnounceGeneticCodeChange(dynamic_cast<CDirector*>(GetNextHandler()));
}

// Builds a dialog that stays open beside the other windows. The stored code and name style are
// shown by way of the same controls and commands the user would work, so the display and the
// preferences start out in agreement.
CGeneticCodeDlogDoc::CGeneticCodeDlogDoc(CDirectorOwner* supervisor) : CDialogDirector(supervisor)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kGeneticCodeDialogID, nullptr, 2);
    dialog_ = new CGeneticCodeDlog(this);
    window_ = dialog_;
    if (!dialog_->GetCodonTable() || !dialog_->GetPalette()) {
        delete window_;
        // The base class is destroyed when this constructor throws and must not find the deleted
        // window. gGeneticCodeDialog has not been set yet, so Current still gives null.
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    gGeneticCodeDialog = this;
    // Gives the Done button the OK command, which HandleCommand below turns into a delayed close.
    if (auto* done = dynamic_cast<CButton*>(dialog_->FindSubviewByID(100)))
        done->SetClickCommand(kOKCommand);
    for (const SInt16 item : {1, 2, 3})
        if (auto* text = dynamic_cast<CEditText*>(dialog_->FindSubviewByID(item))) {
            text->SetFontNumber(kMonaco);
            text->SetFontSize(9);
        }
    if (auto* spacer = dynamic_cast<CPane*>(dialog_->FindSubviewByID(14)))
        spacer->SetBorder(nullptr);
    if (CEnhancedPopupMenu* popup = dialog_->GetCodePopup())
        popup->SelectItemByCommand(StoredGeneticCodeCommand());
    // As the radio button's own click would: sets the table's naming, stores the style.
    dialog_->HandleCommand(GetAminoAcidNameStyle() == 3 ? kThreeLetterCommand : kOneLetterCommand);
}

CGeneticCodeDlogDoc::~CGeneticCodeDlogDoc()
{
    // Compared first, so that destroying one dialog cannot erase the registration of another.
    if (gGeneticCodeDialog == this)
        gGeneticCodeDialog = nullptr;
}

CGeneticCodeDlogDoc* CGeneticCodeDlogDoc::Current() { return gGeneticCodeDialog; }

void CGeneticCodeDlogDoc::HandleCommand(long command)
{
    if (command == kOKCommand) {
        // The button that sent this command is still handling its click; closing at once would
        // delete it while its own code is running.
        AddUrgentFrameworkChore(new CloseGeneticCodeDialogChore);
        return;
    }
    CDialogDirector::HandleCommand(command);
}

// Opens the dialog or brings the open one to the front, so there is one at a time. The constructor
// registers the new dialog, and its exception for missing panes passes on to the caller.
CGeneticCodeDlogDoc* ShowGeneticCodeDialog(CDirectorOwner* application)
{
    CGeneticCodeDlogDoc* dialog = CGeneticCodeDlogDoc::Current();
    if (!dialog)
        dialog = new CGeneticCodeDlogDoc(application);
    if (CWindow* window = dialog->GetWindow()) {
        window->Show();
        window->Select();
    }
    return dialog;
}
