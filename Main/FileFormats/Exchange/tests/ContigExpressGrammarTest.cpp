// The ContigExpress grammar over small project texts: what it delivers and in which order, the
// operation context counters, the records it refuses, hostile nesting; and the edit operations'
// steps on each buffer.
#include "ContigExpressText.h"
#include "Main/FileFormats/Exchange/ContigExpressGrammar.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ContigExpress;

namespace {

// Everything a parse delivers, as text events and copies.
struct Recorder {
    // Each callback appends one entry here, so the order across different kinds of deliveries is
    // kept. The typed vectors below keep the order only within their own kind, and hold the values
    // themselves for closer checks.
    std::vector<std::string> events;
    std::vector<IdNameAndComment> identities;
    std::vector<std::string> bases;
    std::vector<DeleteOperation> deletions;
    std::vector<InsertOperation> insertions;
    std::vector<EditOperation> edits;
    std::vector<std::vector<std::uint8_t>> confidences;
    std::vector<ChromatogramValues> chromatograms;
    std::vector<Feature> features;
    std::vector<Contig> contigs;
    ParseResult result;

    // The parse runs to its end inside the constructor, so a Recorder can be inspected as soon as
    // it exists. The lambdas capture this and fill the members while Parse is running.
    explicit Recorder(const std::string& text)
    {
        Callbacks c;
        c.identity = [this](const IdNameAndComment& v) { identities.push_back(v); events.push_back("id " + v.name); };
        c.bases = [this](const std::string& v) { bases.push_back(v); events.push_back("bases"); };
        // The enum value goes into the event as its number, so the value 1 reads "topology 1".
        // There is no typed vector for it, and the event is the one trace it leaves.
        c.topology = [this](Topology v) { events.push_back("topology " + std::to_string(int(v))); };
        c.deleteOperation = [this](const DeleteOperation& v) { deletions.push_back(v); events.push_back("delete"); };
        c.insertOperation = [this](const InsertOperation& v) { insertions.push_back(v); events.push_back("insert"); };
        c.editOperation = [this](const EditOperation& v) { edits.push_back(v); events.push_back("edit"); };
        c.confidences = [this](const std::vector<std::uint8_t>& v) { confidences.push_back(v); events.push_back("confidences"); };
        c.chromatogram = [this](const ChromatogramValues& v) { chromatograms.push_back(v); events.push_back("chromatogram"); };
        c.feature = [this](const Feature& v) { features.push_back(v); events.push_back("feature"); };
        c.fragmentComplete = [this] { events.push_back("complete"); };
        c.contig = [this](const Contig& v) { contigs.push_back(v); events.push_back("contig " + v.name); };
        result = Parse(text, c);
    }
};

// A fragment whose parts agree in length: six bases, six confidences and six peak positions, with
// four channels of three samples each. It has no features and no operations, so a test that adds
// some knows exactly which ones it will get back. The broken-fragment test searches the text made
// from these numbers, so changing them can stop its patterns from matching.
CepText::Fragment Sample()
{
    CepText::Fragment fragment;
    fragment.id = 7;
    fragment.name = "read7";
    fragment.comment = "from run 3";
    fragment.bases = "ACGTAC";
    fragment.confidences = {10, 20, 30, 40, 50, 60};
    fragment.chromatogram = CepText::Chromatogram({5, 10, 15, 20, 25, 30}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    return fragment;
}

} // namespace

TEST(ContigExpressGrammar, DeliversAFragmentInFileOrder)
{
    CepText::Fragment fragment = Sample();
    fragment.features = CepText::Feature(4, "complement(2..5)", "", {"/label=x"});
    fragment.operations = CepText::Edit(2, 'T');
    Recorder read(CepText::Project(fragment.Text()));
    EXPECT_TRUE(read.result.whole);
    // The order is the one in which Fragment::Text() writes the values. The topology stands on the
    // end line of BioObject, the features come before the end line that carries the bases, and the
    // operations precede the chromatogram and the confidences. The "complete" event comes after
    // all of them.
    const std::vector<std::string> expected = {"id read7", "topology 1", "feature", "bases", "edit",
                                               "chromatogram", "confidences", "complete"};
    EXPECT_EQ(read.events, expected);
    EXPECT_EQ(read.identities[0].id, 7u);
    EXPECT_EQ(read.identities[0].comment, "from run 3");
    EXPECT_EQ(read.bases[0], "ACGTAC");
    EXPECT_EQ(read.edits[0].originalBase, 'T');
    EXPECT_EQ(read.edits[0].position, 2u);
    EXPECT_EQ(read.chromatograms[0].basePositions.size(), 6u);
    EXPECT_EQ(read.chromatograms[0].channel4, (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(read.confidences[0], (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}));
    // The key code is the first field on the end line of the feature's DBObj record, and the
    // location is the twelfth field of that same line.
    EXPECT_EQ(read.features[0].keyCode, 4u);
    EXPECT_EQ(read.features[0].location, "complement(2..5)");
    EXPECT_EQ(read.features[0].qualifiers, (std::vector<std::string>{"/label=x"}));
}

// Each operation is delivered with the number of bases deleted and inserted by the operations
// before it in the same fragment. These counts turn a stored position into an index of another
// buffer, as the operation tests further down show.
TEST(ContigExpressGrammar, OperationsCarryTheEditsBeforeThem)
{
    CepText::Fragment fragment = Sample();
    // The first deletion takes out 3 to 5, three bases, and the second 9 to 10, two bases. The
    // running deleted count is therefore 0, then 3, then 5 for the three operations that follow.
    // The inserted count becomes 1 after the first insertion.
    fragment.operations = CepText::Delete("AAA", 3, 5) + CepText::Delete("CC", 9, 10) + CepText::Insert(4, true) +
                          CepText::Edit(8, 'G') + CepText::Insert(6, false);
    Recorder read(CepText::Project(fragment.Text()));
    ASSERT_EQ(read.deletions.size(), 2u);
    ASSERT_EQ(read.insertions.size(), 2u);
    EXPECT_EQ(read.deletions[1].deletedBefore, 3);
    EXPECT_EQ(read.deletions[1].range.begin, 9);
    // The text names the last deleted index, 10, while the delivered range is half-open and ends
    // one past it.
    EXPECT_EQ(read.deletions[1].range.end, 11);
    EXPECT_EQ(read.insertions[0].deletedBefore, 5);
    EXPECT_EQ(read.insertions[0].insertedBefore, 0);
    EXPECT_TRUE(read.insertions[0].hasConfidence);
    EXPECT_EQ(read.edits[0].deletedBefore, 5);
    EXPECT_EQ(read.edits[0].insertedBefore, 1);
    // Still 1, because the edit that stands between the two insertions changes a base without
    // adding one.
    EXPECT_EQ(read.insertions[1].insertedBefore, 1);
    EXPECT_FALSE(read.insertions[1].hasConfidence);
    // The counters start again with every fragment.
    CepText::Fragment second = Sample();
    second.id = 8;
    second.operations = CepText::Insert(1, false);
    Recorder again(CepText::Project(fragment.Text() + second.Text()));
    // back() is the single insertion of the second fragment. Had the counters run on from the
    // first fragment, it would carry 5 deleted and 2 inserted.
    EXPECT_EQ(again.insertions.back().deletedBefore, 0);
    EXPECT_EQ(again.insertions.back().insertedBefore, 0);
}

TEST(ContigExpressGrammar, Fields)
{
    struct Case {
        const char* name;
        std::string identityLine;
        std::string expectedName;
    };
    // A field may start with a backslash, a character count and a colon; that many characters are
    // then taken as they are. With "\3:a|b" the count covers "a|b", so the bar inside does not end
    // the field. A count of 999999 runs past the text, so the field is read up to the next bar
    // with its prefix left in. Nothing is trimmed or unquoted.
    const Case cases[] = {
        {"escaped field keeps its bar", "obj|DBObj|1|\\3:a|b|a|b|c|d|e|f|comment|g", "a|b"},
        {"escaped count past the end is plain", "obj|DBObj|1|\\999999:ab|a|b|c|d|e|f|comment|g", "\\999999:ab"},
        {"empty name", "obj|DBObj|1||a|b|c|d|e|f|comment|g", ""},
        {"quotes and blanks stay", "obj|DBObj|1| \"x\" |a|b|c|d|e|f|comment|g", " \"x\" "},
    };
    for (const Case& c : cases) {
        CepText::Fragment fragment = Sample();
        std::string text = fragment.Text();
        // The sample has no features, whose records hold a DBObj too, so the first match is the
        // fragment's own identity line. The replacement stops before the newline, which leaves the
        // record's "end" on a line of its own.
        const std::size_t at = text.find("obj|DBObj|");
        text.replace(at, text.find('\n', at) - at, c.identityLine);
        Recorder read(CepText::Project(text));
        ASSERT_EQ(read.identities.size(), 1u) << c.name;
        EXPECT_EQ(read.identities[0].name, c.expectedName) << c.name;
        // Reaching "complete" shows that the unusual name did not shift the reading of the records
        // after it.
        EXPECT_EQ(read.events.back(), "complete") << c.name;
    }
}

TEST(ContigExpressGrammar, BrokenFragmentsAreSkippedAfterTheirDeliveries)
{
    struct Case {
        const char* name;
        std::string from, to;
    };
    // Each replacement spoils a value and leaves the obj and end lines balanced. The count 7
    // stands before six values, kind 3 replaces the edit's kind 2, and 4294967296 is 2^32, one
    // more than an unsigned 32-bit number can hold.
    const Case cases[] = {
        {"topology value 2", "end|1|x", "end|2|x"},
        {"integer array shorter than its count", "obj|Integer*|6|10|20|30|40|50|60", "obj|Integer*|7|10|20|30|40|50|60"},
        {"operation of an unknown kind", "obj|FragmentOperation|2|T", "obj|FragmentOperation|3|T"},
        {"number too large", "obj|Integer*|6|10|20", "obj|Integer*|6|4294967296|20"},
    };
    for (const Case& c : cases) {
        CepText::Fragment fragment = Sample();
        fragment.operations = CepText::Edit(2, 'T');
        std::string text = fragment.Text();
        // find takes the first match. The chromatogram's positions are also an array of six but
        // begin with 5, so the patterns that begin with 10 hit the confidences.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        Recorder read(CepText::Project(text));
        // The record structure is intact, so the parse still reaches the end of the text; a
        // refused fragment does not make the result partial.
        EXPECT_TRUE(read.result.whole) << c.name;
        // The identity stands before all four spoiled places, so it has been delivered by the time
        // the fragment fails. It is not taken back, and skipping the fragment does not deliver it
        // again. A receiver has to wait for "complete" before it treats the values as a finished
        // fragment.
        EXPECT_EQ(read.identities.size(), 1u) << c.name;
        EXPECT_TRUE(std::find(read.events.begin(), read.events.end(), "complete") == read.events.end()) << c.name;
    }
}

TEST(ContigExpressGrammar, Chromatograms)
{
    CepText::Fragment fragment = Sample();
    // The third channel has one sample and the others two. Channels of unequal length do not fail
    // the fragment: the chromatogram is delivered empty and the reading goes on to "complete".
    fragment.chromatogram = CepText::Chromatogram({5}, {{1, 2}, {1, 2}, {1}, {1, 2}});
    Recorder unequal(CepText::Project(fragment.Text()));
    ASSERT_EQ(unequal.chromatograms.size(), 1u);
    EXPECT_TRUE(unequal.chromatograms[0].IsEmpty());
    EXPECT_EQ(unequal.events.back(), "complete");

    // Here the chromatogram record is present but holds no arrays. It is still delivered, as an
    // empty value.
    fragment.chromatogram = CepText::NoChromatogram();
    Recorder none(CepText::Project(fragment.Text()));
    ASSERT_EQ(none.chromatograms.size(), 1u);
    EXPECT_TRUE(none.chromatograms[0].IsEmpty());

    // In a lite fragment filler records stand where the chromatogram would be, so there is no
    // chromatogram delivery at all, not even an empty one.
    fragment.lite = true;
    Recorder lite(CepText::Project(fragment.Text()));
    EXPECT_TRUE(lite.chromatograms.empty());
    EXPECT_EQ(lite.events.back(), "complete");
}

TEST(ContigExpressGrammar, Contigs)
{
    // Fragment 3 lies at offset 0 with gaps at 2 and 5, and fragment 4 at offset 12, reversed and
    // without gaps.
    const std::string contig = CepText::Contig("c1", {{3, 0, {2, 5}, false}, {4, 12, {}, true}});
    Recorder read(CepText::Project(contig));
    ASSERT_EQ(read.contigs.size(), 1u);
    const Contig& c = read.contigs[0];
    EXPECT_EQ(c.name, "c1");
    EXPECT_EQ(c.text, "text of c1");
    ASSERT_EQ(c.placements.size(), 2u);
    EXPECT_EQ(c.placements[0].fragmentId, 3u);
    ASSERT_EQ(c.placements[0].gaps.size(), 2u);
    EXPECT_EQ(c.placements[0].gaps[1].begin, 5);
    // A gap is stored as one offset and delivered as a range one position long, so 5 becomes 5 to
    // 6.
    EXPECT_EQ(c.placements[0].gaps[1].end, 6);
    EXPECT_EQ(c.placements[1].offset, 12u);
    EXPECT_TRUE(c.placements[1].reversed);

    std::string lite = contig;
    // The ten characters replaced are "obj|Contig", so the name and all later fields stay as they
    // were. A LiteContig is read like a Contig, whereas ContigSet shares only the beginning of the
    // kind's name and is skipped as an unknown record without breaking the parse.
    lite.replace(0, 10, "obj|LiteContig");
    EXPECT_EQ(Recorder(CepText::Project(lite)).contigs.size(), 1u);
    std::string set = contig;
    set.replace(0, 10, "obj|ContigSet");
    Recorder skipped(CepText::Project(set));
    EXPECT_TRUE(skipped.contigs.empty());
    EXPECT_TRUE(skipped.result.whole);
}

TEST(ContigExpressGrammar, StructureBreaks)
{
    const std::string fragment = Sample().Text();
    struct Case {
        const char* name;
        std::string text;
        bool whole;
    };
    // A record is whole when each obj line has its end line. Empty lines are passed over and the
    // last line needs no newline, but a line that begins with anything else, even blanks before an
    // obj, breaks the structure. A text without a record is not whole either.
    const Case cases[] = {
        {"end without a line end at the very end", "obj|A\nobj|B\nend\nend", true},
        {"empty lines between records", "\n\nobj|A\n\n\nobj|B\nend\n\nend\n\n", true},
        {"spaces before a nested obj", "obj|A\n  obj|B\nend\nend\n", false},
        {"header without its end", "obj|A\nobj|B\nend\n", false},
        {"stray line", "obj|A\nhello\nend\n", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        Recorder read(c.text);
        EXPECT_EQ(read.result.whole, c.whole) << c.name;
    }
    // The break is located at its line, also when it lies inside the only top-level record.
    Recorder broken(CepText::Project(fragment + "obj|Dangling\n"));
    // The project's own end line closes Dangling, so the project record is left open. Since that
    // record is the outermost one and never finishes, stoppedAt stays at 0, and furthest is what
    // tells how far the reading came.
    EXPECT_FALSE(broken.result.whole);
    EXPECT_EQ(broken.result.stoppedAt, 0u);
    const std::string text = CepText::Project(fragment + "obj|Dangling\n");
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n'));
    // The dangling header and the end line after it are the last two lines of the text, so the
    // reported line has to lie at the bottom and not at the project header.
    EXPECT_GE(broken.result.Line(text, broken.result.furthest), lines - 1);
    // The fragment before the break was delivered complete.
    EXPECT_EQ(std::count(broken.events.begin(), broken.events.end(), "complete"), 1);
}

TEST(ContigExpressGrammar, HostileNestingAndRereading)
{
    // Deep nesting fails at the limit instead of exhausting the stack.
    std::string deep;
    // The 100000 headers get just as many end lines below, so the text is balanced and the depth
    // alone can make the parse fail.
    for (int i = 0; i < 100000; ++i)
        deep += "obj|A\n";
    for (int i = 0; i < 100000; ++i)
        deep += "end\n";
    EXPECT_FALSE(Recorder(deep).result.whole);

    // A chain of broken fragments, each inside the last: read once each, in linear time, and a
    // contig inside them is delivered once although every enclosing fragment fails and is re-read.
    std::string chain;
    // If each level read its inside twice, the innermost record would be read 2^20 times, over a
    // million. The counts at the end would show repeated deliveries, and the running time would
    // show the rest.
    const int depth = 20;
    for (int i = 0; i < depth; ++i)
        chain += "obj|Fragment\nobj|Molecule\nobj|BioObject\nobj|DBObj|" + std::to_string(i) +
                 "|f|a|b|c|d|e|f||g\nend\n";
    chain += CepText::Contig("inner", {{1, 0, {}, false}});
    // These lines close BioObject, Molecule and Fragment of one level. Topology 2 is refused, so
    // all twenty fragments fail, but only after everything nested inside them has been passed.
    for (int i = 0; i < depth; ++i)
        chain += "end|2|x\nend\nend\n";
    Recorder read(CepText::Project(chain));
    EXPECT_TRUE(read.result.whole);
    EXPECT_EQ(read.contigs.size(), 1u);
    EXPECT_EQ(read.identities.size(), std::size_t(depth));
}

TEST(ContigExpressGrammar, Recognition)
{
    // The signature is looked for at offset 2, and the two bytes before it may be anything, as
    // "xy" shows. The second text is exactly 2 + 21 = 23 bytes long, the shortest that can match.
    const std::string cases[] = {"\r\nobj|SequencingProject|1", "xyobj|SequencingProject"};
    for (const std::string& text : cases)
        EXPECT_TRUE(LooksLikeProject(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) << text;
    // One character short of the full signature, 22 bytes, so there is not enough text to compare.
    const std::string shortText = "\r\nobj|SequencingProjec";
    EXPECT_FALSE(LooksLikeProject(reinterpret_cast<const std::uint8_t*>(shortText.data()), shortText.size()));
    const std::string atStart = "obj|SequencingProject|1";
    EXPECT_FALSE(LooksLikeProject(reinterpret_cast<const std::uint8_t*>(atStart.data()), atStart.size()));
}

TEST(ContigExpressOperations, InsertionAtFive)
{
    InsertOperation insert;
    insert.position = 5;
    insert.hasConfidence = true;
    // Position 5 with both counters at zero is index 5 in each buffer. The marks go into buffers
    // that already contain the inserted base, and the undo steps remove that base from theirs.
    std::vector<std::uint8_t> codes(8, 1), confidences(8, 30), original(9, 40);
    std::string letters = "ACGTAXCGT";
    insert.MarkInBases(codes);
    insert.MarkInConfidences(confidences);
    insert.UndoInBases(letters);
    insert.UndoInConfidences(original);
    // The mark sets the top bit and keeps the base code: 1 becomes 0x81. The confidence at the
    // same index drops to 0.
    EXPECT_EQ(codes[5], 0x81);
    EXPECT_EQ(codes[4], 1);
    EXPECT_EQ(confidences[5], 0);
    EXPECT_EQ(letters, "ACGTACGT");
    EXPECT_EQ(original.size(), 8u);
}

TEST(ContigExpressOperations, DeleteThenEdit)
{
    DeleteOperation deletion;
    deletion.range = {3, 6};
    deletion.deletedBases = "GGG";
    deletion.deletedConfidences = {7, 8, 9};
    EditOperation edit;
    edit.position = 8;
    edit.originalBase = 'C';
    // Position 8 counts the three deleted bases, which the current letters no longer have. Marking
    // therefore goes to 8 - 3 = 5, where code 2 becomes 0x82.
    edit.deletedBefore = 3;
    std::vector<std::uint8_t> codes(7, 2);
    edit.MarkInBases(codes);
    EXPECT_EQ(codes[5], 0x82);
    std::string letters = "AAATTTT"; // the current letters: three removed at 3
    // The deletion has to be undone first. It gives AAAGGGTTTT, in which the edit's position 8 is
    // a valid index and gets its C back; in the seven current letters that index would lie
    // outside.
    deletion.UndoInBases(letters);
    edit.UndoInBases(letters);
    EXPECT_EQ(letters, "AAAGGGTTCT");
    std::vector<std::uint8_t> original = {1, 1, 1, 2, 2};
    deletion.UndoInConfidences(original);
    EXPECT_EQ(original, (std::vector<std::uint8_t>{1, 1, 1, 7, 8, 9, 2, 2}));
}

// Undoing the insertion shortens the trace and notes in samplesRemoved by how much. The deletion
// undone afterwards uses that number to place its own samples, so the two steps work only in this
// order and on the same object.
TEST(ContigExpressOperations, TraceOfAnInsertedBaseAndALaterDeletion)
{
    // Trace of the edited bases: 3 bases, the middle one inserted with made-up samples at 20.
    ChromatogramValues trace;
    trace.basePositions = {10, 20, 30};
    for (int c = 0; c < 4; ++c) {
        trace.Channel(c).assign(40, 5);
        trace.Channel(c)[20] = c == 0 ? 0x8000 : 7;
    }
    InsertOperation insert;
    insert.position = 1;
    DeleteOperation deletion; // a base removed after the last one, at edited index 3
    deletion.range = {3, 4};
    deletion.insertedBefore = 1;
    deletion.deletedTrace.basePositions = {35};
    for (int c = 0; c < 4; ++c)
        deletion.deletedTrace.Channel(c).assign(4, 9);

    ChromatogramValues original = trace;
    insert.UndoInTrace(original);
    // Nine of the 40 samples go, which leaves 31, and the peak at 30 moves to 30 - 9 = 21.
    EXPECT_EQ(original.channel1.size(), 31u);
    EXPECT_EQ(original.samplesRemoved, 9);
    EXPECT_EQ(original.basePositions, (std::vector<std::uint16_t>{10, 21}));
    deletion.UndoInTrace(original);
    // The restored peak and samples go 9 samples earlier than the file's numbers say.
    EXPECT_EQ(original.basePositions, (std::vector<std::uint16_t>{10, 21, 26}));
    EXPECT_EQ(original.channel1.size(), 35u);
    EXPECT_EQ(original.channel2[26], 9);
    EXPECT_EQ(original.channel2[25], 5);
}

TEST(ContigExpressOperations, RebuiltPositionsOfInsertions)
{
    struct Case {
        const char* name;
        std::uint32_t position;
        std::vector<std::uint16_t> expected;
    };
    // An inserted base gets a position made from its neighbours. At the start it is half of the
    // first peak, 10 / 2 = 5. Between 20 and 31 it is the middle, 25.5, rounded down to 25. After
    // the last peak it is 31 + 10 = 41.
    const Case cases[] = {
        {"at the start", 0, {5, 10, 20, 31}},
        {"between two bases", 2, {10, 20, 25, 31}},
        {"at the end", 3, {10, 20, 31, 41}},
    };
    for (const Case& c : cases) {
        ChromatogramValues trace;
        trace.basePositions = {10, 20, 31};
        InsertOperation insert;
        insert.position = c.position;
        insert.RedoInBasePositions(trace);
        EXPECT_EQ(trace.basePositions, c.expected) << c.name;
    }
    ChromatogramValues trace;
    trace.basePositions = {1, 2, 3, 4, 5};
    DeleteOperation deletion;
    deletion.range = {1, 3};
    deletion.RedoInBasePositions(trace);
    EXPECT_EQ(trace.basePositions, (std::vector<std::uint16_t>{1, 4, 5}));
    // Indices 1 and 2 go, since the range excludes 3, and the count of peaks taken out is kept in
    // the trace.
    EXPECT_EQ(trace.peaksRemoved, 2);
}

TEST(ContigExpressOperations, IndicesOutsideTheirBufferAreRefused)
{
    std::vector<std::uint8_t> codes(3);
    std::string letters = "ACG";
    ChromatogramValues trace;
    EditOperation edit;
    // The first index past three elements.
    edit.position = 3;
    EXPECT_THROW(edit.MarkInBases(codes), std::out_of_range);
    EXPECT_THROW(edit.UndoInBases(letters), std::out_of_range);
    InsertOperation insert;
    insert.position = 1;
    // 1 - 2 gives -1, which must be refused and not turn into a huge unsigned index.
    insert.deletedBefore = 2; // a negative index
    EXPECT_THROW(insert.MarkInConfidences(codes), std::out_of_range);
    EXPECT_THROW(insert.RedoInBasePositions(trace), std::out_of_range);
    EXPECT_THROW(insert.UndoInTrace(trace), std::out_of_range);
    DeleteOperation deletion;
    deletion.range = {5, 7};
    deletion.deletedBases = "AA";
    EXPECT_THROW(deletion.UndoInBases(letters), std::out_of_range);
    // Both refused undo steps left the letters alone, so the index is checked before anything is
    // changed.
    EXPECT_EQ(letters, "ACG");
}

TEST(ContigExpressFeature, JoinsQualifierContinuations)
{
    struct Case {
        std::vector<std::string> texts, expected;
    };
    // A text that starts with a slash opens a new qualifier, and any other is appended to the one
    // before it after a blank. An empty text still adds its blank, which is why "/x=y", "" and "z"
    // join with two blanks.
    const Case cases[] = {
        {{"/note=first", "part", "/label=x"}, {"/note=first part", "/label=x"}},
        {{"/note=a", "b", "/x=y", "", "z"}, {"/note=a b", "/x=y  z"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Feature feature;
        feature.qualifiers = c.texts;
        feature.JoinQualifierContinuations();
        EXPECT_EQ(feature.qualifiers, c.expected);
    }
}
