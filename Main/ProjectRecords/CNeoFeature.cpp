// The feature record and its interface.
#include "Main/ProjectRecords/CNeoFeature.h"

#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/RecordAttributes.h"

#include <algorithm>
#include <cstring>

namespace {
// Keeps a project's named base ranges as stored records and gives them an editing interface. The
// record holds start, end, flags, style and three blobs, along with a second set of holding places
// for the version-1 layout. BeforeWrite fills those places from the current form and
// UpgradeFromVersion moves them back, with fHoldsVersion1Text telling which side is current.
// CNeoDBFeature edits the record through setters that mark it changed when a value differs, and
// keeps key, qualifiers and GenBank range as attributes that LoadAttributes and SaveAttributes
// move to and from the attribute blob.
const NeoRegisterClass kRegistration(CNeoFeature::kClassID, [] {
    new CNeoMetaClass(CNeoFeature::kClassID, 1, "Feature Data", &CNeoFeature::Create, nullptr, NeoFourCC("null"));
});

// An empty field gives an empty string without CString being called on it. The parameter is not
// const, which is why GetProperty casts constness away from the name.
std::string TextOf(ENeoString& field)
{
    return field.GetSize() > 0 ? std::string(field.CString()) : std::string();
}
} // namespace

CNeoFeature::CNeoFeature() : fName(this), fTagType(this)
{
    fAttributeText.Init(this, false);
}

void CNeoFeature::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    const auto* source = dynamic_cast<const CNeoFeature*>(other);
    // A source of another class has had its base part copied by now; the feature fields here then
    // stay as they were.
    if (!source)
        return;
    fStart = source->fStart;
    fEnd = source->fEnd;
    fShown = source->fShown;
    fComplement = source->fComplement;
    fVersion1SequencingVector = source->fVersion1SequencingVector;
    fVersion1CloningVector = source->fVersion1CloningVector;
    fStyle = source->fStyle;
    fFeatureFlags = source->fFeatureFlags;
    fName.CopyFrom(source->fName);
    fTagType.CopyFrom(source->fTagType);
    fAttributeText.CopyFrom(source->fAttributeText);
}

bool CNeoFeature::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    if (tag == NeoFourCC("FPos")) {
        const std::int32_t start = fStart;
        // A caller asking for a long gets the four bytes as they are; another type goes through
        // the converter with long as the source type.
        if (type == NeoFourCC("long"))
            std::memcpy(value, &start, sizeof start);
        else
            NeoConvertValue(&start, NeoFourCC("long"), value, type);
        return true;
    }
    if (tag == NeoFourCC("Fnam")) {
        auto& name = const_cast<ENeoString&>(fName);
        const std::string text = TextOf(name);
        NeoConvertValue(text.c_str(), NeoFourCC("text"), value, type);
        return true;
    }
    return CNeoPersist::GetProperty(tag, type, value);
}

// Brings the version-1 holding places up to date before a version-1 write; for other versions it
// does nothing.
void CNeoFeature::BeforeWrite(int version)
{
    if (version != 1)
        return;
    // A version-1 record keeps its texts and vector flags inline: take them from the version-2
    // form, unless the record was read from a version-1 file and not upgraded, in which case the
    // holding places are current.
    if (fHoldsVersion1Text)
        return;
    fVersion1Name = TextOf(fName);
    fVersion1TagType = TextOf(fTagType);
    fVersion1SequencingVector = fFeatureFlags & FeatureFlag::kSequencingVector;
    fVersion1CloningVector = fFeatureFlags & FeatureFlag::kCloningVector;
}

void CNeoFeature::UpgradeFromVersion(int version)
{
    if (version != 1)
        return;
    // Only the two vector bits are replaced, so the other flags survive: flags 0x08 with the
    // sequencing boolean set and the cloning one clear become 0x09.
    fFeatureFlags = (fFeatureFlags & ~(FeatureFlag::kSequencingVector | FeatureFlag::kCloningVector))
             | (fVersion1SequencingVector ? FeatureFlag::kSequencingVector : 0)
             | (fVersion1CloningVector ? FeatureFlag::kCloningVector : 0);
    fName.Assign(fVersion1Name.c_str());
    fTagType.Assign(fVersion1TagType.c_str());
    fVersion1Name.clear();
    // From here the version-2 form is current, so a later version-1 write takes its texts and
    // vector flags from it again.
    fHoldsVersion1Text = false;
    SetDirty(kNeoChanged);
}

CNeoDBFeature::CNeoDBFeature() : TNeoDBRecord(nullptr) {}

CNeoDBFeature::CNeoDBFeature(CNeoFeature* record) : TNeoDBRecord(record) {}

// Copies through the interface setters, so each value that differs marks this record changed. A
// source that is not a feature is refused before anything is altered.
bool CNeoDBFeature::CopyFrom(CDBInterface& sourceRecord, bool)
{
    auto* source = dynamic_cast<CDBFeature*>(&sourceRecord);
    if (!source)
        return false;
    char text[256];
    source->GetName(text, sizeof text);
    SetName(text);
    source->GetTagType(text, sizeof text);
    SetTagType(text);
    SetShown(source->IsShown());
    SetStyle(source->GetStyle());
    SetComplement(source->IsComplement());
    SetSequencingVectorFlag(source->IsSequencingVector());
    SetFlag3(source->GetFlag3());
    SetCloningVectorFlag(source->IsCloningVector());
    SetFlag4(source->GetFlag4());
    SetStart(source->GetStart());
    SetEnd(source->GetEnd());
    // Key, qualifiers and range are reached through CNeoDBFeature, not through the general feature
    // interface; with another kind of source these attributes keep their present values.
    if (auto* stored = dynamic_cast<CNeoDBFeature*>(source)) {
        SetFeatureKeyByName(stored->GetFeatureKeyName().c_str());
        AttributePairList qualifiers;
        stored->GetQualifiers(qualifiers);
        SetQualifiers(qualifiers);
        SetGenbankRange(stored->GetGenbankRange());
    }
    return true;
}

// Field 0 is the name and field 1 the tag type; for another number the caller's size is left
// untouched.
void CNeoDBFeature::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    if (field == 0)
        size = GetNameLength();
    else if (field == 1)
        size = GetTagTypeLength();
}

void CNeoDBFeature::LoadAttributes()
{
    LoadRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBFeature::SaveAttributes()
{
    SaveRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBFeature::Store(CHXNeoDatabase& database)
{
    database.StoreObject(fRecord.Get());
}

void CNeoDBFeature::SetFeatureKeyByName(const char* name)
{
    SetAttributeString("key", name ? name : "");
}

std::string CNeoDBFeature::GetFeatureKeyName()
{
    return GetAttributeString("key");
}

void CNeoDBFeature::GetQualifiers(AttributePairList& list)
{
    Attributes().GetPairs("qualifiers", list);
}

void CNeoDBFeature::SetQualifiers(const AttributePairList& list)
{
    Attributes().SetPairs("qualifiers", list);
}

std::string CNeoDBFeature::GetGenbankRange()
{
    return GetAttributeString("genbankRange");
}

void CNeoDBFeature::SetGenbankRange(const std::string& text)
{
    SetAttributeString("genbankRange", text);
}

void CNeoDBFeature::SetSequencingVectorFlag(bool value)
{
    // The version-1 boolean is kept in step with the flag bit, because BeforeWrite does not
    // refresh it while the record still holds version-1 text.
    fRecord->fVersion1SequencingVector = value;
    SetFlag(FeatureFlag::kSequencingVector, value);
}

void CNeoDBFeature::SetCloningVectorFlag(bool value)
{
    fRecord->fVersion1CloningVector = value;
    SetFlag(FeatureFlag::kCloningVector, value);
}

// Builds the whole new flag word and hands it to Set, which marks the record only on a difference:
// 0x09 with bit 0x02 turned on gives 0x0B, while turning on bit 0x01 changes nothing.
void CNeoDBFeature::SetFlag(std::uint32_t bit, bool value)
{
    Set(fRecord->fFeatureFlags, value ? (fRecord->fFeatureFlags | bit) : (fRecord->fFeatureFlags & ~bit));
}

void CNeoDBFeature::SetText(ENeoString& field, const char* text)
{
    const std::string wanted = text ? text : "";
    // An equal text returns early, so that rewriting the same name does not mark the record
    // changed. A null text counts as empty.
    if (TextOf(field) == wanted)
        return;
    field.Assign(wanted.c_str()); // the blob marks the record changed
}

void CNeoDBFeature::CopyText(ENeoString& field, char* buffer, std::int32_t size)
{
    // Without this check a size of 0 would wrap around in the subtraction below and let the whole
    // text be copied.
    if (size <= 0)
        return;
    const std::string text = TextOf(field);
    // One byte is kept for the terminator: an eight-letter text in a buffer of 5 gives four
    // letters and the null.
    const std::size_t length = std::min(text.size(), std::size_t(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Values too large for their bits are masked, so value 9 is stored as 1. For example value 5, kind
// 2 and flagBit7 set give 0x05 | 0x20 | 0x80 = 0xA5. Bit 6 is left zero.
std::uint8_t PackDisplayStyle(const FeatureDisplayStyle& style)
{
    return static_cast<std::uint8_t>((style.value & 0x07) | (style.flagBit3 ? 0x08 : 0) | ((style.kind & 0x03) << 4)
                                     | (style.flagBit7 ? 0x80 : 0));
}

FeatureDisplayStyle UnpackDisplayStyle(std::uint8_t byte)
{
    // The order follows the struct's members, where flagBit7 stands before flagBit3. 0xA5 gives
    // value 5, kind 2, flagBit7 true and flagBit3 false; bit 6 is dropped.
    return {static_cast<std::uint8_t>(byte & 0x07), static_cast<std::uint8_t>((byte >> 4) & 0x03),
            (byte & 0x80) != 0, (byte & 0x08) != 0};
}
