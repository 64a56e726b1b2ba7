#include "Main/ContigEditor/ConsensusWindow.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Platform/UI/Quickdraw.h"

ConsensusWindow::ConsensusWindow(const Rect* bounds, CConcensusDoc* document)
    : InterceptRightClickWindow(bounds, document), document_(document)
{
}

SInt16 ConsensusWindow::ContextMenuID() const
{
    // The restriction map, the summary text and the coverage graph are views of the whole contig:
    // the rows' selection is not on show there, so a menu of commands for it would act on what
    // the person cannot see, and after the summary's own menu it would come up as a second one.
    // The coverage graph's tool strip carries the buttons back to the other views.
    if (!document_ || document_->IsMapViewCurrent() || document_->IsViewCurrent(CConcensusDoc::View::kSummary) ||
        document_->IsViewCurrent(CConcensusDoc::View::kCoverage))
        return 0;
    CContigSelection* selection = document_->GetContigSelection();
    switch (selection ? selection->GetKind() : std::int16_t(CContigSelection::kNone)) {
    case CContigSelection::kRows: return kRowsMenu;
    case CContigSelection::kOutsideFragment:
    case CContigSelection::kFragmentBases: return kFragmentBasesMenu;
    case CContigSelection::kConsensus: return kConsensusMenu;
    default: return kNothingSelectedMenu;
    }
}

namespace {

// A choice from the contextual menu is a menu choice like one from the menu bar: the application
// hears of it (it remembers a selection command for the space bar) before the document gets it.
class ContextMenuChoice : public CBureaucrat {
public:
    using CBureaucrat::CBureaucrat;
    void HandleCommand(long command) override
    {
        if (gApplication)
            gApplication->NoteMenuCommand(command);
        CBureaucrat::HandleCommand(command);
    }
};

} // namespace

void ConsensusWindow::HandleRightClick(Point global)
{
    const SInt16 menu = ContextMenuID();
    if (menu == 0)
        return;
    Point local = global;
    GrafPtr saved = nullptr;
    ::GetPort(&saved);
    SetPort(GetWindowPort(GetMacWindow()));
    GlobalToLocal(&local);
    SetPort(saved);
    ContextMenuChoice choice(document_);
    (void)ShowContextMenu(menu, local, &choice, this);
}
