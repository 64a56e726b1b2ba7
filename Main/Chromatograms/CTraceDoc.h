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
// Not here yet: the controller strip and lock indicator, window sizes kept per mode, the frequency
// reports, shuffled copies and the re-call of secondary peaks.
#pragma once

#include "Main/ContigModel/CItemDocument.h"

class CWrappedABIPlot;

class CTraceDoc : public CItemDocument {
public:
    static constexpr long cmdPrintChromatogram = 1053;
    static constexpr long cmdToggleLineMode = 1054;
    static constexpr long cmdRedrawTrace = 11601;
    static constexpr long cmdRedrawTraceToo = 11602;
    // Commands after which the plot goes back to the trace's start.
    static constexpr long kScrollHomeCommands[] = {1, 4, 8, 9, 1025};
    static constexpr short kLockedAlert = 2185;
    static constexpr short kOpenEditorAlert = 2090;
    static constexpr const char* kTitlePrefix = "{Experimental Data} ";
    static constexpr char kEscape = 27;

    explicit CTraceDoc(CPersistentAlignment& item) : CItemDocument(item, true) {}
    ~CTraceDoc() override;
    // Reads the trace and makes the window: one scrolling row with `horizontalScroll`, else rows of
    // the window's width. The window stays hidden with `stayHidden` (a document made for printing).
    void ITraceDoc(bool horizontalScroll, bool stayHidden);

    // Prints the plot when it is the first pane and the document's printer is the program's. A
    // window in one row prints its trace wrapped into rows, then goes back to its one row.
    bool PrintItemWindow(std::int16_t flag) override;
    // The program's printer: a CSmarterPrinter, so a trace prints with the shared page set-up.
    void MakePrinter() override;

    CWrappedABIPlot* GetPlot() const;
    bool IsHidden() const { return hidden_; }

    // 1: one row scrolled sideways; 0: wrapped rows.
    bool GetLineMode() const { return oneLine_; }
    // Lays the trace out again in the mode (nothing when unchanged), keeping the called-base
    // selection, and (with `remember`) keeps the mode for new windows.
    void SetLineMode(bool oneLine, bool remember = true);
    void ToggleLineMode() { SetLineMode(!oneLine_); }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The item's name changes retitle the window.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // The window's title for an item name (cut to 255 bytes).
    static std::string TitleFor(const std::string& name);

private:
    void MakePlot();

    bool hidden_ = false;
    bool oneLine_ = false;
    bool subscribed_ = false;
};

// The line mode new trace windows open in: the preference "TraceHScroll" when the preferences are
// loaded, otherwise `fallback`.
bool TraceWindowLineMode(bool fallback);
