/*
 * Adapts the project's item tree to Qt's item model. An index carries a plain pointer to the
 * parent of the item it stands for, and its row picks the child, so going up the tree relies on
 * the parent links of the items. RootItem is the unseen parent of the top-level rows and sets
 * their links in refresh(). The selection model at the end turns a selection of child rows into
 * one of their parents.
 */
#include "UI/ProjectWindow/ProjectQIndexMap.h"

#include "ApplicationModel/Colors/DNAColors.h"
#include "ApplicationModel/ProjectItems/Project.h"
#include "UI/Widgets/DateTimeText.h"
#include "Utilities/Assert.h"

#include <QBrush>
#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <algorithm>

ProjectItemPtr RootItem::child(int index) const
{
    const auto& items = project.items();
    // The cast makes a negative index a very large number, so one comparison rejects both ends of
    // the range.
    if (items.empty() || unsigned(index) >= items.size())
        return {};
    return items[unsigned(index)];
}

int RootItem::childCount() const { return int(project.itemCount()); }

int RootItem::childIndex(const ProjectItemPtr& item) const
{
    const auto& items = project.items();
    // Compares pointers, not names, and takes time in proportion to the number of items.
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) {
        const std::string text = "Project Item: " + (item ? item->name() : QString()).toStdString()
                                 + " not in project: " + name().toStdString();
        HXASSERT(false, text);
    }
    return int(found - items.begin());
}

void RootItem::refresh()
{
    // shared_from_this() needs a shared pointer that already owns the root, so this cannot run in
    // the constructor of RootItem; the map calls it once make_shared has returned.
    const ProjectItemPtr self = shared_from_this();
    for (const ProjectItemPtr& item : project.items())
        item->setParent(self);
}

ProjectQIndexMap::ProjectQIndexMap(Project& project) : root(boost::make_shared<RootItem>(project))
{
    root->refresh();
}

void ProjectQIndexMap::refresh()
{
    // The reset makes views drop their indexes, whose plain pointers do not keep items alive. The
    // parent links are renewed before views read the model again.
    beginResetModel();
    root->refresh();
    endResetModel();
}

QModelIndex ProjectQIndexMap::index(int row, int column, const QModelIndex& parent) const
{
    ProjectItem* parentItem = parent.isValid() ? itemFor(parent).get() : root.get();
    if (!parentItem || row < 0 || column < 0 || column >= columns || row >= parentItem->childCount())
        return {};
    // Stores the parent, not the item itself; data() and itemFor() find the item again as the
    // parent's child at this row.
    return createIndex(row, column, parentItem);
}

QModelIndex ProjectQIndexMap::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    auto* parentItem = static_cast<ProjectItem*>(index.internalPointer());
    // The stored pointer is already the parent item, but its index needs its own parent and row.
    // For a child of the contig at top-level row 5 this gives row 5 with the root as pointer. With
    // no grandparent the index was a top-level row, whose parent is the invalid index.
    const ProjectItemPtr grandParent = parentItem->parent();
    if (!grandParent)
        return {};
    return createIndex(grandParent->childIndex(parentItem->shared_from_this()), 0, grandParent.get());
}

int ProjectQIndexMap::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root->childCount();
    // By Qt's convention for trees, children hang from column 0 alone.
    if (parent.column() != 0)
        return 0;
    const ProjectItemPtr item = itemFor(parent);
    return item ? item->childCount() : 0;
}

int ProjectQIndexMap::columnCount(const QModelIndex&) const { return columns; }

namespace {

// The position here is the column number used by displayText(), alignmentOf() and the view's
// column widths, so a change of order has to be made in all of them.
const char* const headers[ProjectQIndexMap::columns]
    = {"Name", "Handle", "Sample", "Size", "Quality", "Kind", "Label", "Modified", "Comments"};

Qt::Alignment alignmentOf(int column)
{
    return column == 3 || column == 4 ? Qt::AlignRight : Qt::AlignLeft;
}

QVariant displayText(const ProjectItem& item, int column)
{
    switch (column) {
    case 0:
        return item.name();
    case 1: {
        const HXModel::ABNHandle handle = item.handle();
        return handle.isNull ? QStringLiteral("N/A") : QString::fromUtf8(handle.text.c_str());
    }
    case 2:
        return item.sample();
    case 3:
        return QVariant::fromValue<qulonglong>(item.size());
    case 4: {
        const float quality = item.quality();
        // A quality of exactly 0 shows as blank; 97.5 shows as "97.50%".
        return quality == 0.0f ? QString() : QString::number(double(quality), 'f', 2) + QLatin1Char('%');
    }
    case 5:
        return QString::fromUtf8(item.kind().asString().c_str());
    case 6:
        return item.label();
    case 7:
        return formatDateTime(item.modifiedDate());
    case 8:
        // Line breaks and runs of spaces become single spaces, which keeps a long comment on one
        // line of the table.
        return item.comment().simplified();
    }
    return {};
}

} // namespace

QVariant ProjectQIndexMap::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() < 0 || index.column() >= columns)
        return {};
    // Does the same lookup as itemFor() but without its assertion, so a row that has no item gives
    // an empty value.
    const ProjectItemPtr item = static_cast<ProjectItem*>(index.internalPointer())->child(index.row());
    if (!item)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*item, column);
    case Qt::DecorationRole:
        return column == 0 ? QVariant(item->icon()) : QVariant();
    case Qt::FontRole:
        return column == 0 ? QVariant(item->font()) : QVariant();
    case Qt::TextAlignmentRole:
        return int(alignmentOf(column));
    case Qt::BackgroundRole:
        // Background and text colour share one condition, so a labelled name gets both or neither.
        if (column == 0 && !item->label().isEmpty())
            return QBrush(DNAColors::labelColor(item->labelColor()));
        return {};
    case Qt::ForegroundRole:
        if (column == 0 && !item->label().isEmpty())
            return QBrush(DNAColors::labelTextColor(item->labelColor()));
        if (column == 1 && item->handle().isNull)
            return QBrush(Qt::gray);
        return {};
    }
    return {};
}

QVariant ProjectQIndexMap::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns)
        return {};
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("QAbstractItemModel", headers[section]);
    if (role == Qt::TextAlignmentRole)
        return int(alignmentOf(section));
    return {};
}

ProjectItemPtr ProjectQIndexMap::itemFor(const QModelIndex& index) const
{
    if (!index.internalPointer()) {
        HXASSERT(false, "Asking for ProjectItemPtr from an invalid qmi");
        return {};
    }
    return static_cast<ProjectItem*>(index.internalPointer())->child(index.row());
}

QModelIndex ProjectQIndexMap::indexFor(const ProjectItemPtr& item) const
{
    // Top-level items get their parent in RootItem::refresh(); an item without a parent has no
    // place in the tree and gives an invalid index.
    const ProjectItemPtr parentItem = item ? item->parent() : ProjectItemPtr();
    if (!parentItem)
        return {};
    return createIndex(parentItem->childIndex(item), 0, parentItem.get());
}

void TopLevelItemOnlySelectionModel::select(const QItemSelection& selection,
                                            QItemSelectionModel::SelectionFlags command)
{
    selectTopLevel(selection, command);
}

void TopLevelItemOnlySelectionModel::selectTopLevel(const QItemSelection& selection,
                                                    QItemSelectionModel::SelectionFlags command)
{
    QItemSelection mapped;
    for (const QItemSelectionRange& range : selection) {
        // A range lies under a single parent, so its first cell is enough to find it. Selecting
        // rows 0 to 2 under the contig at row 5 selects row 5 itself, and the Rows flag, where
        // given, widens that one cell to the row.
        const QModelIndex parentIndex = range.topLeft().parent();
        if (parentIndex.isValid())
            mapped.append(QItemSelectionRange(parentIndex));
        else
            mapped.append(range);
    }
    // The qualified call goes to the base class; an unqualified one would come back here through
    // select().
    QItemSelectionModel::select(mapped, command);
}
