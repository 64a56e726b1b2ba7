// The Primer-BLAST job, its result files and the reading of NCBI's result page.
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"

#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/WebJobTiming.h"
#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <boost/algorithm/string/trim.hpp>

#include <cctype>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

using namespace PrimerBlast::Params;

namespace {

// Marks a page on which the service lists errors. submitAndPoll looks for it in the replies before
// it looks for a key, so such a page ends the job even if it also names one.
const char* const errorListMarker = "<ul class=\"msg\"><li class=\"error\"><p class=\"error\">";

// Compares with six fixed characters instead of calling isspace, so the answer does not depend on
// the locale and a char with a negative value is harmless.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Characters up to (not including) the next end text after the first marker, blanks left out.
std::string keyAfter(const std::string& page, const std::vector<const char*>& markers, const char* end)
{
    // The first marker is searched for anywhere in the page; each later one must follow the
    // previous one with nothing but blanks between. If a later marker does not fit, the answer is
    // empty, and no second occurrence of the first marker is tried. With the markers of
    // parseResultsJobId, ": results: Job id = K 7<a href=" gives "K7".
    std::size_t position = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (i > 0) {
            while (position < page.size() && isBlank(page[position]))
                ++position;
            if (page.compare(position, std::strlen(markers[i]), markers[i]) != 0)
                return {};
            position += std::strlen(markers[i]);
        } else {
            const std::size_t found = page.find(markers[0]);
            if (found == std::string::npos)
                return {};
            position = found + std::strlen(markers[0]);
        }
    }
    // Without the end text the key may be cut short, so nothing is returned rather than a partial
    // key.
    const std::size_t stop = page.find(end, position);
    if (stop == std::string::npos)
        return {};
    std::string key;
    for (std::size_t i = position; i < stop; ++i) {
        if (!isBlank(page[i]))
            key += page[i];
    }
    return key;
}

// Only the value is form-encoded; the key goes out as written, so callers must pass names that
// need no encoding. The overloads below turn their value into text and end here.
std::string field(const char* key, const std::string& value) { return std::string(key) + "=" + formEncoded(value); }
std::string field(const char* key, int value) { return field(key, std::to_string(value)); }
std::string field(const char* key, double value) { return field(key, seventeenDigits(value)); }
// A range that is not set is still sent, with an empty value: "PRIMER5_START=" instead of a number
// or a missing field.
template <class Tag>
std::string field(const char* key, const RangeField<Tag>& range) { return field(key, range.isSet ? std::to_string(range.value) : std::string()); }

} // namespace

// An empty answer means that the page is not a "queued" page; submitAndPoll relies on that to tell
// the page kinds apart.
std::string PrimerBlastService::parseJobKey(const std::string& page) { return keyAfter(page, { "NAME=\"job_key\" VALUE=\"" }, "\">"); }
std::string PrimerBlastService::parseResultsJobId(const std::string& page) { return keyAfter(page, { ": results:", "Job id", "=" }, "<a href="); }
// The path is appended directly, so webRoot has to end with a slash.
std::string PrimerBlastService::primerToolAddress() { return NcbiServiceAddresses::current().webRoot + "tools/primer-blast/primertool.cgi"; }

std::vector<std::string> PrimerBlastService::resultFileNames() const
{
    // These have to stay the three extensions that writeResultFiles produces.
    const std::string id = jobIdText();
    return { id + ".txt", id + ".xml", id + ".rid" };
}

std::shared_ptr<ServiceResult> PrimerBlastService::makeResult(const std::string& resultPath) const
{
    // This result knows only its path: jobKey() and pairs() stay empty, and the texts and the
    // address are read from the files when asked for.
    return std::make_shared<PrimerBlastResult>(resultPath);
}

std::string PrimerBlastService::buildRequest(DataSource& source, const ServiceParameters* parameters)
{
    // The cast also gives null for a null pointer, so missing parameters end in the same exception
    // as parameters of another kind.
    const auto* shared = dynamic_cast<const PrimerBlastServiceParameters*>(parameters);
    if (!shared)
        throw std::invalid_argument("not Primer-BLAST parameters");
    // The channel's object is read by every job of the channel at once: the ranges go into a copy.
    PrimerBlastServiceParameters own = *shared;
    own.setPrimerRanges(source.primerSearchRange());
    const PrimerBlastSearchItems& a = own.searchItems();
    const PrimerBlastSpecificityCheckingSearchItems& b = own.specificityCheckingItems();
    // Both branches below continue this text directly, hence the "&" at its end. SHOW_SVIEWER is
    // "on" when the stored value is 0, so the number is a choice index and not a flag.
    std::string body = field("CMD", "request") + "&" + field("SHOW_SVIEWER", a.showSviewer.value == 0 ? "on" : "off") + "&"
        + field("PRIMER_NUM_RETURN", a.primerNumReturn.value) + "&" + field("PRIMER_PRODUCT_MIN", a.primerProductMin.value) + "&"
        + field("PRIMER_PRODUCT_MAX", a.primerProductMax.value) + "&" + field("PRIMER_MIN_TM", a.primerMinTm.value) + "&"
        + field("PRIMER_OPT_TM", a.primerOptTm.value) + "&" + field("PRIMER_MAX_TM", a.primerMaxTm.value) + "&"
        + field("PRIMER_MAX_DIFF_TM", a.primerMaxDiffTm.value) + "&" + field("PRIMER3_START", a.primer3Start) + "&"
        + field("PRIMER3_END", a.primer3End) + "&" + field("PRIMER5_START", a.primer5Start) + "&" + field("PRIMER5_END", a.primer5End)
        + "&" + field("PRIMER_MIN_GC", a.gcContentMinPercent.value) + "&" + field("PRIMER_MAX_GC", a.gcContentMaxPercent.value) + "&"
        + field("GC_CLAMP", a.gcClamp.value) + "&";
    if (own.searchSpecificPrimer()) {
        // One database name gets a prefix: "genome_selected_species" is sent as
        // "PRIMERDB/genome_selected_species", with the slash then form-encoded by field(). Other
        // names are sent as stored.
        std::string database = own.primerSpecificityDatabaseName();
        if (database == "genome_selected_species")
            database = "PRIMERDB/" + database;
        body += field("SEARCH_SPECIFIC_PRIMER", "on") + "&" + field("PRIMER_SPECIFICITY_DATABASE", database) + "&"
            + field("TOTAL_PRIMER_SPECIFICITY_MISMATCH", b.totalPrimerSpecificityMismatch.value) + "&"
            + field("MISMATCH_REGION_LENGTH", b.mismatchRegionLength.value) + "&"
            + field("PRIMER_3END_SPECIFICITY_MISMATCH", b.primer3EndSpecificityMismatch.value) + "&"
            + field("TOTAL_MISMATCH_IGNORE", b.totalMismatchIgnore.value) + "&" + field("PRODUCT_SIZE_DEVIATION", b.productSizeDeviation.value)
            + "&" + field("orgDict", b.organismDictionary.value == 1 ? "bdb_pb_sel_org_sg" : "taxids_sg") + "&"
            + field("orgDbs", b.organismDatabaseSystem.value == 1 ? "on" : "off") + "&" + field("ORGANISM", b.organism.value);
    } else {
        // Without the specificity search the database field is still sent, with a fixed value, and
        // the mismatch and organism fields are left out. Like the other branch it ends without
        // "&", because the next append starts with one.
        body += "PRIMER_SPECIFICITY_DATABASE=refseq_mrna";
    }
    std::ostringstream fasta;
    source.writeFasta(fasta);
    body += "&" + PrimerBlastServiceParameters::fixedRequestSettings() + "&" + field("INPUT_SEQUENCE", fasta.str());
    // The empty body tells submitAndPoll that there is nothing to post.
    return source.hasSequences() ? body : std::string();
}

std::string PrimerBlastService::postForm(const std::string& body)
{
    const WebJobTiming& timing = WebJobTiming::current();
    NcbiHttpsRequester requester(timing.hostNotFoundGrace, timing.requestTimeout);
    std::string reply = requester.post(primerToolAddress(), body, waitedSeconds);
    // Only state 1 lets the reply through. Any other state becomes the exception that
    // submitAndPoll reports as NetworkError and answers by restoring the backup; other exceptions
    // would end in Failed and discard it.
    if (requester.state() != 1)
        throw BasicDeroraraduvServiceException();
    return reply;
}

std::string PrimerBlastService::getPage(const std::string& query)
{
    // Uses the same address, time limits and state test as postForm, but sends the fields as a
    // query. It serves polling, fetching the result and cancelling.
    const WebJobTiming& timing = WebJobTiming::current();
    NcbiHttpsRequester requester(timing.hostNotFoundGrace, timing.requestTimeout);
    std::string reply = requester.get(primerToolAddress(), query, waitedSeconds);
    if (requester.state() != 1)
        throw BasicDeroraraduvServiceException();
    return reply;
}

namespace {

// Thrown to leave the nested waiting loops at once. It has its own type so that submitAndPoll can
// restore the backup on a cancel instead of reporting Failed.
class CanceledException : public std::exception {};

} // namespace

void PrimerBlastService::pause()
{
    // Cancelling does not interrupt the sleep; the flag is read afterwards. The callers wait in
    // five short pauses, so a cancel is noticed after one pause at the latest and not after the
    // whole round. Each pause adds 4 to waitedSeconds, a round of five adds 20.
    std::this_thread::sleep_for(WebJobTiming::current().pause);
    waitedSeconds += 4;
    if (cancelRequest)
        throw CanceledException();
}

void PrimerBlastService::writeResultFiles(const std::string& resultPath)
{
    // Needs key to be set. The page is fetched again here, so the polling loop does not have to
    // hand its last page over.
    const std::string page = getPage("job_key=" + formEncoded(key));
    if (page.empty())
        throw std::runtime_error("the result page could not be fetched");
    // Never null, so it can be dereferenced. When no pair could be read, the result carries no job
    // key either: the text and XML files are still written, without pairs and with an empty key,
    // while the address file gets the real key.
    const auto result = readPrimerBlastPage(key, page, resultPath);
    std::ofstream(replaceExtensionCopy(resultPath, ".txt"), std::ios::binary | std::ios::trunc) << primerBlastResultReport(*result);
    std::ofstream(replaceExtensionCopy(resultPath, ".xml"), std::ios::binary | std::ios::trunc) << primerBlastResultXml(*result);
    // resultUrl() reads this file to lead the user back to the result page at NCBI.
    ResultAddressFile::write(replaceExtensionCopy(resultPath, ".rid"), "jobkey", key);
}

// Runs the whole job on the calling thread: post the form until a reply names a job, poll until
// the result page appears, then write the files. Each way out reports a state and settles the
// backup of earlier results. Success, refusal and other errors discard it; network errors and
// cancels restore it.
void PrimerBlastService::submitAndPoll(const SharedDataSource& source, const ServiceParameters* parameters,
    const std::string& resultPath, const JobStateCallback& report)
{
    waitedSeconds = 0;
    // Applied to each reply before its keys are looked at. The runtime_error ends in the catch-all
    // branch as Failed, so a refused job is not posted or polled again.
    auto failsOn = [](const std::string& page) {
        if (page.find(errorListMarker) != std::string::npos || page.find("No primers were found") != std::string::npos)
            throw std::runtime_error("Primer-BLAST refused the job");
    };
    try {
        if (!source->hasSequences()) {
            report(Failed);
            discardBackup();
            return;
        }
        // Catches a cancel that came before anything was sent; later ones are noticed in pause().
        if (cancelRequest)
            throw CanceledException();
        report(Sending);
        const std::string body = buildRequest(*source, parameters);
        if (body.empty()) {
            // With nothing to send, a job that had finished earlier keeps counting as Done.
            report(earlierFinished ? Done : Failed);
            discardBackup();
            return;
        }
        const int bound = WebJobTiming::current().maximumEmptyReplies;
        std::string page = postForm(body);
        // Posts again while the reply names no job, whether it is empty or some other page. The
        // first post is not counted: with a bound of 3 the form is sent at most four times before
        // NetworkError.
        for (int attempts = 0;; ++attempts) {
            failsOn(page);
            if (!parseResultsJobId(page).empty() || !parseJobKey(page).empty())
                break;
            if (attempts >= bound)
                throw BasicDeroraraduvServiceException();
            for (int i = 0; i < 5; ++i)
                pause();
            page = postForm(body);
        }
        report(Pending);
        // The reply to the form can already be the result page. Its id then becomes the key and
        // polling is skipped.
        if (const std::string id = parseResultsJobId(page); !id.empty()) {
            key = id;
        } else {
            // Stored in the member before polling starts, so that the cancel branch below can name
            // the queued job to the server.
            key = parseJobKey(page);
            const std::string query = "job_key=" + formEncoded(key);
            page = getPage(query);
            for (int attempts = 0;; ++attempts) {
                failsOn(page);
                if (!parseResultsJobId(page).empty())
                    break;
                // The order matters when both limits are reached: an empty reply counts as a
                // network error and brings the earlier results back, while a page that merely says
                // the job is still running ends as Failed, and only at maximumPolls.
                if (page.empty() && attempts >= bound)
                    throw BasicDeroraraduvServiceException();
                if (attempts >= WebJobTiming::current().maximumPolls)
                    throw std::runtime_error("Primer-BLAST did not finish");
                for (int i = 0; i < 5; ++i)
                    pause();
                page = getPage(query);
            }
        }
        writeResultFiles(resultPath);
        report(Done);
        discardBackup();
    } catch (const BasicDeroraraduvServiceException&) {
        // NetworkError is reported first, then the state the job holds once the restore has been
        // tried. A failing restore is ignored so that the second report still goes out.
        report(NetworkError);
        try {
            restoreBackup();
        } catch (const std::exception&) {
        }
        report(state.load());
    } catch (const CanceledException&) {
        // Asks the server to drop the job, if one is known. This is best effort: a failure here
        // must not keep the backup from being restored.
        if (!key.empty()) {
            try {
                getPage("job_key=" + formEncoded(key) + "&Cancel=Cancel");
            } catch (const std::exception&) {
            }
        }
        try {
            restoreBackup();
        } catch (const std::exception&) {
        }
        report(state.load());
    } catch (...) {
        // Takes in everything else, such as a refusal, wrong parameters or too many polls. Nothing
        // thrown by discardBackup may leave the job.
        report(Failed);
        try {
            discardBackup();
        } catch (...) {
        }
    }
}

std::vector<std::pair<std::string, std::string>> findPrimerRowPairs(const std::string& page)
{
    std::vector<std::string> lines;
    std::istringstream stream(page);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("<tr><th>Forward primer</th>") == std::string::npos)
            continue;
        // A forward row counts only with a reverse row on the very next line; one on the last line
        // of the page is dropped by the bounds test. Trimming also removes the "\r" that getline
        // leaves on pages with CRLF line ends.
        if (i + 1 < lines.size() && lines[i + 1].find("<tr><th>Reverse primer</th>") != std::string::npos)
            pairs.emplace_back(boost::algorithm::trim_copy(lines[i]), boost::algorithm::trim_copy(lines[i + 1]));
        ++i; // the second line is never taken as a forward row
    }
    return pairs;
}

namespace {

// A cursor over one row. Each successful read moves it past what was read. A failed cell may leave
// it in the middle of the cell, so after the first false the scan has to be given up. It keeps a
// reference, so the text must outlive the scanner.
class RowScanner {
public:
    explicit RowScanner(const std::string& text) : text(text) {}

    void skip()
    {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    }
    bool literal(const char* word)
    {
        const std::size_t length = std::strlen(word);
        // The cursor never passes the end of the text, so compare() cannot throw; at the end it
        // simply finds no match.
        if (text.compare(at, length, word) != 0)
            return false;
        at += length;
        return true;
    }
    // "<th>" or "<td>", characters other than "<" (7-bit only), the closing tag.
    bool cell(const char* open, const char* close, bool keepText, std::string* content)
    {
        skip();
        if (!literal(open))
            return false;
        std::string taken;
        // A cell cannot hold nested tags: the first "<" ends the text and has to start the closing
        // tag. Text that runs out before a "<" fails there too.
        while (at < text.size() && text[at] != '<') {
            if (static_cast<unsigned char>(text[at]) >= 128)
                return false;
            if (keepText || !isBlank(text[at]))
                taken += text[at];
            ++at;
        }
        if (!literal(close))
            return false;
        if (content)
            *content = taken;
        return true;
    }
    bool integerCell(std::int32_t& value)
    {
        std::string content;
        if (!cell("<td>", "</td>", true, &content))
            return false;
        // Checked by hand because strtoll would accept leading blanks and trailing text. "+20" and
        // "-3" pass; " 20", "20 bp" and "-" fail.
        std::size_t i = 0;
        if (i < content.size() && (content[i] == '+' || content[i] == '-'))
            ++i;
        if (i == content.size() || content.find_first_not_of("0123456789", i) != std::string::npos)
            return false;
        // strtoll sets errno on overflow but does not clear it on success, so an old error would
        // make a good number fail.
        errno = 0;
        const long long number = std::strtoll(content.c_str(), nullptr, 10);
        if (errno != 0 || number < INT32_MIN || number > INT32_MAX)
            return false;
        value = std::int32_t(number);
        return true;
    }
    bool realCell(double& value)
    {
        std::string content;
        // strtod skips leading blanks, so they are refused here; the comparison with the end below
        // refuses trailing text. "59.97" passes, "59.97 " does not.
        if (!cell("<td>", "</td>", true, &content) || content.empty() || isBlank(content[0]))
            return false;
        char* end = nullptr;
        value = std::strtod(content.c_str(), &end);
        return end == content.c_str() + content.size();
    }
    bool restNotBlank()
    {
        // Asks for something after the last cell, normally "</tr>", so a row cut off right behind
        // it is refused.
        skip();
        return at < text.size();
    }

private:
    const std::string& text;
    std::size_t at = 0;
};

} // namespace

std::optional<PrimerRow> parsePrimerRow(const std::string& row)
{
    RowScanner scanner(row);
    PrimerRow parsed;
    scanner.skip();
    // The calls stand in the column order of the page, and || stops at the first that fails, so
    // neither their order nor their number may change alone. The label and the third cell are read
    // and dropped. Cells of 20, 11 and 30 after these give length 20, start 11 and stop 30. A
    // half-filled row is never returned.
    if (!scanner.literal("<tr>") || !scanner.cell("<th>", "</th>", false, nullptr) || !scanner.cell("<td>", "</td>", true, &parsed.sequence)
        || !scanner.cell("<td>", "</td>", false, nullptr) || !scanner.integerCell(parsed.length) || !scanner.integerCell(parsed.start)
        || !scanner.integerCell(parsed.stop) || !scanner.realCell(parsed.meltingTemperature) || !scanner.realCell(parsed.gcPercent)
        || !scanner.realCell(parsed.selfComplementarity) || !scanner.realCell(parsed.selfComplementarity3) || !scanner.restNotBlank())
        return std::nullopt;
    return parsed;
}

std::shared_ptr<PrimerBlastResult> readPrimerBlastPage(const std::string& jobKey, const std::string& page, const std::string& basePath)
{
    try {
        std::vector<PrimerPairRow> pairs;
        // A pair needs both rows; if either cannot be read, that pair is left out and the others
        // are kept.
        for (const auto& [forward, reverse] : findPrimerRowPairs(page)) {
            const auto forwardRow = parsePrimerRow(forward);
            if (!forwardRow)
                continue;
            const auto reverseRow = parsePrimerRow(reverse);
            if (reverseRow)
                pairs.push_back({ *forwardRow, *reverseRow });
        }
        if (!pairs.empty())
            return std::make_shared<PrimerBlastResult>(jobKey, pairs, basePath);
    } catch (const std::exception&) {
    }
    return std::make_shared<PrimerBlastResult>();
}

namespace {

std::string general(double value)
{
    std::ostringstream text;
    // The stream's default format gives six significant digits and drops trailing zeros: 59.97123
    // becomes "59.9712" and 50.00 becomes "50".
    text << value;
    return text.str();
}

std::string primerXml(const char* element, const PrimerRow& row)
{
    // PrimerBlastXmlHandler reads these names back, including the spelling "self_complimentary",
    // and takes the interval apart by its brackets and comma. A change here needs the same change
    // there.
    return "       <" + std::string(element) + " length='" + std::to_string(row.length) + "' interval='[" + std::to_string(std::uint32_t(row.start))
        + ", " + std::to_string(std::uint32_t(row.stop)) + "]' temperature='" + general(row.meltingTemperature) + "' gc_percent='"
        + general(row.gcPercent) + "' self_complimentary='" + general(row.selfComplementarity) + "' self_complimentary3='"
        + general(row.selfComplementarity3) + "'>" + row.sequence + "</" + element + ">\n";
}

std::string primerReport(const char* label, const PrimerRow& row)
{
    // The self-complementarity values appear only in the XML, not in this report.
    return std::string("  ") + label + " primer       : [" + std::to_string(std::uint32_t(row.start)) + ", " + std::to_string(std::uint32_t(row.stop))
        + "]\n    Sequence (5' to 3'): " + row.sequence + "\n    Length             : " + std::to_string(row.length)
        + "\n    Temperature        : " + general(row.meltingTemperature) + "\n    GC%                : " + general(row.gcPercent) + "\n";
}

} // namespace

std::string primerBlastResultXml(const PrimerBlastResult& result)
{
    std::string xml = "<primer_blast_result>\n   <job_key>" + result.jobKey() + "</job_key>\n";
    // Pairs are numbered from 1 in page order, as in the text report, so a number means the same
    // pair in both files. Without pairs only the job key stands inside the root element.
    unsigned number = 0;
    for (const auto& pair : result.pairs()) {
        xml += "   <primer_pair number='" + std::to_string(++number) + "'>\n";
        xml += primerXml("forward_primer", pair.forward);
        xml += primerXml("reverse_primer", pair.reverse);
        xml += "   </primer_pair>\n";
    }
    return xml + "</primer_blast_result>\n";
}

std::string primerBlastResultReport(const PrimerBlastResult& result)
{
    std::string report = "<pre>Primer-BLAST result\n\nJob-Key: " + result.jobKey() + "\n\n";
    unsigned number = 0;
    for (const auto& pair : result.pairs()) {
        report += "Primer pair " + std::to_string(++number) + "\n";
        report += primerReport("Forward", pair.forward);
        report += primerReport("Reverse", pair.reverse);
        report += "\n";
    }
    return report + "</pre>";
}

std::wstring PrimerBlastResult::resultUrl() const
{
    const ResultAddressFile rid(replaceExtensionCopy(path(), ".rid"));
    // Existence is tested first: without an address file the base class decides. An expired or
    // unreadable address leads to a page built into the program instead of a dead link.
    if (!rid.exists())
        return ServiceResult::resultUrl();
    if (rid.isExpired() || rid.isInvalid())
        return L"qrc:///Resources/NCBI_PrimerBLAST_result_expired.html";
    return rid.address();
}

// primerPairsOfResult parses this text to get the pairs back.
std::string PrimerBlastResult::xmlText() const { return resultFileOr(replaceExtensionCopy(path(), ".xml"), "XML Result File Not Found"); }
std::string PrimerBlastResult::plainText() const { return resultFileOr(replaceExtensionCopy(path(), ".txt"), "Text Result File Not Found"); }
