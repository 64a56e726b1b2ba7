#include "UI/Widgets/SliderTracker.h"

#include "UI_Common/tests/QtTestEnvironment.h"

#include <QTest>

namespace {

class KeyboardAwareSliderTest : public ::testing::Test {
protected:
    KeyboardAwareSliderTest()
    {
        slider.setRange(1, 100);
        slider.setValue(50);
    }

    KeyboardAwareSlider slider;
};

TEST_F(KeyboardAwareSliderTest, AQuickPressStepsOnceAndStopsAtTheEnds)
{
    const struct {
        const char* name;
        int start;
        Qt::Key key;
        int expected;
    } rows[] = {
        {"right", 50, Qt::Key_Right, 51}, {"up", 50, Qt::Key_Up, 51},          {"left", 50, Qt::Key_Left, 49},
        {"down", 50, Qt::Key_Down, 49},   {"top end", 100, Qt::Key_Right, 100}, {"bottom end", 1, Qt::Key_Left, 1},
    };
    for (const auto& row : rows) {
        slider.setValue(row.start);
        QTest::keyPress(&slider, row.key);
        QTest::keyRelease(&slider, row.key);
        QTest::qWait(KeyboardAwareSlider::repeatDelay + 2 * KeyboardAwareSlider::repeatInterval);
        EXPECT_EQ(slider.value(), row.expected) << row.name;
        EXPECT_FALSE(slider.repeating()) << row.name;
    }
}

TEST_F(KeyboardAwareSliderTest, AHeldKeyRepeatsUntilReleasedAndIgnoresTheOtherDirection)
{
    QTest::keyPress(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.value(), 51);
    QTest::keyPress(&slider, Qt::Key_Left);
    QTest::keyRelease(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.value(), 51) << "the other direction is ignored while a key is held";
    QTest::qWait(1500);
    EXPECT_TRUE(slider.repeating());
    EXPECT_GT(slider.value(), 52);
    QTest::keyRelease(&slider, Qt::Key_Right);
    EXPECT_FALSE(slider.repeating());
    const int released = slider.value();
    QTest::qWait(3 * KeyboardAwareSlider::repeatInterval);
    EXPECT_EQ(slider.value(), released);
}

TEST_F(KeyboardAwareSliderTest, HoldingAtTheTopStaysThere)
{
    slider.setValue(99);
    QTest::keyPress(&slider, Qt::Key_Right);
    QTest::qWait(KeyboardAwareSlider::repeatDelay + 3 * KeyboardAwareSlider::repeatInterval);
    EXPECT_EQ(slider.value(), 100);
    QTest::keyRelease(&slider, Qt::Key_Right);
    EXPECT_FALSE(slider.repeating());
}

class SliderTrackerTest : public ::testing::Test {
protected:
    SliderTrackerTest()
    {
        slider.setRange(60, 100);
        slider.setValue(60);
        tracker = std::make_unique<SliderTracker>(&slider);
        tracker->resize(300, tracker->sizeHint().height());
        // A hidden widget hears of its resizes only when it is shown.
        tracker->show();
    }

    int valueX() const { return tracker->valueLabel().x(); }

    QSlider slider;
    std::unique_ptr<SliderTracker> tracker;
};

TEST_F(SliderTrackerTest, EndsShowTheRangeAndTheCurrentValueIsUnderlined)
{
    EXPECT_EQ(tracker->minimumLabel().text(), "60");
    EXPECT_EQ(tracker->maximumLabel().text(), "100");
    EXPECT_TRUE(tracker->minimumLabel().font().underline());
    EXPECT_FALSE(tracker->maximumLabel().font().underline());
    EXPECT_TRUE(tracker->valueLabel().isHidden());

    slider.setValue(61);
    EXPECT_FALSE(tracker->valueLabel().isHidden());
    EXPECT_TRUE(tracker->valueLabel().font().underline());
    EXPECT_FALSE(tracker->minimumLabel().font().underline());
    EXPECT_EQ(tracker->valueLabel().text(), "61");
    EXPECT_GE(valueX(), tracker->minimumLabel().sizeHint().width() + 5) << "kept clear of the minimum";

    slider.setValue(99);
    EXPECT_LE(valueX() + tracker->valueLabel().width() + 5, tracker->maximumLabel().x()) << "kept clear of the maximum";

    slider.setValue(100);
    EXPECT_TRUE(tracker->maximumLabel().font().underline());
    EXPECT_TRUE(tracker->valueLabel().isHidden());
}

TEST_F(SliderTrackerTest, WideningMovesTheValueAlongAndTheMaximumToTheEdge)
{
    slider.setValue(80);
    const int narrow = valueX();
    EXPECT_EQ(narrow, 150 - tracker->valueLabel().width() / 2);
    tracker->resize(600, tracker->height());
    EXPECT_EQ(tracker->maximumLabel().x(), 600 - tracker->maximumLabel().width());
    EXPECT_EQ(valueX(), 300 - tracker->valueLabel().width() / 2);
}

} // namespace
