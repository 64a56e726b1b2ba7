/*
 * Keeps a stored record together with its database, and serves grids of text to tables that listen
 * for changes. An item hands storing and linking to its record and does nothing when it has none.
 * Adapters call their listeners in the order added; a listener is known by the handle it was
 * given.
 */
#include "Main/ContigModel/CDataItem.h"

#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <algorithm>

CDataItem::CDataItem(CHXNeoDatabase* database, std::unique_ptr<CDBInterface> record)
    : fRecord(std::move(record)), fDatabase(HXCounted<CHXNeoDatabase>::Share(database))
{
}

CDataItem::~CDataItem()
{
    // fDatabase is declared after fRecord and would be destroyed first; resetting here deletes the
    // record while the database reference is still held.
    fRecord.reset();
}

void CDataItem::SetRecord(std::unique_ptr<CDBInterface> record)
{
    // Both pointers own the same object here, so the argument must let go of it, or the record
    // would be deleted on return.
    if (record.get() == fRecord.get()) {
        (void)record.release();
        return;
    }
    fRecord = std::move(record);
}

void CDataItem::AddToDatabase(CHXNeoDatabase& database)
{
    if (fRecord)
        fRecord->Store(database);
}

void CDataItem::LinkRecord(std::int32_t relation, CDataItem& other)
{
    if (fRecord && other.fRecord)
        fRecord->AddRelated(relation, other.fRecord.get());
}

std::int32_t CDataAdapter::AddListener(std::function<void()> listener)
{
    const std::int32_t handle = fNextHandle++;
    fListeners.emplace_back(handle, std::move(listener));
    return handle;
}

void CDataAdapter::RemoveListener(std::int32_t handle)
{
    std::erase_if(fListeners, [handle](const auto& entry) { return entry.first == handle; });
}

void CDataAdapter::NotifyChanged()
{
    const auto listeners = fListeners; // a listener may remove itself
    for (const auto& entry : listeners)
        entry.second();
}

CStringAdapter::CStringAdapter(std::vector<std::string> strings, std::int16_t rows, std::int16_t columns, std::int16_t orderFlag)
    : fRows(rows), fColumns(columns), fOrderFlag(orderFlag), fStrings(std::move(strings))
{
    // Pads with empty strings or cuts to rows times columns, so a cell that passes the range test
    // has a string.
    fStrings.resize(std::size_t(std::max(0, rows * columns)));
}

std::string CStringAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fRows || cell.column < 0 || cell.column >= fColumns)
        return {};
    // In a grid of 2 rows and 3 columns, row 1, column 0 is string 3 row by row (1*3+0) and string
    // 1 column by column (0*2+1).
    const std::size_t index = fOrderFlag == 1 ? std::size_t(cell.row * fColumns + cell.column)
                                              : std::size_t(cell.column * fRows + cell.row);
    return fStrings[index];
}
