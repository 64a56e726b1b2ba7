// The trace sample packer (whole stretches of differences, values gathered in a word) against a
// plain packer written value by value and nibble by nibble from the form's rules, on the channels
// and peaks of real traces and on shapes that reach every value form and every stretch boundary:
// the packed bytes are stored in projects, so a faster packer must give the very same bytes.
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/Variance/Packing/TraceSamplePacking.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace trace_packing_test {

using namespace exchange_test;

using Samples = std::vector<std::uint16_t>;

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

bool IsShort(std::int64_t value) { return value >= -7 && value <= 7; }

// One nibble at a time, the long values marked "back to short mode" once a short value follows.
struct PlainNibbles {
    std::string& out;
    std::uint64_t index;
    std::uint64_t lastLong = 0;
    bool shortMode = true;

    void Put(unsigned nibble)
    {
        if (index % 2 == 0)
            out.push_back(char(nibble << 4));
        else
            out.back() = char(std::uint8_t(out.back()) | nibble);
        ++index;
    }
    void PutBits(std::uint32_t bits, int nibbles)
    {
        for (int k = nibbles - 1; k >= 0; --k)
            Put((bits >> (4 * k)) & 0xF);
    }
    void Value(std::int64_t value)
    {
        if (IsShort(value)) {
            if (!shortMode)
                out[std::size_t(lastLong / 2)] |= char(lastLong % 2 == 0 ? 0x80 : 0x08);
            shortMode = true;
            Put(unsigned(value) & 0xF);
            return;
        }
        if (shortMode)
            Put(8);
        shortMode = false;
        lastLong = index;
        const std::int64_t h = value > 0 ? value - 7 : value + 7;
        if (value >= -70 && value <= 70) {
            PutBits(std::uint32_t(h) & 0x7F, 2);
        } else if (h >= -32766 && h <= 32766) {
            PutBits(0x00, 2);
            PutBits(std::uint32_t(h) & 0xFFFF, 4);
        } else {
            ASSERT_TRUE(h >= -8388606 && h <= 8388606);
            PutBits(0x40, 2);
            PutBits(std::uint32_t(h) & 0xFFFFFF, 6);
        }
    }
};

// The k-th differences of the samples, the samples before the first taken as zero.
std::vector<std::int64_t> Differences(const Samples& samples, int order)
{
    std::vector<std::int64_t> values(samples.begin(), samples.end());
    for (int k = 0; k < order; ++k)
        for (std::size_t i = values.size(); i-- > 1;)
            values[i] -= values[i - 1];
    return values;
}

// The stream length of an order, by packing it.
std::uint64_t StreamNibbles(const std::vector<std::int64_t>& values)
{
    std::string stream;
    PlainNibbles nibbles{stream, 0};
    for (std::int64_t value : values)
        nibbles.Value(value);
    return nibbles.index;
}

std::string PlainPack(const Samples& samples)
{
    const std::size_t count = samples.size();
    int order = 0;
    std::uint64_t best = 0;
    for (int k = 0; k <= 4; ++k) {
        const std::uint64_t nibbles = StreamNibbles(Differences(samples, k));
        if (k == 0 || nibbles < best) {
            order = k;
            best = nibbles;
        }
    }
    const std::size_t checkpoints = count / 256;
    if ((best + 1) / 2 + 14 * checkpoints + 28 >= 2 * count) {
        std::string out(12, '\0');
        out.replace(0, 4, "NONE");
        PutWord(out, 4, std::uint32_t(2 * count));
        PutWord(out, 8, std::uint32_t(2 * count + 12));
        for (std::uint16_t sample : samples) {
            out.push_back(char(sample >> 8));
            out.push_back(char(sample));
        }
        return out;
    }
    std::string out(28 + 14 * checkpoints, '\0');
    out.replace(0, 4, "DnFx");
    std::uint32_t sum = 0;
    for (std::uint16_t sample : samples)
        sum += sample;
    PutWord(out, 4, std::uint32_t(2 * count));
    PutWord(out, 12, sum);
    PutHalf(out, 16, std::uint16_t(order));
    PutWord(out, 18, std::uint32_t(checkpoints));
    PutHalf(out, 22, 256);
    const std::vector<std::int64_t> values = Differences(samples, order);
    PlainNibbles nibbles{out, 2 * std::uint64_t(out.size())};
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && i % 256 == 0) {
            const std::size_t entry = 28 + 14 * (i / 256 - 1);
            for (std::size_t k = 0; k < 5; ++k)
                PutHalf(out, entry + 2 * k, samples[i - 5 + k]);
            const bool shortThere = nibbles.shortMode || IsShort(values[i]);
            PutWord(out, entry + 10, std::uint32_t(nibbles.index) | (shortThere ? 0x80000000u : 0));
        }
        nibbles.Value(values[i]);
    }
    PutWord(out, 8, std::uint32_t(out.size()));
    return out;
}

// Whole channels and their beginnings, so that the stretches of differences the packer takes
// (2,048 samples) and the 256-sample checkpoints end inside and at the end of a channel.
void ExpectSameBytes(const Samples& samples, const std::string& what)
{
    for (std::size_t length : {std::size_t(1), std::size_t(5), std::size_t(255), std::size_t(256),
                               std::size_t(257), std::size_t(2047), std::size_t(2048), std::size_t(2049),
                               std::size_t(4097), samples.size()}) {
        if (length > samples.size())
            continue;
        const Samples part(samples.begin(), samples.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(PackTraceSamples(part.data(), part.size()), PlainPack(part)) << what << ", first " << length;
    }
}

struct TraceFile {
    const char* name;
    const char* path; // from the source folder, or absolute for Debian's
};

std::ostream& operator<<(std::ostream& out, const TraceFile& row) { return out << row.path; }

const TraceFile kTraceFiles[] = {
    {"Corpus310", "Main/FileFormats/Formats/fuzz/corpus/abi/310.ab1"},
    {"Corpus3100", "Main/FileFormats/Formats/fuzz/corpus/abi/3100.ab1"},
    {"Corpus3730", "Main/FileFormats/Formats/fuzz/corpus/abi/3730.ab1"},
    {"CorpusAbiview", "Main/FileFormats/Formats/fuzz/corpus/abi/abiview.abi"},
    {"CorpusNonAscii", "Main/FileFormats/Formats/fuzz/corpus/abi/nonascii_encoding.ab1"},
    {"Biopython310", "/usr/share/doc/python-biopython-doc/Tests/Abi/310.ab1.gz"},
    {"Biopython3100", "/usr/share/doc/python-biopython-doc/Tests/Abi/3100.ab1.gz"},
    {"Biopython3730", "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz"},
    {"BiopythonA6", "/usr/share/doc/python-biopython-doc/Tests/Abi/A6_1-DB3.ab1.gz"},
    {"BiopythonNoSmpl", "/usr/share/doc/python-biopython-doc/Tests/Abi/no_smpl1.ab1.gz"},
    {"BiopythonNonAscii", "/usr/share/doc/python-biopython-doc/Tests/Abi/nonascii_encoding.ab1.gz"},
    {"EmbossAbiview", "/usr/share/EMBOSS/test/data/abiview.abi"},
};

class RealTracePacking : public testing::TestWithParam<TraceFile> {};

TEST_P(RealTracePacking, PacksAsThePlainPacker)
{
    const TraceFile& row = GetParam();
    std::string path = row.path;
    if (path[0] != '/')
        path = std::string(RW_SOURCE_DIR) + "/" + path;
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) {
        const std::string unpacked = ScratchFolder("trace-packing") + "/" + row.name;
        ASSERT_EQ(RunTool({"gzip", "-dc", path}, "", unpacked), 0)
            << path << ": python-biopython-doc must be installed";
        path = unpacked;
    }
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty()) << path << ": emboss-test must be installed";
    Abi::MemorySource source(bytes.data(), bytes.size());
    Abi::Trace trace;
    ASSERT_EQ(Abi::Read(source, trace), 0);
    ASSERT_GT(trace.SampleCount(), 0);
    for (std::size_t channel = 0; channel < 4; ++channel)
        ExpectSameBytes(trace.channels[channel], "channel " + std::to_string(channel));
    ExpectSameBytes(trace.peaks, "peaks");
}

INSTANTIATE_TEST_SUITE_P(Traces, RealTracePacking, testing::ValuesIn(kTraceFiles),
                         [](const testing::TestParamInfo<TraceFile>& info) { return std::string(info.param.name); });

// Shapes a real trace seldom has: values of every form and every order, the 16- and 24-bit forms
// at their edges, long runs of long values, and noise that stays plain.
struct Shape {
    const char* name;
    std::size_t count;
    std::function<std::uint16_t(std::size_t, std::mt19937&)> sample;
};

std::ostream& operator<<(std::ostream& out, const Shape& row) { return out << row.name; }

const Shape kShapes[] = {
    {"Constant", 3000, [](std::size_t, std::mt19937&) { return std::uint16_t(1234); }},
    {"Zero", 5000, [](std::size_t, std::mt19937&) { return std::uint16_t(0); }},
    {"FullSwing", 3000, [](std::size_t i, std::mt19937&) { return std::uint16_t(i % 2 ? 65535 : 0); }},
    {"SixteenBitEdges", 4200,
     [](std::size_t i, std::mt19937&) { return std::uint16_t(i % 3 == 0 ? 32773 + i % 4 - 2 : 0); }},
    {"SevenBitEdges", 4200, [](std::size_t i, std::mt19937&) { return std::uint16_t(i % 3 == 0 ? 68 + i % 5 : 0); }},
    {"ShortEdges", 4200, [](std::size_t i, std::mt19937&) { return std::uint16_t(1000 + (i % 17) - 8); }},
    {"Parabola", 6000, [](std::size_t i, std::mt19937&) { return std::uint16_t((i % 700) * (i % 700) / 8); }},
    {"CubicRamps", 6000,
     [](std::size_t i, std::mt19937&) { return std::uint16_t((i % 300) * (i % 300) * (i % 300) / 500); }},
    {"SpikeAtStretchEnd", 4500,
     [](std::size_t i, std::mt19937&) { return std::uint16_t(i == 2047 || i == 2048 || i == 4095 ? 60000 : 10); }},
    {"SmoothPeaksWithNoise", 9000,
     [](std::size_t i, std::mt19937& random) {
         const double x = double(i % 12) - 6;
         return std::uint16_t(40 + 1500 * std::exp(-x * x / 6) + random() % 9);
     }},
    {"Noise", 3000, [](std::size_t, std::mt19937& random) { return std::uint16_t(random()); }},
    {"SmallNoise", 3000, [](std::size_t, std::mt19937& random) { return std::uint16_t(500 + random() % 200); }},
};

class ShapePacking : public testing::TestWithParam<Shape> {};

TEST_P(ShapePacking, PacksAsThePlainPacker)
{
    std::mt19937 random(20261219);
    Samples samples(GetParam().count);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = GetParam().sample(i, random);
    ExpectSameBytes(samples, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePacking, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Random series of random lengths, from a handful of samples (where orders often tie: a single
// sample is the same value in every order) to several stretches, in every kind of shape above
// mixed at random: the packer's cost pass and writer must agree with the plain one, ties to the
// lower order included, which the count of ties checks was reached.
TEST(RandomSeriesPacking, PacksAsThePlainPackerTiesIncluded)
{
    std::mt19937 random(20261229);
    int ties = 0;
    int packed = 0;
    for (int series = 0; series < 1500; ++series) {
        const std::size_t count = series % 3 == 0 ? random() % 12 : random() % 5000;
        const std::uint32_t amplitude = 1u << (random() % 17);
        const unsigned kind = random() % 6;
        Samples samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            switch (kind) {
            case 0: samples[i] = std::uint16_t(random() % amplitude); break;
            case 1: samples[i] = std::uint16_t(i * (random() % 3)); break;
            case 2: samples[i] = std::uint16_t((i % 50) * (i % 50) * (amplitude % 40)); break;
            case 3: samples[i] = std::uint16_t(random() % 2 ? 0 : amplitude - 1); break;
            case 4: samples[i] = std::uint16_t(1000 + random() % 15 - 7); break;
            default: samples[i] = std::uint16_t(i % 7 == 0 ? random() : 5); break;
            }
        }
        std::array<std::uint64_t, 5> nibbles{};
        for (int order = 0; order <= 4; ++order)
            nibbles[std::size_t(order)] = StreamNibbles(Differences(samples, order));
        const std::uint64_t shortest = *std::min_element(nibbles.begin(), nibbles.end());
        ties += std::count(nibbles.begin(), nibbles.end(), shortest) > 1 ? 1 : 0;
        const std::string bytes = PackTraceSamples(samples.data(), samples.size());
        packed += bytes.compare(0, 4, "DnFx") == 0 ? 1 : 0;
        ASSERT_EQ(bytes, PlainPack(samples)) << "series " << series << " of " << count << " samples, kind " << kind;
    }
    EXPECT_GT(ties, 100);
    EXPECT_GT(packed, 500);
}

} // namespace trace_packing_test
