// CEdnaDoc: the sequence editor window of one item, under the molecule document (CMoleculeDoc)
// that builds it. Here are the window's commands about its item as a whole: reading the selected
// bases aloud one by one (2060), the frequency reports of the item (11177 histogram, 11178 base
// frequencies), a shuffled copy of the item added to the project (11179), and the item's
// information and comment windows (11201, 11202). The sequence pane (CEdna) is the command target
// and sees every command first.
//
// Printing: the window prints the pane it shows page by page as a plain document (the bases in
// whole rows to the page's height), not through the printable document's layout, whose header and
// footer bands would take rows from every page; Print Options, which edits that layout, stays off.
#pragma once

#include "Main/Documents/CAlignmentDocument.h"

class CEdna;

class CEdnaDoc : public CAlignmentDocument {
public:
    static constexpr long cmdReadSelectionOneByOne = 2060, cmdFrequencyHistogram = 11177, cmdBaseFrequencyReport = 11178,
                          cmdShuffledCopy = 11179, cmdItemInfo = 11201, cmdItemComment = 11202;

    CEdnaDoc(CPersistentAlignment& item, bool counted) : CAlignmentDocument(item, counted) { SetPlainPrinting(true); }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void MakePrinter() override { CDocument::MakePrinter(); }

    CEdna* GetSequencePane() const { return edna_; }

    // The item's two frequency reports, shown in the report viewer.
    void ShowFrequencyHistogramReport() { ShowFrequencyReport(true); }
    void ShowBaseFrequencyReport() { ShowFrequencyReport(false); }
    // A shuffled copy of the item (its bases in a random order, its name marked) at the project's
    // top level; the project's limit of items says when there is no room.
    void AddShuffledCopy();

protected:
    CEdna* edna_ = nullptr;

private:
    void ShowFrequencyReport(bool histogram);
};
