// The contig editor's longer commands run on a contig standing in a project folder, as the menus
// send them: dissolving, taking fragments out (with its questions, the hole alert and the
// splitting it announces), sorting the rows and moving a base selection's ends.
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigCommandBodies.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorProjectLink.h"
#include "Main/ContigEditor/ContigEditorViewState.h"
#include "Main/ContigEditor/ContigEditorWindows.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/UIExtensions/CHSplitPane.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace ContigTest;
using Counted = HXCounted<CPersistentAlignment>;

// Searches the log from an index, not from its start. Callers take the log's size just before the
// command, so text logged earlier by opening the editor or by a previous case cannot satisfy the
// search. An index at or past the end gives false.
bool AskedSince(std::size_t from, const std::string& text)
{
    const std::vector<std::string>& log = Platform::ResponderLog();
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].find(text) != std::string::npos)
            return true;
    return false;
}

// Children are numbered from 1, so the loop runs up to and including the count. The names come in
// child order, which for a contig is the order of its rows, and that is what lets the sort tests
// compare whole lists.
std::vector<std::string> NamesOf(CPersistentAlignment& parent)
{
    std::vector<std::string> names;
    for (std::int32_t k = 1; k <= parent.CountChildren(); ++k)
        names.push_back(parent.GetChild(k)->GetName());
    return names;
}

// The questions with a check box run their own loop: a key queued before the command answers
// them, Return for the default (go on), Escape to cancel.
void Answer(bool goOn)
{
    EventRecord key{};
    key.what = keyDown;
    // The conditional binds more loosely than the bit-or, so the key code 53 in the second byte
    // goes with Escape alone. Escape shares its character code with the Clear key, and the key
    // code is what tells them apart.
    key.message = goOn ? UInt32(kReturnCharCode) : UInt32(kEscapeCharCode) | (53u << 8);
    // The key is only queued here. Two calls in a row therefore answer two questions in posting
    // order, and a key no question took stays in the queue, which several tests use as proof that
    // nothing was asked.
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
}

// Records what the editor asks of the project.
class RecordingLink : public ContigEditorProjectLink {
public:
    // A test sets this after NewProject, which puts it back to false.
    bool reviewing = false;
    std::vector<std::string> shown;
    bool IsReviewing(const CConcensusDoc&) const override { return reviewing; }
    bool DissolveContig(CPersistentAlignment& contig, CPersistentAlignment& target, CAlignmentList& moved) override
    {
        // The children are copied as counted references before anything moves, because adopting
        // them takes them away from the contig. The copy keeps them alive while the raw pointers
        // in the work list and the moved list are being used.
        std::vector<Counted> children = contig.CopyChildList();
        std::vector<CPersistentAlignment*> work;
        for (const Counted& child : children) {
            work.push_back(child.Get());
            moved.Append(child.Get());
        }
        // The reads are handed to the target first and the contig is taken out afterwards, so they
        // already have their new parent when the contig leaves the project.
        contig.AdoptChildren(work, target, true);
        target.RemoveChild(&contig, true, true);
        return true;
    }
    void ShowItemsInProject(const CAlignmentList& items, bool) override
    {
        // Names are added to what earlier calls left, so the size of the list is the number of
        // items shown since NewProject cleared it.
        for (std::int32_t k = 1; k <= items.GetCount(); ++k)
            shown.push_back(items.GetAt(k)->GetName());
    }
    // What the project was asked for, one line a request: "sequence <contig>", "trim <contig>",
    // "table <comparison> <scope> <item>,<item>...".
    bool projectOpen = true;
    // One entry per request in the order they came. NewProject clears the list, so a case compares
    // it as a whole and an extra request fails as surely as a missing one.
    std::vector<std::string> asked;
    // The trim the project's evidence would make: the first read loses its first two bases.
    std::function<void(CPersistentAlignment&)> trim;
    bool IsProjectOpen() const override { return projectOpen; }
    CPersistentAlignment* NewSequenceFromConsensus(CPersistentAlignment& contig) override
    {
        // The request is recorded and null is returned, so the editor gets no new item back. The
        // tests check that the request arrived, not what a project would make of it.
        asked.push_back("sequence " + contig.GetName());
        return nullptr;
    }
    bool TrimEndsByEvidence(CPersistentAlignment& contig) override
    {
        // The request is recorded whether or not a trim has been supplied. With none set the
        // contig is left as it is and the call still reports success.
        asked.push_back("trim " + contig.GetName());
        if (trim)
            trim(contig);
        return true;
    }
    bool OpenVarianceTable(std::int32_t comparison, const CAlignmentList& items, std::int32_t scope) override
    {
        // Builds one comparable line. Comparison 0, scope 0 and the items read-2 and read-4 give
        // "table 0 0 read-2,read-4"; the comma goes in front of the second and later names, so
        // none trails.
        std::string line = "table " + std::to_string(comparison) + " " + std::to_string(scope) + " ";
        for (std::int32_t k = 1; k <= items.GetCount(); ++k)
            line += (k > 1 ? "," : "") + items.GetAt(k)->GetName();
        asked.push_back(line);
        return true;
    }
};

// The fixture prepares the application, the preferences and the project link, but no project. A
// case calls NewProject, then ContigInProject, which appends to root_, then Open. Table-driven
// tests repeat this for each case and close the editor at its end, so that one case's rows and
// windows do not reach the next.
class ContigCommands : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallContigEditorWindows();
        // An empty store is put in place before the flags are set, so the tests start from known
        // answers to "don't ask again" and not from what a user or an earlier test left.
        store_ = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store_.get());
        // The link that was installed before is kept so that TearDown can put it back. The
        // recording link is a member of the fixture and must not stay installed after the fixture
        // is gone.
        previousLink_ = InstallContigEditorProjectLink(&link_);
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        preferences.SetFlag("DontShowAgainRemoveSelectedSequences", false);
        preferences.SetFlag("DontShowAgainDissolveContig", false);
    }
    void TearDown() override
    {
        // The qualified name calls the base class's version directly, without virtual dispatch. It
        // runs first, while the recording link, the preference store and the project root are
        // still in place for whatever closing needs from them.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        (void)InstallContigEditorProjectLink(previousLink_);
        // The store and the root folder belong to the fixture, whose members are destroyed after
        // TearDown. The global references to them are cleared here, while both objects still
        // exist.
        ThePreferenceTable().SetUserStore(nullptr);
        SetAssemblyProjectRoot(nullptr);
        stopApplication();
    }

    // A contig in the project's folder with a read per (name, letters, offset).
    Counted ContigInProject(const std::vector<std::tuple<std::string, std::string, std::int32_t>>& reads)
    {
        // The contig and the reads are counted. The caller holds the returned reference, so the
        // contig can still be examined after a command has taken it out of the project.
        Counted contig = Counted::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), ItemKind::kContig, false));
        contig->Rename("Contig[0001]", false);
        for (const auto& [name, letters, offset] : reads) {
            // The fragment is a temporary that lives to the end of this statement, long enough for
            // the item to be made from its data. The new item is then held by its own counted
            // reference.
            Counted read = Counted::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), letters, offset).Get()));
            read->Rename(name, false);
            contig->AddChild(read.Get(), 100000, false);
        }
        (void)contig->GetChildExtent();
        // The consensus is computed from the reads once all are in place, over the whole stored
        // length starting at column 0. The contig joins the project after that, so it arrives
        // there complete.
        contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
        // Needs the folder that NewProject makes; root_ is empty until then.
        root_->AppendChild(contig.Get(), false, true);
        return contig;
    }
    CConcensusDoc* Open(CPersistentAlignment& contig)
    {
        // Starts as null, so a failed opening or an editor of another type yields null from the
        // cast. The check below is an EXPECT, which does not stop the test; that is why callers
        // assert on the returned pointer before using it.
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        // A new editor shows the overview; these cases work on the rows.
        if (editor)
            editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        return editor;
    }
    static void SelectRows(CConcensusDoc& editor, const std::vector<std::int32_t>& rows)
    {
        // Rows are given as child positions counted from 1. The selection is told once, after all
        // the rows are in, that it has changed. An earlier selection is not cleared here.
        CContigSelection& selection = *editor.GetContigSelection();
        for (std::int32_t row : rows)
            selection.SelectRow(editor.GetContig()->GetChild(row));
        selection.RowSelectionChanged();
    }

    // A key as the keyboard sends it, through the application's loop.
    void TypeKeyIntoEditor(char character)
    {
        EventRecord key{};
        key.what = keyDown;
        // The cast through unsigned char keeps a character above 127 from being sign-extended into
        // the upper bytes of the message, where the key code has its place.
        key.message = static_cast<unsigned char>(character);
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        // Handling the key and what follows from it can take more than one event, so the loop is
        // turned a fixed twenty times. It does not wait for a particular result; the caller checks
        // that afterwards.
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }

    // A fresh project folder, the assembly's top level.
    void NewProject()
    {
        // Assigning the new folder releases the fixture's reference to the previous one. The new
        // folder is then registered as the project root before a contig is put into it.
        root_ = Counted::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), ItemKind::kFolder, false));
        root_->Rename("Project", false);
        SetAssemblyProjectRoot(root_.Get());
        link_.reviewing = false;
        link_.shown.clear();
        link_.projectOpen = true;
        link_.asked.clear();
        link_.trim = nullptr;
        // Tests that script answers do so after this call, because a reset coming later would take
        // the script with it. The same order holds for the link's settings above, which go back to
        // their defaults here.
        Platform::ResetResponder();
    }

    // A counted reference that keeps the project folder alive for the whole case. It is replaced
    // by NewProject and outlasts TearDown.
    Counted root_;
    RecordingLink link_;
    ContigEditorProjectLink* previousLink_ = nullptr;
    // The preferences the commands read and set, empty at the start of each test.
    std::unique_ptr<ExtendedAttributeStore> store_;
};

// Five reads that overlap one after another; read-3 alone bridges read-2 and read-4.
const std::vector<std::tuple<std::string, std::string, std::int32_t>> kChain = {
    {"read-1", "ACGTACGTACGT", 0}, {"read-2", "ACGTACGTACGT", 8}, {"read-3", "ACGTACGTACGT", 18},
    {"read-4", "ACGTACGTACGT", 28}, {"read-5", "ACGTACGTACGT", 30}};

// Needs no application or contig, since the texts are made from counts and a flag alone. The
// numbers are the rows to remove and the rows in the contig. Removing 1 of 5 leaves four and the
// contig stays; 1 of 2 or 4 of 5 leaves a single read, and the text then announces the dissolve.
TEST(ContigCommandTexts, TheQuestionsSayWhatWillHappen)
{
    struct Case {
        const char* name;
        std::string text, expected;
    };
    // The review is mentioned only where the session would end. Removing 3 of 5 under review
    // leaves two reads, so that text is the same as without a review apart from the number.
    const std::vector<Case> cases = {
        {"removal", RemoveFragmentsQuestion(1, 5, false),
         "You are about to remove 1 sequence fragment(s) from this contig.  Are you sure you really want to do this?"},
        {"removal under review, contig stays", RemoveFragmentsQuestion(3, 5, true),
         "You are about to remove 3 sequence fragment(s) from this contig.  Are you sure you really want to do this?"},
        {"removal that dissolves", RemoveFragmentsQuestion(1, 2, false),
         "You are about to remove 1 sequence fragment(s) from this contig.  This will dissolve the contig.  Are you sure "
         "you really want to do this?"},
        {"removal that dissolves under review", RemoveFragmentsQuestion(4, 5, true),
         "You are about to remove 4 sequence fragment(s) from this contig.  This will dissolve the contig and end your "
         "review session.  Are you sure you really want to do this?"},
        {"dissolve", DissolveContigQuestion(false),
         "You are about to dissolve this contig assembly.  Are you sure you really want to do this?"},
        {"dissolve under review", DissolveContigQuestion(true),
         "You are about to dissolve this contig assembly and end your review session.  Are you sure you really want to "
         "do this?"},
        {"hole", ContigHoleWarning(false),
         "Removing the sequence fragments that you have selected will result in a contig that has a hole in the middle.  "
         "If you proceed with this action, the contig will be seperated into smaller contiguous pieces."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
    // The two warnings differ at the end. The plain text closes with a full stop at its last
    // position, and from that same position the review text goes on with " and your review session
    // will be ended.", so the comparison starts at the size minus one.
    EXPECT_EQ(ContigHoleWarning(true).substr(ContigHoleWarning(false).size() - 1),
              " and your review session will be ended.");
}

// The rows are taken from the right end of the chain, so what remains still overlaps. Without
// read-5 the reads cover columns 0 to 39, and without the last three they cover 0 to 19. No hole
// arises, and the hole alert must stay away.
TEST_F(ContigCommands, RemovedFragmentsGoToTheProjectAndTheStatusLineSaysHowMany)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> rows;
        std::vector<std::string> left;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"one of five", {5}, {"read-1", "read-2", "read-3", "read-4"}, "1 fragment removed."},
        {"three at the end", {3, 4, 5}, {"read-1", "read-2"}, "3 fragments removed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Counted contig = ContigInProject(kChain);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        SelectRows(*editor, c.rows);
        // The size is taken after the editor has opened and the rows are selected, so only what
        // the command itself logs is searched.
        const std::size_t logged = Platform::ResponderLog().size();
        Answer(true);
        editor->HandleCommand(11158);
        EXPECT_FALSE(AskedSince(logged, "alert 2124")) << "no hole";
        EXPECT_EQ(NamesOf(*contig), c.left);
        // The removed reads stand in the project's folder beside the contig, shown there.
        std::vector<std::string> expected = {"Contig[0001]"};
        for (std::int32_t row : c.rows)
            expected.push_back(std::get<0>(kChain[std::size_t(row - 1)]));
        std::vector<std::string> atTop = NamesOf(*root_);
        // The contig was in the folder first and is left out of the sort. The removed reads may
        // arrive in any order, so they are sorted before being compared with the chosen rows,
        // which the table lists in ascending order.
        std::sort(atTop.begin() + 1, atTop.end());
        EXPECT_EQ(atTop, expected);
        EXPECT_EQ(link_.shown.size(), c.rows.size());
        EXPECT_EQ(editor->GetStatusText(), c.status);
        EXPECT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kNone);
        // The consensus is the one the remaining reads give.
        CPersistentAlignmentData& data = *contig->GetData();
        // The consensus left by the command is saved, then computed afresh from the remaining
        // reads. If the two are equal, the command had already brought it up to date; a consensus
        // still counting the removed reads could differ.
        const std::vector<std::uint8_t> kept = data.GetKeptBases();
        data.RecomputeConsensus(0, data.GetStoredLength(false));
        EXPECT_EQ(data.GetKeptBases(), kept);
        EXPECT_TRUE(contig->Windows().HasDocument());
        contig->Windows().CloseEditor();
    }
}

// The two cases stop the removal at different points. Escape ends it at the first question, before
// the hole alert can come. In the other case Return passes that question and the scripted item 2
// refuses the alert. In both the contig must keep all five reads and the project must hold nothing
// but the contig.
TEST_F(ContigCommands, AQuestionCancelledOrAHoleRefusedChangesNothing)
{
    struct Case {
        const char* name;
        bool goOn;
        const char* answers;
        std::int32_t row;
        bool holeAsked;
    };
    const std::vector<Case> cases = {
        {"question cancelled", false, "", 5, false},
        {"hole alert cancelled", true, "alert 2124 -> item 2", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Platform::SetResponderScript(c.answers);
        Counted contig = ContigInProject(kChain);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        SelectRows(*editor, {c.row});
        const std::size_t logged = Platform::ResponderLog().size();
        Answer(c.goOn);
        editor->HandleCommand(11158);
        EXPECT_EQ(AskedSince(logged, "alert 2124"), c.holeAsked);
        EXPECT_EQ(NamesOf(*contig), (std::vector<std::string>{"read-1", "read-2", "read-3", "read-4", "read-5"}));
        EXPECT_EQ(root_->CountChildren(), 1);
        EXPECT_TRUE(link_.shown.empty());
        contig->Windows().CloseEditor();
    }
}

// The reads are twelve bases long. read-2 covers columns 8 to 19, read-3 18 to 29 and read-4 28 to
// 39, so without read-3 nothing covers columns 20 to 27. read-1 stays joined to read-2, and read-4
// to read-5, which starts at column 30.
TEST_F(ContigCommands, RemovingTheBridgeCutsTheContigApart)
{
    NewProject();
    Platform::SetResponderScript("alert 2124 -> item 1");
    Counted contig = ContigInProject(kChain);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    SelectRows(*editor, {3});
    Answer(true);
    editor->HandleCommand(11158);
    // read-3 went to the project and the rest fell into two contigs of two reads each.
    EXPECT_EQ(contig->CountChildren(), 2);
    // Counts the reads wherever they ended up: one loose in the folder and two in each of the two
    // contigs make five. A read that was lost or entered twice would change the sum.
    std::int32_t reads = 0;
    std::int32_t contigs = 0;
    for (std::int32_t k = 1; k <= root_->CountChildren(); ++k) {
        CPersistentAlignment* item = root_->GetChild(k);
        if (item->IsContig())
            reads += item->CountChildren(), ++contigs;
        else
            ++reads;
    }
    EXPECT_EQ(contigs, 2);
    EXPECT_EQ(reads, 5) << "every read is still in the project";
    contig->Windows().CloseEditor();
}

// Two reads are enough to reach the limit: taking one out leaves one, and a single read is no
// contig. The command then dissolves the contig, so the read that was not selected goes to the
// project too, and both are shown there.
TEST_F(ContigCommands, RemovingAllButOneDissolvesAndClosesTheEditor)
{
    NewProject();
    Counted contig = ContigInProject({{"left", "ACGTACGTAC", 0}, {"right", "GTACGTACGT", 2}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    SelectRows(*editor, {2});
    Answer(true);
    // A second Return would answer a second question: the dissolve asks nothing more.
    Answer(false);
    // Return is taken by the removal's question and Escape stays behind it in the queue. If the
    // dissolve asked again, Escape would cancel it and the contig would still be in the project.
    editor->HandleCommand(11158);
    EXPECT_FALSE(contig->Windows().HasDocument()) << "the editor closed";
    // The local counted reference keeps the contig alive after it has left the project, so its
    // parent and its windows can still be asked for.
    EXPECT_EQ(contig->GetParent(), nullptr);
    std::vector<std::string> atTop = NamesOf(*root_);
    std::sort(atTop.begin(), atTop.end());
    EXPECT_EQ(atTop, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(link_.shown.size(), 2u);
    // The unused Escape is thrown away so that it cannot answer a question later on.
    FlushEvents(everyEvent, 0);
}

TEST_F(ContigCommands, DissolvingAsksUnlessToldNotTo)
{
    struct Case {
        const char* name;
        bool dontAsk;
        bool goOn;
        bool dissolved;
    };
    // In the last case the queued key is Escape, yet the contig must dissolve. That shows the
    // question was skipped, not that it was confirmed by chance.
    const std::vector<Case> cases = {
        {"asked and confirmed", false, true, true},
        {"cancelled", false, false, false},
        {"told not to ask", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        // Set in each round, because NewProject leaves the preferences alone and the value of the
        // previous case would otherwise still hold.
        ThePreferenceTable().SetFlag("DontShowAgainDissolveContig", c.dontAsk);
        Counted contig = ContigInProject(kChain);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Answer(c.goOn);
        editor->HandleCommand(11159);
        EXPECT_EQ(!contig->Windows().HasDocument(), c.dissolved);
        // A dissolved contig leaves the folder and its five reads take its place; a cancelled one
        // is still the folder's only item.
        EXPECT_EQ(root_->CountChildren(), c.dissolved ? 5 : 1);
        EXPECT_EQ(link_.shown.size(), c.dissolved ? 5u : 0u);
        // A key the question did not take is still queued.
        EventRecord left{};
        // EventAvail looks at the queue without taking the event out. The key is therefore still
        // there exactly when no question ran its loop, which is the case told not to ask.
        EXPECT_EQ(EventAvail(keyDownMask, &left), c.dontAsk);
        FlushEvents(everyEvent, 0);
        // A dissolved contig has already lost its editor, so there is one to close only when the
        // contig is still there.
        if (!c.dissolved)
            contig->Windows().CloseEditor();
    }
}

TEST_F(ContigCommands, RemovalOnceToldNotToAskAsksNoMore)
{
    NewProject();
    ThePreferenceTable().SetFlag("DontShowAgainRemoveSelectedSequences", true);
    Counted contig = ContigInProject(kChain);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    // Escape would cancel a question: none comes, and it is left in the queue.
    Answer(false);
    // Row 5 goes first and then row 4, the last row each time. The remaining rows keep their
    // positions and go on overlapping, so no hole alert interferes, and the one queued Escape
    // stands guard over both removals.
    SelectRows(*editor, {5});
    editor->HandleCommand(11158);
    SelectRows(*editor, {4});
    editor->HandleCommand(11158);
    EventRecord left{};
    EXPECT_TRUE(EventAvail(keyDownMask, &left));
    FlushEvents(everyEvent, 0);
    EXPECT_EQ(NamesOf(*contig), (std::vector<std::string>{"read-1", "read-2", "read-3"}));
    contig->Windows().CloseEditor();
}

TEST_F(ContigCommands, SortsOrderTheRows)
{
    struct Case {
        const char* name;
        long command;
        bool shift;
        std::vector<std::string> order;
    };
    // Name, length and offset each give another order: gamma has 12 bases at 6, alpha 8 at 4, beta
    // 6 at 0 and delta 16 at 2. With gamma selected it comes first, and the others follow by
    // offset: beta at 0, delta at 2, alpha at 4.
    const std::vector<Case> cases = {
        {"name", 10113, false, {"alpha", "beta", "delta", "gamma"}},
        {"name, Shift held", 10113, true, {"gamma", "delta", "beta", "alpha"}},
        {"length, longest first", 10115, false, {"delta", "gamma", "alpha", "beta"}},
        {"length, Shift held", 10115, true, {"beta", "alpha", "gamma", "delta"}},
        {"offset", 10118, false, {"beta", "delta", "alpha", "gamma"}},
        {"offset, Shift changes nothing", 10118, true, {"beta", "delta", "alpha", "gamma"}},
        {"selected first", 11209, false, {"gamma", "beta", "delta", "alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Counted contig = ContigInProject({{"gamma", "ACGTACGTACGT", 6},
                                          {"alpha", "ACGTACGT", 4},
                                          {"beta", "ACGTAC", 0},
                                          {"delta", "ACGTACGTACGTACGT", 2}});
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        if (c.command == 11209)
            SelectRows(*editor, {1});
        // The command reads the modifier keys while it runs, so Shift is held just around it. It
        // is released again before the next case opens an editor and selects rows.
        Platform::SetCurrentModifiers(c.shift ? shiftKey : 0);
        editor->HandleCommand(c.command);
        Platform::SetCurrentModifiers(0);
        EXPECT_EQ(NamesOf(*contig), c.order);
        contig->Windows().CloseEditor();
    }
}

TEST_F(ContigCommands, ABaseSelectionGrowsToItsRowsEndsOrBecomesConsensusColumns)
{
    struct Case {
        const char* name;
        long command;
        std::int16_t kind;
        std::int32_t start, end;
    };
    // Read 2 covers columns 4 to 11 and its bases 6 to 8 are selected.
    const std::vector<Case> cases = {
        {"to the row's start", 15136, CContigSelection::kFragmentBases, 4, 8},
        {"to the row's end", 15137, CContigSelection::kFragmentBases, 6, 11},
        {"as consensus columns", 15565, CContigSelection::kConsensus, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Counted contig = ContigInProject({{"one", "ACGTACGTACGTACGT", 0}, {"two", "ACGTACGT", 4}});
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        CContigSelection& selection = *editor->GetContigSelection();
        selection.SelectRange(contig->GetChild(2), 6, 8);
        editor->HandleCommand(c.command);
        CPersistentAlignment* item = nullptr;
        // Minus one is no column in any of the cases, so a result that was not filled in would
        // fail the comparisons.
        std::int32_t start = -1, end = -1;
        ASSERT_TRUE(selection.GetBaseSelection(&item, &start, &end));
        EXPECT_EQ(selection.GetKind(), c.kind);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        contig->Windows().CloseEditor();
    }
}

// The second contig's editor is opened last and therefore lies in front, so it must be visited
// first. The contigs are held by the test, which allows their windows to be asked for after the
// visit.
TEST_F(ContigCommands, EveryOpenEditorIsVisitedFrontFirst)
{
    NewProject();
    Counted first = ContigInProject({{"a", "ACGTACGT", 0}, {"b", "ACGTAC", 2}});
    first->Rename("First", false);
    Counted second = ContigInProject({{"c", "ACGTACGT", 0}, {"d", "ACGTAC", 2}});
    second->Rename("Second", false);
    ASSERT_NE(Open(*first), nullptr);
    ASSERT_NE(Open(*second), nullptr);
    std::vector<std::string> visited;
    ForEachOpenContigEditor([&](CConcensusDoc& editor) {
        visited.push_back(editor.GetContig()->GetName());
        // Closing while visiting disturbs nothing: the editors were collected first.
        editor.GetContig()->Windows().CloseEditor();
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"Second", "First"}));
    EXPECT_FALSE(first->Windows().HasDocument());
    EXPECT_FALSE(second->Windows().HasDocument());
}

TEST_F(ContigCommands, AReopenedEditorShowsWhatItShowedBefore)
{
    struct Case {
        const char* name;
        std::function<void(CConcensusDoc&)> select;
        std::int16_t kind;
        std::int32_t start, end;
        std::vector<std::string> rows;
        bool overview;
    };
    // The cases cover the different things an editor must bring back: rows, a range in a read, a
    // range in the consensus, and the overview with nothing selected. The consensus range begins
    // at column 0, so a start of zero has to be kept as a real position.
    const std::vector<Case> cases = {
        {"two rows", [](CConcensusDoc& e) { SelectRows(e, {1, 3}); }, CContigSelection::kRows, 0, 0, {"read-1", "read-3"}, false},
        {"bases of a read",
         [](CConcensusDoc& e) { e.GetContigSelection()->SelectRange(e.GetContig()->GetChild(2), 9, 12); },
         CContigSelection::kFragmentBases, 9, 12, {}, false},
        {"consensus from the first column",
         [](CConcensusDoc& e) { e.GetContigSelection()->SelectConsensusRange(0, 3); }, CContigSelection::kConsensus, 0, 3, {},
         false},
        {"the overview", [](CConcensusDoc& e) { e.HandleCommand(CConcensusDoc::kCommandShowOverview); }, CContigSelection::kNone, 0,
         0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Counted contig = ContigInProject(kChain);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        // The split is given a definite place before the reopening, so that the comparison at the
        // end has something to recognise.
        editor->GetSplitPane()->SetSplit(120);
        c.select(*editor);
        ReopenAllContigEditors();
        CDirector* director = nullptr;
        // The editor is fetched again through the contig, since the earlier pointer names the
        // editor as it was before the reopening. The Open helper is not used here: it switches to
        // the rows, which would overwrite the overview that the last case expects to find.
        ASSERT_TRUE(contig->OpenEditor(nullptr, false, &director));
        auto* reopened = dynamic_cast<CConcensusDoc*>(director);
        ASSERT_NE(reopened, nullptr);
        CContigSelection& selection = *reopened->GetContigSelection();
        EXPECT_EQ(selection.GetKind(), c.kind);
        // Only the kinds from kOutsideFragment upwards are asked for a range of bases. For
        // selected rows, or for no selection, the start and end in the table are mere fillers.
        if (c.kind >= CContigSelection::kOutsideFragment) {
            CPersistentAlignment* item = nullptr;
            std::int32_t start = -1, end = -1;
            ASSERT_TRUE(selection.GetBaseSelection(&item, &start, &end));
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
        std::vector<std::string> rows;
        for (std::int32_t k = 1; k <= contig->CountChildren(); ++k)
            if (selection.IsRowSelected(contig->GetChild(k)))
                rows.push_back(contig->GetChild(k)->GetName());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(reopened->IsOverviewCurrent(), c.overview);
        EXPECT_EQ(reopened->GetSplitPane()->GetSplit(), 120);
        contig->Windows().CloseEditor();
    }
}

// Pasting copied text: its line breaks and spaces are no bases (encoded they would each give an N).
TEST_F(ContigCommands, PastedLettersGoInFrontOfTheSelectionAsEdits)
{
    struct Case {
        const char* name;
        std::string clipboard;
        bool select;
        std::string read2;
    };
    // Read 2 starts at column 4, so the selected columns 9 and 10 are its positions 5 and 6. The
    // letters go in before position 5: ACGTA, then ACGT, then the old CGT. The selected bases stay
    // in the read, and with nothing selected the paste does nothing.
    const std::vector<Case> cases = {
        {"four letters", "acgt", true, "ACGTAACGTCGT"},
        {"with a line break and spaces", "ac g\r\nt\n", true, "ACGTAACGTCGT"},
        {"nothing selected", "acgt", false, "ACGTACGT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Counted contig = ContigInProject({{"one", "ACGTACGTACGTACGT", 0}, {"two", "ACGTACGT", 4}});
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        (void)ZeroScrap();
        (void)PutScrap(SInt32(c.clipboard.size()), kScrapFlavorTypeText, c.clipboard.data());
        if (c.select)
            editor->GetContigSelection()->SelectRange(contig->GetChild(2), 9, 10);
        editor->HandleCommand(20);
        CPersistentAlignmentData& read = *contig->GetChild(2)->GetData();
        EXPECT_EQ(Kept(read), c.read2);
        if (c.select) {
            const std::vector<std::uint8_t> bases = read.GetKeptBases();
            // Positions 5 to 8 are the four pasted bases. The mark is the top bit of each stored
            // byte, so it can be tested without regard to the letter in the lower bits.
            for (std::size_t k = 5; k < 9; ++k)
                EXPECT_NE(bases[k] & 0x80, 0) << "base " << k << " is marked edited";
        }
        contig->Windows().CloseEditor();
    }
}

TEST_F(ContigCommands, CopyPutsTheSelectedLettersOnTheClipboard)
{
    NewProject();
    Counted contig = ContigInProject({{"one", "ACGTACGTACGTACGT", 0}, {"two", "TTGACCAG", 4}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    (void)ZeroScrap();
    // Columns 6 to 9 are positions 2 to 5 of a read that starts at column 4, and in TTGACCAG those
    // four letters are GACC.
    editor->GetContigSelection()->SelectRange(contig->GetChild(2), 6, 9);
    editor->HandleCommand(19);
    // The handle starts empty and GetScrap sizes it to the text. The result is the number of
    // bytes, or a negative error, so the check for 4 also catches a clipboard without text.
    Handle text = NewHandle(0);
    SInt32 offset = 0;
    const long length = GetScrap(text, kScrapFlavorTypeText, &offset);
    ASSERT_EQ(length, 4);
    // The clipboard's text has no closing zero, so the length is given when the string is made.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(*text), 4), "GACC");
    DisposeHandle(text);
    EXPECT_EQ(Kept(*contig->GetChild(2)->GetData()), "TTGACCAG") << "copy leaves the read as it was";
    contig->Windows().CloseEditor();
}

TEST_F(ContigCommands, TrimmingToTheReferenceAsksBeforeAFragmentLeaves)
{
    struct Case {
        const char* name;
        std::int32_t referenceRow; // 0: none
        bool dontAsk;
        const char* answers;
        std::string asked; // empty: nothing asked
        std::vector<std::string> left;
    };
    // "left" covers columns 0 to 5, the reference "middle" 8 to 17 and "right" 12 to 19. Only
    // "left" lies wholly outside the reference, so it is the one that would go, and a cancelled
    // question keeps it.
    const std::vector<Case> cases = {
        {"no reference", 0, false, "always alert * -> item 1", "This contig does not contain a reference sequence.",
         {"left", "middle", "right"}},
        {"a fragment outside, confirmed", 2, false, "", "", {"middle", "right"}},
        {"a fragment outside, cancelled", 2, false, "", "", {"left", "middle", "right"}},
        {"told not to ask", 2, true, "", "", {"middle", "right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        ThePreferenceTable().SetFlag("DontShowAgainTrimEndsNonOverlapRefSeq", c.dontAsk);
        Platform::SetResponderScript(c.answers);
        // "left" ends before the reference ("middle") starts; "right" overlaps it.
        Counted contig = ContigInProject({{"left", "ACGTAC", 0}, {"middle", "ACGTACGTAC", 8}, {"right", "ACGTACGT", 12}});
        // Row 0 stands for no reference; children are counted from 1, so it can never name a row.
        if (c.referenceRow)
            contig->GetChild(c.referenceRow)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        const std::size_t logged = Platform::ResponderLog().size();
        // The key is chosen by the case's name: a name containing "cancelled" sends Escape and any
        // other sends Return. Renaming a case can therefore change what it tests.
        Answer(std::string(c.name).find("cancelled") == std::string::npos);
        editor->HandleCommand(10300);
        // The question takes the key; without a question it is left over.
        EventRecord left{};
        // Without a reference the command stops at an alert, which the script answers, so the key
        // is not used up. It is also left over when the preference suppresses the question.
        EXPECT_EQ(EventAvail(keyDownMask, &left), c.dontAsk || c.referenceRow == 0);
        FlushEvents(everyEvent, 0);
        // An empty text means that the log is not searched. The question about the fragment shows
        // itself through the key it takes, checked above.
        if (!c.asked.empty()) {
            EXPECT_TRUE(AskedSince(logged, c.asked));
        }
        EXPECT_EQ(NamesOf(*contig), c.left);
        contig->Windows().CloseEditor();
    }
}

// Windows for many rows (editors 10005, info windows 11201) come after a question, for more
// than three rows and until told not to ask; the editors open from the last row up.
TEST_F(ContigCommands, ManyWindowsAreOpenedOnlyAfterAQuestion)
{
    struct Case {
        const char* name;
        long command;
        std::vector<std::int32_t> rows;
        bool dontAsk;
        std::vector<std::string> opened;
    };
    // Three rows are the most that open without a question; the fourth brings it. Four editors
    // told not to ask come out as read-5, read-4, read-2, read-1, while the info windows open in
    // row order, read-2 before read-4.
    const std::vector<Case> cases = {
        {"three editors", 10005, {1, 2, 3}, false, {"read-3", "read-2", "read-1"}},
        {"four editors, cancelled", 10005, {1, 2, 3, 4}, false, {}},
        {"four editors, told not to ask", 10005, {1, 2, 4, 5}, true, {"read-5", "read-4", "read-2", "read-1"}},
        {"four info windows, cancelled", 11201, {1, 2, 3, 4}, false, {}},
        {"two info windows", 11201, {2, 4}, false, {"read-2", "read-4"}},
    };
    std::vector<std::string> opened;
    // The windows are made by the window makers the program installs: here they only say which
    // item asked, and make nothing.
    // (The editors open from the last selected row up, so the first row's ends in front.)
    auto record = [&opened](CPersistentAlignment& item, CDirector*&, const ItemWindowRequest&) { opened.push_back(item.GetName()); };
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor, record);
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        opened.clear();
        ThePreferenceTable().SetFlag("DontShowAgainOpenMultipleWindows", c.dontAsk);
        Counted contig = ContigInProject(kChain);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        SelectRows(*editor, c.rows);
        // Escape cancels the question, when there is one.
        if (c.rows.size() > 3 && !c.dontAsk)
            Answer(false);
        editor->HandleCommand(c.command);
        EXPECT_EQ(opened, c.opened);
        FlushEvents(everyEvent, 0);
        contig->Windows().CloseEditor();
    }
    // Empty makers replace the recorders before the list they refer to goes out of scope, so a
    // later request cannot write into it.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor, {});
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Info, {});
}

// The command works as a switch on a single selected row: the first call makes it the reference,
// and the second, on the same row, takes that away. The last step starts with no reference, so it
// shows that two selected rows do not set one.
TEST_F(ContigCommands, OneSelectedRowBecomesTheReferenceAndStopsBeingIt)
{
    NewProject();
    // Making a reference asks first; the user agrees.
    Platform::SetResponderScript("always standard alert -> item 1\nalways alert * -> item 1");
    Counted contig = ContigInProject(kChain);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    SelectRows(*editor, {2});
    editor->HandleCommand(11180);
    EXPECT_EQ(contig->GetReferenceItem(), contig->GetChild(2));
    editor->HandleCommand(11180);
    EXPECT_EQ(contig->GetReferenceItem(), nullptr);
    // Two rows name no one reference: nothing changes.
    SelectRows(*editor, {1, 3});
    editor->HandleCommand(11180);
    EXPECT_EQ(contig->GetReferenceItem(), nullptr);
    contig->Windows().CloseEditor();
}

TEST_F(ContigCommands, ShuffledCopiesOfTheSelectedRowsGoToTheProject)
{
    NewProject();
    Counted contig = ContigInProject(kChain);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    SelectRows(*editor, {1, 4});
    editor->HandleCommand(11179);
    EXPECT_EQ(contig->CountChildren(), 5) << "the contig keeps its rows";
    // The folder must hold the contig and one copy for each of the two rows. The contig is the
    // first child, which is why the loop below looks at children 2 and 3.
    ASSERT_EQ(root_->CountChildren(), 3);
    for (std::int32_t k = 2; k <= 3; ++k) {
        CPersistentAlignment* copy = root_->GetChild(k);
        EXPECT_FALSE(copy->IsContig());
        // A shuffle keeps the letters, in another order.
        std::string letters = Kept(*copy->GetData());
        std::sort(letters.begin(), letters.end());
        // The reads of the chain are ACGT three times over, so sorted letters give three of each.
        // The order is not checked, because a shuffle may by chance return the same sequence.
        EXPECT_EQ(letters, "AAACCCGGGTTT");
    }
    contig->Windows().CloseEditor();
}

// A project one item short of its limit takes no shuffled copies of two rows: the editor says
// so and adds nothing (it used to add both past the limit).
TEST_F(ContigCommands, ShuffledCopiesStopAtTheProjectsItemLimit)
{
    // Thirty thousand records outgrow the object store's usual budget.
    struct Budget {
        // This initialiser runs before the constructor's body, so it holds the budget as it was
        // before the raise. The destructor puts it back on every way out of the test, including a
        // failed assertion.
        const size_t kept = NeoGetMemoryBudget();
        Budget() { NeoSetMemoryBudget(size_t(512) << 20); }
        ~Budget() { NeoSetMemoryBudget(kept); }
    } budget;
    NewProject();
    Counted contig = ContigInProject(kChain);
    std::vector<Counted> loose;
    std::vector<CPersistentAlignment*> filling;
    // The contig's five reads count towards the limit along with the loose ones, and one place is
    // kept free. The contig itself is not counted: the fill plus 5 is the limit minus 1, as the
    // check on the remaining capacity confirms.
    const std::int32_t fill = kProjectItemLimit - std::int32_t(kChain.size()) - 1;
    loose.reserve(std::size_t(fill));
    for (std::int32_t k = 0; k < fill; ++k) {
        loose.push_back(Counted::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), "A", 0).Get())));
        // The raw pointer refers to the item and not to the vector's element. The counted
        // references beside it keep the items alive until the folder takes them all in one call.
        filling.push_back(loose.back().Get());
    }
    root_->AppendChildren(filling);
    ASSERT_EQ(RemainingItemCapacity(*root_->GetRecord()), 1);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    SelectRows(*editor, {1, 4});
    const std::size_t logged = Platform::ResponderLog().size();
    editor->HandleCommand(11179);
    // There is room for one copy, yet none is added: the command either fits all the copies or
    // makes no change, and says "0 of 2". The folder then still holds the loose reads and the
    // contig, which is the fill plus 1.
    EXPECT_TRUE(AskedSince(logged, "0 of 2 sequences were added")) << "no word of the limit";
    EXPECT_EQ(root_->CountChildren(), fill + 1) << "copies were added past the limit";
    contig->Windows().CloseEditor();
}

// The find dialogs answered as the user does, with the letters typed and Return.
TEST_F(ContigCommands, TheFindDialogsSearchTheRows)
{
    struct Case {
        const char* name;
        long command;
        std::string typed;
        std::vector<std::string> rowsSelected;
        std::string selectedRow; // of a base selection
    };
    // TTGA stands in "two" and in "three" but not in "one". CCAG is the last four letters of
    // "two", so the search within that row has to select just those.
    const std::vector<Case> cases = {
        {"rows holding bases", 15554, "TTGA", {"two", "three"}, ""},
        // The bases are looked for in the one selected row (else in the consensus).
        {"bases in the selected row", 15556, "CCAG", {}, "two"},
        {"a fragment by name", 15555, "three", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Platform::SetResponderScript("always alert * -> item 1");
        Counted contig = ContigInProject({{"one", "ACGTACGTACGT", 0}, {"two", "TTGACCAG", 4}, {"three", "GGTTGACC", 2}});
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        if (c.command == 15556)
            SelectRows(*editor, {2});
        // The letters are queued ahead of Return and Escape, because the dialog runs its own loop
        // inside the command and takes the keys in the order they were posted.
        for (char letter : c.typed) {
            EventRecord key{};
            key.what = keyDown;
            key.message = UInt32(std::uint8_t(letter));
            ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        }
        // Return runs the search; the dialog stays for the next one until Escape closes it.
        Answer(true);
        Answer(false);
        editor->HandleCommand(c.command);
        FlushEvents(everyEvent, 0);
        CContigSelection& selection = *editor->GetContigSelection();
        std::vector<std::string> rows;
        for (std::int32_t k = 1; k <= contig->CountChildren(); ++k)
            if (selection.IsRowSelected(contig->GetChild(k)))
                rows.push_back(contig->GetChild(k)->GetName());
        // A search by name selects an item, so the third child is compared directly. The other two
        // searches are judged by the list of selected rows, which must be empty when bases were
        // selected instead.
        if (c.command == 15555)
            EXPECT_EQ(selection.GetSelectedItem(), contig->GetChild(3));
        else
            EXPECT_EQ(rows, c.rowsSelected);
        if (!c.selectedRow.empty()) {
            CPersistentAlignment* item = nullptr;
            std::int32_t start = -1, end = -1;
            ASSERT_TRUE(selection.GetBaseSelection(&item, &start, &end));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetName(), c.selectedRow);
            // Both ends of the range are included, so four letters found give a difference of
            // three.
            EXPECT_EQ(end - start, 3);
        }
        contig->Windows().CloseEditor();
    }
}

} // namespace

namespace {


// A case says what is selected, whether the menu offers the command and what must reach the
// project. Being offered and being carried out are separate: without an open project the sequence
// command is still offered, but asks the project for nothing.
struct ProjectRequestCase {
    const char* name;
    long command;
    std::vector<std::int32_t> rows; // selected before the choice
    std::int32_t referenceRow;      // 0: none
    bool projectOpen;
    bool offered;
    std::vector<std::string> asked;
};

} // namespace

// The commands the editor hands to its project, chosen from the Assemble menu: the variance tables
// of the selected rows (the bases or the translations against the consensus, the top sequence or
// the reference), the contig against its reference, the sequence from the consensus after its
// dialog (only with a project open) and the trim by evidence.
TEST_F(ContigCommands, TheProjectsCommandsReachTheProjectWithTheEditorsContigAndRows)
{
    // The commands go through the menu bar here and not straight to HandleCommand, so the menu
    // that holds them has to be on the bar before it can be asked what it offers.
    gBartender->AddMenuByID(133, true, 0);
    // In the expected lines the first number is the comparison: 0 against the consensus, 1 against
    // the reference, 2 against the top sequence, 3 the consensus against the reference. The second
    // is 0 for bases and 1 for translations. Commands needing rows or a reference are not offered
    // without them.
    const std::vector<ProjectRequestCase> cases = {
        {"bases to the consensus", 11162, {2, 4}, 0, true, true, {"table 0 0 read-2,read-4"}},
        {"bases to the top sequence", 11164, {2, 4}, 0, true, true, {"table 2 0 read-2,read-4"}},
        {"bases to the reference", 11165, {1, 3}, 5, true, true, {"table 1 0 read-1,read-3"}},
        {"bases to a missing reference", 11165, {1, 3}, 0, true, false, {}},
        {"translations to the consensus", 11172, {3}, 0, true, true, {"table 0 1 read-3"}},
        {"translations to the top sequence", 11174, {3}, 0, true, true, {"table 2 1 read-3"}},
        {"translations to the reference", 11175, {3}, 5, true, true, {"table 1 1 read-3"}},
        {"no rows", 11162, {}, 0, true, false, {}},
        {"the consensus to the reference", 11623, {}, 5, true, true, {"table 3 0 Contig[0001]"}},
        {"the translated consensus to the reference", 11624, {}, 5, true, true, {"table 3 1 Contig[0001]"}},
        {"a sequence from the consensus", 10200, {}, 0, true, true, {"sequence Contig[0001]"}},
        {"no project, no sequence", 10200, {}, 0, false, true, {}},
        {"the trim by evidence", 10310, {2}, 0, true, true, {"trim Contig[0001]"}},
    };
    for (const ProjectRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        // Set after NewProject, which opens the project again for each case.
        link_.projectOpen = c.projectOpen;
        Counted contig = ContigInProject(kChain);
        if (c.referenceRow)
            contig->GetChild(c.referenceRow)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        if (!c.rows.empty())
            SelectRows(*editor, c.rows);
        EXPECT_EQ(MenuBarOffers(c.command), c.offered);
        // A command that is not offered cannot be chosen, so the case ends here, after closing its
        // editor.
        if (!c.offered) {
            contig->Windows().CloseEditor();
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(c.command));
        // The sequence dialog's OK; without a dialog the editor takes the key.
        Answer(true);
        // The menu choice and the key are only posted, so the application's loop has to run for
        // them to be handled. The thirty turns are a fixed allowance, and the recorded requests
        // are read after them.
        for (int step = 0; step < 30; ++step)
            app->ProcessOneEvent();
        EXPECT_EQ(link_.asked, c.asked);
        contig->Windows().CloseEditor();
    }
}

// After the trim by evidence nothing stays selected and no kept edit can be undone: both named
// bases the trim may have taken away.
TEST_F(ContigCommands, TheTrimByEvidenceClearsTheSelectionAndTheKeptEdits)
{
    NewProject();
    Counted contig = ContigInProject(kChain);
    // Set after NewProject, which clears it. The read loses two bases at its front and its offset
    // moves from 0 to 2, so the remaining bases keep their columns. The change is then broadcast
    // from the contig, so that those listening to it learn of the new contents.
    link_.trim = [](CPersistentAlignment& trimmed) {
        CPersistentAlignment& first = *trimmed.GetChild(1);
        bool featuresChanged = false;
        first.RemoveBasesAt(0, 2, featuresChanged, false);
        first.GetData()->SetOffset(2);
        (void)trimmed.GetChildExtent();
        trimmed.BroadcastChange(ChangeCode::kContents, nullptr);
    };
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->SelectBaseRange(contig->GetChild(1), 0, 3);
    TypeKeyIntoEditor('g');
    // Makes sure that the typed base left something to undo. Without this the check for no undo
    // task at the end would pass even if the trim had cleared nothing.
    ASSERT_NE(app->GetUndoTask(), nullptr);
    editor->HandleCommand(10310);
    EXPECT_EQ(link_.asked, std::vector<std::string>{"trim Contig[0001]"});
    EXPECT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kNone);
    EXPECT_EQ(app->GetUndoTask(), nullptr);
    contig->Windows().CloseEditor();
}

namespace {

// The two ways of typing are each tried with and without a review, since replacing and inserting
// must both lead to the same question.
struct ReferenceQuestionCase {
    const char* name;
    long typingMode;  // the editor's typing command before the key
    bool reviewing;   // the review shows this editor's contig
};

} // namespace

// A base typed over the reference sequence, replacing or inserting, asks first; under review the
// question also says the contig leaves the variance table. Declined, the reference keeps its bases.
TEST_F(ContigCommands, TheReferenceQuestionTellsOfTheVarianceTableOnlyUnderReview)
{
    const std::vector<ReferenceQuestionCase> cases = {
        {"ReplacingAlone", CConcensusDoc::kCommandEditModeReplace, false},
        {"ReplacingUnderReview", CConcensusDoc::kCommandEditModeReplace, true},
        {"InsertingAlone", CConcensusDoc::kCommandEditModeInsert, false},
        {"InsertingUnderReview", CConcensusDoc::kCommandEditModeInsert, true},
    };
    // The whole sentence is compared, together with its two closing spaces, so its absence without
    // a review can be tested as well as its presence with one.
    const std::string sentence = "If you edit it then the Contig will be removed from the Variance Table the next time it is refreshed.  ";
    for (const ReferenceQuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        link_.reviewing = c.reviewing;
        Counted contig = ContigInProject({{"reference", "ACGTACGTACGT", 0}, {"read-2", "ACGTACGTACGT", 0}});
        contig->GetChild(1)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        editor->HandleCommand(c.typingMode);
        // Start and end are the same column and both are included, so exactly one base is
        // selected, at position 4 of a reference that starts at column 0.
        editor->SelectBaseRange(contig->GetChild(1), 4, 4);
        // The second item declines the question. The line is added just before the key is typed,
        // so it is ready when the alert comes.
        Platform::AddResponderLine("standard alert -> item 2");
        const std::size_t asked = Platform::ResponderLog().size();
        TypeKeyIntoEditor('t');
        // Exactly one new entry means that one question was asked. The assertion also makes sure
        // that the last entry, read next, belongs to this key and not to something logged earlier.
        ASSERT_EQ(Platform::ResponderLog().size(), asked + 1) << "no question before the reference is edited";
        const std::string& question = Platform::ResponderLog().back();
        EXPECT_NE(question.find("This sequence is a reference sequence.  "), std::string::npos) << question;
        EXPECT_NE(question.find("Are you sure you want to edit it?"), std::string::npos) << question;
        // Compares two truth values, so the sentence must be there under review and must be
        // missing otherwise.
        EXPECT_EQ(question.find(sentence) != std::string::npos, c.reviewing) << question;
        EXPECT_EQ(Kept(*contig->GetChild(1)->GetData()), "ACGTACGTACGT");
        contig->Windows().CloseEditor();
    }
}
