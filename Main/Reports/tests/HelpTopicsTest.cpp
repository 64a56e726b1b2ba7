// Help topics: every topic the windows open has its page in the book the build made beside the
// program, a topic opens its page with the desktop's opener (a stand-in on PATH writes down what it
// was given), the book is registered on each call, a page path never leads out of the book, and
// a page the book lacks is said, naming its file.
#include "Main/Reports/HelpTopics.h"

#include "Main/UIExtensions/Path.h"
#include "Platform/AppleHelp.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const char* const kTopics[] = {
    "x_app_adv_expression", "x_assembly_parameters", "x_chrm_trace_display", "x_contig_chrom_editor",
    "x_contig_editor_over", "x_cscc_ambiguity", "x_cscc_choosing_genetic", "x_default", "x_eccs_prod_var_table",
    "x_editor_cut_map", "x_mf_edit_existing", "x_mf_listing_features", "x_mf_quick", "x_motif_definitions",
    "x_name_settings", "x_ot_setting_options", "x_project_window", "x_project_window_abn",
    "x_rmd_change_sel_enzymes", "x_sapa_perform_abn", "x_sapa_perform_int_assem", "x_sequence_editor",
    "x_sesf_codon_maps", "x_sr_summary_report", "x_translated_variance_table", "x_trim_ends", "x_trim_vector",
    "x_user_preferences", "x_vtr_detail_report", "x_vtr_ind_report", "x_vtr_population_report", "x_vtr_report",
    "x_vtsc_restricting_trans_range", "x_vtsc_setting_conditions"};

TEST(HelpBook, EveryTopicHasItsPage)
{
    const fs::path book = fs::path(ExecutableFolderPath().utf8()) / "Readweaver Help";
    for (const char* topic : kTopics) {
        const fs::path page = book / ("ind" + std::string(topic) + ".html");
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
    EXPECT_EQ(HelpTopicPagePath("x_trim_ends"), "Readweaver Help/indx_trim_ends.html");
    EXPECT_EQ(HelpBookName(), "Readweaver 1.0.0 Help");
}

class HelpPages : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rw-help-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "xdg-open") << "#!/bin/sh\necho >> \"" << (folder / "calls").string()
                                                  << "\"\nprintf '%s' \"$1\" > \"" << (folder / "opened.part").string()
                                                  << "\"\nmv \"" << (folder / "opened.part").string() << "\" \""
                                                  << (folder / "opened").string() << "\"\n";
        fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Platform::ForgetHelpBooks();
    }
    void TearDown() override
    {
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }
    // What the stand-in opener was given, once it has written it down: its rename is the last
    // thing it does in the case's folder, so the folder may go after this. "" (and the case fails)
    // when no opener has done so within five seconds.
    std::string Opened()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fs::exists(folder / "opened")) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no opener wrote down what it was given within 5 s";
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(folder / "opened");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // How many times the stand-in opener has been started.
    int Calls()
    {
        std::ifstream in(folder / "calls");
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            ++count;
        return count;
    }

    static bool Said(const std::string& text)
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path folder;
    std::string savedPath;
    Platform::RecordingCanvas screen;
};

// The second opening is waited for as the first is: its opener, left running, once wrote into the
// case's folder while the teardown removed it ("Directory not empty").
TEST_F(HelpPages, ATopicOpensItsPageOfTheProgramsBook)
{
    const std::string page = ExecutableFolderPath().utf8() + "/Readweaver Help/indx_default.html";
    OpenHelpTopic("x_default");
    EXPECT_EQ(Opened(), page);
    EXPECT_EQ(Platform::RegisteredHelpFolders(), std::vector<std::string>{ExecutableFolderPath().utf8()});
    fs::remove(folder / "opened");
    OpenHelpTopic("x_default");
    EXPECT_EQ(Opened(), page) << "opened again";
    EXPECT_EQ(Platform::RegisteredHelpFolders().size(), 1u) << "registered again, listed once";
    EXPECT_EQ(Calls(), 2) << "one opener for each opening";
}

TEST_F(HelpPages, MissingPagesAndPathsOutOfTheBookOpenNothing)
{
    Platform::SetResponderScript("alert 129 -> item 1");
    OpenHelpTopic("x_no_such_topic");
    EXPECT_TRUE(Said("The help page could not be opened: the file \"" + ExecutableFolderPath().utf8() +
                     "/Readweaver Help/indx_no_such_topic.html\" is missing."))
        << (Platform::ResponderLog().empty() ? std::string("nothing said") : Platform::ResponderLog().back());
    CFStringRef escape = CFStringCreateWithCString(nullptr, "../../etc/passwd", kCFStringEncodingMacRoman);
    EXPECT_EQ(AHGotoPage(nullptr, escape, nullptr), paramErr);
    CFRelease(escape);
    EXPECT_EQ(AHGotoPage(nullptr, nullptr, nullptr), paramErr);
    // Nothing was started for them: the opener of a page that is there is the first one started.
    OpenHelpTopic("x_default");
    EXPECT_EQ(Opened(), ExecutableFolderPath().utf8() + "/Readweaver Help/indx_default.html");
    EXPECT_EQ(Calls(), 1);
}

} // namespace
