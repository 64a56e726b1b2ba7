// rwrez: compiles readable resource sources into one resource container.
//   rwrez -o <container> <source.rwr>...
// A fault in a source is reported as "file:line: message" and nothing is written.
#include "Platform/ResourceContainer.h"
#include "tools/WriteContainerFile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Gathers the entries of the sources, in command-line order, into one list and hands it to the
// writer only after the last source has compiled, so an early return leaves the output untouched.
// Bad usage gives status 2, an unreadable, faulty or clashing source 1, and otherwise the writer's
// result is the exit status.
int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A last "-o" with no word after it counts as an input; a repeated one replaces the
        // earlier output.
        if (argument == "-o" && i + 1 < argc)
            output = argv[++i];
        else
            inputs.push_back(argument);
    }
    if (output.empty() || inputs.empty()) {
        std::cerr << "usage: rwrez -o <container> <source.rwr>...\n";
        return 2;
    }

    std::vector<Platform::ResourceEntry> all;
    std::set<std::pair<ResType, SInt16>> seen;
    try {
        for (const std::string& input : inputs) {
            std::ifstream in(input, std::ios::binary);
            if (!in) {
                std::cerr << input << ": cannot be read\n";
                return 1;
            }
            std::stringstream text;
            text << in.rdbuf();
            // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
            // name.
            std::string name = input.substr(input.rfind('/') + 1);
            for (Platform::ResourceEntry& entry : Platform::CompileResourceSource(text.str(), name)) {
                // The set outlives each source, so clashes show across files; id 128 may still
                // occur under two types.
                if (!seen.insert({entry.type, entry.id}).second) {
                    std::cerr << name << ": resource id " << entry.id << " of its type is also defined in another source\n";
                    return 1;
                }
                all.push_back(std::move(entry));
            }
        }
    } catch (const Platform::ResourceSourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }

    return rwtools::WriteContainerFile(output, all);
}
