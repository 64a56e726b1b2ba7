// SCF chromatogram files as plain values: versions 1 to 3 are read, 2 and 3 written. The import
// and the exports put these values into and take them from a fragment; nothing here touches the
// project.
//
// Layout facts the code relies on: every integer is big-endian; the header is 128 bytes; version 2
// keeps one 12-byte record per base and interleaves the four channels by sample point; version 3
// keeps each base item as its own array and each channel whole, as second differences. Written
// files hold header, comments, bases and samples in that order.
//
// Every count, offset and size of a header is checked against the bytes actually there before
// anything is allocated or read; a bad file gives a code, never a crash:
//   10000 not an SCF file or an inconsistent header (also version-3 samples shorter than declared)
//   10002 version 4 or later, sample size 3 or more, a peak index of 65536 or more
//   10005 the header itself is short      10050 a code set outside 0 to 9
// Not supported: the private block is checked but never read; clip points are only reported.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Scf {

constexpr std::int16_t kNotThisFormat = 10000;
constexpr std::int16_t kNoSuchVariant = 10001;
constexpr std::int16_t kUnsupportedVersion = 10002;
constexpr std::int16_t kShortRead = 10005;
constexpr std::int16_t kRangeError = 10050;

constexpr std::size_t kHeaderSize = 128;

// What to read: the import asks for all three.
enum Parts : unsigned { kBases = 1, kSamples = 2, kComments = 4, kAll = 7 };

// The fields of a comment block that the original trace data keeps; every other line is notes.
struct CommentFields {
    std::string bscw, datn, machine, sampleName, runStart, runStop;
    std::array<bool, 4> hasSignal{};
    std::array<std::int16_t, 4> signal{}; // A, C, G, T
    bool hasSpacing = false;
    float spacing = 0;
    std::string notes; // line feeds turned into carriage returns, trailing zero bytes dropped
};

struct Chromatogram {
    double version = 3;          // as read; the writer takes 2 or 3
    std::int32_t codeSet = 2;    // the writer always writes 2
    std::int32_t sampleSize = 2; // bytes per sample value as read
    std::int32_t leftClip = 0, rightClip = 0;
    std::string letters;                                 // one letter per base
    std::vector<std::uint16_t> peaks;                    // one peak index per base
    std::array<std::vector<std::uint8_t>, 4> probabilities; // A, C, G, T, one per base
    std::array<std::vector<std::uint16_t>, 4> channels;     // A, C, G, T
    std::vector<std::uint8_t> commentBlock;              // as stored, final zero byte included
};

// Reads a whole file held in memory. Returns 0 or one of the codes above; `out` is filled only
// with the parts asked for.
[[nodiscard]] std::int16_t Read(const std::uint8_t* bytes, std::size_t length, unsigned parts,
                                Chromatogram& out);

// The file bytes of `in` as version 2 or 3 (10001 for any other version). The probabilities, when
// present, must have one entry per base in every array; empty arrays write zeros.
[[nodiscard]] std::int16_t Write(const Chromatogram& in, int version, std::vector<std::uint8_t>& out);

// The ambiguity set that turns the letters of a code set into base codes; throws
// std::out_of_range "SCF ambiguityResourceId: invalid index" outside 0 to 9.
std::int32_t ambiguityResourceId(std::int32_t codeSet);

// Code set 1 carries probable and possible calls as other letters: B and M stand for A, D and K
// for C, H and N for G, L and V for T. Maps them in place, in upper case.
void MapCodeSetOneLetters(std::string& letters);

// Whether the probabilities are plausible as confidences: none above 76, and at most four fifths
// of the bases with all four at zero.
bool ProbabilitiesAreConfidences(const Chromatogram& chromatogram);

// The confidence of each base: the probability of the first of A, C, G, T whose bit is in its code.
std::vector<std::uint8_t> ConfidencesFromProbabilities(const Chromatogram& chromatogram,
                                                       const std::uint8_t* codes);

// The four probability arrays a version-3 file carries for bases with these codes and
// confidences: each base puts its confidence into the array of every base its code holds; an
// edited base (flag 0x80) counts as confidence 60.
std::array<std::vector<std::uint8_t>, 4> ProbabilitiesFromConfidences(const std::uint8_t* codes,
                                                                     const std::uint8_t* confidences,
                                                                     std::size_t count);

// Version-3 sample transform of one channel, in place, in 16-bit arithmetic.
void ScfDeltaEncode(std::size_t count, std::uint16_t* values);
void ScfDeltaDecode(std::size_t count, std::uint16_t* values);

// The comment block split into the kept keys and the note text.
CommentFields ParseComments(std::vector<std::uint8_t> block);

// Appends "key=value" to a comment block, after a line feed unless it is empty, keeping one final
// zero byte; an empty value adds nothing.
void AppendScfComment(const char* key, const std::string& value, std::vector<std::uint8_t>& block);

// The block a writer stores for these fields: the notes first (carriage returns become line
// feeds), then BSCW, DATN, MACH, SIGN (all four channels only), SPAC, STRT, STOP. Empty when there
// is nothing to store. The sample name is not written.
std::vector<std::uint8_t> MakeCommentBlock(const CommentFields& fields);

} // namespace Scf
