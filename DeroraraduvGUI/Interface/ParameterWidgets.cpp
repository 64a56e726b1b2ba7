// The shared pane widgets.
#include "DeroraraduvGUI/Interface/ParameterWidgets.h"

#include "DeroraraduvGUI/Sessions/ServiceParameters.h"
#include "UI_Common/QtConnector.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>
#include <string>

// Shows and edits single parameter values inside the parameter panes. The swatch button and the
// mantissa-and-exponent editor keep their value themselves: the first changes through setColor,
// the second announces a change of either box through valueChanged. The helper functions at the
// end work on objects their caller owns, and pickColor writes an accepted colour to the button and
// the working copy together, so the two agree.
ColorfidePushButton::ColorfidePushButton(const QColor& color, QWidget* parent) : QPushButton(parent)
{
    setObjectName("ColorfiedPushButton");
    setFixedWidth(iconSize().width() + 10);
    setColor(color);
}

void ColorfidePushButton::setColor(const QColor& color)
{
    shown = color;
    QPixmap swatch(iconSize());
    swatch.fill(color);
    setIcon(QIcon(swatch));
}

ScientificNotationWidget::ScientificNotationWidget(double value, int lowestMantissa, int highestMantissa, int lowestExponent,
    int highestExponent, QWidget* parent)
    : QWidget(parent), mantissa(new QSpinBox(this)), exponent(new QSpinBox(this))
{
    mantissa->setRange(lowestMantissa, highestMantissa);
    exponent->setRange(lowestExponent, highestExponent);
    int mantissaValue = lowestMantissa;
    int exponentValue = lowestExponent;
    if (std::isfinite(value) && value > 0) {
        // Through the decimal text, so 0.001 is 1 and -3 rather than 9 and -4 from a rounded logarithm.
        char text[32];
        // With no decimals the text has no point, so strtol stops at the "e" and end + 1 is the
        // exponent's sign: 0.00042 gives "4e-04", read as 4 and -4. Base 10 is given because the
        // exponent has a leading zero.
        std::snprintf(text, sizeof text, "%.0e", value);
        char* end = nullptr;
        mantissaValue = int(std::strtol(text, &end, 10));
        exponentValue = int(std::strtol(end + 1, nullptr, 10));
    }
    // The boxes clamp to the ranges set above, so a number outside them is shown at the nearer
    // limit and value() then returns that limit.
    mantissa->setValue(mantissaValue);
    exponent->setValue(exponentValue);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mantissa);
    layout->addWidget(new QLabel("10E", this));
    layout->addWidget(exponent);
    // Connected after the start values are set, so building the widget does not emit valueChanged.
    checked_connect(mantissa, SIGNAL(valueChanged(int)), this, SLOT(partChanged()));
    checked_connect(exponent, SIGNAL(valueChanged(int)), this, SLOT(partChanged()));
}

double ScientificNotationWidget::value() const
{
    const std::string text = std::to_string(mantissa->value()) + "e" + std::to_string(exponent->value());
    return std::strtod(text.c_str(), nullptr);
}

// Either box reports the whole number: with mantissa 4, stepping the exponent from -7 to -8 emits
// 4e-8.
void ScientificNotationWidget::partChanged() { emit valueChanged(value()); }

namespace ParameterPaneParts {

void styleTitle(QLabel* title)
{
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 2);
    font.setWeight(75);
    font.setStyleStrategy(QFont::PreferAntialias);
    title->setFont(font);
}

const char* extendedParametersStyle() { return "border: 1px solid #666; font-style: italic;"; }

QColor qColorOf(const ServiceParameters& parameters)
{
    const ServiceItemColor& color = parameters.color();
    return QColor(color.red(), color.green(), color.blue(), color.alpha());
}

void pickColor(QWidget* parent, ColorfidePushButton* button, ServiceParameters& workingCopy)
{
    QColorDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.currentColor();
    button->setColor(chosen);
    workingCopy.setColor(ServiceItemColor(chosen.red(), chosen.green(), chosen.blue(), chosen.alpha()));
}

} // namespace ParameterPaneParts
