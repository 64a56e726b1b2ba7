// How the contig editor reaches what lives above it in the project: the project window's item
// list, the variance review and the dissolver that the project window shares. The application
// installs its link at start; without one (a test, a tool) the editor moves a dissolved contig's
// fragments to the contig's folder itself and no review is ever open.
#pragma once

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
};

// Null removes it; answers the one installed before.
ContigEditorProjectLink* InstallContigEditorProjectLink(ContigEditorProjectLink* link);
ContigEditorProjectLink* TheContigEditorProjectLink();
