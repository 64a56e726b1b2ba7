#include "UI/Cluster/BridgeEvents.h"

#include "Model/Contig.h"
#include "UI/Cluster/BridgedApplicationCluster.h"

ContigInsertBridgeEvent::ContigInsertBridgeEvent() = default;

ContigInsertBridgeEvent::ContigInsertBridgeEvent(std::unique_ptr<HXModel::Contig>& contig)
    : contig(std::move(contig))
{
}

ContigInsertBridgeEvent::~ContigInsertBridgeEvent() = default;

void ContigInsertBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.insertContig(std::move(contig));
}

void OpenAmbiguityHelperBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.showAmbiguityHelper();
}

void ExitServerBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.exitServer();
}

void ExternalDataBrowserBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.browseExternalData(path);
}

void ExternalDataBrowserAsCompanionBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.browseExternalDataAsCompanion(path, delayMilliseconds);
}

void ArrivalGateExceptionBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.arrivalGateFailed(message);
}

void AdvancedOptionsEditorBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    switch (static_cast<std::uint32_t>(serviceType)) {
    case 0: cluster.openBwaMemAdvancedOptionsEditor(); break;
    case 1: cluster.openCuffdiffAdvancedOptionsEditor(); break;
    case 2: cluster.openCufflinksAdvancedOptionsEditor(); break;
    case 3: cluster.openCuffquantAdvancedOptionsEditor(); break;
    case 4: cluster.openCuffnormAdvancedOptionsEditor(); break;
    case 5: cluster.openGsnapAdvancedOptionsEditor(); break;
    case 6: cluster.openVelvetAdvancedOptionsEditor(); break;
    default: break;
    }
}

void FastQcResultsViewerBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    // The report choice for large selections comes with the report selection dialog; until then
    // the cluster's cap on viewers per request keeps a large list from flooding the screen.
    cluster.openFastQcResultsViewers(resultsPaths);
}
