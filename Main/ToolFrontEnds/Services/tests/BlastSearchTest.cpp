// The web BLAST query's URL: bases as letters, at most 7800 of them, and a title that keeps only
// letters and digits.
#include "Main/ToolFrontEnds/Services/BlastSearch.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ContigTest;

// A colon in the letters goes out as a hyphen, while ambiguity codes such as N and R pass
// unchanged.
TEST(BlastSearchUrl, BasesAndTitleInTheQuery)
{
    HXCounted<CPersistentAlignment> item = ItemOf("ACG:TNR");
    item->Rename("My read (2)", false);
    const BlastSearch search(*item);
    EXPECT_EQ(search.QueryLetters(), "ACG-TNR");
    // Replacement is one for one, so the blank and the bracket after "read" give two hyphens and
    // the closing bracket gives the last.
    EXPECT_EQ(search.JobTitle(), "My-read--2-");
    EXPECT_EQ(search.QueryUrl(),
              "https://blast.ncbi.nlm.nih.gov/Blast.cgi?QUERY=ACG-TNR&DATABASE=nr&HITLIST_SIZE=10&FILTER=L&EXPECT=10&FORMAT_TYPE=HTML"
              "&PROGRAM=blastn&CLIENT=web&SERVICE=plain&NCBI_GI=on&JOB_TITLE=My-read--2-&PAGE=Nucleotides&CMD=Put");
}

TEST(BlastSearchUrl, AtMost7800BasesFromTheRangesStart)
{
    HXCounted<CPersistentAlignment> item = ItemOf(std::string(5, 'C') + std::string(8000, 'A'));
    EXPECT_EQ(BlastSearch(*item).QueryLetters().size(), 7800u);
    // The stretch 3 to 8005 holds 8002 bases and is cut to 7800 from its own start. Positions
    // count from 0, so bases 3 and 4 are the last two Cs and base 5 is the first A.
    const BlastSearch stretch(*item, 3, 8005);
    EXPECT_EQ(stretch.QueryLetters().size(), 7800u);
    EXPECT_EQ(stretch.QueryLetters().substr(0, 3), "CCA");
    // The end is exclusive: 2 to 4 gives two bases.
    EXPECT_EQ(BlastSearch(*item, 2, 4).QueryLetters(), "CC");
    EXPECT_EQ(BlastSearch(*item, 9000, 9500).QueryLetters(), "") << "a range past the end sends nothing";
}

} // namespace
