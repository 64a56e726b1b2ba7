// Sessions: the in-memory session (descriptor, channels, data sources, counters), its session file
// "session.cnxn", and the summary record SessionFile through which stored sessions are listed and new
// ones are described.
//
// session.cnxn, lines ended by "\n", fields parted by "|", bytes written as held:
//   Version|1
//   Session
//   \tID|<id>
//   \tName|<name>
//   \tType|Grouped or Individual
//   Data Source Name Counter|<n>
//   Data Source Id Counter|<n>
//   Data Sources|<count>
//   \t<CNXNI|CNXNG|ACC>|<id>|<escaped name>|<size>|<key>     one per source
//   Channels Id Counter|<n>
//   Finished Jobs|<count>
//   \t<channel id>_<data source id>                          one per finished job
// Only data source names are escaped (":" ";" "," "|" as _##3A##_ _##3B##_ _##2C##_ _##7C##_).
// The file is rewritten whole at each save, through a temporary file renamed over it.
#pragma once

#include "DeroraraduvGUI/Searches/ChannelCollection.h"
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <QDateTime>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SessionDescriptor {
public:
    enum Kind : std::int32_t { Grouped = 0, Individual = 1 };
    SessionDescriptor(SharedSessionLocations locations, std::string id, std::string name, Kind kind)
        : locations(std::move(locations)), sessionId(std::move(id)), sessionName(std::move(name)), kind(kind)
    {
    }
    static std::shared_ptr<SessionDescriptor> makeGrouped(SharedSessionLocations locations, std::string id, std::string name);
    static std::shared_ptr<SessionDescriptor> makeIndividual(SharedSessionLocations locations, std::string id, std::string name);

    const std::string& id() const { return sessionId; }
    const std::string& name() const { return sessionName; }
    void setName(const std::string& name) { sessionName = name; }
    bool isGrouped() const { return kind == Grouped; }
    bool isIndividual() const { return kind == Individual; }
    const SharedSessionLocations& sessionLocations() const { return locations; }

private:
    SharedSessionLocations locations;
    std::string sessionId;
    std::string sessionName;
    Kind kind;
};

class SessionFile;

class DeroraraduvSession {
public:
    DeroraraduvSession(std::shared_ptr<SessionDescriptor> descriptor, SharedSessionLocations locations, std::shared_ptr<ChannelFactory> factory);

    // A Grouped descriptor gets a GroupedChannelFactory, an Individual one an IndividualChannelFactory.
    static std::shared_ptr<DeroraraduvSession> create(const std::shared_ptr<SessionDescriptor>& descriptor, const SharedSessionLocations& locations);
    // From a summary record: its type text must be "Grouped" or "Individual", else null.
    static std::shared_ptr<DeroraraduvSession> fromSessionFile(const SessionFile& record, const SharedSessionLocations& locations);

    void addDataSource(const SharedDataSource& source);
    // "<prefix> <counter>", then the counter grows.
    std::string nextDataSourceName(const std::string& prefix);

    const std::shared_ptr<SessionDescriptor>& descriptor() const { return sessionDescriptor; }
    const SharedSessionLocations& sessionLocations() const { return locations; }
    const SharedChannelCollection& channels() const { return channelCollection; }
    const SharedDataSourceVector& dataSources() const { return sources; }
    std::uint32_t dataSourceNameCounter() const { return nameCounter; }
    void setDataSourceNameCounter(std::uint32_t counter) { nameCounter = counter; }

private:
    std::shared_ptr<SessionDescriptor> sessionDescriptor;
    SharedSessionLocations locations;
    SharedChannelCollection channelCollection;
    SharedDataSourceVector sources;
    std::uint32_t nameCounter = 1;
};

using SharedDeroraraduvSession = std::shared_ptr<DeroraraduvSession>;

struct DataSourceDescriptor {
    std::string kind;
    std::int64_t id = 0;
    std::string rest;
};

class SessionFile {
public:
    // Reads the summary of the session file in the locations' folder; isValid only when every part was read.
    explicit SessionFile(SharedSessionLocations locations);
    static std::shared_ptr<SessionFile> newGrouped(SharedSessionLocations locations, const std::string& name, const std::string& id);
    static std::shared_ptr<SessionFile> newIndividual(SharedSessionLocations locations, const std::string& name, const std::string& id);
    // The valid records of the named session folders under the root, in the set's order. Names that
    // are not well-formed session ids (16 hexadecimal digits) are passed over: they come from packets.
    static std::vector<std::shared_ptr<SessionFile>> listSessions(const std::string& runFolderRoot, const std::set<std::string>& names);

    // Writes the session's file (and its channels); false when the file could not be written.
    static bool save(const DeroraraduvSession& session);
    static void write(const DeroraraduvSession& session, std::ostream& out);
    static SharedDeroraraduvSession readFile(const SharedSessionLocations& locations, const std::string& path);
    // The whole session, or null: a file that is not a session file, a corrupt header, a number that
    // does not parse. A record whose data source cannot be made is skipped alone.
    static SharedDeroraraduvSession read(std::istream& in, const SharedSessionLocations& locations);

    bool isValid() const { return valid; }
    const SharedSessionLocations& sessionLocations() const { return locations; }
    const std::string& id() const { return sessionId; }
    const std::string& name() const { return sessionName; }
    const std::string& typeText() const { return type; }
    bool isGrouped() const { return type == "Grouped"; }
    bool isIndividual() const { return type == "Individual"; }
    QDateTime created() const;
    std::int64_t dataSourceNameCounter() const { return nameCounter; }
    std::int64_t dataSourceIdCounter() const { return idCounter; }
    std::int64_t channelsIdCounter() const { return channelsCounter; }
    std::size_t dataSourceCount() const { return descriptors.size(); }
    std::vector<std::shared_ptr<DataSourceDescriptor>> dataSources() const { return descriptors; }
    std::size_t finishedJobCount() const { return finished.size(); }
    std::vector<std::string> finishedJobs() const { return finished; }
    void setName(const std::string& name) { sessionName = name; }
    void setLocations(SharedSessionLocations newLocations) { locations = std::move(newLocations); }

private:
    SessionFile(SharedSessionLocations locations, std::string name, std::string id, std::string type);
    bool readSessionHeader(std::istream& in);
    bool readDataSources(std::istream& in);
    bool readChannelsCounter(std::istream& in);
    bool readFinishedJobs(std::istream& in);

    bool valid = false;
    SharedSessionLocations locations;
    std::string sessionId;
    std::string sessionName;
    std::string type;
    std::int64_t nameCounter = 0;
    std::int64_t idCounter = 0;
    std::vector<std::shared_ptr<DataSourceDescriptor>> descriptors;
    std::int64_t channelsCounter = 0;
    std::vector<std::string> finished;
};

std::string escapeSessionField(const std::string& text);
std::string unescapeSessionField(const std::string& text);
