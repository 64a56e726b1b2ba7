// BLAST hits and web BLAST results.
#include "DeroraraduvGUI/Searches/BlastHit.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <sstream>

// Holds the checks, comparison and HTML text of BLAST hits, and finds the files of a finished web
// BLAST job. A hit takes its score and range from its HitStats, which puts the ends of a range in
// ascending order, so 90 to 30 is kept as 30 to 90. BlastResult derives its file names from the
// result path by changing the extension, and reads them through resultFileOr, which turns a
// missing or unreadable file into a message.
void HitStats::setQueryRange(int from, int to)
{
    range = HXUtilities::Intervals::Interval::makeInclusive(std::min(from, to), std::max(from, to));
}

bool operator==(const HitStats& a, const HitStats& b)
{
    return a.bitScoreValue == b.bitScoreValue && a.eValueValue == b.eValueValue && a.alignmentLengthValue == b.alignmentLengthValue
        && a.range.beginIndex() == b.range.beginIndex() && a.range.endIndex() == b.range.endIndex() && a.hspNumberValue == b.hspNumberValue;
}

bool BlastHit::isValid() const
{
    // The number, score, range and HSP number are unset by default, so a hit that was never filled
    // in is not valid.
    return hitNumber > 0 && stats.bitScore() > 0 && !stats.queryRange().empty() && stats.hspNumber() > 0;
}

std::string BlastHit::htmlDescription() const
{
    std::string definition = hitDefinition;
    if (definition.size() > 200)
        definition = definition.substr(0, 200) + "...";
    std::ostringstream html;
    html << "<table><tr><td>" << label() << ":</td><td>" << definition << "</td></tr>"
         << "<tr><td>Accession:</td><td>" << hitAccession << "</td></tr>"
         << "<tr><td>Bit Score:</td><td>" << stats.bitScore() << "&nbsp;&nbsp;E:&nbsp;" << stats.eValue() << "</td></tr>"
         << "<tr><td>Query Range:</td><td>[" << start() << "," << end() << "]</td></tr></table>";
    return html.str();
}

bool operator==(const BlastHit& a, const BlastHit& b)
{
    return a.hitNumber == b.hitNumber && a.hitAccession == b.hitAccession && a.hitDefinition == b.hitDefinition && a.stats == b.stats;
}

std::string resultFileOr(const std::string& path, const std::string& notFound)
{
    boost::system::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // found.
    if (!boost::filesystem::exists(path, error) || error)
        return notFound;
    try {
        return readResultFileText(path);
    } catch (const std::exception&) {
        // The file can vanish or prove unreadable after the check above, so a failed read gives
        // the same text.
        return notFound;
    }
}

std::wstring BlastResult::resultUrl() const
{
    const ResultAddressFile rid(replaceExtensionCopy(path(), ".rid"));
    if (!rid.exists())
        return ServiceResult::resultUrl();
    if (rid.isExpired() || rid.isInvalid())
        return L"qrc:///Resources/NCBI_BLAST_result_expired.html";
    return rid.address();
}

std::string BlastResult::xmlText() const { return resultFileOr(replaceExtensionCopy(path(), ".xml"), "XML Result File Not Found"); }
std::string BlastResult::plainText() const { return resultFileOr(replaceExtensionCopy(path(), ".txt"), "Text Result File Not Found"); }
