// The fragment item of an assembly project: a read, trace or imported sequence that knows its
// assemble-by-name handles (the fields its name's rules cut out) and has its own gap trimming,
// splitting, duplicate test and low-confidence count.
//
// Its forms of the model's virtual operations carry the model's signatures, so a caller holding any
// item pointer reaches them; the handle table is re-parsed whenever the name it was parsed from has
// changed, so a rename made through the base class is never answered with stale handles.
#pragma once

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <memory>
#include <string>
#include <vector>

class CPAFragment : public CPersistentAlignment {
public:
    // A plain new fragment record: no rule text, nothing parsed until the name is asked for handles.
    explicit CPAFragment(CHXNeoDatabase* database);
    // A new record of the kind; its handles are parsed under the effective rules (a failure
    // reaches the caller).
    CPAFragment(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    // Over a stored record: rules that do not compile give the two notices and the plain "_"
    // delimiter for this fragment (until it is given new rules), and the stored rules stay as
    // they are.
    CPAFragment(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    explicit CPAFragment(CPersistentAlignmentData* data);

    // Rebuilds the handle table from the current name; CParserException for rules that do not
    // compile, leaving default handles and the previous count.
    void ParseNameHandles();
    // The handle at 0..7 (the default handle outside); re-parsed first when the name changed.
    CAssemblyHandle GetAssemblyHandle(std::int32_t index) override;
    std::int32_t GetHandleCount();
    const std::string& GetRuleText() const { return fRuleText; }
    // The project window replaces the rule text before a re-parse.
    void SetRuleText(const std::string& text)
    {
        fRuleText = text;
        fPlainDelimiter = false;
    }

    // The model's copy of the source; when it succeeds, the handles of the copied name (a parse
    // failure reaches the caller).
    bool InitFromSource(CPersistentAlignment& source, bool withTracePositions) override;
    // The model's rename (cut to 255 characters), then the handles of the new name; a parse
    // failure reaches the caller with the name already changed.
    void Rename(const std::string& name, bool broadcast) override;
    // The record's reference flag.
    bool IsReferenceOnly() override;
    // A copy of the fragment's own feature list.
    std::vector<HXCounted<CFeature>> CollectFeatures() override;
    // A complemented reference is turned so that it reads forward (no notice).
    void OrientToReference() override;
    // Reverse-complements the fragment and sends change 1.
    void ReverseComplement(const CAmbiguityMgr& complements) override;
    // Gap columns removed, then the gap ends trimmed.
    void NormalizeEnds() override;
    void TrimEmptyEnds() override;
    // The new fragment holding the bases after `index`, or null (see SplitFragmentAt).
    HXCounted<CPersistentAlignment> QueryAtPosition(std::int32_t index) override;
    // Stages the fragment in the bridge library's contig: its name, strand and reference flags,
    // its kept bases and their confidences (none when it holds no confidences), no trace peaks.
    // A bridge failure raises its exception (VXRException.h).
    void SendToCompanion() override;
    void RemoveAllGaps();
    std::int32_t CountLowConfidenceBases(std::int32_t start, std::int32_t count, std::int32_t threshold);
    static bool CompareNames(CPersistentAlignment& a, CPersistentAlignment& b);

private:
    NameHandles fHandles;
    std::string fParsedName;
    bool fParsed = false;
    std::string fRuleText;
    // Set when the rules the fragment was opened under did not compile: "_" as a plain delimiter.
    bool fPlainDelimiter = false;
};

// The fragment forms that also serve a contig forwarding to plain items.
// Deletes the gap columns before the first and after the last base, keeping the bases in their
// contig columns; a fragment of gaps only is emptied and put at offset 0.
void TrimFragmentGapEnds(CPersistentAlignment& fragment);
// Splits after `index`: the fragment keeps bases 0..index with " 5' end" added to its name; a new
// fragment right after it in its parent holds the rest, named with " 3' end". Null for a reference
// inside a contig or an index outside the fragment; CException -108 when no copy can be made.
HXCounted<CPersistentAlignment> SplitFragmentAt(CPersistentAlignment& fragment, std::int32_t index);
// Bases of [start, start + count) whose confidence is at most `threshold` (and not 255, no value);
// bases whose byte is marked edited but not a gap-marked byte are not counted. 0 past the end or
// without confidences.
std::int32_t CountLowConfidenceBases(CPersistentAlignment& fragment, std::int32_t start, std::int32_t count,
                                     std::int32_t threshold);
