// The two session views: SequenceDeroraraduvView (one row per sequence or accession; web BLAST, local
// BLAST and Primer-BLAST channels) and GroupedDeroraraduvView (one row per group; MUSCLE channels).
// Both show the session grid with context menus for channels, rows and jobs, and a button row; they
// refuse changes while a search runs and ask before closing with searches active. Also the button
// classes and the client e-mail alert that comes before a web BLAST run.
#pragma once

#include "DeroraraduvGUI/Interface/ChannelCollectionTableModel.h"
#include "DeroraraduvGUI/Interface/DeroraraduvView.h"
#include "DeroraraduvGUI/ResultViews/FunctionButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>

#include <functional>

class BlastResultView;
class MuscleResultView;
class SchematicWindow;
class QDialogButtonBox;
class QTabWidget;
class QLineEdit;

class CommonButtons : public QHBoxLayout {
    Q_OBJECT
public:
    CommonButtons(std::function<void()> cancel, std::function<void()> run);
};

class IndividualButtons : public CommonButtons {
    Q_OBJECT
public:
    IndividualButtons(std::function<void()> add, std::function<void()> cancel, std::function<void()> run);
};

class ClientSearchEmailAlert : public QDialog {
    Q_OBJECT
public:
    explicit ClientSearchEmailAlert(QWidget* parent = nullptr);
    QLineEdit* addressField() const { return field; }
    QDialogButtonBox* buttonBox() const { return buttons; }

public slots:
    void emailAddressValidation();

private:
    QLineEdit* field;
    QDialogButtonBox* buttons;
};

// What the two views share: the grid, its model, the menus' mechanics and the checks.
class SessionGridView : public DeroraraduvView {
    Q_OBJECT
public:
    SessionGridView(SharedDeroraraduvSession session, const QString& secondColumnTitle, QWidget* parent);
    ~SessionGridView() override;

    bool isIdle() const override { return gridModel->allJobsRunnable(); }
    void cancelAllJobs() override { gridModel->cancelAllJobsNoWait(); }
    bool confirmClose() override;
    void addDataSources(const SharedDataSourceVector& list) override;
    void updateRow(int row) override;

    ChannelCollectionTableModel* model() const { return gridModel; }
    // "Remove Channel": refused while a job is active and for the only channel.
    void removeChannelColumnChecked(int channel) { removeChannel(channel); }
    DeroraraduvTableWidget* grid() const { return table; }

    static const char* notRunnableText() { return "Channels cannot be run unless they are all Queued, Failed, or Done."; }
    static const char* messageTitle() { return "Readweaver Zerodivovav"; }

protected:
    struct MenuEntry {
        const char* text;
        const char* description;
        std::function<void()> action;
    };
    void popUp(const std::vector<MenuEntry>& entries);
    // The grid cell under a point of the grid's viewport (or of a header, used unchanged).
    QModelIndex cellAt(const QPoint& point) const { return table->indexAt(point); }
    void info(const QString& text);
    void warning(const QString& text);
    void cancelAllClicked() { gridModel->cancelAllJobsAndWait(); }
    void removeChannel(int channel);
    void removeDataSource(int row);
    bool insertionAllowed();
    // Runs the options dialog modally when every job is runnable, else says why not.
    template <class Dialog>
    void editChannelOptionsWith(int channel);
    // The grid above its buttons; with a result pane, both above the pane behind a splitter.
    void finishConstruction(QLayout* buttons, QWidget* resultPane = nullptr);
    // Shows the result of the current cell again after rows or columns went away.
    virtual void showCurrentResult() {}
    // The grid's current cell, the model's changes and the pane's tab changes to the subclass's
    // viewResults, updateSelectedView and updateCurrentlySelectedRow slots.
    void connectResultPane(QTabWidget* pane);
    // The cell's data source and, for a job cell, its job's result; the empty pair outside the rows.
    std::pair<SharedDataSource, SharedServiceResult> cellContents(const QModelIndex& cell) const;
    // Runs after the checks that a subclass makes first (the e-mail question of web BLAST).
    void runChannelChecked(int channel);
    void runDataSourceChecked(int row);
    void runJobChecked(int row, int channel);
    void runAllChecked();

    ChannelCollectionTableModel* gridModel;
    DeroraraduvTableWidget* table;

public slots:
    void channelContextMenu(const QPoint& point);
    void dataSourceContextMenu(const QPoint& point);
    void serviceContextMenu(const QPoint& point);

protected:
    virtual std::vector<MenuEntry> channelMenu(int channel) = 0;
    virtual std::vector<MenuEntry> dataSourceMenu(int row) = 0;
    virtual std::vector<MenuEntry> jobMenu(int row, int channel) = 0;
};

class SequenceDeroraraduvView : public SessionGridView {
    Q_OBJECT
public:
    enum ChannelType { BlastChannelType = 0, LocalBlastChannelType = 1, PrimerBlastChannelType = 2 };

    SequenceDeroraraduvView(SharedDeroraraduvSession session, int port, QWidget* parent = nullptr);
    ~SequenceDeroraraduvView() override;
    QString sessionWindowTitle() const override;
    BlastResultView* resultView() const { return resultPane; }

    void runChannel(int channel);
    void runDataSource(int row);
    void runJob(int row, int channel);
    void runAllClicked();
    void insertChannel(int channel, ChannelType kind);
    void editChannelOptions(int channel);
    bool confirmClientEmail();
    bool usesWebBlast(int row) const;
    void addAccessionFromDialog();
    void showSchematic(int row);
    void editPrimerRanges(int row);
    void closeChildWindows() override;
    // The schematic windows opened from this view that are still open.
    std::vector<SchematicWindow*> schematicWindows() const;

public slots:
    void addAccessionSequenceRow(const std::string& accessionId);
    // The current cell's data source and, for a job cell, its result, into the result pane.
    void viewResults(const QModelIndex& current, const QModelIndex& previous);
    void updateSelectedView(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void updateCurrentlySelectedRow();

protected:
    void showCurrentResult() override { viewResults(table->currentIndex(), table->currentIndex()); }
    std::vector<MenuEntry> channelMenu(int channel) override;
    std::vector<MenuEntry> dataSourceMenu(int row) override;
    std::vector<MenuEntry> jobMenu(int row, int channel) override;

private:
    int port;
    BlastResultView* resultPane;
    std::vector<QPointer<SchematicWindow>> schematics;
};

class GroupedDeroraraduvView : public SessionGridView {
    Q_OBJECT
public:
    GroupedDeroraraduvView(SharedDeroraraduvSession session, QWidget* parent = nullptr);
    ~GroupedDeroraraduvView() override;
    QString sessionWindowTitle() const override;
    MuscleResultView* resultView() const { return resultPane; }
    QColor frameColor() const override { return QColor(249, 162, 94, 255); }
    bool confirmClose() override;
    void addDataSources(const SharedDataSourceVector& list) override;

    void runChannel(int channel);
    void runDataSource(int row);
    void runJob(int row, int channel);
    void runAllClicked();
    void insertChannel(int channel);
    void editChannelOptions(int channel);
    void editGroupName(int row);

public slots:
    // The current cell's group and, for a job cell, its MUSCLE result, into the result pane.
    void viewResults(const QModelIndex& current, const QModelIndex& previous);
    // Shows the current job cell's result again once its job is no longer active.
    void updateSelectedView(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void showAboutQt();
    void editLastRow() { editGroupName(gridModel->rowCount() - 1); }
    void updateCurrentlySelectedRow();

protected:
    void showCurrentResult() override { viewResults(table->currentIndex(), table->currentIndex()); }
    std::vector<MenuEntry> channelMenu(int channel) override;
    std::vector<MenuEntry> dataSourceMenu(int row) override;
    std::vector<MenuEntry> jobMenu(int row, int channel) override;

private:
    MuscleResultView* resultPane;
};
