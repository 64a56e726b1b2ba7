/*
 * Builds the recent-path submenus afresh each time they are about to show. The base class fixes
 * the layout, while the subclasses choose which list in PathSettings is visited, opened from and
 * cleared.
 */
#include "UI/Application/MRUMenu.h"

#include "UI/Application/PathSettings.h"
#include "UI_Common/QtConnector.h"

#include <boost/bind/bind.hpp>

MRUMenu::MRUMenu(const QString& title, PathSettings& settings)
    : QMenu(title)
    , settings(settings)
{
    checked_connect(this, SIGNAL(aboutToShow()), this, SLOT(updateMenu()));
}

void MRUMenu::updateMenu()
{
    // The qualification matters: a plain clear() would run the subclass override and wipe the
    // stored list each time the menu opens.
    QMenu::clear();
    addPathActions();
    addSeparator();
    QAction* clearAction = addAction(QStringLiteral("&Clear Menu"));
    // The slot is virtual, so choosing the entry runs the subclass override, which empties the
    // stored list as well.
    checked_connect(clearAction, SIGNAL(triggered()), this, SLOT(clear()));
}

void MRUMenu::clear()
{
    QMenu::clear();
}

void OpenMRUMenu::clear()
{
    settings.clearOpenRecent();
    QMenu::clear();
}

void ImportMRUMenu::clear()
{
    settings.clearImportRecent();
    QMenu::clear();
}

namespace {

// The whole path as the entry shows it: an ampersand in it is text, not a mnemonic mark.
QString entryText(const boost::filesystem::path& path)
{
    // For example, "/data/A&B" becomes "/data/A&&B", which Qt draws with a single ampersand.
    return QString::fromStdString(path.string()).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void OpenMRUMenu::addPathActions()
{
    settings.visitOpenRecent(boost::bind(&OpenMRUMenu::addPathAction, this, boost::placeholders::_1));
}

void ImportMRUMenu::addPathActions()
{
    settings.visitImportRecent(boost::bind(&ImportMRUMenu::addPathAction, this, boost::placeholders::_1));
}

void OpenMRUMenu::addPathAction(const boost::filesystem::path& path)
{
    // The bind keeps its own copy of the path, but only a pointer to the settings, which must
    // outlive the entry.
    addAction(new MRUPathAction(this, entryText(path),
                                boost::bind(&PathSettings::openRecent, &settings, path)));
}

void ImportMRUMenu::addPathAction(const boost::filesystem::path& path)
{
    addAction(new MRUPathAction(this, entryText(path),
                                boost::bind(&PathSettings::importRecent, &settings, path)));
}

MRUPathAction::MRUPathAction(QObject* parent, const QString& text, const boost::function<void()>& function)
    : QAction(text, parent)
    , function(function)
{
    checked_connect(this, SIGNAL(triggered()), this, SLOT(execute()));
}

void MRUPathAction::execute()
{
    function();
}
