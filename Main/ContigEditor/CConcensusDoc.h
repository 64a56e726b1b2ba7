// CConcensusDoc: the contig editor, one per open contig. It shows the contig's fragments as rows
// of base cells over the consensus row, both moved by one horizontal scroll bar, owns the
// contig's selection, follows the change notices of the contig and of each fragment, and runs the
// editor's commands. Only the contig's window link makes it (InstallContigEditorWindows), so a
// contig has at most one editor; closing it tells the contig (change code 5, 'KdKO') and keeps
// the window's place for the next opening.
//
// Between the rows and the consensus row runs the base-number ruler; the fragment names stand left
// of the rows, beyond a divider the user drags; the status line is at the bottom.
//
// Five views share the window, each a tool pane with its strip of buttons over its own panes: the
// bases (where a new editor opens; 11251), the overview (11250), the restriction map (11252,
// 15010), the summary (11253) and the coverage graph (11254, made by the chromatogram displays'
// maker when one is installed). All are built with the window; one is attached to it at a time and
// the others are kept detached. Each has its print layout set, the current view's being the
// document's.
//
// The sequence from the consensus (10200), the end trim by evidence (10310) and the variance
// tables (11162 to 11175, 11623, 11624) are the project's: the editor reaches them through its
// project link (ContigEditorProjectLink) and does nothing without one.
#pragma once

#include "Main/Documents/CAlignmentDocument.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CAgentPane;
class CBaseMapPane;
class CBaseMapSwitch;
class CBaseDisplayPane;
class CBaseList;
class CBaseNumPane;
class CHSplitPane;
class CNamesList;
class CConcensusBaseList;
class CConcensusScrollControl;
class CButtonGroupPane;
class CLayoutPrinting;
struct CPosition;
class COverviewPane;
class CPageLayout;
class CPrintLayoutSet;
class CScrollPane;
class CToolPane;
struct ButtonDescriptor;
class CPane;
class CView;
class CContigSelection;
class CScrollControl32;
class RestrictionMapView;
class SummaryView;

class CConcensusDoc : public CAlignmentDocument, public CCellDocument, public AminoAcidSearchTarget {
public:
    static constexpr long kCommandShowOverview = 11250;
    static constexpr long kCommandShowBases = 11251;
    static constexpr long kCommandShowMap = 11252, kCommandShowMapButton = 15010;
    static constexpr long kCommandShowSummary = 11253, kCommandShowCoverage = 11254;
    // The strip of the current view hidden, and shown again.
    static constexpr long kCommandHideToolStrip = 10030, kCommandShowToolStrip = 10031;
    // The views' buttons: hide the strip, overview, bases, summary, restriction map.
    static constexpr std::int16_t kHideStripButton = 5000, kOverviewButton = 5001, kBasesButton = 5002,
                                  kSummaryButton = 5008, kMapButton = 5010, kChromatogramsButton = 3023;
    static constexpr SInt16 kToolStripHeight = 30;
    // A picture of the current view on the clipboard.
    static constexpr long kCommandCopyPicture = 9970;
    enum class View { kBases, kOverview, kMap, kSummary, kCoverage };
    static constexpr long kCommandSelectAll = 10000, kCommandDeselect = 10001, kCommandDeselectAll = 11028;
    // What a typed base does: 11307 replaces, 11308 replaces and moves on, 11309 inserts.
    static constexpr long kCommandEditModeReplace = 11307, kCommandEditModeAdvance = 11308, kCommandEditModeInsert = 11309;
    // Gather the gaps of the selected bases at the range's left end (15138) or right end (15139).
    static constexpr long kCommandCollectGapsLeft = 15138, kCommandCollectGapsRight = 15139;
    // The project's Reverse Complement (15000) turns the contig shown round; the consensus is
    // computed again with a command of its own, since the menu item of 15000 says what it does.
    static constexpr long kCommandInvertRows = 10002, kCommandReverseComplement = 15000, kCommandRecomputeConsensus = 15004;
    // The translation over the base map: none (11301), frame 1 to 3 (11302 to 11304), three frames
    // (11305) and the reference's (11306); 11310 (the other strand) belongs to the text view.
    static constexpr long kCommandNoTranslation = 11301, kCommandReferenceTranslation = 11306, kCommandComplementaryStrand = 11310;
    // The next and previous searches: anything of interest (ambiguities, marked bases, the ends of
    // long gap runs, unconfirmed columns), conflicting consensus columns, edited bases, bases of low
    // confidence and weak columns. With Shift held a next command searches backwards.
    static constexpr long kCommandNextOfInterest = 15558, kCommandPreviousOfInterest = 15568;
    static constexpr long kCommandNextConflict = 15559, kCommandPreviousConflict = 15563, kCommandNextEdit = 15560,
                          kCommandPreviousEdit = 15564, kCommandNextLowConfidence = 15561,
                          kCommandPreviousLowConfidence = 15566, kCommandNextWeakColumn = 15562,
                          kCommandPreviousWeakColumn = 15570;
    // Alerts: nothing further on, nothing further back, no confidence thresholds set.
    static constexpr std::int16_t kNothingAfterAlert = 2011, kNothingBeforeAlert = 2012, kNoThresholdsAlert = 2910;
    static constexpr long kCommandReAlign = 11412;
    static constexpr long kCommandFindAminoAcid = 15651;
    static constexpr long kCommandRedrawConsensus = 11600;
    static constexpr long kCommandHelp = 10099;
    static constexpr long kCommandRefreshView = 11602;
    // 'acur' resource and interval (ticks) of the busy cursor while the gap optimisation runs.
    static constexpr std::int16_t kReAlignCursor = 600;
    static constexpr std::uint32_t kReAlignCursorInterval = 5;
    static constexpr std::uint32_t kClosedNoticeTag = 0x4B644B4F; // 'KdKO'

    explicit CConcensusDoc(CPersistentAlignment& contig);
    ~CConcensusDoc() override;

    // First step after construction: the editor font and the edit mode.
    void InitConcensusDoc(bool pageSetup);
    // Second step: repairs the contig's ends when its consensus reaches beyond its fragments,
    // builds the selection and the window, and listens to the contig and each fragment. The
    // window is shown only with `show` (the window link shows it itself). Throws, with everything
    // built so far deleted, when the window cannot be made.
    void AttachContig(CPersistentAlignment& contig, bool show);
    // Where the window goes (an empty rectangle: the platform's next place); before AttachContig.
    void SetPlacement(const Rect& frame) { placement_ = frame; }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void ReloadItem() override;
    // Control-Option keys go to the restriction map while its tab is shown.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // A held key in the bases view repeats on the rows (without the command key); elsewhere it
    // goes on up the chain.
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;

    // Selects the item's base at the index (a fragment's own position, or a contig column); the
    // rows reveal it.
    void SelectBase(CPersistentAlignment* item, std::int32_t index);
    void SelectBaseRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to);
    // What the trace plots of the contig's reads ask for: the bases selected in the same way, the
    // rows revealing them only while they are the view shown.
    void SelectBase(CPersistentAlignment& item, std::int32_t index) override { SelectBases(item, index, index); }
    void SelectBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last) override;
    void ClearSelection() override;
    void ScrollToSelection() override;
    void DeselectAll();
    // What the variance tables and the other windows show in the editor. GoToConsensusColumn: the
    // bases view with the one consensus column selected and in sight, the reference sequence's row
    // too when the contig has one. GoToColumnInItem: that column's base of the item (a fragment, or
    // the contig) when the item holds the column, else the consensus column. GoToPosition: the
    // contig's position (its numbering) as a column, then GoToColumnInItem.
    void GoToConsensusColumn(std::int32_t column);
    void GoToColumnInItem(std::int32_t column, CPersistentAlignment* item);
    void GoToPosition(const CPosition& position, CPersistentAlignment* item);
    CContigSelection* GetContigSelection() override { return selection_.get(); }
    CContigSelection* GetContigSelection() const { return selection_.get(); }
    // The drag of the selected bases of a read, as the trace plots of the contig's reads start it.
    CBaseDragTask* MakeBaseDragTask(std::int32_t column) override;

    // The gap optimisation: realigns the contig's gaps under the busy cursor; a contig with long
    // gap runs is left alone and the user told why. False when it was left alone.
    bool RunReAligner();
    // Command 9987: the other fragments take the selected fragment's bases over the selected
    // columns, as one undoable task. False when nothing was done.
    bool MatchSelectedBases();
    // The find dialogs' two requests. FindInContig: operation 'Find' (from the start) or 'Next'
    // (after the selection's first base, or after the last selected row for a name); kind 'Base',
    // 'Ambi', 'Text', 'Amn3', 'Amn6' (a pattern searched in the one selected row's fragment, the
    // fragment of a base selection or the contig) or 'NAME' (a fragment by name, never wrapping
    // round). True when something was found, selected and shown. SelectByCriterion: 'Slct' and
    // 'DSlt' select or deselect the rows of the fragments that meet the criterion (and the second
    // pattern, for the base criteria) and answer how many did; 'None' deselects everything (1);
    // 'CntI' and 'CntS' count the fragments and the selected rows; anything else answers 0.
    // With the preference record's findAlsoInReference set, a base pattern searched in the contig
    // is also searched in its reference sequence from the same column, and the earlier match wins.
    bool FindInContig(long operation, long kind, const std::string& pattern);
    // The amino-acid find dialog's request: FindInContig.
    bool FindItem(long mode, long kind, const std::string& query) override;
    // Command 15651: the amino-acid find dialog on this editor, starting from the last search kept
    // in the preferences, which keep what it ends with.
    void FindAminoAcid();
    std::int32_t SelectByCriterion(long operation, long criterion, const std::string& text, long secondKind,
                                   const std::string& secondText);

    // After the contig was refitted: the column range is read again and the panes' bounds follow
    // it. (The overview and restriction map, whose caches would be dropped here, are not built.)
    // The contig's window link reaches it (CDataToUIInterface::RefreshEditorAfterRefit).
    void RefreshAfterRefit() override;

    CPersistentAlignment* GetContig() const { return &GetItem(); }
    // The main cell pane (the fragment rows) and the second pane (the consensus row).
    CBaseList* GetBaseList() const { return baseList_; }
    CConcensusBaseList* GetConsensusRow() const { return consensusRow_; }
    CBaseNumPane* GetBaseNumberPane() const { return baseNumberPane_; }
    // The fragment names column, left of the rows, and the split pane that holds both.
    CNamesList* GetNamesList() const { return namesList_; }
    CHSplitPane* GetSplitPane() const { return splitPane_; }
    // The status line, whose message the application renews for every open editor.
    CAgentPane* GetAgentPane() const { return statusPane_; }
    CScrollingCells* GetMainCellPane() const override;
    CPane* GetSecondCellPane() const override;
    CScrollControl32* GetVerticalBar() const { return verticalBar_; }
    CConcensusScrollControl* GetConsensusBar() const { return consensusBar_; }
    bool IsBasesViewCurrent() const;
    bool IsOverviewCurrent() const { return IsViewCurrent(View::kOverview); }
    bool IsMapViewCurrent() const { return IsViewCurrent(View::kMap); }
    bool IsViewCurrent(View view) const { return currentView_ != nullptr && currentView_ == GetView(view); }
    // The tool pane of a view (null for the coverage view without a maker), the current one, its
    // strip's buttons and its print layout set.
    CToolPane* GetView(View view) const;
    CToolPane* GetCurrentView() const { return currentView_; }
    CButtonGroupPane* GetViewButtons(View view) const;
    CPrintLayoutSet* GetPrintLayout(View view) const;
    CPrintLayoutSet* GetCurrentPrintLayout() const { return currentPrintLayout_; }
    // Detaches the current view and attaches this one, whose pane becomes the target; the rows
    // are measured again. Nothing for a view that was not built.
    void SwitchToView(View view);
    // Command 9970: the current view's pane drawn as a picture onto the emptied clipboard (the
    // map, overview or coverage pane over its frame); the bases view copies nothing. True when a
    // picture went to the clipboard.
    bool CopyViewPicture();
    // The page layouts of the bases view from the panes' present sizes (run before printing it).
    void BuildBasesPrintLayout();
    // Print (9, and 9971 as the same): the current view through its print layout set, titled with
    // the contig's name, the overview's animation stopped meanwhile. The bases view asks first
    // (alert 2830), once in a run of the program unless the answer was Cancel, and lays its pages
    // out again from the panes' present sizes. Failures are reported, never passed on.
    static constexpr long kCommandPrint = 9, kCommandPrintPrepared = 9971;
    static constexpr std::int16_t kPrintBasesCaution = 2830;
    void PrintCurrentView();
    // The pages, margins and bands of the printing (the current view's layouts while it prints).
    CLayoutPrinting& GetLayoutPrinting();
    long CountPages() override;
    void CheckPageRange(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;
    void MakePrinter() override;
    // While the summary is current, its rows laid out for the printable area of the page (and for
    // the window again after a count or when the printing ends).
    void LayOutSummaryForPage(bool forPage);
    COverviewPane* GetOverviewPane() const { return overviewPane_; }
    CButtonGroupPane* GetOverviewButtons() const { return overviewButtons_; }
    CPane* GetCoveragePane() const { return coveragePane_; }
    // The summary view's pane and its operations (null without a summary maker).
    SummaryView* GetSummaryView() const { return summary_; }
    // Command 10036: the summary's ruler shown or hidden, the choice kept in "ShowRuler".
    void ToggleSummaryRuler();
    // The preferences' ruler switch became `shown`: while the summary is current and "ShowRuler"
    // still says otherwise, its ruler is toggled (and the preference follows).
    void SyncRulerSetting(bool shown);
    // A horizontal wheel movement over the window: while the bases view is current the rows scroll
    // by `delta` columns, towards the start for a positive one. The switchboard's wheel handler,
    // installed with the editor's windows, calls it for the front window.
    void HorizontalWheel(long delta);
    // While the summary is shown: its ruler, export (19005) and options (10004, 15020, 15049);
    // false for any other command or view.
    bool HandleSummaryCommand(long command);
    static constexpr long kCommandToggleRuler = 10036, kCommandExportSummary = 19005;
    // The summary's options dialog: 10004 (sort or options), 15020 and 15049 (its strip button).
    static constexpr long kCommandSummaryOptions = 15049;
    static constexpr std::int16_t kRulerCheckBox = 5050;
    std::int32_t GetEditMode() const { return editMode_; }
    // 0 replace, 1 replace and advance, 2 insert and advance; the base rows and consensus row take it.
    void SetEditMode(std::int32_t mode);
    // Commands 15138 and 15139 on the selected bases (a fragment's, or consensus columns through
    // every fragment): one undoable task when it changed anything.
    void CollectGaps(bool toTheRight);
    // The whole consensus computed again (the project's method), the views redrawn and the base
    // rows brought to the selection's columns.
    void RecomputeConsensus();
    // Command 15000: the contig and its reads turned to the other strand. The edits made before
    // cannot be undone any more: their columns no longer exist.
    void ReverseComplementContig();
    // The base map's translation: the mode chosen, or none when it is the one shown already; the
    // preference "TranslationFrame" follows.
    void SetTranslationFrame(std::int16_t baseMapMode);
    // The text (summary) view's translation for a frame command: 11301 none, 11302 to 11305 the
    // frames 1 to 3 and all three (2 to 5), 11310 both strands (1), 11306 the reference's (6,
    // which the text view does not show).
    static std::int16_t SummaryModeOfCommand(long command);
    // The Preferences page the current view suggests: Contig (15) over the overview, Format Ruler
    // (7) over the text view while its ruler shows and Report (10) without; 0 elsewhere.
    std::int16_t PreferenceCategory() const;
    // The text view takes the mode, or none when it shows that mode already.
    void SetSummaryTranslation(std::int16_t textMode);
    // A search command from a menu or key goes to the selection's search of that name, Shift held
    // turning a forward one round. The application remembers the command when it came from a
    // menu, and the space bar has it sent again (`RepeatSelection`).
    bool SelectNextOrPreviousFromMenu(long command);
    // The search behind the selection's next and previous members; true when something was found
    // and selected. Nothing found is said by alert 2011 (forward) or 2012 (backward) over the
    // window. What Next and Previous of Interest find may bring the application's space-bar tip
    // (the editor's other searches never do).
    bool SelectNextOrPrevious(long command);
    // The space bar in the editor's panes and window: the menus are brought up to date (the repeat
    // sends the remembered command only while its item is enabled), then the application repeats
    // its last selection command, the reverse with Shift held, or beeps.
    void RepeatSelection();
    bool IsBulkUpdate() const { return bulkUpdate_; }
    void SetBulkUpdate(bool on) { bulkUpdate_ = on; }
    std::int16_t GetRowHeight() const;
    // The editor's font (a family number and size) for both rows; the rows are measured and drawn
    // again at once. A size outside 4 to 32 gives the default size.
    void SetEditorFont(std::int16_t fontNumber, std::int16_t fontSize);
    // The font editors opened from now on start with (the preferences' editor font).
    static void SetNewEditorFont(std::int16_t fontNumber, std::int16_t fontSize);

    // The fragments' windows links are watched through a set of their own (see fragmentSources_);
    // other sources go to the usual list.
    void WatchSource(CCollaborator* source) override;
    void RemoveSource(CCollaborator* source) override;
    bool WatchesFragmentSource(const CCollaborator* source) const
    {
        return fragmentSources_.count(const_cast<CCollaborator*>(source)) != 0;
    }
    // The restriction map of the map view.
    RestrictionMapView* GetRestrictionMap() const { return restrictionMap_.get(); }
    std::int16_t GetEditorFontNumber() const { return fontNumber_; }
    // The sentence that describes the selection (a fragment's length and composition, the number
    // of rows, the bases of a consensus range or of one fragment), made on every selection notice
    // of the contig and shown in the status line; empty while nothing is selected.
    void UpdateSelectionStatus();
    const std::string& GetStatusText() const { return statusText_; }
    // The status text that stays until the state it reports ends (a fragment drag that left
    // columns uncovered); empty when there is none. The status line shows it while it has no
    // other text.
    void SetStandingStatus(const std::string& text);
    const std::string& GetStandingStatus() const { return standingStatus_; }
    std::int16_t GetEditorFontSize() const { return fontSize_; }

    // The base map under the consensus row and its switch.
    CBaseMapPane* GetBaseMapPane() const { return baseMapPane_; }
    CBaseMapSwitch* GetBaseMapSwitch() const { return baseMapSwitch_; }
    // Command 11059: the next mode, kept in the preference "TranslationFrame"; choosing the
    // reference's frame while its translation is hidden shows it.
    void NextBaseMapMode();
    // Command 9983: the reference's translation in its next frame (0 hides it), kept in the
    // preference "LiveRefSeqTranslation"; every open editor follows.
    void ToggleLiveReferenceTranslation();
    // The map's mode from "TranslationFrame", then CheckReferenceTranslation (on opening and
    // after the preferences changed).
    void ApplyBaseMapPreferences(bool redraw);
    // With "LiveRefSeqTranslation" off the reference's frame mode goes; the reference frame
    // follows the preference, and the switch the map.
    void CheckReferenceTranslation(bool redraw);
    static bool LiveReferenceTranslation();

    // ---- the longer commands (ContigCommandBodies.cpp) ----
    // The commands HandleCommand's own switch leaves: true when one was taken.
    bool HandleMoreCommands(long command);
    void EnableMoreCommands();
    // Command 11159 asks first (unless told not to again); the removal dissolves without asking.
    // Every fragment goes to the contig's folder, the project window shows them selected and
    // the editor closes. Nothing happens when the question is cancelled.
    void DissolveContig(bool askFirst);
    // Command 11158: the selected rows leave the contig for the project's top level. A contig
    // that the removal would leave with holes is cut into contiguous parts (after an alert);
    // one left with a single fragment is dissolved. The undo is cleared: the fragments are
    // never lost, they stand in the project.
    void RemoveSelectedFragments();
    // The rows selected in the editor become the contig's selected children, in row order.
    void StoreRowSelectionInContig();
    // The selected rows in row order; without rows, the item of a base selection; else none.
    std::vector<CPersistentAlignment*> GetSelectedItems() const;
    // Commands 10113-10122 and 11209: the rows sorted, `reversed` turning the orders that allow
    // it round (Shift held when the command was chosen).
    void SortFragments(long command, bool reversed);
    // Command 10005: an editor for each selected row (asking first for more than three), each
    // over the middle third of this editor's window, then the given item's.
    void OpenEditorsForSelection(CPersistentAlignment* item);
    void WriteHistogramReportForSelection();
    void WriteBaseFrequencyReportForSelection();
    // Command 11405: the heterozygote dialog (installed by the chromatogram displays), then every
    // read's bases whose traces show a second peak at least the threshold's share of the highest
    // called again as ambiguity codes, after the count is confirmed; the consensus follows.
    // Offered while a read of the contig has original trace data and a dialog is installed.
    static constexpr long kCommandCallSecondaryPeaks = 11405;
    void CallSecondaryPeaks();
    bool CanCallSecondaryPeaks();
    // Command 11179: a shuffled copy of every selected item, added to the project.
    void AddShuffledCopiesOfSelection();
    // Command 11180: the one selected row becomes the contig's reference sequence, or stops being it.
    void ToggleReferenceSequence();
    // Command 6080: the selected bases (or the selected item) as a web search in the browser.
    void BlastSelection();
    // Command 19 (and the first half of 18): the selected bases' letters on the clipboard; false
    // without selected bases.
    bool CopySelectedBases();
    // The pane whose keys edit the selection: the consensus row for consensus columns (its
    // deletion keeps a reference sequence's bases), else the fragment rows.
    CBaseDisplayPane* BasesPaneOfSelection() const;
    // Command 20: the clipboard's letters inserted in front of the selection, marked as edits.
    bool PasteBases();
    // Command 11201: the contig's info window without selected rows, else each row's (asking first
    // for more than three).
    void OpenInfoWindows();
    // Command 11888: the motif manager, given the selected bases (two or more, the first 50) as a motif.
    void AddSelectionAsMotif();
    // Command 15110: the selection (or the contig) between two positions typed in the dialog.
    void GoToBaseDialog();
    // Commands 15076 (the first selected column becomes base 1) and 15077 (the number and the
    // reversed numbering typed in the base number dialog): the numbering item, the contig's
    // reference sequence when it has one (after asking) or the contig, takes a new origin so that
    // the column carries that number. Nothing without a selection in the contig's columns.
    void SetNumberingOriginAtSelection(bool askForNumber);
    // Command 3600: the feature editor of the read whose bases or row are selected, the ruler
    // numbering that read's bases while it runs; nothing without such a selection.
    void EditFeaturesOfSelection();
    // The find dialogs over the rows: a fragment by name (15555), the rows holding the typed bases
    // (15554) or named so (15540, 15543, 15544), the bases themselves (15556).
    void OpenFindDialog(long command);
    // Commands 19000 (the selected rows' consensus), 19001 (the contig's consensus) and 19015 (the
    // contig): the export's own dialogs, its failure said in a message.
    void ExportSelectedConsensus();
    void ExportContigConsensus();
    void ExportContig();
    // Command 10300: false (after a message) without a reference sequence; asks (unless told not
    // to again) when a fragment lies wholly outside the reference, whose trim takes it out.
    bool ConfirmTrimToReference();
    // After a trim: the fragments' own windows, the rows and the overview follow the new ends; a
    // shown trace window is deleted while anything is selected, else filled again.
    void RefreshAfterTrim();
    // Command 11400: the trace window filled with the traces of the selection (without selected
    // bases, the consensus column at the rows' top left is selected first), made and shown when
    // needed. A window shown for the first time opens where it was last when that frame is kept
    // and on the desktop, else, with `arrangeOnFirstShow`, arranged with the editor; one shown
    // already is arranged when both flags are set and no frame is kept.
    void UpdateTraceWindow(bool bringToFront, bool arrangeWhenShown, bool arrangeOnFirstShow);
    // The variance tables' request: the trace window filled as for 11400, but neither placed
    // nor arranged with the editor; shown and selected afterwards. False when it was put off
    // (the window suspended) or nothing could be shown.
    bool ShowTracesForSelection();
    // Around a base drag and the consensus row's deletions: the trace window does not fill again
    // at every step, and catches up once on resume (for this editor's selection then).
    virtual void SuspendTraceWindowUpdates();
    virtual void ResumeTraceWindowUpdates();
    // Without selected bases, the consensus column at the rows' top left becomes the selection.
    void SelectTopLeftColumnUnlessBases();
    // With the trace window and selected bases: the editor and the trace window take the frames
    // kept in "ContigChromatogramContigEditor" and "ContigChromatogramChromatogram" when both
    // lie on a screen; otherwise the editor keeps the top third of its frame (within the screen
    // below the menu bar) and the trace window takes the rest, 31 pixels below the editor's content.
    void ArrangeWithTraceWindow();
    // Command 9984: the fragment of a base selection splits after its last selected base, or
    // every fragment holding the last column of a consensus selection splits after that column
    // (a fragment without a base after it stays whole). Asks first (dialog 1420) unless told not
    // to again; a reference sequence is refused ('STR#' 4101 item 6). The 3' pieces are new rows
    // just below their 5' pieces, selected; the consensus over the split fragments is computed
    // again (a gap run the split cuts may vote anew), and the undo is cleared.
    static constexpr long kCommandSplitAfterSelection = 9984;
    static constexpr std::int16_t kSplitQuestion = 1420;
    void SplitAfterSelection();
    // Whether 9984 has something to split: a base selection with a base of its item after it.
    bool CanSplitAfterSelection() const;
    // Command 10200: with a project open, the sequence-from-consensus dialog over the window, and
    // on OK a new sequence of the contig's consensus in the project.
    static constexpr long kCommandSequenceFromConsensus = 10200;
    void SequenceFromConsensus();
    // Command 10310: the fragment ends trimmed by the evidence of the reads, logged in the trim
    // log; then RefreshAfterTrim and nothing selected.
    static constexpr long kCommandTrimEndsByEvidence = 10310;
    void TrimEndsWithLog();
    // Commands 11162-11175 (the selected rows, scope 0 bases or 1 translations, comparison 0 the
    // consensus, 1 the reference, 2 the top sequence) and 11623, 11624 (the contig against its
    // reference, comparison 3): the variance table of the project's review manager.
    void ReviewVariance(std::int32_t scope, std::int32_t comparison);
    // What the editor shows, and the same shown again on a new editor of the contig.
    void CaptureViewState(struct ContigEditorViewState& state);
    void RestoreViewState(const struct ContigEditorViewState& state);

private:
    void BuildWindow();
    // A tool pane in the window with its strip of buttons, its panes to be built in its corner.
    CToolPane* MakeToolPane(CButtonGroupPane** buttons, const std::vector<ButtonDescriptor>& descriptors);
    // The pane that takes the keys while the view is shown.
    CBureaucrat* TargetOf(View view) const;
    void BuildBasesView();
    void BuildOverviewView();
    void BuildMapView();
    void BuildSummaryView();
    void BuildCoverageView();
    // A set of one page layout, width x height, placing one pane for the first and the other pages.
    static std::unique_ptr<CPrintLayoutSet> SinglePaneLayout(CPane* pane, SInt16 width, SInt16 height, bool splitAcross);
    CPane* PictureSource() const;
    // The rows measured again and the window's panes laid out for its present size.
    void RelayoutWindow();
    void DeleteViews();
    void UpdateRowHeights();
    void MeasureFont();
    // The base list's columns follow the contig's length, keeping its rows.
    void ReadColumnRange();
    void RedrawBasesView();
    // The rows scrolled as little as needed to show the reference sequence, when the contig has one.
    void RevealReferenceRow();
    // The help book's page of the view shown.
    void ShowHelpForView() const;
    void RedrawCurrentView();
    // The pane erased and drawn again whole, its frame with it.
    void RedrawPaneFrame(CPane* pane);
    void SubscribeToFragments();
    // The sentence alone, and the sentence into the status line.
    void UpdateSelectionSentence();
    void ShowStatusText();
    bool FindFragmentByName(long operation, const std::string& text);
    // The base rows go to the found selection (the overview, when shown, redraws).
    // The found columns first..last (a row's first column for a found name) brought into view.
    void ShowFoundSelection(CPersistentAlignment* item, std::int32_t column, std::int32_t lastColumn);
    void UnsubscribeFromFragments();
    void Dispose();

    std::int32_t editMode_ = 0;
    std::int16_t fontNumber_ = 0;
    std::int16_t fontSize_ = 0;
    std::int16_t lineHeight_ = 0;
    std::int16_t widestCharWidth_ = 0;
    std::int16_t ascentPlusLeading_ = 0;
    std::unique_ptr<CContigSelection> selection_;
    CBaseList* baseList_ = nullptr;
    CConcensusBaseList* consensusRow_ = nullptr;
    CBaseNumPane* baseNumberPane_ = nullptr;
    CBaseMapPane* baseMapPane_ = nullptr;
    CBaseMapSwitch* baseMapSwitch_ = nullptr;
    CNamesList* namesList_ = nullptr;
    CHSplitPane* splitPane_ = nullptr;
    CAgentPane* statusPane_ = nullptr;
    CScrollControl32* verticalBar_ = nullptr;
    CConcensusScrollControl* consensusBar_ = nullptr;
    bool bulkUpdate_ = false;
    bool subscribed_ = false;
    Rect placement_{};
    std::string standingStatus_;
    std::string statusText_;
    std::unique_ptr<RestrictionMapView> restrictionMap_;
    CScrollPane* overviewScroll_ = nullptr;
    COverviewPane* overviewPane_ = nullptr;
    CPane* coveragePane_ = nullptr;
    SummaryView* summary_ = nullptr;
    // The views: detached ones are the document's, the attached one the window's.
    CToolPane* basesView_ = nullptr;
    CToolPane* overviewView_ = nullptr;
    CToolPane* mapView_ = nullptr;
    CToolPane* summaryView_ = nullptr;
    CToolPane* coverageView_ = nullptr;
    CToolPane* currentView_ = nullptr;
    CButtonGroupPane* basesButtons_ = nullptr;
    CButtonGroupPane* overviewButtons_ = nullptr;
    CButtonGroupPane* mapButtons_ = nullptr;
    CButtonGroupPane* summaryButtons_ = nullptr;
    std::unique_ptr<CPrintLayoutSet> basesPrintLayout_;
    std::unique_ptr<CPrintLayoutSet> overviewPrintLayout_;
    std::unique_ptr<CPrintLayoutSet> mapPrintLayout_;
    std::unique_ptr<CPrintLayoutSet> summaryPrintLayout_;
    // The summary's rows are laid out for the page of a printing that runs.
    bool summaryOnPage_ = false;
    std::unique_ptr<CPrintLayoutSet> coveragePrintLayout_;
    // Prints a copy of the current view's set, made when the Print command comes.
    std::unique_ptr<CLayoutPrinting> printing_;
    CPrintLayoutSet* currentPrintLayout_ = nullptr;
    // Every fragment's link tells the editor of its changes. The inherited sources list is an
    // array searched on each watch and removal, which made opening and closing an editor on
    // 10^5 reads quadratic (seconds); the fragments are kept here, hashed, instead.
    std::unordered_set<CCollaborator*> fragmentSources_;
};

// The overview animations of every open contig editor stopped (action 1) or started again a whole
// interval from now (action 0) around a long operation; any other action changes nothing. Answers
// the first failure the timers report, which stopping and starting an idle chore never has: 0.
std::int32_t SuspendContigEditorTimers(std::int32_t action);

// Stops the contig editors' timers for its lifetime.
class SuspendedContigEditorTimers {
public:
    SuspendedContigEditorTimers() { (void)SuspendContigEditorTimers(1); }
    ~SuspendedContigEditorTimers() { (void)SuspendContigEditorTimers(0); }
    SuspendedContigEditorTimers(const SuspendedContigEditorTimers&) = delete;
    SuspendedContigEditorTimers& operator=(const SuspendedContigEditorTimers&) = delete;
};

// The editor's trace window held from filling again for as long as this lives (a long edit's
// steps), catching up once when it goes; nothing without an editor.
class SuspendedTraceWindowUpdates {
public:
    explicit SuspendedTraceWindowUpdates(CConcensusDoc* editor) : editor_(editor)
    {
        if (editor_)
            editor_->SuspendTraceWindowUpdates();
    }
    ~SuspendedTraceWindowUpdates()
    {
        if (editor_)
            editor_->ResumeTraceWindowUpdates();
    }
    SuspendedTraceWindowUpdates(const SuspendedTraceWindowUpdates&) = delete;
    SuspendedTraceWindowUpdates& operator=(const SuspendedTraceWindowUpdates&) = delete;

private:
    CConcensusDoc* editor_;
};
