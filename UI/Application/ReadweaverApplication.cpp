/*
 * Sets up the Qt application, has the factory build the cluster around the shared action table and
 * path settings, and binds the exit and about commands. The exit command and a close event sent to
 * the application both arrive at requestExit, which hands the decision to the cluster.
 */
#include "UI/Application/ReadweaverApplication.h"

#include "UI/Application/PathSettings.h"
#include "UI/Cluster/ApplicationCluster.h"

#include <QFileOpenEvent>
#include <QLocale>
#include <QMessageBox>

#include <boost/bind/bind.hpp>

#ifndef CORVANT_VERSION
#define CORVANT_VERSION "1.0"
#endif

ReadweaverApplicationBase::ReadweaverApplicationBase(int& argc, char** argv)
    : QApplication(argc, argv)
{
    QCoreApplication::setOrganizationName("brindleworks");
    // Without this Qt would quit by itself when the last window closes, bypassing requestExit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A missing translation leaves the English texts; nothing to report.
    (void)translator.load(QCoreApplication::applicationName() + QLocale::system().name());
    QCoreApplication::installTranslator(&translator);
}

ReadweaverApplicationBase::~ReadweaverApplicationBase() = default;

ReadweaverApplication::ReadweaverApplication(int& argc, char** argv, const ClusterFactory& factory)
    : ReadweaverApplicationBase(argc, argv)
{
    // The base class constructor has run by now, so the QApplication exists and the factory may
    // create widgets.
    cluster = factory(actions, PathSettings::instance());
    actions.exit.setExecuteFunction(boost::bind(&ReadweaverApplication::requestExit, this));
    actions.about.setExecuteFunction(boost::bind(&ReadweaverApplication::about, this));
    actions.aboutQt.setExecuteFunction(boost::bind(&ReadweaverApplication::aboutQt, this));
}

ReadweaverApplication::~ReadweaverApplication()
{
    // The cluster goes first: its windows and bindings refer to the action table.
    cluster.reset();
}

void ReadweaverApplication::requestExit()
{
    // A cancel thrown while the cluster handles the request stops here, so the program carries on
    // and the exception does not travel into Qt's event loop.
    try {
        cluster->projectsClosed();
    } catch (const RwQAction::CanceledException&) {
    }
}

void ReadweaverApplication::about() const
{
    QMessageBox::about(nullptr, QApplication::tr("About ") + QCoreApplication::applicationName(), aboutText());
}

void ReadweaverApplication::aboutQt() const
{
    QMessageBox::aboutQt(nullptr);
}

QString ReadweaverApplication::aboutText() const
{
    return QCoreApplication::applicationName() + "<br>" + QApplication::tr("Version ") + CORVANT_VERSION + "<br>"
           + QApplication::tr("Built ") + __DATE__ + "<br>";
}

bool ReadweaverApplication::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        requestExit();
        // The event counts as handled even when the exit was cancelled, so QApplication does not
        // process it as well.
        return true;
    }
    return QApplication::event(event);
}
