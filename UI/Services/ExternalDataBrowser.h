// The external data browser: the runs the outside tools left under the external data home
// folder, newest first, with the log and the notes of the selected run below the table. It
// follows a log while a tool still writes it, keeps notes per run, filters by algorithm, and
// opens, shows in Tablet or deletes the selected runs.
#pragma once

#include "UI/Application/ActivePath.h"
#include "UI/Services/ExternalDataBrowserFilter.h"
#include "UI/Services/ExternalDataRuns.h"
#include "UI/Services/NotesWidget.h"
#include "UI/Widgets/SmallWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The run table: its actions are its context menu, and its first header counts the shown runs.
class ExternalDataBrowserTable : public QTableView {
public:
    explicit ExternalDataBrowserTable(QWidget* parent = nullptr);
    void headerChanged();
};

class ExternalDataBrowser : public QWidget {
    Q_OBJECT

public:
    static constexpr int refreshInterval = 5000;
    // From this many selected runs on, the open and view operations ask first.
    static constexpr int largeSelection = 5;

    class CheckableAction : public QAction {
    public:
        CheckableAction(const QString& text, bool checked, QObject* parent) : QAction(text, parent)
        {
            setCheckable(true);
            setChecked(checked);
        }
    };

    explicit ExternalDataBrowser(QWidget* parent = nullptr);
    ~ExternalDataBrowser() override;

    void showRuns(const std::vector<ExternalDataRun>& runs);
    void setHomeFolder(const std::string& folder) { homeFolder = folder; }
    void sortNewestFirst();

    ExternalDataBrowserTable& runTable() { return table; }
    ExternalDataBrowserRowFilterModel& runFilter() { return filter; }
    ExternalDataBrowserTableModel& runModel() { return model; }
    RunLog& logPane() { return log; }
    NotesWidget& notesPane() { return notes; }
    QCheckBox& autoRefreshBox() { return autoRefresh; }
    QTimer& refreshTimer() { return timer; }
    QPushButton& refreshButton() { return *refresh; }
    QAction& openRunFoldersAction() { return openRunFolders; }
    QAction& viewUsingTabletAction() { return viewTablet; }
    QAction& openLogFilesAction() { return openLogs; }
    QAction& deleteRunsAction() { return deleteSelected; }
    // The algorithm switches, in the order BWA ... BWA Indexes.
    std::vector<QAction*> algorithmActions();
    QAction& groupAction(int index) { return *groups[std::size_t(index)]; }

public slots:
    void itemSelected(const QModelIndex& index);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void showRunFolders();
    void viewUsingTablet();
    void openLogFiles();
    void notesTextChanged(bool modified);
    void deleteRuns();
    void resetModelAndSelection();
    void resetModel();
    void dnaFilterShowAll();
    void dnaFilterHideAll();
    void rnaFilterShowAll();
    void rnaFilterHideAll();
    void msaFilterShowAll();
    void msaFilterHideAll();
    void filterChanged();
    void refreshLogFile();
    void setAutoRefreshMode(int checked);

private:
    using RunOperation = boost::function<void(const QModelIndex&)>;

    struct AlgorithmSwitch {
        CheckableAction* action;
        void (ExternalDataBrowserRowFilterModel::*set)(bool);
        bool (ExternalDataBrowserRowFilterModel::*shown)() const;
    };

    QString runValue(int row, int column) const;
    void selectFirstRow();
    void syncFilterActions();
    void setGroupShown(const std::vector<int>& group, bool on);
    // Asks about notes not yet saved for the run they were written for; true when they were
    // handled (saved or dropped).
    void askAboutUnsavedNotes(bool compareWithFile);
    int rowOfNotesPath(const QString& notesPath) const;
    void forEachSelectedRow(const RunOperation& operation);
    void launchEachSelected(const RunOperation& launch, const QString& failure);
    void showRunFolder(const QModelIndex& index);
    void openLogFile(const QModelIndex& index);
    void viewRunUsingTablet(const QModelIndex& index, bool& reportUnviewable);

    std::string homeFolder;
    QVBoxLayout mainLayout;
    ExternalDataBrowserTableModel model;
    ExternalDataBrowserRowFilterModel filter;
    QToolBar toolBar;
    QSplitter splitter;
    ExternalDataBrowserTable table;
    QTabWidget panes;
    RunLog log;
    NotesWidget notes;
    QDialogButtonBox buttons;
    QPushButton* refresh;
    bool notesModified = false;
    // The selected run's log could not be read when it was last loaded.
    bool logMissing = false;
    // Set while a rescan chooses the runs that were chosen before it (see resetModel).
    bool reselecting = false;
    // The notes file of the run whose notes are being edited: rows move with every rescan, sort
    // and filter change, the run's own path does not.
    QString notesPath;
    QTimer timer;
    QCheckBox autoRefresh;
    QAction openRunFolders;
    QAction viewTablet;
    QAction openLogs;
    QAction deleteSelected;
    std::vector<AlgorithmSwitch> switches;
    QLabel filterLabel;
    QMenu dnaMenu;
    QMenu rnaMenu;
    QMenu msaMenu;
    std::vector<QAction*> groups;
};

class ExternalDataBrowserMainWindow : public AuxiliaryWindow {
public:
    explicit ExternalDataBrowserMainWindow(ActivePathItem* parent);
    ExternalDataBrowser& browser() { return *central; }

private:
    ExternalDataBrowser* central;
};

boost::shared_ptr<AuxiliaryWindow> makeExternalDataBrowserWindow(ActivePathItem* parent);
