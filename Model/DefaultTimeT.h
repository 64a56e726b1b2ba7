// The date-time a sequence reads as created or modified when its properties lack the date.
#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

namespace HXModel {

// 1970-01-01 00:00:00.
inline boost::posix_time::ptime defaultTimeT()
{
    return boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1), boost::posix_time::time_duration(0, 0, 0));
}

} // namespace HXModel
