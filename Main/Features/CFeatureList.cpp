/*
 * Keeps a vector of counted features in step with the records linked in the owner: adding links
 * the record and puts the feature first, and removal unlinks it before the feature is dropped.
 * GetNth and IndexOf leave the vector position they found in fCursor, which RemoveCurrent then
 * uses, so the lookup must directly precede the removal. Painting reads a position-sorted cache,
 * rebuilt on demand after ClearSortedCache. Edits to stored bases work on raw indices, while
 * sorting, painting, numbering and text use display indices.
 */
#include "Main/Features/CFeatureList.h"

#include "Main/Features/CDisplayStyle.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

// Only the upper end is capped: 40000 becomes 32767 instead of wrapping to a negative count.
std::int16_t Clamp16(std::int32_t value)
{
    return std::int16_t(std::min<std::int32_t>(value, std::numeric_limits<std::int16_t>::max()));
}

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

CFeatureList::CFeatureList(CFeatureOwner* owner, CHXNeoDatabase* database)
    : fOwner(owner), fDatabase(HXCounted<CHXNeoDatabase>::Share(database))
{
}

CFeatureList::~CFeatureList() = default;

void CFeatureList::DetachOwner()
{
    fOwner = nullptr;
    for (const auto& feature : fFeatures)
        feature->SetOwner(nullptr);
    ClearSortedCache();
}

std::int16_t CFeatureList::GetCount(bool all) const
{
    if (!fOwner)
        return 0;
    if (all || !fOwner->IsAlignmentOwner())
        return Clamp16(fOwner->CountStoredFeatures(*this));
    std::int32_t passing = 0;
    for (const auto& feature : fFeatures)
        passing += PassesFilter(*feature) ? 1 : 0;
    return Clamp16(passing);
}

CFeature* CFeatureList::GetNth(std::int32_t n, bool all)
{
    if (n < 0)
        return nullptr;
    // n counts down over the qualifying features only. A miss leaves fCursor untouched, which is
    // why RemoveNth tests the result before it removes anything.
    for (std::size_t i = 0; i < fFeatures.size(); ++i) {
        if (!all && !PassesFilter(*fFeatures[i]))
            continue;
        if (n-- == 0) {
            fCursor = i;
            return fFeatures[i].Get();
        }
    }
    return nullptr;
}

bool CFeatureList::PassesFilter(const CFeature& feature) const
{
    if (!HasAlignmentOwner())
        return true;
    // Raw ends are compared with the kept stretch [a, b]. With trim 10 and length 50 that is 10 to
    // 59: 5..12 passes by its end, 0..80 passes by spanning it, 0..9 is hidden.
    const std::int32_t a = fOwner->GetFeatureTrimOffset();
    const std::int32_t b = a + fOwner->GetFeatureDisplayLength() - 1;
    const std::int32_t s = feature.GetStart(true);
    const std::int32_t e = feature.GetEnd(true);
    if (a <= s && s <= b)
        return true;
    return (e > b && s < a) || (e <= b && e >= a);
}

// The answer counts the passing features ahead of this one, matching GetNth(n, false), while
// fCursor gets the unfiltered vector position.
std::int32_t CFeatureList::IndexOf(const CFeature& feature)
{
    std::int32_t before = 0;
    for (std::size_t i = 0; i < fFeatures.size(); ++i) {
        if (fFeatures[i].Get() == &feature) {
            fCursor = i;
            return before;
        }
        before += PassesFilter(*fFeatures[i]) ? 1 : 0;
    }
    // Past the end, so that a following RemoveCurrent removes nothing when the feature is not
    // held.
    fCursor = fFeatures.size();
    return before;
}

HXCounted<CFeature> CFeatureList::NewFeature()
{
    auto feature = HXCounted<CFeature>::Adopt(new CFeature(fDatabase.Get(), HasAlignmentOwner() ? fOwner : nullptr));
    AddFeature(feature.Get());
    return feature;
}

CFeature* CFeatureList::AddCopyOf(CFeature& feature)
{
    auto copy = HXCounted<CFeature>::Adopt(
        CFeature::NewCopyOf(feature, fDatabase.Get(), HasAlignmentOwner() ? fOwner : nullptr));
    AddFeature(copy.Get());
    return copy.Get();
}

void CFeatureList::AddFeature(CFeature* feature)
{
    if (!feature)
        throw CException(-108);
    // The owner's lists find their records by identity: a record joins the database first.
    if (fDatabase && fDatabase->IsOpen() && !feature->GetRecord().IsStored())
        feature->GetRecord().Store(*fDatabase);
    if (fOwner)
        fOwner->LinkFeatureRecord(*this, feature->GetRecord());
    feature->SetOwner(HasAlignmentOwner() ? fOwner : nullptr);
    fFeatures.insert(fFeatures.begin(), HXCounted<CFeature>::Share(feature));
    ClearSortedCache();
    // The feature stands first, so index is 0. Observers get the address of this local and must
    // not keep it past the call.
    std::int32_t index = IndexOf(*feature);
    fBroadcaster.NotifyObservers(kFeatureAdded, &index);
}

void CFeatureList::Append(CFeature* feature)
{
    if (!feature)
        return;
    feature->SetOwner(HasAlignmentOwner() ? fOwner : nullptr);
    fFeatures.push_back(HXCounted<CFeature>::Share(feature));
}

void CFeatureList::AppendAndSort(CFeature* feature)
{
    Append(feature);
    Sort();
}

void CFeatureList::LoadRecords(CDBInterface& ownerRecord, std::int32_t relation, bool sortAfterEach)
{
    std::int32_t count = 0;
    ownerRecord.CountRelated(relation, count);
    for (std::int32_t index = 0; index < count; ++index) {
        CDBInterface* related = nullptr;
        ownerRecord.GetRelated(relation, index, related);
        // owned frees a record of another type when the loop skips it. For a CDBFeature it lets go
        // first, so that the feature becomes the single owner and the record is not deleted twice.
        std::unique_ptr<CDBInterface> owned(related);
        auto* record = dynamic_cast<CDBFeature*>(related);
        if (!record)
            continue;
        (void)owned.release();
        auto feature = HXCounted<CFeature>::Adopt(new CFeature(std::unique_ptr<CDBFeature>(record), fDatabase.Get(), nullptr));
        if (sortAfterEach)
            AppendAndSort(feature.Get());
        else
            Append(feature.Get());
    }
    if (!sortAfterEach)
        Sort();
}

void CFeatureList::RemoveFeature(CFeature* feature)
{
    if (!feature)
        return;
    (void)IndexOf(*feature);
    RemoveCurrent();
}

void CFeatureList::RemoveAt(std::size_t index)
{
    // This reference keeps the feature alive past the erase, for the SetOwner call below. The
    // caller must pass an index below the size. With fCursor back at 0, a second RemoveCurrent
    // takes the first feature.
    HXCounted<CFeature> removed = fFeatures[index];
    if (fOwner)
        fOwner->UnlinkFeatureRecord(*this, removed->GetRecord());
    fFeatures.erase(fFeatures.begin() + std::ptrdiff_t(index));
    removed->SetOwner(nullptr);
    fCursor = 0;
    ClearSortedCache();
}

void CFeatureList::RemoveCurrent()
{
    if (fCursor < fFeatures.size())
        RemoveAt(fCursor);
}

void CFeatureList::RemoveNth(std::int32_t n, bool all)
{
    if (GetNth(n, all))
        RemoveCurrent();
}

void CFeatureList::RemoveAll()
{
    while (!fFeatures.empty())
        RemoveAt(0);
}

bool CFeatureList::CompareByPosition(const CFeature& f, const CFeature& g)
{
    const std::int32_t fs = f.GetStart(false);
    const std::int32_t gs = g.GetStart(false);
    if (fs != gs)
        return fs < gs;
    // At equal starts the longer feature comes first: 10..90 sorts before 10..20. Painting in this
    // order therefore lays the shorter one on top.
    const std::int32_t fe = f.GetEnd(false);
    const std::int32_t ge = g.GetEnd(false);
    if (fe != ge)
        return fe > ge;
    return f.GetKeyName() < g.GetKeyName();
}

bool CFeatureList::CompareByName(const CFeature& f, const CFeature& g)
{
    if (&f == &g)
        return false;
    const std::string fn = Lowered(f.GetName());
    const std::string gn = Lowered(g.GetName());
    if (fn != gn)
        return fn < gn;
    return CompareByPosition(f, g);
}

void CFeatureList::Sort()
{
    const auto byName = [](const HXCounted<CFeature>& f, const HXCounted<CFeature>& g) { return CompareByName(*f, *g); };
    const auto byPosition = [](const HXCounted<CFeature>& f, const HXCounted<CFeature>& g) {
        return CompareByPosition(*f, *g);
    };
    // Any order but 1 sorts by position, including the initial 0. The stable sort keeps ties in
    // their present list order.
    if (fSortOrder == 1)
        std::stable_sort(fFeatures.begin(), fFeatures.end(), byName);
    else
        std::stable_sort(fFeatures.begin(), fFeatures.end(), byPosition);
}

void CFeatureList::SortByPosition()
{
    fSortOrder = 2;
    Sort();
}

void CFeatureList::SortByName()
{
    fSortOrder = 1;
    Sort();
}

CFeatureList::Features CFeatureList::GetFeaturesSortedInRange()
{
    if (!HasAlignmentOwner())
        return {};
    // The cache holds until ClearSortedCache runs, so a change to ends or membership has to call
    // it. Features not shown are kept in it too; painting tests IsShown itself.
    if (!fCacheValid) {
        const std::int32_t length = fOwner->GetFeatureDisplayLength();
        const auto inside = [length](std::int32_t index) { return index >= 0 && index < length; };
        fSortedCache.clear();
        for (const auto& feature : fFeatures)
            if (inside(feature->GetStart(false)) && inside(feature->GetEnd(false)))
                fSortedCache.push_back(feature);
        std::stable_sort(fSortedCache.begin(), fSortedCache.end(),
                         [](const HXCounted<CFeature>& f, const HXCounted<CFeature>& g) { return CompareByPosition(*f, *g); });
        fCacheValid = true;
    }
    return fSortedCache;
}

CFeature* CFeatureList::FeatureAt(std::int32_t index)
{
    Features covering;
    for (const auto& feature : fFeatures)
        if (feature->ContainsPosition(index))
            covering.push_back(feature);
    if (covering.empty())
        return nullptr;
    // Sorted the way painting is, so the last entry is the one whose colour ends on top.
    std::stable_sort(covering.begin(), covering.end(),
                     [](const HXCounted<CFeature>& f, const HXCounted<CFeature>& g) { return CompareByPosition(*f, *g); });
    return covering.back().Get();
}

void CFeatureList::ApplyFeatureStyles(std::uint8_t* bytes, bool& anyTranslation, std::int32_t first, std::int32_t count)
{
    anyTranslation = false;
    for (const auto& feature : GetFeaturesSortedInRange()) {
        const std::uint8_t style = feature->GetStyle();
        // Noted before the tests below, so a translation that is not shown or lies outside the
        // asked range still sets the flag.
        if (style & FeatureStyle::kTranslation)
            anyTranslation = true;
        std::int32_t from = first;
        std::int32_t to = first + count - 1;
        if (!feature->IsShown() || count <= 0 || !feature->ClipToFeature(from, to))
            continue;
        for (std::int32_t i = from; i <= to; ++i) {
            // bytes[0] stands for base first. Colour is replaced while the other bits add up: 0x09
            // painted with 0x82 gives 0x08 | 0x82 = 0x8A, so the earlier case change survives
            // under the new colour.
            std::uint8_t& byte = bytes[i - first];
            byte = std::uint8_t((byte & ~FeatureStyle::kColorMask) | style);
        }
    }
}

void CFeatureList::CopyFeaturesFrom(CFeatureList& other)
{
    // A snapshot: copying a list into itself must not chase its own copies.
    const Features source = other.fFeatures;
    for (const auto& feature : source)
        (void)AddCopyOf(*feature);
}

void CFeatureList::MergeFeaturesFrom(CFeatureList& other, std::int32_t offset)
{
    const Features source = other.fFeatures;
    for (const auto& g : source) {
        // Copies added earlier in this loop are compared as well, so two equal features in the
        // other list give one copy here.
        const bool present = std::any_of(fFeatures.begin(), fFeatures.end(), [&](const HXCounted<CFeature>& f) {
            return f->IsSameFeatureAtOffset(*g, offset);
        });
        if (present)
            continue;
        const std::int32_t start = g->GetStart(false) + offset;
        const std::int32_t end = g->GetEnd(false) + offset;
        CFeature* copy = AddCopyOf(*g);
        // The ends are set after AddCopyOf, when the copy already has this list's owner, so
        // display indices are mapped through this owner's trim. Start 5 with offset 100 lands at
        // display 105.
        copy->SetStart(start, false);
        copy->SetEnd(end, false);
    }
}

void CFeatureList::MirrorForReverseComplement(std::int32_t length)
{
    // Mirror works on raw ends, so length is the untrimmed base count: with 100 bases, 10..19
    // becomes 80..89. The vector itself is not sorted again.
    for (const auto& feature : fFeatures)
        feature->Mirror(length);
    ClearSortedCache();
}

std::int16_t CFeatureList::CountShadedFeatures() const
{
    std::int32_t count = 0;
    for (const auto& feature : fFeatures) {
        const std::uint8_t marking = feature->GetStyle() & FeatureStyle::kMarkingMask;
        if (!feature->IsShown() || marking == 0)
            continue;
        if (marking == FeatureStyle::kTranslation && feature->IsComplement())
            continue;
        ++count;
    }
    return Clamp16(count);
}

bool CFeatureList::ShiftForInsert(std::int32_t index, std::int32_t count)
{
    bool anyChanged = false;
    // The call stands left of ||, so it runs for every feature; the other way round, the first
    // change would stop the rest from moving.
    for (std::size_t i = fFeatures.size(); i-- > 0;)
        anyChanged = fFeatures[i]->AdjustForInsertion(index, count) || anyChanged;
    ClearSortedCache();
    return anyChanged;
}

bool CFeatureList::RemoveInRange(std::int32_t start, std::int32_t count)
{
    bool anyChanged = false;
    const std::int32_t past = start + count;
    // Running backwards lets RemoveAt erase entry i without shifting those still to visit. With
    // start 10 and count 5, past is 15: 10..14 is removed, 8..12 goes on to be cut.
    for (std::size_t i = fFeatures.size(); i-- > 0;) {
        CFeature& feature = *fFeatures[i];
        if (feature.GetStart(true) >= start && feature.GetEnd(true) < past) {
            RemoveAt(i);
            anyChanged = true;
        } else {
            anyChanged = feature.AdjustForDeletion(start, count) || anyChanged;
        }
    }
    ClearSortedCache();
    return anyChanged;
}

std::int32_t CFeatureList::GetNumberingLabel(std::int32_t from, std::int32_t to, std::string& label,
                                             NumberingChoice numbering) const
{
    const CFeature* chosen = nullptr;
    std::int32_t chosenStart = 0;
    for (const auto& feature : fFeatures) {
        const std::uint8_t marking = feature->GetStyle() & FeatureStyle::kMarkingMask;
        // The whole two-bit field is compared, because hybrid contains the complement bit and a
        // plain bit test would take it for complement.
        const bool numbered = (marking == FeatureStyle::kComplement && numbering.withinComplement) ||
                              (marking == FeatureStyle::kHybrid && numbering.withinHybrid);
        if (!numbered || !feature->IsShown())
            continue;
        const std::int32_t start = feature->GetStart(false);
        const std::int32_t end = feature->GetEnd(false);
        if (start > to || end < from)
            continue;
        // The first in list order wins among equal starts.
        if (!chosen || start < chosenStart) {
            chosen = feature.Get();
            chosenStart = start;
        }
    }
    if (!chosen)
        return -1;
    // Bases count from 1: from 24 in a feature starting at 20 gives (5). The 64-bit sum avoids
    // overflow with extreme indices.
    label = chosenStart > from ? ">1>" : "(" + std::to_string(std::int64_t(from) - chosenStart + 1) + ")";
    if (label.size() > 30)
        label.resize(30);
    return chosenStart;
}

std::string CFeatureList::ScriptingText() const
{
    std::string text;
    for (const auto& feature : fFeatures) {
        const std::uint8_t style = feature->GetStyle();
        text += "Name : " + feature->GetName().substr(0, 39) + "\r\t";
        text += "From : " + std::to_string(std::int64_t(feature->GetStart(false)) + 1) + "\t";
        text += "To : " + std::to_string(std::int64_t(feature->GetEnd(false)) + 1) + "\t";
        text += std::string("Color : ") + ColorName(style & FeatureStyle::kColorMask) + "\t";
        // Above 7 means that some bit outside the colour is set: 0x8A writes "case change,
        // underline".
        if (style > 7) {
            std::vector<std::string> markings;
            if (style & FeatureStyle::kInvertCase)
                markings.push_back("case change");
            if (style & FeatureStyle::kUnderline)
                markings.push_back("underline");
            switch (style & FeatureStyle::kMarkingMask) {
            case FeatureStyle::kComplement: markings.push_back("complement"); break;
            case FeatureStyle::kTranslation: markings.push_back("protein translation"); break;
            case FeatureStyle::kHybrid: markings.push_back("DNA-RNA Hybrid"); break;
            default: break;
            }
            text += "Style : ";
            for (std::size_t i = 0; i < markings.size(); ++i)
                text += (i ? ", " : "") + markings[i];
        }
        text += "\r";
    }
    return text;
}

void CFeatureList::WriteScriptingText(char* buffer) const
{
    const std::string text = ScriptingText();
    // No terminating zero is written. The buffer must hold ScriptingTextLength() bytes, and the
    // list must not change between measuring and writing.
    std::copy(text.begin(), text.end(), buffer);
}
