// Trimming a contig's fragment ends by evidence through the real bridge library: the contig sent
// over the library's contig exports comes back as one kept interval per fragment, which the contig
// applies to its fragments (5' end first in the reports, also for reversed fragments); a failing
// companion link raises its exception and leaves the process's one trim slot free.
#include "Main/ContigModel/CPAContig.h"
#include "Main/ContigModel/CPAFragment.h"

#include "AssemblyTestSupport.h"
#include "BridgeGateWay/Exports.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ToolFrontEnds/VXRException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <tuple>

using namespace AssemblyTest;

namespace {

namespace fs = std::filesystem;
using Item = HXCounted<CPersistentAlignment>;
using Report = std::tuple<std::string, std::int32_t, std::int32_t>;

std::string KeptLetters(CPersistentAlignment& item)
{
    return Letters(item.GetData()->GetKeptBases());
}

// ---- one fragment's share: the arithmetic of the callback, without the bridge ----

struct ShareCase {
    const char* name;
    bool complemented;
    std::int32_t start;
    std::int32_t end;
    std::int32_t offsetAfter;
    const char* keptAfter;
    std::optional<std::pair<std::int32_t, std::int32_t>> reported; // (5', 3')

    friend void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }
};

class EvidenceTrimShare : public testing::TestWithParam<ShareCase> { };

TEST_P(EvidenceTrimShare, MovesTrimsAndCountsFivePrimeFirst)
{
    const ShareCase& c = GetParam();
    ScratchProject project;
    Item fragment = FragmentItem("read", "ACGTTGCAAC");
    fragment->GetData()->SetOffset(5);
    if (c.complemented)
        fragment->GetData()->SetComplementedFlag(1);
    const auto reported = CPAContig::ApplyEvidenceTrim(*fragment, c.start, c.end);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(fragment->GetData()->GetOffset(), c.offsetAfter) << "the kept bases stay in their columns";
    EXPECT_EQ(KeptLetters(*fragment), c.keptAfter);
    EXPECT_EQ(fragment->GetData()->GetStoredLength(true), 10) << "trimmed bases stay in the untrimmed data";
}

INSTANTIATE_TEST_SUITE_P(Cases, EvidenceTrimShare,
    testing::Values(
        ShareCase{"KeepsItsExtent", false, 0, 10, 5, "ACGTTGCAAC", std::nullopt},
        ShareCase{"KeepsItsExtentReversed", true, 0, 10, 5, "ACGTTGCAAC", std::nullopt},
        ShareCase{"LeftEnd", false, 3, 10, 8, "TTGCAAC", std::make_pair(3, 0)},
        ShareCase{"RightEnd", false, 0, 7, 5, "ACGTTGC", std::make_pair(0, 3)},
        ShareCase{"BothEnds", false, 4, 8, 9, "TGCA", std::make_pair(4, 2)},
        // A reversed read that loses 4 bases on the left and 2 on the right in contig orientation
        // lost 2 at its 5' end.
        ShareCase{"BothEndsReversed", true, 4, 8, 9, "TGCA", std::make_pair(2, 4)},
        ShareCase{"NothingKept", false, 5, 5, 10, "", std::make_pair(5, 5)}),
    [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST(EvidenceTrimShare, IntervalOutsideTheFragmentChangesNothing)
{
    ScratchProject project;
    Item fragment = FragmentItem("read", "ACGTTGCAAC");
    fragment->GetData()->SetOffset(5);
    const std::pair<std::int32_t, std::int32_t> bad[] = {{-1, 5}, {0, 11}, {6, 5}};
    for (const auto& [start, end] : bad) {
        EXPECT_THROW(CPAContig::ApplyEvidenceTrim(*fragment, start, end), std::out_of_range) << start << ", " << end;
        EXPECT_EQ(fragment->GetData()->GetOffset(), 5);
        EXPECT_EQ(KeptLetters(*fragment), "ACGTTGCAAC");
    }
}

// ---- the whole trim through libVXRBridge ----

// A companion link to the bridge's stand-in companion, in a preference domain of the test's own
// (the trim limits are the defaults: 50 bases at each end, blind to the strand).
class EvidenceTrim : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rw-trim-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "config");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        fs::create_symlink(fs::path(RW_BINARY_DIR) / "BridgeGateWay" / "CompanionPeer", folder / "CorvantServer");
        std::ofstream((folder / "peer-mode").string()) << "normal";
    }
    void TearDown() override
    {
        stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void StartLink()
    {
        start(folder.c_str(), "CorvantServer");
        ASSERT_EQ(sessionFailed(), 0);
    }

    fs::path folder;
    ScratchProject project;
};

// A contig over a 300-base reference: read A covers columns 0-249, read B columns 100-299 with a
// wrong base at its index 10 (column 110), where A's inner part (all but 50 bases at each end)
// speaks against it. B's outer 50 bases on that side are kept only up to that base.
struct TrimmableContig {
    const std::string genome = RandomBases(300, 17);
    HXCounted<CPAContig> contig = HXCounted<CPAContig>::Adopt(static_cast<CPAContig*>(NewContig(nullptr)));
    Item reference;
    Item a;
    Item b;
    std::string bBases;

    explicit TrimmableContig(bool bReversed)
    {
        contig->Rename("Contig[0001]", false);
        bBases = genome.substr(100);
        bBases[10] = bBases[10] == 'A' ? 'C' : 'A';
        reference = Add("reference", genome, 0);
        reference->GetData()->SetReferenceSequence(true);
        a = Add("readA", genome.substr(0, 250), 0);
        b = Add("readB", bBases, 100);
        if (bReversed)
            b->GetData()->SetComplementedFlag(1);
        contig->GetChildExtent();
    }
    ~TrimmableContig() { contig->ReleaseTree(); }

    Item Add(const std::string& name, const std::string& letters, std::int32_t offset)
    {
        Item child = FragmentItem(name, letters);
        child->GetData()->SetOffset(offset);
        contig->AddChild(child.Get(), 100000, false);
        return child;
    }
};

TEST_F(EvidenceTrim, KeptIntervalsComeBackForEveryFragment)
{
    StartLink();
    for (const bool reversed : {false, true}) {
        TrimmableContig made(reversed);
        std::vector<Report> reports;
        made.contig->TrimEndsByEvidence([&](const std::string& name, std::int32_t fivePrime, std::int32_t threePrime) {
            reports.emplace_back(name, fivePrime, threePrime);
        });
        // B loses its first 11 bases in contig orientation: its 5' end when it reads forward, its
        // 3' end when it is reversed. A and the reference keep their extent and are not reported.
        const std::vector<Report> expected {reversed ? Report{"readB", 0, 11} : Report{"readB", 11, 0}};
        EXPECT_EQ(reports, expected) << (reversed ? "reversed" : "forward");
        EXPECT_EQ(made.b->GetData()->GetOffset(), 111);
        EXPECT_EQ(KeptLetters(*made.b), made.bBases.substr(11));
        EXPECT_EQ(KeptLetters(*made.a), made.genome.substr(0, 250));
        EXPECT_EQ(KeptLetters(*made.reference), made.genome);
        EXPECT_EQ(made.contig->GetData()->GetStoredLength(false), 300) << "the contig is fitted to its children";
        EXPECT_EQ(KeptLetters(*made.contig).substr(105, 10), made.genome.substr(105, 10))
            << "the wrong base no longer speaks in the consensus";
    }
}

TEST_F(EvidenceTrim, FailingLinkRaisesAndLeavesTheSlotFree)
{
    stop(); // the session state is now 3: not started
    TrimmableContig made(false);
    int reportCalls = 0;
    const auto count = [&](const std::string&, std::int32_t, std::int32_t) { ++reportCalls; };
    EXPECT_THROW(made.contig->TrimEndsByEvidence(count), NotStarted);
    EXPECT_EQ(reportCalls, 0);
    EXPECT_EQ(made.b->GetData()->GetOffset(), 100) << "nothing was trimmed";
    EXPECT_EQ(KeptLetters(*made.b), made.bBases);

    // The slot was freed: the next trim runs.
    StartLink();
    made.contig->TrimEndsByEvidence(count);
    EXPECT_EQ(reportCalls, 1);
    EXPECT_EQ(made.b->GetData()->GetOffset(), 111);
}

// A failure inside the callback ends the trim once the bridge has returned: the fragment already
// cut stays cut, the contig is fitted to it, and the slot is free again.
TEST_F(EvidenceTrim, FailureInTheReportEndsTheTrim)
{
    StartLink();
    {
        TrimmableContig made(false);
        EXPECT_THROW(made.contig->TrimEndsByEvidence(CPersistentAlignment::TrimReport()), std::bad_function_call)
            << "an empty report function";
        EXPECT_EQ(made.b->GetData()->GetOffset(), 111) << "the cut made before the report stays";
        EXPECT_EQ(made.contig->GetData()->GetStoredLength(false), 300);
    }
    {
        TrimmableContig made(false);
        TrimmableContig other(false);
        const auto nested = [&](const std::string&, std::int32_t, std::int32_t) {
            other.contig->TrimEndsByEvidence([](const std::string&, std::int32_t, std::int32_t) {});
        };
        EXPECT_THROW(made.contig->TrimEndsByEvidence(nested), std::logic_error) << "one trim at a time";
        EXPECT_EQ(other.b->GetData()->GetOffset(), 100) << "the nested trim did nothing";
    }
    TrimmableContig made(false);
    int reportCalls = 0;
    made.contig->TrimEndsByEvidence([&](const std::string&, std::int32_t, std::int32_t) { ++reportCalls; });
    EXPECT_EQ(reportCalls, 1) << "the slot is free after both failures";
}

} // namespace
