// The overview's dialogs: its options and the order of its rows.
#include "Main/ContigEditor/COverviewPane.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPrinter.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/UI/SaveDialog.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/StandardFile.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

// ---- the options dialog

std::uint16_t COverviewOptionsDialog::OptionOfBox(SInt16 item)
{
    // The table is indexed by item number less kFirstBox, so its order must follow the numbering
    // of the boxes in the dialog resource.
    static constexpr std::uint16_t kOptions[10] = {
        COverviewPane::kFitToWindow,   COverviewPane::kShowLegend,     COverviewPane::kShowReadingFrames,
        COverviewPane::kShowLabels,    COverviewPane::kShowNames,      COverviewPane::kShowPositions,
        COverviewPane::kLabelsInColumn, COverviewPane::kCoverageLabels, COverviewPane::kRegularTicks,
        COverviewPane::kCondensedLabels};
    return item >= kFirstBox && item <= kLastBox ? kOptions[item - kFirstBox] : 0;
}

// This constructor and the sort dialog's look up their controls by item number and throw when one
// is missing or of the wrong class, so later code can use the stored pointers without testing
// them.
COverviewOptionsDialog::COverviewOptionsDialog(CDirectorOwner* supervisor, COverviewPane& pane)
    : CDialogDirector(supervisor), pane_(pane)
{
    CWindow* over = pane.GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kOverviewOptionsDialogID, over ? over->GetMacWindow() : nullptr, 2);
    window_ = new CDLOGDialog(kOverviewOptionsDialogID, this);
    for (SInt16 item = kFirstBox; item <= kLastBox; ++item) {
        boxes_[item - kFirstBox] = dynamic_cast<CCheckBox*>(window_->FindSubviewByID(item));
        // The base part is still destroyed after the throw, so window_ is cleared along with the
        // delete and no dangling pointer is left in it.
        if (!boxes_[item - kFirstBox]) {
            delete window_;
            window_ = nullptr;
            throw CException(-192);
        }
        boxes_[item - kFirstBox]->SetValue((pane.GetOptions() & OptionOfBox(item)) ? 1 : 0);
    }
    // Without a selection boxes 10 to 12 are only hidden. They keep the values set above, and
    // HandleCommand still reads them, so their options come back unchanged.
    if (!pane.HasSelection())
        for (SInt16 item = 10; item <= 12; ++item)
            boxes_[item - kFirstBox]->Hide();
    if (CDialog* dialog = GetDialog())
        dialog->SetDefaultButtonByCommand(100);
    followLabelBoxes();
}

CCheckBox* COverviewOptionsDialog::GetBox(SInt16 item) const
{
    return item >= kFirstBox && item <= kLastBox ? boxes_[item - kFirstBox] : nullptr;
}

// The column box keeps its value while it is dimmed; only its state follows items 6, 7 and 8.
void COverviewOptionsDialog::followLabelBoxes()
{
    const bool labels = GetBox(6)->IsChecked() || GetBox(7)->IsChecked() || GetBox(8)->IsChecked();
    CCheckBox* column = GetBox(kLabelColumnBox);
    column->SetEnabled(labels);
    // The enabled flag alone leaves the box drawn as before and taking clicks: the column box is
    // dimmed, and deaf to the mouse, while no label would go into the column.
    if (labels)
        column->Activate();
    else
        column->Deactivate();
}

void COverviewOptionsDialog::HandleCommand(long command)
{
    // A box sends kFirstBoxCommand plus its item number. Such a command ends here; every other one
    // goes on to the base class, after the default button's command 100 has applied its changes.
    if (command > kFirstBoxCommand + kFirstBox - 1 && command <= kFirstBoxCommand + kLastBox) {
        followLabelBoxes();
        return;
    }
    if (command == 100) {
        // Starting from the pane's present options keeps any bit that has no box here.
        std::uint16_t options = pane_.GetOptions();
        for (SInt16 item = kFirstBox; item <= kLastBox; ++item) {
            const std::uint16_t option = OptionOfBox(item);
            options = GetBox(item)->IsChecked() ? std::uint16_t(options | option) : std::uint16_t(options & ~option);
        }
        // With neither names nor positions chosen the column flag is cleared, whatever its box
        // says; InitOverviewPane applies the same rule to the stored options.
        if (!(options & (COverviewPane::kShowNames | COverviewPane::kShowPositions)))
            options = std::uint16_t(options & ~COverviewPane::kLabelsInColumn);
        pane_.SetOptions(options);
    }
    CDialogDirector::HandleCommand(command);
}

// Building the dialog can throw (a missing control gives -192); that is reported here and answers
// false. True means it ended with command 100, and HandleCommand has then already applied the
// options.
bool COverviewPane::RunOptionsDialog()
{
    std::unique_ptr<COverviewOptionsDialog> dialog;
    try {
        dialog = std::make_unique<COverviewOptionsDialog>(gApplication, *this);
    } catch (const std::exception& failure) {
        // "An error occurred while opening the dialog."
        ReportException(&failure, 4001, 1);
        return false;
    }
    return dialog->RunModal(100) == 100;
}

// ---- sorting

void COverviewPane::SortRows(std::int32_t kind)
{
    if (!contig_ || kind < 1 || kind > 7 || contig_->CountChildren() == 0)
        return;
    CursorAnimator::Spin();
    if (kind == 4) {
        // Selected reads carry a stamp, the others none: the stamped ones go first.
        for (std::int32_t row = 1; row <= contig_->CountChildren(); ++row) {
            CPersistentAlignment* child = contig_->GetChild(row);
            // Both values are written, so a stamp left from an earlier sort cannot count a
            // fragment as selected.
            child->SetSelectionStamp(IsSelected(child) ? 1 : 0);
        }
    } else if (kind == 5) {
        contig_->CacheChildDisplayLengths();
    }
    // Rows are the contig's children in their own order, so sorting the children is what moves the
    // rows, and only a redraw has to follow.
    contig_->SortChildrenBy(kind, true);
    InvalidateFrame();
    CursorAnimator::ShowArrow();
}

// The item lasts until the program ends and is handed out by reference so that HandleCommand can
// assign it. The first value, 5, stands for sort kind 3.
SInt16& COverviewSortDialog::RememberedItem()
{
    static SInt16 item = 5;
    return item;
}

COverviewSortDialog::COverviewSortDialog(CDirectorOwner* supervisor, COverviewPane& pane)
    : CDialogDirector(supervisor), pane_(pane)
{
    CWindow* over = pane.GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kOverviewSortDialogID, over ? over->GetMacWindow() : nullptr, 2);
    window_ = new CDLOGDialog(kOverviewSortDialogID, this);
    for (SInt16 item = kFirstButton; item <= kLastButton; ++item) {
        buttons_[item - kFirstButton] = dynamic_cast<CRadioControl*>(window_->FindSubviewByID(item));
        if (!buttons_[item - kFirstButton]) {
            delete window_;
            window_ = nullptr;
            throw CException(-192);
        }
    }
    if (CDialog* dialog = GetDialog())
        dialog->SetDefaultButtonByCommand(100);
    choose(RememberedItem());
}

CRadioControl* COverviewSortDialog::GetButton(SInt16 item) const
{
    return item >= kFirstButton && item <= kLastButton ? buttons_[item - kFirstButton] : nullptr;
}

SInt16 COverviewSortDialog::GetChosenItem() const
{
    for (SInt16 item = kFirstButton; item <= kLastButton; ++item)
        if (buttons_[item - kFirstButton]->GetValue() != 0)
            return item;
    return RememberedItem();
}

// The qualified call bypasses virtual dispatch, so a button is set without whatever a derived
// class's SetValue might add.
void COverviewSortDialog::choose(SInt16 item)
{
    // The buttons are not in a group pane: one on, the others off.
    for (SInt16 other = kFirstButton; other <= kLastButton; ++other)
        buttons_[other - kFirstButton]->CControl::SetValue(other == item ? 1 : 0);
}

void COverviewSortDialog::HandleCommand(long command)
{
    if (command >= kFirstButtonCommand + kFirstButton && command <= kFirstButtonCommand + kLastButton) {
        choose(SInt16(command - kFirstButtonCommand));
        return;
    }
    if (command == 100) {
        // The choice is remembered only here, so leaving the dialog another way keeps the earlier
        // one.
        RememberedItem() = GetChosenItem();
        // Items become sort kinds by taking off 2: item 5 gives kind 3. SortRows ignores a result
        // outside 1 to 7.
        pane_.SortRows(RememberedItem() - 2);
    }
    CDialogDirector::HandleCommand(command);
}

// Sorting has already happened, in HandleCommand, when RunModal returns 100.
bool COverviewPane::RunSortDialog()
{
    std::unique_ptr<COverviewSortDialog> dialog;
    try {
        dialog = std::make_unique<COverviewSortDialog>(gApplication, *this);
    } catch (const std::exception& failure) {
        ReportException(&failure, 4001, 1);
        return false;
    }
    return dialog->RunModal(100) == 100;
}
