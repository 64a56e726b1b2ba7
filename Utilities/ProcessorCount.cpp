// The processor count through Boost.Thread's hardware-concurrency query.
#include "Utilities/ProcessorCount.h"

#include <boost/thread/thread.hpp>

namespace HXUtilities {

unsigned physicalProcessorCount()
{
    const unsigned reported = boost::thread::hardware_concurrency();
    return reported == 0 ? 1 : reported;
}

} // namespace HXUtilities
