// CPersistentAlignment: one project item (folder, contig, fragment or freezer) as the windows and
// commands see it. It owns its CPersistentAlignmentData (which reaches the stored record) and adds
// what editing needs: a 256-base read cache, one-step undo of each kind of base edit, the marked
// positions, the selection, the selected children and the link to its open windows.
//
// The item and its data hold each other (counted); a Release that leaves only those two
// references lets both go.
//
// The edits, ranges, feature lookups and the assembly's operations are virtual: contigs and
// fragments are the assembly's CPAContig and CPAFragment (the item factory makes them, also for
// items loaded from a stored tree), so a caller holding any item pointer reaches their forms.
//
// Change codes sent to the windows: 0 closing, 1 contents changed, 2 parent changed, 3 children
// added or removed, 4 base selection changed, 6 renamed, 7 notes changed, 8 icon changed.
//
// The item's windows open through its window link (CDataToUIInterface), from the libraries that
// install their makers. The item keeps the pixel width of its name in the project-window font
// (UpdateNameWidth), measured again when it is renamed and when the font size changes.
#pragma once

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/detail/OrderedSelection.h"
#include "Main/ProjectRecords/CDeleteSubject.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/ToolFrontEnds/ExternalDataKey.h"
#include "Platform/Files.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CAmbiguityMgr;
class CAssemblyHandle;

namespace ChangeCode {
constexpr std::int32_t kClosing = 0;
constexpr std::int32_t kContents = 1;
constexpr std::int32_t kPlacement = 2;
constexpr std::int32_t kChildren = 3;
constexpr std::int32_t kSelection = 4;
constexpr std::int32_t kRenamed = 6;
constexpr std::int32_t kNotes = 7;
constexpr std::int32_t kIcon = 8;
// A contig lost fragments and was cut into several contigs (sent on the contig that remains).
constexpr std::int32_t kSplit = 11;
} // namespace ChangeCode

class CPersistentAlignment;

// One candidate join found by the assembly engine for an item: the engine's own values are
// carried as they stand; the key orders an item's candidates, the partner is the other item of
// the join (not held: the engine drops its candidates before an item goes away).
struct AlignFitRec {
    std::int32_t value = 0;
    std::int32_t key = 0;
    std::int32_t engineValues[2] = {0, 0};
    std::int64_t engineSpans[2] = {0, 0};
    CPersistentAlignment* partner = nullptr;
    std::shared_ptr<void> shared;
    std::uint8_t flags = 0;
};

// False when the text matches "Contig[" + four digits + "]" up to where either ends.
bool IsDefaultContigName(const char* text);
// 1 when the item ends after the other, -1 before, 0 at the same column.
std::int32_t CompareChildEnds(CPersistentAlignment& item, CPersistentAlignment& other);

class CPersistentAlignment : public HXSwizzlerObject, public CDeleteSubject {
public:
    // A new record of the kind (1 folder, 2 contig, 3 fragment, 4 freezer) with its defaults;
    // CException 10070 for another kind.
    CPersistentAlignment(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    // Over an existing record, or over existing data (a reference is taken).
    CPersistentAlignment(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    explicit CPersistentAlignment(CPersistentAlignmentData* data);
    ~CPersistentAlignment() override;

    static CPersistentAlignment* CreateItemForData(CPersistentAlignmentData* data);
    static CPersistentAlignment* CreateItemForRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);

    void Release() override;
    CPersistentAlignmentData* GetData() const { return fData.Get(); }
    CDBAlignment* GetRecord() const { return fData->GetDBRecord(); }
    CDataToUIInterface& Windows() { return *fWindows; }
    std::int32_t GetKind() const { return fData->GetKind(); }
    bool IsContig() const { return fData->IsContig(); }

    // Icons: 150 folder, 5010 freezer, 4998-5015 fragments, 5004-6009 contigs (+1 with notes).
    std::int16_t ComputeIconID();
    std::int16_t GetIconID() const { return fLargeIconId; }
    // Flags the item views keep on the item (not stored): enabled from creation (a disabled item
    // cannot be selected and shows the offline look), open in the item list (its children are
    // listed under it), and the marquee's working bit.
    static constexpr std::uint16_t kItemEnabled = 0x1, kItemOpenInList = 0x2, kItemMarqueeWork = 0x4;
    void SetDisplayFlag(std::uint16_t bit, bool on);
    bool HasDisplayFlag(std::uint16_t bit) const { return (fDisplayFlags & bit) != 0; }
    std::uint16_t GetDisplayFlags() const { return fDisplayFlags; }
    bool IsEnabled() const { return (fDisplayFlags & kItemEnabled) != 0; }
    bool IsOpenInList() const { return (fDisplayFlags & kItemOpenInList) != 0; }

    std::string GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& text);
    std::string GetMID() const { return GetAttribute("MID"); }
    void SetMID(const std::string& text) { SetAttribute("MID", text); }
    // The attribute "ExternalDataKey" parsed at its first "/"; an item without the attribute
    // answers an empty key.
    ExternalDataKey GetExternalDataKey() const;
    // Stores the key's text form under "ExternalDataKey" and marks the record changed, so that the
    // next save of the project writes it.
    void SetExternalDataKey(const ExternalDataKey& key);
    // Cut to 255 characters; the project is marked modified unless the record is receiving its
    // defaults.
    virtual void Rename(const std::string& name, bool broadcast);
    // The name's pixel width in the application font, plain, at the size; kept as the name width.
    std::int16_t MeasureNameWidth(std::int16_t fontSize);
    // The same for a given Pascal name (the record's name when null).
    void UpdateNameWidth(std::int16_t fontSize, const unsigned char* name = nullptr);
    std::int16_t GetNameWidth() const { return fNameWidth; }
    std::string GetName() const { return fData->GetNameString(); }

    // ---- the item tree ----
    static CPersistentAlignment* OwnerOf(CPersistentAlignmentData* data);
    CPersistentAlignment* GetParent() const;
    std::int32_t CountChildren() const { return fData->GetChildCount(); }
    // The child at the 1-based index, loading the subtree on first use; null outside 1..count.
    CPersistentAlignment* GetChild(std::int32_t index);
    void LoadChildren();
    // Builds the whole subtree from the records once (with the model's loading flag set, so that
    // nothing is added twice); an item whose children are loaded already is left as it is.
    void LoadItemTree();
    void AddChild(CPersistentAlignment* child, std::int32_t index, bool notify);
    void AppendChild(CPersistentAlignment* child, bool notify, bool renumber);
    void RemoveChild(CPersistentAlignment* child, bool notify, bool deleteStored);
    void MoveChild(std::int32_t from, std::int32_t to);
    void AdoptChildren(std::vector<CPersistentAlignment*>& items, CPersistentAlignment& destination, bool notify);
    void ReleaseTree();
    // Dissolves this folder: its children go to the end of the project root and are selected there.
    void MoveChildrenToRoot();
    // Removes the selected children with their whole content (deleting their records when
    // `deleteStored`).
    void RemoveSelectedChildren(bool deleteStored);
    // The child at the 1-based index of the selection or of the children, null outside them; its
    // first and last column in this item.
    CPersistentAlignment* GetChildSpan(bool fromSelection, std::int32_t index, std::int32_t& start, std::int32_t& end);
    // A position in the numbering of the outermost contig as a base index of this item (counted
    // from the first stored base when `untrimmed`).
    std::int32_t GetContigOffset(const CPosition& position, bool untrimmed);
    void AddMarkAt(const CPosition& position, bool notify) { AddMark(GetContigOffset(position, false), notify); }
    std::vector<HXCounted<CPersistentAlignment>> CopyChildList();
    void UpdatePlacement(CPersistentAlignment& item);

    // AppendChild for each item (no notice, no renumbering), then the appended items numbered. The
    // children before them keep their numbers: numbering them all again at every append would make
    // a batch of 20,000 files, appended a file at a time, spend a third of its import there.
    void AppendChildren(const std::vector<CPersistentAlignment*>& items);
    // In memory only, without saving or notices: the window that shows the order redraws itself.
    void ReverseChildOrder();
    void MoveChildEntry(std::int32_t from, std::int32_t to);

    void SelectChildren(std::int32_t index, bool select);
    // SelectChildren(index, true) for each of the places in turn, the selection searched once for
    // all of them: searched for each, selecting the 20,000 items of one import would take a tenth
    // of a second in which the program answered nothing.
    void SelectChildrenAt(const std::vector<std::int32_t>& indexes);
    // Every child, in child order, without new selection stamps.
    void SelectAllChildren();
    void ClearSelection() { fSelectedChildren.clear(); }
    // ClearSelection here and in every item below (children already loaded only).
    void ClearSelectionsDeep();
    void AddToSelection(CPersistentAlignment* item);
    std::vector<HXCounted<CPersistentAlignment>> CopySelection() const { return fSelectedChildren.Copy(); }
    std::int32_t CountSelectedChildren() const { return std::int32_t(fSelectedChildren.size()); }
    // 0 for an item without children, whatever its selected list holds.
    std::int32_t CountChildren(bool selectedOnly);
    // The 1-based entry of the selected list; null without children or past the selection.
    CPersistentAlignment* GetSelectedChild(std::int32_t index);
    // Whether the child at the 1-based index is selected; false without children.
    bool IsChildSelected(std::int32_t index);
    // Whether the item is among the selected children; false without children.
    bool IsSelected(const CPersistentAlignment* item) const;
    std::int32_t GetSelectionStamp() const { return fSelectionStamp; }
    void SetSelectionStamp(std::int32_t stamp) { fSelectionStamp = stamp; }

    void BroadcastChange(std::int32_t code, const void* sender, const ChangeNotice* notice = nullptr,
                         CPersistentAlignment* secondItem = nullptr);
    void Touch(const void* sender);
    void SetNotes(const char* text, std::int32_t length, bool notify, const void* sender);
    void AppendNotes(const char* text, std::int32_t length);
    CPersistentAlignment* GetReferenceItem();
    // Makes this item its contig's reference sequence (or stops it being one). With `ask`, the user
    // confirms replacing the current reference and, for a reversed item whose orientation was
    // never confirmed, chooses how its numbers run.
    void SetAsReference(bool set, bool ask = false);
    // This item reads forward and takes the other's numbering direction when the other keeps
    // numbering of its own (none otherwise).
    void CopyNumberingOrientation(CPersistentAlignment& other);

    // ---- base editing ----
    std::uint8_t GetBaseCached(std::int32_t index, bool reload);
    bool WriteBases(const std::uint8_t* codes, std::int32_t start, std::int32_t count, bool untrimmed);
    void WriteBaseCode(std::int32_t index, std::uint8_t code);
    // The edits below are virtual: a contig forwards them to the children covering the column.
    virtual void SetBase(std::int32_t index, std::uint8_t code);
    virtual void ToggleBaseChange(std::int32_t index);
    // Writes the code at the base the position names in the outermost contig's numbering.
    virtual void SetBaseAtContigPosition(const CPosition& position, std::uint8_t code);
    virtual std::int32_t InsertBases(std::int32_t markBits, const std::uint8_t* codes, std::int32_t index, std::int32_t count,
                             bool untrimmed, std::int32_t* removedCount, bool replaceHidden);
    void ShiftMarks(std::int32_t index, std::int32_t count);
    void RemoveBasesAt(std::int32_t index, std::int32_t count, bool& featuresChanged, bool untrimmed);
    virtual void DeleteBases(std::int32_t first, std::int32_t last);
    virtual void UndoDeleteBases();
    virtual void InsertGapRun(const std::uint8_t* codes, std::int32_t index, std::int32_t count);
    virtual void UndoInsertGapRun();
    // The same edits at the base a position names in the outermost contig's numbering.
    std::uint8_t GetBaseAtContigPosition(const CPosition& position);
    void ToggleBaseChangeAtContigPosition(const CPosition& position);
    void InsertGapRunAtContigPosition(const std::uint8_t* codes, const CPosition& position, std::int32_t count);
    // InsertBases without marks.
    std::int32_t InsertBaseCodes(const std::uint8_t* codes, std::int32_t index, std::int32_t count, bool untrimmed,
                                 std::int32_t* removedCount, bool replaceHidden);
    // Reads the run into buffer (count bytes), then removes it.
    void CutBases(std::int32_t index, std::int32_t count, std::uint8_t* buffer);
    // The bases a delete keeps for its undo: replaced by a copy, or let go.
    void SetSavedBases(const std::uint8_t* codes, std::int32_t length);
    void FreeSavedBases();
    // The project file's place, kept on the project root item; empty until a save or open sets it.
    const FSSpec& GetFileLocation() const { return fFileLocation; }
    void SetFileLocation(const FSSpec& location) { fFileLocation = location; }
    bool HasFileLocation() const { return fFileLocation.vRefNum != 0 || fFileLocation.parID != 0 || fFileLocation.name[0] != 0; }
    void ClearFileLocation() { fFileLocation = FSSpec{}; }
    // Trace mapping between the item's bases and the calls of its original data (all -1 without
    // trace positions or calls). The call at or before / at or after a base's peak, in trace
    // order; the base nearest to a call's peak, and the base at or before / at or after it in
    // the item's own order.
    std::int32_t ItemToOriginalBefore(std::int32_t index, bool untrimmed);
    std::int32_t ItemToOriginalAfter(std::int32_t index, bool untrimmed);
    std::int32_t OriginalToItemNearest(std::int32_t originalIndex, bool untrimmed);
    std::int32_t OriginalToItemBefore(std::int32_t originalIndex, bool untrimmed);
    std::int32_t OriginalToItemAfter(std::int32_t originalIndex, bool untrimmed);
    void SaveBaseValues(std::int32_t index, std::int32_t count);
    void RestoreBaseValues();
    virtual void ReverseBaseOrder();
    void MirrorSelection();
    void ReverseComplementData(const CAmbiguityMgr& complements);
    // ReverseComplementData whose children's own turning waits (ReverseComplementAllDeferred):
    // for a contig the caller turns back before anything else reads it.
    void ReverseComplementDataDeferred(const CAmbiguityMgr& complements);
    void ClearEditFlags();
    void ReplaceGradedCodesByN();
    // The item's kept bases as contig positions: one range, or for a circular numbering reference
    // one range per turn, cut where the number 1 recurs.
    virtual RangeList GetRangeList();
    // The range records GetRangeList builds from break positions (trimmed base indices, ascending,
    // the last one the end): one segment from index 0, then from each break, up to the next break.
    RangeList GetRangeListHelper(const std::vector<std::int32_t>& positions);
    // This class's GetRangeList whatever the item: for a contig its own one range, not one range per
    // child as a contig's GetRangeList gives.
    RangeList GetRangeCopy() { return CPersistentAlignment::GetRangeList(); }
    // First and last base, moved by the item's offset in its contig when `inContig`; (0, -1) for an
    // item without bases.
    virtual std::pair<std::int32_t, std::int32_t> GetBaseRange(bool inContig);
    // A contig recomputes its length and consensus from its children and answers its length.
    virtual std::int32_t GetChildExtent();

    std::int32_t GetSelectionStart() const { return fSelectionStart; }
    std::int32_t GetSelectionEnd() const { return fSelectionEnd; }
    void GetSelection(std::int32_t& start, std::int32_t& end) const
    {
        start = fSelectionStart;
        end = fSelectionEnd;
    }
    std::int32_t GetPreviousSelectionStart() const { return fPreviousSelectionStart; }
    std::int32_t GetPreviousSelectionEnd() const { return fPreviousSelectionEnd; }
    // The smaller end first, both clamped to the item; change code 4 unless nothing changed.
    void SetSelection(std::int32_t start, std::int32_t end);
    const std::set<std::int32_t>& GetMarkedPositions() const { return fMarkedPositions; }
    void MarkPosition(std::int32_t position) { fMarkedPositions.insert(position); }
    void AddMark(std::int32_t position, bool notify);
    void ClearMarks(bool notify);

    // ---- children's data, shifting, tree-wide notices and consensus ----
    std::int32_t IndexOfChild(CPersistentAlignment& item) const;
    bool HasChildData(CPersistentAlignment& item) const { return IndexOfChild(item) > 0; }
    void InsertChildData(CPersistentAlignment& item, std::int32_t index);
    std::int32_t IndexOfSelectedChild(CPersistentAlignment& item) const;
    void RemoveSelectedChild(CPersistentAlignment& item);
    void ShiftChildren(std::int32_t delta);
    void ShiftOffset(std::int32_t delta) { fData->SetOffset(fData->GetOffset() + delta); }
    void MarkTreeModified();
    void AnnounceChildrenChanged() { NotifyChildren(NoticeTag::kAddedChildren); }
    std::int16_t RecomputeAll();
    // Inclusion consensus over the range; a failure is reported to the user and goes no further.
    void RecomputeConsensusRange(std::int32_t start, std::int32_t length);

    // ---- features ----
    // The item's features (the data's main list, made on first use); see CFeatureList for adding,
    // removing and walking them. Insertions, deletions, gap removal and reverse-complementing move
    // them with the bases; they are stored as the record's feature sub-records.
    CFeatureList* GetFeatureList() const { return fData->GetFeatureList(); }
    CFeatureList* GetSecondaryFeatureList() const { return fData->GetSecondaryFeatureList(); }
    // The features that reach the kept bases.
    std::int16_t CountFeatures() const;
    // Adds copies of the given features.
    void AddFeatures(CFeatureList& features) { fData->AddFeatures(features); }
    // The feature painted at a kept base, or none.
    virtual CFeature* FeatureAt(std::int32_t index) const { return fData->GetFeatureList()->FeatureAt(index); }
    virtual CFeature* FeatureAtContigPosition(const CPosition& position) { return FeatureAt(GetContigOffset(position, false)); }
    // A contig's fragments' features, moved into the target's coordinates by each fragment's offset.
    void GatherChildFeatures(CPersistentAlignment& target);
    // The open feature list window re-reads the list.
    void RefreshFeatureWindow() { fWindows->RefreshFeatureList(); }

    // ---- windows ----
    // False for a contig without children; otherwise the item's editor opens (or comes forward
    // with `bringForward`), marked as a fragment of a contig when the parent is one.
    bool OpenEditor(const Rect* frame, bool bringForward, CDirector** editor);
    // The last frame of the item's editor window (empty: none yet) and whether it was opened.
    Rect GetWindowFrame() const { return fWindowFrame; }
    void SetWindowFrame(const Rect& frame) { fWindowFrame = frame; }
    bool WasWindowOpened() const { return fWindowOpened != 0; }
    void SetWindowOpened(bool opened) { fWindowOpened = opened ? 1 : 0; }
    // Prints the chromatogram of an item without children that can be reverted, through its open
    // trace window or a hidden one made for the purpose (closed again after); the printing's
    // result, false for any other item or when no trace window can be had.
    bool PrintTrace(std::int16_t flag);
    // The project window's Print Experimental Data: the same printing, with or without the print
    // dialog.
    bool PrintExperimentalData(bool showPrintDialog) { return PrintTrace(showPrintDialog ? 1 : 0); }
    // The base behaviour of items that gather features for a listing: none.
    virtual std::vector<HXCounted<CFeature>> CollectFeatures() { return {}; }

    // ---- gap tidying ----
    // Gathers the gaps of bases first..last at the range's right (or left) end, undoably.
    virtual void MoveGapsToRangeEnd(std::int32_t first, std::int32_t last, bool toTheRight);
    virtual void UndoMoveGapsToRangeEnd();
    // Slides the children's gap runs (up to 20 long) by up to 19 columns onto gap columns of the
    // consensus where the bases passed over agree with it; then recomputes the consensus there.
    void TidyGapRuns(std::int32_t startColumn, std::int32_t columnCount);
    // Gap columns (code 16) at the column into the item and every child; CException 1 for a
    // column outside the item, with nothing changed.
    void InsertGapColumns(std::int32_t column, std::int32_t count);

    // ---- operations the assembly's contig and fragment classes give their own bodies ----
    // What a plain item (folder, freezer, or a contig or fragment made before the assembly's
    // classes take over) answers.
    // Copies the source's stored content into this item's record (trace positions too when
    // `withTracePositions`); false when the copy is refused.
    virtual bool InitFromSource(CPersistentAlignment& source, bool withTracePositions);
    virtual void OrientToReference() {}
    virtual std::int32_t GetFirstChildOffset() { return 0; }
    // A contig or fragment: reverse-complements the item and its children (ReverseComplementData)
    // and tells their views (change 1); other items stay as they are. The assembly's classes do
    // the same in their own bodies.
    virtual void ReverseComplement(const CAmbiguityMgr& complements);
    virtual bool IsReferenceOnly() { return false; }
    virtual void SendToCompanion() {}
    // Called with a fragment's name and the bases trimmed at its 5' and 3' ends.
    using TrimReport = std::function<void(const std::string& name, std::int32_t fivePrime, std::int32_t threePrime)>;
    virtual void TrimEndsByEvidence(const TrimReport&) {}
    virtual void NormalizeEnds() {}
    virtual void TrimEmptyEnds() {}
    virtual HXCounted<CPersistentAlignment> QueryAtPosition(std::int32_t) { return {}; }
    // The unmatched handle (number 0, value " ").
    virtual CAssemblyHandle GetAssemblyHandle(std::int32_t index);

    // Remembered strand for the join: 0 forward, 1 reversed, 2 none.
    std::int32_t GetRememberedStrand() const { return fRememberedStrand; }
    void SetRememberedStrand(std::int32_t strand) { fRememberedStrand = strand; }

    // ---- joining and splitting contigs ----
    // This item is the container P of the new contig; A starts at column a and B at column b of a
    // common frame. Returns the new contig with a reference for the caller. When the new contig
    // cannot be made, or the gap placement fails, CException is thrown and A and B are as they
    // were.
    CPersistentAlignment* JoinContigs(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b, std::int32_t bOffset);
    static void NameMergedContig(CPersistentAlignment& merged, CPersistentAlignment* a, CPersistentAlignment* b);
    static void AutoOrientContig(CPersistentAlignment& contig);
    // The item's overlap candidates, kept in ascending key order, equal keys in the order they
    // came. The best is the last (the highest key, the latest of equal ones); false when the item
    // has none.
    static void AddOverlapCandidate(CPersistentAlignment& item, const AlignFitRec& record);
    static bool GetBestOverlapCandidate(CPersistentAlignment& item, AlignFitRec& record);
    static void DropOverlapCandidatesWith(CPersistentAlignment& item, const CPersistentAlignment* partner);
    void DiscardOverlapCandidates() { fOverlapCandidates.reset(); }
    const std::vector<AlignFitRec>* GetOverlapCandidates() const { return fOverlapCandidates.get(); }
    void RememberOrientation();
    // Cuts a contig whose children fall apart into pieces; lone fragments go to `projectRoot`.
    // Returns true when the contig has no children left. When new contigs were cut off and the
    // contig keeps children, the contig announces it (ChangeCode::kSplit): what was built over
    // the whole contig (a variance table) no longer holds.
    bool SplitAtCoverageBreaks(CPersistentAlignment& projectRoot, bool& changed);
    // Splits a fragment after the base at `baseIndex` (trimmed, gapped index): the fragment keeps
    // the bases up to that one, named with " 5' end" appended; a new fragment made from it holds
    // the rest, named with " 3' end", right after it in its parent's children and, inside a
    // contig, in the same columns; its bases keep their numbers. Answers the new fragment, or none
    // when nothing was split: an item that is no fragment, a reference sequence inside a contig,
    // an index outside the bases or at the last one (which would leave an empty fragment).
    // Throws when the copy cannot be made, before anything changed.
    HXCounted<CPersistentAlignment> SplitAfter(std::int32_t baseIndex);
    // The fragments outside the reference go to `projectRoot`; their names are returned.
    std::vector<std::string> TrimToReference(CPersistentAlignment& projectRoot);
    double AverageCoverage();
    bool LeadingClearance(CPersistentAlignment& item, std::int32_t& columns);
    bool TrailingOverhang(CPersistentAlignment& item, std::int32_t& columns);
    std::int32_t NearestFragmentEnd(std::int32_t column);
    virtual void CloseLeadingGap();

    // ---- searching, stops, composition and position text (matching is on base codes) ----
    std::int32_t FindMotif(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start,
                           std::int32_t rangeLength, std::uint8_t mask);
    std::int32_t FindPattern(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start, std::int32_t rangeLength);
    std::int32_t FindPatternInRange(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start, std::int32_t count);

    // Reading frames under the current genetic code. A codon pattern is the amino acid's three
    // union codes followed by four N (seven bytes, matched by overlap), so a codon in the last six
    // bases is never found; every hit is confirmed by translating its three bases.
    static std::vector<std::uint8_t> CodonSearchPattern(std::uint8_t aminoAcid);
    std::int32_t FindCodonForward(std::int32_t first, std::int32_t count, const std::vector<std::uint8_t>& pattern);
    // The last match starting before count (its bases may run past count).
    std::int32_t FindCodonBackward(std::int32_t count, const std::vector<std::uint8_t>& pattern);
    // The next frame from a start codon at or after `from` to its stop (or the item's end) longer
    // than minimumLength bases: [start, end).
    bool FindNextOrf(std::int32_t from, std::int32_t minimumLength, std::int32_t& start, std::int32_t& end);
    // The frame of the last start codon before position.
    bool FindPreviousOrf(std::int32_t position, std::int32_t& start, std::int32_t& end);
    // Frame 1-3: start codons as their first base's index with the top bit set, stops as the index
    // of their third base, in order.
    std::vector<std::uint32_t> CollectCodons(std::int32_t frame);
    // The first place from start where the translation (codons of bases, gap columns skipped) reads
    // the text: [first, end) in kept bases; first == end when there is none.
    std::pair<std::int32_t, std::int32_t> FindAminoAcidsForward(const std::string& text, std::int32_t start);
    // The same, trying the text backwards too at each place.
    std::pair<std::int32_t, std::int32_t> FindAminoAcidsEitherWay(const std::string& text, std::int32_t start);
    struct Composition {
        std::uint32_t table[41] = {};
        std::uint32_t nonStandard = 0;
        std::uint32_t unknown = 0;
        std::uint32_t edited = 0;
        std::uint32_t gaps = 0;
    };
    Composition CountBaseComposition(std::int32_t start, std::int32_t length);
    std::int32_t CountDoublyMarked(std::int32_t first, std::int32_t last);
    bool GapRunAt(std::int32_t position, std::int32_t& first, std::int32_t& last);
    std::string GetPositionString(std::int32_t index, bool separators);
    // Ruler numbering: the first column after `index` whose number (or inserted-column number) is
    // a multiple of `step` or 1; its label goes to `text`. -1 when none is left.
    std::int32_t NextNumberLabel(std::int32_t index, std::string& text, std::int32_t step);
    bool FindNextStop(std::int32_t from, std::int32_t& position, bool plain);
    bool FindPreviousStop(std::int32_t from, std::int32_t& position, bool plain);
    std::int32_t NearestChildStop(std::int32_t position, bool forward);

    // ---- sorting children and summary texts ----
    using Comparison = std::int16_t (*)(CPersistentAlignment& a, CPersistentAlignment& b);
    void SortChildren(Comparison comparison, bool notify, bool renumber);
    // The children sorted with the comparison (stably), put in that order in one pass and the
    // order stored; the container is marked modified only when the order changed. Arrange in the
    // icon view uses it: sorted through SortChildren, a folder of tens of thousands of items has
    // the children behind every one it moves renumbered.
    void ReorderChildren(Comparison comparison);
    // The places of `items` (0, 1, 2 ...) in the order a stable sort with the comparison gives.
    // By names, each name is read once: read at every comparison, the names of the 20,000 files of
    // one open request would cost the sorts at its end (the batch taken by name, the project
    // window's list) a third of a second in which the program answered nothing.
    static std::vector<std::size_t> SortedPlaces(const std::vector<HXCounted<CPersistentAlignment>>& items,
                                                 Comparison comparison);
    // Keys 1-7: modification dates, names, offsets, selection stamps, display lengths, strands,
    // assemble-by-name handles.
    void SortChildrenBy(std::int32_t key, bool renumber);
    static std::int32_t CacheDisplayLength(CPersistentAlignment& item);
    void CacheChildDisplayLengths();
    std::int32_t GetDisplayLength() const { return fDisplayLength; }
    static std::int16_t ComputeChildSortKey(CPersistentAlignment& item);
    struct ContigLayout {
        bool ends = false;
        bool holes = false;
        bool unselectedEnds = false;
        bool unselectedHoles = false;
    };
    bool CheckContigLayout(ContigLayout& layout);
    // Low bases (confidence not above the threshold, edited bases excepted) and unrated ones
    // (confidence 255); a confidence array shorter than the bases counts its missing values as 0.
    void CountLowQuality(std::int32_t start, std::int32_t count, std::uint8_t threshold, std::int32_t& low, std::int32_t& unrated);
    // The quality order's key: the percentage of good bases over the display length (less the
    // unrated bases of a contig); false when that length is 0.
    bool ComputeQualityShare(double& share);
    // The kind text of the project window (string list 2080), "Ref: " before reference items.
    std::string DescribeKind();
    // Whether the item is, has or lacks a view of its experimental data (string list 2080).
    std::string DescribeOrigin();
    // Where the bases came from: "na" for a freezer, nothing without a source kind, else the
    // stored source file name or, without one, the kind's text (string list 1040).
    std::string GetSourceText();
    std::string DescribeContents(std::string* second = nullptr);
    std::string DescribeLocation();

    static std::int16_t CompareOrderIndex(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareModificationDates(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareNames(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareOffsets(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareSelectionStamps(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareDisplayLengths(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareStrands(CPersistentAlignment& a, CPersistentAlignment& b);
    // Sort keys (ComputeChildSortKey first) and quality (CacheDisplayLength first) use cached keys.
    static std::int16_t CompareSortKeys(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareKindKeys(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareMIDs(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareLabels(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareNotes(CPersistentAlignment& a, CPersistentAlignment& b);
    static std::int16_t CompareQuality(CPersistentAlignment& a, CPersistentAlignment& b);
    // The items' handles under the project's active assemble-by-name rule, "EMPTY" first; equal
    // handles by offset inside a contig, else by sort key.
    static std::int16_t CompareAssemblyHandles(CPersistentAlignment& a, CPersistentAlignment& b);
    // Fragments with a sample name in their experimental data first, by that name; then by name.
    static std::int16_t CompareSampleNames(CPersistentAlignment& a, CPersistentAlignment& b);
    // The sample name kept with a fragment's experimental data; empty for other items and for
    // fragments without.
    std::string GetSampleName();

    // ---- names, labels and dates ----
    // Appends to the name, cut to `maximum` characters; false when it had to be cut.
    bool AppendToName(std::int32_t maximum, const std::string& text, bool notify);
    // The sample name of the experimental data (kind 2) when the preference asks for it and the
    // fragment has one, else the item's own name (kind 0).
    std::string GetDisplayName(std::int32_t& kind);
    std::string GetExportName() const { return fData->GetFileSafeName(); }
    void GetLabel(std::string* text, std::int16_t* value) const;
    void SetLabel(const std::string& text, std::int16_t value, bool notify);
    bool NameContains(const std::string& text, bool caseSensitive) const;
    bool LabelContains(const std::string& text, bool caseSensitive) const;
    bool NotesContain(const std::string& text, bool caseSensitive) const;
    bool AnyChildNameMatches(const std::string& text, bool byContainment, bool caseSensitive);
    void StampModificationDate();
    bool ModifiedOnDay(std::uint32_t seconds, bool acceptEarlier, bool acceptLater) const;

    // ---- reverting to experimental data and extending ends ----
    // Bases whose trace peaks say otherwise are re-called (written with bit 7) under the revert
    // criteria; returns how many change (or would change, when countOnly).
    std::int32_t RecallFromTrace(std::int32_t thresholdPercent, std::int32_t first, std::int32_t last, bool countOnly,
                                 const CAmbiguityMgr& complements);
    // What RecallFromTrace would change, without writing anything.
    std::int32_t CountRecallChanges(std::int32_t thresholdPercent, std::int32_t first, std::int32_t last,
                                    const CAmbiguityMgr& complements);
    // One base's confidence; 0 without confidences or outside them.
    std::uint8_t GetConfidenceAt(std::int32_t index, bool untrimmed) const;
    // The kept bases, their edit marks cleared, become the item's original data (made as bases
    // only when missing), in the orientation the read was made in, with the item's confidences
    // when the original data holds confidences; the original-data view is made again.
    virtual void AdoptEditsAsOriginal();
    // Replaces the fragment by its experimental data. Everything is read before the item changes:
    // false, and the item as it was, when the data cannot be read whole.
    bool RevertToExperimentalData();
    void KeepBasesAsExperimentalData(std::uint32_t dataKind);
    // Up to `count` bases more at the displayed start or end. Without revertible experimental data
    // the trimmed-away bases at that end come back; with it, the original calls beyond the kept
    // part do (RestoreExperimentalRange), replacing what the edits left there.
    void ExtendStart(std::int32_t count);
    void ExtendEnd(std::int32_t count);
    // Puts the original calls first..last back into the fragment where their peaks belong: the
    // item's bases whose peaks lie between those calls' peaks, and the hidden bases between them
    // and the kept part, give way, and the calls join the kept part with their peaks and
    // confidences. In a contig the first kept base that survives keeps its column, calls that
    // replace more bases than they bring inside the kept part leave gap columns behind them, and
    // the contig is refitted. Returns the displayed index of the first restored call and the
    // number of columns it added. CException -50 for calls outside the original data (nothing
    // changes); a failed insertion throws its code.
    std::pair<std::int32_t, std::int32_t> RestoreExperimentalRange(std::int32_t first, std::int32_t last);
    // The trace plot's restore: the original calls first..last (0-based, first <= last) back into
    // the fragment as RestoreExperimentalRange puts them, the item touched. Returns the untrimmed
    // index of the first restored base and the columns of the restored stretch (calls and the gap
    // columns they leave). Any failure gives (0, 0); the range and the original data are checked
    // before anything changes, so a fragment without calls there is left as it was.
    std::pair<std::int32_t, std::int32_t> RestoreTraceBases(std::int32_t first, std::int32_t last) noexcept;
    bool CanExtend(std::int32_t before, std::int32_t after);
    // The batch revert of trimmed ends: whether the item's ends can come back by up to the two
    // amounts (the read's 5' and 3' ends, whatever the item's orientation), and the two restores.
    // Each restores at most what was trimmed away or what the experimental data holds beyond the
    // kept part, and touches the item.
    bool CanRevertEndsWithin(std::int32_t fivePrimeAmount, std::int32_t threePrimeAmount);
    void RevertFivePrimeEnd(std::int32_t amount);
    void RevertThreePrimeEnd(std::int32_t amount);
    // Inserts called bases first..first+count-1 of the experimental data (reverse-complemented for a
    // reversed item) at the untrimmed position, with their trace positions and confidences; the
    // number inserted. A failed insertion throws CException with its code; a range outside the
    // called bases throws CException -50 and changes nothing.
    std::int32_t InsertExperimentalBases(std::int32_t count, std::int32_t first, std::int32_t position);
    // Moves the children so that the first starts at column 0 and fits the length to the last
    // child's end; on a change the editor showing the contig is told (refreshEditor, when given).
    static void RefitContig(CPersistentAlignment& contig, const std::function<void()>& refreshEditor = {});

    // ---- base navigation and quality scans (positions in this item's trimmed indices) ----
    bool FindNextEdited(std::int32_t start, std::int32_t& position);
    bool FindPrevEdited(std::int32_t start, std::int32_t& position);
    bool FindNextMarked(std::int32_t start, std::int32_t& position);
    bool FindPrevMarked(std::int32_t start, std::int32_t& position);
    bool FindNextLowQuality(std::int32_t start, std::int32_t& position);
    bool FindPrevLowQuality(std::int32_t start, std::int32_t& position);
    bool FindNextUnconfirmedColumn(std::int32_t start, std::int32_t& position);
    bool FindPrevUnconfirmedColumn(std::int32_t start, std::int32_t& position);
    // What deserves a look: a base that is not a plain A, C, G or T (an ambiguity or N, a graded
    // call, a base carrying a mark), the first and the last gap of a run of ten or more gaps, and
    // in a contig a column its reads do not confirm (the weak-column test). Forward from start
    // (from 0 when negative), backward from the position before start; there is no wrap at the
    // ends. Positions are this item's own; a contig searches its own (consensus) bases.
    bool FindNextOfInterest(std::int32_t start, std::int32_t& position);
    bool FindPreviousOfInterest(std::int32_t start, std::int32_t& position);
    // Quality class per base of [start, start + count): 0 unrated or skipped, 1 high, 2 middle,
    // 4 low; empty when the item has no values to classify.
    std::vector<std::uint8_t> MakeQualityClasses(std::int32_t start, std::int32_t count);
    // Over the chromatogram of a fragment: the last base of a run of at least `run` bases whose
    // peaks sit at the saturation level, and (when `goodEnd` is given) the first base, from base
    // 50 on, of the first run of at least `weakRun` peaks below `percent` of the reference level.
    // False when the fragment has no chromatogram to scan. The saturation and reference levels are
    // 1200: the levels some chromatograms keep with their data have no field in the record yet.
    bool ScanTraceSignal(std::int32_t run, std::int32_t& saturated, std::int32_t weakRun, std::int32_t percent,
                         std::int32_t* goodEnd);

    // ---- copying ----
    // Copies the item with its subtree under the destination (a folder only gives its children).
    static void CopyItemTo(CPersistentAlignment& item, CPersistentAlignment& destination);
    static void CopyItemsTo(CPersistentAlignment& destination, const std::vector<CPersistentAlignment*>& items);
    // A new fragment in the scratch database (none: in memory) holding the reverse complement.
    CPersistentAlignment* MakeReverseComplementCopy(const CAmbiguityMgr& complements);
    // A new fragment in this item's database with its bases and confidences.
    CPersistentAlignment* DuplicateAsFragment();
    // Copies the children of another project's item (with their subtrees) into this folder, then
    // sorts its children by stored order; with place, imported items other than contigs move right
    // of the right-most item shown. A user cancel (-128) or a failed copy (-108) leaves the items
    // already copied in place.
    void ImportChildren(CPersistentAlignment& source, bool place);

    // ---- items beside the item ----
    // The temporary fragment that shows the item's original bases whole (untrimmed, forward, with
    // the original confidences), made on first use and held by this item's data until the item
    // closes; the caller takes no reference. Null unless the original data is bases only: a
    // chromatogram is shown by the trace windows instead.
    CPersistentAlignment* GetOriginalDataView();
    // Points this item's data at the other item's data as its original-data view, counted; null
    // clears the link.
    void LinkData(CPersistentAlignment* other);
    // A new item (one reference for the caller) over the stored alignment record that the data
    // item refers to, in the data item's database; null when it refers to no stored alignment.
    static CPersistentAlignment* NewItemForDataItem(CDataItem& dataItem);

private:
    // Change code 3 with the tag and this item.
    void NotifyChildren(std::uint32_t tag);
    bool ConfirmedColumn(std::int32_t column);
    // What the next and previous of interest stop at, given the item's stored codes.
    bool OfInterestAt(const std::vector<std::uint8_t>& codes, std::int32_t position);
    void ExtendReadSide(bool readBeginning, std::int32_t count);
    void UntrimReadSide(bool readBeginning, std::int32_t count);
    void AbsorbContig(CPersistentAlignment& source);
    void InitCommon(CPersistentAlignmentData* data);
    void WriteDefaults();
    void DetachWindows();

    std::uint8_t fConstructionFlags = 0;
    HXCounted<CPersistentAlignmentData> fData;
    std::unique_ptr<CDataToUIInterface> fWindows;
    std::array<std::uint8_t, 256> fBaseCache{};
    // 32 bits: a block number of a sequence past 8,388,608 bases does not fit 16 bits.
    std::int32_t fCachedBlock = -1;
    bool fCacheStale = true;
    std::vector<std::uint16_t> fSavedTracePositions;
    std::vector<std::uint8_t> fSavedConfidences;
    std::vector<std::uint8_t> fSavedSecondaryConfidences;
    OrderedSelection<CPersistentAlignment> fSelectedChildren;
    std::int16_t fLargeIconId = 0;
    std::int16_t fSmallIconId = 0;
    std::int32_t fSelectionStart = 0;
    std::int32_t fSelectionEnd = 0;
    std::int32_t fPreviousSelectionStart = 0;
    std::int32_t fPreviousSelectionEnd = 0;
    std::set<std::int32_t> fMarkedPositions;
    std::int32_t fSelectionStamp = 0;
    std::unique_ptr<std::vector<AlignFitRec>> fOverlapCandidates;
    FSSpec fFileLocation{};
    std::uint16_t fDisplayFlags = 0;
    Rect fWindowFrame{};
    std::uint8_t fWindowOpened = 0;
    // Undo state of the base edits.
    std::int32_t fSavedOffset = 0;
    std::uint8_t fCodePair[2] = {0, 0};
    std::int32_t fDeletedLength = 0;
    std::int32_t fInsertedGapRunLength = 0;
    std::int32_t fEditPosition = 0;
    std::vector<std::uint8_t> fSavedDeletedBases;
    bool fHasSavedDeletedBases = false;
    std::int32_t fRememberedStrand = 2;
    std::int32_t fDisplayLength = 0;
    std::int16_t fSortKey = 0;
    // The quality order's key, counted once per sort of the parent's children: recounting the
    // low-quality bases of both reads on every comparison made the sort far slower than K log K.
    enum class QualityKey : std::uint8_t { kNone, kShare, kNoShare };
    QualityKey fQualityKey = QualityKey::kNone;
    double fQualityShare = 0;
    std::int16_t fNameWidth = 0;
};
