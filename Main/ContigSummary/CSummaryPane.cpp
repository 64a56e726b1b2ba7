/*
 * Lays a contig out as a stack of text blocks, each showing one line's worth of contig columns
 * with the fragments that reach into it, a ruler, the target sequence, its complement or
 * translations, and marks. Layout works out the line length from the frame or the print page and,
 * when something in its cache key changed, has BuildRows fill `rows_` with small entries of block,
 * code and extra. DrawRow turns one entry either into drawing or into a line of text, so window,
 * paper and export share one table. Translations live apart in adapters cut to the same line
 * length, so RebuildTranslations has to follow Layout.
 */
#include "Main/ContigSummary/CSummaryPane.h"

#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Features/MotifSearch.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Translation/CodonDisplay.h"
#include "Main/Translation/Codons.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <new>
#include <set>

namespace {

// The two high bits of a base code are flags; the low six bits hold the base itself. A without B
// shows as '+' in the mark row, both together as a bullet or star, and B without A is highlighted
// in the base rows.
constexpr std::uint8_t kFlagA = 0x40, kFlagB = 0x80;
constexpr char kReturn = '\r';
// Change notices the rows do not depend on: selection, closing and similar.
constexpr long kIgnoredNotices[] = {2, 4, 5, 7, 10};

// Ties one option to its bit in the stored word and to its check box in the options dialog.
// Loading, saving and the dialog all loop over the table below, so a new option needs an entry
// there.
struct OptionBit {
    bool CSummaryPane::Options::*option;
    int bit;
    DialogItemIndex item;
};
constexpr OptionBit kOptionBits[] = {
    {&CSummaryPane::Options::icons, 30, 3},
    {&CSummaryPane::Options::fragments, 29, 7},
    {&CSummaryPane::Options::target, 28, 6},
    {&CSummaryPane::Options::marks, 27, 4},
    {&CSummaryPane::Options::markDashes, 26, 5},
    {&CSummaryPane::Options::fragmentTranslations, 25, 9},
    {&CSummaryPane::Options::baseDashes, 24, 8},
    {&CSummaryPane::Options::aminoDashes, 23, 11},
    {&CSummaryPane::Options::targetTranslations, 22, 10},
};

// True when rows and translations built for one set of options still serve the other. `icons` and
// `markDashes` are left out because they are read only while a row is drawn.
bool StructurallyEqual(const CSummaryPane::Options& a, const CSummaryPane::Options& b)
{
    return a.fragments == b.fragments && a.target == b.target && a.marks == b.marks &&
           a.fragmentTranslations == b.fragmentTranslations && a.targetTranslations == b.targetTranslations &&
           a.baseDashes == b.baseDashes && a.aminoDashes == b.aminoDashes;
}

// The result has exactly `width` characters. "Fragment12" cut to 6 becomes "Fragm.", with the dot
// inside the width; a width of 0 gives an empty string.
std::string CutAndPad(const std::string& text, std::size_t width)
{
    if (text.size() > width && width > 0)
        return text.substr(0, width - 1) + ".";
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

// Without a user store the answer is false, and the contig itself stays the target.
bool ComparesWithReference()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    return table.GetUserStore() && table.GetSummaryCompareReference();
}

// Without a user store nothing is written; the choice then lives only in the `target_` of the pane
// that made it.
void SetComparesWithReference(bool on)
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    if (table.GetUserStore())
        table.SetSummaryCompareReference(on);
}

// The 0 returned without a preference manager has bit 31 clear, so OptionsFromWord answers it with
// the default options.
std::uint32_t StoredOptionWord()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return preferences ? std::uint32_t(preferences->Record().Int32(CSummaryPane::kOptionWordOffset)) : 0;
}

} // namespace

// Bit 31 says that the word was written by WordFromOptions. When it is clear the default word is
// used, so a record still holding 0 is not taken for "everything off". 0xC0000000 has bits 31 and
// 30 set and turns on `icons` alone.
CSummaryPane::Options CSummaryPane::OptionsFromWord(std::uint32_t word)
{
    if (!(word & 0x80000000u))
        word = kDefaultOptionWord;
    Options options;
    for (const OptionBit& bit : kOptionBits)
        options.*bit.option = (word >> bit.bit) & 1;
    return options;
}

// Sets bit 31 even when no option is on: the word is then 0x80000000 and reads back as all options
// off, not as the defaults.
std::uint32_t CSummaryPane::WordFromOptions(const Options& options)
{
    std::uint32_t word = 0x80000000u;
    for (const OptionBit& bit : kOptionBits)
        if (options.*bit.option)
            word |= 1u << bit.bit;
    return word;
}

// Finds how many bases fit in `available` cells when a separator stands between groups. For 80
// cells and groups of 10 it starts with 80 bases and 8 separators, which is 88 cells and too wide,
// then drops a group to 70 and 7, which is 77 and fits. Groups of 1 end at 40 and 40.
void CSummaryPane::FitBasesPerLine(std::int32_t available, std::int32_t group, std::int16_t* bases,
                                   std::int16_t* separators)
{
    std::int32_t n = std::max<std::int32_t>(available, 0), s = 0;
    if (group >= 2) {
        n -= n % group;
        s = n / group;
    } else if (group == 1) {
        s = n;
    }
    while (n > 0 && n + s > available) {
        if (group == 0) {
            n -= 10;
        } else {
            // The separators are worked out from the count before it shrinks: (80 - 1) / 10 is 7,
            // which matches the 70 bases left after the next line.
            s = (n - 1) / group;
            n -= group;
        }
    }
    // A line keeps at least one whole group and at least three bases, even if that is wider than
    // the room. The bases per line therefore stay above zero for the divisions by them elsewhere.
    if (n < group)
        n = group;
    if (n <= 2)
        n = 3;
    *bases = std::int16_t(std::min<std::int32_t>(n, 32767));
    *separators = std::int16_t(std::max<std::int32_t>(s, 0));
}

CSummaryPane::CSummaryPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                           std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing)
    : CCellsFormatted(enclosure, supervisor, nullptr, width, height, hPosition, vPosition, hSizing, vSizing)
{
}

CSummaryPane::~CSummaryPane() { Unsubscribe(); }

// Can be called repeatedly: the contig's closing notice and the destructor both come here, and
// `subscribed_` lets only the first call reach the contig.
void CSummaryPane::Unsubscribe()
{
    if (subscribed_ && contig_)
        contig_->Windows().Unsubscribe(this);
    subscribed_ = false;
}

// Has to run before the pane can show anything; until it sets `contig_`, Layout and Draw return at
// once. The line length set here is provisional, since the Layout call at the end replaces it with
// what fits the frame.
void CSummaryPane::InitSummaryPane(CContigSelection* selection, CPersistentAlignment& contig)
{
    options_ = OptionsFromWord(StoredOptionWord());
    contig_ = HXCounted<CPersistentAlignment>::Share(&contig);
    target_ = contig_;
    // The reference becomes the target only if the preference asks for it and the contig has one;
    // otherwise the contig stays its own target.
    if (ComparesWithReference())
        if (CPersistentAlignment* reference = contig.GetReferenceItem())
            target_ = HXCounted<CPersistentAlignment>::Share(reference);
    selection_ = selection;

    const CellTextFormat format = CurrentCellTextFormat();
    basesPerLine_ = format.basesPerLine > 0 ? format.basesPerLine : 40;
    nameWidth_ = 20;
    gapRows_ = std::int16_t(std::max<int>(2, format.lineSpacing));
    keepTogether_ = true;
    groupSize_ = format.groupSize;

    contig.Windows().Subscribe(this);
    subscribed_ = true;
    // Entry 0 of `rows_` is never a row. Rows count from 1 and `rowCount_` is one past the last,
    // so 1 means an empty table.
    rows_.assign(100, Row{});
    rowCount_ = 1;

    // Cells of "M" in bold by the line's full height.
    Prepare();
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(bold);
    FontInfo info{};
    GetFontInfo(&info);
    const SInt16 width = CharWidth('M');
    TextFace(normal);
    descent_ = info.descent;
    // The 7 stands in when the font reports no width for "M", which keeps the cell width above
    // zero.
    SetCellSize(width > 0 ? width : SInt16(7), SInt16(info.ascent + info.descent + 2));
    SetAcceptsClicks(true);
    cache_.valid = false;
    Layout();
}

// A page size given by LayOutForPage takes precedence over the frame. The lower limit of 1 keeps
// the division valid while no cell height is set. ColumnsThatFit follows the same rule for the
// width.
std::int32_t CSummaryPane::RowsThatFit() const
{
    const std::int32_t height = pageHeight_ > 0 ? pageHeight_ : frame_.bottom - frame_.top;
    return height / std::max<SInt16>(cellHeight_, 1);
}

std::int32_t CSummaryPane::ColumnsThatFit() const
{
    const std::int32_t width = pageWidth_ > 0 ? pageWidth_ : frame_.right - frame_.left;
    return width / std::max<SInt16>(cellWidth_, 1);
}

void CSummaryPane::LayOutForPage(std::int32_t width, std::int32_t height)
{
    // A page narrower than the window cut every block at the paper's edge, without a mark: the
    // printed rows are laid out again for the page, as the window lays them out for its frame.
    if (width == pageWidth_ && height == pageHeight_)
        return;
    // RowsThatFit and ColumnsThatFit read a size of 0 as "no page", so calling this with 0 and 0
    // lays the rows out for the window's frame again.
    pageWidth_ = std::max<std::int32_t>(width, 0);
    pageHeight_ = std::max<std::int32_t>(height, 0);
    cache_.valid = false;
    Layout();
}

bool CSummaryPane::IsDrawable()
{
    // Printing and exporting build from a hidden pane too: only a pane without a contig is not.
    return contig_.Get() != nullptr;
}

// Offsets are contig columns, so the contig itself starts at 0 whatever its data says.
std::int32_t CSummaryPane::OffsetOf(CPersistentAlignment* item) const
{
    return item == contig_.Get() ? 0 : item->GetData()->GetOffset();
}

std::int32_t CSummaryPane::LengthOf(CPersistentAlignment* item) const
{
    return item->GetData()->GetStoredLength(false);
}

// Computes the line length, decides whether the row table is still good, and then sets the
// scrollable area. It does not touch the translation adapters; callers that change the line
// length, the mode or the groups call RebuildTranslations afterwards.
void CSummaryPane::Layout()
{
    if (!contig_)
        return;
    CalcVisibleCells();
    const std::int32_t columnsFit = ColumnsThatFit();
    const std::int32_t available = columnsFit - nameWidth_;
    std::int16_t bases = 0, separators = 0;
    FitBasesPerLine(available, std::max<std::int32_t>(groupSize_, 0), &bases, &separators);
    rowsPerPage_ = RowsThatFit();
    // The key holds sizes, mode and options, but neither the contig's content nor the group size.
    // Whoever changes one of those must clear `cache_.valid` first, or the old rows stay.
    const bool unchanged = cache_.valid && cache_.basesPerLine == bases && cache_.rowsFit == rowsPerPage_ &&
                           cache_.columnsFit == columnsFit && cache_.cellWidth == cellWidth_ &&
                           cache_.cellHeight == cellHeight_ && cache_.gapRows == gapRows_ &&
                           cache_.mode == displayMode_ && StructurallyEqual(cache_.options, options_);
    basesPerLine_ = bases;
    separatorsPerLine_ = separators;
    if (unchanged)
        return;
    cache_ = LayoutCache{bases, rowsPerPage_, columnsFit, cellWidth_, cellHeight_, gapRows_, displayMode_, options_, true};
    // BuildRows takes row numbers modulo the page height and keeps a row for the page line, so a
    // height of 0 or 1 row gets a message instead of blocks.
    if (rowsPerPage_ <= 1)
        ShowOnlyMessage(kNarrowMarginsRow);
    else
        BuildRows();

    // The table is at least as large as the visible area, so a short contig still fills the pane.
    const std::int32_t tableRows = std::max(rowCount_ - 1, rowsPerPage_);
    const std::int32_t tableColumns = std::max<std::int32_t>(nameWidth_ + basesPerLine_ + separatorsPerLine_, columnsFit);
    // The bounds begin at row 1 because entry 0 of `rows_` is unused; a scroll position above that
    // is moved to the first row.
    SetCellBounds(LongRect{1, 0, 1 + tableRows, tableColumns});
    if (firstVisible_.v < 1)
        SetCellPosition(LongPoint{1, 0});
    InvalidateFrame();
}

// Row 2 carries the message and row 1 stays a default entry above it. Its block is 0, which
// StoreVisibleRange recognises as belonging to no block.
void CSummaryPane::ShowOnlyMessage(std::int16_t code)
{
    rows_.assign(4, Row{});
    rows_[2] = Row{0, code, 0};
    rowCount_ = 3;
}

// Appends one row and enlarges the table by 100 entries when it runs short: with 100 entries it
// grows once `rowCount_` reaches 99. After a failed enlargement `gaveUp_` turns further calls into
// no-ops, so BuildRows need not test each call.
void CSummaryPane::AddRow(std::int32_t block, std::int16_t code, std::int16_t extra)
{
    if (gaveUp_)
        return;
    if (std::size_t(rowCount_) + 1 >= rows_.size()) {
        try {
            rows_.resize(rows_.size() + 100);
        } catch (const std::bad_alloc&) {
            // The rows collected so far are replaced by a single message. Shrinking to 10 entries
            // reuses the memory the vector already has, so it works although the enlargement
            // failed.
            gaveUp_ = true;
            if (rows_.size() >= 4) {
                rows_.assign(10, Row{});
                rows_[2] = Row{0, kNoMemoryRow, 0};
                rowCount_ = 3;
            }
            return;
        }
    }
    rows_[std::size_t(rowCount_++)] = Row{block, code, extra};
}

// Walks the contig block by block. For each block it collects the fragments that overlap it,
// estimates the rows needed, moves to a new page if they do not fit, and then adds the rows in
// display order.
void CSummaryPane::BuildRows()
{
    ++buildCount_;
    gaveUp_ = false;
    CPersistentAlignment& contig = *contig_;
    const std::int32_t fragments = contig.CountChildren();
    const std::int32_t length = LengthOf(&contig);
    const std::int32_t perLine = std::max<std::int32_t>(basesPerLine_, 1);
    // Rounds up, so a partly filled last line gets a block: 125 columns at 60 per line give 184 /
    // 60 = 3 blocks.
    const std::int32_t blocks = (length + perLine - 1) / perLine;
    std::vector<std::int32_t> listed;
    listed.reserve(std::size_t(fragments) + 25);
    rows_.assign(100, Row{});
    rowCount_ = 1;
    if (rowsPerPage_ <= 0) {
        SysBeep(1);
        return;
    }
    // Each fragment's range once: the scan below looks at them per block.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges(std::size_t(fragments) + 1, {0, -1});
    // Both ends are included: offset 10 and length 5 give 10 to 14. A child that is missing keeps
    // 0 to -1.
    for (std::int32_t k = 1; k <= fragments; ++k)
        if (CPersistentAlignment* child = contig.GetChild(k))
            ranges[std::size_t(k)] = {OffsetOf(child), OffsetOf(child) + LengthOf(child) - 1};
    const std::int32_t mode = displayMode_;
    // `low` and `high` bound the fragments still worth looking at; they close in as fragments at
    // either end fall behind the current block.
    std::int32_t low = 1, high = fragments;
    // `rowCount_` is the number of the next row. With 40 rows per page the rows 1 to 40 form the
    // first page, so a multiple of 40 means that the next row is the page's last.
    const auto atPageEnd = [&] { return rowCount_ % rowsPerPage_ == 0; };
    for (std::int32_t block = 1; block <= blocks && !gaveUp_; ++block) {
        CursorAnimator::Spin();
        // First and last contig column of the block, both counted from 0: block 2 at 60 per line
        // covers 60 to 119.
        const std::int32_t s = (block - 1) * perLine, e = block * perLine - 1;
        // Starts from the ruler plus the complement or frame rows of the mode: 4 is the ruler and
        // three frames. Target, marks and the listed fragments are added to it below.
        std::int32_t needed = (mode == 5 && options_.targetTranslations) ? 4 : (mode >= 1 ? 2 : 1);
        needed += (options_.target ? 1 : 0) + (options_.marks ? 1 : 0);
        listed.clear();
        for (std::int32_t k = low; k <= high; ++k) {
            CPersistentAlignment* child = contig.GetChild(k);
            // The target has its own row beneath the ruler, so it is not listed among the
            // fragments as well.
            if (!child || child == target_.Get())
                continue;
            const auto [a, z] = ranges[std::size_t(k)];
            // Overlap in three cases: the fragment covers the block's first column, covers its
            // last, or lies wholly inside.
            if ((a <= s && s <= z) || (a <= e && e <= z) || (s <= a && z <= e)) {
                listed.push_back(k);
                needed += (options_.fragments ? 1 : 0) + (options_.fragmentTranslations && mode >= 1 && mode <= 4 ? 1 : 0);
            } else if (z < s && (k == low || k == high)) {
                // Blocks only move to the right, so a fragment that ended before this one cannot
                // come back. Only the ends of the range can shrink; a finished fragment in the
                // middle is passed over until an end reaches it.
                if (k == low)
                    ++low;
                else
                    --high;
            }
        }
        // A remainder of 1 means the next row opens a page, where no gap is wanted. The gap also
        // stops short of the page's last row, which is kept for the page line.
        if (rowCount_ % rowsPerPage_ != 1)
            for (std::int32_t added = 0; added < gapRows_ - 1 && !atPageEnd(); ++added)
                AddRow(block, kBlankRow, 0);
        const std::int32_t r = rowCount_ % rowsPerPage_;
        // Moves a block that does not fit to the next page. With 40 rows per page, the next row at
        // 35 and 6 rows needed, 40 - 35 - 1 = 4 is too little, so five fillers take rows 35 to 39
        // and row 40 is left for the page line. At the top of a page `r` is 1 and nothing is
        // filled, so a block taller than a page cannot be pushed on forever.
        if (r >= 2 && keepTogether_ && rowsPerPage_ - r - 1 < needed)
            for (std::int32_t k = 0; k < rowsPerPage_ - r; ++k)
                AddRow(block, kFillerRow, 0);
        const auto pageRowWhenDue = [&] {
            if (atPageEnd())
                AddRow(block, kPageRow, 0);
        };
        // Fragments, ruler, target, target translations, marks.
        for (const std::int32_t k : listed) {
            pageRowWhenDue();
            if (options_.fragments)
                AddRow(block, std::int16_t(k), 0);
            if (options_.fragmentTranslations && mode >= 1 && mode <= 4) {
                // `extra` tells DrawRow what to show of the fragment: 4 is its complement, 1 to 3
                // a reading frame. Mode 3 gives 2. The plain bases use 0.
                AddRow(block, std::int16_t(k), std::int16_t(mode == 1 ? 4 : mode - 1));
            }
        }
        AddRow(block, kRulerRow, 0);
        if (options_.target) {
            AddRow(block, kTargetRow, 0);
        }
        if (mode == 1) {
            AddRow(block, kComplementRow, 0);
        } else if (options_.targetTranslations && mode >= 2 && mode <= 5) {
            // Mode 5 adds all three frames, modes 2 to 4 only frame `mode - 1`. The row codes
            // count down from `kFrame1Row`, and DrawRow turns them back into frame numbers with
            // the reverse sum.
            for (std::int32_t frame = 1; frame <= 3; ++frame)
                if (mode == 5 || mode - 1 == frame)
                    AddRow(block, std::int16_t(kFrame1Row - (frame - 1)), 0);
        }
        if (options_.marks)
            AddRow(block, kMarkRow, 0);
    }
    if (!gaveUp_)
        rows_.resize(std::size_t(rowCount_) + (blocks == 0 ? 3 : 2));
    CursorAnimator::ShowArrow();
}

// Layout comes first because the adapters are cut to the `basesPerLine_` it sets. The cache is
// cleared because a new target or changed content does not show in its key.
void CSummaryPane::Rebuild()
{
    cache_.valid = false;
    Layout();
    RebuildTranslations();
    InvalidateFrame();
}

// Drops the old adapters before anything else, so a mode or option without translations leaves
// none behind and TranslationLine then finds nothing to show.
void CSummaryPane::RebuildTranslations()
{
    if (!target_)
        return;
    for (auto& adapter : targetAdapters_)
        adapter.reset();
    fragmentAdapters_.clear();
    const std::int32_t mode = displayMode_;
    if (!(options_.fragmentTranslations || options_.targetTranslations) || mode < 2 || mode > 5)
        return;
    // These must be the line and group lengths the rows were built with: TranslationLine picks a
    // line by block number, and other lengths would put the codons under the wrong bases.
    const unsigned perLine = unsigned(std::max<std::int16_t>(basesPerLine_, 1));
    const unsigned group = unsigned(std::max<std::int16_t>(groupSize_, 0));
    const int style = GetAminoAcidNameStyle();
    CPersistentAlignment* target = target_.Get();
    const std::int32_t targetOffset = OffsetOf(target);
    // The containers hold the items they translate while the rows are built from them.
    const CodonSourceRef targetItem = AlignmentCodonSource(*target);
    // All three frames are prepared even if one is shown, because the fragments below are aligned
    // against the frame of the current mode.
    CCodonContainer frames[3] = {
        CCodonContainer::ForFrame(0, targetItem, true),
        CCodonContainer::ForFrame(1, targetItem, true),
        CCodonContainer::ForFrame(2, targetItem, true),
    };
    for (std::int32_t frame = 1; frame <= 3; ++frame)
        if (mode == 5 || mode - 1 == frame)
            targetAdapters_[frame - 1] =
                std::make_unique<CCodonDisplayAdapter>(frames[frame - 1], perLine, group, style, targetOffset);
    // Fragments are translated only in modes 2 to 4, where there is one target frame to follow;
    // BuildRows adds their translation rows for the same modes.
    if (!options_.fragmentTranslations || mode > 4)
        return;
    const CCodonContainer& reference = frames[mode - 2];
    for (std::int32_t k = 1; k <= contig_->CountChildren(); ++k) {
        CPersistentAlignment* child = contig_->GetChild(k);
        if (!child || child == target)
            continue;
        const std::int32_t length = LengthOf(child), offset = OffsetOf(child);
        if (length <= 0)
            continue;
        // The fragment read in the target's frame: its first base that starts a target codon.
        const std::int32_t frame = (((mode - 2) + targetOffset - offset) % 3 + 3) % 3;
        // In mode 2 with the target at 0 and the fragment at 7, the frame is -7 % 3 = -1, plus 3,
        // which is 2: the fragment's base 2 lies at column 9, where a target codon starts. Adding
        // 3 is needed because % keeps the minus sign.
        const CCodonContainer own = CCodonContainer::ForFrame(frame, AlignmentCodonSource(*child), true);
        // The target codon is looked up in the target's own positions, hence the subtraction of
        // its offset. In the same example the search begins at 9, level with the fragment's first
        // codon.
        const auto from = reference.FindCodonAtOrAfter(offset + frame - targetOffset);
        fragmentAdapters_[child] = std::make_unique<CCodonDisplayAdapterWithProteinAlignment>(
            options_.aminoDashes, own, from, reference.end(), perLine, group, style, offset);
    }
}

// With the preference on, a contig that has no reference becomes its own target. With it off,
// `target_` is left as it is and only the rows and translations are rebuilt.
void CSummaryPane::UpdateComparisonTarget()
{
    if (contig_ && ComparesWithReference()) {
        CPersistentAlignment* reference = contig_->GetReferenceItem();
        target_ = HXCounted<CPersistentAlignment>::Share(reference ? reference : contig_.Get());
    }
    Rebuild();
}

// Changes this pane only. The stored option word is written by ShowSummaryOptions, not here.
void CSummaryPane::SetOptions(const Options& options)
{
    options_ = options;
    Rebuild();
}

bool CSummaryPane::IsRulerShown()
{
    // The strip's own state: while the summary's view is put away nothing of it is on screen, and
    // the ruler still keeps its place over the rows for when the view comes back.
    return ruler_ && ruler_->IsVisible() && !ruler_->IsCollapsed();
}

void CSummaryPane::ToggleRuler()
{
    // The view's ruler strip above the rows: hidden, the rows take its place; shown, they make room.
    if (!ruler_)
        return;
    SInt16 width = 0, height = 0;
    ruler_->GetSize(&width, &height);
    // Read before Hide or Show, since either call changes what IsRulerShown answers.
    const bool hide = IsRulerShown();
    if (hide)
        ruler_->Hide();
    else
        ruler_->Show();
    // The pane moves by the strip's height and its bottom edge gives back the same amount, so the
    // lower edge stays where it was. For a strip 16 high being shown, the pane goes down 16 and
    // gets 16 shorter.
    const SInt16 shift = hide ? SInt16(-height) : height;
    MoveBy(0, shift, false);
    const Rect delta{0, 0, SInt16(-shift), 0};
    ResizeByDelta(&delta, false);
    InvalidateFrame();
}

// The argument counts columns from 1: a first base in column 21 leaves 20 for the names. At least
// one column remains.
void CSummaryPane::SetNameColumnWidth(std::int16_t firstBaseColumn)
{
    nameWidth_ = std::int16_t(std::max(1, firstBaseColumn - 1));
    Rebuild();
}

// Here 0 shows bases only, 1 adds the complement, 2 to 4 one reading frame and 5 all three frames
// of the target. A value outside 0 to 5 becomes 0.
void CSummaryPane::SetDisplayMode(std::int16_t mode)
{
    CCellsFormatted::SetDisplayMode(mode >= 0 && mode <= 5 ? mode : 0);
    cache_.valid = false;
    Layout();
    RebuildTranslations();
}

void CSummaryPane::SetGroupSize(std::int16_t bases)
{
    CCellsFormatted::SetGroupSize(bases);
    // The group size is not part of the cache key. Two sizes can give the same bases per line, and
    // Layout would then keep the old table bounds.
    cache_.valid = false;
    Layout();
    RebuildTranslations();
}

void CSummaryPane::SetCellFont(SInt16 fontNumber, SInt16 fontSize)
{
    CCellsFormatted::SetCellFont(fontNumber, fontSize);
    if (contig_)
        Layout();
}

void CSummaryPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CCellsFormatted::ResizeByDelta(delta, redraw);
    // MakeContigSummaryView resizes the pane before InitSummaryPane has given it a contig, so the
    // layout has to wait for one.
    if (contig_) {
        Layout();
        RebuildTranslations();
    }
}

// Hears the contig's notices. Those listed in `kIgnoredNotices` leave the rows alone, 0 ends the
// subscription, and others rebuild rows and translations. Notices from a different source go to
// the base class.
void CSummaryPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (contig_ && source == &contig_->Windows()) {
        if (std::find(std::begin(kIgnoredNotices), std::end(kIgnoredNotices), reason) != std::end(kIgnoredNotices))
            return;
        if (reason == 0) {
            // The contig is going: nothing is left to summarise.
            Unsubscribe();
            return;
        }
        if (IsDrawable()) {
            // An edit can move or change fragments without altering any size in the cache key, so
            // Layout would otherwise keep the old rows.
            cache_.valid = false;
            Layout();
            RebuildTranslations();
        }
        InvalidateFrame();
        return;
    }
    CCellsFormatted::OnSourceChanged(source, reason, info);
}

// Positive codes are child numbers counted from 1; the other codes stand for the target.
CPersistentAlignment* CSummaryPane::ItemOfRow(const Row& row)
{
    return row.code > 0 ? contig_->GetChild(row.code) : target_.Get();
}

// The separator goes between groups and never after the last: "ACGTACG" in groups of 3 becomes
// "ACG TAC G". A group size of 0 or less leaves the text as it is.
std::string CSummaryPane::WithSeparators(const std::string& columns, char separator) const
{
    if (groupSize_ <= 0)
        return columns;
    std::string out;
    out.reserve(columns.size() + columns.size() / std::size_t(groupSize_));
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0 && k % std::size_t(groupSize_) == 0)
            out += separator;
        out += columns[k];
    }
    return out;
}

namespace {

// One reader serves all panes. While it is null, CurrentDisplaySettings keeps the default
// ambiguity and flagged modes.
CSummaryPane::ProjectModesReader gProjectModes = nullptr;

// The motif manager's library, when it has a pattern to look for.
const MotifDefinitionRecord* ActiveMotifLibrary()
{
    if (!TheMotifManager || !AnyMotifDefined(TheMotifManager->GetRecord()))
        return nullptr;
    return &TheMotifManager->GetRecord();
}

// Ignores the two flag bits. No base (0) and the codes with exactly one of the four lowest bits
// set are plain; a code that joins bases, such as 3 or 5, is not.
bool IsPlainBase(std::uint8_t code)
{
    const std::uint8_t bases = code & 0x3F;
    return bases == 0 || bases == 1 || bases == 2 || bases == 4 || bases == 8;
}

// The per-base style byte of features and motifs: low three bits a colour, 0x08 the opposite
// case, 0x80 emphasis. A base no feature or motif covers keeps what it had.
void ApplyStyleBytes(const std::uint8_t* styles, std::size_t from, std::size_t count,
                     std::vector<std::uint8_t>& colours, std::vector<bool>& swapCase,
                     std::vector<std::uint8_t>& attributes)
{
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t style = styles[k];
        if (style == 0)
            continue;
        // A nonzero style replaces the colour even when its low bits are 0: 0x88 sets colour 0,
        // turns the case round and adds emphasis.
        colours[from + k] = style & 0x07;
        // The case is turned, not set, so a base for which both a feature and a motif ask for the
        // opposite case ends up as it began.
        if (style & 0x08)
            swapCase[from + k] = !swapCase[from + k];
        if (style & 0x80)
            attributes[from + k] |= 0x80;
    }
}

// Does for colours, attributes and highlights what WithSeparators does for letters. Both must
// insert at the same places, because DrawBaseCharacters takes the arrays side by side.
template <class T>
std::vector<T> SpreadOverGroups(const std::vector<T>& columns, std::int16_t group, T blank)
{
    if (group <= 0)
        return columns;
    std::vector<T> out;
    out.reserve(columns.size() + columns.size() / std::size_t(group));
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0 && k % std::size_t(group) == 0)
            out.push_back(blank);
        out.push_back(columns[k]);
    }
    return out;
}

} // namespace

void CSummaryPane::SetProjectModesReader(ProjectModesReader reader)
{
    gProjectModes = reader;
}

// Read afresh for each base row that is drawn, so a changed preference takes effect at the next
// redraw without a new layout. `motifs` is set only if the switch is on and some pattern is
// defined.
CSummaryPane::DisplaySettings CSummaryPane::CurrentDisplaySettings()
{
    DisplaySettings settings;
    if (CPreferenceMgr* preferences = ThePreferenceManager()) {
        const LegacyPreferenceFileRecord& record = preferences->Record();
        settings.baseColours = record.Byte(kBaseColourSwitchOffset) != 0;
        if (record.Byte(kMotifSwitchOffset) != 0)
            settings.motifs = ActiveMotifLibrary();
        settings.features = record.Byte(LegacyOffset::showOptionC) != 0;
        settings.colouredBackgrounds = record.Byte(LegacyOffset::showOptionD) != 0;
    }
    if (gProjectModes) {
        const HeaderDisplayModes modes = gProjectModes();
        settings.ambiguityMode = modes.modeA;
        settings.flaggedMode = modes.modeB;
    }
    return settings;
}

// Collects the letters of one item in one block, with colour, emphasis and highlight for each
// column. The arrays begin at the block's first column, and the columns before the item's start
// stay blank. An item that does not reach the block gives an empty result, which the drawing code
// skips.
CSummaryPane::BaseColumns CSummaryPane::ReadBaseColumns(CPersistentAlignment* item, std::int32_t block,
                                                        bool complement, const DisplaySettings& settings)
{
    BaseColumns out;
    if (!item)
        return out;
    const std::int32_t s = (block - 1) * basesPerLine_, o = OffsetOf(item), length = LengthOf(item);
    // `p` is the first column of the line that the item fills and `i` the item's own position
    // there. At 60 per line in block 2, an item at offset 70 gives p = 10 and i = 0, one at offset
    // 20 gives p = 0 and i = 40.
    const std::int32_t p = std::max(0, o - s), i = s + p - o;
    const std::int32_t count = std::min<std::int32_t>(basesPerLine_ - p, length - i);
    if (count <= 0)
        return out;
    const std::size_t columns = std::size_t(p + count), first = std::size_t(p);
    std::vector<std::uint8_t> codes(columns, 0);
    item->GetData()->ReadBasesPadded(codes.data() + p, i, count);
    std::vector<std::uint8_t> colours(columns, 0), attributes(columns, 0), highlights(columns, 0);
    std::vector<bool> swapCase(columns, false);
    const CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    // The layers go on in order: base colours, then features, then motifs, then flagged bases. A
    // later layer replaces the colour of an earlier one, so changing the order changes what wins.
    if (settings.baseColours)
        for (std::size_t k = first; k < columns; ++k)
            colours[k] = set->GetColourIndex(codes[k]);
    if (settings.features) {
        CFeatureList* features = item->GetFeatureList();
        if (features && features->CountFeatures() > 0) {
            std::vector<std::uint8_t> styles(std::size_t(count), 0);
            bool anyTranslation = false;
            features->ApplyFeatureStyles(styles.data(), anyTranslation, i, count);
            ApplyStyleBytes(styles.data(), first, styles.size(), colours, swapCase, attributes);
        }
    }
    if (const MotifDefinitionRecord* motifs = settings.motifs) {
            // Matches reaching into the run from either side count too.
            const std::int32_t from = std::max(0, i - 25), to = std::min(length, i + count + 25);
            std::vector<std::uint8_t> run(std::size_t(to - from), 0), marks(run.size(), 0);
            item->GetData()->ReadBasesPadded(run.data(), from, to - from);
            MarkMotifAttributes(*motifs, run.data(), marks.data(), to - from);
            // `marks` begins at `from`, up to 25 positions before the run, so the first `i - from`
            // bytes are skipped. With i = 100 the search starts at 75 and the styles are taken
            // from index 25.
            ApplyStyleBytes(marks.data() + (i - from), first, std::size_t(count), colours, swapCase, attributes);
    }
    for (std::size_t k = first; k < columns; ++k) {
        const std::uint8_t code = codes[k];
        // Bases with flag B but not A get highlight bit 1 and colour 6, unless mode 1 switches
        // this off. Mode 2 turns their case as well.
        if (settings.flaggedMode != 1 && (code & kFlagB) && !(code & kFlagA)) {
            highlights[k] |= 1;
            colours[k] = 6;
            if (settings.flaggedMode == 2)
                swapCase[k] = !swapCase[k];
        }
        // In mode 1 emphasis goes to bases with flag A but not B, and to any code that does not
        // stand for a single base or none.
        if (settings.ambiguityMode == 1 && (((code & kFlagA) && !(code & kFlagB)) || !IsPlainBase(code)))
            attributes[k] |= 0x80;
    }
    std::vector<bool> agrees(columns, false);
    // The target is never compared with itself, or its row would be nothing but dashes.
    if (options_.baseDashes && item != target_.Get()) {
        CPersistentAlignment* target = target_.Get();
        const std::int32_t to = OffsetOf(target), tl = LengthOf(target);
        for (std::size_t k = first; k < columns; ++k) {
            const std::int32_t ti = s + std::int32_t(k) - to;
            if (ti < 0 || ti >= tl)
                continue;
            const std::uint8_t theirs = target->GetData()->GetBaseAt(ti, false) & 0x3F;
            // Compares the base bits without the flags. A code of 0 never counts as agreement, so
            // two blanks facing each other do not become a dash.
            agrees[k] = theirs != 0 && theirs == (codes[k] & 0x3F);
        }
    }
    // Marked positions are the item's own and sorted in the set, so the walk starts at the first
    // one in the run and stops at its end. Bit 8 is added to the highlight bit already there.
    const std::set<std::int32_t>& marked = item->GetMarkedPositions();
    for (auto it = marked.lower_bound(i); it != marked.end() && *it < i + count; ++it)
        highlights[std::size_t(p + *it - i)] |= 8;
    // Complemented only now: colours, emphasis and the comparison with the target have been worked
    // out from the bases as stored.
    if (complement)
        set->ComplementCodes(codes.data() + p, count);
    std::string letters(columns, ' ');
    for (std::size_t k = first; k < columns; ++k) {
        std::uint8_t code = codes[k];
        // Decodes a copy of the code in place. The `!=` works as an exclusive or: with upper case
        // chosen, a swapped base comes out in lower case, and the other way round.
        set->DecodeToLetters(&code, 1, IsUpperCase() != swapCase[k], false);
        letters[k] = agrees[k] ? '-' : char(code);
    }
    const std::string spread = WithSeparators(letters, ' ');
    out.letters = spread;
    out.colours = SpreadOverGroups<std::uint8_t>(colours, groupSize_, 0);
    out.attributes = SpreadOverGroups<std::uint8_t>(attributes, groupSize_, 0);
    out.highlights = SpreadOverGroups<std::uint8_t>(highlights, groupSize_, 0);
    return out;
}

// Reads the flags of the contig itself, also when a reference is the target. The code 0xA5 is used
// on screen only; exported text gets '*' for the same mark. A column with flag B alone counts as
// unmarked and shows a dash or a blank.
std::string CSummaryPane::MarkLetters(std::int32_t block, bool onScreen)
{
    CPersistentAlignment& contig = *contig_;
    const std::int32_t s = (block - 1) * basesPerLine_;
    const std::int32_t count = std::min<std::int32_t>(basesPerLine_, LengthOf(&contig) - s);
    if (count <= 0)
        return {};
    std::vector<std::uint8_t> codes(std::size_t(count), 0);
    contig.GetData()->ReadBasesPadded(codes.data(), s, count);
    std::string marks(codes.size(), ' ');
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const bool a = codes[k] & kFlagA, b = codes[k] & kFlagB;
        marks[k] = a && !b ? '+' : a && b ? (onScreen ? '\xA5' : '*') : options_.markDashes ? '-' : ' ';
    }
    return WithSeparators(marks, ' ');
}

// Gives the item's position at the left edge of the block. At 60 per line, an item at offset 70
// has no label in block 1. In block 2 it starts inside the line, so its first position is shown
// between '>' signs, and in block 3 the label is for its position 50. With `asTarget` the item
// counts as starting at column 0.
std::string CSummaryPane::PositionLabel(CPersistentAlignment* item, std::int32_t block, bool asTarget)
{
    const std::int32_t s = (block - 1) * basesPerLine_;
    const std::int32_t o = asTarget ? 0 : OffsetOf(item), length = LengthOf(item);
    if (o >= s + basesPerLine_ || s >= o + length)
        return {};
    if (s < o)
        return ">#" + item->GetPositionString(0, false) + ">";
    return "#" + item->GetPositionString(s - o, false);
}

// One marker character, blank for the contig, '<' for a complemented item and '>' for others, is
// followed by the name and, if there is one, the label. Both are cut or padded to `nameWidth_`.
std::string CSummaryPane::ExportNameColumns(CPersistentAlignment* item, std::int32_t block, bool asTarget)
{
    const char marker = item == contig_.Get() ? ' ' : item->GetData()->IsComplemented() ? '<' : '>';
    std::int32_t kind = 0;
    std::string text = marker + CutAndPad(item->GetDisplayName(kind), std::size_t(nameWidth_));
    const std::string label = PositionLabel(item, block, asTarget);
    if (!label.empty())
        text += CutAndPad(label, std::size_t(nameWidth_));
    return text;
}

// Blocks count from 1 and adapter lines from 0. Null means no adapter or a block beyond its last
// line, and the caller leaves that row's bases area empty. A fragment has one adapter for the
// mode's frame, so `frame` matters for the target only.
const std::string* CSummaryPane::TranslationLine(CPersistentAlignment* item, std::int32_t frame,
                                                 std::int32_t block) const
{
    const CCodonDisplayAdapter* adapter = nullptr;
    if (item == target_.Get()) {
        adapter = frame >= 1 && frame <= 3 ? targetAdapters_[frame - 1].get() : nullptr;
    } else {
        const auto found = fragmentAdapters_.find(item);
        adapter = found == fragmentAdapters_.end() ? nullptr : found->second.get();
    }
    if (!adapter || block < 1 || std::size_t(block) > adapter->GetLines().size())
        return nullptr;
    return &adapter->GetLines()[std::size_t(block - 1)];
}

// A Pascal string holds at most 255 characters, so longer text is cut.
void CSummaryPane::DrawTextAt(const std::string& text, SInt16 h, SInt16 v)
{
    Str255 shown{};
    StringToPascal(text.substr(0, 255), shown);
    MoveTo(h, v);
    DrawString(shown);
}

// The label is placed first, right-aligned half a cell before the bases, and the name gets what is
// left of the column.
void CSummaryPane::DrawNameAndLabel(CPersistentAlignment* item, std::int32_t block, bool asTarget, SInt16 top,
                                    SInt16 baseline)
{
    const SInt16 rowLeft = SInt16(-firstVisible_.h * cellWidth_);
    const SInt16 basesLeft = SInt16(rowLeft + nameWidth_ * cellWidth_);
    SInt16 nameRight = SInt16(basesLeft - 2);
    const std::string label = PositionLabel(item, block, asTarget);
    if (!label.empty()) {
        Str255 text{};
        StringToPascal(label, text);
        const SInt16 width = StringWidth(text);
        DrawTextAt(label, SInt16(basesLeft - width - cellWidth_ / 2), baseline);
        nameRight = SInt16(basesLeft - width - cellWidth_ / 2 - 2);
    }
    if (item == contig_.Get() && !asTarget)
        return;
    const SInt16 nameLeft = SInt16(rowLeft + (options_.icons ? 20 : 2));
    if (options_.icons) {
        // The item's place in the tree stands in for its small icon: a filled square for a contig,
        // a frame for a fragment.
        Rect icon{SInt16(top + std::max(0, (cellHeight_ - 16) / 2) + 2), SInt16(rowLeft + 4),
                  SInt16(top + std::max(0, (cellHeight_ - 16) / 2) + 14), SInt16(rowLeft + 16)};
        if (item->IsContig())
            PaintRect(&icon);
        else
            FrameRect(&icon);
    }
    std::int32_t kind = 0;
    std::string name = item->GetDisplayName(kind);
    Str255 text{};
    // Takes letters off the end until the name clears the label. If none fits, no name is drawn.
    while (!name.empty()) {
        StringToPascal(name, text);
        if (nameLeft + StringWidth(text) <= nameRight)
            break;
        name.pop_back();
    }
    if (name.empty())
        return;
    DrawTextAt(name, nameLeft, baseline);
    if (!IsPrinting() && selection_ && selection_->GetKind() == CContigSelection::kRows &&
        selection_->IsRowSelected(item)) {
        StringToPascal(name, text);
        Rect hilite{SInt16(baseline - fontSize_), SInt16(nameLeft - 1), SInt16(baseline + 2),
                    SInt16(nameLeft + StringWidth(text) + 1)};
        // Inverting works on what is already drawn, so it has to follow the name.
        InvertRect(&hilite);
    }
}

// Inverts the selected stretch of one row; it must run after the letters are drawn. Paper never
// shows the selection.
void CSummaryPane::HighlightSelection(CPersistentAlignment* item, std::int32_t row, std::int32_t block, SInt16 top)
{
    if (!selection_ || IsPrinting())
        return;
    std::int32_t from = 0, to = 0;
    if (!selection_->GetRangeIn(item == target_.Get() && item == contig_.Get() ? contig_.Get() : item, &from, &to))
        return;
    (void)row;
    const std::int32_t s = (block - 1) * basesPerLine_, e = s + basesPerLine_ - 1;
    if (to < s || from > e)
        return;
    // Turns a contig column into a cell, counting the separators before it: with groups of 10, the
    // column 25 into the block stands 27 cells after the names.
    const auto columnOf = [&](std::int32_t position) {
        const std::int32_t d = position - s;
        return nameWidth_ + d + (groupSize_ > 0 ? d / groupSize_ : 0) - firstVisible_.h;
    };
    const std::int32_t first = columnOf(std::max(from, s)), last = columnOf(std::min(to, e));
    Rect area{top, SInt16(first * cellWidth_), SInt16(top + cellHeight_), SInt16((last + 1) * cellWidth_)};
    InvertRect(&area);
}

// With `out` null the row is drawn; otherwise its text is appended, closed by a return character,
// and nothing is drawn. Both ways read the same entry, so a new row code needs a case for each.
// Row 0 and numbers past the table are ignored.
void CSummaryPane::DrawRow(std::int32_t i, std::string* out)
{
    if (i < 1 || i >= rowCount_ || std::size_t(i) >= rows_.size())
        return;
    const Row row = rows_[std::size_t(i)];
    const bool exporting = out != nullptr;
    const SInt16 top = SInt16((i - firstVisible_.v) * cellHeight_);
    const SInt16 baseline = SInt16(top + cellHeight_ - descent_);
    const SInt16 rowLeft = SInt16(-firstVisible_.h * cellWidth_);
    const SInt16 basesLeft = SInt16(rowLeft + nameWidth_ * cellWidth_);
    const std::string twiceName(std::size_t(nameWidth_) * 2, ' ');
    // A row that draws is one drawing group between picture comments, so that a printer keeps its
    // letters and highlights together; printing also turns line layout off across it.
    struct DrawingGroup {
        bool framed, printing;
        DrawingGroup(bool frame, bool print) : framed(frame), printing(print)
        {
            if (!framed)
                return;
            PicComment(picDwgBeg, 0, nullptr);
            PicComment(picGrpBeg, 0, nullptr);
            if (printing)
                PicComment(LineLayoutOff, 0, nullptr);
        }
        // The closing comments come from the destructor, in the reverse order of the opening ones,
        // so each return out of the switch below still closes the group.
        ~DrawingGroup()
        {
            if (!framed)
                return;
            if (printing)
                PicComment(LineLayoutOn, 0, nullptr);
            PicComment(picGrpEnd, 0, nullptr);
            PicComment(picDwgEnd, 0, nullptr);
        }
    } group(!exporting && row.code != kBlankRow && row.code != kFillerRow && row.code != kPageRow, IsPrinting());
    const auto drawColumns = [&](const BaseColumns& run) {
        if (run.letters.empty())
            return;
        MoveTo(basesLeft, baseline);
        // Kept in a local so that it lasts until DrawBaseCharacters has finished.
        const BaseBackgroundsForDrawing backgrounds(CurrentDisplaySettings().colouredBackgrounds);
        DrawBaseCharacters(reinterpret_cast<const unsigned char*>(run.letters.data()), run.attributes.data(), nullptr,
                           run.colours.data(), std::int16_t(std::min<std::size_t>(run.letters.size(), 32767)),
                           cellWidth_, run.highlights.data());
    };
    switch (row.code) {
    case kBlankRow:
        // A gap between blocks is an empty line in the text. Fillers and page lines add nothing
        // there, since they serve paging alone.
        if (exporting)
            *out += kReturn;
        return;
    case kFillerRow:
        return;
    case kPageRow: {
        if (exporting || IsPrinting())
            return;
        static const Pattern kPageLine = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
        PenPat(&kPageLine);
        PenSize(1, 2);
        MoveTo(rowLeft, SInt16(top + cellHeight_ - 2));
        LineTo(SInt16(rowLeft + cellBounds_.right * cellWidth_), SInt16(top + cellHeight_ - 2));
        PenNormal();
        // The page line sits on a multiple of the page height: row 80 at 40 rows per page closes
        // page 2.
        const std::int32_t page = rowsPerPage_ > 0 ? i / rowsPerPage_ : 1;
        const SInt16 centre = SInt16(rowLeft + (cellBounds_.right * cellWidth_) / 2);
        DrawTextAt("Page #" + std::to_string(page), centre, baseline);
        return;
    }
    case kNoMemoryRow:
    case kNarrowMarginsRow:
        if (!exporting)
            DrawTextAt(row.code == kNoMemoryRow ? kNoMemoryText : kNarrowMarginsText, SInt16(rowLeft + 10), baseline);
        return;
    case kRulerRow: {
        // No separator follows the last group, hence the minus 1: 70 bases and 7 separators make a
        // ruler of 76. In the text that is seven runs of ten dots and six more.
        const std::int32_t dots = basesPerLine_ + separatorsPerLine_ - 1;
        if (exporting) {
            *out += twiceName;
            for (std::int32_t k = 0; k < dots / 10; ++k)
                *out += "..........";
            out->append(std::size_t(dots % 10), '.');
            *out += kReturn;
            return;
        }
        static const Pattern kRulerLine = {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
        PenPat(&kRulerLine);
        MoveTo(basesLeft, SInt16(top + cellHeight_ / 2));
        LineTo(SInt16(basesLeft + dots * cellWidth_), SInt16(top + cellHeight_ / 2));
        PenNormal();
        return;
    }
    case kMarkRow: {
        const std::string marks = MarkLetters(row.block, !exporting);
        if (exporting) {
            *out += twiceName + marks + kReturn;
            return;
        }
        DrawTextAt(marks, basesLeft, baseline);
        return;
    }
    case kTargetRow:
    case kComplementRow: {
        CPersistentAlignment* target = target_.Get();
        const BaseColumns run = ReadBaseColumns(target, row.block, row.code == kComplementRow, CurrentDisplaySettings());
        if (exporting) {
            *out += ExportNameColumns(target, row.block, true) + run.letters + kReturn;
            return;
        }
        DrawNameAndLabel(target, row.block, true, top, baseline);
        drawColumns(run);
        // The selection shows on the target's bases, not on the complement row below them.
        if (row.code == kTargetRow)
            HighlightSelection(target, i, row.block, top);
        return;
    }
    case kFrame1Row:
    case kFrame2Row:
    case kFrame3Row: {
        // Reverses the code made in BuildRows: `kFrame1Row` gives 1, and each code below it the
        // next frame.
        const std::int32_t frame = kFrame1Row - row.code + 1;
        const std::string* line = TranslationLine(target_.Get(), frame, row.block);
        if (exporting) {
            *out += options_.fragments ? twiceName : ExportNameColumns(target_.Get(), row.block, true);
            if (line)
                *out += *line;
            *out += kReturn;
            return;
        }
        // When fragments are shown the translation row goes without a name; otherwise it carries
        // the name itself.
        if (!options_.fragments)
            DrawNameAndLabel(target_.Get(), row.block, true, top, baseline);
        if (line)
            DrawTextAt(*line, basesLeft, baseline);
        return;
    }
    default:
        break;
    }
    if (row.code <= 0)
        return;
    // The table keeps child numbers, not pointers, so the child is looked up at each drawing and a
    // number with no child is passed over.
    CPersistentAlignment* item = contig_->GetChild(row.code);
    if (!item)
        return;
    if (options_.fragmentTranslations && row.extra >= 1 && row.extra <= 3) {
        const std::string* line = TranslationLine(item, row.extra, row.block);
        if (exporting) {
            *out += options_.fragments ? twiceName : ExportNameColumns(item, row.block, false);
            if (line)
                *out += *line;
            *out += kReturn;
            return;
        }
        if (!options_.fragments)
            DrawNameAndLabel(item, row.block, false, top, baseline);
        if (line)
            DrawTextAt(*line, basesLeft, baseline);
        return;
    }
    // An `extra` of 4 asks for the complement strand. Only the plain row, with 0, shows the
    // selection.
    const BaseColumns run = ReadBaseColumns(item, row.block, row.extra == 4, CurrentDisplaySettings());
    if (exporting) {
        *out += ExportNameColumns(item, row.block, false) + run.letters + kReturn;
        return;
    }
    DrawNameAndLabel(item, row.block, false, top, baseline);
    drawColumns(run);
    if (row.extra == 0)
        HighlightSelection(item, i, row.block, top);
}

void CSummaryPane::Draw(const Rect* area)
{
    if (!contig_ || !area)
        return;
    // Nothing is erased while printing.
    if (!IsPrinting())
        EraseRect(area);
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(normal);
    ForeColor(blackColor);
    const std::int32_t height = std::max<SInt16>(cellHeight_, 1);
    // The rows whose tops lie inside the area: the row that starts at its bottom edge belongs to
    // what comes below (on paper, the next page, which begins with it), and drawn here it ran
    // over the page's date line.
    const std::int32_t first = std::max(1, firstVisible_.v + area->top / height);
    // The bottom edge is outside the area: at 12 per row and a bottom of 120, 119 / 12 = 9 makes
    // the tenth row the last, and the row starting at 120 is left out.
    const std::int32_t last = std::min(rowCount_ - 1, firstVisible_.v + (area->bottom - 1) / height);
    for (std::int32_t row = first; row <= last; ++row)
        DrawRow(row);
}

// Writes a title, the contig's notes wrapped to the width of the rows, and then each row of the
// table through DrawRow. The scroll position plays no part, but the line length is that of the
// current layout.
std::string CSummaryPane::SummaryText()
{
    if (!contig_)
        return {};
    std::string text = "Summary View of Contig \"" + contig_->GetName() + "\"" + kReturn;
    const std::string note = contig_->GetData()->GetNotes();
    if (!note.empty()) {
        text += "Comments : ";
        text += kReturn;
        // Five characters are taken off for the indent written before each line; at least five
        // remain, so the wrapping loop always moves on.
        const std::size_t width = std::size_t(std::max(5, nameWidth_ + basesPerLine_ + separatorsPerLine_ - 5));
        std::size_t at = 0;
        while (at < note.size()) {
            text += "     ";
            const std::size_t lineEnd = note.find(kReturn, at);
            // A note line that ends within the width is copied with its own return, so none is
            // added.
            if (lineEnd != std::string::npos && lineEnd - at <= width) {
                text += note.substr(at, lineEnd - at + 1);
                at = lineEnd + 1;
                continue;
            }
            if (note.size() - at <= width) {
                text += note.substr(at);
                at = note.size();
                break;
            }
            // Otherwise the line breaks at the last blank that keeps it within the width, and that
            // blank is dropped. A word longer than the width is cut.
            const std::size_t space = note.rfind(' ', at + width);
            if (space != std::string::npos && space > at) {
                text += note.substr(at, space - at);
                at = space + 1;
            } else {
                text += note.substr(at, width);
                at += width;
            }
            text += kReturn;
        }
    }
    text += kReturn;
    text += kReturn;
    for (std::int32_t row = 1; row < rowCount_; ++row) {
        CursorAnimator::Spin();
        DrawRow(row, &text);
    }
    CursorAnimator::ShowArrow();
    text += kReturn;
    return text;
}

// Returns 0 on success or the error code of the write. Choice 2 in the settings uses the custom
// creator code, any other choice the standard text one.
std::int32_t CSummaryPane::ExportSummaryTo(const Path& path)
{
    const FileFormatSettings& settings = FileFormatSettings::Instance();
    const OSType creator = settings.GetTextCreatorChoice() == 2 ? OSType(settings.GetCustomCreator()) : kTextCreator;
    return WriteFileReplacing(path, SummaryText(), FOUR_CHAR_CODE("TEXT"), creator);
}

// Asks for a file and writes the summary with a notice on screen. Cancelling returns 0, just like
// success; a failed write is reported to the user and its code returned.
std::int32_t CSummaryPane::ExportSummary()
{
    if (!contig_)
        return 0;
    FSSpec chosen{};
    if (!LegacySaveFilePrompt(&chosen, "Summary of " + contig_->GetName()))
        return 0;
    const Path path(chosen);
    Str255 exporting{}, fileName{};
    StringToPascal("Exporting...", exporting);
    StringToPascal(path.fileName().substr(0, 255), fileName);
    // The texts are set before the dialog is made and drawn, as its items take them from
    // ParamText.
    ParamText(exporting, fileName, nullptr, nullptr);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), 1026, nullptr, 2);
    DialogPtr notice = GetNewDialog(1026, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!notice)
        throw CException(-108);
    // No event loop runs during the export, so the notice has to be drawn by hand.
    DrawDialog(notice);
    const std::int32_t result = ExportSummaryTo(path);
    // The notice goes away before an error alert can come up.
    DisposeDialog(notice);
    if (result != 0)
        ReportErrorCode(result);
    return result;
}

void CSummaryPane::BuildSummaryPrintLayout(CPrintLayoutSet& set)
{
    set.Clear();
    set.Init(1);
    auto* page = new CPageLayout;
    page->Init(200, 200);
    page->AddPaneElement(this, Rect{0, 0, 200, 200}, 5, false, 5, true);
    set.SetLayout(0, page);
    // Slots 0 and 1 hold the same page object, so both are laid out alike.
    set.SetLayout(1, page);
}

// Finds the cell that shows a contig column counted from 0. With 60 bases per line, groups of 10
// and 20 columns of names, position 75 is in block 2, 15 into the line, and its column is 20 + 15
// + 1 + 1 = 37. The row is the block's target row or, when the target is hidden, the block's
// first. Returns false if the block has no row.
bool CSummaryPane::FindRowForPosition(std::int32_t position, LongPoint* cell, std::int32_t* firstRow,
                                      std::int32_t* lastRow)
{
    *cell = LongPoint{0, 0};
    const std::int32_t perLine = std::max<std::int32_t>(basesPerLine_, 1);
    if (position < 0)
        return false;
    const std::int32_t block = position / perLine + 1;
    std::int32_t first = 0;
    // The gap rows before a block already carry its number, so they must be passed over to reach
    // its start.
    for (std::int32_t i = 1; i < rowCount_; ++i)
        if (rows_[std::size_t(i)].code != kBlankRow && rows_[std::size_t(i)].block == block) {
            first = i;
            break;
        }
    if (first == 0)
        return false;
    std::int32_t last = first, target = 0;
    // Relies on the rows of a block being consecutive. Gaps and fillers do not move `last`.
    for (std::int32_t i = first; i < rowCount_ && rows_[std::size_t(i)].block == block; ++i) {
        if (rows_[std::size_t(i)].code != kBlankRow && rows_[std::size_t(i)].code != kFillerRow)
            last = i;
        if (rows_[std::size_t(i)].code == kTargetRow && target == 0)
            target = i;
    }
    const std::int32_t d = position - (block - 1) * perLine;
    cell->v = target ? target : first;
    cell->h = nameWidth_ + d + 1 + (groupSize_ > 0 ? d / groupSize_ : 0);
    if (firstRow)
        *firstRow = first;
    if (lastRow)
        *lastRow = last;
    return true;
}

// Keeps the horizontal position and never goes above row 1.
void CSummaryPane::ScrollToTopRow(std::int32_t row)
{
    SetCellPosition(LongPoint{std::max(1, row), firstVisible_.h});
    InvalidateFrame();
}

// Null when the document's main pane is this one, so the two place-keeping methods below cannot
// end up scrolling the summary itself.
CScrollingCells* CSummaryPane::EditorRows() const
{
    auto* document = dynamic_cast<CCellDocument*>(nextHandler_);
    CScrollingCells* rows = document ? document->GetMainCellPane() : nullptr;
    return rows != this ? rows : nullptr;
}

void CSummaryPane::StoreVisibleRange()
{
    // The editor's base rows are where the window keeps its place: they move to the first
    // position of the block at the top here, so switching views keeps the same stretch in sight.
    CScrollingCells* rows = EditorRows();
    if (!rows || firstVisible_.v < 1 || firstVisible_.v >= rowCount_)
        return;
    const std::int32_t block = rows_[std::size_t(firstVisible_.v)].block;
    // Message rows have block 0 and no position to hand over.
    if (block < 1)
        return;
    LongPoint position{};
    rows->GetAbsolutePosition(&position);
    // Only the column changes; the editor keeps its vertical position. With block 3 at the top and
    // 60 bases per line it goes to column 120.
    position.h = (block - 1) * basesPerLine_;
    rows->SetCellPosition(position);
}

// The way back from StoreVisibleRange: the editor's first column picks the block, so column 130 at
// 60 per line is in block 3. The pane scrolls only if no row of that block is visible.
void CSummaryPane::ShowEditorsPlace()
{
    CScrollingCells* rows = EditorRows();
    if (!rows || basesPerLine_ <= 0)
        return;
    std::int32_t column = 0;
    rows->GetPosition(&column, nullptr);
    const std::int32_t block = column / basesPerLine_ + 1;
    std::int32_t first = 0;
    for (std::int32_t i = 1; i < rowCount_; ++i) {
        const Row& row = rows_[std::size_t(i)];
        // Fillers at the foot of a page carry the number of the block that moved on, but show
        // nothing of it.
        if (row.block != block || row.code == kFillerRow)
            continue;
        if (first == 0)
            first = i;
        // Some row of the block is in sight already: stay.
        if (i >= firstVisible_.v && i <= lastVisibleRow_)
            return;
    }
    if (first > 0)
        ScrollToTopRow(first);
}

// Scrolls to the start of the selection and then takes the editor's rows along. With whole rows
// selected, the first selected child counts and its first column is the goal.
void CSummaryPane::GoToSelection()
{
    if (!selection_ || !contig_)
        return;
    std::int32_t start = -1;
    CPersistentAlignment* item = nullptr;
    if (selection_->GetKind() == CContigSelection::kRows) {
        for (std::int32_t k = 1; k <= contig_->CountChildren() && !item; ++k)
            if (selection_->IsRowSelected(contig_->GetChild(k)))
                item = contig_->GetChild(k);
        if (!item)
            return;
        start = OffsetOf(item);
    } else {
        std::int32_t end = 0;
        if (!selection_->GetBaseSelection(&item, &start, &end))
            return;
    }
    LongPoint cell{};
    std::int32_t first = 0, last = 0;
    if (!FindRowForPosition(start, &cell, &first, &last))
        return;
    std::int32_t row = cell.v;
    // Within a block the fragments come before the target row, so the item's row is looked for
    // upward from there. Rows with a nonzero `extra` are complements or translations and do not
    // count.
    if (item && item != target_.Get() && item != contig_.Get()) {
        // The item's own row, looked for upward from the block's target row.
        std::int32_t found = 0;
        for (std::int32_t i = cell.v; i >= first; --i) {
            const Row& r = rows_[std::size_t(i)];
            if (i != cell.v && r.code == kTargetRow)
                return;
            if (r.code > 0 && contig_->GetChild(r.code) == item && r.extra == 0) {
                found = i;
                break;
            }
        }
        if (!found)
            return;
        row = found;
    }
    // Leaves one row visible above the one looked for.
    ScrollToTopRow(row > 1 ? row - 1 : row);
    StoreVisibleRange();
}

void CSummaryPane::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const EventModifiers modifiers = event ? event->modifiers : 0;
    // 13 is Return and 3 is Enter.
    if ((character == 13 || character == 3) && !(modifiers & controlKey)) {
        GoToSelection();
        return;
    }
    // When ToggleOption does not take the key, it goes on to the base class like any other.
    if ((modifiers & controlKey) && (modifiers & optionKey) && ToggleOption(keyCode))
        return;
    CCellsFormatted::HandleKeyDown(character, keyCode, event);
}

// Switches one display option by key code. Options that add or remove rows call Rebuild; `icons`
// and `markDashes` are read while drawing, so a redraw is enough. The stored option word is not
// changed.
bool CSummaryPane::ToggleOption(std::uint8_t keyCode)
{
    switch (keyCode) {
    case 2:
        // The dashes appear in the mark row, so without that row there is nothing to switch.
        if (!options_.marks) {
            SysBeep(1);
            return false;
        }
        options_.markDashes = !options_.markDashes;
        break;
    case 3: options_.fragments = !options_.fragments; Rebuild(); break;
    case 8: options_.target = !options_.target; Rebuild(); break;
    case 11: options_.marks = !options_.marks; Rebuild(); break;
    case 19:
    case 35: options_.fragmentTranslations = !options_.fragmentTranslations; Rebuild(); break;
    case 34: options_.icons = !options_.icons; break;
    case 46: {
        // If just one of the two is on, both are turned on first; only when both are on are they
        // turned off.
        const bool both = options_.baseDashes && options_.aminoDashes;
        options_.baseDashes = options_.aminoDashes = !both;
        break;
    }
    default: return false;
    }
    InvalidateFrame();
    return true;
}

void CSummaryPane::HandleCommand(long command)
{
    if (command == cmdSummaryHelp) {
        OpenHelpTopic(kHelpTopic);
        return;
    }
    CCellsFormatted::HandleCommand(command);
}

// Layout runs first, since ShowEditorsPlace searches the rows and needs the current line length.
// Deactivate hands the place back to the editor.
void CSummaryPane::Activate()
{
    CCellsFormatted::Activate();
    if (contig_) {
        Layout();
        ShowEditorsPlace();
    }
}

void CSummaryPane::Deactivate()
{
    CCellsFormatted::Deactivate();
    StoreVisibleRange();
}

void CSummaryPane::HandleClick(Point where, EventModifiers modifiers, UInt32 when)
{
    if (modifiers & controlKey) {
        // Converted in a copy because the menu needs screen coordinates, while `where` is local to
        // the pane.
        Point global = where;
        LocalToGlobal(&global);
        (void)ShowContextMenu(kContextMenu, global, nextHandler_, this);
        return;
    }
    CCellsFormatted::HandleClick(where, modifiers, when);
}

// Edits a copy of the options, so Cancel leaves the pane and the preferences untouched. On OK the
// options are stored and the rows are rebuilt only if the target or a structural option changed.
// Returns true only after OK.
bool CSummaryPane::ShowSummaryOptions()
{
    if (!contig_)
        return false;
    CWindow* window = GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kOptionsDialog, window ? window->GetMacWindow() : nullptr, 2);
    DialogPtr dialog = GetNewDialog(kOptionsDialog, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return false;
    SetDialogDefaultItem(dialog, 1);
    Options working = options_;
    CPersistentAlignment* reference = contig_->GetReferenceItem();
    bool toReference = target_.Get() != contig_.Get();
    const auto control = [&](DialogItemIndex item) {
        ControlHandle handle = nullptr;
        return GetDialogItemAsControl(dialog, item, &handle) == noErr ? handle : nullptr;
    };
    // Brings the whole dialog in line with `working` and `toReference`; it runs before each wait
    // for a click, so the loop below only has to change those two.
    const auto setAll = [&] {
        for (const OptionBit& bit : kOptionBits)
            if (ControlHandle box = control(bit.item))
                SetControlValue(box, working.*bit.option ? 1 : 0);
        const auto enable = [&](DialogItemIndex item, bool on) {
            if (ControlHandle box = control(item))
                HiliteControl(box, on ? 0 : 255);
        };
        // Options with nothing to act on are dimmed: mark dashes without marks, base dashes
        // without fragments or target, amino acid dashes without translations, and the reference
        // choice when there is none. 255 is the control part that disables.
        enable(5, working.marks);
        enable(8, working.fragments || working.target);
        enable(11, working.fragmentTranslations || working.targetTranslations);
        enable(13, reference != nullptr);
        if (ControlHandle radio = control(12))
            SetControlValue(radio, toReference ? 0 : 1);
        if (ControlHandle radio = control(13))
            SetControlValue(radio, toReference ? 1 : 0);
        Str255 title{};
        StringToPascal(toReference ? "Reference Sequence" : "Consensus Sequence", title);
        if (ControlHandle box = control(6))
            SetControlTitle(box, title);
        StringToPascal(toReference ? "Reference" : "Consensus", title);
        if (ControlHandle box = control(10))
            SetControlTitle(box, title);
    };
    const bool wasReference = toReference;
    DialogItemIndex hit = 0;
    while (hit != 1 && hit != 2) {
        setAll();
        RunMovableModalDialog(dialog, &hit);
        // A dialog that ends without an item counts as cancelled.
        if (hit == 0)
            hit = 2;
        else if (hit == 12)
            toReference = false;
        else if (hit == 13 && reference)
            toReference = true;
        for (const OptionBit& bit : kOptionBits)
            if (hit == bit.item)
                working.*bit.option = !(working.*bit.option);
    }
    DisposeModalDialog(dialog);
    if (hit != 1)
        return false;
    // Agreement dashes of the bases only change what is drawn.
    Options sameDashes = options_;
    // StructurallyEqual compares `baseDashes` too; giving both sides the same value keeps a change
    // of that option alone from causing a rebuild.
    sameDashes.baseDashes = working.baseDashes;
    options_ = working;
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->Record().SetInt32(kOptionWordOffset, std::int32_t(WordFromOptions(options_)));
    // A new target needs new rows even with the same options, because the target is left out of
    // the fragment list and the translations follow it.
    if (toReference != wasReference) {
        target_ = HXCounted<CPersistentAlignment>::Share(toReference && reference ? reference : contig_.Get());
        SetComparesWithReference(toReference);
        Rebuild();
    } else if (!StructurallyEqual(sameDashes, options_)) {
        Rebuild();
    }
    InvalidateFrame();
    return true;
}

// Reports how far the frame is from holding the whole summary. Sizes are capped at 30000 and the
// differences held within 32000 either way, so they fit the 16-bit results. Each output pointer
// may be null.
bool CSummaryPane::GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv)
{
    // A summary the window does not show asks for nothing: the view shown decides the zoom.
    const bool shown = IsShown();
    std::int32_t width = 0, height = 0;
    GetPixelExtent(&width, &height);
    std::int32_t columns = 0, rows = 0;
    GetExtent(&columns, &rows);
    // Taken from the row count with one spare row, in place of the pixel height read above.
    height = std::min<std::int32_t>(std::int32_t(cellHeight_) * (rows + 1), 30000);
    width = std::min<std::int32_t>(width, 30000);
    if (hasH)
        *hasH = shown;
    if (hasV)
        *hasV = shown;
    if (dh)
        *dh = SInt16(std::clamp<std::int32_t>(width - (frame_.right - frame_.left), -32000, 32000));
    if (dv)
        *dv = SInt16(std::clamp<std::int32_t>(height - (frame_.bottom - frame_.top), -32000, 32000));
    return shown;
}

SummaryView* MakeContigSummaryView(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                                   CPersistentAlignment& contig)
{
    // The bars come first: the enclosure deletes its panes in the order they were made, and a bar
    // unbinds its panes as it goes, so it must go while they are still there.
    auto* vertical = new CScrollControl32(enclosure, supervisor, 1, 100, 0, 0);
    vertical->AttachToEnclosureEdge(true);
    auto* horizontal = new CScrollControl32(enclosure, supervisor, 0, 100, 0, 0);
    horizontal->AttachToEnclosureEdge(true);
    (void)new CSizeBox(enclosure, supervisor);
    auto* pane = new CSummaryPane(enclosure, supervisor, 100, 100, 0, 0, kSizeElastic, kSizeElastic);
    pane->FitToEnclosureFrame(true, true);
    // Room for the bars on the right and at the bottom, and a margin before the names.
    constexpr SInt16 kBarRoom = 17;
    const Rect room{0, 3, SInt16(-kBarRoom), SInt16(-kBarRoom)};
    pane->ResizeByDelta(&room, false);
    // The ruler strip over the rows starts hidden; ToggleRuler makes room for it.
    auto* ruler = new CCellsRulerPane;
    ruler->InitRulerPane(enclosure, supervisor, pane, false);
    ruler->Hide();
    // Comes after the resizing, so the first layout already sees the frame without the bars.
    pane->InitSummaryPane(selection, contig);
    // By now the layout has set the cell bounds the bars scroll over. The measure area of the
    // ruler follows the horizontal bar only.
    vertical->BindCells(pane, true);
    horizontal->BindCells(pane, true);
    if (CMeasureArea* measure = ruler->GetMeasureArea())
        horizontal->BindCells(measure, false);
    return pane;
}

// Makes no pane: it records the reader of the project modes and registers MakeContigSummaryView as
// the maker of summary views.
void InstallContigSummaryView(CSummaryPane::ProjectModesReader reader)
{
    CSummaryPane::SetProjectModesReader(reader);
    (void)InstallSummaryViewMaker(MakeContigSummaryView);
}
