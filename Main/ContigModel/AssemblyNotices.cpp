/*
 * Holds one program-wide list, created on the first call and returned by reference.
 */
#include "Main/ContigModel/AssemblyNotices.h"

std::vector<std::string>& AssemblyNotices()
{
    static std::vector<std::string> lines;
    return lines;
}
