// TextEdit over QuickDraw: the record, line breaking, selection, editing and drawing.
#include "Platform/UI/TextEdit.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr Size kHeaderSize = offsetof(TERec, lineStarts);

#pragma pack(push, 2)
struct StyleRun {
    SInt16 start;
    TextStyle style;
};
#pragma pack(pop)

struct TEScrap {
    std::string text;
};

TEScrap& teScrap()
{
    static TEScrap* s = [] {
        auto* created = new TEScrap;
        Platform::AddResetHook([] { teScrap().text.clear(); });
        return created;
    }();
    return *s;
}

bool sameStyle(const TextStyle& a, const TextStyle& b)
{
    return a.tsFont == b.tsFont && a.tsFace == b.tsFace && a.tsSize == b.tsSize && a.tsColor.red == b.tsColor.red
        && a.tsColor.green == b.tsColor.green && a.tsColor.blue == b.tsColor.blue;
}

bool valid(TEHandle te) { return te && *te && IsValidHandle(reinterpret_cast<Handle>(te)); }

std::string textOf(TEHandle te)
{
    Handle h = (**te).hText;
    return std::string(*h, std::size_t((**te).teLength));
}

std::vector<StyleRun> runsOf(TEHandle te)
{
    Handle h = (**te).hStyles;
    if (!h)
        return {};
    std::vector<StyleRun> runs(std::size_t(GetHandleSize(h)) / sizeof(StyleRun));
    if (!runs.empty())
        std::memcpy(runs.data(), *h, runs.size() * sizeof(StyleRun));
    return runs;
}

void storeRuns(TEHandle te, std::vector<StyleRun> runs)
{
    // Neighbouring runs with the same style are one run.
    std::vector<StyleRun> merged;
    for (const StyleRun& r : runs) {
        if (!merged.empty() && (merged.back().start == r.start))
            merged.back() = r;
        else if (!merged.empty() && sameStyle(merged.back().style, r.style))
            continue;
        else
            merged.push_back(r);
    }
    Handle h = (**te).hStyles;
    SetHandleSize(h, Size(merged.size() * sizeof(StyleRun)));
    if (!merged.empty())
        std::memcpy(*h, merged.data(), merged.size() * sizeof(StyleRun));
}

TextStyle styleAt(TEHandle te, const std::vector<StyleRun>& runs, int offset)
{
    TextStyle s{(**te).txFont, (**te).txFace, (**te).txSize, RGBColor{0, 0, 0}};
    for (const StyleRun& r : runs)
        if (r.start <= offset)
            s = r.style;
    return s;
}

SInt16 charWidth(TEHandle te, const std::vector<StyleRun>& runs, const std::string& text, int index)
{
    TextStyle s = styleAt(te, runs, index);
    return Platform::detail::MeasureText(&text[std::size_t(index)], 1, s.tsFont, s.tsSize, s.tsFace);
}

int widthOf(TEHandle te, const std::vector<StyleRun>& runs, const std::string& text, int from, int to)
{
    int w = 0;
    for (int i = from; i < to; ++i)
        if (text[std::size_t(i)] != '\r')
            w += charWidth(te, runs, text, i);
    return w;
}

std::vector<SInt16> breakLines(TEHandle te, const std::string& text)
{
    std::vector<StyleRun> runs = runsOf(te);
    int width = (**te).destRect.right - (**te).destRect.left;
    int length = int(text.size());
    std::vector<SInt16> starts{0};
    int pos = 0;
    while (pos < length) {
        int x = 0, lastSpace = -1, lastSlash = -1, i = pos;
        while (i < length) {
            char c = text[std::size_t(i)];
            if (c == '\r') {
                ++i;
                break;
            }
            int w = charWidth(te, runs, text, i);
            if (c != ' ' && x + w > width && i > pos) {
                // A word longer than the line (a file's path) breaks after its last '/' that fits,
                // so that no folder's name is split; only a word without one breaks anywhere.
                if (lastSpace >= pos)
                    i = lastSpace + 1;
                else if (lastSlash > pos)
                    i = lastSlash + 1;
                break;
            }
            x += w;
            if (c == ' ')
                lastSpace = i;
            else if (c == '/' && i + 1 < length && text[std::size_t(i + 1)] != ' ')
                lastSlash = i;
            ++i;
        }
        pos = i;
        if (pos < length)
            starts.push_back(SInt16(pos));
    }
    return starts;
}

void measureHeights(TEHandle te)
{
    std::vector<StyleRun> runs = runsOf(te);
    SInt16 size = (**te).txSize;
    SInt16 font = (**te).txFont;
    Style face = (**te).txFace;
    FontInfo info = Platform::detail::MeasureFont(font, size, face);
    for (const StyleRun& r : runs) {
        FontInfo runInfo = Platform::detail::MeasureFont(r.style.tsFont, r.style.tsSize, r.style.tsFace);
        info.ascent = std::max(info.ascent, runInfo.ascent);
        info.descent = std::max(info.descent, runInfo.descent);
        info.leading = std::max(info.leading, runInfo.leading);
    }
    (**te).lineHeight = SInt16(info.ascent + info.descent + info.leading);
    (**te).fontAscent = info.ascent;
}

// Rows of the letters below a line's box: the screen's fonts give a negative leading (DejaVu at
// 12 pixels: ascent 12, descent 3, leading -1), so lines follow each other by less than the
// letters reach, and the last line's underscores and the tails of g, p and y lie under the box.
SInt16 inkBelowLines(TEHandle te)
{
    FontInfo info = Platform::detail::MeasureFont((**te).txFont, (**te).txSize, (**te).txFace);
    SInt16 below = SInt16(std::max(0, -info.leading));
    for (const StyleRun& r : runsOf(te)) {
        FontInfo runInfo = Platform::detail::MeasureFont(r.style.tsFont, r.style.tsSize, r.style.tsFace);
        below = std::max(below, SInt16(std::max(0, -runInfo.leading)));
    }
    return below;
}

int lineOf(TEHandle te, int offset)
{
    int n = (**te).nLines;
    for (int line = n - 1; line > 0; --line)
        if ((**te).lineStarts[line] <= offset)
            return line;
    return 0;
}

int alignOffset(TEHandle te, int lineWidth)
{
    int width = (**te).destRect.right - (**te).destRect.left;
    switch ((**te).just) {
    case teCenter: return (width - lineWidth) / 2;
    case teFlushRight: return width - lineWidth;
    default: return 0;
    }
}

// Width of a line without its ending Return and overhanging spaces.
int visibleLineWidth(TEHandle te, const std::vector<StyleRun>& runs, const std::string& text, int line)
{
    int from = (**te).lineStarts[line];
    int to = (**te).lineStarts[line + 1];
    while (to > from && (text[std::size_t(to - 1)] == '\r' || text[std::size_t(to - 1)] == ' '))
        --to;
    return widthOf(te, runs, text, from, to);
}

void drawSelection(TEHandle te)
{
    TERec& r = **te;
    if (!r.active)
        return;
    if (r.selStart == r.selEnd) {
        Point at = TEGetPoint(r.selStart, te);
        MoveTo(at.h, SInt16(at.v - (**te).lineHeight));
        LineTo(at.h, SInt16(at.v - 1));
        return;
    }
    int first = lineOf(te, (**te).selStart), last = lineOf(te, (**te).selEnd);
    for (int line = first; line <= last; ++line) {
        Point from = TEGetPoint(SInt16(std::max<int>((**te).selStart, (**te).lineStarts[line])), te);
        Point to = TEGetPoint(SInt16(std::min<int>((**te).selEnd, (**te).lineStarts[line + 1])), te);
        SInt16 right = line < last ? (**te).destRect.right : to.h;
        Rect band{SInt16(from.v - (**te).lineHeight), from.h, from.v, right};
        if (band.right > band.left)
            InvertRect(&band);
    }
}

void redraw(TEHandle te)
{
    Rect view = (**te).viewRect;
    TEUpdate(&view, te);
}

void replaceSelection(TEHandle te, const std::string& insert, bool redrawAfter = true)
{
    std::string text = textOf(te);
    int start = (**te).selStart, end = (**te).selEnd;
    if (int(text.size()) - (end - start) + int(insert.size()) > kTextLimit)
        return;  // refused whole: the text would pass TextEdit's limit
    text.replace(std::size_t(start), std::size_t(end - start), insert);
    if (Handle styles = (**te).hStyles) {
        (void)styles;
        // Runs after the change move with the text; runs inside it collapse to its start.
        std::vector<StyleRun> runs = runsOf(te);
        int delta = int(insert.size()) - (end - start);
        for (StyleRun& r : runs) {
            if (r.start > end || (r.start == end && end > start))
                r.start = SInt16(r.start + delta);
            else if (r.start > start)
                r.start = SInt16(start);
        }
        storeRuns(te, runs);
    }
    TESetText(text.data(), long(text.size()), te);
    (**te).selStart = (**te).selEnd = SInt16(start + int(insert.size()));
    if (redrawAfter)
        redraw(te);
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect)
{
    TEHandle te = TENew(destRect, viewRect);
    if (te)
        (**te).hStyles = NewHandle(0);
    return te;
}

TEHandle TENew(const Rect* destRect, const Rect* viewRect)
{
    if (!destRect || !viewRect)
        return nullptr;
    auto te = reinterpret_cast<TEHandle>(NewHandleClear(kHeaderSize + Size(sizeof(SInt16))));
    if (!te)
        return nullptr;
    TERec& r = **te;
    r.destRect = *destRect;
    r.viewRect = *viewRect;
    r.hText = NewHandle(0);
    GrafPtr port = GetQDPort();
    r.inPort = port;
    r.txFont = port ? port->txFont : SInt16(systemFont);
    r.txFace = port ? port->txFace : Style(normal);
    r.txSize = port ? port->txSize : 12;
    r.txMode = srcOr;
    measureHeights(te);
    return te;
}

void TEDispose(TEHandle te)
{
    if (!valid(te))
        return;
    DisposeHandle((**te).hText);
    DisposeHandle((**te).hStyles);
    DisposeHandle(reinterpret_cast<Handle>(te));
}

void TESetText(const void* text, long length, TEHandle te)
{
    if (!valid(te) || length < 0)
        return;
    length = std::min<long>(length, kTextLimit);
    Handle h = (**te).hText;
    SetHandleSize(h, length);
    if (MemError() != noErr)
        return;
    if (length)
        std::memcpy(*h, text, std::size_t(length));
    (**te).teLength = SInt16(length);
    (**te).selStart = std::min<SInt16>((**te).selStart, SInt16(length));
    (**te).selEnd = std::min<SInt16>((**te).selEnd, SInt16(length));
    TECalText(te);
}

Handle TEGetText(TEHandle te) { return valid(te) ? (**te).hText : nullptr; }

void TECalText(TEHandle te)
{
    if (!valid(te))
        return;
    std::string text = textOf(te);
    std::vector<SInt16> starts = text.empty() ? std::vector<SInt16>{} : breakLines(te, text);
    SInt16 lines = SInt16(starts.size());
    SetHandleSize(reinterpret_cast<Handle>(te), kHeaderSize + Size(lines + 1) * Size(sizeof(SInt16)));
    if (MemError() != noErr)
        return;
    (**te).nLines = lines;
    for (SInt16 i = 0; i < lines; ++i)
        (**te).lineStarts[i] = starts[std::size_t(i)];
    (**te).lineStarts[lines] = SInt16(text.size());
    measureHeights(te);
}

void TESetSelect(long selStart, long selEnd, TEHandle te)
{
    if (!valid(te))
        return;
    long length = (**te).teLength;
    selStart = std::clamp(selStart, 0L, length);
    selEnd = std::clamp(selEnd, 0L, length);
    if (selStart > selEnd)
        std::swap(selStart, selEnd);
    (**te).selStart = SInt16(selStart);
    (**te).selEnd = SInt16(selEnd);
    redraw(te);
}

void TEActivate(TEHandle te)
{
    if (valid(te) && !(**te).active) {
        (**te).active = 1;
        redraw(te);
    }
}

void TEDeactivate(TEHandle te)
{
    if (valid(te) && (**te).active) {
        (**te).active = 0;
        redraw(te);
    }
}

void TEIdle(TEHandle te)
{
    if (valid(te) && (**te).active)
        (**te).caretState = SInt16(((TickCount() / GetDblTime()) & 1) ? 0 : 255);
}

void TEKey(SInt16 key, TEHandle te)
{
    if (!valid(te))
        return;
    char c = static_cast<char>(key & 0xFF);
    int start = (**te).selStart, end = (**te).selEnd, length = (**te).teLength;
    switch (key & 0xFF) {
    case kBackspaceCharCode:
        if (start == end && start > 0)
            (**te).selStart = SInt16(start - 1);
        replaceSelection(te, "");
        return;
    case kDeleteCharCode:
        if (start == end && end < length)
            (**te).selEnd = SInt16(end + 1);
        replaceSelection(te, "");
        return;
    case kLeftArrowCharCode:
        TESetSelect(start == end ? start - 1 : start, start == end ? start - 1 : start, te);
        return;
    case kRightArrowCharCode:
        TESetSelect(start == end ? end + 1 : end, start == end ? end + 1 : end, te);
        return;
    case kUpArrowCharCode:
    case kDownArrowCharCode: {
        Point at = TEGetPoint(SInt16(start), te);
        at.v = SInt16(at.v - (**te).lineHeight / 2 + ((key & 0xFF) == kUpArrowCharCode ? -(**te).lineHeight : (**te).lineHeight));
        SInt16 offset = TEGetOffset(at, te);
        TESetSelect(offset, offset, te);
        return;
    }
    default: replaceSelection(te, std::string(1, c));
    }
}

void TEClick(Point pt, Boolean fExtend, TEHandle te)
{
    if (!valid(te))
        return;
    SInt16 offset = TEGetOffset(pt, te);
    UInt32 now = Platform::TakenMouseDownTicks();
    bool doubleClick = !fExtend && now - (**te).clickTime <= GetDblTime() && offset == (**te).clickLoc;
    (**te).clickTime = now;
    (**te).clickLoc = offset;
    int anchor = offset;
    if (fExtend)
        anchor = offset < (**te).selStart ? (**te).selEnd : (**te).selStart;
    int start = std::min<int>(anchor, offset), end = std::max<int>(anchor, offset);
    if (doubleClick) {
        std::string text = textOf(te);
        start = end = offset;
        while (start > 0 && isWordChar(text[std::size_t(start - 1)]))
            --start;
        while (end < int(text.size()) && isWordChar(text[std::size_t(end)]))
            ++end;
        TESetSelect(start, end, te);
        return;
    }
    TESetSelect(start, end, te);
    // Dragging extends from the anchor.
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        if ((**te).clickLoop && !(**te).clickLoop())
            break;
        Point local = global;
        GlobalToLocal(&local);
        SInt16 at = TEGetOffset(local, te);
        TESetSelect(std::min<int>(anchor, at), std::max<int>(anchor, at), te);
    }
}

void TESetClickLoop(TEClickLoopUPP clickLoop, TEHandle te)
{
    if (valid(te))
        (**te).clickLoop = clickLoop;
}

void TEInsert(const void* text, long length, TEHandle te)
{
    if (!valid(te) || !text || length <= 0)
        return;
    SInt16 start = (**te).selStart;
    (**te).selEnd = start;
    replaceSelection(te, std::string(static_cast<const char*>(text), std::size_t(length)));
}

void TEDelete(TEHandle te)
{
    if (valid(te))
        replaceSelection(te, "");
}

void TECopy(TEHandle te)
{
    if (!valid(te))
        return;
    teScrap().text = textOf(te).substr(std::size_t((**te).selStart), std::size_t((**te).selEnd - (**te).selStart));
}

void TECut(TEHandle te)
{
    TECopy(te);
    TEDelete(te);
}

void TEPaste(TEHandle te)
{
    if (valid(te))
        replaceSelection(te, teScrap().text);
}

void TEUpdate(const Rect* rUpdate, TEHandle te)
{
    if (!valid(te) || !rUpdate)
        return;
    GrafPtr saved = GetQDPort();
    if ((**te).inPort)
        SetPort((**te).inPort);
    RgnHandle savedClip = NewRgn();
    GetClip(savedClip);
    Rect clip;
    Rect view = (**te).viewRect;
    SectRect(rUpdate, &view, &clip);
    // Where the update reaches the view's bottom, the clip goes on for the rows that the last
    // line's letters reach below it, as far as the caller's clip lets it: a box as high as its
    // lines kept them whole.
    RgnHandle drawn = NewRgn();
    RectRgn(drawn, &clip);
    // Lines that start below this are not drawn: the rows under the view serve the lines above.
    const SInt16 linesEnd = clip.bottom;
    const SInt16 below = inkBelowLines(te);
    if (below > 0 && !EmptyRect(&clip) && rUpdate->bottom >= view.bottom && clip.bottom == view.bottom) {
        const Rect band{clip.bottom, clip.left, SInt16(clip.bottom + below), clip.right};
        RgnHandle under = NewRgn();
        RectRgn(under, &band);
        SectRgn(under, savedClip, under);
        UnionRgn(drawn, under, drawn);
        DisposeRgn(under);
        clip.bottom = band.bottom;
    }
    SetClip(drawn);
    EraseRgn(drawn);
    DisposeRgn(drawn);
    std::string text = textOf(te);
    std::vector<StyleRun> runs = runsOf(te);
    // A record set to grayishTextOr (a text that stands for a choice not open now) draws its
    // letters dimmed; every other mode draws them as the port has it.
    const SInt16 portMode = GetQDPort() ? GetQDPort()->txMode : SInt16(srcOr);
    if ((**te).txMode == grayishTextOr)
        TextMode(grayishTextOr);
    for (int line = 0; line < (**te).nLines; ++line) {
        int from = (**te).lineStarts[line], to = (**te).lineStarts[line + 1];
        int baseline = (**te).destRect.top + line * (**te).lineHeight + (**te).fontAscent;
        if (baseline - (**te).fontAscent >= linesEnd || baseline + (**te).lineHeight <= clip.top)
            continue;
        int x = (**te).destRect.left + alignOffset(te, visibleLineWidth(te, runs, text, line));
        MoveTo(SInt16(x), SInt16(baseline));
        // One drawing call per stretch of one style, without the Return.
        int i = from;
        while (i < to) {
            TextStyle s = styleAt(te, runs, i);
            int j = i;
            while (j < to && text[std::size_t(j)] != '\r') {
                TextStyle next = styleAt(te, runs, j);
                if (!sameStyle(s, next))
                    break;
                ++j;
            }
            if (j > i) {
                TextFont(s.tsFont);
                TextFace(s.tsFace);
                TextSize(s.tsSize);
                RGBForeColor(&s.tsColor);
                DrawText(text.data(), SInt16(i), SInt16(j - i));
            }
            i = j == i ? j + 1 : j;
        }
    }
    RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    TextMode(portMode);
    drawSelection(te);
    SetClip(savedClip);
    DisposeRgn(savedClip);
    SetPort(saved);
}

void TEScroll(SInt16 dh, SInt16 dv, TEHandle te)
{
    if (!valid(te))
        return;
    OffsetRect(&(**te).destRect, dh, dv);
    redraw(te);
}

void TEPinScroll(SInt16 dh, SInt16 dv, TEHandle te)
{
    if (!valid(te))
        return;
    // Never scroll the text's end above the view's bottom, nor its top below the view's top.
    int textBottom = (**te).destRect.top + TEGetHeight((**te).nLines, 1, te);
    int viewHeight = (**te).viewRect.bottom - (**te).viewRect.top;
    if (dv < 0)
        dv = SInt16(std::max<int>(dv, std::min(0, (**te).viewRect.top + viewHeight - textBottom)));
    if (dv > 0)
        dv = SInt16(std::min<int>(dv, std::max(0, (**te).viewRect.top - (**te).destRect.top)));
    TEScroll(dh, dv, te);
}

void TESelView(TEHandle te)
{
    if (!valid(te))
        return;
    Point caret = TEGetPoint((**te).selStart, te);
    int top = caret.v - (**te).lineHeight;
    if (top < (**te).viewRect.top)
        TEScroll(0, SInt16((**te).viewRect.top - top), te);
    else if (caret.v > (**te).viewRect.bottom)
        TEScroll(0, SInt16((**te).viewRect.bottom - caret.v), te);
}

void TEAutoView(Boolean, TEHandle) {}

void TESetAlignment(SInt16 just, TEHandle te)
{
    if (valid(te))
        (**te).just = just;
}

SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te)
{
    if (!valid(te))
        return 0;
    if (endLine < startLine)
        std::swap(endLine, startLine);
    startLine = std::max<SInt32>(startLine, 1);
    endLine = std::min<SInt32>(endLine, std::max<SInt32>((**te).nLines, 1));
    return (endLine - startLine + 1) * (**te).lineHeight;
}

SInt16 TEGetOffset(Point pt, TEHandle te)
{
    if (!valid(te) || (**te).nLines == 0)
        return 0;
    int line = std::clamp((pt.v - (**te).destRect.top) / std::max<int>(1, (**te).lineHeight), 0, (**te).nLines - 1);
    if (pt.v < (**te).destRect.top)
        line = 0;
    std::string text = textOf(te);
    std::vector<StyleRun> runs = runsOf(te);
    int from = (**te).lineStarts[line], to = (**te).lineStarts[line + 1];
    int lastOnLine = to;
    if (line < (**te).nLines - 1 || (to > from && text[std::size_t(to - 1)] == '\r'))
        lastOnLine = to - 1;  // the caret cannot sit after the line's break
    int x = (**te).destRect.left + alignOffset(te, visibleLineWidth(te, runs, text, line));
    for (int i = from; i < lastOnLine; ++i) {
        int w = charWidth(te, runs, text, i);
        if (pt.h < x + w / 2)
            return SInt16(i);
        x += w;
    }
    return SInt16(std::max(from, lastOnLine));
}

Point TEGetPoint(SInt16 offset, TEHandle te)
{
    if (!valid(te))
        return Point{0, 0};
    offset = std::clamp<SInt16>(offset, 0, (**te).teLength);
    std::string text = textOf(te);
    std::vector<StyleRun> runs = runsOf(te);
    int line = (**te).nLines == 0 ? 0 : lineOf(te, offset);
    // After a trailing Return the caret is at the start of the next (uncounted) line.
    if ((**te).nLines > 0 && offset == (**te).teLength && text.back() == '\r') {
        int v = (**te).destRect.top + (**te).nLines * (**te).lineHeight + (**te).lineHeight;
        return Point{SInt16(v), SInt16((**te).destRect.left + alignOffset(te, 0))};
    }
    int from = (**te).nLines == 0 ? 0 : (**te).lineStarts[line];
    int x = (**te).destRect.left + ((**te).nLines == 0 ? alignOffset(te, 0) : alignOffset(te, visibleLineWidth(te, runs, text, line)));
    x += widthOf(te, runs, text, from, offset);
    int v = (**te).destRect.top + (line + 1) * (**te).lineHeight;
    return Point{SInt16(v), SInt16(x)};
}

void TETextBox(const void* text, long length, const Rect* box, SInt16 just)
{
    if (!box)
        return;
    TEHandle te = TENew(box, box);
    if (!te)
        return;
    TESetAlignment(just, te);
    TESetText(text, length, te);
    TEUpdate(box, te);
    TEDispose(te);
}

void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle te)
{
    if (!valid(te) || !newStyle)
        return;
    if (!(**te).hStyles) {
        // A plain record has one style: the change applies to all of it.
        if (mode & doFont)
            (**te).txFont = newStyle->tsFont;
        if (mode & doFace)
            (**te).txFace = (mode & doToggle) ? Style((**te).txFace ^ newStyle->tsFace) : newStyle->tsFace;
        if (mode & doSize)
            (**te).txSize = newStyle->tsSize;
    } else {
        int start = (**te).selStart, end = (**te).selEnd;
        if (start == end)
            return;
        std::vector<StyleRun> runs = runsOf(te);
        TextStyle after = styleAt(te, runs, end);
        std::vector<StyleRun> updated;
        for (const StyleRun& r : runs)
            if (r.start < start || r.start > end)
                updated.push_back(r);
        // Every existing run inside the selection gets the change, keeping what it does not set.
        std::vector<int> cuts{start};
        for (const StyleRun& r : runs)
            if (r.start > start && r.start < end)
                cuts.push_back(r.start);
        for (int cut : cuts) {
            TextStyle s = styleAt(te, runs, cut);
            if (mode & doFont)
                s.tsFont = newStyle->tsFont;
            if (mode & doFace)
                s.tsFace = (mode & doToggle) ? Style(s.tsFace ^ newStyle->tsFace) : newStyle->tsFace;
            if (mode & doSize)
                s.tsSize = (mode & addSize) ? SInt16(s.tsSize + newStyle->tsSize) : newStyle->tsSize;
            if (mode & doColor)
                s.tsColor = newStyle->tsColor;
            updated.push_back(StyleRun{SInt16(cut), s});
        }
        if (end < (**te).teLength)
            updated.push_back(StyleRun{SInt16(end), after});
        std::sort(updated.begin(), updated.end(), [](const StyleRun& a, const StyleRun& b) { return a.start < b.start; });
        storeRuns(te, updated);
    }
    TECalText(te);
    if (fRedraw)
        redraw(te);
}

void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle te)
{
    if (!valid(te))
        return;
    if (theStyle)
        *theStyle = styleAt(te, runsOf(te), offset);
    if (lineHeight)
        *lineHeight = (**te).lineHeight;
    if (fontAscent)
        *fontAscent = (**te).fontAscent;
}

Handle TEScrapHandle()
{
    static Handle handle = nullptr;
    if (!handle || !IsValidHandle(handle))
        handle = NewHandle(0);
    SetHandleSize(handle, Size(teScrap().text.size()));
    if (!teScrap().text.empty())
        std::memcpy(*handle, teScrap().text.data(), teScrap().text.size());
    return handle;
}

long TEGetScrapLength() { return long(teScrap().text.size()); }

OSErr TEFromScrap()
{
    Handle h = NewHandle(0);
    SInt32 offset = 0;
    long length = GetScrap(h, kScrapFlavorTypeText, &offset);
    if (length < 0) {
        DisposeHandle(h);
        return OSErr(length);
    }
    teScrap().text.assign(*h, std::size_t(length));
    DisposeHandle(h);
    return noErr;
}

OSErr TEToScrap()
{
    ZeroScrap();
    return OSErr(PutScrap(SInt32(teScrap().text.size()), kScrapFlavorTypeText, teScrap().text.data()));
}

UInt32 GetDblTime() { return 30; }
UInt32 GetCaretTime() { return 32; }
