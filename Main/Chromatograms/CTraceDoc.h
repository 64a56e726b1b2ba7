// CTraceDoc: the chromatogram trace window of an item read from a chromatogram, titled
// "{Experimental Data} " and the item's name. It holds the item (counted) while open and shows its
// trace in a CWrappedABIPlot, its first pane, in one of two line modes: one row that scrolls
// sideways, or rows of the window's width. The mode of the last window switched is kept in the
// preference "TraceHScroll" for new windows. An item without chromatogram data has no trace:
// setting the window up fails with CException 10012.
//
// Keys: Escape switches the line mode; while called bases are selected in the plot, typing is
// refused (alert 2185); a key that would edit the item goes to its open editor (a base letter typed
// over the selection leaves the selection in place, so the user overwrites base by base while
// reading the trace), and without an editor the user is offered one (alert 2090, button 1 opens
// it), since the trace window itself never changes bases.
//
// The window: the controller strip (zoom slider, channel switches, the read's orientation) in its
// left margin, 28 pixels wide and one row high, with the lock indicator at its corner; the two
// mode buttons below it; the plot in a scroll pane from 29 pixels off the left edge. Its size is
// kept per mode ("TraceHSize" one line, "TraceVSize" wrapped; 0 means not set): without a stored
// height a one-line window is one row plus 21 pixels high (also its only height) and a wrapped one
// two rows plus one; without a stored width it is the screen's width less 20.
//
// Command 11405 calls secondary peaks: the heterozygote dialog (HeterozygoteDialog.h) over the
// window, then, unless the user asked not to be asked again, how many bases will change, and the
// bases are called again from the trace (over the item's selection when asked).
//
// The item's frequency reports (11177, 11178) and a shuffled copy of it (11179) come from the
// trace window itself, whether or not its sequence window is open.
//
// A read thrown away while its trace window is open (its window link's closing notice) leaves the
// window open: it lets the read go and leaves the link, and the plot says "Fragment has been
// thrown away." where the trace stood; the commands and keys that need the read do nothing then.
#pragma once

#include "Main/Documents/CAlignmentDocument.h"

class CABIPlotController;
class CABIPlotLockIndicator;
class CScrollPane;
class CScrollPushButton;
class CWrappedABIPlot;

class CTraceDoc : public CAlignmentDocument {
public:
    static constexpr long cmdPrintChromatogram = 1053;
    static constexpr long cmdToggleLineMode = 1054;
    static constexpr long cmdRedrawTrace = 11601;
    static constexpr long cmdRedrawTraceToo = 11602;
    static constexpr long cmdHelp = 10099, cmdHelpToo = 200101;
    static constexpr long cmdFrequencyHistogram = 11177, cmdBaseFrequencyReport = 11178, cmdShuffledCopy = 11179;
    static constexpr long cmdCallSecondaryPeaks = 11405;
    static constexpr long cmdReferenceSequence = 11180;
    static constexpr short kBasesWillChangeDialog = 2810;
    // The editor's commands the trace window does not offer: its views, strips, ruler and revert.
    static constexpr long kEditorOnlyCommands[] = {15075, 20220, 10090, 15076, 9970,  11251, 11252,
                                                   11250, 11301, 11302, 11303, 11304, 11310, 10036, 10038};
    static constexpr const char* kHelpTopic = "x_chrm_trace_display";
    // The mode buttons ('CNTL' resources), both sending cmdToggleLineMode.
    static constexpr short kOneLineButton = 7962, kWrappedButton = 7963;
    // The left margin that holds the controller strip and the mode buttons.
    static constexpr SInt16 kMarginWidth = 29, kControllerWidth = 28;
    static constexpr SInt16 kLockWidth = 10, kLockHeight = 13;
    // Commands after which the plot goes back to the trace's start.
    static constexpr long kScrollHomeCommands[] = {1, 4, 8, 9, 1025};
    static constexpr short kLockedAlert = 2185;
    static constexpr short kOpenEditorAlert = 2090;
    static constexpr const char* kTitlePrefix = "{Experimental Data} ";
    static constexpr char kEscape = 27;
    static constexpr char kEnter = 3;
    // The scroll keys the plot takes: Home, Page Up, End, Page Down.
    static constexpr std::uint8_t kScrollKeys[] = {115, 116, 119, 121};

    explicit CTraceDoc(CPersistentAlignment& item) : CAlignmentDocument(item, true) { SetPlainPrinting(true); }
    ~CTraceDoc() override;
    // Reads the trace and makes the window: one scrolling row with `horizontalScroll`, else rows of
    // the window's width. The window stays hidden with `stayHidden` (a document made for printing).
    void ITraceDoc(bool horizontalScroll, bool stayHidden);

    // Prints the plot when it is the first pane and the document's printer is the program's. A
    // window in one row prints its trace wrapped into rows, then goes back to its one row.
    bool PrintItemWindow(std::int16_t flag) override;
    // The program's printer: a CSmarterPrinter, so a trace prints with the shared page set-up.
    void MakePrinter() override;
    // The title's pop-up: "Chromatogram", then the fragment and every item above it (choosing one
    // opens its editor). The window manager owns the title bar, so a Command-click on the trace's
    // position labels, just under it, pops it up.
    bool TitleClick(EventRecord* event, Point where) override;

    CWrappedABIPlot* GetPlot() const;
    // The plot's row height (the trace size preference's when the plot is not made yet).
    SInt16 RowHeight() const;
    // Scrolls the plot so that the range's first base is in view.
    void ShowRange(std::int32_t first, std::int32_t last);
    CABIPlotController* GetController() const { return controller_; }
    CABIPlotLockIndicator* GetLockIndicator() const { return lock_; }
    CScrollPane* GetScrollPane() const { return scroll_; }
    CScrollPushButton* GetModeButton(bool oneLine) const { return oneLine ? oneLineButton_ : wrappedButton_; }

    // The window's size for a mode: the stored size, a missing height or width made up as above.
    // `rowHeight` is the plot's row height, `screenWidth` the screen's.
    static Point WindowSizeFor(bool oneLine, SInt16 storedWidth, SInt16 storedHeight, SInt16 rowHeight, SInt16 screenWidth);
    // The stored size of a mode, 0 where nothing is stored.
    static void StoredSize(bool oneLine, SInt16& width, SInt16& height);
    bool IsHidden() const { return hidden_; }

    // 1: one row scrolled sideways; 0: wrapped rows.
    bool GetLineMode() const { return oneLine_; }
    // Lays the trace out again in the mode (nothing when unchanged), keeping the called-base
    // selection, and (with `remember`) keeps the mode for new windows.
    void SetLineMode(bool oneLine, bool remember = true);
    void ToggleLineMode() { SetLineMode(!oneLine_); }

    // Find Again in this window searches the item (FindInItem); a match becomes the item's
    // selection, which the plot shows with the fragment's letters.
    bool FindNext(OSType mode, OSType kind, ConstStr255Param pattern) override;
    void SelectBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last) override;
    void ScrollToSelection() override;

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The item's name changes retitle the window.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // The user's new size is kept for new windows of the mode.
    void WindowResized(bool optionKey) override;

    // The window's title for an item name (cut to 255 bytes).
    static std::string TitleFor(const std::string& name);

private:
    void MakePlot();
    // The window's size and limits for the current mode.
    void SizeWindow();
    // The mode buttons (made once; a click on one must not delete it) show the current mode.
    void MakeModeButtons();
    void PressModeButton();
    void CallSecondaryPeaks();
    // The item's sequence editor pane when its editor is open, else null.
    CView* EditorPane() const;
    void RemovePanes();

    CScrollPane* scroll_ = nullptr;
    CABIPlotController* controller_ = nullptr;
    CABIPlotLockIndicator* lock_ = nullptr;
    CScrollPushButton* oneLineButton_ = nullptr;
    CScrollPushButton* wrappedButton_ = nullptr;

    bool hidden_ = false;
    bool oneLine_ = false;
    bool subscribed_ = false;
};

// The line mode new trace windows open in: the preference "TraceHScroll" when the preferences are
// loaded, otherwise `fallback`.
bool TraceWindowLineMode(bool fallback);
