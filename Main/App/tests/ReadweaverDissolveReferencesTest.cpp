// Dissolving contigs from the project window when the project's top level already holds their
// reference sequence, as a person does it: every item selected, Assemble > Dissolve Contigs, the
// question answered with Return. The contig whose reference is the very sequence the top level
// holds gives up its reads and drops its copy of the reference; the contig whose reference of the
// same name differs in one base gives that reference up as well, beside the first. The reads
// that came out are selected in the project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

// Builds a project on disk with the contig model, then drives the running program over it with
// keys and menus and reads the result back through the scripting client. The two static helpers
// only fill the project before launch; the test itself never touches the model once the program
// runs. Each contig gets its own fragment objects, so the reference it shares with the top level
// matches by name and bases, not by being the same object.
class ReadweaverDissolveReferences : public ReadweaverContigRoad {
protected:
    // Both are 28 bases long and differ only at base 15, A here and T in the other.
    static constexpr const char* kReference = "ACGTACGTTTGACCAGGTACCATTGACA";
    static constexpr const char* kOtherReference = "ACGTACGTTTGACCTGGTACCATTGACA";

    // The trim covers the whole sequence, start 0 and length equal to the number of codes, so no
    // base counts as trimmed away.
    static HXCounted<CPersistentAlignment> fragmentOf(CProject& project, const std::string& name, const std::string& letters,
                                                       std::int32_t offset)
    {
        HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters.c_str());
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->GetRecord()->SetContigOffset(offset);
        fragment->Rename(name, false);
        return fragment;
    }
    // The read is cut from its own contig's reference: bases 5 to 24, placed at offset 4, so it
    // matches every column it covers. The cut includes base 15, so read-a and read-b differ as
    // well, at their 11th base.
    static void addContig(CProject& project, CPersistentAlignment& root, const std::string& name, const std::string& reference,
                          const std::string& read)
    {
        HXCounted<CPersistentAlignment> contig = project.NewContigHandle();
        contig->Rename(name, false);
        root.AppendChild(contig.Get(), false, true);
        HXCounted<CPersistentAlignment> held = fragmentOf(project, "ref", reference, 0);
        contig->AppendChild(held.Get(), false, true);
        HXCounted<CPersistentAlignment> placed = fragmentOf(project, read, reference.substr(4, 20), 4);
        contig->AppendChild(placed.Get(), false, true);
        // The mark is set once the fragment lies in the contig; the extent and the contig's data
        // are worked out last, with both children in place.
        held->SetAsReference(true, false);
        (void)contig->GetChildExtent();
        (void)contig->RecomputeAll();
    }
};

TEST_F(ReadweaverDissolveReferences, AReferenceTheTopLevelHoldsIsDroppedAndADifferentOneKept)
{
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        HXCounted<CPersistentAlignment> top = fragmentOf(project, "ref", kReference, 0);
        root.AppendChild(top.Get(), false, true);
        top->SetAsReference(true, false);
        addContig(project, root, "Contig[0001]", kReference, "read-a");
        addContig(project, root, "Contig[0002]", kOtherReference, "read-b");
    }));
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("dissolve-references").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "2"), "2") << readFile(log_);
    // Five fragments were saved, but the count gives only the one outside the contigs.
    ASSERT_EQ(client({"count", "fragments"}), "1");

    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window_));
    // Counted before the menu is used, so the wait below needs a new window and not an earlier log
    // line.
    const int asked = occurrences(log_, "shown \"Dissolve\"");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Assemble", "Dissolve Contigs"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Dissolve\"", asked)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "question says \"You are about to dissolve 2 contig assemblies.  Are you sure you "
                                "really want to do this?\""), 1) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Dissolve"), "Dissolve"));
    screenshot("dissolve-references-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Dissolve")) << readFile(log_);

    ASSERT_EQ(eventually({"count", "contigs"}, "0"), "0") << readFile(log_);
    // The top level's ref, the differing ref and the two reads make 4; a kept copy of the
    // identical reference would make 5.
    ASSERT_EQ(eventually({"count", "fragments"}, "4"), "4") << "the identical reference is not dropped\n" << readFile(log_);
    // Two fragments are called ref, so a plain map would lose one. Equal keys stay in the order
    // they were added, so the comparison also requires the original ref to come before the
    // differing one.
    std::multimap<std::string, std::string> items;
    std::map<std::string, std::string> selected;
    for (const char* index : {"1", "2", "3", "4"}) {
        const std::string name = client({"get", "name", "fragment", index});
        items.emplace(name, client({"get", "bases", "fragment", index}));
        // The second ref overwrites the first here, which does no harm as only the reads' entries
        // are checked.
        selected[name] = client({"get", "selected", "fragment", index});
    }
    const std::multimap<std::string, std::string> wanted{{"ref", kReference},
                                                         {"ref", kOtherReference},
                                                         {"read-a", std::string(kReference).substr(4, 20)},
                                                         {"read-b", std::string(kOtherReference).substr(4, 20)}};
    EXPECT_EQ(items, wanted);
    EXPECT_EQ(selected["read-a"], "true");
    EXPECT_EQ(selected["read-b"], "true");
    screenshot("dissolve-references-2.png");

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
