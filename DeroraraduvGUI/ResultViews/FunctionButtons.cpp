// The buttons that run a callable.
#include "DeroraraduvGUI/ResultViews/FunctionButtons.h"

FunctionButton::FunctionButton(const QString& text, std::function<void()> function, QWidget* parent)
    : QPushButton(text, parent), action(std::move(function))
{
    // Tests the member, because the parameter has been moved from by now.
    setEnabled(bool(action));
    connect(this, &QPushButton::clicked, this, [this] {
        if (action)
            action();
    });
}

FunctionRadioButton::FunctionRadioButton(const QString& text, std::function<void()> function, QWidget* parent)
    : QRadioButton(text, parent), action(std::move(function))
{
    // clicked, unlike toggled, is not emitted by setChecked or when another button of the group
    // takes over the check. Without an action this button stays enabled and does nothing.
    connect(this, &QRadioButton::clicked, this, [this] {
        if (action)
            action();
    });
}
