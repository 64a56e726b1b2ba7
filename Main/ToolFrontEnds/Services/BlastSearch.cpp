/*
 * Turns a stretch of an alignment's bases into the address of a blastn search. The constructors
 * fix the title and query text, and QueryUrl joins them to the service address, which is one
 * shared string: assigning through ServiceAddress() changes every address built later.
 */
#include "Main/ToolFrontEnds/Services/BlastSearch.h"

#include <algorithm>
#include <cctype>

namespace {

// Every character that is not a letter or digit becomes a hyphen, so "Contig 1&2" gives
// "Contig-1-2" and no '&' can split the URL's parameters.
std::string TitleOf(const std::string& name)
{
    std::string title = name;
    for (char& c : title)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return title;
}

} // namespace

std::string& BlastSearch::ServiceAddress()
{
    static std::string address = "https://blast.ncbi.nlm.nih.gov/";
    return address;
}

BlastSearch::BlastSearch(const CPersistentAlignment& item) : fTitle(TitleOf(item.GetName()))
{
    SetQueryBases(item, 0, item.GetData()->GetStoredLength(false));
}

BlastSearch::BlastSearch(const CPersistentAlignment& item, std::int32_t first, std::int32_t end) : fTitle(TitleOf(item.GetName()))
{
    SetQueryBases(item, first, end);
}

void BlastSearch::SetQueryBases(const CPersistentAlignment& item, std::int32_t first, std::int32_t end)
{
    // The IUPAC letter of each code's four base bits; a gap (no base bits) is "-".
    static const char kLetters[] = "-ACMGRSVTWYHKDBN";
    const std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    // first is clamped before end because it is end's lower bound. With 100 bases, -5 to 250
    // becomes 0 to 100, and 120 to 130 becomes an empty query.
    first = std::clamp<std::int32_t>(first, 0, std::int32_t(bases.size()));
    end = std::clamp<std::int32_t>(end, first, std::int32_t(bases.size()));
    end = std::min(end, first + kMaximumQueryBases);
    fQuery.clear();
    // The mask keeps the index within 0 to 15: 0x15 gives 5, A (1) plus G (4), hence 'R'.
    for (std::int32_t i = first; i < end; ++i)
        fQuery.push_back(kLetters[bases[std::size_t(i)] & 0x0F]);
}

std::string BlastSearch::QueryUrl() const
{
    return ServiceAddress() + "Blast.cgi?QUERY=" + fQuery +
           "&DATABASE=nr&HITLIST_SIZE=10&FILTER=L&EXPECT=10&FORMAT_TYPE=HTML&PROGRAM=blastn&CLIENT=web&SERVICE=plain&NCBI_GI=on"
           "&JOB_TITLE=" + fTitle + "&PAGE=Nucleotides&CMD=Put";
}
