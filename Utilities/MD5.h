// The MD5 message digest (RFC 1321), with which the data model signs sequences so that identical
// ones are recognised. Not for security: MD5 is broken as a cryptographic hash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace HXUtilities {

class MD5 {
public:
    using Digest = std::array<unsigned char, 16>;

    MD5() { restart(); }

    // Back to the initial state of RFC 1321, as if nothing had been fed.
    void restart();

    // Feeds count bytes; a null pointer is ignored. Clears the finished flag, so bytes fed after
    // digest() continue the message. Throws std::overflow_error("message too long") when the
    // message would exceed 2^64 - 1 bits.
    void update(const char* bytes, std::size_t count);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

    // Finishes the message (the byte 0x80, zero bytes up to 56 modulo 64, the bit count in
    // little-endian order, a last block), stores and returns the 16 bytes: the four chaining words
    // in order, each little-endian. Calling it again without new bytes returns the stored digest.
    Digest digest();

    bool finished() const { return isFinished; }

    // The digest of bytes as 32 lower-case hexadecimal digits.
    static std::string hexDigest(std::string_view bytes);

private:
    void transform(const unsigned char* block);

    std::uint32_t state[4];
    std::uint32_t bitCount[2]; // message length in bits, low word first
    unsigned char buffer[64];
    Digest storedDigest {};
    bool isFinished = false;
};

} // namespace HXUtilities
