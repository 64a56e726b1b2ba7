// The texts of the contig editor's questions before it takes a contig apart, as the user reads
// them (the review clause only while a review of the contig is open).
#pragma once

#include <cstdint>
#include <string>

// Dialog 2032, before a dissolve.
std::string DissolveContigQuestion(bool reviewing);
// Dialog 2030, before `count` of the contig's `children` fragments leave it; the dissolve clause
// when at most one fragment would stay.
std::string RemoveFragmentsQuestion(std::int32_t count, std::int32_t children, bool reviewing);
// Alert 2124, when the fragments left would not hang together (at most 255 characters).
std::string ContigHoleWarning(bool reviewing);
