/*
 * Checks the dialog that offers several reports: it sorts them, returns the selected ones and
 * makes its list wide enough for long paths. The button for opening depends on the selection, so
 * the tests select through the list items.
 */
#include "UI/Services/ReportSelectionDialog.h"

#include "UI_Common/tests/QtTestEnvironment.h"

namespace {

TEST(ReportSelectionDialogTest, ChoosesAmongSortedReports)
{
    // The paths are given out of order, so the checks of items 0 and 4 show the sorting.
    ReportSelectionDialog dialog({"/r/e_fastqc.html", "/r/a_fastqc.html", "/r/c_fastqc.html", "/r/b_fastqc.html",
                                  "/r/d_fastqc.html"},
                                 nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Report Selection");
    ASSERT_EQ(dialog.list().count(), 5);
    EXPECT_EQ(dialog.list().item(0)->text(), "/r/a_fastqc.html");
    EXPECT_EQ(dialog.list().item(4)->text(), "/r/e_fastqc.html");
    EXPECT_FALSE(dialog.openButton().isEnabled());
    dialog.list().item(1)->setSelected(true);
    EXPECT_TRUE(dialog.openButton().isEnabled());
    dialog.list().item(3)->setSelected(true);
    EXPECT_EQ(dialog.selectedReports(), (QStringList {"/r/b_fastqc.html", "/r/d_fastqc.html"}));
    // Emptying the selection must disable the button again, not only leave it as it was.
    dialog.list().clearSelection();
    EXPECT_FALSE(dialog.openButton().isEnabled());
    EXPECT_TRUE(dialog.selectedReports().isEmpty());

    dialog.list().item(2)->setSelected(true);
    // click() does nothing on a disabled button, so an item has to be selected first.
    dialog.openButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The reports of one run share a long folder: at the list's own width every entry showed only
// the folder's start, and no report could be told from another.
TEST(ReportSelectionDialogTest, TheListShowsWholePaths)
{
    const QString folder = QStringLiteral("/home/lab/projects/sequencing/run-folders/fastqc/reports/");
    const QStringList reports = {folder + "a-sample_fastqc.html", folder + "b-sample_fastqc.html",
                                 folder + "c-sample_fastqc.html", folder + "d-sample_fastqc.html",
                                 folder + "e-sample_fastqc.html"};
    ReportSelectionDialog dialog(reports, nullptr);
    // The viewport gets its final width only once the dialog is laid out, hence the call before
    // measuring.
    dialog.show();
    const int needed = dialog.list().fontMetrics().horizontalAdvance(reports.first());
    // The viewport leaves out the frame and any vertical scroll bar, so this is the width a path
    // really has.
    EXPECT_GE(dialog.list().viewport()->width(), needed);
}

} // namespace
