// Random editing of a contig in a real project, as the contig editor's tasks change it: typing
// over a base, deleting and inserting bases, inserting gap columns, dragging a fragment, and undo
// and redo of each. After every step the stored consensus (codes, and confidences for the
// confidence method) must equal a full recomputation, an undo must give back exactly the state
// before the step and a redo the state after it; at the end the project is saved and reopened and
// the consensus read back must still equal a full recomputation. Recomputing only the edited
// columns would leave stale columns next to long gap runs.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// Returns an empty vector when there are no confidences or no columns. Full relies on this to know
// that there is nothing to write back.
std::vector<std::uint8_t> KeptConfidences(const CPersistentAlignmentData& data)
{
    std::vector<std::uint8_t> values;
    if (data.HasConfidences() && data.GetStoredLength(false) > 0) {
        values.resize(std::size_t(data.GetStoredLength(false)));
        data.ReadConfidences(0, std::int32_t(values.size()), values.data(), false);
    }
    return values;
}

// Everything an edit may change.
struct Snapshot {
    // The three row vectors run in parallel: entry i of each belongs to the same child of the
    // contig.
    std::vector<std::int32_t> offsets;
    std::vector<std::vector<std::uint8_t>> bases;
    std::vector<std::vector<std::uint8_t>> confidences;
    std::vector<std::uint8_t> consensus;
    // Left empty unless the confidence method is in use, so that the comparison then ignores it.
    std::vector<std::uint8_t> consensusConfidences;
    bool operator==(const Snapshot&) const = default;
};

// Which parts of two snapshots differ, for the failure message.
std::string Differences(const Snapshot& a, const Snapshot& b)
{
    std::string text;
    // The shorter of the two row lists sets the limit, so snapshots with unequal row counts can
    // still be described without reading past an end. Rows are reported from 1, the way
    // GetChildData numbers them.
    for (std::size_t i = 0; i < std::min(a.offsets.size(), b.offsets.size()); ++i) {
        if (a.offsets[i] != b.offsets[i])
            text += " offset of row " + std::to_string(i + 1) + ";";
        if (a.bases[i] != b.bases[i])
            text += " bases of row " + std::to_string(i + 1) + ";";
        if (a.confidences[i] != b.confidences[i])
            text += " confidences of row " + std::to_string(i + 1) + ";";
    }
    if (a.consensus != b.consensus)
        text += " consensus;";
    // The sizes are included because a missing set of confidences and a set with other values
    // would otherwise read the same.
    if (a.consensusConfidences != b.consensusConfidences)
        text += " consensus confidences (" + std::to_string(a.consensusConfidences.size()) + " and " +
                std::to_string(b.consensusConfidences.size()) + ");";
    return text;
}

// Copies the values out of the contig, so a snapshot stays as it was while later edits change the
// rows.
Snapshot Take(const CPersistentAlignmentData& contig, bool withConsensusConfidences)
{
    Snapshot snapshot;
    for (const CPersistentAlignmentData* child : contig.Children().Items()) {
        snapshot.offsets.push_back(child->GetOffset());
        snapshot.bases.push_back(child->GetKeptBases());
        snapshot.confidences.push_back(KeptConfidences(*child));
    }
    snapshot.consensus = contig.GetKeptBases();
    if (withConsensusConfidences)
        snapshot.consensusConfidences = KeptConfidences(contig);
    return snapshot;
}

// The consensus a full recomputation gives, leaving the stored one as it was.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> Full(CPersistentAlignmentData& contig, bool withConfidences)
{
    // Both copies must be taken before the recomputation overwrites them. Putting them back
    // matters to the test: if the full result stayed, each check would repair stale columns and
    // hide errors that build up over several steps.
    const std::vector<std::uint8_t> bases = contig.GetKeptBases();
    const std::vector<std::uint8_t> confidences = KeptConfidences(contig);
    contig.RecomputeConsensus(0, contig.GetStoredLength(false));
    // Read between the recomputation and the write-back, the only moment when the contig holds the
    // full result.
    auto full = std::make_pair(contig.GetKeptBases(), withConfidences ? KeptConfidences(contig) : std::vector<std::uint8_t>{});
    (void)contig.WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
    if (!confidences.empty())
        contig.WriteConfidences(confidences.data(), 0, std::int32_t(confidences.size()), false);
    return full;
}

// Gives the column just past the last one any row covers, or 0 without rows; a row at offset 5
// with 30 bases ends at 35. The refit step compares this with the contig's stored length.
std::int32_t RowsEnd(const CPersistentAlignmentData& contig)
{
    std::int32_t end = 0;
    for (const CPersistentAlignmentData* child : contig.Children().Items())
        end = std::max(end, child->GetOffset() + child->GetStoredLength(false));
    return end;
}

// An edit as a task keeps it: what it does and what takes it back, each recomputing the consensus
// over the columns it changed, as the editor's tasks do.
struct Edit {
    std::string name;
    // Called a second time for the redo, so it must work from values fixed when the edit was made
    // and give the same result again.
    std::function<void()> apply;
    std::function<void()> revert;
};

// The pair also forms the project's file name and the test's name, so each combination may be
// listed only once.
struct ConsensusEditCase {
    std::int16_t method;
    unsigned seed;
};

class ConsensusAfterEdits : public testing::TestWithParam<ConsensusEditCase> {};

TEST_P(ConsensusAfterEdits, EqualsAFullRecomputationAfterEveryStepAndReopening)
{
    const ConsensusEditCase& c = GetParam();
    // In force before the contig is built, since building it already computes a consensus.
    ConsensusMethodScope method(c.method);
    const bool withConfidences = c.method == ConsensusMethod::kConfidence;
    std::mt19937 random(c.seed);
    // Both ends are included, so an upper limit used as an index must be the size less one.
    auto pick = [&](std::int32_t low, std::int32_t high) { return std::uniform_int_distribution<std::int32_t>(low, high)(random); };
    // Entries 0 to 3 are the bases and 4 to 6 are gaps. Picking from 0 to 6 gives a gap three
    // times in seven; picking from 0 to 3 gives a base only.
    const std::uint8_t codes[] = {1, 2, 4, 8, 16, 16, 16};

    // The process number keeps test processes running at the same time out of each other's folder,
    // which is removed at the end.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-consensus-edits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / ("edits-" + std::to_string(c.method) + "-" + std::to_string(c.seed) + ".rwp")).string();

    auto* project = new CHXNeoDatabase(3);
    // The counted handle owns the database; the plain pointer is only for calls and must not be
    // used once the handle is replaced.
    HXCounted<CHXNeoDatabase> hold = HXCounted<CHXNeoDatabase>::Adopt(project);
    project->Create();
    auto header = project->NewProjectHeaderRecord();
    header->Store(*project);
    auto root = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 1, true));
    root->GetDBRecord()->SetProjectRoot(true);
    // Ties the root to the header record, from which the reopened project looks up its root at the
    // end.
    header->AddRelated(RecordRelation::kRootFolder, root->GetDBRecord());
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 2, false));
    root->AddChild(contig.Get(), 1);

    // Reads with gap runs of every length around ten, so that edits make and end long runs.
    std::vector<Data> fragments;
    std::int32_t column = 0;
    for (int i = 0; i < 10; ++i) {
        std::string letters;
        const std::int32_t length = pick(30, 70);
        // A run of 7 to 12 gaps is followed by a base each time, so runs do not merge and no read
        // ends in a gap. The length is a minimum: a run added at 69 letters can take a read to 82.
        while (std::int32_t(letters.size()) < length) {
            if (pick(0, 5) == 0)
                letters += std::string(std::size_t(pick(7, 12)), ':');
            letters += "ACGT"[pick(0, 3)];
        }
        Data data = Fragment(project, letters, column);
        // Reads start 3 to 15 columns apart and are at least 30 long, so each overlaps the next
        // and the contig begins without holes.
        column += pick(3, 15);
        std::vector<std::uint8_t> confidences(letters.size());
        for (auto& value : confidences)
            value = std::uint8_t(pick(1, 60));
        data->GetDBRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
        // The third, sixth and ninth reads count as reverse, which gives the confidence method
        // columns with both strands.
        if (i % 3 == 2)
            data->SetComplementedFlag(1);
        contig->AddChild(data.Get(), 100000);
        fragments.push_back(data);
    }
    contig->RecomputeContigLength();

    // Does nothing while the extent is unchanged. An unconditional refit would recompute
    // everything and hide what the partial recomputation left stale.
    auto refit = [&] {
        // The editor refits the contig when the rows' extent changed (a full recomputation).
        if (RowsEnd(*contig) != contig->GetStoredLength(false))
            contig->RecomputeContigLength();
    };
    // Kinds 0 to 3 type, 4 deletes, 5 inserts, 6 and 7 add gap columns, 8 and 9 drag. All random
    // choices are made here and copied into the two functions, so undo and redo act on the same
    // place and draw no further numbers.
    auto makeEdit = [&]() -> Edit {
        const int kind = pick(0, 9);
        const std::size_t which = std::size_t(pick(0, std::int32_t(fragments.size()) - 1));
        CPersistentAlignmentData* row = fragments[which].Get();
        const std::int32_t length = row->GetStoredLength(false);
        if (kind <= 3) {
            const std::int32_t at = pick(0, length - 1);
            // The whole byte is kept, marks included, so undo also restores whether the base had
            // been edited before.
            const std::uint8_t old = row->GetBaseAt(at, false);
            const std::uint8_t typed = std::uint8_t(codes[pick(0, 6)] | 0x80);
            return {"type at " + std::to_string(at),
                    [=] { (void)row->SetBaseAt(at, typed); contig->RecomputeConsensus(row->GetOffset() + at, 1); },
                    [=] { (void)row->SetBaseAt(at, old); contig->RecomputeConsensus(row->GetOffset() + at, 1); }};
        }
        // A row of ten bases or fewer is not shortened further; kind 4 then falls through to the
        // gap columns below.
        if (kind == 4 && length > 10) {
            const std::int32_t at = pick(0, length - 1);
            const std::uint8_t old = row->GetBaseAt(at, false);
            std::uint8_t confidence = 0;
            // Read now because the deletion discards it; the undo must give the base back with
            // this exact value.
            row->ReadConfidences(at, 1, &confidence, false);
            return {"delete at " + std::to_string(at),
                    [=] {
                        bool changed = false;
                        const std::int32_t first = row->GetOffset() + at;
                        // Taken before the deletion, as the bases to the right move one column
                        // left and the row's old last column loses its vote. With offset 20,
                        // length 40 and position 5, columns 25 to 59 are recomputed although the
                        // row then ends after 58.
                        const std::int32_t end = row->GetOffset() + row->GetStoredLength(false);
                        row->DeleteBases(at, 1, changed, false);
                        contig->RecomputeConsensus(first, end - first);
                        refit();
                    },
                    [=] {
                        bool changed = false;
                        ASSERT_EQ(row->InsertBases(255, &old, at, 1, changed, false, nullptr, false), 0);
                        // The insertion is not given the old confidence, so it is written
                        // separately, and before the refit, which may already compute the
                        // consensus from it.
                        row->WriteConfidences(&confidence, at, 1, false);
                        refit();
                        const std::int32_t first = row->GetOffset() + at;
                        contig->RecomputeConsensus(first, row->GetOffset() + row->GetStoredLength(false) - first);
                    }};
        }
        if (kind == 5) {
            // Starts at 1, so the new base lands between two existing ones and the row's first
            // base stays where it is.
            const std::int32_t at = pick(1, length - 1);
            const std::uint8_t typed = std::uint8_t(codes[pick(0, 3)] | 0x80);
            return {"insert at " + std::to_string(at),
                    [=] {
                        bool changed = false;
                        ASSERT_EQ(row->InsertBases(255, &typed, at, 1, changed, false, nullptr, false), 0);
                        // The longer row may now reach past the contig's end. The contig is
                        // refitted first, so that the range below lies inside it.
                        refit();
                        const std::int32_t first = row->GetOffset() + at;
                        contig->RecomputeConsensus(first, row->GetOffset() + row->GetStoredLength(false) - first);
                    },
                    [=] {
                        bool changed = false;
                        const std::int32_t first = row->GetOffset() + at;
                        const std::int32_t end = row->GetOffset() + row->GetStoredLength(false);
                        row->DeleteBases(at, 1, changed, false);
                        contig->RecomputeConsensus(first, end - first);
                        refit();
                    }};
        }
        if (kind <= 7) {
            const std::int32_t at = pick(0, contig->GetStoredLength(false) - 1);
            const std::int32_t count = pick(1, 3);
            return {"gap columns at " + std::to_string(at),
                    [=] {
                        contig->InsertGapColumns(at, count);
                        // Only the new columns are passed, though the added gaps may turn a
                        // shorter run around them into a long one.
                        contig->RecomputeConsensus(at, count);
                    },
                    [=] {
                        // Each row loses the gaps it got, or moves back when it was moved.
                        bool changed = false;
                        for (CPersistentAlignmentData* child : contig->Children().Items()) {
                            // Three cases, with position 20 and two columns: a row now at 27 was
                            // moved and returns to 25; a row at 12 that reaches past 20 loses two
                            // gaps at its index 8; a row ending before 20 is left alone.
                            const std::int32_t inRow = at - child->GetOffset();
                            if (inRow < 0)
                                child->SetOffset(child->GetOffset() - count);
                            else if (inRow < child->GetStoredLength(false))
                                child->DeleteBases(inRow, count, changed, false);
                        }
                        // The contig's own consensus loses the same columns, which brings it back
                        // in line with the rows before the recomputation.
                        contig->DeleteBases(at, count, changed, false);
                        // The two columns on either side of the seam are enough to reach a run
                        // that got shorter on the left or the right. At column 0 there is no left
                        // neighbour, so the start is held at 0.
                        contig->RecomputeConsensus(std::max(at - 1, 0), 2);
                    }};
        }
        const std::int32_t from = row->GetOffset();
        // Keeps the row inside the present contig; the lower limit of 0 covers a row as long as
        // the contig itself.
        const std::int32_t to = pick(0, std::max(0, contig->GetStoredLength(false) - length));
        return {"drag to " + std::to_string(to),
                [=] {
                    row->SetOffset(to);
                    // Covers the old and the new place together: moving 40 bases from 10 to 25
                    // gives start 10 and 15 + 40 = 55 columns, up to column 64.
                    contig->RecomputeConsensus(std::min(from, to), std::abs(to - from) + length);
                    refit();
                },
                [=] {
                    row->SetOffset(from);
                    // The contig may have shrunk after the drag, so it must regain its length
                    // before the old columns are recomputed. When dragging, the target already
                    // lies inside the contig and the refit can come last.
                    refit();
                    contig->RecomputeConsensus(std::min(from, to), std::abs(to - from) + length);
                }};
    };
    // A failed ASSERT leaves only this lambda, not the test, which is why the loop below asks for
    // fatal failures itself.
    auto expectFull = [&](const std::string& where) {
        const auto full = Full(*contig, withConfidences);
        ASSERT_EQ(contig->GetKeptBases(), full.first) << where;
        if (withConfidences) {
            ASSERT_EQ(KeptConfidences(*contig), full.second) << where;
        }
    };

    // Stops after a fatal failure in a helper or an edit, as later steps would only repeat the
    // first error.
    for (int step = 0; step < 250 && !HasFatalFailure(); ++step) {
        const Snapshot before = Take(*contig, withConfidences);
        const Edit edit = makeEdit();
        const std::string where = "step " + std::to_string(step) + " (" + edit.name + ")";
        edit.apply();
        expectFull(where);
        // About one step in three is undone and redone. The redo leaves the edit in place, so the
        // contig goes on from the same state as after a plain step.
        if (pick(0, 2) == 0) {
            const Snapshot after = Take(*contig, withConfidences);
            edit.revert();
            expectFull(where + ", undone");
            const Snapshot undone = Take(*contig, withConfidences);
            ASSERT_TRUE(undone == before) << where << ": undo did not restore" << Differences(undone, before);
            edit.apply();
            expectFull(where + ", redone");
            const Snapshot redone = Take(*contig, withConfidences);
            ASSERT_TRUE(redone == after) << where << ": redo differs" << Differences(redone, after);
        }
    }
    const Snapshot saved = Take(*contig, withConfidences);

    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    ASSERT_TRUE(project->Save(&spec));
    // The handles to the project's objects are released before it is closed, and the database's
    // own handle goes last because Close is still called through the plain pointer.
    fragments.clear();
    contig = Data();
    root = Data();
    header.reset();
    project->Close();
    hold = HXCounted<CHXNeoDatabase>();

    // A new database object, so what is compared below has to come from the file and not from
    // objects still in memory.
    auto* reopened = new CHXNeoDatabase(3);
    HXCounted<CHXNeoDatabase> holdReopened = HXCounted<CHXNeoDatabase>::Adopt(reopened);
    bool readOnly = false;
    reopened->Open(spec, readOnly, false);
    auto storedHeader = reopened->FindProjectHeaderRecord();
    auto rootRecord = reopened->FindRootAlignmentRecord(*storedHeader);
    ASSERT_TRUE(rootRecord);
    auto tree = Data::Adopt(CPersistentAlignmentData::LoadTree(reopened, std::move(rootRecord)));
    // Asserted, since the next line takes the first child, counted from 1, without a further
    // check.
    ASSERT_EQ(tree->GetChildCount(), 1);
    CPersistentAlignmentData* loaded = tree->GetChildData(1);
    EXPECT_TRUE(Take(*loaded, withConfidences) == saved) << "the reopened contig differs from the saved one";
    // expectFull refers to the variable contig, so the loaded contig is placed there and the same
    // check runs on it. The handle is released again before the reopened project is closed.
    contig = Data::Share(loaded);
    expectFull("after reopening");
    contig = Data();
    tree = Data();
    reopened->Close();
    std::filesystem::remove_all(folder);
}

// The confidence method runs with two seeds, being the one whose confidences are compared as well.
// Test names may hold only letters, digits and underscores, so the method's number is used.
INSTANTIATE_TEST_SUITE_P(Methods, ConsensusAfterEdits,
                         testing::Values(ConsensusEditCase{ConsensusMethod::kConfidence, 1}, ConsensusEditCase{ConsensusMethod::kConfidence, 2},
                                         ConsensusEditCase{ConsensusMethod::kPlurality, 3}, ConsensusEditCase{ConsensusMethod::kInclusion, 4},
                                         ConsensusEditCase{ConsensusMethod::kStrict, 5}),
                         [](const auto& info) { return "Method" + std::to_string(info.param.method) + "Seed" + std::to_string(info.param.seed); });

} // namespace
