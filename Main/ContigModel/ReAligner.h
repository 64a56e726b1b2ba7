// Gap optimisation of a contig: each fragment in turn is taken out of the multiple alignment and
// aligned again, by banded dynamic programming, against the column profile of all the others;
// passes repeat while the alignment's score (the disagreements summed over its columns) falls.
//
// The profile is built from the contig and thrown away at the end; the contig changes only when
// the result is written back.
//
// With 3' gaps preferred, a gap run followed by a base moves past the bases that sit in columns
// agreeing on that base, so that of equivalent placements the rightmost is kept. A fragment's
// bases never change: a base only moves into a column unanimous for that same base.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CPersistentAlignment;

class ReAlignerProfile {
public:
    struct Column {
        std::int32_t count = 0;
        std::array<std::int32_t, 6> symbols{}; // gap, A, C, G, T, ambiguity
        std::array<double, 6> costs{};
    };
    struct Fragment {
        std::int32_t childIndex = 0;
        std::int32_t first = 0;            // profile column of its first node
        std::vector<std::uint8_t> nodes;   // one symbol per spanned column, 0 for a gap
    };

    ReAlignerProfile(CPersistentAlignment& contig, std::int32_t band);
    ReAlignerProfile(const ReAlignerProfile&) = default;
    ReAlignerProfile& operator=(const ReAlignerProfile&) = default;

    static std::uint8_t SymbolOf(std::uint8_t code);
    std::int64_t Score() const;
    void ComputeColumnCosts(Column& column) const;
    std::int32_t CountColumnsBefore(const Fragment& fragment) const;
    // `progress`, when given, is called every few thousand rows of the fragment's alignment and
    // between two of the columns it adds: a reference of hundreds of kilobases is one fragment.
    void RealignFragment(std::size_t which, const std::function<void()>& progress = {});
    void RemoveGapColumns();
    // True when any gap moved.
    bool PreferThreePrimeGaps();
    // `progress`, when given, is called between two fragments: a contig of thousands of reads takes
    // long enough that the caller answers and paints there.
    void ApplyToContig(const std::function<void()>& progress = {});

    bool HasLongGap() const { return fLongGap; }
    std::int64_t GetGapTotal() const { return fGapTotal; }
    const std::vector<Column>& Columns() const { return fColumns; }
    const std::vector<Fragment>& Fragments() const { return fFragments; }

private:
    void AddFragment(const Fragment& fragment, std::int32_t sign);
    void InsertColumns(std::int32_t at, std::int32_t count, std::size_t except);
    bool IsUnanimousFor(std::int32_t column, std::uint8_t symbol) const;
    void MoveNode(Fragment& fragment, std::int32_t from, std::int32_t to);

    CPersistentAlignment* fContig;
    std::int32_t fBand;
    std::vector<Column> fColumns;
    std::vector<Fragment> fFragments;
    // RealignFragment's band tables, kept from one fragment to the next: made anew for each, they
    // would come the slower from the heap the larger the project had grown.
    std::vector<double> fBandValues;
    std::vector<std::uint8_t> fBandMoves;
    bool fLongGap = false;
    std::int64_t fGapTotal = 0;
};

// One contig's gap optimisation in three steps, so that several contigs can be optimised side by
// side: the profile is read from the contig and the result written back on the thread that owns
// the project, and the passes between touch nothing but the profile.
class ContigRealignment {
public:
    explicit ContigRealignment(CPersistentAlignment& contig);
    // A fragment with a run of 17 or more gaps: the contig is left alone.
    bool Declined() const { return fDeclined; }
    // False when Optimise and WriteBack have nothing to do.
    bool HasWork() const { return fProfile.has_value(); }
    // Reads and writes only the profile: any thread may run it.
    void Optimise(bool preferThreePrimeGaps, const std::function<void()>& progress = {});
    // Writes the optimised placement into the contig, when anything changed.
    void WriteBack(const std::function<void()>& progress = {});

private:
    std::optional<ReAlignerProfile> fProfile;
    bool fDeclined = false;
    bool fChanged = false;
};

// False when the contig has a fragment with a run of 17 or more gaps (left alone); true when it
// ran or had nothing to do.
bool RealignContig(CPersistentAlignment& contig, bool preferThreePrimeGaps, const std::function<void()>& progress);
