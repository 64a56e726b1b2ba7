// Where the companion link listens and how CorvantServer is told: the port range preference
// CorvantPortInterval ("[56820, 56830]"), the candidate addresses in ascending port order, and the
// one command-line argument "-readweavernetwork=<host>:<port>" that both ends parse alike.
#pragma once

#include "BridgeGateWay/VXRException.h"
#include "Utilities/Intervals.h"

#include <exception>
#include <string>
#include <vector>

class PortInterval {
public:
    // A range outside 1024 to 65535.
    class InvalidInterval : public std::exception {
    public:
        const char* what() const noexcept override { return "port range outside 1024 to 65535"; }
    };

    // 56820 to 56830 inclusive.
    PortInterval();
    explicit PortInterval(const HXUtilities::Intervals::Interval& interval);
    static HXUtilities::Intervals::Interval validInterval();
    // "[first, last]" or "[begin, end)"; throws Interval::InvalidStringFormat or InvalidInterval.
    static PortInterval fromString(const std::string& text);
    std::string string() const;
    HXUtilities::Intervals::Interval interval() const { return range; }

private:
    HXUtilities::Intervals::Interval range;
};

class CommunicationPreferences {
public:
    // The range in CorvantPortInterval; a missing value is stored with the default. An unusable
    // one is overwritten with the default and PortRangePreferenceFailure raised; when even that
    // write fails, std::runtime_error.
    static PortInterval portInterval();
    static std::string defaultPortIntervalString();
    static const char* key() { return "CorvantPortInterval"; }
};

struct AddressAndPort {
    std::string host;
    int port = 0;
    static AddressAndPort make(const std::string& host, int port) { return AddressAndPort { host, port }; }
    // "host:port"
    std::string string() const { return host + ":" + std::to_string(port); }
    friend bool operator==(const AddressAndPort&, const AddressAndPort&) = default;
};

// Every port of a range, ascending, as addresses on one host.
class AddressAndPortRange {
public:
    AddressAndPortRange(const std::string& host, const PortInterval& ports) : host(host), ports(ports) { }
    class const_iterator {
    public:
        const_iterator(const AddressAndPortRange* range, int port) : range(range), port(port) { }
        AddressAndPort operator*() const { return AddressAndPort::make(range->host, port); }
        const_iterator& operator++()
        {
            ++port;
            return *this;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.port == b.port; }

    private:
        const AddressAndPortRange* range;
        int port;
    };
    const_iterator begin() const { return const_iterator(this, ports.interval().beginIndex()); }
    const_iterator end() const { return const_iterator(this, ports.interval().endIndex()); }

private:
    std::string host;
    PortInterval ports;
};

class AddressAndPortArg {
public:
    explicit AddressAndPortArg(const AddressAndPort& address) : address(address) { }
    // "-readweavernetwork=" host ":" port, nothing skipped; std::runtime_error("bad arg") otherwise.
    explicit AddressAndPortArg(const char* argument);
    std::string cmdLineArg() const { return "-readweavernetwork=" + address.string(); }
    const AddressAndPort& addressAndPort() const { return address; }

private:
    AddressAndPort address;
};
