// The project factory and the connection sessions of a project.
#include "Main/ProjectRecords/CProjectFactory.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordErrors.h"

namespace {
// Picks a database factory by kind, and keeps a project's session identifiers as one attribute of
// its root record. Factories are searched in the order they were registered. Session changes run
// as a cycle: the attribute text is parsed into a set, the set is altered, and the joined text is
// written back only if it differs or the attribute is missing.
constexpr const char* kSessionsAttribute = "DeroraraduvSessionsAttribute";
} // namespace

CProjectFactory::CProjectFactory()
{
    // Being first in the list, this factory wins for each kind it supports, even if one registered
    // later supports it too.
    fFactories.push_back(std::make_unique<CNeoDatabaseFactory>());
}

CProjectFactory::~CProjectFactory() = default;

void CProjectFactory::RegisterFactory(std::unique_ptr<CNeoDatabaseFactory> factory)
{
    fFactories.push_back(std::move(factory));
}

CNeoDatabaseFactory* CProjectFactory::FindFactory(std::int32_t factoryKind) const
{
    for (const auto& factory : fFactories)
        if (factory->SupportsKind(factoryKind))
            return factory.get();
    return nullptr;
}

void CProjectFactory::MakeDatabase(HXCounted<CHXDatabase>& slot, std::int32_t factoryKind)
{
    // -1 stands for the default kind; other values are looked up as given.
    const std::int32_t kind = factoryKind == -1 ? fDefaultKind : factoryKind;
    CNeoDatabaseFactory* factory = FindFactory(kind);
    if (!factory)
        throw CException(RecordCodes::kNoFactory);
    factory->MakeDatabase(slot, kind);
}

CHXDatabase& CProjectFactory::GetScratchDatabase()
{
    // Made on first use and then shared, so all callers work in the same scratch database.
    if (!fScratch) {
        MakeDatabase(fScratch, 6);
        fScratch->Create();
    }
    return *fScratch;
}

std::int32_t CProjectFactory::DefaultKindOfFirstFactory() const
{
    return fFactories.empty() ? 0 : fFactories.front()->GetDefaultKind();
}

bool CProjectFactory::FirstFactorySupports(std::int32_t factoryKind) const
{
    CNeoDatabaseFactory* factory = FindFactory(DefaultKindOfFirstFactory());
    return factory && factory->SupportsKind(factoryKind);
}

CProjectFactory& TheProjectFactory()
{
    // Built at the first call, which avoids depending on the initialisation order of other static
    // objects.
    static CProjectFactory factory;
    return factory;
}

SessionIdSet ParseSessionIdSet(std::string_view text)
{
    SessionIdSet set;
    while (!text.empty()) {
        const auto end = text.find(';');
        // Without a further semicolon, end is npos and substr takes the rest. "a;;b" gives a, an
        // empty piece that is skipped, and b.
        const std::string_view identifier = text.substr(0, end);
        if (!identifier.empty())
            set.emplace(identifier);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return set;
}

SessionIdSet InsertSessionId(SessionIdSet set, const std::string& identifier)
{
    if (!identifier.empty())
        set.insert(identifier);
    return set;
}

std::string JoinSessionIds(const SessionIdSet& set)
{
    std::string text;
    // Nothing is escaped, so an identifier must not contain a semicolon: "x;y" would come back as
    // two.
    for (const std::string& identifier : set)
        text += (text.empty() ? "" : ";") + identifier;
    return text;
}

SessionIdSet GetDeroraraduvSessions(CDBInterface& rootRecord)
{
    return ParseSessionIdSet(rootRecord.GetAttributeString(kSessionsAttribute));
}

namespace {
void StoreSessions(CDBInterface& rootRecord, const SessionIdSet& sessions)
{
    const std::string text = JoinSessionIds(sessions);
    // Equal text alone is not enough: if the attribute does not exist yet, even an empty set is
    // written.
    if (text == rootRecord.GetAttributeString(kSessionsAttribute) && rootRecord.HasAttribute(kSessionsAttribute))
        return;
    rootRecord.SetAttributeString(kSessionsAttribute, text);
    rootRecord.SaveAttributes();
    rootRecord.MarkDirty(2);
}
} // namespace

void AddDeroraraduvSession(CDBInterface& rootRecord, const std::string& identifier)
{
    StoreSessions(rootRecord, InsertSessionId(GetDeroraraduvSessions(rootRecord), identifier));
}

void RemoveDeroraraduvSessions(CDBInterface& rootRecord, const std::vector<std::string>& identifiers)
{
    SessionIdSet sessions = GetDeroraraduvSessions(rootRecord);
    // Erasing an identifier that is not in the set does nothing.
    for (const std::string& identifier : identifiers)
        sessions.erase(identifier);
    StoreSessions(rootRecord, sessions);
}
