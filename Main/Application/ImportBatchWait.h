// While a batch of files is imported, or a comparison pass runs on the main thread (a variance
// table built for a contig of thousands of reads), the program keeps answering the person and the
// scripts: a few times a second, between two files, two records of one file or two batches of a
// comparison's columns, the scripts' questions are answered, the windows paint, and Escape or
// Command-period stops the pass. Without it an import of thousands of files kept the main thread
// until its end, and so did a variance table of a large contig (issue 73).
//
// One batch at a time on the main thread; a batch inside another (a project file among the files
// of an open request) shares the outer one's look and its cancel.
#pragma once

class ImportBatchWait {
public:
    ImportBatchWait();
    ~ImportBatchWait();
    ImportBatchWait(const ImportBatchWait&) = delete;
    ImportBatchWait& operator=(const ImportBatchWait&) = delete;

    // Looks, when a twentieth of a second has passed since the last look: answers the waiting
    // questions, lets the windows paint and takes a queued Escape or Command-period. True once the
    // person has cancelled, and from then on for the rest of the batch.
    bool Cancelled();
    // The same look, between two steps of a batch's storing, from code that has no batch object
    // at hand; false outside a batch, where nothing is looked at.
    static bool Look();
};
