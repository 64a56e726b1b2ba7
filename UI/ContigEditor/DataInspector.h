// The data inspector of one contig: the base composition of one contig column as a frequency
// histogram in text (share and count of A, G, C, T, gaps and ambiguity codes), with a button
// that sorts the contig's rows.
#pragma once

#include "Model/Position.h"
#include "UI/Application/ActivePath.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <boost/function.hpp>

namespace HXModel {
class Contig;
}
class QCloseEvent;

struct FrequencyHistogramData {
    HXModel::Position position;
    int a = 0;
    int c = 0;
    int g = 0;
    int t = 0;
    int gaps = 0;
    int ambiguous = 0;
};

// The counts of the fragments' bases in one contig column; fragments that do not reach the
// column take no part.
FrequencyHistogramData frequencyHistogramAt(const HXModel::Contig& contig, int column);

class FrequencyHistogramWidget : public QWidget {
    Q_OBJECT

public:
    FrequencyHistogramWidget(const QString& contigName, const FrequencyHistogramData& data,
                             const boost::function<void()>& sortContig);

    QString text() const;
    QPushButton& sortButton() { return layout.buttons.button; }

private slots:
    void doSortContig();

private:
    class HistogramDataLayout : public QVBoxLayout {
    public:
        HistogramDataLayout(const QString& contigName, const FrequencyHistogramData& data);
        class ContigSortButtonLayout : public QHBoxLayout {
        public:
            ContigSortButtonLayout();
            QPushButton button;
        };
        QLabel contig;
        QLabel position;
        QLabel a;
        QLabel g;
        QLabel c;
        QLabel t;
        QLabel gaps;
        QLabel ambiguous;
        ContigSortButtonLayout buttons;
    };

    // Members go before the widget's toolkit base, so the toolkit finds no children left to delete.
    HistogramDataLayout layout;
    boost::function<void()> sortContig;
};

class DataInspectorDialog : public MainWindow {
public:
    using Closing = boost::function<void(QCloseEvent*)>;
    DataInspectorDialog(const QString& contigName, const FrequencyHistogramData& data, ActivePathItem* owner,
                        const Closing& closing, const boost::function<void()>& sortContig);

    FrequencyHistogramWidget& histogram() { return histogramWidget; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString contigName;
    Closing closing;
    FrequencyHistogramWidget histogramWidget;
};
