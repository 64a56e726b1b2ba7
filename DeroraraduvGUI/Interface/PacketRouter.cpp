// Packet words and their answers.
#include "DeroraraduvGUI/Interface/PacketRouter.h"

#include "DeroraraduvGUI/Interface/StayOnTop.h"
#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"
#include "DeroraraduvGUI/Interface/RenameSequenceDuplicatesDialog.h"
#include "DeroraraduvGUI/Interface/SessionDeleteDialog.h"
#include "DeroraraduvGUI/Interface/SessionViews.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/RnaSeqCharts/RnaSeqChartMainWindow.h"
#include "DeroraraduvGUI/Sessions/SmallUtilities.h"
#include "UI_Common/Activation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/filesystem.hpp>

#include <new>
#include <string_view>

PacketRouter::PacketRouter(std::shared_ptr<DeroraraduvSessionsManager> sessionsManager) : sessionsManager(std::move(sessionsManager)) {}

void postPacketToRouter(PacketRouter* router, const std::shared_ptr<ReadweaverToDeroraraduvCommServer>& server,
    std::wstring packet, int port)
{
    QCoreApplication::postEvent(router, new DeroraraduvPacketEvent(server, std::move(packet), port));
}

bool PacketRouter::event(QEvent* event)
{
    if (event->type() != DeroraraduvPacketEventType)
        return QObject::event(event);
    auto* packet = static_cast<DeroraraduvPacketEvent*>(event);
    if (sessionsManager->isWaiting()) {
        // Inside a wait for searches to stop: hold the packet until the wait is over.
        QCoreApplication::postEvent(this, new DeroraraduvPacketEvent(packet->server, std::move(packet->packet), packet->port));
        return true;
    }
    dispatchPacket(*packet);
    return true;
}

void PacketRouter::showInformation(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void PacketRouter::dispatchPacket(DeroraraduvPacketEvent& event)
{
    // Moved, not copied: a load packet of 15 M bases is 60 MB of wide text.
    std::wstring packet = std::move(event.packet);
    const auto server = event.server;
    const std::wstring firstLine(std::wstring_view(packet).substr(0, packet.find(L'\n')));
    auto answer = [&](const std::string& text) {
        if (server)
            server->setReturnMessage(text);
    };
    try {
        if (firstLine == L"[Session]") {
            answer(handleSessionPacket(std::move(packet), event.port));
        } else if (firstLine == L"RnaSeq") {
            answer("");
            openRnaSeqCharts(packet);
        } else if (firstLine == L"OkToClose") {
            answer(CloseDeroraraduvPacketHandler(sessionsManager).answerOkToClose());
        } else if (firstLine == L"Close") {
            answer(CloseDeroraraduvPacketHandler(sessionsManager).closeAllWindows());
        } else if (firstLine == L"Quit") {
            QCoreApplication::exit(0);
        } else {
            answer("");
        }
    } catch (const std::bad_alloc&) {
        showInformation("RW Zerodivovav", resourcesMessage());
        answer("Failed");
    } catch (const LoadPacketFormatError&) {
        showInformation("RW Zerodivovav", malformedPacketMessage());
        answer("Failed");
    } catch (const std::exception&) {
        showInformation("RW Zerodivovav", unknownErrorMessage());
        answer("Failed");
    }
}

std::string PacketRouter::handleSessionPacket(std::wstring packet, int port)
{
    const DeroraraduvLoadPacketReader reader(packet);
    // The reader holds what it parsed; the wide text is not kept through the dialogs that follow.
    std::wstring().swap(packet);
    // The items are decoded first, so a damaged list is reported whatever the command.
    reader.selectedItems();
    if (reader.isDeleteSessionsCommand())
        return deleteSessionsFromPacket(reader);

    const auto launcher = launchSessionForPacket(reader);
    if (launcher->wasRejected() || !launcher->canAccept())
        return "cancel";
    const SharedSessionFile chosen = launcher->chosenSession();
    SharedDeroraraduvSession session = DeroraraduvSession::fromSessionFile(*chosen, chosen->sessionLocations());
    if (!session)
        throw std::runtime_error("the chosen session has an unknown type");

    std::string answer;
    DeroraraduvView* view = sessionsManager->findSession(session);
    if (view) {
        session = view->session();
        answer = "existing";
    } else {
        if (launcher->isNewSessionChosen()) {
            answer = session->descriptor()->id();
        } else {
            const auto& locations = chosen->sessionLocations();
            session = SessionFile::readFile(locations, locations->sessionFilePath());
            // The summary was readable, the whole file is not: nothing to open.
            if (!session)
                throw std::runtime_error("the session file could not be read");
            answer = "existing";
        }
        if (session->descriptor()->isGrouped())
            view = new GroupedDeroraraduvView(session);
        else
            view = new SequenceDeroraraduvView(session, port);
        createSessionWindow(view);
        sessionsManager->addSession(view);
    }

    QWidget* window = view->parentWidget();
    window->setFocus(Qt::ActiveWindowFocusReason);
    window->showNormal();
    window->raise();
    window->activateWindow();

    const auto sources = loadPacketItemsIntoSession(reader, *session->descriptor(), *session);
    if (!sources)
        return "cancel";
    if (!sources->empty()) {
        view->addDataSources(sources);
        if (!SessionFile::save(*session))
            throw std::runtime_error("the session file could not be written");
    }
    return answer;
}

std::shared_ptr<SessionLauncherDialogModel> PacketRouter::launchSessionForPacket(const DeroraraduvLoadPacketReader& packet)
{
    const std::string root = packet.runFolderRoot();
    const std::string newId = packet.newSessionId();
    std::vector<SharedSessionFile> existing = SessionFile::listSessions(root, packet.sessionIds());
    // Only the number of items is wanted here; the decoded list is not held through the dialog.
    const std::size_t itemCount = packet.selectedItems().size();

    SharedSessionFile newIndividual;
    SharedSessionFile newGrouped;
    if (packet.isLoadDataCommand() && itemCount > 0) {
        // The id names a folder that is created and may be removed again.
        if (!isWellFormedSessionId(newId))
            throw std::runtime_error("the packet's new session id is not a session id");
        const auto locations = SessionLocations::forSession(root, newId);
        // A new session never takes the folder of a stored one: the new session's file would replace
        // the stored session's, and a cancel would remove its folder with all its results.
        boost::system::error_code error;
        if (boost::filesystem::exists(boost::filesystem::symlink_status(locations->sessionFilePath(), error)))
            throw std::runtime_error("the packet's new session id names a stored session");
        // A project never saved has no file: it is the "Untitled Project" the main application shows,
        // rather than an empty name before the separator.
        std::string projectName = boost::filesystem::path(packet.projectFile()).stem().string();
        if (projectName.empty())
            projectName = "Untitled Project";
        const std::string name = projectName + " : " + newId;
        newGrouped = SessionFile::newGrouped(locations, name, newId);
        newIndividual = SessionFile::newIndividual(locations, name, newId);
    }
    auto model = std::make_shared<SessionLauncherDialogModel>(existing, newIndividual, newGrouped, itemCount);
    {
        SessionLauncherDialog dialog(model);
        model->setDialogResult(dialog.exec());
    }
    if (model->hasNewGroupedSession() && (model->wasRejected() || (model->chosenSession() && !model->isNewSessionChosen()))) {
        const auto folder = boost::filesystem::path(root) / newId;
        boost::system::error_code error;
        if (!removeFolderTree(folder.string()) || boost::filesystem::exists(boost::filesystem::symlink_status(folder, error)))
            throw std::runtime_error("the new session's folder could not be removed");
    }
    return model;
}

SharedDataSourceVector PacketRouter::loadPacketItemsIntoSession(
    const DeroraraduvLoadPacketReader& packet, const SessionDescriptor& descriptor, DeroraraduvSession& session)
{
    if (packet.selectedItems().empty())
        return std::make_shared<DataSourceVector>();
    if (descriptor.isGrouped()) {
        // The group's file is written before the user sees the rename dialog: a cancelled load (or a
        // failure there) takes the file back out and gives the group's name back, so that nothing of
        // the load is left in the session folder or in the next group's number.
        const auto nameCounter = session.dataSourceNameCounter();
        const std::string name = session.nextDataSourceName("Group");
        auto sources = buildGroupedSessionSources(session.sessionLocations(), packet, name);
        auto* group = sources->empty() ? nullptr : dynamic_cast<DeroraraduvGroupDataSource*>(sources->at(0).get());
        if (!group)
            return sources;
        auto withdraw = [&] {
            group->removeStoredFiles();
            session.setDataSourceNameCounter(nameCounter);
        };
        try {
            if (!resolveDuplicateNames(*group)) {
                withdraw();
                return nullptr;
            }
        } catch (...) {
            withdraw();
            throw;
        }
        return sources;
    }
    return buildIndividualSessionSources(session.sessionLocations(), packet, *session.dataSources());
}

bool PacketRouter::resolveDuplicateNames(DeroraraduvGroupDataSource& group)
{
    RenameSequenceDuplicatesDialog dialog(group.sequences());
    if (!dialog.model()->hasDuplicates())
        return true;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const auto& source : *dialog.model()->dataSources()) {
        if (const auto* renamed = dynamic_cast<const RenameableDataSource*>(source.get()))
            group.renameSequence(std::int32_t(renamed->sequenceId()), renamed->name());
    }
    return true;
}

QString PacketRouter::mismatchedSessionFoldersMessage()
{
    return "The following session folder(s) hold a session file of another session and were not deleted. Please check "
           "them in your External Data Home folder.\n";
}

std::string PacketRouter::deleteSessionsFromPacket(const DeroraraduvLoadPacketReader& packet)
{
    const std::string root = packet.runFolderRoot();
    // The folders are deleted by the ids the dialog hands back, which are the ids written inside
    // the session files: a folder copied or renamed by hand holds another session's id, and
    // deleting it would remove that other session with its files. Such a folder is refused
    // with a message and left as it is.
    std::vector<SharedSessionFile> listed;
    QString refused;
    for (const SharedSessionFile& session : SessionFile::listSessions(root, packet.sessionIds())) {
        const std::string folder = boost::filesystem::path(session->sessionLocations()->path()).filename().string();
        if (folder == session->id())
            listed.push_back(session);
        else
            refused += "\n" + QString::fromStdString(folder);
    }
    if (!refused.isEmpty())
        showInformation("Delete Session(s)", mismatchedSessionFoldersMessage() + refused);
    SessionDeleteDialog dialog(listed, sessionsManager);
    if (dialog.exec() != QDialog::Accepted)
        return "Cancel";
    const auto ids = dialog.selectedSessionIds();
    const auto remaining = sessionsManager->deleteSessionFolders(ids, root);
    if (!remaining.empty()) {
        QString text = "There were problems deleting the following session folder(s). Please delete them manually from "
                       "your External Data Home folder.\n";
        for (const auto& id : remaining)
            text += "\n" + QString::fromStdString(id);
        showInformation("Delete Session(s)", text);
    }
    std::string answer;
    for (const auto& id : ids)
        answer += (answer.empty() ? "" : ";") + id;
    return answer;
}

void PacketRouter::openRnaSeqCharts(const std::wstring& packet)
{
    QDialog busy;
    busy.setWindowTitle("Readweaver");
    auto* layout = new QVBoxLayout(&busy);
    layout->addWidget(new QLabel("<p>Readweaver is busy building your charts and plots.<br>Please be patient.  This may take some time.</p>", &busy));
    activateAndShow(&busy);
    QCoreApplication::processEvents();

    const std::size_t start = packet.find(L'\n');
    std::wstring line = start == std::wstring::npos ? std::wstring() : packet.substr(start + 1);
    line = line.substr(0, line.find(L'\n'));
    // The packet carries one character per byte: the path's bytes as the main application sent them.
    std::string path;
    for (wchar_t character : line)
        path.push_back(char(static_cast<unsigned char>(character)));
    auto* window = new RnaSeqChartMainWindow(path);
    window->setAttribute(Qt::WA_DeleteOnClose);
    activateAndShow(window);
}

int ConfirmCloseMessageBox::exec() { return execStayingOnTop<QMessageBox>(*this); }

std::string CloseDeroraraduvPacketHandler::answerOkToClose()
{
    if (QApplication::topLevelWidgets().isEmpty() || !manager->hasRunningSearches())
        return "ContinueClose";
    ConfirmCloseMessageBox box(QMessageBox::Question, "Close Zerodivovav",
        "You have searches running in RW Zerodivovav. If you continue, all searches will be cancelled.",
        QMessageBox::Close | QMessageBox::Cancel);
    box.button(QMessageBox::Close)->setText("Continue");
    const int result = box.exec();
    if (result == QMessageBox::Close)
        return "ContinueClose";
    if (result == QMessageBox::Cancel)
        return "Cancel";
    return "";
}

std::string CloseDeroraraduvPacketHandler::closeAllWindows()
{
    manager->closeAllSessions();
    return "WindowsClosed";
}
