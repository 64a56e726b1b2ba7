// CConBaseMatchTask: makes the other fragments match the selected one over the selected columns
// (command 9987), as one undoable task. Every other row that is not a reference sequence takes
// the model row's base, with the edited flag 0x80, wherever it differs in the columns both cover;
// the consensus is recomputed over each changed column. Undo writes back the saved bases; undo and
// redo first turn the contig back when it was reverse-complemented since.
#pragma once

#include "Main/ContigEditor/ContigEditTask.h"

#include <cstdint>
#include <vector>

class CConcensusDoc;

class CConBaseMatchTask : public CContigEditTask {
public:
    static constexpr short kNameIndex = 9;
    static constexpr long kCommand = 9987;

    // False (after alert 2160) when nothing is selected; false without a message when the
    // selection has no part in its item (consensus columns included: there is no model row).
    bool InitBaseMatchTask(CConcensusDoc* document);
    bool IsSameSelection() const;
    // The model row's selected columns in the contig.
    void SelectedColumns(std::int32_t* first, std::int32_t* last) const;
    void SaveOtherRows();
    void MatchOtherRows();
    void RestoreOtherRows();

    void Undo() override;
    void Redo() override;

private:
    struct RowSave {
        CPersistentAlignment* row = nullptr; // a child of the contig (the contig holds it)
        std::int32_t firstColumn = 0;        // the row's overlap with the selected columns
        std::vector<std::uint8_t> saved;     // its bases there before the match
    };
    // Writes each row's bases over its overlap: the model's (match) or the saved ones.
    void WriteRows(bool match);

    CConcensusDoc* editor_ = nullptr;
    HXCounted<CPersistentAlignment> model_;
    std::int32_t start_ = 0; // in the model row's own positions
    std::int32_t end_ = 0;
    std::vector<RowSave> rows_;
};
