// SCF chromatogram files as plain values (see the header for the layout and the codes).
#include "Main/FileFormats/Exchange/ScfFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Scf {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void PutBigEndian16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// "3.00" reads as 3, "2.9" followed by a zero byte as 2.9; anything else is version 1.
double ParseVersion(const std::uint8_t* field)
{
    // The zero fill supplies the terminator that strtod needs after the three or four copied
    // characters.
    char text[5] = {};
    if (IsDigit(field[0]) && field[1] == '.' && IsDigit(field[2]) && IsDigit(field[3]))
        std::memcpy(text, field, 4);
    else if (IsDigit(field[0]) && field[1] == '.' && IsDigit(field[2]) && field[3] == 0)
        std::memcpy(text, field, 3);
    else
        return 1;
    return std::strtod(text, nullptr);
}

// Whether [offset, offset + size) lies inside the file, in 64-bit arithmetic so that no header
// value can wrap around.
bool Fits(std::int64_t offset, std::int64_t size, std::size_t length)
{
    // Both values come from 32-bit header fields, the size times a small unit, so the 64-bit sum
    // cannot overflow.
    return offset >= 0 && size >= 0 && offset + size <= std::int64_t(length);
}

// The checks of a block that has a size and an offset: a non-empty block starts after the header
// and ends inside the file.
bool BlockIsConsistent(std::int32_t size, std::int32_t offset, std::int64_t unit, std::size_t length)
{
    // The offset of an empty block is not looked at, so a file may carry any value there. The unit
    // is the bytes per element: 12 for a base, the sample size for a sample, 1 for comments and
    // private data.
    if (size < 0)
        return false;
    if (size == 0)
        return true;
    return offset >= std::int32_t(kHeaderSize) && Fits(offset, std::int64_t(size) * unit, length);
}

// The position of a key in this list is the case number in StoreComment, so both must change
// together. ParseComments compares exactly five bytes, which makes the equals sign part of each
// key.
constexpr const char* kCommentKeys[] = {"BSCW=", "DATN=", "MACH=", "NAME=", "SIGN=", "SPAC=", "STOP=", "STRT="};

void StoreComment(int key, const std::string& value, CommentFields& fields)
{
    switch (key) {
    case 0: fields.bscw = value; break;
    case 1: fields.datn = value; break;
    case 2: fields.machine = value; break;
    case 3: fields.sampleName = value; break;
    // Signal strengths come as a comma-separated list in which each item names its channel:
    // "A=120,C=95" sets signal[0] to 120 and signal[1] to 95 and leaves G and T unmarked. Items of
    // another shape are passed over.
    case 4: {
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const char* channels = "ACGT";
            // strchr also finds the terminating zero of "ACGT", so a zero character has to be
            // excluded first, or it would give channel 4.
            if (item.size() >= 2 && item[1] == '=' && item[0] != 0 && std::strchr(channels, item[0])) {
                int channel = int(std::strchr(channels, item[0]) - channels);
                fields.signal[channel] = std::int16_t(std::atoi(item.c_str() + 2));
                fields.hasSignal[channel] = true;
            }
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        break;
    }
    case 5:
        fields.spacing = std::strtof(value.c_str(), nullptr);
        fields.hasSpacing = true;
        break;
    case 6: fields.runStop = value; break;
    case 7: fields.runStart = value; break;
    }
}

} // namespace

// Codes 0, 1 and 4 have ids of their own and the other codes up to 9 share 1001. Read admits the
// same range of 0 to 9, so a code set it has accepted does not throw here.
std::int32_t ambiguityResourceId(std::int32_t codeSet)
{
    switch (codeSet) {
    case 0: return 1003;
    case 1: return 1004;
    case 4: return 1008;
    case 2: case 3: case 5: case 6: case 7: case 8: case 9: return 1001;
    default: throw std::out_of_range("SCF ambiguityResourceId: invalid index");
    }
}

// Rewrites the letters in place and always to upper case, so the case of a mapped letter is lost:
// "Bd" becomes "AC". Letters outside the four groups, A, C, G and T among them, stay as they are.
void MapCodeSetOneLetters(std::string& letters)
{
    for (char& letter : letters) {
        switch (letter) {
        case 'B': case 'b': case 'M': case 'm': letter = 'A'; break;
        case 'D': case 'd': case 'K': case 'k': letter = 'C'; break;
        case 'H': case 'h': case 'N': case 'n': letter = 'G'; break;
        case 'L': case 'l': case 'V': case 'v': letter = 'T'; break;
        default: break;
        }
    }
}

// Replaces the values by their second differences: 10, 12, 15 becomes 10, 2, 3 after the first
// pass and 10, 65528, 1 after the second. The 16-bit wrap loses nothing, because ScfDeltaDecode
// adds with the same wrap.
void ScfDeltaEncode(std::size_t count, std::uint16_t* values)
{
    for (int pass = 0; pass < 2; ++pass) {
        std::uint16_t previous = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The original value is kept before it is overwritten, since the next difference is
            // taken from it.
            std::uint16_t current = values[i];
            values[i] = std::uint16_t(current - previous);
            previous = current;
        }
    }
}

// Two running sums undo the two passes of ScfDeltaEncode: 10, 65528, 1 becomes 10, 2, 3 and then
// 10, 12, 15.
void ScfDeltaDecode(std::size_t count, std::uint16_t* values)
{
    for (int pass = 0; pass < 2; ++pass) {
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            sum = std::uint16_t(sum + values[i]);
            values[i] = sum;
        }
    }
}

// Checks the whole header first, whatever parts asks for, and then fills only the arrays
// requested. A failure in the header checks leaves out untouched; a later one, such as a peak that
// is too large, leaves it partly filled, so the result must be tested before out is used.
std::int16_t Read(const std::uint8_t* bytes, std::size_t length, unsigned parts, Chromatogram& out)
{
    if (length < kHeaderSize)
        return kShortRead;
    // Header fields are addressed as 32-bit words. Word 9, at byte 36, is the version text and
    // goes through ParseVersion instead.
    auto word = [&](int index) { return std::int32_t(BigEndian32(bytes + 4 * index)); };
    const std::int32_t sampleCount = word(1), sampleOffset = word(2), baseCount = word(3);
    const std::int32_t baseOffset = word(6), commentSize = word(7), commentOffset = word(8);
    std::int32_t sampleSize = word(10), codeSet = word(11);
    const std::int32_t privateSize = word(12), privateOffset = word(13);
    const double version = ParseVersion(bytes + 36);
    // Before version 2 the sample size and code set in the header are ignored, so this has to come
    // before the checks that use them.
    if (version < 2) {
        sampleSize = 1;
        codeSet = 0;
    }

    if (std::memcmp(bytes, ".scf", 4) != 0)
        return kNotThisFormat;
    if (version >= 4)
        return kUnsupportedVersion;
    // A base takes 12 bytes in both layouts: one record before version 3, and from version 3 on 4
    // for the peak, 4 for the probabilities, 1 for the letter and 3 spare.
    if (!BlockIsConsistent(baseCount, baseOffset, 12, length))
        return kNotThisFormat;
    if (sampleCount < 0 || sampleSize < 1)
        return kNotThisFormat;
    if (sampleSize >= 3)
        return kUnsupportedVersion;
    if (!BlockIsConsistent(sampleCount, sampleOffset, sampleSize, length) ||
        !BlockIsConsistent(commentSize, commentOffset, 1, length) ||
        !BlockIsConsistent(privateSize, privateOffset, 1, length))
        return kNotThisFormat;
    if (codeSet < 0 || codeSet > 9)
        return kRangeError;

    out = Chromatogram{};
    out.version = version;
    out.codeSet = codeSet;
    out.sampleSize = sampleSize;
    out.leftClip = word(4);
    out.rightClip = word(5);

    if ((parts & kBases) && baseCount > 0) {
        const std::size_t count = std::size_t(baseCount);
        const std::uint8_t* base = bytes + baseOffset;
        out.letters.resize(count);
        out.peaks.resize(count);
        for (auto& array : out.probabilities)
            array.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // From version 3 on the block holds columns instead of records. With 100 bases the
            // peaks fill bytes 0 to 399, the probabilities of channel index 2 start at 400 + 200 =
            // 600, and the letters start at 800.
            const std::uint8_t* record = version < 3 ? base + 12 * i : base + 4 * i;
            std::uint32_t peak = BigEndian32(record);
            // Peaks are kept in 16 bits, so a larger position is refused rather than cut.
            if (peak >= 65536)
                return kUnsupportedVersion;
            out.peaks[i] = std::uint16_t(peak);
            for (int channel = 0; channel < 4; ++channel)
                out.probabilities[channel][i] =
                    version < 3 ? record[4 + channel] : base[4 * count + channel * count + i];
            out.letters[i] = char(version < 3 ? record[8] : base[8 * count + i]);
        }
    }

    if ((parts & kSamples) && sampleCount > 0) {
        // The header check covers one channel; the other three may be missing at the end.
        const std::size_t available = length - std::size_t(sampleOffset);
        const std::size_t pointBytes = 4 * std::size_t(sampleSize);
        // Only points with all four channels count: with 1000 declared points of 2-byte samples
        // and 7996 bytes left, 999 are read.
        std::size_t points = std::min<std::size_t>(std::size_t(sampleCount), available / pointBytes);
        // Before version 3 the channels are interleaved and a cut end costs only the last points.
        // From version 3 on they lie one after another, and a smaller count would shift the start
        // of every channel but the first.
        if (points < std::size_t(sampleCount) && version >= 3)
            return kNotThisFormat;
        const std::uint8_t* samples = bytes + sampleOffset;
        for (auto& channel : out.channels)
            channel.resize(points);
        for (int channel = 0; channel < 4; ++channel) {
            for (std::size_t i = 0; i < points; ++i) {
                std::size_t index = version < 3 ? 4 * i + channel : channel * points + i;
                std::uint16_t value;
                if (sampleSize == 2)
                    value = std::uint16_t((samples[2 * index] << 8) | samples[2 * index + 1]);
                else if (version < 3)
                    value = samples[index];
                else
                    value = std::uint16_t(std::int16_t(std::int8_t(samples[index])));
                out.channels[channel][i] = value;
            }
            if (version >= 3) {
                ScfDeltaDecode(points, out.channels[channel].data());
                // One-byte differences wrap at 256 while the sums run in 16 bits, so only the low
                // byte is meaningful. Samples 200, 250 are stored as 200, 106; decoding gives
                // 65480, 65530, and the mask restores 200, 250.
                if (sampleSize == 1)
                    for (auto& value : out.channels[channel])
                        value &= 0xFF;
            }
        }
    }

    if ((parts & kComments) && commentSize > 0)
        out.commentBlock.assign(bytes + commentOffset, bytes + commentOffset + commentSize);
    return 0;
}

// Decides by the values alone: one above 76 rules confidences out, and so do too many bases with
// zero in all four channels. Of 10 bases, 8 may be all zero but not 9. No bases at all gives true.
// Each probability array must be as long as letters, as Read leaves them when bases are requested.
bool ProbabilitiesAreConfidences(const Chromatogram& chromatogram)
{
    const std::size_t count = chromatogram.letters.size();
    std::size_t allZero = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool zero = true;
        for (const auto& array : chromatogram.probabilities) {
            if (array[i] > 76)
                return false;
            zero = zero && array[i] == 0;
        }
        allZero += zero;
    }
    return allZero <= 4 * count / 5;
}

// The low four bits of a code stand for channels 0 to 3, and the lowest set bit chooses the array:
// code 6 reads channel 1. A code with none of them set keeps confidence 0. There must be a code
// for each letter.
std::vector<std::uint8_t> ConfidencesFromProbabilities(const Chromatogram& chromatogram,
                                                       const std::uint8_t* codes)
{
    std::vector<std::uint8_t> confidences(chromatogram.letters.size(), 0);
    for (std::size_t i = 0; i < confidences.size(); ++i)
        for (int channel = 0; channel < 4; ++channel)
            if (codes[i] & (1 << channel)) {
                confidences[i] = chromatogram.probabilities[channel][i];
                break;
            }
    return confidences;
}

// Writes the confidence into every channel whose bit is set in the code and leaves the others 0,
// so code 5 fills channels 0 and 2. ConfidencesFromProbabilities gets the value back from the
// lowest of them.
std::array<std::vector<std::uint8_t>, 4> ProbabilitiesFromConfidences(const std::uint8_t* codes,
                                                                     const std::uint8_t* confidences,
                                                                     std::size_t count)
{
    std::array<std::vector<std::uint8_t>, 4> arrays;
    for (auto& array : arrays)
        array.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Bit 0x80 replaces the given confidence by 60: code 0x81 with confidence 12 stores 60 in
        // channel 0.
        std::uint8_t confidence = (codes[i] & 0x80) ? 60 : confidences[i];
        for (int channel = 0; channel < 4; ++channel)
            if (codes[i] & (1 << channel))
                arrays[channel][i] = confidence;
    }
    return arrays;
}

// Works on its own copy of the block: lines with a known key are stored and cut out, and what
// remains becomes the notes. "NAME=x1", "hello" and a final zero, each line ended by a line feed,
// give the sample name "x1" and the notes "hello" with a carriage return. If a plain key occurs
// twice, the later value wins.
CommentFields ParseComments(std::vector<std::uint8_t> block)
{
    CommentFields fields;
    if (block.size() >= 6) {
        std::size_t position = 0;
        // The size is tested again each round because cutting lines shrinks the block, and the
        // unsigned size() - 5 would wrap for a short one. The second condition keeps the five-byte
        // key comparison inside the block.
        while (block.size() >= 6 && position < block.size() - 5) {
            std::size_t lineEnd = position;
            while (lineEnd < block.size() - 1 && block[lineEnd] != '\n')
                ++lineEnd;
            int key = -1;
            for (int k = 0; k < 8; ++k)
                if (std::memcmp(block.data() + position, kCommentKeys[k], 5) == 0) {
                    key = k;
                    break;
                }
            if (key < 0) {
                position = lineEnd + 1;
                continue;
            }
            // The value stops at the line end, or at the block's last byte, which the terminator
            // takes; a value with a zero byte inside ends there, as a C text would.
            std::string value(reinterpret_cast<const char*>(block.data()) + position + 5,
                              lineEnd - position - 5);
            // The length taken above cannot be negative: a matched key contains no line feed and
            // at least one byte follows it, so lineEnd is at least position + 5.
            value = value.c_str();
            StoreComment(key, value, fields);
            // position stays where it is, since the next line has moved up to it.
            block.erase(block.begin() + std::ptrdiff_t(position), block.begin() + std::ptrdiff_t(lineEnd) + 1);
        }
    }
    while (!block.empty() && block.back() == 0)
        block.pop_back();
    for (auto& byte : block)
        if (byte == '\n')
            byte = '\r';
    fields.notes.assign(block.begin(), block.end());
    return fields;
}

// Keeps the block ended by a single zero byte: the old terminator gives way to a line feed and a
// new one follows the value. "MACH=m1" plus STOP with "x" becomes "MACH=m1", line feed, "STOP=x",
// zero. The key comes without the equals sign, and an empty value adds nothing.
void AppendScfComment(const char* key, const std::string& value, std::vector<std::uint8_t>& block)
{
    if (value.empty())
        return;
    if (!block.empty() && block.back() == 0)
        block.pop_back();
    if (!block.empty())
        block.push_back('\n');
    block.insert(block.end(), key, key + std::strlen(key));
    block.push_back('=');
    block.insert(block.end(), value.begin(), value.end());
    block.push_back(0);
}

std::vector<std::uint8_t> MakeCommentBlock(const CommentFields& fields)
{
    std::vector<std::uint8_t> block;
    // Passing through a C text cuts the notes at their first zero byte, which would otherwise end
    // the block's text before the keyed lines.
    std::string notes = fields.notes.c_str();
    if (!notes.empty()) {
        block.assign(notes.begin(), notes.end());
        block.push_back(0);
    }
    AppendScfComment("BSCW", fields.bscw, block);
    AppendScfComment("DATN", fields.datn, block);
    AppendScfComment("MACH", fields.machine, block);
    // The line is written only when all four strengths are known, since its text names every
    // channel.
    if (fields.hasSignal[0] && fields.hasSignal[1] && fields.hasSignal[2] && fields.hasSignal[3]) {
        char text[64];
        std::snprintf(text, sizeof text, "A=%hd,C=%hd,G=%hd,T=%hd", fields.signal[0], fields.signal[1],
                      fields.signal[2], fields.signal[3]);
        AppendScfComment("SIGN", text, block);
    }
    if (fields.hasSpacing) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", double(fields.spacing));
        AppendScfComment("SPAC", text, block);
    }
    AppendScfComment("STRT", fields.runStart, block);
    AppendScfComment("STOP", fields.runStop, block);
    // Turns back the carriage returns that ParseComments put into the notes; it runs last and so
    // covers the keyed values too.
    for (auto& byte : block)
        if (byte == '\r')
            byte = '\n';
    return block;
}

// Writes header, comments, bases and samples in that order, with 2-byte samples in both versions.
// Inputs of unequal length throw before out is cleared, so its old content survives that and an
// unknown version.
std::int16_t Write(const Chromatogram& in, int version, std::vector<std::uint8_t>& out)
{
    if (version != 2 && version != 3)
        return kNoSuchVariant;
    const std::uint32_t baseCount = std::uint32_t(in.letters.size());
    const std::uint32_t sampleCount = std::uint32_t(in.channels[0].size());
    const std::uint32_t commentSize = std::uint32_t(in.commentBlock.size());
    for (const auto& channel : in.channels)
        if (channel.size() != sampleCount)
            throw std::invalid_argument("SCF channels of unequal length");
    if (in.peaks.size() != baseCount)
        throw std::invalid_argument("SCF peaks and bases of unequal count");

    out.clear();
    out.reserve(kHeaderSize + commentSize + 12 * baseCount + 8 * sampleCount);
    PutBigEndian32(out, 0x2E736366); // ".scf"
    PutBigEndian32(out, sampleCount);
    // The offset is the sum of all that precedes the samples: with 100 comment bytes and 500
    // bases, the bases start at 228 and the samples at 6228. Any change to the block order or the
    // record size must be made here too.
    PutBigEndian32(out, sampleCount ? 128 + commentSize + 12 * baseCount : 0);
    PutBigEndian32(out, baseCount);
    PutBigEndian32(out, 0); // left clip
    PutBigEndian32(out, 0); // right clip
    PutBigEndian32(out, baseCount ? 128 + commentSize : 0);
    PutBigEndian32(out, commentSize);
    PutBigEndian32(out, commentSize ? 128 : 0);
    char versionText[16];
    std::snprintf(versionText, sizeof versionText, "%1.1d.00", version);
    // Exactly four characters go in, "3.00" for version 3, without the terminator; ParseVersion
    // reads them back as 3.
    out.insert(out.end(), versionText, versionText + 4);
    PutBigEndian32(out, 2); // sample size
    PutBigEndian32(out, 2); // code set
    PutBigEndian32(out, 0); // private size
    PutBigEndian32(out, 0); // private offset
    // Zero-fills the rest of the header. The offsets above count it as 128 bytes, so kHeaderSize
    // must agree with them.
    out.resize(kHeaderSize, 0);

    out.insert(out.end(), in.commentBlock.begin(), in.commentBlock.end());

    // A probability array that is empty or too short counts as zeros, so a chromatogram without
    // confidences can be written.
    auto probability = [&](int channel, std::size_t i) -> std::uint8_t {
        const auto& array = in.probabilities[channel];
        return i < array.size() ? array[i] : 0;
    };
    if (version == 3) {
        for (std::uint16_t peak : in.peaks)
            PutBigEndian32(out, peak);
        for (int channel = 0; channel < 4; ++channel)
            for (std::size_t i = 0; i < baseCount; ++i)
                out.push_back(probability(channel, i));
        out.insert(out.end(), in.letters.begin(), in.letters.end());
        // The three spare bytes per base complete the 12 that the sample offset counts on.
        out.insert(out.end(), 3 * std::size_t(baseCount), 0);
    } else {
        // Version 2 files carry no confidences.
        for (std::size_t i = 0; i < baseCount; ++i) {
            PutBigEndian32(out, in.peaks[i]);
            out.insert(out.end(), 4, 0);
            out.push_back(std::uint8_t(in.letters[i]));
            out.insert(out.end(), 3, 0);
        }
    }

    if (version == 3) {
        for (const auto& channel : in.channels) {
            // Encoding works in place and the input is constant, so each channel is copied first.
            std::vector<std::uint16_t> encoded = channel;
            ScfDeltaEncode(encoded.size(), encoded.data());
            for (std::uint16_t value : encoded)
                PutBigEndian16(out, value);
        }
    } else {
        // Version 2 stores the four channels of a point side by side and without differences, the
        // order in which Read picks them up with 4 * i + channel.
        for (std::size_t i = 0; i < sampleCount; ++i)
            for (const auto& channel : in.channels)
                PutBigEndian16(out, channel[i]);
    }
    return 0;
}

} // namespace Scf
