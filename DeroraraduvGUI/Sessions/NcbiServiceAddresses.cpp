// The configured NCBI addresses and the replaceable wall clock.
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <cstdlib>
#include <mutex>

namespace {

// Lets callers append a relative path directly. An empty address stays empty rather than becoming
// "/".
std::string withSlash(std::string address)
{
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address;
}

std::mutex clockMutex;
SystemClockFunction replacementClock;

} // namespace

NcbiServiceAddresses& NcbiServiceAddresses::current()
{
    // Built once, by the first caller, even when threads race; later changes to the environment
    // are not seen.
    static NcbiServiceAddresses addresses = [] {
        NcbiServiceAddresses fromEnvironment;
        // A variable that is set but empty counts as not given, so the default host stays.
        if (const char* blast = std::getenv("ZERODIVOVAV_BLAST_URL"); blast && *blast)
            fromEnvironment.blastRoot = withSlash(blast);
        if (const char* web = std::getenv("ZERODIVOVAV_WEB_URL"); web && *web)
            fromEnvironment.webRoot = withSlash(web);
        if (const char* ca = std::getenv("ZERODIVOVAV_CA_FILE"))
            fromEnvironment.caCertificatesFile = ca;
        return fromEnvironment;
    }();
    return addresses;
}

std::chrono::system_clock::time_point serviceClockNow()
{
    // The lock is held while the replacement runs, so a replacement must not call
    // serviceClockNow() or setServiceClock() itself.
    std::lock_guard lock(clockMutex);
    return replacementClock ? replacementClock() : std::chrono::system_clock::now();
}

void setServiceClock(SystemClockFunction replacement)
{
    std::lock_guard lock(clockMutex);
    // Storing an empty function brings the system clock back.
    replacementClock = std::move(replacement);
}
