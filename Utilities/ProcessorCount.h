// The processor count that tool runners pass to multi-threaded tools.
#pragma once

namespace HXUtilities {

// The number of logical processors the operating system reports; 1 when it reports none.
unsigned physicalProcessorCount();

} // namespace HXUtilities
