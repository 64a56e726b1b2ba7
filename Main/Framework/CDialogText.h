// Dialog fields: framed edit texts that may insist on not being empty, may be limited in length,
// check themselves when the user leaves them, hand Return, Enter, Tab and Escape to their
// dialog, and tell their observers 'DIA0' (information: the field's 16-bit pane id) whenever
// their text changes. A number field accepts only a whole number within a range. Problems are
// shown with alert 129 and the messages of 'STR#' 133.
#pragma once

#include "Main/Framework/CText.h"

#include <cstdint>

constexpr long kDialogTextChanged = FourCharReason("DIA0");

class CDialogText : public CEditText {
public:
    CDialogText() = default;
    CDialogText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally, bool required, std::int32_t maxLength, bool validateOnLeaving);
    ~CDialogText() override;
    // No length limit, not required, validated on leaving.
    void InitDialogText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
    // The text pane's 46 bytes, then required and validate on leaving (16-bit) and the maximum
    // length (32-bit).
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetConstraints(bool required, std::int32_t maxLength);
    virtual void EnableWithFrame(bool showFrame);
    virtual bool IsInactive();
    // At most the first 255 characters.
    virtual void GetTextPString(Str255 text);
    // True when acceptable; otherwise the alert has been shown and the text selected.
    virtual bool Validate();
    virtual void ReportInvalid(short messageIndex);
    virtual void MakeFrame();
    virtual void SetInactive(bool inactive);
    virtual void SetFieldEnabled(bool enabled);
    virtual void ShowFrame(bool show);

    void SetEnabled(bool enabled) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    bool BecomeTarget(bool become) override;
    bool CanBecomeTarget() override;

    bool IsRequired() const { return required_; }
    std::int32_t GetMaxLength() const { return maxLength_; }

protected:
    void notifyChanged();

    bool required_ = false;
    bool validateOnLeaving_ = true;
    std::int32_t maxLength_ = INT32_MAX;
    // ^1 and ^2 of the next alert.
    Str255 alertTexts_[2] = {{0}, {0}};
};

class CIntegerText : public CDialogText {
public:
    CIntegerText() = default;
    CIntegerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally, bool required, std::int32_t maxLength, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, bool rangeSet);
    void InitIntegerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);
    // The dialog field's 54 bytes, then minimum, maximum and default (32-bit) and range set
    // (16-bit); a minimum equal to the maximum gives the full range.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);
    virtual void SetDefaultValue(std::int32_t value);
    // Puts the old text back when the new value does not validate.
    virtual void SetValue(std::int32_t value);
    // The default value when the text does not parse.
    virtual std::int32_t GetValue();
    virtual void ParseValue(std::int32_t* value, bool* valid);

    bool Validate() override;

private:
    std::int32_t minimum_ = INT32_MIN;
    std::int32_t maximum_ = INT32_MAX;
    std::int32_t defaultValue_ = 0;
    bool rangeSet_ = false;
};
