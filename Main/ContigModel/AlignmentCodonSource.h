// A project item as the codon containers read it. The container keeps the returned source for its
// whole life, and the source holds a counted reference to the item, so the item outlives every
// other holder while its codons are in use.
#pragma once

#include "Main/Translation/Codons.h"

class CPersistentAlignment;

enum class AlignmentCodes {
    // The stored bases with the item's pads, over its stored length (the summary view's rows).
    Padded,
    // The item's bases over its length; none when the stored bases and the length disagree.
    Trimmed,
};

// The item's own pairs are the whole item, 0 to its length - 1.
CodonSourceRef AlignmentCodonSource(CPersistentAlignment& item, AlignmentCodes reading = AlignmentCodes::Padded);
