// The companion's message boxes answered through their own modal loops.
#include "UI/HelperDialogs/MessageBox.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each row opens a real box, answers it with one key and compares the returned bool. Return on the
// two confirm variants shows where the default lies: true for the plain one, false for the one
// that defaults to cancel.
TEST(MessageBoxTest, AnswersFollowTheDefaultButtons)
{
    struct Row {
        const char* name;
        std::function<bool()> ask;
        Qt::Key key;
        bool expected;
    };
    const auto confirm = [] {
        return HXMessageBox::confirm(QMessageBox::Warning, "T", "text", "info", "Set to Defaults", nullptr);
    };
    const auto confirmDefaultCancel = [] {
        return HXMessageBox::confirmDefaultCancel(QMessageBox::Warning, "T", "text", "info", "Go", nullptr);
    };
    const auto yesNo = [] { return HXMessageBox::askYesNo(QMessageBox::Question, "T", "text", "info", nullptr); };
    const Row rows[] = {
        {"confirm, Return", confirm, Qt::Key_Return, true},
        {"confirm, Escape", confirm, Qt::Key_Escape, false},
        {"confirm default cancel, Return", confirmDefaultCancel, Qt::Key_Return, false},
        {"yes/no, Return", yesNo, Qt::Key_Return, false},
        {"yes/no, Escape", yesNo, Qt::Key_Escape, false},
    };
    for (const Row& row : rows) {
        // The answer has to be arranged before the box opens, since ask() returns only once its
        // modal loop has ended.
        const auto seen = pressOnNextModal(row.key);
        EXPECT_EQ(row.ask(), row.expected) << row.name;
        EXPECT_TRUE(seen->seen) << row.name;
        EXPECT_EQ(seen->text, "text") << row.name;
        EXPECT_EQ(seen->informativeText, "info") << row.name;
    }
    // Neither Return nor Escape gives true for the yes/no box, so the accepting answer is reached
    // by clicking the button with that label.
    const auto seen = clickOnNextModal("Yes");
    EXPECT_TRUE(yesNo());
}

TEST(MessageBoxTest, NoticeShowsItsTextsAndReturnsOnOk)
{
    // Arranged first for the same reason: notify() blocks until the box is closed, and the
    // recorded texts can be read only afterwards.
    const auto seen = pressOnNextModal(Qt::Key_Return);
    HXMessageBox::notify(QMessageBox::Critical, "Open Project", "File \"x\" not found.", "", nullptr);
    EXPECT_EQ(seen->title, "Open Project");
    EXPECT_EQ(seen->text, "File \"x\" not found.");
    EXPECT_TRUE(seen->informativeText.isEmpty());
}

// Print runs the system's print dialog from the box: cancelled, nothing is printed; accepted, the
// main text is printed (read back from the PDF with pdftotext) and the informative text is not.
TEST(MessageBoxTest, InformationWithPrintPrintsTheMainTextOnly)
{
    QTemporaryDir folder;
    // Each pass has its own file name, so a file found after one pass cannot have come from the
    // other.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "print dialog accepted" : "print dialog cancelled");
        const QString pdf = folder.filePath(accept ? "accepted.pdf" : "cancelled.pdf");
        HXMessageBox::informationWithPrint box(QMessageBox::Information, "Run Notes", "Reads aligned: 1204", nullptr);
        box.setInformativeText("Informative text, not printed");
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
        EXPECT_EQ(box.buttonRole(box.printButton()), QMessageBox::HelpRole);
        EXPECT_EQ(box.printButton()->text(), "Print");
        // Declared outside the callbacks because the outer one fills it while exec() is running
        // and the checks read it after exec() has returned.
        std::shared_ptr<ModalSeen> printDialog;
        // Two modal loops are nested here. The outer answer runs while the box is up and arranges
        // the inner answer before it clicks Print, because the click does not return until the
        // print dialog is closed.
        const auto seen = answerNextModal([&](QWidget&) {
            printDialog = answerNextModal([&](QWidget& modal) {
                auto* dialog = qobject_cast<QPrintDialog*>(&modal);
                // Escape also ends a modal that is not a print dialog, so an unexpected window
                // does not leave the test waiting in its loop.
                if (!dialog || !accept) {
                    QTest::keyClick(&modal, Qt::Key_Escape);
                    return;
                }
                // Straight to the printer the box made, past the dialog's own printer choice.
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                dialog->done(QDialog::Accepted);
            });
            box.printButton()->click();
        });
        box.exec();
        ASSERT_TRUE(seen->seen);
        ASSERT_TRUE(printDialog && printDialog->seen);
        EXPECT_EQ(printDialog->title, "Print");
        if (!accept) {
            EXPECT_FALSE(QFileInfo::exists(pdf));
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess text;
        // The "-" argument makes pdftotext write to standard output, which is read once the
        // process has ended.
        text.start("/usr/bin/pdftotext", {pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(20000)) << "pdftotext is needed (scripts/install-deps.sh)";
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains("Reads aligned: 1204")) << printed.toStdString();
        EXPECT_FALSE(printed.contains("Informative")) << printed.toStdString();
    }
}

} // namespace
