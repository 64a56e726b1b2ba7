// The vectors that fragments are screened against, their stored form (the vector sites file) and
// the screen itself over plain base codes.
//
// A vector is a name and a polylinker of at most 250 base codes in which code 0 marks an insertion
// site. Its flanks are the codes before the first site (at most 250) and those after the last
// (at most 249); the screen looks for the 5' flank, and for the complemented and reversed 3' flank,
// at both ends of every read.
//
// Vector sites file (".vct", exactly 6118 bytes, integers in the writer's byte order, which the
// version 5 tells): version at 0; a single vector's name (Pascal string) at 4 and polylinker at 260
// (zero in a sites file); the settings at 772 in the order minMatchLength, exactMatchLength,
// matchPercent, extra5Prime, extra3Prime; five vector records of 1014 bytes from 1048, each a
// Pascal name (256 bytes), 256 zero bytes, a 16-bit polylinker length and 500 bytes of codes.
//
// A file from outside is refused (CException 10000 with a message naming the fault) when it is not
// 6118 bytes, its version is not 5 in either order, a setting is out of its range, or a polylinker
// length is below 0 or above 250; nothing is taken over from a refused file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlankBatch;
class PreparedVectorFlank;

inline constexpr std::size_t kVectorSitesFileSize = 6118;
inline constexpr std::uint32_t kVectorSitesFileType = 0xA4566335; // "§Vc5"
inline constexpr std::uint32_t kSingleVectorFileType = 0xA4566374; // "§Vct"
inline constexpr std::int16_t kMaxPolylinkerLength = 250;
inline constexpr int kVectorSlotCount = 5;

struct VectorEntry {
    std::string name;
    std::int16_t length = 0;
    std::array<std::uint8_t, 250> polylinker{};
    std::vector<std::int16_t> sites;

    // Clears the record, copies name and codes (at most 250; a name at most 255 characters) and
    // finds the sites again.
    void Assign(const std::string& newName, const std::uint8_t* codes, std::int32_t count);
    void FindSites();
    // At least one site and at least one base besides the site marks.
    bool IsUsable() const { return !sites.empty() && length > std::int16_t(sites.size()); }
    // The two flanks; false for a vector without a site.
    bool GetFlanks(std::vector<std::uint8_t>& flank5, std::vector<std::uint8_t>& flank3) const;
};

struct VectorScreenParams {
    std::int32_t minMatchLength = 3;   // 1..8
    std::int32_t matchPercent = 80;    // 50..100
    std::int32_t exactMatchLength = 10; // 5..20
    std::int32_t extra5Prime = 0;      // 0..99
    std::int32_t extra3Prime = 0;      // 0..99
    bool operator==(const VectorScreenParams&) const = default;
    // Empty when every setting is in its range, else what is wrong.
    std::string Problem() const;
};

struct VectorSitesData {
    VectorScreenParams params;
    std::array<VectorEntry, kVectorSlotCount> vectors;
    // A single-vector file's one vector (name and polylinker), for the entry window's row.
    VectorEntry single;
};

std::string BuildVectorSitesFile(const VectorScreenParams& params, const std::array<VectorEntry, kVectorSlotCount>& vectors);
// Throws CException 10000 (message: what is wrong and where) for a damaged file.
VectorSitesData ParseVectorSitesFile(const std::uint8_t* bytes, std::size_t size);

// What the screen found at the ends of one read, in the read's own orientation: the bases to trim
// at the 5' end (-1 none) with the vector's number, and where the 3' vector begins (-1 none).
struct VectorScreenMarks {
    std::int32_t vectorTrim5 = -1;
    std::int32_t vectorNumber5 = 0;
    std::int32_t vectorCut3 = -1;
    std::int32_t vectorNumber3 = 0;
    bool IsVectorThroughout() const { return vectorTrim5 >= 0 && vectorCut3 >= 0 && vectorTrim5 == vectorCut3; }
    bool Found() const { return vectorTrim5 != -1 || vectorCut3 != -1; }
    // The trim counts the vector trim document takes.
    std::int32_t FivePrimeTrim() const { return vectorTrim5 < 0 ? 0 : vectorTrim5; }
    std::int32_t ThreePrimeTrim(std::int32_t length) const { return vectorCut3 < 0 ? 0 : length - vectorCut3; }
};

// One vector prepared for screening many reads: its number (1-based), its 5' flank and its 3'
// flank complemented and reversed, each with the bit-parallel filter.
class ScreeningVector {
public:
    ScreeningVector(std::int32_t number, std::vector<std::uint8_t> flank5, std::vector<std::uint8_t> flank3Reversed);
    ~ScreeningVector();
    ScreeningVector(ScreeningVector&&) noexcept;
    std::int32_t Number() const { return fNumber; }
    const PreparedVectorFlank& Flank5() const { return *fFlank5; }
    const PreparedVectorFlank& Flank3() const { return *fFlank3; }

private:
    std::int32_t fNumber;
    std::unique_ptr<PreparedVectorFlank> fFlank5;
    std::unique_ptr<PreparedVectorFlank> fFlank3;
};

// The vectors of the entries that have a site, in slot order; `complement` maps a base code to its
// complement (the two flag bits kept by the caller's table).
std::vector<ScreeningVector> PrepareScreeningVectors(const std::vector<VectorEntry>& entries,
                                                     const std::function<std::uint8_t(std::uint8_t)>& complement);

// Screens one read (its codes in its own orientation and their reverse complement) against one
// vector, combining with what earlier vectors marked. Reads of 20 bases or fewer are not searched.
// `plain` runs the scan everywhere, without the filter (for the tests that check the fast path).
void ScreenReadAgainstVector(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& reverseComplement,
                             const ScreeningVector& vector, const VectorScreenParams& params, VectorScreenMarks& marks,
                             bool plain = false);

// All the vectors against one read at a time: the same marks as ScreenReadAgainstVector for each
// vector in turn, with every flank's bound computed in one pass over the read and one over its
// reverse complement. The vectors must outlive the screener.
class VectorScreener {
public:
    VectorScreener(const std::vector<ScreeningVector>& vectors, const VectorScreenParams& params);
    ~VectorScreener();
    void Screen(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& reverseComplement,
                VectorScreenMarks& marks) const;

private:
    const std::vector<ScreeningVector>& fVectors;
    VectorScreenParams fParams;
    std::unique_ptr<FlankBatch> fBatch;
};
