#include "UI/ContigEditor/ContigEditorWindow.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "UI/Application/RwQActions.h"
#include "UI/ContigEditor/ContigKeyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>

using HXUtilities::Intervals::Interval;

Q_LOGGING_CATEGORY(corvantContigEditor, "corvant.contigeditor", QtInfoMsg)

namespace {

// Bars, frames and layouts belong to their Qt parents; only the scenes and views are members.
QGridLayout* gridWithoutMargins()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

// Where a selection lies in the fragment rows and in the consensus row, in scene coordinates.
class SelectionAreas : public ContigSelectionVisitor {
public:
    SelectionAreas(ContigFragmentsBasesScene& bases, ContigConsensusBasesScene& consensus)
        : bases(bases), consensus(consensus), cellWidth(bases.cellSize().first)
    {
    }

    void visitFragment(HXModel::Contig&, HXModel::Fragment& fragment) override { wholeRow(fragment); }
    void visitFragments(HXModel::Contig&, const ContigSelection::FragmentSet& fragments) override
    {
        for (HXModel::Fragment* fragment : fragments)
            wholeRow(*fragment);
    }
    void visitSequenceBases(HXModel::Contig& contig, HXModel::Sequence& sequence, const Interval& range) override
    {
        if (!placed(range))
            return;
        if (&sequence == &contig)
            consensusRow.push_back(columnBand(range, consensus.sceneRect()));
        else if (auto* fragment = dynamic_cast<HXModel::Fragment*>(&sequence))
            visitFragmentBases(contig, *fragment, range);
    }
    void visitFragmentBases(HXModel::Contig&, HXModel::Fragment& fragment, const Interval& range) override
    {
        if (!placed(range))
            return;
        // Rows are the only items of the bases scene.
        if (const auto* row = static_cast<const GraphicFragmentBases*>(bases.fragmentItem(&fragment)))
            rows.push_back(row->mapRectToScene(row->columnsRect(range)));
    }
    void visitColumns(HXModel::Contig&, const Interval& range) override
    {
        if (!placed(range))
            return;
        rows.push_back(columnBand(range, bases.sceneRect()));
        consensusRow.push_back(columnBand(range, consensus.sceneRect()));
    }
    void visitNothing(HXModel::Contig&) override { }

    std::vector<QRectF> rows;
    std::vector<QRectF> consensusRow;

private:
    void wholeRow(HXModel::Fragment& fragment)
    {
        if (const GraphicFragment* row = bases.fragmentItem(&fragment))
            rows.push_back(row->sceneBoundingRect());
    }
    // A range kind that was switched to but not yet given a place stands before column 0.
    static bool placed(const Interval& range) { return range.beginIndex() >= 0; }
    QRectF columnBand(const Interval& range, const QRectF& scene) const
    {
        const double width = (range.endIndex() - range.beginIndex()) * cellWidth;
        return QRectF(range.beginIndex() * cellWidth, scene.top(), width, scene.height());
    }

    ContigFragmentsBasesScene& bases;
    ContigConsensusBasesScene& consensus;
    double cellWidth;
};

} // namespace

ContigEditorWindow::ContigEditorWindow(const ContigProjectItemPtr& contig, RwQActions& actions,
                                       PathSettings& pathSettings, ActivePathItem* parent,
                                       const OpenFragment& openFragment, const Closing& closing)
    : DataWindow(actions, pathSettings, parent)
    , contig(contig)
    , actions(actions)
    , openFragment(openFragment)
    , closing(closing)
    , nameScene(contig.get(), actions, QFont())
    , nameView(&nameScene)
    , basesScene(contig.get(), 100, QFont())
    , basesView(&basesScene)
    , consensusScene(contig.get(), font())
    , consensusView(&consensusScene)
{
    updateTitle();
    consensusView.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    consensusView.setOptimizationFlags(contigViewPaintFlags);
    consensusView.centerOn(0, 0);
    for (QGraphicsView* view : {static_cast<QGraphicsView*>(&nameView), static_cast<QGraphicsView*>(&basesView),
                                &consensusView}) {
        view->setParent(this);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    consensusView.setFixedHeight(int(consensusScene.sceneRect().height() + 2.0));

    auto* consensusLevel = new QFrame(this);
    consensusLevel->setFrameStyle(int(QFrame::Box) | int(QFrame::Raised));
    consensusLevel->setFixedHeight(consensusView.height());

    // One bar shared by two views scrolls both: names with base rows, base rows with consensus.
    auto* vertical = new QScrollBar(Qt::Vertical, this);
    auto* horizontal = new QScrollBar(Qt::Horizontal, this);
    basesView.setVerticalScrollBar(vertical);
    nameView.setVerticalScrollBar(vertical);
    basesView.setHorizontalScrollBar(horizontal);
    consensusView.setHorizontalScrollBar(horizontal);

    auto* spacer = new QWidget(this);
    spacer->setFixedHeight(17);

    QGridLayout* left = gridWithoutMargins();
    left->addWidget(&nameView, 0, 0);
    left->addWidget(consensusLevel, 1, 0);
    left->addWidget(spacer, 2, 0);
    QGridLayout* right = gridWithoutMargins();
    right->addWidget(&basesView, 0, 0);
    right->addWidget(vertical, 0, 1);
    right->addWidget(&consensusView, 1, 0);
    right->addWidget(horizontal, 2, 0);

    auto* leftFrame = new QFrame(this);
    leftFrame->setFrameStyle(QFrame::Box);
    leftFrame->setLayout(left);
    auto* rightFrame = new QFrame(this);
    rightFrame->setFrameStyle(QFrame::Box);
    rightFrame->setLayout(right);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(leftFrame);
    splitter->addWidget(rightFrame);
    setCentralWidget(splitter);
    followContig();
    openReadably();
    show();
}

void ContigEditorWindow::openReadably()
{
    // Left to its contents the window opened about 210 by 170 pixels, its menu bar cut to four
    // menus: it opens wide enough for the whole menu bar and some rows of bases, within the screen.
    QSize wanted(std::max(900, menuBar()->sizeHint().width() + 40), 480);
    if (const QScreen* shownOn = screen())
        wanted = wanted.boundedTo(shownOn->availableGeometry().size() * 9 / 10);
    resize(wanted);
    if (auto* panes = qobject_cast<QSplitter*>(centralWidget()))
        panes->setSizes({160, wanted.width() - 160});
}

void ContigEditorWindow::followContig()
{
    // The window is each connection's context, so a closed window hears nothing more.
    ContigProjectItem* item = contig.get();
    connect(item, &ContigProjectItem::contigContentsChanged, this, [this] { refreshRows(); });
    connect(item, &ContigProjectItem::columnsEdited, this, [this](const Interval& columns) { refreshColumns(columns); });
    connect(item, &ContigProjectItem::fragmentChangedSignal, this, [this](HXModel::Fragment&) { refreshRows(); });
    connect(item, &ContigProjectItem::fragmentBasesDeleted, this, [this](HXModel::Fragment&) { refreshRows(); });
    connect(item, &ContigProjectItem::contigOffsetsReadjusted, this, [this](int) { refreshRows(); });
    connect(item, &ContigProjectItem::referenceSequenceToggledSignal, this, [this] { invalidateBases(); });
    connect(item, &ContigProjectItem::orderHasChanged, this, [this] { layoutRows(); });
    connect(item, &ContigProjectItem::sequencesAdded, this, [this](const AlignedProjectItems& added) { addRows(added); });
    connect(item, &ContigProjectItem::sequencesRemoved, this, [this](const AlignedProjectItems& removed) {
        const std::vector<HXModel::Fragment*> gone = ContigProjectItem::fragmentsOf(removed);
        const std::set<HXModel::Fragment*> fragments(gone.begin(), gone.end());
        nameScene.removeFragments(fragments);
        basesScene.removeFragments(fragments);
        updateTitle();
        // The selection hears of the removal too, but slots run in connection order: it must
        // let go of the removed reads before the shade looks for their rows.
        if (const ContigSelectionPtr selection = shownSelection.lock())
            selection->forget(gone);
        reshade();
    });
}

void ContigEditorWindow::addRows(const AlignedProjectItems& added)
{
    nameScene.addFragmentItems(added);
    basesScene.addFragmentItems(added);
    updateTitle();
    // The reads may have moved every other read right and lengthened the consensus.
    refreshRows();
}

void ContigEditorWindow::refreshRows()
{
    basesScene.refreshRows();
    consensusScene.updateBases();
    reshade();
    invalidateBases();
}

void ContigEditorWindow::refreshColumns(const Interval& columns)
{
    // Walking all rows after a typed base would cost more than the rest of the keystroke with
    // 10^5 reads; the rows outside the columns cannot have changed.
    if (!basesScene.spansContig()) {
        refreshRows();
        return;
    }
    basesScene.refreshColumns(columns);
    consensusScene.refreshColumns(columns);
    reshade();
}

void ContigEditorWindow::selectBasesInto(const ContigSelectionPtr& selection)
{
    // Held weakly: the cluster owns the selection and outlives the window anyway, but a window
    // must never keep a selection alive on its own.
    const boost::weak_ptr<ContigSelection> target = selection;
    basesScene.setBaseClicked([target](HXModel::Fragment& fragment, int baseIndex, bool extend) {
        const ContigSelectionPtr selected = target.lock();
        if (!selected)
            return;
        selected->toFragmentBases(&fragment);
        if (extend)
            selected->extendTo(baseIndex);
        else
            selected->setCaret(baseIndex);
    });
    basesScene.setKeyPressed([this, target](const QKeyEvent& event) {
        const ContigSelectionPtr selected = target.lock();
        if (!selected)
            return false;
        try {
            ContigKeyboard keyboard(*contig, *selected);
            if (!keyboard.press(event.key(), event.modifiers(), event.text()))
                return false;
            revealSelectionEnd(*selected);
        } catch (const std::exception& error) {
            // Nothing may leave a key handler into the event loop: the open project must survive a
            // failed step. Edits announce themselves as they complete, so the views hold what the
            // model holds.
            qCWarning(corvantContigEditor, "%s(%d): key %d not performed: %s", __FILE__, __LINE__, event.key(),
                      error.what());
        }
        return true;
    });
    // The window is the connection's context: a closed window hears nothing more.
    shownSelection = target;
    connect(selection.get(), &ContigSelection::changed, this, [this] { reshade(); });
    showSelection(*selection);
}

void ContigEditorWindow::revealSelectionEnd(ContigSelection& selection)
{
    if (selection.kind() != ContigSelection::FragmentBases || selection.endIndex() < 0)
        return;
    auto* fragment = static_cast<HXModel::Fragment*>(selection.sequence());
    const auto& fragments = contig->contig()->fragments();
    if (std::find(fragments.begin(), fragments.end(), fragment) == fragments.end())
        return;
    // Rows are the only items of the bases scene.
    if (const auto* row = static_cast<const GraphicFragmentBases*>(basesScene.fragmentItem(fragment)))
        basesView.ensureVisible(row->mapRectToScene(row->columnRect(selection.endIndex())), 2, 2);
}

void ContigEditorWindow::reshade()
{
    if (const ContigSelectionPtr selection = shownSelection.lock())
        showSelection(*selection);
}

void ContigEditorWindow::showSelection(ContigSelection& selection)
{
    SelectionAreas areas(basesScene, consensusScene);
    selection.accept(areas);
    basesScene.selectionShade().set(basesScene, std::move(areas.rows));
    consensusScene.selectionShade().set(consensusScene, std::move(areas.consensusRow));
}

void ContigEditorWindow::updateTitle()
{
    setWindowTitle(contig->name() + QStringLiteral(" of ") + QString::number(contig->childCount()));
}

void ContigEditorWindow::invalidateBases()
{
    consensusScene.invalidate(QRectF(), QGraphicsScene::AllLayers);
    basesScene.invalidate(QRectF(), QGraphicsScene::AllLayers);
}

void ContigEditorWindow::layoutRows()
{
    nameScene.layoutRows();
    basesScene.layoutRows();
    reshade();
}

void ContigEditorWindow::openSelectedFragment()
{
    const std::vector<AlignedFragmentProjectItemPtr> selected = nameScene.selectedFragments();
    if (!selected.empty() && openFragment)
        openFragment(selected.front());
}

void ContigEditorWindow::copyRich()
{
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(contig->htmlDescription().c_str()));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void ContigEditorWindow::activated()
{
    actions.OpenWindow.setExecuteFunction([this] { openSelectedFragment(); });
    actions.CopyRich.setExecuteFunction([this] { copyRich(); });
}

void ContigEditorWindow::deactivated()
{
    actions.OpenWindow.clearExecuteFunction();
    actions.GetInfo.clearExecuteFunction();
    actions.CopyRich.clearExecuteFunction();
}

void ContigEditorWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closing)
        closing(event);
}
