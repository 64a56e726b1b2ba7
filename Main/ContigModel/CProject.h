// CProject: the open project as the application sees it: its database handle, project header,
// ambiguity table and the root folder of its item tree. NewProject and OpenProject build one on a
// handle made by the project factory.
//
// Lifecycle: a handle with an open file is loaded (LoadExisting: header, ambiguity set, root
// folder); any other handle gets a new project (InitNew: header, set 1001, a root folder).
// CloseItems lets the tree go and closes the file; destruction also drops the database.
//
// The item limit is 32,700, counted as the fragments of the whole tree plus the freezers directly
// below the root folder; CheckCapacity tells the user itself (alert 2225) and answers false.
//
// The project owns its assembly parameter set: a new project's is filled from the preferences and
// stored with it; an opened project reads its stored set (one saved without a set keeps the
// preference values, so it still opens). MakeCurrent makes it the set the assembly reads.
//
// The project header is reached through the project parameter data (CProjectParamMgr), the one
// counted object over it that the assembly and the windows share.
//
// A new project's header takes the application's default display modes (A and B as they are,
// C with 0 read as 2), and SetHeaderModeC writes the application's default mode C as well as the
// header; both go through the services the application installs (ProjectApplicationServices.h).
//
// The connection sessions are kept in the root record; the commands that change them mark the
// project window modified, so that the next save writes them.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAmbiguityMgr;
class CFeature;
class CParameterMgr;
class CProjectParamMgr;
class CDBProjectHeader;
class CHXNeoDatabase;

class CProject : public HXSwizzlerObject {
public:
    // Loads the stored project when the handle has an open file, otherwise sets up a new one.
    explicit CProject(CHXNeoDatabase* database);
    ~CProject() override;

    void LoadExisting();
    void InitNew();
    void NewProjectRecords();
    void CreateRootFolder();
    // Closes the items and starts over with new project records on a new database.
    void Reset();
    void CloseItems();

    bool HasDatabase() const;
    bool IsOpen() const;
    bool IsReadOnly() const;
    void MakeCurrent();
    void GetName(std::int32_t size, unsigned char* buffer) const;
    std::string GetProjectName() const;
    CHXNeoDatabase* GetDatabase() const { return fDatabase.Get(); }
    // None while the project is closed.
    CProjectParamMgr* GetProjectParamData() const { return fParamData.Get(); }
    CDBProjectHeader* GetProjectHeader() const;
    CPersistentAlignment* GetRootFolder() const { return fRootFolder.Get(); }

    void SetStartupFlag() { fStartup = true; }
    void ClearStartupFlag() { fStartup = false; }
    bool IsStartupProject() const { return fStartup; }

    CAmbiguityMgr* GetAmbiguityManager() const { return fAmbiguity.get(); }
    CParameterMgr* GetParameterManager() const { return fParameters.get(); }
    void SetAmbiguityManager(std::unique_ptr<CAmbiguityMgr> manager);
    // False, and nothing written, when the header holds that mode already (a header without one
    // holds 2); otherwise the mode becomes the application's default mode C too.
    bool SetHeaderModeC(std::int16_t mode);

    std::int32_t RemainingItemCapacity();
    bool CheckCapacity(std::int32_t count);

    // New items on the project's database; none without a database.
    CPersistentAlignment* NewFolder(bool addNow);
    CPersistentAlignment* NewFragment();
    CPersistentAlignment* NewContig();
    CPersistentAlignment* NewRefrigerator();
    HXCounted<CPersistentAlignment> NewFragmentHandle();
    HXCounted<CPersistentAlignment> NewContigHandle();

    SessionIdSet GetDeroraraduvSessions();
    void AddDeroraraduvSession(const std::string& identifier);
    void RemoveDeroraraduvSessions(const std::vector<std::string>& identifiers);

    // The features of the fragments of the whole tree in walk order (freezers walked like the
    // root, contigs one level down); with a key, only the features of that key.
    std::vector<HXCounted<CFeature>> CollectFeatures();
    std::vector<HXCounted<CFeature>> CollectFeaturesWithKey(const std::string& key);

private:
    std::vector<HXCounted<CFeature>> CollectFeaturesOf(CPersistentAlignmentData& folder, const std::string* key);

    // Counted, unlike the handle the project's items hold: a new project whose tree is gone would
    // otherwise close and drop a handle that nothing keeps alive.
    HXCounted<CHXNeoDatabase> fDatabase;
    std::unique_ptr<CAmbiguityMgr> fAmbiguity;
    std::unique_ptr<CParameterMgr> fParameters;
    HXCounted<CProjectParamMgr> fParamData;
    HXCounted<CPersistentAlignment> fRootFolder;
    bool fStartup = false;
};

// A new project on a handle of the factory kind (-1: the factory's default), into the slot.
void NewProject(CProjectFactory& factory, HXCounted<CProject>& slot, std::int32_t factoryKind);
// Opens the file on a handle of the factory kind and loads the whole item tree into the slot. A
// handle that cannot open files raises CException 10001; a failure to open leaves the slot as it
// was.
void OpenProject(CProjectFactory& factory, HXCounted<CProject>& slot, std::int32_t factoryKind, const FSSpec& file,
                 bool& readOnlyAnswer, bool readOnlyRequested);
// Opens the file read-only as OpenProject does, with its item tree, and closes it again; raises
// what opening it would raise. Lets a caller find a damaged file before it lets the open project go.
void CheckProjectFile(CProjectFactory& factory, const FSSpec& file);
