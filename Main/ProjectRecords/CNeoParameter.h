// The parameter record (class 24, "Parameter Data"): a project's own assembly parameters; and
// CNeoDBParameter, its record interface. Layout after the header: the 256-byte settings block and
// four shorts (version 1); then two booleans, three shorts and two booleans (version 2); then the
// attribute text blob (version 3).
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBParameter.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"

class CNeoParameter : public TNeoRecord<CNeoParameter>, public ParameterScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kParameter;
    static CNeoPersist* Create() { return new CNeoParameter; }
    CNeoParameter() { fAttributeText.Init(this, false); }

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;

    template <class Io> void Transfer(Io& io, int version) { TransferParameter(io, *this, version); }
    template <class F> void ForEachBlob(F f) { f(fAttributeText); }

    ENeoBlob fAttributeText;
};

class CNeoDBParameter : public TNeoDBRecord<CDBParameter, CNeoParameter> {
public:
    CNeoDBParameter();

    bool CopyFrom(CDBInterface& source, bool flag) override;
    bool HasField(std::int32_t field) override;
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;
    void LoadAttributes() override;
    void SaveAttributes() override;
    void CountRelated(std::int32_t, std::int32_t&) override {}
    void GetRelated(std::int32_t, std::int32_t, CDBInterface*& record) override { record = nullptr; }
    void AddRelated(std::int32_t, CDBInterface*) override {}
    void NewRelated(std::int32_t, CDBInterface**) override {}
    // A new record replaces the project's stored one, whose storage is released first.
    void Store(CHXNeoDatabase& database) override;

    bool AttachStored() override;
    void GetSettingsBlock(void* buffer, std::int32_t size) override;
    // Marks the record changed: stored without that, a changed block would be lost at the next
    // save unless some other setter ran.
    void SetSettingsBlock(const void* bytes, std::int32_t size) override;
    std::int16_t GetAlgorithm() override { return fRecord->fAlgorithm; }
    void SetAlgorithm(std::int16_t value) override { Set(fRecord->fAlgorithm, value); }
    std::int16_t GetMaxLoopSize() override { return fRecord->fMaxLoopSize; }
    void SetMaxLoopSize(std::int16_t value) override { Set(fRecord->fMaxLoopSize, value); }
    std::int16_t GetMinOverlap() override { return fRecord->fMinOverlap; }
    void SetMinOverlap(std::int16_t value) override { Set(fRecord->fMinOverlap, value); }
    std::int16_t GetMinMatchPercentage() override { return fRecord->fMinMatchPercentage; }
    void SetMinMatchPercentage(std::int16_t value) override { Set(fRecord->fMinMatchPercentage, value); }
    bool GetAssembleToReference() override { return fRecord->fAssembleToReference; }
    void SetAssembleToReference(bool value) override { Set(fRecord->fAssembleToReference, value); }
    bool GetUseRealigner() override { return fRecord->fUseRealigner; }
    void SetUseRealigner(bool value) override { Set(fRecord->fUseRealigner, value); }
    std::int16_t GetSpareSetting() override { return fRecord->fSpareSetting; }
    void SetSpareSetting(std::int16_t value) override { Set(fRecord->fSpareSetting, value); }

private:
    template <class T> void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
};
