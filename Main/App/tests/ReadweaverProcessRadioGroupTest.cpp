// Radio buttons inside a dialog's radio group, clicked as a person clicks them: the Find Bases
// dialog's "Find What" kinds decide whether an ambiguity code in the pattern stands for itself or
// for the bases it names, so the click shows in what the dialog finds, read back over the socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;

struct FindKindRow {
    const char* name;
    std::vector<int> clicks;  // the radios clicked, by row in the group (1 "Letters as typed")
    bool found;
};

class RadioGroupClicks : public ReadweaverToolProcess, public testing::WithParamInterface<FindKindRow> {};

// The pattern "gnattc" holds an N: as a pattern (the dialog's first choice) it finds the EcoRI
// site at bases 5 to 10, which the letter typed next replaces; taken as typed it is in no read,
// and the dialog says so in an alert.
TEST_P(RadioGroupClicks, TheFindKindClickedDecidesWhatIsFound)
{
    const FindKindRow& row = GetParam();
    const std::string original = "ACGTGAATTCAAGG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow(std::string("radio-") + row.name, "read-1 one EcoRI site", original, editor));

    // From the bottom of the sequence window's Project menu: Edit Features, Feature Listings, Find Bases.
    openMenu("read-1", "Project");
    for (int step = 0; step < 3; ++step)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    // Letters typed while the dialog is still coming up lose the first of them ("nattc" finds one
    // base less), as the other dialog roads found on a loaded machine.
    ASSERT_TRUE(activate(windowNamed("Find Bases"), "Find Bases"));
    xdotool({"type", "--delay", "40", "gnattc"});
    for (int radio : row.clicks) {
        // The group's radios stand 18 pixels apart from 53 down, 105 to 295 across.
        ASSERT_TRUE(clickAndWait("Find Bases", 150, 53 + 18 * (radio - 1) + 8));
    }

    screenshot(std::string("radio-") + row.name + "-1.png");
    const int alertsBefore = alertsSaying(log_);
    xdotool({"key", "Return"});
    if (!row.found) {
        ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << "the nothing-found alert\n" << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    xdotool({"key", "Escape"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);

    if (row.found) {
        xdotool({"windowactivate", "--sync", editor});
        xdotool({"type", "w"});
        const std::string replaced = "ACGTWAAGG";
        EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, replaced), replaced) << readFile(log_);
    }

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(FindBases, RadioGroupClicks,
                         testing::Values(FindKindRow{"patterns", {}, true}, FindKindRow{"as-typed", {1}, false},
                                         FindKindRow{"typed-then-patterns", {1, 2}, true}),
                         [](const testing::TestParamInfo<FindKindRow>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
