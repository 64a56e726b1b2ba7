// The class select: matches the objects of one class, optionally with its subclasses.
#include "Main/ObjectStore/CNeoClassSelect.h"

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoMetaClass.h"

CNeoClassSelect::CNeoClassSelect(NeoClassID classID, bool withSubclasses)
    : CNeoSelect(NeoFourCC("scls")), fClassID(classID), fWithSubclasses(withSubclasses)
{
}

NeoTag CNeoClassSelect::GetKind() const
{
    return NeoFourCC("scls");
}

int16_t CNeoClassSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    CNeoPersist* object = index < 0 ? target : static_cast<CNeoCollection*>(target)->GetEntryObject(index);
    int16_t match = kNeoBetween;
    if (fMatchAny) {
        match = kNeoEqual;
    } else if (object) {
        const NeoClassID objectClass = object->GetClassID();
        CNeoMetaClass* meta = fWithSubclasses ? GetMetaClass(objectClass) : nullptr;
        if (objectClass == fClassID || (meta && InheritsFrom(meta, fClassID)))
            match = kNeoEqual;
    }
    relation = match;
    return match;
}

CNeoSelect* CNeoClassSelect::Copy() const
{
    auto* copy = new CNeoClassSelect(fClassID, fWithSubclasses);
    CopyBaseTo(copy);
    return copy;
}
