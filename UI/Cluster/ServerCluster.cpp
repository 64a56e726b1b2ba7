/*
 * Runs the arrival gate on its own thread and passes each event it makes through Qt's event queue,
 * so the cluster handles them on its own thread, in the order posted.
 */
#include "UI/Cluster/ServerCluster.h"

#include "UI/Cluster/ArrivalGate.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

ServerCluster::ServerCluster(AddressAndPort address, RwQActions& actions, PathSettings& pathSettings)
    : BridgedApplicationCluster(actions, pathSettings)
    , arrivalGateLink(std::make_shared<ArrivalGateLink>(
          [this](QEvent* event) { QCoreApplication::postEvent(this, event, Qt::NormalEventPriority); }))
    , arrivalGateThread(runArrivalGate, std::move(address), arrivalGateLink)
{
}

ServerCluster::~ServerCluster()
{
    // Stopping must come before the join, which would otherwise wait on a gate still blocked in a
    // read.
    arrivalGateLink->stop();
    if (arrivalGateThread.joinable())
        arrivalGateThread.join();
}

boost::shared_ptr<ApplicationCluster> makeServerCluster(const AddressAndPort& address, RwQActions& actions,
                                                        PathSettings& pathSettings)
{
    return boost::make_shared<ServerCluster>(address, actions, pathSettings);
}
