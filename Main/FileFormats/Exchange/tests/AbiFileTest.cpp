// The ABIF reader on files built here: the fixed order of look-ups, the confidence rule, the dye
// order, the merge of bases that share a peak, and damaged headers, directories and entries, which
// must give their codes without reading or allocating past the file.
#include "Main/FileFormats/Exchange/AbiFile.h"

#include "Main/FileFormats/Exchange/tests/AbiBuilder.h"

#include <gtest/gtest.h>

#include <limits>

using abi_test::Builder;
using abi_test::SmallTrace;

namespace {

// Feeds ABIF files built in memory to Abi::Read and checks both the returned code and the Trace it
// fills. Cases start from the sound small trace and change either its entries before Build or the
// raw bytes after it, in which case the directory offset from Build is used to find the record to
// alter. Plain tests go through ReadBytes, while the damage cases use CountingSource so that the
// size of each request can be checked too. MergeSharedPeaks is tested apart from the reader, on
// bare vectors of codes, peaks and confidences.
std::int16_t ReadBytes(const std::vector<std::uint8_t>& bytes, Abi::Trace& trace,
                       const std::function<bool()>& cancelled = {})
{
    Abi::MemorySource source(bytes.data(), bytes.size());
    return Abi::Read(source, trace, cancelled);
}

// Counts every byte asked of the source and the largest single read, so that a test can show a
// damaged size was refused before any buffer of that size was made.
class CountingSource final : public Abi::Source {
public:
    explicit CountingSource(const std::vector<std::uint8_t>& bytes) : fInner(bytes.data(), bytes.size()) {}
    std::uint64_t Size() override { return fInner.Size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        // Recorded before the request is passed on, so a read that the inner source cuts short or
        // refuses still counts with its full requested size.
        largestRead = std::max(largestRead, count);
        return fInner.ReadAt(offset, buffer, count);
    }
    std::size_t largestRead = 0;

private:
    Abi::MemorySource fInner;
};

} // namespace

TEST(AbiFile, SmallTraceReadsWithChannelsByDyeOrder)
{
    Abi::Trace trace;
    // ASSERT rather than EXPECT, because the checks below index into vectors that a failed read
    // may leave empty.
    ASSERT_EQ(ReadBytes(SmallTrace().Build(), trace), 0);
    EXPECT_EQ(std::string(trace.letters.begin(), trace.letters.end()), "ACGTA");
    EXPECT_EQ(trace.peaks, (std::vector<std::uint16_t>{2, 6, 10, 14, 18}));
    ASSERT_TRUE(trace.confidencesAccepted);
    EXPECT_EQ(trace.confidences, (std::vector<std::uint8_t>{20, 30, 40, 50, 60}));
    ASSERT_EQ(trace.SampleCount(), 24);
    // FWO_ "GATC": DATA 9 is G, 10 A, 11 T, 12 C; every base peaks in its own channel.
    EXPECT_EQ(trace.channels[0][2], 100); // A at base 0
    // The builder gives base i the height 100 + 10 × i at its peak, so C, base 1 on peak 6, is 110
    // in channel 1. A swapped channel would show the background value 1 here.
    EXPECT_EQ(trace.channels[1][6], 110); // C at base 1
    EXPECT_EQ(trace.channels[2][10], 120);
    EXPECT_EQ(trace.channels[3][14], 130);
    // The second A, base 4 on peak 18, lies in the same channel as base 0.
    EXPECT_EQ(trace.channels[0][18], 140);
    EXPECT_TRUE(trace.signalRead);
    // The four signal values are expected in their stored order; unlike the channels they are not
    // rearranged by the dye order.
    EXPECT_EQ(trace.signal, (std::array<std::int16_t, 4>{11, 22, 33, 44}));
}

TEST(AbiFile, LookupsStopAtTheFirstAbsentTag)
{
    // Without PLOC the channels are never looked up: no traces, but the bases stay.
    Abi::Trace trace;
    // The result is still 0: an absent PLOC ends the look-ups early but is not an error.
    ASSERT_EQ(ReadBytes(SmallTrace().Remove("PLOC", 1).Build(), trace), 0);
    EXPECT_EQ(trace.letters.size(), 5u);
    EXPECT_TRUE(trace.peaks.empty());
    EXPECT_EQ(trace.SampleCount(), 0);
    EXPECT_FALSE(trace.signalRead);

    // Without DATA 9 the same.
    ASSERT_EQ(ReadBytes(SmallTrace().Remove("DATA", 9).Build(), trace), 0);
    EXPECT_EQ(trace.SampleCount(), 0);
    // The peaks survive because PLOC is looked up before DATA 9. DATA 10 to 12 are still in this
    // file, yet no samples are taken from them.
    EXPECT_EQ(trace.peaks.size(), 5u);
}

struct ConfidenceCase {
    const char* name;
    std::vector<std::uint8_t> pcon;
    bool accepted;
};

class AbiConfidences : public testing::TestWithParam<ConfidenceCase> {};

TEST_P(AbiConfidences, AcceptedOnlyWhenOnePerBaseAndMostlyAboveOne)
{
    // The sound PCON has to go first. A repeated tag and number is read from its first entry, so a
    // second PCON added behind the old one would be ignored and each case would test the same five
    // values.
    Builder builder = SmallTrace().Remove("PCON", 1);
    builder.Bytes("PCON", 1, GetParam().pcon);
    Abi::Trace trace;
    // Refused confidences do not fail the file: the code is 0 in every case and only the flag
    // differs.
    ASSERT_EQ(ReadBytes(builder.Build(), trace), 0);
    EXPECT_EQ(trace.confidencesAccepted, GetParam().accepted);
}

// A value counts as low when it is 0 or 1. The count rule is exact, so four or six values for five
// bases are refused even though all of them are 9. The four-byte case also differs in storage,
// since data of up to 4 bytes sits in the directory record itself. The case names become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rule, AbiConfidences,
    testing::Values(ConfidenceCase{"OnePerBase", {9, 9, 9, 9, 9}, true},
                    // four fifths of five is four: four low values still pass, five do not
                    ConfidenceCase{"FourOfFiveBelowTwo", {0, 1, 0, 1, 9}, true},
                    ConfidenceCase{"AllBelowTwo", {0, 1, 0, 1, 1}, false},
                    ConfidenceCase{"FewerThanBases", {9, 9, 9, 9}, false},
                    ConfidenceCase{"MoreThanBases", {9, 9, 9, 9, 9, 9}, false}),
    [](const auto& info) { return info.param.name; });

TEST(AbiFile, DyeOrderDecidesTheChannels)
{
    Builder builder = SmallTrace();
    for (abi_test::Entry& entry : builder.entries)
        if (entry.tag == "FWO_")
            entry.data = {'A', 'C', 'G', 'T'};
    Abi::Trace trace;
    ASSERT_EQ(ReadBytes(builder.Build(), trace), 0);
    // Now DATA 9 (the G samples) is read as A.
    EXPECT_EQ(trace.channels[0][10], 120);

    // An order must name each of the four bases once. GATX has a letter that is no base, GGTC
    // repeats G and lacks A, and the last one consists of four NUL characters.
    for (const char* order : {"GATX", "GGTC", "\0\0\0\0"}) {
        SCOPED_TRACE(order);
        for (abi_test::Entry& entry : builder.entries)
            if (entry.tag == "FWO_")
                entry.data.assign(order, order + 4);
        // The four characters are copied by count, not up to a terminator, so the NUL case also
        // reaches the file as four bytes of data.
        EXPECT_EQ(ReadBytes(builder.Build(), trace), Abi::kMalformed);
    }
    // The bases and the dye order are required, so their absence is an error, unlike that of PLOC
    // or DATA 9, which only leaves the trace without samples.
    EXPECT_EQ(ReadBytes(SmallTrace().Remove("PBAS", 1).Build(), trace), Abi::kMalformed);
    EXPECT_EQ(ReadBytes(SmallTrace().Remove("FWO_", 1).Build(), trace), Abi::kMalformed);
}

TEST(AbiFile, CancelIsAskedAtEachPoint)
{
    const std::vector<std::uint8_t> bytes = SmallTrace().Build();
    // The callback answers true to exactly one question, the one numbered cancelAt from 0. With
    // cancelAt 2 it says false twice and then true, so the reader must ask at least three times on
    // a sound file; with fewer questions it would finish and miss kCancelled.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        int asked = 0;
        Abi::Trace trace;
        EXPECT_EQ(ReadBytes(bytes, trace, [&] { return asked++ == cancelAt; }), Abi::kCancelled);
    }
}

// A damaged file built from the small trace: the change, and the code the reader must answer.
struct DamageCase {
    const char* name;
    // Takes the bytes by reference so that a case can shorten the file as well as overwrite
    // fields. The second argument is the offset of the first directory record.
    std::function<void(std::vector<std::uint8_t>&, std::size_t directory)> damage;
    std::int16_t code;
};

class AbiDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(AbiDamage, RefusedWithItsCodeWithoutOversizedReads)
{
    std::size_t directory = 0;
    std::vector<std::uint8_t> bytes = SmallTrace().Build(&directory);
    GetParam().damage(bytes, directory);
    // Made after the damage, because it takes the address and size of the bytes and a case may
    // have resized them.
    CountingSource source(bytes);
    Abi::Trace trace;
    EXPECT_EQ(Abi::Read(source, trace), GetParam().code);
    // A reader that trusted a damaged size would show here: a PBAS record claiming 0x7FFFFFFF
    // bytes would produce a request far larger than the whole file.
    EXPECT_LE(source.largestRead, bytes.size());
}

namespace {

// The directory record of the entry with this tag and number.
std::size_t EntryAt(const std::vector<std::uint8_t>& bytes, std::size_t directory, const char* tag,
                    std::uint32_t number)
{
    // The directory is the last part of a built file, so the walk in steps of 28 ends with the
    // file. Only the lowest byte of the big-endian number at offset 4 is compared, which is enough
    // for numbers below 256.
    for (std::size_t at = directory; at + 28 <= bytes.size(); at += 28)
        if (std::equal(tag, tag + 4, bytes.begin() + std::ptrdiff_t(at)) && bytes[at + 7] == number)
            return at;
    ADD_FAILURE() << "no entry " << tag;
    // ADD_FAILURE marks the test failed but does not leave the function, so an offset inside the
    // file is returned to keep the caller's write in bounds.
    return directory;
}

// Overwrites one big-endian 32-bit field. The cases use header offsets 18 (entry count) and 26
// (directory offset), and record offsets 16 (data size in bytes) and 20 (data offset).
void SetField(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    abi_test::Put32(bytes, at, value);
}

} // namespace

// Data that runs past the end gives kShortRead; data that is present but inconsistent gives
// kMalformed. Undamaged, the file has 600 bytes with nine records from offset 348. ShortHeader
// keeps 29 bytes, one less than the directory offset field at 26 to 29 needs. OneEntryTooMany
// claims (600 - 348) / 28 + 1 = 10 records. SignalBeyondTheEnd leaves 4 of the 8 bytes needed.
// ChannelsOfUnequalLength cuts DATA 11 to 46 bytes, 23 samples against 24.
INSTANTIATE_TEST_SUITE_P(
    Files, AbiDamage,
    testing::Values(
        DamageCase{"ShortHeader", [](auto& b, auto) { b.resize(29); }, Abi::kShortRead},
        DamageCase{"DirectoryBeyondTheEnd", [](auto& b, auto) { SetField(b, 26, std::uint32_t(b.size())); },
                   Abi::kShortRead},
        DamageCase{"DirectoryOffsetNearFourGigabytes", [](auto& b, auto) { SetField(b, 26, 0xFFFFFFF0u); },
                   Abi::kShortRead},
        DamageCase{"BillionsOfEntries", [](auto& b, auto) { SetField(b, 18, 0x7FFFFFFFu); }, Abi::kShortRead},
        DamageCase{"NegativeEntryCount", [](auto& b, auto) { SetField(b, 18, 0xFFFFFFFFu); }, Abi::kShortRead},
        DamageCase{"OneEntryTooMany", [](auto& b, auto d) { SetField(b, 18, std::uint32_t((b.size() - d) / 28 + 1)); },
                   Abi::kShortRead},
        DamageCase{"NoEntries", [](auto& b, auto) { SetField(b, 18, 0); }, Abi::kMalformed},
        DamageCase{"BasesBeyondTheEnd", [](auto& b, auto d) { SetField(b, EntryAt(b, d, "PBAS", 1) + 20, 0xFFFFFFF0u); },
                   Abi::kShortRead},
        DamageCase{"BasesClaimTwoGigabytes",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "PBAS", 1) + 16, 0x7FFFFFFFu); }, Abi::kShortRead},
        DamageCase{"ConfidencesBeyondTheEnd",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "PCON", 1) + 20, std::uint32_t(b.size() - 2)); },
                   Abi::kShortRead},
        DamageCase{"PeaksBeyondTheEnd",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "PLOC", 1) + 20, std::uint32_t(b.size())); },
                   Abi::kShortRead},
        DamageCase{"ChannelBeyondTheEnd",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "DATA", 12) + 20, 0x80000000u); }, Abi::kShortRead},
        DamageCase{"SignalBeyondTheEnd",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "S/N%", 1) + 20, std::uint32_t(b.size() - 4)); },
                   Abi::kShortRead},
        DamageCase{"ChannelsOfUnequalLength",
                   [](auto& b, auto d) { SetField(b, EntryAt(b, d, "DATA", 11) + 16, 46); }, Abi::kMalformed},
        DamageCase{"PeakBeyondTheSamples",
                   [](auto& b, auto d) {
                       const std::size_t ploc = EntryAt(b, d, "PLOC", 1);
                       // Reads the record's big-endian data offset back from the file. The peaks
                       // follow the five PBAS bytes that start at 128, so it is 133, and the fifth
                       // peak lies 8 bytes further.
                       const std::uint32_t data = (std::uint32_t(b[ploc + 20]) << 24) | (b[ploc + 21] << 16) |
                                                  (b[ploc + 22] << 8) | b[ploc + 23];
                       abi_test::Put16(b, data + 8, 24); // the last peak on sample 24 of 24
                   },
                   Abi::kMalformed}),
    [](const auto& info) { return info.param.name; });

// A directory that names a tag and number twice is read from the first of the two entries,
// wherever the second lies.
TEST(AbiFile, ARepeatedEntryIsReadFromItsFirstMatch)
{
    const struct {
        const char* name;
        bool repeatFirst;
        const char* letters;
    } cases[] = {{"repeat after the original", false, "ACGTA"}, {"repeat before the original", true, "GGTTA"}};
    for (const auto& row : cases) {
        Builder builder = SmallTrace();
        Builder repeat;
        repeat.Chars("PBAS", 1, "GGTTA");
        // Build writes the records in the order of the entries, so the place of insertion decides
        // which PBAS comes first in the directory. Both base strings have five letters, which
        // keeps the peaks and samples consistent in either case.
        builder.entries.insert(row.repeatFirst ? builder.entries.begin() : builder.entries.end(), repeat.entries.front());
        Abi::Trace trace;
        ASSERT_EQ(ReadBytes(builder.Build(), trace), 0) << row.name;
        EXPECT_EQ(std::string(trace.letters.begin(), trace.letters.end()), row.letters) << row.name;
        EXPECT_EQ(trace.peaks.size(), 5u) << row.name;
        EXPECT_EQ(trace.SampleCount(), 24) << row.name;
    }
}

TEST(AbiFile, UnreadableStringsAndLimitsCountAsAbsent)
{
    Builder builder = SmallTrace();
    builder.PString("SMPL", 1, "a sample name").PString("MCHN", 1, "M1").Shorts("LIMC", 1, {20, 0, 0, 9000, 0});
    std::size_t directory = 0;
    std::vector<std::uint8_t> bytes = builder.Build(&directory);
    Abi::Trace trace;
    ASSERT_EQ(ReadBytes(bytes, trace), 0);
    EXPECT_EQ(trace.sampleName, "a sample name");
    EXPECT_EQ(trace.machineName, "M1"); // three bytes, kept in the entry
    ASSERT_TRUE(trace.limits);
    EXPECT_EQ((*trace.limits)[3], 9000);

    // Three bytes remain where the sample name needs 14, its length byte and 13 letters. The
    // limits below need 10 bytes and get 9, so they are short by just one.
    SetField(bytes, EntryAt(bytes, directory, "SMPL", 1) + 20, std::uint32_t(bytes.size() - 3));
    SetField(bytes, EntryAt(bytes, directory, "LIMC", 1) + 20, std::uint32_t(bytes.size() - 9));
    ASSERT_EQ(ReadBytes(bytes, trace), 0);
    // The first read filled both fields of this same trace, so these checks also require Read to
    // clear what an earlier file left behind.
    EXPECT_FALSE(trace.sampleName);
    EXPECT_FALSE(trace.limits);

    // A length byte larger than the data gives no more than was read.
    Builder longer = SmallTrace();
    // The length byte claims 200 characters but only five follow it.
    longer.Bytes("SMPL", 1, {200, 'a', 'b', 'c', 'd', 'e'});
    ASSERT_EQ(ReadBytes(longer.Build(), trace), 0);
    EXPECT_EQ(trace.sampleName, "abcde");
}

struct MergeCase {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint16_t> peaks;
    std::vector<std::uint8_t> confidences;
    std::vector<std::uint8_t> mergedCodes;
    std::vector<std::uint16_t> mergedPeaks;
    std::vector<std::uint8_t> mergedConfidences;
};

class AbiMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(AbiMerge, BasesOnOnePeakBecomeOne)
{
    // A copy, because the merge edits its vectors in place and the test parameter is const.
    MergeCase c = GetParam();
    Abi::MergeSharedPeaks(c.codes, c.peaks, &c.confidences);
    EXPECT_EQ(c.codes, c.mergedCodes);
    EXPECT_EQ(c.peaks, c.mergedPeaks);
    EXPECT_EQ(c.confidences, c.mergedConfidences);
}

// Codes are bit sets, so different bases on one peak are joined by OR and the lowest confidence is
// kept. In TwoRuns, 1 and 2 on peak 1 give 3 with confidence 8, 4 and 8 on peak 5 give 12 with
// confidence 6, and the last base stays alone. The high bit in 0x81 is a flag: it survives when
// equal codes meet, but 0x81 with 2 gives plain 3.
INSTANTIATE_TEST_SUITE_P(
    Runs, AbiMerge,
    testing::Values(MergeCase{"NoneShared", {1, 2, 4}, {5, 9, 12}, {30, 20, 10}, {1, 2, 4}, {5, 9, 12}, {30, 20, 10}},
                    // A, G, A on one peak: A|G with the lowest confidence
                    MergeCase{"AGAOnOnePeak", {1, 4, 1}, {7, 7, 7}, {30, 12, 40}, {5}, {7}, {12}},
                    MergeCase{"SameCodeKeepsItsFlags", {0x81, 0x81, 8}, {3, 3, 9}, {5, 6, 7}, {0x81, 8}, {3, 9}, {5, 7}},
                    MergeCase{"DifferentCodesDropFlags", {0x81, 2, 8}, {3, 3, 9}, {5, 6, 7}, {3, 8}, {3, 9}, {5, 7}},
                    MergeCase{"TwoRuns", {1, 2, 4, 8, 1}, {1, 1, 5, 5, 9}, {9, 8, 7, 6, 5}, {3, 12, 1}, {1, 5, 9},
                              {8, 6, 5}}),
    [](const auto& info) { return info.param.name; });

TEST(AbiFile, MergeNeedsOnePeakPerBase)
{
    std::vector<std::uint8_t> codes{1, 2};
    std::vector<std::uint16_t> peaks{4};
    // Two bases with one peak cannot be paired, so the bases must stay as they were. The null
    // pointer stands for a trace without confidences.
    Abi::MergeSharedPeaks(codes, peaks, nullptr);
    EXPECT_EQ(codes.size(), 2u);
}
