// The vector screen and the vector sites file. The polylinkers are the three cloning vectors of
// EMBOSS's test data (bluescript.seq, litmus.seq, pTYB1.seq: vector sequence in capitals around an
// insert in small letters), planted at known offsets in simulated reads in both orientations with
// sequencing errors; the bit-parallel filter is checked against the plain scan it stands in for;
// damaged sites files are refused with a message and change nothing.
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"
#include "Main/Trimming/VectorMatchFilter.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/VectorEndScan.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

struct EmbossVector {
    std::string name;
    std::string before; // vector sequence before the insert
    std::string after;  // vector sequence after it
};

// The capitals before and after the small letters of an EMBOSS test vector file.
EmbossVector ReadEmbossVector(const std::string& file)
{
    // A file that cannot be opened yields no lines, so the sequence stays empty and both flanks
    // come back empty; the length check in SetUp then stops the test.
    std::ifstream in("/usr/share/EMBOSS/test/data/" + file);
    std::string line;
    std::string sequence;
    EmbossVector vector{file, {}, {}};
    // Header lines, which start with '>', and blank lines are passed over, and digits, spaces and
    // punctuation are dropped, so offsets count letters alone.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            for (char c : line)
                if (std::isalpha(static_cast<unsigned char>(c)))
                    sequence += c;
    // The insert runs from the first small a, c, g or t to the last, whatever stands between.
    // "GGATCCacgtTTAA" gives "GGATCC" before and "TTAA" after. Without a small letter the name is
    // returned with two empty flanks.
    const std::size_t insert = sequence.find_first_of("acgt");
    const std::size_t back = sequence.find_last_of("acgt");
    if (insert == std::string::npos)
        return vector;
    vector.before = sequence.substr(0, insert);
    vector.after = sequence.substr(back + 1);
    return vector;
}

// Joins both flanks around a single 0, the site mark, so the result is one longer than the two
// flanks together. The insert is left out: a polylinker holds vector bases and marks.
std::vector<std::uint8_t> Polylinker(const EmbossVector& vector)
{
    std::vector<std::uint8_t> codes = Encode(vector.before);
    codes.push_back(0);
    const std::vector<std::uint8_t> after = Encode(vector.after);
    codes.insert(codes.end(), after.begin(), after.end());
    return codes;
}

// Each code has one bit set, so no ambiguity code comes out of here. The standard fixes the
// numbers std::mt19937 gives for a seed, and taking the remainder by 4 keeps the sequences the
// same with any standard library.
std::vector<std::uint8_t> RandomBases(std::mt19937& random, std::size_t count)
{
    static const std::uint8_t kBases[] = {1, 2, 4, 8};
    std::vector<std::uint8_t> codes(count);
    for (std::uint8_t& code : codes)
        code = kBases[random() % 4];
    return codes;
}

// About one base in `every` replaced by another.
void AddErrors(std::mt19937& random, std::vector<std::uint8_t>& codes, unsigned every)
{
    static const std::uint8_t kBases[] = {1, 2, 4, 8};
    // The new base is found by stepping one to three places round the four codes, so it always
    // differs from the old one. Code 4 has index 2; a step of 2 gives (2 + 2) % 4 = 0, which is
    // code 1. Bases are replaced, never added or removed, so planted lengths and offsets still
    // hold afterwards. `every` must not be 0.
    for (std::uint8_t& code : codes)
        if (random() % every == 0)
            code = kBases[(std::find(kBases, kBases + 4, code) - kBases + 1 + random() % 3) % 4];
}

// Wraps the codes in a named alignment item. The trimmed span is set to the whole read, starting
// at 0, so no base lies outside it when the screen runs.
HXCounted<CPersistentAlignment> ItemOf(const std::vector<std::uint8_t>& codes, const std::string& name)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    item->Rename(name, false);
    return item;
}

class VectorManager : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"bluescript.seq", "litmus.seq", "pTYB1.seq"}) {
            vectors.push_back(ReadEmbossVector(file));
            // A fatal assertion in SetUp keeps the test body from running, so a missing data file
            // is reported here and not as a string of odd failures later. More than 20 bases are
            // needed because one test takes the last 21 of the first vector.
            ASSERT_GT(vectors.back().before.size(), 20u) << "emboss-test must be installed: " << file;
        }
        // Slots count from 0 in the order of the file list, so litmus.seq is in slot 1. Vector
        // numbers in findings and in GetVectorName count from 1, which makes the same vector
        // number 2.
        for (std::size_t slot = 0; slot < vectors.size(); ++slot) {
            const std::vector<std::uint8_t> codes = Polylinker(vectors[slot]);
            manager.SetVector(std::int32_t(slot), vectors[slot].name, codes.data(), std::int32_t(codes.size()));
        }
    }

    std::vector<EmbossVector> vectors;
    CVectorMgr manager;
};

} // namespace

TEST_F(VectorManager, PlantedVectorsAreFoundAtTheirOffsetsInBothOrientations)
{
    std::mt19937 random(35);
    CAlignmentList list;
    struct Planted {
        std::int32_t vector; // 1-based
        std::int32_t fivePrime;
        std::int32_t threePrime;
    };
    // Holds a counted reference to each item until the test ends, while the list is handed bare
    // pointers.
    std::vector<HXCounted<CPersistentAlignment>> items;
    std::map<std::string, Planted> planted;
    for (int n = 0; n < 60; ++n) {
        // The remainders by 3 and by 4 together repeat every 12 reads. Over 60 reads each of the
        // three vectors therefore meets each mix of one or two planted ends and forward or
        // reversed direction five times.
        const std::int32_t slot = n % 3;
        const EmbossVector& vector = vectors[std::size_t(slot)];
        const std::vector<std::uint8_t> before = Encode(vector.before);
        const std::vector<std::uint8_t> after = Encode(vector.after);
        // The read starts inside the vector before the insert and, for half of them, runs through
        // the insert into the vector after it.
        const std::size_t fivePrime = 25 + random() % (before.size() - 25 + 1);
        // Odd reads get no vector at this end. Even ones get from 20 bases up to the whole
        // sequence after the insert; the + 1 lets the full length be drawn.
        const std::size_t threePrime = n % 2 ? 0 : 20 + random() % (after.size() - 20 + 1);
        // The bases kept are those next to the insert: the last ones of the sequence before it and
        // the first ones of the sequence after it. With 100 bases before and a length of 30, the
        // read starts with bases 71 to 100.
        std::vector<std::uint8_t> vector5(before.end() - std::ptrdiff_t(fivePrime), before.end());
        std::vector<std::uint8_t> vector3(after.begin(), after.begin() + std::ptrdiff_t(threePrime));
        AddErrors(random, vector5, 40);
        AddErrors(random, vector3, 40);
        std::vector<std::uint8_t> read = vector5;
        const std::vector<std::uint8_t> insert = RandomBases(random, 300 + random() % 300);
        read.insert(read.end(), insert.begin(), insert.end());
        read.insert(read.end(), vector3.begin(), vector3.end());
        const bool reversed = n % 4 >= 2;
        const std::string name = "read" + std::to_string(100 + n);
        Planted expected{slot + 1, std::int32_t(fivePrime), std::int32_t(threePrime)};
        // Reversing the read brings its far end to the front, so the expected lengths change
        // places too: 60 and 0 become 0 and 60. The vector number is the same for both ends and
        // stays.
        if (reversed) {
            read = ReverseComplement(read);
            std::swap(expected.fivePrime, expected.threePrime);
        }
        items.push_back(ItemOf(read, name));
        list.Append(items.back().Get());
        planted[name] = expected;
    }
    const CVectorMgr::ScreenReport report = manager.ScreenForVectors(list);
    EXPECT_FALSE(report.cancelled);
    // At least 25 vector bases are planted in each read, at one end or the other, so each must
    // have a finding. This is fatal because the checks below mean little if reads are missing.
    ASSERT_EQ(report.findings.size(), planted.size());
    int exact = 0;
    for (const CVectorMgr::Finding& finding : report.findings) {
        const std::string name = finding.item->GetData()->GetNameString();
        // A name that was never planted makes at() throw, which fails the test.
        const Planted& expected = planted.at(name);
        SCOPED_TRACE(name);
        // An error at the flank's edge may move the end of the match by a base or two.
        EXPECT_NEAR(finding.fivePrimeTrim, expected.fivePrime, 3);
        // Where no vector was planted, the random insert can still match a few vector bases by
        // chance, so up to 11 are let through there instead of 3.
        EXPECT_NEAR(finding.threePrimeTrim, expected.threePrime, expected.threePrime == 0 ? 11 : 3);
        // The vector number is checked just for ends that had vector planted. At a bare end a
        // chance match may name any of the vectors.
        if (expected.fivePrime > 0) {
            EXPECT_EQ(finding.vectorNumber5, expected.vector);
        }
        if (expected.threePrime > 0) {
            EXPECT_EQ(finding.vectorNumber3, expected.vector);
        }
        // The comparison counts as 0 or 1, and both ends must be exact for a read to count. Half
        // of the 60 reads must reach that, so a filter that is regularly a base off fails even
        // though the tolerances above would let it pass.
        exact += finding.fivePrimeTrim == expected.fivePrime && finding.threePrimeTrim == expected.threePrime;
    }
    EXPECT_GE(exact, 30);
}

TEST_F(VectorManager, ReadsWithoutVectorGetAtMostChanceMatchesAtTheirEnds)
{
    std::mt19937 random(7);
    CAlignmentList list;
    std::vector<HXCounted<CPersistentAlignment>> items;
    for (int n = 0; n < 40; ++n) {
        items.push_back(ItemOf(RandomBases(random, 400), "clean" + std::to_string(n)));
        list.Append(items.back().Get());
    }
    // Twenty bases are never searched; twenty-one are.
    std::vector<std::uint8_t> shortRead = Encode(vectors[0].before.substr(vectors[0].before.size() - 20));
    // These 20 bases are pure vector and would match if they were searched, so a missing finding
    // shows the length limit at work and not a failed match.
    items.push_back(ItemOf(shortRead, "short20"));
    list.Append(items.back().Get());
    const CVectorMgr::ScreenReport report = manager.ScreenForVectors(list);
    // Random reads may have findings or none; the loop just bounds how much a chance match may
    // trim.
    for (const CVectorMgr::Finding& finding : report.findings) {
        EXPECT_NE(finding.item->GetData()->GetNameString(), "short20");
        // By chance only a short match at the very end counts: an exact one of a few bases, or
        // one of a couple of dozen whose score is scaled up for the flank hanging over the end.
        EXPECT_LE(finding.fivePrimeTrim, 30);
        EXPECT_LE(finding.threePrimeTrim, 30);
    }
    std::vector<std::uint8_t> longer = Encode(vectors[0].before.substr(vectors[0].before.size() - 21));
    // The read of 21 bases goes in a list of its own, so that its finding is the one at index 0.
    // The fatal size check comes first because the next line indexes the findings.
    CAlignmentList one;
    HXCounted<CPersistentAlignment> item = ItemOf(longer, "long21");
    one.Append(item.Get());
    const CVectorMgr::ScreenReport found = manager.ScreenForVectors(one);
    ASSERT_EQ(found.findings.size(), 1u);
    EXPECT_EQ(found.findings[0].fivePrimeTrim, 21) << "the whole read is vector";
}

TEST(VectorMatchFilter, AgreesWithThePlainScan)
{
    std::mt19937 random(11);
    const std::vector<std::uint8_t> vector = Encode(ReadEmbossVector("bluescript.seq").before);
    ASSERT_FALSE(vector.empty());
    int matches = 0;
    for (int n = 0; n < 150; ++n) {
        // The flank is the last 5 or more bases of the vector sequence, always short of the whole
        // by at least one base. Every fifth case then swaps it for 70 to 249 random bases, which
        // take two to four blocks of 64.
        std::vector<std::uint8_t> flank(vector.end() - std::ptrdiff_t(5 + random() % (vector.size() - 5)), vector.end());
        if (n % 5 == 0)
            flank = RandomBases(random, 70 + random() % 180); // several blocks of 64
        std::vector<std::uint8_t> read = RandomBases(random, 30 + random() % 300);
        // 0 plants nothing, 1 puts the piece at the read's start, and 2 puts it at a random place,
        // so the comparison covers refusals, hits at the edge and hits further in.
        const std::size_t plant = random() % 3;
        if (plant > 0) {
            // The piece is the end of the flank, 3 to 82 bases long. The minimum with the flank's
            // size keeps the iterator from stepping back past the flank's beginning.
            std::vector<std::uint8_t> piece(flank.end() - std::ptrdiff_t(std::min<std::size_t>(flank.size(), 3 + random() % 80)), flank.end());
            AddErrors(random, piece, 6 + random() % 20);
            const std::size_t at = plant == 1 ? 0 : random() % read.size();
            read.insert(read.begin() + std::ptrdiff_t(at), piece.begin(), piece.end());
        }
        // Code 15 has all four base bits set, so the two scans agree here only if both treat a
        // shared bit as a match; a test for equal codes would count the N as an error.
        if (n % 7 == 0)
            read[random() % read.size()] = 15; // an N shares a base with everything
        // Prepared once per case and then asked with five percentages, so the answers must not
        // depend on what an earlier call left behind.
        const PreparedVectorFlank prepared(flank);
        for (const std::int32_t percent : {50, 70, 80, 95, 100}) {
            const std::int32_t firstEnd = std::int32_t(1 + random() % 8);
            const std::int32_t exactOnly = std::int32_t(5 + random() % 16);
            const std::int32_t plain = LocateVectorEndInCodes(read, flank, firstEnd, exactOnly, percent);
            // The answers must be equal in every case, refusals included. A negative answer means
            // no match, as the count on the next line shows.
            ASSERT_EQ(prepared.LocateEnd(read, firstEnd, exactOnly, percent), plain) << "case " << n << " at " << percent;
            matches += plain >= 0;
        }
    }
    // There are 750 comparisons, 150 cases at five percentages each. If nearly all were refusals,
    // the two scans could agree without the match path ever being run.
    EXPECT_GT(matches, 100) << "the cases should reach the scan's matches, not only its refusals";
}

TEST(VectorMatchFilter, EditDistancesMatchTheTextbookTable)
{
    std::mt19937 random(3);
    for (int n = 0; n < 100; ++n) {
        const std::vector<std::uint8_t> flank = RandomBases(random, 1 + random() % 200);
        const std::vector<std::uint8_t> read = RandomBases(random, 1 + random() % 300);
        std::vector<std::int32_t> fast;
        // Fills one number per read base: the edit distance of the whole flank to the best stretch
        // of read ending at that base.
        PreparedVectorFlank(flank).EditDistances(read.data(), std::int32_t(read.size()), fast);
        // Column per read position, rows per flank prefix; zero first row and first column.
        std::vector<std::int32_t> column(flank.size() + 1, 0);
        // Row 0 stays 0, so a match may start at any read base for free, and the zero first column
        // lets the flank hang over the read's start for free. For the flank {1, 2} and the read
        // {2}, row 1 becomes 1 and row 2 takes column[1] + 0 = 0: the last flank base matches and
        // the first hangs over. Plain equality is enough here because the random bases hold no
        // ambiguity codes.
        for (std::size_t r = 0; r < read.size(); ++r) {
            std::vector<std::int32_t> next(flank.size() + 1, 0);
            for (std::size_t v = 1; v <= flank.size(); ++v)
                next[v] = std::min({column[v - 1] + (flank[v - 1] == read[r] ? 0 : 1), column[v] + 1, next[v - 1] + 1});
            // The finished column becomes the previous one for the next read base. Its last entry
            // stands for the whole flank, which is what the fast version reports.
            column = next;
            ASSERT_EQ(fast[r], column.back()) << n << " at " << r;
        }
    }
}

TEST_F(VectorManager, FlanksAndUsableVectors)
{
    struct Case {
        const char* name;
        std::string letters; // '|' is a site mark
        bool usable;
        std::string flank5, flank3;
    };
    // The 5' flank ends at the first mark and the 3' flank starts after the last, so "AC|GT|TT"
    // gives AC and TT and the GT between the marks belongs to neither.
    const Case cases[] = {
        {"one site", "ACGT|GGCC", true, "ACGT", "GGCC"},
        {"two sites", "AC|GT|TT", true, "AC", "TT"},
        {"site first", "|ACGT", true, "", "ACGT"},
        {"site marks only", "||", false, "", ""},
        {"no site", "ACGT", false, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> codes;
        for (char letter : c.letters)
            codes.push_back(letter == '|' ? 0 : Encode(std::string(1, letter))[0]);
        // A new manager for each case, so that HasUsableVector answers for this one vector and not
        // for those that the fixture set.
        CVectorMgr fresh;
        fresh.SetVector(2, c.name, codes.data(), std::int32_t(codes.size()));
        EXPECT_EQ(fresh.HasUsableVector(), c.usable) << c.name;
        std::vector<std::uint8_t> flank5, flank3;
        // GetFlanks tells whether there is a site mark at all, which is less than being usable:
        // "||" has marks and gives true, but both flanks are empty and the vector cannot be used.
        EXPECT_EQ(fresh.GetFlanks(2, flank5, flank3), c.letters.find('|') != std::string::npos) << c.name;
        EXPECT_EQ(flank5, Encode(c.flank5)) << c.name;
        EXPECT_EQ(flank3, Encode(c.flank3)) << c.name;
    }
    std::string name;
    // The number counts from 1, so 2 names the vector in slot 1. Number 6 lies past the five
    // slots; the call returns false and also empties the string, so no earlier name is left in it.
    EXPECT_TRUE(manager.GetVectorName(2, name));
    EXPECT_EQ(name, "litmus.seq");
    EXPECT_FALSE(manager.GetVectorName(6, name));
    EXPECT_EQ(name, "");
}

TEST_F(VectorManager, SitesFileRoundTripInBothByteOrders)
{
    // The process number in the folder's name keeps test runs at the same time from writing over
    // each other's files.
    const std::string folder = (fs::temp_directory_path() / ("rwvct" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    // Five different values, so that two fields exchanged on the way to the file or back would
    // show.
    manager.SetParams({5, 90, 12, 3, 4});
    const std::string saved = manager.SaveSitesFile(folder + "/Vector Sites");
    // ".vct" is added to a name without it. A name that already ends in the extension, in capitals
    // too, is kept as it is.
    EXPECT_EQ(saved, folder + "/Vector Sites.vct");
    EXPECT_EQ(manager.SaveSitesFile(folder + "/Other.VCT"), folder + "/Other.VCT");
    ASSERT_EQ(fs::file_size(saved), kVectorSitesFileSize);

    CVectorMgr reader;
    reader.ImportSitesFile(saved, kVectorSitesFileType);
    EXPECT_EQ(reader.GetParams(), manager.GetParams());
    // Goes through all slots, including those the fixture left unset, so an unset slot must come
    // back as it was.
    for (int slot = 0; slot < kVectorSlotCount; ++slot) {
        EXPECT_EQ(reader.GetVector(slot).name, manager.GetVector(slot).name);
        EXPECT_EQ(reader.GetVector(slot).polylinker, manager.GetVector(slot).polylinker);
        EXPECT_EQ(reader.GetVector(slot).sites, manager.GetVector(slot).sites);
    }

    // The same file as the other byte order writes it.
    std::string bytes = BuildVectorSitesFile(manager.GetParams(), {manager.GetVector(0), manager.GetVector(1),
                                                                   manager.GetVector(2), manager.GetVector(3), manager.GetVector(4)});
    // Reverses the four bytes of one number in place, which turns it into the other byte order.
    auto swap32 = [&](std::size_t at) { std::reverse(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4)); };
    swap32(0);
    // The five screen parameters stand one after the other, four bytes each, at offsets 772 to
    // 788.
    for (std::size_t at = 772; at < 792; at += 4)
        swap32(at);
    // Each slot takes 1014 bytes from offset 1048, with its polylinker length in two bytes at 512
    // within the slot. For slot 1 these are bytes 2574 and 2575. Names and base codes are single
    // bytes and read the same in both orders.
    for (std::size_t slot = 0; slot < 5; ++slot)
        std::swap(bytes[1048 + slot * 1014 + 512], bytes[1048 + slot * 1014 + 513]);
    CVectorMgr swapped;
    // The call is not told the byte order, so the reader has to recognise it from the data.
    swapped.ReadSitesData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kVectorSitesFileType);
    EXPECT_EQ(swapped.GetParams(), manager.GetParams());
    EXPECT_EQ(swapped.GetVector(1).polylinker, manager.GetVector(1).polylinker);
    fs::remove_all(folder);
}

TEST_F(VectorManager, SingleVectorFileFillsOnlyTheEntryRow)
{
    std::string bytes = BuildVectorSitesFile(VectorScreenParams{}, {});
    const std::string name = "pSingle";
    // The name is a Pascal string: its length in byte 4 and its letters from byte 5. The
    // polylinker is laid out the same way, with its length in byte 260 and its codes from 261.
    bytes[4] = char(name.size());
    std::memcpy(bytes.data() + 5, name.data(), name.size());
    // The 0 at index 2 is the site mark, which is why the sites read back must be {2}.
    const std::vector<std::uint8_t> codes = {1, 2, 0, 4, 8};
    bytes[260] = char(codes.size());
    std::memcpy(bytes.data() + 261, codes.data(), codes.size());
    VectorEntry row;
    // With this file type the entry is handed to the callback, and the manager's own slots are
    // left alone, as the last check confirms.
    manager.ReadSitesData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kSingleVectorFileType,
                          [&](const VectorEntry& entry) { row = entry; });
    EXPECT_EQ(row.name, "pSingle");
    EXPECT_EQ(row.sites, std::vector<std::int16_t>{2});
    EXPECT_EQ(manager.GetVector(0).name, "bluescript.seq") << "the slots stay";
}

// Outside sites files are checked before anything is taken over, so a damaged one changes nothing.
TEST_F(VectorManager, DamagedSitesFilesAreRefusedWithAMessage)
{
    // A well-formed file with no vectors. Each case damages one place in a fresh copy, so the
    // message must come from that damage alone.
    const std::string good = BuildVectorSitesFile(VectorScreenParams{}, {});
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    // These write in the machine's own byte order, and memcpy lets the offset be unaligned.
    auto put32 = [](std::string& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto put16 = [](std::string& b, std::size_t at, std::int16_t v) { std::memcpy(b.data() + at, &v, 2); };
    // Each message must name the value found, and numbers vectors from 1: the damage at 1048 + 2 *
    // 1014 + 512 = 3588 lies in slot 2 and is reported as vector 3. The single vector's length is
    // one byte, so 251 must be read as unsigned.
    const Case cases[] = {
        {"short file", [](std::string& b) { b.resize(6000); }, "holds 6000 bytes"},
        {"version 4", [&](std::string& b) { put32(b, 0, 4); }, "version is 4"},
        {"matchPercent 49", [&](std::string& b) { put32(b, 780, 49); }, "match percentage is 49"},
        {"minMatchLength 0", [&](std::string& b) { put32(b, 772, 0); }, "shortest match is 0"},
        {"extra 3' 100", [&](std::string& b) { put32(b, 788, 100); }, "extra 3' bases is 100"},
        {"polylinker 251", [&](std::string& b) { put16(b, 1048 + 2 * 1014 + 512, 251); }, "vector 3 claims 251"},
        {"polylinker -1", [&](std::string& b) { put16(b, 1048 + 512, -1); }, "vector 1 claims -1"},
        {"single polylinker 251", [](std::string& b) { b[260] = char(251); }, "single vector claims 251"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        try {
            // A call that returns normally goes on to ADD_FAILURE, which is not fatal, so the
            // remaining cases still run.
            manager.ReadSitesData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kVectorSitesFileType);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10000) << c.name;
            EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << c.name << ": " << failure.what();
        }
        // The parameters must still be the defaults, which the fixture never changes. The
        // undamaged file holds no vectors, so taking over even part of it could empty slot 0; the
        // name still there shows that nothing was taken.
        EXPECT_EQ(manager.GetParams(), VectorScreenParams{}) << c.name;
        EXPECT_EQ(manager.GetVector(0).name, "bluescript.seq") << c.name;
    }
}

TEST(VectorMatchFilter, BatchOfFlanksAgreesWithEachFlankAlone)
{
    std::mt19937 random(23);
    // Owns the flanks while the batch is given bare pointers. When this vector grows it moves the
    // unique_ptrs and not the flanks, so the pointers collected beside it stay valid.
    std::vector<std::unique_ptr<PreparedVectorFlank>> owned;
    std::vector<const PreparedVectorFlank*> flanks;
    // The lengths lie on both sides of 64 and 128, where a flank begins to need one more 64-bit
    // word, besides very short ones and 255. They all share one batch, so a carry spilling from
    // one flank into another would show.
    for (const std::size_t length : {1u, 5u, 40u, 63u, 64u, 65u, 100u, 128u, 129u, 200u, 255u}) {
        owned.push_back(std::make_unique<PreparedVectorFlank>(RandomBases(random, length)));
        flanks.push_back(owned.back().get());
    }
    const FlankBatch batch(flanks);
    for (int n = 0; n < 30; ++n) {
        std::vector<std::uint8_t> read = RandomBases(random, 1 + random() % 400);
        // Plant the end of some flank at the read's start, or somewhere inside, with errors.
        const std::vector<std::uint8_t>& flank = flanks[random() % flanks.size()]->Codes();
        // Takes at most the whole flank, so the one-base flank works too.
        std::vector<std::uint8_t> piece(flank.end() - std::ptrdiff_t(std::min<std::size_t>(flank.size(), 1 + random() % 120)), flank.end());
        AddErrors(random, piece, 10);
        // Odd cases plant at the very start and even ones at a random place. The read has at least
        // one base before this, so the remainder is never taken by 0.
        read.insert(read.begin() + std::ptrdiff_t(n % 2 ? 0 : random() % read.size()), piece.begin(), piece.end());
        for (const std::int32_t percent : {60, 80, 100}) {
            const std::int32_t firstEnd = std::int32_t(1 + random() % 8);
            const std::int32_t exactOnly = std::int32_t(5 + random() % 16);
            std::vector<std::int32_t> together;
            batch.HighestPossibleEnds(read, firstEnd, exactOnly, percent, together);
            // The batch gives its answers in the order of the flanks it was built from, so entry k
            // is compared with flank k asked alone.
            for (std::size_t k = 0; k < flanks.size(); ++k)
                ASSERT_EQ(together[k], flanks[k]->HighestPossibleEnd(read, firstEnd, exactOnly, percent))
                    << "flank of " << flanks[k]->Length() << " in case " << n;
        }
    }
}

TEST_F(VectorManager, ScreenerMarksAsThePlainScanOfEachVectorInTurn)
{
    std::mt19937 random(29);
    std::vector<VectorEntry> entries;
    for (int slot = 0; slot < 3; ++slot)
        entries.push_back(manager.GetVector(slot));
    // Long made polylinkers too, for flanks of several words.
    for (int extra = 0; extra < 3; ++extra) {
        // 150 to 249 bases with a site at index 40 to 99. That leaves 40 to 99 bases before the
        // mark and 50 to 208 after it. RandomBases makes no 0, so there is exactly one mark.
        std::vector<std::uint8_t> polylinker = RandomBases(random, 150 + random() % 100);
        polylinker[40 + random() % 60] = 0;
        VectorEntry entry;
        entry.Assign("made" + std::to_string(extra), polylinker.data(), std::int32_t(polylinker.size()));
        entries.push_back(entry);
    }
    const auto complement = [](std::uint8_t code) { return CAmbiguityMgr::Instance()->ComplementOf(code); };
    // This local hides the fixture's member of the same name: from here on it means the prepared
    // vectors, in the order of `entries`.
    const std::vector<ScreeningVector> vectors = PrepareScreeningVectors(entries, complement);
    const VectorScreenParams params{3, 80, 10, 2, 1};
    const VectorScreener screener(vectors, params);
    for (int n = 0; n < 40; ++n) {
        std::vector<std::uint8_t> read = RandomBases(random, 15 + random() % 400);
        std::vector<std::uint8_t> flank5, flank3;
        entries[random() % entries.size()].GetFlanks(flank5, flank3);
        // Up to 79 bases from the end of the 5' flank go to the read's start, as in a real read
        // that begins in the vector. The length may be 0, and then that end stays random.
        std::vector<std::uint8_t> start(flank5.end() - std::ptrdiff_t(std::min<std::size_t>(flank5.size(), random() % 80)), flank5.end());
        AddErrors(random, start, 30);
        read.insert(read.begin(), start.begin(), start.end());
        if (n % 3 == 0)
            read.insert(read.end(), flank3.begin(), flank3.begin() + std::ptrdiff_t(std::min<std::size_t>(flank3.size(), random() % 60)));
        // Made after all planting, so that it matches the final read; both screens are given the
        // same pair.
        const std::vector<std::uint8_t> reverse = ReverseComplement(read);
        // The plain scan collects its marks over all the vectors in turn, each call going on from
        // what the ones before it left. The screener does the whole set in one call, so it must
        // also settle on the same vector number when several match.
        VectorScreenMarks plain, fast;
        for (const ScreeningVector& vector : vectors)
            ScreenReadAgainstVector(read, reverse, vector, params, plain, true);
        screener.Screen(read, reverse, fast);
        EXPECT_EQ(fast.vectorTrim5, plain.vectorTrim5) << n;
        EXPECT_EQ(fast.vectorNumber5, plain.vectorNumber5) << n;
        EXPECT_EQ(fast.vectorCut3, plain.vectorCut3) << n;
        EXPECT_EQ(fast.vectorNumber3, plain.vectorNumber3) << n;
    }
}
