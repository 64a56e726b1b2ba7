// The reversed select: its inner select's order turned around.
#include "Main/ObjectStore/CNeoReverseSelect.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoStream.h"

namespace {

// Serves as both kind and type: WriteSelect puts the code in both header fields and GetKind
// answers it.
constexpr NeoTag kReverseKind = NeoFourCC("rvrs");
constexpr NeoTag kInnerTag = NeoFourCC("obj2");

// Mirrors an order: 1 becomes 4 and 4 becomes 1, while 2 (equal) and 0 (no order) have no opposite
// and pass through.
int16_t Flip(int16_t relation)
{
    if (relation == kNeoBelow)
        return kNeoAbove;
    if (relation == kNeoAbove)
        return kNeoBelow;
    return relation;
}

} // namespace

CNeoReverseSelect::CNeoReverseSelect(CNeoSelect* inner) : CNeoSelect(kReverseKind)
{
    SetInner(inner);
}

CNeoReverseSelect::~CNeoReverseSelect()
{
    delete fInner;
}

NeoTag CNeoReverseSelect::GetKind() const
{
    return kReverseKind;
}

void CNeoReverseSelect::SetInner(CNeoSelect* inner)
{
    // Without this test, setting the present inner select again would delete the object about to
    // be kept.
    if (inner == fInner)
        return;
    delete fInner;
    fInner = inner;
    // Type, mask and match-any are copied once, so later changes to the inner select are not
    // followed here. A null inner select leaves the previous values standing.
    if (fInner) {
        fType = fInner->GetType();
        fMask = fInner->GetMask();
        fMatchAny = fInner->MatchesAny();
    }
}

uint32_t CNeoReverseSelect::GetStoredSize(const CNeoFormat* format) const
{
    return (fInner ? fInner->GetStoredSize(format) : 0) + 15;
}

void CNeoReverseSelect::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag)
{
    // These header values last only until SetInner replaces them with those of the inner select.
    fType = type;
    fMask = mask;
    SetInner(ReadRecord(stream, kInnerTag));
}

void CNeoReverseSelect::WriteSelect(CNeoStream& stream, NeoTag) const
{
    stream.WriteUnsignedLong(kReverseKind);
    stream.WriteLong(kNeoEqual);
    stream.WriteUnsignedLong(kReverseKind);
    stream.BeginList();
    {
        NeoListGuard list(stream);
        if (fInner)
            fInner->WriteSelect(stream, kInnerTag);
    }
    stream.EndList();
}

int16_t CNeoReverseSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    // A reverse select without an inner select is never compared by the store; answer "no".
    if (!fInner)
        return kNeoBetween;
    int16_t innerRelation = kNeoBetween;
    const int16_t match = fInner->Compare(target, index, innerRelation);
    relation = Flip(innerRelation);
    // The match needs turning too, because an unwanted entry's match tells the search which way to
    // go: an inner 1 becomes 4, a wanted 2 stays 2.
    return Flip(match);
}

CNeoSelect* CNeoReverseSelect::Copy() const
{
    // The inner select is copied as well, since each reverse select deletes its own.
    return new CNeoReverseSelect(fInner ? fInner->Copy() : nullptr);
}
