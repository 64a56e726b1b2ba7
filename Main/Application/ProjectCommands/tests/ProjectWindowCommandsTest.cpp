// The project window's item, assembly and export commands driven through the document's command
// table as the menus send them, on reads cut from the project's sample reference; every change is
// saved, the project closed and opened again, and checked there. Modal questions are answered by
// the responder (alerts) or by keys queued for the framework's dialogs, as a person would.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectCommands/ProjectWindowToolbar.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureListDocument.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Translation/Dialogs/FindFragsDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/Framework/CWindow.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Windows.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"
#include "Platform/AppleHelp.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/Framework/CBartender.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/Variance/RcrsReferenceFile.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include "Platform/UI/tests/PostedEvents.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ApplicationTest::Answer;
using Item = HXCounted<CPersistentAlignment>;
using namespace ProjectWindowCommands;

// The sample reference's bases (samples/reference.fasta, one record).
const std::string& SampleReference()
{
    // The bases are read once, on the first call, and shared by the tests after that. A file that
    // cannot be opened gives an empty string, and the tests' substr calls with a start above zero
    // would then throw std::out_of_range.
    static const std::string bases = [] {
        std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
        std::string line, letters;
        // Header lines (starting with '>') and blank lines are dropped and the rest joined, so
        // positions in the result are positions in the sequence, whatever the line width of the
        // file.
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '>')
                letters += line;
        return letters;
    }();
    return bases;
}

// "C:name[...]", "R:name[...]" and "F:name=BASES", sorted at each level.
std::string Shape(CPersistentAlignment& container)
{
    // Entries are collected first and sorted afterwards, so two containers holding the same items
    // in another order give the same text. That is what lets a shape taken before saving be
    // compared with one taken after reopening.
    std::vector<std::string> entries;
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index) {
        // Children are numbered from 1 to CountChildren() inclusive, unlike the zero-based vectors
        // used elsewhere in these tests.
        CPersistentAlignment* item = container.GetChild(index);
        CPersistentAlignmentData* data = item->GetData();
        // Contig is tested first, then refrigerator, and whatever remains is labelled F. Bases are
        // added only for fragments, so a difference in a contig shows through its members.
        std::string entry = (data->IsContig() ? "C:" : data->IsFreezer() ? "R:" : "F:") + item->GetName();
        if (data->IsFragment())
            entry += "=" + ContigTest::Kept(*data);
        // A container with children recurses and puts them in brackets; an empty one has no
        // brackets. A refrigerator Cold holding kept with GGGTTT gives "R:Cold[F:kept=GGGTTT]",
        // and once emptied "R:Cold".
        if (item->CountChildren() > 0)
            entry += "[" + Shape(*item) + "]";
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : " ") + entry;
    return text;
}

// The letters are copied back to front and then swapped in place, A with T and C with G. AACG is
// turned to GCAA and then to CGTT. A letter outside those four, such as N, passes through
// unchanged.
std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

using UiTest::Key;
// Keys must be queued before the command that opens the dialog, because Run does not come back
// until the modal dialog has been dismissed. A command with two dialogs needs two keys, in the
// order the dialogs appear.
void Return() { Key(13); }
void Escape() { Key(27, 53); }

using UiTest::Asked;

// Each test starts with a new untitled project and a preference store of its own. The helpers
// build items straight in the project model, select them through the list view and send commands
// to the document; item pointers are good only until the project is closed, after which items must
// be looked up again by name or kind.
class ProjectWindowCommandsTest : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        // The script given here answers whatever alert comes with its first button, for tests that
        // set no script. Tests that check a particular question call Answer first, which also
        // starts an empty log for Asked and ResponderLog.
        StartApplication("rw-cmds", "always alert * -> item 1");
        // The preferences live in a store of the test's own, holding the built-in values as a
        // new preference file does (the assembly parameters of new projects among them).
        store = ExtendedAttributeStore::FromText(std::string(CPreferenceMgr::DefaultPreferenceDocument()));
        // The store is put in place before the project is created, since a new project takes its
        // assembly parameters from the preferences. The table gets a plain pointer, so the store
        // must stay alive until TearDown takes it out again.
        ThePreferenceTable().SetUserStore(store.get());
        CreateUntitledProject(*app);
    }
    void TearDown() override
    {
        // The application is stopped while the test's store is still in place, so whatever it
        // reads on the way down comes from there. The pointer is cleared afterwards, before the
        // fixture's member is destroyed and would leave the table pointing at freed memory.
        StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }
    // Lists the selected top-level items in the root's order, not the order of selecting, with a
    // space after each name. One selected item gives "read3 " with the trailing space, and no
    // selection gives an empty string.
    std::string SelectedNames()
    {
        std::string names;
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetSelectionStamp() > 0)
                names += Root().GetChild(index)->GetName() + " ";
        return names;
    }
    // Owned by the fixture, while the preference table only borrows it.
    std::unique_ptr<ExtendedAttributeStore> store;

    // These accessors fetch their object anew on each call and dereference it unchecked. They
    // therefore follow a project that has been closed and opened again, but may be used only while
    // one is open.
    CProject& Project() { return *app->GetProject(); }
    CPersistentAlignment& Root() { return *Project().GetRootFolder(); }
    CProjectGelsDoc& Doc() { return *TheProjectGelsDoc(); }
    CFinderView& View() { return *Doc().GetItemPane()->GetCurrentView(); }

    // Builds a read directly in the model: the encoded bases go into its record, the kept range is
    // set, and the item is named, attached to its parent and marked as modified. The local counted
    // handle ends with the function, so the returned pointer relies on the parent holding the
    // item.
    CPersistentAlignment* AddRead(CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        Item fragment = Project().NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        // The kept range starts at 0 and is as long as the bases, so nothing is trimmed and
        // ContigTest::Kept gives back the letters passed in. A test that needs trimmed ends sets
        // these two values again afterwards.
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), true, true);
        MarkProjectModified(fragment.Get(), 1);
        return fragment.Get();
    }
    // A read of its chromatogram: four samples a base, each base's peak (1000) in its channel, and
    // the further peaks given as (channel, base, height).
    struct Peak {
        int channel;
        std::size_t base;
        std::uint16_t height;
    };
    CPersistentAlignment* AddTraceRead(CPersistentAlignment& parent, const std::string& name, const std::string& letters,
                                       const std::vector<Peak>& furtherPeaks = {})
    {
        // The read is first made as a plain one, and then given original data as well: the called
        // bases, the peak positions and the four channels. Both sides start from the same letters,
        // so the read begins without edits.
        CPersistentAlignment* read = AddRead(parent, name, letters);
        COriginalData& original = *read->GetData()->GetOrCreateOriginalData();
        CDBOriginalData& record = *original.GetDBRecord();
        record.SetDataKind(DataKind::kChromatogram);
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        original.WriteBases(codes.data(), std::int32_t(codes.size()));
        // Four samples a base: ten letters give 40 samples in each channel. The channels start at
        // zero, so only the peaks written below stand out.
        const auto samples = std::int32_t(4 * letters.size());
        std::vector<std::uint16_t> positions;
        std::array<std::vector<std::uint16_t>, 4> channels;
        for (auto& channel : channels)
            channel.assign(std::size_t(samples), 0);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // A peak sits on the third of its base's four samples: base 0 at sample 2, base 1 at
            // 6, base 4 at 18. Positions are 16 bits wide, which holds for reads of up to 16,384
            // bases.
            positions.push_back(std::uint16_t(4 * i + 2));
            // The channel is the letter's place in "ACGT", so A goes to channel 0 and T to 3. The
            // letters must be from those four; find would return npos for another, which is no
            // index into the four channels.
            channels[std::string("ACGT").find(letters[i])][4 * i + 2] = 1000;
        }
        // Further peaks are written after the bases' own, so one given for the same channel and
        // base replaces the 1000 there. {1, 4, 600} puts 600 at sample 18 of channel 1, beside the
        // 1000 that an A at base 4 has in channel 0.
        for (const Peak& peak : furtherPeaks)
            channels[std::size_t(peak.channel)][4 * peak.base + 2] = peak.height;
        record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
        // Four channels of two bytes a sample make eight bytes a sample, so 40 samples take 320
        // bytes. The count is set before the channels are written.
        record.SetTraceByteCount(samples * 8);
        for (int channel = 0; channel < 4; ++channel)
            record.WriteTrace(channel, samples, channels[std::size_t(channel)].data());
        read->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
        return read;
    }
    // Four overlapping reads of the sample reference (500 bases every 300), the second reversed.
    std::vector<CPersistentAlignment*> AddOverlappingReads(const std::string& prefix, std::size_t start = 0)
    {
        // With start 0 the reads cover 0 to 500, 300 to 800, 600 to 1100 and 900 to 1400, so
        // neighbours share 200 bases and the four together span 1,400. The sample must reach at
        // least 1,400 bases past start.
        std::vector<CPersistentAlignment*> reads;
        for (int index = 0; index < 4; ++index) {
            std::string letters = SampleReference().substr(start + std::size_t(index) * 300, 500);
            if (index == 1)
                letters = ReverseComplement(letters);
            reads.push_back(AddRead(Root(), prefix + std::to_string(index + 1), letters));
        }
        // The reads went into the model behind the list's back, so the list is rebuilt before a
        // test works with them.
        Doc().RefreshItemList();
        return reads;
    }
    CPersistentAlignment* AddRefrigerator(const std::string& name)
    {
        // NewRefrigerator returns a bare pointer, which Adopt wraps, whereas NewFragmentHandle
        // already returns a counted handle. The list is not refreshed here; Select does that
        // before it touches the view.
        Item fridge = Item::Adopt(Project().NewRefrigerator());
        fridge->Rename(name, false);
        Root().AppendChild(fridge.Get(), true, true);
        return fridge.Get();
    }
    void Select(const std::vector<CPersistentAlignment*>& items)
    {
        // The list is rebuilt first, so that items just added to the model are known to the view.
        // The old selection is then cleared and the items are added one at a time in the order
        // given, which matters to commands that work in the order of selecting.
        Doc().RefreshItemList();
        View().DeselectAll();
        for (CPersistentAlignment* item : items)
            View().SelectItem(item, true);
    }
    // Sends the command to the document and returns when it is finished, dialogs included.
    // Responder answers and keys must therefore be set up before the call.
    void Run(long command) { Doc().HandleCommand(command); }
    // Searches the top level only and returns the first match, or null. A read that has gone into
    // a contig or a refrigerator is not found, and tests use that null as proof that it moved.
    CPersistentAlignment* Named(const std::string& name)
    {
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetName() == name)
                return Root().GetChild(index);
        return nullptr;
    }
    FSSpec Spec(const std::string& name) const
    {
        // The status of the conversion is dropped, because the name may belong to a file that
        // SaveProject is only about to create.
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        return spec;
    }
    // Saves the project as `name`, closes it and opens it again; the shape it has then.
    std::string SaveAndReopen(const std::string& name)
    {
        // Closing the project ends the life of its items, so pointers taken before this call must
        // not be used after it. The checks are EXPECT rather than ASSERT because ASSERT can only
        // be used in a function returning void.
        const FSSpec spec = Spec(name);
        EXPECT_TRUE(SaveProject(*app, &spec, false));
        EXPECT_TRUE(CloseProject(*app, true));
        EXPECT_EQ(OpenProjectFile(*app, spec, false), 0);
        // When opening failed there is no document, and a fixed text is returned instead of
        // following a null pointer through Root(). The caller's comparison then fails with a
        // readable message.
        return TheProjectGelsDoc() ? Shape(Root()) : std::string("(not open)");
    }
    // A contig assembled (11152) from a reference read of the sample's first 900 bases and two
    // reads with one planted change each: base 121 of the first, base 451 of the second, which
    // lies reversed. Null when the assembly did not give exactly one contig.
    CPersistentAlignment* AssembleContigWithPlantedDifferences()
    {
        const std::string reference = SampleReference().substr(0, 900);
        // Changes one letter at a zero-based place: an A becomes C and anything else becomes A, so
        // the result differs from the original whatever stood there.
        auto changed = [](std::string letters, std::size_t at) {
            letters[at] = letters[at] == 'A' ? 'C' : 'A';
            return letters;
        };
        CPersistentAlignment* referenceRead = AddRead(Root(), "reference", reference);
        // Index 120 is position 121 of the reference, since this read starts at its first base.
        CPersistentAlignment* first = AddRead(Root(), "first", changed(reference.substr(0, 500), 120));
        // This read starts at reference index 300, so its index 150 is index 450, or position 451.
        // The change is made before the reversal; made after it, the index would count from the
        // read's other end.
        CPersistentAlignment* second = AddRead(Root(), "second", ReverseComplement(changed(reference.substr(300, 500), 150)));
        // The reference is marked before assembling, so the contig is built with a reference
        // member that the variance table can compare against.
        referenceRead->SetAsReference(true, false);
        Select({referenceRead, first, second});
        Return(); // the completion dialog
        Run(11152);
        return Contigs().size() == 1 ? Contigs()[0] : nullptr;
    }
    // Looks at the top level only and keeps the root's order. The vector is a snapshot: it goes
    // stale as soon as a command adds, removes or dissolves a contig.
    std::vector<CPersistentAlignment*> Contigs()
    {
        std::vector<CPersistentAlignment*> contigs;
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->IsContig())
                contigs.push_back(Root().GetChild(index));
        return contigs;
    }
    std::set<long> Enabled()
    {
        // Stands in for the menu bar and notes which commands are enabled. A later disable takes
        // the command out again, so the set holds the final state, as a menu would show it.
        class RecordingBartender : public CBartender {
        public:
            RecordingBartender() : CBartender(1) {}
            void EnableCommand(long command) override { enabled.insert(command); }
            void DisableCommand(long command) override { enabled.erase(command); }
            void CheckCommand(long, bool) override {}
            std::set<long> enabled;
        } recording;
        // EnableCommands reports through the global gBartender, so the recorder is swapped in for
        // that one call. It lives on this function's stack, and the real one must be back before
        // the function returns.
        CBartender* real = gBartender;
        gBartender = &recording;
        Doc().EnableCommands();
        gBartender = real;
        return recording.enabled;
    }
};

// ---- enabling over real selections

TEST_F(ProjectWindowCommandsTest, EnablingFollowsTheSelectionOfARealProject)
{
    // Reads 1 and 2 are joined into a contig below, while reads 3 and 4 stay loose. With the
    // refrigerator, this gives one project holding every kind of selection the cases need.
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    CPersistentAlignment* fridge = AddRefrigerator("Cold");
    AddRead(*fridge, "kept", SampleReference().substr(4000, 300));
    Select({reads[0], reads[1]});
    Return(); // the join placement dialog keeps its first choice
    Answer("dialog 3110 -> item 1");
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    CPersistentAlignment* contig = Contigs()[0];

    // The two lists name only the commands a case is about; a command in neither list may be on or
    // off.
    struct Case {
        const char* name;
        std::vector<CPersistentAlignment*> selection;
        std::vector<long> enabled;
        std::vector<long> disabled;
    };
    // The rows differ where the kind of selection decides. 11152 is on for one read and for a read
    // with a contig, yet off once a refrigerator is among the items; 11410 is on for a read and
    // 11411 for a refrigerator.
    const Case cases[] = {
        {"empty", {}, {10041, 11148, 11610}, {11170, 11159, 9985, 19000, 15000, 11410, 10090, 11149}},
        {"one read", {reads[2]}, {11170, 9985, 15000, 11410, 11180, 19000, 11152, 11149, 11181}, {11411, 10300, 19015}},
        {"reads and a contig", {reads[2], contig}, {11159, 19015, 10300, 10200, 11152, 19001}, {11410, 11411, 6080}},
        {"a refrigerator", {fridge}, {11411, 11170, 9985}, {11410, 6080, 10300, 11177}},
        {"everything", {reads[2], reads[3], contig, fridge}, {11150, 11151}, {11152}},
    };
    auto check = [&](const char* project) {
        for (const Case& c : cases) {
            Select(c.selection);
            const std::set<long> enabled = Enabled();
            for (long command : c.enabled)
                EXPECT_TRUE(enabled.count(command)) << project << ", " << c.name << ": " << command << " enabled";
            for (long command : c.disabled)
                EXPECT_FALSE(enabled.count(command)) << project << ", " << c.name << ": " << command << " disabled";
            // Every enabled command of this folder's has a body in the table.
            for (long command : {11170L, 11159L, 9985L, 15000L, 15002L, 19000L, 19001L, 19010L, 19015L, 11149L})
                if (enabled.count(command)) {
                    // Enabling and handling are separate, so a command could be offered in a menu
                    // and do nothing when chosen. This check ties the two together for the
                    // commands listed.
                    EXPECT_TRUE(HasProjectCommand(command)) << command;
                }
        }
    };
    check("open");

    // A locked project file opens read-only; the commands stay as they are (the changes they make
    // are saved with Save As), so the table is the same.
    const FSSpec spec = Spec("locked.rwp");
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    ASSERT_TRUE(CloseProject(*app, true));
    // Write permission is taken from everyone while the project is closed, because the file's mode
    // has to be in place when it is opened again.
    fs::permissions(folder / "locked.rwp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
    ASSERT_TRUE(Project().IsReadOnly() || ::geteuid() == 0) << "root writes through file modes";
    // The old pointers died with the closed project, so the items are found again by name. read1
    // and read2 now lie inside the contig and come back null; the cases below use only reads[2].
    reads = {Named("read1"), Named("read2"), Named("read3"), Named("read4")};
    contig = Contigs().at(0);
    fridge = Named("Cold");
    ASSERT_NE(reads[2], nullptr);
    // A second table is needed because the first one holds copies of the pointers from before the
    // project was closed, and so cannot be run again on the reopened one.
    std::vector<Case> reopened = {
        {"empty", {}, {10041}, {11170, 11159}},
        {"one read", {reads[2]}, {11170, 11410, 11152}, {11411}},
        {"reads and a contig", {reads[2], contig}, {11159, 19015}, {11410}},
        {"a refrigerator", {fridge}, {11411}, {11410}},
    };
    for (const Case& c : reopened) {
        Select(c.selection);
        const std::set<long> enabled = Enabled();
        for (long command : c.enabled)
            EXPECT_TRUE(enabled.count(command)) << "locked, " << c.name << ": " << command;
        for (long command : c.disabled)
            EXPECT_FALSE(enabled.count(command)) << "locked, " << c.name << ": " << command;
    }
    fs::permissions(folder / "locked.rwp", fs::perms::owner_all);
}

// ---- new items and refrigerators

TEST_F(ProjectWindowCommandsTest, NewSequencesAreNumberedAndCancelGivesTheNumberBack)
{
    // The number is padded to four digits but never cut: 5 gives 0005, 10000 keeps its five. An
    // empty pattern gives the Untitled form; otherwise the first star is replaced by the number,
    // as in Seq*-* with 12 giving Seq0012-*.
    EXPECT_EQ(DefaultSequenceName("", 5), "Untitled[0005]");
    EXPECT_EQ(DefaultSequenceName("", 10000), "Untitled[10000]");
    EXPECT_EQ(DefaultSequenceName("Seq*-*", 12), "Seq0012-*") << "only the first star";

    Return();
    CPersistentAlignment* first = NewItem(Doc(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Untitled[0001]");
    EXPECT_EQ(Root().GetChild(1), first) << "first under the root";

    // The cancelled item takes number 2 while its dialog is up. If it kept it, the next sequence
    // would be 0003; the check further down expects 0002.
    Escape();
    EXPECT_EQ(NewItem(Doc(), false), nullptr) << "cancelled";
    EXPECT_EQ(Root().CountChildren(), 1) << "a cancelled sequence never enters the project";

    Return();
    CPersistentAlignment* second = NewItem(Doc(), false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "Untitled[0002]") << "the cancelled number came back";

    // The second argument chooses a refrigerator instead of a sequence. It has a name without a
    // number, so the sequence made after it is still 0003.
    Return();
    CPersistentAlignment* fridge = NewItem(Doc(), true);
    ASSERT_NE(fridge, nullptr);
    EXPECT_EQ(fridge->GetName(), "Untitled Refrigerator");
    EXPECT_TRUE(fridge->GetData()->IsFreezer());

    Return();
    CPersistentAlignment* third = NewItem(Doc(), false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), "Untitled[0003]") << "a refrigerator leaves the numbering alone";

    // New sequences hold no bases, so nothing follows the equals sign. Reopening here also
    // prepares the next check, that numbering goes on at 0004 and does not start again at 1.
    EXPECT_EQ(SaveAndReopen("new-items.rwp"), "F:Untitled[0001]= F:Untitled[0002]= F:Untitled[0003]= R:Untitled Refrigerator");
    Return();
    CPersistentAlignment* fourth = NewItem(Doc(), false);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetName(), "Untitled[0004]") << "the counter is saved with the project";
}

// Follows command 10041 through its outcomes: a refusal, a move without a question, a mixed
// selection the user declines, and several refrigerators merged into a new one. The steps build on
// each other, so the contents of Cold at the end depend on the earlier moves.
TEST_F(ProjectWindowCommandsTest, FragmentsGoIntoARefrigerator)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("r");
    CPersistentAlignment* cold = AddRefrigerator("Cold");
    CPersistentAlignment* kept = AddRead(*cold, "kept", "ACGTACGT");
    Select({reads[0], reads[1]});
    Answer("dialog 3110 -> item 1");
    Return();
    Run(11149);
    CPersistentAlignment* contig = Contigs().at(0);
    // Taken after the join and compared after the refusal, to show that an answered alert changed
    // nothing in the project.
    const std::string before = Shape(Root());

    // Only a contig selected: alert 1437 and nothing moves.
    Answer("alert 1437 -> item 1");
    Select({contig});
    Run(10041);
    EXPECT_TRUE(Asked("alert 1437"));
    EXPECT_EQ(Shape(Root()), before);

    // One refrigerator and two fragments: they go to its end, without a question.
    Answer("");
    // The reads are selected with r4 before r3 but arrive as r3, then r4, so the order of
    // selecting does not decide their places. The refrigerator's own item stays first.
    Select({reads[3], cold, reads[2]});
    Run(10041);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "nothing asked";
    ASSERT_EQ(cold->CountChildren(), 3);
    EXPECT_EQ(cold->GetChild(1), kept);
    EXPECT_EQ(cold->GetChild(2)->GetName(), "r3");
    EXPECT_EQ(cold->GetChild(3)->GetName(), "r4");
    EXPECT_EQ(reads[2]->GetParent(), cold) << "no longer at the top level";

    // A contig among fragments is left out after asking (alert 1430); answering the second
    // button moves nothing.
    CPersistentAlignment* loose = AddRead(Root(), "loose", "GGGGCCCC");
    // Only the contig is unfit here, yet declining keeps the fragment from moving too: the answer
    // applies to the whole command, not just to the contig.
    Answer("alert 1430 -> item 2");
    Select({loose, contig});
    Run(10041);
    EXPECT_TRUE(Asked("alert 1430"));
    EXPECT_EQ(loose->GetParent(), &Root());

    // Two refrigerators: asked (alert 1435), then all of them go into a new, named refrigerator.
    CPersistentAlignment* other = AddRefrigerator("Other");
    AddRead(*other, "elsewhere", "TTTTAAAA");
    Answer("alert 1435 -> item 1");
    Select({cold, other});
    Return(); // the new refrigerator's name
    Run(10041);
    EXPECT_TRUE(Asked("alert 1435"));
    EXPECT_EQ(Shape(Root()), SaveAndReopen("fridge.rwp"));
    // The project has been closed and opened again by now, so the refrigerators are looked up by
    // name. Cold held three items and Other one, which makes four in the new one; the old
    // refrigerators stay in the project, empty.
    CPersistentAlignment* made = Named("Untitled Refrigerator");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->CountChildren(), 4);
    EXPECT_EQ(Named("Cold")->CountChildren(), 0);
}

// The frequency reports of the selection: written in the order the items were selected, the
// refrigerator left out, and handed to the report viewer.
TEST_F(ProjectWindowCommandsTest, FrequencyReportsOfTheSelectionGoToTheViewer)
{
    CPersistentAlignment* first = AddRead(Root(), "first", "AAAACCCC");
    CPersistentAlignment* second = AddRead(Root(), "second", "GGGGTTTTN");
    CPersistentAlignment* cold = AddRefrigerator("Cold");
    std::vector<std::string> shown;
    // The viewer stands in: launched at once, and what it is sent is kept.
    SetReportViewerCalls({[] { return OSErr(noErr); }, [](const ProcessSerialNumber&) { return OSErr(noErr); },
                          [&shown](const Path& path) {
                              shown.push_back(path.toFilesystemPath().string());
                              return true;
                          },
                          [](const std::string& message) { ADD_FAILURE() << message; }});
    // Both report commands run over the same selection, with the refrigerator between the two
    // reads so that leaving it out cannot be mistaken for stopping at the end.
    for (const long command : {11177L, 11178L}) {
        Select({second, cold, first});
        Run(command);
        // One report is expected from each command, so the list has grown to one entry after the
        // first and to two after the second.
        ASSERT_EQ(shown.size(), command == 11177 ? 1u : 2u) << command;
        std::ifstream in(shown.back());
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t secondAt = report.find("second"), firstAt = report.find("first");
        ASSERT_NE(secondAt, std::string::npos) << command << report.substr(0, 400);
        ASSERT_NE(firstAt, std::string::npos) << command;
        EXPECT_LT(secondAt, firstAt) << command << ": the order of selecting";
        EXPECT_EQ(report.find("Cold"), std::string::npos) << command << ": no refrigerator";
        fs::remove(shown.back());
    }
    SetReportViewerCalls({});
}

// Call Secondary Peaks on the selection: a contig counts as its fragments; the dialog and the
// count question answered with Return call the heterozygous base again (an A with a second peak
// in C's channel becomes M); Escape on the dialog changes nothing.
TEST_F(ProjectWindowCommandsTest, SecondaryPeaksAreCalledInTheSelectedFragments)
{
    // The legacy preferences are one record shared by the whole process, so the whole record is
    // copied here and put back at the end of the test.
    const LegacyPreferenceValues saved = LegacyPreferenceRecord();
    // The second peak of 600 is 60 percent of the main peak of 1000, which is above this threshold
    // of 50.
    LegacyPreferenceRecord().heterozygoteThreshold = 50;
    // Base 4 (an A) also has a peak in C's channel, 60% as tall.
    const auto addTrace = [&](CPersistentAlignment& parent, const std::string& name) {
        // Index 4 of ACGTACGTAC is the second A, and channel 1 belongs to C. A and C together are
        // written M in the standard nucleotide codes, hence ACGTMCGTAC as the result.
        return AddTraceRead(parent, name, "ACGTACGTAC", {{1, 4, 600}});
    };
    CPersistentAlignment* loose = addTrace(Root(), "loose");
    Doc().RefreshItemList();

    // The cancelled run comes first, while the read still has its first calls, so an unchanged
    // sequence afterwards shows that Escape left them alone.
    Select({loose});
    Escape();
    Run(11405);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTACGTAC") << "cancelled";

    Select({loose});
    // Two keys are queued: the first accepts the dialog, the second answers the question about the
    // count that follows it.
    Return();
    Return();
    Run(11405);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTMCGTAC");
    // A key left over from the dialogs would be taken by the next one to open, so the queue is
    // emptied.
    FlushEvents(everyEvent, 0);
    LegacyPreferenceRecord() = saved;
}

// Print Experimental Data prints the first selected read's chromatogram through a trace window
// made for it and closed again (its called bases read back from the PDF); a read without a trace
// prints nothing.
TEST_F(ProjectWindowCommandsTest, PrintExperimentalDataPrintsTheFirstSelectedReadsTrace)
{
    CPersistentAlignment* traced = AddTraceRead(Root(), "Clone7", "ACGTTGCATTGA");
    CPersistentAlignment* plain = AddRead(Root(), "plain", "GGGGCCCC");
    Doc().RefreshItemList();
    // Counts the application's whole window list, so a window that was made and merely hidden, not
    // closed, would still show as a difference.
    const auto countWindows = [] {
        int count = 0;
        for (WindowPtr window = GetWindowList(); window; window = GetNextWindow(window))
            ++count;
        return count;
    };
    const int windowsBefore = countWindows();

    const fs::path printed = folder / "traced.pdf";
    Answer("print dialog -> " + printed.string() + "\n");
    // The read with a trace is selected first and the plain one second. Only the first is printed,
    // so the plain read does not disturb the output.
    Select({traced, plain});
    Run(1053);
    ASSERT_TRUE(fs::exists(printed)) << "the print dialog was answered with the file";
    // Needs the pdftotext program on the machine. The dash sends the extracted text to standard
    // output, where the test picks it up.
    const TestSupport::ProgramRun text = TestSupport::RunProgram({"pdftotext", printed.string(), "-"});
    ASSERT_EQ(text.status, 0) << text.errors;
    // The text layer may set spaces or line breaks between the printed bases, so everything but A,
    // C, G and T is filtered out. Letters from elsewhere stay in, such as the C of Clone7, which
    // is why the sequence is searched for and not compared whole.
    std::string letters;
    for (char c : text.output)
        if (std::string("ACGT").find(c) != std::string::npos)
            letters += c;
    EXPECT_NE(letters.find("ACGTTGCATTGA"), std::string::npos) << text.output;
    EXPECT_EQ(traced->Windows().GetTraceWindow(), nullptr) << "the window made for printing is closed again";
    EXPECT_EQ(countWindows(), windowsBefore);

    // A print dialog answer is supplied here as well, so the missing file shows that nothing was
    // printed, not that the dialog went without a file name.
    const fs::path notPrinted = folder / "plain.pdf";
    Answer("print dialog -> " + notPrinted.string() + "\n");
    Select({plain});
    Run(1053);
    EXPECT_FALSE(fs::exists(notPrinted)) << "a read without a trace: nothing is printed";
}

TEST_F(ProjectWindowCommandsTest, TheLimitMessageNamesWhatWasAdded)
{
    EXPECT_EQ(ProjectLimitMessage(5, 12),
              "Exceeded the project limit of 32,700 items.  5 of 12 sequences were added to the project.");
    // Added items come in within the limit and are selected.
    std::vector<Item> made;
    // Two lists are kept because the second holds plain pointers: until the items are in the
    // project, only the counted handles in made keep them alive.
    std::vector<CPersistentAlignment*> items;
    for (const char* name : {"x1", "x2"}) {
        made.push_back(Project().NewFragmentHandle());
        made.back()->Rename(name, false);
        items.push_back(made.back().Get());
    }
    // Two items are far below the limit, so both are added to the root and selected without a
    // message.
    CheckProjectLimit(Doc(), items, true);
    EXPECT_EQ(Root().CountChildren(), 2);
    EXPECT_EQ(SelectionFactsOf(&Root(), 0, false).selected, 2);
}

// Items already at the top level stay there once, in their place, and are selected.
TEST_F(ProjectWindowCommandsTest, AdoptingTopLevelItemsOnlySelectsThem)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    const std::string before = Shape(Root());
    // Selected out of order and only in part, to show that the items keep their places in the
    // project and that the other two reads are not touched.
    Select({reads[2], reads[0]});
    Run(11179);
    // Adding an item that is already there a second time would raise this count above four.
    EXPECT_EQ(Root().CountChildren(), 4);
    EXPECT_EQ(Shape(Root()), before);
    EXPECT_EQ(SelectionFactsOf(&Root(), 0, false).selected, 2);
    EXPECT_EQ(SaveAndReopen("adopted.rwp"), before);
}

// ---- assembly, joining, dissolving

TEST_F(ProjectWindowCommandsTest, AssembleBuildsOneContigThatSurvivesReopening)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    // This read lies at 4200 to 4600, far from the others, and is left unselected, so it must stay
    // out of the contig.
    AddRead(Root(), "elsewhere", SampleReference().substr(4200, 400));
    Select(reads);
    Return(); // the completion dialog: Done
    Run(11152);
    const std::vector<CPersistentAlignment*> contigs = Contigs();
    // The four reads overlap by 200 bases each, so they form one contig. The shape is printed on
    // failure, as it shows which reads were left out.
    ASSERT_EQ(contigs.size(), 1u) << Shape(Root());
    EXPECT_EQ(contigs[0]->CountChildren(), 4);
    EXPECT_GT(contigs[0]->GetSelectionStamp(), 0) << "the new contig is selected: " << SelectedNames();
    for (const char* name : {"read1", "read2", "read3", "read4"})
        EXPECT_EQ(Named(name), nullptr) << name << " is in the contig, not at the top level";
    EXPECT_TRUE(Doc().GetAssemblyList().empty()) << "the assembly list is emptied afterwards";
    // The shape is taken after the assembly and has to survive saving and, later, the refused
    // command. The consensus is not part of it, only the members with their bases and the loose
    // items.
    const std::string assembled = Shape(Root());
    EXPECT_EQ(SaveAndReopen("assembled.rwp"), assembled);
    ASSERT_EQ(Contigs().size(), 1u);
    EXPECT_EQ(Contigs()[0]->CountChildren(), 4);

    // Nothing selected: alert 2123, nothing built.
    Answer("alert 2123 -> item 1");
    Select({});
    Run(11151);
    EXPECT_TRUE(Asked("alert 2123"));
    EXPECT_EQ(Shape(Root()), assembled);
}

// The rule is checked across the whole project, not just the selection: a reference inside an
// unselected contig counts as well. The test meets the refusal first and then removes that contig
// to show the same selection being accepted.
TEST_F(ProjectWindowCommandsTest, AssembleRefusesASecondReferenceAnywhereInTheProject)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    reads[0]->SetAsReference(true, false);
    Answer("dialog 3110 -> item 1");
    // The contig is made by joining, which takes the reads as given, so the first reference is
    // already inside a contig when the second is added.
    Select({reads[0], reads[1]});
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    CPersistentAlignment* reference = AddRead(Root(), "ref", SampleReference().substr(0, 700));
    reference->SetAsReference(true, false);
    const std::string before = Shape(Root());

    // The selected reference and the unselected contig's reference make two: refused.
    Answer("always alert * -> item 1");
    Select({reference, reads[2], reads[3]});
    Run(11152);
    EXPECT_TRUE(Asked("more than one reference sequence")) << ::testing::PrintToString(Platform::ResponderLog());
    EXPECT_EQ(Shape(Root()), before);

    // With the contig gone there is one: the assembly runs.
    Answer("alert 2001 -> item 1");
    // Removing the contig takes its reference along, leaving the loose one as the project's only
    // reference.
    Select({Contigs()[0]});
    Run(11170);
    Answer("always alert * -> item 1");
    Select({reference, reads[2], reads[3]});
    Return(); // the completion dialog
    Run(11152);
    EXPECT_FALSE(Asked("more than one reference sequence"));
    // The reference covers 0 to 700, read3 600 to 1100 and read4 900 to 1400. Each overlaps the
    // next, by 100 and by 200 bases, so the three still make one contig.
    EXPECT_EQ(Contigs().size(), 1u) << Shape(Root());
}

TEST_F(ProjectWindowCommandsTest, AnEscapeDuringAssemblyStopsItQuietlyAndKeepsEveryRead)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select(reads);
    // The key is already waiting when the assembly starts. How far the work gets before it is
    // noticed is left open, so the checks below do not demand a particular number of contigs.
    Escape();
    Answer("always alert * -> item 1");
    Run(11152);
    EXPECT_FALSE(Asked("An error occurred")) << "a cancel is not an error";
    // Every read is in the project exactly once, in a contig or at the top level.
    std::int32_t fragments = 0;
    // A contig is counted by its members and any other item as one. The total of four would come
    // out lower if a read were lost and higher if one stood both in a contig and at the top level.
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index) {
        CPersistentAlignment* item = Root().GetChild(index);
        fragments += item->IsContig() ? item->CountChildren() : 1;
    }
    EXPECT_EQ(fragments, 4);
}

TEST_F(ProjectWindowCommandsTest, ReferenceChecksRefuseMixedReferences)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    reads[0]->SetAsReference(true, false);
    // The second reference has other bases than the first (2500 to 3100 against 0 to 500), so the
    // two are different references and not copies of one.
    CPersistentAlignment* otherReference = AddRead(Root(), "other-ref", SampleReference().substr(2500, 600));
    otherReference->SetAsReference(true, false);
    const std::string before = Shape(Root());
    // Both kinds of alert get a standing answer, because the commands in this test do not all ask
    // through the same one.
    Answer("always standard alert -> item 1\nalways alert * -> item 1");
    Select({reads[0], otherReference, reads[2]});
    Run(11151);
    EXPECT_TRUE(Asked("more than one kind of Reference Sequence"));
    EXPECT_EQ(Shape(Root()), before);
    EXPECT_FALSE(GetProjectAssembleToReference());

    // Under the Large Gap algorithm Assemble to Reference refuses and leaves the flag alone.
    const std::int16_t algorithm = GetProjectAssemblyAlgorithm();
    // The algorithm belongs to the project's settings, so the earlier value is put back after the
    // check. The selection from above is still in place when 11181 is sent.
    SetProjectAssemblyAlgorithm(2);
    Run(11181);
    EXPECT_TRUE(Asked("Large Gap Assembly Algorithm"));
    EXPECT_FALSE(GetProjectAssembleToReference());
    SetProjectAssemblyAlgorithm(algorithm);
    EXPECT_EQ(Shape(Root()), before);
}

// Joining and dissolving are inverse here: the loose shape taken at the start is compared with the
// one after dissolving and reopening, reversed second read included.
TEST_F(ProjectWindowCommandsTest, JoinAndDissolveGiveTheReadsBack)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    const std::string loose = Shape(Root());

    Answer("alert 2123 -> item 1");
    Select({reads[0]});
    Run(11149);
    EXPECT_TRUE(Asked("alert 2123")) << "one item cannot be joined";

    // Item 2 of the placement dialog cancels, so no contig may appear although two reads were
    // selected.
    Answer("dialog 3110 -> item 2");
    Select({reads[0], reads[1]});
    Run(11149);
    EXPECT_TRUE(Contigs().empty()) << "cancelled";

    Answer("dialog 3110 -> item 1");
    Select(reads);
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    EXPECT_EQ(Contigs()[0]->CountChildren(), 4);
    // The contig is dissolved from the reopened file, not from memory, so the members must have
    // been stored with it.
    SaveAndReopen("joined.rwp");
    ASSERT_EQ(Contigs().size(), 1u);

    // Dissolve asks first; Cancel keeps the contig.
    Answer("");
    Select({Contigs()[0]});
    // The empty script above leaves this question to the keyboard, and the queued Escape is what
    // answers it.
    Escape();
    Run(11159);
    ASSERT_EQ(Contigs().size(), 1u) << "cancelled";

    Select({Contigs()[0]});
    Return();
    Run(11159);
    EXPECT_TRUE(Contigs().empty());
    // The contig itself is gone, so the selection passes to the four reads that came out of it.
    EXPECT_EQ(SelectionFactsOf(&Root(), 0, false).selected, 4) << "the members are selected";
    EXPECT_EQ(SaveAndReopen("dissolved.rwp"), loose);

    // No contig selected: alert 2550.
    Answer("alert 2550 -> item 1");
    Select({Named("read1")});
    Run(11159);
    EXPECT_TRUE(Asked("alert 2550"));
}

TEST_F(ProjectWindowCommandsTest, DissolvingKeepsOneCopyOfAReferenceAlreadyAtTheTopLevel)
{
    // The wording follows the number of contigs and whether a review is open; both are passed in,
    // so the text can be checked without a dialog.
    EXPECT_EQ(DissolveQuestion(1, false), "You are about to dissolve this contig assembly.  Are you sure you really want to do this?");
    EXPECT_EQ(DissolveQuestion(3, true),
              "You are about to dissolve 3 contig assemblies and end your review session.  Are you sure you really "
              "want to do this?");
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    reads[0]->SetAsReference(true, false);
    Answer("dialog 3110 -> item 1");
    Select({reads[0], reads[1]});
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    // The same reference at the top level again (a duplicate of the one in the contig).
    CPersistentAlignment* copy = AddRead(Root(), "read1", SampleReference().substr(0, 500));
    copy->SetAsReference(true, false);
    // With this preference set the command asks nothing. The empty script and the empty log
    // afterwards show that no question was raised behind the scenes.
    ThePreferenceTable().SetDontShowAgainDissolveContig();
    Answer("");
    Select({Contigs()[0]});
    Run(11159);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "the preference skips the question";
    // Names are counted at the top level after dissolving: two would mean the contig's copy was
    // put beside the existing one, none would mean both were dropped.
    int references = 0;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        references += Root().GetChild(index)->GetName() == "read1" ? 1 : 0;
    EXPECT_EQ(references, 1) << Shape(Root());
}

// ---- removing, duplicating, reorienting

TEST_F(ProjectWindowCommandsTest, RemoveAsksWithTheCountAndOnlyTheFirstButtonRemoves)
{
    EXPECT_EQ(RemoveQuestion(1, false), "You are about to remove 1 items from the project.  Are you sure you really want to do this?");
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    const std::string before = Shape(Root());
    // Item 2 declines. The question still has to name the number of selected items, two in this
    // case.
    Answer("alert 2001 -> item 2");
    Select({reads[0], reads[2]});
    Run(11170);
    EXPECT_TRUE(Asked("You are about to remove 2 items from the project.  Are you sure you really want to do this?"));
    EXPECT_EQ(Shape(Root()), before);

    Answer("alert 2001 -> item 1");
    Select({reads[0], reads[2]});
    Run(11170);
    // What remains are reads 2 and 4: the second covers 300 to 800 and was added reversed, the
    // fourth covers 900 to 1400. The expected text is built from the sample, not from the project,
    // so a change in the bases would show too.
    EXPECT_EQ(SaveAndReopen("removed.rwp"), "F:read2=" + ReverseComplement(SampleReference().substr(300, 500)) +
                                                " F:read4=" + SampleReference().substr(900, 500));

    Answer("alert 2121 -> item 1");
    Select({});
    Run(11170);
    EXPECT_TRUE(Asked("alert 2121"));
}

TEST_F(ProjectWindowCommandsTest, DuplicateCopiesSequencesOnly)
{
    CPersistentAlignment* abc = AddRead(Root(), "ABC", "ACGTTGCA");
    CPersistentAlignment* fridge = AddRefrigerator("Cold");
    AddRead(*fridge, "kept", "GGGTTT");
    Answer("alert 2070 -> item 1");
    // The refrigerator is not copied itself; it is replaced by its contents. kept therefore gets
    // its copy at the top level, while the original stays in Cold.
    Select({abc, fridge});
    Run(9985);
    EXPECT_TRUE(Asked("alert 2070")) << "a refrigerator was expanded";
    // A copy is named after its original with an a added: ABC gives ABCa and kept gives kepta. No
    // second refrigerator appears.
    EXPECT_EQ(SaveAndReopen("duplicated.rwp"), "F:ABC=ACGTTGCA F:ABCa=ACGTTGCA F:kepta=GGGTTT R:Cold[F:kept=GGGTTT]");
}

TEST_F(ProjectWindowCommandsTest, ReverseComplementTwiceAndRestoreStoredStrand)
{
    const std::string letters = SampleReference().substr(100, 60);
    CPersistentAlignment* read = AddRead(Root(), "r", letters);
    Select({read});
    Run(15000);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), ReverseComplement(letters));
    // The flag is kept besides the turned bases. It is what lets 15002 later tell a reversed item
    // from a forward one, even after the project has been reopened.
    EXPECT_TRUE(read->GetData()->IsComplemented());
    EXPECT_EQ(SaveAndReopen("reversed.rwp"), "F:r=" + ReverseComplement(letters));

    // The project was reopened, so the read is fetched again. 15002 turns an item back only when
    // it is marked as reversed, which is why sending it twice gives the same letters both times.
    read = Named("r");
    Select({read});
    Run(15002);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), letters) << "stored forward again";
    Run(15002);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), letters) << "a forward item is left alone";
    Run(15000);
    Run(15000);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), letters) << "twice is as before";
    EXPECT_EQ(SaveAndReopen("restored.rwp"), "F:r=" + letters);
}

// ---- trimming contigs to their references

TEST_F(ProjectWindowCommandsTest, TrimToReferenceWarnsWhenAnyMemberLiesOutside)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    reads[1]->SetAsReference(true, false); // 300 to 800; read4 (900 to 1400) lies outside it
    Select(reads);
    Return(); // the completion dialog
    Run(11152);
    ASSERT_EQ(Contigs().size(), 1u) << Shape(Root());
    CPersistentAlignment* contig = Contigs()[0];
    ASSERT_NE(contig->GetReferenceItem(), nullptr);
    // The check is a step of its own that changes nothing. read3 covers 600 to 1100 and reaches
    // past the reference's end at 800, but it overlaps the reference, so only read4 is named.
    const ReferenceTrimCheck check = CheckReferenceTrim(CAlignmentList{Item::Share(contig)});
    EXPECT_TRUE(check.anyReference);
    EXPECT_EQ(check.membersOutside, std::vector<std::string>{"read4"});

    // Nothing with a reference selected: the message, nothing trimmed.
    CPersistentAlignment* loose = AddRead(Root(), "loose", "ACGTACGTAC");
    Answer("always alert * -> item 1");
    Select({loose});
    Run(10300);
    EXPECT_TRUE(Asked("None of the contigs you've selected contain a reference sequence."));

    // The warning answered with Cancel keeps the contig as it was.
    const std::string before = Shape(Root());
    // The warning is declined first, while the contig still has all four members, so the same
    // contig can be used for the accepted run below.
    Select({contig});
    Escape();
    Run(10300);
    EXPECT_EQ(Shape(Root()), before);

    Select({contig});
    Return();
    Run(10300);
    EXPECT_NE(Named("read4"), nullptr) << "the member outside went to the top level: " << Shape(Root());
    // Of the four members only read4 left the contig; the reference and the two reads overlapping
    // it remain.
    EXPECT_EQ(contig->CountChildren(), 3);
    const std::string trimmed = Shape(Root());
    EXPECT_EQ(SaveAndReopen("trimmed.rwp"), trimmed);
}

// ---- variance tables

// The variance table commands over an assembled contig with planted differences: the table
// compares the members with the reference (11165) and then the consensus (11162, replacing the
// open table after the question), lists exactly the planted positions, and closes with the project.
TEST_F(ProjectWindowCommandsTest, VarianceTablesOfTheSelectedContigShowThePlantedDifferences)
{
    CPersistentAlignment* contig = AssembleContigWithPlantedDifferences();
    ASSERT_NE(contig, nullptr) << Shape(Root());

    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    Select({contig});
    Run(11165);
    ASSERT_TRUE(manager.HasBasesTable()) << "no table opened";
    VarianceDoc* table = manager.GetBasesTable();
    EXPECT_EQ(table->GetTitle(), "Compare Bases to Reference Sequence");
    CVarianceAdapter* adapter = table->GetAdapter();
    std::vector<std::string> positions;
    // The rows' position texts are gathered into a list, so that a missing difference, an extra
    // one and a wrong order all show in one comparison.
    for (std::int32_t row = 0; row < adapter->GetPositionCount(); ++row)
        positions.push_back(adapter->GetPositionText(row));
    // The second read lies reversed, yet its change is reported at its reference position: index
    // 150 in a read starting at index 300 makes 450, counted from 1 as 451.
    EXPECT_EQ(positions, (std::vector<std::string>{"121", "451"})) << "every planted difference, none invented";
    // The count of three includes the reference read itself along with the two changed reads. The
    // second "reference" in the text is that read's name.
    EXPECT_NE(table->GetShownDescription().find("3 sequences compared to Reference reference of contig "), std::string::npos)
        << table->GetShownDescription();

    // Another comparison of the same contig: the question, answered with the first button.
    Answer("always alert * -> item 1");
    Select({contig});
    // The contig already has an open table, so this command asks before replacing it. The title
    // shows which comparison the manager holds afterwards.
    Run(11162);
    ASSERT_TRUE(manager.HasBasesTable());
    EXPECT_EQ(manager.GetBasesTable()->GetTitle(), "Compare Bases to Consensus");

    // The project closing closes the table.
    EXPECT_TRUE(CloseProject(*app, true));
    EXPECT_FALSE(manager.HasBasesTable());
}

// ---- mtDNA profile validation

// 11625 over two profile contigs assembled against copies of one reference: the rCRS file is asked
// for once and remembered, a file that is not the rCRS is refused with the reason, a selection of
// one contig is refused before any file is asked for, and the window closes with the project.
TEST_F(ProjectWindowCommandsTest, MitoValidationAsksForTheRcrsOnceAndOpensTheWindow)
{
    // A text shaped as the rCRS: 16,569 letters, its own first and last bases, one placeholder.
    std::string rcrs(16569, 'A');
    // A fixed seed makes the same text on each run, so a failure can be repeated. The result has
    // the right length and ends but is otherwise not the real sequence.
    std::mt19937 random(16569);
    for (char& base : rcrs)
        base = "ACGT"[random() % 4];
    // The ends are overwritten after the random fill, 20 letters each, so the total length stays
    // at 16,569.
    rcrs.replace(0, 20, "GATCACAGGTCTATCACCCT");
    rcrs.replace(rcrs.size() - 20, 20, "TTAAATAAGACATCACGATG");
    // Index 3106 is position 3107 counted from 1. It is set after the random fill, which would
    // otherwise overwrite it.
    rcrs[3106] = 'N';
    const fs::path rcrsFile = folder / "rCRS.fasta";
    std::ofstream(rcrsFile) << ">rCRS\n" << rcrs << "\n";
    const fs::path wrongFile = folder / "other.fasta";
    std::ofstream(wrongFile) << ">other\nACGTACGT\n";

    const std::string reference = rcrs.substr(0, 300);
    std::string variant = reference;
    // One letter of the analyst's read is changed, at index 150, so each profile differs from its
    // reference in a single place.
    variant[150] = variant[150] == 'A' ? 'C' : 'A';
    // Each profile a contig of a copy of the reference and the analyst's read, as assembling against
    // the reference makes it (the project allows one loose reference when assembling).
    std::vector<CPersistentAlignment*> contigs;
    // The contigs are put together by hand. Both profiles get the same reference and the same
    // variant, and differ in their names.
    for (const char* analyst : {"Analyst A", "Analyst B"}) {
        Item contig = Project().NewContigHandle();
        contig->Rename(analyst, false);
        Root().AppendChild(contig.Get(), true, true);
        CPersistentAlignment* members[2] = {};
        const std::string letters[2] = {reference, variant};
        for (int i = 0; i < 2; ++i) {
            Item fragment = Project().NewFragmentHandle();
            const std::vector<std::uint8_t> codes = ContigTest::Encode(letters[i]);
            fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            fragment->GetRecord()->SetTrimStart(0);
            fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            fragment->Rename(i == 0 ? std::string("rCRS") : std::string(analyst) + " read", false);
            contig->AddChild(fragment.Get(), 100000, false);
            members[i] = fragment.Get();
        }
        members[0]->SetAsReference(true, false);
        (void)contig->GetChildExtent();
        contigs.push_back(contig.Get());
    }
    Doc().RefreshItemList();
    ASSERT_EQ(Contigs().size(), 2u) << Shape(Root());

    Answer("always alert * -> item 1");
    // The refusal must come from the selection alone, so no answer for a file dialog is given and
    // none may have been asked for.
    Select({contigs[0]});
    Run(11625);
    EXPECT_TRUE(Asked("mtDNA Profile validation requires selection of two contigs")) << Asked("");
    EXPECT_FALSE(Asked("open dialog"));

    Answer("always alert * -> item 1\nopen dialog -> " + wrongFile.string());
    // Both contigs are selected now, so the command gets as far as the file. The short file is
    // turned down with its reason, and the next run has to ask for a file again.
    Select(contigs);
    Run(11625);
    EXPECT_TRUE(Asked("does not hold the revised Cambridge Reference Sequence")) << Asked("");

    Answer("open dialog -> " + rcrsFile.string());
    Select(contigs);
    Run(11625);
    Str255 title{};
    GetWTitle(FrontWindow(), title);
    // rfind with start 0 can match only at the beginning, so this checks that the title starts
    // with the text. What follows the @ is left open.
    EXPECT_EQ(PascalToString(title).rfind("Validate mtDNA Profiles @ ", 0), 0u) << PascalToString(title);
    EXPECT_EQ(ThePreferenceTable().GetString(kRcrsFilePreference), rcrsFile.string());

    // Remembered: the second window opens without a question.
    Answer("");
    Select(contigs);
    Run(11625);
    // The streamed part is evaluated only when the check fails, that is when the log has an entry,
    // so front() is not called on an empty log.
    EXPECT_TRUE(Platform::ResponderLog().empty()) << Platform::ResponderLog().front();

    // Both windows close with the project.
    EXPECT_TRUE(CloseProject(*app, true));
    // Goes through every window from the front one on, because two validation windows were opened
    // and neither may be left.
    for (WindowPtr window = FrontWindow(); window; window = GetNextWindow(window)) {
        GetWTitle(window, title);
        EXPECT_NE(PascalToString(title).rfind("Validate mtDNA Profiles", 0), 0u);
    }
}

// Review: the Review box opens the contig editor on the table's contig with the selected cell's
// position selected, the editor follows the table's selection, and the box ends the review and
// closes the editor; closing the editor by itself ends the review too.
TEST_F(ProjectWindowCommandsTest, ReviewFollowsTheTablesSelectionInTheContigEditor)
{
    CPersistentAlignment* contig = AssembleContigWithPlantedDifferences();
    ASSERT_NE(contig, nullptr) << Shape(Root());
    CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
    Select({contig});
    Run(11165);
    ASSERT_TRUE(manager.HasBasesTable());
    VarianceDoc* table = manager.GetBasesTable();
    CVarianceAdapter* adapter = table->GetAdapter();
    ASSERT_EQ(adapter->GetPositionCount(), 2);
    // Gives the start of the editor's selection, or -1 when there is no review editor, no contig
    // selection or no selected bases. The editor is asked for anew each time, because the review
    // may have closed or replaced it.
    const auto selectedColumn = [&]() -> std::int32_t {
        auto* editor = dynamic_cast<CConcensusDoc*>(manager.GetReviewEditor());
        if (!editor || !editor->GetContigSelection())
            return -1;
        CPersistentAlignment* item = nullptr;
        std::int32_t start = -1, end = -1;
        return editor->GetContigSelection()->GetBaseSelection(&item, &start, &end) ? start : -1;
    };
    // Turns the table row's position into an index in the contig, which is what the editor's
    // selection start is compared with. The two would part as soon as a gap shifted the columns.
    const auto columnOf = [&](std::int32_t row) { return contig->GetData()->IndexOfPosition(adapter->GetPosition(row), false); };

    // Row 1 is the second difference, at position 451. Starting there rather than at row 0 shows
    // that the editor opens on the selected row and not simply on the first.
    table->GetTable()->GetDataTable()->SelectRow(1, false);
    table->HandleCommand(cmdVarianceReview);
    ASSERT_TRUE(manager.IsReviewing(0));
    auto* editor = dynamic_cast<CConcensusDoc*>(manager.GetReviewEditor());
    ASSERT_NE(editor, nullptr) << "no contig editor opened";
    EXPECT_EQ(editor->GetContig(), contig);
    EXPECT_EQ(selectedColumn(), columnOf(1));

    // The editor follows the table.
    table->GetTable()->GetDataTable()->SelectRow(0, false);
    // The same editor must still be in use: following the table moves its selection and does not
    // open another window.
    EXPECT_EQ(manager.GetReviewEditor(), editor);
    EXPECT_EQ(selectedColumn(), columnOf(0));

    // Typing into the one selected cell corrects that sequence there; Undo takes it back.
    std::int32_t changedColumn = -1;
    // A sequence that agrees with the reference has an empty cell, so the one with text is the
    // read carrying the change. At row 0, position 121, that is the read starting at base 1; the
    // other begins only at 301.
    for (std::int32_t column = 0; column < adapter->GetSequenceCount(); ++column)
        if (!adapter->GetBaseText(0, column).empty())
            changedColumn = column;
    ASSERT_GE(changedColumn, 0);
    const std::string was = adapter->GetBaseText(0, changedColumn);
    const std::string referenceBase = adapter->GetReferenceBaseText(0);
    CSelectTable* grid = table->GetTable()->GetDataTable();
    // A Rect is given as top, left, bottom, right, with the last two just past the end. This one
    // covers row 0 and one column, a single cell.
    const Rect one{0, SInt16(changedColumn), 1, SInt16(changedColumn + 1)};
    grid->SelectRect(&one, false, true);
    EventRecord key{};
    // The reference's own base is typed into the cell. The read then agrees with the reference
    // there, so the cell turns empty, and Undo must bring the old letter back.
    grid->HandleKeyDown(referenceBase[0], 0, &key);
    EXPECT_EQ(adapter->GetBaseText(0, changedColumn), "") << "the difference is gone";
    table->HandleCommand(cmdUndo);
    EXPECT_EQ(adapter->GetBaseText(0, changedColumn), was);

    // The box again: review off, the editor closed.
    table->HandleCommand(cmdVarianceReview);
    EXPECT_FALSE(manager.IsReviewing(0));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);

    // Closing the review's editor ends the review.
    table->HandleCommand(cmdVarianceReview);
    ASSERT_NE(manager.GetReviewEditor(), nullptr);
    EXPECT_TRUE(manager.GetReviewEditor()->RequestClose(false));
    EXPECT_FALSE(manager.IsReviewing(2));
    EXPECT_EQ(manager.GetReviewEditor(), nullptr);
    EXPECT_TRUE(CloseProject(*app, true));
}

// ---- the template menu

TEST_F(ProjectWindowCommandsTest, ATemplateMenuItemImportsThatTemplate)
{
    std::int32_t index = -1;
    // The command packs a menu number and an item number into one negative value: 168 * 65536 + 2
    // is 11010050, negated. Items count from 1 and the index from 0, so item 2 gives index 1.
    EXPECT_TRUE(IsTemplateMenuCommand(-(168L * 65536 + 2), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(IsTemplateMenuCommand(-(169L * 65536 + 2), index)) << "another menu";
    EXPECT_FALSE(IsTemplateMenuCommand(-(168L * 65536), index)) << "item 0";
    EXPECT_FALSE(IsTemplateMenuCommand(11170, index));

    // Two templates in the application-support folder's Templates folder, listed by name.
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied into a string at once, because the pointer from getenv need not stay
    // valid after the setenv that follows.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const fs::path templates = folder / "data" / "Brindle Works" / "Readweaver" / "Templates";
    fs::create_directories(templates);
    // A template is an ordinary saved project in that folder. Each is made from a new project
    // holding one read whose name tells the templates apart.
    for (const char* name : {"alpha", "beta"}) {
        CreateUntitledProject(*app);
        AddRead(Root(), std::string(name) + "-read", SampleReference().substr(0, 40));
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((templates / (std::string(name) + ".rwp")).string(), &spec);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
    }
    CreateUntitledProject(*app);
    AddRead(Root(), "mine", "ACGT");
    // Item 2 is the second template by name, beta. Its read is added beside the one already in the
    // project, which is not replaced.
    Run(-(168L * 65536 + 2));
    EXPECT_EQ(Shape(Root()), "F:beta-read=" + SampleReference().substr(0, 40) + " F:mine=ACGT");
    // With two templates item 7 has nothing behind it, and the project must be left as it was.
    Run(-(168L * 65536 + 7));
    EXPECT_EQ(Shape(Root()), "F:beta-read=" + SampleReference().substr(0, 40) + " F:mine=ACGT") << "no such template";
    // A variable that was not set before is removed again, not set to an empty text, since the two
    // mean different things to a program reading it.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// ---- protein translation of one item

TEST_F(ProjectWindowCommandsTest, TranslationNeedsExactlyOneSequenceOrContig)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    CPersistentAlignment* fridge = AddRefrigerator("Cold");
    struct Case {
        const char* name;
        std::vector<CPersistentAlignment*> selection;
        long command;
        const char* message;
    };
    // Too many, the wrong kind and none at all are each refused. The message ends according to the
    // command: copying for 9975, exporting for 9976.
    const Case cases[] = {
        {"two items, copy", {reads[0], reads[1]}, 9975, "Please select one fragment or contig to copy to the clipboard."},
        {"a refrigerator, copy", {fridge}, 9975, "Please select one fragment or contig to copy to the clipboard."},
        {"nothing, export", {}, 9976, "Please select one fragment or contig to export."},
    };
    for (const Case& c : cases) {
        Answer("always alert * -> item 1");
        Select(c.selection);
        Run(c.command);
        EXPECT_TRUE(Asked(c.message)) << c.name;
    }
    // One read: the copy dialog is asked (and cancelled here), no selection message.
    Answer("always alert * -> item 1\nalways dialog * -> cancel");
    Select({reads[0]});
    // Both the responder's cancel and a queued Escape are provided, so the dialog is dismissed
    // whichever of the two it listens to. The false result is then the cancel, as the missing
    // message shows that the selection was accepted.
    Escape();
    EXPECT_FALSE(TranslateSingleSelection(Doc(), false));
    EXPECT_FALSE(Asked("Please select one fragment"));
}

// ---- sequences from consensus

TEST_F(ProjectWindowCommandsTest, SequencesFromConsensusAreMadeForTheSelectedContigsOnly)
{
    EXPECT_EQ(ConsensusSequenceName("Contig[0001]", false, 0), "Contig[0001]");
    DateTimeRec date{2026, 12, 18, 0, 58, 30, 0};
    UInt32 seconds = 0;
    DateToSeconds(&date, &seconds);
    // The stamp has a two-digit year, an hour without a leading zero and no seconds: the 30
    // seconds set above do not appear. With the flag false, the time passed in is ignored.
    EXPECT_EQ(ConsensusSequenceName("Contig[0001]", true, seconds), "Contig[0001] @ 12/18/26, 0:58");

    std::vector<CPersistentAlignment*> first = AddOverlappingReads("a");
    // The second group starts at 2000, well past the first group's end at 1400, so the two
    // assemble into separate contigs.
    std::vector<CPersistentAlignment*> second = AddOverlappingReads("b", 2000);
    CPersistentAlignment* loose = AddRead(Root(), "loose", SampleReference().substr(4500, 200));
    for (const auto* group : {&first, &second}) {
        Select(*group);
        Return(); // the completion dialog
        Run(11152);
    }
    ASSERT_EQ(Contigs().size(), 2u) << Shape(Root());
    // The time stamp is switched off so that the names of the new sequences do not depend on when
    // the test runs.
    ThePreferenceTable().SetFlag("SeqFromConsensusAppendTimeStamp", false);
    // The loose read stands between the two contigs in the selection; it must be passed over
    // without stopping the work on the second contig.
    Select({Contigs()[0], loose, Contigs()[1]});
    Return(); // the options dialog
    Run(10200);
    std::vector<std::string> selected;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index)->GetSelectionStamp() > 0)
            selected.push_back(Root().GetChild(index)->GetName() + (Root().GetChild(index)->IsContig() ? " (contig)" : ""));
    std::sort(selected.begin(), selected.end());
    // Two selected items mean one new sequence for each contig and none for the loose read. The
    // loop after it makes sure that these are not the contigs themselves, which were selected
    // before.
    ASSERT_EQ(selected.size(), 2u) << SelectedNames();
    for (const std::string& name : selected)
        EXPECT_EQ(name.find("(contig)"), std::string::npos) << "the new sequences, not the contigs: " << name;
    // Each holds its contig's consensus: the stretch of the reference its reads cover.
    std::set<std::string> consensus;
    // Collected as a set, because the test does not depend on which of the two sequences comes
    // first in the list.
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index) {
        CPersistentAlignment* item = Root().GetChild(index);
        if (item->GetSelectionStamp() > 0)
            consensus.insert(ContigTest::Kept(*item->GetData()));
    }
    // Four reads of 500 bases, 300 apart, cover 900 + 500 = 1400 bases, from 0 in one group and
    // from 2000 in the other. The second read of each was reversed and still fits, as the
    // consensus is in the reference's direction.
    EXPECT_EQ(consensus, (std::set<std::string>{SampleReference().substr(0, 1400), SampleReference().substr(2000, 1400)}));
    const std::string made = Shape(Root());
    EXPECT_EQ(SaveAndReopen("consensus.rwp"), made);
}

// ---- developer commands

TEST_F(ProjectWindowCommandsTest, DeveloperCommandsShowTheirTexts)
{
    Answer("always alert * -> item 1");
    Run(1962);
    // The texts come from the same function the command uses, so the test checks that each one is
    // shown; the wording itself is fixed only for the last.
    for (const std::string& text : AssertionTexts())
        EXPECT_TRUE(Asked(text)) << text;
    EXPECT_EQ(AssertionTexts().back(), "Done asserting.");
    Run(6001);
    EXPECT_TRUE(Asked("void CProjectGelsDoc::developerOperation1()"));
    Run(19750);
    // The expected text depends on the pointer size of the build the test runs in; the other
    // wording is checked directly below.
    EXPECT_TRUE(Asked(ProcessorWidthText(sizeof(void*) == 8)));
    EXPECT_EQ(ProcessorWidthText(false), "I'm running 32 bit OSX!");
}

// The shadow has one entry for each current base: the index of the call it came from, or -1 for a
// base without one. The table fixes how the two sequences are matched up after edits; the report
// below shows the same for an item of the project.
TEST_F(ProjectWindowCommandsTest, TheShadowFindsTheCallEachBaseCameFrom)
{
    // A C G T as 1 2 4 8, N 15, gap 16; 0x80 marks an edited base, which still compares by its code.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> current, original;
        bool complemented;
        std::vector<std::int16_t> shadow;
    };
    // A changed base keeps its call's index, while an inserted one gets -1 and those after it go
    // on counting. Removing one skips its index. When complemented, calls AACG read CGTT with
    // indexes 3, 2, 1, 0; taking out the G, call 2, leaves 3, 1, 0.
    const Case cases[] = {
        {"unchanged", {1, 2, 4, 8}, {1, 2, 4, 8}, false, {0, 1, 2, 3}},
        {"a base changed", {1, 2, 0x81, 8}, {1, 2, 4, 8}, false, {0, 1, 2, 3}},
        {"a base typed in", {1, 2, 0x8F, 4, 8}, {1, 2, 4, 8}, false, {0, 1, -1, 2, 3}},
        {"a base removed", {1, 4, 8}, {1, 2, 4, 8}, false, {0, 2, 3}},
        {"a gap column", {1, 2, 16, 4, 8}, {1, 2, 4, 8}, false, {0, 1, -1, 2, 3}},
        // Reversed: the current bases are the calls' reverse complement, CGTT of AACG.
        {"reversed", {2, 4, 8, 8}, {1, 1, 2, 4}, true, {3, 2, 1, 0}},
        {"reversed with a removal", {2, 8, 8}, {1, 1, 2, 4}, true, {3, 1, 0}},
        {"no calls", {1, 2}, {}, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        std::vector<std::int16_t> shadow;
        // The result tells whether there were calls to match. Without any, it is false, but the
        // shadow is still filled with one -1 for each current base.
        const bool made = RecoverShadow(c.current, c.original, c.complemented, Project().GetAmbiguityManager(), shadow);
        EXPECT_EQ(made, !c.original.empty()) << c.name;
        EXPECT_EQ(shadow, c.shadow) << c.name;
    }

    // The report of the first selected item, in the Documents folder of a home of the test's own.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", (folder / "home").c_str(), 1);
    CPersistentAlignment* read = AddRead(Root(), "edited", "ACGTACGT");
    // The calls are saved while the bases are still ACGTACGT and the edits are put in afterwards.
    // In the other order the edited bases would be taken for the calls.
    read->GetData()->SaveOriginalData(0x42415345u, *Project().GetAmbiguityManager());
    // An N is inserted after the second base and the second C, call 5, is left out, so the length
    // stays at eight and the kept range still fits. The shadow is therefore 0, 1, -1, 2, 3, 4, 6,
    // 7.
    const std::vector<std::uint8_t> edited{1, 2, 0x8F, 4, 8, 1, 4, 8};
    read->GetRecord()->SetBases(std::int32_t(edited.size()), edited.data());
    // No original data is saved for this read, so there is nothing to recover a shadow from. The
    // same report file is then written anew with the failure text.
    CPersistentAlignment* noCalls = AddRead(Root(), "plain", "ACGT");
    Select({read});
    Run(19192);
    const fs::path report = folder / "home" / "Documents" / "shadowizedVals.txt";
    {
        std::ifstream in(report);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "Orig: A,C,G,T,A,C,G,T,\nCurr: A,C,N,G,T,A,G,T,\nShad: 0,1,-1,2,3,4,6,7,\n");
    }
    Select({noCalls});
    Run(19192);
    {
        std::ifstream in(report);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RecoverShadow failed");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ProjectWindowCommandsTest, ClearRangeReportsSayWhetherTheTrimmedEndsHoldEdits)
{
    // The Documents folder of a home of the test's own.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    ::setenv("HOME", (folder / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "home" / ".config").c_str(), 1);

    // Makes a read whose calls are ACGTACGT, then puts the given bases in place of the current
    // ones and keeps four of them from index 2. The kept bases are 2 to 5; indexes 0, 1, 6 and 7
    // are the trimmed ends.
    auto read = [&](const std::string& name, std::vector<std::uint8_t> codes) {
        CPersistentAlignment* item = AddRead(Root(), name, "ACGTACGT");
        item->GetData()->SaveOriginalData(0x42415345u, *Project().GetAmbiguityManager());
        item->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        item->GetRecord()->SetTrimStart(2);
        item->GetRecord()->SetTrimmedLength(4);
        return item;
    };
    // A C G T A C G T; 0x80 marks an edited base.
    CPersistentAlignment* clean = read("clean", {1, 2, 4, 8, 1, 2, 4, 8});
    // The edits lie at index 3, within the kept range, at index 0 in the left end and at index 7
    // in the right end.
    CPersistentAlignment* inside = read("inside", {1, 2, 4, 0x88, 1, 2, 4, 8});
    CPersistentAlignment* left = read("left", {0x81, 2, 4, 8, 1, 2, 4, 8});
    CPersistentAlignment* right = read("right", {1, 2, 4, 8, 1, 2, 4, 0x88});
    CPersistentAlignment* noData = AddRead(Root(), "no-data", "ACGT");
    // Only this read gets peak positions, which lets the first report show both a filled and an
    // empty list.
    const std::uint16_t peaks[8] = {5, 17, 29, 40, 52, 65, 77, 700};
    clean->GetData()->GetOriginalData()->GetDBRecord()->WritePeakPositions(peaks, 8);
    Select({clean, inside, left, right, noData});
    Run(19191);
    Run(19193);
    Run(19194);
    const fs::path documents = folder / "home" / "Documents";
    // The called peaks, one line an item in list order; an item without them has an empty list.
    std::ifstream peakFile(documents / "peakIndexValues.txt");
    const std::string peakText((std::istreambuf_iterator<char>(peakFile)), {});
    EXPECT_EQ(peakText.substr(0, peakText.find('\n') + 1), "clean\t5,17,29,40,52,65,77,700\n");
    EXPECT_NE(peakText.find("\nno-data\t\n"), std::string::npos) << peakText;
    std::ifstream clearRanges(documents / "clearRangeInfo.txt");
    const std::string text((std::istreambuf_iterator<char>(clearRanges)), {});
    EXPECT_NE(text.find("clean\nClear Range: start=2, length=4\nSeqn\tG,T,A,C,\nCurr\tA,C,G,T,A,C,G,T,\n"
                        "Orig\tA,C,G,T,A,C,G,T,\nEdits\tFALSE\n\n"),
              std::string::npos)
        << text;
    // An edit inside the kept range does not count, so inside is FALSE. A read without original
    // data is reported as TRUE, the same as one with an edited end.
    for (const char* name : {"inside", "left", "right", "no-data"}) {
        const std::size_t at = text.find(std::string(name) + "\nClear Range");
        ASSERT_NE(at, std::string::npos) << name;
        // Eleven characters fit both answers: "Edits", a tab and FALSE make eleven, and with TRUE
        // the line break after it makes up the difference.
        const std::string edits = text.substr(text.find("Edits\t", at), 11);
        EXPECT_EQ(edits, std::string(name) == "inside" ? "Edits\tFALSE" : "Edits\tTRUE\n") << name;
    }
    std::ifstream unrevertable(documents / "unrevertTrimmableSequences.txt");
    const std::string listed((std::istreambuf_iterator<char>(unrevertable)), {});
    // The list ends with a time that changes from run to run, so only the part before it is
    // compared. clean and inside are missing because their trimmed ends hold no edits.
    EXPECT_EQ(listed.substr(0, listed.find("Total Time: ")), "left\nno-data\nright\n") << "in list order";
    EXPECT_NE(listed.find("ms\n"), std::string::npos);

    ::setenv("HOME", savedHome.c_str(), 1);
    if (config)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// ---- binning modes

TEST_F(ProjectWindowCommandsTest, BinningByNameDisablesAssembleAndIsSavedWithTheProject)
{
    AddOverlappingReads("read");
    Select({Named("read1")});
    EXPECT_TRUE(Enabled().count(11152));
    // The mode changes what the same selection allows, so the selection stays as it is and only
    // the enabling is asked for again.
    SetBinningMode(Doc(), 1);
    EXPECT_FALSE(Enabled().count(11152));
    EXPECT_FALSE(Enabled().count(11901));
    EXPECT_EQ(BinningMenuTitles(1)[1], (std::pair<long, std::string>{11181, "To Reference by Name"}));
    EXPECT_EQ(BinningMenuTitles(0)[2].second, "Mindlessly Join\xC9");
    SaveAndReopen("binned.rwp");
    // The mode is read from the document after reopening, where it can only have come from the
    // saved project.
    EXPECT_EQ(Doc().GetAssemblyMode(), 1) << "opening the project shows its mode";
    SetBinningMode(Doc(), 0);
    // Reopening made new items, so the read is looked up and selected again before the enabling is
    // checked.
    Select({Named("read1")});
    EXPECT_TRUE(Enabled().count(11152));
}

// The toolbar's mode pop-up sets the binning mode (item 3: multiplex) and only shows what the
// document decides: the titles follow the mode, and setting the mode from elsewhere moves the
// pop-up without choosing again. Its font buttons step the list font.
TEST_F(ProjectWindowCommandsTest, TheToolbarChoosesTheBinningModeAndFollowsIt)
{
    ProjectWindowToolbar* toolbar = Doc().GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    Str255 title;
    // Titles are Pascal strings: the first byte is the length and the characters follow it,
    // without a closing zero.
    const auto titleOf = [&](FunctionButton& button) {
        button.GetTitle(title);
        return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
    };
    // The pop-up counts its items from 1 and the document its modes from 0, so item 2 sets mode 1
    // and item 3 mode 2.
    toolbar->OnBinningModeChosen(2);
    EXPECT_EQ(Doc().GetAssemblyMode(), 1);
    EXPECT_EQ(titleOf(*toolbar->assembleButton), "Auto Assemble by Name");
    EXPECT_EQ(titleOf(*toolbar->referenceButton), "To Reference by Name");
    EXPECT_EQ(toolbar->modeMenu->GetValue(), 2);
    toolbar->OnBinningModeChosen(3);
    EXPECT_EQ(Doc().GetAssemblyMode(), 2);
    EXPECT_EQ(titleOf(*toolbar->assembleButton), "Assemble Automatically");
    EXPECT_EQ(toolbar->modeMenu->GetValue(), 3);
    toolbar->OnBinningModeChosen(7);
    EXPECT_EQ(Doc().GetAssemblyMode(), 2) << "an item the pop-up does not have changes nothing";
    SetBinningMode(Doc(), 0);
    // Mode 0 was set past the toolbar, and the pop-up must show it as item 1. Were this treated as
    // a choice of the user, it would set the mode a second time.
    EXPECT_EQ(toolbar->modeMenu->GetValue(), 1);
    EXPECT_EQ(titleOf(*toolbar->referenceButton), "Assemble to Reference");
    EXPECT_EQ(toolbar->largerFontButton->GetHelpText(Point{0, 0}), "Increase the size of the font in the Project Window");
    EXPECT_EQ(toolbar->removeButton->GetHelpText(Point{0, 0}), "");
    for (FunctionButton* button : {toolbar->parametersButton.get(), toolbar->assembleButton.get(), toolbar->removeButton.get()})
        EXPECT_TRUE(button->HasAction());

    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Size and row spacing are set to known values first, as the buttons start from the stored
    // ones.
    preferences.SetProjectWindowFontSize(9);
    preferences.SetInteger("ProjectWindowRowSpacing", 16);
    for (int press = 0; press < 3; ++press)
        toolbar->largerFontButton->DoGoodClick(kControlButtonPart);
    // Three presses lead from 9 to 17, and one press back gives 12, so the sizes are not evenly
    // spaced. The row spacing grows along, from 16 to 22.
    EXPECT_EQ(preferences.GetProjectWindowFontSize(), 17);
    EXPECT_EQ(preferences.GetInteger("ProjectWindowRowSpacing"), 22);
    toolbar->smallerFontButton->DoGoodClick(kControlButtonPart);
    EXPECT_EQ(preferences.GetProjectWindowFontSize(), 12);
}

// ---- exports

class ProjectWindowExports : public ProjectWindowCommandsTest {
protected:
    void SetUp() override
    {
        // The base class comes first: it makes the folder and puts the test's preference store in
        // place, and both are used by the lines below.
        ProjectWindowCommandsTest::SetUp();
        out = folder / "out";
        fs::create_directories(out);
        // With the default names and a remembered folder, the command writes straight to out, and
        // the tests need to answer only the options dialog.
        ThePreferenceTable().SetFlag("ExportSequencesUseDefaultNames", true);
        // With this format each file has the ending .TXT and begins with a '>' line, which the
        // tests below rely on.
        ThePreferenceTable().SetInteger("ExportSequencesFormat", 19054);
        ThePreferenceTable().SetPath("MRUforExportSequences", Path(out.string()));
    }
    // Reads in binary so that line ends stay as they were written. A file that cannot be opened
    // gives an empty string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns every name in the folder, so comparing it with an exact set also catches scratch
    // files that were left behind.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.insert(entry.path().filename().string());
        return names;
    }
    fs::path out;
};

TEST_F(ProjectWindowExports, SequencesAreWrittenOneFileEach)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[0], reads[3]});
    Return(); // the options dialog
    Run(19000);
    EXPECT_EQ(Files(), (std::set<std::string>{"read1.TXT", "read4.TXT"}));
    std::string written = Read(out / "read4.TXT");
    ASSERT_EQ(written.rfind(">read4", 0), 0u) << written;
    // The header is cut off up to the first line end of either kind, and the remaining line breaks
    // are taken out. What is left is the bare sequence, whatever line width the export uses.
    written.erase(0, written.find_first_of("\r\n"));
    written.erase(std::remove_if(written.begin(), written.end(), [](char c) { return c == '\r' || c == '\n'; }),
                  written.end());
    EXPECT_EQ(written, SampleReference().substr(900, 500));
}

// Regression: an export that failed part-way (a full disk) left a truncated file under the target
// name, over the file that stood there.
TEST_F(ProjectWindowExports, AFailedExportLeavesTheOldFileWhole)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    std::ofstream(out / "read1.TXT") << "the file that was here";
    Select({reads[0]});
    // Files may grow to 300 bytes only: the FASTA text of a 500-base read does not fit.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which the export then has to handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Answer("always alert * -> item 1\nalways standard alert -> item 1");
    Return(); // the options dialog
    Return(); // replace the existing file
    Run(19000);
    // The limit applies to the whole process, test output written to a file included, so it is
    // lifted as soon as the command has returned.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(Read(out / "read1.TXT"), "the file that was here");
    EXPECT_EQ(Files(), std::set<std::string>{"read1.TXT"}) << "no scratch left behind";
    EXPECT_FALSE(Platform::ResponderLog().empty()) << "the failure was reported";
}

TEST_F(ProjectWindowExports, WriteProtectedLocationsGetTheirOwnMessage)
{
    const std::string protectedText =
        "Readweaver is unable to write to this location. Please check to see if it is write-protected or select a new "
        "location.";
    // These four codes share the message about the location; -34 has to give a different one, so
    // the text is not used for every failure.
    for (std::int32_t code : {-61, -54, -49, -47})
        EXPECT_EQ(ExportFailureMessage(code), protectedText) << code;
    EXPECT_NE(ExportFailureMessage(-34), protectedText);
}

// ---- feature listings

// Where the listing window of an item stands on the screen (content's top left), or none.
std::optional<Point> ListingAt(CPersistentAlignment* item)
{
    // Asks the item for its own listing window and does not search the screen. An item without a
    // listing, or a listing without a window, gives nullopt.
    CFeatureListDocument* listing = item->Windows().GetFeatureList();
    if (!listing || !listing->GetWindow())
        return std::nullopt;
    Rect bounds{};
    if (GetWindowBounds(listing->GetWindow()->GetMacWindow(), kWindowContentRgn, &bounds) != noErr)
        return std::nullopt;
    // A Point takes the vertical value first and the horizontal one second, hence top before left.
    return Point{bounds.top, bounds.left};
}

TEST_F(ProjectWindowCommandsTest, FeatureListingsOpenInTwoColumnsForTheSelectedFragmentsOnly)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    CPersistentAlignment* fridge = AddRefrigerator("cold");
    // The refrigerator counts as the second item but gets no window; containers are not opened.
    Select({reads[0], fridge, reads[1], reads[2]});
    // The log is cleared, so that an empty log after the command means that this command asked
    // nothing.
    Platform::ResetResponder();
    Run(11555);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "below six fragments nothing is asked";
    // The base point as the test expects it: 50 down and 7 in from the left edge of the screen,
    // wherever that edge lies.
    const Point base{50, SInt16(Platform::ScreenBounds().left + 7)};
    // Every selected item counts in the list's order, the refrigerator too.
    const CAlignmentList selected = SelectedItems(Doc());
    ASSERT_EQ(selected.GetCount(), 4);
    for (std::int32_t counter = 0; counter < 4; ++counter) {
        // The counter starts at 0 and the list at 1. The refrigerator is skipped here, but the
        // counter still moves on, so its place on the screen stays empty.
        CPersistentAlignment* item = selected.GetAt(counter + 1);
        if (item == fridge)
            continue;
        const std::optional<Point> at = ListingAt(item);
        ASSERT_TRUE(at.has_value()) << item->GetName();
        const Point wanted = FeatureListingPosition(base, counter);
        EXPECT_EQ(at->h, wanted.h) << item->GetName() << " at " << counter;
        EXPECT_EQ(at->v, wanted.v) << item->GetName() << " at " << counter;
        Str255 title{};
        item->Windows().GetFeatureList()->GetWindow()->GetTitle(title);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Feature Listing - " + item->GetName());
    }
    EXPECT_FALSE(ListingAt(reads[3]).has_value()) << "not selected";
    EXPECT_EQ(fridge->Windows().GetFeatureList(), nullptr);
    // The same command again only brings the open windows forward, where they are.
    CFeatureListDocument* first = reads[0]->Windows().GetFeatureList();
    // read3 keeps its place although it now belongs to a selection of two and not four. Working
    // out the position again would give it another counter and could move the window.
    const Point where = *ListingAt(reads[2]);
    Select({reads[2], reads[0]});
    Run(11555);
    EXPECT_EQ(reads[0]->Windows().GetFeatureList(), first);
    EXPECT_EQ(ListingAt(reads[2])->h, where.h);
    EXPECT_EQ(ListingAt(reads[2])->v, where.v);
}

TEST_F(ProjectWindowCommandsTest, FeatureListingPositionsStepInPairs)
{
    const struct {
        std::int32_t counter;
        // Each pair steps 40 right and 40 down, and the odd one of a pair stands 275 further
        // right. Counter 6 is in pair 3: 7 + 120 = 127 and 50 + 120 = 170; counter 7 then has 127
        // + 275 = 402 at the same height.
        SInt16 h, v;
    } cases[] = {{0, 7, 50}, {1, 282, 50}, {2, 47, 90}, {3, 322, 90}, {6, 127, 170}, {7, 402, 170}};
    for (const auto& row : cases) {
        const Point at = FeatureListingPosition(Point{50, 7}, row.counter);
        EXPECT_EQ(at.h, row.h) << row.counter;
        EXPECT_EQ(at.v, row.v) << row.counter;
    }
}

TEST_F(ProjectWindowCommandsTest, SixOrMoreFragmentsAskFirstAndCancelOpensNone)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("a");
    // Four reads from each group make eight, above the number from which the command asks. The
    // question names that number.
    for (CPersistentAlignment* read : AddOverlappingReads("b", 1000))
        reads.push_back(read);
    Select(reads);
    Answer("standard alert -> item 2");
    Run(11555);
    EXPECT_TRUE(Asked("Do you want to open a feature listing window for each of the 8 selected sequences?"));
    for (CPersistentAlignment* read : reads)
        EXPECT_EQ(read->Windows().GetFeatureList(), nullptr) << read->GetName();
    // The same selection is used again, so the windows now open only because of the different
    // answer.
    Answer("standard alert -> item 1");
    Run(11555);
    for (CPersistentAlignment* read : reads)
        EXPECT_NE(read->Windows().GetFeatureList(), nullptr) << read->GetName();
}

TEST_F(ProjectWindowCommandsTest, TheFeatureEditorOpensForTheFirstSelectedItemAndADoneKeyClosesIt)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[1], reads[2]});
    // The remembered frame is emptied first. It is set when an editor is dismissed, so a frame
    // that is not empty afterwards shows that one ran.
    CEdFeatDlogDoc::RememberedFrame() = Rect{};
    Answer("always alert * -> item 3");
    // Return presses Done while the editor runs modal; it commits and closes.
    Return();
    Run(3600);
    EXPECT_FALSE(Asked("not available yet"));
    EXPECT_FALSE(EmptyRect(&CEdFeatDlogDoc::RememberedFrame())) << "the editor ran and was dismissed";
    // read2 was selected first, so the editor opened for it; Done alone must not leave a feature
    // behind.
    EXPECT_EQ(reads[1]->GetFeatureList()->CountFeatures(), 0) << "nothing made without New";
}

TEST_F(ProjectWindowCommandsTest, WithFeaturesHiddenTheEditorAsksFirstAndCancelOpensNothing)
{
    // The preferences of a folder of the test's own, loaded as the program loads them at start.
    const fs::path preferenceFolder = folder / "preferences";
    fs::create_directories(preferenceFolder);
    CreatePreferenceManager(preferenceFolder.string());
    CPreferenceMgr* preferences = ThePreferenceManager();
    ASSERT_NE(preferences, nullptr);
    // Sets the stored option to 0, so that features count as hidden and the command has a reason
    // to ask.
    preferences->Record().SetByte(LegacyOffset::showOptionC, 0);
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[0]});
    struct Case {
        const char* name;
        const char* answer;
        bool opens;
    };
    for (const Case& c : {Case{"cancel", "alert 2115 -> item 2", false}, Case{"edit anyway", "alert 2115 -> item 3", true},
                          Case{"show features", "alert 2115 -> item 1", true}}) {
        // The frame is emptied for each case; otherwise a case that opened an editor would make a
        // later one look as if it had too.
        CEdFeatDlogDoc::RememberedFrame() = Rect{};
        Answer(c.answer);
        // The key is queued only when an editor will open to take it. After a cancel it would stay
        // in the queue and close the editor of the next case.
        if (c.opens)
            Return(); // Done
        Run(3600);
        EXPECT_TRUE(Asked("alert 2115")) << c.name;
        EXPECT_EQ(!EmptyRect(&CEdFeatDlogDoc::RememberedFrame()), c.opens) << c.name;
    }
    ReleasePreferenceManager();
    // The fixture's store is put back after the test's preference manager has been released, so
    // that the rest of the run reads the fixture's preferences again.
    ThePreferenceTable().SetUserStore(store.get());
}

// ---- find

TEST_F(ProjectWindowCommandsTest, TheFindDialogSelectsTheItemWhoseNameIsTyped)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    // read1 is selected because the search goes on from the selected item; read3 lies after it.
    Select({reads[0]});
    Answer("always alert * -> item 1");
    // Typed into the name field; Return is Find Next, after the selected read1.
    for (const char c : std::string("READ3"))
        Key(c);
    // The dialog stays open after a search, so a second key is needed: Return searches and Escape
    // closes it. The typed READ3 finds read3, so case does not matter.
    Return();
    Escape();
    Run(15555);
    EXPECT_FALSE(Asked("not available yet"));
    EXPECT_EQ(SelectedNames(), "read3 ") << "the only selected item";
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "found: nothing to tell";

    // A name nothing begins with is told, and the selection stays.
    Answer("always alert * -> item 1");
    for (const char c : std::string("zzz"))
        Key(c);
    Return();
    Escape();
    Run(15555);
    EXPECT_TRUE(Asked("alert 2011"));
    // The search that failed must not clear what the first one selected.
    EXPECT_EQ(SelectedNames(), "read3 ");
}

TEST_F(ProjectWindowCommandsTest, FindSequenceAddsTheItemsHoldingTheBasesByTheSearchMode)
{
    AddRead(Root(), "has", "TTTACGTTT");
    AddRead(Root(), "hasN", "TTTACNTTT");
    AddRead(Root(), "none", "TTTTTTTTT");
    Select({});
    // The mode and the two patterns are remembered between dialogs and outlive a test, so they are
    // set before the first search and put back at the end.
    CurrentBaseSearchMode() = ItemSearch::kBasesByPattern;
    SavedFirstBasePattern().clear();
    SavedSecondBasePattern().clear();
    // R stands for A or G: as a pattern it takes ACG, and an N in the sequence is no pattern base.
    for (const char c : std::string("ACR"))
        Key(c);
    // The dialog adds to the selection and stays open, so Return selects and Escape leaves it.
    Return(); // Select
    Escape(); // Done
    Run(15554);
    EXPECT_FALSE(Asked("not available yet"));
    EXPECT_EQ(SelectedNames(), "has ");
    // Sharing any base, the N matches too; the pattern is kept from the last dialog.
    CurrentBaseSearchMode() = ItemSearch::kBasesSharingAny;
    // Nothing is typed the second time, as the field opens with ACR from before. R and N have both
    // A and G in common, so TTTACNTTT is now found and joins the item that was already selected.
    Return();
    Escape();
    Run(15554);
    EXPECT_EQ(SelectedNames(), "has hasN ");
    EXPECT_EQ(SavedFirstBasePattern(), "ACR");
    CurrentBaseSearchMode() = ItemSearch::kBasesByPattern;
    SavedFirstBasePattern().clear();
}

TEST_F(ProjectWindowCommandsTest, TheItemPaneAnswersSelectRequestsByNameChildDateAndCount)
{
    AddRead(Root(), "Frag1", "ACGT");
    AddRead(Root(), "frag2", "ACGT");
    AddRead(Root(), "other", "ACGT");
    // The refrigerator's own name does not hold "inside", so a search that selects it must have
    // looked at its child.
    CPersistentAlignment* fridge = AddRefrigerator("cold");
    AddRead(*fridge, "inside", "ACGT");
    Doc().RefreshItemList();
    CFinderPane& pane = *Doc().GetItemPane();
    // The answer is the number of items the request matched, checked beside the names that are
    // then selected. cold comes first in the expected names although it was added last, so the
    // root's order follows the names.
    const struct {
        const char* name;
        long action;
        long criterion;
        const char* text;
        std::int32_t answer;
        const char* selected;
    } cases[] = {
        {"names ignoring case", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("NAME"), "frag", 2, "Frag1 frag2 "},
        {"names with case", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("Name"), "frag", 1, "frag2 "},
        {"a child's name", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("CHLD"), "INSIDE", 1, "cold "},
        {"a child's name with case", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("Chld"), "INSIDE", 0, ""},
        {"edited today", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("When"), "today", 4, "cold Frag1 frag2 other "},
        {"a text that is no date", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("When"), "someday", 0, ""},
        // An empty text is found in any comment but an empty one.
        {"no comments", ItemSelectTarget::kSelect, FOUR_CHAR_CODE("CMMT"), "", 0, ""},
    };
    for (const auto& c : cases) {
        // Requests add to the selection, so it is cleared before each case. Otherwise the names
        // would pile up from row to row.
        pane.SelectMatching(ItemSelectTarget::kSelectNone, 0, "", 0, "");
        EXPECT_EQ(pane.SelectMatching(c.action, c.criterion, c.text, 0, ""), c.answer) << c.name;
        EXPECT_EQ(SelectedNames(), c.selected) << c.name;
    }
    // Only the top level is counted: the three reads and the refrigerator, without the read inside
    // it.
    EXPECT_EQ(pane.SelectMatching(ItemSelectTarget::kCountItems, 0, "", 0, ""), 4);
    pane.SelectMatching(ItemSelectTarget::kSelect, FOUR_CHAR_CODE("NAME"), "frag", 0, "");
    EXPECT_EQ(pane.SelectMatching(ItemSelectTarget::kCountSelected, 0, "", 0, ""), 2);
    // Deselecting also answers with the number of matches, and NAME ignores case again, so FRAG1
    // takes out Frag1 and leaves frag2.
    EXPECT_EQ(pane.SelectMatching(ItemSelectTarget::kDeselect, FOUR_CHAR_CODE("NAME"), "FRAG1", 0, ""), 1);
    EXPECT_EQ(SelectedNames(), "frag2 ");
    pane.SelectMatching(ItemSelectTarget::kSelectNone, 0, "", 0, "");
    EXPECT_EQ(pane.SelectMatching(ItemSelectTarget::kCountSelected, 0, "", 0, ""), 0);
}

TEST_F(ProjectWindowCommandsTest, TheSelectItemsDialogAddsItemsWhoseNamesHoldTheText)
{
    AddRead(Root(), "Frag1", "ACGT");
    AddRead(Root(), "frag2", "ACGT");
    AddRead(Root(), "other", "ACGT");
    Select({});
    // The choice is remembered between dialogs, so it is set here and does not depend on what ran
    // before. With it off, FRAG finds both spellings.
    SelectItemsCaseSensitive() = false;
    for (const char c : std::string("FRAG"))
        Key(c);
    Return(); // Select
    Escape(); // Done
    Run(15540);
    EXPECT_EQ(SelectedNames(), "Frag1 frag2 ");
}

// ---- help and the web search

TEST_F(ProjectWindowCommandsTest, HelpAndTheWebSearchHandTheirPageToTheDesktopsOpener)
{
    // A stand-in opener on PATH notes each address it is given, one file per call.
    const fs::path bin = folder / "bin", opened = folder / "opened";
    fs::create_directories(bin);
    fs::create_directories(opened);
    // The script writes to a name starting with a dot and then renames it, so a reader sees either
    // no file or a complete one. $$ is the number of the script's process, which gives each call a
    // file of its own.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened.string() << "/.$$\"\nmv \""
                                    << opened.string() << "/.$$\" \"" << opened.string() << "/$$\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    // The program's help book, where Readweaver keeps it in the build.
    const fs::path program = fs::path(RW_BINARY_DIR) / "applications" / "Readweaver";
    FSRef book{};
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(program.c_str()), &book, nullptr), noErr);
    ASSERT_EQ(AHRegisterHelpBook(&book), noErr);
    // The opener runs as a separate process, so its note is waited for, at most 500 times 10 ms or
    // about five seconds. If fewer notes come than asked for, those found are returned and the
    // caller's comparison fails.
    const auto nextOpened = [&opened](std::size_t count) {
        std::vector<std::string> addresses;
        for (int i = 0; i < 500; ++i) {
            addresses.clear();
            // Names with a leading dot are notes still being written and are passed over.
            for (const auto& entry : fs::directory_iterator(opened))
                if (entry.path().filename().string()[0] != '.') {
                    std::ifstream in(entry.path());
                    addresses.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                }
            if (addresses.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The folder is emptied after each look, so the next call sees only what was opened since.
        for (const auto& entry : fs::directory_iterator(opened))
            fs::remove(entry.path());
        return addresses;
    };

    Run(10099);
    EXPECT_EQ(nextOpened(1), std::vector<std::string>{(program / "Readweaver Help" / "indx_project_window.html").string()});
    // Help follows the assembly mode: the same command hands over another page while mode 1 is
    // set.
    Doc().SetAssemblyMode(1);
    Run(10099);
    EXPECT_EQ(nextOpened(1), std::vector<std::string>{(program / "Readweaver Help" / "indx_project_window_abn.html").string()});
    Doc().SetAssemblyMode(0);

    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[0]});
    Run(6080);
    const std::vector<std::string> search = nextOpened(1);
    ASSERT_EQ(search.size(), 1u);
    // The expected address is built from the same read by the class that makes the query, so this
    // checks that the command passes it on unchanged.
    EXPECT_EQ(search[0], BlastSearch(*reads[0]).QueryUrl());
    EXPECT_NE(search[0].find("QUERY="), std::string::npos) << search[0];
    Select({reads[0], reads[1]});
    Run(6080);
    // A missing note cannot be waited for as one that arrives can, and nextOpened(0) returns after
    // its first look. The pause gives a wrongly started opener time to leave its note.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(nextOpened(0).empty()) << "two items: no search";
    ::setenv("PATH", savedPath.c_str(), 1);
}

// ---- commands still waiting for their subsystem

TEST_F(ProjectWindowCommandsTest, WaitingCommandsSayTheyAreNotAvailableAndChangeNothing)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[0]});
    const std::string before = Shape(Root());
    // The commands and their names come from the program's own list, so the loop follows that list
    // as it changes. The shape is compared after each one, which shows which command altered the
    // project.
    for (const auto& [command, what] : WaitingCommands()) {
        Answer("always alert * -> item 1");
        Run(command);
        EXPECT_TRUE(Asked(what + " is not available yet")) << command;
        EXPECT_EQ(Shape(Root()), before) << command;
    }
}

} // namespace

// ---- the outside-tool commands' selection

namespace {
// Keeps the order of the list and does not sort it, because the test below also checks in which
// order items are taken.
std::vector<std::string> NamesOf(const CAlignmentList& list)
{
    std::vector<std::string> names;
    for (const auto& item : list)
        names.push_back(item->GetName());
    return names;
}
} // namespace

// What the command-line alignments take from the selection, and what they refuse before any tool
// is asked: too few items, only contigs, empty sequences, several references unless suppressed.
TEST_F(ProjectWindowCommandsTest, TheAlignmentSelectionRefusesWhatCannotBeAligned)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Answer("dialog 3110 -> item 1");
    // read3 and read4 go into the contig, which leaves read1 and read2 loose for the cases below.
    Select({reads[2], reads[3]});
    Return();
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    CPersistentAlignment* contig = Contigs()[0];
    // An item with no bases at all, to be refused for its length and not for its kind.
    CPersistentAlignment* empty = AddRead(Root(), "empty", "");
    CPersistentAlignment* fridge = AddRefrigerator("Cold");
    AddRead(*fridge, "cold-1", SampleReference().substr(100, 200));
    AddRead(*fridge, "cold-2", SampleReference().substr(150, 200));
    AddRead(*fridge, "cold-3", SampleReference().substr(200, 200));

    struct Case {
        const char* name;
        std::vector<CPersistentAlignment*> selected;
        const char* asked;                  // what the refusal shows, or null
        std::vector<std::string> taken;
    };
    // What cannot be aligned is left out first, and too few may then remain: a contig beside a
    // read leaves one read, so the result is empty. A refrigerator counts by its contents, so one
    // selected alone gives three sequences.
    const Case cases[] = {
        {"nothing", {}, "alert 2123", {}},
        {"one read", {reads[0]}, "alert 2123", {}},
        {"a contig beside a read", {contig, reads[0]}, "Contigs will not be sent for alignment.", {}},
        {"an empty read beside a read", {reads[0], empty}, "Empty sequences will not be sent for alignment.", {}},
        {"two reads in selection order", {reads[1], reads[0]}, nullptr, {"read2", "read1"}},
        {"a refrigerator alone, expanded", {fridge}, nullptr, {"cold-1", "cold-2", "cold-3"}},
    };
    for (const Case& c : cases) {
        Answer("always alert * -> item 1");
        Select(c.selected);
        const CAlignmentList taken = ProjectWindowCommands::GetAlignmentSelection(Doc());
        // Names are compared in order: read2 was selected before read1 and has to come out first.
        EXPECT_EQ(NamesOf(taken), c.taken) << c.name;
        if (c.asked)
            EXPECT_TRUE(Asked(c.asked)) << c.name;
        else
            EXPECT_TRUE(Platform::ResponderLog().empty()) << c.name << ": " << Platform::ResponderLog().front();
    }

    // Two reference sequences: the question (dialog 2811), whose default is Cancel, so neither
    // Escape nor Return goes on; once suppressed, no question.
    reads[0]->SetAsReference(true, false);
    reads[1]->SetAsReference(true, false);
    Answer("");
    // Keys left from the earlier steps are removed, so that the one queued below is the only key
    // the question can take.
    FlushEvents(everyEvent, 0);
    Select({reads[0], reads[1]});
    Escape();
    EXPECT_EQ(ProjectWindowCommands::GetAlignmentSelection(Doc()).GetCount(), 0) << "cancelled";
    EventRecord pending{};
    // EventAvail looks at the queue without removing anything. No key there means that a dialog
    // took the Escape; had no question come up, it would still be waiting.
    EXPECT_FALSE(EventAvail(keyDownMask, &pending)) << "the question took the key";
    Return();
    EXPECT_EQ(ProjectWindowCommands::GetAlignmentSelection(Doc()).GetCount(), 0) << "Return takes Cancel";
    FlushEvents(everyEvent, 0);
    // The same two references are still selected, so the changed result comes from this flag
    // alone.
    ThePreferenceTable().SetFlag("DontShowAgainMultipleRefSeqsForClustal", true);
    EXPECT_EQ(ProjectWindowCommands::GetAlignmentSelection(Doc()).GetCount(), 2) << "suppressed";
    EXPECT_EQ(Contigs().size(), 1u) << "refusals change nothing";
}

// FastQC reports handed to the companion's viewer: more than 50 are refused and the chooser comes
// again; from 21 on the user is asked first, unless that question was turned off.
TEST_F(ProjectWindowCommandsTest, FastQcReportChoicesAreLimitedAndManyAreAskedAbout)
{
    // Writes the given number of small report files and returns their paths as the rest of an
    // answer line. Each path brings its own leading space, which is why the scripts below end in
    // "->" without one.
    const auto reports = [&](int count) {
        std::string answer;
        for (int index = 1; index <= count; ++index) {
            const std::filesystem::path report = folder / ("report" + std::to_string(index) + ".html");
            std::ofstream(report) << "<html></html>";
            answer += " " + report.string();
        }
        return answer;
    };
    // Counts the log entries that begin with "open dialog"; each comparison adds 1 when true and 0
    // when false.
    const auto openDialogs = [] {
        int count = 0;
        for (const std::string& entry : Platform::ResponderLog())
            count += entry.rfind("open dialog", 0) == 0;
        return count;
    };
    // The second open dialog is cancelled to end the command, because the chooser comes back after
    // the refusal. 51 is the smallest number over the limit.
    Answer("open dialog ->" + reports(51) + "\nopen dialog -> cancel\nalways alert * -> item 1\n");
    Run(100362);
    EXPECT_TRUE(Asked("You have selected greater than 50 files to view.  Please limit your selection to 50 or fewer files. "));
    EXPECT_EQ(openDialogs(), 2) << "the chooser comes again after the refusal";

    FlushEvents(everyEvent, 0);
    Answer("open dialog ->" + reports(21) + "\nalways alert * -> item 1\n");
    // 21 is the first number that asks. The Escape declines, and its disappearance from the queue
    // shows that the question was put.
    Escape();
    Run(100362);
    EventRecord pending{};
    EXPECT_FALSE(EventAvail(keyDownMask, &pending)) << "21 reports: the question took the Escape";
    EXPECT_FALSE(ThePreferenceTable().GetFlag("DontShowAgainOpenLargeNumberFastQcReports")) << "Cancel sets nothing";

    FlushEvents(everyEvent, 0);
    ThePreferenceTable().SetFlag("DontShowAgainOpenLargeNumberFastQcReports", true);
    Answer("open dialog ->" + reports(30) + "\nalways alert * -> item 1\n");
    Escape();
    Run(100362);
    // Here the reading is turned round: the Escape is still in the queue, so no dialog came up to
    // take it, although 30 reports are above the number that asks.
    EXPECT_TRUE(EventAvail(keyDownMask, &pending)) << "with the question turned off nothing asks";
    FlushEvents(everyEvent, 0);

    Answer("open dialog ->" + reports(20) + "\nalways alert * -> item 1\n");
    // The flag is cleared again, so at 20 reports only the number can be what keeps the question
    // away.
    ThePreferenceTable().SetFlag("DontShowAgainOpenLargeNumberFastQcReports", false);
    Escape();
    Run(100362);
    EXPECT_TRUE(EventAvail(keyDownMask, &pending)) << "20 reports open without a question";
    FlushEvents(everyEvent, 0);
}
