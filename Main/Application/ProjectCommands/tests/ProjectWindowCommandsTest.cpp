// The project window's item, assembly and export commands driven through the document's command
// table as the menus send them, on reads cut from the project's sample reference; every change is
// saved, the project closed and opened again, and checked there. Modal questions are answered by
// the responder (alerts) or by keys queued for the framework's dialogs, as a person would.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/Assembly/CParameterMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ApplicationTest::Answer;
using Item = HXCounted<CPersistentAlignment>;
using namespace ProjectWindowCommands;

// The sample reference's bases (samples/reference.fasta, one record).
const std::string& SampleReference()
{
    static const std::string bases = [] {
        std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
        std::string line, letters;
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
    std::vector<std::string> entries;
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index) {
        CPersistentAlignment* item = container.GetChild(index);
        CPersistentAlignmentData* data = item->GetData();
        std::string entry = (data->IsContig() ? "C:" : data->IsFreezer() ? "R:" : "F:") + item->GetName();
        if (data->IsFragment())
            entry += "=" + ContigTest::Kept(*data);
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

std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

void Key(char c, std::uint8_t keyCode = 0)
{
    EventRecord e{};
    e.what = keyDown;
    e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}
void Return() { Key(13); }
void Escape() { Key(27, 53); }

bool Asked(const std::string& words)
{
    for (const std::string& entry : Platform::ResponderLog())
        if (entry.find(words) != std::string::npos)
            return true;
    return false;
}

class ProjectWindowCommandsTest : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-cmds", "always alert * -> item 1");
        // The preferences live in a store of the test's own, empty at the start.
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CreateUntitledProject(*app);
    }
    void TearDown() override
    {
        StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }
    std::string SelectedNames()
    {
        std::string names;
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetSelectionStamp() > 0)
                names += Root().GetChild(index)->GetName() + " ";
        return names;
    }
    std::unique_ptr<ExtendedAttributeStore> store;

    CProject& Project() { return *app->GetProject(); }
    CPersistentAlignment& Root() { return *Project().GetRootFolder(); }
    CProjectGelsDoc& Doc() { return *TheProjectGelsDoc(); }
    CFinderView& View() { return *Doc().GetItemPane()->GetCurrentView(); }

    CPersistentAlignment* AddRead(CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        Item fragment = Project().NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), true, true);
        MarkProjectModified(fragment.Get(), 1);
        return fragment.Get();
    }
    // Four overlapping reads of the sample reference (500 bases every 300), the second reversed.
    std::vector<CPersistentAlignment*> AddOverlappingReads(const std::string& prefix, std::size_t start = 0)
    {
        std::vector<CPersistentAlignment*> reads;
        for (int index = 0; index < 4; ++index) {
            std::string letters = SampleReference().substr(start + std::size_t(index) * 300, 500);
            if (index == 1)
                letters = ReverseComplement(letters);
            reads.push_back(AddRead(Root(), prefix + std::to_string(index + 1), letters));
        }
        Doc().RefreshItemList();
        return reads;
    }
    CPersistentAlignment* AddRefrigerator(const std::string& name)
    {
        Item fridge = Item::Adopt(Project().NewRefrigerator());
        fridge->Rename(name, false);
        Root().AppendChild(fridge.Get(), true, true);
        return fridge.Get();
    }
    void Select(const std::vector<CPersistentAlignment*>& items)
    {
        Doc().RefreshItemList();
        View().DeselectAll();
        for (CPersistentAlignment* item : items)
            View().SelectItem(item, true);
    }
    void Run(long command) { Doc().HandleCommand(command); }
    CPersistentAlignment* Named(const std::string& name)
    {
        for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
            if (Root().GetChild(index)->GetName() == name)
                return Root().GetChild(index);
        return nullptr;
    }
    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        return spec;
    }
    // Saves the project as `name`, closes it and opens it again; the shape it has then.
    std::string SaveAndReopen(const std::string& name)
    {
        const FSSpec spec = Spec(name);
        EXPECT_TRUE(SaveProject(*app, &spec, false));
        EXPECT_TRUE(CloseProject(*app, true));
        EXPECT_EQ(OpenProjectFile(*app, spec, false), 0);
        return TheProjectGelsDoc() ? Shape(Root()) : std::string("(not open)");
    }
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
        class RecordingBartender : public CBartender {
        public:
            RecordingBartender() : CBartender(1) {}
            void EnableCommand(long command) override { enabled.insert(command); }
            void DisableCommand(long command) override { enabled.erase(command); }
            void CheckCommand(long, bool) override {}
            std::set<long> enabled;
        } recording;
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
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    CPersistentAlignment* fridge = AddRefrigerator("Cold");
    AddRead(*fridge, "kept", SampleReference().substr(4000, 300));
    Select({reads[0], reads[1]});
    Return(); // the join placement dialog keeps its first choice
    Answer("dialog 3110 -> item 1");
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    CPersistentAlignment* contig = Contigs()[0];

    struct Case {
        const char* name;
        std::vector<CPersistentAlignment*> selection;
        std::vector<long> enabled;
        std::vector<long> disabled;
    };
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
                if (enabled.count(command))
                    EXPECT_TRUE(HasProjectCommand(command)) << command;
        }
    };
    check("open");

    // A locked project file opens read-only; the commands stay as they are (the changes they make
    // are saved with Save As), so the table is the same.
    const FSSpec spec = Spec("locked.rwp");
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    ASSERT_TRUE(CloseProject(*app, true));
    fs::permissions(folder / "locked.rwp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
    ASSERT_TRUE(Project().IsReadOnly() || ::geteuid() == 0) << "root writes through file modes";
    reads = {Named("read1"), Named("read2"), Named("read3"), Named("read4")};
    contig = Contigs().at(0);
    fridge = Named("Cold");
    ASSERT_NE(reads[2], nullptr);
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
    EXPECT_EQ(DefaultSequenceName("", 5), "Untitled[0005]");
    EXPECT_EQ(DefaultSequenceName("", 10000), "Untitled[10000]");
    EXPECT_EQ(DefaultSequenceName("Seq*-*", 12), "Seq0012-*") << "only the first star";

    Return();
    CPersistentAlignment* first = NewItem(Doc(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Untitled[0001]");
    EXPECT_EQ(Root().GetChild(1), first) << "first under the root";

    Escape();
    EXPECT_EQ(NewItem(Doc(), false), nullptr) << "cancelled";
    EXPECT_EQ(Root().CountChildren(), 1) << "a cancelled sequence never enters the project";

    Return();
    CPersistentAlignment* second = NewItem(Doc(), false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "Untitled[0002]") << "the cancelled number came back";

    Return();
    CPersistentAlignment* fridge = NewItem(Doc(), true);
    ASSERT_NE(fridge, nullptr);
    EXPECT_EQ(fridge->GetName(), "Untitled Refrigerator");
    EXPECT_TRUE(fridge->GetData()->IsFreezer());

    Return();
    CPersistentAlignment* third = NewItem(Doc(), false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), "Untitled[0003]") << "a refrigerator leaves the numbering alone";

    EXPECT_EQ(SaveAndReopen("new-items.rwp"), "F:Untitled[0001]= F:Untitled[0002]= F:Untitled[0003]= R:Untitled Refrigerator");
    Return();
    CPersistentAlignment* fourth = NewItem(Doc(), false);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetName(), "Untitled[0004]") << "the counter is saved with the project";
}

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
    const std::string before = Shape(Root());

    // Only a contig selected: alert 1437 and nothing moves.
    Answer("alert 1437 -> item 1");
    Select({contig});
    Run(10041);
    EXPECT_TRUE(Asked("alert 1437"));
    EXPECT_EQ(Shape(Root()), before);

    // One refrigerator and two fragments: they go to its end, without a question.
    Answer("");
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
    for (const long command : {11177L, 11178L}) {
        Select({second, cold, first});
        Run(command);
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
    const LegacyPreferenceValues saved = LegacyPreferenceRecord();
    LegacyPreferenceRecord().heterozygoteThreshold = 50;
    // A read of its chromatogram: four samples a base, each base's peak in its channel; base 4
    // (an A) also has a peak in C's channel, 60% as tall.
    const auto addTrace = [&](CPersistentAlignment& parent, const std::string& name) {
        const std::string letters = "ACGTACGTAC";
        CPersistentAlignment* read = AddRead(parent, name, letters);
        COriginalData& original = *read->GetData()->GetOrCreateOriginalData();
        CDBOriginalData& record = *original.GetDBRecord();
        record.SetDataKind(DataKind::kChromatogram);
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        original.WriteBases(codes.data(), std::int32_t(codes.size()));
        std::vector<std::uint16_t> positions;
        std::array<std::vector<std::uint16_t>, 4> channels;
        for (auto& channel : channels)
            channel.assign(40, 0);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            positions.push_back(std::uint16_t(4 * i + 2));
            channels[std::string("ACGT").find(letters[i])][4 * i + 2] = 1000;
        }
        channels[1][4 * 4 + 2] = 600;
        record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
        record.SetTraceByteCount(40 * 8);
        for (int channel = 0; channel < 4; ++channel)
            record.WriteTrace(channel, 40, channels[std::size_t(channel)].data());
        read->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
        return read;
    };
    CPersistentAlignment* loose = addTrace(Root(), "loose");
    Doc().RefreshItemList();

    Select({loose});
    Escape();
    Run(11405);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTACGTAC") << "cancelled";

    Select({loose});
    Return();
    Return();
    Run(11405);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTMCGTAC");
    FlushEvents(everyEvent, 0);
    LegacyPreferenceRecord() = saved;
}

TEST_F(ProjectWindowCommandsTest, TheLimitMessageNamesWhatWasAdded)
{
    EXPECT_EQ(ProjectLimitMessage(5, 12),
              "Exceeded the project limit of 32,700 items.  5 of 12 sequences were added to the project.");
    // Added items come in within the limit and are selected.
    std::vector<Item> made;
    std::vector<CPersistentAlignment*> items;
    for (const char* name : {"x1", "x2"}) {
        made.push_back(Project().NewFragmentHandle());
        made.back()->Rename(name, false);
        items.push_back(made.back().Get());
    }
    CheckProjectLimit(Doc(), items, true);
    EXPECT_EQ(Root().CountChildren(), 2);
    EXPECT_EQ(SelectionFactsOf(&Root(), 0, false).selected, 2);
}

// Items already at the top level stay there once, in their place, and are selected.
TEST_F(ProjectWindowCommandsTest, AdoptingTopLevelItemsOnlySelectsThem)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    const std::string before = Shape(Root());
    Select({reads[2], reads[0]});
    Run(11179);
    EXPECT_EQ(Root().CountChildren(), 4);
    EXPECT_EQ(Shape(Root()), before);
    EXPECT_EQ(SelectionFactsOf(&Root(), 0, false).selected, 2);
    EXPECT_EQ(SaveAndReopen("adopted.rwp"), before);
}

// ---- assembly, joining, dissolving

TEST_F(ProjectWindowCommandsTest, AssembleBuildsOneContigThatSurvivesReopening)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    AddRead(Root(), "elsewhere", SampleReference().substr(4200, 400));
    Select(reads);
    Return(); // the completion dialog: Done
    Run(11152);
    const std::vector<CPersistentAlignment*> contigs = Contigs();
    ASSERT_EQ(contigs.size(), 1u) << Shape(Root());
    EXPECT_EQ(contigs[0]->CountChildren(), 4);
    EXPECT_GT(contigs[0]->GetSelectionStamp(), 0) << "the new contig is selected: " << SelectedNames();
    for (const char* name : {"read1", "read2", "read3", "read4"})
        EXPECT_EQ(Named(name), nullptr) << name << " is in the contig, not at the top level";
    EXPECT_TRUE(Doc().GetAssemblyList().empty()) << "the assembly list is emptied afterwards";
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

TEST_F(ProjectWindowCommandsTest, AssembleRefusesASecondReferenceAnywhereInTheProject)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    reads[0]->SetAsReference(true, false);
    Answer("dialog 3110 -> item 1");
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
    Select({Contigs()[0]});
    Run(11170);
    Answer("always alert * -> item 1");
    Select({reference, reads[2], reads[3]});
    Return(); // the completion dialog
    Run(11152);
    EXPECT_FALSE(Asked("more than one reference sequence"));
    EXPECT_EQ(Contigs().size(), 1u) << Shape(Root());
}

TEST_F(ProjectWindowCommandsTest, AnEscapeDuringAssemblyStopsItQuietlyAndKeepsEveryRead)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select(reads);
    Escape();
    Answer("always alert * -> item 1");
    Run(11152);
    EXPECT_FALSE(Asked("An error occurred")) << "a cancel is not an error";
    // Every read is in the project exactly once, in a contig or at the top level.
    std::int32_t fragments = 0;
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
    CPersistentAlignment* otherReference = AddRead(Root(), "other-ref", SampleReference().substr(2500, 600));
    otherReference->SetAsReference(true, false);
    const std::string before = Shape(Root());
    Answer("always standard alert -> item 1\nalways alert * -> item 1");
    Select({reads[0], otherReference, reads[2]});
    Run(11151);
    EXPECT_TRUE(Asked("more than one kind of Reference Sequence"));
    EXPECT_EQ(Shape(Root()), before);
    EXPECT_FALSE(GetProjectAssembleToReference());

    // Under the Large Gap algorithm Assemble to Reference refuses and leaves the flag alone.
    const std::int16_t algorithm = GetProjectAssemblyAlgorithm();
    SetProjectAssemblyAlgorithm(2);
    Run(11181);
    EXPECT_TRUE(Asked("Large Gap Assembly Algorithm"));
    EXPECT_FALSE(GetProjectAssembleToReference());
    SetProjectAssemblyAlgorithm(algorithm);
    EXPECT_EQ(Shape(Root()), before);
}

TEST_F(ProjectWindowCommandsTest, JoinAndDissolveGiveTheReadsBack)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    const std::string loose = Shape(Root());

    Answer("alert 2123 -> item 1");
    Select({reads[0]});
    Run(11149);
    EXPECT_TRUE(Asked("alert 2123")) << "one item cannot be joined";

    Answer("dialog 3110 -> item 2");
    Select({reads[0], reads[1]});
    Run(11149);
    EXPECT_TRUE(Contigs().empty()) << "cancelled";

    Answer("dialog 3110 -> item 1");
    Select(reads);
    Run(11149);
    ASSERT_EQ(Contigs().size(), 1u);
    EXPECT_EQ(Contigs()[0]->CountChildren(), 4);
    SaveAndReopen("joined.rwp");
    ASSERT_EQ(Contigs().size(), 1u);

    // Dissolve asks first; Cancel keeps the contig.
    Answer("");
    Select({Contigs()[0]});
    Escape();
    Run(11159);
    ASSERT_EQ(Contigs().size(), 1u) << "cancelled";

    Select({Contigs()[0]});
    Return();
    Run(11159);
    EXPECT_TRUE(Contigs().empty());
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
    ThePreferenceTable().SetDontShowAgainDissolveContig();
    Answer("");
    Select({Contigs()[0]});
    Run(11159);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "the preference skips the question";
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
    Answer("alert 2001 -> item 2");
    Select({reads[0], reads[2]});
    Run(11170);
    EXPECT_TRUE(Asked("You are about to remove 2 items from the project.  Are you sure you really want to do this?"));
    EXPECT_EQ(Shape(Root()), before);

    Answer("alert 2001 -> item 1");
    Select({reads[0], reads[2]});
    Run(11170);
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
    Select({abc, fridge});
    Run(9985);
    EXPECT_TRUE(Asked("alert 2070")) << "a refrigerator was expanded";
    EXPECT_EQ(SaveAndReopen("duplicated.rwp"), "F:ABC=ACGTTGCA F:ABCa=ACGTTGCA F:kepta=GGGTTT R:Cold[F:kept=GGGTTT]");
}

TEST_F(ProjectWindowCommandsTest, ReverseComplementTwiceAndRestoreStoredStrand)
{
    const std::string letters = SampleReference().substr(100, 60);
    CPersistentAlignment* read = AddRead(Root(), "r", letters);
    Select({read});
    Run(15000);
    EXPECT_EQ(ContigTest::Kept(*read->GetData()), ReverseComplement(letters));
    EXPECT_TRUE(read->GetData()->IsComplemented());
    EXPECT_EQ(SaveAndReopen("reversed.rwp"), "F:r=" + ReverseComplement(letters));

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
    Select({contig});
    Escape();
    Run(10300);
    EXPECT_EQ(Shape(Root()), before);

    Select({contig});
    Return();
    Run(10300);
    EXPECT_NE(Named("read4"), nullptr) << "the member outside went to the top level: " << Shape(Root());
    EXPECT_EQ(contig->CountChildren(), 3);
    const std::string trimmed = Shape(Root());
    EXPECT_EQ(SaveAndReopen("trimmed.rwp"), trimmed);
}

// ---- the template menu

TEST_F(ProjectWindowCommandsTest, ATemplateMenuItemImportsThatTemplate)
{
    std::int32_t index = -1;
    EXPECT_TRUE(IsTemplateMenuCommand(-(168L * 65536 + 2), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(IsTemplateMenuCommand(-(169L * 65536 + 2), index)) << "another menu";
    EXPECT_FALSE(IsTemplateMenuCommand(-(168L * 65536), index)) << "item 0";
    EXPECT_FALSE(IsTemplateMenuCommand(11170, index));

    // Two templates in the application-support folder's Templates folder, listed by name.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const fs::path templates = folder / "data" / "Brindle Works" / "Readweaver" / "Templates";
    fs::create_directories(templates);
    for (const char* name : {"alpha", "beta"}) {
        CreateUntitledProject(*app);
        AddRead(Root(), std::string(name) + "-read", SampleReference().substr(0, 40));
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((templates / (std::string(name) + ".rwp")).string(), &spec);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
    }
    CreateUntitledProject(*app);
    AddRead(Root(), "mine", "ACGT");
    Run(-(168L * 65536 + 2));
    EXPECT_EQ(Shape(Root()), "F:beta-read=" + SampleReference().substr(0, 40) + " F:mine=ACGT");
    Run(-(168L * 65536 + 7));
    EXPECT_EQ(Shape(Root()), "F:beta-read=" + SampleReference().substr(0, 40) + " F:mine=ACGT") << "no such template";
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
    EXPECT_EQ(ConsensusSequenceName("Contig[0001]", true, seconds), "Contig[0001] @ 12/18/26, 0:58");

    std::vector<CPersistentAlignment*> first = AddOverlappingReads("a");
    std::vector<CPersistentAlignment*> second = AddOverlappingReads("b", 2000);
    CPersistentAlignment* loose = AddRead(Root(), "loose", SampleReference().substr(4500, 200));
    for (const auto* group : {&first, &second}) {
        Select(*group);
        Return(); // the completion dialog
        Run(11152);
    }
    ASSERT_EQ(Contigs().size(), 2u) << Shape(Root());
    ThePreferenceTable().SetFlag("SeqFromConsensusAppendTimeStamp", false);
    Select({Contigs()[0], loose, Contigs()[1]});
    Return(); // the options dialog
    Run(10200);
    std::vector<std::string> selected;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index)
        if (Root().GetChild(index)->GetSelectionStamp() > 0)
            selected.push_back(Root().GetChild(index)->GetName() + (Root().GetChild(index)->IsContig() ? " (contig)" : ""));
    std::sort(selected.begin(), selected.end());
    ASSERT_EQ(selected.size(), 2u) << SelectedNames();
    for (const std::string& name : selected)
        EXPECT_EQ(name.find("(contig)"), std::string::npos) << "the new sequences, not the contigs: " << name;
    // Each holds its contig's consensus: the stretch of the reference its reads cover.
    std::set<std::string> consensus;
    for (std::int32_t index = 1; index <= Root().CountChildren(); ++index) {
        CPersistentAlignment* item = Root().GetChild(index);
        if (item->GetSelectionStamp() > 0)
            consensus.insert(ContigTest::Kept(*item->GetData()));
    }
    EXPECT_EQ(consensus, (std::set<std::string>{SampleReference().substr(0, 1400), SampleReference().substr(2000, 1400)}));
    const std::string made = Shape(Root());
    EXPECT_EQ(SaveAndReopen("consensus.rwp"), made);
}

// ---- developer commands

TEST_F(ProjectWindowCommandsTest, DeveloperCommandsShowTheirTexts)
{
    Answer("always alert * -> item 1");
    Run(1962);
    for (const std::string& text : AssertionTexts())
        EXPECT_TRUE(Asked(text)) << text;
    EXPECT_EQ(AssertionTexts().back(), "Done asserting.");
    Run(6001);
    EXPECT_TRUE(Asked("void CProjectGelsDoc::developerOperation1()"));
    Run(19750);
    EXPECT_TRUE(Asked(ProcessorWidthText(sizeof(void*) == 8)));
    EXPECT_EQ(ProcessorWidthText(false), "I'm running 32 bit OSX!");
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
    CPersistentAlignment* inside = read("inside", {1, 2, 4, 0x88, 1, 2, 4, 8});
    CPersistentAlignment* left = read("left", {0x81, 2, 4, 8, 1, 2, 4, 8});
    CPersistentAlignment* right = read("right", {1, 2, 4, 8, 1, 2, 4, 0x88});
    CPersistentAlignment* noData = AddRead(Root(), "no-data", "ACGT");
    Select({clean, inside, left, right, noData});
    Run(19193);
    Run(19194);
    const fs::path documents = folder / "home" / "Documents";
    std::ifstream clearRanges(documents / "clearRangeInfo.txt");
    const std::string text((std::istreambuf_iterator<char>(clearRanges)), {});
    EXPECT_NE(text.find("clean\nClear Range: start=2, length=4\nSeqn\tG,T,A,C,\nCurr\tA,C,G,T,A,C,G,T,\n"
                        "Orig\tA,C,G,T,A,C,G,T,\nEdits\tFALSE\n\n"),
              std::string::npos)
        << text;
    for (const char* name : {"inside", "left", "right", "no-data"}) {
        const std::size_t at = text.find(std::string(name) + "\nClear Range");
        ASSERT_NE(at, std::string::npos) << name;
        const std::string edits = text.substr(text.find("Edits\t", at), 11);
        EXPECT_EQ(edits, std::string(name) == "inside" ? "Edits\tFALSE" : "Edits\tTRUE\n") << name;
    }
    std::ifstream unrevertable(documents / "unrevertTrimmableSequences.txt");
    const std::string listed((std::istreambuf_iterator<char>(unrevertable)), {});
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
    SetBinningMode(Doc(), 1);
    EXPECT_FALSE(Enabled().count(11152));
    EXPECT_FALSE(Enabled().count(11901));
    EXPECT_EQ(BinningMenuTitles(1)[1], (std::pair<long, std::string>{11181, "To Reference by Name"}));
    EXPECT_EQ(BinningMenuTitles(0)[2].second, "Mindlessly Join\xC9");
    SaveAndReopen("binned.rwp");
    ApplyBinningModeFromProject(Doc());
    EXPECT_EQ(Doc().GetAssemblyMode(), 1);
    SetBinningMode(Doc(), 0);
    Select({Named("read1")});
    EXPECT_TRUE(Enabled().count(11152));
}

// ---- exports

class ProjectWindowExports : public ProjectWindowCommandsTest {
protected:
    void SetUp() override
    {
        ProjectWindowCommandsTest::SetUp();
        out = folder / "out";
        fs::create_directories(out);
        ThePreferenceTable().SetFlag("ExportSequencesUseDefaultNames", true);
        ThePreferenceTable().SetInteger("ExportSequencesFormat", 19054);
        ThePreferenceTable().SetPath("MRUforExportSequences", Path(out.string()));
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Answer("always alert * -> item 1\nalways standard alert -> item 1");
    Return(); // the options dialog
    Return(); // replace the existing file
    Run(19000);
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
    for (std::int32_t code : {-61, -54, -49, -47})
        EXPECT_EQ(ExportFailureMessage(code), protectedText) << code;
    EXPECT_NE(ExportFailureMessage(-34), protectedText);
}

// ---- commands still waiting for their subsystem

TEST_F(ProjectWindowCommandsTest, WaitingCommandsSayTheyAreNotAvailableAndChangeNothing)
{
    std::vector<CPersistentAlignment*> reads = AddOverlappingReads("read");
    Select({reads[0]});
    const std::string before = Shape(Root());
    for (const auto& [command, what] : WaitingCommands()) {
        Answer("always alert * -> item 1");
        Run(command);
        EXPECT_TRUE(Asked(what + " is not available yet")) << command;
        EXPECT_EQ(Shape(Root()), before) << command;
    }
}

} // namespace
