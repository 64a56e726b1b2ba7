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
    // The restriction map and the summary text are views of the whole contig with menus of their
    // own (the summary's comes from its pane): a second menu for the rows' selection after theirs
    // would offer commands for what those views do not show. The coverage graph has no menu of its
    // own, and the window's is how its overview export is reached.
    if (!document_ || document_->IsMapViewCurrent() || document_->IsViewCurrent(CConcensusDoc::View::kSummary))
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
