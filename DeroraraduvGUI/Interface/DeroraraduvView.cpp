// The session view base.
#include "DeroraraduvGUI/Interface/DeroraraduvView.h"

#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

void DeroraraduvView::cancelAllJobs()
{
    auto& collection = *viewSession->channels();
    if (collection.allChannelsRunnable())
        return;
    collection.cancelAllOnAll([&collection](unsigned row, unsigned column, int state) {
        if (state >= 0 && state <= 8) {
            if (auto* job = collection.channel(column).jobAt(row))
                job->state = BasicDeroraraduvService::State(state);
        }
    });
}

void DeroraraduvView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(QBrush(frameColor()), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)));
}

void DeroraraduvView::showInWindow()
{
    createSessionWindow(this);
    parentWidget()->show();
}

void DeroraraduvView::showSearchEmail(const QString& address)
{
    if (searchEmailLine)
        searchEmailLine->setText(QString("Search Email: <font color='%1'>%2</font>").arg("#912e8e", address.toHtmlEscaped()));
}

QString sessionTitleText(const std::string& prefix, const std::string& name)
{
    return QString::fromUtf8((prefix + " " + name).c_str());
}
