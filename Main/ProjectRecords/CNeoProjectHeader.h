// The project header record (class 22, "CProjectParamMgr"): the project's root folder, its
// counters, window rectangle, find-field setting and display modes; and CNeoDBProjectHeader, its
// record interface over the object store. One layout for every record version: 13 fields after
// the persistent-object header (four longs, the rectangle top, left, bottom, right as shorts, a
// long, three shorts and the root folder's ID), with 8 bytes reserved beyond them.
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"

class CNeoProjectHeader : public TNeoRecord<CNeoProjectHeader>, public ProjectHeaderScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kProjectHeader;
    static CNeoPersist* Create() { return new CNeoProjectHeader; }

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;

    template <class Io> void Transfer(Io& io, int version) { TransferProjectHeader(io, *this, version); }
    template <class F> void ForEachBlob(F) {}
    std::uint32_t Reserve(int) const { return kProjectHeaderReserve; }
};

class CNeoDBProjectHeader : public TNeoDBRecord<CDBProjectHeader, CNeoProjectHeader> {
public:
    CNeoDBProjectHeader();

    bool CopyFrom(CDBInterface& source, bool flag) override;
    bool HasField(std::int32_t field) override;
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;
    void CountRelated(std::int32_t, std::int32_t&) override {}
    // Relation 18: a new wrapper of the root folder (item kind 1), which the caller deletes.
    void GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record) override;
    void AddRelated(std::int32_t relation, CDBInterface* record) override;
    void NewRelated(std::int32_t, CDBInterface**) override {}
    void Store(CHXNeoDatabase& database) override;

    bool AttachStored() override;
    std::int32_t GetStoredID() override { return fRecord->GetID(); }
    std::int32_t GetSavedByVersion() override { return fRecord->fSavedByVersion; }
    void SetSavedByVersion(std::int32_t value) override { Set(fRecord->fSavedByVersion, value); }
    std::int32_t GetContigCounter() override { return fRecord->fContigCounter; }
    void SetContigCounter(std::int32_t value) override { Set(fRecord->fContigCounter, value); }
    void IncrementContigCounter() override { Set(fRecord->fContigCounter, fRecord->fContigCounter + 1); }
    std::int32_t GetUntitledCounter() override { return fRecord->fUntitledCounter; }
    void SetUntitledCounter(std::int32_t value) override { Set(fRecord->fUntitledCounter, value); }
    void AddToUntitledCounter(std::int32_t delta) override { Set(fRecord->fUntitledCounter, fRecord->fUntitledCounter + delta); }
    std::int32_t GetSpareValue() override { return fRecord->fSpareValue; }
    void SetSpareValue(std::int32_t value) override { Set(fRecord->fSpareValue, value); }
    std::int16_t GetWindowTop() override { return fRecord->fWindowTop; }
    void SetWindowTop(std::int32_t value) override { Set(fRecord->fWindowTop, std::int16_t(value)); }
    std::int16_t GetWindowBottom() override { return fRecord->fWindowBottom; }
    void SetWindowBottom(std::int32_t value) override { Set(fRecord->fWindowBottom, std::int16_t(value)); }
    std::int16_t GetWindowLeft() override { return fRecord->fWindowLeft; }
    void SetWindowLeft(std::int32_t value) override { Set(fRecord->fWindowLeft, std::int16_t(value)); }
    std::int16_t GetWindowRight() override { return fRecord->fWindowRight; }
    void SetWindowRight(std::int32_t value) override { Set(fRecord->fWindowRight, std::int16_t(value)); }
    std::int32_t GetFindFieldSetting() override { return fRecord->fFindFieldSetting; }
    void SetFindFieldSetting(std::int32_t value) override { Set(fRecord->fFindFieldSetting, value); }
    std::int16_t GetDisplayModeC() override { return fRecord->fDisplayModeC; }
    void SetDisplayModeC(std::int16_t value) override { Set(fRecord->fDisplayModeC, value); }
    // The high byte alone: read with the low byte cleared; written into the high byte only.
    std::int16_t GetDisplayModeCHigh() override { return std::int16_t(fRecord->fDisplayModeC & 0xFF00); }
    void SetDisplayModeCHigh(std::int16_t value) override
    {
        Set(fRecord->fDisplayModeC, std::int16_t((value & 0xFF00) | (fRecord->fDisplayModeC & 0x00FF)));
    }
    std::int16_t GetDisplayModeA() override { return fRecord->fDisplayModeA; }
    void SetDisplayModeA(std::int16_t value) override { Set(fRecord->fDisplayModeA, value); }
    std::int16_t GetDisplayModeB() override { return fRecord->fDisplayModeB; }
    void SetDisplayModeB(std::int16_t value) override { Set(fRecord->fDisplayModeB, value); }
    bool ConstantYes() override { return true; }

private:
    // Header setters store and mark the record changed whether or not the value differs.
    template <class T> void Set(T& field, T value)
    {
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
};
