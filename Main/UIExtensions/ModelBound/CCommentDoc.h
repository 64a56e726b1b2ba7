// The comment window of one project item: a scrolling plain edit text with the item's notes.
// The notes are written back to the item (stamped as modified) when the window closes, and only
// when the text differs from them; the title follows the item's name.
//
// Not supported: styled notes, undo of typing (the simple edit text has none).
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CDocument.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>

class CSimpEditText;
class CScrollPane;

constexpr SInt16 kCommentWindowID = 2504;

class CCommentDoc : public CDocument {
public:
    CCommentDoc() = default;
    ~CCommentDoc() override;

    // Opens the window (offset by 8 pixels from position when given, then kept on the screen)
    // and starts listening to the item. Throws CException when 'WIND' 2504 is missing.
    void OpenForItem(CDirectorOwner* application, CPersistentAlignment* item, const Point* position);
    // Writes the text to the item when it differs from the notes; a standard-library failure is
    // reported ('STR#' 4003, 24) and the window keeps the text.
    void SaveNotes();
    // Saves, then stops listening to the item.
    void CloseNotes();
    // "{Comments} " and the item's name.
    void UpdateTitle();

    bool RequestClose(bool quitting) override;

    CSimpEditText* GetText() const { return text_; }
    CPersistentAlignment* GetItem() const { return item_.Get(); }

private:
    HXCounted<CPersistentAlignment> item_;
    CSimpEditText* text_ = nullptr;
    CScrollPane* scrollPane_ = nullptr;
    std::int32_t subscription_ = 0;
};
