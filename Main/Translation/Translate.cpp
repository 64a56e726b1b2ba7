#include "Main/Translation/Translate.h"

#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/GeneticCode.h"

#include <array>

namespace {

constexpr std::uint8_t kGapBit = 16;

// Member bases mirrored: A (1) with T (8), C (2) with G (4).
constexpr std::uint8_t MirrorMembers(unsigned members)
{
    return std::uint8_t((members & 1u) << 3 | (members & 2u) << 1 | (members & 4u) >> 1 | (members & 8u) >> 3);
}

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

// The amino acids of one direction into out (room for count / 3 + 1); returns how many. Reverse
// runs read the codes from the end and complement their member bases.
template <bool forward>
std::size_t TranslateRun(const std::uint8_t* codes, std::size_t count, std::size_t skip, const CodonLookUp& lookUp,
                         std::uint8_t* out)
{
    std::uint8_t* const first = out;
    std::size_t skipped = 0;
    unsigned codon = 0;
    int collected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t code = forward ? codes[i] : codes[count - 1 - i];
        if (code & kGapBit)
            continue;
        if (skipped < skip) {
            ++skipped;
            continue;
        }
        codon = codon << 4 | (forward ? code & 15u : MirrorMembers(code & 15u));
        if (++collected == 3) {
            *out++ = lookUp[codon & 0xFFFu];
            collected = 0;
        }
    }
    return std::size_t(out - first);
}

} // namespace

std::uint8_t ComplementBaseCode(std::uint8_t code)
{
    return std::uint8_t((code & ~15u) | MirrorMembers(code & 15u));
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
    const std::size_t skip = std::size_t(frame > 0 ? frame : -frame) - 1;
    acids.resize(count / 3 + 1);
    const std::size_t made = frame > 0 ? TranslateRun<true>(codes, count, skip, lookUp, acids.data())
                                       : TranslateRun<false>(codes, count, skip, lookUp, acids.data());
    acids.resize(made);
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
