// The sequence editor's undoable edit commands: cut, paste, clear and the insertion of gaps. Each
// is prepared from the pane's current selection (the item's selected range, end exclusive), then
// performed, and keeps what Undo and Redo need: the selection before and after, the bases removed
// and the per-base values they take with them (trace positions, confidences, second confidences).
//
// Undo names (the Undo item's text): cut 3, paste 4, clear 5, insert gaps 7.
//
// Faults mended here: a cut whose clipboard write fails still cuts (the user is told once); Undo of
// an insertion that the model refuses leaves the selection and display as they were instead of
// selecting bases that are not there.
#pragma once

#include "Main/ContigModel/CTypingTask.h"
#include "Main/Framework/CTask.h"

#include <cstdint>
#include <vector>

class CPersistentAlignment;

class CEdCmd : public CTask {
public:
    static constexpr short kCutName = 3, kPasteName = 4, kClearName = 5, kInsertGapsName = 7;
    // 'ALRT' 2500: a paste without text, or bases the model could not take.
    static constexpr SInt16 kCannotPasteAlert = 2500;

    // The selection of the pane's item, as the command found it and as it left it last.
    struct Range {
        std::int32_t start = 0, end = 0;
    };

    const Range& GetInitialSelection() const { return initial_; }
    const Range& GetCurrentSelection() const { return current_; }
    std::int32_t GetCount() const { return count_; }
    bool HasSavedBases() const { return hasSaved_; }

protected:
    explicit CEdCmd(CEditorPane& pane) : pane_(pane) {}
    // The name, the initial and current selection; nothing saved.
    void Prepare(short nameIndex);
    CPersistentAlignment& Item() const { return pane_.GetItem(); }
    // The whole item shown again, its window's header included.
    void Redisplay();
    // Saves count_ bases from the initial start with their per-base values.
    void SaveBases();
    // Writes the saved per-base values back at the initial start.
    void RestoreBaseData();
    // Re-inserts the saved bases at the initial start (marks kept); false when the model refused.
    bool ReinsertSavedBases();
    void RemoveBases(std::int32_t at, std::int32_t count);
    void Select(std::int32_t start, std::int32_t end);
    void RecordSelection();
    void Touch();

    CEditorPane& pane_;
    Range initial_, current_;
    std::int32_t count_ = 0;
    bool hasSaved_ = false;
    std::vector<std::uint8_t> savedBases_;
    std::vector<std::uint16_t> savedTracePositions_;
    std::vector<std::uint8_t> savedConfidences_;
    std::vector<std::uint8_t> savedSecondConfidences_;
};

class CEdCutCmd : public CEdCmd {
public:
    explicit CEdCutCmd(CEditorPane& pane) : CEdCmd(pane) {}
    // True when the command may go on.
    bool PrepareCut();
    void Do() override;
    void Undo() override;
    void Redo() override;
};

class CEdClearCmd : public CEdCmd {
public:
    explicit CEdClearCmd(CEditorPane& pane) : CEdCmd(pane) {}
    bool PrepareClear();
    void Do() override;
    void Undo() override;
    void Redo() override;
};

class CEdPasteCmd : public CEdCmd {
public:
    explicit CEdPasteCmd(CEditorPane& pane) : CEdCmd(pane) {}
    // Reads the clipboard's text; false (after alert 2500) when there is none.
    bool PreparePaste();
    void Do() override;
    void Undo() override;
    void Redo() override;
    const std::vector<std::uint8_t>& GetPastedCodes() const { return pasted_; }

    // The base codes of clipboard text: control bytes, DEL, bytes of 128 and more and spaces go,
    // then every character that is not a letter of the current ambiguity set (u and U count as T).
    static std::vector<std::uint8_t> CleanPastedText(const std::string& text);

private:
    std::vector<std::uint8_t> pasted_;
};

class CEdInsertCmd : public CEdCmd {
public:
    // Commands of the pane: gaps at the selection's start (the selection moves right with its
    // bases) or at its end (the selection stays).
    static constexpr long cmdInsertGapsBefore = 15106;
    static constexpr long cmdInsertGapsAfter = 15107;
    static constexpr std::uint8_t kGapCode = 16;

    explicit CEdInsertCmd(CEditorPane& pane) : CEdCmd(pane) {}
    bool PrepareInsert();
    // As many gaps as the selection holds (one for a caret), before or after it.
    void PerformInsert(long command);
    void Undo() override;
    void Redo() override;
    std::int32_t GetPosition() const { return position_; }
    std::int32_t GetInsertedCount() const { return inserted_; }

private:
    void InsertGaps(std::int32_t count);
    std::int32_t position_ = 0;
    std::int32_t gaps_ = 0;
    std::int32_t inserted_ = 0;
};
