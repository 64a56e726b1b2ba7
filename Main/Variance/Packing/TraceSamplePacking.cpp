// Packing and unpacking of trace samples: the cost pass that picks the difference order, the
// nibble writer, and a reader that checks every field against the bytes present.
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <algorithm>
#include <array>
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

// The value ranges of the forms a value takes: one nibble, the seven-bit byte, 16 and 24 bits.
bool IsShort(std::int32_t value) { return value >= -7 && value <= 7; }
bool FitsSevenBits(std::int32_t value) { return value >= -70 && value <= 70; }
std::int32_t MovedTowardsZero(std::int32_t value) { return value > 0 ? value - 7 : value + 7; }
bool Fits16(std::int32_t h) { return h >= -32766 && h <= 32766; }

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

PACKING_INLINE void FillDifferences(DifferenceRows& rows, int highestOrder, const std::uint16_t* samples,
                                    std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j)
        rows[0][j + 1] = samples[j];
    for (int order = 1; order <= highestOrder; ++order) {
        const std::int32_t* lower = rows[std::size_t(order - 1)].data();
        std::int32_t* here = rows[std::size_t(order)].data();
        for (std::size_t j = 1; j <= count; ++j)
            here[j] = lower[j] - lower[j - 1];
    }
}

PACKING_INLINE std::uint32_t Magnitude(std::int32_t value)
{
    return value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
}

// Nibbles of the values v[1] .. v[count], v[0] being the value before them: one for a short
// value; a long one takes its form's length (up to 70 away from zero 2, up to 32773 6, else 8),
// and the escape nibble when it follows a short value.
// Samples of 16 bits have differences of at most 16 x 65535 up to the fourth order, so every value
// fits the 24-bit form and no order is ever unusable.
PACKING_INLINE std::uint32_t StretchNibbles(const std::int32_t* v, std::size_t count)
{
    std::uint32_t nibbles = 0;
    for (std::size_t j = 1; j <= count; ++j) {
        const std::uint32_t a = Magnitude(v[j]);
        const std::uint32_t isLong = a > 7;
        const std::uint32_t afterShort = Magnitude(v[j - 1]) <= 7;
        nibbles += 1 + isLong + (isLong & afterShort) + 4 * std::uint32_t(a > 70) + 2 * std::uint32_t(a > 32773);
    }
    return nibbles;
}

using OrderNibbles = std::array<std::uint64_t, kMaxOrder + 1>;

// The stream length of every order.
PACKING_INLINE void CountNibbles(const std::uint16_t* samples, std::size_t count, OrderNibbles& nibbles)
{
    DifferenceRows rows;
    for (auto& row : rows)
        row[0] = 0;
    for (std::size_t start = 0; start < count; start += kStretchSamples) {
        const std::size_t n = std::min(kStretchSamples, count - start);
        FillDifferences(rows, kMaxOrder, samples + start, n);
        for (std::size_t order = 0; order <= kMaxOrder; ++order) {
            nibbles[order] += StretchNibbles(rows[order].data(), n);
            rows[order][0] = rows[order][n];
        }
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
    // is (the "back to short mode after this value" bit of a long value).
    PACKING_INLINE_MEMBER void Value(std::int32_t value, bool afterShort, bool beforeShort)
    {
        std::uint64_t code;
        unsigned nibbles;
        if (IsShort(value)) {
            code = std::uint32_t(value) & 0xF;
            nibbles = 1;
        } else {
            const std::int32_t moved = MovedTowardsZero(value);
            const std::uint32_t h = std::uint32_t(moved);
            const std::uint32_t back = beforeShort ? 0x80 : 0;
            if (FitsSevenBits(value)) {
                code = back | (h & 0x7F);
                nibbles = 2;
            } else if (Fits16(moved)) {
                code = std::uint64_t(back) << 16 | (h & 0xFFFF);
                nibbles = 6;
            } else {
                code = std::uint64_t(back | 0x40) << 24 | (h & 0xFFFFFF);
                nibbles = 8;
            }
            if (afterShort) {
                code |= std::uint64_t(kEscapeNibble) << (4 * nibbles);
                ++nibbles;
            }
        }
        Put(code, 4 * nibbles);
    }

private:
    PACKING_INLINE_MEMBER void Put(std::uint64_t code, unsigned bits)
    {
        // At most 7 bits held and 36 added.
        fHeld = fHeld << bits | code;
        fBits += bits;
        const std::uint64_t word = fHeld << (64 - fBits);
        for (int k = 0; k < 8; ++k)
            fNext[k] = char(word >> (56 - 8 * k));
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
        for (std::size_t j = 1; j <= n; ++j) {
            const std::size_t i = start + j - 1;
            if (i % kBlockSamples == 0 && i > 0) {
                const std::size_t entry = kPackedHeaderBytes + kCheckpointBytes * (i / kBlockSamples - 1);
                for (std::size_t k = 0; k < 5; ++k)
                    PutHalf(out, entry + 2 * k, samples[i - 5 + k]);
                const bool shortThere = IsShort(values[j - 1]) || IsShort(values[j]);
                PutWord(out, entry + 10, std::uint32_t(writer.Index()) | (shortThere ? kShortModeBit : 0));
            }
            writer.Value(values[j], IsShort(values[j - 1]), IsShort(values[j + 1]));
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
