// Trace statistics: computing them from bases and trace, and their property form.
#include "Model/TraceStatistics.h"

#include "Model/BaseContainer.h"
#include "Model/TraceContainer.h"

#include <algorithm>
#include <array>

namespace HXModel {

// Reduces a base-called trace to six integers, either computed from bases and lanes or restored
// from a property map. calculate() gathers in local variables during one pass and assigns the six
// properties at the end, so a repeated call replaces the earlier results. getProperties() writes
// the same six tags that the map constructor reads, which lets the values make the round trip.
TraceStatistics::TraceStatistics(BaseContainer const& bases, TraceContainer const& traces)
    : maxSampleValue(0), minSampleValue(0), maxSampleAtBaseCall(0), tenthHighestSampleAtBaseCall(0),
      ave1st20SampleAtBaseCalls(0), ave1st50SampleAtBaseCalls(0)
{
    calculate(bases, traces);
}

TraceStatistics::TraceStatistics(PropertyMap const& properties)
    : maxSampleValue(properties.value<MaxSampleValuePropertyTag>()),
      minSampleValue(properties.value<MinSampleValuePropertyTag>()),
      maxSampleAtBaseCall(properties.value<MaxSampleAtBaseCallPropertyTag>()),
      tenthHighestSampleAtBaseCall(properties.value<TenthHighestSampleAtBaseCallPropertyTag>()),
      ave1st20SampleAtBaseCalls(properties.value<Ave1st20SampleAtBaseCallsPropertyTag>()),
      ave1st50SampleAtBaseCalls(properties.value<Ave1st50SampleAtBaseCallsPropertyTag>())
{
}

bool TraceStatistics::operator==(TraceStatistics const& other) const
{
    return maxSampleValue == other.maxSampleValue && minSampleValue == other.minSampleValue
        && maxSampleAtBaseCall == other.maxSampleAtBaseCall
        && tenthHighestSampleAtBaseCall == other.tenthHighestSampleAtBaseCall
        && ave1st20SampleAtBaseCalls == other.ave1st20SampleAtBaseCalls
        && ave1st50SampleAtBaseCalls == other.ave1st50SampleAtBaseCalls;
}

void TraceStatistics::getProperties(PropertyMap& properties) const
{
    properties << maxSampleValue << minSampleValue << maxSampleAtBaseCall << tenthHighestSampleAtBaseCall
               << ave1st20SampleAtBaseCalls << ave1st50SampleAtBaseCalls;
}

void TraceStatistics::calculate(BaseContainer const& bases, TraceContainer const& traces)
{
    // Lanes are taken as stored, so the indices 0 to 3 stand for A, C, G and T, as the switch
    // below expects.
    std::array<TraceContainer::Lane const*, 4> lanes;
    for (int lane = 0; lane < 4; ++lane)
        lanes[lane] = &traces.getTrace(static_cast<TraceLaneID>(lane), true);
    std::size_t const sampleCount = traces.size();

    int highest = 0;
    // Starts above any unsigned short sample, so the first non-zero sample replaces it; if none is
    // met, this value itself becomes minSampleValue.
    int lowestNonZero = NoLowestSample;
    int highestCalled = 0;
    // The eleven largest called samples in descending order; equal values go after their peers.
    std::array<int, 12> topCalled {};
    std::size_t topCount = 0;
    long sum = 0;
    int calledCount = 0;
    int average20 = 0;
    int average50 = 0;

    for (auto base = bases.begin(); base != bases.end(); ++base) {
        std::size_t const peak = base->peakIndex;
        if (peak >= sampleCount)
            continue;
        // All four lanes count at each peak, even when the base is a gap or an ambiguity code,
        // because the called lane is chosen only afterwards.
        for (auto const* lane : lanes) {
            int const sample = (*lane)[peak];
            highest = std::max(highest, sample);
            if (sample != 0 && sample < lowestNonZero)
                lowestNonZero = sample;
        }
        int calledLane;
        // Each plain nucleotide has one bit of its own: 1, 2, 4 and 8 lead to lanes 0 to 3.
        switch (base->code().value()) {
        case 1: calledLane = 0; break;
        case 2: calledLane = 1; break;
        case 4: calledLane = 2; break;
        case 8: calledLane = 3; break;
        default: continue; // gaps and ambiguity codes call no lane
        }
        int const called = (*lanes[calledLane])[peak];
        // A zero sample under a call enters neither the ranking nor the averages, so "first 20"
        // means the first 20 non-zero calls.
        if (called == 0)
            continue;
        highestCalled = std::max(highestCalled, called);
        // One insertion step of a descending sort: smaller entries move one place down until the
        // new value fits. With 90, 70, 50 stored, a called 80 shifts 50 and 70 and lands at place
        // 1.
        std::size_t place = topCount;
        while (place > 0 && topCalled[place - 1] < called) {
            // With eleven values held, place starts at 11 and index 10 moves to the spare slot 11,
            // which drops it from the ranking.
            if (place < topCalled.size() - 1)
                topCalled[place] = topCalled[place - 1];
            --place;
        }
        // Place 11 means the list is full and the value is no larger than its last entry, so it is
        // not kept.
        if (place < 11) {
            topCalled[place] = called;
            topCount = std::min<std::size_t>(topCount + 1, 11);
        }
        if (calledCount < 50) {
            sum += called;
            ++calledCount;
            // The division happens only on reaching the exact count, so 19 usable calls leave
            // average20 at 0. Integer division drops the fraction: a sum of 2019 gives 100.
            if (calledCount == 20)
                average20 = static_cast<int>(sum / 20);
            if (calledCount == 50)
                average50 = static_cast<int>(sum / 50);
        }
    }

    maxSampleValue.value = highest;
    minSampleValue.value = lowestNonZero;
    maxSampleAtBaseCall.value = highestCalled;
    // Index 9 is the tenth value in descending order; with fewer than ten usable calls the result
    // is 0.
    tenthHighestSampleAtBaseCall.value = topCount >= 10 ? topCalled[9] : 0;
    ave1st20SampleAtBaseCalls.value = average20;
    ave1st50SampleAtBaseCalls.value = average50;
}

} // namespace HXModel
