/*
 * Turns each bridge event into a call on the bridged cluster, which runs dispatch from its own
 * event handler. The simple kinds pass their fields straight on. Two decide first: the options
 * event picks an editor by number and may open none, and the results event may ask the user to
 * choose and then calls nothing if the choice is dropped.
 */
#include "UI/Cluster/BridgeEvents.h"

#include "Model/Contig.h"
#include "UI/Cluster/BridgedApplicationCluster.h"
#include "UI/Services/ReportSelectionDialog.h"

#include <boost/filesystem/path.hpp>

// Defined here, as is the destructor, because unique_ptr needs the complete Contig to delete it
// and the header only declares that class.
ContigInsertBridgeEvent::ContigInsertBridgeEvent() = default;

ContigInsertBridgeEvent::ContigInsertBridgeEvent(std::unique_ptr<HXModel::Contig>& contig)
    : contig(std::move(contig))
{
}

ContigInsertBridgeEvent::~ContigInsertBridgeEvent() = default;

void ContigInsertBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    // A unique_ptr cannot be copied, so the contig is offered for moving; do not count on the
    // event still holding it afterwards.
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

void RefusedItemBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.refuseDamagedItem(name);
}

void ArrivalGateExceptionBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    cluster.arrivalGateFailed(message);
}

void AdvancedOptionsEditorBridgeEvent::dispatch(BridgedApplicationCluster& cluster)
{
    // A negative number wraps to a large one, -1 to 4294967295, and falls to default just as 7
    // does.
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
    // With the flag set, four paths open at once and five bring up the dialog; without it, any
    // number opens directly.
    if (verifyLargeSelection && resultsPaths.size() >= 5) {
        QStringList reports;
        for (const std::string& path : resultsPaths)
            reports << QString::fromStdString(boost::filesystem::path(path).string());
        ReportSelectionDialog dialog(reports, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QStringList chosen = dialog.selectedReports();
        // Accepting the dialog with nothing selected opens nothing, like cancelling it.
        if (chosen.isEmpty())
            return;
        std::vector<std::string> selected;
        for (const QString& report : chosen)
            selected.push_back(report.toStdString());
        cluster.openFastQcResultsViewers(selected);
        return;
    }
    cluster.openFastQcResultsViewers(resultsPaths);
}
