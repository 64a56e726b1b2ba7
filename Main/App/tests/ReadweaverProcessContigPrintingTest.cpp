// The contig editor's bases printed as a person prints them: Ctrl+P over the editor, the caution
// about printing the bases view answered with its default button, the print dialog with Return;
// the PDF's page, rendered by pdftoppm, shows the light grey bands of every third row and every
// tenth column (.98 grey) behind the bases.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigPrinting : public ReadweaverContigRoad {
protected:
    // Pixels of the page rendered in grey whose value is the bands' .98 grey.
    int bandPixels(const fs::path& pdf)
    {
        const fs::path stem = folder_ / "page";
        int status = -1;
        (void)run({"/usr/bin/pdftoppm", "-gray", "-r", "100", "-f", "1", "-l", "1", pdf.string(), stem.string()}, &status);
        EXPECT_EQ(status, 0);
        fs::path image;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().extension() == ".pgm")
                image = entry.path();
        std::ifstream in(image, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        std::vector<unsigned char> pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)));
        in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
        if (magic != "P5" || !in)
            return -1;
        return int(std::count_if(pixels.begin(), pixels.end(), [](unsigned char value) { return value >= 248 && value <= 252; }));
    }
};

TEST_F(ReadweaverContigPrinting, ThePrintedBasesStandOnBandsOfGrey)
{
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    fs::create_directories(folder_ / "config");
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    std::string read(80, 'A');
    for (std::size_t k = 0; k < read.size(); ++k)
        read[k] = "ACGT"[(k * 5 + k / 3) % 4];
    saveContigProject(project_, {{"read-1", read, 0}, {"read-2", read.substr(5, 70), 5}, {"read-3", read.substr(10, 60), 10},
                                 {"read-4", read.substr(0, 50), 0}, {"read-5", read.substr(20, 60), 20}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-printing").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "5", "of", "contig", "1"}, "read-5"), "read-5") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    const fs::path printed = documents / (std::string(kEditorTitle) + ".pdf");
    xdotool({"windowactivate", "--sync", editor});
    const int shown = occurrences(log_, "shown \"");
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    // The caution about printing the bases view comes first.
    ASSERT_TRUE(waitForMore(log_, "shown \"", shown)) << readFile(log_);
    screenshot("contig-printing-1.png");
    ASSERT_FALSE(alertActivated().empty());
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "print dialog open " + printed.string())) << readFile(log_);
    // Return once the print dialog has the activation (the program says so), and the PDF once
    // it is written whole.
    (void)answerPrintDialog(printed);
    ASSERT_TRUE(waitForText(log_, "print dialog chose " + printed.string())) << readFile(log_);
    std::string bytes;
    for (int tries = 0; tries < 100 && bytes.find("%%EOF") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the file
        bytes = fs::exists(printed) ? readFile(printed) : "";
    }
    ASSERT_NE(bytes.find("%%EOF"), std::string::npos);
    int status = -1;
    const std::string words = run({"/usr/bin/pdftotext", "-layout", printed.string(), "-"}, &status);
    EXPECT_NE(words.find("read-3"), std::string::npos) << words;
    EXPECT_GT(bandPixels(printed), 20000) << "the grey bands on the page";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
