/*
 * Presents the project's items as a tree table and runs the application's selection, search and
 * expand commands on it. bindActions() installs functions that hold this view, and unbindActions()
 * takes them back. Searches walk the project's item list and use the position found as the
 * top-level row, which works because the model's root reads the same list in the same order. The
 * criteria dialogs talk to the view by signals: a request changes the selection, and the new
 * counts go back through passBackSelectionStats.
 */
#include "UI/ProjectWindow/ProjectDetailView.h"

#include "ApplicationModel/ProjectItems/Project.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/FindItemNamedDialog.h"
#include "UI/HelperDialogs/SelectionDialog.h"
#include "UI/ProjectWindow/ProjectQIndexMap.h"
#include "UI/Widgets/DateTimeText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

void ProjectDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Cleared after the base class has filled the option in, since the base call would set the
    // flag again.
    option->state &= ~QStyle::State_HasFocus;
}

ProjectDetailView::ProjectDetailView(Project& project, RwQActions& actions, ProjectQIndexMap* model,
                                     TopLevelItemOnlySelectionModel* selectionModel)
    : project(&project)
    , actions(&actions)
{
    bindActions();
    setItemDelegate(&delegate);
    setModel(model);
    // setModel() installs a selection model of its own, so the given one has to follow it. It must
    // work on the same model, or Qt refuses it.
    setSelectionModel(selectionModel);
    setWordWrap(false);
    // The view then measures one row and uses that height for the rest, so no item may need a
    // taller row; switching word wrap off above helps to keep this true.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setColumnWidth(0, 200);
    // Column 7 holds the modified date, and its width is taken from a sizing text in the current
    // font. The widths are set after setModel() because the header has no sections before that.
    setColumnWidth(7, fontMetrics().horizontalAdvance(dateTimeSizingText()));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setStretchLastSection(false);
}

ProjectDetailView::~ProjectDetailView()
{
    // The installed functions capture this view, so they must not outlive it.
    unbindActions();
}

void ProjectDetailView::bindActions()
{
    // An action given a function in this method also has to stand in the list in unbindActions(),
    // or it would go on calling a view that is gone.
    actions->SelectAll.setExecuteFunction([this] { selectAll(); });
    actions->SelectNone.setExecuteFunction([this] { clearSelection(); });
    actions->InvertSelection.setExecuteFunction([this] { invertSelection(); });
    actions->ContainSubSequence.setExecuteFunction([] {
        QMessageBox::warning(nullptr, QStringLiteral("Readweaver"),
                             tr("Functionality removed due to ContigColumnIterator coupling"));
    });
    actions->HaveChromatograms.setExecuteFunction([this] { selectItemsWithChromatograms(); });
    const std::pair<RwQAction*, TextSelectionCriteria::TextSearchLocation> textSearches[] = {
        {&actions->HaveNamesContaining, TextSelectionCriteria::Names},
        {&actions->HaveLabelsContaining, TextSelectionCriteria::Labels},
        {&actions->HaveCommentsContaining, TextSelectionCriteria::Comments},
        {&actions->ContainItemsNamed, TextSelectionCriteria::SequenceNamed},
        {&actions->ContainItemsWithNameContaining, TextSelectionCriteria::SequenceNameContaining},
    };
    // The location is copied into a capture of its own because a structured binding cannot be
    // captured directly before C++20, and the loop variable is gone by the time the action runs.
    for (const auto& [action, location] : textSearches)
        action->setExecuteFunction(
            [this, location = location] { runSelectionDialog(new SelectWithTextDialog(location, this)); });
    actions->WereEditedOnOrSince.setExecuteFunction([this] { runSelectionDialog(new SelectWithDateDialog(this)); });
    actions->ItemNamed.setExecuteFunction([this] {
        // exec() blocks until the dialog closes, so it can live on the stack; its connections end
        // with it.
        FindItemNamedDialog dialog(this);
        connect(&dialog, &FindItemNamedDialog::DEPRECATEDfind, this, &ProjectDetailView::performFindItemNamed);
        connect(&dialog, &FindItemNamedDialog::DEPRECATEDfindNext, this, &ProjectDetailView::performFindNextItemNamed);
        dialog.exec();
    });
    actions->ExpandAll.setExecuteFunction([this] { expandAll(); });
    actions->CollapseAll.setExecuteFunction([this] { collapseAll(); });
}

void ProjectDetailView::unbindActions()
{
    for (RwQAction* action : {&actions->SelectAll, &actions->SelectNone, &actions->InvertSelection,
                              &actions->ItemNamed, &actions->ContainSubSequence, &actions->ContainItemsNamed,
                              &actions->ContainItemsWithNameContaining, &actions->HaveChromatograms,
                              &actions->HaveCommentsContaining, &actions->HaveLabelsContaining,
                              &actions->HaveNamesContaining, &actions->WereEditedOnOrSince, &actions->ExpandAll,
                              &actions->CollapseAll})
        action->clearExecuteFunction();
}

int ProjectDetailView::selectedRowCount() const
{
    // Counts a row only when its columns are all selected; the result is 0 while there is no
    // selection model.
    return selectionModel() ? selectionModel()->selectedRows(0).size() : 0;
}

void ProjectDetailView::invertSelection()
{
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // One range over column 0 is enough, as the Rows flag widens it to whole rows. With 4 rows and
    // row 1 selected, the toggle leaves 0, 2 and 3 selected. An empty model returned above,
    // because its last row would be -1.
    const QItemSelection all(model()->index(0, 0), model()->index(rows - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void ProjectDetailView::selectItemsWithChromatograms()
{
    const auto& items = project->items();
    for (std::size_t row = 0; row < items.size(); ++row)
        if (items[row]->hasExperimentalData())
            selectionModel()->select(model()->index(int(row), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ProjectDetailView::runSelectionDialog(SelectionDialog* made)
{
    // Takes ownership of the dialog. The view is passed to it as Qt parent too, but deleting a
    // child removes it from its parent, so it is not deleted twice.
    const std::unique_ptr<SelectionDialog> dialog(made);
    connect(dialog.get(), &SelectionDialog::selectAllMatches, this, &ProjectDetailView::performSelectAllMatches);
    connect(dialog.get(), &SelectionDialog::deselectAllMatches, this, &ProjectDetailView::performDeselectAllMatches);
    connect(dialog.get(), &SelectionDialog::clearSelection, this, &ProjectDetailView::clearSelection);
    connect(this, &ProjectDetailView::passBackSelectionStats, dialog.get(), &SelectionDialog::setStats);
    // Gives the dialog its first counts before it opens; later ones arrive through the connection
    // above.
    dialog->setStats(selectedRowCount(), int(project->itemCount()));
    dialog->exec();
}

void ProjectDetailView::selectMatches(const SelectionCriteriaPtr& criteria, QItemSelectionModel::SelectionFlags flags)
{
    const auto& items = project->items();
    // Rows that do not match keep their state, so repeated requests add up. Null criteria match
    // nothing, yet the counts are still sent.
    for (std::size_t row = 0; row < items.size(); ++row)
        if (criteria && criteria->matches(items[row]))
            selectionModel()->select(model()->index(int(row), 0), flags | QItemSelectionModel::Rows);
    emit passBackSelectionStats(selectedRowCount(), int(project->itemCount()));
}

void ProjectDetailView::findItemNamed(const QString& text, int startRow, const QString& failure)
{
    const auto& items = project->items();
    const HXSearching::NameMatchesString matches(text);
    // startRow must not be negative, since the cast would turn it into a huge number. A start at
    // or past the end skips the loop and goes straight to the message.
    for (std::size_t row = std::size_t(startRow); row < items.size(); ++row) {
        if (matches(items[row])) {
            selectionModel()->select(model()->index(int(row), 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    QMessageBox::warning(this, tr("Item Not found"), failure, QMessageBox::Ok);
}

void ProjectDetailView::performFindItemNamed(const QString& text)
{
    findItemNamed(text, 0, tr("The item you are searching for does not exist."));
}

void ProjectDetailView::performFindNextItemNamed(const QString& text)
{
    int start = 0;
    // Starts one past the last selected top-level row: with rows 2 and 5 selected the search
    // begins at 6, and with none selected at 0. It does not wrap round to the top.
    for (const QModelIndex& selected : selectionModel()->selectedRows(0))
        if (!selected.parent().isValid())
            start = std::max(start, selected.row() + 1);
    findItemNamed(text, start, tr("The item you are searching for does not exist after the current selection."));
}

void ProjectDetailView::performSelectAllMatches(SelectionCriteriaPtr criteria)
{
    selectMatches(criteria, QItemSelectionModel::Select);
}

void ProjectDetailView::performDeselectAllMatches(SelectionCriteriaPtr criteria)
{
    selectMatches(criteria, QItemSelectionModel::Deselect);
}

void ProjectDetailView::clearSelection()
{
    // The base method is not virtual, so this one hides it and adds the counts; a call through a
    // base class pointer would clear the rows without sending them.
    QTreeView::clearSelection();
    emit passBackSelectionStats(selectedRowCount(), int(project->itemCount()));
}

void ProjectDetailView::keyPressEvent(QKeyEvent* event)
{
    // These four keys move the scroll bar and leave the selection and the current row as they are.
    // Other keys keep the tree view's own handling.
    switch (event->key()) {
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_PageUp:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void ProjectDetailView::drawBranches(QPainter* painter, const QRect& rectangle, const QModelIndex& index) const
{
    if (index.parent().isValid()) {
        // Child rows are drawn as if the root had no decoration: without it the view leaves the
        // outermost indentation step empty, so that step is clipped away here. Switching the
        // setting itself, even with updates off, asks for a new paint (turning updates back on
        // does) and so painted for ever while a contig row was open.
        const int outermost = indentation();
        // With an indentation of 20, a rectangle spanning x 0 to 39 is kept from 20 on; in a
        // right-to-left layout its right edge moves from 39 to 19.
        QRect kept = rectangle;
        if (isRightToLeft())
            kept.setRight(rectangle.right() - outermost);
        else
            kept.setLeft(rectangle.left() + outermost);
        painter->save();
        // Intersecting keeps any clip already on the painter, and save and restore confine the
        // change to this row.
        painter->setClipRect(kept, Qt::IntersectClip);
        QTreeView::drawBranches(painter, rectangle, index);
        painter->restore();
        return;
    }
    if (!model()->hasChildren(index))
        return;
    QStyleOption option;
    option.initFrom(this);
    option.rect = rectangle;
    // State_Sibling is left out, so a style that draws connecting lines gets no request for one to
    // the next row.
    option.state = QStyle::State_Item | QStyle::State_Children;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (isActiveWindow())
        option.state |= QStyle::State_Active;
    if (isExpanded(index))
        option.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}
