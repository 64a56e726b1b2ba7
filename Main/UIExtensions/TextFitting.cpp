/*
 * Measures and fits text with QuickDraw, whose width calls answer for the font, size and face set
 * in the current port. Functions that take a font switch the port to it, measure, and put the old
 * style back; the others use whatever style is set, so the caller must set it first. The
 * truncating functions measure again after each character they drop, while the wrapping one
 * measures every character once and then works on the running sums.
 */
#include "Main/UIExtensions/TextFitting.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr unsigned char kEllipsis = 0xC9;

GrafPtr CurrentPort()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
}

// Widths of texts longer than QuickDraw's 16-bit lengths are summed in pieces.
std::int32_t Width(const char* bytes, std::size_t length)
{
    std::int32_t total = 0;
    for (std::size_t done = 0; done < length;) {
        // TextWidth takes its byte count as a signed 16-bit value, and 16000 stays inside that:
        // 40000 bytes are measured as 16000, 16000 and 8000.
        const std::size_t piece = std::min<std::size_t>(length - done, 16000);
        total += TextWidth(bytes + done, 0, SInt16(piece));
        done += piece;
    }
    return total;
}

} // namespace

void SaveTextStyle(TextStyleState* state)
{
    const GrafPtr port = CurrentPort();
    if (!state || !port)
        return;
    state->font = port->txFont;
    state->face = std::int16_t(port->txFace);
    state->mode = port->txMode;
    state->size = port->txSize;
    // Neither spacing field is read from the port, and RestoreTextStyle does not set them, so a
    // port's extra spacing is left alone by a save and restore.
    state->spaceExtra = 0;
    state->characterExtra = 0;
}

void SaveAndSetTextStyle(TextStyleState* state, std::int16_t font, std::int16_t size, std::int16_t face,
                         std::int16_t mode)
{
    // The save has to come before the four setters, which overwrite the port fields it reads.
    SaveTextStyle(state);
    TextFont(font);
    TextSize(size);
    TextFace(Style(face));
    TextMode(mode);
}

void RestoreTextStyle(const TextStyleState* state)
{
    if (!state)
        return;
    TextFont(state->font);
    TextFace(Style(state->face));
    TextMode(state->mode);
    TextSize(state->size);
}

std::int16_t GetFontMetrics(std::int16_t font, std::int16_t size, std::int16_t face, std::int16_t* ascent,
                            std::int16_t* descent, std::int16_t* leading)
{
    TextStyleState saved;
    // GetFontInfo describes the port's present font, hence the short switch. The results land in a
    // local, so the style is back in place before they are handed out.
    SaveAndSetTextStyle(&saved, font, size, face, 0);
    FontInfo info{};
    GetFontInfo(&info);
    RestoreTextStyle(&saved);
    if (ascent)
        *ascent = info.ascent;
    if (descent)
        *descent = info.descent;
    if (leading)
        *leading = info.leading;
    return std::int16_t(info.ascent + info.descent + info.leading);
}

std::int16_t MeasurePStringWidth(std::int16_t font, std::int16_t size, std::int16_t face, ConstStr255Param text)
{
    TextStyleState saved;
    SaveAndSetTextStyle(&saved, font, size, face, 0);
    const std::int16_t width = StringWidth(text);
    RestoreTextStyle(&saved);
    return width;
}

std::int16_t CurrentLineHeight()
{
    FontInfo info{};
    GetFontInfo(&info);
    return std::int16_t(info.ascent + info.descent + info.leading);
}

std::int16_t CurrentMaxCharWidth()
{
    FontInfo info{};
    GetFontInfo(&info);
    return info.widMax;
}

std::int32_t StringTextWidth(const std::string& text) { return Width(text.data(), text.size()); }

void DrawStringText(const std::string& text)
{
    Str255 pascal;
    (void)StringToPascal(text, pascal);
    DrawString(pascal);
}

bool TruncateTextToWidth(std::string& text, std::int32_t width)
{
    if (StringTextWidth(text) <= width)
        return false;
    // Room for the ellipsis is counted in from the start. At 10 pixels for each character,
    // "abcdef" in 40 pixels becomes "abc" and the ellipsis. If the width is less than the ellipsis
    // itself, the ellipsis alone is left and is wider than asked.
    const std::int32_t ellipsis = CharWidth(kEllipsis);
    while (!text.empty() && StringTextWidth(text) + ellipsis > width)
        text.pop_back();
    text += char(kEllipsis);
    return true;
}

bool TruncateTextMiddle(std::string& text, std::int32_t width)
{
    if (StringTextWidth(text) <= width)
        return false;
    // Characters go alternately from the end of the start and the start of the end, so both
    // halves stay about equal.
    std::string head = text.substr(0, (text.size() + 1) / 2), tail = text.substr((text.size() + 1) / 2);
    const std::int32_t ellipsis = CharWidth(kEllipsis);
    // An odd length gives the head the extra character, and the head is cut first. At 10 pixels
    // for each character, "abcdef" in 50 pixels loses "c", then "d", and ends as "ab", ellipsis,
    // "ef".
    bool fromHead = head.size() >= tail.size();
    while ((!head.empty() || !tail.empty()) && StringTextWidth(head) + StringTextWidth(tail) + ellipsis > width) {
        // An empty half passes its turn to the other, so neither pop_back nor erase is called on
        // an empty string.
        if ((fromHead && !head.empty()) || tail.empty())
            head.pop_back();
        else
            tail.erase(tail.begin());
        fromHead = !fromHead;
    }
    text = head + char(kEllipsis) + tail;
    return true;
}

bool TruncatePStringToWidth(Str255 text, std::int32_t width)
{
    std::string value = PStringToString(text);
    const bool cut = TruncateTextToWidth(value, width);
    StringToPString(value, text);
    return cut;
}

std::string TruncateStringToWidth(std::string& text, std::int32_t width)
{
    while (!text.empty() && StringTextWidth(text) > width)
        text.pop_back();
    return text;
}

void TruncateWithPeriods(std::string& text, std::int32_t width)
{
    if (StringTextWidth(text) <= width)
        return;
    // The replacement below starts three characters from the end, and the unsigned subtraction
    // would wrap for a shorter text.
    if (text.size() <= 3) {
        text = "...";
        return;
    }
    text.replace(text.size() - 3, 3, "...");
    while (StringTextWidth(text) > width && text.size() >= 4) {
        // Dropping the last period and turning the character before the remaining two into one
        // shortens the text by a character: "abc..." becomes "ab...". At length 3 only the periods
        // are left and the loop stops, even if they are too wide.
        text.pop_back();
        text[text.size() - 3] = '.';
    }
}

std::string TruncatedWithPeriods(const std::string& text, std::int32_t width)
{
    std::string copy = text;
    TruncateWithPeriods(copy, width);
    return copy;
}

std::vector<std::pair<std::int16_t, std::int16_t>> WrapTextLines(const std::string& text, std::int32_t width,
                                                                 std::int32_t firstLineWidth)
{
    // Lines are handed out as 16-bit offsets, so only the first 32767 bytes take part.
    const std::size_t length = std::min<std::size_t>(text.size(), 32767);
    // prefix[i] is the width of the first i characters, so the width of a run from start to end is
    // one subtraction.
    std::vector<std::int32_t> prefix(length + 1, 0);
    for (std::size_t i = 0; i < length; ++i)
        prefix[i + 1] = prefix[i] + TextWidth(text.data(), SInt16(i), 1);

    std::vector<std::pair<std::int16_t, std::int16_t>> lines;
    std::int32_t lineWidth = firstLineWidth < 0 ? width : firstLineWidth;
    std::size_t start = 0;
    while (start < length) {
        // The comparison is strict: at 10 pixels for each character, a width of 30 takes two
        // characters, since three would reach 30 exactly.
        std::size_t end = start;
        while (end < length && prefix[end + 1] - prefix[start] < lineWidth)
            ++end;
        // When not even one character fits, the whole rest becomes the last line. Without this,
        // start would not advance and the loop would not end.
        if (end == start) {
            lines.emplace_back(std::int16_t(start), std::int16_t(length - start));
            break;
        }
        if (end < length) {
            // The space stays on the line it ends. If six characters of "aaa bbb" fit, the lines
            // are (0, 4) and (4, 3). A space in the line's first position is not tried, and a line
            // without a usable space is broken inside the word.
            for (std::size_t k = end; k > start + 1; --k)
                if (text[k - 1] == ' ') {
                    end = k;
                    break;
                }
        }
        lines.emplace_back(std::int16_t(start), std::int16_t(end - start));
        start = end;
        // The special first width applies to one line only.
        lineWidth = width;
    }
    return lines;
}
