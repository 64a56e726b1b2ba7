// The plain trace-array encoding: layout, ranged reads and damaged or foreign encodings.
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
    std::vector<std::uint16_t> out(300, 0);
    EXPECT_EQ(TraceArrayDecode(encoded, 0, 300, out.data()), 300);
    EXPECT_EQ(out, samples);
    EXPECT_EQ(TraceArrayDecode(encoded, 280, 50, out.data()), 20);
    EXPECT_EQ(out[0], samples[280]);
    EXPECT_EQ(TraceArrayDecode(encoded, 300, 1, out.data()), 0);
    EXPECT_EQ(TraceArrayDecode(encoded, -1, 1, out.data()), 0);
}

TEST(TraceArray, DamagedAndForeignEncodingsDeliverNothingPastTheirBytes)
{
    std::uint16_t out[8] = {};
    const std::uint16_t samples[] = {7, 8, 9, 10};
    std::string encoded = TraceArrayEncode(samples, 4);
    encoded[5] = 0x7F; // announces far more samples than the blob holds
    EXPECT_EQ(TraceArrayDecode(encoded, 0, 8, out), 4);
    EXPECT_EQ(TraceArrayDecode(encoded.substr(0, 15), 0, 8, out), 1);
    EXPECT_EQ(TraceArrayDecode("NON", 0, 1, out), 0);
    std::string packed = TraceArrayEncode(samples, 4);
    packed.replace(0, 4, "DnFx");
    EXPECT_EQ(TraceArrayDecode(packed, 0, 4, out), 0);
}

} // namespace
