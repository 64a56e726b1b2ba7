// The companion's one application cluster: a bridged cluster that owns the arrival gate feeding
// it. The gate starts as the constructor's last step; the destructor stops it (nothing is posted
// to this cluster any more, a blocked read is woken by shutting the socket) and joins its thread.
#pragma once

#include "BridgeGateWay/PortInterval.h"
#include "UI/Cluster/BridgedApplicationCluster.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <thread>

class ArrivalGateLink;

class ServerCluster : public BridgedApplicationCluster {
public:
    ServerCluster(AddressAndPort address, RwQActions& actions, PathSettings& pathSettings);
    ~ServerCluster() override;

private:
    std::shared_ptr<ArrivalGateLink> arrivalGateLink;
    std::thread arrivalGateThread;
};

// The application object's cluster factory, with the parsed address bound as first argument.
boost::shared_ptr<ApplicationCluster> makeServerCluster(const AddressAndPort& address, RwQActions& actions,
                                                        PathSettings& pathSettings);
