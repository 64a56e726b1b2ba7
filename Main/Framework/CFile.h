// Files: CFile names a file by volume, parent directory and name (at most 63 characters) and
// does what needs only the name (exists, create, delete, rename, Finder information, aliases);
// CDataFile adds the open data fork, CResFile the open resource fork. Every File Manager or
// Resource Manager failure is raised as CException with the platform's code; a destructor closes
// without raising.
#pragma once

#include "Platform/Files.h"

#include <cstdint>

// The standard-file reply record. The classic record names a file by volume and name only; here
// a name is always in a folder, so the record also carries the folder (directory ID 0: the
// volume's default folder, as the classic record meant).
struct SFReply {
    Boolean good;
    Boolean copy;
    OSType fType;
    SInt16 vRefNum;
    SInt16 version;
    Str63 fName;
    SInt32 parID = 0;
};

class CFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile() = default;

    virtual void SpecifyName(ConstStr255Param name, SInt16 volume);
    virtual void SpecifyNameInDirectory(ConstStr255Param name, SInt16 volume, SInt32 directory);
    virtual void SpecifyFromReply(const SFReply* reply);
    virtual void SpecifyFileSpec(const FSSpec* spec);
    // Follows an alias to its file; a folder raises -50. Nothing without alias support.
    virtual void ResolveAlias();
    virtual void Open(SInt8 permission) { (void)permission; }
    virtual void Close() { CloseFile(true); }
    virtual bool IsOpen() { return false; }
    virtual bool Exists();
    virtual void GetName(Str63 name);
    virtual void GetFinderInfo(FInfo* info);
    virtual void GetFileSpec(FSSpec* spec);
    virtual void CreateNew(OSType creator, OSType type);
    virtual void Delete();
    virtual void Rename(ConstStr255Param newName);
    virtual void CloseFile(bool reportErrors) { (void)reportErrors; }

protected:
    Str63 name_ = {0};
    SInt16 volume_ = 0;
    SInt32 directory_ = 0;
};

class CDataFile : public CFile {
public:
    CDataFile() = default;
    explicit CDataFile(const FSSpec* spec) { SpecifyFileSpec(spec); }
    ~CDataFile() override;

    void Open(SInt8 permission) override;
    bool IsOpen() override { return refNum_ > 0; }
    void CloseFile(bool reportErrors) override;

    virtual void SetLength(SInt32 length);
    virtual SInt32 GetLength();
    // mode: fsFromStart and the platform's other positioning modes.
    virtual void SetMark(SInt32 offset, SInt16 mode);
    virtual SInt32 GetMark();
    // A new block with the whole data fork; the caller owns it.
    virtual Handle ReadAll();
    virtual void ReadSome(void* buffer, SInt32 count);
    // The file holds exactly the block afterwards.
    virtual void WriteAll(Handle block);
    virtual void WriteSome(const void* buffer, SInt32 count);

    SInt16 GetRefNum() const { return refNum_; }

private:
    SInt16 refNum_ = 0;
};

class CResFile : public CFile {
public:
    CResFile() = default;
    ~CResFile() override;

    void Open(SInt8 permission) override;
    bool IsOpen() override { return refNum_ != 0; }
    void CreateNew(OSType creator, OSType type) override;
    void CloseFile(bool reportErrors) override;

    virtual void MakeCurrent();
    // True when the resource fork is not empty.
    virtual bool HasResourceFork();
    virtual void Update();

    SInt16 GetRefNum() const { return refNum_; }

private:
    SInt16 refNum_ = 0;
};
