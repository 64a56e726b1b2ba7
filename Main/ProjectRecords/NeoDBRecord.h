// TNeoDBRecord: what every record interface over the object store (the CNeoDB* classes) does the
// same way: it holds one record and answers whether that record is stored and changed. Dirty marks
// from the model are ignored unless the interface says otherwise. The relation operations stay
// with each interface: some interfaces (CDBOriginalData) implement one themselves, which a default
// here would silently replace.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/NeoRef.h"

#include <cstdint>
#include <utility>

template <class Interface, class Record>
class TNeoDBRecord : public Interface {
public:
    Record* GetRecord() const { return fRecord.Get(); }

    bool IsStored() override { return fRecord->GetID() != 0; }
    bool IsDirty() override { return fRecord->GetDirty() != kNeoClean; }
    void MarkDirty(std::int16_t) override {}

protected:
    // Holds `record` with a reference of its own, or a new record when there is none; the other
    // arguments go to the interface.
    template <class... InterfaceArguments>
    explicit TNeoDBRecord(Record* record, InterfaceArguments&&... arguments)
        : Interface(std::forward<InterfaceArguments>(arguments)...),
          fRecord(record ? TNeoRef<Record>(record) : TNeoRef<Record>::Adopt(new Record))
    {}

    TNeoRef<Record> fRecord;
};
