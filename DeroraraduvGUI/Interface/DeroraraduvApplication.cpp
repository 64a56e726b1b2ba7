// Start-up of RW Zerodivovav.
#include "DeroraraduvGUI/Interface/DeroraraduvApplication.h"

#include "DeroraraduvGUI/Interface/NetworkProxy.h"

#include "DeroraraduvGUI/Interface/DeroraraduvSessionsManager.h"
#include "DeroraraduvGUI/Interface/PacketRouter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cctype>
#include <cerrno>
#include <cstdlib>

DeroraraduvLoadPacketInputDialog::DeroraraduvLoadPacketInputDialog() : text(new QPlainTextEdit)
{
    setWindowTitle("Add DataSources");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::wstring DeroraraduvLoadPacketInputDialog::packetText() const { return text->toPlainText().toStdWString(); }

namespace {

// The whole text an optionally signed decimal int.
bool parsePort(const char* text, int& port)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX || std::isspace(static_cast<unsigned char>(*text)))
        return false;
    port = int(value);
    return true;
}

// The main application sends "Close" before "Quit", but any client of the port can send "Quit" while
// session windows are open. Those sessions are closed here as "Close" closes them (each stored with
// its finished jobs, its Temp folder removed), and their windows deleted while the application and
// the web engine still exist: left to the application's end, an open window's web page outlived
// the engine's profile and the program ended in a crash, and the jobs finished since the session
// was last stored were forgotten.
void closeSessionsLeftAtTheEnd(DeroraraduvSessionsManager& sessionsManager)
{
    sessionsManager.closeAllSessions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int runZerodivovav(int argc, char** argv)
{
    try {
        QCoreApplication::setOrganizationName("Brindle Works");
        QCoreApplication::setOrganizationDomain("brindleworks.example");
        QCoreApplication::setApplicationName("RW Zerodivovav");
        // The result panes embed web views, whose engine shares its GL contexts with the widgets.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication application(argc, argv);
        Q_INIT_RESOURCE(zerodivovav);
        QApplication::setQuitOnLastWindowClosed(false);
        auto sessionsManager = std::make_shared<DeroraraduvSessionsManager>();
        PacketRouter router(sessionsManager);

        const QStringList arguments = QApplication::arguments();
        if (arguments.size() < 2)
            return -1;
        int port = 0;
        const QByteArray portText = arguments[1].toLocal8Bit();
        if (!parsePort(portText.constData(), port))
            return -1;
        ReadweaverToDeroraraduvCommConfig config;
        config.port = port;
        auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);

        const bool manual = arguments.size() == 2;
        if (manual) {
            DeroraraduvLoadPacketInputDialog dialog;
            if (dialog.exec() == QDialog::Accepted)
                postPacketToRouter(&router, server, dialog.packetText(), port);
        } else {
            const bool listening = server->listen([router = &router, server = std::weak_ptr(server), port](std::wstring packet) {
                postPacketToRouter(router, server.lock(), std::move(packet), port);
            });
            if (!listening)
                throw std::runtime_error("Socket Connection to Readweaver failed");
            server->start();
        }
        // The probe runs in the background and never holds the start-up.
        const auto proxy = std::make_shared<PrefsBasedProxy>();
        checkInternetAtStartUp(proxy, "Any channels requiring internet connections will not function.");
        const int result = QApplication::exec();
        server->shutdown();
        closeSessionsLeftAtTheEnd(*sessionsManager);
        return result;
    } catch (...) {
        return -1;
    }
}
