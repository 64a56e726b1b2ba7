// The contig editor's Assemble > Trim Contigs to Reference as a person meets it: without a
// reference sequence the message says how to choose one; a read chosen in the names column is
// made the reference with Project > Reference Sequence (and the question that asks first); then a read that lies wholly outside the
// reference brings the question, which Cancel answers without a change, and Trim with "Don't
// show this again" ticked answers by trimming: the outside read leaves the contig for the
// project's top level and the others are cut to the reference's columns. The ticked box is kept
// in the preference file.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CPersistentAlignment.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigTrimToReference : public ReadweaverContigClickRoad {
protected:
    static constexpr const char* kQuestion = "Trim Ends";
    // The question's "Don't show this again" box (item 2: 75 to 91 down, from 10 across).
    static constexpr int kBoxH = 20, kBoxV = 83;

    // An alert has come since the mark whose words end with these (its buttons' titles come first).
    bool alertEndsWithAfter(std::size_t mark, const std::string& words)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kLookPeriod)) {
            const std::string text = readFile(log_);
            for (std::size_t at = text.find("alert says \"", mark); at != std::string::npos; at = text.find("alert says \"", at + 1)) {
                const std::size_t end = text.find('\n', at);
                if (end != std::string::npos && end >= words.size() + 1 && text.compare(end - words.size() - 1, words.size() + 1, words + "\"") == 0)
                    return true;
            }
        }
        return false;
    }
    std::string fragmentBases(int row) { return client({"get", "bases", "fragment", std::to_string(row), "of", "contig", "1"}); }
    std::string fragmentName(int row) { return client({"get", "name", "fragment", std::to_string(row), "of", "contig", "1"}); }
    void chooseTrim()
    {
        ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
        ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Assemble", "Trim Contigs to Reference")) << readFile(log_);
    }
};

TEST_F(ReadweaverContigTrimToReference, AReadOutsideTheReferenceIsAskedAboutThenMovedOut)
{
    // read-1 covers columns 0 to 29, read-2 (to be the reference) 5 to 24, read-3 26 to 35.
    const std::string bases = "ACGTTGCAAGCTTGACCATGGTACCGGATCTTAGCA";
    ASSERT_FALSE(openContigProject("trim-to-reference", {{"read-1", bases.substr(0, 30), 0},
                                                         {"read-2", bases.substr(5, 20), 5},
                                                         {"read-3", bases.substr(26, 10), 26}})
                     .empty());

    // No reference yet: the message, and nothing changes.
    std::size_t mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseTrim());
    EXPECT_TRUE(alertEndsWithAfter(mark, "This contig does not contain a reference sequence. To designate a Reference "
                                         "Sequence, select a fragment in the contig and choose Reference Sequence from the "
                                         "Sequence menu.")) << readFile(log_).substr(mark);
    screenshot("trim-to-reference-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(fragmentBases(1), bases.substr(0, 30));
    EXPECT_EQ(fragmentName(3), "read-3");

    // read-2 made the reference from the editor's Project menu.
    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    clickName(2);
    mark = logMark(log_);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Project", "Reference Sequence")) << readFile(log_);
    // The model asks before it makes a read the reference; OK.
    EXPECT_TRUE(alertEndsWithAfter(mark, "Make this sequence the reference sequence of its contig? The current reference "
                                         "sequence will become an ordinary sequence.")) << readFile(log_).substr(mark);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // read-3 lies wholly right of the reference: the question; Cancel keeps every read whole.
    const int asked = occurrences(log_, std::string("shown \"") + kQuestion + "\"");
    mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseTrim());
    ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kQuestion + "\"", asked)) << readFile(log_).substr(mark);
    EXPECT_TRUE(traceSaysAfter(mark, "question says \"Some sequences of the selected contigs lie wholly outside their reference "
                                     "sequence. Trimming to the reference takes them out of their contigs and puts them at the "
                                     "top level of the project.\"")) << readFile(log_).substr(mark);
    ASSERT_TRUE(activate(shownWindowNamed(kQuestion), kQuestion));
    screenshot("trim-to-reference-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(kQuestion)) << readFile(log_);
    EXPECT_EQ(fragmentName(3), "read-3") << "Cancel trimmed the contig";
    EXPECT_EQ(fragmentBases(1), bases.substr(0, 30)) << "Cancel trimmed the contig";

    // Asked again: the box ticked, Trim (the default button) with Return.
    ASSERT_NO_FATAL_FAILURE(chooseTrim());
    ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kQuestion + "\"", asked + 1)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kQuestion), kQuestion));
    ASSERT_TRUE(clickAndWait(kQuestion, kBoxH, kBoxV));
    screenshot("trim-to-reference-3.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kQuestion)) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, bases.substr(5, 20)), bases.substr(5, 20))
        << "read-1 was not cut to the reference's columns";
    EXPECT_NE(fragmentName(3), "read-3") << "the read outside the reference stayed in the contig";
    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    screenshot("trim-to-reference-4.png");

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    CPersistentAlignment* contig = nullptr;
    bool looseRead3 = false;
    for (std::int32_t at = 1; at <= root->CountChildren(); ++at) {
        CPersistentAlignment* child = root->GetChild(at);
        if (child->IsContig())
            contig = child;
        else if (child->GetName() == "read-3")
            looseRead3 = true;
    }
    ASSERT_NE(contig, nullptr) << "the contig is gone";
    EXPECT_TRUE(looseRead3) << "read-3 is not at the project's top level";
    ASSERT_EQ(contig->CountChildren(), 2);
    ASSERT_NE(contig->GetReferenceItem(), nullptr);
    EXPECT_EQ(contig->GetReferenceItem()->GetName(), "read-2");
    EXPECT_EQ(preferenceText("DontShowAgainTrimEndsNonOverlapRefSeq"), "1");
}

} // namespace
