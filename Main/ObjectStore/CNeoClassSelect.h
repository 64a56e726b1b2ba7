// Selects the objects of one class, optionally with its subclasses.
#pragma once

#include "Main/ObjectStore/CNeoSelect.h"

class CNeoClassSelect : public CNeoSelect {
public:
    explicit CNeoClassSelect(NeoClassID classID = 0, bool withSubclasses = false);

    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    NeoTag GetKind() const override;
    CNeoSelect* Copy() const override;
    // Class selects have no stored form.
    void WriteSelect(CNeoStream&, NeoTag) const override {}

    NeoClassID GetClassID() const { return fClassID; }
    void SetClassID(NeoClassID classID) { fClassID = classID; }
    bool GetWithSubclasses() const { return fWithSubclasses; }
    void SetWithSubclasses(bool with) { fWithSubclasses = with; }

private:
    NeoClassID fClassID;
    bool fWithSubclasses;
};
