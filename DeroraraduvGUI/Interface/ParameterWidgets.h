// Small widgets shared by the channel parameter panes: the colour swatch button, the
// mantissa-and-exponent editor of E values, and the pieces every pane has (title styling, colour
// choice into a working copy).
#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QSpinBox;
class ServiceParameters;

// A push button showing its colour as a swatch of the icon size.
class ColorfidePushButton : public QPushButton {
    Q_OBJECT
public:
    ColorfidePushButton(const QColor& color, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return shown; }

private:
    QColor shown;
};

// Edits a positive number as a one-digit mantissa times a power of ten ("4 10E -7"). The value
// handed out is the double nearest to the decimal text mantissa "e" exponent, so 1 and -10 give
// exactly 1e-10 and the request text prints as "1e-10". A value that is not positive and finite is
// shown at the lowest mantissa and exponent.
class ScientificNotationWidget : public QWidget {
    Q_OBJECT
public:
    ScientificNotationWidget(double value, int lowestMantissa, int highestMantissa, int lowestExponent, int highestExponent,
        QWidget* parent = nullptr);
    double value() const;
    QSpinBox* mantissaBox() const { return mantissa; }
    QSpinBox* exponentBox() const { return exponent; }

signals:
    void valueChanged(double value);

private slots:
    void partChanged();

private:
    QSpinBox* mantissa;
    QSpinBox* exponent;
};

namespace ParameterPaneParts {
// Two points larger, bold, antialiased.
void styleTitle(QLabel* title);
const char* extendedParametersStyle();
QColor qColorOf(const ServiceParameters& parameters);
// Runs the colour dialog with no colour preset; on OK shows the colour on the button and stores it in
// the working copy. A cancelled dialog changes nothing.
void pickColor(QWidget* parent, ColorfidePushButton* button, ServiceParameters& workingCopy);
} // namespace ParameterPaneParts
