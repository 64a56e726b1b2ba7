// The run of the Calltally program that turns an aligner's SAM output into the consensus file and,
// beside it, "Inserts.txt", which Readweaver reads back as a new contig.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

namespace Services {

class Calltally {
public:
    Calltally(unsigned long referenceLength, boost::filesystem::path samPath, boost::filesystem::path outputPath,
        HXUtilities::Log& log);

    void makeByPlurality(Terminator& terminator) const { make(pluralityArgs(), terminator); }
    void makeByInclusivity(Terminator& terminator) const { make(inclusivityArgs(), terminator); }
    process::args pluralityArgs() const { return args("byplurality"); }
    process::args inclusivityArgs() const { return args("byinclusivity"); }
    // method, reference length, SAM path, output path.
    process::args args(const std::string& method) const;
    // ExternalProcessNotFound, or ExternalProcessFailed for a failing uncancelled run.
    void make(const process::args& arguments, Terminator& terminator) const;

    // The plug-ins folder of the main program / "Calltally".
    static boost::filesystem::path executablePath();

private:
    unsigned long referenceLength;
    boost::filesystem::path samPath;
    boost::filesystem::path outputPath;
    HXUtilities::Log& log;
};

} // namespace Services
