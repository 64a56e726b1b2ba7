// The item model of the project window: the project's top-level items and, under each contig,
// its fragments, in nine fixed columns. Read-only. An index carries the item of its parent row in
// its internal pointer; all columns of a row stand for one item.
#pragma once

#include "ApplicationModel/ProjectItems/ProjectItem.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

class Project;

// The invisible root: its children are the project's live list of top-level items.
class RootItem : public ProjectItem {
public:
    explicit RootItem(Project& project) : project(project) { }

    ProjectItemPtr child(int index) const override;
    int childCount() const override;
    int childIndex(const ProjectItemPtr& child) const override;
    // Points every top-level item's parent link at the root.
    void refresh();

private:
    Project& project;
};

class ProjectQIndexMap : public QAbstractItemModel {
public:
    static constexpr int columns = 9;

    explicit ProjectQIndexMap(Project& project);

    // Repairs the top-level items' parent links after the project's list changed, and resets
    // the model so views drop rows that are gone and show new ones.
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Empty, after the failed assertion "Asking for ProjectItemPtr from an invalid qmi", for an
    // index without a parent item.
    ProjectItemPtr itemFor(const QModelIndex& index) const;
    // Invalid for an item without a parent.
    QModelIndex indexFor(const ProjectItemPtr& item) const;

private:
    boost::shared_ptr<RootItem> root;
};

// Whatever the user selects, only rows of top-level items end up selected; the current index
// may stay on a child row.
class TopLevelItemOnlySelectionModel : public QItemSelectionModel {
public:
    explicit TopLevelItemOnlySelectionModel(QAbstractItemModel* model) : QItemSelectionModel(model) { }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    virtual void selectTopLevel(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command);
};
