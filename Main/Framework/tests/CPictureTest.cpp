// Images: picture panes at natural size (scrolling) and stretched to their frame (following
// resizes), pictures owned or borrowed from resources, icon panes drawn as silhouettes and
// clicked through queued mouse events, and bitmaps drawn into and copied from.
#include "Main/Framework/CPicture.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include "Platform/UI/tests/ColorIconBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stands in for the chain of command in the icon tests. It keeps each command it receives, in
// order of arrival, and passes nothing on, so an empty vector after a click means the pane sent
// nothing.
class Supervisor : public CBureaucrat {
public:
    void HandleCommand(long command) override { commands.push_back(command); }
    std::vector<long> commands;
};

// Gives each test an open screen and window plus a resource file of its own in a fresh temporary
// folder. The tests draw through the panes and then read the operations that the screen recorded,
// so they check what was drawn and where rather than actual pixels.
class Images : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override
    {
        openScreen();
        std::strcpy(folder, "/tmp/rw-images-XXXXXX");
        // mkdtemp replaces the six X characters in place, so the name must sit in a writable array
        // and not in a string literal.
        ASSERT_NE(mkdtemp(folder), nullptr);
        FSSpec spec;
        FSSpecFromPOSIXPath(std::string(folder) + "/Images", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        // Opening the file makes it the current resource file, which is where the AddResource
        // calls in the tests put their resources.
        resources = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(resources, 0);
    }
    void TearDown() override
    {
        // The file is closed before its folder is deleted. Closing it also releases the resource
        // handles that belong to it, so none of them may be used afterwards.
        CloseResFile(resources);
        std::filesystem::remove_all(folder);
        closeScreen();
    }

    // A 60 x 40 picture holding one painted 20 x 10 rectangle at (10, 10).
    PicHandle makePicture()
    {
        // Picture recording captures what is drawn in the current port, so the window's port must
        // be set before OpenPicture.
        root->Prepare();
        // Rect lists top, left, bottom, right: {0, 0, 40, 60} is 60 wide and 40 high, and the box
        // below runs from h 10 to 30 and from v 10 to 20.
        Rect frame{0, 0, 40, 60};
        PicHandle picture = OpenPicture(&frame);
        Rect box{10, 10, 20, 30};
        PaintRect(&box);
        ClosePicture();
        return picture;
    }
    // The painted rectangle as the last drawing put it on the screen (global coordinates).
    Rect paintedBox()
    {
        // Later matches overwrite earlier ones, so the last PaintRect wins. If nothing was painted
        // the result is an empty rectangle at the origin.
        Rect found{0, 0, 0, 0};
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::PaintRect)
                found = op.global;
        return found;
    }
    // Draws the window's panes once, with a fresh record of operations, so that counts and
    // positions read afterwards belong to this pass alone. The subview list counts from 1, and the
    // unchecked cast requires each direct subview of the root to be a CPane.
    void drawAll()
    {
        screen.clear();
        Rect all{0, 0, 300, 400};
        root->Prepare();
        for (long i = 1; i <= root->GetSubviews()->GetCount(); ++i)
            static_cast<CPane*>(root->GetSubviews()->GetItem(i))->DrawWithin(&all);
    }
    // Queues an event for a later click to find. The point comes in window coordinates and is
    // moved by 100 both ways, because queued events carry global positions and the window's
    // content starts at global (100, 100).
    static void post(short what, Point windowPoint)
    {
        EventRecord e{};
        e.what = what;
        // An osEvt names its kind in the top byte of the message, hence the shift by 24. Mouse-up
        // events need no message.
        e.message = what == osEvt ? mouseMovedMessage << 24 : 0;
        e.where = Point{SInt16(windowPoint.v + 100), SInt16(windowPoint.h + 100)};
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }

    char folder[64] = {};
    ResFileRefNum resources = 0;
};

TEST_F(Images, PicturesAtNaturalSizeOrStretched)
{
    auto* pane = new CPicture(root, nullptr, 120, 80, 10, 10, kSizeFixed, kSizeFixed);
    // Setting the picture also sets the pane's bounds to the picture's frame, 60 by 40, whatever
    // the size of the pane itself, which is 120 by 80.
    pane->SetPicture(makePicture());
    LongRect bounds;
    pane->GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom, 40);
    EXPECT_EQ(bounds.right, 60);

    drawAll();
    Rect natural = paintedBox();
    EXPECT_EQ(natural.right - natural.left, 20);
    EXPECT_EQ(natural.bottom - natural.top, 10);
    // LongPoint holds the vertical part first, so this scrolls 5 pixels horizontally and the
    // drawing moves 5 to the left.
    LongPoint along{0, 5};
    pane->ScrollTo(&along, false);
    drawAll();
    EXPECT_EQ(paintedBox().left, natural.left - 5) << "a natural-size picture scrolls";

    // Stretching divides the pane's size by the picture's: 120 / 60 and 80 / 40 both give 2, so
    // the 20 x 10 box is drawn 40 x 20. The earlier scroll must not disturb this size.
    pane->SetScaleToFrame(true);
    drawAll();
    Rect stretched = paintedBox();
    EXPECT_EQ(stretched.right - stretched.left, 40) << "60 wide into 120";
    EXPECT_EQ(stretched.bottom - stretched.top, 20) << "40 high into 80";
    // The rectangle holds changes to the edges, not a new frame: bottom grows by 40 and right by
    // 60. The pane goes from 120 x 80 to 180 x 120, the factor becomes 3 and the box 60 x 30.
    Rect grow{0, 0, 40, 60};
    pane->ResizeByDelta(&grow, false);
    drawAll();
    Rect regrown = paintedBox();
    EXPECT_EQ(regrown.right - regrown.left, 60) << "60 wide into 180";
    EXPECT_EQ(regrown.bottom - regrown.top, 30) << "40 high into 120";

    pane->SetScaleToFrame(false);
    pane->GetBounds(&bounds);
    EXPECT_EQ(bounds.right, 60) << "back to the picture's own size";

    // A null picture is allowed: it empties the bounds, and drawing then erases the aperture once
    // instead of playing a picture.
    pane->SetPicture(nullptr);
    pane->GetBounds(&bounds);
    EXPECT_TRUE(EmptyLongRect(&bounds));
    drawAll();
    EXPECT_EQ(screen.count(Platform::DrawKind::EraseRect), 1u) << "no picture: the aperture is erased";
}

TEST_F(Images, PicturesFromResources)
{
    PicHandle stored = makePicture();
    // A picture of the test's own resource file, not of the application's.
    constexpr SInt16 kStoredPicture = 600;
    // From here on the handle is a resource that belongs to the open file, so it must no longer be
    // disposed of as an ordinary handle.
    AddResource(reinterpret_cast<Handle>(stored), FOUR_CHAR_CODE("PICT"), kStoredPicture, nullptr);
    ASSERT_EQ(ResError(), noErr);

    auto* pane = new CPicture(root, nullptr, 120, 80, 0, 0, kSizeFixed, kSizeFixed);
    // Asking for a missing id throws, and the same pane must still accept a valid id on the next
    // line.
    EXPECT_THROW(pane->SetPictureFromResource(kStoredPicture + 1), CException);
    pane->SetPictureFromResource(kStoredPicture);
    // The pane shows the resource's own handle, not a copy. This is what makes the ownership
    // checks after the delete meaningful.
    EXPECT_EQ(pane->GetPicture(), stored);
    drawAll();
    EXPECT_EQ(paintedBox().right - paintedBox().left, 20);
    delete pane;
    EXPECT_EQ(GetResource(FOUR_CHAR_CODE("PICT"), kStoredPicture), reinterpret_cast<Handle>(stored)) << "a resource is not disposed by the pane";
    // Bit 0x40 of the handle state is the purgeable flag: the Memory Manager may drop the data
    // when it needs room, and the Resource Manager can load it again.
    EXPECT_TRUE(HGetState(reinterpret_cast<Handle>(stored)) & 0x40) << "only marked purgeable";
}

TEST_F(Images, IconPanesDrawAndClick)
{
    // A square outline from (4, 4) to (27, 27) with a dot in the middle.
    Handle icon = NewHandleClear(128);
    auto* bits = reinterpret_cast<unsigned char*>(*icon);
    // An icon is 32 rows of 4 bytes, one bit per pixel, with the leftmost pixel in the highest
    // bit. Pixel (4, 4) is therefore byte 4 * 4 + 0 = 16, bit 0x80 >> 4 = 0x08.
    for (int v = 4; v <= 27; ++v)
        for (int h = 4; h <= 27; ++h)
            if (v == 4 || v == 27 || h == 4 || h == 27 || (v == 15 && h == 15))
                bits[v * 4 + h / 8] |= static_cast<unsigned char>(0x80 >> (h % 8));
    AddResource(icon, FOUR_CHAR_CODE("ICON"), 700, nullptr);
    ASSERT_EQ(ResError(), noErr);

    Supervisor supervisor;
    EXPECT_THROW(CIconPane(root, &supervisor, 0, 0, kSizeFixed, kSizeFixed, 701, false), CException);
    // Colour is requested, but the test's file holds only an 'ICON' with this id, so the pane
    // draws in black and white. Its left edge is at 50 and its top at 60 in the window.
    auto* pane = new CIconPane(root, &supervisor, 50, 60, kSizeFixed, kSizeFixed, 700, true);
    pane->SetClickCommand(777);

    // Drawing takes two steps: the mask is filled, white for normal and black for highlighted, and
    // then the image's set pixels are inverted. The outline thus comes out black on white or white
    // on black, and the order of the two operations matters.
    struct Case {
        const char* name;
        bool highlighted;
        Platform::DrawKind silhouette;
    } const cases[] = {
        {"normal: a white silhouette", false, Platform::DrawKind::EraseRgn},
        {"highlighted: a black silhouette", true, Platform::DrawKind::PaintRgn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clear();
        pane->DrawIcon(c.highlighted);
        ASSERT_EQ(screen.ops.size(), 2u);
        const auto& mask = screen.ops[0];
        EXPECT_EQ(mask.kind, c.silhouette);
        // Both points are global: the window's 100, the pane's offset, then a place in the icon.
        // (10, 10) lies within the outline but on no set pixel, and (2, 2) lies outside the
        // outline that starts at 4.
        Point inside{SInt16(100 + 60 + 10), SInt16(100 + 50 + 10)}, outside{SInt16(100 + 60 + 2), SInt16(100 + 50 + 2)};
        auto covers = [](const std::vector<Rect>& rects, Point p) {
            for (const Rect& r : rects)
                if (PtInRect(p, &r))
                    return true;
            return false;
        };
        EXPECT_TRUE(covers(mask.visible, inside)) << "the outline's inside is part of the mask";
        EXPECT_FALSE(covers(mask.visible, outside));
        EXPECT_EQ(screen.ops[1].kind, Platform::DrawKind::InvertRgn);
        // The point is in the mask yet clear in the image, so it tells a filled silhouette from
        // the outline alone.
        EXPECT_FALSE(covers(screen.ops[1].visible, inside)) << "only the image's own pixels invert";
    }

    // Points are vertical first and in window coordinates. With the pane's top at 60 and left at
    // 50, (70, 60) is 10 pixels into the icon both ways, and (200, 200) is well outside it.
    struct Click {
        const char* name;
        std::vector<Point> moves;
        Point release;
        std::vector<long> commands;
    } const clicks[] = {
        {"released inside sends the command", {}, Point{70, 60}, {777}},
        {"dragged out and released outside sends nothing", {Point{200, 200}}, Point{200, 200}, {}},
        {"dragged out and back in sends it", {Point{200, 200}, Point{75, 65}}, Point{75, 65}, {777}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        supervisor.commands.clear();
        // The whole gesture is queued before the click is dispatched, because DispatchClick tracks
        // the mouse to its release before it returns. The moves go first and the release last,
        // since the queue is read in that order.
        for (Point m : c.moves)
            post(osEvt, m);
        post(mouseUp, c.release);
        EventRecord e{};
        e.what = mouseDown;
        // The press is handed over directly in window coordinates, unlike the queued events, which
        // post() turns into global ones.
        e.where = Point{70, 60};
        root->DispatchClick(&e);
        EXPECT_EQ(supervisor.commands, c.commands);
    }
}

TEST_F(Images, IconPanesShowTheirColourIcon)
{
    // The 'ICON' is blank, so any colour seen below must come from the 'cicn' that shares its id.
    AddResource(NewHandleClear(128), FOUR_CHAR_CODE("ICON"), 710, nullptr);
    // 2 x 2: red above, blue below.
    std::vector<unsigned char> bytes = testicons::colorIconBytes(
        2, 2, {{0xFFFF, 0, 0}, {0, 0, 0xFFFF}}, [](int, int y) { return y; }, [](int, int) { return true; });
    Handle cicn = NewHandle(Size(bytes.size()));
    // The master pointer is used at once, with no call in between that could move the block.
    std::memcpy(*cicn, bytes.data(), bytes.size());
    AddResource(cicn, FOUR_CHAR_CODE("cicn"), 710, nullptr);
    ASSERT_EQ(ResError(), noErr);

    Supervisor supervisor;
    // The 'cicn' exists, but the last argument is false, so the pane must leave it alone.
    auto* plain = new CIconPane(root, &supervisor, 0, 0, kSizeFixed, kSizeFixed, 710, false);
    EXPECT_FALSE(plain->HasColorIcon()) << "colour not asked for";
    auto* pane = new CIconPane(root, &supervisor, 50, 60, kSizeFixed, kSizeFixed, 710, true);
    ASSERT_TRUE(pane->HasColorIcon());
    // The value is the expected strength of the lit colour component. Highlighting halves it:
    // 0xFFFF becomes 0x7FFF.
    struct Case {
        const char* name;
        bool highlighted;
        UInt16 full;
    } const cases[] = {{"normal", false, 0xFFFF}, {"highlighted is darker", true, 0x7FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clear();
        pane->DrawIcon(c.highlighted);
        // One operation per row of the 2 x 2 icon: equal neighbours are drawn together, red first
        // and blue second. The first one's top left and the second one's bottom right together
        // show that the icon spans the pane, 160 + 32 = 192 down and 150 + 32 = 182 across.
        ASSERT_EQ(screen.ops.size(), 2u);
        EXPECT_EQ(screen.ops[0].fore.red, c.full);
        EXPECT_EQ(screen.ops[1].fore.blue, c.full);
        // The icon fills the pane's 32 x 32 square, global (100 + 60, 100 + 50) on.
        EXPECT_EQ(screen.ops[0].global.top, 160);
        EXPECT_EQ(screen.ops[0].global.left, 150);
        EXPECT_EQ(screen.ops[1].global.bottom, 192);
        EXPECT_EQ(screen.ops[1].global.right, 182);
    }
    // The panes are deleted here, while the supervisor they were given, a local of this test,
    // still exists.
    delete plain;
    delete pane;
}

TEST_F(Images, BitmapsDrawOffscreenAndCopy)
{
    CBitMap bitmap(20, 10, true, 8);
    LongRect bounds;
    bitmap.GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom, 10);
    EXPECT_EQ(bounds.right, 20);

    // The window's port is made current first, so the test can tell that EndDrawing returns to it.
    // BeginDrawing redirects drawing to the bitmap's own world until the matching EndDrawing.
    root->Prepare();
    GrafPtr before = GetQDPort();
    bitmap.BeginDrawing();
    EXPECT_EQ(GetQDPort(), bitmap.GetGraphicsWorld());
    // Covers rows 2 and 3, columns 3 and 4, since bottom and right are not included.
    Rect dot{2, 3, 4, 5};
    PaintRect(&dot);
    bitmap.EndDrawing();
    EXPECT_EQ(GetQDPort(), before);

    // Positions are vertical first: (50, 3) is below the 10 rows. Points outside the bounds count
    // as not dark, and 100000 tests a coordinate that a 16-bit Point could not hold.
    struct Probe {
        const char* name;
        LongPoint at;
        bool dark;
    } const probes[] = {
        {"a painted pixel", {2, 3}, true},
        {"a clear pixel", {5, 5}, false},
        {"outside the bounds", {50, 3}, false},
        {"far outside the 16-bit range", {100000, 3}, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(bitmap.GetPixelAt(&p.at), p.dark);
    }
    EXPECT_EQ(GetQDPort(), before) << "asking leaves the port as it was";

    bitmap.SetTransferMode(srcOr);
    screen.clear();
    // Source and destination are both 20 x 10, so nothing is scaled. The copy goes to the current
    // port, the window's, so the destination's left edge of 40 appears at 140 on the screen.
    LongRect from{0, 0, 10, 20}, to{30, 40, 40, 60};
    bitmap.CopyToPort(&from, &to, nullptr);
    ASSERT_EQ(screen.count(Platform::DrawKind::CopyBits), 1u);
    // The mode set on the bitmap beforehand is the one its later copies use.
    EXPECT_EQ(screen.ops[0].mode, srcOr);
    EXPECT_EQ(screen.ops[0].sourceCanvas, Platform::GWorldCanvas(bitmap.GetGraphicsWorld()));
    EXPECT_EQ(screen.ops[0].global.left, 100 + 40);
}

}  // namespace
