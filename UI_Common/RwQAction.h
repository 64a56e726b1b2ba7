// One command of a companion program: a QAction with a translated name and description and one
// replaceable handler. The action is enabled exactly while it holds a handler; binders set the
// handler when they join the active path and clear it when they leave, so a user can never reach
// an action without one. A handler abandons its command quietly by throwing CanceledException.
#pragma once

#include <QAction>
#include <QString>

#include <boost/function.hpp>

#include <exception>

class RwQAction : public QAction {
    Q_OBJECT

public:
    // Thrown by a handler the user cancelled (a refused save prompt, a cancelled dialog); the
    // action and every enclosing command swallow it without a message.
    class CanceledException : public virtual std::exception {
    public:
        ~CanceledException() override = default;
    };

    // iconPath and description may be null; a null name is the menu text without its mnemonic
    // marks. The three texts are translated in context RwQAction.
    RwQAction(const char* name, const char* menuText, const char* iconPath, const char* description,
              const boost::function<void()>& executeFunction = boost::function<void()>());
    ~RwQAction() override;
    RwQAction(const RwQAction&) = delete;
    RwQAction& operator=(const RwQAction&) = delete;

    QString name() const { return actionName; }
    QString description() const { return actionDescription; }
    // The menu text without its mnemonic ampersands ("&&" stays one literal "&").
    QString displayText() const;

    // An empty function is the same as clearExecuteFunction. The last binder wins.
    void setExecuteFunction(const boost::function<void()>& function);
    void clearExecuteFunction();
    bool hasExecuteFunction() const { return !executeFunction.empty(); }

public slots:
    void execute();
    void handleChange();

private:
    QString actionName;
    QString actionDescription;
    boost::function<void()> executeFunction;
};
