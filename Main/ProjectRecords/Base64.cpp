// Base64 encoding in 60-character lines and the tolerant MIME-aware decoder of the attribute store.
#include "Main/ProjectRecords/Base64.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

// Turns bytes into base64 text and reads such text back, also when MIME header lines stand before
// it. Both directions rest on this one alphabet: the encoder indexes it directly, and the decoder
// uses a reverse table built from it. The decoder goes line by line, first passing over headers
// and then collecting bits until a byte outside the alphabet ends the body. The string versions
// wrap the stream versions, and nothing is kept between calls.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 4, so a full line holds 15 whole groups, or 45 input bytes.
constexpr std::size_t kLineLength = 60;

// Six-bit value of each byte, or -1 for bytes outside the alphabet.
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    // The fill with -1 has to come first, since 0 is a real value: it belongs to 'A'.
    for (int& value : table)
        value = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}
constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();

bool IsAlphabetOrPadding(char c)
{
    // Padding has no six-bit value, yet a line such as "TQ==" must still count as body. The cast
    // keeps bytes above 127 from becoming negative indexes where char is signed.
    return c == '=' || kDecodeTable[static_cast<unsigned char>(c)] >= 0;
}

bool IsTokenCharacter(char c)
{
    // The hyphen keeps "Content-Type" in one token, while colons, semicolons, equals signs and
    // spaces split.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '/';
}

// A header token matches a word when it is a case-blind prefix of it (and not empty).
bool TokenMatches(std::string_view token, std::string_view word)
{
    // The token may be shorter than the word but not longer: "base" matches "base64", "base64x"
    // does not. The length check also keeps word[i] in range.
    if (token.empty() || token.size() > word.size())
        return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(token[i]))
            != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

std::vector<std::string_view> SplitTokens(std::string_view line)
{
    // The views point into the caller's line and are valid only until that line is changed or read
    // over.
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && !IsTokenCharacter(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && IsTokenCharacter(line[i]))
            ++i;
        // Separators at the end of the line leave an empty run, which is not a token.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

} // namespace

void Base64Encode(std::istream& input, std::ostream& output)
{
    std::string line;
    line.reserve(kLineLength);
    auto emit = [&](char c) {
        line.push_back(c);
        if (line.size() == kLineLength) {
            output << line << '\n';
            line.clear();
        }
    };

    unsigned char group[3];
    for (;;) {
        input.read(reinterpret_cast<char*>(group), 3);
        // A short read puts the stream in a failed state, so the byte count, not the state, tells
        // what arrived.
        const std::streamsize got = input.gcount();
        if (got <= 0)
            break;
        // Missing bytes count as zero. The single byte 'M' (0x4D) gives 0x4D0000, whose first two
        // six-bit parts are 19 and 16, written as "TQ==".
        const unsigned value = (unsigned(group[0]) << 16) | (got > 1 ? unsigned(group[1]) << 8 : 0u)
                               | (got > 2 ? unsigned(group[2]) : 0u);
        emit(kAlphabet[(value >> 18) & 0x3F]);
        emit(kAlphabet[(value >> 12) & 0x3F]);
        emit(got > 1 ? kAlphabet[(value >> 6) & 0x3F] : '=');
        emit(got > 2 ? kAlphabet[value & 0x3F] : '=');
        if (got < 3)
            break;
    }
    // A line that reached 60 characters was already written, so this adds no blank line, and empty
    // input gives empty output.
    if (!line.empty())
        output << line << '\n';
}

void MimeBase64Decode(std::istream& input, std::ostream& output)
{
    bool bodyStarted = false;
    bool encodingAnnounced = false;
    bool announcedBase64 = false;
    unsigned bits = 0;
    int bitCount = 0;

    std::string line;
    while (std::getline(input, line)) {
        // Lines ending in CR LF are read as if they ended in LF (the decoder must not stop at the
        // first carriage return and silently return a truncated value).
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        if (!bodyStarted) {
            const bool looksLikeBody = !line.empty()
                && std::all_of(line.begin(), line.end(), IsAlphabetOrPadding);
            if (looksLikeBody) {
                // After another encoding was announced, lines that look like body are skipped
                // until a later header names base64.
                if (encodingAnnounced && !announcedBase64)
                    continue;
                bodyStarted = true;
            } else {
                const auto tokens = SplitTokens(line);
                if (!tokens.empty() && TokenMatches(tokens[0], "Content-Type"))
                    continue; // the type and its name parameter are not needed
                if (!tokens.empty() && TokenMatches(tokens[0], "Content-transfer-encoding")) {
                    encodingAnnounced = true;
                    // Each encoding header replaces the verdict of the one before.
                    announcedBase64 = false;
                    for (std::size_t i = 1; i < tokens.size(); ++i)
                        if (TokenMatches(tokens[i], "base64"))
                            announcedBase64 = true;
                }
                continue;
            }
        }

        for (const char c : line) {
            const int value = kDecodeTable[static_cast<unsigned char>(c)];
            if (value < 0)
                return; // padding, a boundary or junk ends the body for good
            // Old bits are never cleared; they shift out at the top, and only the lowest bitCount
            // bits are still pending. For "TQ==", 19 and 16 make 12 bits: the upper 8 give 0x4D,
            // and the 4 left over are dropped at the '='. Pending bits carry over line ends, so a
            // group may be split between lines.
            bits = (bits << 6) | unsigned(value);
            bitCount += 6;
            if (bitCount >= 8) {
                bitCount -= 8;
                output.put(static_cast<char>((bits >> bitCount) & 0xFF));
            }
        }
    }
}

std::string Base64EncodeText(std::string_view bytes)
{
    // The copy takes its length from the view, so zero bytes in the data are encoded like the
    // rest.
    std::istringstream input{std::string(bytes)};
    std::ostringstream output;
    Base64Encode(input, output);
    return output.str();
}

std::string MimeBase64DecodeText(std::string_view text)
{
    std::istringstream input{std::string(text)};
    std::ostringstream output;
    MimeBase64Decode(input, output);
    // The result may hold zero bytes, and bad input shows only as a shorter or empty string.
    return output.str();
}
