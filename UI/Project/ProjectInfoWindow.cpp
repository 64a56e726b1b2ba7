/*
 * Shows the facts of a project in a small window and passes edits of its comments on at once. The
 * constructor arranges member widgets inside the member central widget, fills them from the
 * project and connects the editor last. From then on a text change goes to the project and then
 * rebuilds the table, while a selection change runs activated() again to renew the clipboard
 * commands. Project and actions are held by plain pointer, so both must outlive the window.
 */
#include "UI/Project/ProjectInfoWindow.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "UI/Application/RwQActions.h"
#include "UI/Widgets/DateTimeText.h"
#include "UI/Widgets/TextHelpers.h"
#include "UI_Common/QtConnector.h"

#include <QIcon>
#include <QStatusBar>

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

ProjectInfoWindow::ProjectInfoWindow(Project& project, RwQActions& actions, ActivePathItem* parent)
    : AuxiliaryWindow(parent)
    , nameLabelWidget(QString(), Qt::ElideRight)
    , mainLayout(new QVBoxLayout(&central))
    , project(&project)
    , actions(&actions)
{
    auto* iconArea = new QHBoxLayout;
    iconLabel.setPixmap(QIcon(QStringLiteral(":/images/project.png")).pixmap(32, 32));
    iconArea->addWidget(&iconLabel, 0);
    iconArea->addSpacing(10);
    iconArea->addWidget(&nameLabelWidget, 1, Qt::AlignLeft);
    mainLayout->addLayout(iconArea, 0);
    mainLayout->addWidget(&infoLabelWidget, 0);
    mainLayout->addWidget(&commentsEditWidget, 0);
    infoLabelWidget.setTextFormat(Qt::RichText);
    // Ignored takes the label's text width out of the layout's reckoning, so a long row cannot
    // force the window wider; the editor's minimum width below sets the floor instead.
    infoLabelWidget.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QFontMetrics metrics(infoLabelWidget.font());
    commentsEditWidget.setMinimumWidth(metrics.horizontalAdvance(QVBoxLayout::tr("Comments :  "))
                                       + metrics.horizontalAdvance(dateTimeSizingText()));

    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    statusBar()->setSizeGripEnabled(true);
    setCentralWidget(&central);
    refreshTitle();
    refreshInfo();
    QTextEdit& edit = commentsEdit();
    // Text and selection are set before the signals are connected, so loading the comments does
    // not run commentsChanged() and write them straight back into the project.
    edit.setText(project.comments());
    QMargins margins = mainLayout->contentsMargins();
    margins.setBottom(0);
    mainLayout->setContentsMargins(margins);
    setFocusProxy(&edit);
    edit.selectAll();
    checked_connect(&edit, SIGNAL(selectionChanged()), this, SLOT(selectionChanged()));
    checked_connect(&edit, SIGNAL(textChanged()), this, SLOT(commentsChanged()));
}

ProjectInfoWindow::~ProjectInfoWindow()
{
    // The editor is still alive here; cutting its connections first keeps a signal sent during
    // teardown from reaching the slots of a half-destroyed window.
    disconnect(&commentsEdit(), nullptr, this, nullptr);
    // A main window deletes its central widget, but this one is a member and must be taken back
    // first.
    takeCentralWidget();
}

void ProjectInfoWindow::refreshTitle()
{
    const boost::filesystem::path path(project->path());
    // stem() drops just the last extension, so "run.2.rwp3" shows as "run.2"; a name of "." or
    // ".." is kept whole.
    const std::string name = path.filename_is_dot() || path.filename_is_dot_dot() ? path.filename().string()
                                                                                  : path.stem().string();
    const QString stem = QString::fromUtf8(name.c_str());
    setWindowTitle(tr("Info - ") + stem);
    nameLabel().setFullText(stem);
}

void ProjectInfoWindow::refreshInfo()
{
    QString table = QStringLiteral("<table>");
    table += htmlTableRow(tr("Kind"), tr("Sequencing Project"));
    table += htmlTableRow(tr("Size"), tr("%1 sequences<br/>%2 contigs")
                                          .arg(qulonglong(project->fragmentCount()))
                                          .arg(qulonglong(project->contigCount())));
    table += QStringLiteral("<tr><td colspan=\"3\">&nbsp;</td></tr>");
    table += htmlTableRow(tr("Created"), formatDateTime(project->createdDate()));
    table += htmlTableRow(tr("Modified"), formatDateTime(project->modifiedDate()));
    table += htmlTableRow(tr("Version"), tr("Modifiable"));
    // This row is a caption with a blank cell; the text itself stands in the editor laid out under
    // the label.
    table += htmlTableRow(tr("Comments"), QStringLiteral("&nbsp;"));
    table += QStringLiteral("</table>");
    infoLabel().setText(table);
}

void ProjectInfoWindow::dirtySet()
{
    refreshTitle();
    refreshInfo();
}

void ProjectInfoWindow::commentsChanged()
{
    project->setComments(commentsEdit().toPlainText());
    // Rebuilding after the write lets the table show the project's dates as they stand once the
    // comments are stored.
    refreshInfo();
}

void ProjectInfoWindow::selectionChanged() { activated(); }

void ProjectInfoWindow::activated()
{
    QTextEdit* edit = &commentsEdit();
    // Cut and copy depend on a selection, paste on canPaste(), so the two are decided separately.
    // Clearing a function disables its command.
    if (edit->textCursor().hasSelection()) {
        actions->ClipboardCut.setExecuteFunction([edit] { edit->cut(); });
        actions->ClipboardCopy.setExecuteFunction([edit] { edit->copy(); });
    } else {
        actions->ClipboardCut.clearExecuteFunction();
        actions->ClipboardCopy.clearExecuteFunction();
    }
    if (edit->canPaste())
        actions->ClipboardPaste.setExecuteFunction([edit] { edit->paste(); });
    else
        actions->ClipboardPaste.clearExecuteFunction();
}

void ProjectInfoWindow::deactivated()
{
    // Takes back the three commands activated() may have set, since their functions point at this
    // window's editor.
    actions->ClipboardCut.clearExecuteFunction();
    actions->ClipboardCopy.clearExecuteFunction();
    actions->ClipboardPaste.clearExecuteFunction();
}

boost::shared_ptr<AuxiliaryWindow> makeProjectInfoWindow(Project& project, RwQActions& actions,
                                                         ActivePathItem* parent)
{
    return boost::make_shared<ProjectInfoWindow>(project, actions, parent);
}
