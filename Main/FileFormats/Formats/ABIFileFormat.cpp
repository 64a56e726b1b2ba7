// The ABI chromatogram import over the contig model (see the header).
#include "Main/FileFormats/Formats/ABIFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/TracePrefetch_internal.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Platform/DateTimeUtils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::int16_t kAmbiguitySet = 1008;
constexpr std::uint8_t kSourceFormatABI = 2;

// The file as the registry's checked stream gives it; reads past the end come up short.
class StdFileSource final : public Abi::Source {
public:
    // The size is taken once, when the source is made. A negative size counts as 0, so that the
    // unsigned member cannot turn it into a huge one.
    explicit StdFileSource(StdFile& file) : fFile(file), fSize(std::uint64_t(std::max(0L, file.GetSize()))) {}
    std::uint64_t Size() override { return fSize; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override
    {
        // Checked before the cast to long: an offset that passes is no larger than a size that
        // came from a long, so it fits. An offset equal to the size still goes to the read.
        if (offset > fSize)
            return 0;
        fFile.Seek(long(offset));
        return fFile.Read(buffer, count);
    }

private:
    StdFile& fFile;
    std::uint64_t fSize;
};

// Turns an exception into the code that the parsing functions return. A seek error is reported as
// a file of another format, while other framework codes, a cancel among them, pass through
// unchanged. An exception that is neither a CException nor a failed allocation also counts as
// another format.
std::int16_t CodeOf(const std::exception& failure)
{
    if (const auto* framework = dynamic_cast<const CException*>(&failure))
        return framework->code == FormatCodes::kSeekError ? FormatCodes::kNotThisFormat : framework->code;
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return FormatCodes::kOutOfMemory;
    return FormatCodes::kNotThisFormat;
}

// The readers poll through a function that answers true or false, while the import signals a
// cancel by throwing. This turns the cancel exception into true and lets other exceptions through,
// so that a real failure is not mistaken for a cancel.
bool ImportCancelled()
{
    try {
        ThrowIfImportCancelled();
        return false;
    } catch (const CException& failure) {
        if (failure.code == FormatCodes::kUserCancelled)
            return true;
        throw;
    }
}

// The channel index of a base code that is exactly one base, or -1.
int ChannelOf(std::uint8_t code)
{
    // Base codes are bit masks with one bit per base, so the index is the number of the set bit:
    // code 4 gives channel 2. A mixed code such as 5 (bits 1 and 4) names no single channel and
    // gives -1.
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

// Sixteen samples side by side, as signed 16-bit values.
using SampleLanes = std::int16_t __attribute__((vector_size(32)));
constexpr std::int32_t kSampleLanes = 16;

// Combines the samples with OR instead of comparing them one by one. Bit 15 of the result is set
// exactly when some sample has it, that is, when some sample is 32768 or more; values up to 32767
// never combine into more than 32767.
bool AnySampleReaches32768(const std::array<std::uint16_t*, 4>& channels, std::int32_t sampleCount)
{
    SampleLanes anyLanes{};
    std::uint16_t anyBits = 0;
    for (const std::uint16_t* channel : channels) {
        std::int32_t i = 0;
        // Takes whole vectors only; the loop after it picks up the rest. With 35 samples the
        // vectors start at 0 and 16, and samples 32 to 34 are taken singly.
        for (; i + kSampleLanes <= sampleCount; i += kSampleLanes) {
            SampleLanes values;
            // Copied rather than read through a vector pointer, because a channel is only sure to
            // be aligned for 16-bit values.
            std::memcpy(&values, channel + i, sizeof values);
            anyLanes |= values;
        }
        for (; i < sampleCount; ++i)
            anyBits = std::uint16_t(anyBits | channel[i]);
    }
    // Folds the sixteen lanes into the bits gathered from the leftover samples, giving one value
    // for all four channels.
    for (std::int32_t lane = 0; lane < kSampleLanes; ++lane)
        anyBits = std::uint16_t(anyBits | std::uint16_t(anyLanes[lane]));
    return anyBits >= 32768;
}

} // namespace

// The region is half open: the sample at `first` counts, the one at `last` does not, and `last`
// must not exceed the length of the channels. When `first` is not below `last` no loop runs, and
// the starting values come back as maximum 0 and minimum 65535.
SignalExtremes CalledRegionExtremes(const std::array<const std::uint16_t*, 4>& channels, std::int32_t first,
                                    std::int32_t last)
{
    // A channel at a time, sixteen samples to a vector of signed 16-bit values: each sample is
    // moved by 32768, and for the minimum first lowered by one, so that a zero sample turns into
    // the highest value and is passed over. (Written as vectors: at -O2 the compiler's own
    // vectorising leaves loops of any length alone, and these took a tenth of an import. The
    // processor's own 16-bit maximum and minimum where it has them: from the generic vectors'
    // comparisons g++ made one compare and move per sample.)
    std::int16_t highestMoved = -32768;
    // A zero sample lowered by one wraps to 65535 and moves to 32767, which is above this start,
    // so it can never become the minimum. A sample of 65535 moves to exactly 32766.
    std::int16_t lowestMoved = 32766; // 65535 lowered by one, moved
    constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min(); // 0x8000
    // Adding a number to a zero vector puts that number in every lane, so each lane starts from
    // the same value as the single-sample variables.
    SampleLanes highestLanes = SampleLanes{} + kLowest;
    SampleLanes lowestLanes = SampleLanes{} + std::int16_t(32766);
#if defined(__SSE2__)
    const __m128i moveBy = _mm_set1_epi16(kLowest);
    const __m128i one = _mm_set1_epi16(1);
    // An SSE2 register holds eight samples, so two of them stand for the sixteen lanes: the first
    // for samples 0 to 7 of a step, the second for 8 to 15.
    __m128i highest[2] = {moveBy, moveBy};
    __m128i lowest[2] = {_mm_set1_epi16(32766), _mm_set1_epi16(32766)};
#else
    const SampleLanes moveBy = SampleLanes{} + kLowest;
#endif
    for (const std::uint16_t* channel : channels) {
        std::int32_t sample = first;
        for (; sample + kSampleLanes <= last; sample += kSampleLanes) {
#if defined(__SSE2__)
            for (int half = 0; half < 2; ++half) {
                const __m128i values =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(channel + sample + 8 * half));
                highest[half] = _mm_max_epi16(highest[half], _mm_xor_si128(values, moveBy));
                // The subtraction has to wrap, not saturate: a zero sample must become 65535
                // before the move, or it would win as the minimum.
                lowest[half] = _mm_min_epi16(lowest[half], _mm_xor_si128(_mm_sub_epi16(values, one), moveBy));
            }
#else
            SampleLanes values;
            std::memcpy(&values, channel + sample, sizeof values);
            const SampleLanes moved = values ^ moveBy;
            const SampleLanes lowered = (values - 1) ^ moveBy;
            // A vector comparison gives all ones in the lanes where it holds and zero elsewhere,
            // so the result serves as a mask that picks the new value or the old one lane by lane.
            const SampleLanes higher = moved > highestLanes;
            highestLanes = (moved & higher) | (highestLanes & ~higher);
            const SampleLanes lower = lowered < lowestLanes;
            lowestLanes = (lowered & lower) | (lowestLanes & ~lower);
#endif
        }
        for (; sample < last; ++sample) {
            const std::uint16_t value = channel[sample];
            // Flipping the top bit keeps the unsigned order under signed comparison: 5 becomes
            // -32763 and 40000 becomes 7232, so 40000 is still the larger.
            highestMoved = std::max(highestMoved, std::int16_t(value ^ 0x8000));
            lowestMoved = std::min(lowestMoved, std::int16_t(std::uint16_t(value - 1) ^ 0x8000));
        }
    }
#if defined(__SSE2__)
    // Brings the register halves into the generic vectors, so that the final reduction below
    // serves both ways of computing.
    for (int half = 0; half < 2; ++half) {
        std::int16_t lanes[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), highest[half]);
        for (int lane = 0; lane < 8; ++lane)
            highestLanes[8 * half + lane] = lanes[lane];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), lowest[half]);
        for (int lane = 0; lane < 8; ++lane)
            lowestLanes[8 * half + lane] = lanes[lane];
    }
#endif
    for (std::size_t lane = 0; lane < kSampleLanes; ++lane) {
        highestMoved = std::max(highestMoved, std::int16_t(highestLanes[lane]));
        lowestMoved = std::min(lowestMoved, std::int16_t(lowestLanes[lane]));
    }
    SignalExtremes extremes;
    extremes.first = first;
    extremes.last = last;
    // Undoes the moves. For a smallest sample of 5, the lowered and moved value is -32764;
    // flipping the top bit gives 4, and adding one gives 5 again. The untouched start 32766 gives
    // 65534 and then 65535.
    extremes.maximum = std::uint16_t(std::uint16_t(highestMoved) ^ 0x8000);
    extremes.minimum = std::uint16_t((std::uint16_t(lowestMoved) ^ 0x8000) + 1);
    return extremes;
}

namespace {

// Needs at least one base, since the first and last peaks are read without a check, and channels
// that are already halved where that was due. StoreChromatogramData, the caller, sees to the base
// count and, for channels not encoded ahead, to the halving.
void StoreTraceStatistics(CDBOriginalData& record, std::int32_t baseCount, const std::uint8_t* bases,
                          const std::uint16_t* peaks, std::int32_t sampleCount,
                          const std::array<std::uint16_t*, 4>& channels, const SignalExtremes* known)
{
    // The extremes over the called region, from the first base's peak up to the last's (0 and
    // 65535 when it is empty or all zero). The prefetch reckons them on its worker from the same
    // samples; they are used when they cover the same region.
    const std::int32_t first = peaks[0];
    // The last peak itself is left out, and a peak past the samples is cut back to their count.
    // Peaks from 12 to 480 cover samples 12 to 479, or 12 to 399 if there are only 400.
    const std::int32_t last = std::min<std::int32_t>(peaks[baseCount - 1], sampleCount);
    const SignalExtremes extremes = known && known->first == first && known->last == last
        ? *known
        : CalledRegionExtremes({channels[0], channels[1], channels[2], channels[3]}, first, last);
    const std::uint16_t maximum = extremes.maximum;
    const std::uint16_t minimum = extremes.minimum;

    // The heights of the called peaks whose base is exactly one of A, C, G, T.
    std::uint16_t highest = 0;
    std::vector<std::uint16_t> topEleven; // descending
    std::uint32_t sum = 0;
    std::int32_t contributions = 0;
    std::uint16_t mean20 = 0, mean50 = 0;
    for (std::int32_t base = 0; base < baseCount; ++base) {
        const int channel = ChannelOf(bases[base]);
        // A peak at or past the sample count has no height to read, and using it would run past
        // the channel.
        if (channel < 0 || peaks[base] >= sampleCount)
            continue;
        const std::uint16_t height = channels[std::size_t(channel)][peaks[base]];
        // Zero heights are left out before counting, so they neither lower the means nor use up
        // one of the first 20 or 50 places.
        if (height == 0)
            continue;
        highest = std::max(highest, height);
        // Inserts behind equal heights, which keeps the list descending and keeps duplicates as
        // separate entries. Dropping the last element past eleven keeps the list short however
        // many bases there are.
        topEleven.insert(std::upper_bound(topEleven.begin(), topEleven.end(), height, std::greater<>()), height);
        if (topEleven.size() > 11)
            topEleven.pop_back();
        sum += height;
        ++contributions;
        // Taken at the moment the twentieth height is added, so it covers the first twenty usable
        // peaks in base order, not the twenty highest. With fewer than twenty it stays 0; the mean
        // of fifty works the same way.
        if (contributions == 20)
            mean20 = std::uint16_t(sum / 20);
        if (contributions == 50)
            mean50 = std::uint16_t(sum / 50);
    }
    // Index 9 is the tenth highest height, equal heights counted separately; with fewer than ten
    // usable peaks the value is 0.
    const std::uint16_t tenth = topEleven.size() >= 10 ? topEleven[9] : 0;

    // The record takes signed values. Halved samples stay at 32767 or below and fit, while the
    // 65535 that marks a region without a minimum is passed as -1.
    record.SetSignalMax(std::int16_t(maximum));
    record.SetSignalMin(std::int16_t(minimum));
    record.SetPeakMax(std::int16_t(highest));
    record.SetPeakTenth(std::int16_t(tenth));
    record.SetPeakMean20(std::int16_t(mean20));
    record.SetPeakMean50(std::int16_t(mean50));
}

void StoreRunInformation(const Abi::Trace& trace, const std::string& fileName, CPersistentAlignmentData& item,
                         CDBOriginalData& record)
{
    // An absent text leaves the record's field as it is; a text that is present but empty is still
    // stored.
    auto store = [&](CDBOriginalData::Text which, const std::optional<std::string>& text) {
        if (text)
            record.SetText(which, text->c_str());
    };
    store(CDBOriginalData::Text::kSampleName, trace.sampleName);
    // The comment goes to two places: the original data record and the notes of the fragment.
    if (trace.comment) {
        record.SetComment(trace.comment->c_str());
        item.SetNotes(trace.comment->data(), std::int32_t(trace.comment->size()));
    }
    store(CDBOriginalData::Text::kGelName, trace.gelName);
    if (trace.mobilityFile) {
        // "name{dye part}": the name is kept as the mobility file, the part in braces apart.
        std::string name = *trace.mobilityFile;
        // "Mob{Dye}" stores "Dye" through SetPrimer and "Mob" through SetDye. Without a closing
        // brace the inner part is not stored, but the name is still cut at the opening one. The
        // part is taken out before the name is shortened.
        if (const std::size_t open = name.find('{'); open != std::string::npos) {
            if (const std::size_t close = name.find('}', open + 1); close != std::string::npos)
                record.SetPrimer(name.substr(open + 1, close - open - 1).c_str());
            name.resize(open);
        }
        record.SetDye(name.c_str());
    }
    store(CDBOriginalData::Text::kCombFile, trace.combFile);
    store(CDBOriginalData::Text::kMachineName, trace.machineName);
    store(CDBOriginalData::Text::kMatrixFile, trace.matrixFile);
    store(CDBOriginalData::Text::kCollectionSoftware, trace.collectionSoftware);
    store(CDBOriginalData::Text::kAnalysisSoftware, trace.analysisSoftware);

    if (trace.runStart) {
        std::uint32_t seconds = 0;
        record.SetRunStartText(FormatABIRunTime(trace.runStart->dateWord, trace.runStart->timeWord, &seconds).c_str());
        record.SetRunStartSeconds(seconds);
    }
    if (trace.runStop) {
        std::uint32_t seconds = 0;
        record.SetRunStopText(FormatABIRunTime(trace.runStop->dateWord, trace.runStop->timeWord, &seconds).c_str());
        record.SetRunStopSeconds(seconds);
    }
    if (trace.spacing)
        record.SetPeakSpacing(*trace.spacing);
    if (trace.lane)
        record.SetLane(*trace.lane);
    if (trace.navg)
        record.SetNavg(*trace.navg);
    // One value fills two fields here. This comes before the limits below, which only fill fields
    // the record still lacks.
    if (trace.analysisEnd) {
        record.SetLastDataPoint(*trace.analysisEnd);
        record.SetAnalysisEnd(*trace.analysisEnd);
    }
    if (trace.analysisStart)
        record.SetAnalysisStart(*trace.analysisStart);
    if (trace.firstBasePoint)
        record.SetFirstBasePoint(*trace.firstBasePoint);
    else if (trace.peakPosition)
        record.SetFirstBasePoint(*trace.peakPosition);
    // A fallback for values not set so far. With limits[0] = 100 and limits[3] = 9000, the
    // analysis runs from 100 to 9000 and the last data point is 8999.
    if (trace.limits) {
        const auto& limits = *trace.limits;
        if (!record.HasLastDataPoint())
            record.SetLastDataPoint(limits[3] - 1);
        if (!record.HasAnalysisStart())
            record.SetAnalysisStart(limits[0]);
        if (!record.HasAnalysisEnd())
            record.SetAnalysisEnd(limits[3]);
    }
    if (!fileName.empty())
        record.SetFileName(fileName.c_str());
    // The last resort, tried once both the analysis end and the limits have had their turn.
    if (trace.SampleCount() != 0 && !record.HasLastDataPoint())
        record.SetLastDataPoint(trace.SampleCount());
    if (trace.signalRead && trace.signalDataSize == 8)
        for (std::int32_t channel = 0; channel < 4; ++channel)
            record.SetSignalStrength(channel, trace.signal[std::size_t(channel)]);
}

// Stores a trace that was read into the fragment. `encodedChannels`, when given, holds the four
// channels already halved (in `trace`) and encoded as the record stores them.
std::int16_t Store(Abi::Trace& trace, std::array<EncodedTraceArray, 4>* encodedChannels,
                   const SignalExtremes* extremes, const std::string& fileName, CPersistentAlignmentData& item,
                   const std::function<bool()>& cancelled)
{
    // The function may be empty, and calling an empty std::function throws, so it is tested first.
    auto cancel = [&] { return cancelled && cancelled(); };
    COriginalData* original = item.GetOrCreateOriginalData();
    if (!original)
        return FormatCodes::kOutOfMemory;
    CDBOriginalData& record = *original->GetDBRecord();

    // A copy, as the letters are turned into base codes in place; the trace keeps its letters.
    std::vector<std::uint8_t> codes = trace.letters;
    if (!codes.empty()) {
        CAmbiguityMgr ambiguities(item.GetDatabase(), kAmbiguitySet);
        (void)ambiguities.EncodeLetters(codes.data(), std::int32_t(codes.size()));
    }
    std::vector<std::uint16_t> peaks = trace.peaks;
    // Points into the trace itself, so merging shared peaks works on the trace's own confidences.
    // It stays null when they were not accepted, and then none are stored.
    std::vector<std::uint8_t>* confidences = trace.confidencesAccepted ? &trace.confidences : nullptr;
    Abi::MergeSharedPeaks(codes, peaks, confidences);

    // Counted after the merge, so that the bases, confidences and peaks written below go by the
    // merged codes.
    const std::int32_t baseCount = std::int32_t(codes.size());
    item.SetLength(baseCount, false);
    if (baseCount > 0) {
        // SetLength's outcome is judged by reading the length back; bases are written only when
        // the fragment really has room for them.
        if (item.GetLength(false) != baseCount || !item.WriteBases(codes.data(), 0, baseCount, false))
            return FormatCodes::kOutOfMemory;
        if (confidences) {
            item.WriteConfidences(confidences->data(), 0, baseCount, false);
            record.SetConfidences(confidences->data(), baseCount);
        }
    }

    const std::int32_t sampleCount = trace.SampleCount();
    if (sampleCount > 0) {
        if (cancel())
            return FormatCodes::kUserCancelled;
        // Peaks are stored one per base; a file with fewer peaks than bases has none stored, as
        // reading a peak for every base would run past the ones it holds.
        const std::uint16_t* basePeaks =
            baseCount > 0 && std::int32_t(peaks.size()) >= baseCount ? peaks.data() : nullptr;
        auto& channels = trace.channels;
        if (std::int16_t code = StoreChromatogramData(item, kSourceFormatABI, baseCount,
                                                      baseCount > 0 ? codes.data() : nullptr, basePeaks, sampleCount,
                                                      channels[0].data(), channels[1].data(), channels[2].data(),
                                                      channels[3].data(), encodedChannels, extremes))
            return code;
    } else {
        // Without samples StoreChromatogramData is not called, so the kind and source format that
        // it would set are set here.
        record.SetDataKind(DataKind::kChromatogram);
        record.SetSourceFormat(kSourceFormatABI);
    }

    if (cancel())
        return FormatCodes::kUserCancelled;
    // The four signal values go to the spare fields in every case, while StoreRunInformation sets
    // the signal strengths only when the signal was read with a data size of 8.
    record.SetSpareByte(0);
    record.SetSpare1(trace.signal[0]);
    record.SetSpare2(trace.signal[1]);
    record.SetSpare3(trace.signal[2]);
    record.SetSpare4(trace.signal[3]);

    StoreRunInformation(trace, fileName, item, record);
    return 0;
}

// Reads and stores without work done ahead: the null arguments leave halving, encoding and
// extremes to the storing functions. Exceptions pass through to ParseABIFile.
std::int16_t Parse(Abi::Source& source, const std::string& fileName, CPersistentAlignmentData& item,
                   const std::function<bool()>& cancelled)
{
    Abi::Trace trace;
    if (std::int16_t code = Abi::Read(source, trace, cancelled))
        return code;
    return Store(trace, nullptr, nullptr, fileName, item, cancelled);
}

} // namespace

std::string FormatABIRunTime(std::uint32_t dateWord, std::uint32_t timeWord, std::uint32_t* seconds)
{
    DateTimeRec date{};
    // The date word holds the year in its upper 16 bits, then the month and the day in one byte
    // each: 0x07D80C1F is 31 December 2008. The time word starts with the hour and the minute, so
    // 0x0E1E0000 is 14:30; its lower half is not used.
    date.year = std::int16_t(dateWord >> 16);
    date.month = std::int16_t((dateWord >> 8) & 0xFF);
    date.day = std::int16_t(dateWord & 0xFF);
    date.hour = std::int16_t(timeWord >> 24);
    date.minute = std::int16_t((timeWord >> 16) & 0xFF);
    date.second = 0;
    UInt32 moment = 0;
    DateToSeconds(&date, &moment);
    if (seconds)
        *seconds = moment;
    // The text shows the moment as the calendar gives it back, so that a month or hour out of range
    // (carried into the next unit) reads the same as the stored seconds.
    DateTimeRec shown{};
    SecondsToDate(moment, &shown);
    Str255 text = {};
    FormatAbbreviatedDate(moment, text);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", shown.hour, shown.minute);
    // The platform's text is a Pascal string: byte 0 holds the length and the characters start at
    // byte 1.
    std::string result(reinterpret_cast<const char*>(text + 1), text[0]);
    result += "  ";
    result += time;
    // A date text of 255 characters would grow to 262 with the two spaces and the time, so the
    // result is cut to what a length byte can express.
    if (result.size() > 255)
        result.resize(255);
    return result;
}

std::int16_t StoreChromatogramData(CPersistentAlignmentData& item, std::uint8_t sourceFormat, std::int32_t baseCount,
                                   const std::uint8_t* bases, const std::uint16_t* peaks, std::int32_t sampleCount,
                                   std::uint16_t* a, std::uint16_t* c, std::uint16_t* g, std::uint16_t* t,
                                   std::array<EncodedTraceArray, 4>* encodedChannels, const SignalExtremes* extremes)
{
    try {
        COriginalData* original = item.GetOrCreateOriginalData();
        if (!original)
            return FormatCodes::kOutOfMemory;
        CDBOriginalData& record = *original->GetDBRecord();
        if (bases) {
            record.WriteBases(baseCount, bases);
            record.SetBaseCount(baseCount);
        }
        if (peaks) {
            record.WritePeakPositions(peaks, baseCount);
            item.SetTracePositions(peaks, baseCount, false);
        }
        const std::array<std::uint16_t*, 4> channels{a, c, g, t};
        // The channels are stored all together or not at all: one null pointer, or no samples,
        // leaves the record without traces and with a trace byte count of 0.
        const bool hasChannels = sampleCount > 0 && a && c && g && t;
        if (hasChannels) {
            // Samples of 32768 or more would turn negative where the displays draw them as signed
            // values: all four channels are halved once.
            // Encoded channels were halved before they were encoded.
            if (!encodedChannels && AnySampleReaches32768(channels, sampleCount))
                for (std::uint16_t* channel : channels)
                    for (std::int32_t i = 0; i < sampleCount; ++i)
                        channel[i] = std::uint16_t(channel[i] >> 1);
            // The channel numbers follow the order a, c, g, t, the same order ChannelOf uses to
            // find the height of a called base.
            for (std::int32_t channel = 0; channel < 4; ++channel) {
                if (encodedChannels)
                    record.AdoptEncodedTrace(channel, (*encodedChannels)[std::size_t(channel)]);
                else
                    record.WriteTrace(channel, sampleCount, channels[std::size_t(channel)]);
            }
        }
        record.SetDataKind(DataKind::kChromatogram);
        // Four channels of two bytes per sample: 1000 samples give 8000.
        record.SetTraceByteCount(hasChannels ? sampleCount * 8 : 0);
        record.SetSourceFormat(sourceFormat);
        // Runs after the halving, so that the heights and extremes are on the same scale as the
        // stored samples.
        if (bases && peaks && baseCount > 0 && hasChannels)
            StoreTraceStatistics(record, baseCount, bases, peaks, sampleCount, channels, extremes);
        return 0;
    } catch (const std::exception& failure) {
        return CodeOf(failure);
    }
}

std::int16_t ParseABIFile(Abi::Source& source, const std::string& fileName, CPersistentAlignmentData& item,
                          const std::function<bool()>& cancelled)
{
    try {
        return Parse(source, fileName, item, cancelled);
    } catch (const std::exception& failure) {
        return CodeOf(failure);
    }
}

std::int16_t CABIFileFormat::ParseFile(StdFile& file, CPersistentAlignmentData& item)
{
    try {
        // A trace the import's prefetch read and encoded ahead is stored as it is; the file is
        // read here when it was not (see TracePrefetch.h).
        if (std::unique_ptr<PrefetchedTrace> prefetched = TakePrefetchedTrace(file.GetPath())) {
            if (ImportCancelled())
                return FormatCodes::kUserCancelled;
            // An empty first channel means the prefetch read the trace but did not encode it.
            // Store then gets null and the channels are checked, halved and encoded in the usual
            // way.
            const bool encoded = !prefetched->encodedChannels[0].empty();
            return Store(prefetched->trace, encoded ? &prefetched->encodedChannels : nullptr,
                         prefetched->extremes ? &*prefetched->extremes : nullptr, file.GetFileName(), item,
                         ImportCancelled);
        }
        StdFileSource source(file);
        return ParseABIFile(source, file.GetFileName(), item, ImportCancelled);
    } catch (const std::exception& failure) {
        return CodeOf(failure);
    }
}

void CABIFileFormat::ImportToDataList(StdFile& file, CAlignmentDataList& items)
{
    auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
    if (!fragment)
        throw CException(FormatCodes::kOutOfMemory);
    // The fragment joins the list only after a code of 0. On failure the throw leaves before the
    // append, and the counted pointer lets go of the half-filled fragment.
    if (std::int16_t code = ParseFile(file, *fragment))
        ThrowFormatError(code, file.GetPath(), 0, "The ABI chromatogram file could not be read");
    items.Append(fragment.Get());
}

RW_FORMAT_FACTORY(ABIFileFormat) { return std::make_unique<CABIFileFormat>(answers); }
