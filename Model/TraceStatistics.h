// Six integers that condense a trace and its base calls: the strongest and weakest non-zero signal
// at the called peaks, the strongest and tenth strongest called peak, and the average called peak
// over the first 20 and the first 50 calls. They travel with a fragment's experimental data as
// persisted properties.
#pragma once

#include "Model/PropertyMap.h"

namespace HXModel {

class BaseContainer;
class TraceContainer;

HXMODEL_PROPERTY_TAG(MaxSampleValuePropertyTag, "maxSampleValue", int, 0);
HXMODEL_PROPERTY_TAG(MinSampleValuePropertyTag, "minSampleValue", int, 0);
HXMODEL_PROPERTY_TAG(MaxSampleAtBaseCallPropertyTag, "maxSampleAtBaseCall", int, 0);
HXMODEL_PROPERTY_TAG(TenthHighestSampleAtBaseCallPropertyTag, "tenthHighestSampleAtBaseCall", int, 0);
HXMODEL_PROPERTY_TAG(Ave1st20SampleAtBaseCallsPropertyTag, "ave1st20SampleAtBaseCalls", int, 0);
HXMODEL_PROPERTY_TAG(Ave1st50SampleAtBaseCallsPropertyTag, "ave1st50SampleAtBaseCalls", int, 0);

class TraceStatistics {
public:
    // The starting value of the weakest signal: seven hexadecimal F digits, kept as stored files
    // carry it.
    static constexpr int NoLowestSample = 0x7FFFFFF;

    TraceStatistics(BaseContainer const& bases, TraceContainer const& traces);
    // Absent keys give 0; a malformed value throws boost::bad_lexical_cast.
    explicit TraceStatistics(PropertyMap const& properties);

    bool operator==(TraceStatistics const& other) const;

    // Writes the six values in member order, replacing what the map holds under those keys.
    void getProperties(PropertyMap& properties) const;

    // One pass over the bases in logical order, reading only the samples at their peak indices.
    // Bases pointing past the shortest lane are ignored.
    void calculate(BaseContainer const& bases, TraceContainer const& traces);

    Property<MaxSampleValuePropertyTag> maxSampleValue;
    Property<MinSampleValuePropertyTag> minSampleValue;
    Property<MaxSampleAtBaseCallPropertyTag> maxSampleAtBaseCall;
    Property<TenthHighestSampleAtBaseCallPropertyTag> tenthHighestSampleAtBaseCall;
    Property<Ave1st20SampleAtBaseCallsPropertyTag> ave1st20SampleAtBaseCalls;
    Property<Ave1st50SampleAtBaseCallsPropertyTag> ave1st50SampleAtBaseCalls;
};

} // namespace HXModel
