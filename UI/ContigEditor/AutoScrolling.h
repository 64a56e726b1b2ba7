// Views that scroll by themselves while a drag holds the pointer outside them, the timer that
// drives them, and a tool button drawn without its menu arrow.
#pragma once

#include "Utilities/Intervals.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <boost/function.hpp>

#include <algorithm>

// Calls its action on every timeout; the owner starts and stops it.
class PeriodicFunction : public QTimer {
    Q_OBJECT

public:
    explicit PeriodicFunction(const boost::function<void()>& action);

public slots:
    void execute();

private:
    boost::function<void()> action;
};

// The part of a scroll bar's range, as fractions from its minimum (0) to its maximum (1).
struct ScrollFractions {
    float begin = 0.0f;
    float end = 1.0f;
};

// The closed range of bar values that the fractions allow.
HXUtilities::Intervals::Interval allowedRange(const ScrollFractions& fractions, const QScrollBar& bar);
// Moves the bar by delta, kept within the allowed range (a value outside is pulled to the nearer end).
void scrollBy(const ScrollFractions& fractions, QScrollBar& bar, int delta);

template <class View>
class AutoScrolling : public View {
public:
    // The overshoot in pixels per tick is the scroll speed: the farther out, the faster.
    static constexpr int tickMilliseconds = 42;

    AutoScrolling(QGraphicsScene* scene, QWidget* parent) : View(scene, parent) { }
    explicit AutoScrolling(QWidget* parent) : View(parent) { }

    // How far the last pointer position lies outside the viewport (0 inside, edges included).
    virtual QPoint scrollOvershoot() const
    {
        const int width = this->viewport()->width();
        const int height = this->viewport()->height();
        return QPoint(lastMousePos.x() - std::clamp(lastMousePos.x(), 0, width),
                      lastMousePos.y() - std::clamp(lastMousePos.y(), 0, height));
    }

    void autoScroll()
    {
        const QPoint overshoot = scrollOvershoot();
        if (scrollHorizontally && overshoot.x() != 0)
            scrollBy(horizontalFractions, *this->horizontalScrollBar(), overshoot.x());
        if (scrollVertically && overshoot.y() != 0)
            scrollBy(verticalFractions, *this->verticalScrollBar(), overshoot.y());
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        autoScrollTimer.start(tickMilliseconds);
        lastMousePos = event->localPos().toPoint();
        View::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        lastMousePos = event->localPos().toPoint();
        View::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        autoScrollTimer.stop();
        View::mouseReleaseEvent(event);
    }

public:
    PeriodicFunction autoScrollTimer {[this] { autoScroll(); }};
    QPoint lastMousePos;
    bool scrollHorizontally = true;
    bool scrollVertically = true;
    ScrollFractions horizontalFractions;
    ScrollFractions verticalFractions;
};

