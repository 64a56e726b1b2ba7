// SCF reading and writing, against io_lib's converter and dumper as the outside reader and writer.
#include "Main/FileFormats/Exchange/ScfFile.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace exchange_test;

namespace {

// A fixed path of the installed test data. The tests that compare with io_lib on a real trace fail
// when it is missing.
const char* kAbiTrace = "/usr/share/EMBOSS/test/data/abiview.abi";

// What scf_dump prints of a file: header fields by name, base lines and the four traces.
struct Dump {
    std::map<std::string, std::string> header;
    std::string letters;
    std::vector<std::uint16_t> peaks;
    // Both arrays are in the order A, C, G, T, the channel order of Scf::Chromatogram, so they can
    // be compared index by index.
    std::array<std::vector<int>, 4> probabilities;
    std::array<std::vector<std::uint16_t>, 4> traces;
    std::string comments;
};

Dump DumpWithTool(const std::string& path)
{
    std::string out = path + ".dump";
    // EXPECT and not ASSERT, because the fatal macros can be used only in functions that return
    // void. After a failed run the reading below goes on with whatever text there is.
    EXPECT_EQ(RunTool({"scf_dump", path}, "", out), 0) << "scf_dump (staden-io-lib-utils) must be installed";
    std::istringstream in(ReadText(out));
    Dump dump;
    std::string line, section;
    int trace = -1;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            section = line;
            const char* names[] = {"[A_Trace]", "[C_Trace]", "[G_Trace]", "[T_Trace]"};
            // Back to -1 at each section head, so that lines of a section that is not a trace are
            // not added to the trace before it.
            trace = -1;
            for (int i = 0; i < 4; ++i)
                if (section == names[i])
                    trace = i;
            continue;
        }
        std::istringstream fields(line);
        if (section == "[Header]") {
            // A header line has the value first, then a separating word, then the name, so the map
            // is filled from the last word to the first.
            std::string value, hash, name;
            fields >> value >> hash >> name;
            dump.header[name] = value;
        } else if (section == "[Bases]") {
            char letter;
            // Read as int, since a stream would take a single character, not a number, for an
            // eight-bit type.
            int peak, a, c, g, t;
            fields >> letter >> peak >> a >> c >> g >> t;
            dump.letters += letter;
            dump.peaks.push_back(std::uint16_t(peak));
            int probabilities[] = {a, c, g, t};
            for (int i = 0; i < 4; ++i)
                dump.probabilities[i].push_back(probabilities[i]);
        } else if (trace >= 0) {
            int value;
            fields >> value;
            dump.traces[trace].push_back(std::uint16_t(value));
        } else if (section == "[Comments]") {
            dump.comments += line + "\n";
        }
    }
    return dump;
}

// The ABI trace of emboss-test as io_lib writes it in SCF (version 3).
std::string ConvertedTrace(const std::string& folder)
{
    std::string path = folder + "/abiview.scf";
    EXPECT_EQ(RunTool({"convert_trace", "-out_format", "scf"}, kAbiTrace, path), 0)
        << "convert_trace (staden-io-lib-utils) and emboss-test must be installed";
    return path;
}

void ExpectSameAsDump(const Scf::Chromatogram& chromatogram, const Dump& dump, bool withProbabilities)
{
    EXPECT_EQ(chromatogram.letters, dump.letters);
    EXPECT_EQ(chromatogram.peaks, dump.peaks);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(chromatogram.channels[channel], dump.traces[channel]) << "channel " << channel;
        // The probabilities are bytes on one side and int on the other, so they are copied into a
        // vector of int before the comparison.
        if (withProbabilities) {
            EXPECT_EQ(std::vector<int>(chromatogram.probabilities[channel].begin(),
                                       chromatogram.probabilities[channel].end()),
                      dump.probabilities[channel]);
        }
    }
}

Scf::Chromatogram ReadFile(const std::string& path)
{
    // The expectation reports a failed read but does not stop the caller, which then gets the
    // chromatogram as far as it was filled.
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    Scf::Chromatogram chromatogram;
    EXPECT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, chromatogram), 0);
    return chromatogram;
}

// A small trace with confidences: 6 bases over 40 sample points.
Scf::Chromatogram SmallTrace()
{
    // Each of A, C, G, T and the last A has its confidence in its own channel and 0 in the other
    // three, while N has 12 in all four. Read base by base, the confidences are 30, 20, 50, 9, 12
    // and 45.
    Scf::Chromatogram trace;
    trace.letters = "ACGTNA";
    trace.peaks = {3, 9, 15, 21, 27, 33};
    for (int channel = 0; channel < 4; ++channel) {
        trace.probabilities[channel].assign(6, 0);
        // The samples stay below 1500 but go well above 255, so they need two bytes each. The
        // channel number is part of the product, so a mix-up of channels shows: point 10 gives
        // 2910 % 1500 = 1410 in channel 0 and 3880 % 1500 = 880 in channel 1.
        for (int point = 0; point < 40; ++point)
            trace.channels[channel].push_back(std::uint16_t((point * (channel + 3) * 97) % 1500));
    }
    trace.probabilities[0] = {30, 0, 0, 0, 12, 45};
    trace.probabilities[1] = {0, 20, 0, 0, 12, 0};
    trace.probabilities[2] = {0, 0, 50, 0, 12, 0};
    trace.probabilities[3] = {0, 0, 0, 9, 12, 0};
    return trace;
}

std::vector<std::uint8_t> Bytes(const Scf::Chromatogram& trace, int version)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(Scf::Write(trace, version, bytes), 0);
    return bytes;
}

void PutWord(std::vector<std::uint8_t>& bytes, int index, std::uint32_t value)
{
    // Header numbers are 32-bit words with the highest byte first, and index counts words, not
    // bytes: index 3 changes bytes 12 to 15.
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(4 * index + i)] = std::uint8_t(value >> (24 - 8 * i));
}

} // namespace

TEST(ScfOracle, ReadsWhatIoLibWrites)
{
    std::string folder = ScratchFolder("scf-read");
    std::string path = ConvertedTrace(folder);
    Dump dump = DumpWithTool(path);
    Scf::Chromatogram chromatogram = ReadFile(path);
    // An ASSERT, so that a wrong number of bases ends the test here and does not flood the output
    // with differences.
    ASSERT_EQ(chromatogram.letters.size(), 838u);
    EXPECT_EQ(chromatogram.version, 3);
    EXPECT_EQ(chromatogram.codeSet, 0);
    ExpectSameAsDump(chromatogram, dump, true);
    Scf::CommentFields fields = Scf::ParseComments(chromatogram.commentBlock);
    EXPECT_EQ(fields.sampleName, "290h11g6h5.q1da");
    EXPECT_EQ(fields.machine, "377XL # 95100791");
    EXPECT_EQ(fields.signal, (std::array<std::int16_t, 4>{421, 127, 112, 255}));
    EXPECT_FLOAT_EQ(fields.spacing, 9.65f);
    // Comment lines with keys that have no field of their own stay in the notes, each ended by a
    // carriage return. NAME has gone into sampleName and must not appear a second time.
    EXPECT_NE(fields.notes.find("LANE=14\r"), std::string::npos);
    EXPECT_EQ(fields.notes.find("NAME="), std::string::npos);
}

TEST(ScfOracle, IoLibReadsWhatWeWriteInBothVersions)
{
    std::string folder = ScratchFolder("scf-write");
    Scf::Chromatogram read = ReadFile(ConvertedTrace(folder));
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        std::string path = folder + "/ours" + std::to_string(version) + ".scf";
        WriteBytes(path, Bytes(read, version));
        Dump dump = DumpWithTool(path);
        // The dumper reads the version from our header, which shows that the number passed to
        // Write reached the file.
        EXPECT_EQ(dump.header["version"], version == 2 ? "2.00" : "3.00");
        ExpectSameAsDump(read, dump, false);
        // And back through our reader: what we wrote is what we read.
        ExpectSameAsDump(ReadFile(path), dump, false);
    }
    // Version 3 carries the probabilities; io_lib sees them where we put them.
    std::string path = folder + "/confidences.scf";
    WriteBytes(path, Bytes(SmallTrace(), 3));
    ExpectSameAsDump(SmallTrace(), DumpWithTool(path), true);
}

TEST(ScfWrite, HeaderOfATraceWithoutComments)
{
    std::vector<std::uint8_t> bytes = Bytes(SmallTrace(), 2);
    // Puts header word i together from four bytes, highest first, the reverse of PutWord.
    auto word = [&](int i) { return (bytes[4 * i] << 24) | (bytes[4 * i + 1] << 16) | (bytes[4 * i + 2] << 8) | bytes[4 * i + 3]; };
    EXPECT_EQ(word(7), 0);               // comment size
    EXPECT_EQ(word(8), 0);               // comment offset
    EXPECT_EQ(word(6), 128);             // base offset
    EXPECT_EQ(word(2), 128 + 12 * 6);    // sample offset
    EXPECT_EQ(word(4), 0);
    EXPECT_EQ(word(5), 0);
    // The version is four characters in place of header word 9, without a terminating zero.
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "2.00");
    // 128 header bytes, 12 for each of the 6 bases and 8 for each of the 40 sample points, four
    // channels of two bytes: 128 + 72 + 320 = 520. With no comments, nothing follows the samples.
    EXPECT_EQ(bytes.size(), 128u + 12 * 6 + 8 * 40);
    std::vector<std::uint8_t> unused;
    EXPECT_EQ(Scf::Write(SmallTrace(), 4, unused), Scf::kNoSuchVariant);
}

TEST(ScfWrite, VersionThreeRoundTripsSamplesPeaksLettersAndConfidences)
{
    std::vector<std::uint8_t> bytes = Bytes(SmallTrace(), 3);
    Scf::Chromatogram back;
    ASSERT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, back), 0);
    EXPECT_EQ(back.letters, SmallTrace().letters);
    EXPECT_EQ(back.peaks, SmallTrace().peaks);
    EXPECT_EQ(back.channels, SmallTrace().channels);
    EXPECT_EQ(back.probabilities, SmallTrace().probabilities);
    ASSERT_TRUE(Scf::ProbabilitiesAreConfidences(back));
    // One bit stands for each base: A is 1, C is 2, G is 4 and T is 8, so N is 15. The code
    // selects the channels in which a base's confidence is found, for example channel 2 with its
    // 50 for the G.
    const std::uint8_t codes[] = {1, 2, 4, 8, 15, 1};
    EXPECT_EQ(Scf::ConfidencesFromProbabilities(back, codes), (std::vector<std::uint8_t>{30, 20, 50, 9, 12, 45}));
}

TEST(ScfWrite, EditedBasesAreWrittenWithConfidenceSixty)
{
    // The top bit marks an edited base, whose own confidence of 12 gives way to 60. Code 5 is A
    // and G together, so its 33 goes into both of those channels and the other two get 0.
    const std::uint8_t codes[] = {1 | 0x80, 2, 5};
    const std::uint8_t confidences[] = {12, 20, 33};
    auto arrays = Scf::ProbabilitiesFromConfidences(codes, confidences, 3);
    EXPECT_EQ(arrays[0], (std::vector<std::uint8_t>{60, 0, 33}));
    EXPECT_EQ(arrays[1], (std::vector<std::uint8_t>{0, 20, 0}));
    EXPECT_EQ(arrays[2], (std::vector<std::uint8_t>{0, 0, 33}));
    EXPECT_EQ(arrays[3], (std::vector<std::uint8_t>{0, 0, 0}));
}

// Files broken in one header field each, and what reading them gives.
struct HeaderCase {
    const char* name;
    int version;
    void (*change)(std::vector<std::uint8_t>&);
    std::int16_t code;
};

// The large numbers test the size arithmetic. 0x40000000 samples times four channels is 2^32,
// which is 0 in 32 bits, and 16 + 0x7FFFFFF0 is one more than a signed 32-bit number holds; such
// sums must not wrap into a range that seems to fit. Word 32 is byte 128, the peak of the first
// base in version 2, and 70000 exceeds 16 bits. Samples cut short are an error in version 3 but
// accepted in version 2.
const HeaderCase kHeaderCases[] = {
    {"WrongMagic", 3, [](auto& b) { b[0] = 'x'; }, Scf::kNotThisFormat},
    {"VersionFour", 3, [](auto& b) { std::memcpy(&b[36], "4.00", 4); }, Scf::kUnsupportedVersion},
    {"SampleSizeThree", 3, [](auto& b) { PutWord(b, 10, 3); }, Scf::kUnsupportedVersion},
    {"SampleSizeZero", 3, [](auto& b) { PutWord(b, 10, 0); }, Scf::kNotThisFormat},
    {"NegativeBaseCount", 3, [](auto& b) { PutWord(b, 3, 0xFFFFFFFF); }, Scf::kNotThisFormat},
    {"BasesPastTheEnd", 3, [](auto& b) { PutWord(b, 3, 1000); }, Scf::kNotThisFormat},
    {"HugeBaseCountWrapsNothing", 3, [](auto& b) { PutWord(b, 3, 0x7FFFFFFF); }, Scf::kNotThisFormat},
    {"BaseOffsetInsideHeader", 3, [](auto& b) { PutWord(b, 6, 12); }, Scf::kNotThisFormat},
    {"SamplesPastTheEnd", 3, [](auto& b) { PutWord(b, 1, 0x40000000); }, Scf::kNotThisFormat},
    {"CommentsPastTheEnd", 3, [](auto& b) { PutWord(b, 7, 5000); PutWord(b, 8, 128); }, Scf::kNotThisFormat},
    {"PrivateBlockPastTheEnd", 3, [](auto& b) { PutWord(b, 12, 16); PutWord(b, 13, 0x7FFFFFF0); }, Scf::kNotThisFormat},
    {"CodeSetTwelve", 3, [](auto& b) { PutWord(b, 11, 12); }, Scf::kRangeError},
    {"PeakBeyondSixteenBits", 2, [](auto& b) { PutWord(b, 32, 70000); }, Scf::kUnsupportedVersion},
    {"ShortHeader", 3, [](auto& b) { b.resize(100); }, Scf::kShortRead},
    {"VersionThreeSamplesCutShort", 3, [](auto& b) { b.resize(b.size() - 10); }, Scf::kNotThisFormat},
    {"VersionTwoSamplesCutShort", 2, [](auto& b) { b.resize(b.size() - 10); }, 0},
    {"BlankVersionReadsAsOne", 2, [](auto& b) { std::memcpy(&b[36], "    ", 4); }, 0},
};

class ScfHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(ScfHeader, GivesItsCode)
{
    std::vector<std::uint8_t> bytes = Bytes(SmallTrace(), GetParam().version);
    GetParam().change(bytes);
    Scf::Chromatogram out;
    EXPECT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, out), GetParam().code);
}

// The case names become test names, so they have to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScfHeader, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScfRead, ShortVersionTwoSamplesAndVersionOneFieldsAreAsTheFormatSays)
{
    std::vector<std::uint8_t> bytes = Bytes(SmallTrace(), 2);
    // A sample point takes 8 bytes in version 2, so 43 bytes less means five whole points and part
    // of a sixth. The incomplete point is dropped too, which leaves 34.
    bytes.resize(bytes.size() - 8 * 5 - 3); // five and a bit sample points missing
    Scf::Chromatogram out;
    ASSERT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, out), 0);
    EXPECT_EQ(out.channels[0].size(), 40u - 6);

    // A blank version field is version 1: one-byte samples and code set 0, whatever the header says.
    bytes = Bytes(SmallTrace(), 2);
    std::memcpy(&bytes[36], "    ", 4);
    ASSERT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, out), 0);
    EXPECT_EQ(out.sampleSize, 1);
    EXPECT_EQ(out.codeSet, 0);
    EXPECT_EQ(out.version, 1);

    // "2.9" and a zero byte is version 2.9, read with the version-2 layouts.
    bytes = Bytes(SmallTrace(), 2);
    // The literal holds an explicit zero, so the four copied bytes are the three characters and a
    // terminator in place of the last digit.
    std::memcpy(&bytes[36], "2.9\0", 4);
    ASSERT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, out), 0);
    EXPECT_DOUBLE_EQ(out.version, 2.9);
    EXPECT_EQ(out.channels, SmallTrace().channels);
}

TEST(ScfRead, ClipsAreReportedAsStored)
{
    std::vector<std::uint8_t> bytes = Bytes(SmallTrace(), 2);
    // Words 4 and 5 are the left and right clip. A left clip larger than the right one is passed
    // on unchanged.
    PutWord(bytes, 4, 2);
    PutWord(bytes, 5, 1);
    Scf::Chromatogram out;
    ASSERT_EQ(Scf::Read(bytes.data(), bytes.size(), Scf::kAll, out), 0);
    EXPECT_EQ(out.leftClip, 2);
    EXPECT_EQ(out.rightClip, 1);
}

TEST(ScfRead, ImplausibleProbabilitiesAreNotConfidences)
{
    Scf::Chromatogram trace = SmallTrace();
    EXPECT_TRUE(Scf::ProbabilitiesAreConfidences(trace));
    // A single value that is too high, 77 in place of 50, is enough to make the whole set count as
    // something other than confidences.
    trace.probabilities[2][2] = 77;
    EXPECT_FALSE(Scf::ProbabilitiesAreConfidences(trace));
    trace = SmallTrace();
    // Leaves the last base with its 45, so the arrays are not entirely zero and the share of zero
    // bases decides: 5 of 6 is about 0.83.
    for (auto& array : trace.probabilities)
        std::fill(array.begin(), array.end() - 1, 0); // five of six bases all zero: more than 4/5
    EXPECT_FALSE(Scf::ProbabilitiesAreConfidences(trace));
}

TEST(ScfComments, KeptKeysLeaveTheRestAsNotes)
{
    // The last line has no newline, and the zero byte added below ends it. NAME and SPAC go into
    // their fields, while FOO stays in the notes with its newline turned into a carriage return.
    std::string text = "NAME=abc\nFOO=1\nSPAC=12.5";
    std::vector<std::uint8_t> block(text.begin(), text.end());
    block.push_back(0);
    Scf::CommentFields fields = Scf::ParseComments(block);
    EXPECT_EQ(fields.sampleName, "abc");
    EXPECT_TRUE(fields.hasSpacing);
    EXPECT_FLOAT_EQ(fields.spacing, 12.5f);
    EXPECT_EQ(fields.notes, "FOO=1\r");

    // The four signals are found by their letters and not by their place, so the unknown X between
    // C and G is passed over without moving the values after it.
    text = "SIGN=A=10,C=20,X=5,G=30,T=40";
    block.assign(text.begin(), text.end());
    block.push_back(0);
    fields = Scf::ParseComments(block);
    EXPECT_EQ(fields.signal, (std::array<std::int16_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(fields.hasSignal, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(fields.notes, "");
}

TEST(ScfComments, WrittenBlockReadsBack)
{
    Scf::CommentFields fields;
    // Notes have carriage returns in memory and newlines in the block. The last note has no return
    // at its end here but gets one when it is read back, so the notes are not the same after a
    // round trip.
    fields.notes = "first\rsecond";
    fields.machine = "M1";
    fields.signal = {1, -2, 3, 4};
    fields.hasSignal = {true, true, true, true};
    fields.hasSpacing = true;
    fields.spacing = 9.5f;
    fields.runStart = "then";
    // Set to show that writing leaves this field out: the block has no NAME line, and the name is
    // empty after reading.
    fields.sampleName = "not written";
    std::vector<std::uint8_t> block = Scf::MakeCommentBlock(fields);
    EXPECT_EQ(std::string(block.begin(), block.end()),
              std::string("first\nsecond\nMACH=M1\nSIGN=A=1,C=-2,G=3,T=4\nSPAC=9.500000\nSTRT=then") + '\0');
    Scf::CommentFields back = Scf::ParseComments(block);
    EXPECT_EQ(back.notes, "first\rsecond\r");
    EXPECT_EQ(back.machine, "M1");
    EXPECT_EQ(back.signal, fields.signal);
    EXPECT_EQ(back.runStart, "then");
    EXPECT_EQ(back.sampleName, "");
    // With nothing to write the block is entirely empty, without even the closing zero byte.
    EXPECT_TRUE(Scf::MakeCommentBlock(Scf::CommentFields{}).empty());
}

TEST(ScfSamples, DeltaTransformIsInvertedExactly)
{
    // Each value is replaced by itself less twice the one before plus the one before that, in 16
    // bits. The 3 at index 3 becomes 3 - 2 * 65535 + 5, which wraps to 10. Decoding wraps in the
    // same way, so the large jumps in this list come back exactly.
    std::vector<std::uint16_t> values = {0, 5, 65535, 3, 3, 40000, 1};
    std::vector<std::uint16_t> original = values;
    Scf::ScfDeltaEncode(values.size(), values.data());
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 5);
    EXPECT_EQ(values[2], std::uint16_t(65535 - 2 * 5 + 0));
    Scf::ScfDeltaDecode(values.size(), values.data());
    EXPECT_EQ(values, original);
}

TEST(ScfCodeSets, MapToAmbiguitySets)
{
    EXPECT_EQ(Scf::ambiguityResourceId(0), 1003);
    EXPECT_EQ(Scf::ambiguityResourceId(1), 1004);
    EXPECT_EQ(Scf::ambiguityResourceId(4), 1008);
    // Code sets 2, 3, 5 and 9 share one resource, and 10 is refused with an exception, not mapped
    // to that shared one.
    for (int set : {2, 3, 5, 9})
        EXPECT_EQ(Scf::ambiguityResourceId(set), 1001);
    EXPECT_THROW(Scf::ambiguityResourceId(10), std::out_of_range);
    // The letters go in pairs: B and m become A, D and k become C, H and n become G, L and v
    // become T. The A and the small c at the end are not mapped and keep their case.
    std::string letters = "BmDkHnLvAc";
    Scf::MapCodeSetOneLetters(letters);
    EXPECT_EQ(letters, "AACCGGTTAc");
}
