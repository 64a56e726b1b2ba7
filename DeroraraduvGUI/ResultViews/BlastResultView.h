// The result pane of an individual session: the current job's result as web page, text, XML, the
// data source's bases, and, when they apply, the accession's GenBank record and the primer picker.
// Only the tab the user selects is filled, when it is selected. The result and its data source are
// replaced as a pair; the empty pair stands for no selected job.
#pragma once

#include "DeroraraduvGUI/ResultViews/PrimerView.h"
#include "DeroraraduvGUI/ResultViews/ResultWebView.h"
#include "DeroraraduvGUI/ResultViews/StyledTabWidget.h"
#include "DeroraraduvGUI/ResultViews/TextResultViews.h"

class BlastResultView : public StyledTabWidget {
    Q_OBJECT
public:
    BlastResultView(int port, QWidget* parent = nullptr);
    ~BlastResultView() override;

    void setResult(const SharedServiceResult& result, const SharedDataSource& source);
    void clearResult();

    // Null where this process cannot make web views; the tab then says why.
    ResultWebView* webView() const { return web; }
    PlainTextResult* textView() const { return text; }
    XmlView* xmlView() const { return xml; }
    SequenceView* sequenceView() const { return sequence; }
    GenbankView* genbankView() const { return genbank; }
    PrimerView* primerView() const { return primers; }
    const SharedServiceResult& result() const { return shownResult; }
    const SharedDataSource& dataSource() const { return shownSource; }

public slots:
    void setView(int index);

private:
    ResultWebView* web;
    PlainTextResult* text;
    XmlView* xml;
    SequenceView* sequence;
    GenbankView* genbank;
    PrimerView* primers;
    SharedServiceResult shownResult;
    SharedDataSource shownSource;
};
