// The one-line summary of a project's assembly parameters and its tool tip table: which pieces
// and rows appear for which settings, how long handle names are cut, and when the line is
// computed again.
#include "UI/HelperDialogs/AssemblyParametersArea.h"

#include "Model/ProjectSettings.h"
#include "UI/Widgets/SmallWidgets.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Change = std::function<void(HXModel::AssemblyParameters&)>;

// The last table row for consensus method 2, shared by the tables expected below because new
// settings use that method.
const QString pluralityRow = "<tr><td>Consensus</td><td>: by Plurality</td></tr>";

TEST(AssemblyParametersAreaTest, TheLineAndTheTableFollowTheParameters)
{
    // Each row changes default parameters through a function and gives the full line and full
    // table. The comparison is exact, so a piece that should be left out, a changed order or a
    // different separator fails.
    const struct {
        const char* name;
        Change change;
        QString line;
        QString table;
    } rows[] = {
        {"defaults", [](HXModel::AssemblyParameters&) {},
         "Dirty Data, ReAligner prefer 3' gaps, 85% Min Match, 20bp Min Overlap, Consensus by Plurality",
         "<table><tr><td>Algorithm</td><td>: Dirty Data</td></tr><tr><td>Gap Placement</td><td>: ReAligner (prefer "
         "3' gaps)</td></tr><tr><td>Min Match</td><td>: 85%</td></tr><tr><td>Min Overlap</td><td>: 20bp</td></tr>"
             + pluralityRow + "</table>"},
        {"by name, clean data",
         [](HXModel::AssemblyParameters& p) {
             // Assembling by name adds one piece at the front of the line but two rows to the
             // table, the handle and the parse rule. Clean Data brings the loop limit along, here
             // the default 2bp, and without the 3' preference the bare word ReAligner is left.
             p.assembleByName = true;
             p.algorithm = HXModel::CleanData;
             p.prefer3PrimeGaps = false;
         },
         "Assemble by Handle1, Clean Data 2bp max loop, ReAligner, 85% Min Match, 20bp Min Overlap, Consensus by "
         "Plurality",
         "<table><tr><td>Assemble by</td><td>: Handle1</td></tr><tr><td>Parse Rule</td><td>: _ - Underscore "
         "delimiter</td></tr><tr><td>Algorithm</td><td>: Clean Data (2bp max loop)</td></tr><tr><td>Gap "
         "Placement</td><td>: ReAligner</td></tr><tr><td>Min Match</td><td>: 85%</td></tr><tr><td>Min "
         "Overlap</td><td>: 20bp</td></tr>"
             + pluralityRow + "</table>"},
        {"large gap leaves the ReAligner out",
         [](HXModel::AssemblyParameters& p) {
             // useReAligner stays at its default of true here, yet with Large Gap the line omits
             // the ReAligner and the table says "no ReAligner", the same result as switching it
             // off.
             p.algorithm = HXModel::LargeGap;
             p.minMatchPercentage = 60;
             p.minOverlap = 100;
         },
         "Large Gap, 60% Min Match, 100bp Min Overlap, Consensus by Plurality",
         "<table><tr><td>Algorithm</td><td>: Large Gap</td></tr><tr><td>Gap Placement</td><td>: no "
         "ReAligner</td></tr><tr><td>Min Match</td><td>: 60%</td></tr><tr><td>Min Overlap</td><td>: "
         "100bp</td></tr>"
             + pluralityRow + "</table>"},
        {"no ReAligner", [](HXModel::AssemblyParameters& p) { p.useReAligner = false; },
         "Dirty Data, 85% Min Match, 20bp Min Overlap, Consensus by Plurality",
         "<table><tr><td>Algorithm</td><td>: Dirty Data</td></tr><tr><td>Gap Placement</td><td>: no "
         "ReAligner</td></tr><tr><td>Min Match</td><td>: 85%</td></tr><tr><td>Min Overlap</td><td>: 20bp</td></tr>"
             + pluralityRow + "</table>"},
    };
    for (const auto& row : rows) {
        // New settings for each row, so a change made by one row does not reach the next.
        HXModel::ProjectSettings settings;
        HXModel::AssemblyParameters parameters;
        row.change(parameters);
        settings.setAssemblyParameters(parameters);
        EXPECT_EQ(AssemblyParametersArea::summaryText(settings), row.line) << row.name;
        EXPECT_EQ(AssemblyParametersArea::summaryHtml(settings), row.table) << row.name;
    }
}

TEST(AssemblyParametersAreaTest, LongHandleNamesAreCutInTheLineOnlyAndParseRulesNamed)
{
    // These two lengths lie on either side of the limit: 15 characters are shown whole, while 16
    // are cut to the first 13 and an ellipsis, 14 characters in all.
    const QString fifteen = "ABCDEFGHIJKLMNO";
    const QString sixteen = "ABCDEFGHIJKLMNOP";
    // The table is expected to hold the full name in each case. The name with markup stays as
    // typed in the line but is escaped in the table, where it would otherwise be read as tags.
    const struct {
        const char* name;
        QString handle;
        unsigned delimiter;
        QString lineStart;
        QString parseRule;
    } rows[] = {
        {"15 characters", fifteen, 0, "Assemble by ABCDEFGHIJKLMNO, ", "_ - Underscore delimiter"},
        {"16 characters", sixteen, 10, "Assemble by ABCDEFGHIJKLM" + QString(QChar(0x2026)) + ", ",
         "'  ' - Space delimiter"},
        {"advanced expression", "é-handle", 11, QString::fromUtf8("Assemble by é-handle, "), "Advanced Expression"},
        {"markup in a name", "<b>x</b>", 3, "Assemble by <b>x</b>, ", ": - Colon delimiter"},
    };
    for (const auto& row : rows) {
        HXModel::ProjectSettings settings;
        HXModel::AssemblyParameters parameters;
        parameters.assembleByName = true;
        // Names are stored as UTF-8 in a std::string, so the accented letter takes two bytes there
        // but counts as one character on screen.
        parameters.abnParams.setHandleName(2, row.handle.toUtf8().toStdString());
        // The summary uses the name of the active handle, so renaming handle 2 has no effect on it
        // until that handle is made active.
        parameters.abnParams.setActiveHandle(2);
        parameters.abnParams.setDelimiter(row.delimiter);
        settings.setAssemblyParameters(parameters);
        // Just the start is compared, up to the separator after the name; this catches a name that
        // is cut too late as well as one cut too early.
        EXPECT_TRUE(AssemblyParametersArea::summaryText(settings).startsWith(row.lineStart))
            << row.name << ": " << AssemblyParametersArea::summaryText(settings).toStdString();
        const QString html = AssemblyParametersArea::summaryHtml(settings);
        EXPECT_TRUE(html.startsWith("<table><tr><td>Assemble by</td><td>: " + row.handle.toHtmlEscaped()
                                    + "</td></tr><tr><td>Parse Rule</td><td>: " + row.parseRule + "</td></tr>"))
            << row.name << ": " << html.toStdString();
    }
}

TEST(AssemblyParametersAreaTest, ConsensusMethodEndsTheLineAndTheTable)
{
    // Method 7 has no name. The table then ends with the overlap row, and the line ends with the
    // separator that follows the overlap piece.
    const struct {
        int method;
        QString lineEnd;
        QString tableEnd;
    } rows[] = {
        {1, "Consensus by Inclusivity", "<tr><td>Consensus</td><td>: by Inclusivity</td></tr></table>"},
        {2, "Consensus by Plurality", pluralityRow + "</table>"},
        {3, "Consensus by Confidence", "<tr><td>Consensus</td><td>: by Confidence</td></tr></table>"},
        {7, "20bp Min Overlap, ", "<tr><td>Min Overlap</td><td>: 20bp</td></tr></table>"},
    };
    for (const auto& row : rows) {
        HXModel::ProjectSettings settings;
        // Sets the field directly instead of going through setConsensusMethod().
        settings.sticky()->consensusMethod = row.method;
        EXPECT_TRUE(AssemblyParametersArea::summaryText(settings).endsWith(row.lineEnd)) << row.method;
        EXPECT_TRUE(AssemblyParametersArea::summaryHtml(settings).endsWith(row.tableEnd)) << row.method;
    }
}

TEST(AssemblyParametersAreaTest, TheRowReadsTheSettingsAgainOnlyForItsTwoNames)
{
    // Declared before the window, because the area inside the window was given its address and
    // must not outlive it.
    HXModel::ProjectSettings settings;
    QMainWindow window;
    auto* area = new AssemblyParametersArea(&settings);
    // The window becomes the parent of the area and deletes it, so the test does not.
    window.addToolBar(Qt::TopToolBarArea, area);
    // 900 pixels leave room for the whole line, so text(), what the label shows, can be compared
    // with the uncut summary.
    window.resize(900, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(area->windowTitle(), "Current Assembly Parameters");
    EXPECT_FALSE(area->isMovable());
    EXPECT_FALSE(area->isFloatable());
    EXPECT_EQ(area->allowedAreas(), Qt::TopToolBarArea);
    ElidedLabel& label = area->summaryLabel();
    EXPECT_EQ(label.objectName(), "assemblyParamsLabel");
    const QString before = AssemblyParametersArea::summaryText(settings);
    EXPECT_EQ(label.text(), before);
    EXPECT_EQ(label.toolTip(), AssemblyParametersArea::summaryHtml(settings));

    // Both settings are changed before any notice is given. If the area recomputed its line for
    // "comment", the new values would show at once.
    HXModel::AssemblyParameters changed;
    changed.algorithm = HXModel::LargeGap;
    settings.setAssemblyParameters(changed);
    settings.setConsensusMethod(3);
    area->projectSettingChanged(HXModel::PropertyAttributeName("comment"));
    EXPECT_EQ(label.fullText(), before) << "another setting changes nothing";
    // The area reads everything afresh: the notice names the assembly parameters, but the
    // consensus method changed earlier appears as well.
    area->projectSettingChanged(HXModel::PropertyAttributeName("assemblyParams"));
    EXPECT_EQ(label.fullText(), "Large Gap, 85% Min Match, 20bp Min Overlap, Consensus by Confidence");
    EXPECT_EQ(label.toolTip(), AssemblyParametersArea::summaryHtml(settings));
    settings.setAssemblyParameters(HXModel::AssemblyParameters());
    settings.setConsensusMethod(1);
    // The second of the two names the area listens to. Here too the parameters set just before
    // come along, and the line returns to Dirty Data.
    area->projectSettingChanged(HXModel::PropertyAttributeName("consensusMethod"));
    const QString after =
        "Dirty Data, ReAligner prefer 3' gaps, 85% Min Match, 20bp Min Overlap, Consensus by Inclusivity";
    EXPECT_EQ(label.fullText(), after);
    EXPECT_EQ(label.text(), after);
    EXPECT_EQ(label.toolTip(), AssemblyParametersArea::summaryHtml(settings));

    // A window narrower than the line cuts it at the right; the tool tip keeps everything.
    window.resize(200, 200);
    // Runs the event loop for a moment so that the resize reaches the label and the line is cut to
    // the new width.
    QTest::qWait(50);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    // chopped(1) takes off the ellipsis; what is left must be the beginning of the full line,
    // which shows that the cut is at the right.
    EXPECT_TRUE(after.startsWith(label.text().chopped(1)));
    EXPECT_EQ(label.toolTip(), AssemblyParametersArea::summaryHtml(settings));
    // Puts the method back to 2, Plurality, the value that new settings are expected to have in
    // the first test.
    settings.setConsensusMethod(2);
}

} // namespace
