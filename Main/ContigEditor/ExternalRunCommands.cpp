// The run commands of the windows that show one item.
#include "Main/ContigEditor/ExternalRunCommands.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CBartender.h"
#include "Main/Reports/ExternalReports.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"

// Ties the commands on an outside tool's run to the one item a window shows. The item's external
// data key decides what the menu offers, and the same key is tested again before a command is
// carried out.
bool IsExternalRunCommand(long command)
{
    switch (command) {
    case cmdOpenRunFolder:
    case cmdViewInMaqview:
    case cmdViewInTablet:
    case cmdMaqSnpReport:
    case cmdGsnapSnpReport:
    case cmdMethylationReport:
    case cmdRnaTolerantReport:
    case cmdCallVariants: return true;
    default: return false;
    }
}

void EnableExternalRunCommands(const CPersistentAlignment* item)
{
    if (item && gBartender)
        UpdateExternalReportMenu(*gBartender, item->GetExternalDataKey());
}

void DoExternalRunCommand(const CPersistentAlignment* item, long command)
{
    // Leaves before the link is started, so a call with no item, another command or an invalid key
    // neither waits for it nor shows an alert.
    if (!item || !IsExternalRunCommand(command) || !item->GetExternalDataKey().isValid())
        return;
    try {
        BridgeStartIfNotStarted();
    } catch (const VXRException& failure) {
        ShowMessageAlertString(failure.exceptionMessage());
        return;
    }
    OpenExternalReport(ExternalReportInfo(item, GetProductSupportFolder()), command);
}
