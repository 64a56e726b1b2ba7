// Dialog fields that hold their own limits: a text that never grows past its maximum length
// (typing past it is refused and pasting too much is cut back, each with a warning), and a check
// box with a number field beside it whose owner checks the number itself.
#pragma once

#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/FunctionCheckBox.h"

#include <cstdint>
#include <functional>
#include <string>

class DialogTextLimited : public CDialogText {
public:
    DialogTextLimited(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v, std::int32_t maxLength, std::int32_t hSizing, std::int32_t vSizing,
                      SInt16 lineWidth, bool followHorizontally, bool required, bool validateOnLeaving);

    virtual bool HasSelection();
    // Alert 129 naming the limit.
    virtual void WarnLimit();

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void PerformClipboardCommand(long command) override;

private:
    std::int32_t limit_;
};

// A pane over the rectangle; the check box (210 wide, at the rectangle's top left) and the
// number field (90 x 20 at (240, top)) are its members but live in its enclosure.
class IntegerCheckbox : public CPane {
public:
    // The owner checks the range (IsValueInRange) when it needs to, so the field never refuses
    // its text or puts an old one back.
    class SuppressBuiltInValidationIntegerText : public CIntegerText {
    public:
        using CIntegerText::CIntegerText;
        bool Validate() override { return true; }
    };

    IntegerCheckbox(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const std::string& title,
                    bool checked, std::function<void(bool)> onClick, std::int32_t value, std::int32_t minimum,
                    std::int32_t maximum);

    void SetState(bool checked, std::int32_t value);
    bool IsChecked() { return checkBox_.GetValue() != 0; }
    std::int32_t GetValue() { return field_.GetValue(); }
    // False for an empty field, and for a text that is not a whole number.
    bool IsValueInRange(std::int32_t minimum, std::int32_t maximum);

    FunctionCheckBox& CheckBox() { return checkBox_; }
    SuppressBuiltInValidationIntegerText& Field() { return field_; }

private:
    FunctionCheckBox checkBox_;
    SuppressBuiltInValidationIntegerText field_;
};
