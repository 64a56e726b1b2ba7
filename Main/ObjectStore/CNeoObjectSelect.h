// Selects one particular object (by identity, ordered by address so that scans can use it).
#pragma once

#include "Main/ObjectStore/CNeoSelect.h"

class CNeoObjectSelect : public CNeoSelect {
public:
    // The object given here is not retained; one given later through SetObject is.
    explicit CNeoObjectSelect(CNeoPersist* object = nullptr);
    ~CNeoObjectSelect() override;

    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    NeoTag GetKind() const override;
    CNeoSelect* Copy() const override;
    // Object selects have no stored form.
    void WriteSelect(CNeoStream&, NeoTag) const override {}

    CNeoPersist* GetObject() const { return fObject; }
    void SetObject(CNeoPersist* object);

private:
    CNeoPersist* fObject;
    bool fRetained = false;
};
