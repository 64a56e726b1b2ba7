// The RNA-Seq chart window: a tab-separated expression table (a differential expression file, whose
// header names sample_1, sample_2, value_1, value_2, log2(fold_change) and p_value, or an FPKM
// tracking file with one "<condition>_FPKM" column per condition) shown as a table with three plots:
//   scatter  expression of the first condition against the second, both on log10 scales
//   volcano  log2 fold change against -log10 p (only when the table has both columns)
//   bar      the expression of the table's current row in each condition
// A file that cannot be read, or whose header has none of those columns, is reported in the window.
#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QStringList>

#include <string>
#include <vector>

class QCustomPlot;
class QLabel;
class QTableView;

class RnaSeqExpressionTable : public QAbstractTableModel {
    Q_OBJECT
public:
    // Reads the file; error() says why when it could not be read.
    explicit RnaSeqExpressionTable(const std::string& path, QObject* parent = nullptr);

    const QString& error() const { return problem; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The conditions (sample names) and the column of each condition's expression value.
    const QStringList& conditions() const { return conditionNames; }
    // The expression of a row in each condition; NaN where a cell is not a number.
    std::vector<double> expression(int row) const;
    int column(const QString& name) const { return int(header.indexOf(name)); }
    double number(int row, int column) const;

private:
    QStringList header;
    std::vector<QStringList> rows;
    QStringList conditionNames;
    std::vector<int> conditionColumns;
    QString problem;
};

class RnaSeqChartMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RnaSeqChartMainWindow(const std::string& path, QWidget* parent = nullptr);

    RnaSeqExpressionTable* table() const { return model; }
    QCustomPlot* scatterPlot() const { return scatter; }
    QCustomPlot* volcanoPlot() const { return volcano; }
    QCustomPlot* barPlot() const { return bars; }
    QTableView* tableView() const { return view; }
    QLabel* problemLabel() const { return problem; }

    void showRow(int row);

private:
    void buildScatter();
    void buildVolcano();

    RnaSeqExpressionTable* model;
    QTableView* view;
    QCustomPlot* scatter;
    QCustomPlot* volcano;
    QCustomPlot* bars;
    QLabel* problem;
};
