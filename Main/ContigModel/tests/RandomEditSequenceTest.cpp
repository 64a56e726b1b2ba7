// Long random sequences of contig edits (gap columns in and out, single-base edits in fragments,
// reverse-complementing the contig) checked after every step against a plain model of the
// fragments, and at the end after the project is saved, closed and opened again.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// What one fragment should look like after the edits so far. The two kept arrays must stay equally
// long, so each edit changes both. Hidden bases are only counted, since the edits here never touch
// them, and offset is the zero-based contig column of the first kept letter.
struct ModelFragment {
    std::string kept;                 // letters, ':' for gaps
    std::int32_t offset = 0;
    std::int32_t hiddenLeft = 0;      // hidden bases before the kept ones, in storage order
    std::int32_t hiddenRight = 0;
    std::vector<std::uint8_t> keptConfidences;
};

// Anything but the four bases comes back unchanged, which keeps gaps as gaps when a contig is
// reversed.
char ComplementLetter(char c)
{
    switch (c) {
    case 'A': return 'T';
    case 'C': return 'G';
    case 'G': return 'C';
    case 'T': return 'A';
    default: return c;
    }
}

// The length is the furthest end of a fragment that has letters: offset 10 with 5 letters reaches
// 15. Gap columns past that end are not seen here, so the test keeps its own contigLength beside
// it.
std::int32_t ModelLength(const std::vector<ModelFragment>& fragments)
{
    std::int32_t length = 0;
    for (const ModelFragment& fragment : fragments)
        if (!fragment.kept.empty())
            length = std::max(length, fragment.offset + std::int32_t(fragment.kept.size()));
    return length;
}

// With a fragment at offset 10 holding 5 letters, two columns at 10 move it to 12, two at 12 go in
// after its second letter, and two at 15 leave it alone. Inserted gaps get confidence 0.
void ModelInsertGapColumns(std::vector<ModelFragment>& fragments, std::int32_t column, std::int32_t count)
{
    for (ModelFragment& fragment : fragments) {
        const std::int32_t a = column - fragment.offset;
        if (a <= 0) {
            fragment.offset += count;
        } else if (a < std::int32_t(fragment.kept.size())) {
            fragment.kept.insert(std::size_t(a), std::size_t(count), ':');
            fragment.keptConfidences.insert(fragment.keptConfidences.begin() + a, std::size_t(count), 0);
        }
    }
}

// Drops the columns between the first and last fragment in which no fragment has a base. For AC:G
// at 0, :T at 2 and a third fragment at 3, column 2 goes: the first two become ACG and T, the
// second stays at 2 and the third moves to 2.
void ModelRemoveGapColumns(std::vector<ModelFragment>& fragments)
{
    std::int32_t first = std::numeric_limits<std::int32_t>::max();
    std::int32_t last = std::numeric_limits<std::int32_t>::min();
    for (const ModelFragment& fragment : fragments) {
        first = std::min(first, fragment.offset);
        last = std::max(last, fragment.offset + std::int32_t(fragment.kept.size()) - 1);
    }
    // Going from right to left, a removal moves only columns already visited, so the numbers still
    // to come stay valid. Columns before the leftmost fragment are not visited, and its offset
    // does not change.
    for (std::int32_t column = last; column >= first; --column) {
        bool base = false;
        for (const ModelFragment& fragment : fragments) {
            const std::int32_t index = column - fragment.offset;
            if (index >= 0 && index < std::int32_t(fragment.kept.size()) && fragment.kept[std::size_t(index)] != ':')
                base = true;
        }
        if (base)
            continue;
        for (ModelFragment& fragment : fragments) {
            const std::int32_t index = column - fragment.offset;
            if (index >= 0 && index < std::int32_t(fragment.kept.size())) {
                fragment.kept.erase(std::size_t(index), 1);
                fragment.keptConfidences.erase(fragment.keptConfidences.begin() + index);
            } else if (index < 0 && column >= 0) {
                --fragment.offset;
            }
        }
    }
}

// The length must be that of the whole contig, trailing gap columns included, because they become
// leading ones. In a contig of 20, 5 letters at offset 3 cover 3 to 7 and land at 20 - 3 - 5 = 12.
// The hidden counts swap because the ends do.
void ModelReverseComplement(std::vector<ModelFragment>& fragments, std::int32_t length)
{
    for (ModelFragment& fragment : fragments) {
        std::reverse(fragment.kept.begin(), fragment.kept.end());
        for (char& c : fragment.kept)
            c = ComplementLetter(c);
        std::reverse(fragment.keptConfidences.begin(), fragment.keptConfidences.end());
        std::swap(fragment.hiddenLeft, fragment.hiddenRight);
        fragment.offset = length - fragment.offset - std::int32_t(fragment.kept.size());
    }
}

// Compares fragment i with model i, so both lists must be in the same order. A failed ASSERT
// leaves only this function; the edit loop therefore checks HasFatalFailure itself.
void ExpectMatchesModel(const CPersistentAlignmentData& contig, const std::vector<Data>& fragments,
                        const std::vector<ModelFragment>& model, std::int32_t contigLength, const std::string& step)
{
    ASSERT_EQ(fragments.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        const CPersistentAlignmentData& data = *fragments[i];
        const ModelFragment& expected = model[i];
        ASSERT_EQ(Kept(data), expected.kept) << step << ", fragment " << i;
        ASSERT_EQ(data.GetOffset(), expected.offset) << step << ", fragment " << i;
        ASSERT_EQ(data.GetTrimOffset(), expected.hiddenLeft) << step << ", fragment " << i;
        // True counts the hidden bases as well; false, used further down, counts only the kept
        // ones.
        const std::int32_t stored = data.GetStoredLength(true);
        ASSERT_EQ(stored, expected.hiddenLeft + std::int32_t(expected.kept.size()) + expected.hiddenRight) << step;
        // Every per-base array stays one value per stored base.
        ASSERT_EQ(data.GetDBRecord()->GetTracePositionCount(), stored) << step << ", fragment " << i;
        ASSERT_EQ(data.GetDBRecord()->GetConfidenceCount(), stored) << step << ", fragment " << i;
        std::vector<std::uint8_t> confidences(expected.kept.size());
        data.ReadConfidences(0, std::int32_t(confidences.size()), confidences.data(), false);
        ASSERT_EQ(confidences, expected.keptConfidences) << step << ", fragment " << i;
    }
    ASSERT_EQ(contig.GetStoredLength(false), contigLength) << step;
    // Every consensus column is one of the codes its children vote for, or a gap.
    const std::vector<std::uint8_t> consensus = contig.GetKeptBases();
    for (std::size_t column = 0; column < consensus.size(); ++column) {
        std::uint8_t votes = 0;
        for (const Data& fragment : fragments) {
            // Signed and wide, because a column before the fragment gives a negative index.
            const std::int64_t index = std::int64_t(column) - fragment->GetOffset();
            if (index >= 0 && index < fragment->GetStoredLength(false))
                votes |= fragment->GetBaseAt(std::int32_t(index), false) & 0x1F;
        }
        const std::uint8_t code = consensus[column] & 0x1F;
        // A, C, G and T are the bits 1, 2, 4 and 8, and 16 is a gap. If the children hold A and G,
        // votes is 5: a consensus of 4 leaves no bit over and passes, while 8 leaves 8 and fails.
        ASSERT_TRUE(code == 16 || (code & ~votes & 0x0F) == 0) << step << ", column " << column;
    }
}

class RandomEditSequence : public testing::TestWithParam<unsigned> {};

TEST_P(RandomEditSequence, MatchesThePlainModelAndSurvivesReopening)
{
    // The parameter is the seed, so a failing case can be run again with the same edits. The
    // generator's output is fixed by the standard but the distribution's is not, so another
    // standard library may give other edits.
    std::mt19937 random(GetParam());
    auto pick = [&](std::int32_t low, std::int32_t high) { return std::uniform_int_distribution<std::int32_t>(low, high)(random); };
    const std::string letters = "ACGT";

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-contig-edits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The seed in the name and the process number in the folder keep cases and parallel runs
    // apart.
    const std::string path = (folder / ("edits-" + std::to_string(GetParam()) + ".rwp")).string();

    auto* project = new CHXNeoDatabase(3);
    // Takes over the reference from new, so project stays usable as a plain pointer until hold is
    // replaced after Close.
    HXCounted<CHXNeoDatabase> hold = HXCounted<CHXNeoDatabase>::Adopt(project);
    project->Create();
    auto header = project->NewProjectHeaderRecord();
    header->Store(*project);
    auto root = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 1, true));
    root->GetDBRecord()->SetProjectRoot(true);
    // After reopening, the root is looked up through the stored header, so the two are linked
    // here.
    header->AddRelated(RecordRelation::kRootFolder, root->GetDBRecord());
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 2, false));
    root->AddChild(contig.Get(), 1);

    std::vector<Data> fragments;
    std::vector<ModelFragment> model;
    std::int32_t column = 0;
    for (int i = 0; i < 8; ++i) {
        ModelFragment fragment;
        const std::int32_t length = pick(20, 60);
        for (std::int32_t b = 0; b < length; ++b)
            fragment.kept.push_back(letters[std::size_t(pick(0, 3))]);
        fragment.offset = column;
        // The next fragment starts at least 5 columns after this one and at least 5 before its
        // end. After 20 letters at 0 it starts at 5 to 15, so neighbours overlap and the contig
        // begins without holes.
        column += pick(5, length - 5);
        fragment.hiddenLeft = pick(0, 4);
        fragment.hiddenRight = pick(0, 4);
        // The hidden ends are N, a letter the kept part never has, so a trim that is off by one
        // shows in the comparison.
        std::string all = std::string(std::size_t(fragment.hiddenLeft), 'N') + fragment.kept + std::string(std::size_t(fragment.hiddenRight), 'N');
        Data data = Fragment(project, all, fragment.offset);
        data->GetDBRecord()->SetTrimStart(fragment.hiddenLeft);
        data->GetDBRecord()->SetTrimmedLength(std::int32_t(fragment.kept.size()));
        std::vector<std::uint8_t> confidences(all.size());
        for (auto& value : confidences)
            value = std::uint8_t(pick(1, 60));
        data->GetDBRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
        fragment.keptConfidences.assign(confidences.begin() + fragment.hiddenLeft, confidences.begin() + fragment.hiddenLeft + length);
        std::vector<std::uint16_t> traces(all.size());
        for (std::size_t t = 0; t < traces.size(); ++t)
            traces[t] = std::uint16_t(10 + 12 * t);
        data->SetTracePositions(traces.data(), std::int32_t(traces.size()), true);
        // Children must keep the order in which they are added, as the reloaded ones are matched
        // to the model by position.
        contig->AddChild(data.Get(), 100000);
        fragments.push_back(data);
        model.push_back(fragment);
    }
    contig->RecomputeContigLength();
    // The contig may be longer than its children: gap columns inserted at its end stay in the
    // consensus until the length is recomputed.
    std::int32_t contigLength = ModelLength(model);
    ExpectMatchesModel(*contig, fragments, model, contigLength, "start");

    for (int step = 0; step < 300 && !HasFatalFailure(); ++step) {
        // Out of ten, four steps insert gap columns, two remove them, one reverses the contig, one
        // deletes a base and two insert one.
        const int kind = pick(0, 9);
        std::string name;
        if (kind <= 3) {
            // The upper end is the length itself, so columns can also be added after the last one.
            const std::int32_t at = pick(0, contig->GetStoredLength(false));
            const std::int32_t count = pick(1, 3);
            name = "gap columns at " + std::to_string(at);
            contig->InsertGapColumns(at, count);
            ModelInsertGapColumns(model, at, count);
            // Added by hand because ModelLength would miss columns inserted after the last
            // fragment.
            contigLength += count;
        } else if (kind <= 5) {
            name = "remove gap columns";
            contig->RemoveGapColumns(false, false);
            ModelRemoveGapColumns(model);
            contig->RecomputeContigLength();
            contigLength = ModelLength(model);
        } else if (kind == 6) {
            name = "reverse-complement";
            contig->ReverseComplementAll(Codes());
            ModelReverseComplement(model, contigLength);
        } else {
            const std::size_t which = std::size_t(pick(0, std::int32_t(model.size()) - 1));
            ModelFragment& fragment = model[which];
            bool changed = false;
            // A fragment of five letters or fewer, gaps counted, gets an insertion instead, so
            // deletions alone cannot empty it.
            if (kind == 7 && fragment.kept.size() > 5) {
                const std::int32_t at = pick(0, std::int32_t(fragment.kept.size()) - 1);
                name = "delete base " + std::to_string(at);
                fragments[which]->DeleteBases(at, 1, changed, false);
                fragment.kept.erase(std::size_t(at), 1);
                fragment.keptConfidences.erase(fragment.keptConfidences.begin() + at);
            } else {
                // Never before the first or after the last kept letter, so the new base always
                // lies inside the kept part and the hidden counts stay as they are.
                const std::int32_t at = pick(1, std::int32_t(fragment.kept.size()) - 1);
                const char letter = letters[std::size_t(pick(0, 3))];
                name = "insert base " + std::to_string(at);
                const std::vector<std::uint8_t> code = Encode(std::string(1, letter));
                ASSERT_EQ(fragments[which]->InsertBases(255, code.data(), at, 1, changed, false, nullptr, false), 0);
                fragment.kept.insert(std::size_t(at), 1, letter);
                fragment.keptConfidences.insert(fragment.keptConfidences.begin() + at, 0);
            }
            // A base edit moves no other fragment, but it can change where the contig ends;
            // recomputing also drops trailing gap columns, which ModelLength leaves out too.
            contig->RecomputeContigLength();
            contigLength = ModelLength(model);
        }
        ExpectMatchesModel(*contig, fragments, model, contigLength, "step " + std::to_string(step) + " (" + name + ")");
    }
    std::vector<std::string> ungapped;
    for (const ModelFragment& fragment : model)
        ungapped.push_back(Ungapped(fragment.kept));

    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec); // the file does not exist yet
    ASSERT_TRUE(project->Save(&spec));
    // The handles on the records are let go before the project closes, and the project's own
    // handle last. The model stays, as the only thing to compare the reopened file with.
    fragments.clear();
    contig = Data();
    root = Data();
    header.reset();
    project->Close();
    hold = HXCounted<CHXNeoDatabase>();

    auto* reopened = new CHXNeoDatabase(3);
    HXCounted<CHXNeoDatabase> holdReopened = HXCounted<CHXNeoDatabase>::Adopt(reopened);
    bool readOnly = false;
    reopened->Open(spec, readOnly, false);
    auto storedHeader = reopened->FindProjectHeaderRecord();
    ASSERT_TRUE(storedHeader->IsStored());
    auto rootRecord = reopened->FindRootAlignmentRecord(*storedHeader);
    // Checked before the record is moved into LoadTree, after which rootRecord must not be used.
    ASSERT_TRUE(rootRecord);
    auto tree = Data::Adopt(CPersistentAlignmentData::LoadTree(reopened, std::move(rootRecord)));
    ASSERT_EQ(tree->GetChildCount(), 1);
    CPersistentAlignmentData* loadedContig = tree->GetChildData(1);
    ASSERT_TRUE(loadedContig->IsContig());
    std::vector<Data> loaded;
    // Child numbers start at 1, so the count itself is included.
    for (std::int32_t index = 1; index <= loadedContig->GetChildCount(); ++index)
        loaded.push_back(Data::Share(loadedContig->GetChildData(index)));
    // Uses the length from the last step, so gap columns left at the end of the consensus must
    // have been saved as well.
    ExpectMatchesModel(*loadedContig, loaded, model, contigLength, "after reopening");
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(Ungapped(Kept(*loaded[i])), ungapped[i]);
    // Same order as before the first Close: fragments, then the tree, then the project.
    loaded.clear();
    tree = Data();
    reopened->Close();
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditSequence, testing::Values(1u, 2u, 3u, 4u));

} // namespace
