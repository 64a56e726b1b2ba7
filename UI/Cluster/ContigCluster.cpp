#include "UI/Cluster/ContigCluster.h"

#include "Model/Contig.h"
#include "Model/ProjectSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/Cluster/ApplicationCluster.h"
#include "UI/ContigEditor/ContigEditorWindow.h"
#include "UI/ContigEditor/DataInspector.h"
#include "UI/UserPreferences/ContigPreferencePanel.h"
#include "Utilities/Assert.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

namespace {

// A window usually goes from inside its own close event; it is let go from the event loop instead,
// once that event has returned to the toolkit.
template <class Window>
void releaseLater(boost::shared_ptr<Window>& held)
{
    if (!held)
        return;
    boost::shared_ptr<Window> closing;
    closing.swap(held);
    auto* item = static_cast<ActivePathItem*>(closing.get());
    if (item->parent())
        item->deactivate();
    closing->hide();
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [closing] { }, Qt::QueuedConnection);
}

// The column the inspector describes: the start of the selected range, else the first column.
class SelectedColumn : public ContigSelectionVisitor {
public:
    int column = 0;
    void visitFragment(HXModel::Contig&, HXModel::Fragment&) override { }
    void visitFragments(HXModel::Contig&, const ContigSelection::FragmentSet&) override { }
    void visitSequenceBases(HXModel::Contig&, HXModel::Sequence& sequence, const Interval& range) override
    {
        column = range.beginIndex() + sequence.contigOffset();
    }
    void visitFragmentBases(HXModel::Contig&, HXModel::Fragment& fragment, const Interval& range) override
    {
        column = range.beginIndex() + fragment.contigOffset();
    }
    void visitColumns(HXModel::Contig&, const Interval& range) override { column = range.beginIndex(); }
    void visitNothing(HXModel::Contig&) override { }
};

} // namespace

ContigCluster::ContigCluster(const ContigProjectItemPtr& contig, RwQActions& actions, PathSettings& pathSettings)
    : actions(actions), pathSettings(pathSettings), contig(contig), contigSelection(ContigSelection::create(contig.get()))
{
}

ContigCluster::~ContigCluster()
{
    // Off the active path first, with everything below it: the path must never hold a destroyed
    // cluster or window.
    if (ActivePathItem::parent())
        ActivePathItem::deactivate();
    dataInspector.reset();
    editor.reset();
}

void ContigCluster::showEditor()
{
    if (!editor) {
        editor = boost::make_shared<ContigEditorWindow>(
            contig, actions, pathSettings, this,
            [this](const AlignedFragmentProjectItemPtr& item) { openEditorFor(item); },
            [this](QCloseEvent* event) { editorClosing(event); });
        editor->selectBasesInto(contigSelection);
    }
    editor->activate();
}

void ContigCluster::openEditorFor(const AlignedFragmentProjectItemPtr& item)
{
    if (!item) {
        HXUtilities::assertFailure("AlignedFragmentProjectItemPtr is NULL", "UI/Cluster/ContigCluster", 66);
        return;
    }
    // A fragment has no editor of its own in this program; the visit finds nothing to open.
    ProjectItemVisitor nothingToOpen;
    item->accept(nothingToOpen);
}

void ContigCluster::showDataInspector()
{
    if (!dataInspector) {
        // The inspector counts the bases of the selected column; sorting uses the sort type the
        // preferences keep for the sort command.
        SelectedColumn selected;
        contigSelection->accept(selected);
        dataInspector = boost::make_shared<DataInspectorDialog>(
            contigName(), frequencyHistogramAt(*contig->contig(), selected.column), this,
            [this](QCloseEvent* event) { dataInspectorClosing(event); },
            [this] {
                contig->sortFragments(ContigSettings::instance().sortTypeSelectedForSortOperation(),
                                      contig->projectSettings().assemblyParameters().abnParams);
                refresh();
            });
        // The counts go to the log as well, one line, for whoever follows a session from there.
        QString counts = dataInspector->histogram().text();
        counts.replace(QLatin1Char('\n'), QStringLiteral("; "));
        qCInfo(corvantCluster, "data inspector opened: %s", qUtf8Printable(counts));
    }
    dataInspector->activate();
}

void ContigCluster::editorClosing(QCloseEvent*)
{
    ActivePathItem::activate();
    releaseLater(editor);
}

void ContigCluster::dataInspectorClosing(QCloseEvent*)
{
    ActivePathItem::activate();
    releaseLater(dataInspector);
}

void ContigCluster::invalidateBases()
{
    if (editor)
        editor->invalidateBases();
}

void ContigCluster::refresh()
{
    if (editor) {
        editor->updateTitle();
        editor->update();
    }
    Cluster::refresh();
}

void ContigCluster::activated()
{
    actions.DataInspectorDialog.setExecuteFunction([this] { showDataInspector(); });
}

void ContigCluster::deactivated() { actions.DataInspectorDialog.clearExecuteFunction(); }
