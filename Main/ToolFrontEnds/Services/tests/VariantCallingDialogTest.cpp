// The variant calling dialog: the thresholds from the preferences and back to their defaults with
// the files kept, "Analyze" only with both files, the reference chooser following the alignment's
// folder, a reference that is not FASTA refused, an empty threshold passed on as empty text; and
// the selection's contigs and fragments that the command looks at.
#include "Main/ToolFrontEnds/Services/VariantCallingWithSamtoolsDialog.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ToolFrontEnds/Services/SelectedContigsAndFragments.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"

namespace {

namespace fs = std::filesystem;

// The alignment and its reference lie together in "run", apart from the "in" folder of the base
// fixture, so a test can tell a folder taken from the alignment from another one.
class VariantCallingDialogTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it makes the home folder written to here and installs the
        // preference store that the thresholds are restored in.
        ToolDialogTest::SetUp();
        fs::create_directories(home / "run");
        std::ofstream(home / "run" / "alignment.sam") << "@HD\tVN:1.6\n";
        std::ofstream(home / "run" / "reference.fasta") << ">genome\nACGT\n";
        // Fresh thresholds, whatever an earlier case stored.
        VariantCallingWithSamtoolsOptions::RestoreDefaultPreferences();
    }
    // Reads the preferences anew on each call, so a test can call it again later to see what the
    // dialog has stored meanwhile.
    VariantCallingWithSamtoolsOptions Initial() const
    {
        return VariantCallingWithSamtoolsOptions::FromPreferences(Path(home.string()));
    }
    // Thresholds are compared as text because an empty field is a valid state that no number could
    // stand for.
    static std::string Text(CIntegerText& field) { return VariantCallingWithSamtoolsOptionsBox::TextOf(field); }
    std::string Run(const char* name) const { return (home / "run" / name).string(); }
};

TEST_F(VariantCallingDialogTest, AnalyzeWaitsForBothFilesAndTheReferenceFollowsTheAlignment)
{
    // No file is given and no folder stored, so the dialog shows the default thresholds, the
    // product data folder and a dimmed "Analyze".
    VariantCallingWithSamtoolsDialog dialog(app, Initial());
    Str255 title;
    dialog.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Variant Calling Using SAMtools");
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MinimumReadDepthEditor), "2");
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MaximumReadDepthEditor), "100");
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MinimumAlternateBasesEditor), "2");
    EXPECT_EQ(dialog.dlg.inputBox.lastFolder, ThePreferenceTable().GetProductSupportFolder().utf8())
        << "no stored folder: the product data folder";
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, "") << "the results box starts empty";
    EXPECT_FALSE(Live(dialog.dlg.analyze));

    // Choosing run/alignment.sam does two more things: the reference chooser will open in
    // home/run, and the results box shows that folder.
    dialog.OnSamChosen(Path(Run("alignment.sam")));
    EXPECT_FALSE(Live(dialog.dlg.analyze)) << "the alignment alone is not enough";
    EXPECT_EQ(dialog.dlg.inputBox.reference.StartFolder().utf8(), (home / "run").string());
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (home / "run").string()) << "the calls go beside the alignment";
    // Sent directly to the dialog while the reference is still absent, so the check has to be in
    // the command and not only in the button.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return must not get past the dimmed Analyze";

    dialog.OnReferenceChosen(Path(Run("reference.fasta")));
    EXPECT_TRUE(Live(dialog.dlg.analyze));
    Snapshot(dialog.dlg, "variant-calling-dialog.png");
}

TEST_F(VariantCallingDialogTest, AReferenceThatIsNotFastaIsRefusedAndTheLastOneKept)
{
    VariantCallingWithSamtoolsDialog dialog(app, Initial());
    // A good reference goes in first, so that each refusal below has something to keep.
    dialog.OnReferenceChosen(Path(Run("reference.fasta")));
    // A null content means the file is never written. The first character is wrong in two cases
    // (';' and a space), and in the other two there is none to read: an empty file and one that
    // does not exist.
    const struct {
        const char* name;
        const char* content;
    } refused[] = {{"comment.fasta", ";old style\nACGT\n"}, {"space.fasta", " >genome\n"}, {"empty.fasta", ""},
                   {"missing.fasta", nullptr}};
    Platform::SetResponderScript("always alert * -> item 1\n");
    for (const auto& file : refused) {
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement, before the dialog reads it.
        if (file.content)
            std::ofstream(home / "in" / file.name) << file.content;
        // The log grows over the whole loop, so the count taken before the choice shows that each
        // refusal raises exactly one alert. The check stops the test before back() could read an
        // older entry.
        const std::size_t alerts = Platform::ResponderLog().size();
        dialog.OnReferenceChosen(Path(File(file.name)));
        EXPECT_EQ(dialog.dlg.inputBox.reference.GetPath().utf8(), Run("reference.fasta")) << file.name;
        ASSERT_EQ(Platform::ResponderLog().size(), alerts + 1) << file.name;
        EXPECT_NE(Platform::ResponderLog().back().find(
                      "An invalid FASTA file was detected. Please select a different reference FASTA file."),
                  std::string::npos)
            << Platform::ResponderLog().back();
    }
    // Neither the extension nor a sequence is asked for: the file is a .txt with a header line
    // only, and it takes the place of the reference kept so far.
    std::ofstream(home / "in" / "odd.txt") << ">anything at all";
    dialog.OnReferenceChosen(Path(File("odd.txt")));
    EXPECT_EQ(dialog.dlg.inputBox.reference.GetPath().utf8(), File("odd.txt")) << "'>' first is enough";
}

TEST_F(VariantCallingDialogTest, AnalyzeMakesTheSessionAndRestoreDefaultsKeepsTheFiles)
{
    // Both files are set before the dialog is built, so "Analyze" is live from the start without
    // either chooser being used.
    VariantCallingWithSamtoolsOptions initial = Initial();
    initial.SetSamPath(Run("alignment.sam"));
    initial.SetReferencePath(Run("reference.fasta"));
    VariantCallingWithSamtoolsDialog dialog(app, initial);
    EXPECT_EQ(dialog.dlg.inputBox.sam.GetPath().utf8(), Run("alignment.sam")) << "the prefilled files are shown";
    EXPECT_TRUE(Live(dialog.dlg.analyze));

    // All three values differ from the defaults 2, 100 and 2, so the restore further down has
    // something to undo in each field.
    dialog.dlg.optionsBox.MinimumReadDepthEditor.SetTextCString("7");
    dialog.dlg.optionsBox.MaximumReadDepthEditor.SetTextCString("");
    dialog.dlg.optionsBox.MinimumAlternateBasesEditor.SetTextCString("3");
    std::shared_ptr<VariantCallingWithSamtoolsSession> session = dialog.CreateSession();
    const VariantCallingWithSamtoolsOptions& made = session->GetService().Options();
    EXPECT_EQ(made.SamPath(), Run("alignment.sam"));
    EXPECT_EQ(made.ReferencePath(), Run("reference.fasta"));
    EXPECT_EQ(made.MinimumReadDepth(), "7");
    EXPECT_EQ(made.MaximumReadDepth(), "") << "an empty threshold goes as empty text";
    EXPECT_EQ(made.MinimumAlternateBases(), "3");
    EXPECT_EQ(made.RunFolderPath().utf8(), initial.RunFolderPath().utf8()) << "the run the dialog was given";
    // The empty maximum keeps its line, so the text there ends in a space after the colon.
    EXPECT_EQ(made.Describe(), "SAM/BAM file: " + Run("alignment.sam") + "\nReference FASTA file: " +
                                   Run("reference.fasta") +
                                   "\nMinimum read depth: 7\nMaximum read depth: \n"
                                   "Minimum number of alternate reads supporting alternate bases: 3\n");
    // CreateSession has a side effect: it writes the thresholds and the folder of the files to the
    // preferences, where a fresh Initial() finds them.
    EXPECT_EQ(Initial().MinimumReadDepth(), "7") << "the session stores the choices as the next defaults";
    EXPECT_EQ(Initial().Folder(), (home / "run").string());

    // The restore comes after the session on purpose: by now the fields hold 7, empty text and 3,
    // and the preferences hold a folder, so it shows both what is reset and what is left alone.
    dialog.HandleCommand(VariantCallingWithSamtoolsDialog::kRestoreDefaults);
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MinimumReadDepthEditor), "2");
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MaximumReadDepthEditor), "100");
    EXPECT_EQ(Text(dialog.dlg.optionsBox.MinimumAlternateBasesEditor), "2");
    EXPECT_EQ(dialog.dlg.inputBox.sam.GetPath().utf8(), Run("alignment.sam")) << "the files stay";
    EXPECT_EQ(dialog.dlg.inputBox.reference.GetPath().utf8(), Run("reference.fasta"));
    EXPECT_EQ(Initial().Folder(), (home / "run").string()) << "the folder is not a default";
}

TEST_F(VariantCallingDialogTest, ARunFolderWithoutItsReferenceOpensTheDialogEmpty)
{
    // The run folder is found as home / tool / run, here home/BWA/Run0000000000000001. With
    // alignment.sam alone the search answers false; once reference.fasta lies beside it, the same
    // call answers true.
    fs::create_directories(home / "BWA" / "Run0000000000000001");
    std::ofstream(home / "BWA" / "Run0000000000000001" / "alignment.sam") << "@HD\tVN:1.6\n";
    std::string sam, fasta;
    EXPECT_FALSE(FindRunAlignment(Path(home.string()), ExternalDataKey("BWA", "Run0000000000000001"), sam, fasta));
    std::ofstream(home / "BWA" / "Run0000000000000001" / "reference.fasta") << ">genome\nACGT\n";
    EXPECT_TRUE(FindRunAlignment(Path(home.string()), ExternalDataKey("BWA", "Run0000000000000001"), sam, fasta));
    EXPECT_FALSE(FindRunAlignment(Path(home.string()), ExternalDataKey("Velvet", "Run0000000000000001"), sam, fasta))
        << "only mapping runs hold an alignment";

    VariantCallingWithSamtoolsOptions gone = Initial();
    // A path whose file does not exist is dropped when the dialog is built, so the selector starts
    // empty instead of naming a file that cannot be read.
    gone.SetSamPath((home / "nowhere" / "alignment.sam").string());
    VariantCallingWithSamtoolsDialog dialog(app, gone);
    EXPECT_TRUE(dialog.dlg.inputBox.sam.GetPath().empty()) << "a file that is not there is not shown";
}

// Folder A, contig B, fragment C, folder D, fragment E: the range walks B, C and E.
TEST_F(VariantCallingDialogTest, TheSelectionsContigsAndFragmentsInListOrder)
{
    // Makes an item of the given kind under a one-letter name, so that the names joined during a
    // walk spell out which items were visited and in which order.
    auto made = [](const char* name, std::int32_t kind) {
        auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, kind, false));
        auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
        item->Rename(name, false);
        return item;
    };
    CAlignmentList none;
    // An empty list has to give an empty range, with a count of 0.
    EXPECT_EQ(SelectedContigsAndFragments(none).Count(), 0u);
    const HXCounted<CPersistentAlignment> items[] = {made("A", ItemKind::kFolder), made("B", ItemKind::kContig), made("C", ItemKind::kFragment),
                                                       made("D", ItemKind::kFolder), made("E", ItemKind::kFragment)};
    // The list is not empty but holds nothing the range accepts, so begin() itself must skip past
    // both folders and arrive at end().
    CAlignmentList folders{items[0], items[3]};
    const SelectionRange onlyFolders = SelectedContigsAndFragments(folders);
    EXPECT_TRUE(onlyFolders.begin() == onlyFolders.end());
    // A is skipped at the start and D in the middle, so the walk spells "BCE". Count() must give
    // the 3 items visited, not the 5 in the list.
    CAlignmentList mixed{items[0], items[1], items[2], items[3], items[4]};
    std::string walked;
    for (const auto& entry : SelectedContigsAndFragments(mixed))
        walked += entry->GetName();
    EXPECT_EQ(walked, "BCE");
    EXPECT_EQ(SelectedContigsAndFragments(mixed).Count(), 3u);
    // Two folders come before the only match, so First() has to look past both to reach E. One
    // step further must be the end, as nothing follows E.
    CAlignmentList lastOnly{items[0], items[3], items[4]};
    const SelectionRange last = SelectedContigsAndFragments(lastOnly);
    EXPECT_EQ(last.First().GetName(), "E");
    EXPECT_TRUE(std::next(last.begin()) == last.end());
}

} // namespace
