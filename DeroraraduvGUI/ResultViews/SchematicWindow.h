// The hit schematic's window: the drawing (SchematicView: a "Zoom" tool bar above the graphics view)
// over the HTML table of the same hits (SchematicTableBrowser). The view scales only horizontally:
// "Fit" shows the whole query across the viewport less a side margin, "x2" and "x10" two and ten
// times that, "Bases" one base per letter width, where the query's letters appear above its line.
// Over a hit with an accession the context menu adds the accession to the session's grid or opens
// its GenBank page at NCBI in a window of its own.
#pragma once

#include "DeroraraduvGUI/ResultViews/SchematicItems.h"

#include <QDialog>
#include <QGraphicsView>
#include <QTextBrowser>
#include <QUrl>

#include <string>

class QGraphicsScene;
class QWebEngineView;
class FunctionRadioButton;

// NCBI's nucleotide page of the accession in GenBank form.
std::string nucleotidePageAddress(const std::string& accession);
QUrl nucleotidePageUrl(const std::string& accession);
// A new top-level web view with local storage that deletes itself when closed; each call opens one
// more window.
// Null when the page went to the desktop's browser instead (no web view can be made here).
QWebEngineView* showWebPageWindow(const QUrl& address);
void openNucleotidePage(const std::string& accession);

class SchematicGraphicsView : public QGraphicsView, public SchematicMenuActionHandler {
    Q_OBJECT
public:
    SchematicGraphicsView(QGraphicsScene* scene, QWidget* parent);

    AccessionCallback addAccessionToGridAction() override;
    AccessionCallback launchAccessionWebPageAction() override;
    // The topmost item under a viewport point when it is a hit range, else null.
    HitRangeGraphicsItem* hitRangeItemAt(const QPoint& viewportPoint) const;

signals:
    void notifyAccessionSelected(std::string accessionId);

public slots:
    void handleHitRangeItemClick(const QPoint& clickPoint);
};

class SchematicView : public QWidget {
    Q_OBJECT
public:
    enum ZoomMode { Fit = 0, TwoTimes = 1, TenTimes = 2, Bases = 3 };

    SchematicView(SharedSchematic schematic, QWidget* parent);
    ~SchematicView() override;
    void applyZoom(int mode);
    double zoomFactor(int mode) const;
    void setHorizontalScale(double width);
    // In pixels: k base widths, k = 2 below 4 digits of query length, else digits / 2 + 1.
    double sideMargin() const;
    double availableWidth() const;

    int zoomMode() const { return mode; }
    SchematicGraphicsView* graphicsView() const { return view; }
    SchematicGraphicsItem* rootItem() const { return root; }
    QGraphicsScene* scene() const { return graphicsScene; }
    FunctionRadioButton* zoomButton(int zoom) const { return zoomButtons.at(std::size_t(zoom)); }

public slots:
    void hitSelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SharedSchematic schematic;
    int mode = Fit;
    QGraphicsScene* graphicsScene;
    SchematicGraphicsView* view;
    SchematicGraphicsItem* root;
    std::vector<FunctionRadioButton*> zoomButtons;
};

// The hits of every channel row as HTML tables. A hit with an accession carries two links: one adds
// the accession to the session (linkTriggered), one opens its GenBank page.
class SchematicTableBrowser : public QTextBrowser, public SchematicMenuActionHandler {
    Q_OBJECT
public:
    SchematicTableBrowser(const SharedSchematic& schematic, QWidget* parent);
    static QString tableHtml(const Schematic& schematic);

    AccessionCallback addAccessionToGridAction() override;
    AccessionCallback launchAccessionWebPageAction() override;

signals:
    void linkTriggered(std::string accessionId);

public slots:
    void followLink(const QUrl& link);
};

class SchematicWindow : public QDialog {
public:
    SchematicWindow(const SharedSchematic& schematic, QWidget* parent);
    QSize sizeHint() const override { return QSize(950, 700); }
    SchematicView* schematicView() const { return view; }
    SchematicTableBrowser* tableBrowser() const { return table; }

private:
    SchematicView* view;
    SchematicTableBrowser* table;
};
