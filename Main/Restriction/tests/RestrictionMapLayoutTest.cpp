// The labels, stacking and texts of a linear restriction map over real site lists, with text
// measured at fixed widths (6 pixels a character, lines of 12): the cases a map reader sees.
#include "Main/Restriction/RestrictionMapLayout.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FixedMeasure final : public TextMeasure {
public:
    std::int16_t Width(const std::string& text) const override { return std::int16_t(6 * text.size()); }
    std::int16_t LineHeight() const override { return 12; }
};

// `length` bases of filler with the given sites written at the given offsets.
std::string Sequence(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& sites)
{
    std::string letters;
    for (std::size_t i = 0; i < length; ++i)
        letters += "ACA"[i % 3]; // no six-base palindrome of the table in ACAACA...
    for (const auto& [at, site] : sites)
        letters.replace(at, site.size(), site);
    return letters;
}

class MapLayout : public testing::Test {
protected:
    void SetUp() override { Platform::ResetPlatformForTests(); }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    CRestEnzMgr manager;
    FixedMeasure measure;
};

} // namespace

TEST_F(MapLayout, OneCutInTheMiddleStandsTwoPixelsRightOfItsCut)
{
    // EcoRI's G^AATTC at 499: the cut at 500 of 1000 bases.
    auto item = ItemOf(Sequence(1000, {{499, "GAATTC"}}), EnzymeSet{{"EcoRI"}, true});
    CRestSiteList sites(item.Get(), kAllCutterClasses, manager);
    sites.Recompute();
    ASSERT_EQ(sites.Entries().size(), 1u);
    std::vector<MapLabel> labels;
    bool tooLarge = false;
    const Rect bar{0, 10, 5, 864};
    const std::int16_t right = MakeMapLabels(sites, manager, -1, labels, bar, {true, false, false, 1000}, measure,
                                             PlainPositionText, tooLarge);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "EcoRI (500)");
    const std::int16_t x = std::int16_t(10 + (864 - 10) * 500 / 1000);
    EXPECT_EQ(labels[0].rect.left, x + 2);
    EXPECT_EQ(labels[0].rect.bottom, -15);
    EXPECT_EQ(labels[0].rect.top, -15 - 12);
    EXPECT_EQ(labels[0].anchor.h, x);
    EXPECT_EQ(right, std::max<std::int16_t>(864, std::int16_t(x + 2 + 6 * 11)));
    EXPECT_FALSE(tooLarge);

    // From 1,000 on the position has its separator.
    auto longer = ItemOf(Sequence(3000, {{1499, "GAATTC"}}), EnzymeSet{{"EcoRI"}, true});
    CRestSiteList more(longer.Get(), kAllCutterClasses, manager);
    more.Recompute();
    (void)MakeMapLabels(more, manager, -1, labels, bar, {true, false, false, 3000}, measure, PlainPositionText, tooLarge);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "EcoRI (1,500)");
}

TEST_F(MapLayout, OverlappingLabelsStackUpward)
{
    auto item = ItemOf(Sequence(1000, {{499, "GAATTC"}, {509, "AAGCTT"}}), EnzymeSet{{"EcoRI", "HindIII"}, true});
    CRestSiteList sites(item.Get(), kAllCutterClasses, manager);
    sites.Recompute();
    std::vector<MapLabel> labels;
    bool tooLarge = false;
    const Rect bar{0, 10, 5, 864};
    (void)MakeMapLabels(sites, manager, -1, labels, bar, {true, false, false, 1000}, measure, PlainPositionText, tooLarge);
    ASSERT_EQ(labels.size(), 2u);
    Rect bounds{};
    const std::int16_t top = StackMapLabels(labels, bar, bounds);
    // The right label keeps row 0; the left one moves to row 1.
    EXPECT_EQ(labels[1].rect.top, -15 - 12);
    EXPECT_EQ(labels[0].rect.top, -15 - 2 * (12 + 3));
    EXPECT_EQ(top, labels[0].rect.top);
    EXPECT_EQ(bounds.top, top);

    // More labels than rows: the surplus shares row 799.
    std::vector<MapLabel> crowd(900);
    for (MapLabel& label : crowd)
        label.rect = {-27, 100, -15, 160};
    (void)StackMapLabels(crowd, bar, bounds);
    EXPECT_EQ(crowd[0].rect.top, -15 - 800 * 15);
    EXPECT_EQ(crowd[50].rect.top, -15 - 800 * 15);
    EXPECT_EQ(crowd[899].rect.top, -27);
}

TEST_F(MapLayout, FragmentSizesOrderedBySize)
{
    // Cuts at 100 and 400 of 1000: fragments 100, 300 and 600.
    auto item = ItemOf(Sequence(1000, {{99, "GAATTC"}, {399, "GAATTC"}}), EnzymeSet{{"EcoRI"}, true});
    CRestSiteList sites(item.Get(), kAllCutterClasses, manager);
    sites.Recompute();
    std::vector<MapLabel> labels;
    bool tooLarge = false;
    (void)MakeMapLabels(sites, manager, 0, labels, Rect{0, 10, 5, 864}, {false, true, true, 1000}, measure,
                        PlainPositionText, tooLarge);
    EXPECT_EQ(PositionListText(labels, true, PlainPositionText), "100 + 300 + 600");
    for (const MapLabel& label : labels)
        EXPECT_TRUE(label.flags & kLabelNotClickable);

    // A cut at 0 adds no zero-length fragment.
    auto atStart = ItemOf("AATTC" + Sequence(995, {{399, "GAATTC"}}), EnzymeSet{{"EcoRI"}, true});
    atStart->GetData()->SetCircularLength(1000);
    CRestSiteList circular(atStart.Get(), kAllCutterClasses, manager);
    circular.Recompute();
    ASSERT_EQ(circular.Entries().size(), 1u);
    (void)MakeMapLabels(circular, manager, 0, labels, Rect{0, 10, 5, 864}, {false, true, true, 1000}, measure,
                        PlainPositionText, tooLarge);
    const std::string text = PositionListText(labels, true, PlainPositionText);
    EXPECT_EQ(text.find("0 +"), std::string::npos) << text;

    // Position mode lists the positions without separators.
    (void)MakeMapLabels(sites, manager, 0, labels, Rect{0, 10, 5, 864}, {false, false, false, 1000}, measure,
                        PlainPositionText, tooLarge);
    EXPECT_EQ(PositionListText(labels, false, PlainPositionText), "100, 400");
}

TEST_F(MapLayout, SummaryLines)
{
    struct Case {
        std::int32_t mask;
        const char* firstLine;
    };
    const Case cases[] = {
        {15, "Mapping all cutsites."},
        {13, "Mapping unique, three, and four or more cutters."},
        {3, "Mapping unique, and two cutters."},
        {2, "Mapping two cutters."},
    };
    auto item = ItemOf(Sequence(1000, {{99, "GAATTC"}, {399, "GAATTC"}, {600, "AAGCTT"}}),
                       EnzymeSet{{"EcoRI", "HindIII", "PstI", "SalI", "BamHI"}, true});
    for (const Case& c : cases) {
        CRestSiteList sites(item.Get(), c.mask, manager);
        sites.Recompute();
        const std::string text = SummaryText(sites, manager, false, 0);
        EXPECT_EQ(text.substr(0, text.find('\r')), c.firstLine) << c.mask;
    }
    CRestSiteList unique(item.Get(), kUniqueCutters, manager);
    unique.Recompute();
    const std::string text = SummaryText(unique, manager, true, 0);
    EXPECT_NE(text.find("\rFragment sizes displayed in base pairs.\r"), std::string::npos) << text;
    EXPECT_NE(text.find("Cutters that are not mapped: EcoRI\r"), std::string::npos) << text;
    EXPECT_NE(text.find("Cutters : HindIII\r"), std::string::npos) << text;
    EXPECT_NE(text.find("Non-Cutters : PstI, SalI & BamHI\r"), std::string::npos) << text;

    auto two = ItemOf(Sequence(1000, {}), EnzymeSet{{"PstI", "SalI"}, true});
    CRestSiteList none(two.Get(), kAllCutterClasses, manager);
    none.Recompute();
    EXPECT_NE(SummaryText(none, manager, false, 1).find("Non-Cutters : PstI & SalI\r"), std::string::npos);
}

TEST_F(MapLayout, NameLabelHoldsTheLongestNameAndCount)
{
    MapLabel label;
    ASSERT_TRUE(MakeNameLabel("ECORI", 3, manager, 40, measure, label));
    EXPECT_EQ(label.text, "EcoRI (3)");
    EXPECT_EQ(label.kind, kNameLabel);
    EXPECT_EQ(label.rect.top, 28);
    EXPECT_EQ(label.rect.right, 5 + 6 * 9);
    EXPECT_FALSE(MakeNameLabel("NOSUCH", 1, manager, 40, measure, label));
    // Eleven characters and five digits fit the 23 characters of a label.
    ASSERT_TRUE(MakeNameLabel("BSP1286I", 12345, manager, 40, measure, label));
    EXPECT_LE(label.text.size(), 23u);
}

namespace {

// Cut labels standing at their cuts (x), `width` pixels of text each, in position order, over
// the bar as MakeMapLabels places them: 2 pixels right of the cut, a line of 12 above the bar.
struct LeaderCase {
    const char* name;
    std::vector<std::pair<std::int16_t, std::int16_t>> cuts; // x, width
};

std::vector<MapLabel> LabelsAtCuts(const LeaderCase& c, const Rect& bar)
{
    std::vector<MapLabel> labels;
    for (const auto& [x, width] : c.cuts) {
        MapLabel label;
        label.text = "cut";
        label.rect = {std::int16_t(bar.top - 27), std::int16_t(x + 2), std::int16_t(bar.top - 15), std::int16_t(x + 2 + width)};
        label.anchor = {std::int16_t(bar.bottom - 1), x};
        labels.push_back(label);
    }
    return labels;
}

// A few hundred cuts spread as a plasmid's are over a page: mostly apart, some close together.
LeaderCase CrowdedMapCase()
{
    LeaderCase c{"aCrowdedMapAtThePagesWidth", {}};
    std::uint32_t seed = 12345;
    std::int16_t x = 12;
    for (int k = 0; k < 300 && x < 520; ++k) {
        seed = seed * 1103515245u + 12345u;
        x = std::int16_t(x + (seed >> 16) % 9);
        c.cuts.emplace_back(x, std::int16_t(40 + (seed >> 8) % 50));
    }
    return c;
}

class LeaderLines : public testing::TestWithParam<LeaderCase> {};

} // namespace

// However the labels stack, no leader line (from the bar straight up to its label) runs through
// another label, and no two labels of a row overlap.
TEST_P(LeaderLines, NoLeaderRunsThroughALabel)
{
    const Rect bar{0, 10, 5, 530};
    std::vector<MapLabel> labels = LabelsAtCuts(GetParam(), bar);
    Rect bounds{};
    (void)StackMapLabels(labels, bar, bounds);
    for (std::size_t p = 0; p < labels.size(); ++p)
        for (std::size_t q = 0; q < labels.size(); ++q) {
            if (p == q)
                continue;
            const MapLabel& leader = labels[p];
            const Rect& label = labels[q].rect;
            // The line runs from the bar up to the middle of its own label.
            const std::int16_t lineTop = std::int16_t((leader.rect.top + leader.rect.bottom) / 2);
            const bool across = leader.anchor.h >= label.left && leader.anchor.h < label.right;
            const bool between = label.bottom > lineTop && label.top < leader.anchor.v;
            EXPECT_FALSE(across && between) << "the leader of label " << p << " (x " << leader.anchor.h << ") runs through label "
                                            << q << " (" << label.left << " to " << label.right << ", top " << label.top << ")";
            const bool overlap = label.left < leader.rect.right && leader.rect.left < label.right &&
                                 label.top < leader.rect.bottom && leader.rect.top < label.bottom;
            EXPECT_FALSE(overlap) << "labels " << p << " and " << q << " overlap";
        }
}

INSTANTIATE_TEST_SUITE_P(Table, LeaderLines,
                         testing::Values(
                             // A long label left of a cut whose label stands one row up, and a far
                             // cut keeping the lowest row free: the long label took that row, under
                             // the other's leader.
                             LeaderCase{"aWideLabelUnderAStackedLeader", {{200, 150}, {300, 250}, {500, 40}}},
                             LeaderCase{"twoEnzymesCuttingAtOnePlace", {{100, 60}, {100, 80}, {130, 60}}},
                             LeaderCase{"labelsApartInOneRow", {{20, 60}, {120, 60}, {220, 60}}},
                             CrowdedMapCase()),
                         [](const testing::TestParamInfo<LeaderCase>& info) { return std::string(info.param.name); });
