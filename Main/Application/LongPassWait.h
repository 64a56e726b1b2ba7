// LongPassWait: held by a long pass of the main thread (a batch of files imported, a variance
// table's comparison of a contig of thousands of reads), it keeps the program answering the person
// and the scripts while the pass runs: a few times a second, between two files, two records of one
// file or two batches of a comparison's columns, the scripts' questions are answered, the windows
// paint, and Escape or Command-period stops the pass. Without it an import of thousands of files
// would keep the main thread until its end, and so would a variance table of a large contig.
//
// One pass at a time on the main thread; a pass inside another (a project file among the files of
// an open request) shares the outer one's look and its cancel.
#pragma once

class LongPassWait {
public:
    LongPassWait();
    ~LongPassWait();
    LongPassWait(const LongPassWait&) = delete;
    LongPassWait& operator=(const LongPassWait&) = delete;

    // Looks, when a twentieth of a second has passed since the last look: answers the waiting
    // questions, lets the windows paint and takes a queued Escape or Command-period. True once the
    // person has cancelled, and from then on for the rest of the pass.
    bool Cancelled();
    // The same look, between two steps of a pass (a batch's storing), from code that has no wait
    // at hand; false outside a pass, where nothing is looked at.
    static bool Look();
};
