// libVXRBridge.so used by a program through its exports only, and exporting nothing else.
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace fs = boost::filesystem;

namespace {

std::string output(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, count);
    ::pclose(pipe);
    return text;
}

TEST(SharedLibrary, ProgramUsesTheLinkThroughTheExports)
{
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("rw-so-%%%%%%%%");
    fs::create_directories(folder / "config");
    fs::create_symlink(RW_COMPANION_PEER, folder / "CorvantServer");
    const std::string text = output("XDG_CONFIG_HOME='" + (folder / "config").string() + "' " + RW_LINK_CHECK + " '" + folder.string()
        + "' CorvantServer 2>&1");
    EXPECT_NE(text.find("before 3\nstarted 0\nsent 0\noperation 9 then 0\nstopped 3\n"), std::string::npos) << text;
    for (int i = 0; i < 100; ++i) {
        std::ifstream log((folder / "received.log").string());
        std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (all.find("ExitServer") != std::string::npos) {
            EXPECT_NE(all.find("OpenAmbiguityHelper\nAdvancedOptionsEditor 5\nExternalDataBrowserAsCompanion [/tmp/Run 7] 2000\n"
                               "FastQcResultsViewer 1 [/tmp/a_fastqc]\nExitServer\n"),
                std::string::npos)
                << all;
            break;
        }
        ::usleep(50000);
    }
    fs::remove_all(folder);
}

TEST(SharedLibrary, ExportsOnlyItsInterface)
{
    const std::string symbols = output(std::string("nm -D --defined-only -C '") + RW_VXRBRIDGE_SO + "'");
    for (const char* exported : { "start(char const*, char const*)", "sessionFailed()", "dllOperationFailed()", "cancelGsnap()",
             "openFastQCResultsViewer(bool, std::vector<", "vxrDrainMainThreadQueue" })
        EXPECT_NE(symbols.find(exported), std::string::npos) << exported;
    for (const char* hidden : { "Session::", "DepartureGate", "HXModel::", "HXUtilities::", "Services::Terminator" })
        EXPECT_EQ(symbols.find(hidden), std::string::npos) << hidden;
}

} // namespace
