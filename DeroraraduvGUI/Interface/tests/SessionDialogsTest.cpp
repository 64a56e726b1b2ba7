// The session launcher, rename-duplicates and delete dialogs, driven in an offscreen application.
#include "WidgetTestEnvironment.h"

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
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr const char* sessionA = "00000000000000a1";
constexpr const char* sessionB = "00000000000000b2";
constexpr const char* newSession = "00000000000000c3";

class SessionDialogs : public ::testing::Test {
protected:
    std::vector<SharedSessionFile> stored(std::initializer_list<std::tuple<const char*, bool, int>> sessions)
    {
        std::set<std::string> ids;
        for (const auto& [id, grouped, rows] : sessions) {
            makeStoredSession(root.path(), id, std::string("Session ") + id, grouped, rows);
            ids.insert(id);
        }
        return SessionFile::listSessions(root.path(), ids);
    }
    SharedSessionLauncherDialogModel launcherModel(std::vector<SharedSessionFile> existing, std::uint64_t items, bool offerNew = true)
    {
        const auto locations = SessionLocations::forSession(root.path(), newSession);
        const std::string name = std::string("project : ") + newSession;
        return std::make_shared<SessionLauncherDialogModel>(std::move(existing),
            offerNew ? SessionFile::newIndividual(locations, name, newSession) : nullptr,
            offerNew ? SessionFile::newGrouped(locations, name, newSession) : nullptr, items);
    }
    static QPushButton* okButton(QDialogButtonBox* box) { return box->button(QDialogButtonBox::Ok); }

    TemporaryFolder root;
};

TEST_F(SessionDialogs, RowLimitMessages)
{
    struct Case {
        const char* name;
        bool grouped;
        int rows;
        std::uint64_t items;
        bool chooseNew;
        bool passes;
        std::string message;
    };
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
        boost::filesystem::create_directories(locations->path());
        std::ofstream file(locations->sessionFilePath(), std::ios::binary | std::ios::trunc);
        file << "Version|1\nSession\n\tID|" << id << "\n\tName|n\n\tType|" << (c.grouped ? "Grouped" : "Individual")
             << "\nData Source Name Counter|1\nData Source Id Counter|" << c.rows << "\nData Sources|" << c.rows << "\n";
        for (int row = 0; row < c.rows; ++row)
            file << "\tCNXNI|" << row << "|s" << row << "|4|" << row << "\n";
        file << "Channels Id Counter|0\nFinished Jobs|0\n";
        file.close();
        auto model = launcherModel(SessionFile::listSessions(root.path(), { id }), c.items);
        ASSERT_EQ(model->existingSessions().size(), 1u) << c.name;
        if (c.chooseNew)
            model->chooseNewIndividualSession();
        else
            model->chooseExistingSession(0);
        EXPECT_EQ(model->checkRowLimit(), c.passes) << c.name;
        EXPECT_EQ(model->rowLimitMessage(), c.message) << c.name;
    }
}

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

    dialog.individualButton()->click();
    EXPECT_EQ(dialog.nameField()->text().toStdString(), std::string("project : ") + newSession);
    EXPECT_EQ(dialog.nameField()->selectedText(), dialog.nameField()->text());
    EXPECT_EQ(model->chosenSession(), model->newIndividualSession());
    EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());

    dialog.nameField()->selectAll();
    QTest::keyClick(dialog.nameField(), Qt::Key_Delete);
    EXPECT_FALSE(okButton(dialog.buttons())->isEnabled()) << "an empty name";
    QTest::keyClicks(dialog.nameField(), "Kinase screen");
    EXPECT_EQ(model->newIndividualSession()->name(), "Kinase screen");
    EXPECT_EQ(model->newGroupedSession()->name(), "Kinase screen");
    EXPECT_TRUE(okButton(dialog.buttons())->isEnabled());

    // A click on a table row while a new session is chosen switches to that existing session.
    auto* table = dialog.table();
    const QModelIndex cell = table->model()->index(1, 0);
    table->setCurrentIndex(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    EXPECT_TRUE(dialog.existingButton()->isChecked());
    const auto* proxy = static_cast<QSortFilterProxyModel*>(table->model());
    EXPECT_EQ(model->chosenSession(), model->existingSessions()[std::size_t(proxy->mapToSource(cell).row())]);
    EXPECT_FALSE(dialog.nameField()->isEnabled());
}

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
    auto model = launcherModel({}, 0, false);
    SessionLauncherDialog dialog(model);
    EXPECT_FALSE(dialog.existingButton()->isEnabled());
    EXPECT_FALSE(okButton(dialog.buttons())->isEnabled());
    EXPECT_TRUE(dialog.buttons()->button(QDialogButtonBox::Cancel)->isEnabled());
}

TEST_F(SessionDialogs, LauncherRefusesAGroupOfOneItem)
{
    struct Case {
        const char* name;
        std::function<void(SessionLauncherDialog&)> choose;
        bool refused;
    };
    const Case cases[] = {
        { "new grouped session", [](SessionLauncherDialog& d) { d.groupedButton()->click(); }, true },
        { "new individual session", [](SessionLauncherDialog& d) { d.individualButton()->click(); }, false },
        { "existing grouped session",
            [](SessionLauncherDialog& d) {
                auto* proxy = d.table()->model();
                for (int row = 0; row < proxy->rowCount(); ++row) {
                    if (proxy->index(row, 1).data().toString() == "Grouped")
                        d.table()->setCurrentIndex(proxy->index(row, 0));
                }
                d.existingButton()->click();
            },
            true },
    };
    const auto existing = stored({ { sessionA, false, 2 }, { sessionB, true, 1 } });
    for (const auto& c : cases) {
        auto model = launcherModel(existing, 1);
        SessionLauncherDialog dialog(model);
        c.choose(dialog);
        QString shown;
        ModalScript script;
        script.on<QMessageBox>([&](QMessageBox* box) {
            shown = box->windowTitle() + "|" + box->text();
            box->buttons().first()->click();
        });
        QTimer::singleShot(0, [&] { okButton(dialog.buttons())->click(); });
        // Cancelled once the refusal has been answered and the launcher is in front again (an
        // accepted launcher has closed by then).
        QTimer cancelAfterTheRefusal;
        QObject::connect(&cancelAfterTheRefusal, &QTimer::timeout, &dialog, [&] {
            if (script.finished() && QApplication::activeModalWidget() == &dialog)
                dialog.reject();
        });
        cancelAfterTheRefusal.start(20);
        const int result = dialog.exec();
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

TEST_F(SessionDialogs, LauncherTableSortsSizesAsNumbers)
{
    auto model = launcherModel(stored({ { sessionA, false, 10 }, { sessionB, false, 9 } }), 1);
    SessionLauncherDialog dialog(model);
    dialog.table()->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(dialog.table()->model()->index(0, 2).data().toULongLong(), 9u);
    EXPECT_EQ(dialog.table()->model()->index(1, 2).data().toULongLong(), 10u);
    EXPECT_TRUE(dialog.table()->model()->index(0, 3).data().toDateTime().isValid());
}

std::vector<std::string> displayedNames(const RenameSequenceDuplicatesTableModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.index(row, 0).data().toString().toStdString() + model.index(row, 1).data().toString().toStdString());
    return names;
}

TEST(RenameSequenceDuplicates, MarksAndSortsEqualNames)
{
    struct Case {
        const char* name;
        std::vector<IndividualSequenceInGroup> sequences;
        std::vector<std::string> rows;
        bool duplicates;
    };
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
    EXPECT_FALSE(model.setData(model.index(0, 1), QString(), Qt::EditRole)) << "an empty name is refused";
    // Renaming one of the pair to the third row's name marks that pair instead.
    ASSERT_TRUE(model.setData(model.index(0, 1), "B", Qt::EditRole));
    EXPECT_EQ(displayedNames(model), (std::vector<std::string> { "!B", "A", "!B" }));
    ASSERT_TRUE(model.setData(model.index(0, 1), QString::fromUtf8("Bé"), Qt::EditRole));
    EXPECT_FALSE(model.hasDuplicates());
    const auto* renamed = dynamic_cast<const RenameableDataSource*>(model.dataSources()->at(0).get());
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->name(), "B\xc3\xa9");
}

TEST(RenameSequenceDuplicates, OkWithNamesLeftEqualWarnsAndKeepsTheDialogOpen)
{
    RenameSequenceDuplicatesDialog dialog({ { 7, "A", "AC" }, { 8, "B", "AC" }, { 9, "A", "GT" } });
    ASSERT_TRUE(dialog.model()->hasDuplicates());
    QString warning;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox* box) {
        warning = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    QTimer::singleShot(0, [&] { dialog.accept(); });
    // Once the warning has been answered and the dialog is in front again, the user types a new
    // name into the open editor and presses OK at once.
    QTimer afterTheWarning;
    QObject::connect(&afterTheWarning, &QTimer::timeout, &dialog, [&] {
        if (!script.finished() || QApplication::activeModalWidget() != &dialog)
            return;
        afterTheWarning.stop();
        auto* table = dialog.table();
        const QModelIndex name = dialog.model()->index(0, 1);
        table->setCurrentIndex(name);
        table->edit(name);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText("A2");
        dialog.accept();
    });
    afterTheWarning.start(20);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(warning, "Duplicate Sequence Names|There are still some duplicate names.  Please enter unique names before continuing.");
    std::map<std::int64_t, std::string> names;
    for (const auto& source : *dialog.model()->dataSources()) {
        const auto* row = dynamic_cast<const RenameableDataSource*>(source.get());
        names[row->sequenceId()] = row->name();
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[8], "B");
    EXPECT_TRUE((names[7] == "A2" && names[9] == "A") || (names[7] == "A" && names[9] == "A2"));
}

TEST_F(SessionDialogs, DeleteDialogConfirmsAndReturnsEachSelectedIdOnce)
{
    auto manager = std::make_shared<DeroraraduvSessionsManager>();
    const auto sessions = stored({ { sessionA, false, 1 }, { sessionB, false, 3 } });
    SessionDeleteDialog dialog(sessions, manager);
    EXPECT_EQ(dialog.windowTitle(), "Delete Session(s)");
    auto* ok = okButton(dialog.buttons());
    EXPECT_EQ(ok->text(), "Delete Selected Session(s)");
    EXPECT_FALSE(ok->isEnabled());
    auto* table = dialog.table();
    table->sortByColumn(2, Qt::DescendingOrder);
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.selectedSessionIds(), std::vector<std::string> { sessionB }) << "the larger session sorts first";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualRect(first).center());
    EXPECT_FALSE(ok->isEnabled()) << "a toggle click left nothing selected";
    table->selectAll();
    dialog.sessionSelectionChanged();
    EXPECT_EQ(dialog.selectedSessionIds().size(), 2u);

    QStringList texts;
    ModalScript script;
    script.on<QMessageBox>([&](QMessageBox* box) {
        texts << box->text();
        for (auto* button : box->buttons()) {
            if (button->text() == "Cancel")
                button->click(); // back to the table
        }
    });
    script.on<QMessageBox>([&](QMessageBox* box) {
        texts << box->text();
        for (auto* button : box->buttons()) {
            if (button->text() == "Continue")
                button->click();
        }
    });
    QTimer::singleShot(0, [&] { dialog.accept(); });
    // OK again once the first warning has been cancelled and the table is in front again.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &dialog, [&] {
        if (script.stepsLeft() == 1 && QApplication::activeModalWidget() == &dialog) {
            again.stop();
            dialog.accept();
        }
    });
    again.start(20);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(texts, QStringList({ SessionDeleteDialog::plainWarning(), SessionDeleteDialog::plainWarning() }));
    EXPECT_EQ(dialog.selectedSessionIds().size(), 2u);
}

} // namespace

namespace {

// The tree page's script, run by node on its own checks (tests/newick_tree_test.js).
TEST(NewickTreeScript, ParsesAndDrawsBothForms)
{
    QProcess node;
    node.setProcessChannelMode(QProcess::MergedChannels);
    const QString folder = QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/");
    node.start("/usr/bin/node",
        { folder + "Interface/tests/newick_tree_test.js", folder + "ResultViews/Resources/documents/newick-tree.js" });
    ASSERT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAll().toStdString();
}

} // namespace

// Outside any namespace, as the resource registration asks.
static void registerProgramResources() { Q_INIT_RESOURCE(zerodivovav); }

namespace {

TEST(ProgramResources, CarryTheTreeScriptsAndImages)
{
    registerProgramResources();
    // The tree's scripts come with the result views, which the program links.
    registerResultViewResources();
    for (const char* path : { ":/documents/newick-tree.js", ":/documents/raphael-min.js" }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_GT(file.size(), 1000) << path;
    }
    EXPECT_FALSE(QPixmap(":/images/plus_green_28x28.png").isNull());
    EXPECT_FALSE(QPixmap(":/images/plus_blue_28x28.png").isNull());
    EXPECT_TRUE(QFile::exists(":/DeroraraduvTable/index.html"));
}

} // namespace
