// The stored layouts of the project records, one transfer function per record kind that reads or
// writes the fields after the persistent-object header in stream order for a record version.
//
// A transfer function is written once for both directions: `io` is a reader or a writer with one
// operation per stored value (Boolean, Byte, Short, Long, UnsignedLong, Float, Chunk, ObjectID,
// Blob, PartList, and FixedText for the inline strings of version 1) and Reading() telling which.
// The same function therefore gives the stream length (an `io` that only counts), the object
// store's stream form (records over the store) and plain bytes (tests, and the independent reader).
//
// Conventions of every layout: integers big-endian; a boolean is one byte, written 0xFF or 0x00 and
// read as true when non-zero; a blob or text is written as a blob reference (its bytes live apart);
// the record version is the project kind of the database, 1, 2 or 3. A version outside 1 to 3
// reads and writes nothing after the header.
#pragma once

#include "Platform/MacTypes.h"

#include <array>
#include <cstdint>
#include <string>

// Class IDs of the stored records.
namespace RecordClass {
constexpr std::int32_t kAlignment = 21;
constexpr std::int32_t kProjectHeader = 22;
constexpr std::int32_t kAmbiguity = 23;
constexpr std::int32_t kParameter = 24;
constexpr std::int32_t kOriginalData = 26;
constexpr std::int32_t kFeature = 27;
} // namespace RecordClass

inline bool IsKnownRecordVersion(int version)
{
    return version >= 1 && version <= 3;
}

// ---------------------------------------------------------------------------------------------
// Alignment record (class 21): one project item.

struct AlignmentScalarFields {
    bool fProjectRoot = false;
    std::int32_t fComplemented = 0;
    std::int32_t fContigOffset = 0;
    std::int32_t fSortOrder = 0;
    std::uint32_t fCreationDate = 0;
    std::uint32_t fModificationDate = 0;
    std::int16_t fSourceKind = 0;
    std::int32_t fNumberingOrigin = 0;
    std::int16_t fIconLeft = -100; // -100: not placed in the icon view
    std::int16_t fIconTop = -100;
    bool fRefrigerator = false;
    std::uint8_t fNumberingFlags = 0; // bit 0 reference sequence, bit 1 numbering reversed
    std::int16_t fLabelColor = 0;
    std::uint32_t fSourceTag = 0;
    std::int32_t fOriginalDataID = 0;
    bool fNumberingOriginSet = false;
    std::int32_t fSpareValue = 0;
    std::int32_t fTrimmedLength = 0;
    std::int32_t fTrimStart = 0;
    std::uint8_t fSpareByte = 0;
    std::int32_t fSpareWordA = 0;
    std::int32_t fReferenceOrigin = 0;
    std::int32_t fSpareWordB = 0;
    // Version 1 only, kept from reading until the upgrade: the inline name and label text and the
    // count of bytes to drop from the end of the bases.
    std::string fVersion1Name;
    std::string fVersion1LabelText;
    std::int32_t fTrailingByteCount = 0;
};

constexpr std::size_t kVersion1NameField = 36;
constexpr std::size_t kVersion1LabelField = 22;
constexpr std::uint8_t kStoredReversedNumbering = 255; // an old writer's byte, read as "reversed"

// The record must offer AlignmentScalarFields and the blobs and part lists named below.
template <class Io, class Record>
void TransferAlignment(Io& io, Record& r, int version)
{
    auto numberingFlags = [&] {
        io.Byte(r.fNumberingFlags);
        if (io.Reading() && r.fNumberingFlags == kStoredReversedNumbering)
            r.fNumberingFlags = 2;
    };
    if (version == 2 || version == 3) {
        io.Boolean(r.fProjectRoot);
        io.Long(r.fComplemented);
        io.Long(r.fContigOffset);
        io.Long(r.fSortOrder);
        io.UnsignedLong(r.fCreationDate);
        io.UnsignedLong(r.fModificationDate);
        io.Short(r.fSourceKind);
        io.Long(r.fNumberingOrigin);
        io.Short(r.fIconLeft);
        io.Short(r.fIconTop);
        io.Boolean(r.fRefrigerator);
        numberingFlags();
        io.Short(r.fLabelColor);
        io.UnsignedLong(r.fSourceTag);
        io.PartList(r.fChildren);
        io.Blob(r.fBases);
        io.ObjectID(r.fOriginalDataID);
        io.Blob(r.fNotes);
        io.Blob(r.fSourceAlias);
        io.Blob(r.fEnzymeSelection);
        io.Blob(r.fSourceFileName);
        io.PartList(r.fFeatures);
        io.Boolean(r.fNumberingOriginSet);
        io.Long(r.fSpareValue);
        io.Long(r.fTrimmedLength);
        io.Long(r.fTrimStart);
        io.Byte(r.fSpareByte);
        io.PartList(r.fSecondFeatures);
        io.Blob(r.fConfidences);
        io.Blob(r.fSecondValues);
        io.Blob(r.fTracePositions);
        io.Blob(r.fName);
        io.Blob(r.fLabelText);
        io.Long(r.fSpareWordA);
        io.Blob(r.fSpareBlob);
        io.Long(r.fReferenceOrigin);
        io.Long(r.fSpareWordB);
        if (version == 3)
            io.Blob(r.fAttributeText);
    } else if (version == 1) {
        io.Boolean(r.fProjectRoot);
        io.FixedText(r.fVersion1Name, kVersion1NameField, true);
        io.Long(r.fComplemented);
        io.Long(r.fContigOffset);
        io.Long(r.fSortOrder);
        io.UnsignedLong(r.fCreationDate);
        io.UnsignedLong(r.fModificationDate);
        io.Short(r.fSourceKind);
        io.Long(r.fNumberingOrigin);
        io.Short(r.fIconLeft);
        io.Short(r.fIconTop);
        io.Boolean(r.fRefrigerator);
        if (io.Reading()) {
            numberingFlags();
        } else {
            std::uint8_t alwaysZero = 0;
            io.Byte(alwaysZero);
        }
        io.Short(r.fLabelColor);
        io.FixedText(r.fVersion1LabelText, kVersion1LabelField, true);
        io.UnsignedLong(r.fSourceTag);
        io.PartList(r.fChildren);
        io.Blob(r.fBases);
        io.FloatCount(r.fTrailingByteCount);
        io.ObjectID(r.fOriginalDataID);
        io.Blob(r.fTraceIndices);
        io.Blob(r.fNotes);
        io.Blob(r.fSourceAlias);
        io.Blob(r.fEnzymeSelection);
        io.Blob(r.fSourceFileName);
        io.PartList(r.fFeatures);
    }
}

// ---------------------------------------------------------------------------------------------
// Original data record (class 26): a fragment's experimental data.

namespace DataKind {
constexpr std::uint32_t kNone = FOUR_CHAR_CODE("NONE");
constexpr std::uint32_t kAbiLegacyC = FOUR_CHAR_CODE("ABIc");
constexpr std::uint32_t kAbiLegacyD = FOUR_CHAR_CODE("ABId");
constexpr std::uint32_t kChromatogram = FOUR_CHAR_CODE("cCrm");
constexpr std::uint32_t kScfLegacy = FOUR_CHAR_CODE("dSCF");
constexpr std::uint32_t kBases = FOUR_CHAR_CODE("BASE");
constexpr std::uint32_t kPackedBases = FOUR_CHAR_CODE("cBAS");
constexpr std::uint32_t kContigBases = FOUR_CHAR_CODE("CNTG");
constexpr std::uint32_t kPackedContigBases = FOUR_CHAR_CODE("cCTG");
constexpr std::uint32_t kMacVector = FOUR_CHAR_CODE("MacV");
} // namespace DataKind

inline bool DataKindHasTrace(std::uint32_t kind)
{
    return kind == DataKind::kAbiLegacyC || kind == DataKind::kAbiLegacyD
           || kind == DataKind::kChromatogram || kind == DataKind::kScfLegacy;
}

inline bool DataKindIsPacked(std::uint32_t kind)
{
    return kind == DataKind::kPackedBases || kind == DataKind::kPackedContigBases;
}

struct OriginalDataScalarFields {
    std::uint32_t fDataKind = DataKind::kNone;
    std::uint8_t fSourceFormat = 0; // 0 other, 1 SCF, 2 ABI
    std::int32_t fTraceByteCount = 0;
    std::uint32_t fCreationDate = 0;
    std::uint32_t fModificationDate = 0;
    std::int16_t fSignalMax = 0;
    std::int16_t fSignalMin = 0;
    std::int16_t fPeakMax = 0;
    std::int16_t fPeakTenth = 0;
    std::int16_t fPeakMean20 = 0;
    std::int16_t fPeakMean50 = 0;
    std::uint8_t fSpareByte = 32;
    std::int16_t fSpare1 = 0;
    std::int16_t fSpare2 = 0;
    std::int16_t fSpare3 = 0;
    std::int16_t fSpare4 = 0;
    std::int16_t fLane = 0;
    bool fHasLane = false;
    std::int32_t fLastDataPoint = 0;
    bool fHasLastDataPoint = false;
    std::int32_t fBaseCount = 0;
    bool fHasBaseCount = false;
    std::int32_t fFirstBasePoint = 0;
    bool fHasFirstBasePoint = false;
    std::int32_t fAnalysisStart = 0;
    bool fHasAnalysisStart = false;
    std::int32_t fAnalysisEnd = 0;
    bool fHasAnalysisEnd = false;
    std::array<std::int16_t, 4> fSignalStrength{}; // channels G, A, T, C
    std::array<bool, 4> fHasSignalStrength{};
    std::int16_t fNavg = 0;
    bool fHasNavg = false;
    float fPeakSpacing = 0;
    bool fHasPeakSpacing = false;
    std::int32_t fStadenID = 0;
    bool fHasStadenID = false;
    std::array<std::int32_t, 2> fInsertSize{}; // minimum, maximum
    std::array<bool, 2> fHasInsertSize{};
};

template <class Io, class Record>
void TransferOriginalData(Io& io, Record& r, int version)
{
    if (!IsKnownRecordVersion(version))
        return;
    io.UnsignedLong(r.fDataKind);
    io.Byte(r.fSourceFormat);
    io.Long(r.fTraceByteCount);
    io.UnsignedLong(r.fCreationDate);
    io.UnsignedLong(r.fModificationDate);
    io.Short(r.fSignalMax);
    io.Short(r.fSignalMin);
    io.Short(r.fPeakMax);
    io.Short(r.fPeakTenth);
    io.Short(r.fPeakMean20);
    io.Short(r.fPeakMean50);
    io.Byte(r.fSpareByte);
    io.Short(r.fSpare1);
    io.Short(r.fSpare2);
    io.Short(r.fSpare3);
    io.Short(r.fSpare4);
    io.Blob(r.fFileName);
    io.Blob(r.fSampleName);
    io.Blob(r.fComment);
    io.Short(r.fLane);
    io.Boolean(r.fHasLane);
    io.Long(r.fLastDataPoint);
    io.Boolean(r.fHasLastDataPoint);
    io.Long(r.fBaseCount);
    io.Boolean(r.fHasBaseCount);
    io.Blob(r.fRunStartText);
    io.Blob(r.fRunStopText);
    io.Blob(r.fGelName);
    io.Blob(r.fDye);
    io.Blob(r.fPrimer);
    io.Blob(r.fCombFile);
    io.Blob(r.fMachineName);
    io.Blob(r.fCollectionSoftware);
    io.Long(r.fFirstBasePoint);
    io.Boolean(r.fHasFirstBasePoint);
    io.Long(r.fAnalysisStart);
    io.Boolean(r.fHasAnalysisStart);
    io.Long(r.fAnalysisEnd);
    io.Boolean(r.fHasAnalysisEnd);
    for (std::size_t channel = 0; channel < 4; ++channel) {
        io.Short(r.fSignalStrength[channel]);
        io.Boolean(r.fHasSignalStrength[channel]);
    }
    io.Blob(r.fMatrixFile);
    io.Short(r.fNavg);
    io.Boolean(r.fHasNavg);
    io.Blob(r.fAnalysisSoftware);
    io.Float(r.fPeakSpacing);
    io.Boolean(r.fHasPeakSpacing);
    io.Blob(r.fSequencingVector);
    io.Blob(r.fTemplate);
    io.Blob(r.fBaseCaller);
    io.Blob(r.fStolen);
    io.Long(r.fStadenID);
    io.Boolean(r.fHasStadenID);
    io.Blob(r.fProcessStatus);
    for (std::size_t which = 0; which < 2; ++which) {
        io.Long(r.fInsertSize[which]);
        io.Boolean(r.fHasInsertSize[which]);
    }
    io.Blob(r.fLigationNumber);
    io.Blob(r.fBases);
    io.Blob(r.fConfidences);
    io.Blob(r.fSecondValues);
    io.Blob(r.fPeakPositions);
    io.Blob(r.fTraceA);
    io.Blob(r.fTraceC);
    io.Blob(r.fTraceG);
    io.Blob(r.fTraceT);
    io.PartList(r.fFeatures);
    if (version >= 2) {
        io.Blob(r.fText1);
        io.Blob(r.fText2);
        io.Blob(r.fText3);
        io.Blob(r.fReserved1);
        io.Blob(r.fReserved2);
        io.Blob(r.fReserved3);
    }
    if (version == 3)
        io.Blob(r.fAttributeText);
}

// Bytes the object store reserves beyond the written fields of a version-2 or version-3 original
// data record; kept so that stored records keep their sizes.
constexpr std::uint32_t kOriginalDataReserve = 12;

// ---------------------------------------------------------------------------------------------
// Feature record (class 27).

struct FeatureScalarFields {
    std::int32_t fStart = 0;
    std::int32_t fEnd = 0;
    bool fShown = true;
    bool fComplement = false;
    std::uint8_t fStyle = 0;
    std::uint32_t fFeatureFlags = 0; // bit 0 sequencing vector, bit 1 cloning vector, bits 3 and 4 flags
    // Version 1 only: the inline name and tag type and the two vector booleans, kept until the
    // upgrade moves them into the version-2 form.
    std::string fVersion1Name;
    std::string fVersion1TagType;
    bool fVersion1SequencingVector = false;
    bool fVersion1CloningVector = false;
};

constexpr std::size_t kVersion1FeatureNameField = 128;
constexpr std::size_t kVersion1TagTypeField = 5;

template <class Io, class Record>
void TransferFeature(Io& io, Record& r, int version)
{
    if (version == 2 || version == 3) {
        io.Long(r.fStart);
        io.Long(r.fEnd);
        io.Boolean(r.fShown);
        io.Boolean(r.fComplement);
        io.Byte(r.fStyle);
        io.UnsignedLong(r.fFeatureFlags);
        io.Blob(r.fName);
        io.Blob(r.fTagType);
        if (version == 3)
            io.Blob(r.fAttributeText);
    } else if (version == 1) {
        io.FixedText(r.fVersion1Name, kVersion1FeatureNameField, false);
        io.Long(r.fStart);
        io.Long(r.fEnd);
        io.FixedText(r.fVersion1TagType, kVersion1TagTypeField, false);
        io.Boolean(r.fShown);
        io.Boolean(r.fComplement);
        io.Boolean(r.fVersion1SequencingVector);
        io.Boolean(r.fVersion1CloningVector);
        io.Byte(r.fStyle);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameter record (class 24): a project's own assembly parameters.

constexpr std::size_t kSettingsBlockSize = 256;
constexpr std::int16_t kVersion1SpareSetting = 8;

struct ParameterScalarFields {
    std::array<std::uint8_t, kSettingsBlockSize> fSettingsBlock{};
    std::int16_t fAlgorithm = 0;
    std::int16_t fMaxLoopSize = 2;
    std::int16_t fMinOverlap = 20;
    std::int16_t fMinMatchPercentage = 85;
    bool fAssembleToReference = false;
    bool fUseRealigner = false;
    std::int16_t fSpareSetting = 5;
    std::int16_t fSpareShort1 = 0;
    std::int16_t fSpareShort2 = 0;
    bool fSpareFlag1 = false;
    bool fSpareFlag2 = false;
};

template <class Io, class Record>
void TransferParameter(Io& io, Record& r, int version)
{
    if (!IsKnownRecordVersion(version))
        return;
    io.Chunk(r.fSettingsBlock.data(), r.fSettingsBlock.size());
    io.Short(r.fAlgorithm);
    io.Short(r.fMaxLoopSize);
    io.Short(r.fMinOverlap);
    io.Short(r.fMinMatchPercentage);
    if (io.Reading())
        r.fSpareSetting = kVersion1SpareSetting; // what a version-1 record stands for
    if (version >= 2) {
        io.Boolean(r.fAssembleToReference);
        io.Boolean(r.fUseRealigner);
        io.Short(r.fSpareSetting);
        io.Short(r.fSpareShort1);
        io.Short(r.fSpareShort2);
        io.Boolean(r.fSpareFlag1);
        io.Boolean(r.fSpareFlag2);
    }
    if (version == 3)
        io.Blob(r.fAttributeText);
}

// ---------------------------------------------------------------------------------------------
// Ambiguity record (class 23): the project's base-code table; one layout for every version.

constexpr std::size_t kAmbiguityCodeCount = 41;
constexpr std::size_t kSetNameField = 256;

struct AmbiguityScalarFields {
    AmbiguityScalarFields()
    {
        fCodeClass.fill(' ');
        fCodeLetter.fill(' ');
        fFirstKey.fill(' ');
        fSecondKey.fill(' ');
        fFirstLowerKey.fill(' ');
        fSecondLowerKey.fill(' ');
    }
    std::array<std::uint8_t, kSetNameField> fSetName{}; // a Pascal string in a fixed field
    std::uint8_t fCodeMode = 0;                          // 0 full mode, else restricted mode
    std::array<std::uint8_t, kAmbiguityCodeCount> fCodeClass;
    std::array<bool, kAmbiguityCodeCount> fAllowedRestricted{};
    std::array<bool, kAmbiguityCodeCount> fAllowedFull{};
    std::array<std::uint8_t, kAmbiguityCodeCount> fCodeLetter;
    std::array<std::uint8_t, kAmbiguityCodeCount> fFirstKey;
    std::array<std::uint8_t, kAmbiguityCodeCount> fSecondKey;
    std::array<std::uint8_t, kAmbiguityCodeCount> fFirstLowerKey;
    std::array<std::uint8_t, kAmbiguityCodeCount> fSecondLowerKey;
};

template <class Io, class Record>
void TransferAmbiguity(Io& io, Record& r, int /*version*/)
{
    io.Chunk(r.fSetName.data(), r.fSetName.size());
    io.Byte(r.fCodeMode);
    for (std::size_t code = 0; code < kAmbiguityCodeCount; ++code) {
        io.Byte(r.fCodeClass[code]);
        io.Boolean(r.fAllowedRestricted[code]);
        io.Boolean(r.fAllowedFull[code]);
        io.Byte(r.fCodeLetter[code]);
        io.Byte(r.fFirstKey[code]);
        io.Byte(r.fSecondKey[code]);
        io.Byte(r.fFirstLowerKey[code]);
        io.Byte(r.fSecondLowerKey[code]);
    }
}

// ---------------------------------------------------------------------------------------------
// Project header record (class 22); one layout for every version.

struct ProjectHeaderScalarFields {
    std::int32_t fSavedByVersion = 0;
    std::int32_t fContigCounter = 0;
    std::int32_t fUntitledCounter = 0;
    std::int32_t fSpareValue = 0;
    std::int16_t fWindowTop = 0;
    std::int16_t fWindowLeft = 0;
    std::int16_t fWindowBottom = 0;
    std::int16_t fWindowRight = 0;
    std::int32_t fFindFieldSetting = 0;
    std::int16_t fDisplayModeC = 0;
    std::int16_t fDisplayModeA = 0;
    std::int16_t fDisplayModeB = 0;
    std::int32_t fRootID = 0;
};

template <class Io, class Record>
void TransferProjectHeader(Io& io, Record& r, int /*version*/)
{
    io.Long(r.fSavedByVersion);
    io.Long(r.fContigCounter);
    io.Long(r.fUntitledCounter);
    io.Long(r.fSpareValue);
    io.Short(r.fWindowTop);
    io.Short(r.fWindowLeft);
    io.Short(r.fWindowBottom);
    io.Short(r.fWindowRight);
    io.Long(r.fFindFieldSetting);
    io.Short(r.fDisplayModeC);
    io.Short(r.fDisplayModeA);
    io.Short(r.fDisplayModeB);
    io.Long(r.fRootID);
}

// The header record reserves 8 bytes beyond its 38 bytes of fields.
constexpr std::uint32_t kProjectHeaderReserve = 8;

// ---------------------------------------------------------------------------------------------
// Counting the stream length: every value counts its stored width; a blob reference and a part
// list count what the object store's format gives them.

class LengthCounter {
public:
    LengthCounter(std::uint32_t blobReferenceLength, std::uint32_t partListLength)
        : fBlobReferenceLength(blobReferenceLength), fPartListLength(partListLength)
    {}
    static constexpr bool Reading() { return false; }
    std::uint32_t Length() const { return fLength; }

    void Boolean(const bool&) { fLength += 1; }
    void Byte(const std::uint8_t&) { fLength += 1; }
    void Short(const std::int16_t&) { fLength += 2; }
    void Long(const std::int32_t&) { fLength += 4; }
    void UnsignedLong(const std::uint32_t&) { fLength += 4; }
    void Float(const float&) { fLength += 4; }
    void FloatCount(const std::int32_t&) { fLength += 4; }
    void ObjectID(const std::int32_t&) { fLength += 4; }
    void Chunk(const std::uint8_t*, std::size_t count) { fLength += std::uint32_t(count); }
    void FixedText(const std::string&, std::size_t fieldSize, bool) { fLength += std::uint32_t(fieldSize); }
    template <class BlobField> void Blob(const BlobField&) { fLength += fBlobReferenceLength; }
    template <class ListField> void PartList(const ListField&) { fLength += fPartListLength; }

private:
    std::uint32_t fBlobReferenceLength;
    std::uint32_t fPartListLength;
    std::uint32_t fLength = 0;
};
