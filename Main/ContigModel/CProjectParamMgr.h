// The project's header record (root folder, counters, window rectangle, find-field setting and
// display modes) held as an item data object, so that the project, its window and the commands
// that name new contigs and sequences reach one counted object over it.
//
// Values are the header's own; the only reading rule is that a display mode C stored as 0 (a
// header that never had one) reads as 2. Setters mark the record changed; the next save of the
// project writes it.
#pragma once

#include "Main/ContigModel/CDataItem.h"

#include <cstdint>
#include <memory>

class CDBAlignment;
class CDBProjectHeader;
class CHXNeoDatabase;
class CPersistentAlignment;

class CProjectParamMgr : public CDataItem {
public:
    // Over the database's stored header when it holds one, else over a new, unstored one.
    explicit CProjectParamMgr(CHXNeoDatabase* database);
    // A new header record of the database holding a copy of the other's fields (not its root
    // folder: a root belongs to its own database).
    CProjectParamMgr(CProjectParamMgr& other, CHXNeoDatabase* database);

    // Replaces the header by the database's stored one, or by a new one when it stores none.
    void LoadStored(CHXNeoDatabase& database);
    // Copies the fields of another database's stored header into this header; CException 10015
    // when that database stores none, this header left as it was.
    void CopyStoredFrom(CHXNeoDatabase& other);
    // Adds the header to this manager's database, or marks it changed when stored already.
    void Store();
    bool IsStored() const;

    // The number used for the next "Contig[*]" name.
    std::int32_t GetContigCounter() const;
    void AdvanceContigCounter();
    void DecrementContigCounter();
    // The number for "Untitled[*]" names of new sequences.
    std::int32_t GetUntitledCounter() const;
    void AdvanceUntitledCounter(std::int32_t count);

    // The window rectangle as two 32-bit words in 64 bits: the low word holds top in its low and
    // left in its high 16 bits, the high word bottom and right likewise.
    std::uint64_t GetWindowBounds() const;
    void SetWindowBounds(std::uint32_t lowWord, std::uint32_t highWord);

    std::int32_t GetFindFieldSetting() const;
    // Display mode C (the consensus method, 1 to 4); 2 when the header holds 0.
    std::int32_t GetHeaderModeC() const;
    // Display mode C's high byte, its low 8 bits cleared.
    std::int32_t GetDisplayModeCHigh() const;
    std::int32_t GetHeaderModeA() const;
    std::int32_t GetHeaderModeB() const;
    std::int32_t GetConstantYes() const;

    // The project's top-level folder (relation 18 of the header); none when it names no stored
    // folder.
    std::unique_ptr<CDBAlignment> GetRootFolder() const;
    void SetRootFolder(CPersistentAlignment& folder);

    CDBProjectHeader* GetHeaderRecord() const;
};
