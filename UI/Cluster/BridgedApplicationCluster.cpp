/*
 * Receives the posted bridge events, lets each perform itself on this cluster, and holds the
 * server's orderly end. A failed gate takes the same way out as the exit item, through exitServer,
 * while a damaged item is only reported and the server goes on.
 */
#include "UI/Cluster/BridgedApplicationCluster.h"

#include "UI/Cluster/BridgeEvents.h"

#include "UI/HelperDialogs/MessageBox.h"

#include <QCoreApplication>
#include <QGuiApplication>

bool BridgedApplicationCluster::event(QEvent* event)
{
    if (event->type() != BridgeEventType)
        return QObject::event(event);
    // The type number is all that is checked before this cast, so whatever is posted with
    // BridgeEventType must derive from BridgeEvent.
    static_cast<BridgeEvent*>(event)->dispatch(*this);
    return true;
}

void BridgedApplicationCluster::projectsClosed()
{
}

void BridgedApplicationCluster::exitServer()
{
    qCInfo(corvantCluster, "exitServer");
    // The projects are settled before exit is called: exit ends the thread's event loops, and a
    // question box needs one to wait for its answer.
    settleModifiedProjectsOnExit(exitQuestionWait);
    QCoreApplication::exit(0);
}

void BridgedApplicationCluster::arrivalGateFailed(const std::string& message)
{
    qCDebug(corvantCluster, "arrival gate failed: %s", message.c_str());
    exitServer();
}

void BridgedApplicationCluster::refuseDamagedItem(const std::string& contigName)
{
    qCWarning(corvantCluster, "refused a damaged item: \"%s\"", contigName.c_str());
    // Off screen nobody could close the box.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const QString text = contigName.empty()
        ? tr("An item sent by Readweaver is damaged and was not used.")
        : tr("The contig \"%1\" sent by Readweaver is damaged and was not added.").arg(QString::fromUtf8(contigName.c_str()));
    HXMessageBox::notify(QMessageBox::Warning, QStringLiteral("CorvantServer"), text,
                         tr("Send it again from Readweaver; if it is refused again, its data is damaged there."), nullptr);
}
