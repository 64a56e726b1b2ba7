// Glancer as a person meets it: Readweaver's own launch path (ShowReportInViewer, from the reports
// library, with the plug-ins folder the build placed) starts the real viewer under an X server
// with a window manager and sends it the report files; the report windows appear, a second report
// reaches the running viewer without a second launch, Export PDF is chosen with its keys and the
// save dialog answered by typing, and the PDF holds the reports' text (poppler's pdftotext) and
// pictures (pdftoppm). The user's quit is noticed at the next report, which launches the viewer
// again; the quit event at the end leaves no viewer running.
#include "Main/External/ReadweaverBrowser/ReportPayloads.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Reports/ReportXml.h"
#include "Platform/LaunchedProcesses.h"

#include "Platform/Screen/tests/ProcessDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

using namespace ProcessDriver;

RW_WITH_WINDOW_MANAGER();

HXCounted<CPersistentAlignment> Item(const std::string& name, const std::string& letters)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    std::vector<std::uint8_t> codes;
    for (const char letter : letters)
        codes.push_back(letter == 'A' ? 1 : letter == 'C' ? 2 : letter == 'G' ? 4 : letter == 'T' ? 8 : 15);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    unsigned char pascal[256];
    pascal[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), pascal + 1);
    data->SetName(pascal);
    return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// A variance detail section as the variance reports write it: a difference's table and the
// chromatogram of a read around it, in a cell spanning seven columns.
std::string ChromatogramReport()
{
    Glancer::ChromatogramRecord record;
    record.title = "mt-read-7 Fragment base #16,189. Base 201 of 612";
    record.ceiling = 1200;
    record.variantIndex = 3;
    record.forward = true;
    const char letters[] = "ACTTCCG";
    for (int i = 0; i < 7; ++i)
        record.editedBases.push_back({letters[i], 160 + (i - 3) * 12, false});
    record.calledBases = record.editedBases;
    record.channels = QVector<QVector<std::uint16_t>>(4, QVector<std::uint16_t>(Glancer::kChromatogramWindow, 20));
    for (int i = 0; i < 7; ++i) {
        const int channel = letters[i] == 'A' ? 0 : letters[i] == 'C' ? 1 : letters[i] == 'G' ? 2 : 3;
        const int peak = 160 + (i - 3) * 12;
        for (int s = -5; s <= 5; ++s)
            record.channels[channel][peak + s] = std::uint16_t(900 - 30 * s * s);
    }
    const QByteArray payload = Glancer::WriteChromatogramRecordList({record});

    std::string body = ReportXmlTableStart(1, "100%", false, EncodeXmlText("Differences of mt-sample <3>"));
    body += ReportXmlRowTag(false);
    for (const char* heading : {"Position", "Reference", "Sample", "Reads", "Forward", "Reverse", "Call"})
        body += ReportXmlCell(heading, "font-weight:bold", false, 1, 0, "");
    body += ReportXmlRowTag(true) + ReportXmlRowTag(false);
    for (const char* value : {"16189", "T", "C", "4", "2", "2", "C"})
        body += ReportXmlCell(value, "", true, 1, 0, "");
    body += ReportXmlRowTag(true) + ReportXmlRowTag(false);
    body += ReportXmlCell("<ChromatogramData>" + EncodeXmlText(payload.toStdString()) + "</ChromatogramData>", "", false, 7, 0, "");
    body += ReportXmlRowTag(true) + ReportXmlTableEnd();
    return ReportXmlDocumentStart("Variance Detail Report", 0) + body + ReportXmlDocumentEnd();
}

class GlancerLaunch : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (ctest runs this under scripts/with-xvfb.sh)";
        folder_ = fs::temp_directory_path() / ("rw-glancer-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const char* tmp = std::getenv("TMPDIR");
        savedTmp_ = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        ::setenv("TMPDIR", folder_.c_str(), 1);
        // The viewer inherits this: font caches kept for the life of its process are no fault.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ReportViewerProcess() = ProcessSerialNumber{0, 0};
    }
    void TearDown() override
    {
        if (!std::getenv("DISPLAY"))
            return;
        (void)quitReportViewer();
        if (savedTmp_)
            ::setenv("TMPDIR", savedTmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (!std::getenv("GLANCER_KEEP_OUTPUT"))
            fs::remove_all(folder_);
    }

    // The X window whose title matches, once it is shown (empty after the time limit).
    std::string windowNamed(const std::string& pattern)
    {
        std::string found = run({"/usr/bin/timeout", "30", "/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", pattern});
        return found.substr(0, found.find('\n'));
    }
    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        (void)run(args);
    }
    // A picture of the window, kept when GLANCER_KEEP_OUTPUT names a folder.
    QImage screenshot(const std::string& window, const std::string& name)
    {
        static int argc = 1;
        static char program[] = "GlancerLaunchTests";
        static char* argv[] = {program, nullptr};
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(WId(std::stoul(window))).toImage();
        if (const char* keep = std::getenv("GLANCER_KEEP_OUTPUT"))
            image.save(QString::fromStdString(std::string(keep) + "/" + name + ".png"));
        return image;
    }
    static bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    fs::path folder_;
    std::optional<std::string> savedTmp_;
};

TEST_F(GlancerLaunch, ShowsExportsAndQuitsAsReadweaverAsks)
{
    ASSERT_TRUE(fs::exists(ReportViewerExecutablePath().utf8())) << ReportViewerExecutablePath().utf8();
    CAlignmentList items{Item("mt-sample 1", "ACGTTGCAAC"), Item("mt-sample <2>", "GGGGCNNA")};
    Path histogram;
    (void)WriteFrequencyHistogramReport(histogram, items);
    ShowReportInViewer(histogram);
    const ProcessSerialNumber viewer = ReportViewerProcess();
    ASSERT_NE(viewer.lowLongOfPSN, 0u) << "launched";
    const std::string histogramWindow = windowNamed("^Frequency Histogram Report - FrequencyHistogramReport_");
    ASSERT_FALSE(histogramWindow.empty()) << "the report window appears";
    (void)screenshot(histogramWindow, "histogram-window");

    // A second report goes to the running viewer.
    const Path variance = TemporaryFolderPath() / "VarianceDetailReport_261218-001500.xml";
    ASSERT_EQ(WriteReportXmlFile(variance, ChromatogramReport()), noErr);
    ShowReportInViewer(variance);
    EXPECT_EQ(ReportViewerProcess().lowLongOfPSN, viewer.lowLongOfPSN) << "no second launch";
    const std::string varianceWindow = windowNamed("^Variance Detail Report - VarianceDetailReport_");
    ASSERT_FALSE(varianceWindow.empty());
    const QImage shot = screenshot(varianceWindow, "variance-window");
    EXPECT_GT(shot.width(), 100);

    // Export PDF as a person does: the key, the save dialog, the path typed, Return.
    const fs::path pdf = folder_ / "exported variance.pdf";
    xdotool({"windowactivate", "--sync", varianceWindow});
    xdotool({"key", "--clearmodifiers", "ctrl+e"});
    const std::string dialog = windowNamed("^Export PDF$");
    ASSERT_FALSE(dialog.empty()) << "the save dialog";
    xdotool({"windowactivate", "--sync", dialog});
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "5", pdf.string()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return fs::exists(pdf); })) << "the PDF is written";
    const std::string text = run({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(text.find("Variance Detail Report"), std::string::npos) << text;
    EXPECT_NE(text.find("of mt-sample <3>"), std::string::npos) << text;
    EXPECT_NE(text.find("16189"), std::string::npos);
    EXPECT_NE(text.find("For research purposes only. Not intended for clinical use."), std::string::npos);
    const fs::path pages = folder_ / "page";
    (void)run({"/usr/bin/pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", pdf.string(), pages.string()});
    QImage page(QString::fromStdString((folder_ / "page-1.png").string()));
    ASSERT_FALSE(page.isNull()) << "pdftoppm drew the first page";
    // The chromatogram is drawn in colour: some pixel of the page is neither grey nor white.
    bool coloured = false;
    for (int y = 0; y < page.height() && !coloured; ++y)
        for (int x = 0; x < page.width() && !coloured; ++x) {
            const QColor c = page.pixelColor(x, y);
            coloured = std::abs(c.red() - c.green()) > 80 || std::abs(c.green() - c.blue()) > 80;
        }
    EXPECT_TRUE(coloured) << "the trace channels";
    if (const char* keep = std::getenv("GLANCER_KEEP_OUTPUT"))
        fs::copy_file(folder_ / "page-1.png", fs::path(keep) / "exported-page-1.png", fs::copy_options::overwrite_existing);

    // The user quits the viewer; the next report notices and launches it again.
    xdotool({"windowactivate", "--sync", histogramWindow});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(waitFor([&] { return !Platform::ProcessIsRunning(viewer); })) << "the viewer quit";
    ShowReportInViewer(histogram);
    const ProcessSerialNumber second = ReportViewerProcess();
    EXPECT_NE(second.lowLongOfPSN, viewer.lowLongOfPSN) << "launched again";
    EXPECT_FALSE(windowNamed("^Frequency Histogram Report - ").empty());

    // Readweaver's final clean-up: the quit event, once.
    EXPECT_EQ(quitReportViewer(), noErr);
    EXPECT_TRUE(waitFor([&] { return !Platform::ProcessIsRunning(second); })) << "the viewer quit on the event";
    EXPECT_EQ(ReportViewerProcess().lowLongOfPSN, 0u);
    EXPECT_EQ(quitReportViewer(), 0) << "nothing more to send";
}

// A report file the viewer cannot read is told in a message, and the viewer keeps running.
TEST_F(GlancerLaunch, ABrokenReportIsToldAndTheViewerStays)
{
    const Path broken = TemporaryFolderPath() / "BrokenReport_261218-001501.xml";
    std::ofstream(broken.utf8()) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<ReadweaverReportXML><title>Cut";
    ShowReportInViewer(broken);
    const ProcessSerialNumber viewer = ReportViewerProcess();
    ASSERT_NE(viewer.lowLongOfPSN, 0u);
    const std::string message = windowNamed("^Glancer$");
    ASSERT_FALSE(message.empty()) << "the message box";
    (void)screenshot(message, "broken-report-message");
    EXPECT_TRUE(Platform::ProcessIsRunning(viewer));
    EXPECT_EQ(quitReportViewer(), noErr);
    EXPECT_TRUE(waitFor([&] { return !Platform::ProcessIsRunning(viewer); }));
}

} // namespace
