// Text the user cannot edit: the platform's static-text control; a scrollable panorama that
// wraps a text into lines (or renders it as styled markup) and sizes its bounds to it; a label
// pane that draws its text in its own font, optionally framed or underlined, and inverts itself
// while a companion pop-up menu is open; and a border with rounded corners, an inner bevel and a
// margin. Quarter arcs are drawn as short strokes (the platform draws no arcs).
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CPanorama.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include <cstdint>
#include <string>
#include <vector>

class CarbonStaticText : public CControl {
public:
    // Throws CException with the platform's code when the control cannot be made.
    CarbonStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // The text is Mac OS Roman.
    void SetText(const std::string& text);
    std::string GetText();
};

class SimpleStaticText : public CPanorama {
public:
    SimpleStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // Paragraphs are separated by carriage returns (13).
    void SetText(const std::string& text);
    void SetTextBytes(const char* bytes, std::size_t length);
    // 40 right, 42 centred, anything else left. No redraw.
    void SetJustification(std::int32_t code);
    void SetStyle(SInt16 font, SInt16 size, SInt16 face)
    {
        font_ = font;
        size_ = size;
        face_ = face;
    }
    void SetColor(const RGBColor& color) { color_ = color; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    // Lays the text out again and adjusts the bounds before invalidating.
    void InvalidateFrame() override;
    void Draw(const Rect* area) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Text() const { return text_; }
    SInt16 Face() const { return face_; }
    SInt16 MarkupHeight() const { return markupHeight_; }
    std::int32_t Justification() const { return justification_; }

private:
    SInt16 LineHeight();

    std::string text_;
    std::vector<std::string> lines_;
    SInt16 markupHeight_ = 0;
    SInt16 face_ = 0;
    SInt16 font_ = 1;
    SInt16 size_ = 12;
    std::int32_t justification_ = 0;
    RGBColor color_{0, 0, 0};
    bool wrap_ = true;
};

class CLabelText : public CPane {
public:
    enum : std::uint8_t {
        kReady = 0x01, kHighlighted = 0x02, kFramed = 0x04, kBlackFrame = 0x08, kUnderline = 0x10,
        kRightInset = 0x20, kBottomInset = 0x40,
    };
    CLabelText() = default;
    ~CLabelText() override;
    // Throws CException -108 when the text block cannot be had.
    void InitTextPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, bool framed, SInt16 font,
                      SInt16 size, bool rightInset, bool bottomInset);

    // The same bytes again do nothing (not even a redraw).
    virtual void SetText(const char* bytes, long count);
    virtual void SetPString(const unsigned char* text);
    // A missing resource empties the text.
    virtual void SetTextFromSTR(short id);
    // Entry first, then every non-empty entry up to last appended.
    virtual void SetTextFromSTRList(short listID, short first, short last);
    void AppendText(const char* bytes, long count);
    void SetCString(const char* text);
    void ClearText();
    void SaveText();
    void DiscardSavedText();
    void SetTextStyle(SInt16 font, SInt16 size, SInt16 face, SInt16 justification);
    void Redraw();
    void SetFlags(std::uint8_t flags) { flags_ = flags; }
    std::uint8_t Flags() const { return flags_; }
    std::string Text() const;
    // What the pane shows: the current text, else the standing text.
    std::string ShownText() const;
    const Rect& TextRect() const { return textRect_; }
    SInt16 Font() const { return font_; }
    SInt16 FontSize() const { return size_; }
    SInt16 Justification() const { return justification_; }
    SInt16 Face() const { return face_; }

    // 5000 highlights, 5001 clears the highlight (a companion pop-up opening and closing).
    void HandleCommand(long command) override;
    void Draw(const Rect* area) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

protected:
    // For labels that keep part of their frame for something of their own (an icon).
    Rect& TextArea() { return textRect_; }

private:
    void ComputeTextRect();

    Rect textRect_{0, 0, 0, 0};
    Handle text_ = nullptr;
    Handle savedText_ = nullptr;
    SInt16 justification_ = 0;
    SInt16 font_ = 0;
    SInt16 size_ = 0;
    SInt16 mode_ = 0;
    SInt16 face_ = 0;
    std::uint8_t flags_ = 0;
};

class CLeBorder : public CBorder {
public:
    void InitLeBorder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    void SetBorderStyle(SInt16 borderWidth, SInt16 cornerDiameter, SInt16 shadowWidth, SInt16 margin);
    void GetInterior(LongRect* interior) override;
    void Draw(const Rect* area) override;

private:
    SInt16 borderWidth_ = 1;
    SInt16 shadowWidth_ = 0;
    SInt16 margin_ = 0;
    SInt16 cornerDiameter_ = 0;
};
