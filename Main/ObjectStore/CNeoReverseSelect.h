// A select that walks its inner select's order backwards: relations 1 and 4 trade places.
#pragma once

#include "Main/ObjectStore/CNeoSelect.h"

class CNeoReverseSelect : public CNeoSelect {
public:
    explicit CNeoReverseSelect(CNeoSelect* inner = nullptr);
    ~CNeoReverseSelect() override;

    uint32_t GetStoredSize(const CNeoFormat* format) const override;
    void ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag) override;
    void WriteSelect(CNeoStream& stream, NeoTag tag) const override;
    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    bool IsReversed() const override { return true; }
    NeoTag GetKind() const override;
    CNeoSelect* Copy() const override;

    CNeoSelect* GetInner() const { return fInner; }
    // Takes ownership of `inner` and destroys the previous inner select.
    void SetInner(CNeoSelect* inner);

private:
    CNeoSelect* fInner = nullptr;
};
