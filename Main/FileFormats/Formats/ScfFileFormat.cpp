// The SCF formats over the contig model (see the header).
#include "Main/FileFormats/Formats/ScfFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Exchange/ScfFile.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ReadDirectionGuard.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

// Answered by WriteScfFile for a contig or for a fragment that cannot revert, before anything is
// read or written.
constexpr std::int16_t kNoTraceToWrite = 10012;

// Turns an exception into a number, so that ReadScfFile and WriteScfFile can answer every
// std::exception the way they answer their own error codes. The pointer form of dynamic_cast gives
// null on a mismatch, so each test simply falls through to the next.
std::int16_t ScfCodeOf(const std::exception& failure)
{
    if (const auto* framework = dynamic_cast<const CException*>(&failure))
        return framework->code;
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return FormatCodes::kOutOfMemory;
    // Must stand before the general answer below, which would otherwise take this case too and
    // lose the distinct code.
    if (dynamic_cast<const std::out_of_range*>(&failure))
        return 10050;
    return 10052;
}

std::string TextOf(CDBOriginalData& record, CDBOriginalData::Text which)
{
    // Zero-filled, so a text that GetText leaves unwritten comes back as an empty string.
    char buffer[80] = {};
    record.GetText(which, buffer, sizeof buffer);
    return buffer;
}

// The texts of the BSCW and DATN keys live in the record's first two spare text fields.
constexpr auto kDatnText = CDBOriginalData::Text::kText1;
constexpr auto kBscwText = CDBOriginalData::Text::kText2;

// Copies only what the file supplied: an empty text leaves the record's field as it was. The
// numbers carry their own flags, because a zero could be a real value and cannot stand for "not
// given".
void StoreComments(const Scf::CommentFields& fields, CDBOriginalData& record)
{
    auto store = [&](CDBOriginalData::Text which, const std::string& value) {
        if (!value.empty())
            record.SetText(which, value.c_str());
    };
    store(kBscwText, fields.bscw);
    store(kDatnText, fields.datn);
    store(CDBOriginalData::Text::kMachineName, fields.machine);
    store(CDBOriginalData::Text::kSampleName, fields.sampleName);
    store(CDBOriginalData::Text::kRunStartText, fields.runStart);
    store(CDBOriginalData::Text::kRunStopText, fields.runStop);
    for (int channel = 0; channel < 4; ++channel)
        if (fields.hasSignal[std::size_t(channel)])
            record.SetSignalStrength(channel, fields.signal[std::size_t(channel)]);
    if (fields.hasSpacing)
        record.SetPeakSpacing(fields.spacing);
}

// Keeps the base calls, peaks and channels as the fragment's original chromatogram. Channels whose
// values reach 32768 are halved once, all four alike, so that they fit the signed range the trace
// displays draw.
void StoreChromatogram(CPersistentAlignmentData& fragment, COriginalData& original, const std::uint8_t* codes,
                       Scf::Chromatogram& chromatogram)
{
    // The caller must pass original data that exists and codes that hold one entry per letter.
    // ReadInto meets both by calling this only when there are bases.
    CDBOriginalData& record = *original.GetDBRecord();
    const std::int32_t baseCount = std::int32_t(chromatogram.letters.size());
    // The length of channel 0 is used for all four WriteTrace calls below, so the channels must be
    // equally long.
    const std::int32_t sampleCount = std::int32_t(chromatogram.channels[0].size());
    record.SetSourceFormat(1);
    record.WriteBases(baseCount, codes);
    record.WritePeakPositions(chromatogram.peaks.data(), baseCount);
    // One high value in any channel halves all four, which keeps the peak heights comparable
    // between the bases: 40000 beside 1000 becomes 20000 beside 500. The largest value, 65535,
    // becomes 32767 and just fits.
    bool halve = false;
    for (const auto& channel : chromatogram.channels)
        halve = halve || std::any_of(channel.begin(), channel.end(), [](std::uint16_t v) { return v >= 32768; });
    for (int channel = 0; channel < 4; ++channel) {
        auto& values = chromatogram.channels[std::size_t(channel)];
        if (halve)
            for (auto& value : values)
                value = std::uint16_t(value / 2);
        record.WriteTrace(channel, sampleCount, values.data());
    }
    // Four channels of two bytes make eight bytes per sample point, so 10000 points count as
    // 80000. WriteScfFile divides by the same 8 to get the number of points back.
    record.SetTraceByteCount(8 * sampleCount);
    record.SetDataKind(DataKind::kChromatogram);
    fragment.SetTracePositions(chromatogram.peaks.data(), baseCount, false);
}

// A clip of the file as a trim feature over untrimmed bases first..last; atThreePrimeEnd marks a
// clip of the 3' end, as the trimming phases mark theirs.
void AddClipFeature(CPersistentAlignmentData& fragment, const char* name, bool atThreePrimeEnd, std::int32_t first,
                    std::int32_t last)
{
    // Without a list the clip goes unrecorded, but the caller still trims the bases.
    CFeatureList* list = fragment.GetSecondaryFeatureList();
    if (!list)
        return;
    HXCounted<CFeature> feature = list->NewFeature();
    feature->SetKeyByName("SCF");
    feature->SetName(name);
    feature->GetRecord().SetFlag4(atThreePrimeEnd);
    // Both ends are inclusive and count untrimmed bases, hence the true in both calls.
    feature->SetStart(first, true);
    feature->SetEnd(last, true);
}

// Fills the fragment in a fixed order: parse, bases, confidences, clips, comments, trace. A
// nonzero answer can come after the fragment has been partly changed, so the caller should drop
// the fragment then, as ImportToDataList does by throwing before it appends.
std::int16_t ReadInto(const std::vector<std::uint8_t>& bytes, CPersistentAlignmentData& fragment, unsigned parts)
{
    Scf::Chromatogram chromatogram;
    if (std::int16_t code = Scf::Read(bytes.data(), bytes.size(), parts, chromatogram))
        return code;
    const std::int32_t baseCount = std::int32_t(chromatogram.letters.size());
    const bool hasSamples = !chromatogram.channels[0].empty();
    // Stays null when the file has no bases. Later uses therefore depend either on baseCount being
    // above zero or on a test of this pointer.
    COriginalData* original = nullptr;
    if (baseCount > 0) {
        original = fragment.GetOrCreateOriginalData();
        if (!original)
            return FormatCodes::kOutOfMemory;
        original->GetDBRecord()->SetDataKind(hasSamples ? DataKind::kChromatogram : DataKind::kBases);
    }
    CAmbiguityMgr ambiguities(fragment.GetDatabase(), Scf::ambiguityResourceId(chromatogram.codeSet));

    // Taken before the mapping below, so code set 1 has to copy the letters again after they are
    // mapped in place.
    std::vector<std::uint8_t> codes(chromatogram.letters.begin(), chromatogram.letters.end());
    if (baseCount > 0) {
        if (chromatogram.codeSet == 1) {
            Scf::MapCodeSetOneLetters(chromatogram.letters);
            codes.assign(chromatogram.letters.begin(), chromatogram.letters.end());
        }
        // Every call of a trace sits on a peak, so none is a gap; SCF writers mark an uncalled
        // base with '-', which the trace sets would otherwise read as their gap letter (and our
        // writer would give back as ':').
        std::replace(codes.begin(), codes.end(), std::uint8_t('-'), std::uint8_t('N'));
        (void)ambiguities.EncodeLetters(codes.data(), baseCount);
        // The length must be set before the bases are written. It is read back because a fragment
        // that did not take the new length has no room for them.
        fragment.SetLength(baseCount, false);
        if (fragment.GetLength(false) != baseCount || !fragment.WriteBases(codes.data(), 0, baseCount, false))
            return FormatCodes::kOutOfMemory;
        // Needs the encoded codes, since the confidence of a base is worked out from its
        // probabilities together with its call. Confidences the fragment already has are kept.
        if (Scf::ProbabilitiesAreConfidences(chromatogram) && !fragment.HasConfidences()) {
            std::vector<std::uint8_t> confidences = Scf::ConfidencesFromProbabilities(chromatogram, codes.data());
            fragment.WriteConfidences(confidences.data(), 0, baseCount, false);
            // The original record gets its own copy, taken before the clips below shorten the
            // fragment.
            original->GetDBRecord()->SetConfidences(confidences.data(), baseCount);
        }
        // Clip points of files before version 3: the right clip first, each against the kept
        // length at that moment. Each clip is also kept as a trim feature ("Left Clip", "Right
        // Clip", key "SCF"), so that the trim window and a revert can show where the clips were.
        if (chromatogram.version < 3) {
            // With 500 bases, a right clip of 20 marks 480 to 499 and trims from 480 up to, not
            // including, 500. A left clip of 30 then marks 0 to 29. Trimming the left first would
            // leave 470, and the right clip would be marked at 450, which is wrong in untrimmed
            // positions. A clip of 0 or one longer than the kept length is ignored.
            std::int32_t length = fragment.GetLength(false);
            if (chromatogram.rightClip > 0 && chromatogram.rightClip <= length) {
                AddClipFeature(fragment, "Right Clip", true, length - std::int32_t(chromatogram.rightClip), length - 1);
                fragment.TrimRange(length - chromatogram.rightClip, length);
            }
            length = fragment.GetLength(false);
            if (chromatogram.leftClip > 0 && chromatogram.leftClip <= length) {
                AddClipFeature(fragment, "Left Clip", false, 0, std::int32_t(chromatogram.leftClip) - 1);
                fragment.TrimRange(0, chromatogram.leftClip);
            }
        }
    }
    // The comment fields live on the original data, so a file without bases loses its comments,
    // notes included.
    if (!chromatogram.commentBlock.empty() && original) {
        CDBOriginalData& record = *original->GetDBRecord();
        record.SetAnalysisEnd(std::int32_t(chromatogram.channels[0].size()));
        record.SetBaseCount(baseCount);
        Scf::CommentFields fields = Scf::ParseComments(chromatogram.commentBlock);
        StoreComments(fields, record);
        if (!fields.notes.empty())
            fragment.SetNotes(fields.notes.data(), std::int32_t(fields.notes.size()));
    }
    // The codes here still cover every base of the file, so the stored original keeps the clipped
    // ends as well.
    if (baseCount > 0 && hasSamples)
        StoreChromatogram(fragment, *original, codes.data(), chromatogram);
    return 0;
}

} // namespace

// Loads the whole file into memory and parses it there. Answers 0 or an error code; standard
// exceptions are turned into codes and do not leave this function.
std::int16_t ReadScfFile(StdFile& file, CPersistentAlignmentData& fragment, unsigned parts)
{
    try {
        const long size = file.GetSize();
        std::vector<std::uint8_t> bytes(std::size_t(std::max(0L, size)));
        file.Seek(0);
        // A short read is an error, so the parser never sees a buffer whose tail is only zeros.
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return FormatCodes::kReadError;
        return ReadInto(bytes, fragment, parts);
    } catch (const std::exception& failure) {
        return ScfCodeOf(failure);
    }
}

// The flag whole goes to every length, base, peak and confidence call, so that index i means the
// same base in each. Mixing the two ways of counting would shift peaks against letters on a
// trimmed fragment.
std::int16_t WriteScfFile(StdFile& file, CPersistentAlignmentData& fragment, int version, bool whole)
{
    if (version != 2 && version != 3)
        return Scf::kNoSuchVariant;
    if (fragment.IsContig() || !fragment.CanRevert())
        return kNoTraceToWrite;
    try {
        // Declared before the guard that receives it, so it is destroyed after the guard has
        // finished.
        CAmbiguityMgr ambiguities(fragment.GetDatabase(), 1001);
        // The file holds the strand the trace was read in; the fragment is turned back afterwards,
        // also when writing fails.
        ReadDirectionGuard turned(fragment, ambiguities, fragment.IsComplemented());

        Scf::Chromatogram chromatogram;
        const std::int32_t baseCount = fragment.GetLength(whole);
        std::vector<std::uint8_t> codes(std::size_t(std::max(0, baseCount)));
        if (baseCount > 0)
            fragment.ReadBases(codes.data(), 0, baseCount, whole);
        // Sized to the bases even when there are no trace positions; every peak is then 0.
        chromatogram.peaks.assign(std::size_t(std::max(0, baseCount)), 0);
        if (fragment.HasTracePositions())
            for (std::int32_t i = 0; i < baseCount; ++i)
                chromatogram.peaks[std::size_t(i)] = fragment.GetTracePositionAt(i, whole);
        // Confidences go out only in version 3; a version 2 file is written without them.
        if (version == 3 && fragment.HasConfidences() && baseCount > 0) {
            std::vector<std::uint8_t> confidences(codes.size());
            fragment.ReadConfidences(0, baseCount, confidences.data(), whole);
            chromatogram.probabilities = Scf::ProbabilitiesFromConfidences(codes.data(), confidences.data(), codes.size());
        }
        std::vector<std::uint8_t> letters = codes;
        ambiguities.DecodeToLetters(letters.data(), baseCount, true, false);
        chromatogram.letters.assign(letters.begin(), letters.end());

        Scf::CommentFields fields;
        // Set outside the block below, so notes are written even when there is no original data.
        fields.notes = fragment.GetNotes();
        if (COriginalData* original = fragment.GetOriginalData()) {
            CDBOriginalData& record = *original->GetDBRecord();
            fields.bscw = TextOf(record, kBscwText);
            fields.datn = TextOf(record, kDatnText);
            fields.machine = TextOf(record, CDBOriginalData::Text::kMachineName);
            fields.runStart = TextOf(record, CDBOriginalData::Text::kRunStartText);
            fields.runStop = TextOf(record, CDBOriginalData::Text::kRunStopText);
            for (int channel = 0; channel < 4; ++channel) {
                fields.hasSignal[std::size_t(channel)] = record.HasSignalStrength(channel);
                fields.signal[std::size_t(channel)] = record.GetSignalStrength(channel);
            }
            fields.hasSpacing = record.HasPeakSpacing();
            fields.spacing = fields.hasSpacing ? record.GetPeakSpacing() : 0;
            const std::int32_t sampleCount = record.GetTraceByteCount() / 8;
            for (int channel = 0; channel < 4 && sampleCount > 0; ++channel) {
                auto& values = chromatogram.channels[std::size_t(channel)];
                values.assign(std::size_t(sampleCount), 0);
                // Cuts the channel to the count actually read, a negative answer counting as none.
                values.resize(std::size_t(std::max(0, record.ReadTrace(channel, 0, sampleCount, values.data()))));
            }
            // A damaged record may deliver channels of unequal length: write what all four hold.
            std::size_t shortest = chromatogram.channels[0].size();
            // Channels of 5000, 5000, 4800 and 5000 points are all cut to 4800. One empty channel
            // therefore leaves the file without any samples.
            for (const auto& channel : chromatogram.channels)
                shortest = std::min(shortest, channel.size());
            for (auto& channel : chromatogram.channels)
                channel.resize(shortest);
        }
        chromatogram.commentBlock = Scf::MakeCommentBlock(fields);

        // The file is built in memory first, so a failure in Scf::Write leaves the output
        // untouched.
        std::vector<std::uint8_t> bytes;
        if (std::int16_t code = Scf::Write(chromatogram, version, bytes))
            return code;
        file.Write(bytes.data(), bytes.size());
        return 0;
    } catch (const std::exception& failure) {
        return ScfCodeOf(failure);
    }
}

void CSCFFileFormat::ImportToDataList(StdFile& input, CAlignmentDataList& items)
{
    // The list receives the fragment only after a complete read, so a failed or cancelled import
    // adds nothing to it.
    auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
    if (!fragment)
        throw CException(FormatCodes::kOutOfMemory);
    ThrowIfImportCancelled();
    if (std::int16_t code = ReadScfFile(input, *fragment, Scf::kAll))
        ThrowFormatError(code, input.GetPath(), 0, "The SCF file could not be read");
    items.Append(fragment.Get());
}

void CSCFFileFormat::WriteItem(StdFile& output, CPersistentAlignmentData& item)
{
    // Any type other than SCF2 is written as version 3, so the version check in WriteScfFile
    // always passes from here.
    const int version = GetFileType() == FourCC("SCF2") ? 2 : 3;
    if (std::int16_t code = WriteScfFile(output, item, version, false))
        ThrowFormatError(code, output.GetPath(), 0, "The SCF file could not be written");
}

RW_FORMAT_FACTORY(SCFFileFormat) { return std::make_unique<CSCFFileFormat>(answers); }
