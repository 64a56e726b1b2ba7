// The ID list and the key callback of the ID-ordered indexes.
#include "Main/ObjectStore/CNeoIDList.h"

#include <cstdint>

#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"

namespace {

// Creates and registers the ID list, and answers the key requests that the list shares with the ID
// index; a request it does not know gets null.
CNeoPersist* MakeIDList()
{
    return new CNeoIDList;
}

} // namespace

void NeoRegisterIDList()
{
    new CNeoMetaClass(kNeoIDListClassID, 0, "CNeoIDList", &MakeIDList, &NeoIDKeyFactory, kNeoNullTag);
}


void* NeoIDKeyFactory(NeoTag request, void* subject, void*, void*)
{
    if (request == NeoFourCC("ngky")) {
        auto* object = static_cast<CNeoPersist*>(subject);
        return object ? static_cast<CNeoSelect*>(new CNeoIDSelect(object->fID)) : nullptr;
    }
    if (request == NeoFourCC("ncsp")) {
        auto* select = static_cast<CNeoSelect*>(subject);
        NeoTag key = CNeoDatabase::GetCurrentKeyTag();
        if (key == kNeoNullTag)
            key = kNeoIDTag;
        // No select at all, or one on the current key itself, counts as one leading term served.
        if (!select || select->GetType() == key)
            return reinterpret_cast<void*>(intptr_t{1});
        // The null tag ends the list. When the current key is the ID, the second place is null
        // already, so the ID is not offered twice.
        const NeoTag keys[] = {key, key == kNeoIDTag ? kNeoNullTag : kNeoIDTag, kNeoNullTag};
        return reinterpret_cast<void*>(static_cast<intptr_t>(MatchLeadingTerms(select, keys)));
    }
    return nullptr;
}
