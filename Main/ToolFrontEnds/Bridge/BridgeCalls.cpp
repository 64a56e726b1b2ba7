// The bridge-call check and the wrappers of the contig exports.
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include "BridgeGateWay/Exports.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"

void BeginBridgeCall() {}

void CheckBridgeCall()
{
    ThrowBridgeFailures();
}

void ThrowBridgeFailures()
{
    // A session failure wins; the operation code then stays in the library, unread, until a check
    // finds the session sound.
    ThrowVxrExceptionForCode(sessionFailed());
    ThrowVxrExceptionForCode(dllOperationFailed());
}

void BridgeBeginContig(const char* name)
{
    beginContig(name ? name : "");
}

void BridgeBeginFragment(const char* name, bool forward, bool reference)
{
    beginFragment(name ? name : "", forward, reference);
}

void BridgeFragmentSetBases(const std::uint8_t* basesBegin, const std::uint8_t* basesEnd,
                            const std::uint8_t* confidencesBegin, const std::uint8_t* confidencesEnd,
                            const std::uint16_t* peaksBegin, const std::uint16_t* peaksEnd)
{
    fragmentSetBases(basesBegin, basesEnd, confidencesBegin, confidencesEnd, peaksBegin, peaksEnd);
}

void BridgeAddToContig(std::int32_t offset)
{
    addToContig(offset);
}

void BridgeEvidenceBasedEndsTrim(void (*callback)(int start, int end))
{
    evidenceBasedEndsTrim(callback);
}

void BridgeOpenExternalFile(const char* path) { openExternalFile(path ? path : ""); }
void BridgeOpenSnpReport(const char* runFolder) { openSnpReport(runFolder ? runFolder : ""); }
void BridgeOpenMethReport(const char* runFolder) { openMethReport(runFolder ? runFolder : ""); }
void BridgeOpenRnaTolerantReport(const char* runFolder) { openRnaTolerantReport(runFolder ? runFolder : ""); }

namespace {

void ShowViewerFailure(const VXRException& failure) { ShowMessageAlertString(failure.exceptionMessage()); }

} // namespace

void ViewRunInMaqview(const char* runFolder)
{
    try {
        BeginBridgeCall();
        viewInMaqview(runFolder ? runFolder : "");
        CheckBridgeCall();
    } catch (const VXRException& failure) {
        ShowViewerFailure(failure);
    }
}

void ViewRunInTablet(const char* runFolder)
{
    try {
        BeginBridgeCall();
        viewInTablet(runFolder ? runFolder : "");
        CheckBridgeCall();
    } catch (const VXRException& failure) {
        ShowViewerFailure(failure);
    }
}
