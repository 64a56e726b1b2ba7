// The hit schematic's window, view, graphics view and hit table.
#include "DeroraraduvGUI/ResultViews/SchematicWindow.h"

#include "DeroraraduvGUI/ResultViews/FunctionButtons.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"
#include "UI_Common/WebViewAvailability.h"

#include <QDesktopServices>

#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cmath>

// Builds the hit schematic's dialog: one shared schematic feeds both the drawing and the HTML
// table beside it. Zooming runs from a button through applyZoom() to setHorizontalScale(), and the
// remembered mode lets show and resize events apply it again. The graphics view and the table
// implement the same pair of accession callbacks: one emits a signal, the other opens the
// nucleotide page, whose address is put together from the configured web root.
std::string nucleotidePageAddress(const std::string& accession)
{
    return NcbiServiceAddresses::current().webRoot + "nucleotide/" + accession + "?report=genbank&log$=nuclalign";
}

QUrl nucleotidePageUrl(const std::string& accession) { return QUrl(QString::fromUtf8(nucleotidePageAddress(accession).c_str())); }

QWebEngineView* showWebPageWindow(const QUrl& address)
{
    // Where no web view can be made, the page goes to the desktop's browser.
    if (!webViewCanStart()) {
        QDesktopServices::openUrl(address);
        return nullptr;
    }
    auto* view = new QWebEngineView;
    auto* page = new QWebEnginePage(view);
    view->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    // The view has no parent, so closing it is what frees it, along with its child page. A pointer
    // kept by the caller dangles from then on.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setPage(page);
    view->load(address);
    view->show();
    return view;
}

void openNucleotidePage(const std::string& accession) { showWebPageWindow(nucleotidePageUrl(accession)); }

SchematicGraphicsView::SchematicGraphicsView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
    // Only with this policy does the widget emit customContextMenuRequested instead of handling
    // the event itself.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SchematicGraphicsView::handleHitRangeItemClick);
}

SchematicMenuActionHandler::AccessionCallback SchematicGraphicsView::addAccessionToGridAction()
{
    // The callback holds a bare pointer to this view, so it must not be called after the view is
    // gone.
    return [this](const std::string& accession) { emit notifyAccessionSelected(accession); };
}

SchematicMenuActionHandler::AccessionCallback SchematicGraphicsView::launchAccessionWebPageAction()
{
    return [](const std::string& accession) { openNucleotidePage(accession); };
}

HitRangeGraphicsItem* SchematicGraphicsView::hitRangeItemAt(const QPoint& viewportPoint) const
{
    // The cast compares type() values and passes null through, so a click on empty ground and a
    // click on another kind of item both give null.
    return qgraphicsitem_cast<HitRangeGraphicsItem*>(itemAt(viewportPoint));
}

void SchematicGraphicsView::handleHitRangeItemClick(const QPoint& clickPoint)
{
    // A scroll area reports its context menu position in viewport coordinates.
    if (HitRangeGraphicsItem* hit = hitRangeItemAt(clickPoint))
        popUpHitMenu(*hit->menuBuilder(), *this, viewport()->mapToGlobal(clickPoint));
}

SchematicView::SchematicView(SharedSchematic data, QWidget* parent) : QWidget(parent), schematic(std::move(data))
{
    graphicsScene = new QGraphicsScene(this);
    view = new SchematicGraphicsView(graphicsScene, this);
    // The root item is asked for one letter width per base, so scale 1 is the "Bases" zoom. With
    // letters 8 wide, 5000 bases make it 40000 scene units wide.
    const double queryLength = double(schematic->query()->sequenceCount());
    root = new SchematicGraphicsItem(schematic, nullptr, float(queryLength * schematicCharWidth()));

    auto* toolBar = new QToolBar(this);
    auto* zoomGroup = new QGroupBox("Zoom", this);
    auto* zoomLayout = new QHBoxLayout(zoomGroup);
    // The titles stand in the order of ZoomMode, because the loop index serves as title index,
    // mode and position in zoomButtons, which zoomButton() relies on.
    const char* titles[] = { "Fit", "x2", "x10", "Bases" };
    for (int zoom = Fit; zoom <= Bases; ++zoom) {
        // The mode is captured by value; a reference would refer to the loop variable after the
        // loop has ended.
        auto* button = new FunctionRadioButton(titles[zoom], [this, zoom] { applyZoom(zoom); }, zoomGroup);
        zoomButtons.push_back(button);
        zoomLayout->addWidget(button);
    }
    zoomButtons.front()->setChecked(true);

    graphicsScene->setSceneRect(root->rect());
    graphicsScene->setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    // The scene takes ownership of the root item here, so the destructor has nothing to delete.
    graphicsScene->addItem(root);

    // Painter clipping is no longer done by the view in this Qt; the other two savings apply.
    view->setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A vertical bar that came and went would change the viewport's width, and with it
    // availableWidth() and the fitted scale.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    toolBar->addWidget(zoomGroup);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(view);

    connect(graphicsScene, &QGraphicsScene::selectionChanged, this, &SchematicView::hitSelectionChanged);
}

SchematicView::~SchematicView()
{
    // The scene, a child, is deleted after this part of the object is gone; the selection change its
    // clearing announces must not reach the slot.
    graphicsScene->disconnect(this);
}

double SchematicView::sideMargin() const
{
    const double queryLength = double(schematic->query()->sequenceCount());
    // The guard keeps an empty query away from log10(0), which is minus infinity and cannot be
    // converted to int. For 5000 bases the logarithm is 3.69, so 4 digits and 4 / 2 + 1 = 3 letter
    // widths; 950 bases have 3 digits and get 2.
    const int digits = queryLength >= 1 ? int(std::floor(std::log10(queryLength))) + 1 : 1;
    const int bases = digits > 3 ? digits / 2 + 1 : 2;
    return schematicCharWidth() * bases;
}

double SchematicView::availableWidth() const
{
    const QRect viewport = view->viewport()->rect();
    // QRect::right() is left + width - 1, hence the + 1. An 800 pixel viewport with margins of 24
    // leaves 752; a very narrow one gives zero or less, which setHorizontalScale() turns away.
    return double(viewport.right() - viewport.left() + 1) - 2 * sideMargin();
}

double SchematicView::zoomFactor(int zoom) const
{
    switch (zoom) {
    case TwoTimes: return 2.0;
    case TenTimes: return 10.0;
    case Bases: return root->rect().width() / availableWidth();
    default: return 1.0;
    }
}

void SchematicView::applyZoom(int zoom)
{
    // Stored before scaling, so a mode whose scale is refused now is still the one tried at the
    // next show.
    mode = zoom;
    // root / A x A need not come back as root exactly, and the letters show only at scale 1 exactly.
    if (zoom == Bases)
        setHorizontalScale(root->rect().width());
    else
        setHorizontalScale(zoomFactor(zoom) * availableWidth());
}

// Takes the width in pixels that the whole query should have on screen and derives the scale from
// it: 752 pixels for a root of 40000 units give 0.0188.
void SchematicView::setHorizontalScale(double width)
{
    const QRectF rootRect = root->rect();
    // An empty query divides by zero, giving infinity or, for 0 / 0, NaN. The negated comparison
    // below catches NaN as well as zero and negative scales.
    const double scale = width / rootRect.width();
    // An empty query, or a viewport narrower than its margins, has no usable scale: keep the last.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    // Passing false replaces the earlier transform; combining would multiply the zooms. The
    // vertical factor stays 1, so rows keep their height.
    view->setTransform(QTransform::fromScale(scale, 1), false);
    // The margin is in pixels but the scene rectangle is in scene units: 24 / 0.0188 is about 1277
    // units on each side, which brings the scaled scene back to the 800 pixels of the viewport.
    const double margin = sideMargin() / scale;
    graphicsScene->setSceneRect(rootRect.x() - margin, rootRect.y(), rootRect.width() + 2 * margin, rootRect.height());
    root->setPos(0, 0);
}

void SchematicView::resizeEvent(QResizeEvent* event)
{
    // Only "Fit" follows the window's width; the other modes keep their scale until chosen or
    // shown again.
    QWidget::resizeEvent(event);
    if (mode == Fit)
        applyZoom(Fit);
}

void SchematicView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor sets no scale because the viewport has not been laid out yet; the first one
    // comes from here.
    applyZoom(mode);
}

void SchematicView::hitSelectionChanged()
{
    // The signal does not say which items changed, so each hit refreshes its look, including those
    // that have just lost the selection.
    for (QGraphicsItem* item : graphicsScene->items()) {
        if (auto* hit = qgraphicsitem_cast<HitRangeGraphicsItem*>(item))
            hit->updateSelectionLook();
    }
}

SchematicTableBrowser::SchematicTableBrowser(const SharedSchematic& schematic, QWidget* parent) : QTextBrowser(parent)
{
    // Otherwise the browser would try to navigate to the add: and view: links itself.
    // anchorClicked is still emitted.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHtml(tableHtml(*schematic));
    connect(this, &QTextBrowser::anchorClicked, this, &SchematicTableBrowser::followLink);
}

QString SchematicTableBrowser::tableHtml(const Schematic& schematic)
{
    const auto& query = *schematic.query();
    QString html = QStringLiteral("<h3>Query: %1 (%2)</h3>")
                       .arg(QString::fromStdString(query.name()).toHtmlEscaped())
                       .arg(query.sequenceCount());
    if (schematic.rows().empty())
        html += "<p>No finished search of this sequence has hits to show.</p>";
    for (const auto& row : schematic.rows()) {
        const QColor color(row.color.red(), row.color.green(), row.color.blue());
        // Both values go into a single arg() call, so a "%1" within a channel name stays plain
        // text.
        html += QStringLiteral("<h4 style=\"color:%1\">%2</h4>")
                    .arg(color.name(), QString::fromStdWString(row.channelName).toHtmlEscaped());
        // Counts valid ranges only. When a row has none, the table begun here is dropped and "No
        // hits" takes its place.
        int shown = 0;
        QString table = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
        for (const auto& wrapper : row.ranges) {
            const AnalysisHitRange& range = wrapper->range();
            if (!range.isValid())
                continue;
            ++shown;
            // The description is the hit's own HTML; the links carry the accession percent-encoded,
            // so a strange accession cannot break out of the attribute.
            table += "<tr><td>" + QString::fromStdString(range.htmlDescription()) + "</td><td>";
            if (!range.accession().empty()) {
                const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(range.accession())));
                table += "<a href=\"add:" + encoded + "\">Add Accession to Zerodivovav</a><br/><a href=\"view:" + encoded
                    + "\">View Accession in New Window</a>";
            }
            table += "</td></tr>";
        }
        html += shown ? table + "</table>" : QString("<p>No hits</p>");
    }
    return html;
}

SchematicMenuActionHandler::AccessionCallback SchematicTableBrowser::addAccessionToGridAction()
{
    return [this](const std::string& accession) { emit linkTriggered(accession); };
}

SchematicMenuActionHandler::AccessionCallback SchematicTableBrowser::launchAccessionWebPageAction()
{
    return [](const std::string& accession) { openNucleotidePage(accession); };
}

// Undoes the encoding made in tableHtml(). Links with any other scheme, such as those a hit's own
// description may hold, do nothing.
void SchematicTableBrowser::followLink(const QUrl& link)
{
    // The path is read still encoded so that decoding happens exactly once: "A%2FB" becomes "A/B",
    // and "%25" becomes a single percent sign.
    const std::string accession = QUrl::fromPercentEncoding(link.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    if (accession.empty())
        return;
    if (link.scheme() == "add")
        addAccessionToGridAction()(accession);
    else if (link.scheme() == "view")
        launchAccessionWebPageAction()(accession);
}

// Neither pane's accession signal is connected here; the owner reaches them through
// schematicView()->graphicsView() and tableBrowser().
SchematicWindow::SchematicWindow(const SharedSchematic& schematic, QWidget* parent) : QDialog(parent, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    view = new SchematicView(schematic, splitter);
    table = new SchematicTableBrowser(schematic, splitter);
    splitter->addWidget(view);
    splitter->addWidget(table);
    layout->addWidget(splitter);
    layout->addWidget(new FunctionButton("Close", [this] { close(); }, this), 1, Qt::AlignRight);
    setMinimumSize(600, 320);
    setWindowTitle("Schematic");
}
