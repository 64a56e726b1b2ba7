// Trace containers, trace statistics and experimental data.
#include "Model/BaseContainer.h"
#include "Model/ExperimentalData.h"
#include "Model/TraceContainer.h"
#include "Model/TraceStatistics.h"

#include <gtest/gtest.h>

namespace HXModel {
namespace {

// A trace whose lanes all have `length` samples, every sample 0 unless set.
TraceContainer flatTrace(std::size_t length)
{
    TraceContainer trace;
    for (int lane = 0; lane < 4; ++lane)
        trace.lane(static_cast<TraceLaneID>(lane)).assign(length, 0);
    return trace;
}

// Called bases at peaks 0, 1, 2 ... with the given codes.
BaseContainer calledBases(std::vector<BaseCode> const& codes)
{
    std::vector<Base> bases;
    for (std::size_t index = 0; index < codes.size(); ++index)
        bases.push_back(Base(static_cast<std::uint16_t>(index), 30, codes[index]));
    return BaseContainer(bases, true);
}

TEST(TraceContainerTest, LanesAndSize)
{
    TraceContainer trace;
    EXPECT_TRUE(trace.empty());
    trace.lane(TraceLaneA).assign(10, 1);
    trace.lane(TraceLaneC).assign(12, 2);
    trace.lane(TraceLaneG).assign(12, 3);
    trace.lane(TraceLaneT).assign(11, 4);
    EXPECT_EQ(trace.size(), 10u);
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.maxTraceAt(10), 0);
    EXPECT_EQ(trace.maxTraceAt(3), 4);
    EXPECT_EQ(trace.max(), 4);
    EXPECT_EQ(trace.getTrace(TraceLaneA, false)[0], 4); // the T lane
    EXPECT_EQ(trace.getTrace(TraceLaneT, false)[0], 1); // the A lane
    EXPECT_EQ(trace.getTrace(TraceLaneC, false)[0], 3);
    EXPECT_THROW(trace.getTrace(static_cast<TraceLaneID>(4), true), std::runtime_error);
    EXPECT_THROW(trace.maxTraceAt(-1), std::runtime_error);
    trace.clear();
    EXPECT_TRUE(trace.empty());
}

TEST(TraceStatisticsTest, EmptyInputs)
{
    TraceStatistics const statistics {BaseContainer(), TraceContainer()};
    EXPECT_EQ(statistics.maxSampleValue.value, 0);
    EXPECT_EQ(statistics.minSampleValue.value, 134217727);
    EXPECT_EQ(statistics.maxSampleAtBaseCall.value, 0);
    EXPECT_EQ(statistics.tenthHighestSampleAtBaseCall.value, 0);
}

TEST(TraceStatisticsTest, UncalledLanesRaiseOnlyTheSignalRange)
{
    TraceContainer trace = flatTrace(3);
    trace.lane(TraceLaneC)[0] = 900;
    trace.lane(TraceLaneC)[1] = 900;
    trace.lane(TraceLaneA)[2] = 700; // peak 2 is at size() - 1 only when the base points there
    TraceStatistics const statistics(calledBases({code_n, code_gap, code_a, code_a}), trace);
    EXPECT_EQ(statistics.maxSampleValue.value, 900);
    EXPECT_EQ(statistics.minSampleValue.value, 700);
    EXPECT_EQ(statistics.maxSampleAtBaseCall.value, 700); // the fourth base points past the trace
}

TEST(TraceStatisticsTest, TenthHighestAndAverages)
{
    TraceContainer trace = flatTrace(60);
    std::vector<BaseCode> codes(60, code_a);
    for (int index = 0; index < 9; ++index)
        trace.lane(TraceLaneA)[static_cast<std::size_t>(index)] = 5;
    trace.lane(TraceLaneA)[9] = 4;
    EXPECT_EQ(TraceStatistics(calledBases(std::vector<BaseCode>(10, code_a)), trace).tenthHighestSampleAtBaseCall.value, 4);
    EXPECT_EQ(TraceStatistics(calledBases(std::vector<BaseCode>(9, code_a)), trace).tenthHighestSampleAtBaseCall.value, 0);

    TraceContainer averaged = flatTrace(60);
    for (std::size_t index = 0; index < 60; ++index)
        averaged.lane(TraceLaneA)[index] = 100;
    averaged.lane(TraceLaneA)[0] = 99;  // 20 samples summing to 1999
    averaged.lane(TraceLaneA)[25] = 0;  // an uncalled peak does not count among the first 50
    TraceStatistics const statistics(calledBases(codes), averaged);
    EXPECT_EQ(statistics.ave1st20SampleAtBaseCalls.value, 99);
    EXPECT_EQ(statistics.ave1st50SampleAtBaseCalls.value, (99 + 49 * 100) / 50);
    EXPECT_EQ(TraceStatistics(calledBases(std::vector<BaseCode>(19, code_a)), averaged).ave1st20SampleAtBaseCalls.value, 0);
}

TEST(TraceStatisticsTest, PropertyRoundTrip)
{
    TraceContainer trace = flatTrace(30);
    for (std::size_t index = 0; index < 30; ++index)
        trace.lane(TraceLaneG)[index] = static_cast<unsigned short>(10 * index + 3);
    TraceStatistics const statistics(calledBases(std::vector<BaseCode>(25, code_g)), trace);
    PropertyMap map;
    statistics.getProperties(map);
    EXPECT_EQ(TraceStatistics(map), statistics);
    EXPECT_EQ(TraceStatistics(PropertyMap()).maxSampleValue.value, 0);
}

TEST(ExperimentalDataTest, KindAndTenthHighest)
{
    ExperimentalData data;
    EXPECT_EQ(data.kindString(), "SCF");
    EXPECT_TRUE(data.isSCF());
    EXPECT_EQ(data.the10thHighestSampleAtBaseCall(), 0);
    data.properties.setProperty(AbiDataCollectionMachineTypeProperty, "3730xl");
    EXPECT_EQ(data.kindString(), "3730xl");
    EXPECT_FALSE(data.isSCF());
    data.properties.setProperty(AbiDataCollectionMachineTypeProperty, "");
    EXPECT_EQ(data.kindString(), "");
    EXPECT_FALSE(data.isSCF());

    data.traces.get()->lane(TraceLaneC).assign(3, 812);
    EXPECT_EQ(data.the10thHighestSampleAtBaseCall(), 812);
    data.statistics.tenthHighestSampleAtBaseCall.value = 70000;
    EXPECT_EQ(data.the10thHighestSampleAtBaseCall(), 4464);
}

TEST(ExperimentalDataTest, CopiesShareTheTraces)
{
    ExperimentalData original;
    ExperimentalData copy(original);
    copy.traces.get()->lane(TraceLaneA).push_back(42);
    EXPECT_EQ(original.traces.get()->lane(TraceLaneA).size(), 1u);
    copy.properties.setProperty(AbiDataCollectionCommentProperty, "changed");
    EXPECT_FALSE(original.properties.hasProperty(AbiDataCollectionCommentProperty));

    PropertyMap withStatistics;
    withStatistics.setProperty(PropertyAttributeName("maxSampleValue"), 500);
    ExperimentalData const fromMap(withStatistics);
    EXPECT_EQ(fromMap.statistics.maxSampleValue.value, 0);
    EXPECT_TRUE(fromMap.properties.hasProperty(PropertyAttributeName("maxSampleValue")));
}

// A loader that counts its calls, standing for a trace read from storage on first use.
struct CountingLoader : Loader<TraceContainer> {
    int calls = 0;
    boost::shared_ptr<TraceContainer> load() override
    {
        ++calls;
        auto trace = boost::make_shared<TraceContainer>();
        trace->lane(TraceLaneT).assign(5, 9);
        return trace;
    }
};

TEST(ExperimentalDataTest, EqualityLoadsNothing)
{
    auto loader = boost::make_shared<CountingLoader>();
    ExperimentalData const lazy(Provider<TraceContainer>({}, loader), TraceStatistics(PropertyMap()), PropertyMap());
    ExperimentalData loaded;
    loaded.traces.get()->lane(TraceLaneA).assign(2, 1);
    EXPECT_TRUE(lazy == loaded);
    EXPECT_EQ(loader->calls, 0);
    EXPECT_EQ(lazy.traces.get()->lane(TraceLaneT).size(), 5u);
    EXPECT_EQ(lazy.traces.get()->lane(TraceLaneT).size(), 5u);
    EXPECT_EQ(loader->calls, 1);
    EXPECT_FALSE(lazy == loaded); // both loaded now, and the lanes differ
}

} // namespace
} // namespace HXModel
