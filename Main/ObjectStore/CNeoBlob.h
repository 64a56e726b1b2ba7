// CNeoBlob: a persistent object (class 2) that is one blob. Its stored form is the persistent
// part followed by the blob reference; every event of the object is forwarded to the blob.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/ENeoBlob.h"

class CNeoBlob : public CNeoPersist {
public:
    static constexpr NeoClassID kClassID = 2;

    CNeoBlob() { fBlob.Init(this, false); }
    static CNeoPersist* Create() { return new CNeoBlob; }

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    // Pins the blob while a stored object is refiled under its new ID, so its bytes stay put.
    void SetID(NeoID id) override;
    void CopyFrom(const CNeoPersist* other) override;
    bool CanPurge(int32_t& wanted) override;
    bool Purge(int32_t& wanted) override;

    ENeoBlob& GetBlob() { return fBlob; }

private:
    ENeoBlob fBlob;
};
