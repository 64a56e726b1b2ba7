// Small drawing and grouping services: a titled group box that keeps exactly one of its radio
// buttons on, the disclosure triangle (drawn in its states and tracked with a short animation),
// point, line and justified-string helpers, and narrowing the clip to a rectangle.
//
// Triangle images are 'SICN' lists 2100 and 2200 (the second family), indexed by state: 1
// closed, 2 closed and pressed, 3 half-way, 11 open, 12 open and pressed. Justified strings draw
// at most 255 characters: longer texts are cut to their first 255.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/UIExtensions/DialogKit.h"

#include <cstdint>
#include <string>

class RadioGroupBox : public CGroupBox {
public:
    using CGroupBox::CGroupBox;
    // Switches the selected button off and the one with that view id on; an unknown id leaves
    // every button off.
    void SelectButton(std::int32_t id);
    std::int32_t GetSelectedId();
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

private:
    CRadioControl* selected_ = nullptr;
};

constexpr SInt16 kDisclosureFamily = 2100;
constexpr SInt16 kSecondDisclosureFamily = 2200;

void DrawDisclosureTriangle(const Rect& rect, bool open, bool secondFamily, bool enabled);
// True when the click toggled the triangle (released inside); the caller changes the state.
bool TrackDisclosureTriangle(const Rect& rect, Point mouse, bool open, bool secondFamily);

std::int32_t MakeLongFromShorts(SInt16 h, SInt16 v);
// Gives the pane a text environment of its own (font, size, face, source-or mode) in place of
// the one it has.
void ReplaceTextEnvirons(CPane* pane, SInt16 font, SInt16 size, Style face);
// Narrows the clip to its intersection with rect; *saved receives the previous clip, which the
// caller restores (SetClip) and disposes of.
void IntersectClipWithRect(RgnHandle* saved, const Rect& rect);

namespace QuickDrawX {

struct Line {
    Point start;
    Point end;
};

class Justification {
public:
    virtual ~Justification() = default;
    // Moves the pen so that drawing text from the pen gives the justification.
    virtual void Apply(ConstStr255Param text) const = 0;
};
class JustifyLeft : public Justification {
public:
    void Apply(ConstStr255Param) const override {}
};
class JustifyCenter : public Justification {
public:
    void Apply(ConstStr255Param text) const override;
};
class JustifyRight : public Justification {
public:
    void Apply(ConstStr255Param text) const override;
};

Point RectCenter(const Rect& rect);
Line RectMidLine(const Rect& rect);
Line MakeLine(Point start, Point end);
void DrawLine(const Line& line);
void DrawJustifiedString(const std::string& text, const Justification& justification);
void DrawJustifiedStringAt(const std::string& text, Point at, const Justification& justification);
void DrawNumber(long number);
void DrawNumberAt(long number, Point at);

} // namespace QuickDrawX
