// The select base, the typed select, the registry of select kinds and the reading of stored
// select records.
#include "Main/ObjectStore/CNeoSelect.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClassSelect.h"
#include "Main/ObjectStore/CNeoComplexSelect.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoReverseSelect.h"
#include "Main/ObjectStore/CNeoStream.h"

#include <memory>

namespace {

constexpr NeoTag kMatchAnyTag = NeoFourCC("mach");
// Deeper nesting than this never comes from a select this program builds: the stream keeps at
// most nine open lists, and a hostile file must not recurse without end.
constexpr int kMaxRecordDepth = 8;
// Counts the ReadRecord calls now in progress, one count for all streams. Eight nested records are
// accepted; the ninth throws.
int gRecordDepth = 0;

CNeoMetaSelect* gMetaSelects = nullptr;

// The statics are constructed on the first call, each linking itself into gMetaSelects; later
// calls do nothing.
void RegisterStandardSelects()
{
    // Made once, in this order, and kept for the whole run.
    static CNeoMetaSelect reverse(NeoFourCC("rvrs"), "CNeoReverseSelect", [] () -> CNeoSelect* {
        return new CNeoReverseSelect;
    });
    static CNeoMetaSelect orSelect(NeoFourCC("OR  "), "CNeoOrSelect", [] () -> CNeoSelect* {
        return new CNeoOrSelect;
    });
    static CNeoMetaSelect andSelect(NeoFourCC("AND "), "CNeoAndSelect", [] () -> CNeoSelect* {
        return new CNeoAndSelect;
    });
    // Range records are read as AND selects.
    static CNeoMetaSelect range(NeoFourCC("rang"), "CNeoRangeSelect", [] () -> CNeoSelect* {
        return new CNeoAndSelect;
    });
    static CNeoMetaSelect classSelect(NeoFourCC("scls"), "CNeoClassSelect", [] () -> CNeoSelect* {
        return new CNeoClassSelect(0, false);
    });
    // With no factory, Create returns null, so a stored record of this abstract kind is refused by
    // ReadRecord just as an unknown kind is.
    static CNeoMetaSelect typeSelect(NeoFourCC("styp"), "CNeoTypeSelect", nullptr);
    static CNeoMetaSelect longSelect(kNeoLongType, "CNeoLongSelect", [] () -> CNeoSelect* {
        return new CNeoLongSelect(kNeoNullTag, 0);
    });
    static CNeoMetaSelect ulongSelect(kNeoULongType, "CNeoULongSelect", [] () -> CNeoSelect* {
        return new CNeoULongSelect(kNeoNullTag, 0);
    });
    static CNeoMetaSelect idSelect(kNeoIDTag, "CNeoIDSelect", [] () -> CNeoSelect* {
        return new CNeoIDSelect(0);
    });
}

class DepthGuard {
public:
    DepthGuard()
    {
        // Tested before counting: a constructor that throws gets no destructor call, so a count
        // raised first would never be lowered again.
        if (gRecordDepth >= kMaxRecordDepth)
            throw CException(kNeoErrNotDatabase);
        ++gRecordDepth;
    }
    ~DepthGuard() { --gRecordDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

// Example: mask 5 (below or above) turns relation 1 into 2. Mask 2 leaves relation 4 as 4. Mask 4
// accepts neither 1 nor 2 and answers 1 for both, so the search treats the entry as too low and
// moves up; mask 1 answers 4 for an equal entry and moves down.
int16_t NeoResolve(int16_t relation, int32_t mask)
{
    if (relation & mask)
        return kNeoEqual;
    if (mask & kNeoEqual)
        return relation;
    return (mask & kNeoBelow) ? kNeoAbove : kNeoBelow;
}

CNeoSelect::CNeoSelect(NeoTag type) : fType(type) {}

CNeoSelect::~CNeoSelect() = default;

uint32_t CNeoSelect::GetStoredSize(const CNeoFormat*) const
{
    return 9;
}

void CNeoSelect::ReadSelect(CNeoStream&, NeoTag type, int32_t mask, NeoTag)
{
    fType = type;
    fMask = mask;
}

void CNeoSelect::WriteSelect(CNeoStream&, NeoTag) const {}

CNeoSelect* CNeoSelect::GetLeadSelect()
{
    return this;
}

// For use by the Copy methods of derived classes: it carries over the settings held in the base,
// and whatever a derived class adds it must copy itself.
void CNeoSelect::CopyBaseTo(CNeoSelect* other) const
{
    other->fType = fType;
    other->fMask = fMask;
    other->fMatchAny = fMatchAny;
    other->fReorder = fReorder;
}

bool CNeoSelect::WriteTypedHeader(CNeoStream& stream) const
{
    // A mask of 7 accepts below, equal and above alike, so it is stored as match-any and the
    // caller writes no value after it.
    const bool matchAny = fMatchAny || fMask == kNeoAnyRelation;
    stream.WriteUnsignedLong(GetKind());
    stream.WriteLong(fMask);
    stream.WriteUnsignedLong(fType);
    stream.BeginList();
    NeoListGuard list(stream);
    stream.WriteBoolean(matchAny, kMatchAnyTag);
    return !matchAny;
}

// Reads the fields in the order WriteTypedHeader writes them. The body is left to the new select's
// ReadSelect, which may call back here for nested records, as the reverse select does; the depth
// guard counts those calls.
CNeoSelect* CNeoSelect::ReadRecord(CNeoStream& stream, NeoTag tag)
{
    DepthGuard depth;
    const NeoTag kind = stream.ReadUnsignedLong();
    const int32_t mask = stream.ReadLong();
    const NeoTag type = stream.ReadTag();
    stream.BeginList();
    // Holds the select while its body is read, so an exception destroys the half-read object. The
    // release at the end passes ownership to the caller.
    std::unique_ptr<CNeoSelect> select;
    {
        // Nested records end their own lists, so this one has exactly one to end, whichever
        // term of whichever depth was damaged.
        NeoListGuard list(stream);
        CNeoMetaSelect* meta = FindMetaSelect(kind);
        select.reset(meta ? meta->Create() : nullptr);
        if (!select)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(kind));
        select->ReadSelect(stream, type, mask, tag);
    }
    stream.EndList();
    return select.release();
}

uint32_t CNeoTypeSelect::GetStoredSize(const CNeoFormat*) const
{
    return 15;
}

void CNeoTypeSelect::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag)
{
    fType = type;
    fMask = mask;
    // Only the flag is read here. A derived class reads its value fields afterwards, and only when
    // the flag is false, since WriteTypedHeader has none written otherwise.
    fMatchAny = stream.ReadBoolean(kMatchAnyTag);
}

CNeoMetaSelect::CNeoMetaSelect(NeoTag kind, const char* name, Factory factory)
    : fKind(kind), fName(name), fFactory(factory), fNext(gMetaSelects)
{
    // New records go to the front, so of two with the same kind code the later one is found.
    gMetaSelects = this;
}

CNeoMetaSelect::~CNeoMetaSelect()
{
    // Walks the links rather than the records, so the head of the list is unlinked in the same way
    // as a record further in.
    for (CNeoMetaSelect** link = &gMetaSelects; *link; link = &(*link)->fNext) {
        if (*link == this) {
            *link = fNext;
            break;
        }
    }
}

CNeoMetaSelect* FindMetaSelect(NeoTag kind)
{
    RegisterStandardSelects();
    for (CNeoMetaSelect* meta = gMetaSelects; meta; meta = meta->fNext)
        if (meta->fKind == kind)
            return meta;
    return nullptr;
}

// Example: tags A, B and terms B, A. With reordering allowed, A is swapped to the front and then B
// fits, giving 2. Without it, A is found out of place and the answer is 0.
int16_t MatchLeadingTerms(CNeoSelect* select, const NeoTag* tags)
{
    auto* andSelect = select ? select->AsAndSelect() : nullptr;
    if (!andSelect)
        return 0;
    // Cleared first, so that an early return cannot leave the prefix count of an index tried
    // before.
    andSelect->SetPrefixCount(0);
    const int16_t termCount = andSelect->GetTermCount();
    if (tags[0] == kNeoNullTag || termCount == 0)
        return 0;

    int16_t served = 0;
    for (int t = 0; tags[t] != kNeoNullTag && served < termCount; ++t) {
        const int16_t before = served;
        for (int16_t k = served; k < termCount; ++k) {
            CNeoSelect* term = andSelect->GetTerm(k);
            const bool fits = term->GetType() == tags[t] ||
                              (term && term->AsAndSelect() && MatchLeadingTerms(term, &tags[t]) != 0);
            if (!fits)
                continue;
            if (k != served) {
                if (!andSelect->GetReorder())
                    break;
                andSelect->SwapTerms(served, k);
            }
            // The scan goes on with the same tag, so several terms on one property are all taken:
            // terms A, A under the single tag A give 2.
            ++served;
        }
        // A tag that no term serves ends the prefix; terms for later tags cannot count as leading
        // ones.
        if (served == before)
            break;
        andSelect->SetPrefixCount(served);
    }
    return served;
}
