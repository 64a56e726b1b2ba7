// The data sources that hold sequences sent by the main application:
//   DeroraraduvDataSource       one sequence (tag "CNXNI"), stored as DataSources/<item id>.txt: the bases
//                               exactly as sent, no header, no line break
//   DeroraraduvGroupDataSource  a group searched together (tag "CNXNG"), stored as
//                               DataSources/<group id>.txt: a text archive of the list of
//                               IndividualSequenceInGroup (id, name, bases)
// Both write a FASTA file into the session's Temp folder under a random name the first time a search
// asks for their location. Search threads and the GUI thread call them at once; the location mutex is
// always taken before the text or cache mutex.
#pragma once

#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <mutex>
#include <vector>

class DeroraraduvSession;

class DeroraraduvDataSource : public DataSource {
public:
    DeroraraduvDataSource(SharedSessionLocations locations, std::uint64_t storedLength, std::string name, std::int32_t itemId);

    // Writes the text to its sequence file (replacing any file there) and makes the source.
    static std::shared_ptr<DeroraraduvDataSource> create(
        const SharedSessionLocations& locations, const std::string& sequence, const std::string& name, std::int32_t itemId);
    // From a "CNXNI" record: the key is the item id in decimal (std::invalid_argument or
    // std::out_of_range when it is not one).
    static std::shared_ptr<DeroraraduvDataSource> createFromRecord(std::int64_t id, const std::string& name,
        std::uint64_t size, const std::string& key, const SharedSessionLocations& locations);
    static std::string filePath(const SessionLocations& locations, std::int32_t itemId);

    void writeFasta(std::ostream& stream) override;
    std::uint64_t sequenceCount() const override { return storedLength; }
    std::string name() const override { return sourceName; }
    std::string location() override;
    bool sameSourceAs(const std::shared_ptr<DataSource>& other) const override;
    std::string recordTag() const override { return "CNXNI"; }
    void writeKey(std::ostream& stream) const override;

    std::int32_t itemId() const { return item; }

private:
    SharedSessionLocations locations;
    std::string cachedText;
    std::uint64_t storedLength;
    std::string sourceName;
    std::int32_t item;
    std::string fastaPath;
    std::mutex locationMutex;
    std::mutex textMutex;
};

struct IndividualSequenceInGroup {
    std::int32_t id = 0;
    std::string name;
    std::string bases;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive& id& name& bases;
    }
    friend bool operator==(const IndividualSequenceInGroup&, const IndividualSequenceInGroup&) = default;
};

class DeroraraduvGroupDataSource : public DataSource {
public:
    DeroraraduvGroupDataSource(SharedSessionLocations locations, std::string name, std::string groupId, std::uint64_t sequenceCount);

    static std::shared_ptr<DeroraraduvGroupDataSource> create(
        const SharedSessionLocations& locations, const std::vector<IndividualSequenceInGroup>& sequences, const std::string& name);
    static std::shared_ptr<DeroraraduvGroupDataSource> createFromRecord(std::int64_t id, const std::string& name,
        std::uint64_t size, const std::string& key, const SharedSessionLocations& locations);
    static std::string filePath(const SessionLocations& locations, const std::string& groupId);

    // A copy of the members, read from the sequence file on first use.
    std::vector<IndividualSequenceInGroup> sequences();
    // Gives the first member with this id the new name and rewrites the sequence file; the next
    // location call writes a new FASTA file. Nothing changes when no member has the id.
    void renameSequence(std::int32_t sequenceId, const std::string& newName);
    // Removes the sequence file and any FASTA file made from it, for a group that is never added to
    // its session (the user cancelled the load). Files that are already gone are no error.
    void removeStoredFiles();

    void writeFasta(std::ostream&) override {}
    std::uint64_t sequenceCount() const override { return count; }
    std::string name() const override { return sourceName; }
    // The group's own name, as the user edits it in the grid; the members keep theirs.
    void setName(const std::string& name) { sourceName = name; }
    std::string location() override;
    std::string recordTag() const override { return "CNXNG"; }
    void writeKey(std::ostream& stream) const override;

    const std::string& groupId() const { return group; }

private:
    std::vector<IndividualSequenceInGroup> cachedSequencesLocked();

    SharedSessionLocations locations;
    std::string sourceName;
    std::string group;
    std::string fastaPath;
    std::mutex locationMutex;
    std::mutex cacheMutex;
    std::uint64_t count;
    std::vector<IndividualSequenceInGroup> cache;
};
