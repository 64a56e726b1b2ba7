// Velvet on multiplexed reads as a person runs it: the toolbar's binning pop-up set to multiplex,
// Assemble > Velvet Assembly opens its "with MID" form, the reads and the barcode file are chosen,
// the hash length typed, and the monitor bins the reads and assembles every bin with the real
// velveth and velvetg. Each bin's contigs join the project with notes naming their MID, and every
// contig is a piece of that sample's own genome; the run's choices become the defaults, all but the
// viewer, which the form does not offer.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <map>

namespace {

using namespace ReadweaverProcessTesting;

// The project list in the window's content: rows 16 high, the first from 66 down (a click at 74
// finds it); the MID column, shown in multiplex binning, from 176 across, 90 wide.
constexpr int kFirstRowTop = 68, kRowHeight = 16, kMidColumnLeft = 170, kMidColumnWidth = 90;

TEST_F(ReadweaverMultiplexRoad, VelvetAssemblesEachSampleOfMultiplexedReads)
{
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path reads = folder_ / "multiplexed.fq";
    const fs::path barcodes = folder_ / "barcodes.txt";
    writeMultiplexedReads(first, second, reads, barcodes);
    launchForTools("velvet-mid");
    ASSERT_NO_FATAL_FAILURE(chooseMultiplexBinning());

    choose("Assemble", "Velvet Assembly");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Velvet Assembly")) << readFile(log_);
    const std::string dialog = "Assemble Using Velvet with MID";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10); // "Select Reads File 1"
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 19 + 80, 80 + 10); // "Select Barcodes File"
    answerFileDialog(log_, "open", barcodes);
    // Debian's Velvet takes hash lengths up to 31: the field is typed over with 29.
    ASSERT_TRUE(clickAndWait(dialog, 20 + 30, 140 + 8));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "29"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 7));
    screenshot("velvet-mid-1.png");
    xdotool({"key", "Return"});

    const std::string monitor = "Assembling MID Data with Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + monitor + "\"", 60s)) << readFile(log_);
    // Close is dim until every bin has run; the contigs join the project once it is clicked.
    auto fragments = [&] {
        const std::string count = client({"count", "fragments"});
        return !count.empty() && std::all_of(count.begin(), count.end(), ::isdigit) ? std::stoi(count) : 0;
    };
    int count = 0;
    bool shot = false;
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    while ((count = fragments()) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1s);
        if (!shot) {
            // The picture of a run some seconds on (its monitor has something to show then).
            std::this_thread::sleep_for(3s);
            screenshot("velvet-mid-2.png");
            shot = true;
        }
        clickClose(monitor);
    }
    ASSERT_GT(count, 0) << readFile(log_);
    // The socket answers only between events: the count settles once every bin's contigs are in,
    // and two looks a second apart find the same count.
    for (int last = 0; count != last && std::chrono::steady_clock::now() < deadline;) {
        last = count;
        std::this_thread::sleep_for(1s);
        count = fragments();
    }

    std::vector<std::string> names, bases;
    for (int index = 1; index <= count; ++index) {
        names.push_back(client({"get", "name", "fragment", std::to_string(index)}));
        bases.push_back(client({"get", "bases", "fragment", std::to_string(index)}));
    }
    screenshot("velvet-mid-3.png");
    // The new contigs come selected, their long names highlighted; the MID column beside them
    // shows each one's MID as text on white (the highlight of the whole name ran on over the
    // column and blacked out its MID, until the rows were drawn again unselected).
    {
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        for (int row = 0; row < std::min(count, 2); ++row) {
            const auto [x, y] = contentPoint(log_, "Untitled Project", kMidColumnLeft, kFirstRowTop + row * kRowHeight);
            const std::vector<unsigned long> pixels = screen.pixels({x, y, kMidColumnWidth, kRowHeight - 4});
            const long dark = std::count_if(pixels.begin(), pixels.end(), [](unsigned long pixel) {
                return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 300;
            });
            EXPECT_GT(dark, 8) << "row " << row + 1 << "'s MID is not drawn";
            EXPECT_LT(dark, 120) << "row " << row + 1 << "'s MID cell is covered";
        }
    }
    // Each contig by the MID its notes name: a piece of that sample (on either strand), and each
    // sample's contigs cover most of it.
    HXCounted<CProject> saved = quitKeepingACopy();
    ASSERT_NE(saved.Get(), nullptr);
    CPersistentAlignment& root = *saved->GetRootFolder();
    ASSERT_EQ(root.CountChildren(), count);
    const std::map<std::string, const SimulatedSample*> byMid{{"S1", &first}, {"S2", &second}};
    std::map<std::string, std::size_t> assembled;
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment& item = *root.GetChild(index);
        ASSERT_EQ(item.GetName(), names[std::size_t(index - 1)]);
        std::string mid;
        for (const auto& [name, sample] : byMid)
            if (item.NotesContain("Velvet Multiplex ID (" + name + ") generated: ", true))
                mid = name;
        ASSERT_FALSE(mid.empty()) << item.GetName() << "'s notes name no sample";
        EXPECT_EQ(item.GetMID(), mid) << item.GetName() << ": the MID column's value";
        const SimulatedSample& own = *byMid.at(mid);
        const std::string& letters = bases[std::size_t(index - 1)];
        EXPECT_TRUE(own.sample.find(letters) != std::string::npos
                    || SimulatedSample::reverseComplement(own.sample).find(letters) != std::string::npos)
            << item.GetName() << " (" << mid << ") is not a piece of its sample: " << letters.substr(0, 40);
        assembled[mid] += letters.size();
    }
    for (const auto& [mid, sample] : byMid)
        EXPECT_GT(assembled[mid], 2500u) << mid << "'s contigs cover most of its sample";

    EXPECT_EQ(preferenceText("VelvetHashLength"), "29") << "the form's hash length is the new default";
    EXPECT_NE(preferenceText("ViewGsnapResultsUsing"), "0") << "the form's lack of a viewer is not stored";
}

} // namespace
