// The project window's variance table commands: the members of the first selected contig, or the
// selected contigs themselves, handed to the variance review manager, which opens (or replaces)
// the bases table or the translated one; and the mtDNA profile validation of two selected contigs.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/LongPassWait.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/Variance/RcrsReferenceFile.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/MitoValidateDirector.h"

namespace ProjectWindowCommands {

namespace {

bool OpenTable(CProjectGelsDoc& document, std::int32_t kind, const CAlignmentList& items, bool translated)
{
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    // The project window supervises the table windows and closes them when the project closes.
    manager.SetOwners(gApplication, &document);
    // A contig of thousands of reads is compared for seconds: meanwhile the scripts are answered,
    // the windows paint, and Escape on the progress notice stops the comparison (nothing of the
    // project changes; no table opens).
    LongPassWait wait;
    return manager.OpenTable(kind, items, translated, false);
}

// The rCRS text from the file remembered in the preferences; when there is none or it no longer
// reads as the rCRS, the user picks the file (and it is remembered). Empty when the user cancels;
// a chosen file that is not the rCRS throws the message that says why.
std::string RcrsTextForValidation()
{
    const std::string remembered = ThePreferenceTable().GetString(kRcrsFilePreference);
    if (!remembered.empty()) {
        try {
            return ReadRcrsFile(remembered);
        } catch (const std::string&) {
            // Moved, deleted or replaced since: ask again below.
        }
    }
    const Path chosen = ChooseFileToOpen({FileTypeFilter("rCRS sequence (FASTA or text)", {"*"})}, Path());
    if (chosen.empty())
        return {};
    std::string text = ReadRcrsFile(chosen.utf8());
    ThePreferenceTable().SetString(kRcrsFilePreference, chosen.utf8());
    return text;
}

} // namespace

void ValidateMitoProfiles(CProjectGelsDoc& document)
{
    try {
        const CAlignmentList selection = SelectedItems(document);
        // A selection that cannot be validated is refused before the user is asked for a file.
        (void)MitoProfileContigs(selection);
        const std::string rcrs = RcrsTextForValidation();
        if (rcrs.empty())
            return;
        auto director = std::make_unique<CMitoValidateDirector>(gApplication, document.GetWindow(), selection, rcrs);
        director->WatchProject(&document);
        director.release()->BeginDialog();
    } catch (const std::string& message) {
        ShowMessageAlertString(message);
    }
}

void OpenVarianceTableForSelection(CProjectGelsDoc& document, std::int32_t kind, bool translated)
{
    const CAlignmentList selection = SelectedItems(document);
    if (selection.GetCount() == 0)
        return;
    CPersistentAlignment* contig = selection.GetAt(1);
    // The command is enabled only for a contig; anything else is left alone.
    if (!contig || !contig->IsContig())
        return;
    CAlignmentList members;
    for (const HXCounted<CPersistentAlignment>& member : contig->CopyChildList())
        members.Append(member.Get());
    (void)OpenTable(document, kind, members, translated);
}

void OpenReferenceVarianceTable(CProjectGelsDoc& document, bool translated)
{
    (void)OpenTable(document, 3, SelectedItems(document), translated);
}

} // namespace ProjectWindowCommands
