// The window of one open contig: fragment names on the left, the fragments' base rows on the
// right and the consensus row below them, scrolling together through shared scroll bars. It lends
// Open Window and Copy Rich to the shared actions while it is on the active path.
//
// The window sits below the cluster library, so its controller reaches it through two functions:
// one opens a fragment item, the other hears the window close.
#pragma once

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/ContigSelection.h"
#include "UI/Application/ActivePath.h"
#include "UI/ContigEditor/ContigScenes.h"

#include <QGraphicsView>

#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>

class RwQActions;
class PathSettings;
class QCloseEvent;

class ContigEditorWindow : public DataWindow {
public:
    using OpenFragment = boost::function<void(const AlignedFragmentProjectItemPtr&)>;
    using Closing = boost::function<void(QCloseEvent*)>;

    // Builds and shows the window.
    ContigEditorWindow(const ContigProjectItemPtr& contig, RwQActions& actions, PathSettings& pathSettings,
                       ActivePathItem* parent, const OpenFragment& openFragment, const Closing& closing);
    // A press on a base places the selection's caret on it; Shift extends the range to it. Keys
    // pressed in the base rows move, extend and edit it (ContigKeyboard). The selection is shaded
    // in the views from then on, whoever changes it.
    void selectBasesInto(const ContigSelectionPtr& selection);
    void showSelection(ContigSelection& selection);
    // Base counts, row places, consensus width and selection again, after an edit of the contig.
    void refreshRows();
    // After an edit that kept every length: only the rows across the columns, and only those
    // columns redrawn. An edit that changed the contig's length after all refreshes every row.
    void refreshColumns(const HXUtilities::Intervals::Interval& columns);

    void updateTitle();
    // Draws consensus and fragment bases again, as after a change of consensus method.
    void invalidateBases();
    // Restacks name and base rows after the contig item's children were reordered.
    void layoutRows();
    void openSelectedFragment();
    void copyRich();

    void activated() override;
    void deactivated() override;

    // The parts, for the cluster's and the tests' inspection.
    ContigFragmentsNameScene& names() { return nameScene; }
    ContigFragmentsBasesScene& bases() { return basesScene; }
    ContigConsensusBasesScene& consensus() { return consensusScene; }
    ContigFragmentsView& basesRowsView() { return basesView; }
    ContigFragmentsView& namesView() { return nameView; }
    QGraphicsView& consensusRowView() { return consensusView; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Every change the contig item announces reaches the scenes, reads added to the contig
    // included: they get rows below the present ones.
    void openReadably();
    void followContig();
    void addRows(const AlignedProjectItems& added);
    void reshade();
    // Scrolls the base rows so that the moving end of a run of a read's bases is in sight.
    void revealSelectionEnd(ContigSelection& selection);

    ContigProjectItemPtr contig;
    RwQActions& actions;
    OpenFragment openFragment;
    Closing closing;
    ContigFragmentsNameScene nameScene;
    ContigFragmentsView nameView;
    ContigFragmentsBasesScene basesScene;
    ContigFragmentsView basesView;
    ContigConsensusBasesScene consensusScene;
    QGraphicsView consensusView;
    boost::weak_ptr<ContigSelection> shownSelection;
};
