// CContigEditTask: the base of the contig editor's undoable edits. It holds the contig of the
// editor it works in (counted, released with the task), the editor's document (not counted: the
// document outlives its tasks, which the framework drops when the document closes) and the contig's
// strand when the task recorded its positions.
//
// The editor's document is an alignment document whose item is the contig; a task made outside any
// editor (the trace plot's restore) has no document and no contig until it takes an item itself.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CTask.h"

#include <cstdint>

class CAlignmentDocument;

class CContigEditTask : public CTask {
public:
    CContigEditTask() = default;
    ~CContigEditTask() override = default;

    // Resets the name index and the undone flag, stores the document and, when there is one, holds
    // its contig in place of the item held before (without a document the held item stays).
    void InitContigEditTask(short nameIndex, CAlignmentDocument* document);

    // Shifts the contig's rows so that the leftmost starts at column 0 and fits the contig's length
    // to the furthest row end; true when that changed anything. False without a contig.
    bool NormalizeContig();

    // Turns the contig back to the orientation the task recorded its positions in (it was
    // reverse-complemented since), so that they hold again; the contig is marked changed. False
    // without a contig, or when its orientation still differs.
    bool RestoreOrientation();

    CPersistentAlignment* GetItem() const { return item_.Get(); }
    CAlignmentDocument* GetDocument() const { return document_; }
    std::int32_t GetStrandStamp() const { return strandStamp_; }

protected:
    // Holds another item (the restore task's fragment) in place of the one held before.
    void HoldItem(CPersistentAlignment* item) { item_ = HXCounted<CPersistentAlignment>::Share(item); }

private:
    HXCounted<CPersistentAlignment> item_;
    CAlignmentDocument* document_ = nullptr;
    std::int32_t strandStamp_ = 0;
};
