// CFeature: one named, keyed and styled stretch of an item's bases over its stored feature record;
// CFeatureOwner: what a feature and its list need of the item data that owns them.
//
// Coordinates. Stored (raw) indices count the owner's untrimmed bases from 0, start and end both
// inclusive. Display indices count the kept bases: display = stored - trim offset. Features of
// original data, and features not yet placed, have no alignment owner and read raw everywhere.
// Display reads are clamped to the kept bases when one end lies inside them (GetStart/GetEnd).
#pragma once

#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Features/CDisplayStyle.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/ProjectRecords/CDBFeature.h"
#include "Main/Variance/RangeLists/RangeList.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFeatureList;
// Declared only: the database's header reaches the object store's, which most files that read a
// feature or an item's data never use (CDataItem.h declares it the same way).
class CHXNeoDatabase;

class CFeatureOwner {
public:
    virtual ~CFeatureOwner() = default;
    // Alignment data maps display coordinates through its trim; original data does not.
    virtual bool IsAlignmentOwner() const = 0;
    virtual std::int32_t GetFeatureTrimOffset() const = 0;
    // The number of kept bases.
    virtual std::int32_t GetFeatureDisplayLength() const = 0;
    // Where the owner's first kept base stands in its contig.
    virtual std::int32_t GetFeatureContigOffset() const { return 0; }
    // The contig position of a kept base.
    virtual CPosition GetFeatureContigPosition(std::int32_t displayIndex) { return CPosition{displayIndex + 1, 0, 0}; }
    // The position text of a kept base as the feature listing shows it.
    virtual std::string GetFeaturePositionText(std::int32_t displayIndex)
    {
        return FormatBasePosition(GetFeatureContigPosition(displayIndex), false);
    }
    // The stored number of records of the list's relation.
    virtual std::int32_t CountStoredFeatures(const CFeatureList& list) const = 0;
    virtual void LinkFeatureRecord(const CFeatureList& list, CDBFeature& record) = 0;
    virtual void UnlinkFeatureRecord(const CFeatureList& list, CDBFeature& record) = 0;
    // A feature of the owner changed: the owner's main list drops its sorted cache.
    virtual void FeatureChanged() = 0;
    // A feature's display style changed: the owning item takes a new modification date.
    virtual void TouchFeatureOwnerItem() {}
};

// One plain range of base indices, from <= to; reversed when the feature runs backwards.
struct FeatureBaseRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool reversed = false;
    bool operator==(const FeatureBaseRange&) const = default;
};

// Narrows [from, to] to its overlap with [a, b]; false (nothing changed) when either range is
// empty or they do not overlap.
bool IntersectBaseRanges(std::int32_t a, std::int32_t b, std::int32_t& from, std::int32_t& to);

namespace FeatureStyle {
constexpr std::uint8_t kColorMask = 0x07;
constexpr std::uint8_t kInvertCase = 0x08;
constexpr std::uint8_t kMarkingMask = 0x30;
constexpr std::uint8_t kComplement = 0x10;
constexpr std::uint8_t kTranslation = 0x20;
constexpr std::uint8_t kHybrid = 0x30;
constexpr std::uint8_t kUnderline = 0x80;
} // namespace FeatureStyle

class CFeature : public HXSwizzlerObject {
public:
    // A feature over a new record (not linked to any owner yet).
    CFeature(CHXNeoDatabase* database, CFeatureOwner* owner);
    // A feature over a new record holding a copy of every part of the other's record.
    static CFeature* NewCopyOf(CFeature& other, CHXNeoDatabase* database, CFeatureOwner* owner);
    // A feature over an existing record.
    CFeature(std::unique_ptr<CDBFeature> record, CHXNeoDatabase* database, CFeatureOwner* owner);
    ~CFeature() override;

    CDBFeature& GetRecord() const { return *fRecord; }
    CHXNeoDatabase* GetDatabase() const { return fDatabase.Get(); }
    CFeatureOwner* GetOwner() const { return fOwner; }
    void SetOwner(CFeatureOwner* owner) { fOwner = owner; }

    // At most 127 characters.
    std::string GetName() const;
    void SetName(const std::string& name);
    std::int32_t GetStart(bool raw) const;
    std::int32_t GetEnd(bool raw) const;
    void SetStart(std::int32_t index, bool raw);
    void SetEnd(std::int32_t index, bool raw);
    // The feature key by name (the record keeps it in its "key" attribute).
    std::string GetKeyName() const;
    void SetKeyByName(const std::string& name);
    // The stored key name resolved through the feature key manager (never none).
    const CFeatureKey& GetKey() const;
    // The style byte's fields, the shown flag as `display` and the name as `displayName`.
    CDisplayStyle GetDisplayStyle() const;
    // Stores the style's byte (keeping bit 6 of the old one), shown flag and name.
    void SetDisplayStyle(const CDisplayStyle& style);
    std::uint8_t GetStyle() const { return fRecord->GetStyle(); }
    void SetStyle(std::uint8_t style);
    std::uint8_t GetColor() const { return GetStyle() & FeatureStyle::kColorMask; }
    void SetColor(std::uint8_t index);
    bool IsShown() const { return fRecord->IsShown(); }
    void SetShown(bool shown);
    bool IsComplement() const { return fRecord->IsComplement(); }
    void SetComplement(bool complement);
    void GetQualifiers(AttributePairList& list) const;
    void SetQualifiers(const AttributePairList& list);
    std::string GetLocationText() const;
    void SetLocationText(const std::string& text);

    // [min, max] of the display ends, reversed when the end comes first; with inContig and an
    // owner, moved by the owner's offset in its contig.
    FeatureBaseRange GetBaseRange(bool inContig) const;
    // The contig positions of the display ends; without an owner, plain base numbers.
    RangeList GetRangeList() const;
    bool ContainsPosition(std::int32_t index) const;
    bool ClipToFeature(std::int32_t& from, std::int32_t& to) const;
    // Moves the ends for count stored bases inserted at index; true when either moved.
    bool AdjustForInsertion(std::int32_t index, std::int32_t count);
    // Moves or cuts the ends for the stored bases [index, index + count) deleted; true when either
    // changed. A feature wholly inside the deleted bases is for the caller to remove first.
    bool AdjustForDeletion(std::int32_t index, std::int32_t count);
    // Start := length - 1 - end, end := length - 1 - start, strand flipped (raw coordinates).
    void Mirror(std::int32_t length);
    // The same feature as other moved by offset: display ends, name, strand and key all agree.
    bool IsSameFeatureAtOffset(const CFeature& other, std::int32_t offset) const;

private:
    // The stored ends in display coordinates, unclamped, and the owner's display length.
    struct DisplayEnds {
        std::int32_t start;
        std::int32_t end;
        std::int32_t length;
    };
    DisplayEnds GetDisplayEnds() const;
    std::int32_t TrimOffset() const;
    bool MapsCoordinates() const { return fOwner && fOwner->IsAlignmentOwner(); }
    void MarkOwnerChanged();

    std::unique_ptr<CDBFeature> fRecord;
    HXCounted<CHXNeoDatabase> fDatabase;
    CFeatureOwner* fOwner = nullptr;
};
