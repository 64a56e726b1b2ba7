// Dissolving contigs: every read of a dissolved contig reaches the target folder in its order,
// a reference already held identical by the target is dropped rather than doubled, other items are
// left alone, and a project saved after dissolving opens again with every read and no contig.
#include "Main/Chromatograms/ContigDissolver.h"

#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// The reference sample's bases, one line after its header: real sequence for the reads.
std::string ReferenceBases()
{
    // A file that cannot be opened gives an empty string, and a later substr from a position past
    // 0 then throws. The last read of the saved-project test ends at 2 × 1000 + 5 × 37 + 120 =
    // 2305, so the sample needs at least that many bases for all reads to have their full length.
    std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
    std::string line, bases;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            bases += line;
    return bases;
}

// Gives each test a new empty project and a scratch folder for saved files. The helpers build the
// item tree under Root(), which follows project_ and so means another folder once the project is
// replaced.
class Dissolving : public testing::Test {
protected:
    Dissolving()
    {
        // The process number keeps test programs running side by side apart; tests within one
        // process share the name, so the destructor has to clear the folder for the next one.
        folder_ = std::filesystem::temp_directory_path() / ("rw-dissolve-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        NewProject(factory_, project_, -1);
        bases_ = ReferenceBases();
    }
    ~Dissolving() override
    {
        // The fixture lets go of the project before the folder holding its saved files is deleted.
        project_ = HXCounted<CProject>();
        std::filesystem::remove_all(folder_);
    }

    CPersistentAlignment& Root() { return *project_->GetRootFolder(); }

    // Makes a read whose bases are exactly the given letters and appends it at the end of the
    // parent, so the order of calls is the order of the children that the tests expect.
    Item AddFragment(CPersistentAlignment& parent, const std::string& name, const std::string& letters, std::int32_t offset = 0)
    {
        Item fragment = project_->NewFragmentHandle();
        const std::vector<std::uint8_t> codes = Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        // Trimming from 0 over the full length keeps every base, which lets CollectReads compare
        // the kept bases with the letters passed in here.
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        fragment->GetData()->SetOffset(offset);
        parent.AppendChild(fragment.Get(), false, true);
        return fragment;
    }
    Item AddContig(CPersistentAlignment& parent, const std::string& name)
    {
        Item contig = project_->NewContigHandle();
        contig->Rename(name, false);
        parent.AppendChild(contig.Get(), false, true);
        return contig;
    }
    // The name is fixed because the duplicate test gives its copy the same one, leaving the bases,
    // the flag and the orientation as the only differences.
    Item AddReference(CPersistentAlignment& parent, const std::string& letters)
    {
        Item reference = AddFragment(parent, "reference", letters);
        reference->GetData()->SetReferenceSequence(true);
        return reference;
    }

    static std::vector<std::string> Names(CPersistentAlignment& parent)
    {
        std::vector<std::string> names;
        // Children are counted from 1, so the last index is the count itself.
        for (std::int32_t index = 1; index <= parent.CountChildren(); ++index)
            names.push_back(parent.GetChild(index)->GetName());
        return names;
    }
    static std::vector<std::string> Names(const CAlignmentList& list)
    {
        std::vector<std::string> names;
        for (std::int32_t index = 1; index <= list.GetCount(); ++index)
            names.push_back(list.GetAt(index)->GetName());
        return names;
    }

    FSSpec Spec(const std::string& name) const
    {
        // The conversion's status is not looked at; a spec that cannot be used shows up in
        // SaveAndReopen, where the save is asserted.
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder_ / name).string(), &spec);
        return spec;
    }
    // Saves the project and opens the file again as a later session would.
    void SaveAndReopen(const std::string& name)
    {
        const FSSpec spec = Spec(name);
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(project_->GetDatabase()->Save(&spec));
        // The old project is dropped before the file is opened, so what the tests read next comes
        // from the file and not from items still in memory. References got from Root() earlier
        // belong to the old project and must not be used afterwards.
        project_ = HXCounted<CProject>();
        bool readOnly = true;
        OpenProject(factory_, project_, -1, spec, readOnly, false);
        ASSERT_TRUE(project_);
        project_->GetRootFolder()->LoadItemTree();
    }

    std::filesystem::path folder_;
    CProjectFactory factory_;
    // Declared after the factory that it is made with, so it is destroyed first.
    HXCounted<CProject> project_;
    std::string bases_;
};

// Reads in every item of the tree, by name, with their kept bases (gaps left out).
void CollectReads(CPersistentAlignment& parent, std::multimap<std::string, std::string>& reads, int& contigs)
{
    for (std::int32_t index = 1; index <= parent.CountChildren(); ++index) {
        CPersistentAlignment& child = *parent.GetChild(index);
        // Kind 3 is taken as a read and not searched further; any other item is walked in turn, so
        // reads are found at every depth.
        if (child.GetKind() == 3)
            reads.emplace(child.GetName(), Ungapped(Kept(*child.GetData())));
        else {
            // Adds 1 for a contig and 0 for a folder. Reads left inside a contig are still
            // collected, so only this count shows that the contig survived.
            contigs += child.IsContig();
            CollectReads(child, reads, contigs);
        }
    }
}

TEST_F(Dissolving, TheReadsReachTheTargetInTheirContigsOrder)
{
    Item contig = AddContig(Root(), "Contig[0001]");
    // The names are out of alphabetical order, so a dissolver that sorted the reads would fail the
    // order checks below.
    AddFragment(*contig, "read-3", bases_.substr(0, 60));
    AddFragment(*contig, "read-1", bases_.substr(20, 60), 20);
    AddFragment(*contig, "read-2", bases_.substr(40, 60), 40);
    AddFragment(Root(), "lone", bases_.substr(500, 40));
    (void)contig->GetChildExtent();

    ContigDissolver dissolver(Root());
    EXPECT_TRUE(dissolver.DissolveContig(*contig));
    // The contig stood before "lone", yet its reads come after it: they are appended to the target
    // rather than put in the contig's place.
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"lone", "read-3", "read-1", "read-2"}));
    EXPECT_EQ(Names(dissolver.GetMovedItems()), (std::vector<std::string>{"read-3", "read-1", "read-2"}));
    EXPECT_EQ(contig->GetParent(), nullptr) << "the emptied contig leaves its parent";
    EXPECT_EQ(contig->CountChildren(), 0);
    // Child 1 is "lone"; children 2 to 4 are the moved reads, which had offsets 0, 20 and 40 in
    // the contig.
    for (std::int32_t index = 2; index <= 4; ++index)
        EXPECT_EQ(Root().GetChild(index)->GetData()->GetOffset(), 0) << "a read in a folder stands at its own start";
}

// Which references move and which are dropped: only a reference the target holds identical is
// dropped; a copy that differs in a base, its name or its orientation is a read of its own.
TEST_F(Dissolving, ADuplicateReferenceIsDroppedAndAnyOtherMoved)
{
    const std::string reference = bases_.substr(100, 80);
    std::string otherBase = reference;
    // Picks a letter different from the one there, so the copy differs whatever base the sample
    // holds at this position.
    otherBase[40] = otherBase[40] == 'A' ? 'C' : 'A';
    struct Case {
        const char* name;
        std::string letters;
        bool referenceFlag;
        bool complemented;
        bool dropped;
    };
    // The first row is the identical copy, and each later row changes a single property of it, so
    // a wrong answer points to the comparison at fault.
    const Case cases[] = {
        {"identical", reference, true, false, true},
        {"one base differs", otherBase, true, false, false},
        {"not flagged as reference", reference, false, false, false},
        {"other orientation", reference, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a target holding just one reference; items left from the previous case
        // would alter the expected names.
        NewProject(factory_, project_, -1);
        AddReference(Root(), reference);
        Item contig = AddContig(Root(), "Contig[0001]");
        Item copy = AddFragment(*contig, "reference", c.letters);
        copy->GetData()->SetReferenceSequence(c.referenceFlag);
        if (c.complemented)
            copy->GetData()->SetComplementedFlag(1);
        AddFragment(*contig, "read", reference.substr(10, 50), 10);

        ContigDissolver dissolver(Root());
        // Asked before dissolving, while the copy is still a child of the contig, so the answer
        // can be compared with what DissolveContig then does.
        EXPECT_EQ(dissolver.IsDuplicateReference(*copy), c.dropped);
        ASSERT_TRUE(dissolver.DissolveContig(*contig));
        const std::vector<std::string> expected = c.dropped ? std::vector<std::string>{"reference", "read"}
                                                            : std::vector<std::string>{"reference", "reference", "read"};
        EXPECT_EQ(Names(Root()), expected);
        // The plain read moves in every case, so the count is 1 when the reference is dropped and
        // 2 when it moves along.
        EXPECT_EQ(dissolver.GetMovedItems().GetCount(), c.dropped ? 1 : 2);
    }
}

TEST_F(Dissolving, AnythingButAContigIsLeftAlone)
{
    Item folder = Item::Adopt(new CPersistentAlignment(project_->GetDatabase(), 1, false));
    folder->Rename("folder", false);
    Root().AppendChild(folder.Get(), false, true);
    AddFragment(*folder, "inside", bases_.substr(0, 30));
    Item fragment = AddFragment(Root(), "fragment", bases_.substr(30, 30));
    Item contig = AddContig(*folder, "Contig[0001]");
    AddFragment(*contig, "read", bases_.substr(60, 30));

    ContigDissolver dissolver(Root());
    EXPECT_FALSE(dissolver.DissolveContig(*folder));
    EXPECT_FALSE(dissolver.DissolveContig(*fragment));
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"folder", "fragment"}));
    // The contig inside the folder is untouched too: a refused folder is not searched for contigs
    // to dissolve.
    EXPECT_EQ(Names(*folder), (std::vector<std::string>{"inside", "Contig[0001]"}));
    EXPECT_EQ(dissolver.GetMovedItems().GetCount(), 0);

    // A contig told to dissolve into itself would take its reads with it when it leaves.
    ContigDissolver intoItself(*contig);
    EXPECT_FALSE(intoItself.DissolveContig(*contig));
    EXPECT_EQ(Names(*contig), (std::vector<std::string>{"read"}));
}

// A saved project of several contigs (two on one reference) dissolved contig by contig, saved and
// opened again: every read is there once with its bases, one reference, no contig.
TEST_F(Dissolving, NoReadIsLostThroughASavedProject)
{
    const std::string reference = bases_.substr(0, 400);
    AddReference(Root(), reference);
    std::multimap<std::string, std::string> before;
    for (int contigIndex = 0; contigIndex < 3; ++contigIndex) {
        Item contig = AddContig(Root(), "Contig[000" + std::to_string(contigIndex + 1) + "]");
        // The first two contigs each hold a copy of the root's reference, and the third has none.
        if (contigIndex < 2)
            AddReference(*contig, reference);
        for (int read = 0; read < 6; ++read) {
            // Contigs start 1000 bases apart and reads 37 apart, so neighbouring reads of 120
            // overlap by 83. Read 2 of contig 1 starts at 1074 in the sample and has offset 74 in
            // its contig.
            const std::int32_t start = contigIndex * 1000 + read * 37;
            const std::string name = "read-" + std::to_string(contigIndex) + "-" + std::to_string(read);
            AddFragment(*contig, name, bases_.substr(std::size_t(start), 120), read * 37);
            before.emplace(name, bases_.substr(std::size_t(start), 120));
        }
        (void)contig->GetChildExtent();
    }
    // Expected once, for the root's own reference; the two copies in the contigs should be
    // dropped.
    before.emplace("reference", reference);
    SaveAndReopen("before.rwp");

    ContigDissolver dissolver(Root());
    // The contigs are gathered first because dissolving one takes it out of the root's children,
    // which would shift the indexes during the walk.
    std::vector<Item> contigs;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index)->IsContig())
            contigs.push_back(Item::Share(Root().GetChild(index)));
    ASSERT_EQ(contigs.size(), 3u);
    for (const Item& contig : contigs)
        EXPECT_TRUE(dissolver.DissolveContig(*contig));
    // The handles belong to the project that SaveAndReopen is about to drop.
    contigs.clear();
    // Three contigs of six reads make 18; the two dropped references are not counted as moved.
    EXPECT_EQ(dissolver.GetMovedItems().GetCount(), 18);
    SaveAndReopen("after.rwp");

    std::multimap<std::string, std::string> after;
    int contigCount = 0;
    CollectReads(Root(), after, contigCount);
    EXPECT_EQ(contigCount, 0);
    // Each name occurs once in the expected map, so a lost, doubled or altered read makes the maps
    // differ, while the order of the reads in the folder plays no part.
    EXPECT_EQ(after, before);
}

} // namespace
