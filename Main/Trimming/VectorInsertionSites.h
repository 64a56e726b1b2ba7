// Insertion sites of a vector taken from a vector library: the cuts of the vector's polylinker
// enzymes located in its sequence, the 410-base window around them (the vector is circular), and
// the polylinker with insertion-site marks that the chosen cuts make for the vector entry window.
//
// The window holds 410 codes; 210 of them, from code 100 on, are the bases shown and chosen from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::int32_t kVectorWindowLength = 410;
inline constexpr std::int32_t kVectorShownStart = 100;
inline constexpr std::int32_t kVectorShownLength = 210;
inline constexpr std::int32_t kVectorMinimumLength = 250;

struct VectorSite {
    std::string enzyme;         // at most 12 characters
    bool selected = false;
    std::int32_t forwardCut = -1; // bases left of the cut in the shown bases, -1 unknown
    std::int32_t reverseCut = -1; // the same cut on the reversed-complemented bases
    std::int16_t label[4] = {0, 0, 0, 0}; // where the label was drawn: top, left, bottom, right

    std::int32_t CutIn(bool forward) const { return forward ? forwardCut : reverseCut; }
};

// An enzyme's cuts in some bases: the distinct cut positions (ascending) and its top- and
// bottom-strand cuts. The lookup answers nothing for an enzyme it does not know.
struct EnzymeCuts {
    std::vector<std::int32_t> positions;
    std::int32_t topCut = 0;
    std::int32_t bottomCut = 0;
};
using EnzymeCutFinder =
    std::function<std::optional<EnzymeCuts>(const std::string& enzyme, const std::uint8_t* bases, std::int32_t length)>;

// The texts the vector dialogs show.
namespace VectorSiteTexts {
inline constexpr const char* kNoPolylinkerEnzymes = "The vector's POLYLINKER list names no enzymes.";
inline constexpr const char* kNoSitesShown = "None of the polylinker enzymes cuts the bases shown.";
inline constexpr const char* kUnknownEnzymes = "Enzymes not in the enzyme list: ";
inline constexpr const char* kChooseASite = "Choose at least one insertion site.";
inline constexpr const char* kAllSites = "All Sites";
inline constexpr const char* kReversed = "Reversed and complemented";
} // namespace VectorSiteTexts

// Ascending by the cut in the given orientation; sites at the same cut keep their order.
void SortSites(std::vector<VectorSite>& sites, bool forward);

struct LocatedSites {
    std::int32_t centre = kVectorShownLength; // mean cut of the enzymes that cut once
    std::string message;
};
// Every site gets its cuts in the bases (unselected); an enzyme the finder does not know is named
// in the message and dropped, one that does not cut is dropped, one that cuts more than once is
// repeated, one site per cut.
LocatedSites LocateSites(const std::uint8_t* bases, std::int32_t length, std::vector<VectorSite>& sites,
                         const EnzymeCutFinder& finder);

// The 410 codes around the centre, read round the circular sequence as often as its length needs.
std::vector<std::uint8_t> VectorWindow(const std::vector<std::uint8_t>& sequence, std::int32_t centre);

struct PreparedVector {
    int error = 0; // 2 no entries, 3 no sequence or one shorter than 250, 4 no POLYLINKER list
    std::vector<std::uint8_t> window;
    std::vector<VectorSite> sites; // those cutting the shown bases, sorted forward
    std::string message;
};
// A library entry made ready for choosing insertion sites.
PreparedVector PrepareVector(const std::optional<std::vector<std::uint8_t>>& sequence,
                             const std::optional<std::vector<std::string>>& polylinker,
                             const EnzymeCutFinder& finder);

// Turns the window into the other orientation in place: reversed and complemented (the four
// base bits swapped, the bits above kept).
void FlipVectorWindow(std::vector<std::uint8_t>& window);

struct VectorPolylinker {
    std::string name;
    std::vector<std::uint8_t> codes; // code 0 marks an insertion site
};
// The chosen sites' polylinker from the shown bases (`shown` is the window from its code 100, so
// 310 codes): the bases up to each chosen cut, a mark at each, then up to 70 bases more. Named
// after the vector and the chosen enzymes ("A, B & C."), or "All Sites" when every site is chosen.
VectorPolylinker MakePolylinker(const std::uint8_t* shown, const std::vector<VectorSite>& sites, bool forward,
                                const std::string& vectorName);
