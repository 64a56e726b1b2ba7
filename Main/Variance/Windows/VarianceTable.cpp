#include "Main/Variance/Windows/VarianceTable.h"

#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/UIExtensions/ResourceWrappers.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/Variance/TranslationComparisonAdapter.h"
#include "Main/Variance/Windows/VarianceTableAdapters.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/Variance/VarianceEditTask.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Main/ContigEditor/BaseRunAttributes.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Variance/VarianceTableReport.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr SInt16 kStripHeight = 20;
constexpr SInt16 kPositionColumnWidth = 64;
constexpr SInt16 kReferenceColumnWidth = 34;
// A codon and its amino acid's three letters need more room than one base.
constexpr SInt16 kCodonColumnWidth = 52;
constexpr SInt16 kRowFooterWidth = 48;
constexpr SInt16 kDataColumnWidth = 72;
// A scroll bar's width; a scroll pane's frame takes one pixel on each side of its content.
constexpr SInt16 kBarWidth = 15;
// The "No Differences" message's least width, so that it stands on one line.
constexpr SInt16 kMessageWidth = 160;

// A button of the table's frame that keeps to the edges it is told.
class TableButton : public CEnButton {
public:
    TableButton(CView* enclosure, CBureaucrat* supervisor, const std::string& title, long command, std::int32_t hSizing,
                std::int32_t vSizing)
        : CEnButton(10, kStripHeight, 0, 0, PascalTitle(title), true, 0, enclosure, supervisor)
    {
        hSizing_ = hSizing;
        vSizing_ = vSizing;
        SetClickCommand(command);
        SetBorder(new CPaneBorder(kBorderFrame));
    }

private:
    static const unsigned char* PascalTitle(const std::string& text)
    {
        static Str255 title;
        StringToPascal(text, title);
        return title;
    }
};

using VarianceDialogItems::PlacePane;

// The user's display switches for the bases table's cells, read from the preferences at each
// call: the Display menu's Colour Bases, Show Features and Alternative Base Drawing (coloured
// backgrounds), the confidence classes, and the project's mode for flagged bases.
class PreferredDisplaySettings final : public DisplaySettingsProvider {
public:
    std::int32_t GetFlaggedBaseMode() const override { return CurrentBaseDisplayModes().modeB; }
    bool ShadeByConfidence() const override { return Switch(LegacyOffset::confidenceRedrawFlag); }
    bool ColorBackgrounds() const override { return Switch(LegacyOffset::showOptionD); }
    bool ColorAmbiguities() const override { return Switch(LegacyOffset::showOptionA); }
    bool ShowFeatureStyles() const override { return Switch(LegacyOffset::showOptionC); }
    RGBColor16 ConfidenceColor(std::uint8_t confidence, bool* low) const override
    {
        CPreferenceMgr* preferences = ThePreferenceManager();
        if (!preferences)
            return DisplaySettingsProvider::ConfidenceColor(confidence, low);
        const RGBColor shade = preferences->ConfidenceColor(confidence);
        const RGBColor lowest = ThePreferenceTable().GetLowConfidenceColor();
        *low = shade.red == lowest.red && shade.green == lowest.green && shade.blue == lowest.blue;
        return {shade.red, shade.green, shade.blue};
    }

private:
    static bool Switch(std::size_t offset)
    {
        CPreferenceMgr* preferences = ThePreferenceManager();
        return preferences && preferences->Record().Byte(offset) != 0;
    }
};

RGBColor ToRGB(const RGBColor16& color)
{
    return {color.red, color.green, color.blue};
}

// Pink: a sequence that does not cover the whole comparison, and its cells where it was not compared.
constexpr RGBColor kUncoveredPink{0xFFFF, 0xA700, 0xBF00};

// The data grid: cells that agree with the reference (a matching base shown, a synonymous codon)
// are drawn in grey, the differences in black, a bases cell by its gathered style under the
// highlighter and the display switches, and a cell where its sequence was not compared is crossed
// in pink. The arrow keys move the one selected cell; with Option they jump to the next changed
// cell that was compared. While a review runs, typing into the one selected cell of a bases table
// corrects that sequence there (an undoable task).
class CVarianceDataTable : public CSelectTable {
public:
    CVarianceDataTable(CView* enclosure, CBureaucrat* supervisor)
        : CSelectTable(enclosure, supervisor, 100, 100, 0, 0, kSizeElastic, kSizeElastic)
    {
    }
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        if (MoveByArrow(static_cast<std::uint8_t>(character), keyCode, event))
            return;
        if (!EditCell(static_cast<std::uint8_t>(character), keyCode))
            CSelectTable::HandleKeyDown(character, keyCode, event);
    }
    // A click selects one cell whatever the modifiers, bar the control key's context menu. A drag
    // let go outside the grid keeps the cells it reached there and beeps.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override
    {
        const bool contextual = (modifiers & controlKey) != 0 || gClickCount == 2;
        CSelectTable::HandleClick(drawingPoint, EventModifiers(modifiers & controlKey), when);
        if (!contextual && !ReleasedInside())
            SysBeep(1);
    }

private:
    bool ReleasedInside()
    {
        Prepare();
        Point where = Platform::MouseLocation();
        GlobalToLocal(&where);
        LongPoint at;
        DrawingToFramePoint(where, &at);
        LongRect aperture;
        GetAperture(&aperture);
        return PtInLongRect(&at, &aperture);
    }
    // True when the key was an arrow: the selected cell moved, or the move would leave the table
    // (a beep) or there is more than one selected cell (nothing).
    bool MoveByArrow(std::uint8_t character, std::uint8_t keyCode, const EventRecord* event)
    {
        int dv = 0, dh = 0;
        if (keyCode == 123 || character == 28)
            dh = -1;
        else if (keyCode == 124 || character == 29)
            dh = 1;
        else if (keyCode == 126 || character == 30)
            dv = -1;
        else if (keyCode == 125 || character == 31)
            dv = 1;
        else
            return false;
        const long rows = GetRowCount(), columns = GetColumnCount();
        Cell target{0, 0};
        // The selection is read from a copy of its region, which the moves below may change.
        const CRegion selection(selection_);
        if (!selection.IsEmpty()) {
            const Rect box = selection.GetBounds();
            if (!selection.IsRectangular() || box.bottom - box.top != 1 || box.right - box.left != 1)
                return true;
            const bool skip = event && (event->modifiers & optionKey);
            long row = box.top + dv, column = box.left + dh;
            while (skip && row >= 0 && row < rows && column >= 0 && column < columns && !IsChangedCell(row, column)) {
                row += dv;
                column += dh;
            }
            if (row < 0 || row >= rows || column < 0 || column >= columns) {
                SysBeep(1);
                return true;
            }
            target = Cell{SInt16(row), SInt16(column)};
        } else if (rows == 0 || columns == 0) {
            return true;
        }
        SelectCell(target, false, true);
        ScrollToSelection();
        return true;
    }
    // Compared there, and not reported as agreeing with the reference.
    bool IsChangedCell(long row, long column) const
    {
        auto* adapter = dynamic_cast<CVarianceDataAdapter*>(GetAdapter());
        if (!adapter)
            return false;
        return adapter->GetVarianceAdapter().IsPositionInSequenceRange(std::int32_t(row), std::int32_t(column)) &&
               adapter->HasChange({std::int16_t(row), std::int16_t(column)});
    }
    // True when the key became an edit (or was refused by the user).
    bool EditCell(std::uint8_t character, std::uint8_t keyCode)
    {
        auto* bases = dynamic_cast<CVTBasesMainTableAdapter*>(GetAdapter());
        if (!bases || !CVarianceReviewMgr::Instance().IsReviewing(0))
            return false;
        const Rect selected = GetLastSelectedRect();
        if (selected.left < 0 || selected.bottom - selected.top != 1 || selected.right - selected.left != 1)
            return false;
        VarianceAdapterBase& adapter = bases->GetVarianceAdapter();
        const std::int32_t row = selected.top, column = selected.left;
        if (row >= adapter.GetPositionCount() || column >= adapter.GetSequenceCount() || !adapter.IsPositionInSequenceRange(row, column))
            return false;
        const bool erase = character == 8 || character == 127;
        const std::uint8_t code = erase ? 0 : CAmbiguityMgr::Instance()->CodeForTypedChar(character, keyCode);
        if (!erase && code == 0)
            return false;
        CPersistentAlignment* sequence = adapter.GetSequence(column);
        if (sequence && sequence->GetData()->IsReferenceSequence()
            && !ConfirmReferenceSequenceEdit(dynamic_cast<CConcensusDoc*>(CVarianceReviewMgr::Instance().GetReviewEditor())))
            return true;
        const auto select = [this](std::int32_t cell) {
            const Rect one{SInt16(CellRow(cell)), SInt16(CellColumn(cell)), SInt16(CellRow(cell) + 1), SInt16(CellColumn(cell) + 1)};
            SelectRect(&one, false, true);
        };
        const std::int32_t cell = MakeCell(row, column);
        std::unique_ptr<CVarianceEditTask> task = erase ? std::make_unique<CVarianceDeleteTask>(adapter, select, cell)
                                                        : std::make_unique<CVarianceEditTask>(adapter, select, cell, code);
        task->Do();
        SetUndoTask(task.release());
        return true;
    }
    void DrawCell(Cell cell, const Rect* rect) override
    {
        auto* adapter = dynamic_cast<CVarianceDataAdapter*>(GetAdapter());
        if (!adapter || !rect || cell.v >= GetRowCount() || cell.h >= GetColumnCount()) {
            CSelectTable::DrawCell(cell, rect);
            return;
        }
        RGBColor savedFore{}, savedBack{};
        GetForeColor(&savedFore);
        GetBackColor(&savedBack);
        // The grid's lines stay: the top one but in the first row, the left one but in the first column.
        Rect inner = *rect;
        if (cell.v > 0)
            ++inner.top;
        if (cell.h > 0)
            ++inner.left;
        const VarianceAdapterBase& variance = adapter->GetVarianceAdapter();
        Style face = 0;
        if (variance.IsPositionInSequenceRange(cell.v, cell.h)) {
            if (adapter->IsAgreeing({std::int16_t(cell.v), std::int16_t(cell.h)})) {
                const RGBColor grey{0xB000, 0xB000, 0xB000};
                RGBForeColor(&grey);
            }
            if (auto* bases = dynamic_cast<CVTBasesMainTableAdapter*>(adapter))
                if (const CComparisonDisplayInfo* display = bases->GetBaseAdapter().GetCellStyleSource(cell.v, cell.h)) {
                    const HighlighterSettings highlighter = ThePreferenceTable().GetHighlighterSettings();
                    const ComparisonCellStyle style = GetCellStyle(*display, PreferredDisplaySettings(), &highlighter);
                    // A plain style (every switch off, nothing highlighted) leaves the grey of an
                    // agreeing cell as it is.
                    const ComparisonCellStyle plain;
                    if (style.background != plain.background || style.text != plain.text || style.styleA || style.styleB) {
                        const RGBColor back = ToRGB(style.background), text = ToRGB(style.text);
                        RGBBackColor(&back);
                        EraseRect(&inner);
                        RGBForeColor(&text);
                        face = Style(style.styleA & (bold | underline));
                        bases->lowerCase = (style.styleA & 0x40) != 0;
                    }
                }
        } else {
            const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
            RGBBackColor(&white);
            EraseRect(&inner);
            RGBForeColor(&kUncoveredPink);
            PenSize(1, 1);
            PenPat(&columnLines_.pattern);
            MoveTo(SInt16(inner.left + 1), inner.top);
            LineTo(SInt16(inner.right - 2), SInt16(inner.bottom - 1));
            MoveTo(SInt16(inner.left + 1), SInt16(inner.bottom - 1));
            LineTo(SInt16(inner.right - 2), inner.top);
            PenNormal();
            RGBForeColor(&savedFore);
        }
        TextFace(face);
        CSelectTable::DrawCell(cell, rect);
        TextFace(0);
        if (auto* bases = dynamic_cast<CVTBasesMainTableAdapter*>(adapter))
            bases->lowerCase = false;
        RGBForeColor(&savedFore);
        RGBBackColor(&savedBack);
        // A selected cell is drawn inverted also while the table is inactive, which it is for the
        // whole of a review (the contig editor is in front): the reviewed cell stays marked
        // for the person to find. While active the table's own pass inverts the selection;
        // inverting here too would undo it.
        if (!IsActive() && IsCellSelected(cell)) {
            const Rect one{SInt16(cell.v), SInt16(cell.h), SInt16(cell.v + 1), SInt16(cell.h + 1)};
            HiliteCell(&one, true);
        }
    }
};

// The column header: a sequence that covers the whole comparison on light grey, any other on pink,
// each title in its label's colour, bold when it has one. Each column has a width mode kept in the
// adapter: 0 narrow (room for "M", or for a codon's "MMM"), 1 wide (room for "MMMMM"), 2 fitted
// to its title; the header's width toggle cycles a column through them, the Width button all
// columns to the mode after the first column's.
class CVarianceHeader final : public CTableHeaders {
public:
    CVarianceHeader(CView* enclosure, CBureaucrat* supervisor, ColumnWidthListener* listener, VarianceAdapterBase& adapter,
                         bool codons)
        : CTableHeaders(enclosure, supervisor, false, kSizeFixedTop, listener, true), adapter_(adapter), codons_(codons)
    {
        // A clicked header takes the keys, so the arrows move on from the column it selected.
        SetTargetOnClick(true);
    }
    // The arrows move the one selected header cell (the first one when none is) and select its
    // column in the grid; there is one row, so Up and Down, like a move past either end, beep.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        const auto code = static_cast<std::uint8_t>(character);
        int dh = 0;
        if (keyCode == 123 || code == 28)
            dh = -1;
        else if (keyCode == 124 || code == 29)
            dh = 1;
        else if (!(keyCode == 125 || keyCode == 126 || code == 30 || code == 31)) {
            CTableHeaders::HandleKeyDown(character, keyCode, event);
            return;
        }
        const long columns = std::min<long>(GetColumnCount(), adapter_.GetSequenceCount());
        if (columns <= 0)
            return;
        long column = 0;
        const CRegion selection(selection_);
        if (!selection.IsEmpty()) {
            const Rect box = selection.GetBounds();
            column = box.left + dh;
            if (dh == 0 || column < 0 || column >= columns) {
                SysBeep(1);
                return;
            }
        }
        const Rect one{0, SInt16(column), 1, SInt16(column + 1)};
        SelectRect(&one, false, true);
        for (CTable* table : GetLinkedTables())
            if (auto* grid = dynamic_cast<CSelectTable*>(table)) {
                grid->ScrollToSelection();
                grid->InvalidateFrame();
            }
    }
    void ToggleColumnWidth(long column) override
    {
        if (column >= 0 && column < adapter_.GetSequenceCount())
            ApplyWidthMode(column, (adapter_.GetColumnWidthMode(std::int32_t(column)) + 1) % 3);
    }
    void ToggleAllColumnWidths() override
    {
        if (adapter_.GetSequenceCount() == 0)
            return;
        const std::int32_t mode = (adapter_.GetColumnWidthMode(0) + 1) % 3;
        for (long column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit; ++column)
            ApplyWidthMode(column, mode);
    }
    void DrawCell(Cell cell, const Rect* rect) override
    {
        if (!rect || cell.h >= adapter_.GetSequenceCount()) {
            CTableHeaders::DrawCell(cell, rect);
            return;
        }
        RGBColor savedFore{};
        GetForeColor(&savedFore);
        const RGBColor grey{0xE000, 0xE000, 0xE000};
        RGBForeColor(adapter_.SequenceSpansComparison(cell.h) ? &grey : &kUncoveredPink);
        PaintRect(rect);
        const std::int16_t label = adapter_.GetSequenceInfo(cell.h).labelColor;
        const RGBColor title = ToRGB(ColorForIndex(label >= 0 && label <= 7 ? label : 0));
        RGBForeColor(&title);
        TextFace(label != 0 ? bold : 0);
        CDataTable::DrawCell(cell, rect);
        TextFace(0);
        RGBForeColor(&savedFore);
        const Rect one{cell.v, cell.h, SInt16(cell.v + 1), SInt16(cell.h + 1)};
        DrawGrid(&one);
    }

    // After a reload the columns may hold other samples (sorted, or some removed): each takes the
    // width its sample keeps in the adapter, a fitted one measured again.
    void RestoreColumnWidths()
    {
        for (long column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit && column < GetColumnCount();
             ++column) {
            if (adapter_.GetColumnWidthMode(std::int32_t(column)) == 2) {
                ApplyWidthMode(column, 2);
                continue;
            }
            const std::int32_t width = adapter_.GetColumnWidth(std::int32_t(column));
            if (width > 0 && width != GetColumnWidth(column))
                SetColumnWidth(column, SInt16(width));
        }
    }

private:
    // The mode is stored first: the table copies the widths into the adapter as it hears of them.
    void ApplyWidthMode(long column, std::int32_t mode)
    {
        adapter_.SetColumnWidthMode(std::int32_t(column), mode);
        if (mode == 2) {
            // A title in a label colour is drawn bold, so it is measured bold.
            Prepare();
            TextFace(adapter_.GetSequenceInfo(std::int32_t(column)).labelColor != 0 ? bold : 0);
            AutoSizeColumn(column);
            TextFace(0);
            return;
        }
        ResetColumnWidth(column);
        SetColumnWidth(column, mode == 0 ? NarrowWidth() : WideWidth());
    }
    SInt16 TitleWidth(const char* text)
    {
        Prepare();
        TextFace(0);
        return TextWidth(text, 0, SInt16(std::strlen(text)));
    }
    SInt16 NarrowWidth() { return codons_ ? SInt16(TitleWidth("MMM") + 10) : SInt16(TitleWidth("M") + 2 * textInset_.h); }
    SInt16 WideWidth() { return SInt16(TitleWidth("MMMMM") + 2 * textInset_.h); }

    VarianceAdapterBase& adapter_;
    bool codons_;
};

} // namespace

// The corner cell: the total number of differences on light grey.
class SingleCellTable : public CTable {
public:
    SingleCellTable(CView* enclosure, CBureaucrat* supervisor, VarianceAdapterBase& adapter)
        : CTable(enclosure, supervisor, kRowFooterWidth, kStripHeight, 0, 0, kSizeFixedRight, kSizeFixedBottom), adapter_(adapter)
    {
        SetDefaultCellSize(kRowFooterWidth, kStripHeight);
        InsertRows(1, -1);
        InsertColumns(1, -1);
        SetBorder(new CPaneBorder(kBorderFrame));
    }
    std::string CellText() const { return std::to_string(adapter_.GetTotalDifferenceCount()); }
    void GetCellText(Cell, SInt16, Str255 text) override { StringToPascal(CellText().substr(0, 255), text); }
    void DrawCell(Cell, const Rect* rect) override
    {
        RGBColor savedFore{}, savedBack{};
        GetForeColor(&savedFore);
        GetBackColor(&savedBack);
        const RGBColor grey{0xE000, 0xE000, 0xE000}, black{0, 0, 0};
        RGBBackColor(&grey);
        RGBForeColor(&black);
        EraseRect(rect);
        const std::string text = CellText();
        const SInt16 width = TextWidth(text.data(), 0, SInt16(text.size()));
        const SInt16 left = std::max<SInt16>(rect->left, SInt16((rect->left + rect->right) / 2 - width / 2));
        MoveTo(left, SInt16(rect->bottom - 5));
        DrawText(text.data(), 0, SInt16(text.size()));
        RGBForeColor(&savedFore);
        RGBBackColor(&savedBack);
    }

private:
    VarianceAdapterBase& adapter_;
};

VarianceTableBase::VarianceTableBase(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, VarianceAdapterBase& adapter,
                                     const std::string& title)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing), adapter_(adapter)
{
    SetAcceptsClicks(true);
    CreateSubPanes(title);
}

void VarianceTableBase::CompleteSetUp(CVarianceDataAdapter* data, CVarianceDataAdapter* rowHeader, CVarianceDataAdapter* rowFooter,
                                      SInt16 rowHeight, SInt16 columnWidth, SInt16 referenceColumnWidth)
{
    referenceColumnWidth_ = referenceColumnWidth;
    // Rows as high as the header strips' rows, so that a position lines up with its row.
    if (rowHeight > 0) {
        rowHeader_->SetDefaultCellSize(0, rowHeight);
        rowFooter_->SetDefaultCellSize(0, rowHeight);
    }
    data_->SetDefaultCellSize(columnWidth, rowHeader_->GetDefaultRowHeight());
    // The column footer's bar steps a column at a time.
    columnFooter_->SetDefaultCellSize(columnWidth, 0);
    // The grids, each over its own adapter of the same comparison (the grid owns it).
    data_->SetAdapter(data);
    rowFooter_->SetDataAdapter(rowFooter);
    rowHeader_->SetDataAdapter(rowHeader);
    columnFooter_->SetDataAdapter(new CVTColumnFooterAdapter(adapter_));
    columnHeader_->SetDataAdapter(new CVTColumnHeaderAdapter(adapter_));

    // Linking: lines, events, scrolling together, shared columns and rows.
    rowHeader_->SetColumnWidth(0, kPositionColumnWidth);
    rowHeader_->SetColumnWidth(1, referenceColumnWidth_);
    rowFooter_->SetColumnWidth(0, kRowFooterWidth);
    const RGBColor black{0, 0, 0};
    data_->SetRowLines(1, patCopy, nullptr, &black);
    data_->SetColumnLines(1, patCopy, nullptr, &black);
    // One selected cell is the adapter's current cell (a translated table marks its codons); any
    // other selection leaves none.
    data_->selectionChanged.Add([this](CSelectTable* table) {
        if (restoring_)
            return;
        const CRegion selection(table->HasSelection() ? table->GetSelectionRegion() : nullptr);
        const Rect box = selection.GetBounds();
        const bool one = selection.IsRectangular() && box.bottom - box.top == 1 && box.right - box.left == 1 && box.top < adapter_.GetPositionCount() &&
                         box.left < adapter_.GetSequenceCount();
        adapter_.SetCurrentCell(one ? MakeCell(box.top, box.left) : -1);
        selectionEvent.Fire(table);
    });
    data_->cellDoubleClicked.Add([this](TableMouseEvent event) { mouseEvent.Fire(event); });
    data_->scrolled.Add(columnFooter_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(columnHeader_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(rowFooter_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(rowHeader_, &CTableHeaders::FollowScroll);
    // However the grid scrolled (keys, the selection, a bar), both bars show where it is now.
    data_->scrolled.Add([this](LongPoint) {
        rowFooterScroll_->UpdateThumbs();
        columnFooterScroll_->UpdateThumbs();
    });
    columnHeader_->SetLinkedTables({data_, columnFooter_});
    columnFooter_->SetLinkedTables({data_, columnHeader_});
    rowHeader_->SetLinkedTables({data_, rowFooter_});
    rowFooter_->SetLinkedTables({data_, rowHeader_});
    for (std::int32_t column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit; ++column)
        columnHeader_->SetColumnWidth(column, columnWidth);
    KeepColumnWidthsInAdapter();

    LayoutSubPanes();
    setUp_ = true;
    adapter_.AddDependent(this);
    UpdateEmptyState();
}

CVarianceTable::CVarianceTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                               std::int32_t hSizing, std::int32_t vSizing, CVarianceAdapter& adapter, const std::string& title)
    : VarianceTableBase(enclosure, supervisor, width, height, h, v, hSizing, vSizing, adapter, title)
{
    CompleteSetUp(new CVTBasesMainTableAdapter(adapter), new CVTBasesRowHeaderAdapter(adapter), new CVTRowFooterAdapter(adapter), 0,
                  kDataColumnWidth, kReferenceColumnWidth);
}

TranslationComparisonTable::TranslationComparisonTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                       std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                                       TranslationComparisonAdapter& adapter, const std::string& title)
    : VarianceTableBase(enclosure, supervisor, width, height, h, v, hSizing, vSizing, adapter, title)
{
    CompleteSetUp(new TranslationCompareMainTableAdapter(adapter), new TranslationCompareRowHeaderAdapter(adapter),
                  new TranslationComparisonRowFooterAdapter(adapter), kRowHeight, kDataColumnWidth, kCodonColumnWidth);
}

VarianceTableBase::~VarianceTableBase()
{
    adapter_.RemoveDependent(this);
}

void VarianceTableBase::CreateSubPanes(const std::string& title)
{
    // The footers lie in scroll panes of their own, whose bars scroll the grid: the column
    // footer's horizontal bar below it, the row footer's vertical bar at the right edge.
    columnFooterScroll_ = new CScrollPane(this, this, 100, kStripHeight + kBarWidth + 2, 0, 0, kSizeElastic, kSizeFixedBottom, true,
                                          false, false);
    columnFooter_ = new CTableHeaders(columnFooterScroll_, this, false, kSizeFixedBottom, this, false);
    columnFooterScroll_->SetPanorama(columnFooter_);
    columnHeader_ = new CVarianceHeader(this, this, this, adapter_, dynamic_cast<TranslationComparisonAdapter*>(&adapter_) != nullptr);
    rowFooterScroll_ = new CScrollPane(this, this, kRowFooterWidth + kBarWidth + 2, 100, 0, 0, kSizeFixedRight, kSizeElastic, false,
                                       true, false);
    rowFooter_ = new CTableHeaders(rowFooterScroll_, this, true, kSizeFixedRight, this, false);
    rowFooterScroll_->SetPanorama(rowFooter_);
    rowHeader_ = new CTableHeaders(this, this, true, kSizeFixedLeft, this, false);
    corner_ = new SingleCellTable(this, this, adapter_);
    message_ = new CPane(this, this, 200, 3 * kStripHeight, 0, 0, kSizeElastic, kSizeFixedTop);
    message_->SetBorder(new CPaneBorder(kBorderFrame));
    messageText_ = new SimpleStaticText(message_, this, 200, 3 * kStripHeight, 0, 0, kSizeElastic, kSizeElastic);
    messageText_->SetStyle(0, 12, 1);
    messageText_->SetJustification(42);
    messageText_->SetText("No Differences");
    data_ = new CVarianceDataTable(this, this);
    titleButton_ = new TableButton(this, this, title, cmdSortRowsByPositionDescending, kSizeFixedLeft, kSizeFixedTop);
    sortRowsButton_ = new TableButton(this, this, "#", cmdSortRowsByCountDescending, kSizeFixedRight, kSizeFixedTop);
    columnWidthButton_ = new TableButton(this, this, "Width", cmdCycleColumnWidths, kSizeFixedLeft, kSizeFixedBottom);
    sortColumnsButton_ = new TableButton(this, this, "#", cmdSortColumnsByCountDescending, kSizeFixedLeft, kSizeFixedBottom);
}

void VarianceTableBase::LayoutSubPanes()
{
    SInt16 width = 0, height = 0;
    GetSize(&width, &height);
    const std::int32_t footerWidth = kRowFooterWidth + kBarWidth;
    // The grid takes the room its columns and rows need, up to what the pane leaves it, so that the
    // footers stand beside the last column and under the last row; with no rows, room for the
    // message.
    std::int32_t columns = 0, rows = 0, unused = 0;
    columnFooter_->GetExtent(&columns, &unused);
    rowFooter_->GetExtent(&unused, &rows);
    if (adapter_.GetPositionCount() == 0) {
        rows = 3 * kStripHeight;
        columns = std::max<std::int32_t>(columns, kMessageWidth);
    }
    const std::int32_t roomWidth = std::max<std::int32_t>(width - RowHeaderWidth() - footerWidth - 2, 20);
    const std::int32_t roomHeight = std::max<std::int32_t>(height - 2 * kStripHeight - kBarWidth - 2, 20);
    const std::int32_t gridWidth = std::clamp<std::int32_t>(columns, 20, roomWidth);
    const std::int32_t gridHeight = std::clamp<std::int32_t>(rows, 20, roomHeight);
    const std::int32_t right = RowHeaderWidth() + gridWidth;
    const std::int32_t bottom = kStripHeight + gridHeight;
    PlacePane(titleButton_, 0, 0, RowHeaderWidth(), kStripHeight);
    PlacePane(columnHeader_, RowHeaderWidth(), 0, gridWidth, kStripHeight);
    PlacePane(sortRowsButton_, right, 0, kRowFooterWidth, kStripHeight);
    PlacePane(rowHeader_, 0, kStripHeight, RowHeaderWidth(), gridHeight);
    PlacePane(data_, RowHeaderWidth(), kStripHeight, gridWidth, gridHeight);
    // Each footer's scroll pane frames it one pixel outside, so the footer lines up with the
    // grid's rows or columns and its bar spans exactly the grid's extent.
    PlacePane(rowFooterScroll_, right - 1, kStripHeight - 1, footerWidth + 2, gridHeight + 2);
    PlacePane(rowFooter_, 1, 1, kRowFooterWidth, gridHeight);
    PlacePane(columnWidthButton_, 0, bottom, kPositionColumnWidth, kStripHeight);
    PlacePane(sortColumnsButton_, kPositionColumnWidth, bottom, referenceColumnWidth_, kStripHeight);
    PlacePane(columnFooterScroll_, RowHeaderWidth() - 1, bottom - 1, gridWidth + 2, kStripHeight + kBarWidth + 2);
    PlacePane(columnFooter_, 1, 1, gridWidth, kStripHeight);
    PlacePane(corner_, right, bottom, kRowFooterWidth, kStripHeight);
    PlacePane(message_, RowHeaderWidth(), kStripHeight, gridWidth, 3 * kStripHeight);
    messageText_->FitToEnclosureFrame(true, true);
    // A bar with nothing to scroll would stand as an empty frame beside or under the footers.
    ShowBarWhen(columnFooterScroll_->GetHorizontalBar(), columns > roomWidth);
    ShowBarWhen(rowFooterScroll_->GetVerticalBar(), adapter_.GetPositionCount() > 0 && rows > roomHeight);
    CalibrateScrollBars();
}

void VarianceTableBase::ShowBarWhen(CScrollBar* bar, bool needed)
{
    if (!bar || bar->IsVisible() == needed)
        return;
    needed ? bar->Show() : bar->Hide();
}

void VarianceTableBase::CalibrateScrollBars()
{
    for (CScrollPane* scroller : {rowFooterScroll_, columnFooterScroll_}) {
        scroller->Calibrate();
        scroller->UpdateThumbs();
    }
}

void VarianceTableBase::DoMouseWheel(long amount)
{
    if (amount != 0 && rowFooterScroll_->IsVisible())
        rowFooterScroll_->DoVerticalPart(amount > 0 ? kControlUpButtonPart : kControlDownButtonPart);
}

std::int32_t VarianceTableBase::RowHeaderWidth() const
{
    return kPositionColumnWidth + referenceColumnWidth_;
}

bool VarianceTableBase::IsShowingMessage() const
{
    return message_->IsVisible();
}

void VarianceTableBase::UpdateEmptyState()
{
    if (!setUp_)
        return;
    const bool hasPositions = adapter_.GetPositionCount() > 0;
    for (CPane* pane : {static_cast<CPane*>(rowHeader_), static_cast<CPane*>(data_), static_cast<CPane*>(rowFooterScroll_)})
        hasPositions ? pane->Show() : pane->Hide();
    hasPositions ? message_->Hide() : message_->Show();
    Relayout();
}

void VarianceTableBase::DataChanged()
{
    if (setUp_) {
        // The widths are the samples', not the places': while they come back one by one the
        // others still stand at the old places and must not be copied over the samples' own.
        restoringWidths_ = true;
        static_cast<CVarianceHeader*>(columnHeader_)->RestoreColumnWidths();
        restoringWidths_ = false;
        KeepColumnWidthsInAdapter();
    }
    UpdateEmptyState();
    RestoreSelection();
}

void VarianceTableBase::RestoreSelection()
{
    if (!setUp_ || adapter_.GetPositionCount() == 0 || adapter_.GetSequenceCount() == 0)
        return;
    restoring_ = true;
    const std::int32_t cell = adapter_.GetCurrentCell();
    const std::int32_t row = CellRow(cell), column = CellColumn(cell);
    const std::vector<std::int32_t> rows = adapter_.selectedPositions();
    const std::vector<std::int32_t> columns = adapter_.selectedSequences();
    if (row >= 0 && row < adapter_.GetPositionCount() && column >= 0 && column < adapter_.GetSequenceCount()) {
        data_->SelectCell(Cell{SInt16(row), SInt16(column)}, false, false);
        data_->ScrollToSelection();
    } else if (!rows.empty() || !columns.empty()) {
        data_->DeselectAll(false);
        for (std::int32_t selected : rows)
            data_->SelectRow(selected, true);
        if (rows.empty())
            for (std::int32_t selected : columns)
                data_->SelectColumn(selected, true);
    } else if (!data_->HasSelection()) {
        // Several cells that the grid kept through the reload stay: a review takes the first.
        data_->SelectCell(Cell{0, 0}, false, false);
    }
    restoring_ = false;
    data_->InvalidateFrame();
}

void VarianceTableBase::ColumnWidthChanged()
{
    if (restoringWidths_)
        return;
    KeepColumnWidthsInAdapter();
    Relayout();
}

// The reports cut sample names to the widths the columns have on screen, so the adapter keeps them;
// the column header keeps each column's width mode there, which the population report heads its
// groups by.
void VarianceTableBase::KeepColumnWidthsInAdapter()
{
    for (std::int32_t column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit; ++column)
        adapter_.SetColumnWidth(column, columnHeader_->GetColumnWidth(column));
}

void VarianceTableBase::Relayout()
{
    if (!setUp_)
        return;
    LayoutSubPanes();
    InvalidateFrame();
}

void VarianceTableBase::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
    if (setUp_)
        LayoutSubPanes();
    InvalidateFrame();
}

void VarianceTableBase::Draw(const Rect* area)
{
    CPane::Draw(area);
}

void VarianceTableBase::HandleCommand(long command)
{
    switch (command) {
    case cmdSortRowsByCountAscending:
        sortRowsButton_->SetClickCommand(cmdSortRowsByCountDescending);
        adapter_.SortPositionsByCount(false);
        return;
    case cmdSortRowsByCountDescending:
        sortRowsButton_->SetClickCommand(cmdSortRowsByCountAscending);
        adapter_.SortPositionsByCount(true);
        return;
    case cmdSortColumnsByCountAscending:
        sortColumnsButton_->SetClickCommand(cmdSortColumnsByCountDescending);
        adapter_.SortSequencesByCount(false);
        return;
    case cmdSortColumnsByCountDescending:
        sortColumnsButton_->SetClickCommand(cmdSortColumnsByCountAscending);
        adapter_.SortSequencesByCount(true);
        return;
    case cmdCycleColumnWidths:
        columnHeader_->ToggleAllColumnWidths();
        Relayout();
        return;
    case cmdSortRowsByPositionAscending:
        titleButton_->SetClickCommand(cmdSortRowsByPositionDescending);
        adapter_.SortPositionsByPosition(false);
        return;
    case cmdSortRowsByPositionDescending:
        titleButton_->SetClickCommand(cmdSortRowsByPositionAscending);
        adapter_.SortPositionsByPosition(true);
        return;
    default:
        CPane::HandleCommand(command);
    }
}

bool VarianceTableBase::BecomeTarget(bool become)
{
    if (become && data_)
        return data_->BecomeTarget(true);
    return CPane::BecomeTarget(become);
}

void VarianceTableBase::HandleClick(Point, EventModifiers modifiers, UInt32)
{
    // A control-click is the context menu's.
    if (!(modifiers & controlKey))
        ClearSelection();
}

std::vector<std::int32_t> VarianceTableBase::GetSelectedSequenceIndices()
{
    std::vector<std::int32_t> columns;
    for (long column = 0; column < data_->GetColumnCount(); ++column)
        if (data_->IsColumnSelected(column))
            columns.push_back(std::int32_t(column));
    return columns;
}

std::vector<std::int32_t> VarianceTableBase::GetSelectedPositionIndices()
{
    std::vector<std::int32_t> rows;
    for (long row = 0; row < data_->GetRowCount(); ++row)
        if (data_->IsRowSelected(row))
            rows.push_back(std::int32_t(row));
    return rows;
}

bool VarianceTableBase::AnySequenceSelected()
{
    return data_->IsAnyColumnSelected();
}

bool VarianceTableBase::AnyPositionSelected()
{
    return data_->IsAnyRowSelected();
}

void VarianceTableBase::SyncSelectionToAdapter()
{
    std::vector<std::int32_t> rows = GetSelectedPositionIndices();
    std::vector<std::int32_t> columns = GetSelectedSequenceIndices();
    adapter_.SetSelectedPositions({});
    adapter_.SetSelectedSequences({});
    if (!rows.empty())
        adapter_.SetSelectedPositions(std::move(rows));
    else
        adapter_.SetSelectedSequences(std::move(columns));
}

void VarianceTableBase::SelectAllSequences()
{
    for (long column = 0; column < data_->GetColumnCount(); ++column)
        data_->SelectColumn(column, column > 0);
}

void VarianceTableBase::ClearSelection()
{
    data_->DeselectAll(true);
    data_->InvalidateFrame();
}

std::int32_t VarianceTableBase::GetPreferredWidth(std::int32_t minimum)
{
    std::int32_t width = RowHeaderWidth() + kRowFooterWidth + kBarWidth;
    const std::int32_t column = data_->GetColumnCount() > 0 ? data_->GetColumnWidth(0) : 0;
    if (column <= 0)
        return width;
    do
        width += column;
    while (width < minimum);
    return width;
}
