// Sequences sent by the main application, stored in the session folder.
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include "Model/FastaSafeName.h"
#include "Utilities/TextArchive.h"

#include <boost/filesystem/operations.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

bool fileExists(const std::string& path)
{
    // With an error code the look-up does not throw; a path that cannot be examined counts as
    // missing.
    boost::system::error_code error;
    return boost::filesystem::exists(path, error);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps line ends and all other bytes as they are, and trunc replaces an older
    // file of the same name.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

// Touches no file, so it serves both a sequence just written (create) and one already on disk
// (createFromRecord).
DeroraraduvDataSource::DeroraraduvDataSource(
    SharedSessionLocations locations, std::uint64_t storedLength, std::string name, std::int32_t itemId)
    : locations(std::move(locations))
    , storedLength(storedLength)
    , sourceName(std::move(name))
    , item(itemId)
{
}

std::shared_ptr<DeroraraduvDataSource> DeroraraduvDataSource::create(
    const SharedSessionLocations& locations, const std::string& sequence, const std::string& name, std::int32_t itemId)
{
    writeFile(filePath(*locations, itemId), sequence);
    // The length in bytes becomes sequenceCount(): "ACGT" gives 4, and an empty text makes
    // hasSequences() false.
    return std::make_shared<DeroraraduvDataSource>(locations, sequence.size(), name, itemId);
}

std::shared_ptr<DeroraraduvDataSource> DeroraraduvDataSource::createFromRecord(std::int64_t id, const std::string& name,
    std::uint64_t size, const std::string& key, const SharedSessionLocations& locations)
{
    // The key is the item id as writeKey wrote it: the main application's ids are signed, so a
    // negative one ("-5", whose sequence file is -5.txt) is read back as it stands, or the row and
    // its results would drop out of the session when it is reopened.
    std::size_t used = 0;
    // stoll itself throws invalid_argument when there is no number, an empty key included, and
    // out_of_range when the number does not fit a long long.
    const long long value = std::stoll(key, &used, 10);
    // stoll stops quietly at the first character that is no digit: "12x" uses 2 of 3 characters
    // and is refused here. It also skips leading white space, hence the test of the first
    // character, which exists because an empty key has already thrown.
    if (used != key.size() || value < INT32_MIN || value > INT32_MAX || std::isspace(static_cast<unsigned char>(key.front())))
        throw std::invalid_argument("item id \"" + key + "\" is not a 32-bit number");
    auto source = std::make_shared<DeroraraduvDataSource>(locations, size, name, std::int32_t(value));
    // This is the source's id within the session, separate from the item id that names the file.
    source->setId(std::int32_t(id));
    return source;
}

std::string DeroraraduvDataSource::filePath(const SessionLocations& locations, std::int32_t itemId)
{
    return joinPath(locations.dataSourcesFolder(), std::to_string(itemId) + ".txt");
}

void DeroraraduvDataSource::writeFasta(std::ostream& stream)
{
    std::lock_guard lock(textMutex);
    // Empty text stands for not read yet, so a missing or empty file is looked for again at the
    // next call.
    if (cachedText.empty()) {
        const std::string path = filePath(*locations, item);
        if (fileExists(path)) {
            std::ifstream file(path, std::ios::binary);
            // getline takes the text up to the first line break; the stored form has none, so this
            // is the whole sequence.
            std::getline(file, cachedText);
        }
    }
    stream << cachedText;
}

std::string DeroraraduvDataSource::location()
{
    // Held until the file is written and closed at the end of the block below, so a second thread
    // waits and then gets the same path. writeFasta takes the text mutex inside this one, which is
    // the agreed order.
    std::lock_guard lock(locationMutex);
    if (fastaPath.empty()) {
        fastaPath = randomFileName(locations->tempFolder(), ".txt");
        std::ofstream file(fastaPath, std::ios::binary | std::ios::trunc);
        writeFasta(file);
    }
    return fastaPath;
}

bool DeroraraduvDataSource::sameSourceAs(const std::shared_ptr<DataSource>& other) const
{
    // The cast gives null for another kind of source and for an empty pointer, and both compare as
    // different.
    const auto* same = dynamic_cast<const DeroraraduvDataSource*>(other.get());
    return same && same->item == item;
}

void DeroraraduvDataSource::writeKey(std::ostream& stream) const
{
    stream << item;
}

DeroraraduvGroupDataSource::DeroraraduvGroupDataSource(
    SharedSessionLocations locations, std::string name, std::string groupId, std::uint64_t sequenceCount)
    : locations(std::move(locations))
    , sourceName(std::move(name))
    , group(std::move(groupId))
    , count(sequenceCount)
{
}

namespace {

void writeGroupFile(const std::string& path, const std::vector<IndividualSequenceInGroup>& sequences)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Declared after the file, the archive is destroyed before it, while the stream is still open.
    HXUtilities::TextOutputArchive archive(file);
    archive << sequences;
}

} // namespace

std::shared_ptr<DeroraraduvGroupDataSource> DeroraraduvGroupDataSource::create(
    const SharedSessionLocations& locations, const std::vector<IndividualSequenceInGroup>& sequences, const std::string& name)
{
    // The random id both names the group's file and is the key that writeKey puts in the session
    // record.
    const std::string groupId = randomGroupId();
    writeGroupFile(filePath(*locations, groupId), sequences);
    return std::make_shared<DeroraraduvGroupDataSource>(locations, name, groupId, sequences.size());
}

std::shared_ptr<DeroraraduvGroupDataSource> DeroraraduvGroupDataSource::createFromRecord(std::int64_t id,
    const std::string& name, std::uint64_t size, const std::string& key, const SharedSessionLocations& locations)
{
    // The key names a file in DataSources: only the random model's characters are accepted, so a
    // damaged session file cannot point the source at a path outside the session.
    if (key.empty() || key.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos)
        throw std::invalid_argument("group id \"" + key + "\" is not a group id");
    // The member count is taken from the record; the group's file is not opened until its members
    // are asked for.
    auto source = std::make_shared<DeroraraduvGroupDataSource>(locations, name, key, size);
    source->setId(std::int32_t(id));
    return source;
}

std::string DeroraraduvGroupDataSource::filePath(const SessionLocations& locations, const std::string& groupId)
{
    return joinPath(locations.dataSourcesFolder(), groupId + ".txt");
}

// The caller must hold cacheMutex. It is not locked here because a std::mutex must not be locked
// twice by one thread.
std::vector<IndividualSequenceInGroup> DeroraraduvGroupDataSource::cachedSequencesLocked()
{
    if (cache.empty()) {
        const std::string path = filePath(*locations, group);
        if (fileExists(path)) {
            try {
                std::ifstream file(path, std::ios::binary);
                HXUtilities::TextInputArchive archive(file);
                archive >> cache;
            } catch (const std::exception&) {
                // A damaged file leaves what was read; an empty cache is read again next time.
            }
        }
    }
    return cache;
}

std::vector<IndividualSequenceInGroup> DeroraraduvGroupDataSource::sequences()
{
    std::lock_guard lock(cacheMutex);
    // The copy is made under the lock, so the caller can go through it while another thread clears
    // the cache.
    return cachedSequencesLocked();
}

void DeroraraduvGroupDataSource::renameSequence(std::int32_t sequenceId, const std::string& newName)
{
    // sequences() has released the cache mutex again before the location mutex is taken below;
    // holding it across that step would reverse the lock order and could deadlock with location().
    std::vector<IndividualSequenceInGroup> members = sequences();
    auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.id == sequenceId; });
    if (member == members.end())
        return;
    member->name = newName;
    std::lock_guard lock(locationMutex);
    writeGroupFile(filePath(*locations, group), members);
    // An empty path makes the next location() write a file under a new random name, with the new
    // member name in it.
    fastaPath.clear();
    std::lock_guard cacheLock(cacheMutex);
    // The cache still holds the old name; once emptied, it is filled from the rewritten file at
    // the next use.
    cache.clear();
}

void DeroraraduvGroupDataSource::removeStoredFiles()
{
    std::lock_guard lock(locationMutex);
    boost::system::error_code error;
    boost::filesystem::remove(filePath(*locations, group), error);
    if (!fastaPath.empty())
        boost::filesystem::remove(fastaPath, error);
    // The path must not outlive its file, or location() would go on returning it.
    fastaPath.clear();
    std::lock_guard cacheLock(cacheMutex);
    cache.clear();
}

std::string DeroraraduvGroupDataSource::location()
{
    std::lock_guard lock(locationMutex);
    if (fastaPath.empty()) {
        fastaPath = randomFileName(locations->tempFolder(), ".txt");
        // The text is put together in memory under the cache mutex and written to disk after that
        // is released, so sequences() need not wait for the disk. The location mutex stays held
        // throughout.
        std::ostringstream text;
        {
            std::lock_guard cacheLock(cacheMutex);
            // cacheMutex is already held here, so sequences(), which locks it, cannot be called
            // instead. A member named "a" with bases "ACGT" gives a header line and a base line,
            // each ended by "\r\n".
            for (const auto& member : cachedSequencesLocked())
                text << '>' << HXModel::fastaSafeName(member.name) << "\r\n" << member.bases << "\r\n";
        }
        writeFile(fastaPath, text.str());
    }
    return fastaPath;
}

void DeroraraduvGroupDataSource::writeKey(std::ostream& stream) const
{
    stream << group;
}
