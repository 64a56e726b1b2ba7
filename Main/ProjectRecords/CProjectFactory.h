// The process-wide project factory: makes database handles through its registered database
// factories and keeps the scratch database; and the connection sessions a project keeps in its
// root folder's attributes.
//
// CProject itself and the item factory, which build the model's items, live with the contig model
// (Main/ContigModel/CProject.h, ItemFactory.h): they stand on it.
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CProjectFactory {
public:
    CProjectFactory();
    virtual ~CProjectFactory();
    CProjectFactory(const CProjectFactory&) = delete;
    CProjectFactory& operator=(const CProjectFactory&) = delete;

    // A factory kind of -1 means the default kind; the first registered factory that supports
    // the kind makes the handle; none raises CException 10001.
    void MakeDatabase(HXCounted<CHXDatabase>& slot, std::int32_t factoryKind);
    CNeoDatabaseFactory* FindFactory(std::int32_t factoryKind) const;
    // The scratch database (factory kind 6), made on first request.
    CHXDatabase& GetScratchDatabase();
    std::int32_t GetDefaultKind() const { return fDefaultKind; }
    void SetDefaultKind(std::int32_t factoryKind) { fDefaultKind = factoryKind; }
    std::int32_t DefaultKindOfFirstFactory() const;
    bool FirstFactorySupports(std::int32_t factoryKind) const;
    void RegisterFactory(std::unique_ptr<CNeoDatabaseFactory> factory);

private:
    std::vector<std::unique_ptr<CNeoDatabaseFactory>> fFactories;
    HXCounted<CHXDatabase> fScratch;
    std::int32_t fDefaultKind = 0;
};

// The singleton, made on first use (thread-safe) and destroyed at process exit.
CProjectFactory& TheProjectFactory();

// Connection sessions: a set of identifiers kept in ascending byte order, stored as one text
// joined by ";" in the root folder record's string attribute "DeroraraduvSessionsAttribute".
using SessionIdSet = std::set<std::string>;
SessionIdSet ParseSessionIdSet(std::string_view text);
SessionIdSet InsertSessionId(SessionIdSet set, const std::string& identifier);
std::string JoinSessionIds(const SessionIdSet& set);

SessionIdSet GetDeroraraduvSessions(CDBInterface& rootRecord);
// Both store the new text in the record's attributes and mark the record changed.
void AddDeroraraduvSession(CDBInterface& rootRecord, const std::string& identifier);
void RemoveDeroraraduvSessions(CDBInterface& rootRecord, const std::vector<std::string>& identifiers);
