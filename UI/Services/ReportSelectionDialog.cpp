/*
 * Offers a sorted list of reports and returns the texts of the entries the user selected. The
 * constructor fills the list, sizes it to its longest entry and wires the buttons; from then on
 * each change of the selection decides whether the open button can be pressed. The caller reads
 * the selection from the dialog after it has been accepted.
 */
#include "UI/Services/ReportSelectionDialog.h"

#include "UI_Common/Activation.h"
#include "UI_Common/QtConnector.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

ReportSelectionDialog::ReportSelectionDialog(const QStringList& reports, QWidget* parent)
    : QDialog(parent)
    , open(QStringLiteral("Open Selected Reports"))
{
    label.setText(QStringLiteral("You have generated %1 reports. Please select a subset of reports to view.")
                      .arg(reports.size()));
    reportList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    reportList.addItems(reports);
    reportList.sortItems(Qt::AscendingOrder);
    // Wide enough for whole paths, as far as the screen allows: the reports of one run share
    // their folder, and at the list's own width every entry showed only that folder's start,
    // never the report's own name.
    int widest = 0;
    for (const QString& report : reports)
        widest = std::max(widest, reportList.fontMetrics().horizontalAdvance(report));
    int room = 1200;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().width() * 9 / 10;
    // With a longest entry of 600 pixels the list asks for 640; on a screen 1000 pixels wide a
    // longer entry is held to 900. The 1200 serves when there is no primary screen.
    reportList.setMinimumWidth(std::min(widest + 40, room));
    buttons.addButton(QDialogButtonBox::Cancel);
    buttons.addButton(&open, QDialogButtonBox::AcceptRole);
    // The widgets are members that also become children of the dialog. They are destroyed before
    // the base class and detach themselves then, so the dialog does not delete them a second time.
    layout.addWidget(&label);
    layout.addWidget(&reportList);
    layout.addWidget(&buttons);
    setLayout(&layout);
    setWindowTitle(QStringLiteral("Report Selection"));
    checked_connect(&buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(&buttons, SIGNAL(rejected()), this, SLOT(reject()));
    checked_connect(reportList.selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
                    SLOT(handleSelectionChange()));
    // Nothing is selected at the start, so the button waits for handleSelectionChange.
    open.setEnabled(false);
}

QStringList ReportSelectionDialog::selectedReports() const
{
    QStringList texts;
    for (const QListWidgetItem* item : reportList.selectedItems())
        texts << item->text();
    return texts;
}

void ReportSelectionDialog::handleSelectionChange()
{
    open.setEnabled(!reportList.selectedItems().isEmpty());
}

void ReportSelectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateAndShow(this);
}
