// The session launcher: where the sequences of a load packet go (a new individual session, a new
// grouped session, or an existing session of the project), or, for a packet without items, which
// existing session window to open. The router builds the model, runs the dialog and reads the choice
// back from the model. OK checks the choice first: a group needs two or more items, and no session
// grows past maximumSessionRows.
#pragma once

#include "DeroraraduvGUI/Searches/SessionStore.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QVBoxLayout;

constexpr std::uint64_t maximumSessionRows = 384;

using SharedSessionFile = std::shared_ptr<SessionFile>;

class SessionLauncherDialogModel {
public:
    SessionLauncherDialogModel(std::vector<SharedSessionFile> existing, SharedSessionFile newIndividual,
        SharedSessionFile newGrouped, std::uint64_t selectedItemCount);

    std::vector<SharedSessionFile> existingSessions() const { return existing; }
    const SharedSessionFile& newIndividualSession() const { return newIndividual; }
    const SharedSessionFile& newGroupedSession() const { return newGrouped; }
    const SharedSessionFile& chosenSession() const { return chosen; }
    void chooseNewIndividualSession() { chosen = newIndividual; }
    void chooseNewGroupedSession() { chosen = newGrouped; }
    void chooseExistingSession(std::size_t row) { chosen = existing.at(row); }
    void clearChoice() { chosen.reset(); }
    std::uint64_t selectedItemCount() const { return itemCount; }
    bool offersNewSessions() const { return newIndividual && newGrouped; }
    bool hasNewGroupedSession() const { return bool(newGrouped); }
    bool isNewSessionChosen() const;
    bool canAccept() const;
    bool checkRowLimit();
    const std::string& rowLimitMessage() const { return message; }
    void setDialogResult(int result) { dialogResult = result; }
    bool wasRejected() const { return dialogResult == 0; }

private:
    std::vector<SharedSessionFile> existing;
    SharedSessionFile newIndividual;
    SharedSessionFile newGrouped;
    SharedSessionFile chosen;
    std::uint64_t itemCount;
    std::string message;
    int dialogResult = -1;
};

using SharedSessionLauncherDialogModel = std::shared_ptr<SessionLauncherDialogModel>;

// The four columns that the launcher and the delete dialog show of a session entry.
QVariant sessionEntryCell(const SessionFile& entry, int column);
QVariant sessionEntryHeader(int section, Qt::Orientation orientation, int role);

class SessionSelectionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SessionSelectionTableModel(SharedSessionLauncherDialogModel model, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SharedSessionLauncherDialogModel model;
};

// Column 0 stretches, the others fit their contents; called once the table has its model.
void sizeSessionTableColumns(QTableView* table);

class SessionSelectionTable : public QTableView {
    Q_OBJECT
public:
    explicit SessionSelectionTable(QWidget* parent = nullptr);
};

class SessionLauncherDialog : public QDialog {
    Q_OBJECT
public:
    SessionLauncherDialog(SharedSessionLauncherDialogModel model, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 500, 500 }; }

    QRadioButton* individualButton() const { return newIndividualRadio; }
    QRadioButton* groupedButton() const { return newGroupedRadio; }
    QRadioButton* existingButton() const { return existingRadio; }
    QLineEdit* nameField() const { return newName; }
    SessionSelectionTable* table() const { return sessionTable; }
    QDialogButtonBox* buttons() const { return buttonBox; }

public slots:
    int exec() override;
    void radioButtonChanged();
    void sessionSelectionChanged();
    void updateNewSessionName();
    void validateSelection();

protected:
    void done(int result) override;

private:
    void enableNameRow(bool enable);
    void updateOk();
    // The model row of the table's current row, or -1.
    int currentModelRow() const;

    SharedSessionLauncherDialogModel model;
    QRadioButton* newIndividualRadio;
    QRadioButton* newGroupedRadio;
    QRadioButton* existingRadio;
    SessionSelectionTableModel* tableModel;
    QSortFilterProxyModel* proxy;
    SessionSelectionTable* sessionTable;
    QDialogButtonBox* buttonBox;
    QLabel* nameLabel;
    QLineEdit* newName;
};
