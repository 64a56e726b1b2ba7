// Build step: writes one tool's shipped argument set (DefaultConfig.ser) from its readable source.
// Usage: MakeDefaultArguments <source.args> <DefaultConfig.ser>. Exits 1 with one line on error.
#include "BridgeGateWay/Services/ArgumentSetSource.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeDefaultArguments <source.args> <DefaultConfig.ser>\n";
        return 1;
    }
    try {
        std::ifstream source(argv[1]);
        if (!source)
            throw Services::ArgumentSourceError(std::string(argv[1]) + ": cannot be opened");
        const ExeArgs arguments = Services::readArgumentSource(source, argv[1]);
        const boost::filesystem::path target(argv[2]);
        boost::filesystem::create_directories(target.parent_path());
        arguments.to(target);
    } catch (const std::exception& error) {
        std::cerr << "MakeDefaultArguments: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
