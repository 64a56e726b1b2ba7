// AND and OR combinations of selects.
#include "Main/ObjectStore/CNeoComplexSelect.h"

#include <algorithm>
#include <utility>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoStream.h"

namespace {

// Combines up to four owned selects into one test and stores, reads and copies them as a unit.
// Terms sit packed from index 0 and are tried in that order, so position decides which term orders
// the search and which merely filters. Both Compare methods report two things: the returned match
// says whether the entry qualifies, while the relation tells an index search which way to go.
// Evaluation stops at the first term that settles the outcome, and the base class's Resolve has
// the last word on the match.
constexpr NeoTag kReorderTag = NeoFourCC("opti");
constexpr NeoTag kListTag = NeoFourCC("list");

} // namespace

CNeoComplexSelect::CNeoComplexSelect(NeoTag type, CNeoSelect* firstTerm) : CNeoSelect(type)
{
    // Set in the body because the flag is inherited, and a base member cannot appear in this
    // constructor's initializer list.
    fReorder = true;
    if (firstTerm)
        AddTerm(firstTerm);
}

CNeoComplexSelect::~CNeoComplexSelect()
{
    for (int16_t i = 0; i < fTermCount; ++i)
        delete fTerms[i];
}

uint32_t CNeoComplexSelect::GetStoredSize(const CNeoFormat* format) const
{
    uint32_t size = 15;
    for (int16_t i = 0; i < fTermCount; ++i)
        size += fTerms[i]->GetStoredSize(format);
    return size;
}

void CNeoComplexSelect::ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag)
{
    fType = type;
    fMask = mask;
    // A list tagged otherwise than "list" is taken as a single bare term. The count is checked
    // before anything is read, so a damaged one cannot run past the term array.
    const int16_t count = stream.GetListTag() == kListTag ? stream.GetListCount() : 1;
    if (count < 0 || count > kMaxTerms)
        throw CException(kNeoErrNotDatabase, count);
    for (int16_t i = 0; i < count; ++i)
        AddTerm(ReadRecord(stream, tag));
    // Stored after the terms, as WriteSelect writes it; reading it earlier would shift every value
    // behind it.
    fReorder = stream.ReadBoolean(kReorderTag);
}

void CNeoComplexSelect::WriteSelect(CNeoStream& stream, NeoTag tag) const
{
    stream.WriteUnsignedLong(GetKind());
    stream.WriteLong(kNeoEqual);
    stream.WriteUnsignedLong(GetKind());
    stream.BeginList();
    {
        NeoListGuard list(stream);
        for (int16_t i = 0; i < fTermCount; ++i)
            fTerms[i]->WriteSelect(stream, tag);
    }
    stream.EndList();
    stream.WriteBoolean(fReorder, kReorderTag);
}

// Descends through nested combinations: for AND(OR(a, b), c) it asks the OR, which asks a. An
// empty combination answers itself.
CNeoSelect* CNeoComplexSelect::GetLeadSelect()
{
    return fTermCount > 0 ? fTerms[0]->GetLeadSelect() : this;
}

void CNeoComplexSelect::AddTerm(CNeoSelect* term, int16_t position)
{
    // A full select throws before taking the term, which then still belongs to the caller.
    if (fTermCount >= kMaxTerms)
        throw CException(kNeoErrParam, fTermCount);
    if (position < 0 || position >= fTermCount)
        position = fTermCount;
    // Runs from the end so that no pointer is overwritten before it moves: inserting at 1 among
    // three terms moves 2 to 3, then 1 to 2.
    for (int16_t i = fTermCount; i > position; --i)
        fTerms[i] = fTerms[i - 1];
    fTerms[position] = term;
    ++fTermCount;
}

CNeoSelect* CNeoComplexSelect::RemoveTerm(int16_t position)
{
    if (fTermCount == 0)
        return nullptr;
    if (position < 0 || position >= fTermCount)
        position = static_cast<int16_t>(fTermCount - 1);
    CNeoSelect* term = fTerms[position];
    for (int16_t i = position; i + 1 < fTermCount; ++i)
        fTerms[i] = fTerms[i + 1];
    // Clears the vacated last slot; the destructor stops at the count, so the returned term is now
    // the caller's to delete.
    fTerms[--fTermCount] = nullptr;
    return term;
}

void CNeoComplexSelect::SwapTerms(int16_t i, int16_t j)
{
    if (i >= 0 && j >= 0 && i < fTermCount && j < fTermCount)
        std::swap(fTerms[i], fTerms[j]);
}

void CNeoComplexSelect::CopyTermsTo(CNeoComplexSelect* other) const
{
    CopyBaseTo(other);
    for (int16_t i = 0; i < fTermCount; ++i)
        other->AddTerm(fTerms[i]->Copy());
}

CNeoOrSelect::CNeoOrSelect(CNeoSelect* firstTerm) : CNeoComplexSelect(NeoFourCC("OR  "), firstTerm) {}

int16_t CNeoOrSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    if (fTermCount == 0)
        return kNeoBetween;
    int16_t match = kNeoBetween;
    for (int16_t i = 0; i < fTermCount; ++i) {
        int16_t termRelation = kNeoBetween;
        match = fTerms[i]->Compare(target, index, termRelation);
        // The first term alone sets the relation; later terms can still turn the match to equal.
        if (i == 0)
            relation = match;
        if (match == kNeoEqual)
            break;
    }
    return Resolve(match);
}

CNeoSelect* CNeoOrSelect::Copy() const
{
    auto* copy = new CNeoOrSelect;
    CopyTermsTo(copy);
    return copy;
}

CNeoAndSelect::CNeoAndSelect(CNeoSelect* firstTerm) : CNeoComplexSelect(NeoFourCC("AND "), firstTerm) {}

int16_t CNeoAndSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    // With no prefix set, the first term still orders the search. With a prefix of 2 and three
    // terms, a failure of the third leaves the relation equal while the match fails.
    const int16_t ordering = std::max<int16_t>(fPrefixCount, 1);
    int16_t match = kNeoEqual;
    for (int16_t i = 0; i < fTermCount; ++i) {
        int16_t termRelation = kNeoBetween;
        match = fTerms[i]->Compare(target, index, termRelation);
        if (i < ordering)
            relation = match;
        if (match != kNeoEqual)
            break;
    }
    return Resolve(match);
}

bool CNeoAndSelect::CompareValues(const NeoEntryValues& entry, int16_t& relation, int16_t& match)
{
    // As Compare, term by term; a term that cannot compare values leaves the whole to Compare.
    const int16_t ordering = std::max<int16_t>(fPrefixCount, 1);
    int16_t termMatch = kNeoEqual;
    // Results gather in locals, so a false return leaves the caller's relation and match untouched
    // for Compare.
    int16_t ordered = relation;
    for (int16_t i = 0; i < fTermCount; ++i) {
        int16_t termRelation = kNeoBetween;
        if (!fTerms[i]->CompareValues(entry, termRelation, termMatch))
            return false;
        if (i < ordering)
            ordered = termMatch;
        if (termMatch != kNeoEqual)
            break;
    }
    relation = ordered;
    match = Resolve(termMatch);
    return true;
}

CNeoSelect* CNeoAndSelect::Copy() const
{
    auto* copy = new CNeoAndSelect;
    CopyTermsTo(copy);
    copy->fPrefixCount = fPrefixCount;
    return copy;
}
