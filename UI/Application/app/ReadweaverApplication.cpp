#include "UI/Application/app/ReadweaverApplication.h"

#include "UI/Application/PathSettings.h"
#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/HistogramSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/ProjectDefaultSettings.h"
#include "UI/Cluster/ApplicationCluster.h"
#include "UI/UserPreferences/SequenceLabelSettings.h"
#include "UI/UserPreferences/ContigPreferencePanel.h"
#include "UI/UserPreferences/StartStopCodonPreferencePanel.h"
#include "UI_Common/TitleRoom.h"

#include <QFileOpenEvent>
#include <QLocale>

#include <QMessageBox>

#include <boost/bind/bind.hpp>


ReadweaverApplicationBase::ReadweaverApplicationBase(int& argc, char** argv)
    : QApplication(argc, argv)
{
    QCoreApplication::setOrganizationName("brindleworks");
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A missing translation leaves the English texts; nothing to report.
    (void)translator.load(QCoreApplication::applicationName() + QLocale::system().name());
    QCoreApplication::installTranslator(&translator);
}

ReadweaverApplicationBase::~ReadweaverApplicationBase() = default;

ReadweaverApplication::ReadweaverApplication(int& argc, char** argv, const ClusterFactory& factory)
    : ReadweaverApplicationBase(argc, argv)
{
    registerSettingsGroups();
    // The table makes its actions without shortcuts, and only the hot-key editor's Restore
    // Defaults gives them the built-in ones: Ctrl+S and every other shortcut would do nothing in a
    // companion the user had not configured. The built-in shortcuts apply from the
    // start; the hot-key editor changes them from there.
    actions.restoreDefaultShortcuts();
    cluster = factory(actions, PathSettings::instance());
    SequenceLabelSettings::instance().attachLabelActions(actions);
    actions.Exit.setExecuteFunction(boost::bind(&ReadweaverApplication::requestExit, this));
    actions.About.setExecuteFunction(boost::bind(&ReadweaverApplication::about, this));
    actions.AboutQt.setExecuteFunction(boost::bind(&ReadweaverApplication::aboutQt, this));
    copyCheckedStates(actions);
}

void ReadweaverApplication::registerSettingsGroups()
{
    // Once per process, in a fixed order, whatever number of application objects a process makes.
    static const bool registered = [] {
        SettingsRegistry& registry = SettingsRegistry::instance();
        registerDisplaySettings(registry);
        registerPathSettings(registry);
        registerSequenceLabelSettings(registry);
        registerStartStopCodonSettings(registry);
        registerContigSettings(registry);
        registerProjectDefaultSettings(registry);
        return true;
    }();
    (void)registered;
}

void ReadweaverApplication::copyCheckedStates(RwQActions& actions)
{
    const ApplicationSettings& settings = ApplicationSettings::instance();
    const int mode = HistogramSettings::instance().histogramMode;
    actions.ReplaceMode.setChecked(settings.editMode() == 0);
    actions.OverstrikeMode.setChecked(settings.editMode() == 1);
    actions.InsertMode.setChecked(settings.editMode() == 2);
    actions.DisplayColorBases.setChecked(settings.displayColorBases());
    actions.DisplayFeatures.setChecked(settings.displayFeatures());
    actions.DisplayMotifs.setChecked(settings.displayMotifs());
    actions.DisplayColorsAsBackgrounds.setChecked(settings.displayColorsAsBackgrounds());
    actions.ViewConfidenceHistogram60.setChecked(mode == HistogramSettings::Confidence60);
    actions.ViewConfidenceHistogram100.setChecked(mode == HistogramSettings::Confidence100);
    actions.DisplayConfidenceColors.setChecked(settings.displayConfidenceColors());
}

ReadweaverApplication::~ReadweaverApplication()
{
    // The cluster goes first: its windows and bindings refer to the action table.
    cluster.reset();
    // Closed tool windows are let go from the event loop; release the ones still waiting while
    // the application can still destroy widgets.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    SequenceLabelSettings::instance().detachLabelActions();
}

void ReadweaverApplication::requestExit()
{
    try {
        cluster->closeAllProjects();
        cluster->hideNoProjectWindow();
        cluster->projectsClosed();
    } catch (const RwQAction::CanceledException&) {
    }
}

void ReadweaverApplication::showNoProjectWindowIfNoProject()
{
    cluster->updateNoProjectWindow(false);
}

void ReadweaverApplication::about() const
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::tr("About ") + QCoreApplication::applicationName(), aboutText(),
                    QMessageBox::Ok);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    makeRoomForTitle(box);
    box.exec();
}

void ReadweaverApplication::aboutQt() const
{
    QMessageBox::aboutQt(nullptr, QApplication::tr("About Qt"));
}

QString ReadweaverApplication::aboutText() const
{
    // Version and build are not stamped into the companion; every build says so plainly.
    return QApplication::tr("%1<br> Version: %2<br>").arg(QCoreApplication::applicationName(), QStringLiteral("???"))
           + QApplication::tr("Build Date: %1<br>").arg(QStringLiteral("???"))
           + QApplication::tr("Build #: %1<br>").arg(QStringLiteral("<b>Developer Build</b><br>"));
}

bool ReadweaverApplication::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        requestExit();
        return true;
    }
    // Project files handed to the application by the desktop.
    if (event->type() == QEvent::FileOpen) {
        cluster->openProject(static_cast<QFileOpenEvent*>(event)->file().toUtf8().toStdString());
        return true;
    }

    return QApplication::event(event);
}
