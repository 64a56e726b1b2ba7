#include "Main/Translation/Translate.h"

#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/GeneticCode.h"

#include <array>

namespace {

// Every codon of three member-base sets (the low four bits of each code), translated once, so that
// a long run costs one look-up per codon whatever its ambiguity codes.
using CodonLookUp = std::array<std::uint8_t, 16 * 16 * 16>;

CodonLookUp MakeLookUp()
{
    CodonLookUp lookUp{};
    for (unsigned a = 0; a < 16; ++a)
        for (unsigned b = 0; b < 16; ++b)
            for (unsigned c = 0; c < 16; ++c)
                lookUp[a << 8 | b << 4 | c] = TranslateCodon(std::uint8_t(a), std::uint8_t(b), std::uint8_t(c));
    return lookUp;
}

constexpr std::uint8_t kGapBit = 16;

} // namespace

std::uint8_t ComplementBaseCode(std::uint8_t code)
{
    const unsigned members = code & 15u;
    const unsigned mirrored = (members & 1u) << 3 | (members & 2u) << 1 | (members & 4u) >> 1 | (members & 8u) >> 3;
    return std::uint8_t((code & ~15u) | mirrored);
}

std::vector<std::uint8_t> TranslateFrame(const std::uint8_t* codes, std::size_t count, int frame)
{
    std::vector<std::uint8_t> acids;
    if (codes == nullptr || frame == 0 || frame > 3 || frame < -3)
        return acids;
    // Rebuilt only when the genetic code in force has changed since the last call on this thread.
    thread_local GeneticCodeTable builtFor{};
    thread_local CodonLookUp lookUp{};
    thread_local bool built = false;
    if (!built || builtFor != TheGeneticCode()) {
        lookUp = MakeLookUp();
        builtFor = TheGeneticCode();
        built = true;
    }
    const bool forward = frame > 0;
    const std::size_t skip = std::size_t(forward ? frame : -frame) - 1;
    acids.reserve(count / 3 + 1);

    // Gapless stretches are the common case: walk them three bases at a time.
    std::size_t bases = 0; // non-gap bases seen, including the skipped ones
    unsigned codon = 0;
    int collected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t code = forward ? codes[i] : codes[count - 1 - i];
        if (code & kGapBit)
            continue;
        if (bases++ < skip)
            continue;
        if (!forward)
            code = ComplementBaseCode(code);
        codon = codon << 4 | (code & 15u);
        if (++collected == 3) {
            acids.push_back(lookUp[codon & 0xFFFu]);
            codon = 0;
            collected = 0;
        }
    }
    return acids;
}

std::string AminoAcidLetters(const std::vector<std::uint8_t>& acids)
{
    const AminoAcidTable& table = TheAminoAcidTable();
    std::string letters;
    letters.reserve(acids.size());
    for (const std::uint8_t acid : acids)
        letters += AminoAcidAt(table, acid < kAminoAcidCount ? acid : kUnknownAminoAcid).GetLetter();
    return letters;
}
