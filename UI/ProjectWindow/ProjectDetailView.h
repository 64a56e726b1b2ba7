// The tree table of the project window. While its window is active it lends the selection and
// tree commands of the application to itself; child rows are drawn without root decoration and
// top-level rows with children show only the branch indicator.
#pragma once

#include "UI/HelperDialogs/SelectionCriteria.h"

#include <QStyledItemDelegate>
#include <QTreeView>

class Project;
class RwQActions;
class SelectionDialog;
class ProjectQIndexMap;
class TopLevelItemOnlySelectionModel;

// Rows never show a focus rectangle.
class ProjectDelegate : public QStyledItemDelegate {
protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class ProjectDetailView : public QTreeView {
    Q_OBJECT

public:
    ProjectDetailView(Project& project, RwQActions& actions, ProjectQIndexMap* model,
                      TopLevelItemOnlySelectionModel* selectionModel);
    ~ProjectDetailView() override;

    void bindActions();
    void unbindActions();
    QSize sizeHint() const override { return QSize(720, 320); }

    int selectedRowCount() const;
    // Flips the selection of every top-level row.
    void invertSelection();
    // Adds every top-level item with chromatograms to the selection.
    void selectItemsWithChromatograms();

signals:
    void passBackSelectionStats(int selectedRows, int itemCount);

public slots:
    void clearSelection();
    // Add or remove the rows of the top-level items the criteria matches, then tell the counts.
    void performSelectAllMatches(SelectionCriteriaPtr criteria);
    void performDeselectAllMatches(SelectionCriteriaPtr criteria);
    // Select the first top-level item from the top (or after the selection) whose name contains
    // the text, ignoring case; tell the user when there is none.
    void performFindItemNamed(const QString& text);
    void performFindNextItemNamed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rectangle, const QModelIndex& index) const override;

private:
    // Runs one of the criteria dialogs against this list; it goes when it returns.
    void runSelectionDialog(SelectionDialog* dialog);
    void findItemNamed(const QString& text, int startRow, const QString& failure);
    void selectMatches(const SelectionCriteriaPtr& criteria, QItemSelectionModel::SelectionFlags flags);

    Project* project;
    RwQActions* actions;
    ProjectDelegate delegate;
};
