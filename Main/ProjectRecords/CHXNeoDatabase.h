// The database handle of one project: everything that creates, opens, saves or closes a project,
// or makes and finds its stored records, goes through a CHXNeoDatabase. It owns the store's
// CRwNeoDatabase (absent until created or opened) and has a project kind (1, 2 or 3) fixed at
// construction, which is also the version in which the project's records are read and written.
//
// Lifecycle: empty -> Create (a new database, not yet in a project file) or Open (a database with
// its file)
// -> Save (with a location: a new file or Save As; without: in place) -> Close (the file is
// closed, the database object kept) -> DropDatabase or destruction (the database is deleted).
//
// Older project kinds (1 and 2) open only read-only and are upgraded in memory; asking for them
// without read-only raises CException 10017, which tells the caller to ask again.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Platform/Files.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class CNeoDBAlignment;
class CNeoDBAmbiguity;
class CNeoDBFeature;
class CNeoDBOriginalData;
class CNeoDBParameter;
class CNeoDBProjectHeader;
class CDBProjectHeader;
class CDBAlignment;
class CDBInterface;

// The one failure of Save that is not a CException: the volume holding the project is gone. Its
// text names the volume and the project.
class VolumeGone : public std::runtime_error {
public:
    explicit VolumeGone(const std::string& text) : std::runtime_error(text) {}
};

class CHXDatabase : public HXSwizzlerObject {
public:
    virtual void Create() = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual bool Save(const FSSpec* location) = 0;
    virtual void Close() = 0;
    virtual void Flush() = 0;
    virtual void GetName(unsigned char* buffer, std::int32_t size) const = 0;
    virtual void CopyName(char* buffer, std::int32_t size) const = 0;
    virtual void SetDirty(bool flag) = 0;
    virtual void GetFileSpec(FSSpec* out) const = 0;
    virtual void SetFileSpec(const FSSpec& spec) = 0;
    virtual bool Purge(std::int32_t budget) = 0;
    virtual void DropDatabase() = 0;
    virtual bool IsDirty() const = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual bool HasDatabase() const = 0;
    // Constant answers that switch menu commands and model features.
    virtual bool SupportsFeature(int position) const;
    virtual bool WritesLaterFormat() const = 0;
    virtual void MakeCurrent() = 0;
};

// A database kept in a file: the only kind that can open one.
class CHXFileBasedDatabase : public CHXDatabase {
public:
    virtual void Open(const FSSpec& file, bool& readOnlyAnswer, bool readOnlyRequested) = 0;
};

class CHXNeoDatabase : public CHXFileBasedDatabase {
public:
    explicit CHXNeoDatabase(std::int32_t projectKind);
    ~CHXNeoDatabase() override;

    void Create() override;
    std::int32_t GetKind() const override { return fKind; }
    bool Save(const FSSpec* location) override;
    void Close() override;
    void Flush() override;
    void GetName(unsigned char* buffer, std::int32_t size) const override;
    void CopyName(char* buffer, std::int32_t size) const override;
    void SetDirty(bool flag) override;
    void GetFileSpec(FSSpec* out) const override;
    void SetFileSpec(const FSSpec& spec) override;
    bool Purge(std::int32_t budget) override;
    void DropDatabase() override;
    bool IsDirty() const override;
    bool IsOpen() const override;
    bool IsReadOnly() const override;
    bool HasDatabase() const override { return fDatabase != nullptr; }
    bool WritesLaterFormat() const override;
    void MakeCurrent() override;
    void Open(const FSSpec& file, bool& readOnlyAnswer, bool readOnlyRequested) override;

    // New, unstored records; the caller owns them.
    std::unique_ptr<CNeoDBProjectHeader> NewProjectHeaderRecord();
    std::unique_ptr<CNeoDBAmbiguity> NewAmbiguityRecord();
    std::unique_ptr<CNeoDBParameter> NewParameterRecord();
    std::unique_ptr<CNeoDBFeature> NewFeatureRecord();
    std::unique_ptr<CNeoDBOriginalData> NewOriginalDataRecord();
    std::unique_ptr<CNeoDBAlignment> NewAlignmentRecord(std::int32_t itemKind);
    // The project's one stored record of each kind, attached when the current database holds one.
    std::unique_ptr<CNeoDBProjectHeader> FindProjectHeaderRecord();
    std::unique_ptr<CNeoDBAmbiguity> FindAmbiguityRecord();
    std::unique_ptr<CNeoDBParameter> FindParameterRecord();
    // The root folder named by the header (item kind 1), or none when it is not stored.
    std::unique_ptr<CDBAlignment> FindRootAlignmentRecord(CDBProjectHeader& header);
    // Has the record of a project item's data store itself in this database (the record's Store);
    // a record stored already is only marked changed.
    void StoreItemRecord(CDBInterface& record);
    // The size in bytes of the project file as the store's location sees it; 0 while the project
    // has no file (a new project before its first save, or no database).
    std::int64_t GetLocationExtent() const;

    // Stores a persistent object in this handle's database: a stored one is only marked changed.
    void StoreObject(CNeoPersist* object)
    {
        if (object->GetID() != 0) {
            object->SetDirty(kNeoChanged);
            return;
        }
        NeoDatabaseScope current(fDatabase.get());
        fDatabase->AddObject(object, true, nullptr);
    }
    CRwNeoDatabase* GetDatabase() const { return fDatabase.get(); }
    // The POSIX path of the project file (empty without one).
    std::string GetPath() const;

protected:
    // A new project lives in a temporary file of its own until its first save with a location,
    // which writes it to the project file as a Save As: records stored before that first save
    // would otherwise have no file to be filed in. The handle answers as having no file meanwhile.
    bool IsUnsaved() const { return !fUnsavedPath.empty(); }
    void ForgetUnsavedFile();

    std::unique_ptr<CRwNeoDatabase> fDatabase;
    std::int32_t fKind;
    std::string fUnsavedPath;
};

// The scratch database: a handle of project kind 3 whose database never has a file.
class CHXNeoTempDatabase : public CHXNeoDatabase {
public:
    CHXNeoTempDatabase() : CHXNeoDatabase(3) {}
    std::int32_t GetKind() const override { return 6; }
    bool Save(const FSSpec*) override { return true; }
    void Close() override {}
    void Flush() override {}
    void SetFileSpec(const FSSpec&) override {}
    void GetFileSpec(FSSpec*) const override {}
    bool Purge(std::int32_t) override { return false; }
    void DropDatabase() override {}
    void MakeCurrent() override {}
    bool IsDirty() const override { return false; }
    bool IsOpen() const override { return false; }
    bool IsReadOnly() const override { return false; }
    bool HasDatabase() const override { return false; }
};

// What the database layer needs of the alignment records, which register it when they are part of
// the program: upgrading the record tree of a project of an older kind (1 or 2) just opened
// read-only, in memory; and a wrapper of item kind `itemKind` around the stored alignment record
// with an ID (none when the current database holds no such record).
using ProjectTreeUpgrade = void (*)(CHXNeoDatabase& database, std::int32_t olderKind);
using StoredAlignmentAttach = std::unique_ptr<CDBAlignment> (*)(std::int32_t itemKind, std::int32_t id);
void SetProjectTreeUpgrade(ProjectTreeUpgrade upgrade);
void SetStoredAlignmentAttach(StoredAlignmentAttach attach);
std::unique_ptr<CDBAlignment> AttachStoredAlignment(std::int32_t itemKind, std::int32_t id);

// Makes database handles by factory kind: 0 and 3 project kind 3, 1 and 2 those kinds, 6 the
// scratch database; any other kind raises CException 10001.
class CNeoDatabaseFactory {
public:
    CNeoDatabaseFactory();
    virtual ~CNeoDatabaseFactory() = default;
    // Stores a new handle of the kind in the slot, releasing what the slot held.
    virtual void MakeDatabase(HXCounted<CHXDatabase>& slot, std::int32_t factoryKind);
    virtual bool SupportsKind(std::int32_t factoryKind) const;
    virtual std::int32_t GetDefaultKind() const { return 0; }

    // Makes the process's store application once; the budget in bytes for resident objects.
    static void EnsureApplication();
    static void SetMemoryBudget(std::int32_t bytes);
};
