// The operations the original data record interface implements itself: copying and the generic
// field queries.
#include "Main/ProjectRecords/CDBOriginalData.h"

#include "Main/ProjectRecords/RecordLayouts.h"

#include <memory>
#include <vector>

namespace {

// Copies one original data record into another and answers generic questions about fields by
// number. CopyFrom settles the target's data kind first, then copies dates, optional values,
// texts, bases, confidences, second values and features, and goes on to run information and trace
// samples only when the kept kind has a trace. Everything passes through the virtual accessors of
// both records, so source and target may store their data differently. HasField, GetFieldSize and
// CountRelated serve callers that know a field or relation only by its number.
std::uint32_t CopiedKind(std::uint32_t kind, bool copyExperimentalData)
{
    // The trace test comes first, so a kind with a trace is either kept whole or reduced to plain
    // bases, and the packed tests below never see it.
    if (DataKindHasTrace(kind))
        return copyExperimentalData ? kind : DataKind::kBases;
    // Packed kinds become their unpacked partner because CopyFrom hands the calls over one byte
    // each.
    if (kind == DataKind::kPackedBases)
        return DataKind::kBases;
    if (kind == DataKind::kPackedContigBases)
        return DataKind::kContigBases;
    return kind;
}

} // namespace

bool CDBOriginalData::CopyFrom(CDBInterface& sourceRecord, bool copyExperimentalData)
{
    // A source of another record type is refused here, before anything in this record has changed.
    auto* sourcePointer = dynamic_cast<CDBOriginalData*>(&sourceRecord);
    if (!sourcePointer)
        return false;
    CDBOriginalData& source = *sourcePointer;

    const std::uint32_t kind = CopiedKind(source.GetDataKind(), copyExperimentalData);
    // The kind is set before any data is written. It can differ from the source's kind, which is
    // why later tests use the local value when they concern this record.
    SetDataKind(kind);
    SetCreationDate(source.GetCreationDate());
    SetModificationDate(source.GetModificationDate());
    // Optional values are copied only when the source has them, so an absent value is not turned
    // into a stored default. A value this record already had then stays as it was.
    if (source.HasStadenID())
        SetStadenID(source.GetStadenID());
    if (source.HasBaseCount())
        SetBaseCount(source.GetBaseCount());
    if (source.HasScratchValue())
        SetScratchValue(source.GetScratchValue());
    for (std::int32_t which = 0; which < 2; ++which)
        if (source.HasInsertSize(which))
            SetInsertSize(which, source.GetInsertSize(which));

    // One buffer serves every text. With the limit of size - 1 characters, a text longer than 255
    // characters arrives shortened to 255.
    char text[256];
    auto copyText = [&](Text which) {
        source.GetText(which, text, sizeof text);
        SetText(which, text);
    };
    for (const Text which : {Text::kComment, Text::kProcessStatus, Text::kTemplate, Text::kLigationNumber,
                             Text::kSequencingVector, Text::kStolen, Text::kText1, Text::kText2, Text::kText3})
        copyText(which);

    // Some chromatogram writers (ContigExpress import, the FASTA auxiliary-chromatogram path)
    // never set the stored base count, so copying only that many calls would drop every call of
    // such reads. Unpacked kinds keep one call a byte, so their stored length is the call count; packed
    // kinds always carry the count, since their stored length is half of it.
    std::int32_t count = source.GetBaseCount();
    if (count <= 0 && !DataKindIsPacked(source.GetDataKind()))
        count = source.GetBasesLength();
    if (count > 0) {
        // One byte per call whatever the source kind, so 600 calls need 600 bytes here even where
        // a packed source stores about 300.
        std::vector<std::uint8_t> bases(static_cast<std::size_t>(count));
        source.ReadBases(0, count, bases.data());
        WriteBases(count, bases.data());
    }
    if (source.HasConfidences()) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(source.GetConfidenceCount()));
        source.ReadConfidences(0, static_cast<std::int32_t>(values.size()), values.data());
        SetConfidences(values.data(), static_cast<std::int32_t>(values.size()));
    }
    if (source.HasSecondValues()) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(source.GetSecondValueCount()));
        source.ReadSecondValues(0, static_cast<std::int32_t>(values.size()), values.data());
        SetSecondValues(values.data(), static_cast<std::int32_t>(values.size()));
    }

    const std::int32_t featureCount = source.CountFeatures();
    for (std::int32_t index = 0; index < featureCount; ++index) {
        // Both pointers start as null, so a relation that delivers nothing is skipped by the test
        // below instead of being followed.
        CDBInterface* from = nullptr;
        source.GetRelated(RecordRelation::kFeatures, index, from);
        // The temporary owners delete the feature objects at the end of each turn, but only where
        // the record says the caller must. Otherwise they hold null and the raw pointers are
        // merely borrowed.
        std::unique_ptr<CDBInterface> ownFrom(CallerDeletesFeatures() ? from : nullptr);
        CDBInterface* to = nullptr;
        NewRelated(RecordRelation::kFeatures, &to);
        std::unique_ptr<CDBInterface> ownTo(CallerDeletesFeatures() ? to : nullptr);
        if (from && to)
            to->CopyFrom(*from, true);
    }

    // Plain copies end here: the rest describes a trace, which this record does not have once its
    // kind was reduced.
    if (!copyExperimentalData || !DataKindHasTrace(kind))
        return true;

    SetSpare2(source.GetSpare2());
    SetSpare4(source.GetSpare4());
    SetSpare1(source.GetSpare1());
    SetSpare3(source.GetSpare3());
    SetSpareByte(source.GetSpareByte());
    SetSourceFormat(source.GetSourceFormat());
    SetTraceByteCount(source.GetTraceByteCount());
    // The getters answer unsigned values and the setters take signed ones. The cast keeps the 16
    // bits: 40000 is passed as -25536.
    SetSignalMax(static_cast<std::int16_t>(source.GetSignalMax()));
    SetSignalMin(static_cast<std::int16_t>(source.GetSignalMin()));
    SetPeakMax(static_cast<std::int16_t>(source.GetPeakMax()));
    SetPeakTenth(static_cast<std::int16_t>(source.GetPeakTenth()));
    SetPeakMean20(static_cast<std::int16_t>(source.GetPeakMean20()));
    SetPeakMean50(static_cast<std::int16_t>(source.GetPeakMean50()));
    copyText(Text::kSampleName);
    if (source.HasLane())
        SetLane(source.GetLane());
    if (source.HasNavg())
        SetNavg(source.GetNavg());
    for (std::int32_t channel = 0; channel < 4; ++channel)
        if (source.HasSignalStrength(channel))
            SetSignalStrength(channel, source.GetSignalStrength(channel));
    if (source.HasPeakSpacing())
        SetPeakSpacing(source.GetPeakSpacing());
    if (source.HasLastDataPoint())
        SetLastDataPoint(source.GetLastDataPoint());
    if (source.HasAnalysisStart())
        SetAnalysisStart(source.GetAnalysisStart());
    if (source.HasAnalysisEnd())
        SetAnalysisEnd(source.GetAnalysisEnd());
    if (source.HasFirstBasePoint())
        SetFirstBasePoint(source.GetFirstBasePoint());
    for (const Text which : {Text::kMatrixFile, Text::kPrimer, Text::kGelName, Text::kDye, Text::kCombFile,
                             Text::kMachineName, Text::kCollectionSoftware, Text::kAnalysisSoftware,
                             Text::kRunStartText, Text::kRunStopText, Text::kBaseCaller, Text::kFileName})
        copyText(which);

    // The byte count covers four channels of 16-bit samples, hence 8 bytes per sample position:
    // 40000 bytes give 5000 samples per channel. A count under 8 holds no full position and is
    // skipped.
    const std::int32_t traceBytes = source.GetTraceByteCount();
    if (kind != DataKind::kScfLegacy && traceBytes >= 8) {
        const std::int32_t samples = traceBytes / 8;
        std::vector<std::uint16_t> channel(static_cast<std::size_t>(samples));
        for (std::int32_t which = 0; which < 4; ++which) {
            // The buffer is reused for all four channels, so only the delivered samples are
            // written. Using the requested count could store leftovers of the previous channel.
            const std::int32_t delivered = source.ReadTrace(which, 0, samples, channel.data());
            WriteTrace(which, delivered, channel.data());
        }
        // The number of peaks follows the stored length of the bases, not the base count, which
        // may never have been set.
        const std::int32_t peakCount = source.GetBasesLength();
        std::vector<std::uint16_t> peaks(static_cast<std::size_t>(peakCount));
        const std::int32_t delivered = source.ReadPeakPositions(peaks.data(), 0, peakCount);
        WritePeakPositions(peaks.data(), delivered);
    }
    return true;
}

bool CDBOriginalData::HasField(std::int32_t field)
{
    // These fields are answered as present without asking the record. The switch below handles
    // those that depend on what is stored.
    if (field == 1 || field == 5 || field == 11 || field == 6 || field == 12 || field == 13 || field == 18
        || field == 19 || (field >= 7 && field <= 10) || (field >= 14 && field <= 17) || (field >= 20 && field <= 38))
        return true;
    switch (field) {
    case 3: return HasConfidences();
    case 4: return HasSecondValues();
    case 39: return HasStadenID();
    case 40: return HasPeakSpacing();
    case 41: return HasLane();
    case 42: return HasNavg();
    case 43: return HasLastDataPoint();
    case 44: return HasAnalysisEnd();
    case 45: return HasAnalysisStart();
    case 46: return HasFirstBasePoint();
    case 47: return HasBaseCount();
    // Channel 0 answers for all four of these fields.
    case 48: case 49: case 50: case 51: return HasSignalStrength(0);
    case 52: return HasInsertSize(0);
    case 53: return HasInsertSize(1);
    default: return false;
    }
}

void CDBOriginalData::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    // The size is in bytes, fixed for the first three groups and asked of the record for 3, 4, 54
    // and 59. Any other number, 25 for example, leaves the caller's value untouched, so set it
    // before the call.
    if (field == 1 || field == 6 || field == 12 || field == 13 || field == 18 || field == 19 || field == 39
        || field == 40 || (field >= 43 && field <= 47) || field == 52 || field == 53)
        size = 4;
    else if ((field >= 7 && field <= 10) || (field >= 14 && field <= 17) || field == 41 || field == 42
             || (field >= 48 && field <= 51))
        size = 2;
    else if (field == 5 || field == 11)
        size = 1;
    else if (field == 3)
        size = GetConfidenceCount();
    else if (field == 4)
        size = GetSecondValueCount();
    else if (field == 54)
        size = GetBasesLength();
    else if (field == 59)
        size = GetFlatSize();
}

void CDBOriginalData::CountRelated(std::int32_t relation, std::int32_t& count)
{
    // Features are the one relation counted here. For any other the caller's count is left
    // unchanged, so it should start at a known value.
    if (relation == RecordRelation::kFeatures)
        count = CountFeatures();
}
