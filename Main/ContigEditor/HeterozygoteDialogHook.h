// How the contig editor asks for the heterozygote settings before it calls secondary peaks: the
// dialog lives with the chromatogram displays above this library, which install it when they are
// set up. Without one the editor offers no Call Secondary Peaks (command 11405 stays off).
#pragma once

#include "Platform/UI/Windows.h"

#include <functional>

struct HeterozygoteAnswer {
    short threshold = 0;             // a second peak at least this percentage of the highest
    bool selectedBasesOnly = false;  // box 6: only each read's selected bases
    bool referenceSequencesToo = false; // box 11: reference sequences are called again too
};

// Runs the dialog modally over `parent`, told whether a reference sequence with original trace
// data is among the reads (box 11 is offered only then); true with the answer on OK. A failure
// of the dialog itself is a std::exception for the caller to report.
using HeterozygoteDialogRunner = std::function<bool(WindowPtr parent, bool referenceOffered, HeterozygoteAnswer& answer)>;

// An empty runner removes it; answers the one installed before.
HeterozygoteDialogRunner InstallHeterozygoteDialogRunner(HeterozygoteDialogRunner runner);
const HeterozygoteDialogRunner& TheHeterozygoteDialogRunner();
