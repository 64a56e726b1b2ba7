// Multi-phase end trimming of project items: real chromatograms imported through the product's
// ABI import and trimmed, compared with trim_oracle.py (the rule written again in Python over
// Biopython's reading of the same files); the annotations, the orientation, the preview and the
// empty result on items made from letters.
#include "Main/Trimming/MultiPhaseTrim.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for as long as the object lives: the destructor removes it with its
// contents, so paths made with the slash operator must not be used after that.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "rwtrim.XXXXXX").string();
        fPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() { fs::remove_all(fPath); }
    std::string operator/(const std::string& name) const { return fPath + "/" + name; }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

// Builds an item straight from letters, with no import involved. The kept range is set to the
// whole read, so a later length or kept string shows just what the trim under test did. Without
// confidences, none are stored.
HXCounted<CPersistentAlignment> ItemOf(const std::string& letters, std::vector<std::uint8_t> confidences = {})
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> codes = Encode(letters);
    // An empty read is passed as a null pointer with a count of zero, not as whatever data()
    // returns for an empty vector.
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    if (!confidences.empty())
        data->GetDBRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// Decodes in place: the vector holds base codes before the call and letters after it. It covers
// the kept range, so trimmed bases don't appear, though they may still be stored.
std::string Kept(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> codes = item.GetData()->GetKeptBases();
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    return std::string(codes.begin(), codes.end());
}

// A plain copy of what the tests check on a feature, with memberwise equality so that std::find
// can look for a whole annotation at once.
struct Annotation {
    std::string key;
    std::string name;
    std::int32_t start; // display, 0-based
    std::int32_t end;
    bool pending;
    bool threePrime;
    bool operator==(const Annotation&) const = default;
};

// Reads the trim annotations from the secondary feature list, in list order. Tests search the
// result instead of indexing it, since one trim may record several criteria.
std::vector<Annotation> Annotations(CPersistentAlignment& item)
{
    std::vector<Annotation> found;
    CFeatureList* list = item.GetData()->GetSecondaryFeatureList();
    for (const HXCounted<CFeature>& feature : list->GetAllFeatures())
        found.push_back({feature->GetKeyName(), feature->GetName(), feature->GetStart(true), feature->GetEnd(true),
                         IsPendingTrim(*feature), IsThreePrimeEnd(*feature)});
    return found;
}

// The phase sets the oracle comparison runs: the defaults, and two that reach the other criteria
// and later phases. The trace criteria stay off: the oracle has no chromatogram analysis.
std::vector<TrimPhaseSet> OracleSets()
{
    // The first set stays as constructed and stands for the defaults; the other two are altered
    // below.
    std::vector<TrimPhaseSet> sets(3);
    // The second set asks for higher confidence at both ends and, from base 50 after the 5' point,
    // for small windows of 10 with a low limit on ambiguous bases.
    TrimPhaseSettings& strict = sets[1].phases[0];
    strict.confidenceThreshold5 = 30;
    strict.confidenceThreshold3 = 35;
    strict.window5Confidence = 10;
    strict.maxLowConfidence5 = 1;
    strict.window3Confidence = 15;
    strict.maxLowConfidence3 = 2;
    strict.startAfter5 = 50;
    strict.windowAfter5 = 10;
    strict.maxAmbiguousAfter5 = 1;
    // A later phase is switched on explicitly. It combines a minimum 5' trim of 5, a maximum
    // length of 400 and the removal of ambiguous ends, so a difference in how phases follow each
    // other shows up in the totals.
    TrimPhaseSettings& second = sets[1].phases[1];
    second.enabled = true;
    second.trim5AtLeast = true;
    second.atLeast5 = 5;
    second.limitLength = true;
    second.maxLength = 400;
    second.trimAmbiguousEnds = true;

    // The third set varies the window sizes instead: 5 bases at the 5' end against 40 at the 3'
    // end.
    TrimPhaseSettings& narrow = sets[2].phases[0];
    narrow.window5Ambiguous = 5;
    narrow.maxAmbiguous5 = 1;
    narrow.window3Ambiguous = 40;
    narrow.maxAmbiguous3 = 5;
    narrow.window5Confidence = 5;
    narrow.maxLowConfidence5 = 1;
    // Indexes 2 and 4 are enabled while 1 and 3 keep their defaults, which checks that enabled
    // phases need not be neighbours.
    TrimPhaseSettings& third = sets[2].phases[2];
    third.enabled = true;
    third.trim3LowConfidence = true;
    third.confidenceThreshold3 = 40;
    third.window3Confidence = 30;
    third.maxLowConfidence3 = 10;
    TrimPhaseSettings& fifth = sets[2].phases[4];
    fifth.enabled = true;
    fifth.trim3AmbiguousAfter5 = true;
    // Zero for the start, the window and the allowed count takes the boundary values of this
    // criterion through both implementations.
    fifth.startAfter5 = 0;
    fifth.windowAfter5 = 0;
    fifth.maxAmbiguousAfter5 = 0;
    return sets;
}

// Rebuilds the format registry and resets the format settings before each test, so an import
// doesn't depend on what an earlier test in the process left behind.
class RealTraces : public testing::Test {
protected:
    void SetUp() override
    {
        // The lists are cleared before the registry is built; the order matters because the
        // registry belongs to the process, not to the fixture.
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }

    // The imported fragment as an item, or null when the import refuses the file.
    HXCounted<CPersistentAlignment> Import(const std::string& path)
    {
        // Each call imports afresh, so two calls on one path give two items that can be trimmed
        // separately. A refused file and a file that yields other than one item both come back as
        // null, which callers must test first.
        CAlignmentDataList items;
        try {
            ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, FourCC("ABI1"));
        } catch (const CException&) {
            return {};
        }
        if (items.GetCount() != 1)
            return {};
        // List positions start at 1, so with a count of one the single entry is at 1.
        return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(items.GetAt(1)));
    }

    ScratchFolder folder;
};

} // namespace

// The phase sets go out as files, the oracle writes one result line for each trace and set, and
// each line is then replayed: import, preview, trim, compare.
TEST_F(RealTraces, ClipPointsMatchTheIndependentRule)
{
    std::vector<std::string> traces;
    for (const auto& entry : fs::directory_iterator("/usr/share/doc/python-biopython-doc/Tests/Abi"))
        traces.push_back(entry.path().string());
    traces.push_back("/usr/share/EMBOSS/test/data/abiview.abi");
    // Directory iteration has no defined order; sorting makes runs and their failure messages
    // comparable.
    std::sort(traces.begin(), traces.end());
    ASSERT_GE(traces.size(), 9u) << "python-biopython-doc and emboss-test must be installed";

    const std::vector<TrimPhaseSet> sets = OracleSets();
    // The argument order is the interpreter, the script, the output folder, one file for each
    // phase set, a separator, then the traces.
    std::vector<std::string> arguments = {"/usr/bin/python3", (fs::path(RW_SOURCE_DIR) / "Main/Trimming/tests/trim_oracle.py").string(),
                                          folder.Path()};
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string name = folder / ("set" + std::to_string(i));
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the oracle starts. Both sides work from the same serialized settings.
        std::ofstream(name, std::ios::binary) << sets[i].ToBytes();
        arguments.push_back(name);
    }
    // Both lists vary in length, so the separator tells the script where the sets end and the
    // traces begin.
    arguments.push_back("--");
    arguments.insert(arguments.end(), traces.begin(), traces.end());
    ASSERT_EQ(exchange_test::RunTool(arguments, "", ""), 0) << "python3-biopython must be installed";

    std::ifstream results(folder / "results");
    std::string line;
    // Counting the compared lines guards against a loop that never ran: with a missing or empty
    // result file no check inside it would fail, but the total would be 0 instead of 24.
    int compared = 0;
    int trimmed = 0;
    int emptied = 0;
    while (std::getline(results, line)) {
        // A line holds the trace name, the set number and three numbers: bases off the 5' end,
        // bases off the 3' end, and whether the read would be emptied. For a trace the oracle
        // could not read, the word "refused" stands in place of the set number.
        std::istringstream fields(line);
        std::string trace;
        std::string setText;
        fields >> trace >> setText;
        SCOPED_TRACE(line);
        if (setText == "refused")
            continue;
        const std::size_t set = std::stoul(setText);
        TrimTotals expected;
        int expectedEmptied = 0;
        fields >> expected.fivePrime >> expected.threePrime >> expectedEmptied;
        // The trace is imported from the scratch folder under the name the oracle reported. It is
        // imported again for each line because RunTrimPhases changes the item, and a second set
        // must start from the full read.
        HXCounted<CPersistentAlignment> item = Import(folder / trace);
        ASSERT_TRUE(item) << "the import refused a trace Biopython reads";
        const std::int32_t length = item->GetData()->GetLength(false);

        // The preview has to come before the run. Afterwards it would work on a read already
        // trimmed and its totals could not be compared.
        const TrimTotals preview = PreviewTrimPhases(sets[set], *item);
        EXPECT_EQ(item->GetData()->GetLength(false), length) << "the preview changed the item";
        const TrimTotals totals = RunTrimPhases(sets[set], *item);
        EXPECT_EQ(totals.fivePrime, expected.fivePrime);
        EXPECT_EQ(totals.threePrime, expected.threePrime);
        EXPECT_EQ(totals.emptied, expectedEmptied != 0);
        EXPECT_EQ(preview.fivePrime, totals.fivePrime);
        EXPECT_EQ(preview.threePrime, totals.threePrime);
        EXPECT_EQ(preview.emptied, totals.emptied);
        // This must hold for reads reported as emptied too: the totals describe what was really
        // removed, and the next check demands that something is left.
        EXPECT_EQ(item->GetData()->GetLength(false), length - totals.fivePrime - totals.threePrime);
        EXPECT_GT(item->GetData()->GetLength(false), 0);
        ++compared;
        // The comparison adds 1 or 0, so this counts reads that lost bases, not the bases.
        trimmed += totals.fivePrime + totals.threePrime > 0;
        emptied += totals.emptied;
    }
    // Eight traces Biopython reads, three sets; most real reads lose bases at some end, and
    // the five-N trace would be emptied.
    EXPECT_EQ(compared, 24);
    // These are lower limits, not exact counts: 15 of the 24 comparisons must trim something,
    // which shows that the agreement above isn't just zeros matching zeros.
    EXPECT_GE(trimmed, 15);
    EXPECT_GE(emptied, 1);
}

// One read is imported twice and one copy is turned. Trimming must take the same bases from both,
// because 5' and 3' refer to the direction in which the read was sequenced, not to the way the
// item lies at the moment.
TEST_F(RealTraces, ReverseComplementedTraceTrimsAtItsOwnEnds)
{
    ScratchFolder copies;
    const std::string source = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";
    ASSERT_EQ(exchange_test::RunTool({"/bin/gzip", "-dc", source}, "", copies / "3730.ab1"), 0);
    HXCounted<CPersistentAlignment> forward = Import(copies / "3730.ab1");
    HXCounted<CPersistentAlignment> reversed = Import(copies / "3730.ab1");
    ASSERT_TRUE(forward && reversed);
    reversed->ReverseComplement(*CAmbiguityMgr::Instance());
    // The test needs the data itself marked as complemented. If turning the item hasn't done that,
    // the data is turned separately, and the assertion below stops the test should neither have
    // worked.
    if (!reversed->GetData()->IsComplemented())
        reversed->ReverseComplementData(*CAmbiguityMgr::Instance());
    ASSERT_TRUE(reversed->GetData()->IsComplemented());

    // The preview runs while the item is still turned: it must give the totals of the forward read
    // and leave the orientation alone, unlike the real run.
    const TrimTotals preview = PreviewTrimPhases(TrimPhaseSet(), *reversed);
    EXPECT_TRUE(reversed->GetData()->IsComplemented()) << "the preview turned the item";
    const TrimTotals a = RunTrimPhases(TrimPhaseSet(), *forward);
    const TrimTotals b = RunTrimPhases(TrimPhaseSet(), *reversed);
    // After the real run the item lies in its sequenced direction again, which is why the kept
    // letters can be compared below without turning either string.
    EXPECT_FALSE(reversed->GetData()->IsComplemented());
    EXPECT_EQ(a.fivePrime, b.fivePrime);
    EXPECT_EQ(a.threePrime, b.threePrime);
    EXPECT_EQ(preview.fivePrime, a.fivePrime);
    EXPECT_EQ(preview.threePrime, a.threePrime);
    EXPECT_GT(a.fivePrime + a.threePrime, 0);
    EXPECT_EQ(Kept(*forward), Kept(*reversed));
}

TEST(ItemTrim, AnnotationsRecordEachCriterionOnTheTrimAnnotationList)
{
    // N's at 0, 5, 10, 15 and a tail of 30 N's: the 5' scan trims 6; the scan that starts 100
    // bases after the 5' point stops at the first window of 26 holding four N's (378).
    std::string letters = Repeat("ACGT", 100);
    for (std::size_t i : {0, 5, 10, 15})
        letters[i] = 'N';
    letters += Repeat("N", 30);
    HXCounted<CPersistentAlignment> item = ItemOf(letters);
    const TrimTotals totals = RunTrimPhases(TrimPhaseSet(), *item);
    // The fifth N in reading order lies far away in the tail, so the 5' scan sees just the four
    // near the start. From base 6 on, 10 and 15 are the two left in its window.
    EXPECT_EQ(totals.fivePrime, 6);
    // The read has 400 + 30 = 430 letters. The window of 26 starting at 378 ends at 403 and so
    // takes in the N's at 400 to 403, the first to reach four; 430 - 378 = 52 bases go.
    EXPECT_EQ(totals.threePrime, 52);
    EXPECT_EQ(Kept(*item), letters.substr(6, 378 - 6));
    const std::vector<Annotation> found = Annotations(*item);
    ASSERT_FALSE(found.empty());
    // Raw coordinates: the annotation keeps the bases it names after the trim has moved.
    const Annotation fivePrime{"Readweaver_Ends", "5' trailing, first 25 bases < 3 ambigs", 0, 5, true, false};
    EXPECT_NE(std::find(found.begin(), found.end(), fivePrime), found.end());
    bool threePrimeSeen = false;
    for (const Annotation& a : found)
        if (a.threePrime) {
            threePrimeSeen = true;
            // 429 is the last position of the 430 letters, so each 3' annotation reaches the end
            // of the raw read whichever criterion recorded it.
            EXPECT_EQ(a.end, 429) << a.name;
            EXPECT_TRUE(a.pending);
        }
    EXPECT_TRUE(threePrimeSeen);
}

// In a read of N's every window fails, so no clip point could leave a base. The outcome must be
// all or nothing: the full length stays, and no annotation is left to suggest a trim that was not
// made.
TEST(ItemTrim, ReadThatWouldBeEmptiedIsKeptAndReported)
{
    HXCounted<CPersistentAlignment> item = ItemOf(Repeat("N", 40));
    const TrimTotals totals = RunTrimPhases(TrimPhaseSet(), *item);
    EXPECT_TRUE(totals.emptied);
    EXPECT_EQ(item->GetData()->GetLength(false), 40);
    EXPECT_TRUE(Annotations(*item).empty());
}

// The counts are limited to what the read has at that moment. A count above the length empties the
// read, and a count of zero or below changes nothing.
TEST(ItemTrim, DirectTrimsNeverRemoveMoreThanTheReadHas)
{
    struct Case {
        const char* name;
        std::int32_t fivePrime, threePrime;
        std::string kept;
    };
    const Case cases[] = {
        {"both ends", 2, 3, "GTACG"},
        {"zero does nothing", 0, 0, "ACGTACGTAC"},
        {"negative does nothing", -4, -1, "ACGTACGTAC"},
        {"5' beyond the read", 50, 0, ""},
        {"3' beyond the read", 0, 50, ""},
    };
    for (const Case& c : cases) {
        HXCounted<CPersistentAlignment> item = ItemOf("ACGTACGTAC");
        // The 3' end goes first: with 2 and 3, ACGTACGTAC becomes ACGTACG and then GTACG. The 5'
        // count therefore meets a read that may already be shorter.
        TrimThreePrimeBases(*item, c.threePrime);
        TrimFivePrimeBases(*item, c.fivePrime);
        EXPECT_EQ(Kept(*item), c.kept) << c.name;
        // The stored length stays 10 even when nothing is kept: a trim moves the limits of the
        // kept range and doesn't discard bases.
        EXPECT_EQ(item->GetData()->GetStoredLength(true), 10) << c.name;
    }
}

TEST(ItemTrim, BadBaseTests)
{
    // The values around the threshold of 25 show that it is a strict limit: 24 is low, 25 is not.
    // The letters show that a gap counts as ambiguous just as N and R do, and that the two tests
    // are independent: the A with confidence 0 is low but not ambiguous.
    HXCounted<CPersistentAlignment> item = ItemOf("ACGTNRA-", {40, 40, 10, 24, 25, 60, 0, 99});
    const IsAmbiguousBase ambiguous;
    const IsLowConfidenceBase low(25);
    const bool expectedAmbiguous[] = {false, false, false, false, true, true, false, true};
    const bool expectedLow[] = {false, false, true, true, false, false, true, false};
    for (std::int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(ambiguous(*item, i), expectedAmbiguous[i]) << i;
        EXPECT_EQ(low(*item, i), expectedLow[i]) << i;
    }
}
