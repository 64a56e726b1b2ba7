// The program's layer over the object store's application and database classes: CRwNeoApp fixes
// the creator and file types of project files and hands out the store formats of the three
// project kinds; CRwNeoDatabase notices on opening that a file of an older kind must be upgraded.
//
// Project kinds, their file types and store formats:
//   kind 1: 0xA4345072 (0xA4 "4Pr"), format 0x501     kind 2: 0xA4355072 (0xA4 "5Pr"), 0x502
//   kind 3: 0xA4365072 (0xA4 "6Pr"), 0x502 (current)   every file: creator 0xA447454C
// The project kind is also the version in which the database's records are read and written.
#pragma once

#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"

#include <cstdint>
#include <memory>

namespace ProjectFile {
constexpr std::uint32_t kCreator = 0xA447454Cu;
constexpr std::uint32_t kTypeKind1 = 0xA4345072u;
constexpr std::uint32_t kTypeKind2 = 0xA4355072u;
constexpr std::uint32_t kTypeKind3 = 0xA4365072u;
constexpr std::uint32_t kTypeOldest = 0xA4335072u; // imported only, never opened as a project
constexpr std::int32_t kCurrentKind = 3;

// The file type written for a project kind (kind 3 for any value other than 1 and 2).
constexpr std::uint32_t FileTypeOfKind(std::int32_t kind)
{
    return kind == 1 ? kTypeKind1 : kind == 2 ? kTypeKind2 : kTypeKind3;
}
} // namespace ProjectFile

class CRwNeoApp : public CNeoAppAlone {
public:
    CRwNeoApp();
    ~CRwNeoApp() override;

    // The busy hook: the store calls it around long work on a database.
    void Notify(std::int32_t code) override;
    void SpinBusyCursor(std::int32_t code) { Notify(code); }
    std::int32_t BusyNotifications() const { return fBusyNotifications; }

    // The format of project kind 1 (version 0x501), 2 or 3 (0x502), made once per kind; its kind
    // field is set to the kind asked for on every call. Any other kind: none.
    CNeoFormat* GetFormat(CNeoStream* stream, bool flag, std::uint32_t version, std::uint32_t kind) override;
    // The project kind recorded in a database; 3 without one.
    std::uint32_t GetFormatKind(const CNeoDatabase* database) const override;

    // The process's application, made once.
    static CRwNeoApp& EnsureApplication();

private:
    std::unique_ptr<CNeoFormat> fProjectFormats[3];
    std::int32_t fBusyNotifications = 0;
};

class CRwNeoDatabase : public CNeoDatabase {
public:
    CRwNeoDatabase() = default;

    std::int32_t GetKind() const { return fKind; }
    void SetKind(std::int32_t kind) { fKind = kind; }
    std::uint32_t GetCreator() const override { return fCreator; }
    std::uint32_t GetFileType() const override { return fFileType; }
    void SetCreator(std::uint32_t creator) { fCreator = creator; }
    void SetFileType(std::uint32_t fileType) { fFileType = fileType; }

    // The store's open; afterwards, when the format the file was read with and the format it
    // will be written with are of different kinds, the file needs an upgrade.
    [[nodiscard]] std::int16_t Open(std::int16_t permission, bool create) override;
    bool NeedsUpgrade() const { return fNeedsUpgrade; }
    void ClearNeedsUpgrade() { fNeedsUpgrade = false; }

private:
    std::int32_t fKind = ProjectFile::kCurrentKind;
    std::uint32_t fCreator = 0;
    std::uint32_t fFileType = 0;
    bool fNeedsUpgrade = false;
};
