// Filling the report's chromatogram windows from a read: 321 trace samples around one base, the
// read's bases and the original calls whose trace positions fall in that window.
#pragma once

#include "Main/Variance/CDifference.h"
#include "Main/Variance/ChromatogramArchive/ChromatogramArchive.h"

#include <vector>

// Appends at most one record for base `baseIndex` (a kept base) of the read: none for a base
// outside the read, for the difference's reference item, or for a read without a chromatogram.
void MakeChromatogramRecord(CPersistentAlignment& read, std::int32_t baseIndex, const CDifference* difference,
                            std::vector<HXModel::ChromatogramRecord>& records);
