// The web BLAST job's steps, request bodies and reply grammars.
#include "DeroraraduvGUI/Searches/BlastService.h"

#include "DeroraraduvGUI/Searches/WebJobTiming.h"
#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <QSettings>

#include <cctype>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

using namespace Blast::Params;

// Submits a web BLAST search, waits for it and stores its results. submit posts the form built by
// putBody and takes the request ID and waiting estimate from the reply. pollUntilDone then sits
// out the estimate, asks for the status until it is ready and has writeResultFiles fetch the text
// and XML. submit has to run first, as it sets requestId and estimate, and also stopMark, which
// makes pollUntilDone return at once. Progress goes out through the report callback, and failures
// end up as reported states.
std::string seventeenDigits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 17, value);
    return text;
}

namespace {

std::string pair(const char* key, const std::string& value) { return std::string(key) + "=" + formEncoded(value); }

// Lists the blanks itself, so the result does not depend on the locale and a negative char is no
// problem, as it would be for std::isspace.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads a reply from left to right. Each successful step moves position past what it matched, so
// calls joined by && describe a small grammar. The text is held by reference and has to outlive
// the scanner.
class ReplyScanner {
public:
    explicit ReplyScanner(const std::string& text) : text(text) {}

    bool skipPast(const char* marker)
    {
        const std::size_t found = text.find(marker, position);
        if (found == std::string::npos)
            return false;
        position = found + std::strlen(marker);
        return true;
    }
    bool literal(const char* word)
    {
        skip();
        // On a mismatch only the blanks are consumed, so a caller can try another word at the same
        // place, as parseStatus does with WAITING and READY.
        if (text.compare(position, std::strlen(word), word) != 0)
            return false;
        position += std::strlen(word);
        return true;
    }
    // Every non-blank character up to the next occurrence of marker; false when there is none or
    // nothing stands before it.
    bool charactersUpTo(const char* marker, std::string& taken)
    {
        skip();
        const std::size_t found = text.find(marker, position);
        if (found == std::string::npos)
            return false;
        taken.clear();
        for (std::size_t i = position; i < found; ++i) {
            if (!isSkipped(text[i]))
                taken += text[i];
        }
        // Stops in front of the marker and not behind it, so the caller still has to match the
        // marker itself.
        position = found;
        return !taken.empty();
    }
    bool unsignedNumber(std::uint32_t& value)
    {
        skip();
        const std::size_t start = position;
        std::uint64_t number = 0;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
            // The limit is checked after each digit, so the 64-bit sum cannot overflow: 4294967295
            // is accepted, and 4294967296 fails on its last digit.
            number = number * 10 + std::uint64_t(text[position] - '0');
            if (number > UINT32_MAX)
                return false;
            ++position;
        }
        value = std::uint32_t(number);
        // Without a single digit the position has not moved, and the call fails.
        return position != start;
    }

private:
    void skip()
    {
        while (position < text.size() && isSkipped(text[position]))
            ++position;
    }
    const std::string& text;
    std::size_t position = 0;
};

} // namespace

std::string BlastService::blastCgiAddress() { return NcbiServiceAddresses::current().blastRoot + "Blast.cgi"; }

// The result is either empty or starts with its own "&", so putBody can append it as it is.
std::string BlastService::clientEmailParameter()
{
    QSettings settings;
    if (!settings.contains("ClientEmail"))
        return {};
    const QString email = settings.value("ClientEmail").toString();
    return email.isEmpty() ? std::string() : "&EMAIL=" + formEncoded(email.toUtf8().toStdString());
}

std::string BlastService::putBody(const BlastServiceParameters& parameters, DataSource& source, const std::string& email)
{
    const BlastSearchItems& items = parameters.searchItems;
    std::string body = pair("CMD", textOf(cmdTexts, items.cmd.value));
    body += "&" + pair("PROGRAM", textOf(programTexts, items.program.value));
    body += "&" + pair("ALIGNMENTS", std::to_string(items.alignments.value));
    body += "&" + pair("WORD_SIZE", std::to_string(items.wordSize.value));
    body += "&" + pair("DATABASE", textOf(databaseTexts, items.database.value));
    body += "&" + pair("DESCRIPTIONS", std::to_string(items.descriptions.value));
    body += "&" + pair("EXPECT", seventeenDigits(items.expect.value));
    body += "&" + pair("FILTER", items.filterLowComplexity.value);
    body += "&" + pair("HITLIST_SIZE", std::to_string(items.hitListSize.value));
    body += "&" + pair("SERVICE", textOf(serviceTexts, items.service.value));
    body += "&" + pair("FILTER", items.filterHumanRepeats.value);
    body += "&" + pair("FILTER", items.mask.value);
    body += "&" + pair("CLIENT", textOf(clientTexts, items.client.value));
    if (parameters.filterHumanRepeats())
        body += "&REPEATS=repeat_9606";
    body += email;
    // The sequences are written as FASTA into memory and sent as one encoded field, so the whole
    // query is held in the body.
    std::ostringstream fasta;
    source.writeFasta(fasta);
    body += "&" + pair("QUERY", fasta.str());
    return body;
}

// The format goes into the body unencoded, so it has to be a plain word such as "Text", "XML" or
// "HTML".
std::string BlastService::getRequestBody(const char* format) const
{
    return "CMD=Get&RID=" + formEncoded(requestId) + "&FORMAT_TYPE=" + format;
}

// Expects "QBlastInfoBegin", then "RID = ..." and "RTOE = ...", with any blanks between the parts.
// "RID = ABC RTOE = 10" gives "ABC" and sets rtoe to 10. rtoe is written only when the whole
// pattern matches; otherwise the call throws.
std::string BlastService::parsePutReply(const std::string& reply, std::uint32_t& rtoe)
{
    ReplyScanner scanner(reply);
    std::string rid;
    std::uint32_t value = 0;
    if (scanner.skipPast("QBlastInfoBegin") && scanner.literal("RID") && scanner.literal("=") && scanner.charactersUpTo("RTOE", rid)
        && scanner.literal("RTOE") && scanner.literal("=") && scanner.unsignedNumber(value)) {
        rtoe = value;
        return rid;
    }
    throw std::runtime_error("RID not returned: " + reply + "\n");
}

bool BlastService::parseStatus(const std::string& reply)
{
    // An empty reply means not ready yet, which lets pollUntilDone start its loop with an empty
    // string and leaves the counting of empty replies to it.
    if (reply.empty())
        return false;
    ReplyScanner scanner(reply);
    if (scanner.skipPast("QBlastInfoBegin") && scanner.literal("Status") && scanner.literal("=")) {
        if (scanner.literal("WAITING"))
            return false;
        if (scanner.literal("READY"))
            return true;
    }
    // The message has to keep starting with "Status": pollUntilDone recognises this failure by
    // that word.
    throw std::runtime_error("Status invalid/not found: " + reply + "\n");
}

std::vector<std::string> BlastService::resultFileNames() const
{
    const std::string id = jobIdText();
    return { id + ".txt", id + ".xml", id + ".rid" };
}

std::shared_ptr<BlastResult> BlastService::makeResult(const std::string& resultPath) const
{
    // A job that has not ended gets a result with an empty request ID.
    return std::make_shared<BlastResult>(isJobEnded(*this) ? requestId : std::string(), resultPath);
}

std::string BlastService::postRequest(const std::string& body)
{
    const WebJobTiming& timing = WebJobTiming::current();
    NcbiHttpsRequester requester(timing.hostNotFoundGrace, timing.requestTimeout);
    std::string reply = requester.post(blastCgiAddress(), body, waitedSeconds);
    // Any state other than 1 becomes an exception, which submit and pollUntilDone report as
    // NetworkError. An empty reply in state 1 is returned, and the callers decide how often to
    // retry.
    if (requester.state() != 1)
        throw BasicDeroraraduvServiceException();
    return reply;
}

void BlastService::pause()
{
    const auto interval = WebJobTiming::current().pause;
    std::this_thread::sleep_for(interval);
    waitedSeconds += 4; // nominal seconds: the host-not-found grace counts pauses, whatever their length
}

// Returns true when the job was cancelled, after the backup has been restored and the state
// reported; the caller then has to return without reporting anything more. The state is read after
// the restore, so the report carries the value that holds from then on.
bool BlastService::checkCancelled(const JobStateCallback& report)
{
    if (!cancelRequest)
        return false;
    restoreBackup();
    report(state.load());
    return true;
}

void BlastService::submit(const SharedDataSource& source, const ServiceParameters* parameters, const std::string&,
    const JobStateCallback& report)
{
    waitedSeconds = 0;
    if (!source->hasSequences()) {
        report(Failed);
        discardBackup();
        return;
    }
    const auto* blast = dynamic_cast<const BlastServiceParameters*>(parameters);
    if (!blast)
        return;
    if (checkCancelled(report)) {
        stopMark = true;
        return;
    }
    report(Sending);
    try {
        const std::string body = putBody(*blast, *source, clientEmailParameter());
        // Asked again after the body was built, so a source that has lost its sequences by then is
        // not sent. The state reported depends on whether an earlier run had finished.
        if (!source->hasSequences()) {
            report(earlierFinished ? Done : Failed);
            discardBackup();
            stopMark = true;
            return;
        }
        std::string reply = postRequest(body);
        int emptyReplies = 0;
        while (reply.empty()) {
            // With a maximum of 3, three empty replies are each followed by a pause and a new
            // post, and the fourth gives up.
            if (++emptyReplies > WebJobTiming::current().maximumEmptyReplies)
                throw BasicDeroraraduvServiceException();
            pause();
            if (checkCancelled(report)) {
                stopMark = true;
                return;
            }
            reply = postRequest(body);
        }
        // requestId is assigned only if the reply parses; a malformed one throws and ends in the
        // general handler below as Failed.
        requestId = parsePutReply(reply, estimate);
    } catch (const BasicDeroraraduvServiceException&) {
        // Set before reporting, so a following pollUntilDone does nothing. The network error is
        // reported first, then the backup is restored and the state that holds after it is
        // reported.
        stopMark = true;
        report(NetworkError);
        restoreBackup();
        report(state.load());
    } catch (...) {
        stopMark = true;
        report(Failed);
        discardBackup();
    }
}

void BlastService::writeResultFiles(const std::string& resultPath)
{
    // Both results are fetched before anything is written, so that a failed fetch leaves no file that
    // looks like a result.
    const std::string text = postRequest(getRequestBody("Text"));
    const std::string xml = postRequest(getRequestBody("XML"));
    if (text.empty() || xml.empty())
        throw std::runtime_error("a result fetch failed");
    std::ofstream(replaceExtensionCopy(resultPath, ".txt"), std::ios::binary | std::ios::trunc) << text;
    std::ofstream(replaceExtensionCopy(resultPath, ".xml"), std::ios::binary | std::ios::trunc) << xml;
    // Written last, once both results are stored. BlastResult::resultUrl looks for this file to
    // find the address of the result.
    ResultAddressFile::write(replaceExtensionCopy(resultPath, ".rid"), "runid", requestId);
}

void BlastService::pollUntilDone(const SharedDataSource& source, const std::string& resultPath, const JobStateCallback& report)
{
    if (stopMark)
        return;
    if (!source->hasSequences()) {
        report(earlierFinished ? Done : Failed);
        discardBackup();
        return;
    }
    try {
        report(Pending);
        if (checkCancelled(report))
            return;
        // Each pause counts as 4 seconds of the estimate: an RTOE of 10 gives three pauses.
        for (std::int64_t waited = 0; estimate > 0 && waited < std::int64_t(estimate); waited += 4) {
            // The wait is cut into short pauses so that a cancel request is noticed between them.
            // The counter has 64 bits, so it can pass the largest 32-bit estimate without
            // wrapping. An estimate of 0 skips the loop.
            pause();
            if (checkCancelled(report))
                return;
        }
        std::string reply;
        int emptyReplies = 0;
        // The reply starts out empty, so the first pass pauses before it asks for the status.
        while (!parseStatus(reply)) {
            pause();
            if (checkCancelled(report))
                return;
            reply = postRequest(getRequestBody("HTML"));
            // Empty replies are counted over the whole polling; a WAITING reply in between does
            // not reset the count.
            if (reply.empty() && ++emptyReplies > WebJobTiming::current().maximumEmptyReplies)
                throw BasicDeroraraduvServiceException();
        }
        writeResultFiles(resultPath);
        report(Done);
        discardBackup();
    } catch (const BasicDeroraraduvServiceException&) {
        // This handler stands before the general ones, so a lost connection is reported as
        // NetworkError and not as Failed.
        stopMark = true;
        report(NetworkError);
        try {
            restoreBackup();
        } catch (...) {
        }
        report(state.load());
        discardBackup();
    } catch (const std::runtime_error& error) {
        // An invalid status leaves an empty ".err" file beside the results. Other runtime errors,
        // such as an empty result fetch, are reported as Failed without one.
        if (std::string(error.what()).rfind("Status", 0) == 0)
            std::ofstream(replaceExtensionCopy(resultPath, ".err"), std::ios::trunc);
        report(Failed);
        discardBackup();
    } catch (...) {
        report(Failed);
        discardBackup();
    }
}
