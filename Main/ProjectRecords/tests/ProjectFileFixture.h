// A project file of one record version for the record tests: records are placed in it and written
// by the store, and read back from their marks into fresh objects.
#pragma once

#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CRwNeoApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class ProjectFileFixture {
public:
    explicit ProjectFileFixture(int version)
    {
        CRwNeoApp::EnsureApplication();
        fPath = (std::filesystem::temp_directory_path()
                 / ("rw-records-" + std::to_string(::getpid()) + "-" + std::to_string(version) + "-" + std::to_string(Serial()) + ".rwp"))
                    .string();
        std::filesystem::remove(fPath);
        fDatabase.SetKind(version);
        fDatabase.SetNewFileKind(std::uint32_t(version));
        fDatabase.SetFilePath(fPath);
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        EXPECT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
        CNeoDatabase::SetCurrent(&fDatabase);
    }
    ~ProjectFileFixture()
    {
        (void)fDatabase.Close(0);
        if (CNeoDatabase::GetCurrent() == &fDatabase)
            CNeoDatabase::SetCurrent(nullptr);
        std::filesystem::remove(fPath);
    }

    // Places the record in the file and has the store write it.
    void Write(CNeoPersist& record)
    {
        record.AssignMark();
        record.Commit(*fDatabase.GetStream(), true, false, false);
        fDatabase.GetStream()->Flush(true);
    }
    // Commits, closes and opens the file again, read-only, as a later session would.
    void Reopen()
    {
        EXPECT_TRUE(fDatabase.Commit(false, 1, nullptr));
        (void)fDatabase.Close(0);
        fDatabase.SetFilePath(fPath);
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadPermission, false), 0);
        CNeoDatabase::SetCurrent(&fDatabase);
    }
    // Reads the record stored at a mark into a fresh object.
    template <class Record> TNeoRef<Record> Read(NeoMark mark)
    {
        auto record = TNeoRef<Record>::Adopt(new Record);
        record->fMark = mark;
        record->ReadObject(*fDatabase.GetStream(), NeoFourCC("obj "));
        return record;
    }

    static int Serial()
    {
        static int serial = 0;
        return ++serial;
    }

    CRwNeoDatabase fDatabase;
    std::string fPath;
};

