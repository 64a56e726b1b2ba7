// The dialog in which the user picks sessions of the project to delete. It only returns the
// selection, after a confirmation that warns when a picked session is open or busy; the router has
// the sessions manager remove the folders.
#pragma once

#include "DeroraraduvGUI/Interface/DeroraraduvSessionsManager.h"
#include "DeroraraduvGUI/Interface/SessionLauncherDialog.h"

class QDialogButtonBox;
class QSortFilterProxyModel;

class SessionDeleteTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SessionDeleteTableModel(std::vector<SharedSessionFile> sessions, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SharedSessionFile> sessions;
};

class SessionDeleteTable : public QTableView {
    Q_OBJECT
public:
    explicit SessionDeleteTable(QWidget* parent = nullptr);
};

class SessionDeleteDialog : public QDialog {
    Q_OBJECT
public:
    SessionDeleteDialog(std::vector<SharedSessionFile> sessions, std::shared_ptr<DeroraraduvSessionsManager> manager,
        QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 500, 500 }; }
    // The ids of the selected rows, each once, in the order first met.
    std::vector<std::string> selectedSessionIds() const;
    SessionDeleteTable* table() const { return sessionTable; }
    QDialogButtonBox* buttons() const { return buttonBox; }

    static const char* busyWarning()
    {
        return "You have selected sessions that are still running or are open in RW Zerodivovav.  If you continue, "
               "the running sessions will be deleted.  Any open sessions will be closed.  There is no Undo.";
    }
    static const char* plainWarning()
    {
        return "The session(s) you have selected will be deleted.  There is no Undo, are you sure you wish to continue?";
    }

public slots:
    int exec() override;
    void sessionSelectionChanged();

protected:
    void done(int result) override;

private:
    std::vector<SharedSessionFile> sessions;
    SessionDeleteTableModel* tableModel;
    QSortFilterProxyModel* proxy;
    SessionDeleteTable* sessionTable;
    QDialogButtonBox* buttonBox;
    std::shared_ptr<DeroraraduvSessionsManager> manager;
};
