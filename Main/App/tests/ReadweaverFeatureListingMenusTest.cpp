// A record's feature listing sorted and its rows chosen from the menus, as a person does it: a
// GenBank entry whose features' names run against their places (zeta, alpha, Mid) opened into a
// new project, Project > Feature Listings, then in the listing's own menu bar Display > Sort
// Fragments by Name (case ignored: alpha, Mid, zeta), Ctrl+A and Ctrl+C; Display > Sort Fragments
// by Position and Ctrl+C again (the rows follow the sort at once); Project > Select None and
// Ctrl+C, which leaves an empty text on the clipboard; Project > Invert Selection (every row), a
// click on the second row, Invert Selection once more and Ctrl+C: every row but the clicked one;
// Project > Rename Item… in the project window, after which the listing's title holds the new
// name. The copied texts are read from the X clipboard; the window is judged on screen.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// A point of the listing's second row, in its content: the count line is 20 high, a row of a
// feature with one qualifier about 94.
constexpr int kListingSecondRowV = 20 + 94 + 40;

std::string SortingListingRecord()
{
    std::string bases;
    for (int i = 0; bases.size() < 300; ++i)
        bases += "gattacagcatcgatcgt"[i % 18];
    return genBankText("LOCUS       sortdemo     300 bp    DNA     linear\n"
                       "FEATURES             Location/Qualifiers\n"
                       "     gene            11..40\n"
                       "                     /gene=\"zeta\"\n"
                       "     gene            61..90\n"
                       "                     /gene=\"alpha\"\n"
                       "     gene            101..130\n"
                       "                     /gene=\"Mid\"\n",
                       bases);
}

class ReadweaverFeatureListingMenus : public ReadweaverToolProcess {
protected:
    // The text a Ctrl+C in the listing put on the X clipboard, read until `arrived` holds of it or
    // five seconds have passed; the clipboard is first given a text of ours ("before"), so that
    // the copy is seen to replace it.
    std::string copiedText(const std::string& title, bool (*arrived)(const std::string&))
    {
        (void)run({"/bin/sh", "-c", "printf before | /usr/bin/xclip -selection clipboard"});
        EXPECT_TRUE(keyAndWait(title, "ctrl+c"));
        std::string copied = "before";
        for (int tries = 0; tries < 50 && !arrived(copied); ++tries) {
            std::this_thread::sleep_for(100ms);
            copied = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"});
        }
        return copied;
    }
    // The names of the rows a Ctrl+C in the listing put on the X clipboard, in their order; the
    // clipboard is first given a text of ours, so that the copy is seen to replace it.
    std::vector<std::string> copiedNames(const std::string& title)
    {
        const std::string copied =
            copiedText(title, [](const std::string& text) { return text.find("Name: ") != std::string::npos; });
        std::vector<std::string> names;
        std::istringstream lines(copied);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Name: ", 0) == 0)
                names.push_back(line.substr(6));
        return names;
    }
};

TEST_F(ReadweaverFeatureListingMenus, TheMenusSortAndInvertTheRows)
{
    const fs::path record = folder_ / "sortdemo.gb";
    std::ofstream(record) << SortingListingRecord();
    ASSERT_NO_FATAL_FAILURE(launchForTools("feature-listing-menus"));
    EXPECT_EQ(client({"open", record.string()}), "");
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, "sortdemo"), "sortdemo") << readFile(log_);

    // The new item comes in selected: its listing, in the features' order of place.
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Feature Listings"));
    const std::string title = "Feature Listing - sortdemo";
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(title), title));

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Display", "Sort Fragments by Name"));
    ASSERT_TRUE(clickAndWait(title, 200, 60));
    ASSERT_TRUE(keyAndWait(title, "ctrl+a"));
    screenshot("feature-listing-menus-1.png");
    EXPECT_EQ(copiedNames(title), (std::vector<std::string>{"alpha gene", "Mid gene", "zeta gene"}));

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Display", "Sort Fragments by Position"));
    EXPECT_EQ(copiedNames(title), (std::vector<std::string>{"zeta gene", "alpha gene", "Mid gene"}));

    // Select None, then Ctrl+C: an empty text replaces ours on the clipboard (it used to keep
    // the text of the copy before).
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Project", "Select None"));
    EXPECT_EQ(copiedText(title, [](const std::string& copied) { return copied.empty(); }), "");

    // None is selected: inverted, every row is; the second row clicked and inverted again, the
    // other two are.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Project", "Invert Selection"));
    ASSERT_TRUE(clickAndWait(title, 200, kListingSecondRowV));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Project", "Invert Selection"));
    screenshot("feature-listing-menus-2.png");
    EXPECT_EQ(copiedNames(title), (std::vector<std::string>{"zeta gene", "Mid gene"}));

    // Project > Rename Item… in the project window (the item is still the selected one; its
    // name comes selected, so what is typed replaces it): the listing's title follows.
    ASSERT_NO_FATAL_FAILURE(renameSelectedItem("renamed demo"));
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, "renamed demo"), "renamed demo") << readFile(log_);
    EXPECT_FALSE(shownWindowNamed("Feature Listing - renamed demo", 10s).empty()) << readFile(log_);
    screenshot("feature-listing-menus-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
