// Session objects, the session file and its summary reader.
#include "DeroraraduvGUI/Searches/SessionStore.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Sessions/BlastAccessionDataSource.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

#include <QFileInfo>

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

const char* const blanks = " \t\n\r\v\f";

// Cuts blanks at both ends and keeps those inside. Text made only of blanks gives an empty string,
// and that case must be handled first because substr throws when given npos as its start.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The trimmed part after the first "|" of the trimmed line; "" without one.
std::string valueOf(const std::string& line)
{
    // Only the first bar splits, so "Name|Run|2" gives "Run|2". A missing bar and an empty value
    // both give an empty string, and callers cannot tell them apart.
    const std::string text = trimmed(line);
    const std::size_t bar = text.find('|');
    return bar == std::string::npos ? std::string() : trimmed(text.substr(bar + 1));
}

// A decimal with an optional sign and nothing else.
template <class Number>
bool parseNumber(const std::string& text, Number& value)
{
    // On false value keeps what it had. Blanks are not accepted either, so callers trim first.
    if (text.empty())
        return false;
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    // The first test refuses a lone sign, the second anything after the sign that is not a digit.
    // "+12" passes; "-" and "12x" do not. Without this stoll would read "12x" as 12.
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    // stoull accepts a minus sign and wraps the number round, so "-1" would become a huge value.
    // It has to be refused before the conversion.
    if (std::is_unsigned_v<Number> && text[0] == '-')
        return false;
    try {
        if constexpr (std::is_unsigned_v<Number>) {
            const unsigned long long number = std::stoull(text);
            // The conversion is done in the widest type and then checked against Number. For a
            // 32-bit unsigned target 4294967295 passes and 4294967296 is refused.
            if (number > std::numeric_limits<Number>::max())
                return false;
            value = Number(number);
        } else {
            const long long number = std::stoll(text);
            if (number < std::numeric_limits<Number>::min() || number > std::numeric_limits<Number>::max())
                return false;
            value = Number(number);
        }
    } catch (const std::exception&) {
        // Reached when the digits do not fit even the widest type, for which stoull and stoll
        // throw std::out_of_range.
        return false;
    }
    return true;
}

// Line breaks inside a session's id or name would break the file's lines; they are written escaped.
std::string escapeLineBreaks(std::string text)
{
    boost::replace_all(text, "\n", "_##0A##_");
    boost::replace_all(text, "\r", "_##0D##_");
    return text;
}

// Undoes escapeLineBreaks; used when the id and name lines are read.
std::string unescapeLineBreaks(std::string text)
{
    boost::replace_all(text, "_##0A##_", "\n");
    boost::replace_all(text, "_##0D##_", "\r");
    return text;
}

// Tests the start of the trimmed line only, so the leading tab of "\tID|x" does not matter, and
// text after the key is not looked at.
bool startsWith(const std::string& line, const char* key) { return trimmed(line).rfind(key, 0) == 0; }

} // namespace

// A data source's name sits in the middle of a record split at bars, so a bar in it would shift
// the fields after it. "a|b" is written as "a_##7C##_b". None of the replacement marks contains a
// character replaced here, so the order of the replacements does not matter.
std::string escapeSessionField(const std::string& text)
{
    std::string escaped = text;
    boost::replace_all(escaped, ":", "_##3A##_");
    boost::replace_all(escaped, ";", "_##3B##_");
    boost::replace_all(escaped, ",", "_##2C##_");
    boost::replace_all(escaped, "|", "_##7C##_");
    return escapeLineBreaks(escaped);
}

// Must undo exactly the marks that escapeSessionField writes; a character added to one has to be
// added to the other.
std::string unescapeSessionField(const std::string& text)
{
    std::string plain = text;
    boost::replace_all(plain, "_##3A##_", ":");
    boost::replace_all(plain, "_##3B##_", ";");
    boost::replace_all(plain, "_##2C##_", ",");
    boost::replace_all(plain, "_##7C##_", "|");
    return unescapeLineBreaks(plain);
}

std::shared_ptr<SessionDescriptor> SessionDescriptor::makeGrouped(SharedSessionLocations locations, std::string id, std::string name)
{
    return std::make_shared<SessionDescriptor>(std::move(locations), std::move(id), std::move(name), Grouped);
}

std::shared_ptr<SessionDescriptor> SessionDescriptor::makeIndividual(SharedSessionLocations locations, std::string id, std::string name)
{
    return std::make_shared<SessionDescriptor>(std::move(locations), std::move(id), std::move(name), Individual);
}

// The collection starts with 0 rows, and rows come in with the data sources. The locations
// parameter is copied and not moved, because the collection's initialiser reads the same
// parameter.
DeroraraduvSession::DeroraraduvSession(
    std::shared_ptr<SessionDescriptor> descriptor, SharedSessionLocations locations, std::shared_ptr<ChannelFactory> factory)
    : sessionDescriptor(std::move(descriptor))
    , locations(locations)
    , channelCollection(std::make_shared<ChannelCollection>(locations, 0, std::move(factory)))
    , sources(std::make_shared<DataSourceVector>())
{
}

// The descriptor's kind picks the channel factory. A descriptor that is neither grouped nor
// individual gives null.
SharedDeroraraduvSession DeroraraduvSession::create(const std::shared_ptr<SessionDescriptor>& descriptor, const SharedSessionLocations& locations)
{
    std::shared_ptr<ChannelFactory> factory;
    if (descriptor->isGrouped())
        factory = std::make_shared<GroupedChannelFactory>(locations);
    else if (descriptor->isIndividual())
        factory = std::make_shared<IndividualChannelFactory>(locations);
    else
        return nullptr;
    return std::make_shared<DeroraraduvSession>(descriptor, locations, factory);
}

// Takes only the id, name and type from the record, so the session starts without the data sources
// and counters the record may hold; SessionFile::read loads those. Another type text gives null.
SharedDeroraraduvSession DeroraraduvSession::fromSessionFile(const SessionFile& record, const SharedSessionLocations& locations)
{
    if (record.typeText() == "Grouped")
        return create(SessionDescriptor::makeGrouped(locations, record.id(), record.name()), locations);
    if (record.typeText() == "Individual")
        return create(SessionDescriptor::makeIndividual(locations, record.id(), record.name()), locations);
    return nullptr;
}

// Keeps the rule that source i belongs to row i in each channel: both sides grow by one at the
// end. The id is read after the source was added, so the jobs get the id the source then holds.
void DeroraraduvSession::addDataSource(const SharedDataSource& source)
{
    sources->add(source);
    channelCollection->addRowToAll(source->id());
}

// Uses the counter and then raises it: with the counter at 3 and prefix "Set" the name is "Set 3"
// and the next one "Set 4". The counter is saved with the session, so numbering goes on after
// loading.
std::string DeroraraduvSession::nextDataSourceName(const std::string& prefix)
{
    return prefix + " " + std::to_string(nameCounter++);
}

// Writes lines in a fixed order. SessionFile::read takes most of them by position and the record
// constructor checks their labels, so a change in order or wording must be made in both readers
// too.
void SessionFile::write(const DeroraraduvSession& session, std::ostream& out)
{
    const SessionDescriptor& descriptor = *session.descriptor();
    out << "Version|1\nSession\n\tID|" << escapeLineBreaks(descriptor.id()) << "\n\tName|" << escapeLineBreaks(descriptor.name())
        << "\n\tType|" << (descriptor.isGrouped() ? "Grouped" : "Individual") << '\n';
    // The records are collected first because their number is written ahead of them, and sources
    // with other tags are left out of that number.
    std::vector<std::string> records;
    for (const auto& source : *session.dataSources()) {
        const std::string tag = source->recordTag();
        if (tag != "CNXNI" && tag != "CNXNG" && tag != "ACC")
            continue;
        std::ostringstream key;
        source->writeKey(key);
        // The fields are tag, id, escaped name, sequence count and key. The key is written as it
        // is, and read takes it only up to the next bar.
        records.push_back("\t" + tag + "|" + std::to_string(source->id()) + "|" + escapeSessionField(source->name()) + "|"
            + std::to_string(source->sequenceCount()) + "|" + key.str());
    }
    out << "Data Source Name Counter|" << session.dataSourceNameCounter() << "\nData Source Id Counter|" << session.dataSources()->nextId()
        << "\nData Sources|" << records.size() << '\n';
    for (const auto& record : records)
        out << record << '\n';
    out << "Channels Id Counter|" << session.channels()->nextChannelId() << '\n';
    // saveChannels is not given the stream; of the channels, this file gets the id counter and the
    // finished jobs.
    session.channels()->saveChannels();
    session.channels()->writeFinishedJobs(out, session.dataSources()->size());
}

// Writes to a neighbouring file and then renames it over the session file, so a write that fails
// halfway leaves the earlier session file in place. False means the save failed; exceptions
// derived from std::exception do not leave this method.
bool SessionFile::save(const DeroraraduvSession& session)
{
    const std::string path = session.sessionLocations()->sessionFilePath();
    try {
        fs::create_directories(session.sessionLocations()->path());
        const std::string temporary = path + ".saving";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            write(session, out);
            // Buffered text may fail only when it is really written, so the flush has to come
            // before the test. A file that could not be opened is caught by the same test.
            out.flush();
            if (!out)
                return false;
        }
        // The inner block has closed the stream by now, so the complete file is renamed and no
        // handle is open on it.
        fs::rename(temporary, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

SharedDeroraraduvSession SessionFile::readFile(const SharedSessionLocations& locations, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    return read(in, locations);
}

// Builds a full session: descriptor, data sources with their channel rows, counters and finished
// marks. Damaged text gives null, either by a direct return or by an exception caught at the end.
SharedDeroraraduvSession SessionFile::read(std::istream& in, const SharedSessionLocations& locations)
{
    try {
        std::string line;
        // The version line is read and passed over; its content is not checked.
        std::getline(in, line);
        if (!std::getline(in, line) || trimmed(line) != "Session")
            return nullptr;
        std::getline(in, line);
        // A second "Session" line is tolerated: the id is then taken from the line after it.
        if (trimmed(line) == "Session")
            std::getline(in, line);
        const std::string id = unescapeLineBreaks(valueOf(line));
        std::getline(in, line);
        const std::string name = unescapeLineBreaks(valueOf(line));
        std::getline(in, line);
        const std::string type = valueOf(line);
        // The lines were taken by position, so an empty value means the header is not in the
        // expected form. The exception ends in the catch below and the caller gets null.
        if (id.empty() || name.empty())
            throw std::runtime_error("Corrupt sessions file detected.");
        std::shared_ptr<SessionDescriptor> descriptor;
        if (type == "Grouped")
            descriptor = SessionDescriptor::makeGrouped(locations, id, name);
        else if (type == "Individual")
            descriptor = SessionDescriptor::makeIndividual(locations, id, name);
        else
            throw std::runtime_error("Corrupt sessions file detected.");
        auto session = DeroraraduvSession::create(descriptor, locations);

        std::uint32_t nameCounter = 0;
        std::int64_t idCounter = 0;
        std::uint32_t recordCount = 0;
        std::getline(in, line);
        if (!parseNumber(valueOf(line), nameCounter))
            return nullptr;
        std::getline(in, line);
        if (!parseNumber(valueOf(line), idCounter))
            return nullptr;
        std::getline(in, line);
        if (!parseNumber(valueOf(line), recordCount))
            return nullptr;

        // taken rises only for lines with five fields, so shorter lines are passed over without
        // using up the count. With a count of 2, a good line, "x|y" and another good line give
        // both good records.
        for (std::uint32_t taken = 0; taken < recordCount && std::getline(in, line);) {
            std::vector<std::string> fields;
            const std::string text = trimmed(line);
            std::size_t start = 0;
            // Splits at bars into at most five trimmed fields: "ACC|7|Set|2|k" gives ACC, 7, Set,
            // 2 and k. A bar at the very end still yields an empty fifth field, since substr may
            // start at the end of the text.
            while (fields.size() < 5) {
                const std::size_t bar = text.find('|', start);
                fields.push_back(trimmed(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
            if (fields.size() != 5)
                continue;
            ++taken;
            std::uint32_t sourceId = 0;
            std::uint64_t size = 0;
            // An unreadable number makes the whole load fail, whereas a source that cannot be made
            // from its record only loses that record.
            if (!parseNumber(fields[1], sourceId) || !parseNumber(fields[3], size))
                return nullptr;
            const std::string sourceName = unescapeSessionField(fields[2]);
            SharedDataSource source;
            try {
                if (fields[0] == "CNXNI")
                    source = DeroraraduvDataSource::createFromRecord(sourceId, sourceName, size, fields[4], locations);
                else if (fields[0] == "CNXNG")
                    source = DeroraraduvGroupDataSource::createFromRecord(sourceId, sourceName, size, fields[4], locations);
                else if (fields[0] == "ACC")
                    source = BlastAccessionDataSource::createFromRecord(sourceId, sourceName, size, fields[4], locations);
            } catch (const std::exception&) {
                continue;
            }
            // Also covers a tag other than the three above, which leaves source null. The record
            // has been counted but gets no row.
            if (!source)
                continue;
            // The stored id is kept. Source and row are added together and only for accepted
            // records, so rows and sources stay in step for the finished marks set further down.
            session->dataSources()->addWithId(source, sourceId);
            session->channels()->addRowToAll(source->id());
        }
        session->setDataSourceNameCounter(nameCounter);
        // Set after the sources are in, and to the larger of the two counters, so a stored value
        // that is too low cannot bring used ids back: 5 in the file and 8 in the collection gives
        // 8.
        session->dataSources()->setNextId(std::max(idCounter, session->dataSources()->nextId()));

        // A file that ends after the data sources is accepted, with no finished marks set. Once
        // the channel counter line is there, the finished count must follow.
        if (std::getline(in, line)) {
            std::uint32_t channelsCounter = 0;
            if (!parseNumber(valueOf(line), channelsCounter))
                return nullptr;
            session->channels()->setNextChannelId(int(channelsCounter));
            std::uint32_t finishedCount = 0;
            std::getline(in, line);
            if (!parseNumber(valueOf(line), finishedCount))
                return nullptr;
            // A set, because each job's id is looked up in it; an id listed twice counts once.
            // Fewer lines than announced are accepted here.
            std::set<std::string> finished;
            for (std::uint32_t i = 0; i < finishedCount && std::getline(in, line); ++i)
                finished.insert(trimmed(line));
            auto& collection = *session->channels();
            for (std::size_t c = 0; c < collection.channelCount(); ++c) {
                AbstractChannel& channel = collection.channel(c);
                // Both limits are needed, since a channel's row count need not equal the number of
                // sources.
                for (std::size_t row = 0; row < session->dataSources()->size() && row < channel.rowCount(); ++row) {
                    BasicDeroraraduvService* job = channel.jobAt(unsigned(row));
                    // Only jobs named in the list change state. Ids that match no job are ignored.
                    if (job && finished.count(job->jobIdText()))
                        job->state = BasicDeroraraduvService::DoneRestored;
                }
            }
        }
        return session;
    } catch (const std::exception&) {
        return nullptr;
    }
}

SessionFile::SessionFile(SharedSessionLocations locations) : locations(std::move(locations))
{
    // Must go through this->: the parameter has the same name and was moved from, so the plain
    // name would be an empty pointer.
    std::ifstream in(this->locations->sessionFilePath(), std::ios::binary);
    if (!in)
        return;
    // Each reader leaves the stream at the line where the next one begins, so the order is fixed.
    // The first failure stops the chain, but fields read up to then stay filled, so isValid has to
    // be asked before they are used.
    valid = readSessionHeader(in) && readDataSources(in) && readChannelsCounter(in) && readFinishedJobs(in);
}

// Makes a record from given values without opening a file.
SessionFile::SessionFile(SharedSessionLocations locations, std::string name, std::string id, std::string type)
    : locations(std::move(locations)), sessionId(std::move(id)), sessionName(std::move(name)), type(std::move(type))
{
}

// Takes the name before the id, whereas SessionDescriptor takes the id first. Both are strings, so
// the compiler does not notice a swap.
std::shared_ptr<SessionFile> SessionFile::newGrouped(SharedSessionLocations locations, const std::string& name, const std::string& id)
{
    return std::shared_ptr<SessionFile>(new SessionFile(std::move(locations), name, id, "Grouped"));
}

std::shared_ptr<SessionFile> SessionFile::newIndividual(SharedSessionLocations locations, const std::string& name, const std::string& id)
{
    return std::shared_ptr<SessionFile>(new SessionFile(std::move(locations), name, id, "Individual"));
}

// Names that are not well-formed session ids are dropped before a path is built from them, and
// sessions whose file cannot be read are left out silently. The result follows the sorted order of
// the set.
std::vector<std::shared_ptr<SessionFile>> SessionFile::listSessions(const std::string& runFolderRoot, const std::set<std::string>& names)
{
    std::vector<std::shared_ptr<SessionFile>> sessions;
    for (const auto& name : names) {
        if (!isWellFormedSessionId(name))
            continue;
        auto record = std::make_shared<SessionFile>(SessionLocations::forSession(runFolderRoot, name));
        if (record->isValid())
            sessions.push_back(record);
    }
    return sessions;
}

// Comes from the session folder and not from the file's text. Where the file system keeps no
// creation time, Qt gives an invalid QDateTime.
QDateTime SessionFile::created() const { return QFileInfo(QString::fromStdString(locations->path())).birthTime(); }

// Stricter than SessionFile::read about labels, each of which must start its line. Empty ids and
// names pass here.
bool SessionFile::readSessionHeader(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    if (!std::getline(in, line) || !startsWith(line, "Session"))
        return false;
    if (!std::getline(in, line) || !startsWith(line, "ID"))
        return false;
    sessionId = unescapeLineBreaks(valueOf(line));
    if (!std::getline(in, line) || !startsWith(line, "Name"))
        return false;
    sessionName = unescapeLineBreaks(valueOf(line));
    if (!std::getline(in, line) || !startsWith(line, "Type"))
        return false;
    type = valueOf(line);
    return true;
}

bool SessionFile::readDataSources(std::istream& in)
{
    std::string line;
    std::int64_t count = 0;
    if (!std::getline(in, line) || !startsWith(line, "Data Source Name Counter") || !parseNumber(valueOf(line), nameCounter))
        return false;
    if (!std::getline(in, line) || !startsWith(line, "Data Source Id Counter") || !parseNumber(valueOf(line), idCounter))
        return false;
    if (!std::getline(in, line) || !startsWith(line, "Data Sources") || !parseNumber(valueOf(line), count) || count < 0)
        return false;
    // A line without two bars or with an unreadable id makes the whole record invalid, where
    // SessionFile::read would pass over a short line.
    for (std::int64_t i = 0; i < count && std::getline(in, line); ++i) {
        const std::string text = trimmed(line);
        const std::size_t first = text.find('|');
        if (first == std::string::npos)
            return false;
        // Everything after the first bar is split once more: "ACC|7|Set|2|k" gives kind ACC, id 7
        // and rest "Set|2|k". The rest is kept unsplit and with its escapes.
        const std::string remainder = trimmed(text.substr(first + 1));
        const std::size_t second = remainder.find('|');
        if (second == std::string::npos)
            return false;
        auto descriptor = std::make_shared<DataSourceDescriptor>();
        descriptor->kind = trimmed(text.substr(0, first));
        if (!parseNumber(trimmed(remainder.substr(0, second)), descriptor->id))
            return false;
        descriptor->rest = trimmed(remainder.substr(second + 1));
        descriptors.push_back(descriptor);
    }
    // The loop also ends when the file does, so the comparison turns a file cut short into a
    // failure.
    return std::int64_t(descriptors.size()) == count;
}

bool SessionFile::readChannelsCounter(std::istream& in)
{
    std::string line;
    return std::getline(in, line) && startsWith(line, "Channels Id Counter") && parseNumber(valueOf(line), channelsCounter);
}

// Reads the same part of the file as the end of SessionFile::read, but keeps the ids as a list in
// file order, duplicates included. The number of lines must match the count, so an id lost at the
// end of the file makes the record invalid.
bool SessionFile::readFinishedJobs(std::istream& in)
{
    std::string line;
    std::int64_t count = 0;
    if (!std::getline(in, line) || !startsWith(line, "Finished Jobs") || !parseNumber(valueOf(line), count) || count < 0)
        return false;
    for (std::int64_t i = 0; i < count && std::getline(in, line); ++i)
        finished.push_back(trimmed(line));
    return std::int64_t(finished.size()) == count;
}
