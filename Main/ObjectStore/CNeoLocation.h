// Locations: persistent records of where a database lives. CNeoLocation (class -38) carries a
// file type; CNeoContainerLocation (-39) adds the database identity expected there and how the
// database is let go; CNeoFileLocation (-40) fixes the place as a "file://" URL, kept as a blob,
// and an FSSpec record computed from it.
//
// Stored forms after the persistent part: the type (4); then require identity (1), prompt (1),
// close mode (1) and target identity (4), with 8 bytes reserved for these; then the flag byte
// and the URL's blob reference.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/ENeoBlob.h"

#include "Platform/Files.h"

#include <string>

class CNeoDatabase;
class CNeoFileStream;

class CNeoLocation : public CNeoPersist {
public:
    static constexpr NeoClassID kClassID = -38;

    explicit CNeoLocation(uint32_t fileType = 0) : fFileType(fileType) {}

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override { return CNeoPersist::GetFileLength(format) + 4; }
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    void CopyFrom(const CNeoPersist* other) override;

    // Asks the user to choose another file, showing the message; true when a new choice was made.
    virtual bool Prompt(const std::string& message) = 0;
    // The location's name as a Pascal string (256-byte buffer).
    virtual void GetName(unsigned char* name) const = 0;
    virtual bool IsSame(CNeoLocation* other) = 0;

    uint32_t GetFileType() const { return fFileType; }
    void SetFileType(uint32_t fileType) { fFileType = fileType; }

protected:
    uint32_t fFileType;
};

class CNeoContainerLocation : public CNeoLocation {
public:
    static constexpr NeoClassID kClassID = -39;

    CNeoContainerLocation(uint32_t fileType = 0, uint8_t closeMode = 0) : CNeoLocation(fileType), fCloseMode(closeMode) {}
    // Lets go of its database with its close mode.
    ~CNeoContainerLocation() override;

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override { return CNeoLocation::GetFileLength(format) + 8; }
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    void CopyFrom(const CNeoPersist* other) override;

    virtual void Create(uint32_t creator) = 0;
    virtual bool Exists() = 0;
    virtual CNeoPersist* FindObject(NeoClassID classID, CNeoSelect* select, bool subclasses);
    virtual void GetPathName(unsigned char* buffer) = 0;
    // The POSIX path of the file the location names.
    virtual std::string GetFilePath() = 0;
    [[nodiscard]] virtual int16_t Delete() = 0;

    // The open database found here (one more use of it counted), else, with create, a new one
    // made for this location; null when there is none. Holding a database, the target identity
    // becomes its identity.
    CNeoDatabase* GetDatabase(bool create);
    using CNeoPersist::GetDatabase;
    // The database, opened (and created) when needed, whose identity is the one expected here;
    // null when it carries another identity (the user is not asked: Prompt declines).
    CNeoDatabase* GetCheckedDatabase();
    void ForgetDatabase();

    bool fRequireIdentity = true;
    bool fPrompt = false;
    uint8_t fCloseMode;
    int32_t fTargetIdentity = 0;

protected:
    CNeoDatabase* fDatabase = nullptr;  // not stored
};

class CNeoFileLocation : public CNeoContainerLocation {
public:
    static constexpr NeoClassID kClassID = -40;

    CNeoFileLocation(uint32_t fileType = 0, uint8_t closeMode = 0);
    static CNeoPersist* Create() { return new CNeoFileLocation(0, 0); }

    NeoClassID GetClassID() const override { return kClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    void CopyFrom(const CNeoPersist* other) override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    bool CanPurge(int32_t& wanted) override;
    bool Purge(int32_t& wanted) override;

    bool Prompt(const std::string&) override { return false; }
    void GetName(unsigned char* name) const override;
    bool IsSame(CNeoLocation* other) override;
    void Create(uint32_t creator) override;
    bool Exists() override;
    void GetPathName(unsigned char* buffer) override;
    std::string GetFilePath() override;
    int16_t Delete() override;

    // Setting the fsSpec or the file name recomputes the path and the URL.
    void SetFileSpec(const FSSpec& fsSpec);
    void SetFileName(ConstStr255Param name);
    // The fsSpec, computed from the URL the first time it is needed.
    const FSSpec& GetFileSpec();
    std::string GetURL();
    std::string GetPath() { return fPath; }
    void SetURL(const std::string& url);

    uint8_t fFlag = 0;

private:
    void SpecFromURL();

    ENeoString fURL;
    std::string fPath;  // colon-separated full path; not stored
    FSSpec fSpec{};
    bool fSpecValid = false;
};

// A stored location in database equal to location (the location itself when it is stored
// there), with a reference for the caller; null without a database or when none is equal.
CNeoLocation* FindStoredLocation(CNeoLocation* location, CNeoDatabase* database);
// The stored equal location of database, or a clone of location added to it (a clone alone
// without a database); with a reference for the caller.
CNeoLocation* InternLocation(CNeoLocation* location, CNeoDatabase* database);
