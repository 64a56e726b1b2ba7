// Accession data sources: fetching, storing and reading back NCBI's reports.
#include "DeroraraduvGUI/Sessions/BlastAccessionDataSource.h"

#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem/operations.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// Indexed by ReportKind, so the order must match that enum: Genbank is 1 and gives "genbank".
const char* const reportKindTexts[] = { "fasta", "genbank", "asn1", "docsum", "gbwithparts", "xml" };

// A file that cannot be opened gives an empty string, not an exception. writeFasta and
// writeSecondaryReport build on this: one sees a size mismatch, the other reports a missing
// record.
std::string readWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeWholeFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends untranslated, so the bytes read back are the ones that were
    // received.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
}

// A line of the reply that is exactly "Nothing has been found" (no trailing carriage return) means
// the accession does not exist.
void checkAccessionFound(const std::string& reply, const std::string& accession)
{
    std::size_t start = 0;
    // The "<=" lets start equal the size, which happens for an empty reply or after a final line
    // end. That last line has length 0, matches nothing and ends the loop.
    while (start <= reply.size()) {
        const std::size_t lineEnd = reply.find('\n', start);
        // The line end is not counted, and a last line without one runs to the end of the reply.
        const std::size_t length = (lineEnd == std::string::npos ? reply.size() : lineEnd) - start;
        if (reply.compare(start, length, "Nothing has been found") == 0 && length == 22)
            throw BlastAccessionDataSource::AccessionNotFound(accession);
        if (lineEnd == std::string::npos)
            break;
        start = lineEnd + 1;
    }
}

} // namespace

std::string stripAccessionVersion(const std::string& accession)
{
    const std::size_t dot = accession.find('.');
    if (dot == std::string::npos || dot == 0)
        return accession;
    return accession.substr(0, dot);
}

std::string bareSequenceOfFastaReport(const std::string& report)
{
    // Example: ">x\nAC GT\r\nTT" gives ACGTTT. The header line is skipped whole, the space and the
    // carriage return are dropped, and the last line counts without a line end.
    std::string sequence;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t lineEnd = report.find('\n', start);
        if (lineEnd == std::string::npos)
            lineEnd = report.size();
        if (report[start] != '>') {
            for (std::size_t i = start; i < lineEnd; ++i) {
                // The cast is needed because isspace is undefined for negative values, which a
                // plain char above 127 can have.
                if (!std::isspace(static_cast<unsigned char>(report[i])))
                    sequence += report[i];
            }
        }
        start = lineEnd + 1;
    }
    return sequence;
}

BlastAccessionDataSource::BlastAccessionDataSource(
    std::int32_t id, std::uint64_t size, std::string accession, SharedSessionLocations locations)
    : BlastAccessionDataSource(size, std::move(accession), std::move(locations))
{
    // The other constructor leaves the id alone; it serves sources just fetched, while this one
    // serves records that already carry an id.
    setId(id);
}

BlastAccessionDataSource::BlastAccessionDataSource(std::uint64_t size, std::string accession, SharedSessionLocations locations)
    : locations(std::move(locations))
    , accessionText(std::move(accession))
    , storedSize(size)
{
}

std::string BlastAccessionDataSource::viewerUrl()
{
    return NcbiServiceAddresses::current().webRoot + "sviewer/viewer.fcgi";
}

std::string BlastAccessionDataSource::viewerQuery(const std::string& accession, ReportKind kind)
{
    return "db=nucleotide&val=" + formEncoded(accession) + "&report=" + reportKindTexts[kind] + "&retmode=text";
}

std::string BlastAccessionDataSource::fetchReport(const std::string& accession, ReportKind kind)
{
    NcbiHttpsRequester requester(600);
    const std::string reply = requester.post(viewerUrl(), viewerQuery(accession, kind), 0);
    // Checked before the text is looked at, so a failed request is reported as a retrieval error
    // and never as an unknown accession.
    if (requester.state() != 1)
        throw AccessionReportRetrievalFailed(requester.errorText().toStdString());
    checkAccessionFound(reply, accession);
    return reply;
}

std::string BlastAccessionDataSource::reportPath(const SessionLocations& locations, const std::string& accession, int kind)
{
    // Without the version, AB123456.1 and AB123456.2 share the same files, in line with
    // sameSourceAs, which treats them as one source.
    const std::string key = stripAccessionVersion(accession);
    // The key names files in the session; one that could step out of its folder is refused.
    if (key.find('/') != std::string::npos || key == "." || key == "..")
        throw DataSourceException("NCBI Accession Number " + accession + " was not found.");
    switch (kind) {
    case SequenceFile:
        return joinPath(locations.dataSourcesFolder(), key + ".txt");
    case GenbankFile:
        return joinPath(locations.dataSourcesFolder(), key + "_genbank.txt");
    case TemporaryCopy:
        return joinPath(locations.tempFolder(), key + ".txt");
    default:
        return {};
    }
}

std::shared_ptr<BlastAccessionDataSource> BlastAccessionDataSource::createFromAccession(
    const SharedSessionLocations& locations, const std::string& accession)
{
    // fetchReport throws on a failed request or an unknown accession, so neither reaches the write
    // below. The length of this bare sequence, not of the report, becomes the stored size that
    // writeFasta checks against.
    const std::string sequence = bareSequenceOfFastaReport(fetchReport(accession, Fasta));
    writeWholeFile(reportPath(*locations, accession, SequenceFile), sequence);
    const std::string genbank = fetchReport(accession, Genbank);
    writeWholeFile(reportPath(*locations, accession, GenbankFile), genbank);
    return std::make_shared<BlastAccessionDataSource>(sequence.size(), accession, locations);
}

std::shared_ptr<BlastAccessionDataSource> BlastAccessionDataSource::createFromRecord(std::int64_t id, const std::string&,
    std::uint64_t size, const std::string& key, const SharedSessionLocations& locations)
{
    // No file is read here; a missing or changed sequence file is noticed at the first writeFasta.
    // The key is trimmed because it becomes part of the file names.
    return std::make_shared<BlastAccessionDataSource>(std::int32_t(id), size, boost::algorithm::trim_copy(key), locations);
}

void BlastAccessionDataSource::writeFasta(std::ostream& stream)
{
    // The text is copied under the lock and written after it is released, so a slow stream does
    // not hold up other threads.
    std::string text;
    {
        std::lock_guard lock(cacheMutex);
        // An empty cache means "not loaded", so an empty or missing file is read again at each
        // call.
        if (cachedFasta.empty()) {
            cachedFasta = readWholeFile(reportPath(*locations, accessionText, SequenceFile));
            // With a stored size of 600 and a missing file this compares 600 with 0, and
            // hasSequences turns false.
            cacheIntact = storedSize == cachedFasta.size();
        }
        text = cachedFasta;
    }
    stream << text;
}

void BlastAccessionDataSource::writeSecondaryReport(std::ostream& stream)
{
    std::string text;
    {
        std::lock_guard lock(cacheMutex);
        if (cachedGenbank.empty())
            cachedGenbank = readWholeFile(reportPath(*locations, accessionText, GenbankFile));
        text = cachedGenbank;
    }
    // A record that is not there would otherwise show as an empty GenBank tab, as if the accession
    // had no annotation; the view shows this message instead.
    if (text.empty())
        throw GenbankReportMissing(accessionText);
    stream << text;
}

bool BlastAccessionDataSource::hasSequences() const
{
    // Loads nothing itself: the answer is true until a writeFasta has read the file and found
    // another size.
    std::lock_guard lock(cacheMutex);
    return cacheIntact;
}

std::string BlastAccessionDataSource::location()
{
    const std::string copy = reportPath(*locations, accessionText, TemporaryCopy);
    // Held over both the test and the copy. copy_file fails when its target exists, so two
    // searches that both found no copy would otherwise collide. The separate mutex leaves readers
    // of the cached texts free.
    std::lock_guard lock(locationMutex);
    if (!boost::filesystem::exists(copy))
        boost::filesystem::copy_file(reportPath(*locations, accessionText, SequenceFile), copy);
    return copy;
}

bool BlastAccessionDataSource::sameSourceAs(const std::shared_ptr<DataSource>& other) const
{
    // The cast gives null for a null pointer as well as for another kind of source, and both count
    // as different.
    const auto* same = dynamic_cast<const BlastAccessionDataSource*>(other.get());
    return same && stripAccessionVersion(same->accessionText) == stripAccessionVersion(accessionText);
}
