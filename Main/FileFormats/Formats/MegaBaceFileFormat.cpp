// The MegaBACE trace format of the registry: one fragment per file with its bases, qualities,
// trace positions, four channels and run information. The bytes are read by
// Main/FileFormats/Exchange/MegaBaceFile.h, which checks every offset and count of the file.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/MegaBaceFile.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

// Reads from the start whatever the current position is and leaves the file rewound. A negative
// size counts as zero, and a short read throws instead of returning a partly filled buffer, so
// callers can take the size of the result as the size of the file.
std::vector<std::uint8_t> WholeFile(StdFile& file)
{
    const long size = file.GetSize();
    std::vector<std::uint8_t> bytes(std::size_t(std::max(0L, size)));
    file.Seek(0);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        ThrowFormatError(FormatCodes::kReadError, file.GetPath(), 0, "The trace file could not be read");
    file.Seek(0);
    return bytes;
}

// The text depends on the time zone of the machine doing the import. When the conversion fails,
// the zeroed buffer is returned as an empty string.
std::string LocalTimeText(std::uint32_t seconds)
{
    std::time_t time = std::time_t(seconds);
    std::tm broken{};
    char text[64] = {};
    if (localtime_r(&time, &broken))
        std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &broken);
    return text;
}

// Recognition reads just the trailer, while import loads the whole file and repeats the same test
// before parsing. Bases, run information and qualities are stored first; the chromatogram comes
// last because it is optional and is matched to the encoded bases.
class CMegaBaceFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    std::uint32_t RecognizeContents(StdFile& file) override
    {
        const long size = file.GetSize();
        // A file shorter than the trailer would make the seek offset below negative.
        if (size < long(MegaBace::kTrailerSize))
            return 0;
        std::vector<std::uint8_t> trailer(MegaBace::kTrailerSize);
        file.Seek(size - long(MegaBace::kTrailerSize));
        const bool read = file.Read(trailer.data(), trailer.size()) == trailer.size();
        // Zero means the contents were not recognized. The file has already been rewound, so the
        // next reader starts at byte 0 either way.
        file.Seek(0);
        // Recognize looks at the last 632 bytes of what it is given.
        return read && MegaBace::Recognize(trailer.data(), trailer.size()) ? GetFileType() : 0;
    }

    // The fragment is appended only at the very end, so an exception on the way leaves the list
    // without a half-filled item. SEQUENCE, COMMENT, NAME, MACHINE ID, BASE CALLER and START GOOD
    // SEQUENCE are required; qualities, signal start and peaks may be absent.
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::vector<std::uint8_t> bytes = WholeFile(input);
        if (!MegaBace::Recognize(bytes.data(), bytes.size()))
            return; // an older version: nothing to import, and no error
        MegaBace::Trace trace;
        if (MegaBace::Read(bytes.data(), bytes.size(), trace) != 0)
            ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), 0,
                             "The trace file's tag block or sample count does not fit the file");
        // Looks up a required value and throws a format error naming the missing one. The
        // reference points into the trace, so it is valid only while that object lives and its map
        // entry stays in place.
        auto value = [&](const char* name) -> const MegaBace::Value& {
            auto found = trace.values.find(name);
            if (found == trace.values.end())
                ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), 0,
                                 std::string("The trace file has no ") + name + " value");
            return found->second;
        };

        auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
        COriginalData* original = fragment ? fragment->GetOrCreateOriginalData() : nullptr;
        if (!original)
            throw CException(FormatCodes::kOutOfMemory);
        CDBOriginalData& record = *original->GetDBRecord();
        record.SetFileName(input.GetFileName().c_str());
        record.SetSampleName(trace.sampleName.c_str());

        const MegaBace::Value& sequence = value("SEQUENCE");
        std::string letters = sequence.Text();
        // The last counted element is not taken as a base: a count of 501 keeps at most 500
        // letters. The test for a positive count keeps a count of 0 from wrapping round in the
        // subtraction.
        letters.resize(std::min<std::size_t>(letters.size(), sequence.ElementCount() > 0 ? sequence.ElementCount() - 1 : 0));
        std::vector<std::uint8_t> codes(letters.begin(), letters.end());
        // Letters are replaced by base codes in place, so from here on the vector holds codes. The
        // same vector feeds the fragment, the original record and the peak statistics.
        CAmbiguityMgr ambiguities(database, 1008);
        (void)ambiguities.EncodeLetters(codes.data(), std::int32_t(codes.size()));
        const std::int32_t baseCount = std::int32_t(codes.size());
        fragment->SetLength(baseCount, false);
        if (baseCount > 0 && !fragment->WriteBases(codes.data(), 0, baseCount, false))
            throw CException(FormatCodes::kOutOfMemory);
        record.WriteBases(baseCount, codes.data());
        record.SetBaseCount(baseCount);

        const std::string comment = value("COMMENT").Text();
        fragment->SetNotes(comment.data(), std::int32_t(comment.size()));
        record.SetDye(value("NAME").Text().c_str());
        record.SetMachineName(value("MACHINE ID").Text().c_str());
        record.SetMatrixFile(value("MACHINE ID").Text().c_str());
        record.SetBaseCaller(value("BASE CALLER").Text().c_str());
        record.SetRunStartText(LocalTimeText(trace.runStart).c_str());
        record.SetRunStopText(LocalTimeText(trace.runEnd).c_str());
        record.SetAnalysisEnd(std::int32_t(trace.sampleCount));
        record.SetLastDataPoint(std::int32_t(trace.sampleCount));
        record.SetAnalysisStart(value("START GOOD SEQUENCE").Integer());

        if (auto found = trace.values.find("QUALITY SCORES"); found != trace.values.end()) {
            const auto& payload = found->second.payload;
            // One entry per base, starting at zero, whatever the payload holds. With 500 bases and
            // 1600 payload bytes, the first 400 confidences are filled and the last 100 stay 0.
            std::vector<std::uint8_t> confidences(std::size_t(baseCount), 0);
            for (std::size_t i = 0; i < confidences.size() && 4 * i + 4 <= payload.size(); ++i) {
                float quality;
                // The four bytes are joined with the lowest first, then copied bit for bit into
                // the float; a plain cast would convert the integer's numeric value instead.
                std::uint32_t bits = std::uint32_t(payload[4 * i]) | (std::uint32_t(payload[4 * i + 1]) << 8) |
                                     (std::uint32_t(payload[4 * i + 2]) << 16) | (std::uint32_t(payload[4 * i + 3]) << 24);
                std::memcpy(&quality, &bits, sizeof quality);
                confidences[i] = MegaBace::QualityValue(quality);
            }
            record.SetConfidences(confidences.data(), baseCount);
            fragment->WriteConfidences(confidences.data(), 0, baseCount, false);
        }
        StoreTraces(*fragment, record, trace, codes, input.GetFileName());
        items.Append(fragment.Get());
    }

private:
    // Every early return here gives up only on the rest of the chromatogram data: the caller still
    // appends the fragment with its bases and qualities.
    void StoreTraces(CPersistentAlignmentData& fragment, CDBOriginalData& record, MegaBace::Trace& trace,
                     const std::vector<std::uint8_t>& codes, const std::string& fileName)
    {
        auto start = trace.values.find("START SIGNAL");
        auto peaks = trace.values.find("PEAK POSITIONS");
        if (start == trace.values.end() || peaks == trace.values.end())
            return;
        const std::int32_t startSignal = start->second.Integer();
        const auto& payload = peaks->second.payload;
        std::vector<std::uint16_t> positions;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (4 * i + 4 > payload.size())
                return; // fewer peaks than bases: no trace
            const std::int32_t peak = std::int32_t(std::uint32_t(payload[4 * i]) | (std::uint32_t(payload[4 * i + 1]) << 8) |
                                                   (std::uint32_t(payload[4 * i + 2]) << 16) |
                                                   (std::uint32_t(payload[4 * i + 3]) << 24));
            // Peaks are stored relative to the signal start, so with a start of 100 a peak at 350
            // becomes 250. A peak at or before the start has no usable position, and a single one
            // drops the whole chromatogram with a notice.
            if (peak <= startSignal) {
                ShowUserNotice("The chromatogram in " + fileName +
                               " is not readable. The chromatogram data will not be available.");
                return;
            }
            positions.push_back(std::uint16_t(peak - startSignal));
        }
        record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
        fragment.SetTracePositions(positions.data(), std::int32_t(positions.size()), false);

        std::array<int, 4> target{}; // channel index of A, C, G, T for file channels 1 to 4
        for (int channel = 0; channel < 4; ++channel) {
            const char letter = char(std::toupper(static_cast<unsigned char>(trace.channelLetters[std::size_t(channel)])));
            // A zero letter has to be tested first, because strchr would match it with the
            // terminator of the string and report it as found.
            const char* found = letter ? std::strchr("ACGT", letter) : nullptr;
            if (!found)
                return;
            target[std::size_t(channel)] = int(found - "ACGT");
        }
        std::array<std::vector<std::uint16_t>, 4> channels;
        for (int channel = 0; channel < 4; ++channel) {
            auto& values = channels[std::size_t(target[std::size_t(channel)])];
            for (float sample : trace.samples[std::size_t(channel)])
                values.push_back(MegaBace::SampleValue(sample));
        }
        // One sample with its top bit set, in whichever channel, halves all four, so that relative
        // heights between the channels are kept. A sample of 40000 becomes 20000, and afterwards
        // every value fits a signed 16-bit field, which the statistics rely on.
        bool halve = false;
        for (const auto& values : channels)
            halve = halve || std::any_of(values.begin(), values.end(), [](std::uint16_t v) { return v & 0x8000; });
        for (int channel = 0; channel < 4; ++channel) {
            auto& values = channels[std::size_t(channel)];
            values.resize(trace.sampleCount); // a letter named twice leaves a channel empty: zeros
            if (halve)
                for (auto& v : values)
                    v = std::uint16_t(v >> 1);
            record.WriteTrace(channel, std::int32_t(values.size()), values.data());
        }
        record.SetDataKind(DataKind::kChromatogram);
        // Four channels of two-byte samples: 1000 samples give 8000 bytes. This holds because each
        // channel was resized to the sample count above.
        record.SetTraceByteCount(std::int32_t(trace.sampleCount * 8));
        record.SetSourceFormat(2);
        StoreStatistics(record, channels, positions, codes);
    }

    // Expects the channels in A, C, G, T order and already halved where needed, since the results
    // are stored as signed 16-bit numbers.
    static void StoreStatistics(CDBOriginalData& record, const std::array<std::vector<std::uint16_t>, 4>& channels,
                                const std::vector<std::uint16_t>& positions, const std::vector<std::uint8_t>& codes)
    {
        std::uint16_t highest = 0, lowest = 65535;
        // Fewer than two peaks would make the index of the next to last one wrap round. The range
        // runs from the first peak up to, but not including, the next to last: peaks at 100, 112
        // and 125 cover samples 100 to 111. Zero samples do not count towards the minimum.
        if (positions.size() >= 2)
            for (const auto& values : channels)
                for (std::size_t i = positions.front(); i < positions[positions.size() - 2] && i < values.size(); ++i) {
                    highest = std::max(highest, values[i]);
                    if (values[i] != 0)
                        lowest = std::min(lowest, values[i]);
                }
        std::vector<std::uint16_t> heights;
        for (std::size_t i = 0; i < codes.size() && i < positions.size(); ++i) {
            // Only the four single-base codes select a channel. Any other code gives -1 and the
            // base is skipped, as are peaks beyond the samples and peaks of height 0, so there may
            // be fewer heights than bases.
            const int channel = codes[i] == 1 ? 0 : codes[i] == 2 ? 1 : codes[i] == 4 ? 2 : codes[i] == 8 ? 3 : -1;
            if (channel < 0 || positions[i] >= channels[std::size_t(channel)].size())
                continue;
            const std::uint16_t height = channels[std::size_t(channel)][positions[i]];
            if (height != 0)
                heights.push_back(height);
        }
        // Sorting works on a copy because the means below need the heights in base order.
        std::vector<std::uint16_t> sorted = heights;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        // Averages the first heights along the sequence, not the highest ones, with integer
        // division. With fewer heights than asked for the result is 0, so 30 usable peaks give a
        // mean over 20 but 0 for 50.
        auto mean = [&](std::size_t count) {
            if (heights.size() < count)
                return 0L;
            long sum = 0;
            for (std::size_t i = 0; i < count; ++i)
                sum += heights[i];
            return sum / long(count);
        };
        record.SetSignalMax(std::int16_t(highest));
        record.SetSignalMin(std::int16_t(lowest));
        record.SetPeakMax(std::int16_t(sorted.empty() ? 0 : sorted[0]));
        // Index 9 of the descending list is the tenth highest peak.
        record.SetPeakTenth(std::int16_t(sorted.size() >= 10 ? sorted[9] : 0));
        record.SetPeakMean20(std::int16_t(mean(20)));
        record.SetPeakMean50(std::int16_t(mean(50)));
    }

};

} // namespace

RW_FORMAT_FACTORY(MegaBaceFileFormat) { return std::make_unique<CMegaBaceFileFormat>(answers); }
