/*
 * Ties an undoable edit to its contig and the strand it had at the start, so that positions
 * recorded then can be made valid again after a turn.
 */
#include "Main/ContigEditor/ContigEditTask.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Documents/CAlignmentDocument.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

void CContigEditTask::InitContigEditTask(short nameIndex, CAlignmentDocument* document)
{
    ResetTask(nameIndex);
    document_ = document;
    // The strand stamp then keeps its earlier value too.
    if (!document)
        return;
    CPersistentAlignment& contig = document->GetItem();
    HoldItem(&contig);
    strandStamp_ = contig.GetRecord()->GetComplemented();
}

bool CContigEditTask::NormalizeContig()
{
    CPersistentAlignment* contig = item_.Get();
    if (!contig || !contig->IsContig())
        return false;
    bool changed = false;
    CPersistentAlignment::RefitContig(*contig, [&] { changed = true; });
    return changed;
}

bool CContigEditTask::RestoreOrientation()
{
    CPersistentAlignment* contig = item_.Get();
    if (!contig)
        return false;
    if (contig->GetRecord()->GetComplemented() != strandStamp_) {
        contig->ReverseComplement(*CAmbiguityMgr::Instance());
        contig->GetData()->SetModified(1);
    }
    // Reads the strand again, so a turn that failed to restore it gives false; a strand that
    // already matched gives true with nothing marked.
    return contig->GetRecord()->GetComplemented() == strandStamp_;
}
