// CEdna: the sequence text pane of the sequence editor: the item's kept bases as letters laid out
// as formatted cells (CCellsFormatted: bases per line, groups, line spacing, case and font from
// the preferences and the window's ruler), each line's first base number in the left margin, with
// the item's selection (its selected range, end exclusive) shown inverted (framed while its
// window is behind another), or a caret when it is empty; the caret blinks while the pane has the
// keys, and shows steadily again after every selection change and key. Under the bases a row may
// show the complementary strand or a translation in one or all three forward frames, as the
// display mode says. While it lives it is the item's text pane in the window link.
//
// Editing: typed base letters, Backspace and Delete go through the item's typing task (one burst
// of keys is one Undo step; a held key acts again with each repeat, as the editing base says);
// Cut, Copy, Paste, Clear and the insertion of gaps are undoable commands
// (SequenceEditCommands.h); Select All and the arrow keys move the selection. A click
// puts the caret at the nearest base boundary, a drag selects. A pane that goes takes its own
// Undo step with it, since that step edits through the pane. Tab inserts a gap before the
// selection (Option-Tab after it), Option-Backspace deletes forward; a protected (reference)
// sequence asks before each edit but the removal of gaps. Control-click shows the caret's or the
// selection's context menu.
//
// Bases per line: the columns between the margins, whole groups of them, 3 to 200 (the
// preference's bases per line when the margins leave more room). Columns are numbered from 1; a
// line's first base stands in the left margin column.
//
// Exports: the translation in the shown reading frame (of the selection when it holds more than
// two bases, else of the whole item) to a text file (9976) or to the clipboard (9975), after the
// protein dialog; the selected bases to a sequence file in the export format of the file format
// settings (9978). The contig editors' timers rest meanwhile.
//
// Under the bases of a read with confidences, while "ConfidenceHistogram" is on, a line of grey
// bars shows each base's confidence, the bases standing one line lower. With features shown and no
// other display mode, a fragment with a feature marked for the feature line gets a second text
// line: the complementary bases of those features (as RNA for the hybrid style) and the amino
// acids of its coding features (the translation style) under their codons' first bases, the
// first feature by position winning where two meet. Features named "cds[1]", "cds[2]"... that
// neither overlap nor touch are one coding sequence read across them; once two of them conflict,
// each of that name is translated by itself.
//
// The enzyme chosen in the window's cut map has its sites boxed in blue over the bases, a box
// running on across a group's blank column (SetHighlightedEnzyme).
//
// The bases carry the colours of the ambiguity set (colour bases), of shown features and of the
// motif manager's matches; edited bases stand bold on magenta and ambiguous ones are underlined as
// the project's display modes say (ComputeRunAttributes). With the coding-sequence label switch
// on, the feature line's margin numbers each row's first amino acid (CodingMarginLabel).
//
// Sound feedback: while reading while typing is on (command 2075 of the editing base,
// C1ChrEdLin), each base typed is played as its sound ("UNKNOWN" for N, "GAP" for a gap, else its
// upper-case letter), each gap Tab inserts as "GAP", and each base Backspace removes as
// "backspace", Delete and Option-Backspace as "delete".
//
// Bases the highlighter of "HighlighterSettings" takes are painted in its colour, over the
// confidence colours or under them as its settings say.
//
// The feature list's own label of a row (its place in the first complement or hybrid feature)
// stands in the feature line's margin while the feature-line tag switches ask for it. Every
// printed page's worth of rows ends with a dashed page-break mark on the screen. On paper each row
// is one drawing group (its letters and each text line groups within it), with no marks, no
// caret or selection and nothing erased.
//
// Every shown feature marked as a protein translation is translated: the feature record carries
// no switch that excludes a feature from translation, and nothing lets a person set one.
#pragma once

#include "Main/ContigModel/CTypingTask.h"
#include "Main/SequenceEditor/C1ChrEdLin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCodonContainer;

class CAmbiguityMgr;
class CDataToUIInterface;
class CMoleculeDoc;
struct HeaderDisplayModes;
class CRestEnzMgr;
class CPersistentAlignment;

class CEdna : public C1ChrEdLin, public CEditorPane {
public:
    static constexpr std::int16_t kPresetLeftMargin = 6, kMaximumBasesPerLine = 200, kMinimumBasesPerLine = 3;
    static constexpr SInt16 kMarginNumberSize = 9;
    // The font of the base numbers and margin labels: Courier, Times, New York or Geneva, the
    // first the system has, else the application font.
    static SInt16 MarginFont();

    // The column of a base in its line: index + index / group (no group term for group 0).
    static std::int32_t BaseToColumn(std::int32_t index, std::int32_t group);
    // The insertion index of a column in a line of n bases: a group's blank column counts as the
    // base after it; columns before the first base give 0, past the last n.
    static std::int32_t ColumnToBase(std::int32_t column, std::int32_t n, std::int32_t group);
    static constexpr long cmdInsertGapsBefore = 15106;
    static constexpr long cmdInsertGapsAfter = 15107;
    // The display commands: no translation, frame 1, 2 or 3, all three frames, the other strand.
    // Each but the first turns its own mode on, or off again when it is the one shown.
    static constexpr long cmdNoTranslation = 11301, cmdTranslateFrame1 = 11302, cmdTranslateFrame2 = 11303,
                          cmdTranslateFrame3 = 11304, cmdTranslateThreeFrames = 11305, cmdComplementaryStrand = 11310;
    // Gathers the selection's gaps at its left (15138) or right (15139) end, one Undo step.
    static constexpr long cmdCollectGapsLeft = 15138, cmdCollectGapsRight = 15139;
    // The exports. The pair is numbered as the project window numbers it (9975 copies, 9976 writes
    // a file): the one menu bar names both items for every window, so an editor that swapped them
    // would copy when the user chose Export Translation.
    static constexpr long cmdExportTranslation = 9976, cmdCopyTranslation = 9975, cmdExportSelection = 9978;
    // Help (10099) over the bases: the sequence editor's page of the help book.
    static constexpr long cmdHelp = 10099;
    static constexpr const char* kHelpTopic = "x_sequence_editor";
    void ExportTranslation(long command);
    void ExportSelection();
    // Reference Sequence (11180): the edited item's reference mark turned over (the model asks
    // before another reference of its contig gives up the mark); checked while it is set.
    static constexpr long cmdToggleReference = 11180;
    // The feature style's switch that keeps a translation feature untranslated (bit 6, which the
    // feature editor turns over and the style setter keeps).
    static constexpr std::uint8_t kExcludedFromTranslation = 0x40;
    // The circular genome size dialog for a reference sequence (11183).
    static constexpr long cmdCircularGenomeSize = 11183;
    // 'STR#' 4003 entry 7: the context of a failed reference change.
    static constexpr std::int16_t kReferenceFailureList = 4003, kReferenceFailureIndex = 7;
    // A read-only pane (a read of a contig, whose bases its contig's editor changes): keys that
    // would edit flash the header's lock (command 3792 to the window) and explain with alert 131
    // ('STR#' 200 entry 3); the edit commands are off.
    static constexpr long cmdFlashLock = 3792;
    static constexpr short kReadOnlyAlert = 131;
    static constexpr std::int16_t kReadOnlyList = 200, kReadOnlyIndex = 3;
    // The clipboard flavour of a protein translation: Paste is off while the clipboard holds one.
    static constexpr ResType kProteinFlavor = FOUR_CHAR_CODE("PROT");
    // Control-click menus: at the caret, and on a selection.
    static constexpr short kCaretMenu = 5005, kSelectionMenu = 5006;
    // 'STR#' 4101 entry 4: the question before a protected sequence's bases change.
    static constexpr std::int16_t kReferenceQuestionList = 4101, kReferenceQuestionIndex = 4;
    static constexpr std::uint8_t kHelpKeyCode = 114;

    // The pane's frame is width by height at (0, top).
    CEdna(CView* enclosure, CBureaucrat* supervisor, CMoleculeDoc* document, CPersistentAlignment& item, CDataToUIInterface& windows,
          SInt16 width = 480, SInt16 height = 300, std::int32_t top = 0);
    ~CEdna() override;

    // Re-reads the letters and redraws.
    void UpdateEdnaDoc();
    // Selects bases [start, end), clamped to the bases.
    void SelectRange(std::int32_t start, std::int32_t end) override;
    void RedrawFrom(std::int32_t index) override;
    // The bases per line again from the margins, then everything drawn again.
    void Reformat() override;
    // The text line height from the font; a cell of the grid is one row of lines.
    void ComputeCellSize() override;
    // Rows only; the view is invalidated rather than its pixels moved.
    void Scroll(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw) override;
    // The grid's rows for the bases as they are now, and the scroll bar with them.
    void UpdateRows();
    // The window's zoom asks how much wider and taller the pane would like to be: wide enough for a
    // whole line up to the right end of its text (but not narrower than the window's row of
    // buttons), tall enough for every row and two more, each at most 30000 pixels. It always has
    // an ideal size.
    bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv) override;
    // The lines as long as the Format Ruler page's bases per line again (as a new window has them),
    // after they were fitted to the pane's width.
    void UsePreferredLineLength();
    void DoMouseWheel(long delta) override;
    // Scrolls the fewest rows that bring the row into view.
    void RevealRow(std::int32_t row);
    std::int32_t GetFirstVisibleRow() const { return firstVisible_.v; }
    void SetUpperCase(std::int16_t on) override;
    // Shows the bases in another display mode (the stored format): the rows are laid out again,
    // the row that was at the top stays in view and the ruler's strand buttons follow.
    void SwitchDisplayMode(std::int16_t mode);
    // The display command whose mode is shown (11301 when none is).
    long DisplayModeCommand() const;
    // Whether an edit may go ahead: a reference sequence changes only when the user agrees, asked
    // each time. A key that only removes gaps (Backspace, Delete, Option-Backspace over gaps) does
    // not ask.
    bool ConfirmReferenceEdit(char key = 0, EventModifiers modifiers = 0);
    // Revert to Experimental Data (10090): for an item with original data that is neither a read
    // inside a contig nor the view of another item's experimental data.
    bool MayRevert() const;
    // Recomputes the bases per line from the margin columns and the group size.
    void ComputeBasesPerLine();
    std::int16_t GetBasesPerLine() const { return basesPerLine_; }
    // Text lines of one row: the bases, a second line in the strand and translation modes (three
    // in all frames), and spacing - 1 empty ones.
    std::int32_t TextLinesPerRow() const;
    std::int32_t RowHeight() const;
    // The confidence histogram's line over each row's bases, or 0.
    SInt16 HistogramHeight() const { return histogram_ ? lineHeight_ : 0; }
    bool ShowsFeatureLine() const { return featureLine_; }
    // The feature line's letters for the bases [first, first + count): one character per base,
    // blank where no feature shows anything.
    std::string FeatureLineText(std::int32_t first, std::int32_t count) const;

    // A coding sequence: its segments [first, last] of kept bases, read in order as one.
    using CodingSegments = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct NamedSegments {
        std::string name;
        CodingSegments segments;
    };
    // The coding sequences of translated features in position order: a name ending in "[n]" joins
    // the features of its base name while their ranges neither overlap nor share an end; on the
    // first conflict every one of them, and each later one of that name, stands alone.
    static std::vector<CodingSegments> JoinCodingSequences(const std::vector<NamedSegments>& features);

    // The margin label of the feature line for the bases [first, last] of a row: for the first
    // coding sequence (in the order JoinCodingSequences gives them) that has a codon starting in
    // the row, "(n)" with the number of the row's first amino acid that is not three gaps, ">1>"
    // when the row holds the sequence's start after its first base, "(...)" when the row holds
    // only gap codons or lies between two segments of a sequence; empty when no coding sequence
    // gives one. Drawn in the margin while the coding-sequence label switch is on.
    // With the start of the feature whose label the feature list gave the row (-1 for none): a
    // feature starting before a coding sequence keeps the margin (empty label).
    std::string CodingMarginLabel(std::int32_t first, std::int32_t last, std::int32_t featureLabelStart = -1) const;

    // Where the pages of a print break: every RowsPerPrintedPage rows (the document's page height
    // in whole rows; 0 without a document), the screen marks the row's bottom with a dashed 2-pixel
    // line ('PAT#' 1000 entry 1). Printed pages carry no marks. Enzyme boxes are dotted ('PAT#' 700
    // entry 1).
    std::int32_t RowsPerPrintedPage() const;
    static constexpr SInt16 kPageBreakPatterns = 1000, kEnzymeBoxPatterns = 700;

    // Boxes the sites of the enzyme over the bases: its recognition site (IUPAC codes, looked up
    // in the table) is matched in the bases; an unknown name, an empty one or a site of 16 or more
    // bases switches the boxes off.
    void SetHighlightedEnzyme(const std::string& name, const CRestEnzMgr& enzymes);
    const std::string& GetHighlightedEnzyme() const { return enzymeName_; }
    // Which of the bases [first, first + count) lie in a site of the highlighted enzyme.
    std::vector<bool> BoxedBases(std::int32_t first, std::int32_t count) const;

    // The attributes the bases [first, first + count) are drawn with, one byte per base (a range
    // past the bases is cut to them). Styles: the low three bits a colour (1 also bold), 0x08 a
    // lower-case letter, 0x80 underlined; colours are colour indexes (0 black ... 7 yellow).
    // Bases take the ambiguity set's colours while colour bases is on, then the shown features'
    // and the motif manager's styles, whose colours win; edited bases are bold magenta (and lower
    // case) and ambiguous ones underlined as the project's display modes say. Motifs are matched
    // in a window of kBaseMotifContext bases either side, so that a match cut by a line end still
    // marks both of its parts.
    struct RunAttributes {
        std::vector<std::uint8_t> styles, colours;
    };
    RunAttributes ComputeRunAttributes(std::int32_t first, std::int32_t count) const;
    // The legacy preference record's switch of the coding-sequence labels of the feature line
    // (colour bases and motifs are LegacyOffset::showOptionA and B).
    static constexpr std::size_t kCodingLabelSwitchOffset = 1316;
    // With kOwnOptions among the pane's flags, its own bits decide in place of the preferences and
    // the project: ambiguity underlining, colour bases, edited-base marking, features, motifs.
    static constexpr std::uint16_t kOwnOptions = 0x20, kOwnAmbiguityUnderline = 0x40, kOwnColourBases = 0x80,
                                   kOwnEditedMarks = 0x100, kOwnFeatures = 0x200, kOwnMotifs = 0x400;
    // The project's display modes (ambiguity underlining A, edited-base marking B) as the
    // application reads them from the open project's header; without a reader, the application's
    // defaults for new projects.
    using ProjectModesReader = HeaderDisplayModes (*)();
    static void SetProjectModesReader(ProjectModesReader reader);
    // The ambiguity set whose colours colour bases paints: the application answers the open
    // project's; without a reader, or when it answers none, the default set (CAmbiguityMgr::Instance).
    using ColourSetReader = const CAmbiguityMgr* (*)();
    static void SetColourSetReader(ColourSetReader reader);

    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    // Blinks the caret every kCaretBlinkTicks while the selection is empty; asks to be called
    // again by the next blink.
    void Idle(long* maxSleep) override;
    static constexpr UInt32 kCaretBlinkTicks = 32;
    // The arrows move the caret by a base or a line (by 3 with Option or Control, 9 with both; a
    // selection collapses to its start or end first); with Shift they extend the selection. At the
    // sequence's ends they beep. Home, End, Page Up and Page Down only scroll.
    void MoveSelectionByKey(std::uint8_t arrow, EventModifiers modifiers);
    void ExtendSelectionByKey(std::uint8_t arrow, EventModifiers modifiers);
    static constexpr std::uint8_t kHomeKeyCode = 115, kPageUpKeyCode = 116, kEndKeyCode = 119, kPageDownKeyCode = 121;

    // The base boundary nearest to a point of the pane's drawing (0 to the length).
    std::int32_t IndexAtPoint(Point drawingPoint) const;
    // The editing base's one line, wrapped: row = index / bases per line, column = the left margin
    // + the base's column in its line.
    LongPoint BaseToCell(std::int32_t index) const override;
    std::int32_t CellToBase(const LongPoint& cell, bool flag = false) const override;
    // The rows for the bases (UpdateRows); a cell is one row high.
    void UpdateBounds() override { UpdateRows(); }
    void UpdateCellSize() override { UpdateRows(); }
    // The buffer holds the visible rows' bases (and one row more for a row cut by the bottom).
    void ComputeVisibleLength() override;
    // The styles of the visible bases (ComputeRunAttributes), their colours beside them.
    void UpdateAttributeBuffer(bool force) override;
    void InvertSelection(std::int32_t start, std::int32_t end) override;
    // Framed: each selected line's letters outlined.
    void ChangeSelectionHilite(std::int32_t start, std::int32_t end, SelectionHilite from, SelectionHilite to) override;
    // The drawing rectangle of the letter at an index (its line and column).
    Rect LetterRect(std::int32_t index) const;

    const std::string& GetLetters() const;
    std::int32_t GetSelectionStart() const;
    std::int32_t GetSelectionEnd() const;
    CPersistentAlignment& GetItem() const { return *item_; }
    CMoleculeDoc* GetMoleculeDoc() const { return document_; }
    std::uint16_t GetPaneFlags() const { return paneFlags_; }
    void SetPaneFlag(std::uint16_t bit, bool on) { paneFlags_ = std::uint16_t(on ? paneFlags_ | bit : paneFlags_ & ~bit); }

    // CEditorPane
    CPersistentAlignment& GetItem() override { return *item_; }
    void TakeFocus() override;
    void ShowInsertionPoint(std::int32_t index) override { SelectRange(index, index); }
    void UpdateDocument() override { UpdateEdnaDoc(); }
    const void* GetDocument() const override;

protected:
    // C1ChrEdLin
    std::int32_t SelectedStart() const override { return GetSelectionStart(); }
    std::int32_t SelectedEnd() const override { return GetSelectionEnd(); }
    std::int32_t ItemLength() const override { return Length(); }
    void SetSelection(std::int32_t start, std::int32_t end) override { SelectRange(start, end); }
    void ScrollToSelection() override;
    bool BaseCellRect(std::int32_t index, Rect* rect) const override;
    void DrawCells(const Rect* area) override;

private:
    // With sound feedback on, plays the named sound to its end.
    static void PlayFeedback(const std::string& name);
    // Hands a prepared task up the chain as the one Undo step and remembers it as this pane's.
    void PostTask(CTask* task);
    void TypeKey(std::uint8_t key, std::uint8_t code);
    std::int32_t CharacterWidth() const;
    // The lines' letter rectangles of the bases [start, end).
    std::vector<Rect> SelectionBands(std::int32_t start, std::int32_t end) const;
    // The attributes of a row, from the buffer when it holds them.
    RunAttributes BufferedRunAttributes(std::int32_t first, std::int32_t count) const;
    std::vector<std::uint8_t> colours_;
    std::int32_t Length() const;
    // The letters of the whole item, decoded again after a change (drawing reads only its rows).
    void Decode() const;
    // The translation rows' codons of one drawing of the bases [sliceStart, sliceEnd), one
    // container for each frame shown (first frame first), each over the item itself, which it
    // holds while the rows are drawn. None without an item or a translation mode.
    std::vector<CCodonContainer> FrameCodons(std::int32_t sliceStart, std::int32_t sliceEnd) const;
    // The other strand or the translation under one line; codes hold the bases from sliceStart,
    // frames the codons of the shown frames.
    void DrawRowExtras(const std::vector<std::uint8_t>& codes, const std::vector<CCodonContainer>& frames,
                       std::int32_t sliceStart, std::int32_t first, std::int32_t count, SInt16 baseline);

    // The histogram and the feature line, recounted with the rows.
    void RecountLines();
    void DrawHistogram(std::int32_t first, std::int32_t count, SInt16 rowTop);
    bool histogram_ = false;
    bool featureLine_ = false;
    void DrawEnzymeBoxes(std::int32_t first, std::int32_t count);
    void DrawPageBreakMark(std::int32_t row, const Rect& area);
    // The item's translated features joined into coding sequences.
    std::vector<CodingSegments> CodingSequences() const;
    void DrawMarginLabel(const std::string& label, SInt16 baseline);
    std::string enzymeName_;
    std::vector<std::uint8_t> enzymeSite_;

    CMoleculeDoc* document_;
    CDataToUIInterface* windows_;
    // The letters, decoded when next needed after the item changed: a key typed into a long
    // sequence changes the item several times before the pane draws once.
    mutable std::string letters_;
    mutable bool lettersStale_ = true;
    std::int16_t basesPerLine_ = 40;
    // The right margin that gives a line the preference's bases per line.
    void SetPreferredRightMargin();
    std::int16_t preferredBasesPerLine_ = 40;
    std::uint16_t paneFlags_ = 0;
    CTask* lastTask_ = nullptr;
    // The caret drawn, its blink started again.
    void ShowCaretSteadily();
};
