// Two widgets for the sliders of the parameter dialogs: a slider whose arrow keys step by exactly
// one, repeating at its own pace while held, and a row of numbers under a slider that shows its
// two ends and, under the handle, its current value (the current value is always underlined).
#pragma once

#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>

class KeyboardAwareSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr int repeatDelay = 300;
    static constexpr int repeatInterval = 100;

    explicit KeyboardAwareSlider(QWidget* parent = nullptr);
    bool repeating() const { return repeatTimer.isActive(); }

public slots:
    void startRepeat();
    void repeatKeyStroke();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void step(bool up);

    QTimer repeatTimer;
    int heldKey = -1;
    bool directionUp = false;
};

class SliderTracker : public QWidget {
    Q_OBJECT

public:
    // The slider's range must be set already: the end numbers are read once, here.
    SliderTracker(QAbstractSlider* slider, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QLabel& minimumLabel() const { return minimum; }
    const QLabel& valueLabel() const { return value; }
    const QLabel& maximumLabel() const { return maximum; }

public slots:
    void updateTextAndPositionsFromSlider();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QAbstractSlider> slider;
    QLabel minimum;
    QLabel value;
    QLabel maximum;
};
