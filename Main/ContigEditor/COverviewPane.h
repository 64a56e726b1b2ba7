// COverviewPane: a whole contig at a glance, one of the contig editor's views. Each fragment is a
// row with its name over an arrow for its strand and extent, scaled so that the contig's columns
// fill the pane's width; under the rows a strip coloured by how many fragments of each strand
// cover each pixel column, with the first and last position under it. The stretch of the contig
// that the editor's base rows show is framed. Clicks select fragments (Shift extends, Command
// adds or removes, a double click opens the fragment's editor); a Command-drag moves the
// selected fragments up, down and sideways as one undoable fragment drag, with a feedback line in
// the pane's top band; dragging the frame scrolls the base rows there.
//
// Under the strip, the first and last positions, regular position ticks and labels where the
// coverage changes, none crowding another.
//
// The overview is exported as a text picture of its rows (ExportText); its options are chosen in
// a dialog of their own (RunOptionsDialog), its rows sorted from another (RunSortDialog).
//
// The frame of the editor's visible stretch moves (COverviewAnimation).
//
// The options are the application's: every overview starts from the preference record's word and
// a change goes back into it.
//
// While the show-features switch is on, each fragment's shown features are boxes on its arrow, and
// the contig's features lie in rows of their own under the strip (a feature over several ranges
// with a line joining them); the pane remembers where it painted each for its help tags.
//
// Under everything else, the legend (option 0x10) says what the strip's colours and the arrows
// mean (for a single sequence, its arrow and the reading-frame marks); the reading-frame band
// (option 0x20) under the strip shows the three forward frames' start and stop codons and open
// reading frames, drawn by the reading-frame map that the chromatogram displays install
// (InstallOverviewReadingFrameDrawer); without it the band's rows stand empty. Option-clicks show
// and hide both.
//
// A click in a frame's row of the band selects the open reading frame there (Shift: joined to the
// selection).
//
// Printed, the overview lays itself out for the page rather than the window (the rows fit the page
// under fit-to-window, else run down to 20000 pixels) and leaves out what only the screen needs: the
// thick rows and highlighted names of the selection and the frame of the visible stretch. A
// drawing error on the screen is reported once; while printing it goes to the print command.
//
// While the show-motifs switch is on and the motif manager holds a pattern, every occurrence of a
// motif in a row's bases is a bar of the motif's colour over the row's arrow.
#pragma once

#include "Main/Framework/CChore.h"
#include "Main/Framework/CDialog.h"
#include "Main/FileFormats/Formats/FeatureRows.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Reports/PrintLayout.h"
#include "Platform/DateTimeUtils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBaseList;
class CCheckBox;
class CRadioControl;
class COverviewPane;

// The overview's moving frame: every 15 ticks, until stopped (the editor stops it when it prints),
// the pane steps the frame's pattern on. It runs as an idle chore of the application.
class COverviewAnimation : public CChore {
public:
    static constexpr UInt32 kInterval = 15;
    explicit COverviewAnimation(COverviewPane& pane) : pane_(pane) {}
    void Perform(long* maxSleep) override;
    void Stop() { stopped_ = true; }
    // Steps again, the next step a whole interval from now.
    void Resume()
    {
        stopped_ = false;
        last_ = TickCount();
    }
    bool IsStopped() const { return stopped_; }

private:
    COverviewPane& pane_;
    bool stopped_ = false;
    UInt32 last_ = 0;
};
class CConcensusDoc;
class CContigSelection;
class CPersistentAlignment;

// Draws the reading-frame map of the item into the area, positions mapped over the extent, rows
// outside `update` skipped, the three rows drawn written to `rows`.
using OverviewReadingFrameDrawer = void (*)(CPersistentAlignment& item, const Rect& area, const LongRect& extent,
                                            const Rect* update, std::array<Rect, 3>* rows);
// Null removes it; answers the one installed before.
OverviewReadingFrameDrawer InstallOverviewReadingFrameDrawer(OverviewReadingFrameDrawer drawer);

class COverviewPane : public CPanorama, public CPageRegionPane {
public:
    enum : std::uint16_t {
        kShowNames = 0x2,
        kShowLabels = 0x4,
        kLabelsInColumn = 0x8,
        kShowLegend = 0x10,
        kShowReadingFrames = 0x20,
        kFitToWindow = 0x40,
        kShowPositions = 0x80,
        kCoverageLabels = 0x100,
        kRegularTicks = 0x200,
        kCondensedLabels = 0x400,
    };
    // Names, legend, fit to the window and coverage-change labels: what an uninitialised
    // preference word gives.
    static constexpr std::uint16_t kDefaultOptions = kShowNames | kShowLegend | kFitToWindow | kCoverageLabels;
    // The band at the top of the frame that holds the drag's feedback line.
    static constexpr SInt16 kFeedbackBandHeight = 12;
    static constexpr SInt16 kMoveCursor = 256, kFrameCursor = 270;

    COverviewPane() = default;
    ~COverviewPane() override;

    // Fits the pane to its enclosure and takes the contig (counted). The selection and the
    // editor's base rows (the linked pane) may be null: the pane then only shows the contig.
    void InitOverviewPane(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                          CPersistentAlignment* contig, CBaseList* linkedPane);
    void ForgetContig();
    CPersistentAlignment* GetContig() const { return contig_; }

    // The layout follows the contig's rows and the pane's size; run before every drawing change.
    void ComputeLayout();
    void ResetAndRedraw();
    void InvalidateFrame() override;
    // After the fragment selection changed.
    void RedrawFragments();
    void ResizeFrame(const Rect* delta) override;

    void Draw(const Rect* area) override;
    // Printing through a print layout set: the size laid out for the page, and a page's part drawn
    // laid out for it.
    void GetPageExtent(const Rect& page, std::int32_t* width, std::int32_t* height) override;
    void DrawPageRegion(const Rect& page, std::int32_t h, std::int32_t v) override;
    // Printing as a document's main pane (the sequence window): the page strips and each page laid
    // out for the printer's page.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer) override;
    // Back to the window's layout.
    void FinishPrinting() override;
    // The page rectangle the layout follows while printing (empty otherwise).
    const Rect& GetPrintPageRect() const { return pageRect_; }
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    // Control-Option keys flip one display option each; false for other keys.
    bool HandleOptionKey(char character, std::uint8_t keyCode, EventRecord* event);
    void ToggleReadingFrames();
    std::uint16_t GetOptions() const { return options_; }
    // Changes the options and keeps them in the preference record.
    void SetOptions(std::uint16_t options);
    // The preference word and the options: option 0x2 << k sits at bit 30 - k; bit 31 marks a
    // word that holds options, and a word without it gives the default options.
    static std::uint16_t OptionsFromWord(std::uint32_t word);
    static std::uint32_t WordFromOptions(std::uint16_t options);
    static constexpr std::uint32_t kWordSet = 0x80000000u;

    // The fragment drawn at the point (drawing coordinates), or null.
    CPersistentAlignment* FindFragmentAt(Point point);
    void SelectFragment(CPersistentAlignment* fragment, EventModifiers modifiers);
    void SelectFragmentAt(Point point, EventModifiers modifiers);

    // What the fragment drag asks of the pane. The drag from one point to another as rows and
    // bases moved; the outline of every selected fragment (the dragged one first) added to the
    // region; the number of selected fragments with the name and first column of the leftmost.
    void ConvertDrag(Point from, Point to, std::int32_t* rowsMoved, std::int32_t* basesMoved) const;
    void BuildDragOutline(RgnHandle region, CPersistentAlignment* dragged);
    std::int32_t GetDragInfo(std::string* name, std::int32_t* firstColumn) const;
    // The pane's frame in drawing coordinates; its top kFeedbackBandHeight pixels hold the line.
    Rect GetDrawingFrame();

    // The rows' area, the coverage strip and the visible-window frame of the last layout and draw.
    const Rect& GetFragmentArea() const { return fragmentArea_; }
    const Rect& GetCoverageStrip() const { return coverageStrip_; }
    const Rect& GetVisibleFrame() const { return visibleFrame_; }
    // The reading-frame band (empty at the rows' bottom without option 0x20), its three rows as the
    // last draw left them, and the legend's place (its size whether shown or not).
    const Rect& GetReadingFrameBand() const { return readingFrameBand_; }
    const std::array<Rect, 3>& GetReadingFrameRows() const { return readingFrameRows_; }
    const Rect& GetLegend() const { return legend_; }
    // The legend's size at the origin: the contig's (coverage colours and arrows) or, without
    // fragments, the single sequence's.
    static Rect LegendBounds(bool contig);
    // The open reading frame of the frame (1 to 3) around a position of the item: from the last
    // start codon or the base after the last stop codon before it (0 without either) to the first
    // stop codon after it (its last base, or the base after it in a fragment) below the initial
    // end, else to the initial end.
    static std::pair<std::int32_t, std::int32_t> OpenReadingFrameAround(CPersistentAlignment& item, std::int32_t frame,
                                                                        std::int32_t position, std::int32_t initialEnd);
    SInt16 GetRowHeight() const { return rowHeight_; }
    // The step between regular position ticks: the length over the area's width counted in
    // 72-pixel units (144 with coverage-change labels), rounded up to 25, 50, or down to a
    // multiple of 50, 100, 1000 or 10000; 0 when the area is narrower than one unit.
    static std::int32_t RegularTickStep(std::int32_t length, std::int32_t areaWidth, bool coverageLabels);
    // The labels the last draw put under the strip, in drawing order (those left out for lack of
    // room are not listed).
    struct RulerLabel {
        SInt16 x;
        std::string text;
    };
    const std::vector<RulerLabel>& GetRulerLabels() const { return rulerLabels_; }

    // The show-features switch of the preference record (on without a preference manager).
    static bool ShowsFeatures();
    static bool ShowsMotifs();
    // The contig's feature rows, laid out once until ResetAndRedraw.
    const FeatureRows& GetFeatureRows();
    // The band of the feature rows (empty while none are shown) and, after a draw, what was
    // painted for each feature: its name, its ranges as text and the rectangles.
    const Rect& GetFeatureBand() const { return featureBand_; }
    struct FeatureHelp {
        std::string name, rangeText;
        std::vector<Rect> rects;
    };
    const std::vector<FeatureHelp>& GetFeatureHelp() const { return featureHelp_; }
    // The help tag over a feature of the band, "name  ranges" (the first feature drawn there);
    // empty elsewhere, which shows no tag.
    std::string GetHelpText(Point drawingPoint) override;
    // The colour of a feature's colour index (1: black through the grey pattern).
    static SInt16 FeatureColor(std::uint8_t index);

    // The overview as text: a heading naming the contig and the project, then two lines a row:
    // its label (name and positions as the options show them) centred over a bar of 79
    // characters, the row's span mapped onto columns 1 to 78, '+' at its start and '>' or '<' at
    // the end it points to; lines end with CR. Positions are written counted from the start
    // offset, without a position 0.
    std::string BuildExportText(const std::string& projectName, std::int32_t startOffset = 0);
    static std::string ExportPositionText(std::int32_t position, std::int32_t startOffset);
    // Asks for a file ("Overview of " and the contig's name) and writes the text into it; false
    // when the user cancelled. Write failures raise CException.
    bool ExportText(const std::string& projectName);
    // Export (19006) writes the text of the contig's project, failures reported; 10004, 15020 and
    // 15049 run the options dialog.
    void HandleCommand(long command) override;
    void EnableCommands() override;
    static constexpr long cmdExportOverview = 19006;
    // The editor's option commands reach the overview while it is the current view.
    static constexpr long cmdOverviewOptions = 10004, cmdOverviewOptionsToo = 15020, cmdOverviewOptionsThird = 15049;
    // The options dialog; false when it was cancelled or could not be made.
    bool RunOptionsDialog();
    // The frame's pattern one step on (phases 1, 3, 5, 7, then 1 again) and the frame drawn with
    // it; nothing while the pane is not shown.
    void AnimateFrame();
    SInt16 GetAnimationPhase() const { return animationPhase_; }
    // The animation, made for a contig editor's overview (one with a selection) when it starts.
    COverviewAnimation* GetAnimation() const { return animation_.get(); }
    // The sort dialog, then the rows sorted; false when it was cancelled or could not be made.
    bool RunSortDialog();
    // Kinds 1 to 7: modification date then name, name, place then length, selected reads first,
    // length then name, forward strand first, the assembly naming rule's part.
    void SortRows(std::int32_t kind);
    static constexpr long cmdSortRows = 11130;
    // Whether the pane works for a contig editor's selection (the sequence editor's has none).
    bool HasSelection() const { return selection_ != nullptr; }
    // The row's rectangle: its columns across, from 3 pixels above the arrow to 7 below.
    Rect RowRect(std::int32_t row) const;
    // The pixel column of a contig column, and back (rounding down).
    SInt16 ColumnToPixel(std::int32_t column) const;
    std::int32_t PixelToColumn(SInt16 x) const;

private:
    // The layout for the page when given, else for the window.
    void ComputeLayoutFor(const Rect* page);
    void DrawContents(const Rect* area);
    std::int32_t CountRows() const;
    // The row's fragment and its columns; the contig itself stands for its one row when it has
    // no children.
    CPersistentAlignment* RowItem(std::int32_t row) const;
    bool RowColumns(std::int32_t row, std::int32_t* first, std::int32_t* last) const;
    std::int32_t ColumnCount() const;
    void DrawFragments(const Rect& area);
    void DrawFragmentRow(std::int32_t row, const Rect& rect, bool selected);
    void DrawCoverage(const Rect& area);
    void DrawFragmentFeatures(CPersistentAlignment& item, const Rect& rect, bool thick, const Rect& area);
    void DrawFragmentMotifs(CPersistentAlignment& item, const Rect& rect, bool thick, const Rect& area);
    void DrawFeatureRows(const Rect& area);
    void DrawReadingFrames(const Rect& area);
    void DrawLegend(const Rect& area);
    void SelectOpenReadingFrameAt(Point point, EventModifiers modifiers);
    // A label under the strip at x (alignment -1 right, 0 left, 1 centred); without text, the
    // position under x, rounded and moved onto the nearest fragment end. Not drawn when it would
    // come within `margin` of a label already there; its pixels are marked either way.
    void DrawRulerLabel(SInt16 x, const std::string* text, int alignment, std::vector<std::uint8_t>& occupied, SInt16 margin);
    void DrawRuler(const std::vector<std::uint8_t>& coverage);
    void DrawVisibleFrame();
    Rect ComputeVisibleFrame();
    bool IsSelected(CPersistentAlignment* fragment) const;
    void DragFragments(CPersistentAlignment* fragment, Point start, EventModifiers modifiers, bool wasSelected);
    void DragVisibleFrame(Point start, EventModifiers modifiers);

    CPersistentAlignment* contig_ = nullptr;      // counted
    CPersistentAlignment* lastClicked_ = nullptr; // counted
    CContigSelection* selection_ = nullptr;
    CConcensusDoc* document_ = nullptr; // the supervisor, when it is a contig editor
    CBaseList* linkedPane_ = nullptr;
    std::uint16_t options_ = kDefaultOptions;
    SInt16 rowHeight_ = 17;
    SInt16 labelFontSize_ = 10;
    SInt16 fontNumber_ = 4; // the platform has no font 3: the application font
    Rect fragmentArea_{};
    Rect coverageStrip_{};
    Rect labelBand_{};
    Rect visibleFrame_{};
    Rect featureBand_{};
    Rect readingFrameBand_{};
    std::array<Rect, 3> readingFrameRows_{};
    Rect legend_{};
    Rect lastDrawArea_{};
    std::unique_ptr<FeatureRows> featureRows_;
    std::vector<FeatureHelp> featureHelp_;
    std::vector<RulerLabel> rulerLabels_;
    SInt16 animationPhase_ = 1;
    std::unique_ptr<COverviewAnimation> animation_;
    Rect pageRect_{};
    bool drawErrorReported_ = false;
};

inline constexpr SInt16 kOverviewOptionsDialogID = 3105;

// The overview's options dialog: boxes 3 to 12 for the options, each box sending 31050 + its item.
// The box for the left label column is offered only while a box for names, label texts or
// positions is checked; without a selection the three boxes for the labels under the strip are
// not shown. OK gives the pane the boxes' options, the left label column dropped without names or
// positions.
class COverviewOptionsDialog : public CDialogDirector {
public:
    static constexpr long kFirstBoxCommand = 31050;
    static constexpr SInt16 kFirstBox = 3, kLastBox = 12, kLabelColumnBox = 9;
    static std::uint16_t OptionOfBox(SInt16 item);
    COverviewOptionsDialog(CDirectorOwner* supervisor, COverviewPane& pane);
    CCheckBox* GetBox(SInt16 item) const;
    void HandleCommand(long command) override;

private:
    void followLabelBoxes();
    COverviewPane& pane_;
    CCheckBox* boxes_[10] = {};
};

inline constexpr SInt16 kOverviewSortDialogID = 3100;

// The sort dialog: buttons 3 to 9 for the sort kinds 1 to 7, each sending 31000 + its item; the
// choice is remembered for the program's run (5 at first). OK sorts the pane's rows.
class COverviewSortDialog : public CDialogDirector {
public:
    static constexpr long kFirstButtonCommand = 31000;
    static constexpr SInt16 kFirstButton = 3, kLastButton = 9;
    static SInt16& RememberedItem();
    COverviewSortDialog(CDirectorOwner* supervisor, COverviewPane& pane);
    CRadioControl* GetButton(SInt16 item) const;
    SInt16 GetChosenItem() const;
    void HandleCommand(long command) override;

private:
    void choose(SInt16 item);
    COverviewPane& pane_;
    CRadioControl* buttons_[7] = {};
};
