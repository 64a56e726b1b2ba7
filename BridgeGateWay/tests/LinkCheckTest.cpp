// libVXRBridge.so used by a program through its exports only, and exporting nothing else.
#include "Utilities/Paths.h"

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
    // The companion logs what it received; the exit item is last. The test waits for it and
    // asserts outside the wait, so that a companion that received nothing cannot pass.
    std::string all;
    for (int i = 0; i < 100 && all.find("ExitServer") == std::string::npos; ++i) {
        ::usleep(50000);
        std::ifstream log((folder / "received.log").string());
        all.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(all.find("OpenAmbiguityHelper\nAdvancedOptionsEditor 5\nExternalDataBrowserAsCompanion [/tmp/Run 7] 2000\n"
                       "FastQcResultsViewer 1 [/tmp/a_fastqc]\nExitServer\n"),
        std::string::npos)
        << all;
    fs::remove_all(folder);
}

// A program linking the library, laid out as the main application of an installation: with the
// plug-ins folder the build made, the runs that need Calltally and a shipped argument set pass
// their checks; without the shipped sets the tools that have one report code 22 and the index
// builder, which has none, still passes. A fresh build must ship every set.
TEST(SharedLibrary, ToolChecksUseThePlugInsFolderBesideTheProgram)
{
    const fs::path placed = fs::canonical(HXUtilities::Paths::pluginsPath());
    ASSERT_TRUE(fs::exists(placed / "BWA" / "DefaultConfig.ser")) << placed;
    const fs::path root = fs::temp_directory_path() / fs::unique_path("rw-bundle-%%%%%%%%");
    struct Case {
        const char* name;
        bool shippedSets;
        const char* expected;
    };
    for (const Case& row : { Case { "as built", true, "bwa 0\nbwa-index 0\ngsnap 0\nvelvet 0\n" },
             Case { "without shipped sets", false, "bwa 22\nbwa-index 0\ngsnap 22\nvelvet 22\n" } }) {
        SCOPED_TRACE(row.name);
        const fs::path bundle = root / row.name / "Readweaver";
        fs::create_directories(bundle);
        fs::copy_file(RW_LINK_CHECK, bundle / "Readweaver");
        fs::permissions(bundle / "Readweaver", fs::owner_all);
        if (row.shippedSets) {
            fs::create_symlink(placed, bundle / "PlugIns");
        } else {
            fs::create_directories(bundle / "PlugIns");
            fs::create_symlink(placed / "Calltally", bundle / "PlugIns" / "Calltally");
        }
        const std::string text = output("XDG_DATA_HOME='" + (root / "data").string() + "' '" + (bundle / "Readweaver").string() + "' verify 2>&1");
        EXPECT_EQ(text, row.expected);
    }
    fs::remove_all(root);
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
