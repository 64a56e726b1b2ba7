// The Get Info window of a project: its icon and name, a table of facts (kind, size, dates) and
// an editor for the project's comments, which are written into the project as they are typed.
// While on the active path it lends the editor's cut, copy and paste to the clipboard commands.
#pragma once

#include "UI/Application/ActivePath.h"
#include "UI/Widgets/SmallWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <boost/shared_ptr.hpp>

class Project;
class RwQActions;

class ProjectInfoWindow : public AuxiliaryWindow {
    Q_OBJECT

public:
    ProjectInfoWindow(Project& project, RwQActions& actions, ActivePathItem* parent);
    ~ProjectInfoWindow() override;

    QSize sizeHint() const override { return minimumSizeHint(); }
    void activated() override;
    void deactivated() override;

    QLabel& infoLabel() { return infoLabelWidget; }
    QTextEdit& commentsEdit() { return commentsEditWidget; }
    ElidedLabel& nameLabel() { return nameLabelWidget; }

protected slots:
    void dirtySet();
    void commentsChanged();
    void selectionChanged();

private:
    // The central widget owns the layouts; the widgets, declared after it, go first and leave
    // the layouts as they go.
    QWidget central;
    QLabel iconLabel;
    ElidedLabel nameLabelWidget;
    QLabel infoLabelWidget;
    QTextEdit commentsEditWidget;
    QVBoxLayout* mainLayout;

    void refreshTitle();
    void refreshInfo();

    Project* project;
    RwQActions* actions;
};

boost::shared_ptr<AuxiliaryWindow> makeProjectInfoWindow(Project& project, RwQActions& actions,
                                                         ActivePathItem* parent);
