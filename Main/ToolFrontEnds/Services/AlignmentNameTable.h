// What both alignment roads share: the name table that gives every item sent to ClustalW or MUSCLE
// a short name ("S0", "S1", ... in list order) and finds the item again by it, the FASTA record
// written for an item (one line of bases, gaps as "-", carriage returns as line ends), and the
// application of an aligned FASTA text to the items that were sent (their strand, their gaps and
// the order of the output).
//
// Output records whose name the table does not hold are skipped: the tool names only what was
// sent, and anything else in the text must not touch the project.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class AlignmentNameTable {
public:
    void Add(CPersistentAlignment* item);
    // Empty for an item not in the table.
    std::string NameOf(const CPersistentAlignment* item) const;
    // Null for a name not in the table.
    CPersistentAlignment* ItemNamed(const std::string& name) const;
    std::size_t size() const { return fByName.size(); }

    // The place of an item's record in the tool's output, from 1; 0 for an item the output did
    // not name. Kept here rather than in the item's record: the project numbers its children in
    // the record's sort order whenever it re-sorts a list, and an item edited by the output
    // (turned to the other strand, say) is re-sorted before the contig is made.
    void SetOutputNumber(const CPersistentAlignment* item, std::int32_t number);
    std::int32_t OutputNumber(const CPersistentAlignment* item) const;
    // The items in the order of the output; those it did not name follow, in their given order.
    std::vector<CPersistentAlignment*> InOutputOrder(const std::vector<CPersistentAlignment*>& items) const;

private:
    std::map<const CPersistentAlignment*, std::string> fByItem;
    std::map<std::string, CPersistentAlignment*> fByName;
    std::map<const CPersistentAlignment*, std::int32_t> fOutputNumbers;
};

AlignmentNameTable MakeNameTable(const std::vector<CPersistentAlignment*>& items);
void WriteAlignmentFastaRecord(const CPersistentAlignment& item, const AlignmentNameTable& table, std::ostream& out);

// The first letter index (letters only, gaps skipped) at which the item reads differently on its
// two strands, with the forward letter there; -1 when it reads the same on both.
struct StrandProbe {
    std::int32_t position = -1;
    char expected = 0;
};
StrandProbe FindStrandProbe(const CPersistentAlignment& item);

// Applies an aligned FASTA text in its constructor: each named item gets its output number (from
// 1, in the record order of the text, kept in the name table), is reverse-complemented
// when its probe letter disagrees with the output, and receives the gap runs of its record (gap
// characters it already holds at a run's start count toward the run; runs past its end are not
// inserted).
class AlignedFastaContig {
public:
    AlignedFastaContig(const char* begin, const char* end, AlignmentNameTable& table);

private:
    struct GapRun {
        std::int32_t start = 0;
        std::int32_t end = 0;
    };
    void BeginRecord(const std::string& name);
    void Letters(const char* begin, const char* end);
    void Gaps(std::int32_t count);
    void EndRecord();
    void InsertGapRun(const GapRun& run);

    AlignmentNameTable& fTable;
    CPersistentAlignment* fItem = nullptr;
    std::vector<GapRun> fGapRuns;
    StrandProbe fProbe;
    std::int32_t fLettersSeen = 0;
    bool fMismatch = false;
    std::int32_t fPosition = 0;
    std::int32_t fOutputCounter = 1;
};

