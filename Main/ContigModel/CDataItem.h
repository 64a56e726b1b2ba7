// CDataItem: the reference-counted in-memory handle of one stored record of the project database
// (alignment data, original data, ambiguity sets, features). It owns its record interface and
// holds a counted reference to the database the record belongs to.
//
// CDataAdapter is the source a CDataTable (CDataTable.h) draws its cells from.
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Declared only: the database's header reaches the object store's, which most files that include
// this one for an item's data or a data table never use.
class CHXNeoDatabase;

class CDataItem : public HXSwizzlerObject {
public:
    explicit CDataItem(CHXNeoDatabase* database, std::unique_ptr<CDBInterface> record = nullptr);
    ~CDataItem() override;

    // Keeps the new record, deleting the current one when it is a different object.
    void SetRecord(std::unique_ptr<CDBInterface> record);
    CDBInterface* GetRecord() const { return fRecord.get(); }
    CHXNeoDatabase* GetDatabase() const { return fDatabase.Get(); }

    // Adds the record's stored object to the database when it is not stored yet, else marks it
    // changed.
    void AddToDatabase(CHXNeoDatabase& database);
    void LinkRecord(std::int32_t relation, CDataItem& other);
    virtual void SyncRecord() {}

private:
    std::unique_ptr<CDBInterface> fRecord;
    HXCounted<CHXNeoDatabase> fDatabase;
};

// The source of a data table: cells counted from 0 by row and column.
class CDataAdapter {
public:
    struct Cell {
        std::int16_t row = 0;
        std::int16_t column = 0;
    };
    virtual ~CDataAdapter() = default;
    virtual std::string GetCellText(Cell cell) const = 0;
    virtual std::int16_t GetRowCount() const = 0;
    virtual std::int16_t GetColumnCount() const = 0;
    virtual std::string GetHelpText(Cell) const { return {}; }

    // Change listeners run, in the order added, when the contents change.
    std::int32_t AddListener(std::function<void()> listener);
    void RemoveListener(std::int32_t handle);
    void NotifyChanged();

private:
    std::vector<std::pair<std::int32_t, std::function<void()>>> fListeners;
    std::int32_t fNextHandle = 1;
};

// A fixed grid of strings: with order flag 1 row by row, otherwise column by column.
class CStringAdapter : public CDataAdapter {
public:
    CStringAdapter(std::vector<std::string> strings, std::int16_t rows, std::int16_t columns, std::int16_t orderFlag);
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return fRows; }
    std::int16_t GetColumnCount() const override { return fColumns; }

private:
    std::int16_t fRows;
    std::int16_t fColumns;
    std::int16_t fOrderFlag;
    std::vector<std::string> fStrings;
};
