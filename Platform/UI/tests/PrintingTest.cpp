// Printing: pages captured as pictures, a page range, the dialogs answered by the responder or
// (what it leaves) by the host, a real PDF written through Qt, and page formats flattened for
// preferences.
#include "Platform/CFString.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/detail/PictureCodec.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The PDF's first page rendered by pdftoppm as a grey image at 72 dots per inch, one byte a pixel.
struct GreyPage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int at(int h, int v) const { return int(pixels[std::size_t(v) * std::size_t(width) + std::size_t(h)]); }
};

GreyPage renderGrey(const std::string& path)
{
    GreyPage page;
    const TestSupport::ProgramRun render =
        TestSupport::RunProgram({"pdftoppm", "-r", "72", "-gray", "-singlefile", path + ".pdf", path});
    EXPECT_EQ(render.status, 0) << render.errors;
    std::ifstream in(path + ".pgm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> page.width >> page.height >> maximum;
    in.get();
    EXPECT_EQ(magic, "P5");
    page.pixels.resize(std::size_t(std::max(page.width, 0)) * std::size_t(std::max(page.height, 0)));
    in.read(reinterpret_cast<char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    return page;
}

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

// Pictures keep no clip, so a page keeps it beside its picture: what the clip hides entirely is
// left off the page (it would show on paper and be found in its text), and the PDF shows of
// the rest only what the clip let show.
TEST_F(Printing, APageShowsOnlyWhatTheClipLetShow)
{
    const std::string path = testing::TempDir() + "rw-print-clip-" + std::to_string(::getpid());
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>((path + ".pdf").c_str()),
                                                           CFIndex(path.size() + 4), false);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, PMDocumentFormatPDF(), url), kPMNoError);
    CFRelease(url);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), kPMNoError);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), kPMNoError);
    void* context = nullptr;
    ASSERT_EQ(PMSessionGetGraphicsContext(session, nullptr, &context), kPMNoError);
    GrafPtr saved = GetQDPort();
    SetPort(static_cast<GrafPtr>(context));
    Rect clip{100, 0, 200, 576};
    ClipRect(&clip);
    const auto draw = [](const std::string& text, SInt16 v) {
        MoveTo(300, v);
        DrawText(text.data(), 0, SInt16(text.size()));
    };
    draw("above the clip", 60);
    draw("inside the clip", 150);
    draw("below the clip", 260);
    Rect box{50, 20, 250, 220}; // reaches above and below the clip
    PaintRect(&box);
    SetPort(saved);
    ASSERT_EQ(PMSessionEndPage(session), kPMNoError);
    ASSERT_EQ(PMSessionEndDocument(session), kPMNoError);

    std::vector<Platform::DrawOp> ops;
    Rect frame;
    ASSERT_TRUE(Platform::detail::ReadPictureOps(Platform::PrintedDocuments().back()[0], &ops, &frame));
    std::vector<std::string> kept;
    for (const Platform::DrawOp& op : ops)
        kept.push_back(op.kind == Platform::DrawKind::Text ? op.text : "shape");
    EXPECT_EQ(kept, (std::vector<std::string>{"inside the clip", "shape"}));

    // The page as a grey image: the paper's 18-point margin, then the page.
    const GreyPage printed = renderGrey(path);
    ASSERT_FALSE(HasFailure());
    const auto grey = [&](int h, int v) { return printed.at(h + 18, v + 18); };
    EXPECT_LT(grey(120, 150), 64) << "the box inside the clip";
    EXPECT_GT(grey(120, 75), 192) << "the box above the clip";
    EXPECT_GT(grey(120, 225), 192) << "the box below the clip";
    if (!HasFailure()) {
        ::unlink((path + ".pdf").c_str());
        ::unlink((path + ".pgm").c_str());
    }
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

// What the script leaves unanswered the host (the window system's dialogs on screen) answers:
// the print dialog is asked with the job's name and a PDF file named after it, the page setup
// with the orientation the format has; a scripted answer never reaches the host.
std::vector<Platform::HostQuestion> gHostQuestions;
std::string gHostReply;
std::optional<std::string> RecordingHost(const Platform::HostQuestion& question)
{
    gHostQuestions.push_back(question);
    return gHostReply;
}

// At a scale of 50 % the page holds twice the drawing each way, and the printed page shows it
// at half its size: a box drawn at the far corner of the larger page lands at the paper's corner.
TEST_F(Printing, TheScaleShrinksTheDrawingOntoThePaper)
{
    PMRect whole{};
    ASSERT_EQ(PMGetAdjustedPageRect(format, &whole), kPMNoError);
    ASSERT_EQ(PMSetScale(format, 50), kPMNoError);
    PMRect scaled{};
    ASSERT_EQ(PMGetAdjustedPageRect(format, &scaled), kPMNoError);
    EXPECT_EQ(scaled.right, 2 * whole.right);
    EXPECT_EQ(scaled.bottom, 2 * whole.bottom);
    PMRect paper{};
    ASSERT_EQ(PMGetAdjustedPaperRect(format, &paper), kPMNoError);
    EXPECT_EQ(paper.left, -36) << "the 18-point margin, in the drawing's points";

    const std::string path = testing::TempDir() + "rw-print-scale-" + std::to_string(::getpid());
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>((path + ".pdf").c_str()),
                                                           CFIndex(path.size() + 4), false);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, PMDocumentFormatPDF(), url), kPMNoError);
    CFRelease(url);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), kPMNoError);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), kPMNoError);
    void* context = nullptr;
    ASSERT_EQ(PMSessionGetGraphicsContext(session, nullptr, &context), kPMNoError);
    GrafPtr saved = GetQDPort();
    SetPort(static_cast<GrafPtr>(context));
    const SInt16 right = SInt16(scaled.right), bottom = SInt16(scaled.bottom);
    Rect corner{SInt16(bottom - 100), SInt16(right - 100), bottom, right};
    PaintRect(&corner);
    SetPort(saved);
    ASSERT_EQ(PMSessionEndPage(session), kPMNoError);
    ASSERT_EQ(PMSessionEndDocument(session), kPMNoError);

    const GreyPage printed = renderGrey(path);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(printed.width, 612);
    ASSERT_EQ(printed.height, 792);
    const auto grey = [&](int h, int v) { return printed.at(h, v); };
    // The box covers the last 50 printed points inside the margin, and nothing before them.
    EXPECT_LT(grey(612 - 18 - 25, 792 - 18 - 25), 64) << "the box, shrunk into the page's corner";
    EXPECT_GT(grey(612 - 18 - 75, 792 - 18 - 75), 192) << "left of and above the shrunk box";
    if (!HasFailure()) {
        ::unlink((path + ".pdf").c_str());
        ::unlink((path + ".pgm").c_str());
    }
}

TEST_F(Printing, TheHostAnswersTheDialogsTheScriptLeaves)
{
    struct Case {
        const char* name;
        const char* script;    // the responder's line, empty for none
        const char* hostReply;
        bool pageSetup;        // else the print dialog
        bool hostAsked;
        bool accepted;
        PMOrientation orientation;  // after the page setup
    };
    const Case cases[] = {
        {"PrintIntoTheHostsPDF", "", "/tmp/somewhere/a-b.rwp.pdf", false, true, true, kPMPortrait},
        {"PrintCancelledOnTheHost", "", "cancel", false, true, false, kPMPortrait},
        {"PrintScripted", "print dialog -> ok", "cancel", false, false, true, kPMPortrait},
        {"PageSetupLandscapeOnTheHost", "", "landscape", true, true, true, kPMLandscape},
        {"PageSetupCancelledKeepsTheOrientation", "", "cancel", true, true, false, kPMPortrait},
        {"PageSetupScriptedLandscape", "page setup -> landscape", "portrait", true, false, true, kPMLandscape},
        {"PageSetupOkKeepsTheOrientation", "page setup -> ok", "landscape", true, false, true, kPMPortrait},
    };
    Platform::SetHostAnswerer(&RecordingHost);
    CFStringRef job = CFStringCreateWithCString(nullptr, "a/b.rwp", kCFStringEncodingUTF8);
    ASSERT_EQ(PMPrintSettingsSetJobName(settings, job), kPMNoError);
    CFRelease(job);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        Platform::SetResponderScript(c.script);
        PMSetOrientation(format, kPMPortrait, false);
        gHostQuestions.clear();
        gHostReply = c.hostReply;
        Boolean accepted = !c.accepted;
        if (c.pageSetup)
            ASSERT_EQ(PMSessionPageSetupDialog(session, format, &accepted), kPMNoError);
        else
            ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), kPMNoError);
        EXPECT_EQ(bool(accepted), c.accepted);
        ASSERT_EQ(gHostQuestions.size(), c.hostAsked ? 1u : 0u);
        if (c.hostAsked && c.pageSetup) {
            EXPECT_EQ(gHostQuestions[0].question, "page setup");
            EXPECT_EQ(gHostQuestions[0].defaultName, "portrait");
        } else if (c.hostAsked) {
            EXPECT_EQ(gHostQuestions[0].question, "print dialog");
            EXPECT_EQ(gHostQuestions[0].title, "a/b.rwp");
            EXPECT_EQ(gHostQuestions[0].defaultName, "a-b.rwp.pdf") << "a file name, not a path";
        }
        PMOrientation orientation = 0;
        ASSERT_EQ(PMGetOrientation(format, &orientation), kPMNoError);
        EXPECT_EQ(orientation, c.orientation);
    }
    Platform::SetHostAnswerer(nullptr);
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

TEST_F(Printing, APDFThatCannotBeWrittenEndsTheJobWithAnError)
{
    // A folder that is not there cannot be opened; the full device opens but takes no byte, as a
    // disk that fills while the job writes.
    const struct {
        std::string path;
        OSStatus error;
    } cases[] = {
        {"/nonexistent-folder-" + std::to_string(::getpid()) + "/page.pdf", ioErr},
        {"/dev/full", dskFulErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(c.path.c_str()), CFIndex(c.path.size()), false);
        ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationFile, PMDocumentFormatPDF(), url), kPMNoError);
        CFRelease(url);
        ASSERT_EQ(PMSessionBeginDocument(session, settings, format), kPMNoError);
        ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), kPMNoError);
        ASSERT_EQ(PMSessionEndPage(session), kPMNoError);
        EXPECT_EQ(PMSessionEndDocument(session), c.error);
        EXPECT_EQ(PMSessionError(session), c.error);
    }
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
