/*
 * Implements a slider that times its own key repetition and a row of number labels that follows a
 * slider. The first runs on heldKey: a press steps once and arms a delay, the delay starts a
 * repeating timer, and the release stops it. The second recomputes all its label positions in one
 * method, called at construction, on each value change and on each resize.
 */
#include "UI/Widgets/SliderTracker.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

bool isDownKey(int key) { return key == Qt::Key_Left || key == Qt::Key_Down; }
bool isUpKey(int key) { return key == Qt::Key_Right || key == Qt::Key_Up; }

void setUnderlined(QLabel& label, bool underlined)
{
    QFont font = label.font();
    font.setUnderline(underlined);
    label.setFont(font);
}

} // namespace

KeyboardAwareSlider::KeyboardAwareSlider(QWidget* parent) : QSlider(parent), repeatTimer(this)
{
    connect(&repeatTimer, &QTimer::timeout, this, &KeyboardAwareSlider::repeatKeyStroke);
}

void KeyboardAwareSlider::step(bool up)
{
    // Clamped to the range, so holding a key at either end leaves the value there.
    setValue(up ? std::min(value() + 1, maximum()) : std::max(value() - 1, minimum()));
}

void KeyboardAwareSlider::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!isDownKey(key) && !isUpKey(key)) {
        QSlider::keyPressEvent(event);
        return;
    }
    // The window system's own auto-repeat presses arrive while the key is held; the slider keeps
    // its own pace instead.
    if (heldKey != -1)
        return;
    directionUp = isUpKey(key);
    step(directionUp);
    // With a delay of 300 ms and an interval of 100 ms, a held key steps at 0, then at about 400,
    // 500 and 600 ms, since starting the timer does not itself step.
    QTimer::singleShot(repeatDelay, this, &KeyboardAwareSlider::startRepeat);
    heldKey = key;
}

void KeyboardAwareSlider::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!isDownKey(key) && !isUpKey(key)) {
        QSlider::keyReleaseEvent(event);
        return;
    }
    // Auto-repeat can deliver releases while the key is still down; taking one for the real
    // release would end the repetition early.
    if (isUpKey(key) != directionUp || event->isAutoRepeat())
        return;
    if (key == heldKey) {
        heldKey = -1;
        repeatTimer.stop();
    }
}

void KeyboardAwareSlider::startRepeat()
{
    // The single shot fires even after a quick tap; heldKey is then -1 and nothing repeats.
    if (heldKey != -1)
        repeatTimer.start(repeatInterval);
}

void KeyboardAwareSlider::repeatKeyStroke() { step(directionUp); }

SliderTracker::SliderTracker(QAbstractSlider* observed, QWidget* parent)
    : QWidget(parent)
    , slider(observed)
    , minimum(QString::number(observed->minimum()), this)
    , value(this)
    , maximum(QString::number(observed->maximum()), this)
{
    setUnderlined(value, true);
    connect(observed, &QAbstractSlider::valueChanged, this, &SliderTracker::updateTextAndPositionsFromSlider);
    setMinimumSize(sizeHint());
    // The signal reports later changes only, so the first value must be placed by hand.
    updateTextAndPositionsFromSlider();
}

QSize SliderTracker::sizeHint() const
{
    return QSize(minimum.sizeHint().width() + value.sizeHint().width() + maximum.sizeHint().width(),
                 std::max({minimum.sizeHint().height(), value.sizeHint().height(), maximum.sizeHint().height()}));
}

void SliderTracker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTextAndPositionsFromSlider();
}

void SliderTracker::updateTextAndPositionsFromSlider()
{
    // The QPointer turns null when the slider is destroyed, and the labels then keep their last
    // state.
    if (!slider)
        return;
    const int current = slider->value();
    const int low = slider->minimum();
    const int high = slider->maximum();
    value.setText(QString::number(current));
    const int width = this->width();
    const int minimumWidth = minimum.sizeHint().width();
    const int valueWidth = value.sizeHint().width();
    const int maximumWidth = maximum.sizeHint().width();
    minimum.move(0, 0);
    maximum.move(width - maximumWidth, 0);
    // Equal bounds leave nothing to place the value along; it is hidden then anyway.
    const double along = high > low ? double(width) * (current - low) / (high - low) : 0.0;
    // Centres the value on its share of the width, then keeps it 5 pixels clear of both end
    // labels. With width 200, range 0 to 100, value 50 and a 20-pixel label, along is 100 and x is
    // 90. The right-hand limit is applied last, so it wins when the row is too narrow for both.
    int x = int(along - valueWidth / 2);
    x = std::max(x, minimumWidth + 5);
    x = std::min(x, width - maximumWidth - valueWidth - 5);
    value.move(x, 0);
    for (QLabel* label : {&minimum, &value, &maximum}) {
        // No layout manages these labels, so each must be resized to its new text here.
        label->setFixedSize(label->sizeHint());
        label->update();
    }
    const bool atMinimum = current == low;
    // With equal bounds the value sits at both ends; only the minimum is then underlined.
    const bool atMaximum = !atMinimum && current == high;
    setUnderlined(minimum, atMinimum);
    setUnderlined(maximum, atMaximum);
    value.setVisible(!atMinimum && !atMaximum);
    setMinimumSize(sizeHint());
}
