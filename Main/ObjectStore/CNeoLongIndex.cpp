// The long index and its key callback.
#include "Main/ObjectStore/CNeoLongIndex.h"

#include <cstdint>

#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"

namespace {

// Connects the long index class to the registry: a creator for empty indexes and a factory for
// their keys.
CNeoPersist* MakeLongIndex()
{
    return new CNeoLongIndex;
}

} // namespace

void NeoRegisterLongIndex()
{
    // Superclass 0 makes the metaclass keep this factory and key type. The registry holds the
    // reference, so the pointer is dropped here.
    new CNeoMetaClass(kNeoLongIndexClassID, 0, "CNeoLongIndex", &MakeLongIndex, &NeoLongKeyFactory, kNeoLongType);
}


void* NeoLongKeyFactory(NeoTag request, void* subject, void*, void*)
{
    return NeoValueKeyFactory<CNeoLongSelect, int32_t>(request, subject, kNeoLongType);
}
