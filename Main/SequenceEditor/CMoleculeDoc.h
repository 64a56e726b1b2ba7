// CMoleculeDoc: the sequence editor window of an item without members: its bases in the text pane
// (CEdna), redrawn whenever the item changes. Its commands move the selection: select all or none,
// to the first or the last base, and the next or previous open reading frame, ambiguity, edited
// base or low-confidence base (Shift reverses a forward search; the space bar repeats the last
// search). A search that finds nothing says so (alerts 2011 forward, 2012 backward) and leaves the
// selection; a low-confidence search without confidence thresholds asks for them (alert 2910). It carries a mark (with bit 2 of its pane's flags)
// for fragments opened from a contig, and a flag that keeps it open when its item closes its
// windows. Its last frame stays with the item when it closes. Command-Up Arrow opens the editor of
// the item's parent, or brings it forward. Find Bases (15556) finds a typed pattern after the
// selection or from the first base; Find Again (15575) repeats the last find dialog's search.
// The item's own commands (Get Info, its comment, Rename Item, Edit Features, Feature Listings,
// Print Experimental Data, Reference Sequence in the pane) act on the edited item. The strip's
// Codon Map box shows the reading-frame map over the bases.
//
// The item's edits of the window: split it after the selection (9984), number its bases from
// the selection's first base (15076, or from a typed number 15077), make a feature of the
// selection (11550), add it to the motifs (11888), export the item (19000), search it (or the
// selection) with BLAST on the web (6080), and copy a picture of the shown view (9970). The caret's
// and the selection's context menus offer them. Screen for Vectors (10051) screens the item.
//
// The overview view (11250, its "Overview" button at the end of the strip's row) shows the item
// at a glance in the bases' place, with its own row: Sequence (11251) back to the bases, the
// overview's options (10004), Find and Get Info; 10038 turns its reading frames on and off there.
// The overview is made each time it shows, since it holds the item.
//
// Complement (15001) complements the item's bases where they stand, without reversing them. The
// window of an item's experimental data (bases only) has an Accept button (20203) in the place of
// the experimental data button: confirmed (alert 2220), the item's present bases and confidences
// become its experimental data, and the window closes.
#pragma once

#include "Main/SequenceEditor/CEdnaDoc.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButtonGroupPane;
class CCellsRulerPane;
class CDiscreteScrollPane;
class CEdnaHeaderPane;
class CEdna;
class CPane;
class COverviewPane;
class CScrollPane;
class CView;
class CSSCodonPane;
class RestrictionMapView;

class CMoleculeDoc : public CEdnaDoc, public AminoAcidSearchTarget, public BaseFindTarget {
public:
    static constexpr long cmdSelectAllBases = 10000, cmdSelectNoBases = 10001, cmdSelectFromFirst = 15136,
                          cmdSelectToLast = 15137, cmdNextOrf = 15557, cmdNextAmbiguity = 15558, cmdNextEdited = 15560,
                          cmdNextLowConfidence = 15561, cmdPreviousEdited = 15564, cmdPreviousLowConfidence = 15566,
                          cmdPreviousOrf = 15567, cmdPreviousAmbiguity = 15568, cmdRepeatSearch = 15576;
    // The item's experimental data: its trace window (11400 only for a trace), and the two
    // frequency reports of the item.
    static constexpr long cmdShowExperimentalData = 20202, cmdShowChromatogram = 11400;
    static constexpr short kNoExperimentalDataAlert = 2156;
    // 20202 on original data of bases only opens its view, titled with this before the item's
    // name; a failure is reported with 'STR#' 4003 entry 19.
    static constexpr const char* kExperimentalDataPrefix = "{Experimental Data} ";
    static constexpr std::int16_t kExperimentalDataFailureList = 4003, kExperimentalDataFailureIndex = 19;
    // The find amino acids dialog's search: the match of the query in the item's translation (three
    // or six frames) that starts first, from the item's start or after the selection's first base;
    // it is selected.
    bool FindItem(long mode, long kind, const std::string& query) override;
    // The find bases dialog's search: FindNext with the letters.
    bool FindBases(long kind, long searchMode, const std::string& letters) override { return FindNext(kind, searchMode, letters); }
    // Mode 'Find' searches from the first base, 'Next' from the selection's first base (plus one
    // when bases are selected). Kinds 'Text' (letters as typed), 'Base' (ambiguity codes of the
    // pattern as patterns) and 'Ambi' (any shared base) find the letters, at most 255, in the
    // bases; 'Amn3' and 'Amn6' find amino acids in three or six reading frames. A match is
    // selected and shown (also in the item's trace window); true then. An unknown kind, an empty
    // pattern or no match: false, and the selection stays.
    bool FindNext(long mode, long kind, const std::string& pattern);
    // The document base's find hook, with the same codes.
    bool FindNext(OSType mode, OSType kind, ConstStr255Param pattern) override
    {
        return FindNext(long(mode), long(kind), pattern ? std::string(reinterpret_cast<const char*>(pattern + 1), pattern[0]) : std::string());
    }
    static constexpr long cmdFindBases = 15556, cmdFindAgain = 15575;
    // Reverse-complement the item (15000), or only when it is stored complemented (15002, back
    // to its stored strand); not for a read inside a contig, whose strand the contig decides.
    static constexpr long cmdReverseComplement = 15000, cmdRestoreStoredStrand = 15002;
    bool MayReorient();
    static constexpr long cmdComplementInPlace = 15001;
    static constexpr long cmdAcceptExperimentalData = 20203;
    static constexpr std::int16_t kAcceptButton = 3006;
    static constexpr short kAcceptExperimentalDataAlert = 2220;
    // The item whose experimental data this window shows; null in any other window.
    CPersistentAlignment* ExperimentalDataSource() const;
    // Go to a typed base range (the go-to dialog).
    static constexpr long cmdGoToBases = 15110;
    // The find amino acids dialog over the item's translation.
    static constexpr long cmdFindAminoAcids = 15651;
    // The item's own commands of the Project and File menus: rename it (the window's title
    // follows), edit its features, list them, print its chromatogram (an item whose original
    // data can be restored), and redraw the window.
    static constexpr long cmdRenameItem = 11410, cmdEditFeatures = 3600, cmdFeatureList = 11555, cmdPrintExperimentalData = 1053,
                          cmdRedrawWindow = 11601;
    // What the application tells every window after a display switch or a drawing preference (the
    // base highlighter's settings) changed: the bases are laid out again (a switch may add or take
    // away a line of each row) and redrawn.
    static constexpr long cmdDisplayChanged = 11602;
    // The reading-frame map strip under the header (command 10038, its "Codon Map" box right of the
    // map view's buttons): shown, the ruler and the bases make room for it. After the box the Find
    // button (15556) and the experimental data button (20202: 3022 for an item whose original
    // data can be restored, 3020 otherwise; active while the item holds original data).
    static constexpr long cmdToggleCodonMap = 10038;
    static constexpr std::int16_t kCodonMapBox = 5051, kFindButton = 3002, kRestorableDataButton = 3022, kDataButton = 3020;
    // The ruler over the bases (command 10036, its "Ruler" box after the Codon Map box): a new
    // window shows it as the preference "ShowRuler" says (off until the user first turns it on),
    // and turning it on or off is kept there for the next window, of this kind or a contig's
    // summary. Hidden, the bases take its place. The command's menu text says what it will do
    // ('STR#' 999 items 3 and 4).
    static constexpr long cmdToggleRuler = 10036;
    static constexpr std::int16_t kRulerBox = 5050, kCommandTexts = 999, kHideRulerText = 3, kShowRulerText = 4;
    static constexpr long cmdShowOverview = 11250, cmdShowSequence = 11251, cmdOverviewOptions = 10004;
    // Help (10099) over the map or the overview opens their pages; over the bases the bases answer.
    static constexpr long cmdHelp = 10099;
    static constexpr const char *kMapHelpTopic = "x_editor_cut_map", *kOverviewHelpTopic = "x_sesf_codon_maps";
    static constexpr std::int16_t kOverviewButton = 5001, kSequenceButton = 5002, kOverviewOptionsButton = 2609, kInfoButton = 3001,
                                  kShownFramesText = 7, kHiddenFramesText = 8,
                                  kHiddenCutMapText = 9, kShownCutMapText = 10;
    static constexpr SInt16 kCodonStripHeight = 41, kNewWindowWidth = 700;
    // Broadcast by the item, then by its parent, as the window goes.
    static constexpr std::int32_t kEditorClosedReason = 5;
    static constexpr std::uint32_t kEditorClosedTag = FOUR_CHAR_CODE("OKdK");
    static constexpr long cmdCopyPicture = 9970, cmdSplitAfterSelection = 9984, cmdNumberFromHere = 15076, cmdSetBaseNumber = 15077,
                          cmdExportSequence = 19000, cmdSearchBlast = 6080, cmdNewFeature = 11550, cmdAddToMotifs = 11888;
    // Screen for Vectors (10051): the item alone is screened through the screen trimming installs
    // (VectorScreenHook.h), offered while it has vectors and the window is not read-only.
    static constexpr long cmdScreenForVectors = 10051;
    // 'STR#' 4101: 1 the question before another item's numbering changes, 2 there is no base 0,
    // 4 a protected sequence, 6 a reference sequence of a contig does not split. Dialog 1420 asks
    // before a split, with its don't-show-again box.
    static constexpr std::int16_t kSequenceQuestions = 4101, kNumberAnotherItem = 1, kNoBaseZero = 2, kProtectedSequence = 4,
                                  kReferenceDoesNotSplit = 6;
    static constexpr SInt16 kSplitQuestion = 1420;
    static constexpr std::int32_t kMostMotifBases = 50;
    static constexpr short kNothingAfterAlert = 2011, kNothingBeforeAlert = 2012, kNoThresholdsAlert = 2910;

    static constexpr std::uint16_t kMarkedPane = 4; // bit 2 of the pane's flags

    explicit CMoleculeDoc(CPersistentAlignment& item);
    ~CMoleculeDoc() override;
    void IMoleculeDoc(const Rect& frame);

    bool IsSequenceEditor() const override { return true; }
    // The edits are in the item already (the project saves them): an edited editor closes without
    // asking to save a file it does not have. (Closing used to be refused once anything was typed,
    // since the document counted as changed and had nothing to save to.) Closed by the user (not
    // at quitting), the window of a sequence with bases but no experimental data asks whether its
    // bases become that data (alert 1990, the item's name in it; button 1 keeps them).
    bool ConfirmClose(bool quitting) override;
    static constexpr short kKeepAsExperimentalDataAlert = 1990;
    void SetEditorMark(bool mark, bool paneFlag) override;
    // A read of a contig opens read-only: its bases change in the contig's editor, which keeps the
    // contig's columns with them. The header shows the lock.
    void SetReadOnly(bool readOnly);
    // The same rule for a window that was open before its read joined a contig (an assembly
    // takes a read in without a word to the read): asked again before every key, command and
    // menu pass, it locks the window then, and unlocks it when the read leaves its contig.
    void FollowItemMembership();
    bool StaysOpenWithItem() const override { return keepOpen_; }
    void ReloadItem() override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The wheel scrolls the view the window shows: the overview while it stands in the bases' place.
    void DoMouseWheel(long amount) override;

    void SetKeepOpen(bool keep) { keepOpen_ = keep; }
    bool GetMark() const { return mark_; }
    CCellsRulerPane* GetRulerPane() const { return ruler_; }
    void SetRulerShown(bool shown);
    bool IsRulerShown();
    // The header's handle makes the ruler up to twice its own height.
    static constexpr SInt16 kTallestRulerHeight = 52;
    CEdnaHeaderPane* GetHeaderPane() const { return header_; }
    // The restriction map tab (its strip of view buttons is built with the window).
    RestrictionMapView* GetMapView() const { return mapView_.get(); }
    // The header's texts follow the selection and the bases.
    void RefreshHeader();
    // The ruler is `change` pixels taller: the bases below give up as much from their top.
    void RulerHeightChanged(SInt16 change);
    // Shows or hides the reading-frame map strip; not while the restriction map is shown.
    void SetCodonMapShown(bool shown);
    bool IsCodonMapShown() const { return codonShown_; }
    CSSCodonPane* GetCodonPane() const { return codon_; }
    CPane* GetCodonStrip() const { return codonStrip_; }
    CButtonGroupPane* GetWindowButtons() const { return codonButtons_; }
    // The overview view: shown in the bases' place, or the bases again.
    void SetOverviewShown(bool shown);
    bool IsOverviewShown() const { return overview_ != nullptr; }
    COverviewPane* GetOverviewPane() const { return overview_; }
    CButtonGroupPane* GetOverviewButtons() const { return overviewButtons_; }
    // How far right the strip's shown row of buttons reaches, with a little room after it: the
    // window's zoom keeps at least this width, so that it never cuts the row.
    SInt16 ButtonRowWidth() const;
    // Hide (10030, the last button of the bases', the map's and the overview's rows, so that the others keep
    // their places) folds the strip of buttons into a thin bar whose grow icon (10031) unfolds it
    // again; the window's other panes take the strip's height meanwhile. Switching the view
    // unfolds it first.
    static constexpr long cmdHideToolBar = 10030, cmdShowToolBar = 10031;
    static constexpr std::int16_t kHideButton = 5000;
    static constexpr SInt16 kFoldedBarHeight = 16;
    void SetToolBarShown(bool shown);
    bool IsToolBarShown() const { return !foldedBar_ || !foldedBar_->IsVisible(); }
    CPane* GetFoldedBar() const { return foldedBar_; }
    // The experimental data button follows the item's original data.
    void UpdateRevertButtons();
    void Activate() override;

private:
    // Opens the item's trace window, or brings it forward, at the item's selection; a beep for an
    // item without a trace.
    void ShowExperimentalData();
    // The window of the item's experimental data, when open, is named after the item: renamed,
    // the item renames that view too, and the view's window follows.
    void RenameExperimentalDataView();
    // The go-to dialog with the selection's first and last positions; OK selects the typed range
    // (one field alone: that position), from the smaller position to the larger.
    void GoToBases();
    // The find bases dialog over this window (15556).
    void OpenFindDialog();
    // Repeats the search of the last find dialog (15575): the bases or the amino acids.
    void FindAgain();
    // Selects [first, end) through the pane and shows it here and in the item's trace window.
    void SelectAndShowRange(std::int32_t first, std::int32_t end);
    // Selects [p, p + 1) and shows it.
    void ShowBase(std::int32_t position);
    // Runs a search command (a forward one reversed with Shift held); false when it is not one.
    bool Search(long command, bool shift);

    bool CopyPicture();
    void ComplementInPlace();
    void AcceptExperimentalData();
    void SplitAfterSelection();
    void SetBaseNumbering(bool askForNumber);
    void NewFeatureFromSelection();
    void AddSelectionToMotifs();
    void ExportSequence();
    void SearchBlast();

    // The strip and its box, made with the window.
    void BuildCodonStrip();
    // The box stands in the strip's row only while the bases are shown.
    void FollowMapView();

    CDiscreteScrollPane* scroll_ = nullptr;
    CPane* codonStrip_ = nullptr;
    CSSCodonPane* codon_ = nullptr;
    CButtonGroupPane* codonButtons_ = nullptr;
    bool codonShown_ = false;
    CCellsRulerPane* ruler_ = nullptr;
    CButtonGroupPane* overviewButtons_ = nullptr;
    // Hide at the end of the map view's row, shown with that row.
    CButtonGroupPane* mapHideButton_ = nullptr;
    CPane* foldedBar_ = nullptr;
    CScrollPane* overviewScroll_ = nullptr;
    COverviewPane* overview_ = nullptr;
    // The window's panes and rows the overview hid, shown again with the bases.
    std::vector<CView*> hiddenByOverview_;
    CEdnaHeaderPane* header_ = nullptr;
    std::unique_ptr<RestrictionMapView> mapView_;
    std::int32_t subscription_ = 0;
    bool mark_ = false;
    bool keepOpen_ = false;
    // The window is read-only because its read belongs to a contig (not for another reason).
    bool lockedByContig_ = false;
};
