/*
 * Counts the bases of one contig column and shows the counts as text in a small tool window.
 * frequencyHistogramAt takes the counts, HistogramDataLayout turns them into label texts once, at
 * construction, and DataInspectorDialog shows the finished widget. The labels are not updated
 * afterwards, so a later edit of the contig does not reach an open window. The sort button and the
 * closing of the window go out through callbacks, either of which may be empty.
 */
#include "UI/ContigEditor/DataInspector.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"

#include <QCloseEvent>

namespace {

QString shareText(const char* name, int count, int total)
{
    // A column that no fragment reaches has a total of 0, and the test keeps 0/0 out of the text.
    // With 3 of 8 the share is 37.5 and the text reads "A: %(37.5) #(3)".
    const double share = total == 0 ? 0.0 : count * 100.0 / total;
    return QStringLiteral("%1: %(%2) #(%3)").arg(QLatin1String(name)).arg(share).arg(count);
}

} // namespace

FrequencyHistogramData frequencyHistogramAt(const HXModel::Contig& contig, int column)
{
    FrequencyHistogramData data;
    data.position = contig.position(column);
    for (const HXModel::Fragment* fragment : contig.fragments()) {
        const int index = column - fragment->contigOffset();
        // A fragment at offset 5 holds column 7 at its index 2. The negative case is tested first,
        // because the cast to an unsigned type would turn it into a huge index.
        if (index < 0 || std::size_t(index) >= fragment->size())
            continue;
        switch (fragment->bases().at(std::size_t(index)).code().value()) {
        case 0: ++data.gaps; break;
        case 1: ++data.a; break;
        case 2: ++data.c; break;
        case 4: ++data.g; break;
        case 8: ++data.t; break;
        // Codes other than 0, 1, 2, 4 and 8 land here, so each fragment that reaches the column
        // adds exactly one to one counter.
        default: ++data.ambiguous; break;
        }
    }
    return data;
}

FrequencyHistogramWidget::HistogramDataLayout::ContigSortButtonLayout::ContigSortButtonLayout()
    : button(QObject::tr("Sort Contig"))
{
    addStretch();
    addWidget(&button);
}

FrequencyHistogramWidget::HistogramDataLayout::HistogramDataLayout(const QString& contigName,
                                                                   const FrequencyHistogramData& data)
    : contig(QStringLiteral("Contig: %1").arg(contigName))
    , position(QStringLiteral("Position: %1").arg(QString::fromUtf8(data.position.toString().c_str())))
{
    // Gaps and ambiguous bases belong to the total, so the six shares add up to 100 percent, apart
    // from rounding.
    const int total = data.a + data.c + data.g + data.t + data.gaps + data.ambiguous;
    a.setText(shareText("A", data.a, total));
    g.setText(shareText("G", data.g, total));
    c.setText(shareText("C", data.c, total));
    t.setText(shareText("T", data.t, total));
    gaps.setText(shareText("Gaps", data.gaps, total));
    ambiguous.setText(shareText("Amb.", data.ambiguous, total));
    for (QLabel* label : {&contig, &position, &a, &g, &c, &t, &gaps, &ambiguous})
        addWidget(label);
    addLayout(&buttons);
}

FrequencyHistogramWidget::FrequencyHistogramWidget(const QString& contigName, const FrequencyHistogramData& data,
                                                   const boost::function<void()>& sortContig)
    : layout(contigName, data), sortContig(sortContig)
{
    setLayout(&layout);
    connect(&layout.buttons.button, &QPushButton::clicked, this, &FrequencyHistogramWidget::doSortContig);
}

QString FrequencyHistogramWidget::text() const
{
    QStringList lines;
    for (const QLabel* label : {&layout.contig, &layout.position, &layout.a, &layout.g, &layout.c, &layout.t,
                                &layout.gaps, &layout.ambiguous})
        lines << label->text();
    return lines.join(QLatin1Char('\n'));
}

void FrequencyHistogramWidget::doSortContig()
{
    // Calling an empty boost::function throws, so without a handler the click does nothing.
    if (sortContig)
        sortContig();
}

DataInspectorDialog::DataInspectorDialog(const QString& contigName, const FrequencyHistogramData& data,
                                         ActivePathItem* owner, const Closing& closing,
                                         const boost::function<void()>& sortContig)
    : MainWindow(owner), contigName(contigName), closing(closing), histogramWidget(contigName, data, sortContig)
{
    // The flags are set before show(), since changing them hides a widget that is already visible.
    setWindowFlags(windowFlags() | Qt::Tool);
    setCentralWidget(&histogramWidget);
    setWindowTitle(QObject::tr("Inspecting : Contig %1").arg(contigName));
    show();
}

void DataInspectorDialog::closeEvent(QCloseEvent* event)
{
    // Accepted before the handler runs, so the handler has the last word and may still ignore the
    // event.
    event->accept();
    if (closing)
        closing(event);
}
