#include "Main/Assembly/AssemblyEngine.h"

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CAssemblyStatistic.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/CleanDataComparison.h"
#include "Main/Assembly/ComparedPairs.h"
#include "Main/Assembly/LargeGapComparison.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/Assembly/PassWordIndex.h"
#include "Main/Assembly/SharedWordPairs.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Platform/HeapMemory.h"
#include "Platform/SystemControl.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace {
const CAmbiguityMgr& Complements()
{
    return *CAmbiguityMgr::Instance();
}

std::vector<std::uint8_t> ReverseComplement(const std::vector<std::uint8_t>& bases)
{
    std::vector<std::uint8_t> out(bases.rbegin(), bases.rend());
    if (!out.empty())
        Complements().ComplementCodes(out.data(), std::int32_t(out.size()));
    return out;
}

// The item a comparison reads in reference mode: the reference it is or holds, with its distance
// from the contig's start and end.
struct ComparedSide {
    CPersistentAlignment* item = nullptr;
    bool holdsReference = false;
    std::int32_t fromStart = 0;
    std::int32_t toEnd = 0;
};

ComparedSide SideOf(CPersistentAlignment& item, bool referenceMode)
{
    ComparedSide side{&item};
    if (!referenceMode)
        return side;
    if (item.IsContig()) {
        if (CPersistentAlignment* reference = item.GetReferenceItem()) {
            side.item = reference;
            side.holdsReference = true;
            side.fromStart = reference->GetData()->GetOffset();
            side.toEnd = item.GetData()->GetLength(false) - side.fromStart - reference->GetData()->GetLength(false);
        }
    } else if (item.GetData()->IsReferenceSequence()) {
        side.holdsReference = true;
    }
    return side;
}

// Where every item of the joins' lists sits, so that a joined item leaves them without a search
// of each list: those searches grew with the joins times the items (a 28,000-read assembly paid
// sixteen times what a 7,000-read one did). A leaving item's entries are emptied at once, so its
// holds go when an erase let them go; the emptied entries leave the lists, whose order is
// otherwise kept, when this object goes. Appended items go at the ends, as push_back put them.
class ListPlaces {
public:
    ListPlaces(std::initializer_list<ItemList*> lists) : fLists(lists), fEmptied(fLists.size())
    {
        for (std::size_t l = 0; l < fLists.size(); ++l)
            for (std::size_t k = 0; k < fLists[l]->size(); ++k)
                if (CPersistentAlignment* item = (*fLists[l])[k].Get())
                    fPlaces[item].push_back({l, k});
    }
    ListPlaces(const ListPlaces&) = delete;
    ListPlaces& operator=(const ListPlaces&) = delete;
    ~ListPlaces()
    {
        for (std::size_t l = 0; l < fLists.size(); ++l) {
            std::vector<std::size_t>& emptied = fEmptied[l];
            if (emptied.empty())
                continue;
            std::sort(emptied.begin(), emptied.end());
            ItemList& list = *fLists[l];
            std::size_t kept = emptied.front();
            std::size_t next = 0;
            for (std::size_t k = kept; k < list.size(); ++k) {
                if (next < emptied.size() && emptied[next] == k) {
                    ++next;
                    continue;
                }
                list[kept++] = std::move(list[k]);
            }
            list.resize(kept);
        }
    }

    void Append(std::size_t l, const HXCounted<CPersistentAlignment>& item)
    {
        fPlaces[item.Get()].push_back({l, fLists[l]->size()});
        fLists[l]->push_back(item);
    }
    // Empties every entry of the item; the count of those in the first `firstLists` lists.
    std::size_t Remove(CPersistentAlignment* item, std::size_t firstLists)
    {
        const auto found = fPlaces.find(item);
        if (found == fPlaces.end())
            return 0;
        std::size_t counted = 0;
        for (const auto& [l, k] : found->second) {
            (*fLists[l])[k] = {};
            fEmptied[l].push_back(k);
            counted += l < firstLists ? 1 : 0;
        }
        fPlaces.erase(found);
        return counted;
    }

private:
    struct Place {
        std::size_t list;
        std::size_t index;
    };
    std::vector<ItemList*> fLists;
    std::unordered_map<CPersistentAlignment*, std::vector<Place>> fPlaces;
    std::vector<std::vector<std::size_t>> fEmptied; // by list
};

// Appends the items of `from` that `to` does not hold yet.
void AppendMissing(ItemList& to, ItemList& from)
{
    for (auto& item : from)
        if (std::none_of(to.begin(), to.end(), [&](const auto& held) { return held.Get() == item.Get(); }))
            to.push_back(item);
    from.clear();
}

void SortByName(ItemList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return CollateNames(a->GetName(), b->GetName()) < 0;
    });
}

void RecomputeLengths(ItemList& list, bool referencesOnly)
{
    for (auto& item : list)
        if (item->IsContig() && (!referencesOnly || IsOrHoldsReference(*item)))
            (void)item->GetChildExtent();
}

void FinishAssembly(ItemList& result, ItemList* others)
{
    RecomputeLengths(result, false);
    if (SharedRunFlags().referencesAsReads) {
        SharedRunFlags().referencesAsReads = 0;
        if (others)
            RecomputeLengths(*others, true);
    }
}

// The references-as-reads flag is cleared on every way out of a plain-mode run.
struct ReferencesAsReadsFlag {
    explicit ReferencesAsReadsFlag(bool set)
    {
        if (set)
            SharedRunFlags().referencesAsReads = 1;
    }
    ~ReferencesAsReadsFlag() { SharedRunFlags().referencesAsReads = 0; }
};
} // namespace

bool IsOrHoldsReference(CPersistentAlignment& item)
{
    if (item.GetData()->IsReferenceSequence())
        return true;
    return item.IsContig() && item.GetReferenceItem() != nullptr;
}

// ---- one comparison ----

AssemblyCompare::AssemblyCompare()
    : fAlgorithm(GetProjectAssemblyAlgorithm()), fReferenceMode(GetProjectAssembleToReference())
{}

AssemblyCompare::~AssemblyCompare() = default;

const std::vector<std::uint8_t>& AssemblyCompare::GetComplementOfSecond(CPersistentAlignment& second,
                                                                        const std::vector<std::uint8_t>& bases)
{
    if (fComplemented != &second || fReferenceMode) {
        fComplementedHold = HXCounted<CPersistentAlignment>::Share(&second);
        fComplemented = &second;
        fComplement = ReverseComplement(bases);
    }
    return fComplement;
}

namespace {
// What the orientations of one pair found, before it becomes a record: computed the same way on
// the assembly's thread and on a comparing worker (which must not touch the items' counts).
struct PairFinding {
    bool found = false;
    std::int32_t offset = 0;
    std::int32_t score = 0;
    std::uint8_t flags = 0;
    std::shared_ptr<OverlapList> regions;
};

// The bases of the two sides, read beforehand.
struct PairBases {
    const std::vector<std::uint8_t>* first = nullptr;
    const std::vector<std::uint8_t>* firstComplement = nullptr; // Clean Data only
    bool firstComplemented = false;
    const std::vector<std::uint8_t>* second = nullptr;
    const std::vector<std::uint8_t>* secondComplement = nullptr;
    // CountNotPlainBases of the second's two strands, when counted for the pass (else negative).
    std::int32_t secondNotPlain[2] = {-1, -1};
};

// Returns false for an algorithm number that compares nothing. `counted`, for Dirty Data, holds the
// pair's shared words on the second item's two strands, counted beforehand (PassWordIndex).
bool FindPairOverlap(std::int16_t algorithm, bool referenceMode, const ComparedSide& f, const ComparedSide& t,
                     const PairBases& bases, CAssemblyStatistic* statistic, PairFinding& finding,
                     const std::vector<std::int32_t>* const* counted = nullptr)
{
    std::int32_t best = 0;
    for (std::int32_t s = 0; s <= 1; ++s) {
        const std::vector<std::uint8_t>& s2 = s == 0 ? *bases.second : *bases.secondComplement;
        for (std::int32_t fo = 0; fo <= (algorithm == 1 ? 1 : 0); ++fo) {
            const std::vector<std::uint8_t>& s1 = fo == 0 ? *bases.first : *bases.firstComplement;
            PairOverlap result;
            bool beat = false;
            std::shared_ptr<OverlapList> regions;
            switch (algorithm) {
            case 0:
                beat = counted ? CompareDirtyDataOnCounts(*counted[s], s1.data(), std::int32_t(s1.size()), s2.data(),
                                                          std::int32_t(s2.size()), best, result, bases.secondNotPlain[s])
                               : CompareDirtyData(s1.data(), std::int32_t(s1.size()), f.item, bases.firstComplemented,
                                                  s2.data(), std::int32_t(s2.size()), best, result);
                break;
            case 2:
                // Each orientation gets a list of its own; the record keeps the winner's.
                regions = std::make_shared<OverlapList>(16);
                beat = CompareLargeGap(s1.data(), std::int32_t(s1.size()), f.item, bases.firstComplemented, s2.data(),
                                       std::int32_t(s2.size()), best, result, *regions);
                break;
            case 1:
                beat = CompareCleanData(s1.data(), std::int32_t(s1.size()), s2.data(), std::int32_t(s2.size()), best, result);
                break;
            default:
                return false;
            }
            if (!beat)
                continue;
            const std::int32_t dF = f.holdsReference ? (fo == 1 ? f.toEnd : f.fromStart) : 0;
            const std::int32_t dT = t.holdsReference ? (s == 1 ? t.toEnd : t.fromStart) : 0;
            finding.offset = (result.offset1 - dF) + dT - result.offset2;
            finding.score = best;
            finding.flags = std::uint8_t(fo | (s << 1));
            // Regions count in the compared item's bases; with a reference that may be a child of the
            // first item, so Assemble to Reference (which the project window refuses with Large Gap
            // anyway) places pairs by the offset alone.
            finding.regions = referenceMode ? nullptr : regions;
            finding.found = true;
        }
        if (statistic) {
            statistic->CountComparison();
            statistic->Notify();
        }
    }
    return true;
}

OverlapRecord RecordOf(const PairFinding& finding, CPersistentAlignment& second)
{
    OverlapRecord record;
    record.partner = HXCounted<CPersistentAlignment>::Share(&second);
    record.offset = finding.offset;
    record.score = finding.score;
    record.flags = finding.flags;
    record.regions = finding.regions;
    return record;
}
} // namespace

bool AssemblyCompare::CompareOrientations(CPersistentAlignment& first, CPersistentAlignment& second, CAssemblyStatistic* statistic)
{
    fRecord = OverlapRecord{};
    const ComparedSide f = SideOf(first, fReferenceMode);
    const ComparedSide t = SideOf(second, fReferenceMode);
    const std::vector<std::uint8_t> firstBases = f.item->GetData()->GetKeptBases();
    const std::vector<std::uint8_t> secondBases = t.item->GetData()->GetKeptBases();
    std::vector<std::uint8_t> firstComplement;
    if (fAlgorithm == 1)
        firstComplement = ReverseComplement(firstBases);
    PairBases bases{&firstBases, &firstComplement, f.item->GetData()->IsComplemented(), &secondBases,
                    &GetComplementOfSecond(*t.item, secondBases)};
    PairFinding finding;
    if (!FindPairOverlap(fAlgorithm, fReferenceMode, f, t, bases, statistic, finding) || !finding.found)
        return false;
    fRecord = RecordOf(finding, second);
    return true;
}

// ---- passes ----

namespace {
// The processors the program may run on, not all the machine's: started on two of them (taskset,
// a container's share), a pass on one thread a processor of the machine had each of its two
// processors switch between many threads.
unsigned ProcessorsOfProcess()
{
    std::int32_t count = 0;
    std::size_t size = sizeof count;
    if (sysctlbyname("hw.ncpu", &count, &size, nullptr, 0) == 0 && count > 0)
        return unsigned(count);
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned& ThreadSetting()
{
    static unsigned threads = ProcessorsOfProcess();
    return threads;
}

// The word length the pass's pairs are filtered by (SharedWordPairs.h), or 0 when every pair is
// compared: the filter is off, or the minimum overlap and match let an accepted overlap hold no
// run of equal bases long enough to tell related items from unrelated ones.
std::int32_t SharedWordFilterLength(const std::vector<const std::vector<std::uint8_t>*>& sequences)
{
    if (!GetSharedWordFilter())
        return 0;
    std::size_t longest = 0;
    for (const auto* sequence : sequences)
        longest = std::max(longest, sequence->size());
    const std::int32_t length = GuaranteedWordLength(GetProjectMinOverlap(), GetProjectMinMatchPercentage(),
                                                     std::int32_t(std::min<std::size_t>(longest, INT32_MAX)));
    return length >= kShortestUsefulWord ? length : 0;
}

// The counters a worker's histograms of one task hold: two of L1 + L2 - 1 for each partner. Past
// kMostTaskCounters (long contigs against each other) the task's pairs count their words one by
// one, a histogram at a time, as before the pass had its word index.
constexpr std::size_t kMostTaskCounters = std::size_t(1) << 23;
std::size_t CountersOfTask(const PassWordIndex& index, std::size_t length1, const std::vector<std::uint32_t>& partners,
                           std::size_t begin, std::size_t end)
{
    std::size_t counters = 0;
    for (std::size_t n = begin; n < end; ++n)
        counters += 2 * (length1 + std::size_t(index.Length(partners[n])));
    return counters;
}

// A walk of the first item's words costs about what four pairs cost counted one by one; with fewer
// partners in the block (the shared-word filter leaves few), the pairs are counted one by one.
bool WorthCountingTogether(std::size_t partnersInBlock)
{
    return 8 * partnersInBlock >= PassWordIndex::kBlockItems;
}

// One item's side of Dirty Data comparisons, read on the assembly's thread before the workers
// start: the items' data are not read from two threads at once.
struct PreparedItem {
    ComparedSide side;
    std::vector<std::uint8_t> bases;
    std::vector<std::uint8_t> complement;
    bool complemented = false;
    // Counted once for the pass: the band weighs them for every pair the item is second in.
    std::int32_t notPlain[2] = {-1, -1};
};

// The processors the program may run on, by number.
std::vector<int> ProcessorsAllowed()
{
    std::vector<int> processors;
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                processors.push_back(cpu);
    return processors;
}

// Woken together, the workers were often put two on one processor by the system, where they took
// turns while another processor stayed idle (on two processors about a third of the comparing
// time). Each worker keeps a processor of its own; a worker that cannot be
// kept there runs wherever the system puts it, as before.
void KeepOnProcessor(std::thread& thread, int processor)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    (void)::pthread_setaffinity_np(thread.native_handle(), sizeof one, &one);
}

// The comparing threads of a pass, started once and handed one batch of rows after another: the
// workers take the rows from a shared counter, so they are woken once a batch, not once an item,
// and the assembly's thread stays free meanwhile to answer the person and the scripts.
class PairWorkers {
public:
    explicit PairWorkers(unsigned count)
    {
        // Bound only when there is one worker for every processor the program may use: then each
        // processor gets a worker whichever way they are placed, and binding only keeps two from
        // sharing one. With processors to spare the system stays free to move a worker away from
        // whatever else the person runs.
        const std::vector<int> processors = count > 1 ? ProcessorsAllowed() : std::vector<int>();
        const bool bound = count == processors.size();
        for (unsigned w = 0; w < count; ++w) {
            threads_.emplace_back([this] { Serve(); });
            if (bound)
                KeepOnProcessor(threads_.back(), processors[w]);
        }
    }
    ~PairWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    PairWorkers(const PairWorkers&) = delete;
    PairWorkers& operator=(const PairWorkers&) = delete;

    // Every thread runs the work once (the work takes its rows from a shared counter); returns when
    // all have finished it. Meanwhile `between` runs on the calling thread every kYieldInterval at
    // the latest, so that events are answered while the batch runs.
    void RunOnAll(const std::function<void()>& work, const std::function<void()>& between)
    {
        RunBeside(work, [] {}, between);
    }

    // Every thread runs the work once while the calling thread runs `own`, and returns when all
    // have finished, `between` running on the calling thread every kYieldInterval at the latest
    // once `own` has returned. The work must end of itself when `own` ends, also by an exception,
    // which is thrown again once the workers have finished.
    void RunBeside(const std::function<void()>& work, const std::function<void()>& own, const std::function<void()>& between)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = &work;
            busy_ = threads_.size();
            ++round_;
        }
        wake_.notify_all();
        std::exception_ptr failure;
        try {
            own();
        } catch (...) {
            failure = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_.wait_for(lock, kYieldInterval, [this] { return busy_ == 0; })) {
            lock.unlock();
            between();
            lock.lock();
        }
        work_ = nullptr;
        if (failure)
            std::rethrow_exception(failure);
    }

    unsigned Count() const { return unsigned(threads_.size()); }

    static constexpr std::chrono::milliseconds kYieldInterval{50};
    static constexpr int kWorkerNiceness = 3;

private:
    void Serve()
    {
        // The workers give way to the assembly's own thread, which wakes every kYieldInterval to
        // answer the person and the scripts: with as many workers as processors it would otherwise
        // wait its turn behind them.
        errno = 0;
        const int priority = ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
        if (errno == 0)
            (void)::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), std::min(priority + kWorkerNiceness, 19));
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_)
                return;
            seen = round_;
            const std::function<void()>* work = work_;
            lock.unlock();
            (*work)();
            lock.lock();
            if (--busy_ == 0)
                done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void()>* work_ = nullptr;
    std::size_t busy_ = 0;
    std::uint64_t round_ = 0;
    bool stopping_ = false;
};

// The items of one Dirty Data pass without references, read once on the assembly's thread: the
// group's items first, then the others, in the order the pairs are compared. The items' data are
// never read from two threads at once; the workers read these copies.
class DirtyPass {
public:
    DirtyPass(ItemList& group, ItemList& others) : compared_(group.size() + others.size()), groupSize_(group.size())
    {
        for (ItemList* list : {&group, &others})
            for (auto& item : *list)
                items_.push_back(item);
        prepared_.resize(items_.size());
        for (std::size_t k = 0; k < items_.size(); ++k) {
            CPersistentAlignment& item = *items_[k];
            indexOf_.emplace(&item, k);
            PreparedItem& p = prepared_[k];
            p.side = SideOf(item, false);
            p.bases = item.GetData()->GetKeptBases();
            p.complement = ReverseComplement(p.bases);
            p.complemented = item.GetData()->IsComplemented();
            p.notPlain[0] = CountNotPlainBases(p.bases.data(), std::int32_t(p.bases.size()));
            p.notPlain[1] = CountNotPlainBases(p.complement.data(), std::int32_t(p.complement.size()));
        }
    }

    std::size_t Count() const { return items_.size(); }
    std::size_t GroupSize() const { return groupSize_; }
    CPersistentAlignment& Item(std::size_t k) const { return *items_[k]; }
    const PreparedItem& Prepared(std::size_t k) const { return prepared_[k]; }
    // The pass's number of an item, or Count() for one that is not the pass's (a contig it built).
    std::size_t IndexOf(CPersistentAlignment* item) const
    {
        const auto found = indexOf_.find(item);
        return found == indexOf_.end() ? items_.size() : found->second;
    }
    // Whether an earlier stage of the pass compared the pair (found or not): a later stage does
    // not compare it again, and takes what it found from FoundOf.
    bool Compared(std::size_t first, std::size_t second) const { return compared_.Contains(first, second); }
    void Remember(std::size_t first, std::size_t second, const PairFinding& finding)
    {
        compared_.Add(first, second);
        if (finding.found)
            foundOf_[first].emplace_back(std::uint32_t(second), finding);
    }
    // The overlaps found so far with `first` as first item (the second items of each stage ascending).
    const std::vector<std::pair<std::uint32_t, PairFinding>>* FoundOf(std::size_t first) const
    {
        const auto found = foundOf_.find(first);
        return found == foundOf_.end() ? nullptr : &found->second;
    }
    std::size_t Longest() const
    {
        std::size_t longest = 0;
        for (const PreparedItem& p : prepared_)
            longest = std::max(longest, p.bases.size());
        return longest;
    }

private:
    ItemList items_;
    std::vector<PreparedItem> prepared_;
    std::unordered_map<CPersistentAlignment*, std::size_t> indexOf_;
    ComparedPairs compared_;
    std::unordered_map<std::size_t, std::vector<std::pair<std::uint32_t, PairFinding>>> foundOf_;
    std::size_t groupSize_ = 0;
};

// Compares the pairs of `members` (pass numbers, ascending; the first `listed` are group items, the
// only ones compared as first items): with `wordLength` those sharing a word of that length
// (SharedWordPairs), else every pair. Stores, item after item in the order of the single-threaded
// loop, the overlaps that score at least `floor`. With `countPairs`, counts every pair of the pass
// as compared (the progress and the report count them so whatever the pairs the words let pass).
bool CompareMembers(DirtyPass& pass, const std::vector<std::uint32_t>& members, std::size_t listed,
                    std::int32_t wordLength, std::int32_t floor, bool countPairs, bool remember, StoredOverlaps& overlaps,
                    std::uint32_t& comparisonCount, CAssemblyStatistic& statistic, bool* cancelled, PairWorkers& workers)
{
    const std::size_t total = members.size();
    const auto preparedOf = [&](std::size_t x) -> const PreparedItem& { return pass.Prepared(members[x]); };
    std::unique_ptr<SharedWordPairs> candidates;
    // Under the shared-word filter an item's partners are few and spread over the blocks, and
    // counted one by one they cost less than the index would.
    std::unique_ptr<PassWordIndex> passWords;
    // A staged join takes only the overlaps at its floor or more now: a pair whose words rule such an
    // overlap out waits for a later stage, which compares it only if both items are still unjoined
    // then (most repeats' pairs, whose reads join elsewhere first). The keys of every member's words
    // are listed by the workers before the pairs, and the pairs' listing reads them.
    std::unique_ptr<ScoreRuleOut> ruleOut;
    std::vector<ItemWordKeys> memberWords;
    if (wordLength > 0 && floor > 0) {
        std::size_t longest = 0;
        for (std::size_t x = 0; x < total; ++x)
            longest = std::max(longest, preparedOf(x).bases.size());
        ruleOut = std::make_unique<ScoreRuleOut>(wordLength, floor, GetProjectMinOverlap(),
                                                 std::int32_t(std::min<std::size_t>(longest, INT32_MAX)));
        if (ruleOut->IsUsable())
            memberWords.resize(total);
        else
            ruleOut.reset();
    }
    // Either is built from the prepared copies beside the assembly's thread, which meanwhile
    // answers the person and the scripts (a second or more at tens of thousands of reads).
    const auto buildLists = [&] {
        std::exception_ptr failure;
        std::atomic<bool> built{false};
        std::thread builder([&] {
            try {
                std::vector<const std::vector<std::uint8_t>*> sequences;
                std::vector<const std::vector<std::uint8_t>*> complements;
                for (std::size_t x = 0; x < total; ++x) {
                    sequences.push_back(&preparedOf(x).bases);
                    complements.push_back(&preparedOf(x).complement);
                }
                if (wordLength > 0) {
                    // A staged join's rule-out looks its pairs' shared words up by their keys, and
                    // the pairs it is sure of from their count and places are not listed. The
                    // workers wait meanwhile: the lists are made on as many threads.
                    candidates = std::make_unique<SharedWordPairs>(sequences, listed, wordLength, floor > 0,
                                                                   GetAssemblyThreads(),
                                                                   ruleOut ? &memberWords : nullptr, ruleOut.get());
                } else {
                    PhaseTimer timer(&AssemblyPhaseTimes::index);
                    passWords = std::make_unique<PassWordIndex>(sequences, complements);
                    if (!passWords->IsUsable())
                        passWords.reset();
                }
            } catch (...) {
                failure = std::current_exception();
            }
            built = true;
        });
        while (!built) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            SpinAssemblyCursor();
        }
        builder.join();
        if (failure)
            std::rethrow_exception(failure);
    };
    // The pairs of the pass, in the order the pass's own loop counts them: every pair with a group item first.
    const std::size_t passTotal = pass.Count();
    const auto pairsOfFirst = [&](std::size_t x) { return std::uint64_t(passTotal - members[x] - 1); };

    const std::size_t rows = std::min(listed, total);
    struct RowResult {
        std::vector<std::pair<std::uint32_t, PairFinding>> found; // partner (member number), finding
        std::size_t failedAt = SIZE_MAX;                           // member number of the failing partner
        std::exception_ptr failure;
    };
    std::vector<RowResult> results(rows);
    std::atomic<std::size_t> nextRow{0};
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> firstFailedRow{rows};
    std::atomic<std::uint64_t> pairsDone{0};
    const std::function<void()> work = [&] {
        ScopedComparingWorker worker;
        // The worker's word index is known by its first item's address, and the workers serve every
        // pass: kept past this batch, it would be taken for a contig the joins make at the address
        // of one they freed, when the two are as long, and the pair compared on the old bases.
        struct IndexRelease {
            ~IndexRelease() { ReleaseWordIndex(); }
        } indexRelease;
        thread_local PassWordIndex::BlockCounts counts;
        thread_local std::vector<std::uint32_t> everyPartner;
        thread_local std::vector<std::size_t> taskStarts;
        thread_local std::vector<std::uint32_t> todo;
        thread_local std::vector<std::uint32_t> todoPlace; // each one's place among the listed partners
        // Set for each first item; its keys are the stage's, so it starts afresh with the stage.
        ScoreRuleOut::FirstWords firstTable;
        for (std::size_t x; !stop && (x = nextRow++) < rows;) {
            if (x > firstFailedRow)
                break;
            RowResult& result = results[x];
            const PreparedItem& f = preparedOf(x);
            if (!candidates) {
                everyPartner.resize(total - x - 1);
                for (std::size_t n = 0; n < everyPartner.size(); ++n)
                    everyPartner[n] = std::uint32_t(x + 1 + n);
            }
            const std::vector<std::uint32_t>& listedPartners = candidates ? candidates->PartnersAfter(x) : everyPartner;
            // The pairs an earlier stage compared are not compared again.
            todo.clear();
            todoPlace.clear();
            for (std::size_t n = 0; n < listedPartners.size(); ++n)
                if (!pass.Compared(members[x], members[listedPartners[n]])) {
                    todo.push_back(listedPartners[n]);
                    todoPlace.push_back(std::uint32_t(n));
                }
            const std::vector<std::uint32_t>& partners = todo;
            const std::size_t pairs = partners.size();
            const auto fail = [&](std::size_t n) {
                result.failure = std::current_exception();
                result.failedAt = n;
                for (std::size_t seen = firstFailedRow; x < seen && !firstFailedRow.compare_exchange_weak(seen, x);) {
                }
            };
            // A worker takes the partners of one block of the pass's word index at a time, whose
            // shared words with the item it counts in one walk of the item's words.
            taskStarts.clear();
            for (std::size_t n = 0; n < pairs; ++n)
                if (n == 0 || PassWordIndex::BlockOf(partners[n]) != PassWordIndex::BlockOf(partners[n - 1]))
                    taskStarts.push_back(n);
            taskStarts.push_back(pairs);
            const std::size_t tasks = taskStarts.size() - 1;
            // The rule-out looks up the keys a pair shares where the pairs' listing kept them (most
            // pairs, which share a word or two by chance); only the others walk the second item's
            // words against the first's, whose table is then set.
            bool tableSet = false;
            const auto ruledOut = [&](std::size_t n) {
                const std::uint32_t* keys = nullptr;
                std::size_t keyCount = 0;
                if (candidates->SharedKeysOf(x, todoPlace[n], keys, keyCount))
                    return ruleOut->RulesOutOnKeys(memberWords[x], memberWords[partners[n]], keys, keyCount);
                if (!tableSet) {
                    ruleOut->SetFirst(memberWords[x], firstTable);
                    tableSet = true;
                }
                return ruleOut->RulesOut(firstTable, memberWords[partners[n]]);
            };
            PassWordIndex::FirstWords firstWords;
            if (passWords && pairs > 0)
                firstWords = PassWordIndex::WordsOfFirst(f.bases.data(), std::int32_t(f.bases.size()));
            bool failed = false;
            for (std::size_t task = 0; task < tasks && !failed && !stop; ++task) {
                const std::size_t begin = taskStarts[task];
                const std::size_t end = taskStarts[task + 1];
                const std::size_t block = PassWordIndex::BlockOf(partners[begin]);
                bool wordsCounted = false;
                try {
                    if (passWords && WorthCountingTogether(end - begin) &&
                        CountersOfTask(*passWords, f.bases.size(), partners, begin, end) <= kMostTaskCounters) {
                        std::uint8_t wanted[PassWordIndex::kBlockItems] = {};
                        for (std::size_t n = begin; n < end; ++n)
                            wanted[partners[n] % PassWordIndex::kBlockItems] = 1;
                        PhaseTimer timer(&AssemblyPhaseTimes::diagonals);
                        passWords->CountBlock(firstWords, block, wanted, counts);
                        wordsCounted = true;
                    }
                } catch (...) {
                    fail(partners[begin]);
                    failed = true;
                    break;
                }
                for (std::size_t n = begin; n < end; ++n) {
                    const PreparedItem& t = preparedOf(partners[n]);
                    const PairBases bases{&f.bases, nullptr, f.complemented, &t.bases, &t.complement,
                                          {t.notPlain[0], t.notPlain[1]}};
                    const std::size_t slot = partners[n] % PassWordIndex::kBlockItems;
                    const std::vector<std::int32_t>* strands[2] = {};
                    if (wordsCounted) {
                        strands[0] = &counts.forward[slot];
                        strands[1] = &counts.reverse[slot];
                    }
                    if (ruleOut && ruledOut(n))
                        continue;
                    PairFinding finding;
                    try {
                        FindPairOverlap(0, false, f.side, t.side, bases, nullptr, finding, wordsCounted ? strands : nullptr);
                    } catch (...) {
                        fail(partners[n]);
                        failed = true;
                        break;
                    }
                    if (finding.found || remember)
                        result.found.emplace_back(partners[n], std::move(finding));
                }
            }
            if (!failed && !stop)
                pairsDone += pairsOfFirst(x);
        }
    };
    std::uint64_t pairsCounted = 0;
    const auto count = [&](std::uint64_t pairs) {
        if (!countPairs)
            return;
        statistic.CountComparisons(std::uint32_t(2 * pairs));
        comparisonCount += std::uint32_t(2 * pairs);
        pairsCounted += pairs;
    };
    bool userCancelled = false;
    const std::function<void()> between = [&] {
        if (AssemblyCancelRequested()) {
            userCancelled = true;
            stop = true;
        }
        SpinAssemblyCursor();
        const std::uint64_t done = pairsDone;
        if (done > pairsCounted)
            count(done - pairsCounted);
        statistic.Notify();
        AnswerQueriesDuringAssembly();
    };
    between();
    if (!userCancelled && rows > 0 && ruleOut) {
        std::atomic<std::size_t> nextItem{0};
        std::atomic<bool> listFailed{false};
        const std::function<void()> listWords = [&] {
            try {
                for (std::size_t x; !stop && !listFailed && (x = nextItem++) < total;)
                    memberWords[x] = WordKeysOf(preparedOf(x).bases, preparedOf(x).complement, wordLength);
            } catch (...) {
                listFailed = true; // out of memory: every pair is compared
            }
        };
        workers.RunOnAll(listWords, between);
        if (listFailed) {
            ruleOut.reset();
            memberWords.clear();
        }
    }
    if (!userCancelled)
        buildLists();
    if (!userCancelled && rows > 0)
        workers.RunOnAll(work, between);
    if (userCancelled) {
        ReleaseWordIndex();
        if (cancelled)
            *cancelled = true;
        return false;
    }

    const std::size_t failedRow = firstFailedRow;
    // The members' numbers by pass number, for the overlaps an earlier stage found.
    std::vector<std::int64_t> memberOf(pass.Count(), -1);
    for (std::size_t x = 0; x < total; ++x)
        memberOf[members[x]] = std::int64_t(x);
    std::vector<std::pair<std::uint32_t, const PairFinding*>> ordered;
    for (std::size_t x = 0; x < rows && x <= failedRow; ++x) {
        const RowResult& result = results[x];
        // In the order of the partners, whether compared now or by an earlier stage: an overlap an
        // earlier stage found that scores at least the floor holds this stage's word, so its
        // partner is among this stage's partners when it is still a member.
        ordered.clear();
        for (const auto& [partner, finding] : result.found)
            if (finding.found && finding.score >= floor)
                ordered.emplace_back(partner, &finding);
        if (const auto* earlier = pass.FoundOf(members[x]))
            for (const auto& [second, finding] : *earlier)
                if (finding.score >= floor && memberOf[second] > std::int64_t(x))
                    ordered.emplace_back(std::uint32_t(memberOf[second]), &finding);
        std::sort(ordered.begin(), ordered.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [partner, finding] : ordered) {
            if (x == failedRow && partner >= result.failedAt)
                break;
            overlaps.Add(&pass.Item(members[x]), RecordOf(*finding, pass.Item(members[partner])));
        }
        if (remember)
            for (const auto& [partner, finding] : result.found)
                pass.Remember(members[x], members[partner], finding);
    }
    if (failedRow < rows) {
        // Pairs the filter passed over count as compared up to the failing pair.
        std::uint64_t upTo = 0;
        for (std::size_t x = 0; x < failedRow; ++x)
            upTo += pairsOfFirst(x);
        upTo += results[failedRow].failedAt > failedRow ? std::uint64_t(members[results[failedRow].failedAt] - members[failedRow] - 1) : 0;
        if (upTo > pairsCounted)
            count(upTo - pairsCounted);
        statistic.Notify();
        ReleaseWordIndex();
        try {
            std::rethrow_exception(results[failedRow].failure);
        } catch (const std::bad_alloc&) {
            AssemblyNotices().push_back("The assembly ran out of memory while comparing; the pass was stopped.");
            return false;
        }
    }
    if (countPairs) {
        // Every pair with a group item first counts, also those of the group items past `listed`.
        std::uint64_t all = 0;
        const std::uint64_t g = pass.GroupSize();
        all = g * (g - (g > 0 ? 1 : 0)) / 2 + g * (passTotal - g);
        if (all > pairsCounted)
            count(all - pairsCounted);
    }
    statistic.Notify();
    ReleaseWordIndex();
    return true;
}

// The scores the staged joins take their overlaps down to, best first, each with the word every
// overlap that scores so high holds (GuaranteedWordLengthForScore); empty when the minimum match
// alone makes the pass's words long enough (the shared-word filter then takes every pair it
// passes at once), or when no score makes a word long enough to tell related items from
// unrelated ones.
struct ScoreStage {
    std::int32_t floor = 0;
    std::int32_t wordLength = 0;
};
std::vector<ScoreStage> ScoreStages(const DirtyPass& pass)
{
    std::vector<ScoreStage> stages;
    if (!GetSharedWordFilter())
        return stages;
    const std::int32_t longest = std::int32_t(std::min<std::size_t>(pass.Longest(), INT32_MAX));
    if (GuaranteedWordLength(GetProjectMinOverlap(), GetProjectMinMatchPercentage(), longest) >= kShortestUsefulWord)
        return stages;
    // Below 9970 the shortest overlaps hold no run long enough to pick partners by.
    for (const std::int32_t floor : {9978, 9975, 9970}) {
        const std::int32_t length = GuaranteedWordLengthForScore(GetProjectMinOverlap(), floor, longest);
        if (length >= kShortestUsefulWord && (stages.empty() || length < stages.back().wordLength))
            stages.push_back({floor, length});
    }
    return stages;
}

// Dirty Data without references: each item's pairs with the items after it are compared on
// worker threads, and the findings are stored in the order the single-threaded loop stores them,
// so the joins (and the contigs) do not depend on the number of threads.
bool CompareAllPairsOnWorkers(StoredOverlaps& overlaps, ItemList& group, ItemList& others, std::uint32_t& comparisonCount,
                              CAssemblyStatistic& statistic, bool* cancelled, unsigned threads)
{
    DirtyPass pass(group, others);
    std::vector<std::uint32_t> members(pass.Count());
    for (std::size_t k = 0; k < members.size(); ++k)
        members[k] = std::uint32_t(k);
    std::int32_t wordLength = 0;
    {
        std::vector<const std::vector<std::uint8_t>*> sequences;
        for (std::size_t k = 0; k < pass.Count(); ++k)
            sequences.push_back(&pass.Prepared(k).bases);
        wordLength = SharedWordFilterLength(sequences);
    }
    PairWorkers workers(threads);
    return CompareMembers(pass, members, pass.GroupSize(), wordLength, 0, true, false, overlaps, comparisonCount,
                          statistic, cancelled, workers);
}
} // namespace

// The ReAligner's passes over a contig touch nothing but the contig's profile, so workers run them
// for the contigs ahead while the calling thread, the only one that reads or writes the project,
// reads each contig's profile and writes the results back in the contigs' order.
std::vector<bool> RealignContigs(const ItemList& contigs, bool preferThreePrimeGaps, unsigned threads)
{
    std::vector<bool> realigned(contigs.size(), true);
    if (threads < 2 || contigs.size() < 2) {
        for (std::size_t k = 0; k < contigs.size(); ++k)
            realigned[k] = RealignContig(*contigs[k], preferThreePrimeGaps, SpinAssemblyCursor);
        return realigned;
    }
    PairWorkers workers(threads);
    struct Job {
        std::unique_ptr<ContigRealignment> realignment;
        bool done = false;
        std::exception_ptr failure;
    };
    std::vector<Job> jobs(contigs.size());
    std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable finished;
    std::deque<std::size_t> queue;
    bool closed = false;
    const std::function<void()> optimise = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            queued.wait(lock, [&] { return closed || !queue.empty(); });
            if (queue.empty())
                return;
            const std::size_t k = queue.front();
            queue.pop_front();
            lock.unlock();
            std::exception_ptr failure;
            try {
                jobs[k].realignment->Optimise(preferThreePrimeGaps);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            jobs[k].failure = failure;
            jobs[k].done = true;
            finished.notify_all();
        }
    };
    const std::function<void()> readAndWrite = [&] {
        // However this ends, the workers stop taking contigs.
        struct Close {
            std::mutex& mutex;
            bool& closed;
            std::deque<std::size_t>& queue;
            std::condition_variable& queued;
            ~Close()
            {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    closed = true;
                    queue.clear();
                }
                queued.notify_all();
            }
        } close{mutex, closed, queue, queued};
        // A profile holds tens of bytes a column, and a pass keeps a copy: read only as many
        // contigs ahead of the one written back as there are workers to take them.
        const std::size_t ahead = std::size_t(workers.Count()) + 1;
        std::size_t read = 0;
        for (std::size_t written = 0; written < contigs.size(); ++written) {
            for (; read < contigs.size() && read < written + ahead; ++read) {
                SpinAssemblyCursor();
                auto realignment = std::make_unique<ContigRealignment>(*contigs[read]);
                const bool work = realignment->HasWork();
                std::lock_guard<std::mutex> lock(mutex);
                jobs[read].realignment = std::move(realignment);
                jobs[read].done = !work;
                if (work) {
                    queue.push_back(read);
                    queued.notify_one();
                }
            }
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!finished.wait_for(lock, PairWorkers::kYieldInterval, [&] { return jobs[written].done; })) {
                    lock.unlock();
                    SpinAssemblyCursor();
                    lock.lock();
                }
            }
            Job& job = jobs[written];
            if (job.failure)
                std::rethrow_exception(job.failure);
            realigned[written] = !job.realignment->Declined();
            job.realignment->WriteBack(SpinAssemblyCursor);
            job.realignment.reset();
        }
    };
    workers.RunBeside(optimise, readAndWrite, SpinAssemblyCursor);
    return realigned;
}

void SetAssemblyThreads(unsigned threads) { ThreadSetting() = std::max(1u, threads); }

namespace {
bool& SharedWordFilterSetting()
{
    static bool on = true;
    return on;
}
} // namespace

void SetSharedWordFilter(bool on) { SharedWordFilterSetting() = on; }
bool GetSharedWordFilter() { return SharedWordFilterSetting(); }
unsigned GetAssemblyThreads() { return ThreadSetting(); }

bool CompareAllPairs(AssemblyCompare& comparison, StoredOverlaps& overlaps, ItemList& group, ItemList& others,
                     std::uint32_t& comparisonCount, CAssemblyStatistic& statistic, bool* cancelled)
{
    statistic.SetComparing();
    statistic.Notify();
    comparisonCount = 0;
    // Dirty Data without references takes the pass's word index, on one thread too.
    if (comparison.Algorithm() == 0 && !comparison.ReferenceMode())
        return CompareAllPairsOnWorkers(overlaps, group, others, comparisonCount, statistic, cancelled,
                                        GetAssemblyThreads());
    const std::size_t total = group.size() + others.size();
    const auto itemAt = [&](std::size_t k) -> CPersistentAlignment& {
        return k < group.size() ? *group[k] : *others[k - group.size()];
    };
    for (std::size_t i = 0; i < group.size(); ++i) {
        CPersistentAlignment& first = *group[i];
        for (std::size_t k = i + 1; k < total; ++k) {
            CPersistentAlignment& second = itemAt(k);
            if (AssemblyCancelRequested()) {
                ReleaseWordIndex();
                if (cancelled)
                    *cancelled = true;
                return false;
            }
            SpinAssemblyCursor();
            if (comparison.ReferenceMode() && IsOrHoldsReference(first) == IsOrHoldsReference(second))
                continue;
            try {
                if (comparison.CompareOrientations(first, second, &statistic))
                    overlaps.Add(&first, comparison.Record());
            } catch (const std::bad_alloc&) {
                // A standard failure stops the pass; what was stored so far is still joined.
                ReleaseWordIndex();
                AssemblyNotices().push_back("The assembly ran out of memory while comparing; the pass was stopped.");
                return false;
            }
            comparisonCount += 2;
        }
    }
    ReleaseWordIndex();
    return true;
}

namespace {
CPersistentAlignment* JoinInProjectRoot(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b,
                                        std::int32_t bOffset)
{
    return GetAssemblyProjectRoot().JoinContigs(a, aOffset, b, bOffset);
}

ContigJoiner& Joiner()
{
    static ContigJoiner joiner = JoinInProjectRoot;
    return joiner;
}
} // namespace

void SetContigJoiner(ContigJoiner joiner) { Joiner() = joiner ? joiner : JoinInProjectRoot; }

bool JoinBestOverlaps(StoredOverlaps& overlaps, ItemList& group, ItemList& others, ItemList& joined, std::int32_t& joins)
{
    // The item whose best overlap scores highest, the first in the lists on a tie, taken from a heap
    // of the items holding overlaps rather than by a look at every item for every join (which grew
    // with the square of the items: a seventh of a 28,000-read assembly). Only the items there at
    // the start hold overlaps; those that leave the lists leave their order otherwise unchanged, so
    // their first place decides ties. An item's best overlap only falls as its partners are joined
    // elsewhere: an entry whose score is no longer the item's goes back with the item's new best.
    // Held: a contig joined into another is released by the join while its entry may still wait.
    // Every join puts its contig first in the project's folder, which moves every other item there
    // one place on: the folder's order indexes are written once, when the joins are done, instead
    // of all of them at every join (a fifth of a 28,000-read assembly, growing with the square of
    // the reads). Nothing reads them in between.
    ChildNumberingHold numbering(HasAssemblyProjectRoot() ? GetAssemblyProjectRoot().GetData() : nullptr);
    // Group and others first: the loop runs while they hold two entries.
    ListPlaces places{&group, &others, &joined};
    std::size_t listed = group.size() + others.size();
    ItemList byPlace;
    using Entry = std::pair<std::int32_t, std::int64_t>; // score, minus the place
    std::priority_queue<Entry> heap;
    for (ItemList* list : {&group, &others})
        for (auto& item : *list)
            if (std::int32_t score = 0; StoredOverlaps::BestScore(*item, score)) {
                heap.emplace(score, -std::int64_t(byPlace.size()));
                byPlace.push_back(item);
            }
    while (listed >= 2) {
        CPersistentAlignment* a = nullptr;
        while (!heap.empty()) {
            const auto [score, place] = heap.top();
            CPersistentAlignment* item = byPlace[std::size_t(-place)].Get();
            std::int32_t now = 0;
            if (!StoredOverlaps::BestScore(*item, now)) {
                heap.pop();
                continue;
            }
            if (now != score) {
                heap.pop();
                heap.emplace(now, place);
                continue;
            }
            a = item;
            break;
        }
        OverlapRecord record;
        if (!a || !StoredOverlaps::Best(*a, record))
            return true;
        HXCounted<CPersistentAlignment> holdA = HXCounted<CPersistentAlignment>::Share(a);
        HXCounted<CPersistentAlignment> holdB = record.partner;
        CPersistentAlignment* b = holdB.Get();
        bool reversedReference = false;
        // Scripts are answered before the turning, not between it and the join: a contig turned
        // for a join may hold children whose own turning waits, which only the join reads.
        SpinAssemblyCursor();
        // A reference's contig is turned back after the join, so its reads that the join leaves
        // alone need not be turned at all: the turning of each waits until the join reads or
        // changes the read (ReverseComplementDataDeferred), and the turn back lets the others
        // go. Adding one reverse read to a reference assembly turned every read of the growing
        // contig twice (at 7,000 reads a third of the run). The gap regions of Large Gap and a
        // joiner other than the project's own may read the contig some other way: they turn it whole.
        const bool mayDefer = !record.regions && Joiner() == JoinInProjectRoot;
        const auto turn = [&](CPersistentAlignment& item) {
            const bool reference = IsOrHoldsReference(item);
            if (reference && mayDefer && item.IsContig())
                item.ReverseComplementDataDeferred(Complements());
            else
                item.ReverseComplementData(Complements());
            return reference;
        };
        try {
            if (record.flags & 1)
                reversedReference = turn(*a) || reversedReference;
            if (record.flags & 2)
                reversedReference = turn(*b) || reversedReference;
        } catch (const std::bad_alloc&) {
            return false;
        }
        listed -= places.Remove(a, 2);
        listed -= places.Remove(b, 2);
        std::int32_t u = record.offset;
        // Every item that holds an overlap is in the group or the others list (or is A or B).
        overlaps.RemovePartnerEverywhere(a);
        overlaps.RemovePartnerEverywhere(b);
        overlaps.Clear(a);
        overlaps.Clear(b);

        const std::int16_t savedAlgorithm = GetProjectAssemblyAlgorithm();
        SetProjectAssemblyAlgorithm(0);
        HXCounted<CPersistentAlignment> contig;
        {
            PhaseTimer timer(&AssemblyPhaseTimes::join);
            try {
                u = AdjustJoinForRegions(*a, *b, record.regions.get(), record.offset);
                contig = HXCounted<CPersistentAlignment>::Adopt(Joiner()(*a, std::max(u, 0), *b, std::max(-u, 0)));
            } catch (...) {
                contig = {};
            }
        }
        SetProjectAssemblyAlgorithm(savedAlgorithm);
        if (!contig) {
            // By now the two items have left every list: unless they go back, the caller never
            // sees them again. They return as they were before this join, and the loop ends.
            try {
                if (record.flags & 1)
                    a->ReverseComplementData(Complements());
                if (record.flags & 2)
                    b->ReverseComplementData(Complements());
            } catch (...) {
                // They keep the orientation the join gave them; the layout shows it.
            }
            places.Append(0, holdA);
            places.Append(0, holdB);
            AssemblyNotices().push_back("\"" + a->GetName() + "\" and \"" + b->GetName() +
                                        "\" could not be joined; the assembly stopped there and left them unjoined.");
            return false;
        }
        if (reversedReference) {
            contig->ReverseComplementData(Complements());
            contig->ComputeIconID();
        }
        places.Append(0, contig);
        places.Append(2, contig);
        ++listed;
        ++joins;
    }
    return true;
}

void AssembleItems(ItemList& group, ItemList* callerOthers, CAssemblyStatistic& statistic)
{
    ItemList ownOthers;
    ItemList& others = callerOthers ? *callerOthers : ownOthers;
    if (group.empty() || group.size() + others.size() < 2)
        return;
    AssemblyCompare comparison;
    StoredOverlaps overlaps;
    ItemList joined;
    ItemList references;
    ItemList nonReferences;
    const bool referenceMode = comparison.ReferenceMode();
    ReferencesAsReadsFlag flag(!referenceMode);
    if (referenceMode) {
        for (auto& item : group)
            (IsOrHoldsReference(*item) ? references : nonReferences).push_back(item);
    } else {
        RecomputeLengths(group, true);
        RecomputeLengths(others, true);
    }
    for (ItemList* list : {&group, &others})
        for (auto& item : *list)
            item->RememberOrientation();
    SortByName(group);
    SortByName(others);
    SpinAssemblyCursor();

    bool failed = false;
    bool cancelled = false;
    std::uint32_t total = 0;
    // Started once for all the passes.
    std::unique_ptr<PairWorkers> workers;
    try {
        for (;;) {
            // What the import, or the pass before, freed (its copies of the items' bases, its word
            // index, the workers' scratch) goes back to the system before the pass copies the
            // items again: freed blocks otherwise stay resident in the workers' arenas, and each
            // pass's peak stood on the last one's.
            Platform::ReleaseFreeHeapPages();
            statistic.NextPass();
            statistic.Notify();
            for (auto& item : group)
                overlaps.Clear(item.Get());
            std::uint32_t passComparisons = 0;
            std::int32_t joins = 0;
            if (referenceMode) {
                others = references;
                const std::uint32_t n = std::uint32_t(nonReferences.size());
                const std::uint32_t m = std::uint32_t(references.size());
                statistic.StartPass(2 * n * m);
                statistic.AddGroupComparisons(2 * n * m);
                if (n == 0) {
                    AssemblyNotices().push_back(
                        "All of the selected items are or contain reference sequences.  No comparisions can be made.");
                    throw CException(kUserCancelled);
                }
                for (auto& item : nonReferences) {
                    group.assign(1, item);
                    std::uint32_t count = 0;
                    const bool completed = CompareAllPairs(comparison, overlaps, group, others, count, statistic, &cancelled);
                    passComparisons += count;
                    if (!completed) {
                        failed = true;
                        break;
                    }
                    if (!JoinBestOverlaps(overlaps, group, others, joined, joins)) {
                        failed = true;
                        break;
                    }
                    for (auto& held : group)
                        if (IsOrHoldsReference(*held))
                            others.push_back(held);
                }
                total += passComparisons;
                if (!failed) {
                    // Leftovers: contigs and unjoined fragments of the non-reference list.
                    ItemList result = others;
                    for (auto& item : nonReferences) {
                        CPersistentAlignment* parent = item->GetParent();
                        const bool unjoined = !item->IsContig() && !(parent && parent->IsContig());
                        const bool keptContig = item->IsContig() && item->CountChildren() > 0;
                        const bool present = std::any_of(result.begin(), result.end(),
                                                         [&](const auto& held) { return held.Get() == item.Get(); });
                        if ((unjoined || keptContig || (parent && parent->GetData()->IsFreezer())) && !present)
                            result.push_back(item);
                    }
                    others = result;
                }
                group.clear();
                break;
            }
            const std::uint64_t g = group.size();
            const std::uint64_t o = others.size();
            const std::uint64_t pairs = g * (g - (g > 0 ? 1 : 0)) / 2 + g * o;
            statistic.StartPass(std::uint32_t(2 * pairs));
            statistic.AddGroupComparisons(std::uint32_t(pairs));
            if (pairs == 0)
                break;
            // Dirty Data joins the overlaps best first, and one that scores high enough holds a word
            // long enough to find its pair by: the pass compares those pairs first and joins what
            // scores that high, then compares only the items still unjoined for the lower scores,
            // and every pair of those that are left at the end (ScoreStages). The joins are those
            // of comparing every pair at once: a lower score is joined only when no higher one is
            // left, and by then every pair that could score higher has been compared.
            std::unique_ptr<DirtyPass> dirtyPass;
            std::vector<ScoreStage> stages;
            bool completed = false;
            if (comparison.Algorithm() == 0) {
                statistic.SetComparing();
                statistic.Notify();
                dirtyPass = std::make_unique<DirtyPass>(group, others);
                stages = ScoreStages(*dirtyPass);
                if (!workers)
                    workers = std::make_unique<PairWorkers>(GetAssemblyThreads());
                std::vector<std::uint32_t> members(dirtyPass->Count());
                for (std::size_t k = 0; k < members.size(); ++k)
                    members[k] = std::uint32_t(k);
                std::int32_t wordLength = 0;
                if (stages.empty()) {
                    std::vector<const std::vector<std::uint8_t>*> sequences;
                    for (std::size_t k = 0; k < dirtyPass->Count(); ++k)
                        sequences.push_back(&dirtyPass->Prepared(k).bases);
                    wordLength = SharedWordFilterLength(sequences);
                } else {
                    wordLength = stages.front().wordLength;
                }
                completed = CompareMembers(*dirtyPass, members, dirtyPass->GroupSize(), wordLength,
                                           stages.empty() ? 0 : stages.front().floor, true, !stages.empty(), overlaps,
                                           passComparisons,
                                           statistic, &cancelled, *workers);
            } else {
                completed = CompareAllPairs(comparison, overlaps, group, others, passComparisons, statistic, &cancelled);
            }
            if (!completed) {
                total += passComparisons;
                failed = true;
                break;
            }
            others.insert(others.end(), group.begin(), group.end());
            group.clear();
            if (!JoinBestOverlaps(overlaps, group, others, joined, joins)) {
                failed = true;
                break;
            }
            for (std::size_t stage = 1; dirtyPass && stage <= stages.size(); ++stage) {
                // The pass's items still unjoined; the contigs it built wait for the next pass.
                std::vector<std::uint32_t> members;
                for (auto& item : others)
                    if (const std::size_t k = dirtyPass->IndexOf(item.Get()); k < dirtyPass->Count())
                        members.push_back(std::uint32_t(k));
                std::sort(members.begin(), members.end());
                const std::size_t listed = std::size_t(
                    std::count_if(members.begin(), members.end(), [&](std::uint32_t k) { return k < dirtyPass->GroupSize(); }));
                if (listed == 0 || members.size() < 2)
                    break;
                const bool last = stage == stages.size();
                std::uint32_t unused = 0;
                if (!CompareMembers(*dirtyPass, members, listed, last ? 0 : stages[stage].wordLength,
                                    last ? 0 : stages[stage].floor, false, !last, overlaps, unused, statistic, &cancelled,
                                    *workers)) {
                    failed = true;
                    break;
                }
                if (!JoinBestOverlaps(overlaps, group, others, joined, joins)) {
                    failed = true;
                    break;
                }
            }
            if (failed) {
                total += passComparisons;
                break;
            }
            total += passComparisons;
            ReleaseWordIndex();
            if (joins == 0)
                break;
        }
    } catch (const CException& error) {
        ReleaseWordIndex();
        if (error.code != kComparisonCancelled) {
            // Every item goes back to the caller, also those this pass had moved aside.
            AppendMissing(group, others);
            throw;
        }
        failed = cancelled = true;
    } catch (...) {
        ReleaseWordIndex();
        AppendMissing(group, others);
        throw;
    }

    AppendMissing(group, others);
    // The comparing threads end here: each keeps the scratch of the largest pair it compared (the
    // band's rows, the word lists of contigs of the last passes) until it ends, and the ReAligner
    // starts workers of its own.
    workers.reset();
    if (!failed) {
        PhaseTimer timer(&AssemblyPhaseTimes::realign);
        if (GetProjectUseRealigner()) {
            statistic.SetAdjustingGaps();
            statistic.Notify();
            // The last pass's copies are gone; the contigs' profiles take their place.
            Platform::ReleaseFreeHeapPages();
            const std::vector<bool> realigned = RealignContigs(joined, GetProjectPrefer3PrimeGap(), GetAssemblyThreads());
            for (std::size_t k = 0; k < joined.size(); ++k)
                if (!realigned[k]) {
                    AssemblyNotices().push_back(
                        "One or more large gap regions detected in contig \"" + joined[k]->GetName() +
                        "\".The ReAligner algorithm is not designed to work with this type of alignment so gap "
                        "optimization has not been performed for this contig.");
                    AssemblyNotices().push_back("");
                }
        } else {
            // Without the ReAligner the joins' gap runs are still slid onto the consensus's own
            // gap columns where the bases passed agree, and the columns left with only gaps go.
            for (auto& contig : joined) {
                contig->TidyGapRuns(0, contig->GetData()->GetStoredLength(false));
                contig->GetData()->RemoveGapColumns(false, false);
            }
        }
    }
    SpinAssemblyCursor();
    overlaps.ClearAll();
    FinishAssembly(group, callerOthers);
    // The profiles and overlaps are freed: the program goes on at the size of its project.
    Platform::ReleaseFreeHeapPages();
    statistic.SetGroupComparisons(total);
    // A cancel, whether seen between two pairs or inside a comparison, ends the same way: the joins
    // made stay, every item is back in the group, and the caller learns of it as 10010.
    if (cancelled)
        throw CException(kComparisonCancelled);
}
