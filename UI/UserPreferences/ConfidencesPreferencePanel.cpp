/*
 * Shows the two limits between low, medium and high confidence as spin boxes above a painted ramp,
 * and ties them to the shared ConfidenceSettings object. An edit travels from a box through the
 * ramp widget's valueChanged() to the page, which stores both limits together. Changes of the
 * settings come back through valuesChanged() and are shown with the ramp's signals blocked, so
 * that they do not count as edits.
 */
#include "UI/UserPreferences/ConfidencesPreferencePanel.h"

#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "UI_Common/QtConnector.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The ramp rises by tan(11.25°) per pixel, so the three bands step up evenly.
constexpr float slope = 0.19891237f;

} // namespace

// Lays everything out in fixed pixels: three bands of 100 each, with a box at either inner
// boundary. paintEvent() relies on the same numbers and on boxHeight, so they have to change
// together.
ConfidenceWidget::ConfidenceWidget(int low, int high, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , lowBox(this)
    , highBox(this)
{
    for (QSpinBox* box : {&lowBox, &highBox})
        box->setRange(0, 100);
    lowBox.setValue(low);
    highBox.setValue(high);
    // Connected after the starting values are set, so construction reports no change. Both boxes
    // feed the one signal, which does not tell which of them changed.
    checked_connect(&lowBox, SIGNAL(valueChanged(int)), this, SIGNAL(valueChanged()));
    checked_connect(&highBox, SIGNAL(valueChanged(int)), this, SIGNAL(valueChanged()));
    // The low box ends at the first boundary, x = 100: with a width of 60 it starts at 40. The
    // high box starts at the second boundary, x = 200.
    lowBox.move(int(100.0f - float(lowBox.sizeHint().width())), 0);
    highBox.move(200, 0);
    lowBox.setFixedSize(lowBox.sizeHint());
    highBox.setFixedSize(highBox.sizeHint());
    boxHeight = float(std::max(lowBox.height(), highBox.height()));
    // The ramp's base lies 70 pixels below the boxes, which leaves 15 for the band names under it.
    setFixedSize(300, int(boxHeight + 85.0f));
}

void ConfidenceWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    const float base = boxHeight + 70.0f;
    // The y axis points down, so rising means subtracting. The ramp is about 20 pixels high at x =
    // 100, 40 at 200 and 60 at 300, which keeps its top some 10 pixels below the boxes.
    const auto rise = [base](float x) { return double(base - x * slope); };
    // The bands have fixed widths and do not move with the chosen limits; only the numbers in the
    // boxes change.
    const struct {
        QPolygonF shape;
        QColor fill;
    } bands[] = {
        {QPolygonF({QPointF(0, base), QPointF(100, base), QPointF(100, rise(100))}), QColor(37, 92, 185)},
        {QPolygonF({QPointF(100, base), QPointF(200, base), QPointF(200, rise(200)), QPointF(100, rise(100))}),
         QColor(153, 203, 254)},
        {QPolygonF({QPointF(200, base), QPointF(300, base), QPointF(300, rise(300)), QPointF(200, rise(200))}),
         QColor(203, 254, 254)},
    };
    for (const auto& band : bands) {
        painter.setBrush(band.fill);
        painter.drawPolygon(band.shape);
    }
    // The two lines run from the base up to the lower edge of the boxes and so tie each box to its
    // boundary.
    painter.drawLine(QPointF(100, base), QPointF(100, boxHeight));
    painter.drawLine(QPointF(200, base), QPointF(200, boxHeight));
    const QFontMetrics metrics = fontMetrics();
    const QString names[] = {tr("Low"), tr("Medium"), tr("High")};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRect(100 * i, int(base), 100, metrics.height()), Qt::AlignCenter, names[i]);
    const QString from = tr("0 to");
    const int fromWidth = metrics.horizontalAdvance(from);
    // The text ends 4 pixels to the left of the low box, whatever width its translation has.
    painter.drawText(QRect(lowBox.x() - 4 - fromWidth, lowBox.y(), fromWidth, lowBox.sizeHint().height()),
                     Qt::AlignRight | Qt::AlignVCenter, from);
    // right() is the last pixel inside the box, x + width - 1, so one is added before the gap of 4
    // pixels.
    const QString to = tr("to 60");
    painter.drawText(QRect(highBox.geometry().right() + 1 + 4, highBox.y(), metrics.horizontalAdvance(to),
                           highBox.sizeHint().height()),
                     Qt::AlignLeft | Qt::AlignVCenter, to);
}

ConfidencesPreferencePanelWidget::ConfidencesPreferencePanelWidget(QWidget* parent)
    : ResetableWidget(parent)
    , ramp(new ConfidenceWidget(ConfidenceSettings::instance().lowConfidenceBoundary,
                                ConfidenceSettings::instance().highConfidenceBoundary, this))
    , explanation(new QLabel(tr("Specify values to set the confidence ranges. Readweaver\n"
                                "combines the medium and high ranges to calculate your\n"
                                "\"% Quality.\""),
                             this))
{
    auto* outer = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(ramp);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(explanation);
    // Equal stretches on both sides keep the column centred, as the ramp cannot grow with the
    // page.
    outer->addStretch();
    outer->addLayout(column);
    outer->addStretch();
    updateWidgetsFromSettings();
    checked_connect(&ConfidenceSettings::instance(), SIGNAL(valuesChanged()), this,
                    SLOT(updateWidgetsFromSettings()));
    // Connected after the first update, so that only later edits reach the settings.
    checked_connect(ramp, SIGNAL(valueChanged()), this, SLOT(updateSettingsFromWidgets()));
}

// Stores what the boxes hold when the page closes. The ramp is a child widget and is deleted only
// after this body, so it can still be read here.
ConfidencesPreferencePanelWidget::~ConfidencesPreferencePanelWidget()
{
    updateSettingsFromWidgets();
}

void ConfidencesPreferencePanelWidget::updateWidgetsFromSettings()
{
    const ConfidenceSettings& settings = ConfidenceSettings::instance();
    const int low = settings.lowConfidenceBoundary;
    const int high = settings.highConfidenceBoundary;
    // Showing stored values is no edit: the boxes must not write a half-updated pair back.
    const QSignalBlocker blocker(ramp);
    // Going from 20 and 40 to 50 and 70, the boxes hold 50 and 40 between these two calls.
    // Blocking the ramp is enough, because the page hears of the boxes only through the ramp's
    // signal.
    ramp->lowBox.setValue(low);
    ramp->highBox.setValue(high);
}

void ConfidencesPreferencePanelWidget::updateSettingsFromWidgets()
{
    ConfidenceSettings& settings = ConfidenceSettings::instance();
    // Without a difference nothing is stored, so closing an unedited page does not touch the
    // settings.
    if (settings.lowConfidenceBoundary == ramp->lowBox.value()
        && settings.highConfidenceBoundary == ramp->highBox.value())
        return;
    // Both limits go in one call, so the settings do not pass through a mix of an old and a new
    // limit.
    settings.setBoundaries(ramp->lowBox.value(), ramp->highBox.value());
}

void ConfidencesPreferencePanelWidget::resetToDefaults()
{
    ConfidenceSettings::instance().setDefaults();
    // update() only asks for a repaint; the new numbers reach the boxes through valuesChanged().
    update();
}

QString ConfidencesPreferencePanel::title() const { return QObject::tr("Confidence"); }
