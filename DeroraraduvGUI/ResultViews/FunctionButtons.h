// A push button and a radio button that run a callable when clicked: the buttons of the session
// views' button rows and of the schematic's zoom group. A FunctionButton without an action is
// disabled.
#pragma once

#include <QPushButton>
#include <QRadioButton>

#include <functional>

class FunctionButton : public QPushButton {
    Q_OBJECT
public:
    FunctionButton(const QString& text, std::function<void()> action, QWidget* parent = nullptr);

private:
    std::function<void()> action;
};

class FunctionRadioButton : public QRadioButton {
    Q_OBJECT
public:
    FunctionRadioButton(const QString& text, std::function<void()> action, QWidget* parent = nullptr);

private:
    std::function<void()> action;
};
