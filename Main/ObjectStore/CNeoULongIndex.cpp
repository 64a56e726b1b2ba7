// The unsigned long index and its key callback.
#include "Main/ObjectStore/CNeoULongIndex.h"

#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"

namespace {

CNeoPersist* MakeULongIndex()
{
    return new CNeoULongIndex;
}

} // namespace

void NeoRegisterULongIndex()
{
    new CNeoMetaClass(kNeoULongIndexClassID, 0, "CNeoULongIndex", &MakeULongIndex, &NeoULongKeyFactory,
                      kNeoULongType);
}


void* NeoULongKeyFactory(NeoTag request, void* subject, void*, void*)
{
    return NeoValueKeyFactory<CNeoULongSelect, uint32_t>(request, subject, kNeoULongType);
}
