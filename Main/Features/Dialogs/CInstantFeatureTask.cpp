/*
 * Turns a selection into features in one undoable step. InstantFeatureTargets first works out
 * which items get a feature and over which half-open range; Init then asks the user and keeps the
 * targets and the naming record only as far as the dialogs are accepted. Do makes one feature per
 * usable target and remembers each with its item in made_, which is the list Undo removes from.
 * Init has to succeed before Do, since Do without stored targets makes nothing.
 */
#include "Main/Features/Dialogs/CInstantFeatureTask.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Features/Dialogs/FeatureNamingDialog.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/UIExtensions/Alerts.h"

#include <algorithm>
#include <exception>

namespace {

constexpr short kInstantFeatureUndoName = 18;
constexpr std::int16_t kInstantFeatureFailed = 13;

} // namespace

std::vector<InstantFeatureTarget> InstantFeatureTargets(CPersistentAlignment& contig, CPersistentAlignment* fragment,
                                                    const SelectedRangeIn& rangeIn)
{
    std::vector<InstantFeatureTarget> targets;
    const auto add = [&](CPersistentAlignment& item, bool wholeOnly) {
        // The starting range 0 to -1 is empty, so a callback that answers true without filling it
        // in adds no target. A filled range of 10 to 19 is stored as [10, 20).
        std::int32_t first = 0, last = -1;
        bool clipped = false;
        if (rangeIn(item, first, last, clipped) && last >= first && first >= 0 && !(wholeOnly && clipped))
            targets.push_back({HXCounted<CPersistentAlignment>::Share(&item), first, last + 1});
    };
    if (fragment) {
        // A selection in one row may reach past the fragment: the clipped part is accepted here,
        // while children of the contig are refused for it.
        add(*fragment, false);
        return targets;
    }
    // Children are numbered from 1, so the last index is the count itself.
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* child = contig.GetChild(index))
            add(*child, true);
    return targets;
}

CInstantFeatureTask::CInstantFeatureTask() : CTask(kInstantFeatureUndoName) {}

bool CInstantFeatureTask::Init(std::vector<InstantFeatureTarget> targets, CDirector* document, const Ask& ask)
{
    try {
        // Empty targets go before any question is asked, so the user never answers dialogs that
        // could lead to no feature.
        std::erase_if(targets, [](const InstantFeatureTarget& target) { return !target.item || target.end <= target.first; });
        if (targets.empty())
            return false;
        CPreferenceMgr* preferences = ThePreferenceManager();
        if (preferences && preferences->Record().Byte(LegacyOffset::showOptionC) == 0) {
            const DialogItemIndex answer = ShowAlertWithParams(kShowFeaturesQuestionAlert, nullptr);
            if (answer != 1)
                return false;
            // The features are shown before the naming dialog opens; cancelling that dialog does
            // not hide them again.
            if (document)
                document->HandleCommand(kShowFeaturesCommand);
        }
        record_ = MakeFeatureNamingRecord(CFeatureManager::Instance());
        if ((ask ? ask(record_) : RunFeatureNamingDialog(record_)) != 100)
            return false;
        // Stored only after the dialog was accepted, so a cancelled Init leaves targets_ as it
        // was.
        targets_ = std::move(targets);
        return true;
    } catch (const std::exception& error) {
        ReportException(&error, kDialogErrorContexts, kInstantFeatureFailed);
        return false;
    }
}

void CInstantFeatureTask::MakeFeature(const InstantFeatureTarget& target)
{
    CPersistentAlignment& item = *target.item;
    CFeatureList* list = item.GetFeatureList();
    const std::int32_t kept = item.GetData()->GetLength(false);
    if (!list || target.first >= kept)
        return;
    // With 100 kept bases, a target [90, 120) is cut to [90, 100) and stored as start 90 and end
    // 99, because the feature's end is its last base.
    const std::int32_t end = std::min(target.end, kept);
    HXCounted<CFeature> feature = list->NewFeature();
    feature->SetComplement(false);
    feature->GetRecord().SetTagType("Readweaver");
    feature->SetStart(target.first, false);
    feature->SetEnd(end - 1, false);
    if (record_.key)
        feature->SetKeyByName(record_.key->GetName());
    feature->SetDisplayStyle(record_.style);
    feature->SetShown(true);
    item.Touch(this);
    // The counted references keep both the item and the feature alive until Undo has used them.
    made_.emplace_back(target.item, feature);
}

void CInstantFeatureTask::Do()
{
    made_.clear();
    for (const InstantFeatureTarget& target : targets_)
        MakeFeature(target);
    undone_ = false;
    if (changed)
        changed();
}

void CInstantFeatureTask::Undo()
{
    for (auto& [item, feature] : made_) {
        if (CFeatureList* list = item->GetFeatureList())
            list->RemoveFeature(feature.Get());
        item->Touch(this);
    }
    made_.clear();
    undone_ = true;
    if (changed)
        changed();
}

// Redo builds new features from the stored targets and record, so pointers to the features made
// before the Undo must not be kept for use after it.
void CInstantFeatureTask::Redo()
{
    Do();
}
