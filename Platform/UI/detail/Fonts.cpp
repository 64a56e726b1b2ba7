// Font metrics: the fixed test font by default, DejaVu through Qt when real fonts are on.
#include "Platform/UI/detail/QtSupport.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include "Platform/MacRoman.h"
#include "Platform/UI/Quickdraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace Platform::detail {

namespace {
constexpr int kSmallestAntialiasedSize = 11;
}  // namespace

void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "readweaver";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the process
}

QFont RealFont(SInt16 font, SInt16 size, UInt8 face)
{
    QFont f(font == kFontIDDNA                               ? QStringLiteral("DNA")
            : font == kFontIDMonaco || font == kFontIDCourier ? QStringLiteral("DejaVu Sans Mono")
                                                              : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max<int>(1, size));
    // The tiny label face is a bitmap face's size: its size 5 filled a 7-pixel line with capitals
    // of 5. DejaVu at 5 pixels draws capitals of 3, which merge into a smudge; at 8 its capitals
    // are 6 pixels and read.
    if (font == kFontIDTinyLabel)
        f.setPixelSize(std::max<int>(1, size + 3));
    // Below 11 pixels an antialiased G differs from C by one faint grey column (its bar), so a
    // trace's called bases read as C where they are G: small text is drawn in whole pixels, as the
    // bitmap fonts of these sizes were.
    if (size <= kSmallestAntialiasedSize - 1)
        f.setStyleStrategy(QFont::NoAntialias);
    f.setBold(face & bold);
    f.setItalic(face & italic);
    return f;
}

namespace {

SInt16 effectiveSize(SInt16 size) { return size > 0 ? size : 12; }

}  // namespace

FontInfo MeasureFont(SInt16 font, SInt16 size, Style face)
{
    size = effectiveSize(size);
    if (QuickdrawState().realFonts) {
        EnsureGuiApplication();
        QFontMetrics metrics(RealFont(font, size, face));
        return FontInfo{SInt16(metrics.ascent()), SInt16(metrics.descent()), SInt16(metrics.maxWidth()), SInt16(metrics.leading())};
    }
    SInt16 charWidth = SInt16(std::max(1, size / 2) + ((face & bold) ? 1 : 0));
    return FontInfo{SInt16(size - size / 4), SInt16(size / 4), charWidth, 1};
}

SInt16 MeasureText(const char* text, int byteCount, SInt16 font, SInt16 size, Style face)
{
    size = effectiveSize(size);
    if (QuickdrawState().realFonts) {
        EnsureGuiApplication();
        QFontMetrics metrics(RealFont(font, size, face));
        std::string utf8 = MacRomanToUTF8(std::string(text, std::size_t(byteCount)));
        const QString letters = QString::fromStdString(utf8);
        // A fixed-pitch face advances by whole pixels, as its bitmap sizes did: every character
        // as wide as one character measures. Sequence panes lay letters out in cells of one
        // character's width and draw a run of them as one text; measured by its fractional
        // advance the run came out wider than its cells, and the letters drifted right of them
        // (a selection's frame then stopped inside its last letter).
        if (font == kFontIDMonaco || font == kFontIDCourier)
            return SInt16(std::min<qint64>(32767, qint64(metrics.horizontalAdvance(QLatin1Char('M'))) * letters.size()));
        return SInt16(metrics.horizontalAdvance(letters));
    }
    int charWidth = std::max(1, size / 2) + ((face & bold) ? 1 : 0);
    return SInt16(std::min(32767, charWidth * byteCount));
}

}  // namespace Platform::detail

OSStatus FMGetFontFamilyTextEncoding(SInt16 familyID, TextEncoding* encoding)
{
    Str255 name{};
    GetFontName(familyID, name);
    if (name[0] == 0)
        return fmInvalidFontFamilyErr;
    Platform::detail::EnsureGuiApplication();
    const QFontMetrics metrics(Platform::detail::RealFont(familyID, 12, 0));
    TextEncoding found = kTextEncodingMacRoman;
    for (unsigned byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || byte == 0xF0)
            continue;
        if (!metrics.inFontUcs4(uint(MacRomanToUnicode(static_cast<unsigned char>(byte))))) {
            found = kTextEncodingUnicodeDefault;
            break;
        }
    }
    if (encoding)
        *encoding = found;
    return noErr;
}
