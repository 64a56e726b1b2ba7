// Region arithmetic against a pixel model: every operation's result must cover exactly the
// pixels that the operation on sets of pixels gives, and equal shapes must compare equal.
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Only points with v and h from -2 to 41 are sampled, so a shape reaching further is cut off
// without notice. The two spare rows and columns around 0..39 let a result that spills over an
// edge show up as a difference.
Pixels pixelsOf(RgnHandle rgn)
{
    Pixels out;
    for (int v = -2; v < 42; ++v)
        for (int h = -2; h < 42; ++h)
            if (PtInRgn(Point{SInt16(v), SInt16(h)}, rgn))
                out.insert({v, h});
    return out;
}

// The caller owns the returned region and must dispose of it. The region grows in place, since
// UnionRgn gets rgn both as a source and as the destination. An empty list gives the empty region
// NewRgn made.
RgnHandle regionOfRects(const std::vector<Rect>& rects)
{
    RgnHandle rgn = NewRgn();
    RgnHandle piece = NewRgn();
    for (const Rect& r : rects) {
        RectRgn(piece, &r);
        UnionRgn(rgn, piece, rgn);
    }
    DisposeRgn(piece);
    return rgn;
}

struct RegionCase {
    const char* name;
    std::vector<Rect> a, b;
};

class RegionAlgebra : public testing::TestWithParam<RegionCase> {};

// The operands are turned into pixel sets once, through PtInRgn, and the expected result is worked
// out on those sets. The region out is reused for the four operations, so each must replace what
// the last one left there.
TEST_P(RegionAlgebra, MatchesPixelSets)
{
    const RegionCase& c = GetParam();
    RgnHandle a = regionOfRects(c.a), b = regionOfRects(c.b), out = NewRgn();
    Pixels pa = pixelsOf(a), pb = pixelsOf(b);
    struct Op {
        const char* name;
        void (*call)(RgnHandle, RgnHandle, RgnHandle);
        std::function<bool(bool, bool)> keep;
    };
    // Each entry pairs a region call with its rule for one pixel. In the "overlapping" case pixel
    // (7, 7) lies in both squares, so union and sect keep it while diff and xor drop it.
    const Op ops[] = {
        {"union", UnionRgn, [](bool x, bool y) { return x || y; }},
        {"sect", SectRgn, [](bool x, bool y) { return x && y; }},
        {"diff", DiffRgn, [](bool x, bool y) { return x && !y; }},
        {"xor", XorRgn, [](bool x, bool y) { return x != y; }},
    };
    for (const Op& op : ops) {
        op.call(a, b, out);
        Pixels expected;
        for (int v = -2; v < 42; ++v)
            for (int h = -2; h < 42; ++h)
                if (op.keep(pa.count({v, h}) > 0, pb.count({v, h}) > 0))
                    expected.insert({v, h});
        EXPECT_EQ(pixelsOf(out), expected) << op.name;
        Rect bounds;
        GetRegionBounds(out, &bounds);
        EXPECT_EQ(bool(EmptyRgn(out)), expected.empty()) << op.name;
        // Pairs sort by v first, so the first pixel of the set lies in the topmost row and gives
        // the expected top. An empty set has no first element to read, hence the condition.
        if (!expected.empty()) {
            EXPECT_EQ(bounds.top, expected.begin()->first) << op.name;
            EXPECT_EQ(SInt16((**out).rgnBBox.top), bounds.top) << "the record's bounding box is kept";
        }
    }
    DisposeRgn(a);
    DisposeRgn(b);
    DisposeRgn(out);
}

// Rectangles are top, left, bottom, right, with bottom and right exclusive. In "touching" the
// squares cover columns 0..9 and 10..19, so they share an edge but no pixel: sect must be empty
// and xor must equal union.
INSTANTIATE_TEST_SUITE_P(Shapes, RegionAlgebra, testing::Values(
    RegionCase{"overlapping", {{0, 0, 10, 10}}, {{5, 5, 15, 15}}},
    RegionCase{"disjoint", {{0, 0, 5, 5}}, {{10, 10, 20, 20}}},
    RegionCase{"containing", {{0, 0, 30, 30}}, {{10, 10, 20, 20}}},
    RegionCase{"touching", {{0, 0, 10, 10}}, {{0, 10, 10, 20}}},
    RegionCase{"lShape", {{0, 0, 10, 30}, {10, 0, 30, 10}}, {{5, 5, 25, 25}}},
    RegionCase{"empty", {}, {{3, 3, 6, 6}}},
    RegionCase{"combs", {{0, 0, 40, 4}, {0, 8, 40, 12}, {0, 16, 40, 20}}, {{10, 0, 14, 40}, {20, 2, 24, 38}}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// InsetRgn against the pixel model: a pixel stays after an inset by (dh, dv) when every pixel of
// the box around it lies in the region, and one is added by a negative inset when any does, one
// direction after the other. Growing must not make a plus of a rectangle, mixed signs must not
// grow both ways, and gaps narrower than the inset must not be jumped, leaving slivers.
struct InsetCase {
    const char* name;
    std::vector<Rect> shape;
    SInt16 dh, dv;
};

class RegionInset : public testing::TestWithParam<InsetCase> {};

// One axis at a time, each pixel looks at the 2 * reach + 1 pixels centred on it. With amount 2 a
// run of columns 5..34 keeps 7..32, because column 6 would need column 4. With amount -3 a run
// 10..19 grows to 7..22. Amount 0 looks at the pixel alone and copies the set. Pixels missing from
// the set count as outside, those beyond the sampled square included.
Pixels insetPixels(const Pixels& in, int amount, bool horizontal)
{
    Pixels out;
    int reach = std::abs(amount);
    for (int v = -2; v < 42; ++v)
        for (int h = -2; h < 42; ++h) {
            bool all = true, any = false;
            for (int d = -reach; d <= reach; ++d) {
                bool inside = in.count(horizontal ? std::pair{v, h + d} : std::pair{v + d, h}) > 0;
                all = all && inside;
                any = any || inside;
            }
            if (amount >= 0 ? all : any)
                out.insert({v, h});
        }
    return out;
}

// The expected pixels must be worked out first, because InsetRgn changes the region in place. The
// horizontal pass feeds the vertical one, so with equal signs a pixel is judged by the whole box
// around it.
TEST_P(RegionInset, MatchesThePixelModel)
{
    const InsetCase& c = GetParam();
    RgnHandle rgn = regionOfRects(c.shape);
    Pixels expected = insetPixels(insetPixels(pixelsOf(rgn), c.dh, true), c.dv, false);
    InsetRgn(rgn, c.dh, c.dv);
    EXPECT_EQ(pixelsOf(rgn), expected);
    EXPECT_EQ(QDError(), noErr);
    DisposeRgn(rgn);
}

// In "touchingRectanglesShrinkAsOne" the two pieces cover columns 5..24 together, so an inset of 4
// leaves 9..20; insetting each piece alone would leave 9..10 and 19..20. In "combGrowsIntoOne" the
// teeth 0..3 and 8..11 grow to -2..5 and 6..13 and meet. There -2 is the first sampled column, so
// a shape growing further left would escape the model.
INSTANTIATE_TEST_SUITE_P(Shapes, RegionInset, testing::Values(
    InsetCase{"rectangleShrinks", {{5, 5, 25, 35}}, 2, 3},
    InsetCase{"rectangleGrowsAsARectangle", {{10, 10, 20, 20}}, -3, -2},
    InsetCase{"mixedSignsShrinkOneWayGrowTheOther", {{10, 10, 20, 20}}, 2, -3},
    InsetCase{"gapNarrowerThanTheInsetLeavesNoSliver", {{10, 5, 20, 15}, {10, 17, 20, 30}}, 2, 0},
    InsetCase{"touchingRectanglesShrinkAsOne", {{10, 5, 20, 15}, {10, 15, 20, 25}}, 4, 1},
    InsetCase{"lShapeShrinks", {{0, 0, 10, 30}, {10, 0, 30, 10}}, 2, 2},
    InsetCase{"combGrowsIntoOne", {{5, 0, 35, 4}, {5, 8, 35, 12}}, -2, 0},
    InsetCase{"shrinksToNothing", {{10, 10, 14, 30}}, 1, 3}),
    [](const testing::TestParamInfo<InsetCase>& info) { return std::string(info.param.name); });

// A result too big for the record's 16-bit size fails as an allocation does and leaves the
// destination as it was, rather than empty it with nothing but QDError to tell.
TEST(Regions, AResultTooBigForTheRecordFailsAndKeepsTheDestination)
{
    // A checkerboard of 1-pixel squares: 100 rows of 50 is 5,000 rectangles, 40,000 bytes; twice
    // as many rows pass the record's 65,535 bytes.
    // One row of squares, then the rows, each moved down from a copy: few unions, so it stays fast.
    RgnHandle row = NewRgn(), piece = NewRgn(), board = NewRgn();
    for (int h = 0; h < 100; h += 2) {
        Rect r{0, SInt16(h), 1, SInt16(h + 1)};
        RectRgn(piece, &r);
        UnionRgn(row, piece, row);
    }
    // Odd rows move one pixel to the right, so no square has another directly below it. Without
    // that shift the squares would stack into 50 plain columns, a shape of 50 rectangles that
    // comes nowhere near the size limit.
    for (int v = 0; v < 100; ++v) {
        CopyRgn(row, piece);
        OffsetRgn(piece, SInt16(v % 2), SInt16(v));
        UnionRgn(board, piece, board);
    }
    DisposeRgn(row);
    // One board of 40,000 bytes has to succeed. Otherwise the error expected further down could
    // stem from building the board and not from the union under test.
    ASSERT_EQ(QDError(), noErr);
    // The copy covers rows 100 to 199. Its first row is unshifted and follows the shifted row 99,
    // so the checkerboard runs on without rows that could merge: 10,000 rectangles of 8 bytes are
    // 80,000 bytes.
    RgnHandle moved = NewRgn();
    CopyRgn(board, moved);
    OffsetRgn(moved, 0, 100);
    RgnHandle destination = NewRgn();
    // This small square differs from both operands, which reach about 100 pixels across. Finding
    // right and bottom still at 5 therefore shows that nothing of the union was written here.
    Rect kept{0, 0, 5, 5};
    RectRgn(destination, &kept);
    UnionRgn(board, moved, destination);
    EXPECT_EQ(QDError(), memFullErr);
    EXPECT_FALSE(EmptyRgn(destination)) << "the destination is not silently emptied";
    Rect bounds;
    GetRegionBounds(destination, &bounds);
    EXPECT_EQ(bounds.right, 5);
    EXPECT_EQ(bounds.bottom, 5);
    DisposeRgn(board);
    DisposeRgn(moved);
    DisposeRgn(piece);
    DisposeRgn(destination);
}

TEST(Regions, RandomUnionsAgreeWithPixelModelAndCompareEqual)
{
    // The fixed seed makes the rounds repeat from run to run, so a failing round can be
    // reproduced.
    std::mt19937 random(19);
    std::uniform_int_distribution<int> coordinate(0, 30);  // keeps shapes inside the sampled square
    for (int round = 0; round < 40; ++round) {
        std::vector<Rect> rects;
        for (int i = 0; i < 4; ++i) {
            int t = coordinate(random), l = coordinate(random);
            // The sides come out as 1 to 10 pixels, so no rectangle is empty. The largest bottom
            // or right is 30 + 1 + 9 = 40, which makes 39 the last pixel, still within what
            // pixelsOf samples.
            rects.push_back(Rect{SInt16(t), SInt16(l), SInt16(t + 1 + coordinate(random) % 10), SInt16(l + 1 + coordinate(random) % 10)});
        }
        RgnHandle forward = regionOfRects(rects);
        std::vector<Rect> reversed(rects.rbegin(), rects.rend());
        RgnHandle backward = regionOfRects(reversed);
        // These pixels come straight from the coordinates, without PtInRgn, so the check covers
        // both the union and the point test that the other comparisons rely on.
        Pixels expected;
        for (const Rect& r : rects)
            for (int v = r.top; v < r.bottom; ++v)
                for (int h = r.left; h < r.right; ++h)
                    expected.insert({v, h});
        EXPECT_EQ(pixelsOf(forward), expected);
        EXPECT_TRUE(EqualRgn(forward, backward)) << "one shape, one representation";
        DisposeRgn(forward);
        DisposeRgn(backward);
    }
}

TEST(Regions, RectangularRecordsAndOffsets)
{
    RgnHandle rgn = NewRgn();
    // Ten bytes are the 2-byte size field and the 8-byte bounding box. An empty region and a plain
    // rectangle both need no more than that.
    EXPECT_EQ(UInt16((**rgn).rgnSize), 10u);
    EXPECT_TRUE(EmptyRgn(rgn));
    SetRectRgn(rgn, 10, 20, 30, 40);  // left, top, right, bottom
    EXPECT_EQ(UInt16((**rgn).rgnSize), 10u) << "a rectangle needs only the header";
    EXPECT_EQ(SInt16((**rgn).rgnBBox.left), 10);
    EXPECT_EQ(SInt16((**rgn).rgnBBox.top), 20);
    OffsetRgn(rgn, -5, 7);
    // A Point is v first, then h, while OffsetRgn takes the horizontal distance first. The corner
    // at top 20, left 10 moves to 27 and 5, so (27, 5) is the first pixel inside and (26, 5) lies
    // just above it.
    EXPECT_TRUE(PtInRgn(Point{27, 5}, rgn));
    EXPECT_FALSE(PtInRgn(Point{26, 5}, rgn));
    SetRectRgn(rgn, 10, 10, 5, 20);  // right before left: empty
    EXPECT_TRUE(EmptyRgn(rgn));
    Rect r{0, 0, 10, 10};
    RectRgn(rgn, &r);
    InsetRgn(rgn, 2, 3);
    Rect bounds;
    GetRegionBounds(rgn, &bounds);
    EXPECT_EQ(bounds.top, 3);
    EXPECT_EQ(bounds.left, 2);
    EXPECT_EQ(bounds.bottom, 7);
    EXPECT_EQ(bounds.right, 8);
    // After the inset the region covers rows 3..6 and columns 2..7. A probe starting at (8, 8)
    // misses it, while one starting at (6, 6) shares pixels (6, 6) and (6, 7).
    Rect probe{8, 8, 12, 12};
    EXPECT_FALSE(RectInRgn(&probe, rgn));
    probe = Rect{6, 6, 12, 12};
    EXPECT_TRUE(RectInRgn(&probe, rgn));
    DisposeRgn(rgn);
}

TEST(Regions, RecordSurvivesTheMemoryManagerMovingIt)
{
    RgnHandle rgn = regionOfRects({{0, 0, 10, 10}, {20, 20, 30, 30}});
    Handle other = NewHandle(1 << 16);  // encourage the block to move when it grows
    RgnHandle piece = NewRgn();
    Rect r{40, 0, 41, 41};
    RectRgn(piece, &r);
    // The source is also the destination, and the added band needs a longer record than rgn has.
    // One point from the old part and one from the new strip show that neither was lost when the
    // record was resized.
    UnionRgn(rgn, piece, rgn);
    EXPECT_TRUE(PtInRgn(Point{25, 25}, rgn));
    EXPECT_TRUE(PtInRgn(Point{40, 40}, rgn));
    DisposeHandle(other);
    DisposeRgn(piece);
    DisposeRgn(rgn);
}

}  // namespace

namespace {

// A 16 x 8 one-bit image from rows of '#' (set) and '.' (clear).
std::vector<unsigned char> image(const std::vector<const char*>& rows)
{
    std::vector<unsigned char> bits(rows.size() * 2, 0);
    // The leftmost pixel is the high bit of a row's first byte. A '#' at h = 10 goes to byte 1
    // with mask 0x80 >> 2, or 0x20. A row has two bytes, so a string of more than 16 characters
    // would run into the next row.
    for (std::size_t v = 0; v < rows.size(); ++v)
        for (int h = 0; rows[v][h]; ++h)
            if (rows[v][h] == '#')
                bits[v * 2 + std::size_t(h / 8)] |= static_cast<unsigned char>(0x80 >> (h % 8));
    return bits;
}

// The reverse of image(): two bytes make one row of 16 characters, so the picture strings in the
// tests must be written out to their full width.
std::vector<std::string> rowsOf(const std::vector<unsigned char>& bits)
{
    std::vector<std::string> out;
    for (std::size_t v = 0; v < bits.size() / 2; ++v) {
        std::string row;
        for (int h = 0; h < 16; ++h)
            row += (bits[v * 2 + std::size_t(h / 8)] & (0x80 >> (h % 8))) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

TEST(OneBitImages, MasksAndRegions)
{
    // The fill from outside passes between pixels that share a side, not across corners. In the
    // diamond case the middle pixel touches the outside only diagonally, so it is masked. In the
    // open outline the gap at the right lets the outside in, and the mask equals the picture.
    struct Case {
        const char* name;
        std::vector<const char*> picture;
        std::vector<std::string> mask;
    } const cases[] = {
        {"an outline masks its inside",
         {"................", ".######.........", ".#....#.........", ".######.........", "................"},
         {"................", ".######.........", ".######.........", ".######.........", "................"}},
        {"an open outline leaks to the edge",
         {"................", ".######.........", ".#..............", ".######.........", "................"},
         {"................", ".######.........", ".#..............", ".######.........", "................"}},
        {"four set neighbours close a pixel in",
         {"...#............", "..#.#...........", "...#............"},
         {"...#............", "..###...........", "...#............"}},
        {"an empty image has an empty mask", {"................"}, {"................"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask starts as 0xAA and not as zeros, so bytes that CalcMask fails to write show up
        // as stray pixels. With a zeroed buffer the empty image would pass even if nothing were
        // written.
        std::vector<unsigned char> bits = image(c.picture), mask(bits.size(), 0xAA);
        // Both images have 2 bytes a row, and the last argument is the width in 16-bit words.
        CalcMask(bits.data(), mask.data(), 2, 2, SInt16(c.picture.size()), 1);
        EXPECT_EQ(rowsOf(mask), c.mask);

        // The region of the image holds exactly its set pixels, placed at its bounds.
        BitMap map{reinterpret_cast<Ptr>(bits.data()), 2, Rect{10, 20, SInt16(10 + c.picture.size()), 36}};
        RgnHandle rgn = NewRgn();
        ASSERT_EQ(BitMapToRegion(rgn, &map), noErr);
        for (std::size_t v = 0; v < c.picture.size(); ++v)
            for (int h = 0; h < 16; ++h)
                EXPECT_EQ(bool(PtInRgn(Point{SInt16(10 + v), SInt16(20 + h)}, rgn)), c.picture[v][h] == '#') << v << "," << h;
        DisposeRgn(rgn);
    }
    EXPECT_EQ(BitMapToRegion(nullptr, nullptr), paramErr);
}

TEST(OneBitImages, PixelsOfAnOffscreenWorld)
{
    GWorldPtr world = nullptr;
    Rect bounds{0, 0, 10, 20};
    ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), noErr);
    // The current port is kept so it can be put back before the world is disposed of; otherwise
    // the current port would be one that no longer exists.
    GrafPtr saved;
    GetPort(&saved);
    SetGWorld(world, nullptr);
    Rect dot{2, 3, 4, 5};
    PaintRect(&dot);
    struct Probe {
        const char* name;
        SInt16 h, v;
        bool dark;
    } const probes[] = {
        {"inside the painted square", 3, 2, true},
        {"just right of it", 5, 2, false},
        {"outside the world", 30, 2, false},
    };
    // The square covers columns 3 and 4 and rows 2 and 3, since right and bottom are exclusive, so
    // h = 5 is the first column beyond it.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(bool(GetPixel(p.h, p.v)), p.dark);
    }
    // The top left pixel is now called (100, 100), so the painted pixel at h 3, v 2 is asked for
    // as 103, 102.
    SetOrigin(100, 100);
    EXPECT_TRUE(GetPixel(103, 102)) << "local coordinates follow the origin";
    SetPort(saved);
    EXPECT_FALSE(GetPixel(3, 2)) << "a port without pixels answers false";
    DisposeGWorld(world);
}

}  // namespace

TEST(QuickDrawRandom, FollowsTheSeedAndStaysInRange)
{
    Platform::ResetPlatformForTests();
    SetQDGlobalsRandomSeed(1);
    // The first steps of the minimal standard generator from seed 1.
    EXPECT_EQ(Random(), SInt16(16807 & 0xFFFF));
    EXPECT_EQ(GetQDGlobalsRandomSeed(), 16807);
    std::vector<SInt16> first;
    // Setting the same seed before each run of 1000 draws is what makes the two sequences
    // comparable.
    SetQDGlobalsRandomSeed(12345);
    for (int i = 0; i < 1000; ++i)
        first.push_back(Random());
    SetQDGlobalsRandomSeed(12345);
    std::set<SInt16> distinct;
    for (int i = 0; i < 1000; ++i) {
        SInt16 value = Random();
        EXPECT_EQ(value, first[std::size_t(i)]) << "the same seed gives the same numbers";
        EXPECT_NE(value, -32768);
        distinct.insert(value);
    }
    // Among 65,535 possible values, 1000 even draws would repeat fewer than ten times on average,
    // so 900 leaves ample room while still catching a short cycle.
    EXPECT_GT(distinct.size(), 900u);
    // Multiplying a seed of zero gives zero again, so the generator has to treat this seed
    // specially.
    SetQDGlobalsRandomSeed(0);
    EXPECT_NE(Random(), 0) << "a zero seed does not stick at zero";
}
