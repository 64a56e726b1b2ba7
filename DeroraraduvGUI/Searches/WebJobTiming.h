// The pauses, time-outs and retry bounds of the web jobs (web BLAST, Primer-BLAST). The defaults are
// the services' own; tests shorten them. Set before jobs run.
#pragma once

#include <chrono>
#include <stdexcept>

struct WebJobTiming {
    // Between retries and polls.
    std::chrono::milliseconds pause { 4000 };
    // A request without a reply for this long fails the run (NetworkError).
    std::chrono::milliseconds requestTimeout { 60000 };
    // A host that is not found is tolerated while the job has waited less than this.
    std::chrono::seconds hostNotFoundGrace { 30 };
    // Consecutive empty replies (server errors, non-200 answers) after which a run gives up with
    // NetworkError instead of retrying for ever.
    int maximumEmptyReplies = 30;
    // Polls of a Primer-BLAST job that is still running after which it gives up (Failed): about an hour.
    int maximumPolls = 180;

    static WebJobTiming& current();
};

// A request to NCBI did not finish: no reply in time, or the host was lost. Carries no text.
class BasicDeroraraduvServiceException : public std::runtime_error {
public:
    BasicDeroraraduvServiceException() : std::runtime_error("") {}
};
