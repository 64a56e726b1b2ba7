// The individual view's "Show Schematic" windows (one per use, wired to the view's accession adding,
// closed with the session window) and the primer search range editor with "Edit Primer Ranges...".
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/ScreenInput.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"
#include "DeroraraduvGUI/Interface/PrimerRangeEditor.h"
#include "DeroraraduvGUI/Interface/SessionViews.h"
#include "DeroraraduvGUI/ResultViews/MuscleResultView.h"
#include "DeroraraduvGUI/ResultViews/SchematicWindow.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = boost::filesystem;

// Holds the temporary folder that the sessions are stored under. Views opened here live on the
// heap, so a test ends them by closing their session window.
class ViewWindows : public ::testing::Test {
protected:
    // Stores an individual session (the `false`; `true` makes a grouped one) with the given number
    // of rows and puts its view in a session window. From then on view->parentWidget() is that
    // window, which is how the tests close it.
    SequenceDeroraraduvView* openView(int rows)
    {
        auto session = makeStoredSession(root.path(), "9393939393939393", "Windows", false, rows);
        auto* view = new SequenceDeroraraduvView(session, 56840);
        createSessionWindow(view);
        return view;
    }
    TemporaryFolder root;
};

TEST_F(ViewWindows, EachShowSchematicOpensAWindowThatAddsAccessionsThroughTheView)
{
    auto* view = openView(2);
    view->showSchematic(1);
    view->showSchematic(1);
    const auto windows = view->schematicWindows();
    ASSERT_EQ(windows.size(), 2u) << "two uses on one row, two windows";
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(windows[0]->parentWidget(), nullptr);
    EXPECT_EQ(windows[0]->schematicView()->rootItem()->queryItem()->source()->name(), "seq1");

    // Both signals reach addAccessionSequenceRow: while a job runs it refuses with its message.
    view->session()->channels()->channel(0).jobAt(0)->state = BasicDeroraraduvService::Sending;
    QStringList infos;
    {
        // The refusal is a modal box, so each emit below returns only after a handler has accepted
        // it. That is why two handlers are registered before the two emits.
        ModalScript script;
        auto record = [&](QMessageBox* box) {
            infos << box->text();
            box->accept();
        };
        script.on<QMessageBox>(record).on<QMessageBox>(record);
        emit windows[0]->schematicView()->graphicsView()->notifyAccessionSelected("AB000001");
        emit windows[1]->tableBrowser()->linkTriggered("AB000002");
    }
    EXPECT_EQ(infos, QStringList({ "New data sources cannot be added while a search is running.",
                         "New data sources cannot be added while a search is running." }));
    // With the job still marked as sending, the next accession would be refused too, and no
    // handler is left to close that box.
    view->session()->channels()->channel(0).jobAt(0)->state = BasicDeroraraduvService::Queued;

    // An accession already in the grid by name is passed over quietly.
    emit windows[0]->schematicView()->graphicsView()->notifyAccessionSelected("seq0");
    EXPECT_EQ(view->model()->rowCount(), 2);

    // Close on a WA_DeleteOnClose window only queues the deletion, so the queue is run by hand
    // here. `windows` is a copy that still has two entries, so the new count is asked of the view.
    windows[1]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->schematicWindows().size(), 1u) << "a closed window leaves the list";
    view->parentWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ViewWindows, ClosingTheSessionWindowClosesItsSchematics)
{
    auto* view = openView(1);
    view->showSchematic(0);
    // A QPointer turns null when its object is destroyed, so the last check proves deletion and
    // not just hiding. The schematic has no parent widget, so Qt's own parent and child clean-up
    // would not delete it with the session window.
    QPointer<SchematicWindow> schematic = view->schematicWindows().front();
    view->parentWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second pass takes up deletions that were queued while the first one ran.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(schematic);
}

TEST_F(ViewWindows, PrimerRangeEditorEditsACopyAndRefusesBoundsOutOfOrder)
{
    auto session = makeStoredSession(root.path(), "9494949494949494", "Ranges", false, 1);
    const SharedDataSource source = session->dataSources()->at(0);
    // Set before the editor is built, since the editor reads its starting values from the source.
    source->primerSearchRange().setForwardStart(2);
    PrimerRangeEditor editor(source, nullptr);
    EXPECT_EQ(editor.windowTitle(), "Edit Primer Ranges");
    EXPECT_EQ(editor.forwardStartBox()->value(), 2);
    // 0 is the box's value for a bound that is not set. Qt shows the special text in place of the
    // number when a box is at its minimum.
    EXPECT_EQ(editor.reverseEndBox()->value(), 0);
    EXPECT_EQ(editor.reverseEndBox()->specialValueText(), "Not set");
    EXPECT_EQ(editor.forwardStartBox()->maximum(), 8) << "bounded by the sequence's length";
    QPushButton* ok = editor.buttonBox()->button(QDialogButtonBox::Ok);

    // The bounds now read 2, 4, 5, 8: in order and within the sequence's 8 bases.
    editor.forwardEndBox()->setValue(4);
    editor.reverseStartBox()->setValue(5);
    editor.reverseEndBox()->setValue(8);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(editor.range().reverseEnd(), 8);
    EXPECT_EQ(source->primerSearchRange().reverseEnd(), std::nullopt) << "the source changes only when the caller copies";

    editor.reverseStartBox()->setValue(3);
    EXPECT_FALSE(ok->isEnabled()) << "the reverse region starts inside the forward one";
    // What remains is 2, 4, 8, which is in order again.
    editor.reverseStartBox()->setValue(0);
    EXPECT_TRUE(ok->isEnabled()) << "an unset bound takes part in no order";
    editor.forwardStartBox()->setValue(0);

    // The editor now holds unset, 4, unset, 8. The source's forward start was 2, so its clearing
    // shows that unset bounds are copied and not skipped.
    copyPrimerRanges(editor.range(), *source);
    EXPECT_EQ(source->primerSearchRange().forwardStart(), std::nullopt) << "an unset bound clears the source's";
    EXPECT_EQ(source->primerSearchRange().forwardEnd(), 4);
    EXPECT_EQ(source->primerSearchRange().reverseStart(), std::nullopt);
    EXPECT_EQ(source->primerSearchRange().reverseEnd(), 8);
}

TEST_F(ViewWindows, EditPrimerRangesCopiesOnlyWhenAccepted)
{
    auto* view = openView(1);
    const SharedDataSource source = view->session()->dataSources()->at(0);
    {
        // The handler runs while editPrimerRanges waits in the modal dialog, so it has to be
        // registered before the call and has to close the dialog.
        ModalScript script;
        script.on<PrimerRangeEditor>([](PrimerRangeEditor* editor) {
            editor->forwardStartBox()->setValue(3);
            editor->reject();
        });
        view->editPrimerRanges(0);
    }
    EXPECT_EQ(source->primerSearchRange().forwardStart(), std::nullopt);
    {
        ModalScript script;
        script.on<PrimerRangeEditor>([](PrimerRangeEditor* editor) {
            editor->forwardStartBox()->setValue(3);
            editor->reverseEndBox()->setValue(7);
            // The real button is clicked, not accept(): a disabled button ignores click(), so this
            // also needs 3 and 7 to count as a valid order.
            editor->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        view->editPrimerRanges(0);
    }
    EXPECT_EQ(source->primerSearchRange().forwardStart(), 3);
    EXPECT_EQ(source->primerSearchRange().reverseEnd(), 7);
    view->parentWidget()->close();
}

} // namespace

// Outside any namespace, as the resource registration asks.
static void registerTreeResources() { Q_INIT_RESOURCE(zerodivovav); }

namespace {

TEST_F(ViewWindows, GroupedPaneFollowsTheCurrentJobCellOnceItsJobHasEnded)
{
    auto session = makeStoredSession(root.path(), "9595959595959595", "Groups", true, 2);
    GroupedDeroraraduvView view(session);
    MuscleResultView* pane = view.resultView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->tabText(3), "Tree");
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(ScreenInput::focus(&view));
    // The cells clicked as a person picks them.
    const auto clickCell = [&](int row, int column) {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid.
        return ScreenInput::click(view.grid()->viewport(), view.grid()->visualRect(view.model()->index(row, column)).center());
    };
    ASSERT_TRUE(clickCell(1, 0));
    EXPECT_EQ(pane->dataSource()->name(), "Group 2");
    ASSERT_TRUE(clickCell(0, 2));
    EXPECT_EQ(pane->dataSource()->name(), "Group 1");
    EXPECT_NE(std::dynamic_pointer_cast<MuscleResult>(pane->result()), nullptr) << "column 2 is the MUSCLE channel";

    // Channel 0 is shown in column 2, so this is the job of the cell just clicked. Its state is
    // changed directly, which tells nobody, so dataChanged is emitted by hand after each change.
    auto& job = *session->channels()->channel(0).jobAt(0);
    // Emptied so that an empty name means the pane was not filled again. The current cell stays at
    // row 0, column 2.
    pane->setResult(std::make_shared<EmptyServiceResult>(), std::make_shared<EmptyDataSource>());
    job.state = BasicDeroraraduvService::Pending;
    emit view.model()->dataChanged(view.model()->index(0, 2), view.model()->index(0, 2));
    EXPECT_EQ(pane->dataSource()->name(), "") << "not while the job runs";
    job.state = BasicDeroraraduvService::Done;
    emit view.model()->dataChanged(view.model()->index(0, 0), view.model()->index(0, 0));
    EXPECT_EQ(pane->dataSource()->name(), "") << "a change of the name cell never shows again";
    emit view.model()->dataChanged(view.model()->index(0, 2), view.model()->index(0, 2));
    EXPECT_EQ(pane->dataSource()->name(), "Group 1");
}

TEST_F(ViewWindows, TreePageDrawsTheGuideTreeFromTheProgramsScripts)
{
    registerTreeResources();
    const auto locations = SessionLocations::forSession(root.path(), "9696969696969696");
    // An ofstream does not create folders, so this comes before the tree file is written.
    fs::create_directories(locations->resultsFolder());
    const std::string base = (fs::path(locations->resultsFolder()) / "1_0").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // view reads it. In it alpha and beta share a branch, gamma stands apart, and the names are
    // those of the group's members.
    std::ofstream(base + ".ph") << "(\n(alpha:0.1,\nbeta:0.2):0.05,\ngamma:0.3);\n";
    const SharedDataSource group
        = DeroraraduvGroupDataSource::create(locations, { { 0, "alpha", "ACGT" }, { 1, "beta", "ACGA" }, { 2, "gamma", "ACCA" } }, "G");
    PhylogeneticTreeView tree(nullptr);
    tree.resize(600, 400);
    tree.show();
    // The order matters: the first pass gives the view its tree, and the second only toggles the
    // tree already set.
    for (const bool circular : { false, true }) {
        // Created before the load starts so that the signal cannot be missed, and anew in each
        // pass so that front() is this pass's load.
        QSignalSpy loaded(&tree, &QWebEngineView::loadFinished);
        if (circular)
            tree.toggleTree();
        else
            tree.setView(makeMuscleResult(base, ServiceItemColor(249, 162, 94, 255)), group);
        ASSERT_TRUE(loaded.wait(20000));
        ASSERT_TRUE(loaded.front().front().toBool());
        // The leaf names are drawn once the page has run its scripts from qrc:/documents/.
        QString drawn;
        // The macro calls the lambda again until it gives true or 10 seconds pass, since
        // loadFinished can come before the drawing is done.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // runJavaScript returns at once and hands over its result later, so a local loop
                // waits for the callback. This also keeps `loop` alive until the callback has used
                // it.
                QEventLoop loop;
                tree.page()->runJavaScript("document.getElementById('phylotreeCanvas').textContent", [&](const QVariant& text) {
                    drawn = text.toString();
                    loop.quit();
                });
                loop.exec();
                return drawn.contains("gamma");
            }(),
            10000);
        EXPECT_TRUE(drawn.contains("alpha")) << circular;
    }
}

} // namespace
