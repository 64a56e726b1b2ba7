// The report window and its commands.
#include "Main/External/ReadweaverBrowser/ViewerWindow.h"

#include "Main/External/ReadweaverBrowser/ReportRendering.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdio>

namespace Glancer {

// Lays the report out once into the browser's document, which is then what the window shows,
// prints and exports. The menu actions lead to print, askAndExportPdf and close, while Quit only
// emits quitRequested and leaves ending the program to whoever is connected. Export goes through a
// partial file, so a failure leaves a PDF already at the chosen path as it was.
ViewerWindow::ViewerWindow(const QString& filePath, const ReportDocument& report, QWidget* parent)
    : QMainWindow(parent), filePath_(filePath), browser_(new QTextBrowser(this))
{
    // The viewer creates windows without a parent and keeps no list of them, so closing is what
    // frees one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Otherwise a click on a link would make the browser load its target in place of the report.
    browser_->setOpenLinks(false);
    RenderReport(report, browser_->document());
    setCentralWidget(browser_);
    const QString name = QFileInfo(filePath).fileName();
    setWindowTitle(report.title.isEmpty() ? name : report.title + QStringLiteral(" - ") + name);
    // As tall as the report asks, but never taller than the screen's room for windows.
    QSize size(900, 1000);
    // With 1440 x 900 available, the limit is 1420 x 840 and the window becomes 900 x 840. Without
    // a screen the full size stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 60));
    resize(size);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* printAction = file->addAction(tr("&Print..."), this, &ViewerWindow::print);
    printAction->setShortcut(QKeySequence::Print);
    QAction* exportAction = file->addAction(tr("&Export PDF..."), this, &ViewerWindow::askAndExportPdf);
    exportAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    file->addSeparator();
    QAction* closeAction = file->addAction(tr("&Close"), this, &QWidget::close);
    closeAction->setShortcut(QKeySequence::Close);
    QAction* quitAction = file->addAction(tr("&Quit"), this, &ViewerWindow::quitRequested);
    quitAction->setShortcut(QKeySequence::Quit);
}

void ViewerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    QTextCursor start(browser_->document());
    // A cursor made from the document stands at its start. It is set before the scroll bar, since
    // setting a cursor may itself scroll the view.
    browser_->setTextCursor(start);
    browser_->verticalScrollBar()->setValue(0);
}

void ViewerWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        browser_->document()->print(&printer);
}

void ViewerWindow::askAndExportPdf()
{
    const QFileInfo report(filePath_);
    // completeBaseName drops only the last suffix: run.1.xml suggests run.1.pdf.
    const QString suggested = QDir::home().filePath(report.completeBaseName() + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), suggested, tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdf(path, &error))
        QMessageBox::warning(this, tr("Export PDF"), error);
}

bool ViewerWindow::exportPdf(const QString& path, QString* error)
{
    // The PDF is written beside its final name and moved there whole.
    const QString partial = path + QStringLiteral(".part");
    // A leftover from an earlier export must go, or the check below could take it for this one's
    // output.
    QFile::remove(partial);
    {
        // The inner scope destroys the printer before the file is measured and renamed.
        QPrinter printer(QPrinter::HighResolution);
        // Set explicitly because the name ends in .part, from which QPrinter would not choose PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(windowTitle());
        browser_->document()->print(&printer);
    }
    const QFileInfo written(partial);
    // print returns no result, so a missing or empty file is the sign of failure.
    if (!written.exists() || written.size() == 0) {
        QFile::remove(partial);
        if (error)
            *error = tr("The PDF could not be written to %1.").arg(path);
        return false;
    }
    // rename replaces an existing file in one step; a folder under the name is never replaced.
    if (QFileInfo(path).isDir() || std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        if (error)
            *error = tr("The PDF could not be moved to %1.").arg(path);
        return false;
    }
    return true;
}

}  // namespace Glancer
