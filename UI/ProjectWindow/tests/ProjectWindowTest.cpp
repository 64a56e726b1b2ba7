/*
 * Drives a real project window over an in-memory project and checks what its label, table, actions
 * and dialogs show. The fixture builds the project and creates the window on first use; tests then
 * select rows through the view's selection model, trigger the shared actions and read the results
 * back. Opened items and project info requests land in fixture members instead of real editors. A
 * dialog blocks the call that opens it, so its answer has to be registered before the action is
 * triggered.
 */
#include "UI/ProjectWindow/ProjectWindow.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/Project.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/HelperDialogs/AssemblyParametersArea.h"
#include "UI/HelperDialogs/SelectionDialog.h"
#include "UI/ProjectWindow/ProjectDetailView.h"
#include "UI/Widgets/SmallWidgets.h"
#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class ProjectWindowTest : public ::testing::Test {
protected:
    // The tests address these items by row: 0 is the contig Alpha with two fragments, 1 is
    // alphabet, 2 is beta. Two names share the letters "alpha" in different case, which the search
    // tests rely on.
    ProjectWindowTest()
    {
        project.addContig(makeTestContig("Alpha", {"ACGTACGT", "ACGTACGT"}));
        project.newSequence("alphabet");
        project.newSequence("beta");
    }

    // Built on the first call, not in the fixture's constructor, so a test can still change the
    // project beforehand. The window reads the project's modified state while it is constructed.
    ProjectWindow& window()
    {
        if (!shown)
            shown = std::make_unique<ProjectWindow>(
                project, actions, paths, [this](const ProjectItemPtr& item) { opened.push_back(item); },
                [this] { ++infoRequests; });
        return *shown;
    }

    // Replaces the selection with the given rows; an empty list leaves nothing selected. The rows
    // are added one at a time, so the clearing has to come first. The view's current row is not
    // moved, and a test that depends on it sets it separately.
    void selectRows(std::initializer_list<int> rows)
    {
        ProjectWindow& w = window();
        w.detailView().selectionModel()->clearSelection();
        for (int row : rows)
            w.detailView().selectionModel()->select(w.itemModel().index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    RwQActions actions;
    PathSettings paths;
    Project project {HXModel::ProjectSettings()};
    std::vector<ProjectItemPtr> opened;
    int infoRequests = 0;
    // Declared last so that it is destroyed first: the window's destructor still clears functions
    // on the actions, and it holds references to the project and the path settings.
    std::unique_ptr<ProjectWindow> shown;
};

TEST_F(ProjectWindowTest, StatusTextCountsSelectionAgainstTopLevelItems)
{
    // The contig's two fragments are not counted, only the top-level rows.
    EXPECT_EQ(window().selectedLabel().text(), "3 items");
    selectRows({0, 2});
    EXPECT_EQ(window().selectedLabel().text(), "2 of 3 items selected");
    EXPECT_EQ(window().windowTitle(), "Untitled Project[*]");
    EXPECT_TRUE(window().isWindowModified());

    // Both callbacks are left empty here, which the window accepts. Each project is declared
    // before its window and so outlives it. One item takes the singular noun, zero takes the
    // plural.
    Project single {HXModel::ProjectSettings()};
    single.newSequence("only");
    ProjectWindow one(single, actions, paths, {}, {});
    EXPECT_EQ(one.selectedLabel().text(), "1 item");
    Project none {HXModel::ProjectSettings()};
    ProjectWindow empty(none, actions, paths, {}, {});
    EXPECT_EQ(empty.selectedLabel().text(), "0 items");
}

TEST_F(ProjectWindowTest, SelectionBindsOpenWindowGetInfoAndCopyRich)
{
    struct Row {
        const char* name;
        std::initializer_list<int> rows;
        bool open, info, copy;
    };
    // Opening and rich copying need exactly one selected row. Get Info reports on the project as a
    // whole, so it is offered only while nothing is selected.
    const Row rows[] = {
        {"nothing selected", {}, false, true, false},
        {"one selected", {1}, true, false, true},
        {"two selected", {0, 1}, false, false, false},
    };
    // Without this call no command would be bound at the start; activation also runs the selection
    // handler once for the state it finds.
    window().activated();
    for (const Row& row : rows) {
        selectRows(row.rows);
        EXPECT_EQ(actions.OpenWindow.isEnabled(), row.open) << row.name;
        EXPECT_EQ(actions.GetInfo.isEnabled(), row.info) << row.name;
        EXPECT_EQ(actions.CopyRich.isEnabled(), row.copy) << row.name;
    }
    selectRows({});
    actions.GetInfo.trigger();
    EXPECT_EQ(infoRequests, 1);

    // The first three actions are released by the window itself, the last two by its view, so the
    // list covers both halves of the unbinding.
    window().deactivated();
    for (RwQAction* action : {&actions.OpenWindow, &actions.GetInfo, &actions.CopyRich, &actions.SelectAll,
                              &actions.ExpandAll})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(ProjectWindowTest, OpenAndCopyRichUseTheCurrentRow)
{
    window().activated();
    // Sets the current row, which selectRows leaves alone. Current and selected row are both 0
    // here, so the command keeps the current one.
    window().detailView().setCurrentIndex(window().itemModel().index(0, 0));
    selectRows({0});
    actions.OpenWindow.trigger();
    // Stops the test here if nothing was opened, because the next check reads the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], project.items()[0]);
    actions.CopyRich.trigger();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hasHtml());
    EXPECT_TRUE(copied->html().contains("Contig of 2 fragments"));
}

TEST_F(ProjectWindowTest, ChildRowSelectsItsTopLevelRow)
{
    ProjectQIndexMap& model = window().itemModel();
    const QModelIndex contig = model.index(0, 0);
    ASSERT_EQ(model.rowCount(contig), 2);
    // Column 3 is chosen on purpose: the parent must come back as the contig's index in column 0,
    // whichever column of the child was asked.
    const QModelIndex fragment = model.index(1, 3, contig);
    EXPECT_EQ(model.parent(fragment), contig);
    // The selection model replaces the child row by its top-level row, so the contig ends up
    // selected although the fragment was passed in.
    window().detailView().selectionModel()->select(fragment, QItemSelectionModel::ClearAndSelect
                                                                 | QItemSelectionModel::Rows);
    const QModelIndexList selected = window().detailView().selectionModel()->selectedRows(0);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], contig);
    EXPECT_EQ(model.itemFor(fragment)->locationText(), "In Contig Alpha");
    // Goes from index to item and back, and must arrive at the fragment's row under its contig,
    // not at a top-level row.
    EXPECT_EQ(model.indexFor(model.itemFor(fragment)).row(), 1);
}

TEST_F(ProjectWindowTest, CommandsSelectInvertAndExpand)
{
    window().activated();
    actions.SelectAll.trigger();
    EXPECT_EQ(window().detailView().selectedRowCount(), 3);
    selectRows({1});
    actions.InvertSelection.trigger();
    // Inverting {1} among rows 0 to 2 leaves {0, 2}, hence two of three.
    EXPECT_EQ(window().selectedLabel().text(), "2 of 3 items selected");
    actions.SelectNone.trigger();
    EXPECT_EQ(window().detailView().selectedRowCount(), 0);
    actions.ExpandAll.trigger();
    // Row 0 is the one to look at, since the contig is the item that has children.
    EXPECT_TRUE(window().detailView().isExpanded(window().itemModel().index(0, 0)));
    actions.CollapseAll.trigger();
    EXPECT_FALSE(window().detailView().isExpanded(window().itemModel().index(0, 0)));
}

TEST_F(ProjectWindowTest, ColumnsShowTheItemsFields)
{
    // One base of four below the low-confidence boundary: quality 75 %.
    HXModel::BaseContainer::Bases bases;
    for (int i = 0; i < 4; ++i)
        bases.emplace_back(std::uint16_t(10 * i + 1), std::uint8_t(i == 0 ? 5 : 60), std::uint8_t(1 << (i % 4)));
    HXModel::BaseContainer container(bases, true);
    auto* fragment = new HXModel::Fragment(container);
    fragment->setName("scored", true);
    fragment->setComments("  first line\n\n second   line ");
    project.contents()->addFragment(fragment);
    // The fragment went straight into the project's contents, so the item list has to be rebuilt
    // first; the window's refresh then resets the model and the view picks up the fourth row.
    project.rebuildItems();
    window().refresh();
    ProjectQIndexMap& model = window().itemModel();
    ASSERT_EQ(model.rowCount(), 4);
    int row = 0;
    // The row is looked up by name, so the test does not depend on where the new item is placed.
    while (model.data(model.index(row, 0), Qt::DisplayRole).toString() != "scored")
        ++row;
    const auto text = [&](int column) { return model.data(model.index(row, column), Qt::DisplayRole).toString(); };
    EXPECT_EQ(text(1), "N/A");
    EXPECT_EQ(model.data(model.index(row, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    EXPECT_EQ(text(3), "4");
    EXPECT_EQ(text(4), "75.00%");
    // Leading and trailing blanks are gone, and each run of spaces or line breaks inside has
    // become one space, which keeps the comment on a single table line.
    EXPECT_EQ(text(8), "first line second line");
    EXPECT_EQ(model.data(model.index(row, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_EQ(model.data(model.index(row, 0), Qt::BackgroundRole), QVariant()) << "no label, no colour";
    EXPECT_EQ(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Modified");
    // Rows have no titles: the same section that reads "Modified" across the top gives an empty
    // value for the vertical header.
    EXPECT_EQ(model.headerData(7, Qt::Vertical, Qt::DisplayRole), QVariant());
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(window().selectedLabel().text(), "4 items") << "the label follows a refresh";
}

TEST_F(ProjectWindowTest, NameSearchDialogAddsMatchesToTheSelectionAndCountsThem)
{
    window().activated();
    selectRows({2});
    // Filled inside the dialog and compared after it closes. Beta starts selected, giving 1.
    // "ALPHA" without case adds Alpha and alphabet, giving 3, and a second click adds nothing.
    // With case it matches no name, so deselecting leaves 3; "alphabet" without case then removes
    // one, giving 2.
    QStringList counts;
    const auto seen = answerNextModal([&counts](QWidget& modal) {
        // The cast to a reference throws if some other dialog comes up, so the steps below cannot
        // run against the wrong one.
        auto& dialog = dynamic_cast<SelectionDialog&>(modal);
        counts << dialog.countLabel().text();
        auto* widget = dynamic_cast<TextSelectionCriteriaWidget*>(dialog.criteriaWidget());
        widget->textEdit().setText("ALPHA");
        dialog.selectAllButton().click();
        counts << dialog.countLabel().text();
        dialog.selectAllButton().click();
        counts << dialog.countLabel().text();
        widget->caseSensitiveBox().setChecked(true);
        dialog.deselectAllButton().click();
        counts << dialog.countLabel().text();
        widget->caseSensitiveBox().setChecked(false);
        widget->textEdit().setText("alphabet");
        dialog.deselectAllButton().click();
        counts << dialog.countLabel().text();
        dialog.doneButton().click();
    });
    // Returns only after the handler above has pressed Done.
    actions.HaveNamesContaining.trigger();
    ASSERT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, "All Items Whose Names Contain");
    EXPECT_EQ(counts, QStringList({"(1 items selected out of 3)", "(3 items selected out of 3)",
                                   "(3 items selected out of 3)", "(3 items selected out of 3)",
                                   "(2 items selected out of 3)"}));
    EXPECT_EQ(window().detailView().selectedRowCount(), 2) << "the selection stays after the dialog";
}

TEST_F(ProjectWindowTest, FindByNameSelectsTheNextMatchOrSaysThereIsNone)
{
    ProjectDetailView& view = window().detailView();
    // Sorted because the selection model lists rows in the order of its selection ranges, not by
    // row number.
    const auto selectedRows = [&view] {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows(0))
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const QString none = "The item you are searching for does not exist.";
    const QString noneAfter = "The item you are searching for does not exist after the current selection.";
    // Each row gives the selection before, the kind of search, the text, the selection after and
    // the expected warning. A plain find starts from the top whatever is selected. Find next
    // starts below the highest selected row: with {0, 1} selected, "a" is first tried on row 2,
    // beta, and matches. A search that fails leaves the selection as it was.
    const struct {
        const char* name;
        std::initializer_list<int> before;
        bool next;
        const char* text;
        std::vector<int> after;
        QString warning;
    } rows[] = {
        {"find ignores case", {2}, false, "ALP", {0}, ""},
        {"find next goes on after the selection", {0}, true, "alp", {1}, ""},
        {"and stops at the end", {1}, true, "alp", {1}, noneAfter},
        {"from the highest selected row", {0, 1}, true, "a", {2}, ""},
        {"find next without a selection starts at the top", {}, true, "beta", {2}, ""},
        {"an empty text finds the first row", {2}, false, "", {0}, ""},
        {"no such name", {1}, false, "delta", {1}, none},
    };
    for (const auto& row : rows) {
        selectRows(row.before);
        // The key press is prepared only where a warning is expected, and before the search, which
        // does not return until the message box is closed.
        std::shared_ptr<ModalSeen> seen;
        if (!row.warning.isEmpty())
            seen = pressOnNextModal(Qt::Key_Return);
        if (row.next)
            view.performFindNextItemNamed(row.text);
        else
            view.performFindItemNamed(row.text);
        EXPECT_EQ(selectedRows(), row.after) << row.name;
        if (seen) {
            EXPECT_EQ(seen->title, "Item Not found") << row.name;
            EXPECT_EQ(seen->text, row.warning) << row.name;
        }
    }
}

// The "Assembly Parameters..." command of the window in front edits its project's parameters;
// the summary row below the tool bar shows what the project holds after the dialog and after a
// change of the consensus method.
TEST_F(ProjectWindowTest, AssemblyParametersCommandEditsTheProjectAndTheSummaryRowFollows)
{
    // Adding the fixture's items marked the project as modified. The mark is cleared before the
    // window exists, so the rows below can tell a cancelled dialog from an accepted one.
    project.contents()->setModified(false);
    ProjectWindow& w = window();
    AssemblyParametersArea& area = w.assemblyParametersArea();
    EXPECT_EQ(w.toolBarArea(&area), Qt::TopToolBarArea);
    EXPECT_TRUE(w.toolBarBreak(&area)) << "a row of its own below the project tool bar";
    const QString defaults = AssemblyParametersArea::summaryText(project.settings());
    EXPECT_EQ(area.summaryLabel().fullText(), defaults);
    // Creating the window binds nothing; the command becomes available with activation.
    EXPECT_FALSE(actions.AssemblyParameters.isEnabled());
    w.activated();
    ASSERT_TRUE(actions.AssemblyParameters.isEnabled());

    // Both rows pick Large Gap in the dialog, and only the closing button differs. Cancel comes
    // first because accepting changes the project for the steps that follow.
    const struct {
        const char* name;
        QDialogButtonBox::StandardButton button;
        int algorithm;
        bool modified;
    } rows[] = {
        {"cancelled", QDialogButtonBox::Cancel, HXModel::DirtyData, false},
        {"accepted", QDialogButtonBox::Ok, HXModel::LargeGap, true},
    };
    for (const auto& row : rows) {
        auto seen = answerNextModal([&row](QWidget& modal) {
            for (QRadioButton* radio : modal.findChildren<QRadioButton*>())
                if (radio->text() == "Large Gap")
                    radio->click();
            modal.findChild<QDialogButtonBox*>()->button(row.button)->click();
        });
        actions.AssemblyParameters.trigger();
        EXPECT_TRUE(seen->seen) << row.name;
        EXPECT_EQ(seen->title, "Assembly Parameters") << row.name;
        EXPECT_EQ(project.assemblyParameters().algorithm, row.algorithm) << row.name;
        EXPECT_EQ(project.isModified(), row.modified) << row.name;
        EXPECT_EQ(w.isWindowModified(), row.modified) << row.name;
        // The expected text is worked out from the project's settings after the dialog, so the
        // label must follow the project and not the choice made in the dialog.
        EXPECT_EQ(area.summaryLabel().fullText(), AssemblyParametersArea::summaryText(project.settings()))
            << row.name;
    }
    EXPECT_TRUE(area.summaryLabel().fullText().startsWith("Large Gap, "));

    // The tool bar's button runs the same command; the dialog starts from the project's values.
    auto shown = answerNextModal([](QWidget& modal) {
        for (QRadioButton* radio : modal.findChildren<QRadioButton*>())
            if (radio->text() == "Large Gap") {
                EXPECT_TRUE(radio->isChecked());
            }
        // Escape dismisses the dialog, so this pass only reads the preset choice.
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    for (QPushButton* button : w.findChildren<QPushButton*>())
        if (button->text() == "Assembly Parameters...")
            button->click();
    EXPECT_TRUE(shown->seen);

    // Stands in for the handler that changes the method. The window only listens to the action and
    // reads the settings again afterwards, so the summary is right only if this function runs
    // first.
    actions.ConsensusByConfidence.setExecuteFunction([this] { project.settings().setConsensusMethod(3); });
    actions.ConsensusByConfidence.trigger();
    EXPECT_TRUE(area.summaryLabel().fullText().endsWith("Consensus by Confidence"));
    project.settings().setConsensusMethod(2);

    w.deactivated();
    EXPECT_FALSE(actions.AssemblyParameters.isEnabled());
}

} // namespace
