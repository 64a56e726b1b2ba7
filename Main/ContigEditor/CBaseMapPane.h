// CBaseMapPane: the base map under the consensus row of the contig editor's bases view, four text
// lines with one character per contig column, scrolled with the consensus row. It shows where the
// consensus columns disagree, the fragments' features, and translations of the consensus and of
// the reference sequence. Clicks in it are ignored.
//
// The map's mode picks the four lines: 0 the agreement marks, the features, a blank line and the
// reference's translation; 1 to 3 the same with the consensus translated in forward frame 1 to 3
// on the third line; 4 the three forward frames over the reference's translation; 5 as 1 to 3 but
// with the consensus translated where the reference's own frame puts its codons. Mode 5 and the
// reference translation exist only while the contig has a reference sequence.
//
// CBaseMapSwitch stands beside the map, under the vertical scroll bar: its upper button steps the
// mode (11059) and shows the mode's label, the lower ("R") shows or hides the reference's
// translation (9983) and is dimmed without a reference sequence.
//
// The translations follow the amino-acid naming preference: one letter over a codon's middle base,
// or a three-letter name over its three bases. The features line draws each feature in its colour.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class CAgentPane;

class CBaseMapPane : public CScrollingCells {
public:
    // While printing, the page layout's position counts cells from the first row and column.
    void ScrollTo(const LongPoint* position, bool redraw) override;
    static constexpr long kCommandNextMode = 11059;
    static constexpr long kCommandToggleReference = 9983;
    // What each line shows: the consensus in forward frame 1 to 3, the agreement marks, the
    // features, the reference's own translation, the consensus in the reference's frame, nothing.
    enum LineKind : int { kFrame1 = 1, kFrame2, kFrame3, kAgreement, kFeatures, kReference, kReferenceFrame, kBlank };
    static constexpr char kBullet = '\xA5';

    using CScrollingCells::CScrollingCells;
    ~CBaseMapPane() override;

    // One row of cells over the contig's columns, mode and reference frame 0.
    void InitBaseMapPane(CPersistentAlignment* contig);
    // The reference frame follows the preference "LiveRefSeqTranslation": frame 1 when it is on
    // and the frame was off, 0 when it is off; 0 without a reference sequence.
    void InitReferenceFrame(bool liveReference);

    // 6 and above become 0, so does 5 without a reference sequence.
    void SetMode(std::int16_t mode, bool redraw);
    void NextMode() { SetMode(std::int16_t(mode_ + 1), true); }
    std::int16_t GetMode() const { return mode_; }
    // 4 and above become 0, so does any frame without a reference sequence.
    void SetReferenceFrame(std::int16_t frame, bool redraw);
    void NextReferenceFrame() { SetReferenceFrame(std::int16_t(referenceFrame_ + 1), true); }
    std::int16_t GetReferenceFrame() const { return referenceFrame_; }
    // Mode 5 left without a reference sequence becomes 0; true when the mode changed.
    bool DropLostReferenceMode();
    bool HasReference() const;
    void SetSeparator(bool on) { separator_ = on; }

    // The label of a mode: a bullet, '1', '2', '3', 'A', 'r'; a blank beyond.
    static char ModeLabel(std::int16_t mode);
    // The line kinds of a mode, top to bottom.
    static std::array<int, 4> LinesOfMode(std::int16_t mode);
    // The characters of one line kind for `count` columns from `first` (columns before column 0
    // and past the contig stay blank). With `colours`, each column's colour index (the program's
    // colours; kTextColour for the text colour).
    static constexpr std::int8_t kTextColour = -1;
    static std::string LineText(CPersistentAlignment& contig, int kind, std::int32_t first, std::int32_t count,
                                std::int16_t referenceFrame, bool showFeatures, std::vector<std::int8_t>* colours = nullptr);

    void HandleClick(Point, EventModifiers, UInt32) override {}
    void RedrawCell(const LongPoint& cell) override;
    void RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2) override;
    void DrawCell(const LongPoint& cell, const Rect& rect) override;
    void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area) override;

    // Run after a drawing dropped mode 5 (the document updates its menus and the switch).
    void SetModeDroppedAction(std::function<void()> action) { modeDropped_ = std::move(action); }

private:
    bool separator_ = false;
    std::int16_t mode_ = 0;
    std::int16_t referenceFrame_ = 0;
    HXCounted<CPersistentAlignment> contig_;
    std::function<void()> modeDropped_;
};

// A view with a fixed help tag.
template <class View>
class ToolTipView : public View {
public:
    explicit ToolTipView(std::string helpTag) : helpTag_(std::move(helpTag)) {}
    std::string GetHelpText(Point) override { return helpTag_; }

private:
    std::string helpTag_;
};

// The reference button's help tag tells what a click will do.
class RefSeqToggleButton : public CButton {
public:
    std::string GetHelpText(Point) override;
};

class CBaseMapSwitch : public CPane {
public:
    static constexpr std::int16_t kButtonTemplate = 2739;
    static constexpr std::int16_t kModeTexts = 2090;

    CBaseMapSwitch() = default;
    void InitBaseMapSwitch(CView* enclosure, CBureaucrat* supervisor, CBaseMapPane* map, CAgentPane* agent, SInt16 width,
                           SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // The mode button shows the mode's label, the status line the mode's text; the reference
    // button works only while the contig has a reference sequence.
    void Update();
    void SetSeparatorHeight(SInt16 height) { separatorHeight_ = height; }
    CButton* GetModeButton() const { return modeButton_; }
    CButton* GetReferenceButton() const { return referenceButton_; }
    bool IsReferenceButtonEnabled() const { return referenceEnabled_; }
    void Draw(const Rect* area) override;

private:
    SInt16 separatorHeight_ = 0;
    ToolTipView<CButton>* modeButton_ = nullptr;
    RefSeqToggleButton* referenceButton_ = nullptr;
    CBaseMapPane* map_ = nullptr;
    CAgentPane* agent_ = nullptr;
    bool referenceEnabled_ = false;
};
