// Trace arrays: the plain layout, packing when smaller, ranged reads, and damaged or unknown
// encodings, which are errors rather than empty arrays.
#include "Main/ProjectRecords/TraceArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TraceArray, PlainEncodingLayout)
{
    const std::uint16_t samples[] = {1, 0x0203, 0xFFFF};
    EXPECT_EQ(TraceArrayEncode(samples, 3),
              std::string("NONE\0\0\0\x06\0\0\0\x12\0\x01\x02\x03\xff\xff", 18));
    EXPECT_EQ(TraceArrayTotalLength(TraceArrayEncode(samples, 3)), 18u);
    EXPECT_EQ(TraceArrayEncode(samples, 0), std::string("NONE\0\0\0\0\0\0\0\x0c", 12));
}

TEST(TraceArray, RangedReadsDeliverWhatTheArrayHolds)
{
    std::vector<std::uint16_t> samples(300);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint16_t>(i * 211);
    const std::string encoded = TraceArrayEncode(samples.data(), 300);
    EXPECT_EQ(encoded.substr(0, 4), "DnFx"); // steady steps pack well below the plain 600 bytes
    EXPECT_LT(encoded.size(), 600u);
    EXPECT_EQ(TraceArrayTotalLength(encoded), encoded.size());
    EXPECT_EQ(TraceArraySampleCount(encoded), 300u);
    std::vector<std::uint16_t> out(300, 0);
    EXPECT_EQ(TraceArrayDecode(encoded, 0, 300, out.data()), 300);
    EXPECT_EQ(out, samples);
    EXPECT_EQ(TraceArrayDecode(encoded, 280, 50, out.data()), 20);
    EXPECT_EQ(out[0], samples[280]);
    EXPECT_EQ(TraceArrayDecode(encoded, 300, 1, out.data()), 0);
    EXPECT_EQ(TraceArrayDecode(encoded, -1, 1, out.data()), 0);
    EXPECT_EQ(TraceArrayDecode("", 0, 1, out.data()), 0); // an array never written
    EXPECT_EQ(TraceArraySampleCount(""), 0u);
}

TEST(TraceArray, DamagedAndUnknownEncodingsAreErrors)
{
    std::uint16_t out[8] = {};
    const std::uint16_t samples[] = {7, 8, 9, 10};
    std::string encoded = TraceArrayEncode(samples, 4);
    encoded[5] = 0x7F; // announces far more samples than the blob holds
    EXPECT_THROW(TraceArrayDecode(encoded, 0, 8, out), TraceSamplesDamaged);
    EXPECT_THROW(TraceArrayDecode(TraceArrayEncode(samples, 4).substr(0, 15), 0, 8, out), TraceSamplesDamaged);
    EXPECT_THROW(TraceArrayDecode("NON", 0, 1, out), TraceSamplesDamaged);
    std::string unknown = TraceArrayEncode(samples, 4);
    unknown.replace(0, 4, "XYZW");
    EXPECT_THROW(TraceArrayDecode(unknown, 0, 4, out), TraceSamplesDamaged);
}

} // namespace
