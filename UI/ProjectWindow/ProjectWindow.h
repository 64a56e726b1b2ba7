// The document window of an open project: the item table, the project tool bar and a status bar
// counting the selected items. While active it binds Open Window, Get Info and Copy Rich by the
// selection, and its view binds the selection and tree commands.
#pragma once

#include "ApplicationModel/ProjectItems/ProjectItem.h"
#include "UI/Application/ActivePath.h"
#include "UI/HelperDialogs/AssemblyParametersArea.h"
#include "UI/ProjectWindow/ProjectDetailView.h"
#include "UI/ProjectWindow/ProjectQIndexMap.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <boost/function.hpp>

class Project;
class RwQActions;
class PathSettings;

class ProjectToolBar : public QToolBar {
public:
    explicit ProjectToolBar(RwQActions& actions);

    QPushButton assemblyParameters;
    QPushButton abn;
    QPushButton assembleAutomatically;
    QPushButton assembleInteractively;
    QPushButton assembleToReference;
};

class ProjectWindow : public DataWindow {
    Q_OBJECT

public:
    using OpenItemFunction = boost::function<void(const ProjectItemPtr&)>;

    // `openItem` opens an item's editor (the project cluster's); `showProjectInfo` may be empty.
    ProjectWindow(Project& project, RwQActions& actions, PathSettings& pathSettings, const OpenItemFunction& openItem,
                  const boost::function<void()>& showProjectInfo);
    ~ProjectWindow() override;

    // Re-reads the project's item list into the table.
    void refresh();
    // "2 of 5 items selected", or "5 items" with nothing selected.
    QString selectionStatusText() const;

    ProjectDetailView& detailView() { return view; }
    ProjectQIndexMap& itemModel() { return model; }
    QLabel& selectedLabel() { return statusBar.selected; }
    AssemblyParametersArea& assemblyParametersArea() { return parametersArea; }

    // Runs the assembly parameters dialog on the project (the "Assembly Parameters..." command
    // while this window is in front) and shows what it changed.
    void editProjectAssemblyParameters();

    void activated() override;
    void deactivated() override;

private slots:
    void selectionChanged();
    void modelReset();
    void openProjectItem();
    void copyRich();
    void consensusMethodChosen();

private:
    class StatusBar : public QStatusBar {
    public:
        StatusBar();
        QLabel selected;
    };

    Project& project;
    RwQActions& actions;
    OpenItemFunction openItem;
    boost::function<void()> showProjectInfo;
    ProjectQIndexMap model;
    TopLevelItemOnlySelectionModel selectionModel;
    ProjectDetailView view;
    ProjectToolBar toolBar;
    AssemblyParametersArea parametersArea;
    StatusBar statusBar;
};

// The project's name and the modified-mark place holder.
void setProjectWindowTitle(QWidget& window, const QString& name);
