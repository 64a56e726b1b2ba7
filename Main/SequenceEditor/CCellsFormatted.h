// CCellsFormatted: a cell grid that lays a sequence out like text on a page: bases in fixed-size
// character cells, in groups, between a left and a right margin column, in a display mode (one
// strand, both strands, translation in one or all frames), with a line spacing, a letter case and
// a font. It keeps the page geometry of its document's printable area and fits its margins into it
// again whenever the page changes (page set-up, print options, an activation with another page).
//
// Settings start from the preference record's text format (CellTextFormat); the setters only
// store, and the caller calls Reformat once it has changed what it wanted. Margins are columns of
// the grid; their pixel offsets are kept beside them for the ruler's measure.
// Not supported: a font that exists only at some sizes (every installed family counts at every
// size).
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <string>

class CCellsRulerPane;
class CPrintableDocument;

// The preference record's text format for formatted cells, and where new cells take it from: the
// preference manager's record when there is one, the record's factory values otherwise.
struct CellTextFormat {
    std::int16_t lineSpacing = 1;
    std::int16_t groupSize = 10;
    std::int16_t upperCase = 1;
    std::int16_t basesPerLine = 40;
    std::int16_t fontSize = 12;
    std::string fontName;
    std::int16_t displayMode = 0;
};
CellTextFormat CurrentCellTextFormat();

class CCellsFormatted : public CScrollingCells {
public:
    enum DisplayMode : std::int16_t { kSingleStrand = 0, kDoubleStrand = 1, kFrame1 = 2, kFrame2 = 3, kFrame3 = 4, kAllFrames = 5 };
    enum : std::uint16_t { kUpperCaseFlag = 0x0001, kHideMarginMarkers = 0x0002, kAllFramesAllowed = 0x0004 };
    static constexpr std::int16_t kMinimumLeftMargin = 8, kDefaultLeftMargin = 10, kInitialTextStyle = 33;
    static constexpr long cmdPageSetup = 8, cmdPrintOptions = 1025;

    // Takes the settings from the format given (CurrentCellTextFormat() by default) and lays the
    // cells out on the document's printable area.
    CCellsFormatted(CView* enclosure, CBureaucrat* supervisor, CPrintableDocument* document, SInt16 width, SInt16 height,
                    std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing,
                    const CellTextFormat& format = CurrentCellTextFormat(), std::uint16_t formatFlags = 0);

    // Height: ascent + descent + leading of the plain font; width: "m" in bold.
    virtual void ComputeCellSize();
    // Fits the columns and the margins into the document's printable area; without a document
    // the margins stay where they are.
    virtual void LayoutToPage();
    virtual void Relayout() { LayoutToPage(); }
    // Subclasses rebuild their lines here.
    virtual void Reformat() {}
    virtual void SetDisplayMode(std::int16_t mode) { displayMode_ = mode; }
    virtual void SetUpperCase(std::int16_t on);
    virtual void SetLineSpacing(std::int16_t spacing) { lineSpacing_ = spacing; }
    virtual void SetGroupSize(std::int16_t bases) { groupSize_ = bases; }
    virtual void SetLeftMargin(std::int16_t column);
    virtual void SetRightMargin(std::int16_t column);
    virtual void FitRightMarginToFrame();
    virtual void SetTextStyle(std::int16_t style) { textStyle_ = style; }

    // Stores font and size only when either differs.
    void SetCellFont(SInt16 fontNumber, SInt16 fontSize) override;
    void SetCellWidth(SInt16 width) override;
    void SetCellHeight(SInt16 height) override;
    void HandleCommand(long command) override;
    void Activate() override;

    CPrintableDocument* GetDocument() const { return document_; }
    void SetRulerPane(CCellsRulerPane* ruler) { ruler_ = ruler; }
    CCellsRulerPane* GetRulerPane() const { return ruler_; }
    std::int16_t GetDisplayMode() const { return displayMode_; }
    std::int16_t GetGroupSize() const { return groupSize_; }
    std::int16_t GetLineSpacing() const { return lineSpacing_; }
    std::int16_t GetLeftMargin() const { return leftMargin_; }
    std::int16_t GetRightMargin() const { return rightMargin_; }
    std::int16_t GetMinimumLeftMargin() const { return minimumLeftMargin_; }
    std::int16_t GetLeftMarginOffset() const { return leftMarginOffset_; }
    std::int16_t GetRightMarginOffset() const { return rightMarginOffset_; }
    std::int16_t GetTextStyle() const { return textStyle_; }
    std::int16_t GetLinesPerPage() const { return linesPerPage_; }
    std::int16_t GetColumnsPerLine() const { return columnsPerLine_; }
    const Rect& GetPageRect() const { return pageRect_; }
    bool IsUpperCase() const { return (formatFlags_ & kUpperCaseFlag) != 0; }
    bool AllowsAllFrames() const { return (formatFlags_ & kAllFramesAllowed) != 0; }
    bool HidesMarginMarkers() const { return (formatFlags_ & kHideMarginMarkers) != 0; }
    std::uint16_t GetFormatFlags() const { return formatFlags_; }
    SInt16 GetFontNumber() const { return fontNumber_; }
    SInt16 GetFontSize() const { return fontSize_; }
    std::int32_t GetCellBoundsLeft() const { return cellBounds_.left; }
    SInt16 GetCellWidthPixels() const { return cellWidth_; }
    SInt16 GetCellHeightPixels() const { return cellHeight_; }
    // The margin offsets again from the margin columns and the cell width given (the ruler's
    // measure lines its cells up with ours).
    void RecomputeMarginOffsets(SInt16 cellWidth);

protected:
    // The metrics of the cells' font and size in plain, and the width of "m" in bold; the port's
    // text settings stay as they were. False without a port.
    bool MeasureFont(FontInfo* plain, SInt16* boldWidth);
    // The document's printable area; without a document, the pane's own width and height.
    Rect PrintableArea() const;
    std::int32_t FirstColumn() const { return cellBounds_.left; }

    CPrintableDocument* document_;
    CCellsRulerPane* ruler_ = nullptr;
    std::int16_t linesPerPage_ = 1, columnsPerLine_ = 1;
    Rect pageRect_{0, 0, 0, 0};
    std::int16_t displayMode_ = 0, groupSize_ = 10, lineSpacing_ = 0;
    std::int16_t minimumLeftMargin_ = kMinimumLeftMargin, leftMargin_ = 0, rightMargin_ = 0;
    std::int16_t textStyle_ = kInitialTextStyle;
    std::int16_t leftMarginOffset_ = 0, rightMarginOffset_ = 0;
    std::uint16_t formatFlags_ = 0;
};
