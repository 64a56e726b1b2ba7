#include "UI_Common/RwQAction.h"

#include "UI_Common/QtConnector.h"
#include "Utilities/Assert.h"

#include <QIcon>

RwQAction::RwQAction(const char* name, const char* menuText, const char* iconPath, const char* description,
                     const boost::function<void()>& function)
    : QAction(tr(menuText), nullptr)
    , actionName(name ? tr(name) : QString())
    , actionDescription(description ? tr(description) : QString())
    , executeFunction(function)
{
    if (!name)
        actionName = displayText();
    // Enabled before the connections exist, so construction never runs handleChange.
    setEnabled(!executeFunction.empty());
    if (iconPath)
        setIcon(QIcon(QString::fromLatin1(iconPath)));
    checked_connect(this, SIGNAL(changed()), this, SLOT(handleChange()));
    checked_connect(this, SIGNAL(triggered(bool)), this, SLOT(execute()));
}

RwQAction::~RwQAction()
{
    // Released without being called; whatever the handler holds goes with it.
    executeFunction.clear();
}

QString RwQAction::displayText() const
{
    const QString menuText = text();
    QString result;
    result.reserve(menuText.size());
    for (int i = 0; i < menuText.size(); ++i) {
        if (menuText[i] == QLatin1Char('&')) {
            if (i + 1 < menuText.size() && menuText[i + 1] == QLatin1Char('&')) {
                result += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        result += menuText[i];
    }
    return result;
}

void RwQAction::setExecuteFunction(const boost::function<void()>& function)
{
    executeFunction = function;
    setEnabled(!executeFunction.empty());
}

void RwQAction::clearExecuteFunction()
{
    executeFunction.clear();
    setEnabled(false);
}

void RwQAction::execute()
{
    if (executeFunction.empty()) {
        HXASSERT(false, "RwQAction::execute: precondition failed");
        // Returning is the quiet choice: calling the empty function would only throw out of a slot.
        return;
    }
    // A handler may clear or replace its own action (closing a project unbinds Close): call a copy,
    // so the function being run is not destroyed under it.
    const boost::function<void()> running = executeFunction;
    try {
        running();
    } catch (const CanceledException&) {
    }
}

void RwQAction::handleChange()
{
    HXASSERT(isEnabled() == !executeFunction.empty(), "RwQAction::setFnc: invariant failed");
}
