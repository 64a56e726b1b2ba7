// The dialog in which the user renames sequences of a new group that share a name. Two sequences with
// bases may not have byte-for-byte equal names within a group; sequences without bases take no part.
// The router builds the dialog, asks the model for duplicates and runs it only when there are some;
// after OK it copies the names back to the group by sequence id.
#pragma once

#include "DeroraraduvGUI/Sessions/DataSourceVector.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

#include <cstdint>
#include <string>
#include <vector>

// One sequence of the group while the dialog runs.
class RenameableDataSource : public DataSource {
public:
    RenameableDataSource(std::int64_t sequenceId, std::string name, std::uint64_t length)
        : id(sequenceId), sequenceName(std::move(name)), bases(length)
    {
    }
    void writeFasta(std::ostream&) override {}
    std::uint64_t sequenceCount() const override { return bases; }
    std::string name() const override { return sequenceName; }
    void setName(const std::string& name) { sequenceName = name; }
    std::int64_t sequenceId() const { return id; }
    std::uint64_t length() const { return bases; }
    bool isDuplicate() const { return duplicate; }
    void setDuplicate(bool value) { duplicate = value; }

private:
    std::int64_t id;
    std::string sequenceName;
    std::uint64_t bases;
    bool duplicate = false;
};

class RenameSequenceDuplicatesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RenameSequenceDuplicatesTableModel(const std::vector<IndividualSequenceInGroup>& sequences, QObject* parent = nullptr);

    void markDuplicates();
    bool hasDuplicates() const;
    void sortRows();
    const SharedDataSourceVector& dataSources() const { return sources; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    RenameableDataSource* row(int position) const;

    SharedDataSourceVector sources;
};

class RenameSequenceDuplicatesTable : public QTableView {
    Q_OBJECT
public:
    explicit RenameSequenceDuplicatesTable(QWidget* parent = nullptr);
    // Tells the view its current index moved from itself to itself, which commits and closes an
    // open editor.
    void commitCurrentEdit() { currentChanged(currentIndex(), currentIndex()); }
};

class RenameSequenceDuplicatesDialog : public QDialog {
    Q_OBJECT
public:
    RenameSequenceDuplicatesDialog(std::vector<IndividualSequenceInGroup> sequences, QWidget* parent = nullptr);
    RenameSequenceDuplicatesTableModel* model() const { return tableModel; }
    RenameSequenceDuplicatesTable* table() const { return sequenceTable; }

public slots:
    int exec() override;

protected:
    void done(int result) override;

private:
    std::vector<IndividualSequenceInGroup> sequences;
    RenameSequenceDuplicatesTableModel* tableModel;
    RenameSequenceDuplicatesTable* sequenceTable;
};
