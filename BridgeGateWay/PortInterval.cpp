// The port range preference, the candidate addresses and CorvantServer's argument.
#include "BridgeGateWay/PortInterval.h"

#include "BridgeGateWay/Services/PlatformHelpers.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

using HXUtilities::Intervals::Interval;

std::string PortRangePreferenceFailure::exceptionMessage() const
{
    return "Readweaver has experienced an internal error with CorvantServer and must shut down. Port range "
           "preference was invalid and has been reset to default range.";
}

std::string LaunchFailure::exceptionMessage() const
{
    return "Readweaver must shut down.\nCannot start CorvantServer.\nPlease re-install Readweaver.";
}

std::string SocketCommFailure::exceptionMessage() const
{
    return "Readweaver has experienced a CorvantServer communication error and must shut down. You will have an "
           "opportunity to save your work.";
}

std::string SocketCreationFailure::supportTelephone()
{
    return "+1 800 555 0199";
}

std::string SocketCreationFailure::exceptionMessage() const
{
    return "Readweaver cannot start because there may be too many instances running.  Please call Brindle Works "
           "Technical Support at "
        + supportTelephone() + " and tell us what you were trying to do.";
}

// Both ends count, so the default offers 11 ports. This constructor skips the check below, so a
// changed default must be kept within validInterval() by hand.
PortInterval::PortInterval() : range(Interval::makeInclusive(56820, 56830)) { }

PortInterval::PortInterval(const Interval& interval) : range(interval)
{
    // The whole interval must lie within the valid one: 1000 to 1030 is refused because it starts
    // below 1024.
    if (!validInterval().contains(interval))
        throw InvalidInterval();
}

Interval PortInterval::validInterval()
{
    return Interval::makeInclusive(1024, 65535);
}

PortInterval PortInterval::fromString(const std::string& text)
{
    return PortInterval(Interval::makeFromString(text));
}

std::string PortInterval::string() const
{
    return HXUtilities::Intervals::inclusiveString(range);
}

std::string CommunicationPreferences::defaultPortIntervalString()
{
    // Derived from the default object, so the text written to the preference cannot drift from the
    // default range.
    return PortInterval().string();
}

PortInterval CommunicationPreferences::portInterval()
{
    const std::string defaultText = defaultPortIntervalString();
    try {
        return PortInterval::fromString(PersistentPreferences::read(key(), defaultText));
    } catch (const std::exception&) {
        // The preference is reset before the failure is reported, so the next start can read a
        // usable range. This call still throws and never falls back to the default itself.
        try {
            PersistentPreferences::write(key(), defaultText);
        } catch (const std::exception&) {
            // PortRangePreferenceFailure tells the user that the range has been reset, so a failed
            // reset needs a different exception.
            throw std::runtime_error("the port range preference was unusable and could not be reset");
        }
        throw PortRangePreferenceFailure();
    }
}

AddressAndPortArg::AddressAndPortArg(const char* argument)
{
    static const char prefix[] = "-readweavernetwork=";
    const std::string text = argument ? argument : "";
    // The subtracted 1 leaves out the terminating zero of the array. A null argument has become an
    // empty string and fails here as well.
    if (text.compare(0, sizeof prefix - 1, prefix) != 0)
        throw std::runtime_error("bad arg");
    const std::size_t hostStart = sizeof prefix - 1;
    // The first colon ends the host, so a host cannot contain one:
    // "-readweavernetwork=localhost:56820" gives "localhost" and 56820.
    const std::size_t colon = text.find(':', hostStart);
    if (colon == std::string::npos)
        throw std::runtime_error("bad arg");
    std::uint64_t port = 0;
    std::size_t position = colon + 1;
    // Without this check an empty port text would skip the loop and pass as port 0.
    if (position == text.size())
        throw std::runtime_error("bad arg");
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c < '0' || c > '9')
            throw std::runtime_error("bad arg");
        port = port * 10 + unsigned(c - '0');
        // Checking after every digit keeps the value within 32 bits, so the next multiplication by
        // ten cannot overflow the 64-bit variable, however long the text is. 4294967296 is refused
        // at its tenth digit.
        if (port > 0xFFFFFFFFu)
            throw std::runtime_error("bad arg");
    }
    address = AddressAndPort::make(text.substr(hostStart, colon - hostStart), int(std::uint32_t(port)));
}
