/*
 * Turns the first argument into the address that the base constructor's cluster factory is bound
 * to, and keeps its text for the About box.
 */
#include "UI/Application/app/ServerApplication.h"

#include "BridgeGateWay/PortInterval.h"
#include "UI/Cluster/ServerCluster.h"

#include <boost/bind/bind.hpp>

namespace {

ReadweaverApplication::ClusterFactory serverClusterFactory(char** argv)
{
    // Evaluated as a base constructor argument, so a throw comes before QApplication exists.
    const AddressAndPort address = AddressAndPortArg(argv[1]).addressAndPort();
    using namespace boost::placeholders;
    return boost::bind(&makeServerCluster, address, _1, _2);
}

} // namespace

ServerApplication::ServerApplication(int& argc, char** argv)
    : ReadweaverApplication(argc, argv, serverClusterFactory(argv))
    , addressText(AddressAndPortArg(argv[1]).addressAndPort().string())
{
}

QString ServerApplication::aboutText() const
{
    return ReadweaverApplication::aboutText() + "Port #: " + QString::fromLatin1(addressText.c_str());
}
