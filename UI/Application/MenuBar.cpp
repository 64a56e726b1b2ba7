/*
 * Lays out the menu bar from a shared table of actions, so several bars can show the same action
 * at once. The submenus are members built first, each from the same table; the constructor bodies
 * then place actions, separators and submenus in the order in which they appear on screen. Two
 * parts are filled at show time instead of construction: the recent-path submenus and the list of
 * open windows. The actions and the path settings must outlive the bar.
 */
#include "UI/Application/MenuBar.h"

#include "UI/Application/RwQActions.h"
#include "UI_Common/QtConnector.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// Adding an action to a menu does not transfer its ownership, so the same action can sit in
// several menus and bars. The order of the list is the order on screen.
void addAll(QMenu& menu, std::initializer_list<QAction*> items)
{
    for (QAction* item : items) {
        if (item)
            menu.addAction(item);
        else
            menu.addSeparator();
    }
}

} // namespace

// In the item lists below a null pointer stands for a separator.

WindowMenuList::WindowMenuList(QMenu* menu)
    : menu(menu)
{
    // Rebuilding just before the menu opens picks up windows that were opened, closed or renamed
    // since the last time, with no need to track them in between.
    checked_connect(menu, SIGNAL(aboutToShow()), this, SLOT(updateMenu()));
}

void WindowMenuList::updateMenu()
{
    // Only the entries made by the previous run are removed; the fixed items of the menu are not
    // in the map and stay. The map is cleared afterwards because its keys now point to deleted
    // actions.
    for (const auto& entry : windows) {
        menu->removeAction(entry.first);
        delete entry.first;
    }
    windows.clear();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Popup menus and other helper widgets are top-level widgets too, and usually have no
        // window title, so this test keeps them out of the list.
        if (widget->windowTitle().isEmpty())
            continue;
        QAction* entry = menu->addAction(widget->windowTitle());
        checked_connect(entry, SIGNAL(triggered()), this, SLOT(actionTriggered()));
        // The action is the key, not the title, so two windows with the same title get separate
        // entries that each lead to the right window.
        windows[entry] = widget;
    }
}

void WindowMenuList::actionTriggered()
{
    // All entries share this slot, and sender() tells which one was chosen. Outside a signal
    // sender() is null, which is not in the map, so a direct call does nothing.
    const auto found = windows.find(qobject_cast<QAction*>(sender()));
    if (found == windows.end())
        return;
    QWidget* window = found->second;
    // A minimized window is restored first, since raising it alone would not bring it back on
    // screen.
    if (window->isMinimized())
        window->showNormal();
    window->activateWindow();
    window->raise();
}

// The arguments come left first, but the right action is added first. Swapping them at a call site
// compiles without complaint and only turns the order on screen around.
ReadweaverMenuBar::LeftRightMenu::LeftRightMenu(const char* title, QAction* left, QAction* right)
    : ChildAwareMenu(QString::fromUtf8(title))
{
    addAction(right);
    addAction(left);
}

ReadweaverMenuBar::SequenceMenu::ListMenu::ListMenu(const char* title, std::initializer_list<QAction*> items)
    : ChildAwareMenu(QString::fromUtf8(title))
{
    addAll(*this, items);
}

// Created without items, so the entry appears in the File menu with nothing to choose below it.
ReadweaverMenuBar::FileMenu::NewProjectFromTemplateMenu::NewProjectFromTemplateMenu()
    : ChildAwareMenu(QStringLiteral("New Project &from Template"))
{
}

ReadweaverMenuBar::FileMenu::ImportMenu::ImportMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("&Import"))
{
    addAll(*this, {&a.ImportSequences, nullptr, &a.ImportReadweaverProject});
}

ReadweaverMenuBar::FileMenu::ExportMenu::ProteinTranslationMenu::ProteinTranslationMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("Protein &Translation"))
{
    addAll(*this, {&a.ExportProteinTranslationCurrentSelection, &a.ExportProteinTranslationEntireSequence});
}

ReadweaverMenuBar::FileMenu::ExportMenu::ExportMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("&Export"))
    , proteinTranslation(a)
{
    addAll(*this, {&a.ExportSequence, &a.ExportConsensus, &a.ExportContig, &a.ExportSubproject});
    // addMenu does not take ownership of the submenu. It stays a member, destroyed with this
    // object, and must not be deleted separately.
    addMenu(&proteinTranslation);
}

// The two recent-path submenus take the path settings, while the other submenus that have items
// take the action table.
ReadweaverMenuBar::FileMenu::FileMenu(RwQActions& a, PathSettings& paths)
    : QMenu(QStringLiteral("&File"))
    , openRecent(QStringLiteral("Open &Recent"), paths)
    , import(a)
    , importRecent(QStringLiteral("I&mport Recent"), paths)
    , exportMenu(a)
{
    // Actions and submenus alternate here, and addAll takes actions only, so the calls are split
    // wherever a submenu has to come between them.
    addAction(&a.NewProject);
    addMenu(&newFromTemplate);
    addAction(&a.Open);
    addMenu(&openRecent);
    addAction(&a.Close);
    addSeparator();
    addMenu(&import);
    addMenu(&importRecent);
    addMenu(&exportMenu);
    // The leading null separates these items from the submenus just added.
    addAll(*this, {nullptr, &a.OpenWindow, &a.CloseWindow, &a.GetInfo, nullptr, &a.SetHeaderAndFooter, &a.PageSetup,
                   &a.PrintPreview, &a.Print, &a.PrintTraceInOnePage, nullptr, &a.Save, &a.SaveAs,
                   &a.SaveProjectAsTemplate, &a.RevertToSavedProject, nullptr, &a.Exit});
}

// Has the same title as the submenu under Export, but its actions copy to the clipboard instead of
// exporting.
ReadweaverMenuBar::EditMenu::CopyAsMenu::ProteinTranslationMenu::ProteinTranslationMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("Protein &Translation"))
{
    addAll(*this, {&a.ClipboardCopyAsProteinTranslationCurrentSelection,
                   &a.ClipboardCopyAsProteinTranslationEntireSequence});
}

ReadweaverMenuBar::EditMenu::CopyAsMenu::CopyAsMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("Copy &as"))
    , proteinTranslation(a)
{
    addAction(&a.ClipboardCopyAsPicture);
    addMenu(&proteinTranslation);
}

ReadweaverMenuBar::EditMenu::LabelMenu::LabelMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("La&bel"))
{
    addAll(*this, {&a.LabelNone, &a.LabelOther, nullptr, &a.Label1, &a.Label2, &a.Label3, &a.Label4, &a.Label5,
                   &a.Label6, &a.Label7});
}

// In the titles a single ampersand marks the mnemonic and a double one is shown as text, so
// "I&nsert Gaps && Move Bases" reads "Insert Gaps & Move Bases" with n as its key.
ReadweaverMenuBar::EditMenu::EditMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Edit"))
    , copyAs(a)
    , collectGaps("Collect &Gaps", &a.CollectGapsLeft, &a.CollectGapsRight)
    , deleteBases("&Delete Bases", &a.DeleteBasesLeft, &a.DeleteBasesRight)
    , insertGaps("I&nsert Gaps && Move Bases", &a.InsertGapsMoveBasesLeft, &a.InsertGapsMoveBasesRight)
    , label(a)
{
    addAll(*this, {&a.ClipboardCut, &a.ClipboardCopy});
    addMenu(&copyAs);
    // The trailing null draws the separator that stands above the submenus added next.
    addAll(*this, {&a.ClipboardPaste, nullptr});
    addMenu(&collectGaps);
    addMenu(&deleteBases);
    addMenu(&insertGaps);
    addAll(*this, {nullptr, &a.EditComments, &a.AutoMatch});
    addMenu(&label);
    addAll(*this, {&a.Refrigerate, nullptr, &a.Duplicate, &a.EnterSelectionAsMotif, &a.Delete, &a.RemoveFromTable,
                   nullptr, &a.ReplaceMode, &a.OverstrikeMode, &a.InsertMode});
    // The role is set on the shared action, so it also holds for the entry in the Window menu. On
    // macOS Qt moves an action with this role to the application menu; elsewhere it stays where it
    // was added.
    a.UserPreferences.setMenuRole(QAction::PreferencesRole);
    addAction(&a.UserPreferences);
}

ReadweaverMenuBar::SelectMenu::AllItemsThatMenu::AllItemsThatMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("&All Items That"))
{
    addAll(*this, {&a.ContainSubSequence, nullptr, &a.ContainItemsNamed, &a.ContainItemsWithNameContaining, nullptr,
                   &a.HaveChromatograms, &a.HaveCommentsContaining, &a.HaveLabelsContaining, &a.HaveNamesContaining,
                   nullptr, &a.WereEditedOnOrSince});
}

ReadweaverMenuBar::SelectMenu::METToStopMenu::METToStopMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("Next Met To Stop (>0b)"))
{
    addAll(*this, {&a.NextMetToStop, &a.NextMetToStopRev});
}

// The Rev actions are passed as the left direction, so the forward search comes out on top:
// nextEdited lists NextEditedBase, then NextEditedBaseRev.
ReadweaverMenuBar::SelectMenu::SelectMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Select"))
    , allItemsThat(a)
    , metToStop(a)
    , extendSelection("&Extend Selection", &a.ExtendSelectionLeft, &a.ExtendSelectionRight)
    , nextAmbiguous("Ne&xt Ambiguous Base", &a.NextAmbiguousBaseRev, &a.NextAmbiguousBase)
    , nextDisagree("Next Contig &Disagree", &a.NextContigDisagreeRev, &a.NextContigDisagree)
    , nextEdited("Next Edited Base", &a.NextEditedBaseRev, &a.NextEditedBase)
    , nextLowConfidence("Next &Low Confidence Base", &a.NextLowConfidenceBaseRev, &a.NextLowConfidenceBase)
    , nextInadequateCoverage("Next Inade&quate Coverage Base", &a.NextInadequateCoverageRev,
                             &a.NextInadequateCoverage)
{
    addAll(*this, {&a.SelectAll, &a.SelectNone, &a.InvertSelection, nullptr});
    addMenu(&allItemsThat);
    addAll(*this, {&a.ItemNamed, nullptr, &a.FindBases, &a.FindBasesAgain, nullptr, &a.BasesByNumber,
                   &a.ContigColumn});
    addMenu(&extendSelection);
    addSeparator();
    // The five submenus have one common type, so the braced list needs no explicit element type.
    for (QMenu* menu : {&nextAmbiguous, &nextDisagree, &nextEdited, &nextLowConfidence, &nextInadequateCoverage})
        addMenu(menu);
    addMenu(&metToStop);
}

ReadweaverMenuBar::ContigMenu::AssembleMenu::AssembleMenu(RwQActions& a)
    : ChildAwareMenu(QStringLiteral("Assemble Contigs"))
{
    addAll(*this, {&a.AssembleAutomatically, &a.AssembleInteractively, nullptr,
                   &a.AssembleByAddingSelectedItemsToOthers, &a.AssembleToReference, nullptr,
                   &a.AssembleByMindlesslyJoin, &a.AlignUsingClustal});
}

ReadweaverMenuBar::ContigMenu::ContigMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Contig"))
    , assemble(a)
{
    addAction(&a.AssemblyParameters);
    addMenu(&assemble);
    addAll(*this, {nullptr, &a.ConsensusByInclusivity, &a.ConsensusByPlurality, &a.ConsensusByConfidence,
                   &a.FillCoverageGapsWithReference, nullptr, &a.CompareConsensusToReference,
                   &a.CompareTranslationToReference, nullptr, &a.TrimToReferenceSequence,
                   &a.CreateNewSequenceFromConsensus, nullptr, &a.Realigner, &a.RenameContig,
                   &a.RemoveSequencesFromContig, &a.DissolveContig});
}

// Each braced list lives only until its submenu is constructed. That is enough, because ListMenu
// adds the actions at once and keeps no reference to the list.
ReadweaverMenuBar::SequenceMenu::SequenceMenu(RwQActions& a)
    : QMenu(QStringLiteral("Se&quence"))
    , compareBases("Compare &Bases to",
                   {&a.CompareBasesToConsensus, &a.CompareBasesToReference, &a.CompareBasesToTopSequence})
    , compareTranslation("Compare Translation To", {&a.CompareTranslationToConsensus,
                                                    &a.CompareTranslationToReferenceSequence,
                                                    &a.CompareTranslationToTopSequence})
{
    addAll(*this, {&a.CreateNewSequence, nullptr});
    addMenu(&compareBases);
    addMenu(&compareTranslation);
    addAll(*this, {nullptr, &a.CallSecondaryPeaks, &a.RevertToExperimental, &a.SplitAfterSelection, nullptr,
                   &a.TrimEnds, nullptr, &a.BrowseFeatures, &a.FeatureListing, &a.MarkSelectionAsFeature, nullptr,
                   &a.ReferenceSequence, &a.Rename, &a.ClearBaseNumbering, &a.SetBaseNumbering});
}

// Reuses the plain list submenu of SequenceMenu for its own groups. A new entry in one of them
// needs only another action in its list here, while a new group also needs a member and an addMenu
// call at its place in the body.
ReadweaverMenuBar::ViewMenu::ViewMenu(RwQActions& a)
    : QMenu(QStringLiteral("&View"))
    , basesOverviewMap("Bases, Map, Overview, ...",
                       {&a.ShowBasesView, &a.ShowOverviewView, &a.ShowMapView, &a.ShowSummaryView})
    , translation("Translation", {&a.DisplaySingleStranded, &a.DisplayDoubleStranded, &a.DisplayFirstFrame,
                                  &a.DisplaySecondFrame, &a.DisplayThirdFrame, &a.DisplayAllFrames,
                                  &a.DisplayInReferenceFrame})
    , projectIcons("Project Icons As", {&a.DisplayAsListView, &a.DisplayAsLargeIconView, &a.DisplayAsSmallIconView})
    , sortCleanup("Sort/Cleanup", {&a.SortByDate, &a.SortByName, &a.SortByKind, &a.SortByPosition, &a.SortBySelection,
                                   &a.SortBySize, &a.SortByStrand, &a.SortByHandle})
    , columns("Project Window Columns", {&a.ShowSampleColumn, &a.ShowSizeColumn, &a.ShowQualityColumn,
                                         &a.ShowKindColumn, &a.ShowLabelColumn, &a.ShowModifiedColumn,
                                         &a.ShowCommentsColumn})
    , ambiguitiesAs("Base Ambiguities As",
                    {&a.DisplayBaseAmbiguitiesNotHighlighted, &a.DisplayBaseAmbiguitiesUnderlined})
    , editsAs("Base Edits As", {&a.DisplayBaseEditsNotHighlighted, &a.DisplayBaseEditsBoldMagenta,
                                &a.DisplayBaseEditsBoldCaseChange})
{
    addAll(*this, {&a.DisplayCodonMap, &a.DisplayCutMapInset, &a.Ruler, &a.ReverseAndComplement, &a.SequencedStrand,
                   nullptr});
    addMenu(&basesOverviewMap);
    addMenu(&translation);
    addAll(*this, {&a.RefSequenceTranslation, &a.LaunchViewOptions, nullptr});
    addMenu(&projectIcons);
    addMenu(&sortCleanup);
    addMenu(&columns);
    addAll(*this, {&a.ExpandAll, &a.CollapseAll, nullptr});
    addMenu(&ambiguitiesAs);
    addMenu(&editsAs);
    addAll(*this, {&a.DisplayColorBases, &a.DisplayFeatures, &a.DisplayMotifs, &a.DisplayColorsAsBackgrounds, nullptr,
                   &a.ViewConfidenceHistogram60, &a.ViewConfidenceHistogram100, &a.DisplayConfidenceColors});
}

// The window list receives this menu while it is still being constructed. That works because the
// QMenu base is complete by then and the list only stores the pointer and connects to a signal.
ReadweaverMenuBar::WindowMenu::WindowMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Window"))
    , rememberLayout("Remember &Window Layout", {&a.RememberContigChromatogramLayout,
                                                 &a.RememberSingleVarianceTableReviewLayout,
                                                 &a.RememberDoubleVarianceTableReviewLayout})
    , windowList(this)
{
    addAll(*this, {&a.AmbiguityHelper, &a.AmbiguityKeyCodes, &a.ShowChromatogram, nullptr, &a.GeneticCodeEditor,
                   &a.MotifDefinitionEditor, &a.SpecifyRestrictionEnzymes, &a.DataInspectorDialog, nullptr});
    addMenu(&rememberLayout);
    // UserPreferences is the last fixed item. The window entries are appended when the menu is
    // about to show, so they follow it directly.
    addAll(*this, {nullptr, &a.UserPreferences});
}

ReadweaverMenuBar::DevelMenu::DevelMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Devel"))
{
    addAll(*this, {&a.Compare2Items, &a.ShowSelectionOrder, &a.ImportGenbank, &a.ReloadPreferences,
                   &a.TraceDerivative, &a.CompressTraces, &a.CopyRich});
}

ReadweaverMenuBar::HelpMenu::HelpMenu(RwQActions& a)
    : QMenu(QStringLiteral("&Help"))
{
    addAction(&a.About);
    // Reads the application name when the bar is built, so the name has to be set before that. The
    // text changes on the shared action, and a later bar sets it again.
    a.About.setText(QStringLiteral("&About ") + QCoreApplication::applicationName());
    addAction(&a.AboutQt);
}

// The menus are complete before the body runs, and they are built in the order of their
// declaration, whatever the order of this list.
ReadweaverMenuBar::ReadweaverMenuBar(RwQActions& actions, PathSettings& paths)
    : file(actions, paths)
    , edit(actions)
    , select(actions)
    , contig(actions)
    , sequence(actions)
    , view(actions)
    , window(actions)
    , devel(actions)
    , help(actions)
{
    // The element type is spelled out because the pointers have different types, from which a
    // plain braced list could not deduce one. The order here is the order along the bar.
    for (QMenu* menu : std::initializer_list<QMenu*>{&file, &edit, &select, &contig, &sequence, &view, &window,
                                                     &devel, &help})
        addMenu(menu);
    setObjectName(QStringLiteral("MainMenuBar"));
}
