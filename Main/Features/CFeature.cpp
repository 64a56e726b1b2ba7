/*
 * Wraps one stored feature record and presents it in the coordinates of its owner. The record
 * holds raw positions; when the owner maps coordinates, reads subtract its trim offset and clip to
 * the displayed length, and writes add the offset back. Edits to the sequence (insertion,
 * deletion, mirroring) work on the raw positions directly. Changes to position, name, key, style,
 * visibility or strand end in MarkOwnerChanged, which passes the news to the owner. Attributes are
 * held apart from the record's text until SaveAttributes runs, so it must come before the text is
 * copied or the feature goes away.
 */
#include "Main/Features/CFeature.h"

#include "Main/Features/CFeatureManager.h"

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoFeature.h"

#include <algorithm>

// Both ranges include their ends, so sharing a single base counts. 10..20 against 15..30 gives
// 15..20. When a range is reversed or the two do not meet, the result is false and from and to
// keep their values.
bool IntersectBaseRanges(std::int32_t a, std::int32_t b, std::int32_t& from, std::int32_t& to)
{
    if (to < from || b < a || b < from || to < a)
        return false;
    from = std::max(from, a);
    to = std::min(to, b);
    return true;
}

namespace {

std::unique_ptr<CDBFeature> NewRecord(CHXNeoDatabase* database)
{
    return database ? std::unique_ptr<CDBFeature>(database->NewFeatureRecord()) : std::make_unique<CNeoDBFeature>();
}

// Null when the record is of another class; the qualifier methods test for that.
CNeoDBFeature* Stored(CDBFeature& record)
{
    return dynamic_cast<CNeoDBFeature*>(&record);
}

} // namespace

CFeature::CFeature(CHXNeoDatabase* database, CFeatureOwner* owner)
    : fRecord(NewRecord(database)), fDatabase(HXCounted<CHXNeoDatabase>::Share(database)), fOwner(owner)
{
    // A new feature looks as the user's default feature style says (colour, case, marking and
    // underline) until it is given a style of its own; without the preferences (in tools and
    // tests) it is plain.
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        fRecord->SetStyle(preferences->Record().GetDefaultFeatureStyle());
    MarkOwnerChanged();
}

// Wraps an existing record as it is: the default style is not applied and the owner is not told of
// a change.
CFeature::CFeature(std::unique_ptr<CDBFeature> record, CHXNeoDatabase* database, CFeatureOwner* owner)
    : fRecord(std::move(record)), fDatabase(HXCounted<CHXNeoDatabase>::Share(database)), fOwner(owner)
{
}

CFeature* CFeature::NewCopyOf(CFeature& other, CHXNeoDatabase* database, CFeatureOwner* owner)
{
    auto* copy = new CFeature(NewRecord(database), database, owner);
    // Pending attributes of the source must reach its record before the copy is taken, or the copy
    // would miss them. This is why the source is not const.
    other.fRecord->SaveAttributes();
    copy->fRecord->CopyFrom(*other.fRecord, false);
    copy->fRecord->SaveAttributes();
    copy->MarkOwnerChanged();
    return copy;
}

CFeature::~CFeature()
{
    // Attributes live in the wrapper until saved into the record's text; a wrapper that never
    // read them has nothing to save.
    if (fRecord->HasAttributeStore())
        fRecord->SaveAttributes();
}

std::string CFeature::GetName() const
{
    // The buffer limits the returned name to 127 characters, and comparisons through GetName see
    // no more than that.
    char buffer[128];
    fRecord->GetName(buffer, sizeof buffer);
    return buffer;
}

void CFeature::SetName(const std::string& name)
{
    fRecord->SetName(name.c_str());
    MarkOwnerChanged();
}

std::int32_t CFeature::TrimOffset() const
{
    return MapsCoordinates() ? fOwner->GetFeatureTrimOffset() : 0;
}

CFeature::DisplayEnds CFeature::GetDisplayEnds() const
{
    // Uses the owner without a check, so call this only after MapsCoordinates has returned true,
    // as GetStart and GetEnd do.
    const std::int32_t trim = TrimOffset();
    return {fRecord->GetStart() - trim, fRecord->GetEnd() - trim, fOwner->GetFeatureDisplayLength()};
}

std::int32_t CFeature::GetStart(bool raw) const
{
    if (raw || !MapsCoordinates())
        return fRecord->GetStart();
    const auto [s, e, length] = GetDisplayEnds();
    const bool startInside = s >= 0 && s < length;
    const bool endInside = e >= 0 && e < length;
    // With trim 10 and length 100, a feature stored at 5..30 maps to -5..20 and starts at 0. One
    // stored at 2..6 maps to -8..-4, wholly outside, and keeps -8 so that callers can tell it is
    // not visible.
    if (!startInside && (endInside || (e >= length && s < 0)))
        return 0;
    return s;
}

std::int32_t CFeature::GetEnd(bool raw) const
{
    if (raw || !MapsCoordinates())
        return fRecord->GetEnd();
    const auto [s, e, length] = GetDisplayEnds();
    const bool startInside = s >= 0 && s < length;
    // The counterpart for the right edge: with length 100, a mapped 20..110 ends at 99, while
    // 110..120 lies outside and stays as it is.
    if ((s < 0 && e >= length) || (startInside && (e >= length || e < 0)))
        return length - 1;
    return e;
}

void CFeature::SetStart(std::int32_t index, bool raw)
{
    // With trim 10, display index 5 is stored as 15. A clipped start is not the stored one:
    // writing back a 0 read for a start stored at 5 would store 10, so use raw for both calls to
    // keep the position.
    fRecord->SetStart(raw ? index : index + TrimOffset());
    MarkOwnerChanged();
}

void CFeature::SetEnd(std::int32_t index, bool raw)
{
    fRecord->SetEnd(raw ? index : index + TrimOffset());
    MarkOwnerChanged();
}

std::string CFeature::GetKeyName() const
{
    return fRecord->GetAttributeString("key");
}

void CFeature::SetKeyByName(const std::string& name)
{
    fRecord->SetFeatureKeyByName(name.c_str());
    fRecord->SaveAttributes();
    MarkOwnerChanged();
}

const CFeatureKey& CFeature::GetKey() const
{
    return CFeatureManager::Instance().FindKey(GetKeyName());
}

CDisplayStyle CFeature::GetDisplayStyle() const
{
    return CDisplayStyle::FromStyleByte(GetStyle(), IsShown(), GetName());
}

void CFeature::SetDisplayStyle(const CDisplayStyle& style)
{
    // StyleByte never sets bit 6, so the record's own bit is carried over: an old 0x43 and a new
    // 0xAB give 0xEB.
    SetStyle(std::uint8_t((GetStyle() & 0x40) | style.StyleByte()));
    SetShown(style.display);
    SetName(style.displayName);
}

void CFeature::SetStyle(std::uint8_t style)
{
    fRecord->SetStyle(style);
    MarkOwnerChanged();
}

void CFeature::SetColor(std::uint8_t index)
{
    SetStyle(std::uint8_t((GetStyle() & ~FeatureStyle::kColorMask) | (index & FeatureStyle::kColorMask)));
}

void CFeature::SetShown(bool shown)
{
    fRecord->SetShown(shown);
    MarkOwnerChanged();
}

void CFeature::SetComplement(bool complement)
{
    fRecord->SetComplement(complement);
    MarkOwnerChanged();
}

void CFeature::GetQualifiers(AttributePairList& list) const
{
    // Cleared first, so a record without qualifier support yields an empty list and not the
    // caller's old entries.
    list.clear();
    if (CNeoDBFeature* stored = Stored(*fRecord))
        stored->GetQualifiers(list);
}

void CFeature::SetQualifiers(const AttributePairList& list)
{
    if (CNeoDBFeature* stored = Stored(*fRecord)) {
        stored->SetQualifiers(list);
        stored->SaveAttributes();
    }
}

std::string CFeature::GetLocationText() const
{
    return fRecord->GetAttributeString("genbankRange");
}

void CFeature::SetLocationText(const std::string& text)
{
    fRecord->SetAttributeString("genbankRange", text);
    fRecord->SaveAttributes();
}

FeatureBaseRange CFeature::GetBaseRange(bool inContig) const
{
    const std::int32_t start = GetStart(false);
    const std::int32_t end = GetEnd(false);
    // The range is put in ascending order and the flag remembers a reversed one: start 30 and end
    // 12 give 12..30 with the flag set. A contig offset of 100 then makes it 112..130.
    FeatureBaseRange range{std::min(start, end), std::max(start, end), end < start};
    if (inContig && fOwner) {
        range.from += fOwner->GetFeatureContigOffset();
        range.to += fOwner->GetFeatureContigOffset();
    }
    return range;
}

RangeList CFeature::GetRangeList() const
{
    const std::int32_t start = GetStart(false);
    const std::int32_t end = GetEnd(false);
    if (!fOwner)
        return MakeRangeListFromEnds(CPosition{start + 1, 0, 0}, CPosition{end + 1, 0, 0});
    return MakeRangeListFromEnds(fOwner->GetFeatureContigPosition(start), fOwner->GetFeatureContigPosition(end));
}

bool CFeature::ContainsPosition(std::int32_t index) const
{
    return GetStart(false) <= index && index <= GetEnd(false);
}

bool CFeature::ClipToFeature(std::int32_t& from, std::int32_t& to) const
{
    return IntersectBaseRanges(GetStart(false), GetEnd(false), from, to);
}

bool CFeature::AdjustForInsertion(std::int32_t index, std::int32_t count)
{
    const std::int32_t start = fRecord->GetStart();
    const std::int32_t end = fRecord->GetEnd();
    // The base at index moves right, so inserting at a feature's first base shifts it whole. For
    // 10..20 and 3 new bases, index 10 gives 13..23, index 15 gives 10..23, and index 21 changes
    // nothing and returns false.
    const std::int32_t newStart = start >= index ? start + count : start;
    const std::int32_t newEnd = end >= index ? end + count : end;
    if (newStart == start && newEnd == end)
        return false;
    fRecord->SetStart(newStart);
    fRecord->SetEnd(newEnd);
    MarkOwnerChanged();
    return true;
}

bool CFeature::AdjustForDeletion(std::int32_t index, std::int32_t count)
{
    const std::int32_t start = fRecord->GetStart();
    const std::int32_t end = fRecord->GetEnd();
    // The first base after the deleted stretch. Ends beyond it move left by count; a start inside
    // the stretch lands on index and an end inside it on index - 1. Deleting 4 bases at 8 turns
    // 10..20 into 8..16. Deleting 20 bases at 5 swallows the feature and leaves 5..4, an end
    // before its start.
    const std::int32_t past = index + count;
    std::int32_t newStart = start;
    if (start > past)
        newStart = start - count;
    else if (start > index)
        newStart = index;
    std::int32_t newEnd = end;
    if (end >= past)
        newEnd = end - count;
    else if (end >= index)
        newEnd = index - 1;
    if (newStart == start && newEnd == end)
        return false;
    fRecord->SetStart(newStart);
    fRecord->SetEnd(newEnd);
    MarkOwnerChanged();
    return true;
}

void CFeature::Mirror(std::int32_t length)
{
    // Both ends are read before either is written, since each new end comes from the opposite old
    // one. With length 100, 10..20 becomes 79..89 on the other strand, and mirroring again
    // restores it. The length must be the raw one, matching the stored positions.
    const std::int32_t start = fRecord->GetStart();
    const std::int32_t end = fRecord->GetEnd();
    fRecord->SetStart(length - 1 - end);
    fRecord->SetEnd(length - 1 - start);
    fRecord->SetComplement(!fRecord->IsComplement());
    MarkOwnerChanged();
}

bool CFeature::IsSameFeatureAtOffset(const CFeature& other, std::int32_t offset) const
{
    // Positions are compared as displayed, after trimming and clipping, with the offset added to
    // the other feature's. Style, visibility and qualifiers play no part.
    return GetStart(false) == other.GetStart(false) + offset && GetEnd(false) == other.GetEnd(false) + offset
           && GetName() == other.GetName() && IsComplement() == other.IsComplement()
           && GetKeyName() == other.GetKeyName();
}

void CFeature::MarkOwnerChanged()
{
    // Without coordinate mapping the owner is not called.
    if (MapsCoordinates())
        fOwner->FeatureChanged();
}
