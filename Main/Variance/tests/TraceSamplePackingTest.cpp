// Trace sample packing: round trips of many channel shapes from every start, byte-exact forms
// built by hand, the older forms, and damaged bytes that must fail with an error, never an empty
// or made-up channel.
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::uint16_t>;

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(char(value));
    return bytes;
}

std::string Word(std::uint32_t value)
{
    return Bytes({int(value >> 24 & 0xFF), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)});
}

std::string Half(std::uint16_t value)
{
    return Bytes({value >> 8, value & 0xFF});
}

std::uint32_t WordAt(const std::string& bytes, std::size_t offset)
{
    return std::uint32_t(std::uint8_t(bytes[offset])) << 24 | std::uint32_t(std::uint8_t(bytes[offset + 1])) << 16
        | std::uint32_t(std::uint8_t(bytes[offset + 2])) << 8 | std::uint8_t(bytes[offset + 3]);
}

// A 'DnFx' header as the packed form's table of fields gives it.
std::string PackedHeader(const char* code, std::uint32_t samples, std::uint32_t total, int order,
                         std::uint32_t checkpoints)
{
    return std::string(code, 4) + Word(2 * samples) + Word(total) + Word(0) + Half(std::uint16_t(order))
        + Word(checkpoints) + Half(256) + Word(0);
}

Samples Unpacked(const std::string& packed, std::uint32_t first, std::uint32_t count)
{
    Samples out(count, 0xABCD);
    out.resize(UnpackTraceSamples(packed, first, count, out.data()));
    return out;
}

Samples Slice(const Samples& samples, std::size_t first, std::size_t count)
{
    return Samples(samples.begin() + std::ptrdiff_t(first), samples.begin() + std::ptrdiff_t(first + count));
}

// Channel shapes, each built from a seeded generator for n samples.
struct Shape {
    const char* name;
    std::size_t count;
    std::function<std::uint16_t(std::size_t, std::mt19937&)> sample;
};

// A chromatogram-like channel: peaks every 12 samples of varying height over a little noise.
std::uint16_t Peaks(std::size_t i, std::mt19937& random)
{
    const double phase = double(i % 12) - 6.0;
    const double height = 100.0 + double((i / 12) * 37 % 400);
    return std::uint16_t(height * std::exp(-phase * phase / 18.0) + double(random() % 5));
}

const Shape kShapes[] = {
    {"Empty", 0, [](std::size_t, std::mt19937&) { return std::uint16_t(0); }},
    {"OneSample", 1, [](std::size_t, std::mt19937&) { return std::uint16_t(65535); }},
    {"Constant300", 300, [](std::size_t, std::mt19937&) { return std::uint16_t(1000); }},
    {"Constant512", 512, [](std::size_t, std::mt19937&) { return std::uint16_t(7); }},
    {"Ramp1000", 1000, [](std::size_t i, std::mt19937&) { return std::uint16_t(3 * i); }},
    {"Parabola700", 700, [](std::size_t i, std::mt19937&) { return std::uint16_t(i * i / 8); }},
    {"Chromatogram5000", 5000, Peaks},
    {"Chromatogram257", 257, Peaks},
    {"RandomLarge1000", 1000, [](std::size_t, std::mt19937& random) { return std::uint16_t(random()); }},
    {"Extremes600", 600, [](std::size_t i, std::mt19937&) { return std::uint16_t(i % 2 ? 65535 : 0); }},
    {"RareSpikes800", 800,
     [](std::size_t i, std::mt19937& random) { return std::uint16_t(i % 97 == 0 ? 60000 : 20 + random() % 5); }},
    {"NoisyEdges1300", 1300,
     [](std::size_t, std::mt19937& random) {
         // Differences at the edges of each value form: 7, 8, 70, 71 and 32773 in both signs.
         static const int steps[] = {7, 8, 70, 71, 32773, -7, -8, -70, -71, -32773, 0};
         static int level = 33000;
         level += steps[random() % 11];
         level = std::clamp(level, 0, 65535);
         return std::uint16_t(level);
     }},
};

class TraceSamplePackingRoundTrip : public ::testing::TestWithParam<Shape> {};

TEST_P(TraceSamplePackingRoundTrip, EveryStartGivesTheSamplesBack)
{
    std::mt19937 random(7);
    Samples samples(GetParam().count);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = GetParam().sample(i, random);
    const std::string packed = PackTraceSamples(samples.data(), samples.size());
    const std::size_t n = samples.size();

    ASSERT_LE(packed.size(), 2 * n + 12);
    const std::string code = packed.substr(0, 4);
    EXPECT_TRUE(code == "DnFx" ? packed.size() < 2 * n : code == "NONE") << code;
    EXPECT_EQ(PackedTraceTotalBytes(packed), packed.size());
    EXPECT_EQ(PackedTraceSampleCount(packed), n);
    EXPECT_EQ(Unpacked(packed, 0, std::uint32_t(n)), samples);

    for (std::size_t first : {std::size_t(1), std::size_t(255), std::size_t(256), std::size_t(257), std::size_t(280),
                              std::size_t(511), std::size_t(512), std::size_t(1024), n / 2, n - 1}) {
        if (n == 0 || first >= n)
            continue;
        for (std::size_t count : {std::size_t(1), std::size_t(20), std::size_t(300)})
            EXPECT_EQ(Unpacked(packed, std::uint32_t(first), std::uint32_t(count)),
                      Slice(samples, first, std::min(count, n - first)))
                << "from " << first << " count " << count;
    }
    EXPECT_TRUE(Unpacked(packed, std::uint32_t(n), 5).empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TraceSamplePackingRoundTrip, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraceSamplePacking, FormChoiceFollowsTheSize)
{
    Samples constant(300, 1000);
    const std::string packed = PackTraceSamples(constant.data(), constant.size());
    // Order 1: the first value takes the escape and six nibbles, each later one a single nibble.
    ASSERT_EQ(packed.substr(0, 4), "DnFx");
    EXPECT_EQ(WordAt(packed, 16) >> 16, 1u);
    EXPECT_EQ(packed.size(), 28u + 14u + (7u + 299u + 1u) / 2u);
    // The checkpoint of sample 256: five samples of 1000, then the nibble index in short mode.
    EXPECT_EQ(packed.substr(28, 10), Half(1000) + Half(1000) + Half(1000) + Half(1000) + Half(1000));
    EXPECT_EQ(WordAt(packed, 38), 0x80000000u | (2u * 42u + 7u + 255u));

    std::mt19937 random(3);
    Samples noise(1000);
    for (auto& sample : noise)
        sample = std::uint16_t(random());
    EXPECT_EQ(PackTraceSamples(noise.data(), noise.size()).substr(0, 4), "NONE");
    EXPECT_EQ(PackTraceSamples(noise.data(), 0), std::string("NONE") + Word(0) + Word(12));
}

TEST(TraceSamplePacking, ByteExactForms)
{
    const Samples plain = {1, 0x0203, 0xFFFF};
    EXPECT_EQ(PackTraceSamples(plain.data(), plain.size()),
              std::string("NONE") + Word(6) + Word(18) + Bytes({0, 1, 2, 3, 0xFF, 0xFF}));

    // 40 samples of 5: order 0 and order 1 both need 40 nibbles, and the lower order wins.
    const Samples fives(40, 5);
    EXPECT_EQ(PackTraceSamples(fives.data(), fives.size()),
              std::string("DnFx") + Word(80) + Word(48) + Word(200) + Half(0) + Word(0) + Half(256) + Word(0)
                  + std::string(20, char(0x55)));
}

// Order-1 differences 100, 1, -7, 8, 70, 3, 71, -70, -8, 0, nibble by nibble:
//   escape 8; head 00 (its top bit set later, 80) and 005D, h = 93;   1 -> 1;   -7 -> 9;
//   escape 8; 01 (h = 1, a value of exactly 8);   3F (h = 63, value 70, top bit set later: BF);
//   3;   escape 8; head 00 and 0040 (h = 64, value 71 needs 16 bits);   41 (h = -63, value -70);
//   7F (h = -1, value -8, top bit set later: FF);   0; a padding nibble.
// After a long value a short one sets that value's top bit: no nibble is spent on the switch.
const std::string kHandStream = Bytes({0x88, 0x00, 0x05, 0xD1, 0x98, 0x01, 0xBF, 0x38, 0x00, 0x00, 0x40, 0x41,
                                       0xFF, 0x00});
const Samples kHandSamples = {100, 101, 94, 102, 172, 175, 246, 176, 168, 168};

TEST(TraceSamplePacking, HandBuiltStreamsOfEveryForm)
{
    const std::string packed = PackedHeader("DnFx", 10, 28 + 14, 1, 0) + kHandStream;
    EXPECT_EQ(Unpacked(packed, 0, 10), kHandSamples);
    EXPECT_EQ(Unpacked(packed, 6, 10), Slice(kHandSamples, 6, 4));

    // The older packed form: 6-byte checkpoints (ignored), read from any start.
    const std::string older = PackedHeader("dnfx", 10, 28 + 12 + 14, 1, 2) + std::string(12, '\x7F') + kHandStream;
    EXPECT_EQ(Unpacked(older, 0, 10), kHandSamples);
    EXPECT_EQ(Unpacked(older, 3, 2), Slice(kHandSamples, 3, 2));

    // The fixed-step form: sample bytes first, the marker at 8, the order at 16, the stream at 17.
    const std::string fixedStep = Word(20) + Word(0) + Word(0x696E74B6) + Word(0) + Bytes({1}) + kHandStream;
    EXPECT_EQ(Unpacked(fixedStep, 0, 10), kHandSamples);
    EXPECT_EQ(Unpacked(fixedStep, 9, 1), Slice(kHandSamples, 9, 1));
}

// The writer makes the hand-built stream itself once the channel is long enough to pack: the
// same ten samples, then forty that repeat the last (order-1 differences of 0, one nibble each).
TEST(TraceSamplePacking, WriterMakesTheHandBuiltStream)
{
    Samples samples = kHandSamples;
    samples.resize(50, 168);
    EXPECT_EQ(PackTraceSamples(samples.data(), samples.size()),
              std::string("DnFx") + Word(100) + Word(28 + 34) + Word(1502 + 40 * 168) + Half(1) + Word(0) + Half(256)
                  + Word(0) + kHandStream + std::string(20, '\0'));
}

// Reading past a checkpoint starts there: with the stream before it destroyed, a read from
// sample 511 (checkpoint 1 of 2, the second being zero) still gives the right values.
TEST(TraceSamplePacking, ReadsFromACheckpointDoNotNeedTheStreamBeforeIt)
{
    Samples samples(512);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(500 + (i * 7) % 13);
    std::string packed = PackTraceSamples(samples.data(), samples.size());
    ASSERT_EQ(packed.substr(0, 4), "DnFx");
    ASSERT_EQ(WordAt(packed, 18), 2u);
    EXPECT_EQ(packed.substr(28 + 14, 14), std::string(14, '\0'));
    const std::size_t stream = 28 + 2 * 14;
    for (std::size_t at = stream; at < stream + 40; ++at)
        packed[at] = char(0x77);
    EXPECT_EQ(Unpacked(packed, 511, 1), Samples {samples[511]});
    EXPECT_EQ(Unpacked(packed, 300, 212), Slice(samples, 300, 212));
    EXPECT_NE(Unpacked(packed, 0, 10), Slice(samples, 0, 10));
}

// The packed form written the slow way, one value and one nibble at a time as the form's rules
// say, with the order picked by counting every order's stream: what the writer must give byte for
// byte, however it goes about it.
std::string PackedOneValueAtATime(const Samples& samples)
{
    const std::size_t n = samples.size();
    auto isShort = [](std::int64_t value) { return value >= -7 && value <= 7; };
    // differences[k][i]: the k-th difference at sample i, the samples before the first being zero.
    std::vector<std::vector<std::int64_t>> differences(5, std::vector<std::int64_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        differences[0][i] = samples[i];
    for (std::size_t k = 1; k <= 4; ++k)
        for (std::size_t i = 0; i < n; ++i)
            differences[k][i] = differences[k - 1][i] - (i > 0 ? differences[k - 1][i - 1] : 0);
    auto nibblesOf = [&](std::size_t k, std::vector<unsigned>* out, std::vector<std::size_t>* starts) {
        std::size_t count = 0;
        auto put = [&](unsigned nibble) {
            if (out)
                out->push_back(nibble & 0xF);
            ++count;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (starts)
                starts->push_back(count);
            const std::int64_t value = differences[k][i];
            if (isShort(value)) {
                put(unsigned(value));
                continue;
            }
            if (i == 0 || isShort(differences[k][i - 1]))
                put(8);
            const unsigned back = i + 1 < n && isShort(differences[k][i + 1]) ? 0x80 : 0;
            const std::int64_t h = value > 0 ? value - 7 : value + 7;
            const std::int64_t magnitude = value < 0 ? -value : value;
            unsigned head = back | unsigned(h & 0x7F);
            int more = 0;
            if (magnitude > 32773) {
                head = back | 0x40;
                more = 6;
            } else if (magnitude > 70) {
                head = back;
                more = 4;
            }
            put(head >> 4);
            put(head);
            for (int shift = 4 * (more - 1); shift >= 0; shift -= 4)
                put(unsigned(h >> shift));
        }
        return count;
    };
    std::size_t order = 0;
    std::size_t shortest = nibblesOf(0, nullptr, nullptr);
    for (std::size_t k = 1; k <= 4; ++k)
        if (const std::size_t length = nibblesOf(k, nullptr, nullptr); length < shortest) {
            shortest = length;
            order = k;
        }
    const std::size_t checkpoints = n / 256;
    const std::size_t total = (shortest + 1) / 2 + 14 * checkpoints + 28;
    if (total >= 2 * n) {
        std::string plain = std::string("NONE") + Word(std::uint32_t(2 * n)) + Word(std::uint32_t(2 * n + 12));
        for (std::uint16_t sample : samples)
            plain += Half(sample);
        return plain;
    }
    std::vector<unsigned> nibbles;
    std::vector<std::size_t> starts;
    nibblesOf(order, &nibbles, &starts);
    std::uint32_t sum = 0;
    for (std::uint16_t sample : samples)
        sum += sample;
    std::string packed = PackedHeader("DnFx", std::uint32_t(n), std::uint32_t(total), int(order), std::uint32_t(checkpoints));
    packed.replace(12, 4, Word(sum));
    const std::size_t streamStart = 28 + 14 * checkpoints;
    for (std::size_t j = 1; j <= checkpoints; ++j) {
        const std::size_t i = 256 * j;
        if (i == n) {
            // A checkpoint at the end has no value to point at: it stays zero.
            packed += std::string(14, '\0');
            continue;
        }
        for (std::size_t k = 5; k > 0; --k)
            packed += Half(samples[i - k]);
        const bool shortThere = isShort(differences[order][i - 1]) || isShort(differences[order][i]);
        packed += Word(std::uint32_t(2 * streamStart + starts[i]) | (shortThere ? 0x80000000u : 0));
    }
    nibbles.resize((nibbles.size() + 1) / 2 * 2, 0);
    for (std::size_t k = 0; k < nibbles.size(); k += 2)
        packed.push_back(char(nibbles[k] << 4 | nibbles[k + 1]));
    return packed;
}

// Long values among runs of short ones, at the places where the writer's work is cut up: next to
// and on multiples of eight, on checkpoints, at the ends of its stretches of 2048 samples, and in
// a last group of fewer than eight. Each row puts its jumps (in the first differences) there.
struct LongValuesAt {
    const char* name;
    std::size_t count;
    std::vector<std::size_t> jumps;
    int jump; // how far a jump goes
};

const LongValuesAt kLongValuesAt[] = {
    {"NoneAtAll", 4101, {}, 0},
    {"BesideEights", 600, {7, 8, 15, 16, 23, 31, 33, 40, 41, 42, 47, 48}, 40},
    {"OnCheckpoints", 1030, {255, 256, 257, 511, 512, 767, 768, 769, 1024}, 200},
    {"AtStretchEnds", 6200, {2047, 2048, 2049, 4095, 4096, 6143, 6144}, 100},
    {"InTheLastFew", 2053, {2046, 2048, 2049, 2050, 2051, 2052}, 40000},
    {"EveryNinth", 3000, {}, 9},
};

class TraceSamplePackingWriter : public ::testing::TestWithParam<LongValuesAt> {};

TEST_P(TraceSamplePackingWriter, WritesWhatOneValueAtATimeWrites)
{
    const LongValuesAt& row = GetParam();
    std::mt19937 random(11);
    Samples samples(row.count);
    int level = 30000;
    int direction = 1;
    for (std::size_t i = 0; i < row.count; ++i) {
        level += int(random() % 7) - 3; // differences that take one nibble
        const bool jump = std::find(row.jumps.begin(), row.jumps.end(), i) != row.jumps.end()
            || (row.jumps.empty() && row.jump > 0 && i % 9 == 0);
        if (jump) {
            level += direction * row.jump;
            direction = -direction;
        }
        samples[i] = std::uint16_t(std::clamp(level, 0, 65535));
    }
    const std::string packed = PackTraceSamples(samples.data(), samples.size());
    ASSERT_EQ(packed.substr(0, 4), "DnFx");
    EXPECT_EQ(packed, PackedOneValueAtATime(samples));
    EXPECT_EQ(Unpacked(packed, 0, std::uint32_t(row.count)), samples);
    for (std::size_t first : {std::size_t(256), std::size_t(2048), row.count - 3}) {
        if (first + 3 <= row.count) {
            EXPECT_EQ(Unpacked(packed, std::uint32_t(first), 3), Slice(samples, first, 3)) << "from " << first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TraceSamplePackingWriter, ::testing::ValuesIn(kLongValuesAt),
                         [](const auto& info) { return std::string(info.param.name); });

// Every shape of the round trips, written as the slow writer writes it.
TEST(TraceSamplePacking, EveryShapeIsWrittenAsOneValueAtATimeWritesIt)
{
    for (const Shape& shape : kShapes) {
        std::mt19937 random(7);
        Samples samples(shape.count);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = shape.sample(i, random);
        EXPECT_EQ(PackTraceSamples(samples.data(), samples.size()), PackedOneValueAtATime(samples)) << shape.name;
    }
}

// Damaged bytes, each built from a good packed channel by one edit.
struct Damage {
    const char* name;
    std::function<void(std::string&)> edit;
};

const Damage kDamages[] = {
    {"UnknownCode", [](std::string& p) { p.replace(0, 4, "DnFy"); }},
    {"ShorterThanAHeader", [](std::string& p) { p.resize(11); }},
    {"ShorterThanThePackedHeader", [](std::string& p) { p.resize(20); }},
    {"TotalPastTheBytes", [](std::string& p) { p.replace(8, 4, Word(std::uint32_t(p.size() + 1))); }},
    {"TotalBelowTheHeader", [](std::string& p) { p.replace(8, 4, Word(27)); }},
    {"OddSampleBytes", [](std::string& p) { p.replace(4, 4, Word(WordAt(p, 4) + 1)); }},
    {"OrderAboveFour", [](std::string& p) { p.replace(16, 2, Half(5)); }},
    {"CheckpointsPastTheBytes", [](std::string& p) { p.replace(18, 4, Word(0x40000000)); }},
    {"CheckpointsDisagreeWithTheCount", [](std::string& p) { p.replace(18, 4, Word(WordAt(p, 18) - 1)); }},
    {"MoreSamplesThanNibbles", [](std::string& p) { p.replace(4, 4, Word(0xFFFFFFF0)); }},
    {"StreamEndsInsideAValue",
     [](std::string& p) {
         p.resize(p.size() - 2);
         p.replace(8, 4, Word(std::uint32_t(p.size())));
     }},
    {"CheckpointOutsideTheStream", [](std::string& p) { p.replace(28 + 14 + 10, 4, Word(0x80000000u | 3)); }},
    {"SampleBelowZero", [](std::string& p) { p.replace(16, 2, Half(0)); }},
};

class TraceSamplePackingDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(TraceSamplePackingDamaged, ReadsFailWithAnError)
{
    // A channel that packs at order 1 with a long first value, then differences of -1, 0 and 1.
    Samples samples(600);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(3000 - int(i % 3));
    std::string packed = PackTraceSamples(samples.data(), samples.size());
    ASSERT_EQ(packed.substr(0, 4), "DnFx");
    ASSERT_GT(WordAt(packed, 16) >> 16, 0u);
    GetParam().edit(packed);
    Samples out(600);
    EXPECT_THROW(
        {
            PackedTraceSampleCount(packed);
            UnpackTraceSamples(packed, 0, 600, out.data());
            UnpackTraceSamples(packed, 520, 80, out.data());
        },
        TraceSamplesDamaged);
}

INSTANTIATE_TEST_SUITE_P(Edits, TraceSamplePackingDamaged, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TraceSamplePacking, DamagedPlainAndFixedStepForms)
{
    Samples out(8);
    const std::string plain = std::string("NONE") + Word(8) + Word(20) + std::string(8, '\1');
    EXPECT_EQ(Unpacked(plain, 0, 4).size(), 4u);
    EXPECT_THROW(UnpackTraceSamples(plain.substr(0, 19), 0, 4, out.data()), TraceSamplesDamaged);
    EXPECT_THROW(UnpackTraceSamples(std::string("NONE") + Word(8) + Word(21) + std::string(9, '\1'), 0, 4, out.data()),
                 TraceSamplesDamaged);
    const std::string fixedStep = Word(20) + Word(0) + Word(0x696E74B6) + Word(0) + Bytes({9}) + kHandStream;
    EXPECT_THROW(UnpackTraceSamples(fixedStep, 0, 1, out.data()), TraceSamplesDamaged);
    EXPECT_THROW(UnpackTraceSamples(fixedStep.substr(0, 16), 0, 1, out.data()), TraceSamplesDamaged);
}

// Truncations and random edits of good channels either decode or fail with TraceSamplesDamaged;
// under the sanitizers this also proves that no read strays outside the bytes.
TEST(TraceSamplePacking, MutatedBytesNeverCrash)
{
    std::mt19937 random(2026);
    Samples samples(900);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = Peaks(i, random);
    const std::string good = PackTraceSamples(samples.data(), samples.size());
    ASSERT_EQ(good.substr(0, 4), "DnFx");
    Samples out(samples.size());
    int failures = 0;
    auto attempt = [&](const std::string& bytes) {
        try {
            const std::uint32_t count = PackedTraceSampleCount(bytes);
            out.resize(std::max<std::size_t>(count, 1));
            UnpackTraceSamples(bytes, 0, count, out.data());
            UnpackTraceSamples(bytes, count / 2, count, out.data());
        } catch (const TraceSamplesDamaged&) {
            ++failures;
        }
    };
    for (std::size_t length = 0; length < good.size(); length += 7)
        attempt(good.substr(0, length));
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        for (int edit = 0; edit < 1 + int(random() % 3); ++edit)
            bytes[random() % bytes.size()] = char(random());
        attempt(bytes);
    }
    EXPECT_GT(failures, 100);
}

} // namespace
