// Imports a file through the format registry and prints its items, or converts it to another
// format:
//   FormatTool dump FILE
//   FormatTool convert --to FORMAT IN OUT      (FORMAT: a type code such as PRSQ, or a class name)
// An unreadable file prints its message on standard error and exits 1. Items are made in a new,
// never saved project database, as the application imports, so that features and large files
// import as they do there.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/FileFormats/Formats/FormatDump.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        // New items stay in memory until a project is saved: room for large assemblies.
        CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
        CHXNeoDatabase database(3);
        database.Create();
        database.MakeCurrent();
        if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
            CAlignmentDataList items;
            const std::string format = ImportForDump(argv[2], items, &database);
            std::cout << DumpItems(items, format);
            return 0;
        }
        if (argc == 6 && std::strcmp(argv[1], "convert") == 0 && std::strcmp(argv[2], "--to") == 0) {
            ConvertFile(argv[4], argv[5], argv[3], &database);
            return 0;
        }
        std::cerr << "usage: FormatTool dump FILE | FormatTool convert --to FORMAT IN OUT\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
