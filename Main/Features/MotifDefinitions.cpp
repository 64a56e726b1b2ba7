// The motif record, its preference text and its file forms.
#include "Main/Features/MotifDefinitions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <unistd.h>

namespace {

// Byte offsets into the one buffer that the accessors, the text parser and the file reader all
// work on. Each field begins where the one before it ends, as in 260 + 12 * 2 = 284; the assertion
// below checks the end, 404 + 12 * 50 = 1004.
constexpr std::size_t kCountOffset = 256;
constexpr std::size_t kLowerCaseOffset = 260;
constexpr std::size_t kUnderlineOffset = 284;
constexpr std::size_t kColorOffset = 308;
constexpr std::size_t kFlagsOffset = 356;
constexpr std::size_t kLengthOffset = 380;
constexpr std::size_t kPatternOffset = 404;
static_assert(kPatternOffset + kMotifEntryCount * kMotifMaxBases == kMotifRecordSize);

const std::uint8_t kSignature[10] = {8, 'w', 'i', 'n', 'm', 'o', 't', 'i', 'f', 0};

// Built byte by byte, so the machine's own byte order does not matter; the cast restores the sign
// (FF FF is -1).
std::int16_t Get16(const std::uint8_t* p) { return std::int16_t(p[0] | (p[1] << 8)); }
void Put16(std::uint8_t* p, std::int32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
std::int32_t Get32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}
void Put32(std::uint8_t* p, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// Must run before an offset is formed: lower-case flag 12 would be at 284, the first underline
// flag.
void CheckEntry(std::int32_t entry)
{
    if (entry < 0 || entry >= kMotifEntryCount)
        throw std::out_of_range("motif entry out of range");
}

} // namespace

MotifDefinitionRecord::MotifDefinitionRecord()
{
    std::memcpy(bytes_.data(), kSignature, sizeof kSignature);
    Put32(&bytes_[kCountOffset], kMotifEntryCount);
}

std::int32_t MotifDefinitionRecord::GetCount() const { return Get32(&bytes_[kCountOffset]); }

bool MotifDefinitionRecord::GetLowerCase(std::int32_t e) const
{
    CheckEntry(e);
    // Any non-zero value counts as on, because parsed text and files can store more than 0 and 1.
    return Get16(&bytes_[kLowerCaseOffset + 2 * e]) != 0;
}
void MotifDefinitionRecord::SetLowerCase(std::int32_t e, bool on)
{
    CheckEntry(e);
    Put16(&bytes_[kLowerCaseOffset + 2 * e], on ? 1 : 0);
}
bool MotifDefinitionRecord::GetUnderline(std::int32_t e) const
{
    CheckEntry(e);
    return Get16(&bytes_[kUnderlineOffset + 2 * e]) != 0;
}
void MotifDefinitionRecord::SetUnderline(std::int32_t e, bool on)
{
    CheckEntry(e);
    Put16(&bytes_[kUnderlineOffset + 2 * e], on ? 1 : 0);
}
std::int32_t MotifDefinitionRecord::GetColorCommand(std::int32_t e) const
{
    CheckEntry(e);
    return Get32(&bytes_[kColorOffset + 4 * e]);
}
void MotifDefinitionRecord::SetColorCommand(std::int32_t e, std::int32_t command)
{
    CheckEntry(e);
    Put32(&bytes_[kColorOffset + 4 * e], command);
}
bool MotifDefinitionRecord::GetBothStrands(std::int32_t e) const
{
    CheckEntry(e);
    // Each entry has two adjacent bytes, both-strands then exact: entry 3 uses 362 and 363.
    return bytes_[kFlagsOffset + 2 * e] != 0;
}
void MotifDefinitionRecord::SetBothStrands(std::int32_t e, bool on)
{
    CheckEntry(e);
    bytes_[kFlagsOffset + 2 * e] = on ? 1 : 0;
}
bool MotifDefinitionRecord::GetExact(std::int32_t e) const
{
    CheckEntry(e);
    return bytes_[kFlagsOffset + 2 * e + 1] != 0;
}
void MotifDefinitionRecord::SetExact(std::int32_t e, bool on)
{
    CheckEntry(e);
    bytes_[kFlagsOffset + 2 * e + 1] = on ? 1 : 0;
}
std::int32_t MotifDefinitionRecord::GetLength(std::int32_t e) const
{
    CheckEntry(e);
    // Clamped here because ReadMotifFile copies stored lengths as they stand: 300 reads as 50 and
    // -1 as 0.
    return std::clamp<std::int32_t>(Get16(&bytes_[kLengthOffset + 2 * e]), 0, kMotifMaxBases);
}
const std::uint8_t* MotifDefinitionRecord::GetPattern(std::int32_t e) const
{
    CheckEntry(e);
    // Points into the record itself, so it lasts no longer than the record; only the first
    // GetLength codes are the pattern.
    return &bytes_[kPatternOffset + std::size_t(kMotifMaxBases) * e];
}
void MotifDefinitionRecord::SetPattern(std::int32_t e, const std::uint8_t* codes, std::int32_t length)
{
    CheckEntry(e);
    length = std::clamp<std::int32_t>(length, 0, kMotifMaxBases);
    // With length 0 `codes` is not read and may be null. Old codes past a shorter new length stay
    // in the slot and still count in operator==.
    if (length > 0)
        std::memcpy(&bytes_[kPatternOffset + std::size_t(kMotifMaxBases) * e], codes, std::size_t(length));
    Put16(&bytes_[kLengthOffset + 2 * e], length);
}

MotifDefinitionRecord MakeDefaultMotifRecord(const MotifDefaultStyle& defaults)
{
    MotifDefinitionRecord record;
    for (std::int32_t e = 0; e < kMotifEntryCount; ++e) {
        record.SetLowerCase(e, defaults.lowerCase);
        record.SetUnderline(e, defaults.underline);
        record.SetColorCommand(e, defaults.colorCommand);
        record.SetBothStrands(e, false);
        record.SetExact(e, true);
    }
    return record;
}

std::uint8_t MotifCodeForLetter(char letter)
{
    // Folds only a to z, independent of the locale. R, for example, is A 1 | G 4 = 5.
    switch (letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T':
    case 'U': return 8;
    case 'M': return 3;
    case 'R': return 5;
    case 'W': return 9;
    case 'S': return 6;
    case 'Y': return 10;
    case 'K': return 12;
    case 'V': return 7;
    case 'H': return 11;
    case 'D': return 13;
    case 'B': return 14;
    case '-':
    case ':': return 16;
    default: return 15;
    }
}

char MotifLetterForCode(std::uint8_t code)
{
    // Indexed by the low four bits, so the order must mirror MotifCodeForLetter: index 5 is R.
    // Code 0 gives '-', which reads back as 16.
    static const char letters[] = "-ACMGRSVTWYHKDBN";
    if ((code & 0x1F) == 16)
        return ':';
    return letters[code & 15];
}

MotifDefinitionRecord ParseMotifDefinitions(const std::string& text)
{
    MotifDefinitionRecord record;
    std::istringstream in(text);
    // Makes a missing or out-of-range number throw, which LoadMotifDefinitions turns into the
    // defaults; 40000, for one, does not fit the int16 fields.
    in.exceptions(std::ios::failbit | std::ios::badbit);
    for (std::int32_t e = 0; e < kMotifEntryCount; ++e) {
        std::int16_t bothStrands = 0, exact = 0, color = 0, lowerCase = 0, underline = 0;
        in >> bothStrands >> exact >> color >> lowerCase >> underline;
        // Takes the blank after the fifth number, which getline would otherwise keep as a first
        // letter and turn into N.
        in.get();
        std::string pattern;
        // "0 1 1030 0 0 GAATTC$" gives codes 4 1 1 8 8 2 and length 6. The last pattern may lack
        // its "$" if it has at least one letter.
        std::getline(in, pattern, '$');
        // The placeholder must go before the conversion, or its 14 letters would be stored as
        // bases.
        if (pattern == "NOMOTIFPATTERN")
            pattern.clear();
        std::uint8_t* flags = &record.Bytes()[kFlagsOffset + 2 * e];
        flags[0] = std::uint8_t(bothStrands);
        flags[1] = std::uint8_t(exact);
        record.SetColorCommand(e, color);
        Put16(&record.Bytes()[kLowerCaseOffset + 2 * e], lowerCase);
        Put16(&record.Bytes()[kUnderlineOffset + 2 * e], underline);
        const std::int32_t length = std::min<std::int32_t>(std::int32_t(pattern.size()), kMotifMaxBases);
        std::uint8_t codes[kMotifMaxBases];
        for (std::int32_t i = 0; i < length; ++i)
            codes[i] = MotifCodeForLetter(pattern[std::size_t(i)]);
        record.SetPattern(e, codes, length);
    }
    return record;
}

std::string FormatMotifDefinitions(const MotifDefinitionRecord& record)
{
    std::string text;
    for (std::int32_t e = 0; e < kMotifEntryCount; ++e) {
        // Raw bytes are written, so a both-strands value of 2 stays 2, while lower-case and
        // underline become 0 or 1. The colour command is cut to 16 bits because the parser reads
        // it as an int16.
        const std::uint8_t* flags = &record.Bytes()[kFlagsOffset + 2 * e];
        text += std::to_string(flags[0]) + ' ' + std::to_string(flags[1]) + ' ' +
                std::to_string(std::int16_t(record.GetColorCommand(e))) + ' ' +
                std::to_string(record.GetLowerCase(e) ? 1 : 0) + ' ' + std::to_string(record.GetUnderline(e) ? 1 : 0) +
                ' ';
        const std::int32_t length = record.GetLength(e);
        if (length == 0)
            text += "NOMOTIFPATTERN";
        for (std::int32_t i = 0; i < length; ++i)
            text += MotifLetterForCode(record.GetPattern(e)[i]);
        text += '$';
    }
    return text;
}

MotifDefinitionRecord LoadMotifDefinitions(const std::string& text, const MotifDefaultStyle& defaults,
                                           std::string* message)
{
    if (text.empty())
        return MakeDefaultMotifRecord(defaults);
    try {
        // Gives a whole record or throws, so no half-read entries reach the caller.
        return ParseMotifDefinitions(text);
    } catch (...) {
        // `message` may be null, and is written only on this path, so a caller that tests it must
        // clear it first.
        if (message)
            *message = kMotifDefinitionsResetMessage;
        return MakeDefaultMotifRecord(defaults);
    }
}

std::int32_t MotifBasesPerEntryForFileSize(std::int64_t size)
{
    // The patterns begin at 404: 404 + 12 * 25 = 704 and 404 + 12 * 50 = 1004.
    if (size == 704)
        return 25;
    if (size == 1004)
        return 50;
    // Passes through ReadMotifFile too, and a handler for std::exception does not catch it.
    if (size == 480)
        throw UserMotifs::UnsupportedMotifFormatException();
    throw std::runtime_error("The motif file has " + std::to_string(size) +
                             " bytes; motif files have 704 or 1004.");
}

std::int32_t ReadBigEndianInt32(std::istream& in)
{
    std::uint8_t b[4] = {};
    if (!in.read(reinterpret_cast<char*>(b), 4))
        throw std::runtime_error("The motif file ends early.");
    // Widened to unsigned before shifting, so a top byte of 0x80 or more does not overflow a
    // signed int.
    return std::int32_t(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
}

MotifDefinitionRecord ReadMotifFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("The motif file \"" + path + "\" cannot be opened.");
    std::uint8_t header[256] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        throw std::runtime_error("The motif file \"" + path + "\" ends inside its header.");
    const bool littleEndian = std::memcmp(header, kSignature, sizeof kSignature) == 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error("The size of the motif file \"" + path + "\" cannot be determined.");
    const std::int32_t basesPerEntry = MotifBasesPerEntryForFileSize(std::int64_t(size));

    // The fields after the header, in file order, fixed in size whatever the byte order.
    std::uint8_t fields[kPatternOffset - kCountOffset];
    if (!in.read(reinterpret_cast<char*>(fields), sizeof fields))
        throw std::runtime_error("The motif file \"" + path + "\" ends early.");
    if (!littleEndian) {
        // Reverses each item in place, turning a length stored as 00 06 into 06 00. Callers pass
        // record offsets, hence the subtraction of kCountOffset. The flag pairs at 356 are single
        // bytes and need no swap.
        auto swap = [&](std::size_t from, std::size_t count, std::size_t width) {
            for (std::size_t i = 0; i < count; ++i)
                std::reverse(fields + (from - kCountOffset) + i * width, fields + (from - kCountOffset) + (i + 1) * width);
        };
        swap(kCountOffset, 1, 4);
        swap(kLowerCaseOffset, 12, 2);
        swap(kUnderlineOffset, 12, 2);
        swap(kColorOffset, 12, 4);
        swap(kLengthOffset, 12, 2);
    }
    MotifDefinitionRecord record;
    // Copying starts after the count, so the record keeps the constructor's signature and count of
    // 12 whatever the file held, and WriteMotifFile saves a big-endian file's record as
    // little-endian.
    std::memcpy(&record.Bytes()[kLowerCaseOffset], fields + (kLowerCaseOffset - kCountOffset),
                kPatternOffset - kLowerCaseOffset);
    for (std::int32_t e = 0; e < kMotifEntryCount; ++e) {
        // Slots are 50 bytes apart even when the file packs 25 codes per entry: entry 1 then fills
        // 454 to 478 and the rest of its slot stays 0.
        std::uint8_t* slot = &record.Bytes()[kPatternOffset + std::size_t(kMotifMaxBases) * e];
        if (!in.read(reinterpret_cast<char*>(slot), basesPerEntry))
            throw std::runtime_error("The motif file \"" + path + "\" ends inside its patterns.");
    }
    return record;
}

void WriteMotifFile(const std::string& path, const MotifDefinitionRecord& record)
{
    // Kept beside the target so the rename stays in one directory and a failed write leaves the
    // old file as it was. The process id keeps two processes' temporary names apart.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(record.Bytes().data()), std::streamsize(kMotifRecordSize));
        // A buffered write may fail only when flushed, so the stream is tested after this; a
        // failed open shows there too.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error("The motif file \"" + path + "\" cannot be written.");
        }
    }
    std::error_code error;
    // The block above has closed the stream, so a complete file replaces the target.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw std::runtime_error("The motif file \"" + path + "\" cannot be written: " + error.message());
    }
}
