// MD5 as RFC 1321 describes it: 64-byte blocks, four rounds of sixteen steps each.
#include "Utilities/MD5.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace HXUtilities {

namespace {

// Hashes a message fed in pieces of any size. update gathers bytes in a 64-byte buffer and passes
// each full block to transform, which folds it into the four state words; digest pads a copy of
// the object and reads the result from that copy's state. The bit count also gives the fill level
// of the buffer, so count, buffer and state must change together.
std::uint32_t rotateLeft(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// The sine-derived constants T[1..64] of RFC 1321.
constexpr std::uint32_t sineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Shift amounts per round, four per round, repeated.
constexpr int shifts[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

} // namespace

// Drops the cached digest along with the message; if isFinished stayed set, digest would return
// the previous result.
void MD5::restart()
{
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    bitCount[0] = bitCount[1] = 0;
    std::memset(buffer, 0, sizeof buffer);
    storedDigest = {};
    isFinished = false;
}

void MD5::transform(const unsigned char* block)
{
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first by shifting, which gives the same result on any host
        // byte order and needs no alignment of block.
        words[i] = std::uint32_t(block[4 * i]) | std::uint32_t(block[4 * i + 1]) << 8
            | std::uint32_t(block[4 * i + 2]) << 16 | std::uint32_t(block[4 * i + 3]) << 24;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t mixed;
        int wordIndex;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            wordIndex = step;
            break;
        case 1:
            mixed = (b & d) | (c & ~d);
            // Step 16 takes word 1 and step 17 word 6. The multipliers 5, 3 and 7 are odd, so each
            // round still uses all sixteen words once.
            wordIndex = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            wordIndex = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            wordIndex = (7 * step) % 16;
            break;
        }
        // The shifts lie between 4 and 23, so rotateLeft never shifts by 0 or 32, and the unsigned
        // sums wrap modulo 2^32 as MD5 requires.
        const std::uint32_t rotated = b + rotateLeft(a + mixed + words[wordIndex] + sineTable[step], shifts[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5::update(const char* bytes, std::size_t count)
{
    if (!bytes)
        return;
    isFinished = false;
    // The length is counted in 64 bits from the start, so that no byte count can wrap it without
    // notice (an earlier form multiplied the count by 8 in 32 bits and missed some overflows).
    const std::uint64_t bitsSoFar = std::uint64_t(bitCount[1]) << 32 | bitCount[0];
    const std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max();
    // The first test keeps the multiplication in the second from wrapping. Both run before the
    // count or buffer changes, so a refused call leaves the message as it was.
    if (count > maximum / 8 || std::uint64_t(count) * 8 > maximum - bitsSoFar)
        throw std::overflow_error("message too long");
    const std::uint64_t bitsAfter = bitsSoFar + std::uint64_t(count) * 8;

    // Taken from the count before this call: after 70 bytes, 560 / 8 % 64 gives 6 bytes waiting in
    // the buffer.
    std::size_t filled = std::size_t(bitsSoFar / 8 % 64);
    bitCount[0] = std::uint32_t(bitsAfter);
    bitCount[1] = std::uint32_t(bitsAfter >> 32);

    const auto* input = reinterpret_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const std::size_t taken = std::min(count, 64 - filled);
        std::memcpy(buffer + filled, input, taken);
        filled += taken;
        input += taken;
        count -= taken;
        if (filled == 64) {
            transform(buffer);
            filled = 0;
        }
    }
}

MD5::Digest MD5::digest()
{
    if (isFinished)
        return storedDigest;
    // Padding and length go through a copy, so that bytes fed later continue the message itself.
    MD5 finishing = *this;
    // The length is taken from this object, not from the copy, whose count also grows with the
    // padding.
    unsigned char lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(bitCount[0] >> (8 * i));
        lengthBytes[4 + i] = static_cast<unsigned char>(bitCount[1] >> (8 * i));
    }
    const std::size_t filled = bitCount[0] / 8 % 64;
    // Padding runs from 1 to 64 bytes and ends at position 56 of a block, leaving room for the 8
    // length bytes. With 55 bytes waiting it is 1; with 56 it is 64, which spills into another
    // block.
    const std::size_t padding = filled < 56 ? 56 - filled : 120 - filled;
    static const unsigned char padBytes[64] = { 0x80 };
    finishing.update(reinterpret_cast<const char*>(padBytes), padding);
    // These 8 bytes complete the last block, so transform has run on everything before the state
    // is read.
    finishing.update(reinterpret_cast<const char*>(lengthBytes), 8);

    for (int word = 0; word < 4; ++word) {
        for (int i = 0; i < 4; ++i)
            storedDigest[4 * word + i] = static_cast<unsigned char>(finishing.state[word] >> (8 * i));
    }
    isFinished = true;
    return storedDigest;
}

std::string MD5::hexDigest(std::string_view bytes)
{
    MD5 md5;
    md5.update(bytes);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : md5.digest()) {
        // The high half goes first and zeros are kept, so byte 0x0a becomes "0a".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

} // namespace HXUtilities
