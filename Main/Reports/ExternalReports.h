// The commands on items an outside tool made (a GSNAP, BWA, Maq or Velvet run): open the run
// folder, view the run in Maqview or Tablet, open the SNP, methylation or RNA-tolerant report the
// tool wrote, or call variants on the run. The contig, molecule and project windows enable them
// for their current item and pass every command they do not handle to OpenExternalReport.
//
// An item without an external data key, or with a key that has an empty part, enables nothing and
// makes every command a no-op. A bridge failure ends in an alert with the exception's own message
// (for example that a GSNAP run has no methylation report); the command then ends normally.
//
// The variant-calling command (100364) belongs to the project window's document, which lives
// above this library: the application installs it with SetExternalVariantCalling.
#pragma once

#include "Main/ToolFrontEnds/ExternalDataKey.h"
#include "Main/UIExtensions/Path.h"

#include <functional>
#include <string>

class CBartender;
class CPersistentAlignment;

inline constexpr long cmdOpenRunFolder = 2022;
inline constexpr long cmdViewInMaqview = 11168;
inline constexpr long cmdViewInTablet = 11169;
inline constexpr long cmdMaqSnpReport = 11184;
inline constexpr long cmdGsnapSnpReport = 11186;
inline constexpr long cmdMethylationReport = 11190;
inline constexpr long cmdRnaTolerantReport = 11195;
inline constexpr long cmdCallVariants = 100364;

struct ExternalReportInfo {
    // The item's key, or two empty strings without an item; runFolder is empty when the key is not
    // valid (a key from a project file that would point outside the base folder counts as not valid).
    ExternalReportInfo(const CPersistentAlignment* item, const Path& baseFolder);

    ExternalDataKey key;
    Path runFolder;
    Path baseFolder;
};

// Enables the commands the key's package offers (never disables anything).
void UpdateExternalReportMenu(CBartender& menuBar, const ExternalDataKey& key);
// Carries out one command; unrelated commands pass through without effect. Exceptions other than
// the bridge's reach the caller.
void OpenExternalReport(const ExternalReportInfo& info, long command);

void SetExternalVariantCalling(std::function<void()> command);

// True when the processor can run 64-bit programs (the system control value
// "hw.cpu64bit_capable" is 1); false when the value cannot be read.
bool IsCpu64BitCapable();
