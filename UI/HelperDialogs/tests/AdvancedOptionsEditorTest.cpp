/*
 * Tests the editor for a tool's command-line arguments, from its file handling up to its window.
 * ArgumentFilesTest gives each test a temporary folder with paths for a user file and a default
 * file; the model tests work on ArgsTableModel alone, and AdvancedOptionsEditorTest adds the
 * window on the same files. Data runs from file to model to preview text, and back to the user
 * file on OK. A ModalRecorder has to exist before the action that opens a message box or form,
 * since the test reads from it what was shown.
 */
#include "UI/HelperDialogs/AdvancedOptionsEditor.h"

#include "UI/HelperDialogs/AlwaysOnTopMessageBox.h"
#include "UI/HelperDialogs/tests/ModalRecorder.h"
#include "UI_Common/tests/QtTestEnvironment.h"
#include "Utilities/Paths.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace fs = boost::filesystem;

namespace {

// Row numbers in the tests refer to this list: 0 is -t, 1 is the disabled -k, 2 is the flag -M.
// Joined by spaces it reads "-t 4 -M ", as -k is left out.
const ExeArgs defaults({
    CommandlineArg(true, CommandlineArg::Valued, "-t", "4", "Number of threads"),
    CommandlineArg(false, CommandlineArg::Valued, "-k", "19", "Minimum seed length"),
    CommandlineArg(true, CommandlineArg::Flag, "-M", "", "Mark shorter split hits as secondary"),
});
// Differs from defaults in its row count and in the value of -t, so a test can tell which file was
// read. The disabled flag with a stored value checks that neither detail is lost on the way
// through a file.
const ExeArgs saved({
    CommandlineArg(true, CommandlineArg::Valued, "-t", "8", "Number of threads"),
    CommandlineArg(false, CommandlineArg::Flag, "-a", "kept", "Output all alignments"),
});

class ArgumentFilesTest : public ::testing::Test {
protected:
    // Only names the paths. Neither file exists until a test writes it, which the tests of absent
    // files depend on.
    ArgumentFilesTest()
    {
        EXPECT_TRUE(folder.isValid());
        files = {"BWA", root() / "user" / "PlugIns" / "BWA" / "Rev01" / "Config.ser",
                 root() / "bundle" / "BWA" / "DefaultConfig.ser"};
    }
    fs::path root() const { return fs::path(folder.path().toStdString()); }
    void writeDefaults() const
    {
        fs::create_directories(files.defaultFile.parent_path());
        defaults.to(files.defaultFile);
    }
    // Writes raw bytes, so that damaged content can be compared byte for byte later. The stream is
    // a temporary that closes at the end of its statement, so the file is complete on return.
    void writeUserFile(const std::string& bytes) const
    {
        fs::create_directories(files.userFile.parent_path());
        std::ofstream(files.userFile.string(), std::ios::binary) << bytes;
    }
    // Where a user file that cannot be read is expected to end up: in the same folder, under a
    // fixed name.
    fs::path unusableFile() const { return files.userFile.parent_path() / "Config_unusable.ser"; }

    QTemporaryDir folder;
    ArgumentFiles files;
};

using ArgsTableModelTest = ArgumentFilesTest;

TEST_F(ArgsTableModelTest, WithoutAUserFileTheDefaultsAreShownAndNothingIsWritten)
{
    writeDefaults();
    const ModalRecorder modals;
    const ArgsTableModel model(files, nullptr);
    EXPECT_EQ(model.arguments(), defaults);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_TRUE(modals.seen().empty());
    // The folder is checked rather than the file, so a constructor that prepared it for a later
    // save would fail here.
    EXPECT_FALSE(fs::exists(files.userFile.parent_path())) << "reading never writes";
}

TEST_F(ArgsTableModelTest, AReadableUserFileWinsOverTheDefaults)
{
    writeDefaults();
    fs::create_directories(files.userFile.parent_path());
    saved.to(files.userFile);
    const ArgsTableModel model(files, nullptr);
    EXPECT_EQ(model.arguments(), saved);
}

TEST_F(ArgsTableModelTest, AnUnusableUserFileIsReportedMovedAsideAndReplacedByTheDefaults)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Four kinds of unusable content: nothing at all, plain text, the first 40 characters of a
    // real archive, and a text that names another archive version.
    const Row rows[] = {
        {"empty", ""},
        {"not an archive", "-t 4 -M\n"},
        {"truncated", saved.archiveText().substr(0, 40)},
        {"another archive version", "22 serialization::archive 19 0 0 0 0 0 0\n"},
    };
    writeDefaults();
    // Each pass ends with the user file moved away, so the next row starts with a file written
    // anew.
    for (const Row& row : rows) {
        // One left from an earlier failure is replaced.
        std::ofstream(unusableFile().string()) << "older";
        writeUserFile(row.bytes);
        const ModalRecorder modals;
        const ArgsTableModel model(files, nullptr);
        ASSERT_EQ(modals.seen().size(), 1u) << row.name;
        EXPECT_EQ(modals.seen()[0].title, "BWA Parameters Error") << row.name;
        EXPECT_EQ(modals.seen()[0].text, "Current parameters are unusable. They will be reset to defaults for BWA.")
            << row.name;
        EXPECT_TRUE(modals.seen()[0].staysOnTop) << row.name;
        EXPECT_EQ(modals.seen()[0].modality, Qt::ApplicationModal) << row.name;
        EXPECT_EQ(model.arguments(), defaults) << row.name;
        EXPECT_FALSE(fs::exists(files.userFile)) << row.name;
        std::ifstream moved(unusableFile().string(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), row.bytes) << row.name;
    }
}

// Without a user file the exception comes with no message box. With a damaged one, the user is
// told and the file is moved aside first; then reading the defaults throws.
TEST_F(ArgsTableModelTest, WithoutReadableDefaultsConstructionFails)
{
    {
        const ModalRecorder modals;
        EXPECT_THROW(ArgsTableModel(files, nullptr), std::exception);
        EXPECT_TRUE(modals.seen().empty()) << "the caller reports a missing installation";
    }
    writeUserFile("damaged");
    const ModalRecorder modals;
    EXPECT_THROW(ArgsTableModel(files, nullptr), std::exception);
    EXPECT_EQ(modals.seen().size(), 1u);
    EXPECT_TRUE(fs::exists(unusableFile()));
}

TEST_F(ArgsTableModelTest, CellsShowTheArgumentsAndOnlyTheCheckBoxAndValuedValuesAreEditable)
{
    writeDefaults();
    const ArgsTableModel model(files, nullptr);
    struct Row {
        int row, column, role;
        QVariant expected;
    };
    // An invalid QVariant stands for no data: the value column has no check box, and the name and
    // description have no edit text. Row 3 lies just past the three rows.
    const Row rows[] = {
        {0, 0, Qt::DisplayRole, "-t"},
        {0, 0, Qt::CheckStateRole, int(Qt::Checked)},
        {1, 0, Qt::CheckStateRole, int(Qt::Unchecked)},
        {0, 1, Qt::DisplayRole, "4"},
        {0, 1, Qt::EditRole, "4"},
        {0, 2, Qt::DisplayRole, "Number of threads"},
        {0, 2, Qt::ToolTipRole, "<font color='black'>Number of threads</font>"},
        {0, 0, Qt::EditRole, QVariant()},
        {0, 1, Qt::CheckStateRole, QVariant()},
        {0, 2, Qt::EditRole, QVariant()},
        {3, 0, Qt::DisplayRole, QVariant()},
    };
    for (const Row& row : rows) {
        const QVariant value = model.data(model.index(row.row, row.column), row.role);
        // Validity is compared apart from the text, as an invalid variant and an empty string both
        // turn into an empty text.
        EXPECT_EQ(value.isValid(), row.expected.isValid()) << row.row << "," << row.column << " role " << row.role;
        if (row.expected.isValid()) {
            EXPECT_EQ(value.toString(), row.expected.toString()) << row.row << "," << row.column << " role " << row.role;
        }
    }
    EXPECT_EQ(model.data(model.index(0, 0).sibling(7, 0)), QVariant());
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(model.index(2, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled) << "a flag's value";
    EXPECT_EQ(model.flags(model.index(0, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  (QStringList {"Argument", "Value", "Description"}[column]));
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
        EXPECT_FALSE(model.headerData(column, Qt::Vertical, Qt::DisplayRole).isValid());
    }
}

TEST_F(ArgsTableModelTest, SetDataChangesOneFieldAndAnnouncesOneCell)
{
    writeDefaults();
    ArgsTableModel model(files, nullptr);
    std::vector<QModelIndex> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         // Equal corners mean that a single cell is announced, not a whole row.
                         EXPECT_EQ(from, to);
                         changed.push_back(from);
                     });
    // Five accepted changes must give five signals. The check state of column 0 enables the
    // argument, while that of column 1 makes it a flag.
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(1, 1), "21", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(1, 0), QString::fromUtf8("-k\u00e9"), Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(1, 2), "Seed", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole)) << "makes -t a flag";
    EXPECT_EQ(changed.size(), 5u);
    // The argument holds UTF-8: the one accented character set above is the two bytes c3 a9 here.
    EXPECT_EQ(model.arguments().list()[1], CommandlineArg(true, CommandlineArg::Valued, "-k\xc3\xa9", "21", "Seed"));
    EXPECT_TRUE(model.arguments().list()[0].argIsFlag());
    EXPECT_EQ(model.arguments().list()[0].value(), "4") << "a flag keeps its stored value";

    // Three refusals: the description has no check state, a tool tip cannot be set, and an invalid
    // index names no cell. The count stays at 5, so a refusal announces nothing.
    EXPECT_FALSE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(0, 0), "x", Qt::ToolTipRole));
    EXPECT_FALSE(model.setData(QModelIndex(), "x", Qt::EditRole));
    EXPECT_EQ(changed.size(), 5u);
}

TEST_F(ArgsTableModelTest, RowsAreInsertedAsDefaultArgumentsAndRemovalAnnouncesAChange)
{
    writeDefaults();
    ArgsTableModel model(files, nullptr);
    // Two rows go in before row 1, so -k moves from row 1 to row 3.
    ASSERT_TRUE(model.insertRows(1, 2));
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.arguments().list()[1], CommandlineArg());
    EXPECT_EQ(model.arguments().list()[3].argument(), "-k");
    int changes = 0;
    // Connected after the insertion, so the count covers the removal alone: one signal for the two
    // rows together.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    ASSERT_TRUE(model.removeRows(1, 2));
    EXPECT_EQ(model.arguments(), defaults);
    EXPECT_EQ(changes, 1);
    // Asks for rows 2 and 3 when the last row is 2; the whole call is refused, and row 2 stays.
    EXPECT_FALSE(model.removeRows(2, 2)) << "past the end";
    EXPECT_FALSE(model.insertRows(4, 1)) << "past the end";
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_EQ(model.arguments(), defaults);
}

TEST_F(ArgsTableModelTest, SavingCreatesTheFoldersAndKeepsDisabledArgumentsAndFlagValues)
{
    writeDefaults();
    ArgsTableModel model(files, nullptr);
    // Makes -M a valued argument, gives it the value x and turns it back into a flag, so that a
    // flag with a stored value is what gets saved.
    ASSERT_TRUE(model.setData(model.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(model.index(2, 1), "x", Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    // The user file's folder does not exist yet; saving has to create it.
    ASSERT_TRUE(model.saveToUserConfig());
    const ExeArgs written = ExeArgs::from(files.userFile);
    EXPECT_EQ(written, model.arguments());
    EXPECT_FALSE(written.list()[1].enabled());
    EXPECT_EQ(written.list()[2].value(), "x");
    // What the tool runners read before the next run.
    EXPECT_EQ(Services::checkedMakeExeArgs(files.userFile, files.defaultFile), model.arguments());
}

TEST_F(ArgsTableModelTest, AFailedSaveIsReportedAndKeepsTheTable)
{
    writeDefaults();
    // A file where the folder should be.
    fs::create_directories(files.userFile.parent_path().parent_path());
    std::ofstream(files.userFile.parent_path().string()) << "in the way";
    ArgsTableModel model(files, nullptr);
    const ModalRecorder modals;
    // The folder cannot be created over a plain file. The failure comes back as false with a
    // message box, not as an exception, and the rows remain in the table.
    EXPECT_FALSE(model.saveToUserConfig());
    ASSERT_EQ(modals.seen().size(), 1u);
    EXPECT_EQ(modals.seen()[0].title, "BWA Parameters Error");
    EXPECT_EQ(modals.seen()[0].text, "Readweaver installation is incomplete. Please re-install to work with BWA.");
    EXPECT_EQ(model.arguments(), defaults);
}

TEST_F(ArgsTableModelTest, ResetReadsTheDefaultsOrKeepsTheRowsAndLeavesTheUserFileAlone)
{
    writeDefaults();
    fs::create_directories(files.userFile.parent_path());
    saved.to(files.userFile);
    ArgsTableModel model(files, nullptr);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The reset changes the table alone; the user file still holds the saved arguments until
    // something saves over it.
    EXPECT_TRUE(model.resetToDefaults());
    EXPECT_EQ(model.arguments(), defaults);
    EXPECT_EQ(ExeArgs::from(files.userFile), saved);

    // With the defaults gone the next reset has to fail. The edit below makes the kept rows differ
    // from the defaults, so a table that was reloaded or emptied would be noticed.
    fs::remove(files.defaultFile);
    ASSERT_TRUE(model.setData(model.index(0, 1), "2", Qt::EditRole));
    const ExeArgs edited = model.arguments();
    const ModalRecorder modals;
    EXPECT_FALSE(model.resetToDefaults());
    ASSERT_EQ(modals.seen().size(), 1u);
    EXPECT_EQ(modals.seen()[0].text, "Readweaver installation is incomplete. Please re-install to work with BWA.");
    EXPECT_EQ(model.arguments(), edited);
    EXPECT_EQ(resets, 2) << "views reload in both cases";
}

TEST(ArgumentFilesForPackageTest, UserFileKeepsThePackagePathAndTheDefaultOnlyTheToolName)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The environment belongs to the whole process, so the former value is kept for the end of the
    // test.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const fs::path support = fs::path(home.path().toStdString()) / "Brindle Works" / "Readweaver" / "PlugIns";
    const fs::path bundles = HXUtilities::Paths::applicationBundlePath();
    struct Row {
        const char* packagePath;
        const char* tool;
        fs::path user;
        fs::path shipped;
    };
    // The tool name is the first part of the package path. For "BWA/Rev01" the user path keeps
    // both parts and the shipped path just "BWA"; "Velvet" has no second part, so its user file
    // sits directly in the tool's folder.
    const Row rows[] = {
        {"BWA/Rev01", "BWA", support / "BWA" / "Rev01" / "Config.ser", bundles / "BWA" / "DefaultConfig.ser"},
        {"GSNAP/Rev01", "GSNAP", support / "GSNAP" / "Rev01" / "Config.ser", bundles / "GSNAP" / "DefaultConfig.ser"},
        {"Velvet", "Velvet", support / "Velvet" / "Config.ser", bundles / "Velvet" / "DefaultConfig.ser"},
    };
    for (const Row& row : rows) {
        const ArgumentFiles files = ArgumentFiles::forPackage(row.packagePath);
        EXPECT_EQ(files.toolName, row.tool);
        EXPECT_EQ(files.userFile, row.user);
        EXPECT_EQ(files.defaultFile, row.shipped);
    }
    qputenv("XDG_DATA_HOME", previous);
}

TEST(FormatArgsTest, EnabledArgumentsJoinTheirValuesBySpaceOrEquals)
{
    struct Row {
        const char* name;
        ExeArgs arguments;
        const char* bySpace;
        const char* byEquals;
    };
    // Each shown argument ends with a space, so a text that is not empty has a trailing one. An
    // empty value still gets its separator: -o is followed by two spaces, one for the join and one
    // for the end, or by "= " in the other form. A flag has neither separator nor value.
    const Row rows[] = {
        {"valued then flag", ExeArgs({CommandlineArg(true, CommandlineArg::Valued, "-t", "4", ""),
                                      CommandlineArg(true, CommandlineArg::Flag, "-M", "", "")}),
         "-t 4 -M ", "-t=4 -M "},
        {"disabled left out", defaults, "-t 4 -M ", "-t=4 -M "},
        {"nothing enabled", ExeArgs({CommandlineArg(false, CommandlineArg::Valued, "-t", "4", "")}), "", ""},
        {"empty", ExeArgs(), "", ""},
        {"a flag's stored value is not shown",
         ExeArgs({CommandlineArg(true, CommandlineArg::Flag, "--fast", "kept", "")}), "--fast ", "--fast "},
        {"empty value", ExeArgs({CommandlineArg(true, CommandlineArg::Valued, "-o", "", "")}), "-o  ", "-o= "},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(formatArgsJoinedBySpace(row.arguments), row.bySpace) << row.name;
        EXPECT_EQ(formatArgsJoinedByEquals(row.arguments), row.byEquals) << row.name;
    }
}

class AdvancedOptionsEditorTest : public ArgumentFilesTest {
protected:
    // The base constructor has set the paths by the time this one writes the defaults, so an
    // editor opened without a user file shows those.
    AdvancedOptionsEditorTest() { writeDefaults(); }

    // An editor leaves the active path before it goes, as the cluster's editors do.
    struct LeavePathAndDelete {
        ActivePathRoot* root;
        void operator()(AdvancedOptionsEditor* editor) const
        {
            // Activation comes before the delete, while the editor is still a live object.
            root->activate();
            delete editor;
        }
    };
    using EditorPtr = std::unique_ptr<AdvancedOptionsEditor, LeavePathAndDelete>;

    EditorPtr open(ArgsFormatter formatter = formatArgsJoinedBySpace)
    {
        // The pointer owns the editor from the start, so a test that ends early at an ASSERT still
        // leaves the path and deletes it.
        EditorPtr editor(new AdvancedOptionsEditor(files, formatter, &root), LeavePathAndDelete {&root});
        editor->show();
        return editor;
    }
    static QPushButton& button(AdvancedOptionsEditor& editor, QDialogButtonBox::StandardButton which)
    {
        return *editor.mainPane().buttonBox().button(which);
    }
    static QString preview(AdvancedOptionsEditor& editor) { return editor.preview().text().toPlainText(); }

    // Lives in the fixture and so outlasts the editors, which are local to the test bodies and
    // reach it through their deleter.
    ActivePathRoot root;
    // Answers the "Add" form with these entries; the value is typed before the flag box is ticked.
    static std::function<void(QWidget&)> fillForm(bool enabled, bool flag, QString argument, QString value,
                                                  QString description)
    {
        // Captures copies, since the form opens after fillForm() has returned.
        return [=](QWidget& modal) {
            auto* form = qobject_cast<NewArgumentForm*>(&modal);
            if (!form) {
                // Any other modal window is dismissed with Escape, so that the test goes on to its
                // checks instead of waiting for an answer.
                QTest::keyClick(&modal, Qt::Key_Escape);
                return;
            }
            if (enabled)
                form->enabledBox().click();
            form->argumentEdit().setText(argument);
            form->valueEdit().setText(value);
            if (flag)
                form->flagBox().click();
            form->descriptionEdit().setPlainText(description);
            form->buttonBox().button(QDialogButtonBox::Ok)->click();
        };
    }
};

TEST_F(AdvancedOptionsEditorTest, TheWindowShowsTheTableAndThePreview)
{
    const auto editor = open();
    EXPECT_EQ(editor->windowTitle(), "BWA Advanced Options");
    EXPECT_EQ(editor->minimumSize(), QSize(600, 400));
    EXPECT_GE(editor->width(), 600);
    EXPECT_EQ(editor->tableView().model(), &editor->model());
    EXPECT_TRUE(editor->tableView().verticalHeader()->isHidden());
    EXPECT_EQ(editor->tableView().editTriggers(), QAbstractItemView::AllEditTriggers);
    EXPECT_EQ(editor->preview().title(), "Current Parameters");
    EXPECT_TRUE(editor->preview().text().isReadOnly());
    EXPECT_EQ(preview(*editor), "-t 4 -M ");
    EXPECT_EQ(editor->tablePane().buttonPane().addAction().toolTip(), "Add a new argument.");
    EXPECT_EQ(editor->tablePane().buttonPane().removeAction().toolTip(), "Remove an argument.");
    ASSERT_TRUE(editor->mainPane().buttonBox().button(QDialogButtonBox::RestoreDefaults));
}

TEST_F(AdvancedOptionsEditorTest, TheGsnapFormatterJoinsByEquals)
{
    const auto editor = open(formatArgsJoinedByEquals);
    EXPECT_EQ(preview(*editor), "-t=4 -M ");
    // Unchecks the two enabled arguments. With -k disabled from the start none is left, and the
    // preview has to follow the model's changes without being refreshed by the test.
    editor->model().setData(editor->model().index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    editor->model().setData(editor->model().index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(preview(*editor), "") << "no enabled argument";
}

TEST_F(AdvancedOptionsEditorTest, AnAddedArgumentIsTheFirstRowAndShowsInThePreview)
{
    const auto editor = open();
    {
        const ModalRecorder modals(fillForm(true, false, "-w", "100", "Band width"));
        editor->tablePane().buttonPane().addAction().trigger();
        ASSERT_EQ(modals.seen().size(), 1u);
        EXPECT_EQ(modals.seen()[0].title, "Add");
    }
    ASSERT_EQ(editor->model().rowCount(), 4);
    EXPECT_EQ(editor->model().arguments().list()[0],
              CommandlineArg(true, CommandlineArg::Valued, "-w", "100", "Band width"));
    EXPECT_EQ(preview(*editor), "-w 100 -t 4 -M ");

    {
        // Types a value and then ticks the flag box, which clears it. As the argument is left
        // disabled, the new first row does not change the preview.
        const ModalRecorder modals(fillForm(false, true, "-x", "typed first", ""));
        editor->tablePane().buttonPane().addAction().trigger();
    }
    EXPECT_EQ(editor->model().arguments().list()[0], CommandlineArg(false, CommandlineArg::Flag, "-x", "", ""))
        << "ticking the flag box drops a value typed before";
    EXPECT_EQ(preview(*editor), "-w 100 -t 4 -M ");

    {
        const ModalRecorder modals([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
        editor->tablePane().buttonPane().addAction().trigger();
    }
    EXPECT_EQ(editor->model().rowCount(), 5) << "a cancelled form adds nothing";
}

TEST_F(AdvancedOptionsEditorTest, TheAddFormRefusesAnEmptyArgumentAndStaysOpen)
{
    // Shown without exec(), so the test can look at the form between clicks. Its result() stays 0
    // until it is accepted.
    NewArgumentForm form(nullptr);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    form.show();
    form.valueEdit().setText("5");
    // Ticking clears and disables the value; unticking enables it again but does not bring back
    // the 5.
    form.flagBox().click();
    EXPECT_FALSE(form.valueEdit().isEnabled());
    EXPECT_TRUE(form.valueEdit().text().isEmpty());
    form.flagBox().click();
    EXPECT_TRUE(form.valueEdit().isEnabled());
    EXPECT_TRUE(form.valueEdit().text().isEmpty());
    {
        const ModalRecorder modals;
        form.buttonBox().button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(modals.seen().size(), 1u);
        EXPECT_EQ(modals.seen()[0].title, "Add");
        EXPECT_EQ(modals.seen()[0].text, "The Argument must not be empty.");
    }
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(form.isVisible());
    // The check is for an empty text and does not trim spaces.
    form.argumentEdit().setText(" ");
    form.buttonBox().button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << "a space is an argument";
}

TEST_F(AdvancedOptionsEditorTest, RemovingNeedsASelectedRowAndUpdatesThePreview)
{
    const auto editor = open();
    {
        const ModalRecorder modals;
        editor->tablePane().buttonPane().removeAction().trigger();
        ASSERT_EQ(modals.seen().size(), 1u);
        EXPECT_EQ(modals.seen()[0].title, "Remove Argument");
        EXPECT_EQ(modals.seen()[0].text, "Please select an argument to be removed.");
    }
    EXPECT_EQ(editor->model().rowCount(), 3);
    // Row 0 is -t with its 4; since -k is disabled, "-M " is all that remains to show.
    editor->tableView().selectRow(0);
    editor->tablePane().buttonPane().removeAction().trigger();
    EXPECT_EQ(editor->model().rowCount(), 2);
    EXPECT_EQ(preview(*editor), "-M ");
}

TEST_F(AdvancedOptionsEditorTest, OkWhileACellIsEditedSavesTheEditedTextAndCloses)
{
    const auto editor = open();
    QTableView& view = editor->tableView();
    // Every trigger starts editing: making the cell current opens its editor.
    view.setCurrentIndex(editor->model().index(0, 1));
    // The open cell editor is a line edit inside the viewport. Text set there has not reached the
    // model yet.
    auto* cell = view.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(cell) << "the value cell is being edited";
    cell->setText("12");
    // OK has to commit the open cell before it saves, or the file would hold 4 and not 12.
    button(*editor, QDialogButtonBox::Ok).click();
    EXPECT_FALSE(editor->isVisible());
    const ExeArgs written = ExeArgs::from(files.userFile);
    EXPECT_EQ(written.list()[0].value(), "12");
    EXPECT_EQ(written.list().size(), 3u);
}

TEST_F(AdvancedOptionsEditorTest, RestoreDefaultsWritesNothingUntilOk)
{
    fs::create_directories(files.userFile.parent_path());
    saved.to(files.userFile);
    {
        const auto editor = open();
        EXPECT_EQ(preview(*editor), "-t 8 ");
        button(*editor, QDialogButtonBox::RestoreDefaults).click();
        EXPECT_EQ(editor->model().arguments(), defaults);
        EXPECT_EQ(preview(*editor), "-t 4 -M ");
        button(*editor, QDialogButtonBox::Cancel).click();
        EXPECT_FALSE(editor->isVisible());
    }
    EXPECT_EQ(ExeArgs::from(files.userFile), saved);
    {
        const auto editor = open();
        button(*editor, QDialogButtonBox::RestoreDefaults).click();
        button(*editor, QDialogButtonBox::Ok).click();
    }
    // The same restore, now followed by OK, replaces the user file; the save is what writes, not
    // the restore.
    EXPECT_EQ(ExeArgs::from(files.userFile), defaults);
}

TEST_F(AdvancedOptionsEditorTest, AFailedRestoreKeepsTheRowsAndTheWindow)
{
    const auto editor = open();
    // Removed after the editor has opened, as construction without a user file needs the defaults.
    fs::remove(files.defaultFile);
    // The edit to 6 tells kept rows from rows read again, which would show 4.
    editor->model().setData(editor->model().index(0, 1), "6", Qt::EditRole);
    {
        const ModalRecorder modals;
        button(*editor, QDialogButtonBox::RestoreDefaults).click();
        EXPECT_EQ(modals.seen().size(), 1u);
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->model().rowCount(), 3);
    EXPECT_EQ(preview(*editor), "-t 6 -M ");
}

} // namespace
