// Conditions and replicates: the value and its rows, the editor's refusals, labels and order, the
// two displays, and the Cuffdiff and Cuffnorm dialogs built on them (their "Analyze" rule, the
// stored choices and the run descriptions).
#include "Main/ToolFrontEnds/Services/CuffdiffDialogs.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

namespace {

// Returns one label per row, in row order and with duplicates kept, so a single comparison checks
// both which rows a label went to and where the rows were sorted to.
std::vector<std::string> Labels(const ConditionRows& rows)
{
    std::vector<std::string> labels;
    for (const ConditionRow& row : rows)
        labels.push_back(row.label);
    return labels;
}

// Reduces the filters to their descriptions in the order offered; the comparisons below therefore
// check which filters appear and in what order, but not the patterns behind them.
std::vector<std::string> FilterNames(const FileTypeFilterList& filters)
{
    std::vector<std::string> names;
    for (const FileTypeFilter& filter : filters)
        names.push_back(filter.description);
    return names;
}

TEST(ConditionsModel, RowsBecomeSortedConditionsAndBack)
{
    // B's two files are parted by A's row on purpose. They end in one list, and replicateFiles[i]
    // belongs to conditionLabels[i]: index 0 is A with y, index 1 is B with x and z.
    const ConditionsAndReplicates conditions = FromConditionRows({{"B", "x"}, {"A", "y"}, {"B", "z"}});
    EXPECT_EQ(conditions.conditionLabels, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(conditions.replicateFiles, (std::vector<std::vector<std::string>>{{"y"}, {"x", "z"}}));
    // Replicates means that some condition has more than one file. B has two here; the next line
    // gives each label one file and expects false.
    EXPECT_TRUE(HasReplicates(conditions));
    EXPECT_FALSE(HasReplicates(FromConditionRows({{"B", "x"}, {"A", "y"}})));
    const ConditionRows rows = ToConditionRows(conditions);
    // An ASSERT, since rows[2] below would read past the end of a shorter result. Flattening goes
    // condition by condition, giving A/y, B/x, B/z.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].label + rows[2].path, "Bz");
    // Labels compare as text, not as numbers: after the common "Condition " the character '1'
    // comes before '2', so 10 precedes 2.
    EXPECT_EQ(FromConditionRows({{"Condition 2", "a"}, {"Condition 10", "b"}}).conditionLabels.front(), "Condition 10")
        << "byte order";
}

TEST(ConditionsModel, FileKindsAndTheFiltersTheyOffer)
{
    // Letter case in the extension does not matter, and whatever is not a .cxb file counts as
    // SAM/BAM, even a .txt. The folder cxb.d in the last row shows that the file's own extension
    // decides, not a match anywhere in the path.
    const struct {
        const char* path;
        ConditionFileKind kind;
    } kinds[] = {{"/d/a.cxb", ConditionFileKind::Cxb}, {"/d/A.CXB", ConditionFileKind::Cxb}, {"/d/a.CxB", ConditionFileKind::Cxb},
                 {"/d/a.bam", ConditionFileKind::SamBam}, {"/d/a.txt", ConditionFileKind::SamBam},
                 {"/cxb.d/a.sam", ConditionFileKind::SamBam}};
    for (const auto& row : kinds)
        EXPECT_EQ(InputFileKind(Path(row.path)), row.kind) << row.path;
    // With no rows both kinds are offered, SAM/BAM first. Once a row exists, its kind alone is
    // offered, so the chooser does not invite a mix that would be refused.
    EXPECT_EQ(FilterNames(InitialConditionFileFilters({})), (std::vector<std::string>{"SAM BAM Files", "CXB Files"}));
    EXPECT_EQ(FilterNames(InitialConditionFileFilters({{"c", "/d/a.CXB"}})), (std::vector<std::string>{"CXB Files"}));
    EXPECT_EQ(FilterNames(InitialConditionFileFilters({{"c", "/d/a.sam"}})), (std::vector<std::string>{"SAM BAM Files"}));
    for (char refused : {'\t', '"', ','})
        EXPECT_TRUE(IsRefusedInConditionLabel(refused));
    EXPECT_FALSE(IsRefusedInConditionLabel('a'));
}

class ConditionEditorTest : public ToolDialogTest {
protected:
    // Tests for an empty log first, because back() on an empty container is undefined. A test that
    // expected an alert then fails on the missing text instead of crashing.
    std::string LastAlert() const { return Platform::ResponderLog().empty() ? "" : Platform::ResponderLog().back(); }
};

TEST_F(ConditionEditorTest, MixedKindsAreRefusedAndNothingOfTheChoiceIsAdded)
{
    // Each refusal below raises an alert; the script answers every one with item 1, and the
    // alert's text is then read from the responder log.
    Platform::SetResponderScript("always alert * -> item 1\n");
    ConditionEditorDialog editor({}, app);
    ConditionEditorDialog::Dlg& dlg = editor.dlg;
    // The first file of a choice sets the kind when the table is empty: a.bam makes it SAM/BAM,
    // b.cxb then conflicts, and the whole choice is dropped, a.bam included. That is why the alert
    // speaks of a previous selection although no row exists.
    dlg.AddInputFiles({Path("/d/a.bam"), Path("/d/b.cxb")});
    EXPECT_TRUE(editor.rows.empty());
    EXPECT_NE(LastAlert().find("All input file types must match (either CXB or SAM/BAM). Since your previous selection included "
                               "SAM or BAM files, CXB files cannot be included in your selection."),
              std::string::npos)
        << LastAlert();

    // .bam and .sam are one kind, so this choice passes and fixes the kind for the files that
    // follow.
    dlg.AddInputFiles({Path("/d/a.bam"), Path("/d/b.sam")});
    ASSERT_EQ(editor.rows.size(), 2u);
    EXPECT_EQ(FilterNames(dlg.filters), (std::vector<std::string>{"SAM BAM Files"}));
    // What is remembered is the folder the files came from, not a file's path.
    EXPECT_EQ(store->GetString("MRUforRnaSeqConditionEditor"), "/d");
    dlg.AddInputFiles({Path("/d/c.cxb")});
    EXPECT_EQ(editor.rows.size(), 2u) << "the kind accepted first holds";
    // /private/d/a.bam counts as the /d/a.bam already listed and is skipped without dropping the
    // rest of the choice. t.txt passes as SAM/BAM, so the count goes from 2 to 3.
    dlg.AddInputFiles({Path("/private/d/a.bam"), Path("/d/t.txt")});
    EXPECT_EQ(editor.rows.size(), 3u) << "the location listed is skipped, the new one added";

    // All rows gone: either kind again.
    for (int row = 0; row < 3; ++row)
        dlg.widget.table->SelectCell(Cell{SInt16(row), 0}, row > 0, false);
    // In the loop above the second argument of SelectCell is false for row 0, which starts a
    // selection, and true for rows 1 and 2, which extend it. One call therefore removes all three
    // rows.
    dlg.RemoveInputFile();
    EXPECT_TRUE(editor.rows.empty());
    EXPECT_EQ(dlg.widget.table->GetRowCount(), 0);
    // The same file was refused above while SAM/BAM rows stood; the accepted kind lasts no longer
    // than the rows do.
    dlg.AddInputFiles({Path("/d/c.cxb")});
    EXPECT_EQ(editor.rows.size(), 1u);

    // An editor opened on existing rows takes its kind from them: the one CXB row leaves the CXB
    // filter alone, without a file being added first.
    ConditionEditorDialog reopened(editor.rows, app);
    EXPECT_EQ(FilterNames(reopened.dlg.filters), (std::vector<std::string>{"CXB Files"}));
}

TEST_F(ConditionEditorTest, LabelsGoToTheSelectedRowsAndTheRowsStaySorted)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    ConditionEditorDialog editor({}, app);
    ConditionEditorDialog::Dlg& dlg = editor.dlg;
    ConditionEditorTable& table = *dlg.widget.table;
    EXPECT_EQ(table.GetHelpText(Point{5, 5}), "") << "no rows, no help tag";
    // An empty table and a table without a selection are told apart: these two calls get the
    // "There are no" texts, while the same calls after DeselectAll get the "Please make a
    // selection" texts.
    dlg.RemoveInputFile();
    EXPECT_NE(LastAlert().find("There are no input files to remove."), std::string::npos);
    dlg.RenameCondition();
    EXPECT_NE(LastAlert().find("There are no conditions to rename."), std::string::npos);

    dlg.AddInputFiles({Path("/d/1.bam"), Path("/d/2.bam"), Path("/d/3.bam")});
    // Files added to an empty table share one label, so they start as replicates of a single
    // condition until they are renamed.
    EXPECT_EQ(Labels(editor.rows), (std::vector<std::string>(3, "Condition 1")));
    // Adding files may leave rows selected; clearing the selection makes sure that the "no
    // selection" answer is reached.
    table.DeselectAll(false);
    dlg.RemoveInputFile();
    EXPECT_NE(LastAlert().find("Please make a selection in the table to remove."), std::string::npos);
    dlg.RenameCondition();
    EXPECT_NE(LastAlert().find("Please make a selection in the table to rename."), std::string::npos);

    // The first and the last row get a label that sorts first; the middle row keeps its own.
    std::string offered;
    // Stands in for the label prompt: it records the text the prompt would open with, answers "A",
    // and returns true to accept.
    table.askLabel = [&](const std::string& initial, std::string& label) {
        offered = initial;
        label = "A";
        return true;
    };
    // Rows 0 and 2 are selected with row 1 left out, so the rename has to follow the selection and
    // not a range.
    table.SelectCell(Cell{0, 0}, false, false);
    table.SelectCell(Cell{2, 0}, true, false);
    dlg.RenameCondition();
    EXPECT_EQ(offered, "Condition 1");
    EXPECT_EQ(Labels(editor.rows), (std::vector<std::string>{"A", "A", "Condition 1"}));
    // 2.bam was not selected. It moves from index 1 to 2 because "A" sorts before "Condition 1",
    // and its path has to travel with its label.
    EXPECT_EQ(editor.rows[2].path, "/d/2.bam");
    // The rows were A/1.bam, A/3.bam, Condition 1/2.bam. The new A row goes behind the other A
    // rows, to index 2, and pushes 2.bam to index 3.
    dlg.AddInputFiles({Path("/d/4.bam")});
    EXPECT_EQ(editor.rows[2].label + editor.rows[2].path, "A/d/4.bam") << "new files get the last label given";

    Snapshot(dlg, "condition-editor.png");
    // RenameRow goes by the row's current index, and the rows are sorted again after it. Row 3
    // (2.bam) becomes "Condition 10" and stays last; then row 0 (1.bam) becomes "Condition 2" and
    // sorts behind it.
    table.RenameRow("Condition 10", 3);
    table.RenameRow("Condition 2", 0);
    EXPECT_EQ(Labels(editor.rows), (std::vector<std::string>{"A", "A", "Condition 10", "Condition 2"}));

    // Returning false means that the prompt was cancelled. A double click on a row asks through
    // the same function as the rename command.
    table.askLabel = [](const std::string&, std::string&) { return false; };
    table.DoubleClickCell(Cell{0, 0}, 0, 0);
    EXPECT_EQ(editor.rows[0].label, "A") << "a cancelled prompt changes nothing";
}

TEST_F(ConditionEditorTest, TheReportCountsConditionsAndReplicates)
{
    ConditionEditorDialog owner({}, app);
    // Neither setter has been called yet: a new report already reads as zero conditions without
    // replicates. The two lines are set separately, and a count of 1 takes the singular.
    ConditionsAndReplicatesReportWidget report(owner.dlg.GetContents(), &owner.dlg, 500, 40, 0, 0);
    EXPECT_EQ(report.conditionLine.GetTextAsString(), "There are 0 conditions in your data set.");
    EXPECT_EQ(report.replicatesLine.GetTextAsString(), "Your data includes no replicates.");
    report.SetConditionCount(1);
    EXPECT_EQ(report.conditionLine.GetTextAsString(), "There is 1 condition in your data set.");
    report.SetReplicates(true);
    EXPECT_EQ(report.replicatesLine.GetTextAsString(), "Your data includes replicates.");
}

class CuffdiffDialogsTest : public ToolDialogTest {
protected:
    Path Root() const { return Path(home.string()); }
    // The labels are out of order and each has two files, so a test using these rows checks the
    // sorting and the replicates line as well as the count of conditions.
    static ConditionRows TwoConditions()
    {
        return {{"B", "/d/b1.bam"}, {"A", "/d/a1.bam"}, {"A", "/d/a2.bam"}, {"B", "/d/b2.bam"}};
    }
};

TEST_F(CuffdiffDialogsTest, CuffdiffAnalyzesTwoConditionsWithAMergedGtfFile)
{
    // FromPreferences gets the root folder, and the results box opens on a subfolder of it named
    // after the tool.
    CuffdiffDialog dialog(app, CuffdiffOptions::FromPreferences(Root()));
    ConditionsInputFilesBox& input = dialog.dlg.inputBox;
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (Root() / "Cuffdiff").utf8());
    // Chooser 0 is the one for the merged GTF file. A .fasta put there satisfies the rule, so the
    // button asks whether a file was chosen, not what its extension is.
    dialog.OnFileChosen(0, Path(File("c.fasta")));
    input.TakeConditions({{"A", "/d/a1.bam"}, {"A", "/d/a2.bam"}});
    // TakeConditions is followed by an explicit update here. OnFileChosen brings the button up to
    // date itself, as the Cuffnorm test shows.
    dialog.UpdateAcceptButton();
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok)) << "one condition, however many files";
    EXPECT_EQ(input.requirement.GetTextAsString(), "Requirement not satisfied.");

    input.TakeConditions(TwoConditions());
    dialog.UpdateAcceptButton();
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok));
    EXPECT_EQ(input.requirement.GetTextAsString(), "Requirement satisfied.");
    EXPECT_EQ(input.report.conditionLine.GetTextAsString(), "There are 2 conditions in your data set.");
    EXPECT_EQ(input.report.replicatesLine.GetTextAsString(), "Your data includes replicates.");
    ASSERT_EQ(input.preview.Files().size(), 4u);
    // The preview lists files in condition order, not in the order the rows were given: a1, a2,
    // b1, b2, although b1 came first.
    EXPECT_EQ(input.preview.Files()[0].utf8(), "/d/a1.bam") << "the first label's files first";
    EXPECT_EQ(input.preview.table->GetRowCount(), 4);
    Snapshot(dialog.dlg, "cuffdiff-dialog.png");
}

TEST_F(CuffdiffDialogsTest, CuffdiffWithoutTheMergedGtfFileWaitsWhateverElseIsChosen)
{
    CuffdiffDialog dialog(app, CuffdiffOptions::FromPreferences(Root()));
    // Conditions are complete and choosers 1 and 2 are filled, so the empty chooser 0 is all that
    // can hold the button back.
    dialog.dlg.inputBox.TakeConditions(TwoConditions());
    dialog.OnFileChosen(1, Path(File("c.fasta")));
    dialog.OnFileChosen(2, Path(File("a.fq")));
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok));
    // Sends the command directly, past the disabled button. A dismiss command still at 0 means
    // that the dialog has not been closed.
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return is held back too";
}

TEST_F(CuffdiffDialogsTest, CuffdiffOpensOnTheStoredChoicesAndDescribesItsRun)
{
    // Stored before the dialog is built, because the options read the store when they are made and
    // the controls open on them.
    store->SetInteger("CuffdiffDispersionMethod", 7);
    store->SetInteger("CuffdiffTreatAsTimeSeries", 1);
    CuffdiffDialog dialog(app, CuffdiffOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.dispersion.popUp.GetValue(), 1) << "a stored 7 is outside the table";
    EXPECT_EQ(dialog.dlg.timeSeriesBox.GetValue(), 1);
    dialog.dlg.inputBox.TakeConditions({{"A", "a1"}, {"A", "a2"}, {"B", "b1"}});
    dialog.OnFileChosen(0, Path("/m/merged.gtf"));
    // Making the session writes the choices on show back to the store: the unusable 7 becomes 0,
    // the code of item 1.
    std::shared_ptr<CuffdiffSession> session = dialog.CreateSession();
    EXPECT_EQ(store->GetInteger("CuffdiffDispersionMethod"), 0);
    EXPECT_EQ(store->GetInteger("CuffdiffTreatAsTimeSeries"), 1);

    dialog.RestoreDefaults();
    EXPECT_EQ(dialog.dlg.timeSeriesBox.GetValue(), 0);
    EXPECT_EQ(store->GetInteger("CuffdiffTreatAsTimeSeries"), 0) << "written at once";
    // The two empty paths are optional files, and an unset one gets no line in the description.
    // The conditions are taken from the dialog after RestoreDefaults, so the text also shows that
    // they survived it.
    const CuffdiffOptions options(Path("/in"), dialog.dlg.inputBox.conditions, Path("/m/merged.gtf"), Path(), Path(),
                                  dialog.dlg.timeSeries, 0, 0, 0, ServiceSettings("Cuffdiff", Root()));
    // Each file name is followed by a blank, the last one too, which is why the condition lines
    // end in a blank before the line break.
    EXPECT_EQ(options.Describe(), "Condition label: A, Input file(s): a1 a2 \n"
                                  "Condition label: B, Input file(s): b1 \n"
                                  "Merged GTF file: /m/merged.gtf\n"
                                  "Treat as time series: No\n"
                                  "Library type: fr-unstranded\n"
                                  "Dispersion method: Pooled\n"
                                  "Library normalization method: Geometric\n");
    // Codes count from 0 and pop-up items from 1, so a stored 3 opens on item 4.
    store->SetInteger("CuffdiffDispersionMethod", 3);
    CuffdiffDialog next(app, CuffdiffOptions::FromPreferences(Root()));
    EXPECT_EQ(next.dlg.dispersion.popUp.GetValue(), 4);
}

TEST_F(CuffdiffDialogsTest, CuffnormNeedsTheMergedGtfFileNotTheSpikeIn)
{
    // Code 2 opens on item 3. Code 5, stored at the end of this test, has no item and falls back
    // to item 1.
    store->SetInteger("CufflinksSuiteLibraryNormalizationMethod", 2);
    CuffnormDialog dialog(app, CuffnormOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.normalization.popUp.GetValue(), 3);
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (Root() / "Cuffnorm").utf8());
    dialog.dlg.inputBox.TakeConditions({{"A", "a1"}, {"A", "a2"}, {"B", "b1"}});
    // Chooser 1 holds the optional spike-in file; with two conditions in place, the merged GTF
    // file in chooser 0 is what is still needed.
    dialog.OnFileChosen(1, Path("/m/spike.gtf"));
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok)) << "a spike-in file alone";
    dialog.OnFileChosen(0, Path("/m/merged.gtf"));
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok));
    Snapshot(dialog.dlg, "cuffnorm-dialog.png");

    dialog.RestoreDefaults();
    EXPECT_EQ(dialog.dlg.normalization.popUp.GetValue(), 1);
    EXPECT_EQ(dialog.dlg.inputBox.conditions.conditionLabels.size(), 2u) << "conditions and files stay";
    // Cuffnorm takes neither a time series choice nor a dispersion method, so its description
    // lacks both lines that Cuffdiff's has.
    const CuffnormOptions options(Path("/in"), dialog.dlg.inputBox.conditions, Path("/m/merged.gtf"), Path(), 0, 0,
                                  ServiceSettings("Cuffnorm", Root()));
    EXPECT_EQ(options.Describe(), "Condition label: A, Input file(s): a1 a2 \n"
                                  "Condition label: B, Input file(s): b1 \n"
                                  "Merged GTF file: /m/merged.gtf\n"
                                  "Library type: fr-unstranded\n"
                                  "Library normalization method: Geometric\n");
    store->SetInteger("CufflinksSuiteLibraryNormalizationMethod", 5);
    CuffnormDialog next(app, CuffnormOptions::FromPreferences(Root()));
    EXPECT_EQ(next.dlg.normalization.popUp.GetValue(), 1);
}

} // namespace
