// Font metrics: the fixed test font by default, DejaVu through Qt when real fonts are on.
#include "Platform/UI/detail/QtSupport.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include "Platform/MacRoman.h"
#include "Platform/UI/Quickdraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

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
        return SInt16(metrics.horizontalAdvance(QString::fromStdString(utf8)));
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
