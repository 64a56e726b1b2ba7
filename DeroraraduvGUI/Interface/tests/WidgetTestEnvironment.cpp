// One QApplication (on the X server of scripts/with-xvfb.sh) for the widget tests, with its settings in a folder of its own.
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/WidgetApplicationEnvironment.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QSettings>


#include <gtest/gtest.h>

namespace {

// Registers the widget tests' application environment during static initialisation, before any
// test runs, and builds saved sessions whose contents follow from the row index, so tests can
// predict them.
char programName[] = "DeroraraduvInterfaceTests";
// GoogleTest owns the environment and deletes it; the variable exists only to make the
// registration run.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment("RW Zerodivovav Tests", programName));

} // namespace

// With zero rows the session has no data sources but is still saved.
SharedDeroraraduvSession makeStoredSession(const std::string& root, const std::string& id, const std::string& name, bool grouped, int rows)
{
    const auto locations = SessionLocations::forSession(root, id);
    auto descriptor = grouped ? SessionDescriptor::makeGrouped(locations, id, name) : SessionDescriptor::makeIndividual(locations, id, name);
    auto session = DeroraraduvSession::create(descriptor, locations);
    for (int row = 0; row < rows; ++row) {
        if (grouped) {
            // Numbering by pairs keeps the numbers distinct across groups: row 1 gives a1 with 2
            // and b1 with 3, in "Group 2".
            session->addDataSource(DeroraraduvGroupDataSource::create(locations,
                { { 2 * row, "a" + std::to_string(row), "ACGT" }, { 2 * row + 1, "b" + std::to_string(row), "GGCC" } },
                "Group " + std::to_string(row + 1)));
        } else {
            session->addDataSource(DeroraraduvDataSource::create(locations, "ACGTACGT", "seq" + std::to_string(row), row));
        }
    }
    // A failed save marks the test as failed but does not stop it, so the session is returned
    // either way.
    EXPECT_TRUE(SessionFile::save(*session));
    return session;
}
