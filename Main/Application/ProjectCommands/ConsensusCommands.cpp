// Sequence from Consensus: for each selected contig, a new top-level sequence holding its
// consensus, its reference numbering and its bases kept as experimental data, named after the
// contig (with the date and time when the preference asks for them).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/SeqFromConsensusPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Platform/DateTimeUtils.h"

#include <cstdio>
#include <exception>

namespace ProjectWindowCommands {

using namespace CommandSupport;

std::string ConsensusSequenceName(const std::string& contigName, bool appendTimeStamp, UInt32 now)
{
    if (!appendTimeStamp)
        return contigName;
    DateTimeRec date{};
    SecondsToDate(now, &date);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, " @ %d/%d/%02d, %d:%02d", date.month, date.day, date.year % 100, date.hour,
                  date.minute);
    return contigName + stamp;
}

CPersistentAlignment* NewSequenceFromConsensus(CPersistentAlignment& contig)
{
    if (!contig.IsContig())
        return nullptr;
    try {
        CProject& project = CurrentProject();
        BooleanPreferences& preferences = TheSeqFromConsensusPreferences();
        (void)contig.GetChildExtent();
        HXCounted<CPersistentAlignment> sequence =
            HXCounted<CPersistentAlignment>::Adopt(NewPersistentAlignmentFrom(project.GetDatabase(), &contig, false));
        if (!sequence)
            throw CException(-108);
        // Large gaps are kept only by removing no gaps at all; the model has no operation yet that
        // removes the short runs alone.
        if (preferences.GetBoolean("SeqFromConsensusRemoveGaps") &&
            !preferences.GetBoolean("SeqFromConsensusRetainLargeGaps"))
            if (auto* fragment = dynamic_cast<CPAFragment*>(sequence.Get()))
                fragment->RemoveAllGaps();
        UInt32 now = 0;
        GetDateTime(&now);
        sequence->CopyNumberingOrientation(contig);
        if (CAmbiguityMgr* complements = project.GetAmbiguityManager())
            sequence->GetData()->SaveOriginalData(0x42415345u /* 'BASE' */, *complements);
        sequence->ClearEditFlags();
        sequence->GetRecord()->SetCreationDate(now);
        sequence->GetRecord()->SetModificationDate(now);
        sequence->Rename(ConsensusSequenceName(contig.GetName(), preferences.GetBoolean("SeqFromConsensusAppendTimeStamp"),
                                               now),
                         true);
        CPersistentAlignment& root = CurrentProjectRoot();
        root.AddChild(sequence.Get(), root.CountChildren() + 1, true);
        MarkProjectModified(sequence.Get(), 1);
        return sequence.Get();
    } catch (const std::exception& error) {
        (void)ReportException(&error, 4002, 17);
        return nullptr;
    }
}

void MakeSequencesFromConsensus(CProjectGelsDoc& document)
{
    const CAlignmentList selection = SelectionInOrder(document);
    CAlignmentList made;
    for (const auto& item : selection) {
        if (!item->IsContig())
            continue;
        // An empty contig has no consensus; the sequences made so far are still selected.
        if (item->CountChildren() == 0)
            break;
        CloseMultiTraceWindow();
        if (!CurrentProject().CheckCapacity(1))
            continue;
        if (CPersistentAlignment* sequence = NewSequenceFromConsensus(*item))
            made.Append(sequence);
    }
    document.HandleCommand(10001);
    document.RefreshItemList();
    SelectItemsInView(document, made, true);
}

void SequencesFromConsensusCommand(CProjectGelsDoc& document)
{
    CSeqFromConsensusDlg dialog(TheGelApp(), ProjectWindowPtr(document), &TheSeqFromConsensusPreferences());
    if (dialog.RunModal(100) == 100)
        MakeSequencesFromConsensus(document);
}

} // namespace ProjectWindowCommands
