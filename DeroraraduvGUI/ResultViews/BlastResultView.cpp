// The BLAST result pane.
#include "DeroraraduvGUI/ResultViews/BlastResultView.h"

#include "UI_Common/QtConnector.h"
#include "UI_Common/WebViewAvailability.h"
#include "UI_Common/WaitCursorScope.h"

// The tabs sit at fixed positions that setView's switch relies on: web page or its placeholder 0,
// text 1, XML 2, bases 3. The GenBank and primer pages are added and taken out again at once;
// removeTab does not delete a page, so setResult can put them back later.
BlastResultView::BlastResultView(int port, QWidget* parent) : StyledTabWidget(parent)
{
    QString why;
    web = webViewCanStart(&why) ? new ResultWebView(true, this) : nullptr;
    text = new PlainTextResult(this);
    xml = new XmlView(this);
    sequence = new SequenceView(this, 10);
    genbank = new GenbankView(this);
    primers = new PrimerView(port, this);
    shownResult = std::make_shared<EmptyServiceResult>();
    shownSource = std::make_shared<EmptyDataSource>();
    QWidget* page = web ? static_cast<QWidget*>(web) : makeWebViewPlaceholder(why, this);
    addTab(page, "Web View");
    addTab(text, "Text");
    addTab(xml, "XML");
    addTab(sequence, "Sequence");
    addTab(genbank, "GenBank");
    addTab(primers, "Primer Picker");
    removeTab(indexOf(genbank));
    removeTab(indexOf(primers));
    // Connected only after the tabs are built, since adding the first one already emits
    // currentChanged; setView(0) below does the first filling.
    checked_connect(this, SIGNAL(currentChanged(int)), this, SLOT(setView(int)));
    setCurrentWidget(page);
    setView(0);
}

BlastResultView::~BlastResultView()
{
    disconnect(this, SIGNAL(currentChanged(int)), this, SLOT(setView(int)));
}

void BlastResultView::setView(int index)
{
    const WaitCursorScope waiting;
    switch (index) {
    case 0: {
        // Only the first line of the address is loaded: "a\nb" gives "a".
        const QString address = QString::fromStdWString(shownResult->resultUrl()).section('\n', 0, 0);
        if (web)
            web->load(QUrl(address, QUrl::TolerantMode));
        break;
    }
    case 1: text->setView(shownResult, shownSource); break;
    case 2:
        xml->setPlainText(QString::fromStdString(shownResult->xmlText()));
        xml->setName(shownSource->name());
        break;
    case 3: sequence->setView(shownSource); break;
    case 4:
        // Position 4 holds whichever optional page comes first. A remote source with primers has
        // GenBank at 4 and primers at 5; a local one with primers has them at 4, because
        // insertTab(5, ...) on four tabs appends.
        if (widget(4) == genbank)
            genbank->setView(shownSource);
        else if (widget(4) == primers)
            primers->setResult(shownResult, shownSource);
        break;
    case 5:
        if (widget(5) == primers)
            primers->setResult(shownResult, shownSource);
        break;
    default: break;
    }
}

void BlastResultView::setResult(const SharedServiceResult& result, const SharedDataSource& source)
{
    // Stored before the tabs change: removing the current tab emits currentChanged, and setView
    // then reads this pair. Neither pointer may be null.
    shownResult = result;
    shownSource = source;
    if (source->isRemote()) {
        if (indexOf(genbank) < 0)
            insertTab(4, genbank, "GenBank");
    } else if (indexOf(genbank) >= 0) {
        removeTab(indexOf(genbank));
    }
    if (result->hasPrimers()) {
        if (indexOf(primers) < 0)
            insertTab(5, primers, "Primer Picker");
    } else if (indexOf(primers) >= 0) {
        removeTab(indexOf(primers));
    }
    sequence->clear();
    // Emitted by hand, as a new result need not change the tab. It follows the clear so that a
    // visible Sequence tab is filled again.
    emit currentChanged(currentIndex());
}

void BlastResultView::clearResult()
{
    shownResult = std::make_shared<EmptyServiceResult>();
    shownSource = std::make_shared<EmptyDataSource>();
}
