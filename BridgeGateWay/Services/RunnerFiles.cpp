// File helpers of the read-mapping runners.
#include "BridgeGateWay/Services/RunnerFiles.h"

#include "Model/IUPAC.h"

#include <boost/filesystem/fstream.hpp>

namespace Services {

void writeFastaFile(const boost::filesystem::path& file, const std::string& name, const BaseCodes& bases,
    const std::string& eol)
{
    boost::filesystem::ofstream stream;
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    stream.open(file, std::ios::binary | std::ios::trunc);
    const IUPAC::CharFromFnc letters = IUPAC::dnaUpperCharFromFnc();
    stream << '>' << name << eol;
    std::string line;
    line.reserve(bases.size());
    for (unsigned char base : bases)
        line += letters[base & 15];
    stream << line << eol;
    stream.close();
}

void writeNotesFile(const boost::filesystem::path& file, const std::string& text)
{
    boost::filesystem::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream)
        stream << text;
}

const std::string& checkedToolName(const std::string& name, const char* what)
{
    const auto refuse = [&](const std::string& why) {
        throw InvalidToolName(std::string("The ") + what + " \"" + name + "\" " + why);
    };
    if (name.empty())
        refuse("is empty.");
    if (name.size() > 200)
        refuse("is longer than 200 characters.");
    if (name.front() == '.' || name.front() == '-')
        refuse("may not begin with \".\" or \"-\".");
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!plain)
            refuse("may hold only letters, digits, \".\", \"_\" and \"-\".");
    }
    return name;
}

} // namespace Services
