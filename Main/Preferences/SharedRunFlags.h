// The two process-wide run flags that the preferences, the assembly engine and the consensus
// share, made on first use: references vote like reads (0 at first; set by the assembly engine
// while an assembly that does not assemble to a reference runs) and the reference fills holes in
// the consensus (1 at first; the live value of the preference "RefSeqFillsInHolesInConsensus").
#pragma once

#include <cstdint>

// The flags' bytes, as the older spelling SharedRunFlags() hands them out.
struct SharedRunFlagBytes {
    std::uint8_t referencesAsReads = 0;
    std::uint8_t refSeqFillsInHoles = 1;
};

class SharedRunFlags {
public:
    static SharedRunFlags& Instance();

    bool GetReferencesAsReads() const { return bytes_.referencesAsReads != 0; }
    void SetReferencesAsReads(bool value) { bytes_.referencesAsReads = value ? 1 : 0; }
    bool GetRefSeqFillsInHoles() const { return bytes_.refSeqFillsInHoles != 0; }
    void SetRefSeqFillsInHoles(bool value) { bytes_.refSeqFillsInHoles = value ? 1 : 0; }

    // The bytes themselves, which the older spelling below hands out.
    SharedRunFlagBytes& Bytes() { return bytes_; }

private:
    SharedRunFlags() = default;
    SharedRunFlagBytes bytes_;
};

// The same two bytes of SharedRunFlags::Instance, for the assembly engine, which still sets them
// directly. The function's name hides the class's in plain lookup; SharedRunFlags:: still finds
// the class.
SharedRunFlagBytes& SharedRunFlags();
