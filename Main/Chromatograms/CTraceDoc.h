// CTraceDoc: the chromatogram trace window of an item read from a chromatogram. It holds the item
// (counted) while open and shows its trace in a CWrappedABIPlot, its first pane. An item without
// chromatogram data has no trace: setting the window up fails with CException 10012.
#pragma once

#include "Main/ContigModel/CItemDocument.h"

class CWrappedABIPlot;

class CTraceDoc : public CItemDocument {
public:
    explicit CTraceDoc(CPersistentAlignment& item) : CItemDocument(item, true) {}
    // Reads the trace and makes the window: one scrolling row with `horizontalScroll`, else rows of
    // the window's width. The window stays hidden with `stayHidden` (a document made for printing).
    void ITraceDoc(bool horizontalScroll, bool stayHidden);

    // Prints the plot when it is the first pane and the document's printer is the program's.
    bool PrintItemWindow(std::int16_t flag) override;
    // The program's printer: a CSmarterPrinter, so a trace prints with the shared page set-up.
    void MakePrinter() override;

    CWrappedABIPlot* GetPlot() const;
    bool IsHidden() const { return hidden_; }

private:
    bool hidden_ = false;
};
