// CSimpEditText: a plain editable text straight over the platform's TextEdit record, without undo:
// typing, forward delete, the clipboard commands and the caret's blinking go to the record at
// once. A counter goes up with every change (also a key that then changes nothing), so owners
// such as the comment window can tell whether to save.
//
// Not supported: styles, undo of typing; texts are limited to TextEdit's 32000 characters.
#pragma once

#include "Main/Framework/CText.h"

#include <cstdint>

class CSimpEditText : public CStaticText {
public:
    CSimpEditText() = default;
    // lineWidth -1 wraps at the frame's width.
    void InitSimpEditText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);

    using CEditText::GetSelection;
    using CEditText::SetSelection;
    // Through the platform while active (the highlight follows); otherwise the record's
    // selection is written directly and nothing is drawn.
    virtual void GetSelection(std::int32_t* start, std::int32_t* end);
    virtual void SetSelection(std::int32_t start, std::int32_t end);
    long GetLength() override;
    virtual std::int32_t GetSelectionLength();
    // Lines break only at Returns.
    virtual void SetNoWordWrap();
    // The first 255 characters at most; true when the whole text fitted.
    virtual bool GetPString(Str255 text);
    // Inserted at the end through the platform.
    virtual void AppendText(const char* bytes, std::int32_t count);
    // Added to the record's text block directly (nothing when the block cannot grow), then the
    // lines are laid out again.
    virtual void AppendRawText(const char* bytes, std::int32_t count);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    void Idle(long* maxSleep) override;
    void Activate() override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;

    std::int32_t GetChangeCount() const { return changeCount_; }
    // The simple text shown active last, or null.
    static CSimpEditText* GetActiveSimpleText();
    ~CSimpEditText() override;

private:
    void afterEdit();

    std::int32_t changeCount_ = 0;
};
