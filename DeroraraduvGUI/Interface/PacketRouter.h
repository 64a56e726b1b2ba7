// The packet router: every packet the server receives (on its I/O thread) is posted as a
// DeroraraduvPacketEvent to the one router, which acts on the GUI thread by the packet's first line:
//   "[Session]"  an INI load packet (DeroraraduvLoadPacket.h)
//   "RnaSeq"     the empty answer, then the RNA-Seq chart window on the file named by line 2
//   "OkToClose"  "ContinueClose", or "Cancel" when the user keeps running searches
//   "Close"      every window closed, then "WindowsClosed"
//   "Quit"       no answer; the event loop ends
//   other text   the empty answer, so the client is never left waiting
// A "[Session]" packet asks, through the session launcher, where its items go (a new or an existing
// session) and opens that session's window, or, with the delete command, which sessions to delete.
// Errors while a packet is handled are shown in an information box and answered "Failed"; the box
// does not hold the answer back. A malformed INI text has its own message, apart from an item list
// that cannot be decoded ("An unknown error occurred ...") and too little memory (the resources one).
// While the sessions manager waits for searches to stop, arriving packets are held and dispatched
// when the wait is over, never inside it.
#pragma once

#include "DeroraraduvGUI/Interface/DeroraraduvSessionsManager.h"
#include "DeroraraduvGUI/Interface/SessionLauncherDialog.h"
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include <QEvent>
#include <QMessageBox>
#include <QObject>

#include <memory>
#include <string>

constexpr QEvent::Type DeroraraduvPacketEventType = QEvent::Type(65533);

class DeroraraduvPacketEvent : public QEvent {
public:
    DeroraraduvPacketEvent(std::shared_ptr<ReadweaverToDeroraraduvCommServer> server, std::wstring packet, int port)
        : QEvent(DeroraraduvPacketEventType), server(std::move(server)), packet(std::move(packet)), port(port)
    {
    }
    std::shared_ptr<ReadweaverToDeroraraduvCommServer> server;
    std::wstring packet;
    int port;
};

class PacketRouter : public QObject {
    Q_OBJECT
public:
    explicit PacketRouter(std::shared_ptr<DeroraraduvSessionsManager> sessionsManager);

    bool event(QEvent* event) override;
    // Takes the packet text out of the event (the event is not used afterwards).
    void dispatchPacket(DeroraraduvPacketEvent& event);
    // The answer to a "[Session]" packet. The text is let go once it is parsed, before any dialog.
    std::string handleSessionPacket(std::wstring packet, int port);
    // The launcher's model with the user's choice.
    std::shared_ptr<SessionLauncherDialogModel> launchSessionForPacket(const DeroraraduvLoadPacketReader& packet);
    // The packet's items as new data sources of the session; null when the user cancelled.
    SharedDataSourceVector loadPacketItemsIntoSession(
        const DeroraraduvLoadPacketReader& packet, const SessionDescriptor& descriptor, DeroraraduvSession& session);
    // False when the user cancelled the renaming of equal names.
    bool resolveDuplicateNames(DeroraraduvGroupDataSource& group);
    std::string deleteSessionsFromPacket(const DeroraraduvLoadPacketReader& packet);
public:
    // The message that names session folders whose session file carries another id.
    static QString mismatchedSessionFoldersMessage();
private:
    void openRnaSeqCharts(const std::wstring& packet);

    static const char* resourcesMessage() { return "There are not enough resources to send these sequences to RW Zerodivovav.  Please resend a smaller set."; }
    static const char* unknownErrorMessage() { return "An unknown error occurred opening Readweaver Zerodivovav."; }
    static const char* malformedPacketMessage() { return "The sequences sent to RW Zerodivovav could not be read: the packet is malformed."; }

private:
    void showInformation(const QString& title, const QString& text);

    std::shared_ptr<DeroraraduvSessionsManager> sessionsManager;
};

// Posts the packet to the router; safe on any thread. The server's packet callback.
void postPacketToRouter(PacketRouter* router, const std::shared_ptr<ReadweaverToDeroraraduvCommServer>& server,
    std::wstring packet, int port);

class ConfirmCloseMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    int exec() override;
};

class CloseDeroraraduvPacketHandler : public QObject {
public:
    explicit CloseDeroraraduvPacketHandler(std::shared_ptr<DeroraraduvSessionsManager> manager) : manager(std::move(manager)) {}
    std::string answerOkToClose();
    std::string closeAllWindows();

private:
    std::shared_ptr<DeroraraduvSessionsManager> manager;
};

