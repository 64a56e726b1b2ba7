// The records of one CAF or ACE parse and their name index.
#include "Main/FileFormats/Exchange/CafAssembly.h"

#include <algorithm>
#include <tuple>

namespace {

// The limit counts bytes, not characters; text shorter than the limit, empty text included, comes
// back unchanged.
std::string Cut(const std::string& text, std::size_t limit) { return text.substr(0, limit); }

// Keeps the list sorted by key as it grows. upper_bound places an entry behind those with an equal
// key, so ties stay in the order they were read: a new 5 added to 5, 9 gives 5, new 5, 9.
template <typename Entry, typename Key>
void InsertOrdered(std::vector<Entry>& list, Entry entry, Key key)
{
    auto position = std::upper_bound(list.begin(), list.end(), entry,
                                     [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    list.insert(position, std::move(entry));
}

CafTag Limited(CafTag tag)
{
    tag.type = Cut(tag.type, 29);
    tag.comment = Cut(tag.comment, 127);
    return tag;
}

const std::string kRefrigeratorPrefix = "</X-ReadweaverRefrigerator ";

} // namespace

// The name is cut at 255 like CafAssembly::Key, so the stored name and its key in the index agree.
CafSequence::CafSequence(CafAssembly& owner, std::string name, std::uint64_t serial)
    : fOwner(owner), fName(Cut(name, 255)), fSerial(serial)
{
}

void CafSequence::SetBases(std::string letters)
{
    if (fHasBases) {
        fComplemented = false;
        fOwner.AddWarning("Warning: overwriting data for sequence '" + fName +
                          "' with unexpected second sequence with that same name.");
    }
    // Set even for empty letters, so a record given an empty sequence no longer counts as awaiting
    // bases.
    fHasBases = true;
    fBases = std::move(letters);
    if (!fOwner.IsCaf()) {
        std::int32_t runStart = -1;
        // Runs one step past the last letter, where masked is false, so that a run reaching the
        // end is closed as well: "ACXX" gives {2, 3} at i = 4.
        for (std::size_t i = 0; i <= fBases.size(); ++i) {
            bool masked = i < fBases.size() && (fBases[i] == 'X' || fBases[i] == 'x');
            if (masked && runStart < 0)
                runStart = std::int32_t(i);
            if (!masked && runStart >= 0) {
                fMaskedRanges.push_back({runStart, std::int32_t(i) - 1});
                runStart = -1;
            }
        }
    }
}

void CafSequence::AddSegment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    // Sorted by the third number, the first contig position of the segment.
    InsertOrdered(fSegments, CafSegment{a, b, c, d}, [](const CafSegment& s) { return s[2]; });
}

void CafSequence::AddScfAlignment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    InsertOrdered(fScfAlignments, CafSegment{a, b, c, d}, [](const CafSegment& s) { return s[2]; });
}

void CafSequence::SetText(Text field, const std::string& text) { fTexts[field] = Cut(text, 39); }

void CafSequence::SetScfFile(const std::string& name) { fScfFile = Cut(name, 63); }

void CafSequence::SetComment(const std::string& text)
{
    // The whole text is stored first, so a folder prefix without its closing '>' stays in the
    // comment. With the bracket, the prefix followed by "Box 1>note" gives folder "Box 1" and
    // comment "note". A later comment without the prefix leaves the folder name as it was.
    fComment = text;
    if (text.compare(0, kRefrigeratorPrefix.size(), kRefrigeratorPrefix) == 0) {
        std::size_t close = text.find('>', kRefrigeratorPrefix.size());
        if (close != std::string::npos) {
            fFolderName = text.substr(kRefrigeratorPrefix.size(), close - kRefrigeratorPrefix.size());
            fComment = text.substr(close + 1);
        }
    }
}

void CafSequence::AddClipping(CafTag tag)
{
    InsertOrdered(fClippings, Limited(std::move(tag)), [](const CafTag& t) { return t.start; });
}

void CafSequence::AddTag(CafTag tag)
{
    InsertOrdered(fTags, Limited(std::move(tag)), [](const CafTag& t) { return t.start; });
}

void CafSequence::ClearTags()
{
    fKind = CafKind::Unknown;
    fReverseStrand = false;
    fScfAlignments.clear();
    fScfAlignmentReversed = false;
    fMaskedRanges.clear();
    for (auto& text : fTexts)
        text.clear();
    fScfFile.clear();
    fComment.clear();
    fInsertSize.reset();
    fReference = false;
    fOrigin = kNoOrigin;
    fCloneVectorClip.reset();
    fSequencingVectorClip.reset();
    fClippings.clear();
    fTags.clear();
}

void CafSequence::ReleaseBuffers()
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do. fHasBases
    // stays true, so the record still counts as having had its sequence.
    std::string().swap(fBases);
    std::vector<std::uint8_t>().swap(fQualities);
    std::vector<CafSegment>().swap(fSegments);
    std::vector<std::uint16_t>().swap(fBasePositions);
    std::vector<CafTag>().swap(fClippings);
    std::vector<CafTag>().swap(fTags);
}

// A record deeper than a child of a top-level record is not found. Attaching a record that has
// children of its own therefore puts those children out of reach of the name lookups.
bool CafAssembly::Found(const CafSequence* record) const
{
    return record->fTopLevel || (record->fParent && record->fParent->fTopLevel);
}

CafSequence* CafAssembly::FindByName(const std::string& name) const
{
    auto entry = fByName.find(Key(name));
    if (entry == fByName.end())
        return nullptr;
    // The linear search's order: top-level records newest first, each followed by its children
    // in order of attachment; only these two levels are searched.
    CafSequence* best = nullptr;
    // The larger tuple wins: first the newer top-level record, then that record before its own
    // children, then the child attached earlier, whose inverted serial is larger. Call it only
    // after Found, which ensures that a record that is not top-level has a parent.
    auto rank = [](const CafSequence* record) {
        return record->fTopLevel ? std::make_tuple(record->fSerial, 1, ~std::uint64_t(0))
                                 : std::make_tuple(record->fParent->fSerial, 0, ~record->fAttachSerial);
    };
    for (CafSequence* candidate : entry->second)
        if (Found(candidate) && (!best || rank(candidate) > rank(best)))
            best = candidate;
    return best;
}

CafSequence* CafAssembly::FindOrCreate(const std::string& name)
{
    if (CafSequence* found = FindByName(name))
        return found;
    return Create(name);
}

CafSequence* CafAssembly::FindAwaitingBasesOrCreate(const std::string& name)
{
    // Several reads may share the name. The lowest attach serial is taken, so successive sequences
    // of that name fill the listed reads in the order they were attached.
    auto entry = fByName.find(Key(name));
    CafSequence* first = nullptr;
    if (entry != fByName.end())
        for (CafSequence* candidate : entry->second)
            if (candidate->fParent && !candidate->fHasBases && Found(candidate) &&
                (!first || candidate->fAttachSerial < first->fAttachSerial))
                first = candidate;
    return first ? first : FindOrCreate(name);
}

CafSequence* CafAssembly::Create(const std::string& name)
{
    // The constructor is private, which rules out make_unique. Each record has its own allocation,
    // so its address holds while the deque grows.
    fRecords.push_back(std::unique_ptr<CafSequence>(new CafSequence(*this, name, fNextSerial++)));
    CafSequence* record = fRecords.back().get();
    fByName[Key(name)].push_back(record);
    return record;
}

void CafAssembly::Attach(CafSequence* parent, CafSequence* child)
{
    if (!parent || !child || child->fParent)
        return;
    // Walks up from the intended parent; meeting the child there, or at the parent itself, means
    // the link would close a loop.
    for (const CafSequence* ancestor = parent; ancestor; ancestor = ancestor->fParent)
        if (ancestor == child)
            return;
    child->fTopLevel = false;
    child->fParent = parent;
    // Attachments draw on the same counter as creations; only their order matters, so the gaps
    // this leaves in the creation serials do no harm.
    child->fAttachSerial = fNextSerial++;
    parent->fChildren.push_back(child);
}

std::vector<CafSequence*> CafAssembly::TopLevel() const
{
    std::vector<CafSequence*> result;
    for (auto record = fRecords.rbegin(); record != fRecords.rend(); ++record)
        if ((*record)->fTopLevel)
            result.push_back(record->get());
    return result;
}
