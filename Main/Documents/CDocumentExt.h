// CDocumentExt: the printable document most of the program's windows are made from. It adds a tool
// pane that the document attaches to its window (one at a time, switched with SetToolPane), the
// window commands every such document answers (hide and show the tool pane, bring the window
// forward) and two search hooks through which the find dialogs search a document without knowing
// its kind.
//
// The tool pane is not owned: it is a subview of the window and goes with it. Its client data,
// when set, is the pane's command target and must have been given as a CBureaucrat*.
#pragma once

#include "Main/Reports/LayoutPrinting.h"

#include <cstdint>

class CToolPane;
class CWindow;

class CDocumentExt : public CPrintableDocument {
public:
    static constexpr long cmdHideToolPane = 10030, cmdShowToolPane = 10031, cmdBringWindowForward = 11025;
    // Search modes and kinds of FindNext and FindItems (four-character codes).
    static constexpr OSType kFindNext = FOUR_CHAR_CODE("Next"), kFindNone = FOUR_CHAR_CODE("None"), kFindSelect = FOUR_CHAR_CODE("Slct");
    static constexpr OSType kKindBase = FOUR_CHAR_CODE("Base"), kKindAmbiguous = FOUR_CHAR_CODE("Ambi"), kKindAminoAcids3 = FOUR_CHAR_CODE("Amn3"),
                            kKindAminoAcids6 = FOUR_CHAR_CODE("Amn6"), kKindText = FOUR_CHAR_CODE("Text");
    static constexpr OSType kCountItems = FOUR_CHAR_CODE("CntI"), kCountSelected = FOUR_CHAR_CODE("CntS"), kSelectItems = FOUR_CHAR_CODE("Slct"),
                            kDeselectItems = FOUR_CHAR_CODE("DSlt"), kClearSelection = FOUR_CHAR_CODE("None");

    CDocumentExt() = default;
    // No tool pane afterwards.
    void InitDocumentExt();

    // Brings the window to the front (expanding a collapsed one) unless the application is in
    // the background, then shows it. Creators call it once the window is built.
    virtual void ShowDocumentWindow();
    // Attaches the pane in place of the one attached before; the pane's command target (or the
    // pane itself) becomes this document's and the application's target.
    virtual void SetToolPane(CToolPane* pane);
    // Scrolls the selection into view; nothing here, documents with an editor pane override it.
    virtual void ShowSelection() {}
    // True when a match was found and selected. The base kinds take the pattern as base codes.
    virtual bool FindNext(OSType mode, OSType kind, ConstStr255Param pattern)
    {
        (void)mode, (void)kind, (void)pattern;
        return false;
    }
    // The number of items counted or affected.
    virtual long FindItems(OSType action, OSType kind, ConstStr255Param pattern, OSType secondKind, ConstStr255Param secondPattern)
    {
        (void)action, (void)kind, (void)pattern, (void)secondKind, (void)secondPattern;
        return 0;
    }
    // Places the window relative to another window (the main screen when none) by position code
    // 1 to 9; any other code centres it.
    void PositionWindow(CWindow* reference, std::int16_t positionCode);

    void HandleCommand(long command) override;
    void EnableCommands() override;
    long CountPages() override;
    void CheckPageRange(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;

    CToolPane* GetToolPane() const { return toolPane_; }
    bool PrintsPlainly() const { return plainPrinting_; }

protected:
    // A document whose main pane lays out its own pages (the trace plots fit their rows to the
    // page, the sequence window prints whole rows to the page's height) prints them the plain
    // document's way: Print, Print Options and the page count skip the print layouts, whose
    // margins and bands would cut the pane's pages; Print Options stays off.
    void SetPlainPrinting(bool plain) { plainPrinting_ = plain; }

private:
    void BringForward();

    CToolPane* toolPane_ = nullptr;
    bool plainPrinting_ = false;
};
