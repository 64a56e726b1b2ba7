// The GSNAP dialog: the reference pop-up (the project's sequence and the finished visible databases
// only), "Align" only with reads file 1 and, for a SNP-tolerant run, the SNP file, the session an
// "Align" makes from the controls, and "Restore Defaults" leaving the files alone.
#include "Main/ToolFrontEnds/Services/GsnapDialog.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"
#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace ContigTest;

// Builds GSNAP dialogs from one fixed set of options, works their controls from code, and compares
// what the controls, the session and the stored preferences then hold. The reference menu depends
// on the folders under GSNAP_Databases, so a test makes its databases before it builds a dialog.
// Choices reach a run through CreateSession, which reads the controls at that moment; one dialog
// can therefore give different sessions in turn.
class GsnapDialogTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: an ofstream does not create missing folders, and the
        // SNP file is written into home/in.
        ToolDialogTest::SetUp();
        std::ofstream(home / "in" / "snps.txt") << ">snp1 Genome:3..3 GT\n";
    }
    // Methylation non-stranded, Illumina, aligned reads as SAM, threshold 7, no viewer.
    GsnapOptions Initial() const
    {
        // The numbers are viewer 0, quality encoding 1, analysis 5, unaligned-reads option 3 and
        // threshold 7. Each differs from what "Restore Defaults" sets (1, 2, 0, 0 and 10), so a
        // value that was not restored would show.
        return GsnapOptions(Path((home / "in").string()), Path(), ReadsInput{}, Path(), 0, 1, 5, 3, 7,
                            ServiceSettings("GSNAP", Path(home.string())));
    }
    void MakeDatabase(const std::string& name, bool finished)
    {
        // The file SUCCESS marks a database as finished, and an empty one is enough. Without it
        // the folder exists but is not offered.
        fs::create_directories(home / "GSNAP_Databases" / name);
        if (finished)
            std::ofstream(home / "GSNAP_Databases" / name / "SUCCESS");
    }
};

TEST_F(GsnapDialogTest, TheReferenceMenuOffersTheSequenceThenTheFinishedVisibleDatabases)
{
    MakeDatabase("chrM", true);
    MakeDatabase("unfinished", false);
    MakeDatabase(".hidden", true);
    // A plain file among the database folders must not be listed. Of the four entries made here,
    // chrM alone is a finished, visible folder.
    std::ofstream(home / "GSNAP_Databases" / "plain-file");
    const std::vector<Path> databases = ListGsnapDatabases(Path(home.string()));
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0].utf8(), (home / "GSNAP_Databases" / "chrM").string());
    EXPECT_TRUE(ListBwaIndexes(Path(home.string())).empty()) << "the BWA indexes lie elsewhere";
    {
        GsnapDialog dialog(0, app, Initial(), reference);
        ASSERT_EQ(dialog.dlg.referenceMenu.menu->CountItems(), 2);
        EXPECT_EQ(dialog.dlg.referenceMenu.menu->GetSelectedItemText(), "Genome");
        EXPECT_EQ(dialog.SelectedDatabase().utf8(), "") << "item 1 is the project's sequence";
        dialog.dlg.referenceMenu.SetValue(2);
        EXPECT_EQ(dialog.SelectedDatabase().utf8(), databases[0].utf8());
    }
    // Without a project sequence the menu has no entry for it and the databases move up by one, so
    // the same item number stands for something else than in the dialog above.
    GsnapDialog withoutReference(0, app, Initial(), {});
    ASSERT_EQ(withoutReference.dlg.referenceMenu.menu->CountItems(), 1);
    EXPECT_EQ(withoutReference.SelectedDatabase().utf8(), databases[0].utf8()) << "without a sequence, item 1 is the database";
}

TEST_F(GsnapDialogTest, NeitherSequenceNorDatabaseIsRefusedWithTheToolsName)
{
    MakeDatabase("unfinished", false);
    // The exception is caught by hand, since its text has to be checked as well as its type.
    try {
        GsnapDialog dialog(0, app, Initial(), {});
        ADD_FAILURE() << "the dialog was built";
    } catch (const InvalidSelectionException& e) {
        EXPECT_EQ(e.messageFor("GSNAP"), "You are using the GSNAP reference guided aligner. Please create a reference "
                                         "database/index or select a single sequence from the Project Window.");
    }
}

TEST_F(GsnapDialogTest, TitlesFollowTheBinningMode)
{
    Str255 title;
    // The first argument is the binning mode: 1 gives the plain title and 2 the one with MID.
    GsnapDialog plain(1, app, Initial(), reference);
    plain.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Align Using GSNAP");
    GsnapDialog withMid(2, app, Initial(), reference);
    withMid.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Align Using GSNAP with MID");
}

TEST_F(GsnapDialogTest, ControlsStartFromTheOptionsAndCodesRoundTrip)
{
    GsnapDialog dialog(0, app, Initial(), reference);
    EXPECT_EQ(dialog.SelectedAnalysis(), 5);
    EXPECT_EQ(dialog.dlg.optionsBox.GetUnalignedReadsOption(), 3);
    EXPECT_EQ(dialog.dlg.optionsBox.thresholdField.GetValue(), 7);
    EXPECT_EQ(dialog.dlg.encodingMenu->GetValue(), 1) << "code 1 is Illumina, entry 1";
    EXPECT_EQ(dialog.dlg.viewResultsBox.Choice(), 0);
    // Each analysis code in the dialog's table has to survive the way into the menu and back,
    // since the menu holds positions and not codes.
    for (const std::int32_t code : GsnapDialog::kAnalysisCodes) {
        dialog.SelectAnalysis(code);
        EXPECT_EQ(dialog.SelectedAnalysis(), code);
    }
    dialog.SelectAnalysis(3);
    EXPECT_EQ(dialog.SelectedAnalysis(), 0) << "a code outside the table selects Standard";
    const struct {
        std::int32_t given, read;
    } unaligned[] = {{4, 4}, {3, 3}, {0, 0}, {1, 0}, {7, 0}};
    // 4, 3 and 0 come back as given; 1 and 7 belong to no button and read back as 0.
    for (const auto& row : unaligned) {
        dialog.dlg.optionsBox.SelectUnalignedReadsOption(row.given);
        EXPECT_EQ(dialog.dlg.optionsBox.GetUnalignedReadsOption(), row.read) << row.given;
    }
    EXPECT_EQ(EncodingItemToCode(1), 1);
    EXPECT_EQ(EncodingItemToCode(2), 2);
    EXPECT_EQ(EncodingCodeToItem(1), 1);
    // The two encoding functions are not full inverses: code 0 gives item 2, and item 2 gives code
    // 2.
    EXPECT_EQ(EncodingCodeToItem(0), 2);
    EXPECT_EQ(EncodingCodeToItem(2), 2);
}

TEST_F(GsnapDialogTest, AlignNeedsReadsFile1AndForSnpTolerantTheSnpFile)
{
    GsnapDialog dialog(0, app, Initial(), reference);
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_FALSE(Live(dialog.dlg.align));
    // The command is sent straight to the dialog, because dimming the button stops a click but not
    // a command that arrives another way. The dialog has to refuse it by itself.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return must not get past the dimmed Align";
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    EXPECT_TRUE(Live(dialog.dlg.align));
    EXPECT_EQ(dialog.dlg.snpFile.StartFolder().utf8(), (home / "in").string()) << "the empty selectors follow";
    EXPECT_FALSE(Live(dialog.dlg.snpFile.button)) << "the SNP file is dimmed unless SNP-tolerant is on";

    dialog.SelectAnalysis(1);
    // The menu was set from code, so the test also sends the command that reports a changed
    // analysis. The state of the SNP selector and of "Align" is checked after it.
    dialog.HandleCommand(GsnapDialog::kAnalysisChanged);
    EXPECT_TRUE(Live(dialog.dlg.snpFile.button));
    EXPECT_FALSE(Live(dialog.dlg.align)) << "SNP-tolerant without its SNP file";
    dialog.OnSnpFileChosen(Path(File("snps.txt")));
    EXPECT_TRUE(Live(dialog.dlg.align));

    // Going back to Standard lifts the need for the SNP file, but the path stays in its selector
    // and goes into the session's options.
    dialog.SelectAnalysis(0);
    dialog.HandleCommand(GsnapDialog::kAnalysisChanged);
    const std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    // CreateSession returns the general session type; the cast reaches the GSNAP service and the
    // options it was given.
    auto* gsnap = dynamic_cast<GsnapSession*>(session.get());
    ASSERT_NE(gsnap, nullptr);
    EXPECT_TRUE(dialog.CanAccept());
    EXPECT_EQ(gsnap->GetService().GetGsnapOptions().SnpFile().utf8(), File("snps.txt")) << "the SNP file is kept after Standard";
}

TEST_F(GsnapDialogTest, ReadsFilesOfDifferentKindsAreRefused)
{
    GsnapDialog dialog(0, app, Initial(), reference);
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    Platform::SetResponderScript("alert * -> item 1\n");
    // The second file is compared with the first as soon as it is chosen, so a mixed pair is
    // turned down here and does not get as far as a session.
    dialog.OnReadsFileChosen(2, Path(File("c.fasta")));
    EXPECT_TRUE(dialog.dlg.reads2.GetPath().empty()) << "a FASTA file beside a FASTQ file is dropped";
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("You have chosen data files of different types. Please check and try again."),
              std::string::npos);
    // After the refusal the selector still takes a file of the right kind.
    dialog.OnReadsFileChosen(2, Path(File("b.fq")));
    EXPECT_EQ(dialog.dlg.reads2.GetPath().utf8(), File("b.fq"));
}

TEST_F(GsnapDialogTest, AlignMakesASessionFromTheControls)
{
    MakeDatabase("chrM", true);
    const GsnapOptions initial = Initial();
    GsnapDialog dialog(0, app, initial, reference);
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    dialog.OnReadsFileChosen(2, Path(File("b.fq")));
    // Encoding, unaligned-reads option and threshold are moved away from the initial 1, 3 and 7,
    // while the analysis stays at 5. The checks below thus tell values read from the controls from
    // values carried over.
    dialog.dlg.encodingMenu->SetValue(2);
    dialog.dlg.optionsBox.SelectUnalignedReadsOption(4);
    dialog.dlg.optionsBox.thresholdField.SetValue(12);
    std::shared_ptr<BasicDataSession> session = dialog.CreateSession();
    auto* gsnap = dynamic_cast<GsnapSession*>(session.get());
    ASSERT_NE(gsnap, nullptr);
    EXPECT_TRUE(gsnap->AddsItems()) << "the project's sequence: the contig comes back";
    const GsnapOptions& made = gsnap->GetService().GetGsnapOptions();
    EXPECT_EQ(made.Reads().firstReadsFile.utf8(), File("a.fq"));
    EXPECT_EQ(made.Reads().secondReadsFile.utf8(), File("b.fq"));
    // The flag speaks of pairs held within reads file 1, so two separate files leave it false.
    EXPECT_FALSE(made.Reads().isPaired);
    EXPECT_EQ(made.QualityEncoding(), 2);
    EXPECT_EQ(made.AnalysisType(), 5);
    EXPECT_EQ(made.GetUnalignedReadsOption(), 4);
    EXPECT_EQ(made.GetSamInsertThreshold(), 12u);
    EXPECT_EQ(made.Viewer(), 0);
    EXPECT_EQ(made.InputFolder().utf8(), File("b.fq")) << "the most recently chosen file";
    EXPECT_EQ(gsnap->GetService().RunFolder().utf8(), initial.RunFolderPath().utf8()) << "the run the dialog was given";

    // Item 2 is the database chrM. The same dialog now makes a session that adds no items, since
    // the choice is read anew by each CreateSession.
    dialog.dlg.referenceMenu.SetValue(2);
    std::shared_ptr<BasicDataSession> persistent = dialog.CreateSession();
    EXPECT_FALSE(persistent->AddsItems()) << "a persistent database: nothing is added to the project";
}

TEST_F(GsnapDialogTest, RestoreDefaultsResetsTheOptionsButNotTheFiles)
{
    GsnapDialog dialog(0, app, Initial(), reference);
    dialog.OnReadsFileChosen(1, Path(File("a.fq")));
    dialog.SelectAnalysis(1);
    dialog.OnSnpFileChosen(Path(File("snps.txt")));
    dialog.HandleCommand(GsnapDialog::kRestoreDefaults);
    EXPECT_EQ(dialog.SelectedAnalysis(), 0);
    EXPECT_EQ(dialog.dlg.optionsBox.GetUnalignedReadsOption(), 0);
    EXPECT_EQ(dialog.dlg.optionsBox.thresholdField.GetValue(), 10);
    EXPECT_EQ(dialog.dlg.encodingMenu->GetValue(), 2) << "Sanger";
    EXPECT_EQ(dialog.dlg.viewResultsBox.Choice(), 1) << "Tablet";
    EXPECT_FALSE(Live(dialog.dlg.snpFile.button));
    EXPECT_EQ(dialog.dlg.reads1.GetPath().utf8(), File("a.fq"));
    EXPECT_EQ(dialog.dlg.snpFile.GetPath().utf8(), File("snps.txt"));
    // The SNP file was chosen last, so it still decides the input folder; the restore leaves that
    // alone as well.
    EXPECT_EQ(dialog.InputFolder().utf8(), File("snps.txt"));
    // The options are read back from the preferences, which shows that the restore stores the
    // defaults at once and does not wait for "Align".
    const GsnapOptions stored = GsnapOptions::FromPreferences(Path(home.string()));
    EXPECT_EQ(stored.AnalysisType(), 0);
    EXPECT_EQ(stored.GetSamInsertThreshold(), 10u);
    EXPECT_EQ(stored.Viewer(), 1);
}

} // namespace

namespace {

// Where a pane lies in its enclosure: left, top and width.
std::array<std::int32_t, 3> PlaceOf(CPane& pane)
{
    std::int32_t h = 0, v = 0;
    pane.GetPosition(&h, &v);
    // GetSize gives both measures in one call; the height is dropped because the expected places
    // do not include it.
    SInt16 width = 0, height = 0;
    pane.GetSize(&width, &height);
    return {h, v, width};
}

} // namespace

// The options box as its own class: placed from its size (a box 400 by 120 puts its buttons 380
// wide at 20, 40 and 60, the field and label on 90 and the advanced button from 270 to 390), a
// threshold outside the field's range refused, an empty field read as 10, and the options' values
// loaded without validation.
TEST_F(GsnapDialogTest, TheOptionsBoxPlacesItsItemsFromItsSize)
{
    GsnapDialog dialog(0, app, Initial(), reference);
    CView* contents = dialog.dlg.GetContents();
    // The last two numbers are the unaligned-reads option 4 and the threshold 0. The zero is
    // chosen to fall outside the field's range.
    GsnapOptionsBox box(contents, &dialog, 400, 120, 0, 0, 4, 0);
    using Place = std::array<std::int32_t, 3>;
    // A control's pane reaches 3 pixels beyond the control on every side.
    auto control = [](std::int32_t h, std::int32_t v, std::int32_t width) { return Place{h - 3, v - 3, width + 6}; };
    // For the second button the control is at 10, 40 and 380 wide, so its pane is expected at 7,
    // 37 and 386 wide.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(PlaceOf(*box.unaligned[index]), control(10, 20 + 20 * index, 380)) << index;
    // The field and its label are compared as they are, without the 3 pixels that surround a
    // control's pane.
    EXPECT_EQ(PlaceOf(box.thresholdField), (Place{10, 90, 50}));
    EXPECT_EQ(PlaceOf(box.thresholdLabel), (Place{70, 90, 200}));
    EXPECT_EQ(PlaceOf(box.advancedButton), control(270, 90, 120));
    EXPECT_TRUE(box.advancedButton.HasAction());
    EXPECT_EQ(box.GetUnalignedReadsOption(), 4);
    EXPECT_EQ(box.thresholdField.GetTextAsString(), "") << "0 is outside 1 and up";
    EXPECT_EQ(box.thresholdField.GetValue(), 10) << "an empty field means 10";
    // Initial brings option 3 and threshold 7, which replace the 4 and the empty field.
    box.LoadFromOptions(Initial());
    EXPECT_EQ(box.GetUnalignedReadsOption(), Initial().GetUnalignedReadsOption());
    EXPECT_EQ(box.thresholdField.GetTextAsString(), std::to_string(Initial().GetSamInsertThreshold()));
}
