// Reading a fragment's original bases, confidences and trace parameters: every real ABI trace that
// Debian's Biopython documentation ships is imported as the program imports it and read back
// through the helpers, against Biopython's own reading of the file; small items built here cover
// the kinds the real traces are not (no original data, bases only, stored and default parameters).
#include "Main/UIExtensions/ModelBound/SequenceDataHelpers.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Formats/ABIFileFormat.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/CountedBuffer.h"
#include "Platform/MacMemory.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using OriginalItem = HXCounted<CPersistentAlignmentData>;

// Checks the helpers that read a fragment's original bases, confidences and trace parameters, in
// two ways. Real traces are parsed by ImportedTrace and compared with text files written by a
// Python script; items put together by BuiltOriginal cover the other kinds of data. What the
// helpers return arrives in counted buffers or in Mac handles, and small functions copy either
// into vectors for comparison. The caller releases both after use.
std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The oracle's "key<TAB>values" lines.
std::map<std::string, std::string> OracleValues(const fs::path& path)
{
    std::map<std::string, std::string> values;
    std::istringstream in(ReadWholeFile(path));
    // Splits at the first tab, so "DATA9", a tab and "5 7" give the key DATA9 with the value "5
    // 7". Lines without a tab are skipped, and a repeated key keeps its last value.
    for (std::string line; std::getline(in, line);)
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
            values[line.substr(0, tab)] = line.substr(tab + 1);
    return values;
}

// Reads up to the first piece that is not a number; empty text gives an empty list.
std::vector<long> NumbersIn(const std::string& text)
{
    std::vector<long> values;
    std::istringstream in(text);
    for (long value; in >> value;)
        values.push_back(value);
    return values;
}

std::vector<std::uint8_t> BytesOfHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    // Two digits make a byte, so "4143" gives 0x41 and 0x43; a single digit left at the end is
    // ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A scratch folder of the test's own, removed at the end.
class OriginalDataFolder {
public:
    // The process number in the name keeps test runs at the same time out of each other's folder.
    OriginalDataFolder() : path_(fs::temp_directory_path() / ("rw-original-data-" + std::to_string(::getpid())))
    {
        fs::create_directories(path_);
    }
    ~OriginalDataFolder()
    {
        // The form with an error code does not throw on a file system error, which matters in a
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

OriginalItem ImportedTrace(const fs::path& path)
{
    const std::string text = ReadWholeFile(path);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto data = OriginalItem::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    // The source is given a pointer into bytes, which therefore has to stay alive until the parse
    // is done.
    Abi::MemorySource source(bytes.data(), bytes.size());
    // A parse error gives an empty item, which the caller tests before use.
    if (ParseABIFile(source, path.filename().string(), *data, {}) != 0)
        return {};
    return data;
}

// A fragment whose original data is of `kind`, with those base codes and confidences and, for a
// trace kind, four channels of `samples` samples.
OriginalItem BuiltOriginal(std::uint32_t kind, const std::vector<std::uint8_t>& codes, const std::vector<std::uint8_t>& confidences,
                           std::int32_t samples)
{
    auto data = OriginalItem::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    COriginalData& original = *data->GetOrCreateOriginalData();
    CDBOriginalData& record = *original.GetDBRecord();
    record.SetDataKind(kind);
    original.WriteBases(codes.data(), std::int32_t(codes.size()));
    // With no confidences given, none are stored, and the helpers later answer 0 for each base.
    if (!confidences.empty())
        record.SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    if (samples > 0) {
        // The sample value itself is not looked at by the tests; just the number of samples
        // counts.
        const std::vector<std::uint16_t> channel(std::size_t(samples), 7);
        for (int c = 0; c < 4; ++c)
            record.WriteTrace(c, samples, channel.data());
        // Four channels of 2-byte samples take 8 bytes for each sample, so 12 samples make 96
        // bytes.
        record.SetTraceByteCount(samples * 8);
    }
    return data;
}

// Copies the bytes and leaves the buffer to the caller, who still has to free it. A null buffer
// gives an empty vector.
std::vector<std::uint8_t> BytesOfBuffer(const std::uint8_t* buffer)
{
    return buffer ? std::vector<std::uint8_t>(buffer, buffer + GetCountedBufferSize(buffer)) : std::vector<std::uint8_t>();
}

// The buffer's size is counted in bytes, so it is halved: 5 confidences fill 10 bytes and give 5
// words.
std::vector<std::uint16_t> WordsOfBuffer(const std::uint16_t* buffer)
{
    return buffer ? std::vector<std::uint16_t>(buffer, buffer + GetCountedBufferSize(buffer) / 2) : std::vector<std::uint16_t>();
}

// The number of values follows from the handle's size in bytes, so T must be the type the helper
// wrote. An empty handle is not dereferenced.
template <class T>
std::vector<T> HandleContents(Handle handle)
{
    const Size bytes = GetHandleSize(handle);
    std::vector<T> values(std::size_t(bytes) / sizeof(T));
    if (bytes > 0)
        std::memcpy(values.data(), *handle, values.size() * sizeof(T));
    return values;
}

// The starting values 0xEE and -1 are ones the tests do not expect from a successful read, so an
// output the helper left alone can be told from one it filled.
struct TraceParameters {
    std::uint8_t kind = 0xEE;
    std::array<std::int16_t, 5> values{-1, -1, -1, -1, -1};
    OriginalTraceParameterOutputs Outputs()
    {
        // The pointers lead into this object, so it has to outlive the call that writes through
        // them.
        return OriginalTraceParameterOutputs{&kind, {&values[0], &values[1], &values[2], &values[3], &values[4]}};
    }
};

// The real traces by name; 310's confidences are all 0 and "empty" has five N calls, so the
// import keeps no confidences of theirs and the helpers give 0 for each base.
const char* const kRealTraceNames[] = {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "empty.ab1", "no_smpl1.ab1",
                                       "nonascii_encoding.ab1"};

} // namespace

// Takes each real trace through both readers. The expected values are worked out from the script's
// output by the rules the import follows, not copied from the helpers.
TEST(SequenceDataHelpers, RealTracesReadBackAsBiopythonReadsThem)
{
    OriginalDataFolder folder;
    const std::string oracle = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/abi_oracle.py";
    // The script is given the scratch folder; the loop below then expects each trace there with a
    // file of the same name plus ".oracle".
    const TestSupport::ProgramRun run = TestSupport::RunProgram({"/usr/bin/python3", oracle, folder.Path().string()});
    ASSERT_EQ(run.status, 0) << "python3-biopython and python-biopython-doc must be installed: " << run.errors;

    for (const char* name : kRealTraceNames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(folder.Path() / name)) << "not installed";
        // Not const, because the lookups below use the index operator; a key the script did not
        // write reads as empty text and so as no numbers.
        std::map<std::string, std::string> expected = OracleValues(folder.Path() / (std::string(name) + ".oracle"));
        OriginalItem item = ImportedTrace(folder.Path() / name);
        ASSERT_TRUE(item);

        // The letters are turned into the program's base codes in place by the call below, so they
        // can be compared with what the reader returns.
        std::vector<std::uint8_t> codes = BytesOfHex(expected["letters"]);
        (void)CAmbiguityMgr(nullptr, 1008).EncodeLetters(codes.data(), std::int32_t(codes.size()));
        const std::vector<long> peaks = NumbersIn(expected["peaks"]);
        const std::vector<long> data9 = NumbersIn(expected["DATA9"]);
        // Starts as one 0 for each base, which is what the reader gives when the import kept no
        // confidences.
        std::vector<std::uint16_t> confidences(codes.size(), 0);
        const std::vector<long> stored = NumbersIn(expected["confidences"]);
        // The import keeps a file's confidences unless at least four fifths of them are below 2.
        const long low = std::count_if(stored.begin(), stored.end(), [](long q) { return q < 2; });
        // The fraction is tested in whole numbers. Of 10 bases, 7 low ones give 35 < 40 and the
        // values are kept; 8 give 40 < 40, which fails, and the zeros stay. A count that differs
        // from the bases, or no bases at all, leaves the zeros too.
        if (stored.size() == codes.size() && 5 * low < 4 * long(stored.size()))
            std::copy(stored.begin(), stored.end(), confidences.begin());

        std::int32_t sampleSize = -1, sampleCount = -1;
        std::uint8_t* bases = nullptr;
        std::uint16_t* quality = nullptr;
        ASSERT_EQ(ReadOriginalBasesAndConfidences(*item, sampleSize, sampleCount, &bases, &quality), 0);
        EXPECT_EQ(sampleSize, 2);
        EXPECT_EQ(sampleCount, std::int32_t(data9.size()));
        EXPECT_EQ(BytesOfBuffer(bases), codes);
        EXPECT_EQ(WordsOfBuffer(quality), confidences);
        // The buffers belong to the caller and are released in each round, after the comparisons
        // have copied them.
        FreeCountedBuffer(bases);
        FreeCountedBuffer(quality);

        // Asked for nothing, only the sizes come back.
        sampleCount = -1;
        // Both output pointers may be null. The count was set back to -1 so that the earlier
        // answer cannot pass for a new one.
        EXPECT_EQ(ReadOriginalBasesAndConfidences(*item, sampleSize, sampleCount, nullptr, nullptr), 0);
        EXPECT_EQ(sampleCount, std::int32_t(data9.size()));

        // The trace reader fills the caller's handles; an ABI import stores its display levels,
        // the first of them the highest trace value between the first and the last called peak.
        Handle baseHandle = NewHandle(3);
        // One handle starts with 3 bytes and the other with none, so the reader has to resize them
        // to the data.
        Handle confidenceHandle = NewHandle(0);
        TraceParameters parameters;
        std::int16_t shortCount = -1;
        ASSERT_EQ(ReadOriginalTraceInfo(*item, sampleSize, shortCount, baseHandle, confidenceHandle, parameters.Outputs()), 0);
        // This reader's count is 16 bits wide and stops at 32767; a trace of 40000 samples would
        // report 32767, while the other reader gives the full number.
        EXPECT_EQ(shortCount, std::int16_t(std::min<std::size_t>(data9.size(), 32767)));
        EXPECT_EQ(HandleContents<std::uint8_t>(baseHandle), codes);
        EXPECT_EQ(HandleContents<std::uint16_t>(confidenceHandle), confidences);
        EXPECT_FALSE(HGetState(baseHandle) & kHandleLockedMask) << "the handle was left locked";
        EXPECT_EQ(parameters.kind, 2) << "the source format of an ABI file";
        long highest = 0;
        if (!peaks.empty())
            for (int channel = 9; channel <= 12; ++channel) {
                const std::vector<long> samples = NumbersIn(expected["DATA" + std::to_string(channel)]);
                // The lowest and highest peak positions are searched for, so the list need not be
                // in order. The test for an empty list above is needed because there would be no
                // element to dereference.
                const auto [first, last] = std::minmax_element(peaks.begin(), peaks.end());
                // The last peak is included, and the second condition stops at the end of a
                // channel shorter than the peak positions.
                for (long at = *first; at <= *last && at < long(samples.size()); ++at)
                    highest = std::max(highest, samples[std::size_t(at)]);
            }
        // A highest value of 0 would be stored as level 0, which reads back as the default.
        EXPECT_EQ(parameters.values[0], highest == 0 ? kDefaultTraceParameter : highest);
        for (std::int16_t value : parameters.values)
            EXPECT_GT(value, 0) << "a level stored as 0 reads 1200";
        DisposeHandle(baseHandle);
        DisposeHandle(confidenceHandle);
    }
}

TEST(SequenceDataHelpers, WithoutOriginalDataBothReadersAnswer10012)
{
    auto data = OriginalItem::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    std::int32_t sampleSize = -1, sampleCount = -1;
    // The address 1 is a marker that is not dereferenced; it shows that the reader itself sets the
    // outputs to null even when it fails.
    std::uint8_t* bases = reinterpret_cast<std::uint8_t*>(1);
    std::uint16_t* confidences = reinterpret_cast<std::uint16_t*>(1);
    EXPECT_EQ(ReadOriginalBasesAndConfidences(*data, sampleSize, sampleCount, &bases, &confidences), kNoOriginalData);
    EXPECT_EQ(bases, nullptr) << "the outputs start absent";
    EXPECT_EQ(confidences, nullptr);
    std::int16_t shortCount = -1;
    TraceParameters parameters;
    EXPECT_EQ(ReadOriginalTraceInfo(*data, sampleSize, shortCount, nullptr, nullptr, parameters.Outputs()), kNoOriginalData);
    // Without original data not even the count is written, unlike the bases-only case below.
    EXPECT_EQ(shortCount, -1);
}

// Bases-only data has no trace: the bases read, the trace reader refuses after giving the sizes
// and leaves everything else as it was.
TEST(SequenceDataHelpers, BasesOnlyDataHasNoTraceInfo)
{
    OriginalItem item = BuiltOriginal(DataKind::kBases, {1, 2, 4, 8, 15}, {}, 0);
    std::int32_t sampleSize = -1, sampleCount = -1;
    std::uint8_t* bases = nullptr;
    std::uint16_t* confidences = nullptr;
    ASSERT_EQ(ReadOriginalBasesAndConfidences(*item, sampleSize, sampleCount, &bases, &confidences), 0);
    EXPECT_EQ(sampleSize, 0);
    // Without a trace the count is the number of bases.
    EXPECT_EQ(sampleCount, 5);
    EXPECT_EQ(BytesOfBuffer(bases), (std::vector<std::uint8_t>{1, 2, 4, 8, 15}));
    EXPECT_EQ(WordsOfBuffer(confidences), (std::vector<std::uint16_t>(5, 0)));
    FreeCountedBuffer(bases);
    FreeCountedBuffer(confidences);

    Handle baseHandle = NewHandle(3);
    TraceParameters parameters;
    std::int16_t shortCount = -1;
    // Set back so that the 0 expected below must come from the second reader.
    sampleSize = -1;
    EXPECT_EQ(ReadOriginalTraceInfo(*item, sampleSize, shortCount, baseHandle, nullptr, parameters.Outputs()), kNoOriginalData);
    EXPECT_EQ(sampleSize, 0);
    EXPECT_EQ(shortCount, 5);
    EXPECT_EQ(GetHandleSize(baseHandle), 3) << "the handle is untouched";
    EXPECT_EQ(parameters.kind, 0xEE);
    EXPECT_EQ(parameters.values[0], -1);
    DisposeHandle(baseHandle);
}

// The kind byte and levels: a chromatogram's own ones (0 read as 1200), every other trace kind's
// the fixed 2 and 1200s.
TEST(SequenceDataHelpers, TraceParametersComeFromChromatogramsOnly)
{
    // The first group of fields is written into the record, the last two are what the reader has
    // to answer.
    struct Row {
        const char* name;
        std::uint32_t kind;
        std::uint8_t sourceFormat;
        std::uint16_t signalMax, peakTenth;
        std::uint8_t expectedKind;
        std::array<std::int16_t, 5> expected;
    };
    // The first row shows a stored 900 kept and a stored 0 read as 1200. The other two store kind
    // 1 and the levels 900 and 400, and none of these may show in the answer.
    const Row rows[] = {
        {"chromatogram", DataKind::kChromatogram, 1, 900, 0, 1, {900, 1200, 1200, 1200, 1200}},
        {"older ABI kind", DataKind::kAbiLegacyC, 1, 900, 400, 2, {1200, 1200, 1200, 1200, 1200}},
        {"SCF kind", DataKind::kScfLegacy, 1, 900, 400, 2, {1200, 1200, 1200, 1200, 1200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OriginalItem item = BuiltOriginal(row.kind, {1, 2, 4}, {30, 40, 50}, 12);
        CDBOriginalData& record = *item->GetOriginalData()->GetDBRecord();
        // The stored values are set after the item is built, directly in its record, since
        // BuiltOriginal leaves them alone.
        record.SetSourceFormat(row.sourceFormat);
        record.SetSignalMax(std::int16_t(row.signalMax));
        record.SetPeakTenth(std::int16_t(row.peakTenth));
        TraceParameters parameters;
        std::int32_t sampleSize = 0;
        std::int16_t sampleCount = 0;
        Handle confidences = NewHandle(0);
        // The base handle is null here: a caller may ask for the confidences and parameters
        // without the bases.
        ASSERT_EQ(ReadOriginalTraceInfo(*item, sampleSize, sampleCount, nullptr, confidences, parameters.Outputs()), 0);
        EXPECT_EQ(sampleSize, 2);
        EXPECT_EQ(sampleCount, 12);
        EXPECT_EQ(parameters.kind, row.expectedKind);
        EXPECT_EQ(parameters.values, row.expected);
        EXPECT_EQ(HandleContents<std::uint16_t>(confidences), (std::vector<std::uint16_t>{30, 40, 50}));
        DisposeHandle(confidences);
    }
}
