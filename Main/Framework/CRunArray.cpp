// Runs of equal values: inserting, setting and deleting items keeps equal neighbours merged.
#include "Main/Framework/CRunArray.h"

#include <algorithm>

// Runs count from 1 here. A number outside 1..count_ yields {0, 0}, so a caller that needs to tell
// this from a stored value of 0 must check count_ itself.
RunRecord CRunArray::GetRun(long run) const
{
    RunRecord record{0, 0};
    if (run >= 1 && run <= count_)
        const_cast<CRunArray*>(this)->CopyOutOfSlot(&record, run);
    return record;
}

void CRunArray::putRun(long run, const RunRecord& record) { CopyIntoSlot(&record, run); }

void CRunArray::notifyTotal()
{
    // Observers get the address of this local copy, which is gone once the call returns.
    SInt32 total = SInt32(total_);
    NotifyObservers(kRunCountChanged, &total);
}

// The run number comes back counted from 0 while GetRun and putRun count from 1, hence the run + 1
// in the callers. With runs 3×10 and 2×20, index 4 gives run 1 and first item 4.
void CRunArray::FindRun(long index, long* run, long* firstItem)
{
    *run = -1;
    *firstItem = -1;
    if (index < 1 || index > total_)
        return;
    long sum = 0;
    for (long r = 1; r <= count_; ++r) {
        RunRecord record = GetRun(r);
        sum += record.count;
        if (sum >= index) {
            *run = r - 1;
            *firstItem = sum - record.count + 1;
            return;
        }
    }
}

long CRunArray::GetItem(long index)
{
    long run, first;
    FindRun(index, &run, &first);
    return run < 0 ? 0 : GetRun(run + 1).value;
}

// Neither merges equal neighbours nor changes total_; both are left to the caller.
void CRunArray::InsertRun(long run, long count, long value)
{
    RunRecord record{std::int32_t(count), std::int32_t(value)};
    InsertAt(&record, run);
}

// total_ stays as it is, so the caller must account for the items that went.
void CRunArray::DeleteRun(long run)
{
    if (run < 1 || run > count_)
        return;
    RemoveAt(run);
    // Equal neighbours meet: the earlier one takes the later one's items.
    if (run >= 2 && run <= count_) {
        // After the removal, slot run holds what used to follow the deleted run.
        RunRecord before = GetRun(run - 1), now = GetRun(run);
        if (before.value == now.value) {
            before.count += now.count;
            putRun(run - 1, before);
            RemoveAt(run);
        }
    }
}

// An index outside 1..total_ appends. Inside, the run holding the index grows by one item and
// SetItem then gives that item its value, splitting or merging as needed. Inserting two 20s at
// index 2 of 3×10 goes through 4×10 and 1×10, 1×20, 2×10 to 1×10, 2×20, 2×10.
void CRunArray::InsertItems(long index, long value, long count)
{
    long run, first;
    FindRun(index, &run, &first);
    long inserted;
    if (run < 0) {
        RunRecord last = GetRun(count_);
        // The count_ test matters for an empty array, whose {0, 0} would otherwise match a value
        // of 0.
        if (count_ > 0 && last.value == value) {
            ++last.count;
            putRun(count_, last);
        } else {
            InsertRun(count_ + 1, 1, value);
        }
        // Raised before the FindRun below, which refuses indexes above total_.
        ++total_;
        inserted = total_;
    } else {
        RunRecord record = GetRun(run + 1);
        ++record.count;
        putRun(run + 1, record);
        ++total_;
        inserted = index;
        SetItem(index, value);
    }
    if (count >= 2) {
        long holder, holderFirst;
        // Looked up afresh, because SetItem may have moved the item into another run. The
        // remaining count - 1 items then just lengthen that run.
        FindRun(inserted, &holder, &holderFirst);
        if (holder >= 0) {
            RunRecord record = GetRun(holder + 1);
            record.count += std::int32_t(count - 1);
            putRun(holder + 1, record);
            total_ += count - 1;
        }
    }
    notifyTotal();
}

void CRunArray::SetItem(long index, long value)
{
    long run, first;
    FindRun(index, &run, &first);
    if (run < 0)
        return;  // outside the items: refused rather than addressing run -1
    long r = run + 1;
    RunRecord record = GetRun(r);
    if (record.value != value) {
        long last = first + record.count - 1;
        if (index == first && r > 1 && GetRun(r - 1).value == value) {
            RunRecord previous = GetRun(r - 1);
            ++previous.count;
            --record.count;
            putRun(r - 1, previous);
            putRun(r, record);
            // An emptied run goes through DeleteRun so that its neighbours merge: setting item 3
            // of 2×10, 1×20, 3×10 to 10 leaves 6×10.
            if (record.count == 0)
                DeleteRun(r);
        } else if (index == last && r < count_ && GetRun(r + 1).value == value) {
            RunRecord next = GetRun(r + 1);
            ++next.count;
            --record.count;
            putRun(r + 1, next);
            putRun(r, record);
            if (record.count == 0)
                DeleteRun(r);
        } else if (record.count == 1) {
            // Neither neighbour has the new value at this point, so changing it in place leaves no
            // equal runs side by side.
            record.value = std::int32_t(value);
            putRun(r, record);
        } else {
            long before = index - first, after = last - index;
            // RemoveAt, not DeleteRun, which could merge the runs on either side and make r the
            // wrong place to insert. Setting item 2 of 5×10 to 20 gives 1×10, 1×20, 3×10.
            RemoveAt(r);
            long at = r;
            if (before > 0)
                InsertRun(at++, before, record.value);
            InsertRun(at++, 1, value);
            if (after > 0)
                InsertRun(at, after, record.value);
        }
    }
    // Sent even when the item already had this value.
    SInt32 changed = SInt32(index);
    NotifyObservers(kRunValueChanged, &changed);
}

void CRunArray::DeleteItem(long index)
{
    long run, first;
    FindRun(index, &run, &first);
    if (run < 0)
        return;
    RunRecord record = GetRun(run + 1);
    if (record.count > 1) {
        --record.count;
        putRun(run + 1, record);
    } else {
        DeleteRun(run + 1);
    }
    --total_;
    notifyTotal();
}

void CRunArray::DeleteAll()
{
    RemoveAll();
    total_ = 0;
    notifyTotal();
}

long CRunArray::SumRange(long first, long last)
{
    last = std::min(last, total_);
    first = std::max(first, 1L);
    if (first > last)
        return 0;
    long sum = 0, runStart = 1;
    for (long r = 1; r <= count_; ++r) {
        RunRecord record = GetRun(r);
        long runEnd = runStart + record.count - 1;
        // The part of this run inside the range; from > to means they don't overlap. For 3×10,
        // 2×20 and items 2 to 4 the sum is 2·10 + 1·20 = 40.
        long from = std::max(first, runStart), to = std::min(last, runEnd);
        if (from <= to)
            sum += (to - from + 1) * long(record.value);
        runStart = runEnd + 1;
    }
    return sum;
}

// Finds the item at which the running sum reaches s, or -1 when the whole array stays below it.
long CRunArray::FindIndexOfSum(long s)
{
    if (count_ == 0)
        return -1;
    long sum = 0, item = 1;
    for (long r = 1; r <= count_; ++r) {
        RunRecord record = GetRun(r);
        sum += long(record.count) * record.value;
        item += record.count;
        if (sum >= s) {
            // Keeps the division below from dividing by zero.
            if (record.value == 0 || record.count == 0)
                return 1;
            // item is now one past this run, and the division counts the whole items that can be
            // dropped from its end with the sum still at least s. For 3×10, 2×20 and s = 45: 6 -
            // (70 - 45) / 20 - 1 = 4.
            return item - (sum - s) / record.value - 1;
        }
    }
    return -1;
}
