// ColumnAgreement: whether the rated bases of one contig column agree, and whether that agreement
// is seen on both strands. Fed one record a column: code, confidence and direction (0 forward,
// 1 reverse). Gap and graded codes are not counted, nor bases at or below the low-confidence
// threshold (or unrated, 255) unless they were edited.
#pragma once

#include <cstdint>

struct ColumnRecord {
    std::uint8_t code = 0;
    std::uint8_t confidence = 0;
    std::int32_t direction = 0;
};

class ColumnAgreement {
public:
    explicit ColumnAgreement(std::uint8_t lowConfidenceThreshold) : fThreshold(lowConfidenceThreshold) {}
    // False once the column is settled (the same base on both strands, no disagreement): the
    // caller may stop feeding it.
    bool Add(const ColumnRecord& record);
    bool Disagrees() const { return fDisagreement; }
    bool ForwardSeen() const { return fForwardSeen; }
    bool ReverseSeen() const { return fReverseSeen; }
    bool Confirmed() const { return !fDisagreement && fForwardSeen && fReverseSeen; }

private:
    std::uint8_t fThreshold;
    bool fPending = true;
    ColumnRecord fReference;
    bool fDisagreement = false;
    bool fForwardSeen = false;
    bool fReverseSeen = false;
};
