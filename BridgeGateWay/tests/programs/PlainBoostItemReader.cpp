// Prints what plain Boost reads from each archive file named on the command line, one line per item.
#include "PlainBoostItems.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        std::string report;
        if (!file || !plain::readItems(file, report))
            status = 1;
        std::cout << report;
    }
    return status;
}
