// The Cufflinks, Cuffmerge and Cuffquant dialogs: which inputs let "Analyze" (or "Merge") through,
// where the choosers start, what "Restore Defaults" writes, and what the sessions they make carry
// and store.
#include "Main/ToolFrontEnds/Services/CufflinksDialogs.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CufflinksDialogsTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's SetUp, so it has to call it, and does so before
        // anything is made under home.
        ToolDialogTest::SetUp();
        // The folders come first, since an ofstream creates a file but not its folder. Two of them
        // hold a transcripts.gtf, so the Cuffmerge test can tell a file by its folder and not only
        // by its name.
        fs::create_directories(home / "runs" / "one");
        fs::create_directories(home / "runs" / "two");
        fs::create_directories(home / "annotation");
        for (const char* name : {"runs/one/transcripts.gtf", "runs/two/transcripts.gtf", "annotation/genes.gtf",
                                 "annotation/mask.gtf", "in/reads.bam"})
            std::ofstream(home / name) << "x\n";
    }
    Path At(const char* name) const { return Path((home / name).string()); }
    Path Root() const { return Path(home.string()); }
};

TEST(LibraryTypePopUp, CodesAndItemsMapAsTheTableSays)
{
    // Codes 0 to 6 map to items 1 to 7, one higher. A code outside the table, such as 9 or -1,
    // shows item 1.
    const struct {
        std::int32_t code;
        std::int32_t item;
    } shown[] = {{0, 1}, {1, 2}, {6, 7}, {9, 1}, {-1, 1}};
    for (const auto& row : shown)
        EXPECT_EQ(LibraryTypeItemForCode(row.code), row.item) << "code " << row.code;
    // The way back subtracts one, so item 7 gives code 6. Items 0 and 8 lie outside the table and
    // give code 0, not -1 or 7.
    const struct {
        std::int32_t item;
        std::int32_t code;
    } read[] = {{1, 0}, {2, 1}, {7, 6}, {8, 0}, {0, 0}};
    for (const auto& row : read)
        EXPECT_EQ(LibraryTypeCodeForItem(row.item), row.code) << "item " << row.item;
    EXPECT_EQ(LibraryTypeName(2), "fr-secondstrand");
    // 7 is the first code past the table; it gets an empty name and no fallback to the first type.
    EXPECT_EQ(LibraryTypeName(7), "");
}

TEST_F(CufflinksDialogsTest, CufflinksAnalyzesOnlyWithAReadsFileAndStoresItsChoicesOnlyForARun)
{
    store->SetInteger("CufflinksLibraryType", 6);
    CufflinksDialog dialog(app, CufflinksOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.libraryBox.popUp.GetValue(), 7) << "a stored 6 opens on item 7";
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (Root() / "Cufflinks").utf8());
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok));
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return is held back without a reads file";

    // An optional file alone does not do; its folder becomes where the empty choosers start.
    dialog.OnFileChosen(3, At("annotation/mask.gtf"));
    // Chooser 0 takes the reads file, the one required input; the mask file went to chooser 3.
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok));
    EXPECT_EQ(dialog.dlg.inputBox.selectors[4]->StartFolder().utf8(), At("annotation").utf8());
    dialog.OnFileChosen(0, At("in/reads.bam"));
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok));
    EXPECT_EQ(dialog.dlg.inputBox.selectors[3]->StartFolder().utf8(), At("annotation").utf8())
        << "a selector with a file keeps its own start";
    // Selector 4 is still empty, so it follows the folder of the file chosen last: first
    // annotation, now in. Selector 3 holds the mask file and stays at annotation.
    EXPECT_EQ(dialog.dlg.inputBox.selectors[4]->StartFolder().utf8(), At("in").utf8());

    // SetValue changes the item on show, and DoGoodClick then runs what a pick from the menu
    // would. The button has to stay live, while the store keeps 6 although item 5 is showing.
    dialog.dlg.libraryBox.popUp.SetValue(5);
    dialog.dlg.libraryBox.popUp.DoGoodClick(kControlMenuPart);
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok)) << "the library type keeps it live";
    EXPECT_EQ(store->GetInteger("CufflinksLibraryType"), 6) << "nothing is stored before a run";

    dialog.RestoreDefaults();
    EXPECT_EQ(dialog.dlg.libraryBox.popUp.GetValue(), 1);
    EXPECT_EQ(store->GetInteger("CufflinksLibraryType"), 0) << "written at once";
    EXPECT_EQ(dialog.dlg.inputBox.PathAt(0).utf8(), At("in/reads.bam").utf8()) << "the files stay";

    // No click follows this SetValue, yet code 2 is stored for item 3: CreateSession reads the
    // pop-up's current item itself.
    dialog.dlg.libraryBox.popUp.SetValue(3);
    std::shared_ptr<CufflinksSession> session = dialog.CreateSession();
    EXPECT_EQ(store->GetInteger("CufflinksLibraryType"), 2);
    EXPECT_EQ(ThePreferenceTable().GetPath("MRUforInputNGSData", Path()).utf8(), At("in/reads.bam").utf8()) << "the last file chosen, whole";
    // The run gets a folder of its own inside the results folder, so its parent is what is
    // compared.
    EXPECT_EQ(session->Service().RunFolder().parent().utf8(), (Root() / "Cufflinks").utf8());
    Snapshot(dialog.dlg, "cufflinks-dialog.png");
}

TEST_F(CufflinksDialogsTest, AStoredLibraryTypeOutsideTheTableRunsAsZero)
{
    // The 9 stays in the store while the dialog shows item 1; making the session then overwrites
    // it with that item's code, 0.
    store->SetInteger("CufflinksLibraryType", 9);
    CufflinksDialog dialog(app, CufflinksOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.libraryBox.popUp.GetValue(), 1);
    dialog.OnFileChosen(0, At("in/reads.bam"));
    dialog.CreateSession();
    EXPECT_EQ(store->GetInteger("CufflinksLibraryType"), 0);
}

TEST_F(CufflinksDialogsTest, CuffmergeNeedsAReferenceAndTwoTranscriptsFiles)
{
    CuffmergeDialog dialog(app, CuffmergeOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.MinimumIsoformFractionEditor.GetTextAsString(), "0.05") << "the default until one is stored";
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (Root() / "Cuffmerge").utf8());
    // AddChosenFiles and RemoveSelectedFile bring the "Merge" button up to date themselves; this
    // test makes no separate update call.
    dialog.dlg.files.AddChosenFiles({At("runs/one/transcripts.gtf")});
    dialog.OnFileChosen(0, At("annotation/genes.gtf"));
    // The reference is in place by now, so the count of transcripts files is what holds the button
    // back.
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok)) << "one file is never merged";
    dialog.dlg.files.AddChosenFiles({At("runs/two/transcripts.gtf")});
    ASSERT_EQ(dialog.dlg.files.Files().size(), 2u) << "one name from two folders is listed twice";
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok));
    EXPECT_EQ(dialog.dlg.inputBox.selectors[1]->StartFolder().utf8(), At("runs/two").utf8())
        << "the FASTA chooser, still empty, starts where the last transcripts file lay";
    EXPECT_EQ(dialog.dlg.inputBox.selectors[0]->StartFolder().utf8(), At("annotation").utf8());
    dialog.dlg.files.table->SelectCell(Cell{0, 0}, false, false);
    dialog.dlg.files.RemoveSelectedFile();
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok)) << "removing one disables it again";
    // Puts the removed file back, so that the session below is made from two files again.
    dialog.dlg.files.AddChosenFiles({At("runs/one/transcripts.gtf")});

    Snapshot(dialog.dlg, "cuffmerge-dialog.png");
    // Empties the editor to show that an empty fraction is a choice and not a missing value.
    dialog.dlg.MinimumIsoformFractionEditor.SetTextPtr("", 0);
    std::shared_ptr<CuffmergeSession> session = dialog.CreateSession();
    EXPECT_EQ(session->Service().RunFolder().parent().utf8(), (Root() / "Cuffmerge").utf8());
    // Has tells a stored empty text from a key that was not written. The next dialog depends on
    // that difference: it opens empty, where a missing key would give 0.05.
    EXPECT_TRUE(store->Has("CuffmergeMinimumIsoformFraction"));
    CuffmergeDialog next(app, CuffmergeOptions::FromPreferences(Root()));
    EXPECT_EQ(next.dlg.MinimumIsoformFractionEditor.GetTextAsString(), "") << "an empty fraction is kept as chosen";
    next.RestoreDefaults();
    EXPECT_EQ(next.dlg.MinimumIsoformFractionEditor.GetTextAsString(), "0.05");
    EXPECT_EQ(store->GetString("CuffmergeMinimumIsoformFraction"), "0.05");
}

TEST_F(CufflinksDialogsTest, CuffquantNeedsBothFilesAndSharesTheLibraryTypeWithCufflinks)
{
    CuffquantDialog dialog(app, CuffquantOptions::FromPreferences(Root()));
    EXPECT_EQ(dialog.dlg.resultsBox.text.text, (Root() / "Cuffquant").utf8());
    // In this dialog chooser 1 takes the transcripts file and chooser 0 the reads file; both are
    // required.
    dialog.OnFileChosen(1, At("annotation/genes.gtf"));
    EXPECT_FALSE(Live(dialog.dlg.buttons.ok)) << "the transcripts file alone";
    dialog.OnFileChosen(0, At("in/reads.bam"));
    EXPECT_TRUE(Live(dialog.dlg.buttons.ok));
    dialog.dlg.libraryBox.popUp.SetValue(4);
    Snapshot(dialog.dlg, "cuffquant-dialog.png");
    dialog.CreateSession();
    // Making the Cuffquant session stored item 4's code. A Cufflinks dialog built afterwards opens
    // on item 4, so both tools read and write one stored library type.
    CufflinksDialog cufflinks(app, CufflinksOptions::FromPreferences(Root()));
    EXPECT_EQ(cufflinks.dlg.libraryBox.popUp.GetValue(), 4);
}

} // namespace
