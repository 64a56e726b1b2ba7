// Call Secondary Peaks from the contig editor (command 11405): the heterozygote dialog and the
// count question answered as the user would, the reads' bases with a second peak called again as
// ambiguity codes over the reads or only their selected bases, reference sequences only when the
// dialog says so, and the consensus the same as one computed afresh from the changed reads.
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// "ACGTACGTAC" whose base 4 (an A) has a second peak in C's channel, 60% of the A peak.
Item ReadWithSecondPeak(std::int32_t offset)
{
    Item read = ChromatogramItem("ACGTACGTAC");
    CDBOriginalData& record = *read->GetData()->GetOriginalData()->GetDBRecord();
    std::vector<std::uint16_t> c(40, 0);
    for (int base : {1, 5, 9})
        c[std::size_t(4 * base + 2)] = 1000;
    c[4 * 4 + 2] = 600;
    record.WriteTrace(1, 40, c.data());
    read->GetData()->SetOffset(offset);
    return read;
}

void QueueSecondaryPeaksKey(char character, std::uint8_t keyCode)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character) | (UInt32(keyCode) << 8);
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
}

std::set<long> EnabledCommands(CDirector& document)
{
    class RecordingBartender : public CBartender {
    public:
        RecordingBartender() : CBartender(1) {}
        void EnableCommand(long command) override { on.insert(command); }
        void DisableCommand(long command) override { on.erase(command); }
        std::set<long> on;
    } recording;
    CBartender* real = gBartender;
    gBartender = &recording;
    document.EnableCommands();
    gBartender = real;
    return recording.on;
}

class ContigSecondaryPeaks : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallChromatogramWindows();
        InstallContigEditorWindows();
        Platform::ResetResponder();
        saved_ = LegacyPreferenceRecord();
        LegacyPreferenceRecord().heterozygoteThreshold = 50;
        store_ = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store_.get());
        HeterozygoteProcessOption() = false;
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        FlushEvents(everyEvent, 0);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        ThePreferenceTable().SetUserStore(nullptr);
        LegacyPreferenceRecord() = saved_;
        HeterozygoteProcessOption() = false;
        stopApplication();
    }
    // Two reads with a second peak at their base 4: the first over columns 0 to 9, the second,
    // a reference sequence, over columns 5 to 14; only the first covers column 4.
    Item MakeContig()
    {
        Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        contig->Rename("contig-peaks", false);
        for (std::int32_t offset : {0, 5}) {
            Item read = ReadWithSecondPeak(offset);
            if (offset == 5)
                read->GetRecord()->SetNumberingReference(true);
            contig->AddChild(read.Get(), 100000, false);
        }
        (void)contig->GetChildExtent();
        contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
        return contig;
    }

    LegacyPreferenceValues saved_;
    std::unique_ptr<ExtendedAttributeStore> store_;
};

} // namespace

TEST_F(ContigSecondaryPeaks, OfferedOnlyForAContigWithTraces)
{
    Item contig = MakeContig();
    CDirector* director = nullptr;
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
    EXPECT_EQ(EnabledCommands(*director).count(CConcensusDoc::kCommandCallSecondaryPeaks), 1u);

    Item plain = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    plain->Rename("contig-plain", false);
    plain->AddChild(ItemOf("ACGTACGTAC").Get(), 100000, false);
    (void)plain->GetChildExtent();
    CDirector* other = nullptr;
    ASSERT_TRUE(plain->OpenEditor(nullptr, true, &other));
    EXPECT_EQ(EnabledCommands(*other).count(CConcensusDoc::kCommandCallSecondaryPeaks), 0u) << "no read has a trace";
}

struct SecondaryPeaksCase {
    const char* name;
    char dialogKey;              // Return (OK) or Escape (Cancel) on the heterozygote dialog
    char questionKey;            // Return or Escape on the count question, 0 when never asked
    bool rangeOnly;              // box 6 as the stored setting leaves it
    bool referencesToo;          // box 11 as the process-wide option leaves it
    std::int32_t selectFrom, selectTo; // a base selection in the first read, -1 for none
    const char* asked;           // the count question's text, "" when it must not be asked
    const char* first;           // the reads' bases afterwards
    const char* second;
};

class ContigSecondaryPeaksCases : public ContigSecondaryPeaks, public testing::WithParamInterface<SecondaryPeaksCase> {};

TEST_P(ContigSecondaryPeaksCases, CallsTheReadsBasesAgain)
{
    const SecondaryPeaksCase& c = GetParam();
    LegacyPreferenceRecord().heterozygoteRangeOnly = c.rangeOnly ? 1 : 0;
    HeterozygoteProcessOption() = c.referencesToo;
    Item contig = MakeContig();
    CDirector* director = nullptr;
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
    auto* editor = dynamic_cast<CConcensusDoc*>(director);
    ASSERT_NE(editor, nullptr);
    // A new editor shows the overview; these cases work on the rows.
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    editor->GetWindow()->Select();
    CPersistentAlignment* first = contig->GetChild(1);
    CPersistentAlignment* second = contig->GetChild(2);
    if (c.selectFrom >= 0)
        editor->GetContigSelection()->SelectRange(first, c.selectFrom, c.selectTo);
    const std::string consensusBefore = Kept(*contig->GetData());

    for (const char key : {c.dialogKey, c.questionKey})
        if (key)
            QueueSecondaryPeaksKey(key, key == 13 ? 36 : 53);
    screen.clear();
    editor->HandleCommand(CConcensusDoc::kCommandCallSecondaryPeaks);

    // What the screen showed of the count question, its lines joined.
    std::string shown;
    for (const std::string& text : screen.texts())
        shown += text + " ";
    if (*c.asked)
        EXPECT_NE(shown.find(c.asked), std::string::npos) << shown;
    else
        EXPECT_EQ(shown.find("will be changed"), std::string::npos) << shown;
    EXPECT_EQ(Kept(*first->GetData()), c.first);
    EXPECT_EQ(Kept(*second->GetData()), c.second);
    const std::string consensusAfter = Kept(*contig->GetData());
    if (std::string(c.first) != "ACGTACGTAC") {
        EXPECT_NE(consensusAfter, consensusBefore) << "column 4 holds only the first read";
    }
    contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
    EXPECT_EQ(consensusAfter, Kept(*contig->GetData())) << "the consensus follows the called bases";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ContigSecondaryPeaksCases,
    testing::Values(
        SecondaryPeaksCase{"DialogCancelled", 27, 0, false, false, -1, -1, "", "ACGTACGTAC", "ACGTACGTAC"},
        SecondaryPeaksCase{"QuestionCancelled", 13, 27, false, false, -1, -1, "1 bases will be changed.", "ACGTACGTAC",
                           "ACGTACGTAC"},
        SecondaryPeaksCase{"ReferenceSkipped", 13, 13, false, false, -1, -1, "1 bases will be changed.", "ACGTMCGTAC",
                           "ACGTACGTAC"},
        SecondaryPeaksCase{"ReferenceToo", 13, 13, false, true, -1, -1, "2 bases will be changed.", "ACGTMCGTAC",
                           "ACGTMCGTAC"},
        SecondaryPeaksCase{"SelectedBasesWithoutSelection", 13, 13, true, true, -1, -1, "0 bases will be changed.",
                           "ACGTACGTAC", "ACGTACGTAC"},
        SecondaryPeaksCase{"SelectionOverThePeak", 13, 13, true, true, 3, 5, "1 bases will be changed.", "ACGTMCGTAC",
                           "ACGTACGTAC"},
        SecondaryPeaksCase{"SelectionBesideThePeak", 13, 13, true, true, 6, 8, "0 bases will be changed.", "ACGTACGTAC",
                           "ACGTACGTAC"}),
    [](const testing::TestParamInfo<SecondaryPeaksCase>& info) { return std::string(info.param.name); });
