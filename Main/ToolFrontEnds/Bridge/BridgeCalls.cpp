// The bridge-call check and the wrappers of the contig exports.
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include "BridgeGateWay/Exports.h"
#include "Main/ToolFrontEnds/VXRException.h"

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

bool BridgeIsDeroraraduvRunning()
{
    return isDeroraraduvRunning();
}

void BridgeSetDontRestartDeroraraduv()
{
    setDontRestartDeroraraduv();
}

void BridgeSetRestartDeroraraduv()
{
    setRestartDeroraraduv();
}

std::int32_t BridgeFindAvailableDeroraraduvPort()
{
    return findAvailableDeroraraduvPort();
}

void BridgeStartDeroraraduv(std::int32_t port)
{
    startDeroraraduv(port);
}

std::string BridgeSendToDeroraraduvWithResponse(const std::string& packet, std::int32_t port)
{
    return sendToDeroraraduvWithResponse(packet.c_str(), port);
}

void BridgeQuitDeroraraduv(const std::string& packet, std::int32_t port)
{
    quitDeroraraduv(packet.c_str(), port);
}
