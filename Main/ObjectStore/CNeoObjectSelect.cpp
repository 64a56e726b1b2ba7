// The object select: matches one particular object.
#include "Main/ObjectStore/CNeoObjectSelect.h"

#include <functional>

#include "Main/ObjectStore/CNeoCollection.h"

// Matches by pointer, so an equal but separate object does not match. fRetained records whether
// SetObject took a reference, and only such a reference is given back.
CNeoObjectSelect::CNeoObjectSelect(CNeoPersist* object) : CNeoSelect(NeoFourCC("sobj")), fObject(object) {}

CNeoObjectSelect::~CNeoObjectSelect()
{
    if (fRetained && fObject)
        fObject->Release();
}

NeoTag CNeoObjectSelect::GetKind() const
{
    return NeoFourCC("sobj");
}

void CNeoObjectSelect::SetObject(CNeoPersist* object)
{
    // Retained before the old one is released, so setting the same object again cannot destroy it.
    if (object)
        object->Retain();
    if (fRetained && fObject)
        fObject->Release();
    fObject = object;
    fRetained = object != nullptr;
}

int16_t CNeoObjectSelect::Compare(CNeoPersist* target, int16_t index, int16_t& relation)
{
    CNeoPersist* object = index < 0 ? target : static_cast<CNeoCollection*>(target)->GetEntryObject(index);
    int16_t raw = kNeoEqual;
    // std::less gives unrelated pointers one consistent order, which a bare < does not promise.
    if (!fMatchAny && object != fObject)
        raw = std::less<const CNeoPersist*>()(object, fObject) ? kNeoBelow : kNeoAbove;
    relation = Resolve(raw);
    return relation;
}

CNeoSelect* CNeoObjectSelect::Copy() const
{
    auto* copy = new CNeoObjectSelect;
    CopyBaseTo(copy);
    copy->SetObject(fObject);
    return copy;
}
