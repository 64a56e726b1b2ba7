// The feature record (class 27, "Feature Data"): a named, styled range of bases; and
// CNeoDBFeature, its record interface, which also keeps the feature's key, qualifiers and GenBank
// range in the record's attributes and packs its display style into the style byte.
//
// Layout after the header. Versions 2 and 3: start, end (longs), shown, complement (booleans),
// style (byte), flags (long), name and tag type (texts); version 3 then the attribute text.
// Version 1: the name in a 128-byte field, start, end, the tag type in a 5-byte field, four
// booleans (shown, complement, sequencing vector, cloning vector) and the style byte.
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBFeature.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"

#include <string>

namespace FeatureFlag {
constexpr std::uint32_t kSequencingVector = 1u << 0;
constexpr std::uint32_t kCloningVector = 1u << 1;
constexpr std::uint32_t kFlag3 = 1u << 3;
constexpr std::uint32_t kFlag4 = 1u << 4;
} // namespace FeatureFlag

class CNeoFeature : public TNeoRecord<CNeoFeature>, public FeatureScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kFeature;
    static CNeoPersist* Create() { return new CNeoFeature; }
    CNeoFeature();

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;
    // 'FPos' answers the start, 'Fnam' the name; everything else goes to the base.
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override;

    template <class Io> void Transfer(Io& io, int version) { TransferFeature(io, *this, version); }
    template <class F> void ForEachBlob(F f)
    {
        f(fName);
        f(fTagType);
        f(fAttributeText);
    }
    void BeforeWrite(int version);
    void AfterRead(int version) { fHoldsVersion1Text = version == 1; }

    // Moves the version-1 holding places into the version-2 form (flags, name, tag type) and
    // marks the record changed; only for version 1.
    void UpgradeFromVersion(int version);

    ENeoString fName;
    ENeoString fTagType;
    ENeoBlob fAttributeText;
    bool fHoldsVersion1Text = false;
};

class CNeoDBFeature : public TNeoDBRecord<CDBFeature, CNeoFeature> {
public:
    CNeoDBFeature();
    // Wraps a stored feature (one more reference is taken).
    explicit CNeoDBFeature(CNeoFeature* record);

    bool CopyFrom(CDBInterface& source, bool flag) override;
    bool HasField(std::int32_t) override { return false; }
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;
    void LoadAttributes() override;
    void SaveAttributes() override;
    void CountRelated(std::int32_t, std::int32_t&) override {}
    void GetRelated(std::int32_t, std::int32_t, CDBInterface*& record) override { record = nullptr; }
    void AddRelated(std::int32_t, CDBInterface*) override {}
    void NewRelated(std::int32_t, CDBInterface**) override {}
    void Store(CHXNeoDatabase& database) override;

    // The feature key is kept by name in the string attribute "key".
    void SetFeatureKeyByName(const char* name) override;
    std::string GetFeatureKeyName();
    void GetQualifiers(AttributePairList& list);
    void SetQualifiers(const AttributePairList& list);
    std::string GetGenbankRange();
    void SetGenbankRange(const std::string& text);

    std::int32_t GetNameLength() override { return fRecord->fName.GetSize(); }
    void GetName(char* buffer, std::int32_t size) override { CopyText(fRecord->fName, buffer, size); }
    void SetName(const char* text) override { SetText(fRecord->fName, text); }
    std::int32_t GetTagTypeLength() override { return fRecord->fTagType.GetSize(); }
    void GetTagType(char* buffer, std::int32_t size) override { CopyText(fRecord->fTagType, buffer, size); }
    void SetTagType(const char* text) override { SetText(fRecord->fTagType, text); }
    bool IsShown() override { return fRecord->fShown; }
    void SetShown(bool value) override { Set(fRecord->fShown, value); }
    std::uint8_t GetStyle() override { return fRecord->fStyle; }
    void SetStyle(std::uint8_t value) override { Set(fRecord->fStyle, value); }
    bool IsComplement() override { return fRecord->fComplement; }
    void SetComplement(bool value) override { Set(fRecord->fComplement, value); }
    bool IsSequencingVector() override { return fRecord->fFeatureFlags & FeatureFlag::kSequencingVector; }
    void SetSequencingVectorFlag(bool value) override;
    bool IsCloningVector() override { return fRecord->fFeatureFlags & FeatureFlag::kCloningVector; }
    void SetCloningVectorFlag(bool value) override;
    bool GetFlag3() override { return fRecord->fFeatureFlags & FeatureFlag::kFlag3; }
    void SetFlag3(bool value) override { SetFlag(FeatureFlag::kFlag3, value); }
    bool GetFlag4() override { return fRecord->fFeatureFlags & FeatureFlag::kFlag4; }
    void SetFlag4(bool value) override { SetFlag(FeatureFlag::kFlag4, value); }
    std::int32_t GetStart() override { return fRecord->fStart; }
    void SetStart(std::int32_t value) override { Set(fRecord->fStart, value); }
    std::int32_t GetEnd() override { return fRecord->fEnd; }
    void SetEnd(std::int32_t value) override { Set(fRecord->fEnd, value); }

private:
    template <class T> void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
    void SetFlag(std::uint32_t bit, bool value);
    void SetText(ENeoString& field, const char* text);
    static void CopyText(ENeoString& field, char* buffer, std::int32_t size);
};

// The display style byte: a three-bit value in bits 0-2, a first flag in bit 3, a two-bit kind in
// bits 4-5 and a second flag in bit 7.
struct FeatureDisplayStyle {
    std::uint8_t value = 0; // 0 to 7
    std::uint8_t kind = 0;  // 0 to 3
    bool flagBit7 = false;
    bool flagBit3 = false;
    bool operator==(const FeatureDisplayStyle&) const = default;
};
std::uint8_t PackDisplayStyle(const FeatureDisplayStyle& style);
FeatureDisplayStyle UnpackDisplayStyle(std::uint8_t byte);
