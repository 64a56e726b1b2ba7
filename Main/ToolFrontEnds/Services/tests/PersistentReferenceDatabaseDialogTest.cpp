// The saved reference dialogs: the name rules with their exact refusals, the source taken from the
// project selection or from a chosen FASTA file, Build only with a source, Restore Defaults, the
// name field swallowing refused characters and cleaning what is pasted, and the session Build makes.
#include "Main/ToolFrontEnds/Services/PersistentReferenceDatabaseDialog.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Scrap.h"

#include <cstring>

namespace {

namespace fs = std::filesystem;

// The name becomes the end of the test's name, so it must be unique and made of letters and digits
// only. What is typed is kept apart from it, as it may be empty or hold spaces and tabs.
struct NameCase {
    const char* name;
    std::string typed;
    std::string message;  // empty when the name passes
};

class ReferenceNames : public testing::TestWithParam<NameCase> {};

TEST_P(ReferenceNames, PassOrAreRefusedWithTheirMessage)
{
    // Each case gets a folder of its own, so cases cannot disturb one another. It holds both a
    // folder and a file, because either one makes a name taken.
    const fs::path folder = fs::temp_directory_path() / ("rw-refnames-" + Path::uniqueName().utf8());
    fs::create_directories(folder / "taken-folder");
    std::ofstream(folder / "taken-file");
    const ReferenceNameCheck check = ValidateReferenceName(GetParam().typed, Path(folder.string()));
    // A check fails exactly when it has a message, so the expected message also tells whether the
    // name should pass.
    EXPECT_EQ(check.failed, !GetParam().message.empty());
    EXPECT_EQ(check.message, GetParam().message);
    fs::remove_all(folder);
}

const std::string kTooLong =
    "The unique reference name provided exceeds maximum allowed length of 35 characters. Please select a new name and try again.";
const std::string kTaken = "A saved reference with that name already exists. Please select a new name and try again.";
// The message for one refused character. Those that would be hard to see are named in angle
// brackets: Refused("<space>") gives the text with "<space>" between the quotes.
std::string Refused(const std::string& what)
{
    return "A database name cannot contain the \"" + what + "\" character. Please select a new name and try again.";
}

// The pairs mark the edges of the rules: 35 characters pass and 36 do not, and a period is refused
// in front but allowed inside, as in "v1.2".
INSTANTIATE_TEST_SUITE_P(
    Rules, ReferenceNames,
    testing::Values(NameCase{"Plain", "chrM_2024", ""}, NameCase{"ThirtyFive", std::string(35, 'a'), ""},
                    NameCase{"ThirtySix", std::string(36, 'a'), kTooLong},
                    NameCase{"Empty", "", "You must supply a unique reference name to continue."},
                    NameCase{"TakenByAFolder", "taken-folder", kTaken}, NameCase{"TakenByAFile", "taken-file", kTaken},
                    NameCase{"LeadingPeriod", ".hidden", Refused("<leading-period>")}, NameCase{"InnerPeriod", "v1.2", ""},
                    NameCase{"Space", "my genome", Refused("<space>")}, NameCase{"Tab", "a\tb", Refused("<tab>")},
                    NameCase{"Colon", "a:b", Refused(":")}, NameCase{"Slash", "a/b", Refused("/")}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

class ReferenceDatabaseDialogTest : public ToolDialogTest {
protected:
    PersistentBwaReferenceIndexOptions Bwa(std::vector<CPersistentAlignment*> selection) const
    {
        return PersistentBwaReferenceIndexOptions(Path((home / "in").string()),
                                                  ServiceSettings(PersistentBwaReferenceIndexOptions::kPackage, Path(home.string())),
                                                  selection, "", {}, "");
    }
    // Sends the text one key at a time, since refused characters are swallowed as keys arrive; a
    // paste takes another way and turns them into '_'.
    static void Type(CDialogText& field, const std::string& text)
    {
        for (char c : text)
            field.HandleKeyDown(c, 0, nullptr);
    }
};

TEST_F(ReferenceDatabaseDialogTest, AChosenFastaFileIsTheSourceWithoutASelection)
{
    // With an empty selection the project offers no source, so the project box is hidden and Build
    // waits for a file.
    PersistentBwaReferenceIndexOptions options = Bwa({});
    PersistentReferenceDatabaseDialog dialog(app, options);
    dialog.dlg.Show();
    Str255 title;
    dialog.dlg.GetTitle(title);
    EXPECT_EQ(PascalToString(title), "Build BWA Index");
    EXPECT_FALSE(dialog.dlg.projectBox.IsShown());
    EXPECT_FALSE(Live(dialog.dlg.build)) << "no source yet";
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "Return without a source does nothing";

    dialog.OnInputChosen(Path(File("c.fasta")));
    EXPECT_TRUE(Live(dialog.dlg.build));
    Snapshot(dialog.dlg, "build-bwa-index-dialog.png");
    // The ':' is dropped and nothing takes its place, so nine keys leave eight characters.
    Type(dialog.dlg.nameField, "my:genome");
    EXPECT_EQ(dialog.dlg.nameField.GetTextAsString(), "mygenome") << "refused characters cannot be typed";
    std::shared_ptr<BasicSession> session = dialog.CreateSession();
    // CreateSession returns the common base type; the cast shows that BWA options lead to a BWA
    // session.
    EXPECT_NE(dynamic_cast<PersistentBwaReferenceIndexSession*>(session.get()), nullptr);

    dialog.HandleCommand(PersistentReferenceDatabaseDialog::kRestoreDefaults);
    EXPECT_EQ(dialog.dlg.nameField.GetTextAsString(), "");
    EXPECT_TRUE(dialog.dlg.input.selector.GetPath().empty());
    EXPECT_EQ(dialog.dlg.input.selector.text.text, "Required");
    EXPECT_FALSE(Live(dialog.dlg.build));
    // After a restore the selector is empty and Build is dimmed although inputPath still names the
    // file, so inputPath cannot tell whether there is a source.
    EXPECT_EQ(dialog.dlg.inputPath.utf8(), File("c.fasta")) << "the input path keeps its value";
}

TEST_F(ReferenceDatabaseDialogTest, TheSelectedSequenceIsTheSourceAndABadNameKeepsTheDialogOpen)
{
    PersistentBwaReferenceIndexOptions options = Bwa({reference.Get()});
    PersistentReferenceDatabaseDialog dialog(app, options);
    dialog.dlg.Show();
    EXPECT_TRUE(dialog.dlg.projectBox.IsShown());
    EXPECT_FALSE(dialog.dlg.input.box.IsShown()) << "the file chooser is put away";
    EXPECT_EQ(dialog.dlg.projectBox.GetName(), "Genome");
    EXPECT_TRUE(Live(dialog.dlg.build)) << "the selection is the source";
    // The input path is now the index folder under home, not the home/in that the options were
    // given. The next step puts "chrM" there to make that name taken.
    EXPECT_EQ(dialog.dlg.inputPath.utf8(), (home / "BWA_Indexes").string());

    fs::create_directories(home / "BWA_Indexes" / "chrM");
    // The script answers each alert by itself, so HandleCommand returns and the test can look at
    // the dialog afterwards.
    Platform::SetResponderScript("always alert * -> item 1\n");
    dialog.dlg.nameField.SetTextCString("chrM");
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0);
    // This has to stop the test on an empty log, because the next line calls back() on it.
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find(kTaken), std::string::npos) << Platform::ResponderLog().back();

    dialog.dlg.nameField.SetTextCString("lambda");
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), kCommandOK) << "a name without refused characters asks nothing more";
    // The FASTA name is that of the selected sequence, "Genome", and not the reference name
    // "lambda" typed for the index.
    EXPECT_EQ(options.ReferenceFastaName(), "Genome");
}

// A paste brings in what the keys swallow: the field's edit notice cleans it. A text with a
// refused character has its refused and control characters made '_'; one past 35 characters is
// cut to 35; a text without a refused character keeps its control characters (the rule is the
// refused set's).
struct PasteCase {
    const char* name;
    const char* start;
    const char* pasted;
    const char* result;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PastedNames : public ReferenceDatabaseDialogTest, public testing::WithParamInterface<PasteCase> {};

TEST_P(PastedNames, AreCleanedAsTheyArrive)
{
    PersistentBwaReferenceIndexOptions options = Bwa({});
    PersistentReferenceDatabaseDialog dialog(app, options);
    dialog.dlg.Show();
    CDialogText& field = dialog.dlg.nameField;
    field.SetTextCString(GetParam().start);
    // Start and end of the selection are equal and lie behind the text, so the paste is added to
    // it and replaces nothing.
    field.SetSelection(long(std::strlen(GetParam().start)), long(std::strlen(GetParam().start)), false);
    // The scrap is cleared before its reference is fetched, since clearing makes earlier
    // references invalid. The flavor's size is the text's length without the closing zero.
    ClearCurrentScrap();
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), 0, Size(std::strlen(GetParam().pasted)), GetParam().pasted);
    field.HandleCommand(cmdPaste);
    EXPECT_EQ(field.GetTextAsString(), GetParam().result);
}

// In "\t(a)\x01" the tab, both parentheses and the control character each become '_', giving
// "ref__a__". The literal "\x01" "cd" is split because c and d are hex digits and would otherwise
// join the escape. In the last case 10 + 26 characters make 36, so the cut to 35 loses the 'z'.
INSTANTIATE_TEST_SUITE_P(
    Pastes, PastedNames,
    testing::Values(PasteCase{"Plain", "", "genome_v2", "genome_v2"},
                    PasteCase{"RefusedCharacters", "", "my genome/v2", "my_genome_v2"},
                    PasteCase{"RefusedAndControlTogether", "ref", "\t(a)\x01", "ref__a__"},
                    PasteCase{"ControlOnly", "ab", "\x01" "cd", "ab\x01" "cd"},
                    PasteCase{"PastTheLongest", "0123456789", "abcdefghijklmnopqrstuvwxyz", "0123456789abcdefghijklmnopqrstuvwxy"}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST(ReferenceFastaNames, RefusedAndControlCharactersBecomeUnderscores)
{
    // Here the tab is replaced along with the space, one '_' for each character.
    EXPECT_EQ(ReplaceForbiddenNameCharacters("my genome\tv2", '_'), "my_genome_v2");
    EXPECT_TRUE(NeedsFileSafeName("a\x01"));
    // The last two bytes are one accented letter in UTF-8, so letters outside ASCII also call for
    // a safe name, while the period in "Genome.1" does not.
    EXPECT_TRUE(NeedsFileSafeName("caf\xC3\xA9"));
    EXPECT_FALSE(NeedsFileSafeName("Genome.1"));
}

} // namespace
