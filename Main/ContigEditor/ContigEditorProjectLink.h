// How the contig editor reaches what lives above it in the project: the project window's item
// list, the variance review and the dissolver that the project window shares, the sequences made
// from a consensus and the trim log. The application installs its link at start; without one (a
// test, a tool) the editor moves a dissolved contig's fragments to the contig's folder itself, no
// review is ever open, no sequence is made from the consensus and no end is trimmed by evidence.
#pragma once

#include <cstdint>

class CAlignmentList;
class CConcensusDoc;
class CPersistentAlignment;

class ContigEditorProjectLink {
public:
    virtual ~ContigEditorProjectLink() = default;
    // Whether an open review of one contig shows this editor's contig.
    virtual bool IsReviewing(const CConcensusDoc& editor) const = 0;
    // Every fragment of the contig goes to the target folder (a reference sequence the folder
    // holds already is dropped instead) and the contig leaves its folder; the moved fragments are
    // added to `moved`. False when the contig was left as it was.
    virtual bool DissolveContig(CPersistentAlignment& contig, CPersistentAlignment& target, CAlignmentList& moved) = 0;
    // The project window's item list shows these items selected (after clearing its find list
    // when `clearFind`); nothing when the project window is not open.
    virtual void ShowItemsInProject(const CAlignmentList& items, bool clearFind) = 0;
    // Whether a project is open, where a sequence made from the consensus goes.
    virtual bool IsProjectOpen() const { return false; }
    // A new top-level sequence of the contig's consensus in the open project, shown selected in
    // the project window; null when none was made (the project said why).
    virtual CPersistentAlignment* NewSequenceFromConsensus(CPersistentAlignment& contig)
    {
        (void)contig;
        return nullptr;
    }
    // The contig's fragment ends trimmed by the evidence of its reads, every trimmed fragment
    // written to the trim log of the product's support folder. False when nothing could be run.
    // Failures of the trim itself are thrown.
    virtual bool TrimEndsByEvidence(CPersistentAlignment& contig)
    {
        (void)contig;
        return false;
    }
    // A variance table of the comparison (0 the consensus, 1 the reference sequence, 2 the top
    // sequence, 3 the consensus against the reference) over the items, of their bases (scope 0)
    // or their translations (scope 1), opened by the variance review manager. False when none
    // opened.
    virtual bool OpenVarianceTable(std::int32_t comparison, const CAlignmentList& items, std::int32_t scope)
    {
        (void)comparison;
        (void)items;
        (void)scope;
        return false;
    }
};

// Null removes it; answers the one installed before.
ContigEditorProjectLink* InstallContigEditorProjectLink(ContigEditorProjectLink* link);
ContigEditorProjectLink* TheContigEditorProjectLink();

// The question before a reference sequence is edited, true when the person goes on. While the
// editor's contig is under review it also says that the edit takes the contig out of the variance
// table at its next refresh (the table compares against the reference as it was).
bool ConfirmReferenceSequenceEdit(const CConcensusDoc* editor);
