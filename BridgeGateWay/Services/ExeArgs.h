// A tool's argument set: the ordered command-line arguments that the user tunes in CorvantServer's
// advanced-option editor, and its file form Config.ser / DefaultConfig.ser.
//
// File form: a text archive with the header "22 serialization::archive 9" holding one ExeArgs by
// value, all classes at version 0 and untracked, on one line ended by a line feed:
//   22 serialization::archive 9 0 0 0 0 <count> 0 [0 0] {<enabled> <type> <argument> <value> <description>}
// where the bracketed CommandlineArg preamble appears only before the first entry and a string is
// its byte length, a space and its bytes (an empty string leaves two spaces before the next token).
// A reader refuses any other archive version, and a count or string length larger than the file.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"

#include <boost/filesystem/path.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>
#include <string>
#include <vector>

class CommandlineArg {
public:
    enum ArgType { Flag = 0, Valued = 1 };

    CommandlineArg() = default;
    CommandlineArg(bool enabled, ArgType type, std::string argument, std::string value, std::string description)
        : isEnabled(enabled), type(type), argumentText(std::move(argument)), valueText(std::move(value)),
          descriptionText(std::move(description))
    {
    }

    bool enabled() const { return isEnabled; }
    void enabled(bool on) { isEnabled = on; }
    // Any stored type other than 0 counts as Valued.
    bool argIsFlag() const { return type == Flag; }
    void argIsFlag(bool flag) { type = flag ? Flag : Valued; }
    const std::string& argument() const { return argumentText; }
    void argument(std::string text) { argumentText = std::move(text); }
    const std::string& value() const { return valueText; }
    void value(std::string text) { valueText = std::move(text); }
    const std::string& description() const { return descriptionText; }
    void description(std::string text) { descriptionText = std::move(text); }

    // The argument, then "=" and the value unless it is a flag; no quoting, enabled not looked at.
    std::string asString() const;
    Services::process::arg asArg() const { return Services::process::arg(asString()); }

    friend bool operator==(const CommandlineArg&, const CommandlineArg&) = default;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        int storedType = type;
        archive & isEnabled & storedType & argumentText & valueText & descriptionText;
        // A stored type other than the two kinds would leave the enumeration holding a value it
        // cannot represent; such a file is refused like any other damaged one.
        if (storedType != Flag && storedType != Valued)
            throw std::invalid_argument("argument type " + std::to_string(storedType) + " is neither a flag nor a valued argument");
        type = ArgType(storedType);
    }

private:
    bool isEnabled = false;
    ArgType type = Flag;
    std::string argumentText;
    std::string valueText;
    std::string descriptionText;
};

class ExeArgs {
public:
    ExeArgs() = default;
    explicit ExeArgs(std::vector<CommandlineArg> list) : arguments(std::move(list)) { }

    // Indices are the caller's to keep in range.
    void erase(std::size_t index) { arguments.erase(arguments.begin() + std::ptrdiff_t(index)); }
    void insert(std::size_t index, CommandlineArg argument) { arguments.insert(arguments.begin() + std::ptrdiff_t(index), std::move(argument)); }
    void clear() { arguments.clear(); }
    // Removes every entry whose argument text is exactly name (case-sensitive).
    void removeArgumentNamed(const std::string& name);

    // Each enabled entry's asString() followed by the separator (after the last one too).
    std::string asString(const std::string& separator = " ") const;
    // One process argument per enabled entry, argument and value joined by "=".
    Services::process::args asArgs() const;
    // Per enabled entry its argument, then its value as a second argument unless it is a flag
    // (the form the tools that take an option and its value apart need).
    Services::process::args asSeparateArgs() const;

    const std::vector<CommandlineArg>& list() const { return arguments; }

    // Throws a std::exception subclass for a missing file, another header or version, a malformed
    // or truncated archive.
    static ExeArgs from(const boost::filesystem::path& file);
    // Writes a temporary file beside the target, syncs it and renames it over the target, so that
    // a reader (a run starting while the editor saves) never sees half a file.
    void to(const boost::filesystem::path& file) const;

    // The archive text of this set, and the set an archive text holds (bounded by its size).
    std::string archiveText() const;
    static ExeArgs fromArchiveText(const std::string& text);

    friend bool operator==(const ExeArgs&, const ExeArgs&) = default;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & arguments;
    }

private:
    std::vector<CommandlineArg> arguments;
};

BOOST_CLASS_TRACKING(CommandlineArg, boost::serialization::track_never)
BOOST_CLASS_TRACKING(ExeArgs, boost::serialization::track_never)

namespace Services {

// The user's set when any file-system entry exists at userFile (CurrentParamsUnusable when it
// cannot be read), otherwise the default (ServiceInstallationError when that cannot be read).
ExeArgs readWithFallback(const boost::filesystem::path& userFile, const boost::filesystem::path& defaultFile);
// readWithFallback; an unusable user file is first renamed to Config_unusable.ser beside it.
ExeArgs checkedMakeExeArgs(const boost::filesystem::path& userFile, const boost::filesystem::path& defaultFile);

} // namespace Services
