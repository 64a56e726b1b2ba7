// Model archives: the reviewed golden archive of each case is what the writer produces and what
// the reader accepts, and malformed archives fail cleanly with bounded memory.
#include "Model/ModelArchive.h"

#include "Utilities/TextArchive.h"
#include "TestSupport/ProgramRun.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <set>
#include <sstream>

namespace HXModel {
namespace {

std::string goldenPath(std::string const& name)
{
    return std::string(RW_TEST_DATA_DIR) + "/" + name;
}

// A file that cannot be opened gives an empty string, not an error, so callers have to check for
// that. Binary mode keeps the bytes as they are, which an exact comparison of archives needs.
std::string readGolden(std::string const& name)
{
    std::ifstream file(goldenPath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Set RW_WRITE_GOLDEN=1 to rewrite the golden files after a reviewed change of the format.
std::string golden(std::string const& name, std::string const& produced)
{
    // Only the presence of the variable counts, so a value of 0 switches rewriting on as well. The
    // produced text is then returned as the expected one, and the comparison with the golden text
    // cannot fail in such a run.
    if (std::getenv("RW_WRITE_GOLDEN")) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anyone reads it.
        std::ofstream(goldenPath(name), std::ios::binary) << produced;
        return produced;
    }
    return readGolden(name);
}

// Each row is peak index, confidence and bits. Plain ints keep the tables readable; the casts
// would silently wrap a peak above 65535 or a confidence or bits value above 255.
std::vector<Base> bases(std::initializer_list<std::tuple<int, int, int>> rows)
{
    std::vector<Base> result;
    for (auto const& [peak, confidence, bits] : rows)
        result.push_back(Base(static_cast<std::uint16_t>(peak), static_cast<std::uint8_t>(confidence),
                              static_cast<std::uint8_t>(bits)));
    return result;
}

// A read with scores, an edited base, a gap and a consensus-marked byte; stored in trace order.
Fragment* tracedRead(bool sequencedStrand)
{
    std::vector<Base> logical = bases({{12, 40, 1}, {24, 38, 2}, {30, 255, 0x20}, {36, 255, 0x20 | 4}, {50, 17, 8}});
    // The rows are listed in trace order with rising peaks. A reversed read needs them in the
    // opposite logical order, 50 down to 12, so that its stored order rises from 12 to 50 again.
    if (!sequencedStrand)
        std::reverse(logical.begin(), logical.end());
    BaseContainer container(logical, sequencedStrand);
    // The caller takes ownership: sampleContig hands the read to its contig, the fragment test
    // puts it in a unique_ptr.
    auto* fragment = new Fragment(container);
    fragment->setName(sequencedStrand ? "read_F" : "read R", false);
    return fragment;
}

// The member order is forward read, reference, reverse read. Tests depend on it when they expect
// the reference at index 1, and so do the text edits that look for the last read in the archive.
std::unique_ptr<Contig> sampleContig(bool withReference)
{
    auto contig = std::make_unique<Contig>();
    contig->setName("Contig 1", false);
    Fragment* forward = tracedRead(true);
    Fragment* reverse = tracedRead(false);
    // Without the flag the same sequence is an ordinary member, so both golden contigs have three
    // fragments and differ in their reference.
    auto* reference = new Fragment("ACG-TACGT", true, 0, withReference);
    // The blank and the quotes in the name show that archive strings are read by their length and
    // not up to a delimiter.
    reference->setName("reference \"NC_001\"", true);
    contig->push_back(*forward, 2);
    contig->push_back(*reference, 0);
    contig->push_back(*reverse, 3);
    // A consensus is calculated although the archive leaves it out; only so does the later check
    // for size 0 prove anything.
    contig->calculateConsensus(ConsensusByPluralityMethod);
    return contig;
}

struct GoldenCase {
    char const* file;
    bool withReference;
};

class ModelArchiveGolden : public ::testing::TestWithParam<GoldenCase> {};

// The written text is compared with the golden file, then the golden text is read back and
// compared with the contig it came from. A matching pair of errors in writer and reader would pass
// a plain round trip, but not the comparison with the file.
TEST_P(ModelArchiveGolden, WriterMatchesAndReaderRestores)
{
    std::unique_ptr<Contig> const contig = sampleContig(GetParam().withReference);
    std::string const written = writeModelArchive(*contig);
    std::string const expected = golden(GetParam().file, written);
    // A missing file reads as empty text; stopping here gives a clear message instead of a parse
    // failure further down.
    ASSERT_FALSE(expected.empty()) << "missing golden file " << goldenPath(GetParam().file);
    EXPECT_EQ(written, expected);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The 22 is the length of the signature word that follows it.
    EXPECT_EQ(written.rfind("22 serialization::archive 9 ", 0), 0u);

    std::unique_ptr<Contig> const read = readContigArchive(expected);
    // This has to be an ASSERT, because the loop below indexes three fragments.
    ASSERT_EQ(read->fragmentCount(), 3u);
    EXPECT_EQ(read->name(), "Contig 1");
    EXPECT_EQ(read->size(), 0u); // the consensus does not travel
    for (std::size_t index = 0; index < 3; ++index) {
        Fragment const& original = *contig->fragments()[index];
        Fragment const& loaded = *read->fragments()[index];
        EXPECT_EQ(loaded.name(), original.name());
        EXPECT_EQ(loaded.contigOffset(), original.contigOffset());
        EXPECT_EQ(loaded.bases(), original.bases());
        EXPECT_EQ(loaded.bases().storedBases()[0].bitsByte(), original.bases().storedBases()[0].bitsByte());
        EXPECT_EQ(loaded.isReferenceSequence(), original.isReferenceSequence());
        // From here on the checks cover what a loaded fragment does not get back: the link to its
        // contig, the experimental data and the comments.
        EXPECT_EQ(loaded.contig(), nullptr);
        EXPECT_FALSE(loaded.hasExperimentalData());
        EXPECT_EQ(loaded.comments(), "");
    }
    // Comparing the pointers shows that the archive stores the reference as a link to an element
    // already in the list. A reader that built a second object would pass a comparison by value.
    if (GetParam().withReference)
        EXPECT_EQ(read->contigReferenceSequence(), read->fragments()[1]); // the same object, not a copy
    else
        EXPECT_EQ(read->contigReferenceSequence(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Contigs, ModelArchiveGolden,
                         ::testing::Values(GoldenCase {"contig_with_reference.txt", true},
                                           GoldenCase {"contig_without_reference.txt", false}),
                         [](auto const& info) { return info.param.withReference ? "WithReference" : "WithoutReference"; });

TEST(ModelArchiveTest, FragmentsRoundTrip)
{
    std::unique_ptr<Fragment> const fragment(tracedRead(false));
    // A negative offset and the reference flag are values that differ from those of a plain
    // fragment, so losing either one shows.
    fragment->setContigOffset(-4);
    fragment->setIsReferenceSequence(true);
    std::string const written = writeModelArchive(*fragment);
    EXPECT_EQ(written, golden("fragment_reversed.txt", written));
    std::unique_ptr<Fragment> const read = readFragmentArchive(written);
    EXPECT_EQ(read->name(), "read R");
    EXPECT_EQ(read->contigOffset(), -4);
    EXPECT_EQ(read->bases(), fragment->bases());
    EXPECT_TRUE(read->isReferenceSequence());
    EXPECT_FALSE(read->bases().isSequencedStrand());
    // Index 2 is the middle of five rows and therefore the same row, with confidence 255, in
    // either direction.
    EXPECT_EQ(read->bases().at(2).confidence, Base::NoConfidence);
    EXPECT_TRUE(read->originalData().empty());

    // A default-constructed fragment covers the case of no name and no bases, where the counts in
    // the archive are zero.
    Fragment const empty;
    std::string const emptyText = writeModelArchive(empty);
    EXPECT_EQ(emptyText, golden("fragment_empty.txt", emptyText));
    EXPECT_TRUE(readFragmentArchive(emptyText)->isEmpty());
}

// The contents of a model archive in the form the plain-Boost program prints them.
void print(std::ostream& out, Fragment const& fragment)
{
    // The text is compared character by character with the output of a separate program, so a
    // change of any label or separator here has to be made there too.
    out << "fragment " << fragment.name() << "|offset " << fragment.contigOffset() << "|strand "
        << fragment.bases().isSequencedStrand() << "|reference " << fragment.isReferenceSequence() << "\nbases";
    // The stored order is printed, not the logical one. The casts to int are needed because the
    // narrow integers would otherwise be written as characters.
    for (Base const& base : fragment.bases().storedBases())
        out << ' ' << base.peakIndex << '/' << int(base.confidence) << '/' << int(base.bitsByte());
    out << "\nblocks";
    for (BlockSet::Block const& block : fragment.bases().blockSet().blocks())
        out << ' ' << block.type << ':' << block.length;
    out << '\n';
}

std::string printed(Fragment const& fragment)
{
    std::ostringstream out;
    print(out, fragment);
    return out.str();
}

std::string printed(Contig const& contig)
{
    std::ostringstream out;
    // An address means nothing in another process, so the reference is printed as its position in
    // the list, or -1 when the contig has none.
    int referenceIndex = -1;
    for (std::size_t index = 0; index < contig.fragmentCount(); ++index)
        if (contig.fragments()[index] == contig.contigReferenceSequence())
            referenceIndex = int(index);
    out << "contig " << contig.name() << "|offset " << contig.contigOffset() << "|fragments "
        << contig.fragmentCount() << "|reference " << referenceIndex << '\n';
    for (Fragment const* fragment : contig.fragments())
        print(out, *fragment);
    return out.str();
}

// Runs the plain-Boost program (its own copies of the class layouts, no model header) and answers
// what it printed; a failing run fails the test with its message.
std::string runPlainBoost(std::string const& action, std::string const& kind, std::string const& path)
{
    TestSupport::ProgramRun const program =
        TestSupport::RunProgram({std::string(RW_PLAIN_BOOST_MODEL_ARCHIVE), action, kind, path});
    // An ASSERT would not compile in a function that returns a value. The output is returned even
    // after a failure, and the callers compare it or test it for being empty.
    EXPECT_EQ(program.status, 0) << action << ' ' << kind << ' ' << path << ": " << program.errors;
    return program.output;
}

struct PlainBoostCase {
    char const* file;
    // The kind is passed to the program as an argument and also selects our reader; anything other
    // than "contig" is read as a fragment.
    char const* kind;
};

class ModelArchivePlainBoost : public ::testing::TestWithParam<PlainBoostCase> {};

// Every golden archive is read by Boost itself into the plain program's own classes, with the
// contents our reader finds in it.
TEST_P(ModelArchivePlainBoost, PlainBoostReadsTheGoldenArchive)
{
    std::string const path = goldenPath(GetParam().file);
    std::string const text = readGolden(GetParam().file);
    // The reader gets the text while the program gets the path of the same file, so both sides
    // parse identical bytes.
    std::string const ours = std::string(GetParam().kind) == "contig" ? printed(*readContigArchive(text))
                                                                        : printed(*readFragmentArchive(text));
    EXPECT_EQ(runPlainBoost("dump", GetParam().kind, path), ours);
}

INSTANTIATE_TEST_SUITE_P(Golden, ModelArchivePlainBoost,
                         ::testing::Values(PlainBoostCase {"contig_with_reference.txt", "contig"},
                                           PlainBoostCase {"contig_without_reference.txt", "contig"},
                                           PlainBoostCase {"fragment_empty.txt", "fragment"},
                                           PlainBoostCase {"fragment_reversed.txt", "fragment"}),
                         [](auto const& info) {
                             // Test names may not contain a dot, so the extension is cut off:
                             // contig_with_reference.txt becomes contigwithreference.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             // std::remove only moves the kept characters to the front; the erase
                             // then cuts off the leftover tail.
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// What plain Boost writes (with the suite's header version) our reader reads, the contig's
// reference being one of its own fragments; and our writer gives back the same text.
TEST(ModelArchiveTest, OurReaderReadsWhatPlainBoostWrites)
{
    // The process id keeps test runs that go on at the same time out of each other's folder.
    std::filesystem::path const folder = std::filesystem::temp_directory_path()
        / ("model-archive-plain-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (std::string const kind : {"contig", "fragment"}) {
        std::string const path = (folder / (kind + ".txt")).string();
        // In "write" mode the program creates the file and prints the contents it put there, which
        // is the expectation for our reader.
        std::string const expected = runPlainBoost("write", kind, path);
        ASSERT_FALSE(expected.empty());
        std::ifstream file(path, std::ios::binary);
        std::ostringstream written;
        written << file.rdbuf();
        // The header is checked before parsing, and a mismatch prints the whole text, which tells
        // more than the reader's exception.
        ASSERT_EQ(written.str().rfind("22 serialization::archive 9 ", 0), 0u) << written.str();
        if (kind == "contig") {
            std::unique_ptr<Contig> const contig = readContigArchive(written.str());
            EXPECT_EQ(printed(*contig), expected);
            ASSERT_EQ(contig->fragmentCount(), 3u);
            EXPECT_EQ(contig->contigReferenceSequence(), contig->fragments()[1]);
            // Writing the loaded object again must reproduce every character, so the reader may
            // not lose anything that the format holds.
            EXPECT_EQ(writeModelArchive(*contig), written.str());
        } else {
            std::unique_ptr<Fragment> const fragment = readFragmentArchive(written.str());
            EXPECT_EQ(printed(*fragment), expected);
            EXPECT_EQ(writeModelArchive(*fragment), written.str());
        }
    }
    std::filesystem::remove_all(folder);
}

// Malformed archives, each built from the golden contig by one edit.
struct Malformed {
    char const* name;
    // The text must occur in the golden contig without a reference; only its first occurrence is
    // replaced.
    char const* from;
    char const* to;
};

// The huge counts promise far more elements than follow, so a reader must not reserve memory on
// the strength of a count. A first peak of 60 lies behind the next one, 24. The last case turns
// block lengths 2, 1, 2 into 2, 2, 1: the sum is still five, so only a comparison with the bases
// themselves finds it.
Malformed const kMalformed[] = {
    {"OtherVersion", "archive 9", "archive 18"},
    {"BoostsOwnHeader", "22 serialization::archive 9", "22 serialization::archive 18"},
    {"UnknownClassId", "3 0 5 1 0", "3 0 9 1 0"},
    {"HugeStringLength", "6 read_F", "4000000000 read_F"},
    {"HugeFragmentCount", "0 0 3 0 5 1", "0 0 300000000000 0 5 1"},
    {"HugeBaseCount", "2 0 0 0 0 5 0", "2 0 0 0 0 4000000000000 0"},
    {"HugeBlockCount", "8 0 0 0 0 3 0", "8 0 0 0 0 3000000000 0"},
    {"PeaksOutOfOrder", "12 40", "60 40"},
    {"NotANumber", "12 40", "x2 40"},
    {"BlocksDisagreeWithBases", "0 2 1 1 0 2 1", "0 2 1 2 0 1 1"},
};

class ModelArchiveMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(ModelArchiveMalformed, FailsWithAnException)
{
    std::string text = readGolden("contig_without_reference.txt");
    std::size_t const at = text.find(GetParam().from);
    // If the golden file changes and the pattern is gone, the test must stop; it would otherwise
    // have no place to make its edit.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::strlen(GetParam().from), GetParam().to);
    // Any class derived from std::exception is accepted, so the cases do not fix which layer
    // reports the problem.
    EXPECT_THROW(readContigArchive(text), std::exception);
}

INSTANTIATE_TEST_SUITE_P(Archives, ModelArchiveMalformed, ::testing::ValuesIn(kMalformed),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(ModelArchiveTest, TruncatedAnywhereFailsCleanly)
{
    std::string const text = readGolden("contig_with_reference.txt");
    // Every third prefix is tried, from the empty text on. The condition keeps the length at least
    // two below the full size, so a text that lacks only its final character is not expected to
    // fail.
    for (std::size_t length = 0; length + 1 < text.size(); length += 3)
        EXPECT_THROW(readContigArchive(text.substr(0, length)), std::exception) << length;
}

// Random edits of a good archive (a digit changed, a token dropped, a byte repeated) must read
// back or fail with an exception; under AddressSanitizer this also proves no read strays or leaks.
TEST(ModelArchiveTest, MutatedArchivesNeverCrash)
{
    std::string const good = readGolden("contig_with_reference.txt");
    // The fixed seed gives the same sequence in every run, so a failing round can be repeated.
    // Adding or reordering draws changes all edits after that point.
    std::mt19937 random(2026);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        // The limit is drawn again at each check. The first edit is always made, a second follows
        // in two of three cases, and a third is the last possible one.
        for (int edit = 0; edit < 1 + int(random() % 3); ++edit) {
            // The text must not be empty here, since its size is the divisor.
            std::size_t const at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = "0123456789 -"[random() % 12]; break;
            // One to four characters are removed; erase stops at the end of the text if fewer
            // remain.
            case 1: text.erase(at, 1 + random() % 4); break;
            default: text.insert(at, 1, text[at]);
            }
        }
        try {
            // An edit may leave a readable archive, for instance when it changes a digit of an
            // offset. What is read then must still satisfy the invariant of each base container.
            std::unique_ptr<Contig> const read = readContigArchive(text);
            for (Fragment const* fragment : read->fragments())
                EXPECT_TRUE(fragment->bases().checkInvariant());
        } catch (std::exception const&) {
            ++failures;
        }
    }
    // The lower bound guards the test itself: if nearly all edited texts were accepted, the edits
    // would not be reaching anything the reader checks.
    EXPECT_GT(failures, 1000); // most edits break the archive
}

// A malformed archive whose third fragment element refers back to the first fragment's object:
// the contig must own that fragment once, not delete it twice.
TEST(ModelArchiveTest, ContigNamingOneFragmentTwiceOwnsItOnce)
{
    std::string text = readGolden("contig_without_reference.txt");
    // The reverse read is the last element of the list. Its record is cut out from here up to the
    // null reference at the end, and a mere back reference takes its place.
    std::size_t const third = text.find("\n3 6 read R");
    std::size_t const nullReference = text.rfind(" -1");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(nullReference, std::string::npos);
    text = text.substr(0, third) + " 1" + text.substr(nullReference);
    std::unique_ptr<Contig> const read = readContigArchive(text);
    // The list had three elements, but the repeated one is not counted, which leaves the forward
    // read and the reference sequence. Both are freed once when the contig goes out of scope.
    ASSERT_EQ(read->fragmentCount(), 2u);
    EXPECT_NE(read->fragments()[0], read->fragments()[1]);
}

} // namespace
} // namespace HXModel
