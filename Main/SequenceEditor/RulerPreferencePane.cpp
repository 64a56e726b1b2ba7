/*
 * Builds a preference page around a live example and keeps it in step with the preference record.
 * MakeUserItem makes the example, a ruler above cells, and SetUpItems fills the other controls
 * from the record. Changes go back by three ways: Reformat stores the cells' format, HandleCommand
 * the ruler box and Deactivate the bases per line. They all reach the record through Record(), and
 * when it gives null they skip the storing and carry on with the rest.
 */
#include "Main/SequenceEditor/RulerPreferencePane.h"

#include "Main/Framework/CDialogText.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr std::int32_t kNoteItem = 1, kExampleItem = 2, kLabelItem = 3, kBasesPerLineField = 4, kArrowsItem = 5, kRulerBox = 6;
constexpr int kFormatRulerCategory = 7;
constexpr short kPageTexts = 4000, kFirstNoteString = 31, kLastNoteString = 35;
constexpr std::int32_t kFewestBasesPerLine = 3, kMostBasesPerLine = 200;
// The example's columns: a little to the left of the first, far enough to the right for any line.
constexpr std::int32_t kFirstExampleColumn = -10, kLastExampleColumn = 1000;

LegacyPreferenceFileRecord* Record()
{
    // Looked up again on each call; null when there is no preference manager, so callers test the
    // result before they read or write.
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? &manager->Record() : nullptr;
}

std::string FontName(SInt16 family)
{
    Str255 name{};
    GetFontName(family, name);
    // GetFontName fills a Pascal string: name[0] is the length and the characters start at
    // name[1]. For a six-letter name, name[0] is 6.
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

} // namespace

void InstallRulerPreferencePane()
{
    RegisterPreferencePaneMaker(kFormatRulerCategory, []() -> CPrefPane* { return new RulerPane; });
}

// ---- the example cells

std::string CFormattedCellsPrefPane::StrandLine(std::int16_t displayMode)
{
    // A mode outside the five listed reads as single stranded, so this line is never empty.
    switch (displayMode) {
    case kDoubleStrand: return "Double Stranded DNA.";
    case kFrame1: return "1st Frame Protein Translation.";
    case kFrame2: return "2nd Frame Protein Translation.";
    case kFrame3: return "3rd Frame Protein Translation.";
    case kAllFrames: return "Three Frame Protein Translation.";
    default: return "Single Stranded DNA.";
    }
}

std::string CFormattedCellsPrefPane::GroupLine(std::int16_t groupSize)
{
    // Zero stands for no grouping; a size of 10 gives "Break every 10 bases."
    return groupSize == 0 ? "No breaks." : "Break every " + std::to_string(groupSize) + " bases.";
}

std::string CFormattedCellsPrefPane::SpacingLine(std::int16_t lineSpacing)
{
    switch (lineSpacing) {
    case 3: return "Triple spaced.";
    case 2: return "Double spaced.";
    case 1: return "Single spaced.";
    default: return {};
    }
}

std::vector<std::string> CFormattedCellsPrefPane::DescriptionLines()
{
    // Draw relies on this order: it takes 0 to 3 as the plain lines and 4 as the font line. An
    // empty spacing line therefore keeps its place; dropping it would leave no element 4.
    return {StrandLine(displayMode_), GroupLine(groupSize_), SpacingLine(lineSpacing_),
            IsUpperCase() ? "UPPERCASE BASES." : "lowercase bases.",
            "Font: " + FontName(fontNumber_) + " " + std::to_string(fontSize_) + "pt."};
}

void CFormattedCellsPrefPane::StoreFormat()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    record->SetInt16(LegacyOffset::cellDisplayMode, displayMode_);
    record->SetInt16(LegacyOffset::cellUpperCase, IsUpperCase() ? 1 : 0);
    record->SetInt16(LegacyOffset::cellGroupSize, groupSize_);
    record->SetInt16(LegacyOffset::cellLineSpacing, lineSpacing_);
    record->SetInt16(LegacyOffset::cellFontSize, fontSize_);
    // A Str255 name can hold 255 bytes, so it is cut to the 63 given as the field's size.
    record->SetText(LegacyOffset::cellFontName, 63, FontName(fontNumber_).substr(0, 63));
}

void CFormattedCellsPrefPane::Reformat()
{
    ComputeCellSize();
    Relayout();
    StoreFormat();
    InvalidateFrame();
}

void CFormattedCellsPrefPane::Draw(const Rect* area)
{
    LongRect aperture;
    GetAperture(&aperture);
    Rect r;
    FrameToDrawingRect(&aperture, &r);
    // With an area only that part is erased, but the text is still placed from the frame's top
    // left, so a partial redraw puts each line where a full one does.
    EraseRect(area ? area : &r);
    const std::vector<std::string> lines = DescriptionLines();
    TextFont(3);
    TextSize(12);
    TextFace(normal);
    // Pen positions below the frame's top, 18 apart, for the four lines in the fixed 12 point
    // font. The font line follows at 95 in the chosen font and size.
    const SInt16 rows[4] = {16, 34, 52, 70};
    for (std::size_t line = 0; line < 4; ++line) {
        // The row of an empty line stays blank; the lines after it do not move up.
        if (lines[line].empty())
            continue;
        MoveTo(SInt16(r.left + 24), SInt16(r.top + rows[line]));
        DrawStringText(lines[line]);
    }
    TextFont(fontNumber_);
    TextSize(fontSize_);
    MoveTo(SInt16(r.left + 24), SInt16(r.top + 95));
    DrawStringText(lines[4]);
}

// ---- the page

RulerPane::RulerPane() : CPrefPane(11007, 1208) {}

CPane* RulerPane::MakeStaticTextItem(const PrefItem& item)
{
    if (currentItem != kLabelItem)
        return CPrefPane::MakeStaticTextItem(item);
    auto* text = new CarbonStaticText(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    text->SetText(std::string(reinterpret_cast<const char*>(item.text + 1), item.text[0]));
    return text;
}

CPane* RulerPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem == kArrowsItem) {
        auto* arrows = new CLittleArrows(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
        // The first byte is the Pascal length, 0x12 or 18 characters. The literal is split because
        // B and a are hex digits and would otherwise be read as part of the escape.
        arrows->InitLittleArrows(item.width, item.height, item.h, item.v,
                                 reinterpret_cast<const unsigned char*>("\x12" "BasesPerLineArrows"), 10,
                                 short(kFewestBasesPerLine), short(kMostBasesPerLine));
        return arrows;
    }
    if (currentItem != kExampleItem)
        return nullptr;
    // The border encloses both the cells and the ruler and is the pane returned for the item;
    // cells_ and ruler_ keep pointers to the two inside it.
    auto* border = new CLeBorder;
    border->InitLeBorder(item.enclosure, this, item.width, item.height, item.h, item.v, kSizeFixed, kSizeFixed);
    LongRect frame, interior;
    border->GetFrame(&frame);
    border->GetInterior(&interior);
    const SInt16 width = SInt16(interior.right - interior.left);
    // The ruler takes kHeight off the top of the interior and the cells get the rest, but at least
    // 20: an interior of kHeight + 12 gives 20, not 12.
    const SInt16 height = SInt16(std::max<std::int32_t>(interior.bottom - interior.top - CCellsRulerPane::kHeight, 20));
    // The cells' position is relative to the border's frame, hence the subtraction: an interior
    // starting 2 below the frame's top puts them at 2 + kHeight.
    cells_ = new CFormattedCellsPrefPane(border, this, nullptr, width, height, interior.left - frame.left,
                                         interior.top - frame.top + CCellsRulerPane::kHeight, kSizeFixed, kSizeFixed);
    cells_->SetColumnRange(kFirstExampleColumn, kLastExampleColumn);
    // The cells must exist first, since the ruler is given them to work on.
    ruler_ = new CCellsRulerPane;
    ruler_->InitRulerPane(border, this, cells_, false);
    // The ruler starts its cells single spaced; the example keeps the stored spacing, or the first
    // other change made on the page would store single spacing over it.
    const std::int16_t spacing = CurrentCellTextFormat().lineSpacing;
    // A stored spacing outside 1 to 3 is not applied, and the cells keep the one they have.
    if (spacing >= 1 && spacing <= 3)
        cells_->SetLineSpacing(spacing);
    return border;
}

void RulerPane::SetUpItems()
{
    std::string note;
    // One Str255 holds at most 255 bytes, so the note is spread over five strings, joined with
    // nothing between them; spaces at the joins have to be in the strings.
    for (short index = kFirstNoteString; index <= kLastNoteString; ++index) {
        Str255 text{};
        GetIndString(text, kPageTexts, index);
        note.append(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    if (auto* text = ItemAs<CAbstractText>(kNoteItem)) {
        text->SetFontNumber(3);
        text->SetFontSize(9);
    }
    SetItemText(kNoteItem, note);
    LegacyPreferenceFileRecord* record = Record();
    // Without a record the note is still shown, but the field and the box are not filled and the
    // arrows are not linked to the field.
    if (!record)
        return;
    SetItemValue(kBasesPerLineField, record->Int16(LegacyOffset::cellBasesPerLine));
    if (auto* arrows = ItemAs<CLittleArrows>(kArrowsItem))
        arrows->SetLinkedIntegerText(ItemAs<CIntegerText>(kBasesPerLineField));
    // Any nonzero flag byte shows as 1, the same value HandleCommand writes for a box that is on.
    SetItemValue(kRulerBox, record->Byte(LegacyOffset::rulerFlag) != 0 ? 1 : 0);
}

void RulerPane::HandleCommand(long command)
{
    // Only this command is handled here, and it is not passed on to the base class. The box is
    // read afresh, whichever item sent the command.
    if (command != cmdPrefRadio) {
        CPrefPane::HandleCommand(command);
        return;
    }
    if (LegacyPreferenceFileRecord* record = Record())
        record->SetByte(LegacyOffset::rulerFlag, ItemValue(kRulerBox) != 0 ? 1 : 0);
}

void RulerPane::Deactivate()
{
    // A typed value outside what the field takes is not stored: the arrows or the field's own
    // check bring it into range first.
    auto* field = ItemAs<CIntegerText>(kBasesPerLineField);
    LegacyPreferenceFileRecord* record = Record();
    if (field && record) {
        std::int32_t value = 0;
        bool valid = false;
        field->ParseValue(&value, &valid);
        // Both ends are included: 3 and 200 are stored, 2 and 201 are not. The check also keeps
        // the narrowing to 16 bits lossless.
        if (valid && value >= kFewestBasesPerLine && value <= kMostBasesPerLine)
            record->SetInt16(LegacyOffset::cellBasesPerLine, std::int16_t(value));
    }
    CPrefPane::Deactivate();
}
