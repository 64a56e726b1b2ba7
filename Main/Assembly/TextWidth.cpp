#include "Main/Assembly/TextWidth.h"

#include "Platform/UI/Quickdraw.h"

#include <algorithm>

std::array<unsigned char, 256> PascalText(const std::string& text)
{
    std::array<unsigned char, 256> out{};
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(text.begin(), length, out.begin() + 1);
    return out;
}

SInt16 TextWidthOf(const std::string& text)
{
    const auto pascal = PascalText(text);
    return StringWidth(pascal.data());
}

void DrawTextAtPen(const std::string& text)
{
    const auto pascal = PascalText(text);
    DrawString(pascal.data());
}

std::string FitTextToWidth(std::string text, SInt16 width)
{
    if (TextWidthOf(text) <= width)
        return text;
    while (!text.empty() && TextWidthOf(text + "\xC9") > width) // 0xC9: the ellipsis in Mac OS Roman
        text.pop_back();
    return text + "\xC9";
}

void MoveToJustified(const AlignedTextLayout& layout, const char* text, std::int32_t length)
{
    const SInt16 textWidth = TextWidthOf(std::string(text, std::size_t(std::max<std::int32_t>(length, 0))));
    std::int32_t x = 0;
    if (layout.justification == 1)
        x = layout.width / 2 - textWidth / 2;
    else if (layout.justification == -1)
        x = layout.width - textWidth;
    MoveTo(SInt16(std::max<std::int32_t>(x, 0)), layout.v);
}

void DrawAlignedTextLine(AlignedTextLayout& layout, const std::string& line)
{
    MoveToJustified(layout, line.data(), std::int32_t(line.size()));
    DrawTextAtPen(line);
    layout.v = SInt16(layout.v + layout.lineHeight);
}
