// The grammar of one SAM alignment line as Calltally reads it. Two rules are tried in order:
//   record rule  QNAME \t FLAG \t RNAME \t POS \t MAPQ \t CIGAR \t RNEXT \t PNEXT \t TLEN \t SEQ ...
//                where FLAG and POS are unsigned 32-bit decimals and FLAG has bit 4 (unmapped) clear;
//   skip rule    ten fields, each followed by a tab, then anything.
// A field is one or more characters other than the tab. A rule matches a beginning of the line;
// what follows the match (QUAL, optional fields, a carriage return) is never examined.
#pragma once

#include <cstdint>
#include <string_view>

namespace Calltally {

// The values of a mapped record that the tally needs; CIGAR and SEQ point into the parsed line.
struct SamRecord {
    std::uint32_t position = 0; // POS, 1-based as written
    std::string_view cigar;
    std::string_view sequence;
};

enum class SamLineMatch {
    MappedRecord, // the record rule matched; the record is filled in
    Skipped,      // the skip rule matched: unmapped, or a well-formed line the record rule refuses
    NoMatch,      // neither rule matched: the line is malformed
};

class SamRecordGrammar {
public:
    // Parses `line` (without its line feed). Does not allocate and cannot fail otherwise.
    static SamLineMatch parse(std::string_view line, SamRecord& record) noexcept;
};

// Parses an unsigned 32-bit decimal (digits only, no sign) at the front of `text`, as the
// grammar reads FLAG, POS and CIGAR counts. Returns the number of characters taken, 0 when there
// is no digit or the value exceeds 4294967295.
std::size_t parseUnsigned32(std::string_view text, std::uint32_t& value) noexcept;

} // namespace Calltally
