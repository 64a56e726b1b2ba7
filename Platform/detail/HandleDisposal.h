// Internal to Platform: tells the resource manager that one of its handles is being disposed of
// directly (DisposeHandle instead of ReleaseResource), so that it forgets the handle while the
// handle is still alive. Not for use outside Platform/.
#pragma once

#include "Platform/MacTypes.h"

namespace Platform::detail {

// Called by DisposeHandle, outside the memory manager's lock, for a live handle whose resource
// bit is set, before its bytes are freed.
using ResourceHandleDisposal = void (*)(Handle);
void setResourceHandleDisposal(ResourceHandleDisposal observer);

}  // namespace Platform::detail
