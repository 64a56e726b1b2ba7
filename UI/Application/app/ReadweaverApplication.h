// The companion's Qt application object: organisation name, quitting policy and translator in the
// base; the action table, the application cluster and the application's own commands (Exit,
// About, About Qt) above it. The cluster is made by a factory so that each program chooses its
// own kind.
#pragma once

#include "UI/Application/RwQActions.h"

#include <QApplication>
#include <QTranslator>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ApplicationCluster;
class PathSettings;

class ReadweaverApplicationBase : public QApplication {
public:
    ReadweaverApplicationBase(int& argc, char** argv);
    ~ReadweaverApplicationBase() override;

private:
    QTranslator translator;
};

class ReadweaverApplication : public ReadweaverApplicationBase {
public:
    using ClusterFactory = boost::function<boost::shared_ptr<ApplicationCluster>(RwQActions&, PathSettings&)>;

    ReadweaverApplication(int& argc, char** argv, const ClusterFactory& factory);
    ~ReadweaverApplication() override;

    void requestExit();
    // Once the projects named on the command line have been opened: with none open, the window
    // that carries the menu bar (ApplicationCluster::updateNoProjectWindow).
    void showNoProjectWindowIfNoProject();
    void about() const;
    void aboutQt() const;
    virtual QString aboutText() const;

    bool event(QEvent* event) override;

    RwQActions& actionTable() { return actions; }
    // The checked states of the editing-mode and display actions, as the settings hold them.
    static void copyCheckedStates(RwQActions& actions);
    // The settings groups the preference files load and save.
    static void registerSettingsGroups();

private:
    RwQActions actions;
    boost::shared_ptr<ApplicationCluster> cluster;
};
