// CSummaryPane: the summary view of a contig window. The whole contig laid out as fixed-width text,
// block after block: each block covers the same run of contig positions (the bases per line) and
// holds a row for each fragment that overlaps it, optional translation rows, a ruler row, the
// comparison target's row (the consensus, or the contig's reference) with its translation or
// complement, and a row marking the flagged consensus bases. Rows are grouped into pages of as many
// rows as the pane shows at once; on screen a "Page #" row closes each page. The same rows are
// printed through the layout set BuildSummaryPrintLayout makes and written to a text file
// (carriage-return line ends) by the export.
//
// The rows are built once into a table of small records (block, row kind, extra) and only read by
// drawing, printing and export; a layout pass that changes nothing the rows depend on keeps them.
//
// The window reaches it with: InitSummaryPane once, SetDisplayMode (0 one strand, 1 with the
// complementary strand, 2-4 the translation in frame 1-3, 5 all three frames), ShowSummaryOptions,
// ExportSummary, ToggleRuler, GoToSelection, UpdateComparisonTarget (when the view is shown) and
// RebuildTranslations (after a genetic code or refresh command), ToggleOption (Control-Option keys).
//
// The bases take the display settings the other base views take: the ambiguity set's colours, the
// item's features and the motif library's matches (each switched in the preference record), the
// project's flagged-base and ambiguity modes (read through the reader the application installs),
// and the positions the translated variance table marked.
//
// Not supported: the picture comments that framed rows in printed pictures.
#pragma once

#include "Main/ContigEditor/SummaryViewHook.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/SequenceEditor/CCellsFormatted.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCodonDisplayAdapter;
class MotifDefinitionRecord;
class CContigSelection;
class CPrintLayoutSet;
class Path;

class CSummaryPane : public CCellsFormatted, public SummaryView {
public:
    // Row kinds; a positive code is the 1-based child index of a fragment.
    enum RowCode : std::int16_t {
        kBlankRow = 0,
        kFillerRow = -1,
        kTargetRow = -2,
        kRulerRow = -3,
        kPageRow = -4,
        kNoMemoryRow = -5,
        kNarrowMarginsRow = -6,
        kMarkRow = -7,
        kComplementRow = -8,
        kFrame1Row = -9,
        kFrame2Row = -10,
        kFrame3Row = -11,
    };
    struct Row {
        std::int32_t block = 0;
        std::int16_t code = 0;
        // Fragment rows: 0 bases, 1-3 the translation in that frame, 4 the complementary strand.
        std::int16_t extra = 0;
    };
    struct Options {
        bool icons = true;
        bool fragments = true;
        bool target = true;
        bool marks = true;
        bool markDashes = false;
        bool fragmentTranslations = false;
        bool baseDashes = false;
        bool aminoDashes = false;
        bool targetTranslations = true;
    };
    // The options' word of the preference record: bit 31 says it was ever written, bits 30 to 22
    // hold the options in the order above.
    static constexpr std::uint32_t kDefaultOptionWord = 0x78400000;
    static Options OptionsFromWord(std::uint32_t word);
    static std::uint32_t WordFromOptions(const Options& options);
    // The record's sequence display word; the word after it is the overview's.
    static constexpr std::size_t kOptionWordOffset = 1948;

    static constexpr std::int16_t kOptionsDialog = 4200, kContextMenu = 5007;
    static constexpr long cmdSummaryHelp = 10099;
    static constexpr const char* kHelpTopic = "x_sr_summary_report";
    static constexpr const char* kNoMemoryText = "\xA5\xA5\xA5\xA5 NOT ENOUGH MEMORY AVAILABLE TO FINISH REPORT \xA5\xA5\xA5\xA5\xA5";
    static constexpr const char* kNarrowMarginsText = "\xA5\xA5\xA5\xA5 MARGINS ARE TOO NARROW FOR REPORT \xA5\xA5\xA5\xA5\xA5";

    // What the bases are drawn with besides their letters: the preference record's switches for
    // base colours (the ambiguity set's) and features, the motif library to mark (the manager's,
    // when its switch is on and it has a pattern; not owned), and the project's modes A (1: the
    // ambiguous and singly flagged bases emphasised) and B (the flagged bases: 0 highlighted, 1 not,
    // 2 highlighted in the opposite case).
    struct DisplaySettings {
        bool baseColours = false;
        bool features = false;
        const MotifDefinitionRecord* motifs = nullptr;
        std::int16_t ambiguityMode = 0;
        std::int16_t flaggedMode = 0;
        // Display > Alternative Base Drawing: coloured bases on cells of their colours.
        bool colouredBackgrounds = false;
    };
    static constexpr std::size_t kBaseColourSwitchOffset = 1360, kMotifSwitchOffset = 1361;
    // The project's display modes; without a reader (no application) both are 0.
    using ProjectModesReader = HeaderDisplayModes (*)();
    static void SetProjectModesReader(ProjectModesReader reader);
    static DisplaySettings CurrentDisplaySettings();

    // One block's columns of an item's bases (group blanks included), ready to draw: the letters
    // with their case, and per column the colour index, the emphasis (0x80, drawn underlined) and
    // the background highlight (1 flagged, 8 marked by the translated table).
    struct BaseColumns {
        std::string letters;
        std::vector<std::uint8_t> colours, attributes, highlights;
    };
    BaseColumns ReadBaseColumns(CPersistentAlignment* item, std::int32_t block, bool complement,
                                const DisplaySettings& settings);

    // The window's zoom: both directions may grow to the whole table (at most 30000 pixels each).
    bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv) override;

    // How many bases fit a line of `available` columns with a blank after every `group` bases
    // (0: no blanks); the second answer is the count of blanks the line is measured with.
    static void FitBasesPerLine(std::int32_t available, std::int32_t group, std::int16_t* bases,
                                std::int16_t* separators);

    CSummaryPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                 std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    ~CSummaryPane() override;

    // Binds the contig (counted) and listens to it; the selection is the window's and not owned
    // (null: nothing is highlighted and GoToSelection does nothing). Reads the options and the
    // comparison preference, then lays the rows out.
    void InitSummaryPane(CContigSelection* selection, CPersistentAlignment& contig);

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // Return and Enter without Control go to the selection; Control-Option keys toggle options.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    void Activate() override;
    void Deactivate() override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;
    bool PrintsByWholeCells() const override { return true; }
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void SetCellFont(SInt16 fontNumber, SInt16 fontSize) override;
    void SetDisplayMode(std::int16_t mode) override;
    void SetGroupSize(std::int16_t bases) override;
    void Reformat() override { Rebuild(); }

    // Draws row `row` on screen, or appends its export form to `out` when it is given.
    void DrawRow(std::int32_t row, std::string* out = nullptr);
    void GoToSelection() override;
    void Layout();
    void Rebuild();
    // The name column ends before the column given.
    void SetNameColumnWidth(std::int16_t firstBaseColumn);
    // Dialog 4200; true when it was applied.
    bool ShowSummaryOptions() override;
    // A key code with Control and Option held; true when it toggled something.
    bool ToggleOption(std::uint8_t keyCode) override;
    void UpdateComparisonTarget() override;
    void RebuildTranslations() override;
    void BuildRows();
    // The block holding the contig position: the cell of the position in the block's target row
    // (or its first row without one) and the block's first and last rows; false with (0, 0)
    // when no row holds it.
    bool FindRowForPosition(std::int32_t position, LongPoint* cell, std::int32_t* firstRow, std::int32_t* lastRow);
    // Asks for a file ("Summary of " and the contig's name) and writes the export there; 0 when
    // written or cancelled, else the error code, which was reported.
    std::int32_t ExportSummary() override;
    // The export written to the path, replacing a file there only once the text is complete.
    std::int32_t ExportSummaryTo(const Path& path);
    // The whole export text.
    std::string SummaryText();
    // Shows or hides the ruler strip attached with SetRulerPane (the view's strip over the rows),
    // the rows taking its place or making room for it.
    void ToggleRuler() override;
    bool IsRulerShown() override;
    // A one-page layout over the whole content (kind 1, 200 x 200) printing this pane down pages.
    void BuildSummaryPrintLayout(CPrintLayoutSet& set) override;
    void LayOutForPage(std::int32_t width, std::int32_t height) override;
    CPane* GetSummaryPane() override { return this; }
    void SetSummaryMode(std::int16_t mode) override { SetDisplayMode(mode); }
    std::int16_t GetSummaryMode() override { return GetDisplayMode(); }
    void RefreshSummary() override { Rebuild(); }

    CPersistentAlignment* GetContig() const { return contig_.Get(); }
    CPersistentAlignment* GetTarget() const { return target_.Get(); }
    const Options& GetOptions() const { return options_; }
    void SetOptions(const Options& options);
    const std::vector<Row>& GetRows() const { return rows_; }
    // The next free row index; rows 1 .. count - 1 are shown.
    std::int32_t GetRowCount() const { return rowCount_; }
    std::int16_t GetBasesPerLine() const { return basesPerLine_; }
    std::int16_t GetSeparatorsPerLine() const { return separatorsPerLine_; }
    std::int16_t GetNameWidth() const { return nameWidth_; }
    std::int32_t GetRowsPerPage() const { return rowsPerPage_; }
    std::int16_t GetGapRows() const { return gapRows_; }
    void SetGapRows(std::int16_t rows) { gapRows_ = rows; }
    void SetKeepBlocksTogether(bool on) { keepTogether_ = on; }
    // How many times the rows were built (a layout that changes nothing keeps them).
    std::int32_t GetBuildCount() const { return buildCount_; }

private:
    struct LayoutCache {
        std::int16_t basesPerLine = -1;
        std::int32_t rowsFit = -1, columnsFit = -1;
        SInt16 cellWidth = -1, cellHeight = -1;
        std::int16_t gapRows = -1, mode = -1;
        Options options;
        bool valid = false;
    };

    void AddRow(std::int32_t block, std::int16_t code, std::int16_t extra);
    void ShowOnlyMessage(std::int16_t code);
    // Of the printed page while the rows are laid out for one, else of the frame.
    std::int32_t RowsThatFit() const;
    std::int32_t ColumnsThatFit() const;
    bool IsDrawable();
    std::int32_t OffsetOf(CPersistentAlignment* item) const;
    std::int32_t LengthOf(CPersistentAlignment* item) const;
    CPersistentAlignment* ItemOfRow(const Row& row);
    std::string MarkLetters(std::int32_t block, bool onScreen);
    std::string PositionLabel(CPersistentAlignment* item, std::int32_t block, bool asTarget);
    std::string ExportNameColumns(CPersistentAlignment* item, std::int32_t block, bool asTarget);
    const std::string* TranslationLine(CPersistentAlignment* item, std::int32_t frame, std::int32_t block) const;
    std::string WithSeparators(const std::string& columns, char separator) const;
    void DrawNameAndLabel(CPersistentAlignment* item, std::int32_t block, bool asTarget, SInt16 top, SInt16 baseline);
    void DrawTextAt(const std::string& text, SInt16 h, SInt16 v);
    void HighlightSelection(CPersistentAlignment* item, std::int32_t row, std::int32_t block, SInt16 top);
    // The window's base rows (the contig editor's), or null.
    CScrollingCells* EditorRows() const;
    void StoreVisibleRange();
    // Activated: to the block of the position the base rows show, unless it is in sight.
    void ShowEditorsPlace();
    void ScrollToTopRow(std::int32_t row);
    void Unsubscribe();

    HXCounted<CPersistentAlignment> contig_;
    HXCounted<CPersistentAlignment> target_;
    // The printed page the rows are laid out for (LayOutForPage); 0 x 0 on the screen.
    std::int32_t pageWidth_ = 0, pageHeight_ = 0;
    CContigSelection* selection_ = nullptr;
    std::vector<Row> rows_;
    std::int32_t rowCount_ = 1;
    std::int16_t nameWidth_ = 20;
    SInt16 descent_ = 2;
    std::int16_t basesPerLine_ = 40;
    std::int16_t separatorsPerLine_ = 0;
    std::int16_t gapRows_ = 2;
    std::int32_t rowsPerPage_ = 0;
    bool keepTogether_ = true;
    bool subscribed_ = false;
    bool gaveUp_ = false;
    Options options_;
    LayoutCache cache_;
    std::int32_t buildCount_ = 0;
    std::map<CPersistentAlignment*, std::unique_ptr<CCodonDisplayAdapter>> fragmentAdapters_;
    std::unique_ptr<CCodonDisplayAdapter> targetAdapters_[3];
};

// The contig window's summary view in the enclosure: the pane with its bars, size box and the
// ruler strip (hidden) over it, the bars moving the rows and the horizontal one the ruler's measure.
SummaryView* MakeContigSummaryView(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                                   CPersistentAlignment& contig);
// Lets the contig window make its summary view (SummaryViewHook.h); called once at start, with
// the reader of the open project's display modes.
void InstallContigSummaryView(CSummaryPane::ProjectModesReader reader = nullptr);
