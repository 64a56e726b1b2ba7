// Small controls that set one number or one colour: the platform's up/down stepper sending a
// command each step, sliders that report while the thumb moves (live) or after the click, a
// slider with a band of minimum, maximum and value labels and arrow-key stepping, and a pop-up
// colour swatch picking one of the eight colours.
//
// The stepper can be linked to an integer field (SetLinkedIntegerText): the two then show one
// value, and stepping starts from what the field holds.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include <cstdint>

constexpr long kLittleArrowsStepped = 11585;
constexpr long kSliderMoved = 11575;
constexpr short kColorMenuID = 3650;

class CLittleArrows : public CControl {
public:
    CLittleArrows(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // Throws CException -108 when the platform control cannot be made.
    void InitLittleArrows(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title,
                          short value, short minimum, short maximum);
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // Up (20) adds one, down (21) takes one; the supervisor hears kLittleArrowsStepped; 8 ticks
    // pace the repetition.
    void Step(ControlPartCode part);

    // The field (not owned, or null) and the arrows show one value: linking brings the arrows to
    // the field's value clamped to their range, and the clamped value back into the field; while
    // stepping the field's value is the one stepped from.
    void SetLinkedIntegerText(CIntegerText* field);
    CIntegerText* GetLinkedIntegerText() const { return linked_; }
    void SetValue(short value) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void Deactivate() override;

private:
    CIntegerText* linked_ = nullptr;
};

class CSlidder : public CControl {
public:
    // flags: 0x10 and 0x20 must both be set; 0x08 a thumb that does not point (no ticks), 0x04
    // points up or left, 0x02 tick marks (as many as value). Throws CException -108 otherwise.
    CSlidder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
             const unsigned char* title, short value, short minimum, short maximum, bool live, std::uint16_t flags);
    // From a 'CNTL' template; throws CException with the resource error (or -192) when missing.
    CSlidder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
             short cntlID, bool live);

    virtual void SetClickCommand(long command) { clickCommand_ = command; }
    virtual long GetClickCommand() { return clickCommand_; }
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void DoGoodClick(short part) override;
    virtual void LiveAction();

    bool ChangedWhileTracking() const { return changedWhileTracking_; }
    EventModifiers ClickModifiers() const { return clickModifiers_; }

protected:
    void Finish();

    bool changedWhileTracking_ = false;
    bool live_ = false;
    Rect bounds_{0, 0, 0, 0};
    EventModifiers clickModifiers_ = 0;
    long clickCommand_ = 0;
};

class CSlider : public CSlidder {
public:
    // value: the number of tick marks (and the starting value, clamped to the range).
    CSlider(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
            const unsigned char* title, short tickCount, short minimum, short maximum);
    void SetValue(short value) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void Draw(const Rect* area) override;
    void LiveAction() override;
    // The labels band under the track; with drawControl the slider too.
    void DrawLabels(bool drawControl);

    short CachedValue() const { return cachedValue_; }

private:
    short cachedValue_ = 0;
    double scale_ = 1.0;
};

class CColorClicker : public CEnhancedPopupMenu {
public:
    void InitColorClicker(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v);
    std::int32_t GetColorIndex() const { return colorIndex_; }
    long GetColorCommand() const { return colorCommand_; }
    // Outside 0..7 means 0.
    void SetColorIndex(std::int32_t index);
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;

private:
    long colorCommand_ = 1030;
    std::int32_t colorIndex_ = 0;
};
