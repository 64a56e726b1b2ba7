// One report in a window: the laid-out report in a read-only browser, and the File menu's Print
// (the system's print dialog), Export PDF (a save dialog, then the report as a PDF file), Close and
// Quit.
#pragma once

#include "Main/External/ReadweaverBrowser/ReportDocument.h"

#include <QMainWindow>

class QTextBrowser;

namespace Glancer {

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    ViewerWindow(const QString& filePath, const ReportDocument& report, QWidget* parent = nullptr);

    QString filePath() const { return filePath_; }
    QTextBrowser* browser() const { return browser_; }
    // Writes the report as a PDF to path; false (with nothing left under path) when it cannot.
    bool exportPdf(const QString& path, QString* error);

signals:
    void quitRequested();

protected:
    // Each report opens at its top, whatever the layout of its pictures scrolled meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    void print();
    void askAndExportPdf();

    QString filePath_;
    QTextBrowser* browser_;
};

}  // namespace Glancer
