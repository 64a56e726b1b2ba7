// The RNA-Seq chart window and its table model.
#include "DeroraraduvGUI/RnaSeqCharts/RnaSeqChartMainWindow.h"

#include <qcustomplot.h>

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// A table far beyond what an expression file holds is refused rather than read into memory.
constexpr qint64 maximumTableBytes = qint64(512) * 1024 * 1024;

} // namespace

// Reads the whole table into memory once; the model offers no way to change it afterwards. The
// first line gives the header, and each later line that is not empty gives a row. A return before
// the header is read leaves header and rows empty with problem set, so callers have to look at
// error() before they trust the contents.
RnaSeqExpressionTable::RnaSeqExpressionTable(const std::string& path, QObject* parent) : QAbstractTableModel(parent)
{
    const QString name = QString::fromLocal8Bit(path.c_str());
    QFile file(name);
    // A folder is turned away by isFile before any attempt to open it, and gets the same message
    // as a missing file.
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        problem = "The expression table " + name + " could not be opened.";
        return;
    }
    if (file.size() > maximumTableBytes) {
        problem = "The expression table " + name + " is too large to chart.";
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    // A file of zero bytes fails the read, while a file that starts with a blank line gives an
    // empty header; both count as empty.
    if (!in.readLineInto(&line) || line.isEmpty()) {
        problem = "The expression table " + name + " is empty.";
        return;
    }
    header = line.split('\t');
    while (in.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        QStringList cells = line.split('\t');
        // Short rows are padded to the header's width, so a column index found in the header can
        // be used on any row. With a header of 14 columns, a row of 3 cells gains 11 empty ones.
        // Without this, rows[0][sample1] below could run past the end of the first row.
        while (cells.size() < header.size())
            cells.append(QString());
        rows.push_back(cells);
    }
    // A differential expression file names its two samples in every row; a tracking file has
    // one FPKM column per condition.
    const int sample1 = column("sample_1"), sample2 = column("sample_2");
    // column() gives -1 for a name the header lacks, so the check below needs all four columns
    // before it takes the table as a differential expression file.
    const int value1 = column("value_1"), value2 = column("value_2");
    if (sample1 >= 0 && sample2 >= 0 && value1 >= 0 && value2 >= 0) {
        // The condition names come from the first row alone. A table with a header but no rows
        // falls back to the column names, since there is no cell to read.
        conditionNames = QStringList { rows.empty() ? QString("sample_1") : rows[0][sample1],
            rows.empty() ? QString("sample_2") : rows[0][sample2] };
        conditionColumns = { value1, value2 };
    } else {
        for (int i = 0; i < header.size(); ++i) {
            if (header[i].endsWith("_FPKM")) {
                // The suffix "_FPKM" has five characters, so "q1_FPKM" gives the condition "q1".
                // Name and column are appended together, which keeps the two lists in step by
                // index.
                conditionNames.append(header[i].chopped(5));
                conditionColumns.push_back(i);
            }
        }
    }
    // Here the header and rows stay loaded although problem is set, so the table can still show
    // the file's contents beside the message.
    if (conditionColumns.empty())
        problem = "The file " + name + " is not an expression table: its header names no expression values.";
}

// A flat table has no children, so a valid parent gets 0, as Qt expects of table models;
// columnCount does the same.
int RnaSeqExpressionTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }

int RnaSeqExpressionTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(header.size()); }

QVariant RnaSeqExpressionTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(rows.size()))
        return {};
    // value() gives an empty string for a column past the end of the row, where operator[] would
    // be out of range.
    const QString& cell = rows[std::size_t(index.row())].value(index.column());
    bool ok = false;
    const double value = cell.toDouble(&ok);
    // A cell that parses as a number is handed out as a double and any other as its text: "0.8"
    // becomes 0.8, while "liver" stays a string.
    return ok ? QVariant(value) : QVariant(cell);
}

QVariant RnaSeqExpressionTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return header.value(section);
}

// Every failure gives NaN: a row out of range, a column of -1 from column(), a missing cell or
// text that is not a number. Callers can thus pass a column() result on unchecked and filter the
// values afterwards.
double RnaSeqExpressionTable::number(int row, int column) const
{
    if (row < 0 || row >= int(rows.size()) || column < 0)
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = rows[std::size_t(row)].value(column).toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

std::vector<double> RnaSeqExpressionTable::expression(int row) const
{
    std::vector<double> values;
    // Follows conditionColumns, so element i belongs to conditions()[i], and the result has one
    // value per condition even when a cell is unreadable.
    for (int column : conditionColumns)
        values.push_back(number(row, column));
    return values;
}

// Builds the widgets first and fills the plots only when the table could be used. The model
// belongs to the window; the other widgets are created without a parent and get one when they are
// placed in the tabs, the splitter and the layout.
RnaSeqChartMainWindow::RnaSeqChartMainWindow(const std::string& path, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("RNA-Seq Charts: " + QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName());
    model = new RnaSeqExpressionTable(path, this);
    view = new QTableView;
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    scatter = new QCustomPlot;
    volcano = new QCustomPlot;
    bars = new QCustomPlot;
    problem = new QLabel(model->error());
    problem->setWordWrap(true);
    problem->setVisible(!model->error().isEmpty());

    auto* plots = new QTabWidget;
    plots->addTab(scatter, "Scatter");
    plots->addTab(volcano, "Volcano");
    plots->addTab(bars, "Bar");
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(view);
    splitter->addWidget(plots);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(problem);
    layout->addWidget(splitter);
    setCentralWidget(central);
    resize(900, 700);

    // With an unusable table the plots stay without graphs and no selection handler is connected,
    // so the window shows just the message and the table view.
    if (!model->error().isEmpty())
        return;
    buildScatter();
    buildVolcano();
    // The view creates its selection model in setModel, so this has to come after that call. It
    // also has to come before selectRow below, whose change of current row draws the first bar
    // plot.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { showRow(current.row()); });
    if (model->rowCount() > 0)
        view->selectRow(0);
}

void RnaSeqChartMainWindow::buildScatter()
{
    const auto& conditions = model->conditions();
    // A tracking file with a single condition has nothing to plot against, so the scatter tab
    // stays empty.
    if (conditions.size() < 2)
        return;
    QVector<double> x, y;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The check above ensures at least two values here. A NaN from an unreadable cell fails
        // the comparisons below and is left out along with the zeros.
        const auto values = model->expression(row);
        // Zero expression cannot be drawn on a log scale.
        if (values[0] > 0 && values[1] > 0) {
            x.append(values[0]);
            y.append(values[1]);
        }
    }
    auto* graph = scatter->addGraph();
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
    // The false tells QCustomPlot that the points are not sorted by x; they are in table order,
    // and the plot sorts them itself.
    graph->setData(x, y, false);
    for (QCPAxis* axis : { scatter->xAxis, scatter->yAxis }) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    }
    scatter->xAxis->setLabel(conditions[0]);
    scatter->yAxis->setLabel(conditions[1]);
    scatter->rescaleAxes();
    // Room around the outermost points, which would otherwise sit on the axes.
    scatter->xAxis->scaleRange(1.3);
    scatter->yAxis->scaleRange(1.3);
    scatter->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    scatter->replot();
}

void RnaSeqChartMainWindow::buildVolcano()
{
    const int foldColumn = model->column("log2(fold_change)");
    const int pColumn = model->column("p_value");
    if (foldColumn < 0 || pColumn < 0)
        return;
    QVector<double> x, y;
    for (int row = 0; row < model->rowCount(); ++row) {
        const double fold = model->number(row, foldColumn);
        const double p = model->number(row, pColumn);
        // A fold change of inf parses as a number, so it has to be filtered out here. A p of 0
        // would have an infinite logarithm, and NaN fails both comparisons. A p of 0.001 is drawn
        // at height 3, and a p of 1 at 0.
        if (std::isfinite(fold) && p > 0 && p <= 1) {
            x.append(fold);
            y.append(-std::log10(p));
        }
    }
    auto* graph = volcano->addGraph();
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 4));
    graph->setData(x, y, false);
    volcano->xAxis->setLabel("log2(fold change)");
    volcano->yAxis->setLabel("-log10(p)");
    volcano->rescaleAxes();
    volcano->xAxis->scaleRange(1.2);
    volcano->yAxis->scaleRange(1.2);
    volcano->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    volcano->replot();
}

void RnaSeqChartMainWindow::showRow(int row)
{
    // Removes the bars of the previous row, so the plot holds at most one QCPBars, at index 0.
    bars->clearPlottables();
    if (row < 0 || row >= model->rowCount())
        return;
    const auto values = model->expression(row);
    const auto& conditions = model->conditions();
    // The constructor registers the bars with the plot of these axes, which then owns them and
    // deletes them in clearPlottables.
    auto* bar = new QCPBars(bars->xAxis, bars->yAxis);
    QVector<double> positions, heights;
    QVector<QString> labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        positions.append(double(i + 1));
        // An unreadable value is drawn as a bar of height 0, so each condition keeps its place and
        // label.
        heights.append(std::isfinite(values[i]) ? values[i] : 0.0);
        labels.append(conditions.value(int(i)));
    }
    bar->setData(positions, heights, true);
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    ticker->addTicks(positions, labels);
    bars->xAxis->setTicker(ticker);
    // Leaves one unit free on either side: three conditions have bars at 1, 2 and 3 on a range
    // from 0 to 4.
    bars->xAxis->setRange(0, double(values.size()) + 1);
    bars->yAxis->setLabel("Expression");
    bars->yAxis->rescale();
    // Must follow rescale, which fits the range to the data and would replace a lower bound set
    // before it.
    bars->yAxis->setRangeLower(0);
    bars->plotLayout()->setAutoMargins(QCP::msAll);
    bars->legend->setVisible(false);
    // The upper axis serves as a title: it shows the row's first cell and has its ticks turned
    // off.
    bars->xAxis2->setLabel(model->data(model->index(row, 0), Qt::DisplayRole).toString());
    bars->xAxis2->setVisible(true);
    bars->xAxis2->setTicks(false);
    bars->replot();
}
