// CMoleculeDoc: the sequence editor window of an item without members: its bases in the text pane
// (CEdna), redrawn whenever the item changes. It carries a mark (with bit 2 of its pane's flags)
// for fragments opened from a contig, and a flag that keeps it open when its item closes its
// windows. Its last frame stays with the item when it closes.
#pragma once

#include "Main/ContigModel/CItemDocument.h"

#include <cstdint>

class CEdna;

class CMoleculeDoc : public CItemDocument {
public:
    static constexpr std::uint16_t kMarkedPane = 4; // bit 2 of the pane's flags

    explicit CMoleculeDoc(CPersistentAlignment& item) : CItemDocument(item, false) {}
    ~CMoleculeDoc() override;
    void IMoleculeDoc(const Rect& frame);

    bool IsSequenceEditor() const override { return true; }
    // The edits are in the item already (the project saves them): an edited editor closes without
    // asking to save a file it does not have. (Closing used to be refused once anything was typed,
    // since the document counted as changed and had nothing to save to.)
    bool ConfirmClose(bool quitting) override
    {
        (void)quitting;
        return true;
    }
    void SetEditorMark(bool mark, bool paneFlag) override;
    bool StaysOpenWithItem() const override { return keepOpen_; }
    void ReloadItem() override;

    void SetKeepOpen(bool keep) { keepOpen_ = keep; }
    bool GetMark() const { return mark_; }
    CEdna* GetSequencePane() const { return edna_; }

private:
    CEdna* edna_ = nullptr;
    std::int32_t subscription_ = 0;
    bool mark_ = false;
    bool keepOpen_ = false;
};
