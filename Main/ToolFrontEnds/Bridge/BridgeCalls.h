// Readweaver's one road into libVXRBridge: a thin wrapper per export it uses, and the check that
// turns the failure codes the library keeps into Readweaver's exceptions (VXRException.h). No other
// code of Readweaver names a bridge export.
//
// A caller brackets its calls: BeginBridgeCall, one or more wrappers, CheckBridgeCall. The check
// raises for a failed session (the companion link) first; only when the session is sound does it
// read, and so clear, the last operation's code. Before the link is started and after it is
// stopped the session state is 3, so every check raises NotStarted.
//
// The contig exports keep no failure codes: what they raise (the library's assertion failures,
// std::runtime_error) reaches the caller of the wrapper as it is.
#pragma once

#include <cstdint>

// Does nothing; it marks where a bridged call begins.
void BeginBridgeCall();
// Raises the exception of a pending session failure or of the last operation's failure code.
void CheckBridgeCall();
// The check itself: sessionFailed, then (only when that is 0) dllOperationFailed.
void ThrowBridgeFailures();

// Rebuilding a contig inside the library for evidence-based end trimming, in this order:
// BridgeBeginContig, per fragment BridgeBeginFragment, BridgeFragmentSetBases and
// BridgeAddToContig, then BridgeEvidenceBasedEndsTrim.
void BridgeBeginContig(const char* name);
// forward: the bases are in the sequenced strand's orientation (false for a reverse-complemented
// fragment); reference: the fragment is its contig's reference sequence.
void BridgeBeginFragment(const char* name, bool forward, bool reference);
// One byte per base (code in the low four bits, 0x10 a gap, 0x80 edited), one confidence byte per
// base (255: none), one 16-bit trace peak per base. Arrays whose count differs from the bases' are
// ignored by the library; Readweaver passes no peaks (two null pointers).
void BridgeFragmentSetBases(const std::uint8_t* basesBegin, const std::uint8_t* basesEnd,
                            const std::uint8_t* confidencesBegin, const std::uint8_t* confidencesEnd,
                            const std::uint16_t* peaksBegin, const std::uint16_t* peaksEnd);
void BridgeAddToContig(std::int32_t offset);
// Trims the rebuilt contig; the callback runs on the calling thread before this returns, once per
// fragment in the order sent, with the kept interval [start, end) in the fragment's indices.
void BridgeEvidenceBasedEndsTrim(void (*callback)(int start, int end));

// The viewers, reports and openers of a tool's run folder; failures are kept as operation codes
// for CheckBridgeCall.
void BridgeOpenExternalFile(const char* path);
void BridgeOpenSnpReport(const char* runFolder);
void BridgeOpenMethReport(const char* runFolder);
void BridgeOpenRnaTolerantReport(const char* runFolder);
// Each brackets its own call and shows a bridge failure's message in an alert.
void ViewRunInMaqview(const char* runFolder);
void ViewRunInTablet(const char* runFolder);
