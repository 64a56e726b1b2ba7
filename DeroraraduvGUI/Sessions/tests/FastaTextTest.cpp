// The FASTA event reader: which callbacks each text gives, in order.
#include "DeroraraduvGUI/Sessions/FastaText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each callback appends one event: N:name D:description B:bases O:count E.
std::vector<std::string> events(const std::string& text)
{
    // All five callbacks append to this one list, so comparing it checks the order across
    // callbacks as well as what each one received.
    std::vector<std::string> seen;
    parseFasta(text.data(), text.data() + text.size(), [&](const std::string& n) { seen.push_back("N:" + n); },
        [&](const std::string& d) { seen.push_back("D:" + d); },
        [&](FastaByteRange r) { seen.push_back("B:" + std::string(r.first, r.second)); },
        [&](int count) { seen.push_back("O:" + std::to_string(count)); }, [&] { seen.push_back("E"); });
    return seen;
}

using Events = std::vector<std::string>;

TEST(FastaText, EventsOfEachText)
{
    struct Case {
        const char* name;
        std::string text;
        Events expected;
    };
    // Each run of valid bases gives its own B event. Digits and blanks split a run silently, while
    // gap signs and other letters are counted: the E and F in "ACEFGT" give O:2 between "AC" and
    // "GT". A header that ends with its line gets an E even without bases, but a last header cut
    // off before its line end gets none. Text that does not start with a header sign gives no
    // events at all.
    const Case cases[] = {
        { "header with description", ">seq1 first sequence\nACGT", { "N:seq1", "D:first sequence", "B:ACGT", "E" } },
        { "two body lines", ">seq1\nACGT\nacgu\n", { "N:seq1", "B:ACGT", "B:acgu", "E" } },
        { "position numbers vanish", ">s\n1 ACGTN 11 RYKM\n", { "N:s", "B:ACGTN", "B:RYKM", "E" } },
        { "gap signs", ">s\nAC-*GT\n", { "N:s", "B:AC", "O:2", "B:GT", "E" } },
        { "other letters", ">s\nACEFGT\n", { "N:s", "B:AC", "O:2", "B:GT", "E" } },
        { "two records", ">a\nAC\n>b\nGT", { "N:a", "B:AC", "E", "N:b", "B:GT", "E" } },
        { "header without body", ">a\n>b\nG\n", { "N:a", "E", "N:b", "B:G", "E" } },
        { "blank before name", ">  name\nA\n", { "N:name", "B:A", "E" } },
        { "empty text", "", {} },
        { "blank line before the first record", "\n>a\nA\n", {} },
        { "last header without line end", ">a\nA\n>b", { "N:a", "B:A", "E", "N:b" } },
        { "carriage returns alone", ">a d\rAC\rGT\r", { "N:a", "D:d", "B:AC", "B:GT", "E" } },
        { "crlf", ">a\r\nAC\r\n", { "N:a", "B:AC", "E" } },
        { "high byte ends the body", ">a\nAC\xe9GT\n", { "N:a", "B:AC", "E" } },
        { "description keeps trailing blanks", ">a x y  \nA", { "N:a", "D:x y  ", "B:A", "E" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(events(c.text), c.expected) << c.name;
}

TEST(FastaText, BasesPointIntoTheCallersBytes)
{
    // The header sign, the name and the line feed take offsets 0 to 2, so the bases start at
    // offset 3. A range points into this buffer and is usable only while the text lives and stays
    // unchanged.
    const std::string text = ">a\nACGT\n";
    const char* seen = nullptr;
    parseFasta(text.data(), text.data() + text.size(), [](auto&&) {}, [](auto&&) {},
        [&](FastaByteRange r) { seen = r.first; }, [](int) {}, [] {});
    EXPECT_EQ(seen, text.data() + 3);
}

} // namespace
