/*
 * Parses a text as XML and walks its first element, passing runs, blocks and alignment to a
 * handler that draws them, adds up their height or finds the widest line. The walk changes face
 * and size in the current QuickDraw port as it goes, and the handlers measure in that live style,
 * so the port must be set before any call here. The drawing and height handlers hold the space
 * after a block in pending_ until more content arrives, so both must keep the same rules for when
 * it is spent. Aligning a block while drawing starts a second walk, over that block alone, to
 * learn its width.
 */
#include "Main/UIExtensions/StyledText.h"

#include "Main/UIExtensions/TextFitting.h"
#include "Platform/UI/Quickdraw.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Distance to the next baseline. With a line height of 13 a division gives 13 and a paragraph 13 +
// 6 = 19, as the half is rounded down.
std::int16_t SpaceAfter(std::int32_t kind, std::int16_t lineHeight)
{
    return kind == HtmlTextHandler::kParagraph ? std::int16_t(lineHeight + lineHeight / 2) : lineHeight;
}

bool StartsWithMarkup(const std::string& text)
{
    // The unsigned char parameter matters: isspace is undefined for the negative values that bytes
    // above 127 have where char is signed.
    const auto first = std::find_if(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
    return first != text.end() && *first == '<';
}

// The first top-level element of a well-formed text, or null.
const TiXmlElement* RootOf(const TiXmlDocument& document) { return document.Error() ? nullptr : document.RootElement(); }

bool ParseInto(const std::string& text, TiXmlDocument* document)
{
    if (!StartsWithMarkup(text))
        return false;
    // The spaces at the edges of a run separate it from its neighbours ("<b>bold</b> plain"), so
    // the parser must keep them; runs of white space are folded here instead. The setting is
    // process-wide and the project's other reader of XML wants it off as well.
    TiXmlBase::SetCondenseWhiteSpace(false);
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Also false for a text that parses but holds no element, such as a lone comment.
    return RootOf(*document) != nullptr;
}

// Line breaks and runs of white space in the source read as one space, as in any markup text.
std::string FoldWhiteSpace(const std::string& text)
{
    std::string folded;
    folded.reserve(text.size());
    // Starts false, so a leading space survives: " a", newline, space, "b" becomes " a b".
    bool inSpace = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && inSpace)
            continue;
        folded += space ? ' ' : c;
        inSpace = space;
    }
    return folded;
}

void WalkNode(const TiXmlNode* node, HtmlTextHandler* handler)
{
    if (const TiXmlText* text = node->ToText()) {
        handler->Text(FoldWhiteSpace(text->ValueStr()));
        return;
    }
    const TiXmlElement* element = node->ToElement();
    if (!element)
        return; // comments and declarations say nothing
    // Each element saves the style on its own stack frame, so nested changes unwind in order. The
    // early returns above come before the save and have nothing to restore.
    TextStyleState saved;
    SaveTextStyle(&saved);
    GrafPtr port = nullptr;
    GetPort(&port);
    const std::string& tag = element->ValueStr();
    std::int32_t block = -1;
    if (tag == "b") {
        // Adds to the face already set, so an i inside a b draws bold italic.
        TextFace(Style(port->txFace | bold));
    } else if (tag == "i") {
        TextFace(Style(port->txFace | italic));
    } else if (tag == "font") {
        int size = 0;
        // A missing or non-numeric size keeps the current one. The clamp keeps the value within
        // SInt16: 70000 becomes 32767.
        if (element->QueryIntAttribute("size", &size) == TIXML_SUCCESS)
            TextSize(SInt16(std::clamp(size, 0, 32767)));
    } else if (tag == "div") {
        block = HtmlTextHandler::kDivision;
        // Must come before SetAlignment, because starting a new line puts x_ back at left_ and
        // would undo the aligned position.
        handler->BeginBlock(block);
        if (const char* align = element->Attribute("align")) {
            if (std::strcmp(align, "left") == 0)
                handler->SetAlignment(0, element);
            else if (std::strcmp(align, "right") == 0)
                handler->SetAlignment(-1, element);
            else if (std::strcmp(align, "center") == 0)
                handler->SetAlignment(1, element);
        }
    } else if (tag == "p") {
        block = HtmlTextHandler::kParagraph;
        handler->BeginBlock(block);
    }
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        WalkNode(child, handler);
    if (block >= 0)
        handler->EndBlock(block);
    RestoreTextStyle(&saved);
}

std::int32_t Width(const std::string& text) { return StringTextWidth(text); }

} // namespace

void WalkStyledElement(const TiXmlElement* element, HtmlTextHandler* handler)
{
    if (element && handler)
        WalkNode(element, handler);
}

bool ParseStyledText(const std::string& text, HtmlTextHandler* handler)
{
    // Owns the elements handed to the handler, so a handler must not keep their pointers after the
    // walk.
    TiXmlDocument document;
    if (!ParseInto(text, &document))
        return false;
    WalkStyledElement(RootOf(document), handler);
    return true;
}

TextDrawHandler::TextDrawHandler(std::int16_t left, std::int16_t right, std::int16_t firstBaseline, std::int32_t mode)
    : left_(left), right_(right), x_(left), y_(firstBaseline), mode_(mode)
{
}

void TextDrawHandler::Settle()
{
    if (pending_ <= 0)
        return;
    x_ = left_;
    y_ = std::int16_t(y_ + pending_);
    pending_ = 0;
}

void TextDrawHandler::DrawPiece(const std::string& piece)
{
    MoveTo(x_, y_);
    DrawText(piece.data(), 0, SInt16(std::min<std::size_t>(piece.size(), 32767)));
    x_ = std::int16_t(x_ + Width(piece));
}

void TextDrawHandler::Text(const std::string& text)
{
    Settle();
    if (mode_ == kWrap) {
        // The first line gets only what is left of the current one. With left 10, right 110 and x_
        // at 70 that is 40, and 100 for later lines.
        const auto lines = WrapTextLines(text, right_ - left_, right_ - x_);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                NewLine(kDivision);
            DrawPiece(text.substr(std::size_t(lines[i].first), std::size_t(lines[i].second)));
        }
    } else if (mode_ == kTruncate) {
        DrawPiece(TruncatedWithPeriods(text, right_ - x_));
    } else {
        DrawPiece(text);
    }
}

// A gap still pending from the previous block is used as it stands, so two adjacent blocks are not
// spaced twice. At the left edge with nothing pending, the block starts where the pen is.
void TextDrawHandler::BeginBlock(std::int32_t kind)
{
    if (pending_ > 0)
        Settle();
    else if (x_ > left_)
        NewLine(kind);
}

// Replaces any pending gap instead of adding to it, so blocks that close together leave one gap,
// that of the last to close.
void TextDrawHandler::EndBlock(std::int32_t kind) { pending_ = SpaceAfter(kind, CurrentLineHeight()); }

void TextDrawHandler::NewLine(std::int32_t kind)
{
    pending_ = SpaceAfter(kind, CurrentLineHeight());
    x_ = left_;
    Settle();
}

void TextDrawHandler::SetAlignment(std::int32_t justification, const TiXmlElement* element)
{
    // This handler ignores SetAlignment, so aligned blocks nested in the element do not start
    // further measuring.
    TextWidthHandler measure;
    WalkStyledElement(element, &measure);
    measure.NewLine(kDivision);
    const std::int32_t width = measure.Widest();
    // For the column 10 to 110 and a width of 40, centred starts at 10 + 50 - 20 = 40 and right at
    // 70. Content wider than the column starts at left_.
    if (justification == 1)
        x_ = std::int16_t(std::max<std::int32_t>(left_, left_ + (right_ - left_) / 2 - width / 2));
    else if (justification == -1)
        x_ = std::int16_t(std::max<std::int32_t>(left_, right_ - width));
    else
        x_ = left_;
}

void TextHeightHandler::Settle()
{
    if (pending_ <= 0)
        return;
    lineWidth_ = 0;
    total_ += pending_;
    pending_ = 0;
}

void TextHeightHandler::Text(const std::string& text)
{
    Settle();
    const auto lines = WrapTextLines(text, width_, width_ - lineWidth_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            NewLine(kDivision);
        lineWidth_ += Width(text.substr(std::size_t(lines[i].first), std::size_t(lines[i].second)));
    }
}

void TextHeightHandler::BeginBlock(std::int32_t kind)
{
    if (pending_ > 0)
        Settle();
    else if (lineWidth_ > 0)
        NewLine(kind);
}

// Counts a line one pixel taller than drawing does: for a line height of 12, a division takes 13
// and a paragraph 13 + 6 = 19.
void TextHeightHandler::EndBlock(std::int32_t kind) { pending_ = SpaceAfter(kind, std::int16_t(CurrentLineHeight() + 1)); }

void TextHeightHandler::NewLine(std::int32_t kind)
{
    pending_ = SpaceAfter(kind, std::int16_t(CurrentLineHeight() + 1));
    lineWidth_ = 0;
    Settle();
}

void TextWidthHandler::Text(const std::string& text) { current_ += Width(text); }

void TextWidthHandler::BeginBlock(std::int32_t kind)
{
    if (current_ > 0)
        NewLine(kind);
}

void TextWidthHandler::EndBlock(std::int32_t kind) { NewLine(kind); }

// Closes the current line into the maximum. The kind is ignored since vertical space does not
// affect width, and closing an empty line changes nothing.
void TextWidthHandler::NewLine(std::int32_t)
{
    widest_ = std::max(widest_, current_);
    current_ = 0;
}

bool DrawStyledText(const std::string& text, std::int16_t left, std::int16_t right, std::int16_t firstBaseline,
                    std::int32_t mode)
{
    TextDrawHandler handler(left, right, firstBaseline, mode);
    return ParseStyledText(text, &handler);
}

bool MeasureStyledTextHeight(const std::string& text, std::int32_t width, std::int32_t* height)
{
    TextHeightHandler handler(width);
    if (!ParseStyledText(text, &handler))
        return false;
    // The last line has not been added yet, and counts as a plain line even in a paragraph. Two
    // one-line paragraphs at line height 12 give 19 + 13 = 32.
    if (handler.LineWidth() > 0)
        handler.NewLine(HtmlTextHandler::kDivision);
    if (height)
        *height = handler.Total();
    return true;
}

bool MeasureStyledTextWidth(const std::string& text, std::int32_t* width)
{
    TextWidthHandler handler;
    if (!ParseStyledText(text, &handler))
        return false;
    // Text outside any block, as in a lone b element, is still in the open line and would
    // otherwise be missed.
    handler.NewLine(HtmlTextHandler::kDivision);
    if (width)
        *width = handler.Widest();
    return true;
}

void DrawTruncatedText(const std::string& text, std::int16_t left, std::int16_t right, std::int16_t baseline,
                       std::int32_t justification)
{
    const std::string shown = TruncatedWithPeriods(text, right - left);
    // Measured after the cut, so the placement fits what is really drawn.
    const std::int32_t width = Width(shown);
    std::int32_t x = left;
    if (justification == -1)
        x = std::max<std::int32_t>(left, right - width);
    else if (justification != 0)
        x = std::max<std::int32_t>(left, left + (right - left) / 2 - width / 2);
    MoveTo(SInt16(x), baseline);
    DrawText(shown.data(), 0, SInt16(std::min<std::size_t>(shown.size(), 32767)));
}
