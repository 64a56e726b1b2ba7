// A tool version of three decimal numbers (major.minor.patch), read from what the tool prints and
// checked against the lowest version a runner supports.
//
// Reading: skip to the first digit, take one or more numbers of at most 32 bits joined by single
// dots, ignore the rest. Two numbers give patch 0, more than three are dropped; no digit at all or
// a single number gives 0.0.0, which every non-zero minimum refuses.
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/tuple/tuple.hpp>
#include <boost/tuple/tuple_comparison.hpp>
#include <boost/tuple/tuple_io.hpp>

#include <iosfwd>
#include <string>

namespace Services {

class DecimalVersion {
public:
    using Version = boost::tuple<unsigned, unsigned, unsigned>;

    explicit DecimalVersion(Version version) : value(version) { }
    // Throws UnsupportedVersion when version is below minimum.
    DecimalVersion(Version version, Version minimum) : value(checked(version, minimum)) { }

    static Version checked(Version version, Version minimum);
    static bool isSupported(Version version, Version minimum);
    // Runs exe with argument (none when empty) and parses its standard output; its exit status is
    // not looked at. Throws ExternalProcessNotFound when exe cannot be started.
    static Version detect(const boost::filesystem::path& exe, const std::string& argument);
    static Version parse(std::istream& stream);
    static Version parse(const std::string& text);

    Version version() const { return value; }

private:
    Version value;
};

// "(major.minor.patch)"; leaves the stream's tuple delimiter set to ".".
std::ostream& operator<<(std::ostream& stream, const DecimalVersion& version);

} // namespace Services
