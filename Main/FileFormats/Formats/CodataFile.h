// CCodataFile: a CODATA sequence library (many named entries in one text file), indexed once and
// then read entry by entry for the vector selection dialog: an entry's bases and the sites of its
// polylinker.
//
// Entries start at a line end followed by "ENTRY" (either case) after the first "\\\" mark; each
// name is the 10 characters after "ENTRY". Line ends are CR LF, LF or CR, whichever the first 3504
// bytes show first. Indices are 1-based; a bad index gives false or nothing. The index holds at
// most 175 entries, as the library format's index block does; later entries are not offered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CCodataFile {
public:
    explicit CCodataFile(std::string path);

    // False when the file has no line end in its first 3504 bytes or no "\\\" mark. Throws
    // CException -108 only when memory runs out.
    bool BuildIndex(bool showBusyCursor = false);
    std::int32_t GetEntryCount() const { return std::int32_t(fEntries.size()); }
    // The 10 characters of the entry's name.
    bool GetEntryName(std::int32_t index, std::string& name) const;
    std::optional<std::string> LoadEntry(std::int32_t index) const;

    // The base codes after the line end and "SEQUENCE": the IUPAC letters in either case as their
    // 4-bit codes (U as T), everything else dropped; nothing without the marker.
    std::optional<std::vector<std::uint8_t>> ExtractSequence(const std::string& entry) const;
    // The distinct site names of the "POLYLINKER" list (at most 12 characters each), in order.
    std::optional<std::vector<std::string>> ExtractPolylinker(const std::string& entry) const;

    static constexpr std::int32_t kMaximumEntries = 175;

private:
    struct Entry {
        std::string name;
        std::int64_t start;
        std::int64_t length;
    };
    std::string LineEnd() const;

    std::string fPath;
    std::vector<Entry> fEntries;
    int fLineEndStyle = -1; // 0 CR LF, 1 LF, 2 CR
};
