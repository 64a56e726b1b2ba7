// The controller of one open contig of a project: it owns the contig's selection, its editor
// window and its data inspector (at most one of each, built on first use and dropped when closed),
// and binds the data-inspector action while it is on the active path.
#pragma once

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/ContigSelection.h"
#include "UI/Application/ActivePath.h"
#include "UI/Cluster/Cluster.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

class RwQActions;
class PathSettings;
class ContigEditorWindow;
class DataInspectorDialog;
class QCloseEvent;

class ContigCluster : public Cluster, public ActivePathItem, private boost::noncopyable {
public:
    ContigCluster(const ContigProjectItemPtr& contig, RwQActions& actions, PathSettings& pathSettings);
    ~ContigCluster() override;

    void showEditor();
    // No fragment has a window of its own yet: the request is checked and then opens nothing.
    void openEditorFor(const AlignedFragmentProjectItemPtr& item);
    void showDataInspector();
    void editorClosing(QCloseEvent* event);
    void dataInspectorClosing(QCloseEvent* event);
    void invalidateBases();

    ContigProjectItemPtr contigItem() const { return contig; }
    QString contigName() const { return contig->name(); }
    ContigSelectionPtr selection() const { return contigSelection; }
    ContigEditorWindow* editorWindow() const { return editor.get(); }
    DataInspectorDialog* dataInspectorWindow() const { return dataInspector.get(); }

    void refresh() override;
    void activated() override;
    void deactivated() override;

private:
    RwQActions& actions;
    PathSettings& pathSettings;
    ContigProjectItemPtr contig;
    ContigSelectionPtr contigSelection;
    boost::shared_ptr<ContigEditorWindow> editor;
    boost::shared_ptr<DataInspectorDialog> dataInspector;
};

using ContigClusterPtr = boost::shared_ptr<ContigCluster>;
