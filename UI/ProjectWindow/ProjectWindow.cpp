#include "UI/ProjectWindow/ProjectWindow.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "Model/ProjectContents.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/AssemblyParametersDialog.h"
#include "UI_Common/QtConnector.h"

#include <QApplication>
#include <QClipboard>
#include <QFileIconProvider>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

namespace {

// The row that Open Window and Copy Rich act on. They are offered for one selected row, but the
// view's current row need not be that row: Find and the selection commands select without moving
// it, so it may lie on another item or on none, and the command then opened the wrong item or
// reported a failed assertion. The current row is kept when it is the selected row or lies under
// it (a read row of the selected contig, double-clicked, opens that read); else the selected row.
QModelIndex projectWindowCommandIndex(const QTreeView& view)
{
    const QModelIndex current = view.currentIndex();
    const QModelIndexList selected = view.selectionModel() ? view.selectionModel()->selectedRows(0) : QModelIndexList();
    if (selected.size() != 1)
        return current;
    for (QModelIndex row = current; row.isValid(); row = row.parent())
        if (row.siblingAtColumn(0) == selected.front())
            return current;
    return selected.front();
}

} // namespace

ProjectToolBar::ProjectToolBar(RwQActions& actions)
    : assemblyParameters(actions.AssemblyParameters.displayText())
    , abn(QStringLiteral("AbN"))
    , assembleAutomatically(tr("Assemble Automatically"))
    , assembleInteractively(tr("Assembly Interactively"))
    , assembleToReference(tr("Assemble to Reference"))
{
    abn.setCheckable(true);
    checked_connect(&assemblyParameters, SIGNAL(clicked()), &actions.AssemblyParameters, SLOT(execute()));
    for (QPushButton* button : {&assemblyParameters, &abn, &assembleAutomatically, &assembleInteractively,
                                &assembleToReference})
        addWidget(button);
    addAction(QFileIconProvider().icon(QFileIconProvider::Trashcan), tr("Trash"));
    setMovable(false);
    setIconSize(QSize(20, 20));
    setWindowTitle(tr("Project Toolbar"));
}

ProjectWindow::StatusBar::StatusBar() : selected(QStringLiteral("items selected"))
{
    selected.setFrameStyle(int(QFrame::Panel) | QFrame::Sunken);
    addPermanentWidget(&selected, 0);
    showMessage(tr("Readweaver, there simply isn't anything better."));
}

ProjectWindow::ProjectWindow(Project& project, RwQActions& actions, PathSettings& pathSettings,
                             const OpenItemFunction& openItem, const boost::function<void()>& showProjectInfo)
    : DataWindow(actions, pathSettings)
    , project(project)
    , actions(actions)
    , openItem(openItem)
    , showProjectInfo(showProjectInfo)
    , model(project)
    , selectionModel(&model)
    , view(project, actions, &model, &selectionModel)
    , toolBar(actions)
    , parametersArea(&project.settings())
{
    setProjectWindowTitle(*this, project.name());
    setWindowModified(project.isModified());
    addToolBar(Qt::TopToolBarArea, &toolBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, &parametersArea);
    setCentralWidget(&view);
    setStatusBar(&statusBar);
    statusBar.selected.setText(selectionStatusText());
    checked_connect(&selectionModel, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
                    SLOT(selectionChanged()));
    checked_connect(&view, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(openProjectItem()));
    checked_connect(&model, SIGNAL(modelReset()), this, SLOT(modelReset()));
    // The project's cluster changes the consensus method through these actions; the summary line
    // shows it, so it reads the settings again after each (the action's own handler runs first).
    for (RwQAction* consensus :
         {&actions.ConsensusByInclusivity, &actions.ConsensusByPlurality, &actions.ConsensusByConfidence})
        checked_connect(consensus, SIGNAL(triggered(bool)), this, SLOT(consensusMethodChosen()));
}

ProjectWindow::~ProjectWindow()
{
    // The window's members are handed to Qt's layouts; take them back before they are destroyed
    // as members, so Qt does not delete them a second time.
    takeCentralWidget();
    removeToolBar(&toolBar);
    toolBar.setParent(nullptr);
    removeToolBar(&parametersArea);
    parametersArea.setParent(nullptr);
    statusBar.removeWidget(&statusBar.selected);
    statusBar.selected.setParent(nullptr);
    statusBar.setParent(nullptr);
    actions.OpenWindow.clearExecuteFunction();
    actions.GetInfo.clearExecuteFunction();
    actions.CopyRich.clearExecuteFunction();
}

void ProjectWindow::refresh()
{
    model.refresh();
    view.viewport()->update();
    update();
}

QString ProjectWindow::selectionStatusText() const
{
    const int selected = view.selectedRowCount();
    const int total = int(project.itemCount());
    const QString noun = total == 1 ? tr("item") : tr("items");
    if (selected != 0)
        return tr("%1 of %2 %3 selected").arg(selected).arg(total).arg(noun);
    return QStringLiteral("%1 %2").arg(total).arg(noun);
}

void ProjectWindow::selectionChanged()
{
    statusBar.selected.setText(selectionStatusText());
    const int selected = view.selectedRowCount();
    if (selected == 1) {
        actions.OpenWindow.setExecuteFunction([this] { openProjectItem(); });
        actions.CopyRich.setExecuteFunction([this] { copyRich(); });
    } else {
        actions.OpenWindow.clearExecuteFunction();
        actions.CopyRich.clearExecuteFunction();
    }
    if (selected == 0 && showProjectInfo)
        actions.GetInfo.setExecuteFunction(showProjectInfo);
    else
        actions.GetInfo.clearExecuteFunction();
}

void ProjectWindow::modelReset()
{
    statusBar.selected.setText(selectionStatusText());
}

void ProjectWindow::openProjectItem()
{
    const ProjectItemPtr item = model.itemFor(projectWindowCommandIndex(view));
    if (item && openItem)
        openItem(item);
}

void ProjectWindow::copyRich()
{
    const ProjectItemPtr item = model.itemFor(projectWindowCommandIndex(view));
    if (!item)
        return;
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(item->htmlDescription().c_str()));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void ProjectWindow::editProjectAssemblyParameters()
{
    HXModel::ProjectContents* contents = project.contents();
    if (!contents)
        return;
    // A fresh copy each time, so the dialog always starts from what the project holds now.
    HXModel::AssemblyParameters parameters = project.assemblyParameters();
    if (!editAssemblyParameters(parameters, *contents))
        return;
    setWindowModified(project.isModified());
    parametersArea.projectSettingChanged(HXModel::PropertyAttributeName("assemblyParams"));
}

void ProjectWindow::consensusMethodChosen()
{
    parametersArea.projectSettingChanged(HXModel::PropertyAttributeName("consensusMethod"));
}

void ProjectWindow::activated()
{
    view.bindActions();
    actions.AssemblyParameters.setExecuteFunction([this] { editProjectAssemblyParameters(); });
    selectionChanged();
}

void ProjectWindow::deactivated()
{
    view.unbindActions();
    actions.AssemblyParameters.clearExecuteFunction();
    actions.OpenWindow.clearExecuteFunction();
    actions.GetInfo.clearExecuteFunction();
    actions.CopyRich.clearExecuteFunction();
}

void setProjectWindowTitle(QWidget& window, const QString& name)
{
    window.setWindowTitle(name + QStringLiteral("[*]"));
}
