// Enabling and carrying out the outside-tool report commands.
#include "Main/Reports/ExternalReports.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CBartender.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/SystemControl.h"

#include <stdexcept>

namespace {

// Offers and carries out the menu commands for an item that came from an outside tool's run.
// ExternalReportInfo turns the item's key into a run folder, UpdateExternalReportMenu chooses
// commands by the key's package, and OpenExternalReport sends the chosen command to the bridge or
// to an installed callback. That callback lives in the static here, shared by
// SetExternalVariantCalling and OpenExternalReport; it is created on first use, so it can be set
// at any point during start-up.
std::function<void()>& VariantCalling()
{
    static std::function<void()> command;
    return command;
}

} // namespace

ExternalReportInfo::ExternalReportInfo(const CPersistentAlignment* item, const Path& base)
    : key(item ? item->GetExternalDataKey() : ExternalDataKey()), baseFolder(base)
{
    if (!key.isValid())
        return;
    try {
        // When this throws, runFolder keeps its default value. Resetting the key as well makes
        // later validity checks treat the item like one without a key.
        runFolder = JoinPathWithPair(baseFolder, key);
    } catch (const std::invalid_argument&) {
        // A key that names a folder outside the base folder is no run of ours.
        key = ExternalDataKey();
    }
}

void UpdateExternalReportMenu(CBartender& menuBar, const ExternalDataKey& key)
{
    if (!key.isValid())
        return;
    // Comes before the package tests, so a valid key with an unknown package still gets this one
    // command. The package names are compared exactly, including case.
    menuBar.EnableCommand(cmdOpenRunFolder);
    const std::string package = key.location();
    if (package == "GSNAP") {
        for (long command : {cmdViewInTablet, cmdGsnapSnpReport, cmdMethylationReport, cmdRnaTolerantReport, cmdCallVariants})
            menuBar.EnableCommand(command);
    } else if (package == "BWA") {
        menuBar.EnableCommand(cmdViewInTablet);
        menuBar.EnableCommand(cmdCallVariants);
    } else if (package == "Maq") {
        for (long command : {cmdViewInTablet, cmdViewInMaqview, cmdMaqSnpReport})
            menuBar.EnableCommand(command);
    } else if (package == "Velvet") {
        menuBar.EnableCommand(cmdViewInTablet);
    }
}

void OpenExternalReport(const ExternalReportInfo& info, long command)
{
    if (!info.key.isValid())
        return;
    const std::string runFolder = info.runFolder.utf8();
    try {
        switch (command) {
        case cmdOpenRunFolder:
            // Each direct Bridge call in this switch sits between BeginBridgeCall and
            // CheckBridgeCall; a new one needs the same order. The two ViewRunIn functions are
            // called without the pair.
            BeginBridgeCall();
            BridgeOpenExternalFile(runFolder);
            CheckBridgeCall();
            break;
        case cmdViewInMaqview:
            ViewRunInMaqview(runFolder.c_str());
            break;
        case cmdViewInTablet:
            ViewRunInTablet(runFolder.c_str());
            break;
        case cmdMaqSnpReport:
        case cmdGsnapSnpReport:
            BeginBridgeCall();
            // Both SNP commands arrive here and only the folder is passed on, so the command
            // itself does not tell the bridge which tool made the run.
            BridgeOpenSnpReport(runFolder);
            CheckBridgeCall();
            break;
        case cmdMethylationReport:
            BeginBridgeCall();
            BridgeOpenMethReport(runFolder);
            CheckBridgeCall();
            break;
        case cmdRnaTolerantReport:
            BeginBridgeCall();
            BridgeOpenRnaTolerantReport(runFolder);
            CheckBridgeCall();
            break;
        case cmdCallVariants:
            // Calling an empty std::function throws std::bad_function_call, which the handler
            // below does not catch. Without an installed callback the command does nothing.
            if (VariantCalling())
                VariantCalling()();
            break;
        default:
            break;
        }
    } catch (const VXRException& failure) {
        ShowBridgeFailureAlert(failure);
    }
}

void SetExternalVariantCalling(std::function<void()> command) { VariantCalling() = std::move(command); }

bool IsCpu64BitCapable()
{
    std::int32_t value = 0;
    std::size_t size = sizeof value;
    // The size goes in as the room available and comes back as the bytes written. The value is
    // looked at only after the call has returned 0, its sign of success.
    return sysctlbyname("hw.cpu64bit_capable", &value, &size, nullptr, 0) == 0 && value == 1;
}
