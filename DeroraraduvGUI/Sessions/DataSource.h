// What one row of a session searches: one sequence or one group of sequences. Search jobs ask a data
// source for its sequences as FASTA text on a stream (writeFasta) or as the path of a FASTA file
// (location). Sources are held by shared pointer; their failures that the user must see derive from
// DataSource::DataSourceException, whose message the views show unchanged.
//
// The session file records a source by its recordTag ("CNXNI", "CNXNG", "ACC"); a source whose tag is
// the base's "None" is never written there.
#pragma once

#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

class DataSource {
public:
    class DataSourceException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    DataSource() = default;
    virtual ~DataSource() = default;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    virtual void writeFasta(std::ostream& stream) = 0;
    virtual std::uint64_t sequenceCount() const = 0;
    virtual bool isRemote() const { return false; }
    virtual void writeSecondaryReport(std::ostream&) {}
    virtual std::uint64_t size() const { return sequenceCount(); }
    virtual std::string name() const { return {}; }
    virtual std::string location() { return {}; }
    virtual bool hasSequences() const { return sequenceCount() != 0; }
    virtual bool sameSourceAs(const std::shared_ptr<DataSource>&) const { return false; }
    virtual std::string recordTag() const { return "None"; }
    virtual void writeKey(std::ostream&) const {}
    virtual std::string reservedText() const { return {}; }

    std::int32_t id() const { return sourceId; }
    void setId(std::int32_t value) { sourceId = value; }
    PrimerSearchRange& primerSearchRange() { return searchRange; }
    const PrimerSearchRange& primerSearchRange() const { return searchRange; }

private:
    std::int32_t sourceId = 0;
    PrimerSearchRange searchRange;
};

using SharedDataSource = std::shared_ptr<DataSource>;

// The placeholder source of a result view before a row is chosen: no sequences, never stored.
class EmptyDataSource : public DataSource {
public:
    void writeFasta(std::ostream&) override {}
    std::uint64_t sequenceCount() const override { return 0; }
};

// A fresh file name in folder from the model "%%%%-%%%%-%%%%-%%%%" plus extension, each "%" a random
// lower-case hexadecimal digit from the system's random source.
std::string randomFileName(const std::string& folder, const std::string& extension);
// The model's text alone, without folder or extension.
std::string randomGroupId();
