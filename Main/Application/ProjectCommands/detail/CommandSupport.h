// What the project window's commands share: the alerts they show over the project window, the
// current item view, and the resource numbers of their alerts and dialogs.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/UI/Dialogs.h"

#include <string>

class CFinderView;
class CProjectGelsDoc;

namespace ProjectWindowCommands::CommandSupport {

constexpr SInt16 kRemoveAlert = 2001;              // ^0 the composed question; item 1 removes
constexpr SInt16 kDuplicateLeavesOutAlert = 2070;  // refrigerators expanded or contigs left out
constexpr SInt16 kDuplicateExperimentalAlert = 2075; // 1 copy with experimental data, 2 cancel, 3 without
constexpr SInt16 kNothingToRemoveAlert = 2121;
constexpr SInt16 kTooFewItemsAlert = 2123;
constexpr SInt16 kTooManyForManualAlert = 2120;
constexpr SInt16 kNoContigAlert = 2550;
constexpr SInt16 kDissolveDialog = 2032;
constexpr SInt16 kNoFragmentsAlert = 1437;
constexpr SInt16 kContigsLeftOutAlert = 1430;
constexpr SInt16 kSeveralRefrigeratorsAlert = 1435;
constexpr SInt16 kNoReferenceAlert = 1136;
constexpr SInt16 kContigsDroppedAlert = 1410;
constexpr SInt16 kJoinDialog = 3110;
constexpr SInt16 kVectorContigsLeftOutAlert = 2135;
constexpr SInt16 kNoVectorFoundAlert = 2610;
constexpr SInt16 kReferenceTrimDialog = 1400; // message from string 3 of list 1700, a check box, OK, Cancel

WindowPtr ProjectWindowPtr(CProjectGelsDoc& document);
CFinderView* CurrentView(CProjectGelsDoc& document);
// The alert moved over the project window (position code 2) with the arrow cursor; its answer.
DialogItemIndex PlacedAlert(CProjectGelsDoc& document, SInt16 alertId, const std::string& parameter = std::string());
// The alert centred on the main screen; its answer.
DialogItemIndex CentredAlert(SInt16 alertId);
// The shared multi-trace window hides and lets go of its reads before a command changes them.
void CloseMultiTraceWindow();

} // namespace ProjectWindowCommands::CommandSupport
