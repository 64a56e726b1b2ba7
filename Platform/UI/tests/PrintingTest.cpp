// Printing: pages captured as pictures, a page range, the dialogs answered by the responder,
// a real PDF written through Qt, and page formats flattened for preferences.
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/detail/PictureCodec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

class Printing : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_EQ(PMCreateSession(&session), kPMNoError);
        ASSERT_EQ(PMCreatePageFormat(&format), kPMNoError);
        ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
        PMSessionDefaultPageFormat(session, format);
        PMSessionDefaultPrintSettings(session, settings);
    }
    void TearDown() override
    {
        PMRelease(settings);
        PMRelease(format);
        PMRelease(session);
        Platform::ResetPlatformForTests();
    }

    void printPages(int count)
    {
        ASSERT_EQ(PMSessionBeginDocument(session, settings, format), kPMNoError);
        for (int page = 1; page <= count; ++page) {
            ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), kPMNoError);
            void* context = nullptr;
            ASSERT_EQ(PMSessionGetGraphicsContext(session, nullptr, &context), kPMNoError);
            GrafPtr saved = GetQDPort();
            SetPort(static_cast<GrafPtr>(context));
            Rect box{20, 20, 120, 220};
            FrameRect(&box);
            MoveTo(30, 60);
            std::string text = "Page " + std::to_string(page);
            DrawText(text.data(), 0, SInt16(text.size()));
            SetPort(saved);
            ASSERT_EQ(PMSessionEndPage(session), kPMNoError);
        }
        ASSERT_EQ(PMSessionEndDocument(session), kPMNoError);
    }

    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
};

TEST_F(Printing, PagesAreCapturedAsPicturesWithinTheRange)
{
    PMRect page, paper;
    PMGetAdjustedPageRect(format, &page);
    PMGetAdjustedPaperRect(format, &paper);
    EXPECT_EQ(page.right, 576);
    EXPECT_EQ(page.bottom, 756);
    EXPECT_EQ(paper.left, -18);
    PMSetFirstPage(settings, 2, false);
    PMSetLastPage(settings, 3, false);
    printPages(4);
    auto documents = Platform::PrintedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].size(), 2u) << "pages 2 and 3 only";
    std::vector<Platform::DrawOp> ops;
    Rect frame;
    ASSERT_TRUE(Platform::detail::ReadPictureOps(documents[0][1], &ops, &frame));
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].text, "Page 3");
    EXPECT_EQ(frame.right, 576);
}

TEST_F(Printing, DialogsAnsweredByTheResponder)
{
    Platform::SetResponderScript("page setup -> ok\nprint dialog -> cancel\n");
    Boolean accepted = false;
    ASSERT_EQ(PMSessionPageSetupDialog(session, format, &accepted), kPMNoError);
    EXPECT_TRUE(accepted);
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), kPMNoError);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), kPMNoError);
    EXPECT_FALSE(accepted) << "unanswered is cancelled";
    EXPECT_EQ(Platform::ResponderLog().back(), "print dialog -> unanswered (cancel)");
}

TEST_F(Printing, WritesAPDFWithOnePagePerPage)
{
    std::string path = "/tmp/rw-print-" + std::to_string(::getpid()) + ".pdf";
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()), CFIndex(path.size()), false);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, PMDocumentFormatPDF(), url), kPMNoError);
    CFRelease(url);
    PMSetOrientation(format, kPMLandscape, false);
    printPages(3);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string pdf = bytes.str();
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 792.000000 612.000000]"), std::string::npos) << "landscape letter paper";
    if (!HasFailure())
        ::unlink(path.c_str());
}

TEST_F(Printing, PageFormatsFlattenAndRefuseBadBytes)
{
    PMSetOrientation(format, kPMLandscape, false);
    PMSetScale(format, 50);
    Handle flat = nullptr;
    ASSERT_EQ(PMFlattenPageFormat(format, &flat), kPMNoError);
    PMPageFormat restored = nullptr;
    ASSERT_EQ(PMUnflattenPageFormat(flat, &restored), kPMNoError);
    PMOrientation orientation;
    double scale;
    PMGetOrientation(restored, &orientation);
    PMGetScale(restored, &scale);
    EXPECT_EQ(orientation, kPMLandscape);
    EXPECT_EQ(scale, 50);
    PMRelease(restored);
    (*flat)[0] ^= 0x55;
    PMPageFormat bad = nullptr;
    EXPECT_EQ(PMUnflattenPageFormat(flat, &bad), kPMInvalidParameter);
    DisposeHandle(flat);
    Handle tiny = NewHandle(3);
    EXPECT_EQ(PMUnflattenPageFormat(tiny, &bad), kPMInvalidParameter);
    DisposeHandle(tiny);
}

}  // namespace

namespace {

// Panes move the port's origin while they draw a printed page; the page must not move with it.
TEST(Pictures, KeepTheCoordinatesTheyWereOpenedIn)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas canvas;
    GrafPort port;
    OpenPort(&port);
    port.canvas = &canvas;
    Rect frame{0, 0, 100, 100};
    PicHandle picture = OpenPicture(&frame);
    Rect first{10, 10, 20, 20};
    PaintRect(&first);
    SetOrigin(0, 300);
    Rect second{330, 10, 340, 20};  // (30, 10) where the picture was opened
    PaintRect(&second);
    SetOrigin(0, 0);
    ClosePicture();

    std::vector<Platform::DrawOp> ops;
    Rect read;
    ASSERT_TRUE(Platform::detail::ReadPictureOps(picture, &ops, &read));
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].local.top, 10);
    EXPECT_EQ(ops[1].local.top, 30) << "recorded where it appeared, not in the moved coordinates";
    KillPicture(picture);
    ClosePort(&port);
    Platform::ResetPlatformForTests();
}

// Picture comments go where the drawing goes, in order, with their kind and data: into the
// recorded picture (clipped away or not, since they have no shape), out of it again when it is
// played, and onto a page of a PDF without a pixel of their own.
TEST(Pictures, CommentsKeepTheirPlaceKindAndData)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas canvas;
    GrafPort port;
    OpenPort(&port);
    port.canvas = &canvas;
    Rect frame{0, 0, 100, 100};
    ClipRect(&frame);
    PicHandle picture = OpenPicture(&frame);
    Handle data = NewHandle(3);
    std::memcpy(*data, "xyz", 3);
    PicComment(picGrpBeg, 0, nullptr);
    Rect box{10, 10, 20, 20};
    PaintRect(&box);
    PicComment(200, 2, data);   // the first two bytes only
    PicComment(201, 50, data);  // no more than the handle holds
    PicComment(picGrpEnd, 0, nullptr);
    ClosePicture();
    DisposeHandle(data);

    const auto shapeOf = [](const std::vector<Platform::DrawOp>& ops) {
        std::string shape;
        for (const Platform::DrawOp& op : ops)
            shape += op.kind == Platform::DrawKind::Comment ? "c" + std::to_string(op.mode) + ":" + op.text + " "
                                                            : std::string(Platform::DrawKindName(op.kind)) + " ";
        return shape;
    };
    const std::string expected = "c140: PaintRect c200:xy c201:xyz c141: ";
    EXPECT_EQ(shapeOf(canvas.ops), expected) << "drawn as they came";
    std::vector<Platform::DrawOp> ops;
    Rect read;
    ASSERT_TRUE(Platform::detail::ReadPictureOps(picture, &ops, &read));
    EXPECT_EQ(shapeOf(ops), expected) << "recorded";
    canvas.clear();
    Rect half{0, 0, 50, 50};
    DrawPicture(picture, &half);
    EXPECT_EQ(shapeOf(canvas.ops), expected) << "played";

    // A comment paints nothing: a picture of comments alone is a blank image.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(frame);
    port.canvas = image.get();
    PicComment(picDwgBeg, 0, nullptr);
    PicComment(picDwgEnd, 0, nullptr);
    for (const Point at : {Point{0, 0}, Point{50, 50}, Point{99, 99}}) {
        const RGBColor pixel = Platform::CanvasPixel(*image, at);
        EXPECT_EQ(pixel.red & pixel.green & pixel.blue, 0xFFFF);
    }
    KillPicture(picture);
    ClosePort(&port);
    Platform::ResetPlatformForTests();
}

}  // namespace
