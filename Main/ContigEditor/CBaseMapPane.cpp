/*
 * Draws a band of four text lines aligned with the contig's columns: agreement marks, features and
 * translations of the consensus or its reference. mode_ selects the four line kinds through
 * LinesOfMode, LineText turns each kind into a string with one character per column, and
 * DrawRowRun paints those characters cell by cell. The setters reset mode_ and referenceFrame_
 * when they need a reference that the contig lacks, and drawing checks the mode once more because
 * the reference can go away in between. CBaseMapSwitch holds the two buttons beside the band and
 * shows the map's state whenever its Update is called.
 */
#include "Main/ContigEditor/CBaseMapPane.h"

#include "Main/ContigEditor/detail/PrintedCells.h"

#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/Translate.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <vector>

namespace {

// Columns built before the first one drawn and after the last, so that a codon or a feature's
// name reaching into the drawn columns from outside shows in part.
constexpr std::int32_t kMapLeadIn = 10, kMapLeadOut = 20;
constexpr std::uint8_t kMapDivisionSign = 0xD6;
const Pattern kMapGrey{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// The codon's amino acid as the naming style writes it: one letter, or three.
std::string AcidText(const std::uint8_t codon[3], std::int16_t nameStyle)
{
    // The three codes are translated as a sequence of their own in frame 1. An empty result or a
    // code outside the table gives a blank, which DrawRowRun skips.
    const std::vector<std::uint8_t> acid = TranslateFrame(codon, 3, 1);
    if (acid.empty() || acid[0] >= kAminoAcidCount)
        return " ";
    return AminoAcidText(AminoAcidAt(TheAminoAcidTable(), acid[0]), nameStyle);
}

// The amino acid of every codon of `item`'s bases read in `frame` (1 to 3, counted from its first
// base, gaps stepped over): one letter over the codon's middle base at its contig column, or a
// three-letter name over its three bases. The bases come from `source` at the same columns: the
// item's own, or the consensus under the reference's codons. The codons are those of a container
// over the item itself, which holds the item (and the source holds its own) while the row is
// written; only codons whose three bases lie before the row's end are written.
void WriteCodons(CPersistentAlignment& item, CPersistentAlignment* source, std::int16_t frame, std::int32_t first,
                 std::int16_t nameStyle, std::string& text)
{
    // A reference frame of 0 means the translation is off; it ends here and leaves the line blank.
    if (frame < 1 || frame > 3)
        return;
    CPersistentAlignmentData& data = *item.GetData();
    const CodonSourceRef sourceCodes = source ? AlignmentCodonSource(*source) : nullptr;
    const std::vector<std::uint8_t> sourceBases = sourceCodes ? sourceCodes->ReadCodes() : std::vector<std::uint8_t>{};
    // Positions in the item become contig columns by adding this offset; the contig's own
    // positions already are columns.
    const std::int32_t offset = item.IsContig() ? 0 : data.GetOffset();
    const std::int32_t length = data.GetStoredLength(false);
    const std::int32_t count = std::int32_t(text.size());
    // A codon begun before the first column shown still gives its letter.
    const std::int32_t start = std::max(first - offset - kMapLeadIn, 0);
    // stop is a position in the item, one past the last usable base. With first 90, 131 columns of
    // text, offset 100 and length 500, start is 0 and stop is 121.
    const std::int32_t stop = std::min(first + count - offset, length);
    if (stop <= start)
        return;
    // The container takes a frame counted from 0 and an inclusive last position, hence frame - 1
    // and stop - 1.
    const CCodonContainer codons = CCodonContainer::ForFrameWindow(frame - 1, AlignmentCodonSource(item), start, stop - 1, false);
    for (const CCodon& codon : codons) {
        // The third base lies furthest right, so it alone decides whether the codon runs past the
        // end.
        if (codon.GetPosition(2) >= stop)
            break;
        std::uint8_t bases[3]{};
        std::int32_t columns[3]{};
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k) {
            columns[k] = codon.GetPosition(k) + offset;
            // Only the low five bits go to the translation, without the flag bits above them.
            bases[k] = std::uint8_t(codon.GetBases()[k] & 0x1F);
            if (sourceCodes) {
                // The codon's columns come from the item while the bases come from the source,
                // which may not reach that far. One column outside it drops the whole codon, as
                // two bases give no amino acid.
                whole = columns[k] >= 0 && columns[k] < std::int32_t(sourceBases.size());
                if (whole)
                    bases[k] = std::uint8_t(sourceBases[std::size_t(columns[k])] & 0x1F);
            }
        }
        if (!whole)
            continue;
        const std::string acid = AcidText(bases, nameStyle);
        // For bases at positions 8, 9 and 11, with a gap at 10, offset 100 and first 90, the
        // columns are 108, 109 and 111. One letter goes to text index 19; a three-letter name goes
        // to 18, 19 and 21, leaving the gap's column blank.
        for (std::size_t k = 0; k < acid.size() && k < 3; ++k) {
            const std::int32_t at = columns[acid.size() == 1 ? 1 : k] - first;
            if (at >= 0 && at < count)
                text[std::size_t(at)] = acid[k];
        }
    }
}

// start and end are inclusive contig columns with start not above end. labelStart can lie before
// start when the name is longer than the feature.
struct MapFeature {
    std::int32_t start = 0, end = 0, labelStart = 0;
    std::string name;
    std::int8_t colour = 0;
};

// Collects the features whose marks or names touch the text's columns, sorts them and writes them
// one over another. The colours, when given, must be as long as the text, as both are indexed
// alike.
void WriteFeatures(CPersistentAlignment& contig, std::int32_t first, std::string& text, std::vector<std::int8_t>* colours)
{
    const std::int32_t count = std::int32_t(text.size());
    std::vector<MapFeature> features;
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row) {
        CPersistentAlignment* fragment = contig.GetChild(row);
        CFeatureList* list = fragment ? fragment->GetFeatureList() : nullptr;
        // Most reads have no features: asking first spares reading their place in the contig,
        // which at 10^5 reads was most of a keystroke's redraw.
        const std::int32_t held = list ? list->CountFeatures() : 0;
        if (held == 0)
            continue;
        const std::int32_t offset = fragment->GetData()->GetOffset();
        // By place in the list: FeatureAt answers the feature covering a base position.
        for (std::int32_t index = 0; index < held; ++index) {
            CFeature* feature = list->GetNth(index, false);
            if (!feature || !feature->IsShown())
                continue;
            MapFeature entry;
            entry.start = feature->GetStart(false) + offset;
            entry.end = feature->GetEnd(false) + offset;
            // Later steps take the span and walk from start to end, so a feature stored with its
            // ends the other way round is turned here.
            if (entry.end < entry.start)
                std::swap(entry.start, entry.end);
            entry.name = feature->GetName().substr(0, 255);
            entry.colour = std::int8_t(feature->GetColor());
            const std::int32_t span = entry.end - entry.start + 1;
            // Centres the name. A feature from 100 to 109 with a 4-letter name gets it at 103 to
            // 106; a 14-letter name starts at 98 and ends at 111, beyond the feature on both
            // sides.
            entry.labelStart = entry.start + (span - std::int32_t(entry.name.size())) / 2;
            const std::int32_t labelEnd = entry.labelStart + std::int32_t(entry.name.size()) - 1;
            // The name's reach counts as well as the feature's, so a feature just outside the
            // columns is kept when its name extends into them.
            const std::int32_t from = std::min(entry.start, entry.labelStart), to = std::max(entry.end, labelEnd);
            if (to >= first && from < first + count)
                features.push_back(std::move(entry));
        }
    }
    // The first to start marks first; of two starting together the one ending last goes first.
    std::sort(features.begin(), features.end(), [](const MapFeature& a, const MapFeature& b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    auto put = [&](std::int32_t column, char character, std::int8_t colour) {
        if (column < first || column >= first + count)
            return;
        text[std::size_t(column - first)] = character;
        if (colours)
            (*colours)[std::size_t(column - first)] = colour;
    };
    // Later features write over earlier ones, so the brackets and name of a feature nested in a
    // longer one stay readable. Within one feature the order is marks, brackets, then name, and a
    // long name may cover its own brackets.
    for (const MapFeature& feature : features) {
        for (std::int32_t column = std::max(feature.start, first); column <= std::min(feature.end, first + count - 1); ++column) {
            if (colours)
                (*colours)[std::size_t(column - first)] = feature.colour;
            char& cell = text[std::size_t(column - first)];
            // The mark shows how many features cover a column: one gives a point, two a colon,
            // five an asterisk, and further ones leave the asterisk. Letters and brackets already
            // there stay but take the new colour. The cast is needed because kMapDivisionSign is
            // above 0x7F and a signed char would never match it.
            switch (static_cast<unsigned char>(cell)) {
            case ' ': cell = '.'; break;
            case '.': cell = ':'; break;
            case ':': cell = char(kMapDivisionSign); break;
            case kMapDivisionSign: cell = '+'; break;
            case '+': cell = '*'; break;
            default: break;
            }
        }
        put(feature.start, '(', feature.colour);
        put(feature.end, ')', feature.colour);
        for (std::size_t k = 0; k < feature.name.size(); ++k)
            put(feature.labelStart + std::int32_t(k), feature.name[k], feature.colour);
    }
}

} // namespace

CBaseMapPane::~CBaseMapPane() = default;

void CBaseMapPane::InitBaseMapPane(CPersistentAlignment* contig)
{
    contig_ = HXCounted<CPersistentAlignment>::Share(contig);
    mode_ = 0;
    referenceFrame_ = 0;
    SetAcceptsClicks(true);
}

// A contig that is its own reference counts as having none, since its translation would only
// repeat the consensus.
bool CBaseMapPane::HasReference() const
{
    if (!contig_)
        return false;
    CPersistentAlignment* reference = contig_->GetReferenceItem();
    return reference && reference != contig_.Get();
}

// Changes the frame only when on and off disagree with the setting, so a frame chosen earlier
// survives: 2 stays 2 when the translation is on, 0 becomes 1, and 2 becomes 0 when it is off.
void CBaseMapPane::InitReferenceFrame(bool liveReference)
{
    if ((referenceFrame_ != 0) != liveReference)
        referenceFrame_ = liveReference ? 1 : 0;
    if (!HasReference())
        referenceFrame_ = 0;
}

// Modes run from 0 to 5, and anything else falls back to 0. Asking for the mode after the current
// one therefore wraps round: 5 leads to 0, and without a reference 4 does so already.
void CBaseMapPane::SetMode(std::int16_t mode, bool redraw)
{
    if (mode < 0 || mode >= 6 || (mode == 5 && !HasReference()))
        mode = 0;
    mode_ = mode;
    if (redraw)
        InvalidateFrame();
}

// 0 switches the reference's translation off and 1 to 3 are its reading frames; 4 wraps to 0, as
// does any frame when there is no reference.
void CBaseMapPane::SetReferenceFrame(std::int16_t frame, bool redraw)
{
    if (frame < 0 || frame >= 4 || !HasReference())
        frame = 0;
    referenceFrame_ = frame;
    if (redraw)
        InvalidateFrame();
}

// Mode 5 was valid when it was set, but the reference may have gone since. The answer is true only
// when the mode really changed, so the caller knows whether to report it.
bool CBaseMapPane::DropLostReferenceMode()
{
    if (mode_ != 5 || HasReference())
        return false;
    mode_ = 0;
    return true;
}

// The labels stand in mode order, so a new mode needs its character here as well as a case in
// LinesOfMode.
char CBaseMapPane::ModeLabel(std::int16_t mode)
{
    static constexpr char kLabels[] = {kBullet, '1', '2', '3', 'A', 'r'};
    return mode >= 0 && mode < 6 ? kLabels[mode] : ' ';
}

std::array<int, 4> CBaseMapPane::LinesOfMode(std::int16_t mode)
{
    switch (mode) {
    case 1:
    case 2:
    // The mode itself serves as the line kind, and LineText passes that kind on as the reading
    // frame, so kFrame1 to kFrame3 must keep the values 1 to 3. kReference stays last in each mode
    // because DrawRowRun frames the fourth line by its index.
    case 3: return {kAgreement, kFeatures, mode, kReference};
    case 4: return {kFrame1, kFrame2, kFrame3, kReference};
    case 5: return {kAgreement, kFeatures, kReferenceFrame, kReference};
    default: return {kAgreement, kFeatures, kBlank, kReference};
    }
}

// The result has exactly count characters, the first standing for column first, and colours gets
// the same length. first may be negative and the range may run past the contig's end; columns
// without content stay blank.
std::string CBaseMapPane::LineText(CPersistentAlignment& contig, int kind, std::int32_t first, std::int32_t count,
                                   std::int16_t referenceFrame, bool showFeatures, std::vector<std::int8_t>* colours)
{
    if (count <= 0)
        return {};
    std::string text(std::size_t(count), ' ');
    if (colours)
        colours->assign(std::size_t(count), kTextColour);
    const std::int16_t nameStyle = GetAminoAcidNameStyle();
    CPersistentAlignmentData& data = *contig.GetData();
    const std::int32_t length = data.GetStoredLength(false);
    CPersistentAlignment* reference = contig.GetReferenceItem();
    // The same rule as in HasReference: a contig that is its own reference has no reference lines.
    if (reference == &contig)
        reference = nullptr;
    switch (kind) {
    case kFrame1:
    case kFrame2:
    case kFrame3: WriteCodons(contig, nullptr, std::int16_t(kind), first, nameStyle, text); break;
    case kAgreement:
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t column = first + k;
            // The lead-in and lead-out of DrawRowRun can reach outside the contig, where there is
            // no base to read.
            if (column < 0 || column >= length)
                continue;
            const std::uint8_t code = data.GetBaseAt(column, false);
            // The two top bits of the consensus code decide the mark: 0xC2 gives the bullet, 0x82
            // or 0x42 a plus, and 0x02 leaves a blank.
            if (code >= 0xC0)
                text[std::size_t(k)] = kBullet;
            else if (code >= 0x40)
                text[std::size_t(k)] = '+';
        }
        break;
    case kFeatures:
        if (showFeatures)
            WriteFeatures(contig, first, text, colours);
        break;
    case kReference:
        if (reference)
            WriteCodons(*reference, nullptr, referenceFrame, first, nameStyle, text);
        break;
    case kReferenceFrame:
        // The consensus where the reference's frame puts the codons; the reference's own frame is
        // the one its translation shows, or its first when that is off.
        if (reference)
            WriteCodons(*reference, &contig, referenceFrame > 0 ? referenceFrame : 1, first, nameStyle, text);
        break;
    default: break;
    }
    return text;
}

void CBaseMapPane::RedrawCell(const LongPoint& cell)
{
    // A translation's letters stand over three columns: a changed base redraws its neighbours.
    if (mode_ != 0)
        RedrawCellRange(cell.v, cell.h - 2, cell.v, cell.h + 2);
    else
        CScrollingCells::RedrawCell(cell);
}

void CBaseMapPane::RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2)
{
    // A single cell goes to RedrawCell, which with a translation showing calls back with five
    // columns. That range is no longer a single cell, so the two methods do not call each other
    // endlessly.
    if (row1 == row2 && column1 == column2) {
        RedrawCell(LongPoint{row1, column1});
        return;
    }
    if (mode_ != 0) {
        column1 = std::max(std::min(column1, column2) - 2, firstVisible_.h);
        column2 = std::min(std::max(column1, column2) + 2, lastVisibleColumn_);
    }
    CScrollingCells::RedrawCellRange(row1, column1, row2, column2);
}

// A single cell is drawn as a run of one, so it gets the same lead-in and shows the same part of a
// codon or name as it would within a longer run.
void CBaseMapPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    if (contig_)
        DrawRowRun(cell, cell, rect);
}

void CBaseMapPane::DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    // Drawn ahead of the contig check, so the line along the top appears even when the pane has no
    // contig.
    if (separator_) {
        PenPat(&kMapGrey);
        MoveTo(area.left, area.top);
        LineTo(area.right, area.top);
        PenNormal();
    }
    if (!contig_ || last.h < first.h)
        return;
    // This must come before LinesOfMode, which reads mode_. The listener is told only at the end,
    // when the lines are drawn and the colour is restored.
    const bool dropped = DropLostReferenceMode();
    Rect firstRect;
    GetCellRect(first, false, &firstRect);
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    const SInt16 lineHeight = SInt16(info.ascent + info.descent + info.leading);
    // With ascent 9, descent 2 and leading 1 the line height is 12, so a cell top of 40 puts the
    // four baselines at 50, 62, 74 and 86.
    SInt16 baseline = SInt16(firstRect.top + info.ascent + info.leading);
    // For a run from column 100 to 120, from is 90 and count is 51, so the text covers 90 to 140.
    // Only 100 to 120 is drawn; the rest lets codons and names that cross the edge be built whole.
    const std::int32_t from = first.h - kMapLeadIn, count = last.h - first.h + 1 + kMapLeadIn + kMapLeadOut;
    const std::array<int, 4> lines = LinesOfMode(mode_);
    const bool liveReference = HasReference() && ThePreferenceTable().GetLiveRefSeqTranslation();
    for (std::size_t line = 0; line < lines.size(); ++line, baseline = SInt16(baseline + lineHeight)) {
        std::vector<std::int8_t> colours;
        const std::string text = LineText(*contig_, lines[line], from, count, referenceFrame_, true, &colours);
        RGBColor textColour;
        GetForeColor(&textColour);
        // Holds the colour last set, so the port's colour changes only where the text's colour
        // does.
        std::int8_t current = kTextColour;
        for (std::int32_t column = first.h; column <= last.h; ++column) {
            const char character = text[std::size_t(column - from)];
            if (character == ' ')
                continue;
            const std::int8_t colour = colours[std::size_t(column - from)];
            if (colour != current) {
                // White would not show on the map: such features are drawn in the text colour.
                const RGBColor rgb = colour == kTextColour || colour == 1 ? textColour : ColorIndexToRGB(colour);
                RGBForeColor(&rgb);
                current = colour;
            }
            // Each character is placed by its column rather than drawn as one string, so it stays
            // over its base whatever the font's character widths.
            MoveTo(SInt16(firstRect.left + (column - first.h) * cellWidth_), baseline);
            DrawChar(character);
        }
        // The next line reads the foreground colour as its text colour, so a feature's colour left
        // set here would spread to it.
        if (current != kTextColour)
            RGBForeColor(&textColour);
        if (line == 3 && liveReference) {
            // The reference's translation framed by two grey lines.
            RGBColor saved;
            GetForeColor(&saved);
            const RGBColor grey{0x7FFF, 0x7FFF, 0x7FFF};
            RGBForeColor(&grey);
            const SInt16 top = SInt16(baseline - info.ascent), bottom = SInt16(baseline + info.descent);
            MoveTo(area.left, top);
            LineTo(area.right, top);
            MoveTo(area.left, bottom);
            LineTo(area.right, bottom);
            RGBForeColor(&saved);
        }
    }
    if (dropped && modeDropped_)
        modeDropped_();
}

// The text names what a click will do, and the preference is read at each request, so it follows a
// change without an update.
std::string RefSeqToggleButton::GetHelpText(Point)
{
    return ThePreferenceTable().GetLiveRefSeqTranslation() ? "Hide Reference Sequence Translation"
                                                                          : "Display Reference Sequence Translation";
}

// Builds the two buttons and sets them one above the other at the switch's lower left. Update uses
// both buttons unchecked when there is a map, so this must have run before it.
void CBaseMapSwitch::InitBaseMapSwitch(CView* enclosure, CBureaucrat* supervisor, CBaseMapPane* map, CAgentPane* agent,
                                       SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing,
                                       std::int32_t vSizing)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    separatorHeight_ = 0;
    map_ = map;
    agent_ = agent;
    SetAcceptsClicks(true);
    // The template places a control in window coordinates: each button goes to its place in the
    // switch, both measured in the window.
    auto windowRect = [](CPane& pane) {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect rect{};
        pane.FrameToWindowRect(&frame, &rect);
        return rect;
    };
    // fromBottom counts buttons from the lower edge. With the switch's top at 300, height 60 and
    // buttons 16 high, button 1 gets its top at 344 and button 2 at 327, which leaves one free
    // pixel row between them. MoveBy takes distances, hence the differences from the present
    // place.
    auto place = [this, height, &windowRect](CButton& button, std::int32_t fromBottom) {
        const Rect own = windowRect(*this);
        const Rect now = windowRect(button);
        const std::int32_t buttonHeight = now.bottom - now.top;
        const std::int32_t top = own.top + height - fromBottom * buttonHeight - (fromBottom > 1 ? 1 : 0);
        button.MoveBy(own.left + 1 - now.left, top - now.top, false);
    };
    modeButton_ = new ToolTipView<CButton>("Consensus translation reading frame");
    modeButton_->InitFromCNTL(kButtonTemplate, this, supervisor);
    modeButton_->SetClickCommand(CBaseMapPane::kCommandNextMode);
    // The button has to be initialised from its template first, since place measures the frame it
    // got there.
    place(*modeButton_, 2);
    referenceButton_ = new RefSeqToggleButton;
    referenceButton_->InitFromCNTL(kButtonTemplate, this, supervisor);
    referenceButton_->SetClickCommand(CBaseMapPane::kCommandToggleReference);
    place(*referenceButton_, 1);
}

// Brings the switch in line with the map, so it has to be called after the mode changes or a
// reference comes or goes. Without a map it does nothing.
void CBaseMapSwitch::Update()
{
    if (!map_)
        return;
    const char label[2] = {CBaseMapPane::ModeLabel(map_->GetMode()), 0};
    modeButton_->SetTitleFromCString(label);
    referenceButton_->SetTitleFromCString("R");
    // Entries of a string list count from 1 and modes from 0, so mode 0 takes entry 1.
    if (agent_)
        agent_->SetTextFromSTRList(kModeTexts, std::int16_t(map_->GetMode() + 1), std::int16_t(map_->GetMode() + 1));
    referenceEnabled_ = map_->HasReference();
    if (referenceEnabled_)
        referenceButton_->Activate();
    else
        referenceButton_->Deactivate();
    modeButton_->InvalidateFrame();
    referenceButton_->InvalidateFrame();
}

void CBaseMapSwitch::Draw(const Rect*)
{
    // InitBaseMapSwitch sets the height to 0, so no line is drawn down the left edge until a
    // height is given.
    if (separatorHeight_ <= 0)
        return;
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing;
    FrameToDrawingRect(&frame, &drawing);
    PenPat(&kMapGrey);
    MoveTo(drawing.left, drawing.top);
    LineTo(drawing.left, SInt16(drawing.top + separatorHeight_));
    PenNormal();
}

void CBaseMapPane::ScrollTo(const LongPoint* position, bool redraw)
{
    // While printing, the position is first converted with the pane's cell bounds. A null position
    // has nothing to convert and goes to the base class as it is, printing or not.
    if (position && IsPrinting()) {
        const LongPoint cell = ContigEditorDetail::PrintedCell(*position, cellBounds_);
        CScrollingCells::ScrollTo(&cell, redraw);
        return;
    }
    CScrollingCells::ScrollTo(position, redraw);
}
