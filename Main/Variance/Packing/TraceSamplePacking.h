// Trace sample packing: how one chromatogram channel (or a list of peak positions), a run of
// unsigned 16-bit samples, is kept in the bytes of a blob.
//
// Four forms, every number big-endian:
// - 'NONE', plain: code, sample bytes (2 x n), total bytes (2 x n + 12), then the samples.
// - 'DnFx', packed: a 28-byte header (code; sample bytes; total bytes; sum of the samples, wrapping;
//   difference order k 0..4 as 16 bits; checkpoint count n / 256; block size 256 as 16 bits; a
//   reserved zero word), a table of 14-byte checkpoints, then a stream of 4-bit nibbles holding the
//   k-th order differences of the samples. Checkpoint j holds the five samples before sample
//   256 x j and the nibble index (from the start of the form) at which that sample's value begins,
//   its top bit set when the reader is in short mode there; it lets a read start mid-channel.
// - 'dnfx', an older packed form: the same header with 6-byte checkpoints, which are not used.
// - the oldest, fixed-step form: the bytes 69 6E 74 B6 at offset 8 (and a code that is neither
//   packed form); the first word is the sample bytes, the order is the byte at offset 16, the
//   stream begins at byte 17 and runs to the end of the bytes.
// Nibble values: in short mode one nibble, -7..7 in two's complement, 8 escaping to long mode.
// In long mode a byte (two nibbles) whose top bit says "back to short mode after this value" and
// whose low seven bits m give h = m, or with m = 0 the next four nibbles (16 bits), or with
// m = -64 the next six nibbles (24 bits); the value is h moved 7 away from zero.
//
// The writer makes only 'NONE' and 'DnFx', the packed form whenever it is smaller than the plain
// samples. The reader takes every form and any range of samples; the older forms are decoded
// from their first sample, since their checkpoints are not usable. Damaged bytes never yield an
// empty or shortened channel: every count, offset and nibble is checked against the bytes present
// and a form that cannot be decoded throws TraceSamplesDamaged, saying what and at which byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The packed bytes cannot be what a writer produced, or are in a form no reader knows.
class TraceSamplesDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Packs `count` samples (at most 2^31 - 1) into a 'DnFx' form when that is smaller than 2 x count
// bytes, otherwise into the plain form; the result never exceeds 2 x count + 12 bytes.
std::string PackTraceSamples(const std::uint16_t* samples, std::size_t count);

// The number of samples the packed bytes hold. Throws TraceSamplesDamaged when the header is
// damaged, announces more than its bytes could hold, or has an unknown code.
std::uint32_t PackedTraceSampleCount(std::string_view packed);

// Unpacks samples first .. first + count - 1 into host order and answers how many were delivered:
// the range is clipped to the samples held, so a first sample at or past the end delivers none.
// Throws TraceSamplesDamaged for bytes that cannot be decoded (nothing delivered is then valid).
std::uint32_t UnpackTraceSamples(std::string_view packed, std::uint32_t first, std::uint32_t count,
                                 std::uint16_t* out);

// The total-bytes word at offset 8 (0 for fewer than 12 bytes); the length of a packed form that
// sits inside a larger block.
std::uint32_t PackedTraceTotalBytes(std::string_view packed);
