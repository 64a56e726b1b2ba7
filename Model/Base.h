// One called, edited or consensus base of the shared model (a fixed 4-byte record) and the 4-bit
// nucleotide code it carries.
//
// A BaseCode is a set of nucleotides in its low four bits (A = 1, C = 2, G = 4, T = 8); the empty
// set is the gap. The bits byte of a Base holds the code in bits 0-3, the edited flag in bit 5 and
// the two consensus marks in bits 6 ("+") and 7 (disagreement); bit 4 carries no meaning.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <type_traits>

namespace HXModel {

class BaseCode {
public:
    constexpr BaseCode() noexcept = default;
    // Only the low four bits are kept, so any value (a whole bits byte, or the 16 that a failed
    // character lookup gives) reads as the code in them.
    constexpr BaseCode(unsigned value) noexcept : code(static_cast<std::uint8_t>(value & 0x0F)) {}

    constexpr operator std::uint8_t() const noexcept { return code; }
    constexpr std::uint8_t value() const noexcept { return code; }
    constexpr bool isGap() const noexcept { return code == 0; }

    // A gap is a subset of a gap only; any other code when all its nucleotides are in `other`.
    constexpr bool isSubset(BaseCode other) const noexcept
    {
        return code == 0 ? other.code == 0 : (code & other.code) == code;
    }
    // Two codes intersect when they share a nucleotide, or when both are gaps.
    constexpr bool hasIntersection(BaseCode other) const noexcept
    {
        return (code & other.code) != 0 || (code == 0 && other.code == 0);
    }
    // The code of the complementary strand: the four bits reversed (A<->T, C<->G, R<->Y ...).
    constexpr BaseCode complemented() const noexcept
    {
        return BaseCode(((code & 1) << 3) | ((code & 2) << 1) | ((code & 4) >> 1) | ((code & 8) >> 3));
    }
    // The IUPAC letter of the code, from "-ACMGRSVTWYHKDBN".
    char letter() const noexcept;

    constexpr bool operator==(BaseCode const&) const noexcept = default;

private:
    std::uint8_t code = 0;
};

inline constexpr BaseCode code_gap{0};
inline constexpr BaseCode code_a{1};
inline constexpr BaseCode code_c{2};
inline constexpr BaseCode code_m{3};
inline constexpr BaseCode code_g{4};
inline constexpr BaseCode code_r{5};
inline constexpr BaseCode code_s{6};
inline constexpr BaseCode code_v{7};
inline constexpr BaseCode code_t{8};
inline constexpr BaseCode code_w{9};
inline constexpr BaseCode code_y{10};
inline constexpr BaseCode code_h{11};
inline constexpr BaseCode code_k{12};
inline constexpr BaseCode code_d{13};
inline constexpr BaseCode code_b{14};
inline constexpr BaseCode code_n{15};

// Writes the single display letter.
std::ostream& operator<<(std::ostream& stream, BaseCode code);

// A code travelling with its place in a sequence.
struct IndexedBaseCode {
    BaseCode code;
    unsigned index = 0;
};

// Writes "[index, letter]".
std::ostream& operator<<(std::ostream& stream, IndexedBaseCode const& indexed);

class Base {
public:
    static constexpr std::uint8_t NoConfidence = 255;
    static constexpr std::uint8_t CodeMask = 0x0F;
    static constexpr std::uint8_t UnusedBit = 0x10;
    static constexpr std::uint8_t EditedBit = 0x20;
    static constexpr std::uint8_t ConsensusMarkBit = 0x40;
    static constexpr std::uint8_t DisagreementBit = 0x80;

    // The bits byte: code in bits 0-3, flags in bits 5-7.
    struct BaseBits {
        std::uint8_t value = 0;

        constexpr BaseCode code() const noexcept { return BaseCode(value); }
        // Eight digits 0 and 1, most significant bit first.
        void toStream(std::ostream& stream) const;

        template <class Archive>
        void serialize(Archive& archive, unsigned /*version*/)
        {
            archive& value;
        }
    };

    // A gap without score or trace position.
    constexpr Base() noexcept = default;
    // A bare code: peak index 0, no confidence, no flags.
    constexpr Base(BaseCode code) noexcept : bits{code.value()} {}
    constexpr Base(std::uint16_t peakIndex, std::uint8_t confidence, std::uint8_t bitsByte) noexcept
        : peakIndex(peakIndex), confidence(confidence), bits{bitsByte}
    {
    }

    constexpr BaseCode code() const noexcept { return bits.code(); }
    constexpr std::uint8_t bitsByte() const noexcept { return bits.value; }
    // Replaces the code and keeps the flags.
    constexpr void setCode(BaseCode code) noexcept
    {
        bits.value = static_cast<std::uint8_t>((bits.value & ~CodeMask) | code.value());
    }
    constexpr void setBitsByte(std::uint8_t value) noexcept { bits.value = value; }

    constexpr bool isGap() const noexcept { return (bits.value & CodeMask) == 0; }
    constexpr bool edited() const noexcept { return (bits.value & EditedBit) != 0; }
    constexpr bool hasConfidence() const noexcept { return confidence != NoConfidence; }
    constexpr bool consensusDisagreement() const noexcept { return (bits.value & DisagreementBit) != 0; }

    // Codes, confidences and peak indices; the flag bits 4 to 7 take no part.
    constexpr bool operator==(Base const& other) const noexcept
    {
        return code() == other.code() && confidence == other.confidence && peakIndex == other.peakIndex;
    }

    // The complementary code; bits 5-7 stay, bit 4 is cleared, confidence and peak index unchanged.
    constexpr void complement() noexcept
    {
        bits.value = static_cast<std::uint8_t>((bits.value & 0xE0) | code().complemented().value());
    }
    constexpr Base complemented() const noexcept
    {
        Base copy = *this;
        copy.complement();
        return copy;
    }

    constexpr bool isSubset(Base other) const noexcept { return code().isSubset(other.code()); }
    constexpr bool hasIntersection(Base other) const noexcept { return code().hasIntersection(other.code()); }

    // ' ' without marks, '+' for the consensus mark alone, 'o' for a disagreement.
    constexpr char consensusBullet() const noexcept { return " +oo"[bits.value >> 6]; }

    // The bits byte as eight binary digits, ", ", the confidence, ", ", the peak index.
    void toStream(std::ostream& stream) const;

    // Classification against a ConfidenceClassifier (its isLow, isMedium and isHigh of a score).
    // Edited bases count as confidently called; gaps and unscored bases have no class.
    template <class Classifier>
    bool isConfidenceHigh(Classifier const& classifier) const
    {
        if (edited())
            return true;
        return !isGap() && hasConfidence() && classifier.isHigh(confidence);
    }
    template <class Classifier>
    bool isConfidenceMedium(Classifier const& classifier) const
    {
        return !edited() && !isGap() && hasConfidence() && classifier.isMedium(confidence);
    }
    template <class Classifier>
    bool isConfidenceLow(Classifier const& classifier) const
    {
        return !edited() && !isGap() && hasConfidence() && classifier.isLow(confidence);
    }
    constexpr bool isConfidenceNone() const noexcept
    {
        if (edited())
            return false;
        return isGap() || !hasConfidence();
    }
    constexpr bool hasConfidenceScore() const noexcept { return edited() || (!isGap() && hasConfidence()); }
    // 0 high, 1 medium, 2 low, 3 no colour.
    template <class Classifier>
    int confidenceColor(Classifier const& classifier) const
    {
        if (isGap() || edited() || !hasConfidence())
            return 3;
        if (classifier.isLow(confidence))
            return 2;
        if (classifier.isMedium(confidence))
            return 1;
        if (classifier.isHigh(confidence))
            return 0;
        return 3;
    }
    // first <= confidence <= last of the interval (an Intervals::Interval).
    template <class IntervalType>
    bool isConfidenceInInterval(IntervalType const& interval) const
    {
        return interval.beginIndex() <= confidence && int(confidence) <= interval.endIndex() - 1;
    }
    template <class IntervalType>
    bool isEffectiveConfidenceInInterval(IntervalType const& interval) const
    {
        return !isGap() && !edited() && isConfidenceInInterval(interval);
    }

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive& peakIndex;
        archive& confidence;
        archive& bits;
    }

    std::uint16_t peakIndex = 0;
    std::uint8_t confidence = NoConfidence;
    BaseBits bits;
};

static_assert(sizeof(Base) == 4, "Base is a 4-byte record");
static_assert(std::is_trivially_copyable_v<Base>);

} // namespace HXModel
