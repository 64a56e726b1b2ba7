// Packing and unpacking of trace samples: the cost pass that picks the difference order, the
// nibble writer, and a reader that checks every field against the bytes present.
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t Code(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16
        | std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

constexpr std::uint32_t kPlain = Code("NONE");
constexpr std::uint32_t kPacked = Code("DnFx");
constexpr std::uint32_t kOldPacked = Code("dnfx");
constexpr std::uint32_t kFixedStepMarker = 0x696E74B6;

constexpr std::size_t kPlainHeaderBytes = 12;
constexpr std::size_t kPackedHeaderBytes = 28;
constexpr std::size_t kCheckpointBytes = 14;
constexpr std::size_t kOldCheckpointBytes = 6;
constexpr std::size_t kFixedStepStreamStart = 17;
constexpr std::uint32_t kBlockSamples = 256;
constexpr int kMaxOrder = 4;
constexpr std::uint32_t kShortModeBit = 0x80000000u;
constexpr unsigned kEscapeNibble = 8;
constexpr std::size_t kWriterRoom = 8;

// A value that takes one nibble.
bool IsShort(std::int32_t value) { return value >= -7 && value <= 7; }

std::uint32_t Word(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value = value << 8 | std::uint8_t(bytes[offset + k]);
    return value;
}

std::uint16_t Half(std::string_view bytes, std::size_t offset)
{
    return std::uint16_t(std::uint8_t(bytes[offset]) << 8 | std::uint8_t(bytes[offset + 1]));
}

void PutWord(std::string& out, std::size_t offset, std::uint32_t value)
{
    for (std::size_t k = 0; k < 4; ++k)
        out[offset + k] = char(value >> (24 - 8 * k));
}

void PutHalf(std::string& out, std::size_t offset, std::uint16_t value)
{
    out[offset] = char(value >> 8);
    out[offset + 1] = char(value);
}

std::string CodeText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = static_cast<unsigned char>(code >> shift);
        if (c >= 0x20 && c < 0x7F) {
            text += char(c);
        } else {
            static const char digits[] = "0123456789ABCDEF";
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 0xF];
        }
    }
    return text;
}

[[noreturn]] void Damaged(const std::string& what)
{
    throw TraceSamplesDamaged("damaged trace samples: " + what);
}

// The differences of every order for one stretch of samples: row k holds d_k, its element 0 the
// value of the sample before the stretch (all zero before the first sample), element j + 1 that of
// sample start + j.
constexpr std::size_t kStretchSamples = 8 * kBlockSamples;
using DifferenceRows = std::array<std::array<std::int32_t, kStretchSamples + 2>, kMaxOrder + 1>;

// The loops counting stream lengths and writing the stream are compiled a second time for the
// wider vectors of AVX2 and the shifts of BMI2, used where the processor has both; everything
// they call is inlined into either copy.
#if defined(__GNUC__)
#define PACKING_INLINE inline __attribute__((always_inline))
#define PACKING_INLINE_MEMBER __attribute__((always_inline))
#else
#define PACKING_INLINE inline
#define PACKING_INLINE_MEMBER
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define PACKING_AVX2 1
#endif

// Eight values side by side: differences, samples widened, and the counts of the cost pass.
using Lanes = std::int32_t __attribute__((vector_size(32)));
using CountLanes = std::uint32_t __attribute__((vector_size(32)));
using SampleLanes = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kLaneCount = 8;

// Eight at a time through explicit vectors: the rows share one array, and the compiler's own
// vectorising at this optimisation level gives up on loops that would need an overlap check.
PACKING_INLINE void FillDifferences(DifferenceRows& rows, int highestOrder, const std::uint16_t* samples,
                                    std::size_t count)
{
    std::int32_t* const widened = rows[0].data() + 1;
    std::size_t i = 0;
    for (; i + kLaneCount <= count; i += kLaneCount) {
        SampleLanes narrow;
        std::memcpy(&narrow, samples + i, sizeof narrow);
        const Lanes wide = __builtin_convertvector(narrow, Lanes);
        std::memcpy(widened + i, &wide, sizeof wide);
    }
    for (; i < count; ++i)
        widened[i] = samples[i];
    for (int order = 1; order <= highestOrder; ++order) {
        const std::int32_t* lower = rows[std::size_t(order - 1)].data();
        std::int32_t* here = rows[std::size_t(order)].data();
        std::size_t j = 1;
        for (; j + kLaneCount <= count + 1; j += kLaneCount) {
            Lanes at, before;
            std::memcpy(&at, lower + j, sizeof at);
            std::memcpy(&before, lower + j - 1, sizeof before);
            const Lanes difference = at - before;
            std::memcpy(here + j, &difference, sizeof difference);
        }
        for (; j <= count; ++j)
            here[j] = lower[j] - lower[j - 1];
    }
}

using OrderNibbles = std::array<std::uint64_t, kMaxOrder + 1>;

// Counting the stream length of every order takes all five orders of eight samples side by side
// in one pass over the samples, from eight-sample windows that begin 0 to 5 samples back: the
// k-th differences of the eight samples and of the eight before each of them are those windows'
// k-th differences, so no row of differences is ever written out and read back. (Five rows of a
// stretch each written and then counted in a pass of their own cost about five times as much.)
// A value takes one nibble when short; a long one takes its form's length (up to 70 away from
// zero 2, up to 32773 6, else 8), and the escape nibble when it follows a short value. Samples of
// 16 bits have differences of at most 16 x 65535 up to the fourth order, so every value fits the
// 24-bit form and no order is ever unusable.
// The samples a window reaches back for the fourth differences of the value before it.
constexpr std::size_t kReachBack = kMaxOrder + 1;

struct OrderCounts {
    // Per order and lane the nibbles beyond one a value. A lane gains at most 8 a window, so
    // 2^31 samples (2^28 windows) stay below 2^32.
    CountLanes extra[kMaxOrder + 1] = {};
};

PACKING_INLINE void LoadWindow(const std::uint16_t* at, Lanes& lanes)
{
    SampleLanes samples;
    std::memcpy(&samples, at, sizeof samples);
    lanes = __builtin_convertvector(samples, Lanes);
}

// The nibbles beyond one of the values `value`, each preceded by the one in `before`, masked to
// the lanes in `counted`.
PACKING_INLINE void CountLongValues(const Lanes& value, const Lanes& before, const Lanes& counted,
                                    CountLanes& extra)
{
    const Lanes valueSign = value >> 31;
    const Lanes magnitude = (value ^ valueSign) - valueSign;
    const Lanes beforeSign = before >> 31;
    const Lanes beforeMagnitude = (before ^ beforeSign) - beforeSign;
    // Comparisons give -1 for true.
    const Lanes isLong = magnitude > 7;
    const Lanes escaped = isLong & ~(beforeMagnitude > 7);
    const Lanes nibbles = -isLong - escaped + ((magnitude > 70) & 4) + ((magnitude > 32773) & 2);
    extra += CountLanes(nibbles & counted);
}

// The eight values of every order at samples at[0] .. at[7]; at[-kReachBack] .. at[-1] are the
// samples before them (zero before the first sample).
PACKING_INLINE void CountWindow(const std::uint16_t* at, const Lanes& counted, OrderCounts& counts)
{
    // back[i]: the k-th differences of the window i samples back, k the order being counted.
    Lanes back[kReachBack + 1];
    for (std::size_t i = 0; i <= kReachBack; ++i)
        LoadWindow(at - i, back[i]);
    CountLongValues(back[0], back[1], counted, counts.extra[0]);
    for (std::size_t i = 0; i < 5; ++i)
        back[i] = back[i] - back[i + 1];
    CountLongValues(back[0], back[1], counted, counts.extra[1]);
    for (std::size_t i = 0; i < 4; ++i)
        back[i] = back[i] - back[i + 1];
    CountLongValues(back[0], back[1], counted, counts.extra[2]);
    for (std::size_t i = 0; i < 3; ++i)
        back[i] = back[i] - back[i + 1];
    CountLongValues(back[0], back[1], counted, counts.extra[3]);
    for (std::size_t i = 0; i < 2; ++i)
        back[i] = back[i] - back[i + 1];
    CountLongValues(back[0], back[1], counted, counts.extra[4]);
}

// A window at the edges, from a copy with zeros before the first sample and past the last, of
// which only the first `valid` lanes count.
PACKING_INLINE void CountEdgeWindow(const std::uint16_t* samples, std::size_t count, std::size_t first,
                                    OrderCounts& counts)
{
    std::uint16_t copy[kReachBack + kLaneCount] = {};
    for (std::size_t k = 0; k < kReachBack + kLaneCount; ++k) {
        const std::size_t i = first + k; // sample index + kReachBack
        if (i >= kReachBack && i - kReachBack < count)
            copy[k] = samples[i - kReachBack];
    }
    Lanes counted;
    for (std::size_t lane = 0; lane < kLaneCount; ++lane)
        counted[lane] = first + lane < count ? -1 : 0;
    CountWindow(copy + kReachBack, counted, counts);
}

PACKING_INLINE void CountNibbles(const std::uint16_t* samples, std::size_t count, OrderNibbles& nibbles)
{
    OrderCounts counts;
    const Lanes all = Lanes{} - 1;
    std::size_t first = 0;
    if (count > 0) {
        CountEdgeWindow(samples, count, 0, counts);
        first = kLaneCount;
    }
    // Whole windows whose reach back stays inside the samples.
    for (; first + kLaneCount <= count; first += kLaneCount)
        CountWindow(samples + first, all, counts);
    if (first < count)
        CountEdgeWindow(samples, count, first, counts);
    for (std::size_t order = 0; order <= kMaxOrder; ++order) {
        std::uint64_t total = count;
        for (std::size_t lane = 0; lane < kLaneCount; ++lane)
            total += counts.extra[order][lane];
        nibbles[order] = total;
    }
}

void CountNibblesPlain(const std::uint16_t* samples, std::size_t count, OrderNibbles& nibbles)
{
    CountNibbles(samples, count, nibbles);
}

#ifdef PACKING_AVX2
bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    return has;
}

__attribute__((target("avx2,bmi2"))) void CountNibblesAvx2(const std::uint16_t* samples, std::size_t count,
                                                      OrderNibbles& nibbles)
{
    CountNibbles(samples, count, nibbles);
}
#endif

// The difference order whose stream is shortest (the lower on a tie) and its length in nibbles.
std::pair<int, std::uint64_t> ChooseOrder(const std::uint16_t* samples, std::size_t count)
{
    OrderNibbles nibbles {};
#ifdef PACKING_AVX2
    if (HasAvx2())
        CountNibblesAvx2(samples, count, nibbles);
    else
        CountNibblesPlain(samples, count, nibbles);
#else
    CountNibblesPlain(samples, count, nibbles);
#endif
    int best = 0;
    for (int order = 1; order <= kMaxOrder; ++order)
        if (nibbles[std::size_t(order)] < nibbles[std::size_t(best)])
            best = order;
    return {best, nibbles[std::size_t(best)]};
}

// Writes whole values into a stream whose every byte is present and zero, with eight bytes of
// room past its end: a value's nibbles are gathered in a word and stored eight bytes at a time,
// the bytes after the last whole one rewritten by the next store.
class NibbleWriter {
public:
    PACKING_INLINE_MEMBER NibbleWriter(char* stream, std::uint64_t firstNibble)
        : fStart(stream), fNext(stream), fFirstNibble(firstNibble)
    {
    }

    PACKING_INLINE_MEMBER std::uint64_t Index() const
    {
        return fFirstNibble + 2 * std::uint64_t(fNext - fStart) + fBits / 4;
    }

    // A value, with whether the one before was short (the escape nibble) and whether the one after
    // is (the "back to short mode after this value" bit of a long value). Every form is made and
    // the right one picked without a branch: which form a value takes changes from value to value
    // of a trace as a coin does, so branching on it missed most of the time.
    PACKING_INLINE_MEMBER void Value(std::int32_t value, bool afterShort, bool beforeShort)
    {
        // Selections by masks: written as conditions, the compiler branched on them again.
        const std::int32_t sign = value >> 31; // -1 below zero
        const std::uint32_t magnitude = std::uint32_t((value ^ sign) - sign);
        const std::uint32_t h = std::uint32_t(value - 7 + (14 & sign)); // moved 7 towards zero
        const std::uint64_t back = std::uint64_t(beforeShort) << 7;
        const std::uint64_t wide = magnitude > 70;      // 16 or 24 bits
        const std::uint64_t widest = magnitude > 32773; // 24 bits
        const std::uint64_t sevenBits = back | (h & 0x7F);
        const std::uint64_t sixteenBits = back << 16 | (h & 0xFFFF);
        const std::uint64_t twentyFourBits = (back | 0x40) << 24 | (h & 0xFFFFFF);
        std::uint64_t code = sevenBits ^ ((sevenBits ^ sixteenBits) & (0 - wide));
        code ^= (code ^ twentyFourBits) & (0 - widest);
        std::uint64_t nibbles = 2 + 4 * wide + 2 * widest;
        const std::uint64_t escape = afterShort;
        code |= (escape * kEscapeNibble) << (4 * nibbles);
        nibbles += escape;
        const std::uint64_t isShort = magnitude <= 7;
        code ^= (code ^ (std::uint32_t(value) & 0xF)) & (0 - isShort);
        nibbles ^= (nibbles ^ 1) & (0 - isShort);
        Put(code, unsigned(4 * nibbles));
    }

    // Eight short values, which take a nibble each whatever stands beside them: one store for the
    // eight instead of eight.
    PACKING_INLINE_MEMBER void EightShortValues(const Lanes& values)
    {
        // Lane k's nibble goes 28 - 4k bits up, the first value highest, as the stream runs.
        const CountLanes shifts = {28, 24, 20, 16, 12, 8, 4, 0};
        const CountLanes placed = (CountLanes(values) & 0xF) << shifts;
        std::uint32_t code = 0;
        for (std::size_t lane = 0; lane < kLaneCount; ++lane)
            code |= placed[lane];
        Put(code, 32);
    }

private:
    PACKING_INLINE_MEMBER void Put(std::uint64_t code, unsigned bits)
    {
        // At most 7 bits held and 36 added.
        fHeld = fHeld << bits | code;
        fBits += bits;
        // The word's bytes go out from its top: big-endian, one store.
        std::uint64_t word = fHeld << (64 - fBits);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(fNext, &word, sizeof word);
        fNext += fBits / 8;
        fBits %= 8;
    }

    char* const fStart;
    char* fNext;
    std::uint64_t fFirstNibble;
    std::uint64_t fHeld = 0;
    unsigned fBits = 0;
};

// The stream and the checkpoints of a packed form whose header is written, into bytes sized for
// them and the writer's room.
PACKING_INLINE void WriteStream(const std::uint16_t* samples, std::size_t count, int order, std::string& out,
                                std::size_t streamStart)
{
    NibbleWriter writer(out.data() + streamStart, 2 * std::uint64_t(streamStart));
    DifferenceRows rows;
    std::int32_t* const values = rows[std::size_t(order)].data();
    for (auto& row : rows)
        row[0] = 0;
    for (std::size_t start = 0; start < count; start += kStretchSamples) {
        const std::size_t n = std::min(kStretchSamples, count - start);
        // One value past the stretch tells whether its last value is followed by a short one; past
        // the last sample a long value stands in, as nothing follows there.
        const std::size_t filled = std::min(n + 1, count - start);
        FillDifferences(rows, order, samples + start, filled);
        if (filled == n)
            values[n + 1] = kEscapeNibble;
        // Eight values at a time: a stretch begins at a multiple of the block size, so every
        // checkpoint falls on the first value of an eight. Most eights of a trace's baseline are
        // short values only, which need no look at their neighbours.
        for (std::size_t j = 1; j <= n; j += kLaneCount) {
            const std::size_t i = start + j - 1;
            if (i % kBlockSamples == 0 && i > 0) {
                const std::size_t entry = kPackedHeaderBytes + kCheckpointBytes * (i / kBlockSamples - 1);
                for (std::size_t k = 0; k < 5; ++k)
                    PutHalf(out, entry + 2 * k, samples[i - 5 + k]);
                const bool shortThere = IsShort(values[j - 1]) || IsShort(values[j]);
                PutWord(out, entry + 10, std::uint32_t(writer.Index()) | (shortThere ? kShortModeBit : 0));
            }
            const std::size_t last = std::min(j + kLaneCount, n + 1); // one past
            if (last - j == kLaneCount) {
                Lanes eight;
                std::memcpy(&eight, values + j, sizeof eight);
                // -7..7 moved up by 7 is 0..14 unsigned; anything else wraps above it.
                const Lanes isLong = CountLanes(eight + 7) > 14u;
                std::int32_t anyLong = 0;
                for (std::size_t lane = 0; lane < kLaneCount; ++lane)
                    anyLong |= isLong[lane];
                if (anyLong == 0) {
                    writer.EightShortValues(eight);
                    continue;
                }
            }
            for (std::size_t k = j; k < last; ++k)
                writer.Value(values[k], IsShort(values[k - 1]), IsShort(values[k + 1]));
        }
        for (int k = 0; k <= order; ++k)
            rows[std::size_t(k)][0] = rows[std::size_t(k)][n];
    }
}

void WriteStreamPlain(const std::uint16_t* samples, std::size_t count, int order, std::string& out,
                      std::size_t streamStart)
{
    WriteStream(samples, count, order, out, streamStart);
}

#ifdef PACKING_AVX2
__attribute__((target("avx2,bmi2"))) void WriteStreamAvx2(const std::uint16_t* samples, std::size_t count, int order,
                                                          std::string& out, std::size_t streamStart)
{
    WriteStream(samples, count, order, out, streamStart);
}
#endif

std::string PackPlain(const std::uint16_t* samples, std::size_t count)
{
    std::string out(kPlainHeaderBytes + 2 * count, '\0');
    PutWord(out, 0, kPlain);
    PutWord(out, 4, std::uint32_t(2 * count));
    PutWord(out, 8, std::uint32_t(2 * count + kPlainHeaderBytes));
    for (std::size_t i = 0; i < count; ++i)
        PutHalf(out, kPlainHeaderBytes + 2 * i, samples[i]);
    return out;
}

// What a header says about a form, checked against the bytes present.
struct Layout {
    enum Kind { Plain, Packed, OldPacked, FixedStep } kind = Plain;
    std::uint32_t sampleCount = 0;
    int order = 0;
    std::uint32_t checkpoints = 0;
    std::size_t streamStart = 0; // bytes
    std::size_t end = 0;         // bytes of the form
};

Layout ReadLayout(std::string_view packed)
{
    Layout layout;
    if (packed.size() < kPlainHeaderBytes)
        Damaged("only " + std::to_string(packed.size()) + " bytes, fewer than a header");
    const std::uint32_t code = Word(packed, 0);
    const bool packedForm = code == kPacked || code == kOldPacked;
    if (!packedForm && Word(packed, 8) == kFixedStepMarker) {
        layout.kind = Layout::FixedStep;
        if (packed.size() < kFixedStepStreamStart)
            Damaged("fixed-step form of " + std::to_string(packed.size()) + " bytes has no stream");
        layout.order = std::uint8_t(packed[16]);
        layout.streamStart = kFixedStepStreamStart;
        layout.end = packed.size();
    } else if (packedForm) {
        layout.kind = code == kPacked ? Layout::Packed : Layout::OldPacked;
        if (packed.size() < kPackedHeaderBytes)
            Damaged("packed form of " + std::to_string(packed.size()) + " bytes, fewer than its header");
        const std::uint64_t total = Word(packed, 8);
        if (total < kPackedHeaderBytes || total > packed.size())
            Damaged("total of " + std::to_string(total) + " bytes announced at byte 8, " + std::to_string(packed.size())
                    + " present");
        layout.end = std::size_t(total);
        layout.order = Half(packed, 16);
        layout.checkpoints = Word(packed, 18);
        const std::uint64_t entryBytes = layout.kind == Layout::Packed ? kCheckpointBytes : kOldCheckpointBytes;
        const std::uint64_t table = std::uint64_t(layout.checkpoints) * entryBytes;
        if (table > total - kPackedHeaderBytes)
            Damaged(std::to_string(layout.checkpoints) + " checkpoints announced at byte 18 do not fit in "
                    + std::to_string(total) + " bytes");
        layout.streamStart = kPackedHeaderBytes + std::size_t(table);
    } else if (code == kPlain) {
        const std::uint64_t sampleBytes = Word(packed, 4);
        const std::uint64_t total = Word(packed, 8);
        if (sampleBytes % 2 != 0)
            Damaged("odd sample byte count " + std::to_string(sampleBytes) + " at byte 4");
        if (total != sampleBytes + kPlainHeaderBytes || total > packed.size())
            Damaged("plain samples of " + std::to_string(sampleBytes) + " bytes with a total of "
                    + std::to_string(total) + " bytes announced, " + std::to_string(packed.size()) + " present");
        layout.sampleCount = std::uint32_t(sampleBytes / 2);
        layout.end = std::size_t(total);
        return layout;
    } else {
        Damaged("unknown form '" + CodeText(code) + "'");
    }

    const std::uint32_t sampleBytes = Word(packed, layout.kind == Layout::FixedStep ? 0 : 4);
    if (sampleBytes % 2 != 0)
        Damaged("odd sample byte count " + std::to_string(sampleBytes));
    layout.sampleCount = sampleBytes / 2;
    if (layout.order > kMaxOrder)
        Damaged("difference order " + std::to_string(layout.order) + ", above " + std::to_string(kMaxOrder));
    // Every sample takes at least one nibble.
    if (std::uint64_t(layout.sampleCount) > 2 * std::uint64_t(layout.end - layout.streamStart))
        Damaged(std::to_string(layout.sampleCount) + " samples announced in a stream of "
                + std::to_string(layout.end - layout.streamStart) + " bytes");
    if (layout.kind == Layout::Packed && layout.checkpoints != layout.sampleCount / kBlockSamples)
        Damaged(std::to_string(layout.checkpoints) + " checkpoints for " + std::to_string(layout.sampleCount)
                + " samples");
    return layout;
}

class NibbleReader {
public:
    NibbleReader(std::string_view bytes, std::uint64_t firstNibble, std::uint64_t endNibble)
        : fBytes(bytes), fIndex(firstNibble), fEnd(endNibble)
    {
    }

    // The next value, or TraceSamplesDamaged when the stream ends inside it.
    std::int32_t Value()
    {
        if (fShortMode) {
            const unsigned nibble = Get();
            if (nibble != kEscapeNibble)
                return std::int32_t(nibble ^ 8) - 8;
            fShortMode = false;
        }
        const std::uint32_t head = Bits(2);
        const std::int32_t m = std::int32_t((head & 0x7F) ^ 0x40) - 0x40;
        std::int32_t h = m;
        if (m == 0)
            h = std::int32_t(Bits(4) ^ 0x8000) - 0x8000;
        else if (m == -64)
            h = std::int32_t(Bits(6) ^ 0x800000) - 0x800000;
        if (head & 0x80)
            fShortMode = true;
        return h >= 0 ? h + 7 : h - 7;
    }

    void SetShortMode(bool shortMode) { fShortMode = shortMode; }
    std::uint64_t Index() const { return fIndex; }

private:
    unsigned Get()
    {
        if (fIndex >= fEnd)
            Damaged("the stream ends at byte " + std::to_string(fEnd / 2) + " inside a value");
        const std::uint8_t byte = std::uint8_t(fBytes[std::size_t(fIndex / 2)]);
        const unsigned nibble = fIndex % 2 == 0 ? byte >> 4 : byte & 0xF;
        ++fIndex;
        return nibble;
    }
    std::uint32_t Bits(int nibbleCount)
    {
        std::uint32_t bits = 0;
        for (int k = 0; k < nibbleCount; ++k)
            bits = bits << 4 | Get();
        return bits;
    }

    std::string_view fBytes;
    std::uint64_t fIndex;
    std::uint64_t fEnd;
    bool fShortMode = true;
};

} // namespace

std::string PackTraceSamples(const std::uint16_t* samples, std::size_t count)
{
    if (count > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("too many trace samples to pack");
    const auto [order, nibbles] = ChooseOrder(samples, count);
    const std::size_t checkpoints = count / kBlockSamples;
    const std::uint64_t packedSize = (nibbles + 1) / 2 + kCheckpointBytes * checkpoints + kPackedHeaderBytes;
    if (packedSize >= 2 * std::uint64_t(count))
        return PackPlain(samples, count);

    const std::size_t streamStart = kPackedHeaderBytes + kCheckpointBytes * checkpoints;
    std::string out(std::size_t(packedSize) + kWriterRoom, '\0');
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += samples[i];
    PutWord(out, 0, kPacked);
    PutWord(out, 4, std::uint32_t(2 * count));
    PutWord(out, 8, std::uint32_t(packedSize));
    PutWord(out, 12, sum);
    PutHalf(out, 16, std::uint16_t(order));
    PutWord(out, 18, std::uint32_t(checkpoints));
    PutHalf(out, 22, std::uint16_t(kBlockSamples));

#ifdef PACKING_AVX2
    if (HasAvx2())
        WriteStreamAvx2(samples, count, order, out, streamStart);
    else
        WriteStreamPlain(samples, count, order, out, streamStart);
#else
    WriteStreamPlain(samples, count, order, out, streamStart);
#endif
    out.resize(std::size_t(packedSize));
    return out;
}

std::uint32_t PackedTraceSampleCount(std::string_view packed)
{
    return ReadLayout(packed).sampleCount;
}

std::uint32_t UnpackTraceSamples(std::string_view packed, std::uint32_t first, std::uint32_t count,
                                 std::uint16_t* out)
{
    const Layout layout = ReadLayout(packed);
    if (first >= layout.sampleCount || count == 0)
        return 0;
    const std::uint32_t delivered = std::min(count, layout.sampleCount - first);
    if (layout.kind == Layout::Plain) {
        for (std::uint32_t i = 0; i < delivered; ++i)
            out[i] = Half(packed, kPlainHeaderBytes + 2 * (std::size_t(first) + i));
        return delivered;
    }

    // Differences are kept modulo 2^32: exact for every stream a writer made, and without
    // overflow for a damaged one, whose samples then fall outside 0..65535 and are caught.
    std::array<std::uint32_t, kMaxOrder + 1> differences {};
    NibbleReader reader(packed, 2 * std::uint64_t(layout.streamStart), 2 * std::uint64_t(layout.end));
    std::uint32_t sample = 0;
    const std::uint32_t block = first / kBlockSamples;
    if (layout.kind == Layout::Packed && block > 0) {
        const std::size_t entry = kPackedHeaderBytes + kCheckpointBytes * (block - 1);
        std::array<std::uint32_t, 5> level;
        for (std::size_t k = 0; k < 5; ++k)
            level[k] = Half(packed, entry + 2 * k);
        // d0 .. d4 of the sample before the block, from the five samples that end there.
        for (int order = 0; order <= kMaxOrder; ++order) {
            differences[std::size_t(order)] = level[4];
            for (int k = 4; k > order; --k)
                level[std::size_t(k)] -= level[std::size_t(k - 1)];
        }
        const std::uint32_t word = Word(packed, entry + 10);
        const std::uint64_t nibble = word & ~kShortModeBit;
        if (nibble < 2 * std::uint64_t(layout.streamStart) || nibble >= 2 * std::uint64_t(layout.end))
            Damaged("checkpoint " + std::to_string(block) + " at byte " + std::to_string(entry)
                    + " points outside the stream");
        reader = NibbleReader(packed, nibble, 2 * std::uint64_t(layout.end));
        reader.SetShortMode((word & kShortModeBit) != 0);
        sample = block * kBlockSamples;
    }

    const std::uint32_t last = first + delivered; // one past
    for (; sample < last; ++sample) {
        differences[std::size_t(layout.order)] = std::uint32_t(reader.Value());
        for (int order = layout.order - 1; order >= 0; --order)
            differences[std::size_t(order)] += differences[std::size_t(order + 1)];
        if (differences[0] > 0xFFFF)
            Damaged("sample " + std::to_string(sample) + " decodes to " + std::to_string(std::int32_t(differences[0]))
                    + ", outside 0..65535 (nibble " + std::to_string(reader.Index()) + ")");
        if (sample >= first)
            out[sample - first] = std::uint16_t(differences[0]);
    }
    return delivered;
}

std::uint32_t PackedTraceTotalBytes(std::string_view packed)
{
    return packed.size() < kPlainHeaderBytes ? 0 : Word(packed, 8);
}
