#include "UI/ContigEditor/AutoScrolling.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

PeriodicFunction::PeriodicFunction(const boost::function<void()>& action) : action(action)
{
    connect(this, &QTimer::timeout, this, &PeriodicFunction::execute);
}

void PeriodicFunction::execute()
{
    if (action)
        action();
}

HXUtilities::Intervals::Interval allowedRange(const ScrollFractions& fractions, const QScrollBar& bar)
{
    const float minimum = float(bar.minimum());
    const float span = float(bar.maximum()) - minimum;
    const int first = int(minimum + fractions.begin * span);
    const int second = int(minimum + fractions.end * span);
    return HXUtilities::Intervals::Interval::spanning(first, second);
}

void scrollBy(const ScrollFractions& fractions, QScrollBar& bar, int delta)
{
    bar.setValue(allowedRange(fractions, bar).bounded(bar.value() + delta));
}

QToolButton_NoLilMenuArrow::QToolButton_NoLilMenuArrow(QWidget* parent) : QToolButton(parent) { }

void QToolButton_NoLilMenuArrow::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
