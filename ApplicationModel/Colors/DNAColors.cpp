/*
 * Maps base codes, label colours and confidence indexes to fixed colours through switch tables,
 * and derives the rest from them: the HTML texts come from the same tables, so page and screen
 * agree. A value outside the label or confidence tables fails an assertion, while an unlisted base
 * code takes the shared default colour.
 */
#include "ApplicationModel/Colors/DNAColors.h"

#include "Utilities/Assert.h"

#include <boost/format.hpp>

namespace {

// Writes the channels as whole numbers and leaves out alpha, so code 1 gives "rgb(0,153,51)".
std::string cssText(const QColor& color)
{
    return (boost::format("rgb(%1%,%2%,%3%)") % color.red() % color.green() % color.blue()).str();
}

} // namespace

QColor DNAColors::baseColor(HXModel::BaseCode code)
{
    switch (code.value()) {
    case 1:
        return QColor(0, 153, 51);
    case 2:
        return QColor(51, 0, 212);
    case 4:
        return QColor(Qt::black);
    case 8:
        return QColor(235, 10, 6);
    // Takes the gap, 0, and codes with several bits, such as 5 or 15.
    default:
        return QColor(2, 171, 234);
    }
}

QColor DNAColors::baseColor(const HXModel::Base& base)
{
    return baseColor(base.code());
}

std::string DNAColors::baseCssColor(HXModel::BaseCode code)
{
    return cssText(baseColor(code));
}

QColor DNAColors::labelColor(const HXModel::Color& color)
{
    switch (color.id()) {
    case HXModel::Color::Blue:
        return QColor(51, 0, 212);
    case HXModel::Color::Cyan:
        return QColor(2, 171, 234);
    case HXModel::Color::Green:
        return QColor(0, 153, 51);
    case HXModel::Color::Magenta:
        return QColor(249, 53, 156);
    case HXModel::Color::Red:
        return QColor(235, 10, 6);
    case HXModel::Color::Yellow:
        return QColor(253, 208, 28);
    case HXModel::Color::White:
        return QColor(Qt::white);
    case HXModel::Color::NoColor:
    case HXModel::Color::Black:
        return QColor(Qt::black);
    }
    HXASSERT(false, "Unexpected HXModel::Color");
    return QColor();
}

QColor DNAColors::labelTextColor(const HXModel::Color& color)
{
    // Follows labelColor(): NoColor is painted black there, so it needs white text here.
    switch (color.id()) {
    case HXModel::Color::Yellow:
    case HXModel::Color::White:
        return QColor(Qt::black);
    case HXModel::Color::NoColor:
    case HXModel::Color::Blue:
    case HXModel::Color::Cyan:
    case HXModel::Color::Green:
    case HXModel::Color::Magenta:
    case HXModel::Color::Red:
    case HXModel::Color::Black:
        return QColor(Qt::white);
    }
    HXASSERT(false, "Unexpected HXModel::Color");
    return QColor();
}

QColor ConfidenceColors::color(int confidenceColor)
{
    switch (confidenceColor) {
    case 0:
        return QColor(203, 254, 254);
    case 1:
        return QColor(153, 203, 254);
    case 2:
        return QColor(37, 92, 185);
    case 3:
        return QColor(Qt::white);
    default:
        HXASSERT(false, "Invalid ConfidenceColor");
        return QColor();
    }
}

std::string ConfidenceColors::cssColor(int confidenceColor)
{
    return cssText(color(confidenceColor));
}

QColor contrastingTextColor(const QColor& background)
{
    // Weighted by how bright each channel looks. (255, 255, 0) gives about 226 and black text;
    // (138, 43, 226) gives about 92 and white.
    const float luminance = 0.299f * float(background.red()) + 0.587f * float(background.green())
                            + 0.114f * float(background.blue());
    return luminance > 153.0f ? QColor(Qt::black) : QColor(Qt::white);
}

QFont pixelFont(const QString& family, int size, int weight, bool italic)
{
    QFont font(family, size, weight, italic);
    // The constructor takes the size in points, so it is replaced by a pixel size, which does not
    // vary with the screen's resolution.
    font.setPixelSize(size);
    return font;
}
