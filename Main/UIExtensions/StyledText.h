// Texts in a tiny markup: b and i runs, font sizes, div blocks (optionally aligned left, right or
// centre) and p paragraphs, parsed as XML and walked once per purpose: drawing into a column,
// measuring the height needed for a width, or measuring the widest line.
//
// Only the first top-level element is walked; a text that is not well-formed, has no element, or
// starts with words before its first element is not markup (every entry answers false and draws
// or measures nothing, so the caller shows it plain). Character data after the first element is
// ignored. Unknown elements have no effect but their children are walked. Face and size changes
// hold for an element's subtree; the port's text style is restored after it. An element without
// children draws nothing (its tag name is never shown as text).
#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

class HtmlTextHandler {
public:
    enum BlockKind : std::int32_t { kDivision = 0, kParagraph = 1 };
    virtual ~HtmlTextHandler() = default;
    virtual void Text(const std::string& text) = 0;
    virtual void BeginBlock(std::int32_t kind) = 0;
    virtual void EndBlock(std::int32_t kind) = 0;
    virtual void NewLine(std::int32_t kind) = 0;
    // justification: 0 left, 1 centred, -1 right.
    virtual void SetAlignment(std::int32_t justification, const TiXmlElement* element) = 0;
};

// Draws into the column left..right; y is the current baseline.
class TextDrawHandler : public HtmlTextHandler {
public:
    enum Mode : std::int32_t { kAsItComes = 0, kWrap = 1, kTruncate = 2 };
    TextDrawHandler(std::int16_t left, std::int16_t right, std::int16_t firstBaseline, std::int32_t mode);
    void Text(const std::string& text) override;
    void BeginBlock(std::int32_t kind) override;
    void EndBlock(std::int32_t kind) override;
    void NewLine(std::int32_t kind) override;
    void SetAlignment(std::int32_t justification, const TiXmlElement* element) override;
    std::int16_t X() const { return x_; }
    std::int16_t Y() const { return y_; }

private:
    void Settle();
    void DrawPiece(const std::string& piece);

    std::int16_t left_, right_, x_, y_;
    std::int32_t mode_;
    std::int16_t pending_ = 0;
};

class TextHeightHandler : public HtmlTextHandler {
public:
    explicit TextHeightHandler(std::int32_t width) : width_(width) {}
    void Text(const std::string& text) override;
    void BeginBlock(std::int32_t kind) override;
    void EndBlock(std::int32_t kind) override;
    void NewLine(std::int32_t kind) override;
    void SetAlignment(std::int32_t, const TiXmlElement*) override {}
    std::int32_t Total() const { return total_; }
    std::int32_t LineWidth() const { return lineWidth_; }

private:
    void Settle();

    std::int32_t width_;
    std::int32_t total_ = 0;
    std::int32_t lineWidth_ = 0;
    std::int32_t pending_ = 0;
};

class TextWidthHandler : public HtmlTextHandler {
public:
    void Text(const std::string& text) override;
    void BeginBlock(std::int32_t kind) override;
    void EndBlock(std::int32_t kind) override;
    void NewLine(std::int32_t kind) override;
    void SetAlignment(std::int32_t, const TiXmlElement*) override {}
    std::int32_t Widest() const { return widest_; }

private:
    std::int32_t widest_ = 0;
    std::int32_t current_ = 0;
};

bool ParseStyledText(const std::string& text, HtmlTextHandler* handler);
// Walks one element and its subtree into the handler, in the port's current style.
void WalkStyledElement(const TiXmlElement* element, HtmlTextHandler* handler);
bool DrawStyledText(const std::string& text, std::int16_t left, std::int16_t right, std::int16_t firstBaseline,
                    std::int32_t mode);
bool MeasureStyledTextHeight(const std::string& text, std::int32_t width, std::int32_t* height);
bool MeasureStyledTextWidth(const std::string& text, std::int32_t* width);
// Plain text cut with a trailing "..." to right - left pixels, placed by justification (0 left,
// -1 right, anything else centred), never left of the range.
void DrawTruncatedText(const std::string& text, std::int16_t left, std::int16_t right, std::int16_t baseline,
                       std::int32_t justification);
