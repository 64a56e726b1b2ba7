// Replacing the characters a FASTA name must not hold.
#include "Model/FastaSafeName.h"

#include <cstring>

namespace HXModel {

std::string fastaSafeName(const std::string& name)
{
    static const char unsafe[] = " \t\n\r()[],?/\\<>*|:;\"'";
    std::string safe = name;
    for (char& c : safe) {
        if (c != '\0' && std::memchr(unsafe, c, sizeof unsafe - 1) != nullptr)
            c = '_';
    }
    return safe;
}

} // namespace HXModel
