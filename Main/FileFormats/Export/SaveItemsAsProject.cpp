#include "Main/FileFormats/Export/SaveItemsAsProject.h"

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

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <filesystem>
#include <system_error>
#include <vector>

std::uint32_t ProjectFileTypeForVersion(std::int32_t version)
{
    return version == 1 ? ExportTypes::kProject40 : version == 2 ? ExportTypes::kProject41 : ExportTypes::kProject;
}

namespace {
// Making the new project makes its database the current one; the user's project is made current
// again however the save ends.
struct CurrentDatabaseKept {
    CHXNeoDatabase* database = nullptr;
    ~CurrentDatabaseKept()
    {
        if (database)
            database->MakeCurrent();
    }
};
} // namespace

bool SaveItemsAsProject(const FSSpec& targetSpec, std::int32_t version, CPersistentAlignment* item,
                        const CAlignmentList* selection)
{
    Path scratch;
    CurrentDatabaseKept kept;
    try {
        const Path target(targetSpec);
        std::error_code error;
        // Never rename over something that is not a plain file (a folder of that name, say).
        if (std::filesystem::exists(target.toFilesystemPath(), error) &&
            !std::filesystem::is_regular_file(target.toFilesystemPath(), error))
            throw CException(dupFNErr);

        std::vector<CPersistentAlignment*> items;
        if (item)
            items.push_back(item);
        else if (selection)
            for (std::int32_t i = 1; i <= selection->GetCount(); ++i)
                if (CPersistentAlignment* selected = selection->GetAt(i))
                    items.push_back(selected);

        if (!items.empty() && items.front()->GetData())
            kept.database = items.front()->GetData()->GetDatabase();
        scratch = target.parent() / ("." + target.fileName() + "." + Path::uniqueName().utf8());
        {
            HXCounted<CProject> project;
            NewProject(TheProjectFactory(), project, -1);
            if (!project || !project->GetRootFolder())
                throw CException(-108);
            CPersistentAlignment::CopyItemsTo(*project->GetRootFolder(), items);
            const FSSpec scratchSpec = static_cast<FSSpec>(scratch);
            if (!project->GetDatabase()->Save(&scratchSpec))
                throw CException(10006);
            project->CloseItems();
        }
        std::filesystem::rename(scratch.toFilesystemPath(), target.toFilesystemPath(), error);
        if (error)
            throw CException(ioErr);
        target.setFileType(ProjectFileTypeForVersion(version));
        target.setFileCreator(kApplicationCreator);
        return true;
    } catch (const CException& failure) {
        ReportErrorCode(failure.code);
    } catch (const std::exception& failure) {
        ReportErrorCode(ErrorCodeFromException(&failure));
    }
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove(scratch.toFilesystemPath(), ignored);
    }
    return false;
}
