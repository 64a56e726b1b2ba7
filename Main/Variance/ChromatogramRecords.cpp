/*
 * Turns one base of a read into a chromatogram record: the trace samples around it, the read's
 * current bases and the original calls in that stretch. The base's trace position is the anchor,
 * and samples and marks are shifted so that it lands on the window's centre index. The checks come
 * first, so a read that fails one leaves the caller's list untouched.
 */
#include "Main/Variance/ChromatogramRecords.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"

using HXModel::BaseMark;
using HXModel::ChromatogramRecord;
using HXModel::kChromatogramCentre;
using HXModel::kChromatogramWindow;

void MakeChromatogramRecord(CPersistentAlignment& read, std::int32_t baseIndex, const CDifference* difference,
                            std::vector<ChromatogramRecord>& records)
{
    CPersistentAlignmentData& data = *read.GetData();
    const std::int32_t length = data.GetLength(false);
    if (baseIndex < 0 || baseIndex >= length)
        return;
    if (difference && difference->GetReference() == &read)
        return;
    if (!data.HasOriginalData() || !data.HasTracePositions())
        return;
    COriginalData* original = data.GetOriginalData();
    if (!original || !DataKindHasTrace(original->GetDataKind()))
        return;

    ChromatogramRecord record;
    record.title = read.GetName() + " Fragment base #" + FormatBasePosition(data.GetContigPosition(baseIndex), true) + ". Base "
                   + std::to_string(baseIndex + 1) + " of " + std::to_string(length);
    record.forward = !data.IsComplemented();
    record.ceiling = original->GetDBRecord()->GetPeakMax();

    // Near the beginning of the trace the window would start before sample 0, so start stops at 0
    // and pad moves the samples right. With a centre of 160, s = 100 would give start 0 and pad
    // 60, and sample 100 still lands on index 160.
    const std::int32_t s = data.GetTracePositionAt(baseIndex, false);
    const std::int32_t start = s >= kChromatogramCentre ? s - kChromatogramCentre : 0;
    const std::int32_t pad = s < kChromatogramCentre ? kChromatogramCentre - s : 0;
    const std::int32_t last = s + kChromatogramCentre + 1;
    {
        std::vector<std::uint16_t> samples[4];
        for (auto& channel : samples)
            channel.assign(std::size_t(kChromatogramWindow - pad), 0);
        // Stays 0 if nothing is delivered, and the copy below then leaves the record's channels as
        // they were.
        std::int32_t delivered = 0;
        (void)original->ReadTraceChannels(start, kChromatogramWindow - pad, delivered, samples[0].data(), samples[1].data(), samples[2].data(),
                                          samples[3].data());
        for (int c = 0; c < 4; ++c)
            for (std::int32_t i = 0; i < delivered && i + pad < kChromatogramWindow; ++i)
                record.channels[std::size_t(c)][std::size_t(i + pad)] = samples[c][std::size_t(i)];
    }

    const CAmbiguityMgr& letters = *CAmbiguityMgr::Instance();
    const auto mark = [&](std::uint8_t code, std::int32_t tracePosition) {
        return BaseMark{char(letters.GetLetterForCode(code, true)), tracePosition - s + kChromatogramCentre, (code & 0x80) != 0};
    };
    std::int32_t firstMarked = -1;
    for (std::int32_t i = 0; i < length; ++i) {
        // Trace positions are taken to rise along a forward read and fall along a complemented
        // one, so the edge where the window is entered and the edge where it is left swap with the
        // direction.
        const std::int32_t position = data.GetTracePositionAt(i, false);
        const bool inside = record.forward ? position >= start : position <= last;
        if (firstMarked < 0 && !inside)
            continue;
        const bool beyond = record.forward ? position > last : position < start;
        if (beyond)
            break;
        if (firstMarked < 0)
            firstMarked = i;
        record.editedBases.push_back(mark(data.GetBaseAt(i, false), position));
    }
    // Bases are appended without a break from firstMarked on, so the difference is the base's
    // index in editedBases: base 50 with firstMarked 42 gives 8.
    record.variantIndex = firstMarked < 0 ? -1 : baseIndex - firstMarked;

    const std::vector<std::uint16_t> peaks = original->ReadCalledPositions();
    const std::vector<std::uint8_t> calls = original->ReadBases();
    const std::size_t callCount = std::min(peaks.size(), calls.size());
    std::size_t call = 0;
    // Relies on the peaks being in rising order: one skip to the window, then one run up to its
    // end.
    while (call < callCount && peaks[call] < start)
        ++call;
    for (; call < callCount && peaks[call] <= last; ++call)
        record.calledBases.push_back(mark(calls[call], peaks[call]));
    records.push_back(std::move(record));
}
