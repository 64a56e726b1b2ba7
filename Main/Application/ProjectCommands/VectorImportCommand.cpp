// Command 20231: a vector of the vector library becomes a new sequence of the project, named after
// the vector, its bases kept as the item's experimental data so that it can be reverted later.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommands/detail/CommandSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"

#include <exception>

namespace ProjectWindowCommands {

using namespace CommandSupport;

// Fills the new item completely before adding it to the root, so the project window first shows it
// with its name and bases in place. The local handle keeps the item alive meanwhile; the returned
// pointer carries no reference.
CPersistentAlignment* AddLibraryVector(CProjectGelsDoc& document, const std::string& name,
                                       const std::vector<std::uint8_t>& bases)
{
    CProject& project = CurrentProject();
    HXCounted<CPersistentAlignment> item = project.NewFragmentHandle();
    if (!item)
        throw CException(-108);
    // An empty name leaves the item with whatever name it was created with.
    if (!name.empty())
        item->Rename(name, true);
    const auto length = std::int32_t(bases.size());
    // The length is set before the bases are written: five bases set length 5, then write 5 from
    // position 0. An empty vector skips the write.
    item->GetData()->SetLength(length, false);
    if (length > 0)
        (void)item->WriteBases(bases.data(), 0, length, false);
    const unsigned char noName[1] = {0};
    item->GetData()->SetSourceFileName(noName);
    item->GetRecord()->SetSourceKind(8); // taken from the vector library
    // Must follow WriteBases, so that the saved original holds the vector's bases. Without an
    // ambiguity manager no original is saved.
    if (CAmbiguityMgr* complements = project.GetAmbiguityManager())
        item->GetData()->SaveOriginalData(0x42415345u /* 'BASE' */, *complements);
    AddItemsToRoot({item.Get()});
    document.RefreshItemList();
    CAlignmentList added;
    added.Append(item.Get());
    ShowAddedItems(document, added, true);
    document.RefreshParameterStatus();
    return item.Get();
}

// Cancelling, or confirming with an empty sequence, adds nothing.
void ImportVectorFromLibrary(CProjectGelsDoc& document)
{
    try {
        CVectorSelectionDialog dialog(TheGelApp(), CVectorSelectionDialog::kImportMode, ProjectWindowPtr(document));
        if (dialog.Run() != kCommandOK || dialog.ImportedSequence().empty())
            return;
        (void)AddLibraryVector(document, dialog.VectorName(), dialog.ImportedSequence());
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4003, 1);
    }
}

} // namespace ProjectWindowCommands
