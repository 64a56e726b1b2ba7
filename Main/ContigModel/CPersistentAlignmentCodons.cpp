// Reading frames and amino acid searches of an item under the current genetic code.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"

#include <algorithm>
#include <cctype>

namespace {

// Two codes match when their low four bits share a set bit, so a code for several bases matches a
// pattern that allows one of them. A 15 in the pattern accepts a code with at least one of these
// bits, and a code with none of them matches nothing. The caller must keep at + pattern.size()
// within the bases, as no bound is checked here.
bool OverlapsAt(const std::vector<std::uint8_t>& bases, std::int32_t at, const std::vector<std::uint8_t>& pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if ((pattern[i] & bases[std::size_t(at) + i] & 15) == 0)
            return false;
    return true;
}

// The first overlapping match starting in [first, end) whose bytes all lie inside the bases.
std::int32_t FirstMatch(const std::vector<std::uint8_t>& bases, std::int32_t first, std::int64_t end,
                        const std::vector<std::uint8_t>& pattern)
{
    // Signed 64-bit arithmetic lets a pattern longer than the bases give a negative last start, so
    // the loop does not run. With 20 bases, end at 20 and a 7-byte pattern, the last start is 13.
    const std::int64_t lastStart = std::min<std::int64_t>(end, std::int64_t(bases.size())) - std::int64_t(pattern.size());
    for (std::int64_t at = std::max(first, 0); at <= lastStart; ++at)
        if (OverlapsAt(bases, std::int32_t(at), pattern))
            return std::int32_t(at);
    return -1;
}

bool TranslatesTo(const std::vector<std::uint8_t>& bases, std::int32_t at, std::uint8_t aminoAcid)
{
    // The mask search only proposes codons; this test decides. IsCodonFor gets a bare pointer, so
    // the three bases must be known to exist before the call.
    return at >= 0 && std::size_t(at) + 3 <= bases.size() && IsCodonFor(bases.data() + at, aminoAcid);
}

// The first confirmed stop in frame with `start` after it; -1 when there is none.
std::int32_t StopInFrame(const std::vector<std::uint8_t>& bases, std::int32_t start, const std::vector<std::uint8_t>& stop)
{
    // Candidates come from all three frames, and only a distance divisible by 3 keeps the frame.
    // From start 4, a hit at 9 is passed over (5 % 3 is 2) and one at 10 can be taken (6 % 3 is
    // 0).
    for (std::int32_t f = FirstMatch(bases, start + 1, std::int64_t(bases.size()), stop); f >= 0;
         f = FirstMatch(bases, f + 1, std::int64_t(bases.size()), stop))
        if ((f - start) % 3 == 0 && TranslatesTo(bases, f, kStopAminoAcid))
            return f;
    return -1;
}

// Three consecutive bases from position (columns without a nucleotide skipped): their positions,
// or false at the end.
bool NextCodon(const std::vector<std::uint8_t>& bases, std::size_t& position, std::uint8_t codes[3], std::size_t& last)
{
    for (int i = 0; i < 3; ++i) {
        while (position < bases.size() && (bases[position] & 15) == 0)
            ++position;
        if (position >= bases.size())
            return false;
        codes[i] = bases[position];
        // last stays on the base just used while position moves past it, so skipped columns behind
        // a codon are not counted as part of it.
        last = position++;
    }
    return true;
}

// The end (one past the last base) of a match of the letters from start, or -1.
std::int32_t MatchLettersAt(const std::vector<std::uint8_t>& bases, std::size_t start, const std::string& letters)
{
    std::size_t position = start;
    std::size_t last = start;
    for (const char wanted : letters) {
        std::uint8_t codes[3];
        if (!NextCodon(bases, position, codes, last))
            return -1;
        // Each letter uses up one codon, and case is ignored on both sides. Three letters from
        // start 2 with no skipped columns end on base 10, so the result is 11.
        const char letter = TheAminoAcidTable()[TranslateCodon(codes)].GetLetter();
        if (std::toupper(static_cast<unsigned char>(letter)) != std::toupper(static_cast<unsigned char>(wanted)))
            return -1;
    }
    return std::int32_t(last + 1);
}

std::pair<std::int32_t, std::int32_t> FindLetters(const std::vector<std::uint8_t>& bases, const std::string& text,
                                                  std::int32_t start, bool eitherWay)
{
    // An empty range at start means nothing was found; callers tell it from a match by its equal
    // ends.
    if (text.empty() || start < 0)
        return {start, start};
    // Only the order of the letters is turned round. The bases are still read forwards and are not
    // complemented.
    const std::string backwards(text.rbegin(), text.rend());
    // Moving on by one base rather than three covers all reading frames, and the lowest matching
    // position wins. At one position the text as given is tried before its reverse.
    for (std::size_t at = std::size_t(start); at < bases.size(); ++at) {
        if ((bases[at] & 15) == 0)
            continue; // a match begins with a base
        std::int32_t end = MatchLettersAt(bases, at, text);
        if (end < 0 && eitherWay)
            end = MatchLettersAt(bases, at, backwards);
        if (end >= 0)
            return {std::int32_t(at), end};
    }
    return {start, start};
}

} // namespace

std::vector<std::uint8_t> CPersistentAlignment::CodonSearchPattern(std::uint8_t aminoAcid)
{
    // The codon's three masks sit in the upper three bytes, first base highest. The four 15s
    // behind them mean that a match also needs four more codes with nucleotide bits after the
    // codon.
    const std::uint32_t pattern = GetCodonPattern(aminoAcid);
    return {std::uint8_t(pattern >> 24), std::uint8_t(pattern >> 16), std::uint8_t(pattern >> 8), 15, 15, 15, 15};
}

std::int32_t CPersistentAlignment::FindCodonForward(std::int32_t first, std::int32_t count, const std::vector<std::uint8_t>& pattern)
{
    return FindPatternInRange(pattern.data(), std::int32_t(pattern.size()), first, count);
}

std::int32_t CPersistentAlignment::FindCodonBackward(std::int32_t count, const std::vector<std::uint8_t>& pattern)
{
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    // The match must begin before count but may reach beyond it, as long as it fits in the bases.
    // With count 10, 12 bases and 7 pattern bytes, the search starts at min(9, 5) = 5 and goes
    // down.
    std::int64_t at = std::min<std::int64_t>(std::int64_t(count) - 1, std::int64_t(bases.size()) - std::int64_t(pattern.size()));
    for (; at >= 0; --at)
        if (OverlapsAt(bases, std::int32_t(at), pattern))
            return std::int32_t(at);
    return -1;
}

bool CPersistentAlignment::FindNextOrf(std::int32_t from, std::int32_t minimumLength, std::int32_t& start, std::int32_t& end)
{
    start = end = -1;
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    const std::int32_t length = std::int32_t(bases.size());
    const std::vector<std::uint8_t> startPattern = CodonSearchPattern(kMethionine);
    const std::vector<std::uint8_t> stopPattern = CodonSearchPattern(kStopAminoAcid);
    for (std::int32_t e = FirstMatch(bases, from, length, startPattern); e >= 0; e = FirstMatch(bases, e + 1, length, startPattern)) {
        if (!TranslatesTo(bases, e, kMethionine))
            continue;
        std::int32_t f = StopInFrame(bases, e, stopPattern);
        // Without a stop the frame stays open to the end of the bases: length - 3 here makes end
        // equal to length below.
        if (f < 0)
            f = length - 3;
        // The length includes the stop codon and must exceed the minimum. A start at 10 and a stop
        // at 40 give 33 bases, which passes a minimum of 32 but not one of 33.
        if (f - e + 3 > minimumLength) {
            start = e;
            end = f + 3;
            return true;
        }
    }
    return false;
}

bool CPersistentAlignment::FindPreviousOrf(std::int32_t position, std::int32_t& start, std::int32_t& end)
{
    start = end = -1;
    const std::vector<std::uint8_t> startPattern = CodonSearchPattern(kMethionine);
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    std::int32_t a = -1;
    // Each rejected candidate lets the search go on before it.
    for (std::int32_t c = position; c >= 0;) {
        // The search looks strictly below c, so a start codon at position itself is not returned,
        // and a rejected candidate cannot be found again.
        a = FindCodonBackward(c, startPattern);
        if (a < 0)
            return false;
        if (TranslatesTo(bases, a, kMethionine))
            break;
        c = a;
        a = -1;
    }
    if (a < 0)
        return false;
    const std::int32_t f = StopInFrame(bases, a, CodonSearchPattern(kStopAminoAcid));
    start = a;
    end = f >= 0 ? f + 3 : std::int32_t(bases.size());
    return true;
}

std::vector<std::uint32_t> CPersistentAlignment::CollectCodons(std::int32_t frame)
{
    // Both kinds of codon share one list, told apart by the top bit, which a non-negative position
    // leaves free. A start codon gives its first base with the bit set and a stop its last base
    // without it: a start at 6 is stored as 0x80000006, a stop ending at 20 as 20.
    struct Collector : CodonOperation {
        void operator()(const CCodon& codon) override
        {
            const std::uint8_t acid = codon.GetAminoAcidNumber();
            if (acid == kMethionine)
                values.push_back(std::uint32_t(codon.GetPosition(0)) | 0x80000000u);
            else if (acid == kStopAminoAcid)
                values.push_back(std::uint32_t(codon.GetPosition(2)));
        }
        std::vector<std::uint32_t> values;
    } collector;
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    if (frame < 1 || frame > 3 || bases.empty())
        return {};
    // Callers count frames from 1 to 3, while the walk takes a zero-based offset and an inclusive
    // last position.
    ForEachCodonInFrame(frame - 1, bases.data(), std::int32_t(bases.size()), {{0, std::int32_t(bases.size()) - 1}}, collector);
    return collector.values;
}

std::pair<std::int32_t, std::int32_t> CPersistentAlignment::FindAminoAcidsForward(const std::string& text, std::int32_t start)
{
    return FindLetters(fData->GetKeptBases(), text, start, false);
}

std::pair<std::int32_t, std::int32_t> CPersistentAlignment::FindAminoAcidsEitherWay(const std::string& text, std::int32_t start)
{
    return FindLetters(fData->GetKeptBases(), text, start, true);
}
