// The ruler over a formatted cell pane: a 26-pixel tool strip with small icon buttons for the
// display mode, the translation frame, the bases per group, the line spacing and the letter case,
// a font pop-up of Monaco and Courier sizes, and along its bottom a measure in inches or
// centimetres across the printable page width, with the left and right margin markers that the
// user drags. Every change goes straight into the cell pane, which is then reformatted.
//
// The font menu and its table, and the two marker shapes, are made once per process and kept
// until it ends. The button icons are 'SICN' 7501 (items 1 to 13) and 7502 (frames 1 to 4, and 5
// while pressed); a missing list raises CException from DrawSmallIcon.
#pragma once

#include "Main/UIExtensions/CScrollingCells.h"
#include "Main/UIExtensions/ToolPanes.h"

#include <cstdint>
#include <string>
#include <vector>

class CCellsFormatted;
class CCellsRulerArea;
class CEnhancedPopupMenu;
class CMeasureArea;

class CCellsRulerPane : public CToolPane {
public:
    static constexpr SInt16 kHeight = 26;
    static constexpr long cmdShowRuler = 10031;

    CCellsRulerPane() = default;
    // The strip's command target, once attached, is the cell pane. Without a corner pane the strip
    // is only as high as the ruler, for a window that places its cells below it itself.
    void InitRulerPane(CView* enclosure, CBureaucrat* supervisor, CCellsFormatted* cells, bool hasCornerPane = true);
    CToolArea* MakeContentArea(SInt16 height, bool drawsHeader) override;

    CCellsRulerArea* GetRulerArea() const { return area_; }
    CMeasureArea* GetMeasureArea() const { return measure_; }
    bool IsShown() override;
    // Redraws the measure (the cell pane's margins moved).
    void InvalidateMeasure();

private:
    CCellsFormatted* cells_ = nullptr;
    CCellsRulerArea* area_ = nullptr;
    CMeasureArea* measure_ = nullptr;
};

class CCellsRulerArea : public CToolArea {
public:
    static constexpr SInt16 kButtonIcons = 7501, kFrameIcons = 7502, kFontMenu = 500;
    static constexpr SInt16 kMeasureHeight = 12;
    static constexpr long cmdFirstTextStyle = 1030, cmdLastTextStyle = 1037;
    enum Button : int {
        kSingleStrand, kDoubleStrand, kProtein, kTranslationFrame, kGroups3, kGroups5, kGroups10, kGroups20, kNoGroups,
        kSingleSpaced, kDoubleSpaced, kTripleSpaced, kLowerCase, kUpperCase, kButtonCount
    };
    struct ButtonPlace {
        SInt16 left, right, icon;
        const char* help;
    };
    // The buttons left to right; the frame button's icon is the frame icon of list 7502.
    static const ButtonPlace kButtons[kButtonCount];

    CCellsRulerArea() = default;
    // Sets the cell pane single spaced, then builds the measure, the font menu (once) and the pop-up.
    void InitRulerArea(CToolPane* toolPane, CBureaucrat* supervisor, CCellsFormatted* cells, SInt16 height);

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    std::string GetHelpText(Point drawingPoint) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    // Checks the item of menu 500 that is the cell pane's font and size (the last one that is).
    void UpdateFontMenu();
    void InvalidateSpacingButtons();
    void RefreshStrandButtons();
    // Width wanted: past the right margin's pixel offset and the pop-up, 2 pixels each.
    SInt16 GetSizeConstraint() const;

    CMeasureArea* GetMeasure() const { return measure_; }
    CEnhancedPopupMenu* GetFontPopup() const { return popup_; }
    std::int16_t GetFrameIcon() const { return frameIcon_; }
    // The button under a point, -1 for none (only v 3 to 12 answers).
    static int ButtonAt(Point point);
    static Rect HighlightRect(int button);

    // The font table: per item of menu 500, the point size in the high 16 bits and the font
    // number in the low 16 bits, 0 for the separator.
    static const std::vector<std::int32_t>& FontTable();
    static MenuHandle FontMenu();

private:
    void SyncFrameIcon();
    bool IsCurrent(int button) const;
    void InvalidateButtons(int first, int last);
    void DrawButtonIcon(int button, SInt16 icon);

    CCellsFormatted* cells_ = nullptr;
    CMeasureArea* measure_ = nullptr;
    CEnhancedPopupMenu* popup_ = nullptr;
    std::int16_t frameIcon_ = 1;
    bool drawn_ = false;
};

class CMeasureArea : public CScrollingCells {
public:
    static constexpr std::int32_t kLastColumn = 4000;
    static constexpr int kMaximumUnits = 26;

    CMeasureArea(CCellsRulerArea* rulerArea, CBureaucrat* supervisor, CCellsFormatted* cells, SInt16 height);

    void Activate() override;
    void SetCellWidth(SInt16 width) override;
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // The measure's own drawing; update is in frame coordinates.
    void DrawCells(const Rect& update);

    // The system's measurement setting: metric from the locale unless a test set it.
    static bool UsesCentimetres();
    static void SetCentimetresForTesting(int metric); // 1 metric, 0 inches, -1 the locale
    SInt16 GetPageWidth() const { return pageWidth_; }
    // The x of a margin marker's cell (frame coordinates).
    SInt16 LeftMarkerX() const;
    SInt16 RightMarkerX() const;
    // A marker dragged to x is dropped at the column there (clamped as a drag is).
    void DropLeftMarker(SInt16 x);
    void DropRightMarker(SInt16 x);

private:
    void DrawMarker(bool left, SInt16 x);

    CCellsFormatted* cells_;
    SInt16 pageWidth_ = 0;
};
