// The data sources of one session, in row order, and the counter of their ids. Ids only grow: a
// removed source's id is never given out again, and reading a session restores the counter.
#pragma once

#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <memory>
#include <string>
#include <vector>

class DeroraraduvLoadPacketReader;

class DataSourceVector {
public:
    // Sets the source's id to nextId (which then grows by one) and appends it.
    void add(const SharedDataSource& source);
    // Keeps the given id and raises nextId past it when needed.
    void addWithId(const SharedDataSource& source, std::int64_t id);
    void push(const SharedDataSource& source) { sources.push_back(source); }
    void erase(std::size_t position);

    bool containsName(const std::string& name) const;
    bool containsSameSource(const SharedDataSource& candidate) const;

    std::size_t size() const { return sources.size(); }
    bool empty() const { return sources.empty(); }
    // Range-checked: std::out_of_range past the end.
    const SharedDataSource& at(std::size_t position) const { return sources.at(position); }
    std::int64_t nextId() const { return nextSourceId; }
    void setNextId(std::int64_t id) { nextSourceId = id; }

    auto begin() const { return sources.begin(); }
    auto end() const { return sources.end(); }

    // A session holds at most this many data sources.
    static constexpr std::size_t maximumSources = 384;

private:
    std::vector<SharedDataSource> sources;
    std::int64_t nextSourceId = 0;
};

using SharedDataSourceVector = std::shared_ptr<DataSourceVector>;

// The packet's items as one group source (id 0) named groupName; empty without items.
SharedDataSourceVector buildGroupedSessionSources(
    const SharedSessionLocations& locations, const DeroraraduvLoadPacketReader& packet, const std::string& groupName);
// One individual source per item, leaving out items the session already holds.
SharedDataSourceVector buildIndividualSessionSources(
    const SharedSessionLocations& locations, const DeroraraduvLoadPacketReader& packet, const DataSourceVector& current);
