// CItemTextDocument: an item document whose window is one text pane (the Get Info, trace
// information and notes windows). Read-only unless made editable. Its keys are a text window's:
// Command-Up Arrow goes up to the parent's editor only from the item's own editors.
#pragma once

#include "Main/Documents/CAlignmentDocument.h"

#include <string>
#include <vector>

class CEditText;

class CItemTextDocument : public CAlignmentDocument {
public:
    CItemTextDocument(CPersistentAlignment& item, bool counted) : CAlignmentDocument(item, counted) {}

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        CDocumentExt::HandleKeyDown(character, keyCode, event);
    }

    // The lines the window shows.
    std::vector<std::string> GetLines() const;
    CEditText* GetTextPane() const { return text_; }

protected:
    void MakeTextWindow(const Rect& frame, const std::string& title, bool editable);
    void ShowLines(const std::vector<std::string>& lines);

    CEditText* text_ = nullptr;
};
