// A project file that loses its end while the program has it open, as a copy written over it that
// stopped half-way or a disk that no longer gives back what it held: the sequence window of a
// long read reads from the file only the rows it draws, so scrolling to the read's end finds its
// last bases gone while the window draws. The failure is told once and the window closes at the
// next event step; the project window stays. Such a window must not tell its failure at every
// update, nor ask whether to keep the bases it could not read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <random>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Letters of a long read that no other part of the file repeats.
std::string damagedProjectLetters(std::size_t count)
{
    std::mt19937 random(74);
    std::string letters(count, 'A');
    for (char& letter : letters)
        letter = "ACGT"[random() % 4];
    return letters;
}

// Whether the program, within the limit, has waited for input after the last line holding `text`.
bool damagedProjectIdleAfter(const fs::path& log, const std::string& text, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string shown = readFile(log);
        const std::size_t at = shown.rfind(text);
        if (at != std::string::npos && shown.find("idle after input", at) != std::string::npos)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST_F(ReadweaverProcess, AReadWhoseBasesTheFileLostIsToldOnceAndCloses)
{
    const std::string letters = damagedProjectLetters(200000);
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        (void)addRead(project, root, "long read", letters);
    }));
    // Where the read's bases begin in the file, as the project stores them.
    const std::vector<std::uint8_t> codes = ContigTest::Encode(letters.substr(0, 64));
    const std::string stored = readFile(project_);
    const std::size_t basesAt = stored.find(std::string(codes.begin(), codes.end()));
    ASSERT_NE(basesAt, std::string::npos) << "the read's bases in the saved file";
    ASSERT_GT(stored.size(), basesAt + letters.size() / 2);

    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "damaged-project");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"long read\"")) << readFile(log_);
    const std::string editor = windowNamed("long read");
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(damagedProjectIdleAfter(log_, "active \"long read\"", 30s)) << readFile(log_);

    // The file loses its second half under the open window, and End asks the window for the
    // read's last rows, which only the lost half held.
    fs::resize_file(project_, basesAt + letters.size() / 2);
    xdotool({"key", "End"});
    const std::string told = "An error occurred while drawing a window.";
    ASSERT_TRUE(waitForText(log_, told, 60s)) << readFile(log_);
    // What went wrong, in words that fit it: the file ended before the read's bases did.
    EXPECT_NE(readFile(log_).find("alert says \"OK | " + told + " Error -39. The disk is full, or a file ended before its data did.\""),
              std::string::npos)
        << readFile(log_);
    screenshot("damaged-project-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // The document closes as its close box would close it, but without the question whether the
    // read's bases are kept as its experimental data: keeping them would read the bases the file
    // lost, and fail again.
    EXPECT_TRUE(windowGone("long read")) << readFile(log_);
    // Nothing more is told: the window that could not draw is gone with its document. A second
    // telling would come at the next event steps; two seconds of them are given for it.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(occurrences(log_, told), 1) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "Keep the bases of"), 0) << readFile(log_);
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << "the project window stays";
    screenshot("damaged-project-2.png");
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
