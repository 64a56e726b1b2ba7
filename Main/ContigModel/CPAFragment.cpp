/*
 * Keeps a fragment's name handles in step with its name and does the fragment-level work the
 * contig hands down: trimming gap ends, splitting at a column and sending the bases to the bridge.
 * Handles are parsed from the name under fRuleText, and a query parses again when the name no
 * longer matches the one last parsed. The free functions TrimFragmentGapEnds and SplitFragmentAt
 * take any alignment item, so the contig can use them on children that are not of this class.
 */
#include "Main/ContigModel/CPAFragment.h"

#include "Main/ContigModel/AssemblyNotices.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include <algorithm>
#include <vector>

CPAFragment::CPAFragment(CHXNeoDatabase* database) : CPersistentAlignment(database, ItemKind::kFragment, false) {}

CPAFragment::CPAFragment(CHXNeoDatabase* database, std::int32_t kind, bool addNow)
    : CPersistentAlignment(database, kind, addNow), fRuleText(GetEffectiveParseRules())
{
    ParseNameHandles();
}

CPAFragment::CPAFragment(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
    : CPersistentAlignment(database, std::move(record)), fRuleText(GetEffectiveParseRules())
{
    // An item read from storage must still open when its name does not fit the current rules, so
    // the parser's exception is caught here, while ParseNameHandles lets it through. The fallback
    // is handed the notice list instead.
    try {
        fHandles = ::ParseNameHandles(GetName(), fRuleText);
    } catch (const CParserException&) {
        fHandles = ParseNameHandlesOnOpen(GetName(), &AssemblyNotices());
        // This fragment goes on with the plain delimiter it was parsed with, so a later rename
        // neither fails nor answers under rules it was never parsed by; the project window's
        // next rule change replaces it.
        fRuleText = "_";
        fPlainDelimiter = true;
    }
    fParsedName = GetName();
    fParsed = true;
}

CPAFragment::CPAFragment(CPersistentAlignmentData* data)
    : CPersistentAlignment(data), fRuleText(GetEffectiveParseRules())
{
    ParseNameHandles();
}

void CPAFragment::ParseNameHandles()
{
    const std::string name = GetName();
    // The table gets its eight default handles before parsing, so indices 0 to 7 stay valid for
    // GetAssemblyHandle when the parser throws. fParsedName changes only after a successful parse.
    fHandles.table.assign(8, CAssemblyHandle());
    const NameHandles parsed = fPlainDelimiter ? ::ParseNameHandles(name, fRuleText, false) : ::ParseNameHandles(name, fRuleText);
    fHandles = parsed;
    fParsedName = name;
    fParsed = true;
}

CAssemblyHandle CPAFragment::GetAssemblyHandle(std::int32_t index)
{
    // The name is compared on each query, so a name changed by other means than Rename still gives
    // matching handles.
    if (!fParsed || fParsedName != GetName())
        ParseNameHandles();
    if (index < 0 || index > 7)
        return CAssemblyHandle();
    return fHandles.table[std::size_t(index)];
}

std::int32_t CPAFragment::GetHandleCount()
{
    if (!fParsed || fParsedName != GetName())
        ParseNameHandles();
    return fHandles.count;
}

bool CPAFragment::InitFromSource(CPersistentAlignment& source, bool withTracePositions)
{
    const bool copied = CPersistentAlignment::InitFromSource(source, withTracePositions);
    if (copied)
        ParseNameHandles();
    return copied;
}

void CPAFragment::Rename(const std::string& name, bool broadcast)
{
    CPersistentAlignment::Rename(name.substr(0, 255), broadcast);
    ParseNameHandles();
}

bool CPAFragment::IsReferenceOnly()
{
    return GetData()->IsReferenceSequence();
}

std::vector<HXCounted<CFeature>> CPAFragment::CollectFeatures()
{
    return GetFeatureList()->GetAllFeatures();
}

void CPAFragment::OrientToReference()
{
    if (GetRecord()->GetComplemented() == 1 && GetData()->IsReferenceSequence())
        ReverseComplementData(*CAmbiguityMgr::Instance());
}

void CPAFragment::ReverseComplement(const CAmbiguityMgr& complements)
{
    ReverseComplementData(complements);
    BroadcastChange(ChangeCode::kContents, this);
}

void CPAFragment::NormalizeEnds()
{
    GetData()->RemoveGaps(false, false);
    TrimEmptyEnds();
}

void CPAFragment::TrimEmptyEnds()
{
    TrimFragmentGapEnds(*this);
}

HXCounted<CPersistentAlignment> CPAFragment::QueryAtPosition(std::int32_t index)
{
    return SplitFragmentAt(*this, index);
}

void CPAFragment::RemoveAllGaps()
{
    GetData()->RemoveGaps(false, false);
    Touch(nullptr);
}

std::int32_t CPAFragment::CountLowConfidenceBases(std::int32_t start, std::int32_t count, std::int32_t threshold)
{
    return ::CountLowConfidenceBases(*this, start, count, threshold);
}

// Answers whether two items agree in name, numbering, direction, reference role and bases, with
// the cheap tests before the copies of the bases. Gaps do not count: A-CG equals ACG. Flag bits
// do, so an edited base differs from the same base unedited.
bool CPAFragment::CompareNames(CPersistentAlignment& a, CPersistentAlignment& b)
{
    CPersistentAlignmentData& x = *a.GetData();
    CPersistentAlignmentData& y = *b.GetData();
    if (a.GetName() != b.GetName())
        return false;
    if (x.GetNumberingOrigin() != y.GetNumberingOrigin())
        return false;
    if (x.IsEffectivelyReversed() != y.IsEffectivelyReversed())
        return false;
    if (x.IsReferenceSequence() != y.IsReferenceSequence())
        return false;
    if (x.HasCircularNumbering() != y.HasCircularNumbering() ||
        (x.HasCircularNumbering() && x.GetCircularLength() != y.GetCircularLength()))
        return false;
    // The bases, gap columns and empty bytes skipped, flag bits compared.
    const std::vector<std::uint8_t> first = x.GetKeptBases();
    const std::vector<std::uint8_t> second = y.GetKeptBases();
    auto isBase = [](std::uint8_t code) { return (code & 0x0F) != 0; };
    auto i = first.begin();
    auto j = second.begin();
    while (true) {
        i = std::find_if(i, first.end(), isBase);
        j = std::find_if(j, second.end(), isBase);
        if (i == first.end() || j == second.end())
            return i == first.end() && j == second.end();
        if (*i++ != *j++)
            return false;
    }
}

void TrimFragmentGapEnds(CPersistentAlignment& fragment)
{
    CPersistentAlignmentData& data = *fragment.GetData();
    try {
        const std::vector<std::uint8_t> bases = data.GetKeptBases();
        if (bases.empty()) {
            fragment.BroadcastChange(ChangeCode::kIcon, nullptr);
            return;
        }
        auto isBase = [](std::uint8_t code) { return (code & 0x0F) != 0; };
        const auto first = std::find_if(bases.begin(), bases.end(), isBase);
        bool featuresChanged = false;
        if (first == bases.end()) {
            data.DeleteBases(0, std::int32_t(bases.size()), featuresChanged, false);
            data.SetOffset(0);
        } else {
            const std::int32_t f = std::int32_t(first - bases.begin());
            // base() points one past the last base found from the right, hence the -1. For
            // --ACG--- f is 2 and l is 4: columns 5 to 7 go first, then 0 and 1, and the offset
            // grows by 2 so the bases stay in their contig columns. Cutting the right end first
            // keeps f valid.
            const std::int32_t l = std::int32_t(std::find_if(bases.rbegin(), bases.rend(), isBase).base() - bases.begin()) - 1;
            if (l + 1 < std::int32_t(bases.size()))
                data.DeleteBases(l + 1, std::int32_t(bases.size()) - l - 1, featuresChanged, false);
            if (f > 0) {
                data.DeleteBases(0, f, featuresChanged, false);
                data.SetOffset(data.GetOffset() + f);
            }
        }
        if (data.GetStoredLength(false) == 0)
            fragment.BroadcastChange(ChangeCode::kIcon, nullptr);
    } catch (const std::exception& failure) {
        // Reported, not passed on: trimming is a tidy-up after other work that must not be undone.
        AssemblyNotices().push_back(std::string("Trimming the gap ends of \"") + fragment.GetName() +
                                    "\" failed: " + failure.what());
    }
}

HXCounted<CPersistentAlignment> SplitFragmentAt(CPersistentAlignment& fragment, std::int32_t index)
{
    CPersistentAlignmentData& data = *fragment.GetData();
    CPersistentAlignment* parent = fragment.GetParent();
    const bool inContig = parent && parent->IsContig();
    const std::int32_t length = data.GetStoredLength(false);
    // A split that cannot be made answers an empty pointer and changes nothing: an index outside
    // the bases, or a reference inside a contig, which stays whole.
    if ((data.IsReferenceSequence() && inContig) || index < 0 || index >= length)
        return {};
    HXCounted<CPersistentAlignment> copy = HXCounted<CPersistentAlignment>::Adopt(
        NewPersistentAlignmentFrom(data.GetDatabase(), &fragment, true));
    if (!copy)
        throw CException(-108);
    if (parent)
        parent->AddChild(copy.Get(), parent->IndexOfChild(fragment) + 1, true);
    // The base at index stays in the left part: with 10 bases and index 3, k is 4, the fragment
    // keeps 0 to 3 and the copy 4 to 9.
    const std::int32_t k = index + 1;
    bool featuresChanged = false;
    CPersistentAlignmentData& piece = *copy->GetData();
    // Gaps are counted before the fragment is cut, and for a reference only, as its numbering
    // passes over them. With origin 0, k 4 and one gap in front, the copy's origin becomes -3.
    const std::int32_t gapsBefore = data.IsReferenceSequence() ? data.CountGapsInRange(0, k) : 0;
    piece.DeleteBases(0, k, featuresChanged, false);
    // The copy's bases keep their numbers.
    piece.GetDBRecord()->SetNumberingOrigin(data.GetNumberingOrigin() - k + gapsBefore);
    piece.GetDBRecord()->SetNumberingOriginSet(true);
    // Moving the offset by k leaves the copy's bases in the contig columns they had.
    if (inContig)
        piece.SetOffset(data.GetOffset() + k);
    data.DeleteBases(k, length - k, featuresChanged, false);
    fragment.Touch(nullptr);
    copy->Touch(nullptr);
    // The old name is kept because the first rename would otherwise end up inside the second: seq
    // gives seq 5' end and seq 3' end.
    const std::string name = fragment.GetName();
    fragment.Rename(name + " 5' end", true);
    copy->Rename(name + " 3' end", true);
    return copy;
}

std::int32_t CountLowConfidenceBases(CPersistentAlignment& fragment, std::int32_t start, std::int32_t count,
                                     std::int32_t threshold)
{
    CPersistentAlignmentData& data = *fragment.GetData();
    // The sum is made in 64 bits so that a large start and count cannot wrap past the test. A
    // range that reaches outside the bases answers 0; it is not clipped.
    if (start < 0 || count <= 0 || std::int64_t(start) + count > data.GetStoredLength(false) || !data.HasConfidences())
        return 0;
    std::vector<std::uint8_t> confidences(std::size_t(count), 255);
    data.ReadConfidences(start, count, confidences.data(), false);
    std::vector<std::uint8_t> bases(std::size_t(count), 0);
    (void)data.ReadBases(bases.data(), start, count, false);
    std::int32_t low = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t confidence = confidences[std::size_t(i)];
        // Codes whose top two bits are 10, such as the 0x90 gaps a contig's InsertGapRun gives a
        // reference, are not counted, nor are bases without a confidence. With threshold 20, a
        // confidence of 20 counts as low and 21 does not.
        if ((bases[std::size_t(i)] & 0xC0) == 0x80 || confidence == 255)
            continue;
        if (confidence <= threshold)
            ++low;
    }
    return low;
}

void CPAFragment::SendToCompanion()
{
    CPersistentAlignmentData& data = *GetData();
    const std::string name = GetName();
    const std::vector<std::uint8_t> bases = data.GetKeptBases();
    // The confidences of the kept bases, one per base. An array that does not reach the last kept
    // base is not sent: the library would ignore a count unlike the bases' anyway.
    std::vector<std::uint8_t> confidences;
    // The stored count includes the bases trimmed off the front: with 10 trimmed there and 90
    // kept, at least 100 confidences must be stored. Otherwise the vector stays empty and the
    // bridge gets an empty range.
    const std::int64_t keptEnd = std::int64_t(data.GetTrimOffset()) + std::int64_t(bases.size());
    if (data.HasConfidences() && !bases.empty() && data.GetDBRecord()->GetConfidenceCount() >= keptEnd) {
        confidences.resize(bases.size());
        data.ReadConfidences(0, std::int32_t(bases.size()), confidences.data(), false);
    }
    BeginBridgeCall();
    BridgeBeginFragment(name.c_str(), !data.IsComplemented(), data.IsReferenceSequence());
    BridgeFragmentSetBases(bases.data(), bases.data() + bases.size(), confidences.data(),
                           confidences.data() + confidences.size(), nullptr, nullptr);
    CheckBridgeCall();
}
