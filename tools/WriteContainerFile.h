// The build tools' last step: a resource container written whole or not at all.
#pragma once

#include "Platform/ResourceContainer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace rwtools {

// Writes the container beside the target and renames it into place, so that a failed build never
// leaves half a file; says why on standard error and answers 1 when it cannot, else 0.
inline int WriteContainerFile(const std::string& output, const std::vector<Platform::ResourceEntry>& entries)
{
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = Platform::WriteResourceContainer(entries);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be replaced\n";
        return 1;
    }
    return 0;
}

} // namespace rwtools
