#include "Main/Assembly/AssemblyProject.h"

#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/Assembly/ProjectUpgradeServices.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

namespace {
CPersistentAlignment* gRoot = nullptr;
// The upgrade of older projects, a layer below, repairs through this layer's base mapping: set up
// as the program starts, in the file every user of the assembly layer links.
[[maybe_unused]] const bool kProjectUpgradeServicesInstalled = (InstallProjectUpgradeServices(), true);
NameCollation gCollation = nullptr;
std::int32_t gUnsavedCounter = 0;
} // namespace

void SetAssemblyProjectRoot(CPersistentAlignment* root) { gRoot = root; }

CPersistentAlignment& GetAssemblyProjectRoot()
{
    if (!gRoot)
        throw CException(-108);
    return *gRoot;
}

bool HasAssemblyProjectRoot() { return gRoot != nullptr; }

std::int32_t AdvanceContigCounter()
{
    CHXNeoDatabase* database = gRoot ? gRoot->GetData()->GetDatabase() : nullptr;
    if (database && database->HasDatabase()) {
        HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(database));
        if (header->IsStored()) {
            header->AdvanceContigCounter();
            header->Store();
            return header->GetContigCounter();
        }
    }
    return ++gUnsavedCounter;
}

void SetAssemblyNameCollation(NameCollation collation) { gCollation = collation; }

int CollateNames(const std::string& a, const std::string& b)
{
    if (gCollation)
        return gCollation(a, b);
    return a.compare(b);
}
