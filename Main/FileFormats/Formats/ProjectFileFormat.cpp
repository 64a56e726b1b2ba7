// Project files through the registry: the project is opened read-only on a handle of its own and
// copies of the items of its top level, with everything under them, become the new items in the
// database of the import. (The project window's import from a project also takes the settings;
// the registry's callers want the items.)
#include "Main/FileFormats/Formats/FormatFactories.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Platform/Files.h"

namespace {

class CProjectFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void CopyItems(const FSSpec& file, CAlignmentDataList& items, CNeoDatabase* current)
    {
        HXCounted<CProject> other;
        bool readOnly = false;
        OpenProject(TheProjectFactory(), other, -1, file, readOnly, true);
        if (!other || !other->GetRootFolder())
            throw CException(RecordCodes::kNotAProject);
        struct CloseOther {
            HXCounted<CProject>& project;
            ~CloseOther()
            {
                try {
                    project->CloseItems();
                } catch (...) {
                    // Only read: nothing of it is lost when its close fails.
                }
            }
        } closeOther{other};

        if (database)
            database->MakeCurrent();
        else
            CNeoDatabase::SetCurrent(current);
        auto folder = HXCounted<CPersistentAlignment>::Adopt(NewItemOfKind(database, 1));
        if (!folder)
            throw CException(FormatCodes::kOutOfMemory);
        folder->ImportChildren(*other->GetRootFolder(), false);
        while (folder->CountChildren() > 0) {
            auto child = HXCounted<CPersistentAlignment>::Share(folder->GetChild(1));
            if (!child)
                throw CException(FormatCodes::kOutOfMemory);
            folder->RemoveChild(child.Get(), false, false);
            items.Append(child->GetData());
        }
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::string& path = input.GetPath();
        FSSpec file{};
        if (const OSErr error = FSSpecFromPOSIXPath(path, &file); error != noErr)
            ThrowFormatError(error, path, 0, "The project file could not be found");
        // Opening makes the other project's database the current one; the import's is current again
        // however this ends.
        CNeoDatabase* const current = CNeoDatabase::GetCurrent();
        NeoDatabaseScope restore(current);
        try {
            CopyItems(file, items, current);
        } catch (const CException& failure) {
            if (failure.code == FormatCodes::kOutOfMemory || failure.code == -128)
                throw;
            // Whatever part of the file gave way, the user is told which file and that it is damaged.
            ThrowFormatError(RecordCodes::kNotAProject, path, 0,
                             "The project file is damaged or not a project (error " + std::to_string(failure.code) + ")");
        }
    }
};

} // namespace

RW_FORMAT_FACTORY(ProjectFileFormat) { return std::make_unique<CProjectFileFormat>(answers); }
