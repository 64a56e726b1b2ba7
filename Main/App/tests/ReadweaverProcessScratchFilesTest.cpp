// An untitled project lives in a scratch file of the temporary folder until it is saved. However
// the program ends, by Quit or by a SIGTERM or SIGHUP such as a session's logout sends, the scratch
// file goes with it, and the program ends by itself with status 0. Before, a signal ended the
// process where it stood, and the temporary folder filled with zero-byte scratch files.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <csignal>

namespace {

using namespace ReadweaverProcessTesting;

struct ProgramEnding {
    const char* name;
    int signal;  // 0: File > Quit by its key
};

class ReadweaverScratchFiles : public ReadweaverProcess, public testing::WithParamInterface<ProgramEnding> {
protected:
    std::vector<std::string> scratchFiles() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_ / "tmp"))
            if (entry.path().filename().string().rfind("rw-new-project-", 0) == 0)
                found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_P(ReadweaverScratchFiles, AnUntitledProjectsScratchFileGoesWithTheProgram)
{
    fs::create_directories(folder_ / "tmp");
    launch({"TMPDIR=" + (folder_ / "tmp").string()});
    const std::string untitled = newProject();
    ASSERT_FALSE(untitled.empty()) << readFile(log_);
    // The sample project is a file of its own; the new one has the only scratch file.
    ASSERT_EQ(scratchFiles().size(), 1u) << "the untitled project keeps no scratch file there";

    if (GetParam().signal) {
        ::kill(program_.pid, GetParam().signal);
    } else {
        xdotool({"windowactivate", "--sync", untitled});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
    }
    expectCleanExit();
    EXPECT_TRUE(scratchFiles().empty()) << testing::PrintToString(scratchFiles());
}

INSTANTIATE_TEST_SUITE_P(Endings, ReadweaverScratchFiles,
                         testing::Values(ProgramEnding{"Quit", 0}, ProgramEnding{"Terminated", SIGTERM}, ProgramEnding{"HungUp", SIGHUP}),
                         [](const testing::TestParamInfo<ProgramEnding>& info) { return std::string(info.param.name); });

} // namespace
