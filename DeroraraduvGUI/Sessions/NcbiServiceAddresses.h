// Where RW Zerodivovav finds NCBI's web services, and the clock that ages stored results. The
// addresses default to NCBI's public hosts; the environment variables ZERODIVOVAV_BLAST_URL (the BLAST
// web service root), ZERODIVOVAV_WEB_URL (the general web host root) and ZERODIVOVAV_CA_FILE (extra
// trusted certificate authorities, PEM) replace them, so the program can be pointed at another
// server. Set once at start-up, before any search runs; read from any thread afterwards.
#pragma once

#include <chrono>
#include <functional>
#include <string>

struct NcbiServiceAddresses {
    // Both end in "/".
    std::string blastRoot = "https://blast.ncbi.nlm.nih.gov/";
    std::string webRoot = "https://www.ncbi.nlm.nih.gov/";
    std::string caCertificatesFile;

    // The addresses in force (the defaults, overridden by the environment on first use).
    static NcbiServiceAddresses& current();
};

// The wall clock used for result ages; tests replace it to stand at a chosen time.
using SystemClockFunction = std::function<std::chrono::system_clock::time_point()>;
std::chrono::system_clock::time_point serviceClockNow();
void setServiceClock(SystemClockFunction clock);
