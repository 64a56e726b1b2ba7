// Lets the user pick which of many reports to open; the FastQC bridge item uses it for five or
// more reports when the main application asks for the choice.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

class ReportSelectionDialog : public QDialog {
    Q_OBJECT

public:
    ReportSelectionDialog(const QStringList& reports, QWidget* parent);
    // The selected entries' texts, in the order the list reports them.
    QStringList selectedReports() const;
    QPushButton& openButton() { return open; }
    QListWidget& list() { return reportList; }

public slots:
    void handleSelectionChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout layout;
    QLabel label;
    QListWidget reportList;
    QDialogButtonBox buttons;
    QPushButton open;
};
