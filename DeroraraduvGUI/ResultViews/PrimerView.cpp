// The primer picker.
#include "DeroraraduvGUI/ResultViews/PrimerView.h"

#include "DeroraraduvGUI/ResultViews/SendPrimersToReadweaver.h"
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"
#include "UI_Common/QtConnector.h"

#include <boost/filesystem/exception.hpp>

#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { PairColumn, ForwardColumn, ReverseColumn, ForwardTmColumn, ReverseTmColumn, ForwardGcColumn, ReverseGcColumn, ColumnCount };

QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A number from the result file with two decimals; any other text as it stands.
QString twoDecimals(const std::string& text)
{
    bool isNumber = false;
    const double value = QString::fromStdString(text).toDouble(&isNumber);
    return isNumber ? QString::number(value, 'f', 2) : QString::fromStdString(text);
}

// How long the main application gets to take the primers before the hand-off files are removed: it
// looks at the folder every 3 seconds, so this is several of its passes.
constexpr int handOffSeconds = 15;

} // namespace

PrimerView::PrimerView(int port, QWidget* parent)
    : QWidget(parent), exchangePort(port), list(new QTableWidget(0, ColumnCount, this)),
      send(new QPushButton("Send Checked Primers to Readweaver", this))
{
    list->setHorizontalHeaderLabels(
        { "Pair", "Forward Primer", "Reverse Primer", "Forward Tm", "Reverse Tm", "Forward GC%", "Reverse GC%" });
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(send, 0, Qt::AlignLeft);
    send->setEnabled(false);
    checked_connect(send, SIGNAL(clicked()), this, SLOT(sendCheckedPrimers()));
}

void PrimerView::setResult(const SharedServiceResult& result, const SharedDataSource& dataSource)
{
    if (result == shown && result)
        return;
    list->setRowCount(0);
    source = dataSource;
    shown = result;
    if (!result || !result->hasPrimers()) {
        send->setEnabled(false);
        return;
    }
    // The pairs are read back from the result's XML file: a result a channel holds carries only
    // its files, and a picker that read the pairs a fresh search keeps in memory would be empty
    // for every stored Primer-BLAST result.
    const auto pairs = primerPairsOfResult(result);
    int row = 0;
    list->setRowCount(int(pairs.size()));
    for (const auto& pair : pairs) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        number->setCheckState(Qt::Unchecked);
        list->setItem(row, PairColumn, number);
        list->setItem(row, ForwardColumn, fixedItem(QString::fromStdString(pair->forwardPrimer().sequence)));
        list->setItem(row, ReverseColumn, fixedItem(QString::fromStdString(pair->reversePrimer().sequence)));
        list->setItem(row, ForwardTmColumn, fixedItem(twoDecimals(pair->forwardPrimer().meltingTemperature)));
        list->setItem(row, ReverseTmColumn, fixedItem(twoDecimals(pair->reversePrimer().meltingTemperature)));
        list->setItem(row, ForwardGcColumn, fixedItem(twoDecimals(pair->forwardPrimer().gcPercent)));
        list->setItem(row, ReverseGcColumn, fixedItem(twoDecimals(pair->reversePrimer().gcPercent)));
        ++row;
    }
    send->setEnabled(row > 0);
}

DataExchangeFile::Primers PrimerView::checkedPrimers() const
{
    DataExchangeFile::Primers primers;
    const std::string base = source ? source->name() : std::string();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, PairColumn)->checkState() != Qt::Checked)
            continue;
        const std::string pair = base + "_pair" + std::to_string(row + 1);
        primers.emplace_back(pair + "_F", list->item(row, ForwardColumn)->text().toStdString());
        primers.emplace_back(pair + "_R", list->item(row, ReverseColumn)->text().toStdString());
    }
    return primers;
}

void PrimerView::sendCheckedPrimers()
{
    const auto primers = checkedPrimers();
    if (primers.empty()) {
        QMessageBox::information(this, "Readweaver Zerodivovav", "Check the primer pairs to send first.", QMessageBox::Ok);
        return;
    }
    int outcome = SendPrimersToReadweaver::Failed;
    try {
        SendPrimersToReadweaver dialog(
            handOffSeconds, "RW Zerodivovav", "Saving selected primers to Readweaver. Please wait.", primers, exchangePort, this);
        outcome = dialog.exec();
    } catch (const boost::filesystem::filesystem_error&) {
        // No usable temporary directory to hand the primers through: the hand-over failed before it
        // began, which the user is told rather than the program ending on an uncaught exception.
    }
    switch (outcome) {
    case SendPrimersToReadweaver::Done:
    case SendPrimersToReadweaver::Cancelled: break;
    case SendPrimersToReadweaver::Failed:
        QMessageBox::warning(this, "RW Zerodivovav", "There was an error saving your primers to Readweaver.  Please try again.");
        break;
    case SendPrimersToReadweaver::TimedOut:
        QMessageBox::warning(this, "RW Zerodivovav", "Saving your primers to Readweaver has timed out.  Please try again.");
        break;
    default: QMessageBox::warning(this, "Info", "unknown status from send to Readweaver"); break;
    }
}
