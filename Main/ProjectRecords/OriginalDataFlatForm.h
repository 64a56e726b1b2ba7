// The flat transfer form of an original data record: the whole record in one block of memory, in
// native byte order, by data kind:
//   base-only kinds ('BASE', 'CNTG', 'cBAS', 'cCTG', 'MacV'): a 20-byte head (kind, creation and
//     modification dates, base count, a zero word) and the stored bases;
//   'ABIc', 'ABId': a 20-byte head (kind, stored base bytes, trace byte count, two words left as
//     the block holds them), the bases and the five trace arrays (peaks, A, C, G, T) as stored;
//     the size counts 76 bytes of head;
//   'cCrm': a 76-byte head of the scalar fields, the bases, the five arrays and a tag directory of
//     the texts and optional scalars;
//   any other kind: nothing (size 0).
// Bytes of the block that the layout does not name keep what the caller put there.
#pragma once

#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <array>
#include <cstdint>
#include <string>

constexpr std::size_t kOriginalDataTextCount = std::size_t(CDBOriginalData::Text::kText3) + 1;

// Everything of a record that the flat form carries, with blobs as their stored bytes.
struct OriginalDataContent {
    OriginalDataScalarFields fields;
    std::array<std::string, kOriginalDataTextCount> texts;
    std::string bases;                 // as stored (packed for 'cBAS' and 'cCTG')
    std::array<std::string, 5> arrays; // encoded trace arrays: peak positions, A, C, G, T

    std::string& TextOf(CDBOriginalData::Text which) { return texts[std::size_t(which)]; }
    const std::string& TextOf(CDBOriginalData::Text which) const { return texts[std::size_t(which)]; }
};

std::int32_t GetFlatSize(const OriginalDataContent& content);
// Writes into a block of GetFlatSize bytes.
void WriteFlat(const OriginalDataContent& content, void* block);
// Reads a block of `size` bytes; a block of a kind without a flat form is ignored. Lengths that
// reach past the block throw DamagedRecord.
void ReadFlat(OriginalDataContent& content, const void* block, std::int32_t size);

// A run date and time as text: "YYYY-MM-DD  HH:MM" from the date word (year << 16 | month << 8 |
// day) and the time word (hour << 24 | minute << 16); and back, false for any other text.
std::string FormatRunDateText(std::uint32_t dateWord, std::uint32_t timeWord);
bool ParseRunDateText(const std::string& text, std::uint32_t& dateWord, std::uint32_t& timeWord);
