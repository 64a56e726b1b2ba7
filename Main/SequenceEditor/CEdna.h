// CEdna: the sequence text pane of the sequence editor: the item's kept bases as letters, in
// lines of 60, with a selection. While it lives it is the item's text pane in the window link.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>
#include <string>

class CDataToUIInterface;
class CMoleculeDoc;
class CPersistentAlignment;

class CEdna : public CPane {
public:
    static constexpr std::int32_t kLettersPerLine = 60;

    CEdna(CView* enclosure, CBureaucrat* supervisor, CMoleculeDoc* document, CPersistentAlignment& item, CDataToUIInterface& windows);
    ~CEdna() override;

    // Re-reads the letters and redraws.
    void UpdateEdnaDoc();
    // Selects bases [start, end), clamped to the bases.
    void SelectRange(std::int32_t start, std::int32_t end);
    void RedrawFrom(std::int32_t index);
    void Draw(const Rect* area) override;

    const std::string& GetLetters() const { return letters_; }
    std::int32_t GetSelectionStart() const { return selectionStart_; }
    std::int32_t GetSelectionEnd() const { return selectionEnd_; }
    CPersistentAlignment& GetItem() const { return *item_; }
    CMoleculeDoc* GetDocument() const { return document_; }
    std::uint16_t GetPaneFlags() const { return paneFlags_; }
    void SetPaneFlag(std::uint16_t bit, bool on) { paneFlags_ = std::uint16_t(on ? paneFlags_ | bit : paneFlags_ & ~bit); }

private:
    CMoleculeDoc* document_;
    CPersistentAlignment* item_;
    CDataToUIInterface* windows_;
    std::string letters_;
    std::int32_t selectionStart_ = 0;
    std::int32_t selectionEnd_ = 0;
    std::uint16_t paneFlags_ = 0;
};
