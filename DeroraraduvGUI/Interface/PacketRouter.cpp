// Packet words and their answers.
#include "DeroraraduvGUI/Interface/PacketRouter.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>

#include <new>

void activateAndShow(QWidget* widget)
{
    widget->show();
    widget->raise();
    widget->activateWindow();
}

PacketRouter::PacketRouter(std::shared_ptr<DeroraraduvSessionsManager> sessionsManager) : sessionsManager(std::move(sessionsManager)) {}

void postPacketToRouter(PacketRouter* router, const std::shared_ptr<ReadweaverToDeroraraduvCommServer>& server,
    const std::wstring& packet, int port)
{
    QCoreApplication::postEvent(router, new DeroraraduvPacketEvent(server, packet, port));
}

bool PacketRouter::event(QEvent* event)
{
    if (event->type() != DeroraraduvPacketEventType)
        return QObject::event(event);
    auto* packet = static_cast<DeroraraduvPacketEvent*>(event);
    if (sessionsManager->isWaiting()) {
        // Inside a wait for searches to stop: hold the packet until the wait is over.
        QCoreApplication::postEvent(this, new DeroraraduvPacketEvent(packet->server, packet->packet, packet->port));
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

void PacketRouter::dispatchPacket(const DeroraraduvPacketEvent& event)
{
    const std::wstring packet = event.packet;
    const auto server = event.server;
    const std::wstring firstLine = packet.substr(0, packet.find(L'\n'));
    auto answer = [&](const std::string& text) {
        if (server)
            server->setReturnMessage(text);
    };
    try {
        if (firstLine == L"[Session]") {
            answer(handleSessionPacket(packet, event.port));
        } else if (firstLine == L"RnaSeq") {
            answer("");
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

std::string PacketRouter::handleSessionPacket(const std::wstring& packet, int)
{
    const DeroraraduvLoadPacketReader reader(packet);
    // The items are decoded first, so a damaged list is reported whatever the command.
    reader.selectedItems();
    // Choosing, creating and deleting sessions needs the session launcher and delete dialogs, which
    // this build does not have: the request is declined.
    throw std::runtime_error("the session dialogs are not available");
}

int ConfirmCloseMessageBox::exec()
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    const int result = QMessageBox::exec();
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    return result;
}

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
