// The data of one hit schematic: a query data source and, per channel whose job for the query is
// done, the channel's name, its schematic colour and the ranges it found (BLAST hits of web or local
// BLAST, primer pairs of Primer-BLAST in ascending pair number). makeRowSchematic reads the ranges
// from the jobs' XML result files when it is called; the schematic keeps them and reads nothing later.
#pragma once

#include "DeroraraduvGUI/Sessions/AnalysisHitRange.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ChannelCollection;

// Stands for no range: never valid, no extent, no texts.
class EmptyHitRange : public AnalysisHitRange {
public:
    bool isValid() const override { return false; }
    bool hasExtent() const override { return false; }
    int start() const override { return 0; }
    int end() const override { return 0; }
    std::string label() const override { return {}; }
    std::string htmlDescription() const override { return {}; }
    int number() const override { return 0; }
    std::string accession() const override { return {}; }
};

// One range of any kind, as a schematic row holds it. A wrapper made without a range holds an
// EmptyHitRange, so range() is never null.
class AnalysisHitRangeWrapper {
public:
    explicit AnalysisHitRangeWrapper(boost::shared_ptr<AnalysisHitRange> range = {});
    const AnalysisHitRange& range() const { return *wrapped; }
    const boost::shared_ptr<AnalysisHitRange>& sharedRange() const { return wrapped; }

private:
    boost::shared_ptr<AnalysisHitRange> wrapped;
};

using SharedHitRangeWrapper = boost::shared_ptr<AnalysisHitRangeWrapper>;

// Orders wrapped primer pairs by pair number, ascending. An empty pointer, or a range that is not a
// primer pair, is never before anything (so the order stays strict and weak).
struct PrimerPairRangeNumberOrder {
    bool operator()(const SharedHitRangeWrapper& left, const SharedHitRangeWrapper& right) const;
};

struct SchematicChannelRow {
    std::wstring channelName;
    ServiceItemColor color;
    std::vector<SharedHitRangeWrapper> ranges;
};

class Schematic {
public:
    explicit Schematic(SharedDataSource query) : querySource(std::move(query)) {}

    const SharedDataSource& query() const { return querySource; }
    const std::vector<SchematicChannelRow>& rows() const { return channelRows; }
    void addRow(SchematicChannelRow row) { channelRows.push_back(std::move(row)); }

private:
    SharedDataSource querySource;
    std::vector<SchematicChannelRow> channelRows;
};

using SharedSchematic = std::shared_ptr<Schematic>;

// The schematic of a grid row: one row per web BLAST, local BLAST or Primer-BLAST channel whose job
// for the row is done, in channel order. A result file that is missing or unreadable gives a row
// without ranges; BLAST hits of a second query of the file are left out.
SharedSchematic makeRowSchematic(const SharedDataSource& source, const ChannelCollection& channels, unsigned row);
