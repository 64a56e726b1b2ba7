// Small building blocks of the application's windows: a dialog field with a maximum length that
// typing and pasting respect, a data file read as text with an end-of-file test, and a push
// button linked to a partner so that exactly one of the two shows pressed.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CFile.h"

#include <cstdint>

constexpr SInt16 kTextBoxFullAlertID = 30700;
constexpr long kScrollPushButtonCommand = 1054;

// maxLength 0 or less is no limit.
class CTextBox : public CDialogText {
public:
    CTextBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
             std::int32_t hSizing, std::int32_t vSizing, std::int32_t maxLength);

    // Control keys (Enter, Backspace, Tab, Escape, arrows, Delete) always go to the field; a
    // character that would grow the text past the limit is passed to the next handler (or
    // dropped for a null event).
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // A paste that would pass the limit shows alert 30700 (^0 the limit) and then pastes only
    // what fits, when anything does.
    void PerformClipboardCommand(long command) override;

    std::int32_t GetMaximumLength() const { return maximum_; }

private:
    std::int32_t maximum_;
};

class CTextFile : public CDataFile {
public:
    CTextFile() = default;
    explicit CTextFile(const FSSpec* spec) : CDataFile(spec) {}
    // The mark stands at the file's length.
    virtual bool IsAtEnd();
};

// Pressing one of the pair shows it pressed, releases the other and sends command 1054; the
// pressed one ignores clicks.
class CScrollPushButton : public CButton {
public:
    // Built from 'CNTL' buttonID; with a partner the two are linked both ways.
    CScrollPushButton(short buttonID, CView* enclosure, CBureaucrat* supervisor, CScrollPushButton* partner);
    ~CScrollPushButton() override;

    virtual void Press();
    bool IsPressed() const { return pressed_; }
    CScrollPushButton* GetPartner() const { return partner_; }

    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void DoGoodClick(short part) override;
    void Draw(const Rect* area) override;

private:
    void release();

    bool pressed_ = false;
    CScrollPushButton* partner_ = nullptr;
};
