// The assembly parameters' manager lives with the preferences, whose table converts between a
// manager and the stored values; what needs the project object stays here.
#pragma once

#include "Main/Preferences/AssemblyPreferenceValues.h"
#include "Main/Preferences/CParameterMgr.h"

class CProject;

// The batch revert criteria of a project, kept in its parameter set: the defaults (both ends, 10
// bases) for a key it never stored; a project without a set reads the defaults and stores nothing.
BatchRevertEndsSettings GetBatchRevertEndsSettings(const CProject& project);
void SetBatchRevertEndsSettings(const BatchRevertEndsSettings& settings, CProject& project);
