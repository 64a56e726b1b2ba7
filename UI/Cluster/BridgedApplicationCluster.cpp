#include "UI/Cluster/BridgedApplicationCluster.h"

#include "UI/Cluster/BridgeEvents.h"

#include <QCoreApplication>

bool BridgedApplicationCluster::event(QEvent* event)
{
    if (event->type() != BridgeEventType)
        return QObject::event(event);
    static_cast<BridgeEvent*>(event)->dispatch(*this);
    return true;
}

void BridgedApplicationCluster::projectsClosed()
{
}

void BridgedApplicationCluster::exitServer()
{
    qCInfo(corvantCluster, "exitServer");
    settleModifiedProjectsOnExit(exitQuestionWait);
    QCoreApplication::exit(0);
}

void BridgedApplicationCluster::arrivalGateFailed(const std::string& message)
{
    qCDebug(corvantCluster, "arrival gate failed: %s", message.c_str());
    exitServer();
}
