/*
 * Runs a stored action on each timer tick and moves scroll bars by a step, held inside a chosen
 * part of their range.
 */
#include "UI/ContigEditor/AutoScrolling.h"


PeriodicFunction::PeriodicFunction(const boost::function<void()>& action) : action(action)
{
    connect(this, &QTimer::timeout, this, &PeriodicFunction::execute);
}

void PeriodicFunction::execute()
{
    if (action)
        action();
}

// For a bar from 100 to 300, fractions 0.25 and 0.75 allow 150 to 250.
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

