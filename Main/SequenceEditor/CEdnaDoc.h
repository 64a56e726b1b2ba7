// CEdnaDoc: the sequence editor window of one item, under the molecule document (CMoleculeDoc)
// that builds it. Here are the window's commands about its item as a whole: reading the selected
// bases aloud one by one (2060), the frequency reports of the item (11177 histogram, 11178 base
// frequencies), a shuffled copy of the item added to the project (11179), and the item's
// information and comment windows (11201, 11202). The sequence pane (CEdna) is the command target
// and sees every command first.
//
// Printing: the window prints the pane it shows page by page as a plain document (the bases in
// whole rows to the page's height), not through the printable document's layout, between the
// header and footer bands every printed page of the program has; Print Options edits those. A
// "[Strand]" in the header text stands for the strand the page shows ('STR#' 900: the sequence as
// stored, or complemented), besides the placeholders every page header has.
#pragma once

#include "Main/Documents/CAlignmentDocument.h"
#include "Main/Features/Dialogs/FeatureEditorPeer.h"

#include <cstdint>

class CEdna;

class CEdnaDoc : public CAlignmentDocument, public FeatureEditorPeer {
public:
    static constexpr long cmdReadSelectionOneByOne = 2060, cmdFrequencyHistogram = 11177, cmdBaseFrequencyReport = 11178,
                          cmdShuffledCopy = 11179, cmdItemInfo = 11201, cmdItemComment = 11202;

    static constexpr const char* kStrandPlaceholder = "[Strand]";

    CEdnaDoc(CPersistentAlignment& item, bool counted) : CAlignmentDocument(item, counted) {}

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void MakePrinter() override { CDocument::MakePrinter(); }
    long CountPages() override { return CDocument::CountPages(); }
    void CheckPageRange(SInt16* first, SInt16* last) override { CDocument::CheckPageRange(first, last); }
    // The bases print the plain way, in whole rows, inside the margins and between the bands every
    // printed page of the program has: the item's name and the page number above, the footer text
    // below. Print Options edits them.
    void FitPrintedPageSize(SInt16* width, SInt16* height) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override { CDocument::FinishPrinting(); }

    CEdna* GetSequencePane() const { return edna_; }

    // The feature editor over the item keeps the pane in step: its selection on the feature, its
    // feature rows laid out again as features come, go or change their markings.
    bool HasFeatureEditorPane() const override;
    bool FeatureEditorPaneShows(std::int32_t first, std::int32_t last) const override;
    void FeatureEditorPaneSelect(std::int32_t start, std::int32_t end) override;
    void FeatureEditorPaneRecomputeRows() override;
    void FeatureEditorPaneRedraw() override;

    // The ruler preferences' fit-to-window switch (the Format Ruler page's box). A window reads it
    // when it opens (on, its lines fit its width) and whenever it is activated: one that finds it
    // changed since it last looked lays its lines out again (AdjustLineLength), so that the page's
    // change reaches the windows already open as each comes to the front.
    static std::uint8_t FitToWindowSwitch();
    // When `flag` differs from the switch: switched on, the bases' right margin goes to the pane's
    // width; switched off, back to the Format Ruler page's bases per line.
    void AdjustLineLength(std::uint8_t flag);
    void Activate() override;

protected:
    CEdna* edna_ = nullptr;
    // The switch as the window last read it.
    std::uint8_t fitToWindowSeen_ = FitToWindowSwitch();

};
