/*
 * Lays out an item's bases in numbered rows, draws them with their colours, confidence bars,
 * second strand, translations and feature line, and maps between base numbers, cells and points.
 * Layout runs one way: margins and group size give basesPerLine_, RecountLines decides on the
 * extra lines, RowHeight follows, and UpdateRows hands cell height and row count to the base
 * class. A change to the item goes through UpdateEdnaDoc, which marks the cached letters stale and
 * repeats the row layout. DrawCells reads the stretch of bases its rows need and draws row by row
 * with the helpers.
 */
#include "Main/SequenceEditor/CEdna.h"

#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/SequenceEditor/CEdRevertFrag.h"
#include "Platform/UI/Dialogs.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ContigEditor/BaseRunAttributes.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CollectGapsTask.h"
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Platform/UI/Scrap.h"
#include "Main/Framework/CTask.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/Framework/CWindow.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/SequenceEditor/SequenceEditCommands.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Translation/Translate.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/ConfidenceBars.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/Highlighter.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Features/MotifSearch.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <memory>
#include <optional>
#include <vector>

namespace {

// While printing, a drawing group (130 and 140 before, 141 and 131 after) keeps what it brackets
// together on the printed page: a row's run, and within it its letters and each text line.
class PrintedGroup {
public:
    // The flag is copied at construction, so the closing comments match the opening ones even if
    // the pane's printing state changes meanwhile.
    explicit PrintedGroup(bool printing) : printing_(printing)
    {
        if (printing_) {
            PicComment(picDwgBeg, 0, nullptr);
            PicComment(picGrpBeg, 0, nullptr);
        }
    }
    ~PrintedGroup()
    {
        if (printing_) {
            PicComment(picGrpEnd, 0, nullptr);
            PicComment(picDwgEnd, 0, nullptr);
        }
    }
    PrintedGroup(const PrintedGroup&) = delete;
    PrintedGroup& operator=(const PrintedGroup&) = delete;

private:
    bool printing_;
};
} // namespace

CEdna::CEdna(CView* enclosure, CBureaucrat* supervisor, CMoleculeDoc* document, CPersistentAlignment& item, CDataToUIInterface& windows,
             SInt16 width, SInt16 height, std::int32_t top)
    : C1ChrEdLin(enclosure, supervisor, nullptr, item, width, height, 0, top, kSizeElastic, kSizeElastic, CurrentCellTextFormat(),
                 kAllFramesAllowed),
      document_(document), windows_(&windows)
{
    // The pane starts from a narrower margin than plain formatted cells; it is raised to the
    // minimum, and the right margin follows so that a line holds the preference's bases.
    const CellTextFormat format = CurrentCellTextFormat();
    // Set before the margins, as SetPreferredRightMargin reads both this and the left margin;
    // ComputeBasesPerLine then reads the margins, and UpdateRows its result.
    preferredBasesPerLine_ = std::clamp<std::int16_t>(format.basesPerLine, kMinimumBasesPerLine, kMaximumBasesPerLine);
    SetLeftMargin(std::max(kPresetLeftMargin, GetMinimumLeftMargin()));
    SetPreferredRightMargin();
    // Dragging past the pane scrolls nothing sideways.
    SetFlags(std::uint16_t(GetFlags() & ~kAutoScrollHorizontal));
    ComputeBasesPerLine();
    UpdateRows();
    windows_->SetTextPane(this);
    UpdateEdnaDoc();
}

CEdna::~CEdna()
{
    // Only while the windows still name this pane: another one may have registered in the
    // meantime.
    if (windows_->GetTextPane() == this)
        windows_->ForgetTextPane();
    // The Undo step edits through this pane: it goes with it.
    if (gApplication && lastTask_ && gApplication->GetUndoTask() == lastTask_)
        gApplication->SetUndoTask(nullptr);
}

const void* CEdna::GetDocument() const { return document_; }

void CEdna::TakeFocus()
{
    // Typing handed on from the item's trace window leaves the keys with that window.
    if (gTarget != this && (!document_ || document_->IsActive()))
        (void)BecomeTarget(true);
}

void CEdna::UpdateEdnaDoc()
{
    if (!windows_->GetAlignment())
        return;
    // Marked here so that the next GetLetters decodes the changed bases; the decoding itself waits
    // until the letters are asked for.
    lettersStale_ = true;
    UpdateRows();
    InvalidateFrame();
    if (document_)
        document_->RefreshHeader();
}

void CEdna::Decode() const
{
    // Works as a lazy cache: fresh letters are kept as they are. With no alignment it returns too
    // and leaves the flag set, so GetLetters hands back the letters last decoded, and Length can
    // still count them.
    if (!lettersStale_ || !windows_->GetAlignment())
        return;
    std::vector<std::uint8_t> letters = item_->GetData()->GetKeptBases();
    if (!letters.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), IsUpperCase(), false);
    letters_.assign(letters.begin(), letters.end());
    lettersStale_ = false;
}

const std::string& CEdna::GetLetters() const
{
    Decode();
    return letters_;
}

void CEdna::SetUpperCase(std::int16_t on)
{
    CCellsFormatted::SetUpperCase(on);
    lettersStale_ = true;
}

void CEdna::ComputeBasesPerLine()
{
    // In 16-bit arithmetic, as the margins are kept.
    const std::int16_t g = groupSize_;
    std::int16_t available = std::int16_t(rightMargin_ - leftMargin_);
    // The preference wins over the space at first, and the tests below cut it back. A line of n
    // bases in groups of g is given n columns and one more per group: with margins 55 columns
    // apart, a preference of 50 and groups of 10, n is 50, needs 50 + 5 and stays, if the limits
    // allow it.
    std::int16_t n = g == 0 ? available : std::max<std::int16_t>(preferredBasesPerLine_, std::int16_t(available - available % g));
    n = std::min(n, kMaximumBasesPerLine);
    if (g > 0 && n < g)
        n = g, available = g;
    if (n < kMinimumBasesPerLine)
        n = kMinimumBasesPerLine, available = kMinimumBasesPerLine;
    if (n > g) {
        std::int16_t groups = 0;
        if (g > 0) {
            groups = std::int16_t(n / g);
            n = std::int16_t(groups * g);
            available = std::max(available, g);
        }
        // When the blanks do not fit, whole groups are dropped. The last group needs no blank
        // after it, hence the + 1: 40 columns hold (40 + 1) / 11 = 3 groups of 10, so 30 bases,
        // which take 32 columns with the two blanks between them.
        if (n + groups > available)
            n = g == 0 ? available : std::int16_t((available + 1) / (g + 1) * g);
    }
    // Kept at 1 or more, since DrawCells finds its rows by dividing by it.
    basesPerLine_ = std::max<std::int16_t>(n, 1);
}

// The bases' own line is counted: 1 for a single strand, 2 with a feature line, a second strand or
// one frame, 4 for all three frames. Line spacing adds empty lines after them, so all frames at a
// spacing of 2 give 5.
std::int32_t CEdna::TextLinesPerRow() const
{
    std::int32_t lines = featureLine_ && displayMode_ == kSingleStrand ? 2 : 1;
    if (displayMode_ >= kDoubleStrand && displayMode_ <= kFrame3)
        lines = 2;
    else if (displayMode_ == kAllFrames)
        lines = 4;
    return lines + std::max(0, lineSpacing_ - 1);
}

// Drawing, hit testing, scrolling and the printed page count all build on this height. With 4 text
// lines of 12 and a histogram height of 0 it is 4 * 12 + 5 = 53; a row of one line gets no extra
// 5.
std::int32_t CEdna::RowHeight() const
{
    const std::int32_t lines = TextLinesPerRow();
    return lines * std::max<std::int32_t>(lineHeight_, 1) + (lines > 1 ? 5 : 0) + HistogramHeight();
}

namespace {

std::uint8_t Marking(const CFeature& feature) { return feature.GetStyle() & FeatureStyle::kMarkingMask; }

// "name[n]" and trailing blanks: the base name; otherwise false.
bool NumberedPart(const std::string& name, std::string& baseName)
{
    // Only the last number is cut off, as the first part matches as much as it can: CDS[2] gives
    // CDS, and a[1][2] gives a[1]. The pattern is compiled once and kept.
    static const std::regex numbered(R"((.*)\[\d+\]\s*$)");
    std::smatch match;
    if (!std::regex_match(name, match, numbered))
        return false;
    baseName = match[1].str();
    return true;
}

// Overlapping segments, or segments that share an end position.
bool SegmentsConflict(const CEdna::CodingSegments& a, const CEdna::CodingSegments& b)
{
    // Both ends belong to a segment: 1 to 10 and 10 to 20 conflict, 1 to 10 and 11 to 20 do not.
    for (const auto& [aFirst, aLast] : a)
        for (const auto& [bFirst, bLast] : b)
            if (aFirst <= bLast && bFirst <= aLast)
                return true;
    return false;
}

} // namespace

// Features named CDS[1] and CDS[2] become one sequence, so that a codon can run from one into the
// next: 0-10 and 20-30 give one entry with two segments. If CDS[3] then covers 25-40, all three
// are returned as separate sequences, and a later part of that name stands alone too. In the
// result the lone sequences come first, then the joined ones in the order of their names.
std::vector<CEdna::CodingSegments> CEdna::JoinCodingSequences(const std::vector<NamedSegments>& features)
{
    std::vector<CodingSegments> alone;
    std::map<std::string, CodingSegments> joined;
    std::set<std::string> excluded;
    for (const NamedSegments& feature : features) {
        std::string baseName;
        if (!NumberedPart(feature.name, baseName) || excluded.count(baseName)) {
            alone.push_back(feature.segments);
            continue;
        }
        CodingSegments& parts = joined[baseName];
        if (!parts.empty() && SegmentsConflict(parts, feature.segments)) {
            excluded.insert(baseName);
            for (const auto& segment : parts)
                alone.push_back({segment});
            alone.push_back(feature.segments);
            // Done last, because parts refers to the entry that this destroys.
            joined.erase(baseName);
            continue;
        }
        parts.insert(parts.end(), feature.segments.begin(), feature.segments.end());
        // Kept in order of position whatever the order of arrival, as the codon walks in
        // FeatureLineText and CodingMarginLabel step from one segment to the next.
        std::sort(parts.begin(), parts.end());
    }
    for (auto& [name, parts] : joined)
        alone.push_back(std::move(parts));
    return alone;
}

void CEdna::RecountLines()
{
    // UpdateRows calls this before it asks for RowHeight, which depends on the lines counted here.
    histogram_ = ThePreferenceTable().GetInteger("ConfidenceHistogram") != 0 && windows_->GetAlignment() &&
                 item_->GetData()->HasConfidences();
    featureLine_ = false;
    if (!windows_->GetAlignment() || !item_->GetData()->IsFragment() || !BaseFeaturesShown())
        return;
    // One shown feature with a marking, anywhere in the item, is enough to give each row the extra
    // line, so all rows keep the same height.
    if (CFeatureList* list = item_->GetFeatureList())
        for (const auto& feature : list->GetFeaturesSortedInRange())
            if (feature && feature->IsShown() && Marking(*feature) != 0)
                featureLine_ = true;
}

std::string CEdna::FeatureLineText(std::int32_t first, std::int32_t count) const
{
    // One blank per base of the row, so a character's place in the string is its base's place in
    // the row. A place once filled is not written again: complement bases go in first, and an
    // amino acid takes only a place they leave blank.
    std::string line(std::size_t(std::max(count, 0)), ' ');
    CFeatureList* list = windows_->GetAlignment() ? item_->GetFeatureList() : nullptr;
    if (!list || count <= 0)
        return line;
    const std::int32_t last = first + count - 1;
    const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    const auto baseAt = [&](std::int32_t index) {
        std::uint8_t code = 0;
        (void)item_->GetData()->ReadBases(&code, index, 1, false);
        return code;
    };
    const auto letterOf = [&](std::uint8_t code) {
        set->DecodeToLetters(&code, 1, IsUpperCase(), false);
        return char(code);
    };
    for (const auto& feature : list->GetFeaturesSortedInRange()) {
        if (!feature || !feature->IsShown())
            continue;
        const FeatureBaseRange range = feature->GetBaseRange(false);
        const std::uint8_t marking = Marking(*feature);
        if (marking == FeatureStyle::kTranslation)
            continue;
        if (!(marking & FeatureStyle::kComplement))
            continue;
        // The other strand's bases under the feature's own; the hybrid style reads them as RNA.
        for (std::int32_t index = std::max(range.from, first); index <= std::min(range.to, last); ++index) {
            char& at = line[std::size_t(index - first)];
            if (at != ' ')
                continue;
            at = letterOf(set->ComplementOf(baseAt(index)));
            if (marking == FeatureStyle::kHybrid && (at == 'T' || at == 't'))
                at = at == 'T' ? 'U' : 'u';
        }
    }
    // Each codon's amino acid under its first base.
    // Only the row's bases are looked at: a coding sequence may span the whole of a long item.
    for (const CodingSegments& segments : CodingSequences()) {
        // Codon phase is counted across segments. For segments 0-3 and 10-14, base 3 has offset 3
        // and starts a codon that goes on at 10 and 11; in the second segment this count is 4, so
        // base 12 has offset 6 and starts the next codon.
        std::int64_t before = 0; // coding bases in the segments before this one
        for (std::size_t part = 0; part < segments.size(); ++part) {
            const auto [from, to] = segments[part];
            for (std::int32_t at = std::max(from, first); at <= std::min(to, last); ++at) {
                if ((before + at - from) % 3 != 0 || line[std::size_t(at - first)] != ' ')
                    continue;
                // The codon's next two bases, the second or third perhaps in a later segment.
                std::uint8_t codes[3] = {baseAt(at), 0, 0};
                std::size_t segment = part;
                std::int32_t next = at;
                bool whole = true;
                for (int k = 1; k < 3 && whole; ++k) {
                    ++next;
                    // Steps into the next segment once the current one is used up. Running out of
                    // segments leaves whole false, and an incomplete last codon gets no letter.
                    while (segment < segments.size() && next > segments[segment].second)
                        if (++segment < segments.size())
                            next = std::max(next, segments[segment].first);
                    whole = segment < segments.size();
                    if (whole)
                        codes[k] = baseAt(next);
                }
                if (!whole)
                    continue;
                const std::string acid = AminoAcidLetters({TranslateCodon(codes)});
                if (!acid.empty())
                    line[std::size_t(at - first)] = acid[0];
            }
            // Added for segments outside the row as well, or the codon phase of those after them
            // would shift.
            before += std::int64_t(to) - from + 1;
        }
    }
    return line;
}

// Each shown translation feature enters as a sequence of one segment under its name, and
// JoinCodingSequences merges the numbered ones. The list is worked out anew on each call, from the
// features the item has at that moment.
std::vector<CEdna::CodingSegments> CEdna::CodingSequences() const
{
    std::vector<NamedSegments> coding;
    if (CFeatureList* list = windows_->GetAlignment() ? item_->GetFeatureList() : nullptr)
        for (const auto& feature : list->GetFeaturesSortedInRange())
            if (feature && feature->IsShown() && Marking(*feature) == FeatureStyle::kTranslation &&
                !(feature->GetStyle() & kExcludedFromTranslation)) {
                const FeatureBaseRange range = feature->GetBaseRange(false);
                coding.push_back({feature->GetName(), {{range.from, range.to}}});
            }
    return JoinCodingSequences(coding);
}

// Gives the number of the row's first codon in brackets, ">1>" where the sequence begins after the
// row's first base, "(...)" where the row has no codon to number although the sequence has begun,
// or an empty string. The first sequence that settles the matter ends the search; later ones are
// not looked at.
std::string CEdna::CodingMarginLabel(std::int32_t first, std::int32_t last, std::int32_t featureLabelStart) const
{
    const auto baseAt = [&](std::int32_t index) {
        std::uint8_t code = 0;
        (void)item_->GetData()->ReadBases(&code, index, 1, false);
        return code;
    };
    for (const CodingSegments& segments : CodingSequences()) {
        // Coding offsets count the sequence's bases across its segments; a codon starts at every
        // third one and is whole when its third base is in the sequence.
        std::int64_t total = 0;
        for (const auto& [from, to] : segments)
            total += std::int64_t(to) - from + 1;
        const std::int64_t codons = total / 3;
        if (codons == 0)
            continue;
        // A feature label for a feature that starts before the coding sequence keeps the margin.
        if (featureLabelStart >= 0 && featureLabelStart < segments.front().first)
            return {};
        // Turns a coding offset into a base number, or -1 past the end. With segments 0-3 and
        // 10-14, offset 5 passes the 4 bases of the first and lands on 10 + 1 = 11.
        const auto positionOf = [&](std::int64_t offset) {
            for (const auto& [from, to] : segments) {
                const std::int64_t length = std::int64_t(to) - from + 1;
                if (offset < length)
                    return std::int32_t(from + offset);
                offset -= length;
            }
            return std::int32_t(-1);
        };
        // The first codon starting at or after the row's first base.
        std::int64_t codon = codons, before = 0;
        for (const auto& [from, to] : segments) {
            const std::int64_t length = std::int64_t(to) - from + 1;
            if (to >= first) {
                const std::int64_t offset = before + std::max<std::int64_t>(0, std::int64_t(first) - from);
                // Rounds up to the next codon start. A sequence from 100 and a row from 110 give
                // offset 10 and candidate 4: that codon begins at offset 12, which is base 112,
                // and is labelled (5).
                const std::int64_t candidate = (offset + 2) / 3;
                // A codon that would start beyond this segment is looked for in the next one,
                // where the offset counts from that segment's first base.
                if (candidate * 3 < before + length) {
                    codon = candidate;
                    break;
                }
            }
            before += length;
        }
        if (codon >= codons)
            continue;
        const std::int32_t start = positionOf(codon * 3);
        if (start > last) {
            // The row lies between two segments of the sequence, or before it starts.
            if (codon > 0)
                return "(...)";
            continue;
        }
        const auto isGapCodon = [&](std::int64_t k) {
            // The two top bits of a code are left out of the comparison. All three bases must
            // match, so a codon with one other base among them is still numbered.
            for (int i = 0; i < 3; ++i)
                if ((baseAt(positionOf(k * 3 + i)) & 0x3F) != 0x10)
                    return false;
            return true;
        };
        for (std::int64_t k = codon; k < codons && positionOf(k * 3) <= last; ++k) {
            if (isGapCodon(k))
                continue;
            if (k == 0 && positionOf(0) > first)
                return ">1>";
            return "(" + std::to_string(k + 1) + ")";
        }
        return "(...)";
    }
    return {};
}

SInt16 CEdna::MarginFont()
{
    // The first of these the system has; the application font without any.
    static const SInt16 chosen = [] {
        // The lookup runs once, at the first call, and its result serves the whole run. A font
        // number of 0 is taken as not found, and the next name is tried.
        for (const char* name : {"Courier", "Times", "NewYork", "Geneva"}) {
            Str255 pascal;
            SInt16 number = 0;
            if (StringToPascal(name, pascal))
                GetFNum(pascal, &number);
            if (number != 0)
                return number;
        }
        return SInt16(applFont);
    }();
    return chosen;
}

void CEdna::DrawMarginLabel(const std::string& label, SInt16 baseline)
{
    // Returning before the erase keeps a label already drawn there. DrawCells depends on this when
    // it draws the coding label after the feature label in the same place.
    if (label.empty())
        return;
    TextFont(MarginFont());
    TextSize(kMarginNumberSize);
    TextFace(normal);
    FontInfo info{};
    GetFontInfo(&info);
    const SInt16 line = SInt16(baseline + std::max<std::int32_t>(lineHeight_, 1));
    const Rect erase{SInt16(line - info.ascent), 2, SInt16(line - info.ascent + lineHeight_ + 3),
                     SInt16(2 + 6 * CharacterWidth())};
    // Paper is blank already: a printed page erases nothing.
    if (!IsPrinting())
        EraseRect(&erase);
    Str255 text;
    if (StringToPascal(label, text)) {
        MoveTo(2, line);
        DrawString(text);
    }
    // DrawCells goes on with the feature line's characters, which need the pane's own font again.
    TextFont(fontNumber_);
    TextSize(fontSize_);
}

void CEdna::SetHighlightedEnzyme(const std::string& name, const CRestEnzMgr& enzymes)
{
    // Cleared first, so a name that is empty or finds no site of 1 to 15 bases turns the boxes
    // off; the pane is redrawn either way.
    enzymeName_.clear();
    enzymeSite_.clear();
    Str255 pascal;
    std::uint8_t codes[16] = {};
    std::int16_t length = 0;
    if (!name.empty() && StringToPascal(name.substr(0, 11), pascal) && enzymes.FindSiteByName(pascal, codes, &length) && length > 0 &&
        length < 16) {
        enzymeName_ = name.substr(0, 12);
        enzymeSite_.assign(codes, codes + length);
    }
    InvalidateFrame();
}

std::vector<bool> CEdna::BoxedBases(std::int32_t first, std::int32_t count) const
{
    std::vector<bool> boxed(std::size_t(std::max(count, 0)), false);
    const auto length = std::int32_t(enzymeSite_.size());
    if (length == 0 || count <= 0 || !windows_->GetAlignment())
        return boxed;
    // The sites that reach into the row start up to a site's length before it.
    const std::int32_t from = std::max(0, first - length + 1), to = std::min(Length(), first + count + length - 1);
    // With a site of 6 bases and a row of bases 50 to 99, from is 45 and to is 105, one past the
    // last base read. A site at 45-50 or 99-104 is then matched whole, though only part of it lies
    // in the row. A stretch shorter than the site cannot hold it.
    if (to - from < length)
        return boxed;
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(to - from));
    (void)item_->GetData()->ReadBases(codes.data(), from, to - from, false);
    // A base lies in a site when all it may be is allowed there (a gap never, an N only where the
    // site allows any base); the marks take the style bit the drawing boxes.
    constexpr std::uint8_t kBoxedStyle = 0x40;
    std::vector<std::uint8_t> styles(codes.size(), 0);
    MarkPatternAttributes(codes.data(), styles.data(), to - from, enzymeSite_.data(), length, kBoxedStyle, false);
    for (std::int32_t k = 0; k < count; ++k)
        if (const std::int32_t at = first + k - from; at >= 0 && at < to - from)
            boxed[std::size_t(k)] = (styles[std::size_t(at)] & kBoxedStyle) != 0;
    return boxed;
}

namespace {

// Which attributes a drawing applies: the pane's own bits, or else what the preferences and the
// project's display modes say.
BaseDisplaySwitches CurrentSwitches(std::uint16_t paneFlags)
{
    if (!(paneFlags & CEdna::kOwnOptions))
        return PreferredBaseDisplaySwitches();
    // With kOwnOptions the pane's bits decide, apart from lower case for edited bases, which
    // follows the display mode, and coloured backgrounds, which stay with the preferences.
    BaseDisplaySwitches on;
    on.editedLowerCase = CurrentBaseDisplayModes().modeB == 2;
    on.colourBases = (paneFlags & CEdna::kOwnColourBases) != 0;
    on.features = (paneFlags & CEdna::kOwnFeatures) != 0;
    on.motifs = (paneFlags & CEdna::kOwnMotifs) != 0;
    on.ambiguityUnderline = (paneFlags & CEdna::kOwnAmbiguityUnderline) != 0;
    on.editedMarks = (paneFlags & CEdna::kOwnEditedMarks) != 0;
    on.colouredBackgrounds = PreferredBaseDisplaySwitches().colouredBackgrounds;
    return on;
}

} // namespace

void CEdna::SetProjectModesReader(ProjectModesReader reader) { SetBaseDisplayModesReader(reader); }
void CEdna::SetColourSetReader(ColourSetReader reader) { SetBaseColourSetReader(reader); }

CEdna::RunAttributes CEdna::ComputeRunAttributes(std::int32_t first, std::int32_t count) const
{
    // Both arrays come back empty without an alignment; UpdateAttributeBuffer notices the
    // differing size and fills in defaults.
    if (!windows_->GetAlignment())
        return {};
    BaseRunAttributes attributes = ComputeBaseRunAttributes(*item_, first, count, CurrentSwitches(paneFlags_));
    return RunAttributes{std::move(attributes.styles), std::move(attributes.colours)};
}

void CEdna::DrawEnzymeBoxes(std::int32_t first, std::int32_t count)
{
    const std::vector<bool> boxed = BoxedBases(first, count);
    if (std::find(boxed.begin(), boxed.end(), true) == boxed.end())
        return;
    ForeColor(blueColor);
    // A dotted outline: the letters inside stay readable.
    Pattern dotted;
    GetQDGlobalsBlack(&dotted);
    GetIndPattern(&dotted, kEnzymeBoxPatterns, 1);
    PenPat(&dotted);
    const std::int32_t group = groupSize_ > 0 ? groupSize_ : basesPerLine_;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!boxed[std::size_t(i)])
            continue;
        const Rect cell = LetterRect(first + i);
        // Neighbours count only within the row, so a site broken across two rows is closed at the
        // row's edge in both. With groups of 10, place 9 of a row with a boxed place 10 draws its
        // lines on across the blank column.
        const bool before = i > 0 && boxed[std::size_t(i - 1)], after = i + 1 < count && boxed[std::size_t(i + 1)];
        // Across a group's blank column the box runs on to the next base.
        const SInt16 right = after && (i + 1) % group == 0 ? LetterRect(first + i + 1).left : cell.right;
        MoveTo(cell.left, cell.top);
        LineTo(SInt16(right - 1), cell.top);
        MoveTo(cell.left, SInt16(cell.bottom - 1));
        LineTo(SInt16(right - 1), SInt16(cell.bottom - 1));
        if (after && right != cell.right) {
            MoveTo(right, cell.top);
            LineTo(right, cell.top);
            MoveTo(right, SInt16(cell.bottom - 1));
            LineTo(right, SInt16(cell.bottom - 1));
        }
        if (!before) {
            MoveTo(cell.left, cell.top);
            LineTo(cell.left, SInt16(cell.bottom - 1));
        }
        if (!after) {
            MoveTo(SInt16(cell.right - 1), cell.top);
            LineTo(SInt16(cell.right - 1), SInt16(cell.bottom - 1));
        }
    }
    PenNormal();
    ForeColor(blackColor);
}

std::int32_t CEdna::RowsPerPrintedPage() const
{
    // Printing pages whole rows of the document's page height (CScrollingCells::PrintPage).
    const std::int32_t rowHeight = RowHeight();
    return document_ && rowHeight > 0 ? document_->GetPageHeight() / rowHeight : 0;
}

void CEdna::DrawPageBreakMark(std::int32_t row, const Rect& area)
{
    const std::int32_t rowsPerPage = RowsPerPrintedPage();
    // The mark goes under the last row of a page: with 40 rows to a page and rows counted from 0,
    // under rows 39 and 79. Printing draws none, nor does a page height that holds no whole row.
    if (IsPrinting() || rowsPerPage <= 0 || (row - cellBounds_.top + 1) % rowsPerPage != 0)
        return;
    const SInt16 rowBottom = SInt16((row - firstVisible_.v + 1) * RowHeight());
    Pattern marching;
    GetQDGlobalsGray(&marching);
    GetIndPattern(&marching, kPageBreakPatterns, 1);
    PenSize(2, 2);
    PenPat(&marching);
    MoveTo(area.left, SInt16(rowBottom - 2));
    LineTo(area.right, SInt16(rowBottom - 2));
    PenNormal();
}

void CEdna::DrawHistogram(std::int32_t first, std::int32_t count, SInt16 rowTop)
{
    const std::int32_t height = HistogramHeight();
    if (height <= 0 || count <= 0)
        return;
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(count)), confidences(static_cast<std::size_t>(count));
    (void)item_->GetData()->ReadBases(codes.data(), first, count, false);
    for (std::int32_t i = 0; i < count; ++i)
        confidences[std::size_t(i)] = item_->GetConfidenceAt(first + i, false);
    ConfidenceBarLayout layout;
    layout.scale = ConfidenceBarScale(ThePreferenceTable().GetInteger("ConfidenceHistogram"));
    layout.fullTop = rowTop + 1;
    layout.foot = rowTop + height - 2;
    layout.cellWidth = CharacterWidth();
    const std::int32_t group = groupSize_ > 0 ? groupSize_ : basesPerLine_;
    // One run of bars for each group, since the blank column between groups breaks the even
    // spacing of the cells.
    for (std::int32_t start = first; start < first + count; start += group) {
        const std::int32_t run = std::min(group, first + count - start);
        layout.x = LetterRect(start).left;
        DrawConfidenceBarRun(layout, codes.data() + (start - first), confidences.data() + (start - first), run);
    }
}

void CEdna::ComputeCellSize()
{
    CCellsFormatted::ComputeCellSize();
    // The cells are text lines here; a row of the pane holds one or more of them.
    CaptureMetrics();
    ComputeLineHeight();
    // Comes last, because UpdateRows gives up while lineHeight_ is 0 or less.
    UpdateRows();
}

void CEdna::UpdateRows()
{
    RecountLines();
    if (lineHeight_ <= 0)
        return;
    const SInt16 rowHeight = SInt16(RowHeight());
    if (cellHeight_ != rowHeight)
        SetCellHeight(rowHeight);
    // One row more than the full lines, so that the place after the last base has a row: 100 bases
    // at 50 per line give 3 rows, the last of them empty, and 120 bases give 3 as well. The cell
    // bounds take the last row's index, not the count.
    const std::int32_t rows = Length() / std::max<std::int16_t>(basesPerLine_, 1) + 1;
    if (cellBounds_.bottom != rows - 1 || cellBounds_.right != rightMargin_) {
        SetCellBounds(LongRect{0, 1, rows - 1, std::max<std::int32_t>(rightMargin_, 1)});
        // A shorter text may leave the view past its end.
        if (firstVisible_.v > rows - 1)
            ScrollCells(0, rows - 1 - firstVisible_.v, false);
    }
    if (scrollPane_) {
        scrollPane_->Calibrate();
        scrollPane_->UpdateThumbs();
    }
}

void CEdna::SetPreferredRightMargin()
{
    // One column per group on top of the letters: 50 bases in groups of 10 get 55, the width at
    // which ComputeBasesPerLine keeps all 50.
    const std::int16_t groups = groupSize_ > 0 ? std::int16_t(preferredBasesPerLine_ / groupSize_) : std::int16_t(0);
    SetRightMargin(std::int16_t(leftMargin_ + preferredBasesPerLine_ + groups));
}

void CEdna::UsePreferredLineLength()
{
    SetPreferredRightMargin();
    Reformat();
    if (ruler_)
        ruler_->InvalidateMeasure();
}

bool CEdna::GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv)
{
    constexpr std::int32_t kLargestIdealSize = 30000;
    // The line end below takes the last letter's column: with a left margin of 10, 50 bases and
    // groups of 10 that is 49 + 4 = 53, so the line is 10 + 53 + 1 = 64 columns wide.
    const std::int32_t n = std::max<std::int16_t>(basesPerLine_, 1);
    // The right edge of a whole line's cells (its last letter and the column after it), wherever
    // the view is scrolled.
    const std::int32_t lineEnd = (leftMargin_ + BaseToColumn(n - 1, groupSize_) + 1) * CharacterWidth();
    const std::int32_t rows = std::max<std::int32_t>((Length() + n - 1) / n, 1);
    const std::int64_t tall = std::int64_t(rows + 2) * RowHeight() + HistogramHeight();
    const std::int32_t width = std::min(lineEnd, kLargestIdealSize);
    const std::int32_t height = std::int32_t(std::min<std::int64_t>(tall, kLargestIdealSize));
    if (hasH)
        *hasH = true;
    std::int32_t widthChange = width - (frame_.right - frame_.left);
    // Narrower, the window would cut the row of buttons over the bases.
    if (document_ && document_->GetWindow()) {
        LongRect window{};
        document_->GetWindow()->GetFrame(&window);
        // What goes back to the caller is a change, not a size, so the larger of the two changes
        // keeps both the line and the buttons whole.
        widthChange = std::max<std::int32_t>(widthChange, document_->ButtonRowWidth() - (window.right - window.left));
    }
    if (dh)
        *dh = SInt16(widthChange);
    if (hasV)
        *hasV = true;
    if (dv)
        *dv = SInt16(height - (frame_.bottom - frame_.top));
    return true;
}

void CEdna::RevealRow(std::int32_t row)
{
    const std::int32_t shown = std::max<std::int32_t>(1, (frame_.bottom - frame_.top) / std::max<std::int32_t>(RowHeight(), 1));
    // Scrolls no further than needed. With rows 10 to 14 in view, row 7 gives -3 and row 20 gives
    // 6, which makes it the bottom row; a row already in view moves nothing.
    std::int32_t delta = 0;
    if (row < firstVisible_.v)
        delta = row - firstVisible_.v;
    else if (row >= firstVisible_.v + shown)
        delta = row - (firstVisible_.v + shown - 1);
    if (delta == 0)
        return;
    ScrollCells(0, delta, false);
    InvalidateFrame();
    if (scrollPane_)
        scrollPane_->UpdateThumbs();
}

void CEdna::Scroll(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw)
{
    // Only rows scroll: a line always starts at the left margin.
    CScrollingCells::Scroll(0, rowDelta, false);
    (void)columnDelta;
    if (redraw && rowDelta != 0)
        InvalidateFrame();
}

void CEdna::DoMouseWheel(long delta)
{
    // Three rows a notch, through the bar so that it follows.
    if (!scrollPane_ || delta == 0)
        return;
    for (int step = 0; step < 3; ++step)
        scrollPane_->DoVerticalPart(delta > 0 ? kControlUpButtonPart : kControlDownButtonPart);
}

void CEdna::Reformat()
{
    ComputeBasesPerLine();
    UpdateRows();
    lettersStale_ = true;
    InvalidateFrame();
    CView::ForgetPreparedView();
}

std::int32_t CEdna::Length() const
{
    // Without an alignment the item is left alone and the letters last decoded are counted. A
    // negative stored length counts as 0.
    return windows_->GetAlignment() ? std::max(item_->GetData()->GetStoredLength(false), 0) : std::int32_t(letters_.size());
}

std::int32_t CEdna::GetSelectionStart() const
{
    return std::clamp(item_->GetSelectionStart(), 0, Length());
}

std::int32_t CEdna::GetSelectionEnd() const
{
    // Clamped from the start up, not from 0, so the end cannot lie before the start, whatever the
    // item holds.
    return std::clamp(item_->GetSelectionEnd(), GetSelectionStart(), Length());
}

void CEdna::ShowCaretSteadily()
{
    SetLastCaretBlink(TickCount());
    ShowCaret(true);
}

void CEdna::Idle(long* maxSleep)
{
    CPane::Idle(maxSleep);
    if (GetSelectionStart() != GetSelectionEnd() || !IsVisible())
        return;
    // The unsigned difference below stays right when the tick counter wraps round to 0.
    const UInt32 now = TickCount();
    if (now - LastCaretBlink() >= kCaretBlinkTicks) {
        ShowCaret(!IsCaretShown());
        SetLastCaretBlink(now);
    }
    // Asks to be called again when the next blink is due; right after a change that is the full
    // kCaretBlinkTicks.
    if (maxSleep)
        *maxSleep = std::min<long>(*maxSleep, long(kCaretBlinkTicks - (now - LastCaretBlink())));
}

void CEdna::SelectRange(std::int32_t start, std::int32_t end)
{
    const std::int32_t length = Length();
    // Takes the ends in either order and limits both to the text: 80 and 20 in 50 bases select 20
    // to 50.
    C1ChrEdLin::SetSelection(std::clamp(std::min(start, end), 0, length), std::clamp(std::max(start, end), 0, length));
    ShowCaretSteadily();
    RevealRow(GetSelectionStart() / std::max<std::int16_t>(basesPerLine_, 1));
    InvalidateFrame();
    if (document_)
        document_->RefreshHeader();
}

void CEdna::RedrawFrom(std::int32_t index)
{
    (void)index;
    UpdateEdnaDoc();
}

std::int32_t CEdna::CharacterWidth() const { return std::max<std::int32_t>(1, cellWidth_); }

std::int32_t CEdna::BaseToColumn(std::int32_t index, std::int32_t group)
{
    // A blank column follows each full group: with groups of 10, base 9 is in column 9 and base 10
    // in column 11.
    return group > 0 ? index + index / group : index;
}

std::int32_t CEdna::ColumnToBase(std::int32_t column, std::int32_t n, std::int32_t group)
{
    if (n <= 0)
        return 0;
    const std::int32_t g = std::max(group, 1);
    std::int32_t c = std::max(0, column);
    // Together with the next line this inverts BaseToColumn: with groups of 10, column 9 gives
    // base 9, while the blank column 10 and column 11 both give base 10. The limit lets a column
    // past the end give n, the place after the last base: for n = 50 it is 54, and 10 * 55 / 11 =
    // 50.
    c = std::min(c, n + (n - 1) / g);
    return std::min(n, std::int32_t(std::int64_t(g) * (c + 1) / (g + 1)));
}

LongPoint CEdna::BaseToCell(std::int32_t index) const
{
    // With 50 bases per line, groups of 10 and a left margin of 10, base 73 is place 23 of row 1,
    // in column 10 + 23 + 2 = 35.
    const std::int32_t n = std::max<std::int16_t>(basesPerLine_, 1);
    return LongPoint{index / n, leftMargin_ + BaseToColumn(index % n, groupSize_)};
}

std::int32_t CEdna::CellToBase(const LongPoint& cell, bool flag) const
{
    (void)flag;
    const std::int32_t length = Length(), n = std::max<std::int16_t>(basesPerLine_, 1);
    const std::int32_t lineStart = std::max<std::int32_t>(0, cell.v) * n;
    // The last row holds only the bases that are left: of 120 at 50 per line, row 2 has 20, and a
    // cell far to their right gives 120. Rows below the text have none, and the final clamp
    // returns the text's end.
    const std::int32_t inLine = std::clamp(length - lineStart, 0, n);
    return std::clamp(lineStart + ColumnToBase(cell.h - leftMargin_, inLine, groupSize_), 0, length);
}

bool CEdna::BaseCellRect(std::int32_t index, Rect* rect) const
{
    *rect = LetterRect(index);
    // The rectangle is set whether or not the base is in view; the result says if some part of its
    // height shows. Nothing is tested sideways.
    return rect->bottom > 0 && rect->top < frame_.bottom - frame_.top;
}

Rect CEdna::LetterRect(std::int32_t index) const
{
    const LongPoint cell = BaseToCell(index);
    const std::int32_t line = cell.v;
    // Columns from 1: the left margin column starts (left margin - 1) cells in.
    const std::int32_t column = cell.h - 1;
    const std::int32_t width = CharacterWidth(), height = std::max<std::int32_t>(lineHeight_, 1);
    // Counted from the first visible row, so it can be negative for a row above the view. The
    // histogram takes the top of the row and the letters begin below it.
    const std::int32_t top = (line - firstVisible_.v) * RowHeight() + HistogramHeight();
    return Rect{SInt16(top), SInt16(column * width), SInt16(top + height), SInt16((column + 1) * width)};
}

std::int32_t CEdna::IndexAtPoint(Point point) const { return BaseAtPoint(point); }

void CEdna::ComputeVisibleLength()
{
    const std::int32_t rows = (frame_.bottom - frame_.top) / std::max<std::int32_t>(RowHeight(), 1) + 2;
    shownLength_ = rows * std::max<std::int16_t>(basesPerLine_, 1);
}

void CEdna::UpdateAttributeBuffer(bool force)
{
    const std::int32_t length = Length();
    const std::int32_t first = std::clamp(firstVisible_.v * std::max<std::int16_t>(basesPerLine_, 1), 0, length);
    const std::int32_t count = std::clamp(shownLength_, 0, length - first);
    // Only place and length are compared: a changed feature or typed base at the same place goes
    // unnoticed without force, which is why DrawCells asks for a forced update.
    if (!force && first == firstBuffered_ && std::size_t(count) == attributes_.size())
        return;
    RunAttributes attributes = ComputeRunAttributes(first, count);
    firstBuffered_ = first;
    attributes_ = std::move(attributes.styles);
    colours_ = std::move(attributes.colours);
    // BufferedRunAttributes cuts the same places out of both arrays, so each must have exactly
    // count entries.
    if (attributes_.size() != std::size_t(count) || colours_.size() != std::size_t(count)) {
        attributes_.assign(std::size_t(count), defaultAttribute_);
        colours_.assign(std::size_t(count), 0);
    }
}

CEdna::RunAttributes CEdna::BufferedRunAttributes(std::int32_t first, std::int32_t count) const
{
    // A printed page's rows lie outside the screen's buffer.
    if (first < firstBuffered_ || first + count > firstBuffered_ + std::int32_t(attributes_.size()))
        return ComputeRunAttributes(first, count);
    const auto at = std::size_t(first - firstBuffered_);
    return RunAttributes{{attributes_.begin() + std::ptrdiff_t(at), attributes_.begin() + std::ptrdiff_t(at + std::size_t(count))},
                         {colours_.begin() + std::ptrdiff_t(at), colours_.begin() + std::ptrdiff_t(at + std::size_t(count))}};
}

void CEdna::DrawRowExtras(const std::vector<std::uint8_t>& codes, const std::vector<CCodonContainer>& frames,
                          std::int32_t sliceStart, std::int32_t first, std::int32_t count, SInt16 baseline)
{
    const std::int32_t height = std::max<std::int32_t>(lineHeight_, 1);
    const auto drawAt = [&](std::int32_t index, SInt16 v, char letter) {
        const Rect cell = LetterRect(index);
        MoveTo(cell.left, v);
        DrawChar(static_cast<unsigned char>(letter));
    };
    const auto codeAt = [&](std::int32_t index) { return codes[std::size_t(index - sliceStart)]; };
    if (displayMode_ == kDoubleStrand) {
        const PrintedGroup line(IsPrinting());
        const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
        for (std::int32_t index = first; index < first + count; ++index) {
            std::uint8_t code = set->ComplementOf(codeAt(index));
            set->DecodeToLetters(&code, 1, IsUpperCase(), false);
            drawAt(index, SInt16(baseline + height), char(code));
        }
        return;
    }
    // Translations: each codon's amino acid under its middle base, frames counted from the
    // item's first base, gap columns inside a codon stepped over.
    for (std::size_t shown = 0; shown < frames.size(); ++shown) {
        const PrintedGroup line(IsPrinting());
        const SInt16 v = SInt16(baseline + height * std::int32_t(1 + shown));
        // The walk starts a line early, since a codon with gaps inside may begin on the row before
        // and have its middle base here. It stops at the first codon that begins past the row.
        const CCodonContainer& codons = frames[shown];
        // The codons whose middle base is on this line.
        for (auto codon = codons.FindCodonAtOrAfter(std::max(first - basesPerLine_, 0)); codon != codons.end(); ++codon) {
            const std::int32_t middle = codon->GetPosition(1);
            if (codon->GetPosition(0) >= first + count)
                break;
            if (middle < first || middle >= first + count)
                continue;
            const std::string letter = AminoAcidLetters({TranslateCodon(codon->GetBases())});
            if (!letter.empty())
                drawAt(middle, v, letter[0]);
        }
    }
}

std::vector<CCodonContainer> CEdna::FrameCodons(std::int32_t sliceStart, std::int32_t sliceEnd) const
{
    // A last frame below the first means no translation, so single and double strand return an
    // empty list. kFrame1 gives the range 0 to 0, kAllFrames 0 to 2.
    int firstFrame = 0, lastFrame = -1;
    if (displayMode_ >= kFrame1 && displayMode_ <= kFrame3)
        firstFrame = lastFrame = displayMode_ - kFrame1;
    else if (displayMode_ == kAllFrames)
        firstFrame = 0, lastFrame = 2;
    std::vector<CCodonContainer> frames;
    if (lastFrame < firstFrame || sliceEnd <= sliceStart || !windows_->GetAlignment())
        return frames;
    // A codon whose middle base is on the first row drawn may begin up to a row before it when
    // gaps lie between its bases.
    const CodonSourceRef item = AlignmentCodonSource(*item_);
    const std::int32_t from = std::max(sliceStart - std::max<std::int32_t>(basesPerLine_, 1), 0);
    for (int frame = firstFrame; frame <= lastFrame; ++frame)
        frames.push_back(CCodonContainer::ForFrameWindow(frame, item, from, sliceEnd - 1, false));
    return frames;
}

void CEdna::DrawCells(const Rect* area)
{
    const std::int32_t length = Length();
    const std::int32_t rowHeight = RowHeight();
    const std::int32_t width = CharacterWidth();
    const SInt16 ascent = SInt16(std::max<std::int32_t>(lineHeight_, 1) * 3 / 4);
    // Only the rows the drawing needs, read from the item for this drawing: a long sequence has
    // thousands of rows, and a key typed into it should not decode them all.
    std::int32_t firstRow = 0, lastRow = length / basesPerLine_;
    // On the screen the rows are drawn over what the pane showed before; paper starts blank.
    if (area && !IsPrinting())
        EraseRect(area);
    if (area) {
        // The rows are cut to the area: a page 700 high with rows of 53 takes 700 / 53 = 13 rows,
        // so its last one is the first plus 12. The screen takes one row beyond, and both stop at
        // the text's last row.
        firstRow = std::max(0, firstVisible_.v + area->top / rowHeight);
        // A page holds whole rows only: the row cut by its bottom edge starts the next page.
        lastRow = std::min(lastRow, IsPrinting() ? firstVisible_.v + (area->bottom - area->top) / rowHeight - 1
                                                 : firstVisible_.v + area->bottom / rowHeight + 1);
    }
    // One base more on each side: a codon's middle base may start or end a line.
    const std::int32_t sliceStart = std::clamp(firstRow * basesPerLine_ - 1, 0, length);
    // For rows 2 to 4 of 50 bases the slice runs from 99 up to, but not including, 251. Places in
    // codes and letters are counted from sliceStart, not from the row or the item.
    const std::int32_t sliceEnd = std::clamp((lastRow + 1) * basesPerLine_ + 1, sliceStart, length);
    std::vector<std::uint8_t> codes(std::size_t(sliceEnd - sliceStart));
    if (!codes.empty() && windows_->GetAlignment())
        (void)item_->GetData()->ReadBases(codes.data(), sliceStart, std::int32_t(codes.size()), false);
    std::vector<std::uint8_t> letters = codes;
    if (!letters.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), IsUpperCase(), false);
    // Wider line spacing also makes more than one text line. FrameCodons then returns no frames
    // for a single strand, and DrawRowExtras draws nothing.
    const std::vector<CCodonContainer> frameCodons = TextLinesPerRow() > 1 ? FrameCodons(sliceStart, sliceEnd) : std::vector<CCodonContainer>{};
    const Highlighter highlighter(ThePreferenceTable().GetHighlighterSettings());
    // The shown bases' attributes once for the whole drawing: what changed since (a feature, a
    // switch, a typed base) is in them.
    ComputeVisibleLength();
    ForceUpdateAttributes();
    // Coloured bases on cells of their colours only while Alternative Base Drawing is on, as the
    // contig's rows draw them.
    const BaseBackgroundsForDrawing backgrounds(CurrentSwitches(paneFlags_).colouredBackgrounds);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        const std::int32_t first = row * basesPerLine_;
        // A first base equal to the length is let through: it is the empty row after a full last
        // line, which has no number or letters but can still carry a page break mark.
        if (first > length)
            break;
        const std::int32_t count = std::min<std::int32_t>(basesPerLine_, length - first);
        const SInt16 rowTop = SInt16((row - firstVisible_.v) * rowHeight);
        const SInt16 baseline = SInt16(rowTop + HistogramHeight() + ascent);
        DrawHistogram(first, count, rowTop);
        const PrintedGroup run(IsPrinting() && count > 0);
        // The line's first base number, right-aligned against the left margin.
        TextFont(MarginFont());
        TextSize(kMarginNumberSize);
        TextFace(normal);
        // The item's own numbering (Number Bases from Here, Set Base Number) names the base.
        const std::string number = windows_->GetAlignment() ? item_->GetPositionString(first, false) : std::to_string(first + 1);
        Str255 text;
        text[0] = std::uint8_t(number.size());
        std::copy(number.begin(), number.end(), text + 1);
        // The first letter's cell starts (left margin - 1) cells in, so the number ends one blank
        // cell before it.
        MoveTo(SInt16((leftMargin_ - 2) * width - StringWidth(text)), baseline);
        if (count > 0)
            DrawString(text);
        TextFont(fontNumber_);
        TextSize(fontSize_);
        const std::int32_t group = groupSize_ > 0 ? groupSize_ : basesPerLine_;
        // A read's bases stand on the colours of their confidence classes (high, medium, low);
        // bases without values are plain text.
        std::vector<std::uint8_t> classes = count > 0 ? item_->MakeQualityClasses(first, count) : std::vector<std::uint8_t>{};
        // The base highlighter marks the bases it takes over (or under) the other colourings; a
        // read without confidences gets classes for it alone.
        if (count > 0 && windows_->GetAlignment())
            highlighter.MarkRun(codes.data(), sliceStart, first, count,
                                [this](std::int32_t index) { return item_->GetConfidenceAt(index, false); }, classes);
        const RunAttributes attributes = BufferedRunAttributes(first, count);
        // True when no base of the row has a style or a colour. Without confidence classes as
        // well, the row takes the short way below, one DrawString for each group.
        const bool plain = std::all_of(attributes.styles.begin(), attributes.styles.end(), [](std::uint8_t b) { return b == 0; }) &&
                           std::all_of(attributes.colours.begin(), attributes.colours.end(), [](std::uint8_t b) { return b == 0; });
        std::optional<PrintedGroup> letterGroup;
        if (count > 0)
            letterGroup.emplace(IsPrinting());
        // Goes group by group, because the blank columns are not in the letters: each group starts
        // at its own cell.
        for (std::int32_t start = first; start < first + count; start += group) {
            const std::int32_t runLength = std::min(group, first + count - start);
            MoveTo(LetterRect(start).left, baseline);
            if (classes.size() == std::size_t(count) || !plain) {
                const auto at = std::size_t(start - first);
                DrawBaseCharacters(letters.data() + (start - sliceStart), plain ? nullptr : attributes.styles.data() + at, nullptr,
                                   plain ? nullptr : attributes.colours.data() + at, std::int16_t(runLength), std::int16_t(width),
                                   classes.size() == std::size_t(count) ? classes.data() + at : nullptr);
                continue;
            }
            text[0] = std::uint8_t(std::min<std::int32_t>(runLength, 255));
            std::copy_n(letters.begin() + (start - sliceStart), text[0], text + 1);
            DrawString(text);
        }
        // Closed here so that the boxes and the feature line fall outside the letters' group but
        // inside the row's.
        letterGroup.reset();
        if (count > 0 && !enzymeSite_.empty())
            DrawEnzymeBoxes(first, count);
        if (count > 0 && featureLine_ && displayMode_ == kSingleStrand) {
            CPreferenceMgr* preferences = ThePreferenceManager();
            // The feature list numbers the row within its first complement or hybrid feature (as
            // the feature-line tag switches choose); a coding-sequence label takes the margin
            // after it, unless that feature starts before the coding sequence.
            std::int32_t featureLabelStart = -1;
            CFeatureList* features = item_->GetFeatureList();
            if (!(paneFlags_ & kOwnOptions) && preferences && features) {
                CFeatureList::NumberingChoice numbering;
                numbering.withinComplement = GetFeatureTagComplement() != 0;
                numbering.withinHybrid = GetFeatureTagRna() != 0;
                std::string label;
                featureLabelStart = features->GetNumberingLabel(first, first + count - 1, label, numbering);
                if (featureLabelStart >= 0)
                    DrawMarginLabel(label, baseline);
            }
            if (!(paneFlags_ & kOwnOptions) && preferences && preferences->Record().Byte(kCodingLabelSwitchOffset) != 0)
                DrawMarginLabel(CodingMarginLabel(first, first + count - 1, featureLabelStart), baseline);
            const std::string line = FeatureLineText(first, count);
            const PrintedGroup featureLine(IsPrinting());
            // Blanks are skipped, and each character goes to its own base's cell, so it stays
            // under that base across the blank columns.
            for (std::int32_t i = 0; i < count; ++i)
                if (line[std::size_t(i)] != ' ') {
                    MoveTo(LetterRect(first + i).left, SInt16(baseline + std::max<std::int32_t>(lineHeight_, 1)));
                    DrawChar(static_cast<unsigned char>(line[std::size_t(i)]));
                }
        } else if (count > 0 && TextLinesPerRow() > 1)
            DrawRowExtras(codes, frameCodons, sliceStart, first, count, baseline);
        if (area)
            DrawPageBreakMark(row, *area);
    }
}

std::vector<Rect> CEdna::SelectionBands(std::int32_t start, std::int32_t end) const
{
    // The selected letters, line by line.
    std::vector<Rect> bands;
    const std::int32_t n = std::max<std::int16_t>(basesPerLine_, 1);
    // The base at end is not selected. With 50 bases per line, 45 to 120 gives three bands: 45-49,
    // 50-99 and 100-119. A band is one rectangle, so the blank columns between its groups are
    // covered too.
    for (std::int32_t lineStart = start; lineStart < end;) {
        const std::int32_t lineEnd = std::min(end, (lineStart / n + 1) * n);
        const Rect first = LetterRect(lineStart), last = LetterRect(lineEnd - 1);
        bands.push_back(Rect{first.top, first.left, first.bottom, last.right});
        lineStart = lineEnd;
    }
    return bands;
}

void CEdna::InvertSelection(std::int32_t start, std::int32_t end)
{
    if (IsPrinting())
        return;
    // Inverting the same range a second time takes the highlight away, so a repeated call without
    // a redraw between undoes the first.
    for (const Rect& band : SelectionBands(start, end))
        InvertRect(&band);
}

void CEdna::ChangeSelectionHilite(std::int32_t start, std::int32_t end, SelectionHilite from, SelectionHilite to)
{
    (void)from;
    if (IsPrinting() || to == kHiliteNone)
        return;
    if (to == kHiliteInverted)
        return InvertSelection(start, end);
    // A window in the background outlines its selection: the letters stay readable and the
    // selection is still seen.
    ForeColor(blackColor);
    for (const Rect& band : SelectionBands(start, end))
        FrameRect(&band);
}
