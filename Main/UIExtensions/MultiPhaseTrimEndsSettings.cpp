/*
 * Fills the trimming records with their defaults and supplies a case-blind name comparison; the
 * two parts share no state.
 */
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"

#include <cctype>
#include <cstring>

void InitTrimEndsPhase(TrimEndsPhase* phase)
{
    // Clears the pad bytes too, so records with equal settings are equal byte for byte. Fields not
    // set below, such as removePrimerBlobs and maximumLength, stay 0.
    std::memset(phase, 0, sizeof *phase);
    phase->enabled = 1;
    phase->primerBlobBasesOffScale = 3;
    phase->fivePrimeByAmbiguities = 1;
    phase->fivePrimeAmbiguityBases = 25;
    phase->fivePrimeAmbiguityLimit = 3;
    phase->fivePrimeByConfidence = 1;
    phase->fivePrimeConfidenceBases = 25;
    phase->fivePrimeConfidenceLimit = 3;
    phase->fivePrimeConfidence = 25;
    phase->threePrimePeaksBeyondFirst = 20;
    phase->threePrimePeakPercent = 25;
    phase->threePrimeAfterFivePrimeTrim = 1;
    phase->threePrimeStartAfterTrim = 100;
    phase->threePrimeWindowBases = 25;
    phase->threePrimeWindowAmbiguities = 3;
    phase->threePrimeByAmbiguities = 1;
    phase->threePrimeAmbiguityBases = 25;
    phase->threePrimeAmbiguityLimit = 3;
    phase->threePrimeByConfidence = 1;
    phase->threePrimeConfidenceBases = 25;
    phase->threePrimeConfidenceLimit = 3;
    phase->threePrimeConfidence = 25;
    phase->removeEndAmbiguities = 1;
}

void InitMultiPhaseTrimEndsSettings(MultiPhaseTrimEndsSettings* settings)
{
    for (TrimEndsPhase& phase : settings->phases)
        InitTrimEndsPhase(&phase);
    // Index 0 is phase 1 and keeps its flags; the others lose only flags, so fivePrimeConfidence,
    // for one, stays 25.
    for (int k = 1; k < 5; ++k) {
        TrimEndsPhase& phase = settings->phases[k];
        phase.enabled = phase.removePrimerBlobs = phase.fivePrimeByAmbiguities = phase.fivePrimeByConfidence = 0;
        phase.fivePrimeKeepAtLeast = phase.threePrimeAfterPeaks = phase.threePrimeAfterFivePrimeTrim = 0;
        phase.threePrimeByAmbiguities = phase.threePrimeByConfidence = phase.limitLength = 0;
        phase.removeEndAmbiguities = 0;
    }
}

bool NameLess(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Without the cast, a char above 127 could be negative, which tolower does not accept.
        const int x = std::tolower(static_cast<unsigned char>(*a));
        const int y = std::tolower(static_cast<unsigned char>(*b));
        // A prefix sorts first: "Eco" against "ecoRI" compares 0 with 'r' and answers true.
        if (x != y)
            return x < y;
        // Equal names answer false both ways, as a strict ordering for sorting requires.
        if (x == 0)
            return false;
    }
}
