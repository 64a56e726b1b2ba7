/*
 * Keeps a project together: its database, the header data, the ambiguity set, the parameters and
 * the root folder of the item tree. The constructor either loads these from an open database or
 * creates them, and Reset tears them down and creates them anew. Everything that rests on the
 * database is released before the database is dropped, and the header data must exist before a
 * root folder can be entered in it. Most item and session calls pass through to free functions,
 * with a neutral answer when there is no database or root. The functions at the end build a
 * database through a factory, put a project on it and hand it over only once that has worked.
 */
#include "Main/ContigModel/CProject.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProjectParamMgr.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Platform/UI/Dialogs.h"

#include <cstring>

namespace {

constexpr std::int32_t kDefaultAmbiguitySet = 1001;
constexpr SInt16 kItemLimitAlert = 2225;

// A null key takes every feature. The handles are copied, so the output shares the features with
// the fragment.
void AppendFeaturesOf(CPersistentAlignmentData& fragment, const std::string* key, std::vector<HXCounted<CFeature>>& out)
{
    if (!fragment.HasFeatures(false))
        return;
    for (const auto& feature : fragment.GetFeatureList()->GetAllFeatures())
        if (!key || feature->GetKeyName() == *key)
            out.push_back(feature);
}

} // namespace

// Whether the database is open decides between loading and creating. If either throws, the
// destructor does not run; only the members are released.
CProject::CProject(CHXNeoDatabase* database) : fDatabase(HXCounted<CHXNeoDatabase>::Share(database))
{
    if (database->IsOpen())
        LoadExisting();
    else
        InitNew();
}

CProject::~CProject()
{
    try {
        CloseItems();
    } catch (...) {
        // A failing close must not take the rest of the teardown with it; the file stays as last saved.
    }
    // The ambiguity set's and the parameters' records belong to the database: they go first.
    if (GetCurrentParameterMgr() == fParameters.get())
        SetCurrentParameterMgr(nullptr);
    // The global pointer was cleared above, because it would otherwise still point at the manager
    // destroyed here.
    fParameters.reset();
    fAmbiguity.reset();
    fDatabase->DropDatabase();
    fDatabase->MakeCurrent();
}

// The ambiguity set and the parameters are built in locals and move into their members only after
// loading, and fParamData is filled last. An exception on the way therefore leaves the header data
// empty.
void CProject::LoadExisting()
{
    fParamData = HXCounted<CProjectParamMgr>();
    fDatabase->MakeCurrent();
    // Over the stored header; a new, unstored one only when the file holds none.
    HXCounted<CProjectParamMgr> paramData = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(fDatabase.Get()));
    if (!paramData->IsStored())
        throw CException(RecordCodes::kNotAProject);
    auto ambiguity = std::make_unique<CAmbiguityMgr>(fDatabase.Get(), kDefaultAmbiguitySet);
    if (const std::int32_t result = ambiguity->Reload(); result != 0)
        throw CException(result);
    fAmbiguity = std::move(ambiguity);
    auto parameters = std::make_unique<CParameterMgr>(fDatabase.Get(), true);
    try {
        parameters->LoadStored(*fDatabase);
    } catch (const CException& missing) {
        // A project saved without a parameter set opens with the preference values.
        if (missing.code != 10015)
            throw;
    }
    fParameters = std::move(parameters);
    // A header without a root folder is no error here: fRootFolder stays empty. OpenProject
    // accepts that, CheckProjectFile does not.
    if (std::unique_ptr<CDBAlignment> rootRecord = fDatabase->FindRootAlignmentRecord(*paramData->GetHeaderRecord()))
        fRootFolder = HXCounted<CPersistentAlignment>::Adopt(MakeItemFromRecord(fDatabase.Get(), std::move(rootRecord)));
    fParamData = std::move(paramData);
}

// Serves both the constructor and Reset. NewProject has already called Create, so a database is
// made only where none exists. The records come before the root folder, because CreateRootFolder
// writes into fParamData.
void CProject::InitNew()
{
    if (!fDatabase->HasDatabase())
        fDatabase->Create();
    fDatabase->MakeCurrent();
    NewProjectRecords();
    if (!fRootFolder)
        CreateRootFolder();
    else
        fRootFolder->ReleaseTree();
}

void CProject::NewProjectRecords()
{
    HXCounted<CProjectParamMgr> paramData = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(fDatabase.Get()));
    if (paramData->IsStored()) {
        // The parameter data took the header the database stores; new records want a new header:
        // a blank one's fields on a new record of this database.
        HXCounted<CProjectParamMgr> blank = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(nullptr));
        paramData = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(*blank, fDatabase.Get()));
    }
    // A new project starts from the application's default display modes; a default mode C of 0
    // (a preference record that never had one) means plurality, 2.
    const HeaderDisplayModes defaults = ApplicationDefaultDisplayModes();
    CDBProjectHeader& header = *paramData->GetHeaderRecord();
    header.SetDisplayModeA(defaults.modeA);
    header.SetDisplayModeB(defaults.modeB);
    header.SetDisplayModeC(defaults.modeC == 0 ? std::int16_t(2) : defaults.modeC);
    // Stored after the display modes are set, so that the stored header already holds them.
    fDatabase->StoreItemRecord(header);
    fParamData = std::move(paramData);
    fAmbiguity = std::make_unique<CAmbiguityMgr>(fDatabase.Get(), kDefaultAmbiguitySet);
    fParameters = std::make_unique<CParameterMgr>(fDatabase.Get(), true);
    fParameters->StoreInto(*fDatabase);
}

// The root is recorded twice, as a flag on the folder's own record and as a reference in the
// header data.
void CProject::CreateRootFolder()
{
    HXCounted<CPersistentAlignment> root = HXCounted<CPersistentAlignment>::Adopt(::NewFolder(fDatabase.Get(), true));
    root->GetRecord()->SetProjectRoot(true);
    fParamData->SetRootFolder(*root);
    fRootFolder = std::move(root);
}

void CProject::Reset()
{
    // A failure here goes to the caller, before the parameters and the database are dropped; the
    // destructor swallows it instead.
    CloseItems();
    // Compared first, so that a manager belonging to another project stays current.
    if (GetCurrentParameterMgr() == fParameters.get())
        SetCurrentParameterMgr(nullptr);
    fParameters.reset();
    fAmbiguity.reset();
    fDatabase->DropDatabase();
    // A project after a reset is a new, empty one: a database, its records and a root folder,
    // so that items can be made on it at once.
    InitNew();
}

CDBProjectHeader* CProject::GetProjectHeader() const
{
    return fParamData ? fParamData->GetHeaderRecord() : nullptr;
}

// Afterwards there is neither header data nor a root, so GetProjectHeader gives null until new
// records are made. The tree is released while its root is still held. The root is checked first,
// so a second call passes over that step.
void CProject::CloseItems()
{
    fParamData = HXCounted<CProjectParamMgr>();
    if (fRootFolder) {
        fRootFolder->ReleaseTree();
        fRootFolder = HXCounted<CPersistentAlignment>();
    }
    if (fDatabase->IsOpen())
        fDatabase->Close();
    else
        fDatabase->Flush();
}

bool CProject::HasDatabase() const
{
    return fDatabase->HasDatabase();
}

bool CProject::IsOpen() const
{
    return fDatabase->IsOpen();
}

bool CProject::IsReadOnly() const
{
    return fDatabase->IsReadOnly();
}

void CProject::MakeCurrent()
{
    fDatabase->MakeCurrent();
    // Without parameters of its own, the project leaves the previous manager current.
    if (fParameters)
        SetCurrentParameterMgr(fParameters.get());
}

void CProject::GetName(std::int32_t size, unsigned char* buffer) const
{
    fDatabase->GetName(buffer, size);
}

std::string CProject::GetProjectName() const
{
    unsigned char name[256] = {};
    fDatabase->GetName(name, sizeof name);
    // The name is a Pascal string: the first byte is the length and the text follows. The bytes 3,
    // a, b, c give "abc", and a buffer left at zero gives an empty name.
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void CProject::SetAmbiguityManager(std::unique_ptr<CAmbiguityMgr> manager)
{
    fAmbiguity = std::move(manager);
}

// Returns whether anything changed. A stored 0 reads as 2, so setting 2 on it returns false and
// writes nothing. A real change also becomes the application's default mode.
bool CProject::SetHeaderModeC(std::int16_t mode)
{
    // Compared as the parameter data reads it, so a header that never had a mode (0) already
    // holds 2.
    if (!fParamData || fParamData->GetHeaderModeC() == mode)
        return false;
    SetApplicationDefaultDisplayModeC(mode);
    fParamData->GetHeaderRecord()->SetDisplayModeC(mode);
    return true;
}

std::int32_t CProject::RemainingItemCapacity()
{
    // The leading :: is needed, since inside the class the plain name finds the member first.
    // Without a root folder nothing is counted and the full limit is free.
    return fRootFolder ? ::RemainingItemCapacity(*fRootFolder->GetRecord()) : kProjectItemLimit;
}

// A count equal to the remaining capacity still fits. Otherwise the user sees an alert and the
// caller gets false.
bool CProject::CheckCapacity(std::int32_t count)
{
    if (RemainingItemCapacity() >= count)
        return true;
    const std::string limit = std::to_string(kProjectItemLimit);
    Str255 text = {};
    // Builds a Pascal string by hand, length byte first, for ParamText to place in the alert's
    // text.
    text[0] = static_cast<unsigned char>(limit.size());
    std::memcpy(text + 1, limit.data(), limit.size());
    ParamText(text, nullptr, nullptr, nullptr);
    (void)Alert(kItemLimitAlert, nullptr);
    return false;
}

CPersistentAlignment* CProject::NewFolder(bool addNow)
{
    // Without a database the answer is null, as in the three functions that follow; the handle
    // variants give an empty handle.
    return HasDatabase() ? ::NewFolder(fDatabase.Get(), addNow) : nullptr;
}

CPersistentAlignment* CProject::NewFragment()
{
    return HasDatabase() ? ::NewFragment(fDatabase.Get()) : nullptr;
}

CPersistentAlignment* CProject::NewContig()
{
    return HasDatabase() ? ::NewContig(fDatabase.Get()) : nullptr;
}

CPersistentAlignment* CProject::NewRefrigerator()
{
    return HasDatabase() ? ::NewRefrigerator(fDatabase.Get()) : nullptr;
}

HXCounted<CPersistentAlignment> CProject::NewFragmentHandle()
{
    return HasDatabase() ? ::NewFragmentHandle(fDatabase.Get()) : HXCounted<CPersistentAlignment>();
}

HXCounted<CPersistentAlignment> CProject::NewContigHandle()
{
    return HasDatabase() ? ::NewContigHandle(fDatabase.Get()) : HXCounted<CPersistentAlignment>();
}

SessionIdSet CProject::GetDeroraraduvSessions()
{
    // The sessions are kept through the root folder's record. With no root the set is empty, and
    // adding or removing does nothing.
    return fRootFolder ? ::GetDeroraraduvSessions(*fRootFolder->GetRecord()) : SessionIdSet();
}

void CProject::AddDeroraraduvSession(const std::string& identifier)
{
    if (fRootFolder)
        ::AddDeroraraduvSession(*fRootFolder->GetRecord(), identifier);
}

void CProject::RemoveDeroraraduvSessions(const std::vector<std::string>& identifiers)
{
    if (fRootFolder)
        ::RemoveDeroraraduvSessions(*fRootFolder->GetRecord(), identifiers);
}

// Freezers are searched to any depth. Another child with children contributes only the features of
// the fragments directly below it, not its own, and a childless fragment contributes its own. The
// result follows the order of the children.
std::vector<HXCounted<CFeature>> CProject::CollectFeaturesOf(CPersistentAlignmentData& folder, const std::string* key)
{
    std::vector<HXCounted<CFeature>> features;
    for (CPersistentAlignmentData* child : folder.Children().Items()) {
        if (!child)
            continue;
        // Tested before the child count, because a freezer with children would otherwise be
        // searched only one level down.
        if (child->IsFreezer()) {
            for (auto& feature : CollectFeaturesOf(*child, key))
                features.push_back(std::move(feature));
        } else if (child->GetChildCount() > 0) {
            for (CPersistentAlignmentData* grandchild : child->Children().Items())
                if (grandchild && grandchild->IsFragment())
                    AppendFeaturesOf(*grandchild, key, features);
        } else if (child->IsFragment()) {
            AppendFeaturesOf(*child, key, features);
        }
    }
    return features;
}

std::vector<HXCounted<CFeature>> CProject::CollectFeatures()
{
    return fRootFolder ? CollectFeaturesOf(*fRootFolder->GetData(), nullptr) : std::vector<HXCounted<CFeature>>();
}

std::vector<HXCounted<CFeature>> CProject::CollectFeaturesWithKey(const std::string& key)
{
    return fRootFolder ? CollectFeaturesOf(*fRootFolder->GetData(), &key) : std::vector<HXCounted<CFeature>>();
}

namespace {

// The pointer returned is borrowed from the handle, so the caller must keep the handle until a
// project has taken its own share. An empty handle and a database of another type both end in
// kNoFactory.
CHXNeoDatabase* MakeProjectDatabase(CProjectFactory& factory, HXCounted<CHXDatabase>& handle, std::int32_t factoryKind)
{
    factory.MakeDatabase(handle, factoryKind);
    auto* database = dynamic_cast<CHXNeoDatabase*>(handle.Get());
    if (!database)
        throw CException(RecordCodes::kNoFactory);
    return database;
}

} // namespace

void NewProject(CProjectFactory& factory, HXCounted<CProject>& slot, std::int32_t factoryKind)
{
    HXCounted<CHXDatabase> handle;
    CHXNeoDatabase* database = MakeProjectDatabase(factory, handle, factoryKind);
    database->Create();
    // The slot is assigned after the constructor has finished, so a failure leaves the project
    // already there untouched.
    slot = HXCounted<CProject>::Adopt(new CProject(database));
}

void OpenProject(CProjectFactory& factory, HXCounted<CProject>& slot, std::int32_t factoryKind, const FSSpec& file,
                 bool& readOnlyAnswer, bool readOnlyRequested)
{
    HXCounted<CHXDatabase> handle;
    CHXNeoDatabase* database = MakeProjectDatabase(factory, handle, factoryKind);
    database->Open(file, readOnlyAnswer, readOnlyRequested);
    HXCounted<CProject> project = HXCounted<CProject>::Adopt(new CProject(database));
    // The tree is loaded before the project takes the slot, so that a damaged tree leaves the
    // slot's project in place.
    if (CPersistentAlignment* root = project->GetRootFolder())
        root->LoadItemTree();
    slot = std::move(project);
}

// Returning normally means that the file opened, its project records loaded, it has a root folder
// and its item tree could be read; otherwise an exception tells why. The project is local and is
// closed by its destructor on return.
void CheckProjectFile(CProjectFactory& factory, const FSSpec& file)
{
    HXCounted<CHXDatabase> handle;
    CHXNeoDatabase* database = MakeProjectDatabase(factory, handle, -1);
    bool readOnly = false;
    // Opened read-only, and the answer in readOnly is not used.
    database->Open(file, readOnly, true);
    HXCounted<CProject> project = HXCounted<CProject>::Adopt(new CProject(database));
    CPersistentAlignment* root = project->GetRootFolder();
    if (!root)
        throw CException(RecordCodes::kNotAProject);
    root->LoadItemTree();
}
