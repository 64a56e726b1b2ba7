// Primer pairs and primer search regions as hit ranges.
//
// A found pair has its reverse primer on the minus strand, its positions given from its 5' end: the
// reverse start is the larger number (forward 100..119, reverse 300..281). A search range holds two
// regions in plus-strand order, so there the reverse start is the smaller number. Storing 0 in a
// position clears it: position 0 is never held.
#pragma once

#include "DeroraraduvGUI/Sessions/AnalysisHitRange.h"

#include <cstdint>
#include <optional>
#include <string>

struct PrimerStats {
    std::optional<std::int32_t> start;
    std::optional<std::int32_t> end;
    std::string sequence;
    std::string meltingTemperature;
    std::string gcPercent;
    double selfComplementarity = 0.0;
    double selfComplementarity3 = 0.0;
};

class PrimerPairRange : public AnalysisHitRange {
public:
    PrimerPairRange() = default;

    std::optional<std::int32_t> forwardStart() const { return forward.start; }
    std::optional<std::int32_t> forwardEnd() const { return forward.end; }
    std::optional<std::int32_t> reverseStart() const { return reverse.start; }
    std::optional<std::int32_t> reverseEnd() const { return reverse.end; }
    void setForwardStart(int position) { forward.start = held(position); }
    void setForwardEnd(int position) { forward.end = held(position); }
    void setReverseStart(int position) { reverse.start = held(position); }
    void setReverseEnd(int position) { reverse.end = held(position); }
    void clearPositions();
    void setForwardPrimer(const PrimerStats& stats) { forward = stats; }
    void setReversePrimer(const PrimerStats& stats) { reverse = stats; }
    const PrimerStats& forwardPrimer() const { return forward; }
    const PrimerStats& reversePrimer() const { return reverse; }
    void setNumber(int value) { pairNumber = value; }

    // Every two set positions in the order forward start < forward end < reverse positions, and the
    // reverse pair in its own order (reverseOrderValid).
    bool positionsConsistent() const;

    bool isValid() const override;
    bool hasExtent() const override { return isValid(); }
    int start() const override { return forward.start.value_or(0); }
    int end() const override { return reverse.start.value_or(0); }
    std::string label() const override { return {}; }
    std::string htmlDescription() const override;
    int number() const override { return pairNumber; }
    std::string accession() const override { return {}; }
    virtual bool reverseOrderValid() const;

private:
    static std::optional<std::int32_t> held(int position)
    {
        return position == 0 ? std::nullopt : std::optional<std::int32_t>(position);
    }

    int pairNumber = 0;
    PrimerStats forward;
    PrimerStats reverse;
};

class PrimerSearchRange : public PrimerPairRange {
public:
    bool reverseOrderValid() const override;
};
