// The circular genome sizes entered lately in the restriction maps' genome size dialog, most
// recent first, at most four, kept in the preference record's four slots of recent genome sizes
// (slot 0 first; a slot without a size holds 0) so that they outlast the run.
//
// The one list is loaded from the preference manager's record on first use, and again when the one
// manager is made; every Add and Clear
// writes the four slots at once (they reach the disk with the manager's next save). Without a
// preference manager the list still works, for the run only. Sizes are not checked here: the
// dialog owns their range. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LegacyPreferenceFileRecord;

class RecentGenomeSizeList {
public:
    static constexpr std::size_t kLimit = 4;

    static RecentGenomeSizeList& Instance();

    // Moves the size to the front: an equal size already listed moves without anything dropped; a
    // new one is put in front and the list cut to four. Then the slots are written.
    void Add(std::int32_t size);
    // Empties the list and sets the four slots to 0.
    void Clear();
    // The list again from a record (the one preference manager's, when it is made).
    void Load(const LegacyPreferenceFileRecord& record) { sizes_ = FromRecord(record); }
    // The sizes, most recent first; callers may edit them for the run (the slots learn of it with
    // the next Add or Clear).
    std::vector<std::int32_t>& Sizes() { return sizes_; }

    // The list the slots describe: slot 3 to slot 0 each moved to the front when above 0, so the
    // slot order is kept and repeated or empty slots are skipped.
    static std::vector<std::int32_t> FromRecord(const LegacyPreferenceFileRecord& record);
    void WriteTo(LegacyPreferenceFileRecord& record) const;

private:
    RecentGenomeSizeList();
    static void MoveToFront(std::vector<std::int32_t>& sizes, std::int32_t size);
    void WriteSlots() const;

    std::vector<std::int32_t> sizes_;
};
