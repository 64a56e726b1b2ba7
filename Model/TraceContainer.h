// A chromatogram: four lanes of fluorescence samples, one per nucleotide, in the order A, C, G, T.
// The bases of a fragment point into it through their peak indices.
#pragma once

#include <array>
#include <vector>

namespace HXModel {

// Lane numbers: 0 A, 1 C, 2 G, 3 T.
enum TraceLaneID : int { TraceLaneA = 0, TraceLaneC = 1, TraceLaneG = 2, TraceLaneT = 3 };

class TraceContainer {
public:
    using Lane = std::vector<unsigned short>;

    TraceContainer() = default;

    // True when at least one lane holds no sample.
    bool empty() const;
    // The length of the shortest lane, the container's usable length.
    std::size_t size() const;
    void clear();

    // The lane of that number, or with asStored false the lane of the complementary nucleotide
    // (for a sequence shown reverse-complemented against its trace). A lane number above 3 is an
    // assertion; after a reporter that returns, asStored true throws std::out_of_range and
    // asStored false gives lane 0.
    Lane const& getTrace(TraceLaneID lane, bool asStored) const;
    Lane& lane(TraceLaneID lane) { return lanes.at(static_cast<std::size_t>(lane)); }

    // The largest of the four samples at the index; 0 at or beyond size(). A negative index is an
    // assertion, after which the lane access throws std::out_of_range.
    unsigned short maxTraceAt(int peakIndex) const;
    // The largest sample of all lanes over their whole length; 0 for empty lanes.
    unsigned short max() const;

    bool operator==(TraceContainer const& other) const { return lanes == other.lanes; }

private:
    std::array<Lane, 4> lanes;
};

} // namespace HXModel
