// One never-saved project database for a whole test program, made current on first use: for tests
// whose items and features need records to live in but never a file.
#pragma once

#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <cstdlib>

inline CHXNeoDatabase* ScratchProjectDatabase()
{
    // Items of the tests may still hold records when the program ends, so the database itself is
    // never destroyed; its scratch file in the temporary folder goes at exit all the same.
    struct Scratch : CHXNeoDatabase {
        using CHXNeoDatabase::CHXNeoDatabase;
        using CHXNeoDatabase::ForgetUnsavedFile;
    };
    static Scratch* database = [] {
        auto* made = new Scratch(3);
        made->Create();
        made->MakeCurrent();
        std::atexit([] { database->ForgetUnsavedFile(); });
        return made;
    }();
    return database;
}
