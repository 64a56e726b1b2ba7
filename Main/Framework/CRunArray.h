// A run-length array of 32-bit values (runs of equal values) with sums over ranges: tables keep
// row heights and column widths in one, printing its page sizes. Items count from 1; no run has
// a count below 1 after any operation.
//
// Notices: 'RUN0' after the number of items changed (info: the new total), 'RUN1' after one
// item's value was set (info: the item's index). Indexes outside 1..total are refused by
// GetItem (answers 0), SetItem and DeleteItem (do nothing), never used to address a run.
#pragma once

#include "Main/Framework/CArray.h"

#include <cstdint>

constexpr long kRunCountChanged = FourCharReason("RUN0");
constexpr long kRunValueChanged = FourCharReason("RUN1");

struct RunRecord {
    std::int32_t count;
    std::int32_t value;
};

class CRunArray : public CArray {
public:
    explicit CRunArray(short growthBlock) : CArray(long(sizeof(RunRecord)), growthBlock) {}

    virtual long GetNumItems() const { return total_; }
    virtual void InsertItems(long index, long value, long count);
    virtual void SetItem(long index, long value);
    virtual long GetItem(long index);
    virtual void DeleteItem(long index);
    virtual void DeleteAll();
    virtual long SumRange(long first, long last);
    virtual long FindIndexOfSum(long sum);
    // The run holding an item (counted from 0) and that run's first item; (-1, -1) outside.
    virtual void FindRun(long index, long* run, long* firstItem);
    virtual void InsertRun(long run, long count, long value);
    virtual void DeleteRun(long run);

    long GetRunCount() const { return count_; }
    RunRecord GetRun(long run) const;  // run counted from 1

private:
    void putRun(long run, const RunRecord& record);
    void notifyTotal();
    long total_ = 0;
};
