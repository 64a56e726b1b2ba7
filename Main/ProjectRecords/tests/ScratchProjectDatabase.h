// One never-saved project database for a whole test program, made current on first use: for tests
// whose items and features need records to live in but never a file.
#pragma once

#include "Main/ProjectRecords/CHXNeoDatabase.h"

inline CHXNeoDatabase* ScratchProjectDatabase()
{
    static CHXNeoDatabase* database = [] {
        auto* made = new CHXNeoDatabase(3);
        made->Create();
        made->MakeCurrent();
        return made;
    }();
    return database;
}
