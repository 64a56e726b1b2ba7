// The MUSCLE result pane and its tree view.
#include "DeroraraduvGUI/ResultViews/MuscleResultView.h"

#include "DeroraraduvGUI/ResultViews/ResultWebView.h"
#include "DeroraraduvGUI/Searches/MuscleService.h"
#include "UI_Common/QtConnector.h"
#include "UI_Common/WebViewAvailability.h"
#include "UI_Common/RwQAction.h"

#include <QMenu>

#include <boost/filesystem.hpp>

#include <cstring>
#include <memory>

namespace {

// Lines are never wrapped and the font has a fixed pitch, so the columns of an alignment stay
// under each other.
void makeReadOnlyMonospaced(QPlainTextEdit* edit)
{
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setWordWrapMode(QTextOption::NoWrap);
    edit->setFont(QFont("Courier New", 11));
}

// Latin-1 up to the first NUL byte, as the result texts are read into the views.
QString latin1UpToNul(const std::string& text)
{
    return QString::fromLatin1(text.c_str(), int(std::strlen(text.c_str())));
}

} // namespace

PhylogeneticTreeView::PhylogeneticTreeView(QWidget* parent) : QWebEngineView(parent)
{
    // The page's scripts are this library's resources (qrc:/documents/): the tree draws nothing in
    // a program that has not registered them by another road.
    registerResultViewResources();
    // With this policy a right click emits customContextMenuRequested instead of opening the web
    // view's own menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    checked_connect(this, SIGNAL(customContextMenuRequested(const QPoint&)), this, SLOT(showCustomContextMenu(const QPoint&)));
}

PhylogeneticTreeView::~PhylogeneticTreeView()
{
    source.reset();
    result.reset();
}

// Each filling goes back to the rectangular form, so the circular choice lasts only until the next
// call.
void PhylogeneticTreeView::setView(const SharedServiceResult& shown, const SharedDataSource& aligned)
{
    result = shown;
    circular = false;
    source = aligned;
    render();
}

void PhylogeneticTreeView::render()
{
    html = result ? latin1UpToNul(result->treePageHtml(circular, source)) : QString();
    // The base URL is what relative script paths in the page are resolved against. Without a
    // result the page is empty.
    setHtml(html, QUrl("qrc:/documents/"));
}

// Draws again from the result and source already held; going through setView would reset the form.
void PhylogeneticTreeView::toggleTree()
{
    circular = !circular;
    render();
}

QMenu* PhylogeneticTreeView::makeContextMenu()
{
    auto* menu = new QMenu;
    // The label names the form a click leads to: while the tree is rectangular it reads "Circular
    // Phylogram".
    auto* action = new RwQAction("Toggle Tree", circular ? "Rectangular Phylogram" : "Circular Phylogram", nullptr,
        "Toggle between rectangular and circular phylogram.", [this] { toggleTree(); });
    // addAction does not take ownership, so the menu is made the parent and deletes the action
    // along with itself.
    action->setParent(menu);
    menu->addAction(action);
    return menu;
}

void PhylogeneticTreeView::showCustomContextMenu(const QPoint& position)
{
    // exec returns only once the menu has closed, so the menu can be freed at the end of this
    // scope.
    std::unique_ptr<QMenu> menu(makeContextMenu());
    menu->exec(mapToGlobal(position));
}

void MuscleResultView::AlignmentView::setView(const SharedServiceResult& result)
{
    setPlainText(latin1UpToNul(result->alignedSequences()));
}

void MuscleResultView::LogView::setView(const SharedServiceResult& result) { setPlainText(latin1UpToNul(result->logText())); }

void MuscleResultView::SequenceView::setView(const SharedDataSource& source)
{
    // Cleared first, so that each early return below leaves the tab empty.
    clear();
    if (!source || source->sequenceCount() == 0)
        return;
    const std::string path = source->location();
    boost::system::error_code error;
    // The final test of error belongs to file_size, which on failure returns the largest value and
    // not 0, and so would pass the size check.
    if (path.empty() || !boost::filesystem::is_regular_file(path, error) || boost::filesystem::file_size(path, error) == 0 || error)
        return;
    try {
        const auto mapped = mapFileReadOnly(path);
        // The text is copied into a QString, so the mapping may end with this block.
        setPlainText(QString::fromLocal8Bit(mapped.data(), int(mapped.size())));
    } catch (const std::exception&) {
        // A file that vanished or cannot be mapped leaves the tab empty, as a missing one does.
    }
}

MuscleResultView::MuscleResultView(QWidget* parent) : StyledTabWidget(parent)
{
    QString why;
    const bool webViews = webViewCanStart(&why);
    // One check decides both web pages. Where it fails, placeholders take their tabs, so the
    // positions 0 to 4 used by setView stay the same.
    web = webViews ? new ResultWebView(false, this) : nullptr;
    alignment = new AlignmentView(this);
    log = new LogView(this);
    tree = webViews ? new PhylogeneticTreeView(this) : nullptr;
    sequence = new SequenceView(this);
    for (QPlainTextEdit* text : std::initializer_list<QPlainTextEdit*> { alignment, log, sequence })
        makeReadOnlyMonospaced(text);
    shownResult = std::make_shared<MuscleResult>();
    QWidget* page = web ? static_cast<QWidget*>(web) : makeWebViewPlaceholder(why, this);
    addTab(page, "Web View");
    addTab(alignment, "Alignment");
    addTab(log, "Log");
    addTab(tree ? static_cast<QWidget*>(tree) : makeWebViewPlaceholder(why, this), "Tree");
    addTab(sequence, "Sequence");
    // Connected after the tabs are added, so that building them does not trigger fillings;
    // setView(0) does the first one.
    connect(this, SIGNAL(currentChanged(int)), this, SLOT(setView(int)));
    setCurrentWidget(page);
    setView(0);
}

MuscleResultView::~MuscleResultView()
{
    // Must come before the resets: a tab change during teardown would otherwise reach setView,
    // which uses shownResult without a null check.
    disconnect(this, SIGNAL(currentChanged(int)), this, SLOT(setView(int)));
    shownSource.reset();
    shownResult.reset();
}

// The cases follow the order of the addTab calls in the constructor. shownSource may be null here,
// as it is until the first setResult.
void MuscleResultView::setView(int index)
{
    switch (index) {
    case 0:
        if (web)
            web->load(QUrl(QString::fromStdWString(shownResult->resultUrl()), QUrl::TolerantMode));
        break;
    case 1: alignment->setView(shownResult); break;
    case 2: log->setView(shownResult); break;
    case 3:
        if (tree)
            tree->setView(shownResult, shownSource);
        break;
    case 4: sequence->setView(shownSource); break;
    default: break;
    }
}

void MuscleResultView::setResult(const SharedServiceResult& result, const SharedDataSource& source)
{
    // A null result is replaced by an empty one, which keeps shownResult usable in setView.
    shownResult = result ? result : std::make_shared<EmptyServiceResult>();
    shownSource = source;
    // Old contents go first, then the signal fills the current tab. With Log shown, all three
    // pages are emptied and Log is filled again, while Alignment waits until it is selected; in
    // the reverse order Log would end up blank.
    clearPages();
    emit currentChanged(currentIndex());
}

void MuscleResultView::clearPages()
{
    alignment->clear();
    log->clear();
    if (tree)
        tree->setHtml(QString(), QUrl());
}
