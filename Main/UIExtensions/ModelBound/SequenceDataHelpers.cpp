/*
 * Turns an item's stored original data into the forms two kinds of caller want: newly allocated
 * counted buffers, or handles the caller already owns. Both readers take the called bases first
 * and size the confidences by them, so entry i of one belongs to entry i of the other. They differ
 * in failure: the buffer reader catches exceptions, frees what it made and returns a code, while
 * the handle reader lets them through.
 */
#include "Main/UIExtensions/ModelBound/SequenceDataHelpers.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Platform/MacMemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every trace channel holds 16-bit samples.
constexpr std::int32_t kTraceSampleBytes = 2;
// The kind byte of trace data that keeps no parameters of its own: an ABI file's.
constexpr std::uint8_t kAbiSourceFormat = 2;

std::int32_t SampleCountOf(const COriginalData& data)
{
    // Data without a trace counts its called bases instead, and a negative base count reads as 0.
    return data.HasTrace() ? data.GetSamplesPerChannel() : std::max(data.GetCalledBaseCount(), 0);
}

// One 16-bit confidence a called base; bases past the record's confidences read 0.
std::vector<std::uint16_t> WidenedConfidences(const COriginalData& data, std::size_t baseCount)
{
    std::vector<std::uint16_t> wide(baseCount, 0);
    CDBOriginalData& record = *data.GetDBRecord();
    // Bounded by both counts: with 10 bases and 7 stored confidences, 7 are read and the last 3
    // entries stay 0.
    const std::int32_t stored = record.HasConfidences() ? std::min<std::int32_t>(record.GetConfidenceCount(), std::int32_t(baseCount)) : 0;
    if (stored > 0) {
        std::vector<std::uint8_t> narrow(static_cast<std::size_t>(stored));
        record.ReadConfidences(0, stored, narrow.data());
        // Copying by element widens each byte to 16 bits; a memcpy would pack two confidences into
        // one entry.
        std::copy(narrow.begin(), narrow.end(), wide.begin());
    }
    return wide;
}

std::int16_t StoredOrDefault(std::uint16_t value)
{
    return value == 0 ? kDefaultTraceParameter : std::int16_t(value);
}

// Resized to `bytes`, filled from `source` while locked, then put back in the state it had.
void FillHandle(Handle handle, const void* source, std::size_t bytes)
{
    if (!handle)
        return;
    SetHandleSize(handle, Size(bytes));
    // The state is saved because HSetState, unlike a plain unlock, leaves a handle that came in
    // locked still locked.
    const SInt8 state = HGetState(handle);
    HLock(handle);
    if (bytes > 0 && *handle)
        std::memcpy(*handle, source, bytes);
    HSetState(handle, state);
}

} // namespace

std::int16_t ReadOriginalBasesAndConfidences(CPersistentAlignmentData& item, std::int32_t& sampleSize,
                                             std::int32_t& sampleCount, std::uint8_t** bases,
                                             std::uint16_t** confidences)
{
    // Cleared before anything can fail, so the catch block finds either null or a buffer made
    // here, and an early return leaves no stale pointer with the caller.
    if (bases)
        *bases = nullptr;
    if (confidences)
        *confidences = nullptr;
    try {
        const HXCounted<COriginalData> data = HXCounted<COriginalData>::Share(item.GetOriginalData());
        if (!data)
            return kNoOriginalData;
        sampleCount = SampleCountOf(*data);
        sampleSize = data->HasTrace() ? kTraceSampleBytes : 0;
        // The buffers hold the called bases: a chromatogram has far fewer of them than samples,
        // and the record holds nothing past its last called base.
        const std::vector<std::uint8_t> codes = data->ReadBases();
        if (bases && !codes.empty()) {
            *bases = static_cast<std::uint8_t*>(AllocCountedBuffer(std::int32_t(codes.size()), false));
            std::memcpy(*bases, codes.data(), codes.size());
        }
        if (confidences && !codes.empty()) {
            const std::vector<std::uint16_t> wide = WidenedConfidences(*data, codes.size());
            *confidences = static_cast<std::uint16_t*>(AllocCountedBuffer(std::int32_t(wide.size() * 2), false));
            std::memcpy(*confidences, wide.data(), wide.size() * 2);
        }
        return 0;
    } catch (const std::exception& failure) {
        // When the second allocation throws, the first buffer is already filled; both are given up
        // so that an error code never comes with half a result.
        if (bases) {
            FreeCountedBuffer(*bases);
            *bases = nullptr;
        }
        if (confidences) {
            FreeCountedBuffer(*confidences);
            *confidences = nullptr;
        }
        return ErrorCodeFromException(&failure);
    }
}

std::int16_t ReadOriginalTraceInfo(CPersistentAlignmentData& item, std::int32_t& sampleSize, std::int16_t& sampleCount,
                                   Handle bases, Handle confidences, const OriginalTraceParameterOutputs& parameters)
{
    const HXCounted<COriginalData> data = HXCounted<COriginalData>::Share(item.GetOriginalData());
    if (!data)
        return kNoOriginalData;
    // Cut before narrowing: 40000 samples give 32767, where a bare cast would give -25536.
    sampleCount = std::int16_t(std::min<std::int32_t>(SampleCountOf(*data), 32767));
    sampleSize = data->HasTrace() ? kTraceSampleBytes : 0;
    if (!data->HasTrace())
        return kNoOriginalData;

    std::uint8_t kind = kAbiSourceFormat;
    std::array<std::int16_t, 5> values;
    values.fill(kDefaultTraceParameter);
    if (data->GetDataKind() == DataKind::kChromatogram) {
        CDBOriginalData& record = *data->GetDBRecord();
        kind = record.GetSourceFormat();
        // The order matters: entry i goes out through parameters.values[i] in the loop below.
        values = {StoredOrDefault(record.GetSignalMax()), StoredOrDefault(record.GetSignalMin()), StoredOrDefault(record.GetPeakMax()),
                  StoredOrDefault(record.GetPeakTenth()), StoredOrDefault(record.GetPeakMean20())};
    }
    if (parameters.kind)
        *parameters.kind = kind;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (parameters.values[i])
            *parameters.values[i] = values[i];

    const std::vector<std::uint8_t> codes = data->ReadBases();
    // Without called bases the size is 0, so the handle is emptied and does not keep its old
    // contents.
    FillHandle(bases, codes.data(), codes.size());
    // FillHandle takes a null handle too; testing here spares reading the confidences for nothing.
    if (confidences) {
        const std::vector<std::uint16_t> wide = WidenedConfidences(*data, codes.size());
        FillHandle(confidences, wide.data(), wide.size() * 2);
    }
    return 0;
}
