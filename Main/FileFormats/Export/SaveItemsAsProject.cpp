/*
 * Creates a new project, fills it with copies of the chosen items, the ambiguity set and the
 * assembly parameters, saves it under a scratch name and renames that over the target. The order
 * matters: the source database is noted and its ambiguity set loaded before the new project
 * becomes current, and the reference to the new project is dropped before the rename. Failed
 * checks are thrown, so one pair of handlers reports them and one place after the handlers removes
 * the scratch file.
 */
#include "Main/FileFormats/Export/SaveItemsAsProject.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/FileFormats/Export/CExport.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/Path.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CAmbiguityData.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBParameter.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <filesystem>
#include <system_error>
#include <vector>

// No version is refused: 1 and 2 have types of their own, and any other number, 0 included, gets
// the current type.
std::uint32_t ProjectFileTypeForVersion(std::int32_t version)
{
    return version == 1 ? ExportTypes::kProject40 : version == 2 ? ExportTypes::kProject41 : ExportTypes::kProject;
}

namespace {
// Making the new project makes its database the current one; the user's project is made current
// again however the save ends.
struct CurrentDatabaseKept {
    // Stays null when there are no items or the first one has no data; nothing is then made
    // current again.
    CHXNeoDatabase* database = nullptr;
    ~CurrentDatabaseKept()
    {
        if (database)
            database->MakeCurrent();
    }
};
// The assembly parameters of the user's project, copied into the new project's own stored set the
// way a parameter set is copied anywhere (the record, then the values kept beside it).
void CopyParameters(const CParameterMgr& from, CParameterMgr& to)
{
    // Without a record on both sides nothing is copied, since the lines below dereference both
    // records.
    if (!from.HasRecord() || !to.HasRecord())
        return;
    to.GetRecord()->CopyFrom(*from.GetRecord(), true);
    to.SetPrefer3PrimeGap(from.GetPrefer3PrimeGap());
    to.SetBinningMode(from.GetBinningMode());
    to.SetRuleComplex(from.GetRuleComplex());
    to.SetExprIsDelimiter(from.GetExprIsDelimiter());
    to.SetActiveAssemblyHandle(from.GetActiveAssemblyHandle());
    // A source without this attribute leaves the new record's own state untouched.
    if (from.GetRecord()->HasAttribute("AssemblyUserParseRules"))
        to.GetRecord()->SetAttributeString("AssemblyUserParseRules",
                                           from.GetRecord()->GetAttributeString("AssemblyUserParseRules"));
    for (std::int32_t index = 0; index < 8; ++index)
        to.SetHandleName(index, from.GetHandleName(index));
}

void CopyAmbiguitySet(const CAmbiguityData& from, CAmbiguityData& to)
{
    to.SetName(from.GetName());
    to.SetIupacOnly(from.IsIupacOnly());
    for (std::int32_t code = 0; code < BaseCode::kCodeCount; ++code)
        to.WriteEntry(code, from.ReadEntry(code));
}

} // namespace

bool SaveItemsAsProject(const FSSpec& targetSpec, std::int32_t version, CPersistentAlignment* item,
                        const CAlignmentList* selection)
{
    Path scratch;
    CurrentDatabaseKept kept;
    try {
        const Path target(targetSpec);
        // Shared by the file checks and the rename below. A successful rename clears it, so a
        // value left by an earlier check is not taken for a failed rename.
        std::error_code error;
        // Never rename over something that is not a plain file (a folder of that name, say).
        if (std::filesystem::exists(target.toFilesystemPath(), error) &&
            !std::filesystem::is_regular_file(target.toFilesystemPath(), error))
            throw CException(dupFNErr);

        // The single item wins over the selection. The selection counts from 1 and its null
        // entries are skipped; with neither given the list stays empty and a project without items
        // is saved.
        std::vector<CPersistentAlignment*> items;
        if (item)
            items.push_back(item);
        else if (selection)
            for (std::int32_t i = 1; i <= selection->GetCount(); ++i)
                if (CPersistentAlignment* selected = selection->GetAt(i))
                    items.push_back(selected);

        // The first item's database stands for all of them.
        if (!items.empty() && items.front()->GetData())
            kept.database = items.front()->GetData()->GetDatabase();
        // A name in the target's own folder keeps the rename within one file system, which a
        // rename needs. A target "run" gives ".run." followed by the unique part.
        scratch = target.parent() / ("." + target.fileName() + "." + Path::uniqueName().utf8());
        // The user's ambiguity set is read while the user's database is still the current one.
        HXCounted<CAmbiguityData> ambiguitySet;
        if (kept.database)
            ambiguitySet = HXCounted<CAmbiguityData>::Adopt(CAmbiguityData::Load(*kept.database));
        {
            // The end of this block drops the reference to the project before its file is renamed.
            HXCounted<CProject> project;
            NewProject(TheProjectFactory(), project, -1);
            if (!project || !project->GetRootFolder())
                throw CException(-108);
            CPersistentAlignment::CopyItemsTo(*project->GetRootFolder(), items);
            if (ambiguitySet && project->GetAmbiguityManager()) {
                CAmbiguityData& set = project->GetAmbiguityManager()->GetSet();
                CopyAmbiguitySet(*ambiguitySet, set);
                set.AddToDatabase(*project->GetDatabase());
            }
            if (const CParameterMgr* parameters = GetCurrentParameterMgr(); parameters && project->GetParameterManager()) {
                CopyParameters(*parameters, *project->GetParameterManager());
                // The names and rules live in the record's attributes, which reach its stored
                // text only when saved.
                if (CDBParameter* record = project->GetParameterManager()->GetRecord())
                    record->SaveAttributes();
                project->GetParameterManager()->StoreInto(*project->GetDatabase());
            }
            const FSSpec scratchSpec = static_cast<FSSpec>(scratch);
            // Save tells of failure by its answer; the exception takes it to the same reporting
            // and clean-up as the other failures.
            if (!project->GetDatabase()->Save(&scratchSpec))
                throw CException(10006);
            project->CloseItems();
        }
        std::filesystem::rename(scratch.toFilesystemPath(), target.toFilesystemPath(), error);
        if (error)
            throw CException(ioErr);
        // Type and creator are set on the final path, so this has to follow the rename.
        target.setFileType(ProjectFileTypeForVersion(version));
        target.setFileCreator(kApplicationCreator);
        return true;
    } catch (const CException& failure) {
        ReportErrorCode(failure.code);
    } catch (const std::exception& failure) {
        ReportErrorCode(ErrorCodeFromException(&failure));
    }
    // The path is still empty when the failure came before the scratch file was named, as with a
    // folder in the target's place. The file itself may not exist yet either, so the result of the
    // removal is ignored.
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove(scratch.toFilesystemPath(), ignored);
    }
    return false;
}
