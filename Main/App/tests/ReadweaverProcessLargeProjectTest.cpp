// Projects of many reads as a person saves them in the running program: a project of 12,000 reads
// of 300 bases, or of 8,000 reads of 1,500 bases, saved under another name with File > Save Project
// As and opened again holds every read with its bases; 12,000 reads brought in with File > Import
// Sequence Files into a project are saved with Ctrl+S and read back whole.
//
// Both sizes lie well above the 8 MB the object store allows its resident objects by default: the
// fixture that writes such a project for a road once stopped half-way with CException -108, while
// the program, which runs with a budget of its own, holds and saves them.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ReadweaverLargeProject : public ReadweaverProcess {
protected:
    std::string client(std::vector<std::string> words, std::chrono::seconds limit = 120s)
    {
        return scriptClient(runtime_, std::move(words), false, limit);
    }
    std::string eventually(const std::vector<std::string>& words, const std::string& wanted, std::chrono::seconds limit = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string last;
        while ((last = client(words)) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        return last;
    }
    // The program on `project`, its scripting socket in the case's runtime folder, its log in
    // `log` and its pictures named after `shot`: the project window's X window once the window is
    // shown and the first picture written, empty when either did not come.
    std::string startOn(const fs::path& project, const fs::path& log, const std::string& shot)
    {
        project_ = project;
        log_ = log;
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shot).string()});
        const std::string title = project.filename().string();
        if (!waitForText(log_, "shown \"" + title + "\"", 90s) || !waitForText(log_, "screenshot written")) {
            ADD_FAILURE() << readFile(log_);
            return {};
        }
        return windowNamed(title);
    }
    // The names of the reads "read-00000", "read-00001", ...
    static std::string readName(int index)
    {
        std::string digits = std::to_string(index);
        return "read-" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
    }
    // The top-level items of the project file as it is on disk, read without the program.
    std::int32_t savedItemCount(const fs::path& file)
    {
        const fs::path kept = project_;
        project_ = file;
        HXCounted<CProject> saved = savedProject();
        project_ = kept;
        CPersistentAlignment* root = saved ? saved->GetRootFolder() : nullptr;
        return root ? root->CountChildren() : -1;
    }

    fs::path runtime_;
};

struct LargeProjectRow {
    const char* name;
    int reads;
    std::size_t length;
};

class ReadweaverLargeProjectSaveAs : public ReadweaverLargeProject, public testing::WithParamInterface<LargeProjectRow> {};

TEST_P(ReadweaverLargeProjectSaveAs, SavedAsAndReopenedHoldsEveryRead)
{
    const LargeProjectRow& row = GetParam();
    std::mt19937 random(4711);
    std::string firstBases, lastBases;
    const auto filling = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        for (int index = 0; index < row.reads; ++index) {
            const std::string bases = RandomBases(random, row.length);
            (void)addRead(project, root, readName(index), bases);
            if (index == 0)
                firstBases = bases;
            lastBases = bases;
        }
    }));
    std::cout << row.reads << " reads of " << row.length << " bases written in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - filling).count() << " ms\n";

    const std::string window = startOn(project_, folder_ / "first.log", std::string("large-save-as-") + row.name);
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(client({"count", "fragments"}), std::to_string(row.reads)) << readFile(log_);

    const fs::path copy = folder_ / "copy.rwp";
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Save Project As"));
    ASSERT_TRUE(waitForText(log_, "file dialog save open")) << readFile(log_);
    const auto saving = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", copy));
    // The window takes the new name once the project is written there.
    ASSERT_FALSE(shownWindowNamed("copy.rwp", 120s).empty()) << readFile(log_);
    std::cout << "saved as copy.rwp in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - saving).count() << " ms\n";
    EXPECT_EQ(readFile(log_).find("alert says"), std::string::npos) << "no alert for a save that worked\n" << readFile(log_);
    screenshot(std::string("large-save-as-") + row.name + "-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, ""), "") << readFile(log_);
    expectCleanExit();

    // Read without the program: every read is there.
    EXPECT_EQ(savedItemCount(copy), row.reads);

    // The program opens the copy again: the same reads, first and last with their bases.
    ASSERT_FALSE(startOn(copy, folder_ / "second.log", std::string("large-reopened-") + row.name).empty());
    EXPECT_EQ(client({"count", "fragments"}), std::to_string(row.reads)) << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), readName(0));
    EXPECT_EQ(client({"get", "bases", "fragment", readName(0)}), firstBases);
    EXPECT_EQ(client({"get", "bases", "fragment", readName(row.reads - 1)}), lastBases);
    screenshot(std::string("large-reopened-") + row.name + "-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, ""), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadweaverLargeProjectSaveAs,
                         testing::Values(LargeProjectRow{"Reads12000x300", 12000, 300},
                                         LargeProjectRow{"Reads8000x1500", 8000, 1500}),
                         [](const testing::TestParamInfo<LargeProjectRow>& info) { return std::string(info.param.name); });

// 12,000 reads of 300 bases imported into the sample project with File > Import Sequence Files and
// saved with Ctrl+S: the project file holds them all beside the sample's own items.
TEST_F(ReadweaverLargeProject, TwelveThousandImportedReadsAreSavedWithControlS)
{
    const fs::path reads = folder_ / "reads.fasta";
    {
        std::mt19937 random(815);
        std::ofstream out(reads);
        for (int index = 0; index < 12000; ++index)
            out << ">" << readName(index) << "\n" << RandomBases(random, 300) << "\n";
    }
    const std::int32_t itemsBefore = savedItemCount(project_);
    ASSERT_GT(itemsBefore, 0);
    const std::string window = startOn(project_, log_, "large-import-save");
    ASSERT_FALSE(window.empty());
    const std::string fragmentsBefore = client({"count", "fragments"});
    ASSERT_FALSE(fragmentsBefore.empty()) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "File", "Import Sequence Files"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    const std::string wanted = std::to_string(std::stoi(fragmentsBefore) + 12000);
    ASSERT_EQ(eventually({"count", "fragments"}, wanted, 120s), wanted) << readFile(log_);
    screenshot("large-import-save-1.png");

    // Ctrl+S in the project window, as a person saves; the question after it is answered once the
    // key has been handled, and the save with it.
    xdotool({"windowactivate", "--sync", window});
    const std::size_t pressed = logMark(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    ASSERT_TRUE(programTookInput(log_, pressed, "key down in \"sample.rwp\"", {})) << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), wanted);
    EXPECT_EQ(readFile(log_).find("alert says"), std::string::npos) << "no alert for a save that worked\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, ""), "") << readFile(log_);
    expectCleanExit();

    EXPECT_EQ(savedItemCount(project_), itemsBefore + 12000);
}

} // namespace
