#include "UI/Services/ReportSelectionDialog.h"

#include "UI_Common/tests/QtTestEnvironment.h"

namespace {

TEST(ReportSelectionDialogTest, ChoosesAmongSortedReports)
{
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
    dialog.list().clearSelection();
    EXPECT_FALSE(dialog.openButton().isEnabled());
    EXPECT_TRUE(dialog.selectedReports().isEmpty());

    dialog.list().item(2)->setSelected(true);
    dialog.openButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
