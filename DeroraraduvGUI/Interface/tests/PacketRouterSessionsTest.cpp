// The router's "[Session]" packets with the real dialogs, windows and session files: new, existing
// and reopened sessions, cancels, duplicate names in a new group, and deleting sessions. The dialogs
// the packets open are answered with clicks and keys as a person answers them.
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/ScreenInput.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"
#include "DeroraraduvGUI/Interface/PacketRouter.h"
#include "DeroraraduvGUI/Interface/RenameSequenceDuplicatesDialog.h"
#include "DeroraraduvGUI/Interface/SessionDeleteDialog.h"
#include "DeroraraduvGUI/Interface/SessionViews.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace {

namespace fs = boost::filesystem;
using Writer = DeroraraduvLoadPacketWriter;

constexpr const char* storedId = "1111111111111111";
constexpr const char* newId = "2222222222222222";

class RouterSessions : public ::testing::Test {
protected:
    ~RouterSessions() override
    {
        QApplication::closeAllWindows();
        QApplication::processEvents();
    }
    std::wstring packet(Writer::SessionPacketCommand command, const std::vector<DeroraraduvPacketProjectItem>& items,
        std::set<std::string> ids = { storedId }, const std::string& newSessionId = newId,
        const std::string& projectFile = "Liver study.rwp")
    {
        return DeroraraduvPacket::widen(Writer::write(command, root.path(), newSessionId, ids, projectFile, items));
    }
    std::string run(const std::wstring& text) { return router.handleSessionPacket(text, 56840); }

    TemporaryFolder root;
    std::shared_ptr<DeroraraduvSessionsManager> manager = std::make_shared<DeroraraduvSessionsManager>();
    PacketRouter router { manager };
    const std::vector<DeroraraduvPacketProjectItem> twoItems { { 5, "alpha", "ACGTACGTAA" }, { 6, "beta", "GGGCCCAAT" } };
};

void clickOk(QDialogButtonBox* box) { ScreenInput::sendClickMiddle(box->button(QDialogButtonBox::Ok)); }

// Escape: the dialog's Cancel.
void pressEscape() { ScreenInput::xdotool({ "key", "Escape" }); }

// A click on the table's cell.
void clickCell(QAbstractItemView* table, int row, int column)
{
    ScreenInput::sendClick(table->viewport(), table->visualRect(table->model()->index(row, column)).center());
}

// The first stored session in the launcher's table clicked, then the existing-window choice and OK.
void chooseFirstOpenSession(SessionLauncherDialog* launcher)
{
    clickCell(launcher->table(), 0, 0);
    ScreenInput::sendClickMiddle(launcher->existingButton());
    clickOk(launcher->buttons());
}

// The message box's button of that text clicked.
void clickButtonTitled(QMessageBox* box, const QString& text)
{
    for (auto* button : box->buttons())
        if (button->text() == text) {
            ScreenInput::sendClickMiddle(button);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString() << " in " << box->text().toStdString();
    pressEscape();
}

// Every row of the delete dialog's table selected (a click on a cell, then Ctrl+A) and OK clicked.
void deleteAllListed(SessionDeleteDialog* dialog)
{
    clickCell(dialog->table(), 0, 0);
    ScreenInput::xdotool({ "key", "ctrl+a" });
    clickOk(dialog->buttons());
}

// The names of the plain files in a folder, sorted; none when the folder is missing.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (fs::is_regular_file(entry->status()))
            names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RouterSessions, NewIndividualSessionOpensAWindowAndAnswersItsId)
{
    ScreenInput::ScreenSteps script;
    script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) {
        ScreenInput::sendClickMiddle(launcher->individualButton());
        clickOk(launcher->buttons());
    });
    EXPECT_EQ(run(packet(Writer::LoadDataCommand, twoItems)), newId);
    ASSERT_TRUE(manager->isSessionOpen(newId));
    auto* window = qobject_cast<DeroraraduvWindow*>(QApplication::activeWindow() ? QApplication::activeWindow() : nullptr);
    auto* view = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<DeroraraduvWindow*>(widget); w && w->isVisible())
                return qobject_cast<SequenceDeroraraduvView*>(w->centralWidget());
        }
        return static_cast<SequenceDeroraraduvView*>(nullptr);
    }();
    (void)window;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->windowTitle().toStdString(), std::string("Readweaver Zerodivovav Individual:  Liver study : ") + newId);
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->model()->index(1, 0).data().toString(), "beta");
    EXPECT_EQ(view->model()->index(1, 1).data().toULongLong(), 9u);
    EXPECT_EQ(view->model()->columnCount(), 4) << "the default web BLAST and Primer-BLAST channels";
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), "Queued");

    const auto stored = SessionFile::listSessions(root.path(), { newId });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->dataSourceCount(), 2u);

    // The same items again into the open session: "existing", and no second copy of them.
    ScreenInput::ScreenSteps again;
    again.modal<SessionLauncherDialog>(chooseFirstOpenSession);
    EXPECT_EQ(run(packet(Writer::LoadDataCommand, { { 7, "gamma", "TTTT" } }, { newId }, "4444444444444444")), "existing");
    EXPECT_TRUE(again.finish());
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_TRUE(fs::exists(fs::path(root.path()) / newId / "session.cnxn"));
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / "4444444444444444"));
}

// The proposed name of a new session is the project's name, " : " and the new id; a project that
// was never saved sends no file and is named as the main application shows it.
TEST_F(RouterSessions, TheNewSessionsNameStartsWithTheProjectsName)
{
    const struct {
        const char* name;
        const char* projectFile;
        std::string proposed;
    } cases[] = {
        { "SavedProject", "/home/me/Liver study.rwp", std::string("Liver study : ") + newId },
        { "UntitledProject", "", std::string("Untitled Project : ") + newId },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string proposed;
        ScreenInput::ScreenSteps script;
        script.modal<SessionLauncherDialog>([&proposed](SessionLauncherDialog* launcher) {
            // The choice of a new session fills in the proposed name.
            EXPECT_TRUE(ScreenInput::clickMiddle(launcher->groupedButton()));
            proposed = launcher->nameField()->text().toStdString();
            pressEscape();
        });
        EXPECT_EQ(run(packet(Writer::LoadDataCommand, twoItems, { storedId }, newId, c.projectFile)), "cancel");
        EXPECT_TRUE(script.finish());
        EXPECT_EQ(proposed, c.proposed);
    }
}

TEST_F(RouterSessions, ClosedExistingSessionIsReopenedFromItsFile)
{
    makeStoredSession(root.path(), storedId, "Stored", false, 2);
    ScreenInput::ScreenSteps script;
    script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) {
        EXPECT_EQ(launcher->existingButton()->text(), "Open an existing Zerodivovav window");
        clickOk(launcher->buttons());
    });
    EXPECT_EQ(run(packet(Writer::OpenSessionCommand, {})), "existing");
    EXPECT_TRUE(manager->isSessionOpen(storedId));
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / newId));
}

TEST_F(RouterSessions, CancelsAnswerCancelAndDropTheNewFolder)
{
    fs::create_directories(fs::path(root.path()) / newId / "DataSources");
    {
        ScreenInput::ScreenSteps script;
        script.modal<SessionLauncherDialog>([](SessionLauncherDialog*) { pressEscape(); });
        EXPECT_EQ(run(packet(Writer::LoadDataCommand, twoItems)), "cancel");
        EXPECT_TRUE(script.finish());
    }
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / newId)) << "the unused new session's folder is removed";

    // Equal names in a new group: the rename dialog; cancelling it cancels the load.
    ScreenInput::ScreenSteps script;
    script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) {
        ScreenInput::sendClickMiddle(launcher->groupedButton());
        clickOk(launcher->buttons());
    });
    script.modal<RenameSequenceDuplicatesDialog>([](RenameSequenceDuplicatesDialog*) { pressEscape(); });
    EXPECT_EQ(run(packet(Writer::LoadDataCommand, { { 1, "same", "ACGT" }, { 2, "same", "GGCC" } })), "cancel");
    EXPECT_TRUE(script.finish());
    EXPECT_EQ(filesIn(fs::path(root.path()) / newId / "DataSources"), std::vector<std::string> {})
        << "the cancelled group's sequence file is taken out again";
}

// A cancelled rename in an open grouped session left the group's sequence file in DataSources and
// used up its number, so the next group that was kept came out as "Group 3".
TEST_F(RouterSessions, CancelledRenameLeavesNothingOfTheGroupBehind)
{
    const fs::path dataSources = fs::path(root.path()) / newId / "DataSources";
    {
        ScreenInput::ScreenSteps script;
        script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) {
            ScreenInput::sendClickMiddle(launcher->groupedButton());
            clickOk(launcher->buttons());
        });
        ASSERT_EQ(run(packet(Writer::LoadDataCommand, twoItems)), newId);
        EXPECT_TRUE(script.finish());
    }
    const auto firstGroup = filesIn(dataSources);
    ASSERT_EQ(firstGroup.size(), 1u);

    {
        ScreenInput::ScreenSteps script;
        script.modal<SessionLauncherDialog>(chooseFirstOpenSession);
        script.modal<RenameSequenceDuplicatesDialog>([](RenameSequenceDuplicatesDialog*) { pressEscape(); });
        EXPECT_EQ(run(packet(Writer::LoadDataCommand, { { 1, "same", "ACGT" }, { 2, "same", "GGCC" } }, { newId }, "5555555555555555")),
            "cancel");
        EXPECT_TRUE(script.finish());
    }
    EXPECT_EQ(filesIn(dataSources), firstGroup);
    EXPECT_EQ(filesIn(fs::path(root.path()) / newId / "Temp"), std::vector<std::string> {});

    ScreenInput::ScreenSteps script;
    script.modal<SessionLauncherDialog>(chooseFirstOpenSession);
    ASSERT_EQ(run(packet(Writer::LoadDataCommand, { { 3, "gamma", "TTTT" }, { 4, "delta", "CCAA" } }, { newId }, "6666666666666666")), "existing");
    const auto locations = SessionLocations::forSession(root.path(), newId);
    const auto session = SessionFile::readFile(locations, locations->sessionFilePath());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->dataSources()->size(), 2u);
    EXPECT_EQ(session->dataSources()->at(1)->name(), "Group 2");
    EXPECT_EQ(filesIn(dataSources).size(), 2u);
}

// A packet whose new session id is that of a stored session is refused before the launcher shows:
// the new session would write over the stored session's file, and cancelling it would remove the
// stored session's folder.
TEST_F(RouterSessions, NewSessionIdOfAStoredSessionIsRefused)
{
    makeStoredSession(root.path(), storedId, "Stored", false, 2);
    ModalScript script;
    script.on<SessionLauncherDialog>([](SessionLauncherDialog* launcher) { launcher->reject(); });
    EXPECT_THROW(run(packet(Writer::LoadDataCommand, twoItems, { storedId }, storedId)), std::runtime_error);
    EXPECT_FALSE(script.finished()) << "no launcher was shown";
    EXPECT_EQ(SessionFile::listSessions(root.path(), { storedId }).size(), 1u);
}

TEST_F(RouterSessions, NewGroupTakesTheNamesGivenInTheRenameDialog)
{
    ScreenInput::ScreenSteps script;
    script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) {
        ScreenInput::sendClickMiddle(launcher->groupedButton());
        clickOk(launcher->buttons());
    });
    // The first name double-clicked, a new one typed over it, OK clicked (which ends the edit).
    script.modal<RenameSequenceDuplicatesDialog>([](RenameSequenceDuplicatesDialog* dialog) {
        auto* table = dialog->table();
        ScreenInput::sendClick(table->viewport(), table->visualRect(dialog->model()->index(0, 1)).center(), 1, 2);
        ScreenInput::xdotool({ "key", "ctrl+a" });
        ScreenInput::xdotool({ "type", "renamed" });
        clickOk(dialog->findChild<QDialogButtonBox*>());
    });
    EXPECT_EQ(run(packet(Writer::LoadDataCommand, { { 1, "same", "ACGT" }, { 2, "same", "GGCC" }, { 3, "other", "" } })), newId);
    EXPECT_TRUE(script.finish());
    const auto session = SessionFile::readFile(SessionLocations::forSession(root.path(), newId),
        SessionLocations::forSession(root.path(), newId)->sessionFilePath());
    ASSERT_TRUE(session);
    ASSERT_EQ(session->dataSources()->size(), 1u);
    auto* group = dynamic_cast<DeroraraduvGroupDataSource*>(session->dataSources()->at(0).get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), "Group 1");
    std::set<std::string> names;
    for (const auto& member : group->sequences())
        names.insert(member.name);
    EXPECT_EQ(names, (std::set<std::string> { "renamed", "same", "other" }));
}

TEST_F(RouterSessions, DeletePacketDeletesTheChosenSessions)
{
    makeStoredSession(root.path(), storedId, "Stored", false, 1);
    makeStoredSession(root.path(), "3333333333333333", "Other", true, 1);
    {
        ScreenInput::ScreenSteps script;
        script.modal<SessionDeleteDialog>([](SessionDeleteDialog*) { pressEscape(); });
        EXPECT_EQ(run(packet(Writer::DeleteSessionsCommand, {}, { storedId, "3333333333333333" })), "Cancel");
        EXPECT_TRUE(script.finish());
    }
    // Open one of them first: the confirmation then warns about open sessions.
    {
        ScreenInput::ScreenSteps script;
        script.modal<SessionLauncherDialog>([](SessionLauncherDialog* launcher) { clickOk(launcher->buttons()); });
        ASSERT_EQ(run(packet(Writer::OpenSessionCommand, {}, { storedId })), "existing");
        EXPECT_TRUE(script.finish());
    }
    QString warning;
    ScreenInput::ScreenSteps script;
    script.modal<SessionDeleteDialog>(deleteAllListed);
    script.modal<QMessageBox>([&](QMessageBox* box) {
        warning = box->text();
        clickButtonTitled(box, "Continue");
    });
    const std::string answer = run(packet(Writer::DeleteSessionsCommand, {}, { storedId, "3333333333333333" }));
    EXPECT_TRUE(script.finish());
    EXPECT_TRUE(answer == std::string(storedId) + ";3333333333333333" || answer == std::string("3333333333333333;") + storedId) << answer;
    EXPECT_EQ(warning, SessionDeleteDialog::busyWarning());
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / storedId));
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / "3333333333333333"));
    EXPECT_FALSE(manager->isSessionOpen(storedId));
}

// A session folder copied by hand holds the original's id in its session file: deleting the copy
// by that id would delete the original session with its files. It is refused with a message and
// both folders stay; a matching folder beside it is deleted as chosen.
TEST_F(RouterSessions, DeletePacketRefusesAFolderWhoseFileNamesAnotherSession)
{
    const std::string copyId = "4444444444444444";
    const std::string otherId = "3333333333333333";
    makeStoredSession(root.path(), storedId, "Stored", false, 1);
    makeStoredSession(root.path(), otherId, "Other", true, 1);
    const fs::path original = fs::path(root.path()) / storedId;
    const fs::path copy = fs::path(root.path()) / copyId;
    fs::create_directories(copy);
    fs::copy_file(original / "session.cnxn", copy / "session.cnxn");

    std::vector<std::string> offered;
    ScreenInput::ScreenSteps script;
    script.modal<SessionDeleteDialog>([&](SessionDeleteDialog* dialog) {
        for (int row = 0; row < dialog->table()->model()->rowCount(); ++row)
            offered.push_back(dialog->table()->model()->index(row, 0).data().toString().toStdString());
        deleteAllListed(dialog);
    });
    // The dialog's own confirmation before anything is deleted.
    script.modal<QMessageBox>([](QMessageBox* box) { clickButtonTitled(box, "Continue"); });
    EXPECT_EQ(run(packet(Writer::DeleteSessionsCommand, {}, { copyId, otherId })), otherId);
    EXPECT_TRUE(script.finish());
    EXPECT_EQ(offered.size(), 1u) << "only the folder that matches its file is offered";
    EXPECT_TRUE(fs::exists(original / "session.cnxn")) << "the session the copy names is kept";
    EXPECT_TRUE(fs::exists(copy / "session.cnxn")) << "the mismatched folder is left as it is";
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / otherId));
    QString told;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            told = box->text();
    EXPECT_EQ(told, PacketRouter::mismatchedSessionFoldersMessage() + "\n" + QString::fromStdString(copyId));
}

} // namespace
