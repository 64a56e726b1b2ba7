// The primer picker of a Primer-BLAST result: one row per primer pair with its two primers, their
// melting temperatures and GC contents. Checked pairs go to the main application through the
// data-exchange folder of the program's port (SendPrimersToReadweaver), named after the data source
// ("<name>_pair<n>_F" and "_R").
#pragma once

#include "DeroraraduvGUI/Sessions/DataExchangeFile.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

class PrimerView : public QWidget {
    Q_OBJECT
public:
    PrimerView(int port, QWidget* parent);

    // Nothing happens when the result is the one already held; otherwise the list is refilled.
    void setResult(const SharedServiceResult& result, const SharedDataSource& source);
    QTableWidget* table() const { return list; }
    QPushButton* sendButton() const { return send; }
    // The checked pairs as (name, bases), forward before reverse.
    DataExchangeFile::Primers checkedPrimers() const;
    int port() const { return exchangePort; }

public slots:
    void sendCheckedPrimers();

private:
    int exchangePort;
    QTableWidget* list;
    QPushButton* send;
    SharedServiceResult shown;
    SharedDataSource source;
};
