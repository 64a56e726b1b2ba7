// The session launcher, rename-duplicates and delete dialogs on the screen, driven with clicks and
// keys as a person drives them.
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/ScreenInput.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/RenameSequenceDuplicatesDialog.h"
#include "DeroraraduvGUI/Interface/SessionDeleteDialog.h"
#include "DeroraraduvGUI/Interface/SessionLauncherDialog.h"
#include "DeroraraduvGUI/ResultViews/ResultWebView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the launcher, rename and delete dialogs over session files in a temporary folder and
// checks the widgets, the models behind them and the message texts. The fixture stores the
// sessions and builds the launcher's model; the free helpers after it give a shown dialog the
// focus, click cells and headers and find a message's button. Cases that check between inputs show
// the dialog without exec and send input from the test body. Cases that need exec queue their
// input as ScreenSteps beforehand, because exec does not return until the dialog closes. The last
// two cases use no dialog: one runs a node script, the other looks into the program's resources.
constexpr const char* sessionA = "00000000000000a1";
constexpr const char* sessionB = "00000000000000b2";
// The id of the proposed sessions. No case passes it to stored(), so a proposal cannot be mistaken
// for an existing session.
constexpr const char* newSession = "00000000000000c3";

// Each case gets its own fixture object and so its own folder; sessions stored by one case cannot
// turn up in another's list.
class SessionDialogs : public ::testing::Test {
protected:
    // Makes one session file per tuple of id, grouped flag and number of rows, then reads them
    // back through listSessions, so the dialogs get their sessions from the program's own listing.
    // { sessionB, true, 1 } becomes a grouped session of one row named "Session 00000000000000b2".
    // Cases with several sessions do not count on the order of the result.
    std::vector<SharedSessionFile> stored(std::initializer_list<std::tuple<const char*, bool, int>> sessions)
    {
        std::set<std::string> ids;
        for (const auto& [id, grouped, rows] : sessions) {
            makeStoredSession(root.path(), id, std::string("Session ") + id, grouped, rows);
            ids.insert(id);
        }
        return SessionFile::listSessions(root.path(), ids);
    }
    // Both proposals are made from the same locations, name and id; they differ only in being
    // individual or grouped. With offerNew false both are null, which leaves the existing sessions
    // as the only possible choice. The list comes in by value, so the move below empties this copy
    // and not the caller's.
    SharedSessionLauncherDialogModel launcherModel(std::vector<SharedSessionFile> existing, std::uint64_t items, bool offerNew = true)
    {
        const auto locations = SessionLocations::forSession(root.path(), newSession);
        const std::string name = std::string("project : ") + newSession;
        return std::make_shared<SessionLauncherDialogModel>(std::move(existing),
            offerNew ? SessionFile::newIndividual(locations, name, newSession) : nullptr,
            offerNew ? SessionFile::newGrouped(locations, name, newSession) : nullptr, items);
    }
    static QPushButton* okButton(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Ok); }

    // A member of the fixture, so the folder outlives the models and dialogs, which are locals of
    // the test bodies.
    TemporaryFolder root;
};

// The dialog on the screen (not modal) with the input focus, as a window manager gives it.
testing::AssertionResult showWithFocus(QDialog& dialog)
{
    // show returns at once, unlike exec, so the test body can go on sending input and checking the
    // result step by step. The focus is asked for only after the window is exposed, as a window
    // not yet on the screen cannot take keys.
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return testing::AssertionFailure() << "the dialog is not shown";
    return ScreenInput::focus(&dialog);
}

// A click on a table's cell.
testing::AssertionResult clickCell(QTableView* table, int row, int column, const QString& modifier = QString())
{
    // The index comes from the table's own model, so row is the row as displayed under the current
    // sorting. visualRect gives viewport coordinates, which is why the viewport and not the table
    // is the target of the click.
    return ScreenInput::click(table->viewport(), table->visualRect(table->model()->index(row, column)).center(), 1, modifier);
}

// Clicks on the column's header until the table is sorted by it in the order.
testing::AssertionResult sortWithHeaderClicks(QTableView* table, int column, Qt::SortOrder order)
{
    // A table already sorted as wanted gets no click at all, since a click would turn its order
    // round.
    QHeaderView* header = table->horizontalHeader();
    // Reads the header's indicator anew at each call, so the same test serves as the loop's
    // condition and as the final verdict.
    const auto sorted = [&] { return header->sortIndicatorSection() == column && header->sortIndicatorOrder() == order; };
    // At most two clicks: the first sorts the column, the second turns its order round.
    for (int clicks = 0; clicks < 2 && !sorted(); ++clicks) {
        // sectionViewportPosition takes horizontal scrolling into account, so the point is in the
        // coordinates of the viewport clicked below. A section that starts at 100 and is 60 wide
        // is clicked at x = 130.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        if (auto clicked = ScreenInput::click(header->viewport(), middle); !clicked)
            return clicked;
    }
    if (sorted())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the header's clicks did not sort column " << column << " (it shows column "
                                       << header->sortIndicatorSection() << ", order " << int(header->sortIndicatorOrder()) << ")";
}

// The button of the box whose text is the given one.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& text)
{
    // The whole label is compared, including any "&" that marks a shortcut. A null result means
    // that no button carries the text, and callers have to check for it.
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Checks the verdict and the exact message of the 384 row limit for individual, grouped and new
// sessions, at the limit and on both sides of it.
TEST_F(SessionDialogs, RowLimitMessages)
{
    struct Case {
        const char* name;
        bool grouped;
        int rows;
        std::uint64_t items;
        // With this set the proposal for a new individual session is chosen. The stored session is
        // still written and listed, but its rows do not count.
        bool chooseNew;
        bool passes;
        // Compared for passing cases too, where the message has to be empty.
        std::string message;
    };
    // For an individual session rows and items are added: 380 + 4 = 384 passes, 380 + 5 = 385 is
    // refused, and the message names the 384 - 380 = 4 that still fit. With 383 rows the wording
    // turns to the singular "1 item", and a full session gets a message without a remainder,
    // though adding 0 items to it passes. A grouped session is refused only when already full:
    // with 383 rows even 300 items pass.
    const Case cases[] = {
        { "room left", false, 380, 4, false, true, "" },
        { "four short", false, 380, 5, false, false,
            "The total number of rows in your session is 380.  The number of items you have selected to add is 5 which would "
            "exceed the 384 row limit.  Please limit your selection to 4 or fewer items or add the selected items to a different session." },
        { "one short", false, 383, 2, false, false,
            "The total number of rows in your session is 383.  The number of items you have selected to add is 2 which would "
            "exceed the 384 row limit.  Please limit your selection to 1 item or add the selected items to a different session." },
        { "full", false, 384, 1, false, false,
            "The total number of rows in your session is 384.  You cannot add any additional items to the session." },
        { "zero items into a full session", false, 384, 0, false, true, "" },
        { "new session over the limit", false, 0, 385, true, false,
            "The number of items you selected to add to a new individual Zerodivovav session is greater than the 384 allowed.  "
            "Please limit your selection." },
        { "new session at the limit", false, 0, 384, true, true, "" },
        { "full grouped session", true, 384, 2, false, false,
            "The selected grouped session already has the maximum number of rows allowed by Zerodivovav (384).  Please choose "
            "a new or different grouped session." },
        { "grouped session with one row left takes any group", true, 383, 300, false, true, "" },
    };
    for (const auto& c : cases) {
        // Summaries of a session file with the wanted number of rows, written directly: a session of
        // 384 real rows would take long to make.
        const std::string id = "00000000000000dd";
        const auto locations = SessionLocations::forSession(root.path(), id);
        // From the second round on the folder exists already, and create_directories accepts that.
        boost::filesystem::create_directories(locations->path());
        // The id and so the path are the same in each round. The file is truncated so that the
        // rows of one case are not left behind in the next.
        std::ofstream file(locations->sessionFilePath(), std::ios::binary | std::ios::trunc);
        // The id counter, the count after "Data Sources" and the number of row lines written below
        // are kept in step. For 380 rows the lines carry the ids 0 to 379 and both numbers are
        // 380.
        file << "Version|1\nSession\n\tID|" << id << "\n\tName|n\n\tType|" << (c.grouped ? "Grouped" : "Individual")
             << "\nData Source Name Counter|1\nData Source Id Counter|" << c.rows << "\nData Sources|" << c.rows << "\n";
        for (int row = 0; row < c.rows; ++row)
            file << "\tCNXNI|" << row << "|s" << row << "|4|" << row << "\n";
        file << "Channels Id Counter|0\nFinished Jobs|0\n";
        // Closed before listSessions opens the file; lines still in the stream's buffer would be
        // missing from what it reads.
        file.close();
        auto model = launcherModel(SessionFile::listSessions(root.path(), { id }), c.items);
        // The choice of session 0 below relies on this one entry, so a failure here ends the whole
        // test and not just the current case.
        ASSERT_EQ(model->existingSessions().size(), 1u) << c.name;
        if (c.chooseNew)
            model->chooseNewIndividualSession();
        else
            model->chooseExistingSession(0);
        EXPECT_EQ(model->checkRowLimit(), c.passes) << c.name;
        EXPECT_EQ(model->rowLimitMessage(), c.message) << c.name;
    }
}

// Takes one launcher from no choice through a new session to an existing one and checks after each
// input that widgets and model agree. The test and the dialog share the model, so the choice can
// be read directly from it.
TEST_F(SessionDialogs, LauncherStartsWithNothingChosenAndFollowsTheButtons)
{
    auto model = launcherModel(stored({ { sessionA, false, 2 }, { sessionB, true, 1 } }), 3);
    SessionLauncherDialog dialog(model);
    EXPECT_EQ(dialog.windowTitle(), "Session Launcher");
    EXPECT_TRUE(dialog.individualButton()->isEnabled());
    EXPECT_TRUE(dialog.groupedButton()->isEnabled());
    EXPECT_FALSE(dialog.individualButton()->isChecked());
    EXPECT_FALSE(dialog.groupedButton()->isChecked());
    EXPECT_FALSE(okButton(dialog.buttons())->isEnabled());
    ASSERT_TRUE(showWithFocus(dialog));

    // This one click has to choose the proposal in the model, fill in its name, select that text,
    // move the focus to the field and enable OK. The Delete key further down works only if the
    // selection and the focus are right.
    ASSERT_TRUE(ScreenInput::clickMiddle(dialog.individualButton()));
    EXPECT_EQ(dialog.nameField()->text().toStdString(), std::string("project : ") + newSession);
    EXPECT_EQ(dialog.nameField()->selectedText(), dialog.nameField()->text());
    EXPECT_TRUE(dialog.nameField()->hasFocus()) << "the proposed name is ready to be typed over";
    EXPECT_EQ(model->chosenSession(), model->newIndividualSession());
    EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());

    // The selected proposal deleted with one key, then a name typed.
    ASSERT_TRUE(ScreenInput::keys({ "Delete" }));
    EXPECT_EQ(dialog.nameField()->text(), "");
    EXPECT_FALSE(okButton(dialog.buttons())->isEnabled()) << "an empty name";
    ASSERT_TRUE(ScreenInput::type("Kinase screen"));
    // Key presses reach the field through the event loop, so the model is polled until the last
    // letter has arrived instead of being read at once.
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return model->newIndividualSession()->name() == "Kinase screen"; }))
        << model->newIndividualSession()->name();
    // The typed name goes to the grouped proposal as well, although the individual one is chosen.
    EXPECT_EQ(model->newGroupedSession()->name(), "Kinase screen");
    EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());

    // A click on a table row while a new session is chosen switches to that existing session.
    auto* table = dialog.table();
    // Taken before the click and mapped after it. That works because nothing sorts the table in
    // between.
    const QModelIndex cell = table->model()->index(1, 0);
    ASSERT_TRUE(clickCell(table, 1, 0));
    EXPECT_TRUE(dialog.existingButton()->isChecked());
    // The table shows a sorting proxy, so displayed row 1 need not be entry 1 of existingSessions.
    // mapToSource turns the displayed row into the index that the model's list uses.
    const auto* proxy = static_cast<QSortFilterProxyModel*>(table->model());
    EXPECT_EQ(model->chosenSession(), model->existingSessions()[std::size_t(proxy->mapToSource(cell).row())]);
    EXPECT_FALSE(dialog.nameField()->isEnabled());
}

// The arrow keys move the table's selection, and the session they reach is the one OK opens: the
// choice once followed only clicks, so OK opened the session clicked before, not the one shown.
TEST_F(SessionDialogs, LauncherTakesTheSessionReachedWithTheArrowKeys)
{
    // Three sessions give a middle row, which is reached once with Down and once with Up.
    auto model = launcherModel(stored({ { sessionA, false, 2 }, { sessionB, false, 1 }, { "00000000000000e4", false, 3 } }), 1);
    SessionLauncherDialog dialog(model);
    ASSERT_TRUE(showWithFocus(dialog));
    auto* table = dialog.table();
    const auto* proxy = static_cast<QSortFilterProxyModel*>(table->model());
    // Asks the proxy at each call which session a displayed row stands for, so the expectations
    // hold whatever order the table starts in.
    const auto sessionShownAt = [&](int row) { return model->existingSessions()[std::size_t(proxy->mapToSource(proxy->index(row, 0)).row())]; };
    // Besides choosing row 0 the click gives the table the keyboard focus and a current cell, from
    // which the arrow keys move. The selection then goes through rows 0, 1, 2 and back to 1.
    ASSERT_TRUE(clickCell(table, 0, 0));
    ASSERT_TRUE(dialog.existingButton()->isChecked());
    EXPECT_EQ(model->chosenSession(), sessionShownAt(0));
    ASSERT_TRUE(ScreenInput::keys({ "Down" }));
    // value(0) gives an invalid index with row -1 when nothing is selected, so that ends in a
    // failed expectation and not in an access past the list's end.
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(model->chosenSession(), sessionShownAt(1)) << "the row the key reached";
    ASSERT_TRUE(ScreenInput::keys({ "Down" }));
    EXPECT_EQ(model->chosenSession(), sessionShownAt(2));
    ASSERT_TRUE(ScreenInput::keys({ "Up" }));
    EXPECT_EQ(model->chosenSession(), sessionShownAt(1));
    EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());
}

// Without proposals the launcher starts on the existing sessions, unlike the usual launcher, which
// starts with nothing checked. The first part has one stored session to open, the second has none.
TEST_F(SessionDialogs, LauncherForAPacketWithoutItemsOnlyOpensExistingSessions)
{
    {
        auto model = launcherModel(stored({ { sessionA, false, 1 } }), 0, false);
        SessionLauncherDialog dialog(model);
        EXPECT_EQ(dialog.existingButton()->text(), "Open an existing Zerodivovav window");
        EXPECT_TRUE(dialog.existingButton()->isChecked());
        EXPECT_TRUE(dialog.existingButton()->isEnabled());
        EXPECT_FALSE(dialog.individualButton()->isEnabled());
        EXPECT_FALSE(dialog.groupedButton()->isEnabled());
        EXPECT_FALSE(dialog.nameField()->isEnabled());
        // The first row is shown selected, so it is the choice.
        EXPECT_EQ(model->chosenSession(), model->existingSessions()[0]);
        EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());
    }
    // With no sessions and no proposals there is nothing to choose, so OK has to stay disabled and
    // Cancel is the way out.
    auto model = launcherModel({}, 0, false);
    SessionLauncherDialog dialog(model);
    EXPECT_FALSE(dialog.existingButton()->isEnabled());
    EXPECT_FALSE(okButton(dialog.buttons())->isEnabled());
    EXPECT_TRUE(dialog.buttons()->button(QDialogButtonBox::Cancel)->isEnabled());
}

// OK with one item for a new group, or for an existing grouped session, is refused with a message
// and the launcher stays; the choices and OK are clicked, the message answered with Return.
TEST_F(SessionDialogs, LauncherRefusesAGroupOfOneItem)
{
    struct Case {
        const char* name;
        // Called from a queued step while the launcher's exec is running, not from the test body.
        std::function<void(SessionLauncherDialog&)> choose;
        bool refused;
    };
    const Case cases[] = {
        { "new grouped session", [](SessionLauncherDialog& d) { ScreenInput::sendClickMiddle(d.groupedButton()); }, true },
        { "new individual session", [](SessionLauncherDialog& d) { ScreenInput::sendClickMiddle(d.individualButton()); }, false },
        { "existing grouped session",
            [](SessionLauncherDialog& d) {
                // The displayed row of the grouped session is not known beforehand, so it is
                // looked up by the type shown in column 1 and then clicked in column 0.
                auto* table = d.table();
                for (int row = 0; row < table->model()->rowCount(); ++row) {
                    if (table->model()->index(row, 1).data().toString() == "Grouped")
                        ScreenInput::sendClick(table->viewport(), table->visualRect(table->model()->index(row, 0)).center());
                }
            },
            true },
    };
    // Stored once for all three cases. launcherModel gets a copy of the list, so each round can
    // build a new model and dialog from the same sessions.
    const auto existing = stored({ { sessionA, false, 2 }, { sessionB, true, 1 } });
    for (const auto& c : cases) {
        auto model = launcherModel(existing, 1);
        SessionLauncherDialog dialog(model);
        QString shown;
        // The steps are queued in the order in which the dialogs come up, and all of them before
        // exec, which blocks the test body.
        ScreenInput::ScreenSteps steps;
        steps.modal<SessionLauncherDialog>([&](SessionLauncherDialog* launcher) {
            c.choose(*launcher);
            ScreenInput::sendClickMiddle(okButton(launcher->buttons()));
        });
        // Only a refusal brings up a message and leaves a launcher to cancel. An accepted choice
        // closes the launcher with its OK, so these steps would find no dialog to act on.
        if (c.refused) {
            steps.modal<QMessageBox>([&](QMessageBox* box) {
                shown = box->windowTitle() + "|" + box->text();
                ScreenInput::xdotool({ "key", "Return" });
            });
            // Cancelled once the refusal has been answered and the launcher is in front again.
            steps.modal<SessionLauncherDialog>([&](SessionLauncherDialog* launcher) {
                ScreenInput::sendClickMiddle(launcher->buttons()->button(QDialogButtonBox::Cancel));
            });
        }
        const int result = dialog.exec();
        // Shows whether the queued steps were carried out. The text in shown is filled in by one
        // of them, so this result helps to explain an empty one.
        EXPECT_TRUE(steps.finish()) << c.name;
        if (c.refused) {
            EXPECT_EQ(shown, "Error creating new group in session|You must have 2 or more items selected in the Project Window in "
                             "order to create a new group. Refrigerators in selection will be ignored.")
                << c.name;
            EXPECT_EQ(result, QDialog::Rejected) << c.name << ": the launcher stayed open until cancelled";
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
            EXPECT_EQ(result, QDialog::Accepted) << c.name;
        }
    }
}

// The sizes 10 and 9 tell the two ways of sorting apart: as text "10" comes before "9", as numbers
// 9 comes first.
TEST_F(SessionDialogs, LauncherTableSortsSizesAsNumbers)
{
    auto model = launcherModel(stored({ { sessionA, false, 10 }, { sessionB, false, 9 } }), 1);
    SessionLauncherDialog dialog(model);
    ASSERT_TRUE(showWithFocus(dialog));
    ASSERT_TRUE(sortWithHeaderClicks(dialog.table(), 2, Qt::AscendingOrder));
    EXPECT_EQ(dialog.table()->model()->index(0, 2).data().toULongLong(), 9u);
    EXPECT_EQ(dialog.table()->model()->index(1, 2).data().toULongLong(), 10u);
    EXPECT_TRUE(dialog.table()->model()->index(0, 3).data().toDateTime().isValid());
}

// Joins the mark in column 0 and the name in column 1 for each row, in displayed order. A marked
// row named A reads "!A", an unmarked one just "A".
std::vector<std::string> displayedNames(const RenameSequenceDuplicatesTableModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.index(row, 0).data().toString().toStdString() + model.index(row, 1).data().toString().toStdString());
    return names;
}

// Checks which names count as equal, how the rows are sorted at the start, and how marks follow an
// edit.
TEST(RenameSequenceDuplicates, MarksAndSortsEqualNames)
{
    struct Case {
        const char* name;
        std::vector<IndividualSequenceInGroup> sequences;
        std::vector<std::string> rows;
        bool duplicates;
    };
    // In the first case the A at positions 1 and 3 come out together at the top, both marked. In
    // the second the other A has no bases, so it does not count and neither is marked. In the
    // third "a" and "A" are different names, and the capital sorts first.
    const Case cases[] = {
        { "A B A C", { { 1, "A", "AC" }, { 2, "B", "AC" }, { 3, "A", "GT" }, { 4, "C", "A" } }, { "!A", "!A", "B", "C" }, true },
        { "equal names, one without bases", { { 1, "A", "AC" }, { 2, "A", "" }, { 3, "B", "G" } }, { "A", "A", "B" }, false },
        { "letter case differs", { { 1, "a", "AC" }, { 2, "A", "AC" } }, { "A", "a" }, false },
    };
    for (const auto& c : cases) {
        RenameSequenceDuplicatesTableModel model(c.sequences);
        EXPECT_EQ(displayedNames(model), c.rows) << c.name;
        EXPECT_EQ(model.hasDuplicates(), c.duplicates) << c.name;
    }
    RenameSequenceDuplicatesTableModel model({ { 1, "A", "AC" }, { 2, "A", "AC" }, { 3, "B", "GT" } });
    EXPECT_EQ(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0, 255));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    // The refused edit has to leave row 0 as it was, because the renaming below starts from the
    // name A.
    EXPECT_FALSE(model.setData(model.index(0, 1), QString(), Qt::EditRole)) << "an empty name is refused";
    // Renaming one of the pair to the third row's name marks that pair instead.
    ASSERT_TRUE(model.setData(model.index(0, 1), "B", Qt::EditRole));
    // The marks are worked out anew but the rows stay in place: A, A, B becomes B, A, B, with the
    // marks now on rows 0 and 2. The next edit counts on this, as it addresses row 0 again.
    EXPECT_EQ(displayedNames(model), (std::vector<std::string> { "!B", "A", "!B" }));
    ASSERT_TRUE(model.setData(model.index(0, 1), QString::fromUtf8("Bé"), Qt::EditRole));
    EXPECT_FALSE(model.hasDuplicates());
    // Entry 0 of the data sources belongs to table row 0, the row just renamed.
    const auto* renamed = dynamic_cast<const RenameableDataSource*>(model.dataSources()->at(0).get());
    ASSERT_NE(renamed, nullptr);
    // The two bytes are the UTF-8 form of the accented letter, so the name has passed from QString
    // to std::string without loss.
    EXPECT_EQ(renamed->name(), "B\xc3\xa9");
}

// Sequences 7 and 9 share the name A, so the first OK brings the warning and the second, after a
// renaming, closes the dialog.
TEST(RenameSequenceDuplicates, OkWithNamesLeftEqualWarnsAndKeepsTheDialogOpen)
{
    RenameSequenceDuplicatesDialog dialog({ { 7, "A", "AC" }, { 8, "B", "AC" }, { 9, "A", "GT" } });
    ASSERT_TRUE(dialog.model()->hasDuplicates());
    QString warning;
    // Takes any QDialog and finds the button box by its type.
    const auto clickOk = [](QDialog* shown) {
        ScreenInput::sendClickMiddle(shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    };
    ScreenInput::ScreenSteps steps;
    steps.modal<RenameSequenceDuplicatesDialog>(clickOk);
    steps.modal<QMessageBox>([&](QMessageBox* box) {
        warning = box->windowTitle() + "|" + box->text();
        ScreenInput::xdotool({ "key", "Return" });
    });
    // Once the warning has been answered and the dialog is in front again, the user double-clicks
    // the first name, types a new one into the editor and clicks OK at once.
    steps.modal<RenameSequenceDuplicatesDialog>([&](RenameSequenceDuplicatesDialog* shown) {
        auto* table = shown->table();
        ScreenInput::sendClick(table->viewport(), table->visualRect(shown->model()->index(0, 1)).center(), 1, 2);
        // Selects the editor's text so that typing replaces it. Were the caret simply at the end
        // of the old name, A would become "AA2".
        ScreenInput::xdotool({ "key", "ctrl+a" });
        ScreenInput::xdotool({ "type", "A2" });
        // The editor is still open at this click, so the case also checks that its text reaches
        // the model before the names are compared and the dialog is accepted.
        clickOk(shown);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(steps.finish());
    EXPECT_EQ(warning, "Duplicate Sequence Names|There are still some duplicate names.  Please enter unique names before continuing.");
    // Keyed by sequence id, because the rows are sorted by name and their order says nothing about
    // the ids.
    std::map<std::int64_t, std::string> names;
    for (const auto& source : *dialog.model()->dataSources()) {
        const auto* row = dynamic_cast<const RenameableDataSource*>(source.get());
        names[row->sequenceId()] = row->name();
    }
    // Checked before the lookups below, since operator[] would add an empty entry for a missing id
    // and change the size.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[8], "B");
    // The two rows named A sort as equals, so either 7 or 9 may be the one in row 0. Just one of
    // them must have been renamed.
    EXPECT_TRUE((names[7] == "A2" && names[9] == "A") || (names[7] == "A" && names[9] == "A2"));
}

// Follows the delete button through selection by click, toggle click and keyboard, then goes
// through the confirmation twice.
TEST_F(SessionDialogs, DeleteDialogConfirmsAndReturnsEachSelectedIdOnce)
{
    auto manager = std::make_shared<DeroraraduvSessionsManager>();
    const auto sessions = stored({ { sessionA, false, 1 }, { sessionB, false, 3 } });
    SessionDeleteDialog dialog(sessions, manager);
    EXPECT_EQ(dialog.windowTitle(), "Delete Session(s)");
    auto* ok = okButton(dialog.buttons());
    EXPECT_EQ(ok->text(), "Delete Selected Session(s)");
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_TRUE(showWithFocus(dialog));
    auto* table = dialog.table();
    // With sizes of 1 and 3 the descending order puts sessionB in row 0, so the click below shows
    // that the ids follow the displayed order and not the order in which the sessions were stored.
    ASSERT_TRUE(sortWithHeaderClicks(table, 2, Qt::DescendingOrder));
    ASSERT_TRUE(clickCell(table, 0, 0));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.selectedSessionIds(), std::vector<std::string> { sessionB }) << "the larger session sorts first";
    ASSERT_TRUE(clickCell(table, 0, 0, "ctrl"));
    EXPECT_FALSE(ok->isEnabled()) << "a toggle click left nothing selected";
    // Ctrl+A selects every row without a click on a cell; OK follows it.
    ASSERT_TRUE(ScreenInput::keys({ "ctrl+a" }));
    // Two rows of several cells each must give two ids, not one for each selected cell.
    EXPECT_EQ(dialog.selectedSessionIds().size(), 2u);
    EXPECT_TRUE(ok->isEnabled()) << "rows selected with the keyboard can be deleted";

    // OK, the warning's Cancel (back to the table), OK again and Continue.
    QStringList texts;
    ScreenInput::ScreenSteps steps;
    const auto clickOk = [](SessionDeleteDialog* shown) { ScreenInput::sendClickMiddle(shown->buttons()->button(QDialogButtonBox::Ok)); };
    // Builds the step that answers a message. The returned function runs later, inside exec, so it
    // keeps its own copy of the buttonText pointer; texts is held by reference and has to outlive
    // exec.
    const auto answer = [&texts](const char* buttonText) {
        return [&texts, buttonText](QMessageBox* box) {
            texts << box->text();
            if (QAbstractButton* button = buttonTitled(box, buttonText))
                ScreenInput::sendClickMiddle(button);
        };
    };
    steps.modal<SessionDeleteDialog>(clickOk);
    steps.modal<QMessageBox>(answer("Cancel"));
    steps.modal<SessionDeleteDialog>(clickOk);
    steps.modal<QMessageBox>(answer("Continue"));
    // exec shows the dialog again, modal.
    dialog.hide();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(steps.finish());
    // The same text twice: the warning has to come up again after it was cancelled, and not be
    // skipped the second time.
    EXPECT_EQ(texts, QStringList({ SessionDeleteDialog::plainWarning(), SessionDeleteDialog::plainWarning() }));
    // The selection must survive the cancelled warning and the closing of the dialog, as the ids
    // can be read after exec returns.
    EXPECT_EQ(dialog.selectedSessionIds().size(), 2u);
}

} // namespace

namespace {

// The tree page's script, run by node on its own checks (tests/newick_tree_test.js).
TEST(NewickTreeScript, ParsesAndDrawsBothForms)
{
    QProcess node;
    // Puts node's error output into the same stream, so the readAll of a failed run shows the
    // errors as well.
    node.setProcessChannelMode(QProcess::MergedChannels);
    const QString folder = QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/");
    // The first argument is the script node runs, the second is passed on to it and names the tree
    // script.
    node.start("/usr/bin/node",
        { folder + "Interface/tests/newick_tree_test.js", folder + "ResultViews/Resources/documents/newick-tree.js" });
    // Waits up to 60 seconds. The result is also false when node could not be started.
    ASSERT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAll().toStdString();
}

} // namespace

// Outside any namespace, as the resource registration asks.
static void registerProgramResources() { Q_INIT_RESOURCE(zerodivovav); }

namespace {

// Looks up the files by their ":/" paths, which exist only once the resources holding them are
// registered.
TEST(ProgramResources, CarryTheTreeScriptsAndImages)
{
    // Resources linked from a static library may not register themselves, so both registrations
    // come before the first path is opened.
    registerProgramResources();
    // The tree's scripts come with the result views, which the program links.
    registerResultViewResources();
    for (const char* path : { ":/documents/newick-tree.js", ":/documents/raphael-min.js" }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        // The lower bound catches an entry that exists but is empty or nearly so.
        EXPECT_GT(file.size(), 1000) << path;
    }
    // A QPixmap is null when its file is missing and also when it cannot be decoded, so this
    // checks more than the path.
    EXPECT_FALSE(QPixmap(":/images/plus_green_28x28.png").isNull());
    EXPECT_FALSE(QPixmap(":/images/plus_blue_28x28.png").isNull());
    EXPECT_TRUE(QFile::exists(":/DeroraraduvTable/index.html"));
}

} // namespace
