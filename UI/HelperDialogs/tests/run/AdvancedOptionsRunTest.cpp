// The advanced option editor against the real tools, on a real X server: arguments edited with the
// mouse and keyboard are saved into the user's Config.ser, a real run through the bridge library's
// exports reads that file, and the user arguments in the run log's command line are exactly the
// text the editor's preview showed. A preview that differs from what runs misleads the user about
// the run they start.
#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/BwaTools.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/GsnapTools.h"
#include "BridgeGateWay/Services/VelvetService.h"
#include "BridgeGateWay/Services/tests/RunnerTestSupport.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "BridgeGateWay/tests/MainLoop.h"
#include "Model/ServicePaths.h"
#include "UI/HelperDialogs/AdvancedOptionsEditor.h"
#include "UI/HelperDialogs/tests/ModalRecorder.h"
#include "UI_Common/LeakSuppressions.h"
#include "Utilities/Paths.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

class XApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        application.reset();
    }

private:
    std::unique_ptr<QApplication> application;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new XApplication);

// The bridge library's main-thread queue, drained by the test while it waits for a run.
struct InstalledMainLoop : MainLoop {
    InstalledMainLoop() { vxrSetMainThreadPoster(&MainLoop::post, this); }
    ~InstalledMainLoop() { vxrSetMainThreadPoster(nullptr, nullptr); }
};

struct RunRecord {
    std::atomic<int> completions {0};
    std::atomic<int> code {-1};
    VxrCompletion completion()
    {
        return [this] {
            code = dllOperationFailed();
            ++completions;
        };
    }
};

void ignoreConsensus() { }
void ignoreResult(char const*, char const*, char const*) { }

// The editor as a user sees and drives it: clicks on the check boxes, the cells, "+", "-" and the
// buttons, and keys typed into the cell editors and the "Add" form.
class Driver {
public:
    explicit Driver(AdvancedOptionsEditor& editor) : editor(editor), view(editor.tableView()) { }

    int rowOf(const std::string& argument) const
    {
        for (int row = 0; row < editor.model().rowCount(); ++row)
            if (editor.model().arguments().list()[std::size_t(row)].argument() == argument)
                return row;
        ADD_FAILURE() << "no row " << argument;
        return -1;
    }

    void toggle(const std::string& argument)
    {
        const QModelIndex index = editor.model().index(rowOf(argument), 0);
        view.scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = view.visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        const QRect box = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
        const bool before = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_NE(index.data(Qt::CheckStateRole).toInt() == Qt::Checked, before) << "the click reached the box of " << argument;
    }

    // Clicks the value cell, which opens its editor, and types over its text; Return commits it,
    // otherwise the editor stays open.
    void typeValue(const std::string& argument, const QString& text, bool pressReturn)
    {
        const QModelIndex index = editor.model().index(rowOf(argument), 1);
        view.scrollTo(index);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        QLineEdit* cell = nullptr;
        for (QLineEdit* open : view.viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                cell = open;
        ASSERT_TRUE(cell) << "the value cell of " << argument << " is being edited";
        ASSERT_EQ(view.currentIndex(), index);
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cell, text);
        if (pressReturn) {
            QTest::keyClick(cell, Qt::Key_Return);
            // The view commits a Return on its next turn of the event loop, as it does for a user.
            EXPECT_TRUE(QTest::qWaitFor([&] { return index.data(Qt::EditRole).toString() == text; }, 5000))
                << "Return committed the value of " << argument;
        }
    }

    void add(bool enabled, bool flag, const QString& argument, const QString& value, const QString& description)
    {
        const ModalRecorder modals([=](QWidget& modal) {
            auto* form = qobject_cast<NewArgumentForm*>(&modal);
            if (!form) {
                QTest::keyClick(&modal, Qt::Key_Escape);
                return;
            }
            if (enabled)
                QTest::mouseClick(&form->enabledBox(), Qt::LeftButton, {}, QPoint(8, form->enabledBox().height() / 2));
            QTest::keyClicks(&form->argumentEdit(), argument);
            QTest::keyClicks(&form->valueEdit(), value);
            if (flag)
                QTest::mouseClick(&form->flagBox(), Qt::LeftButton, {}, QPoint(8, form->flagBox().height() / 2));
            QTest::keyClicks(&form->descriptionEdit(), description);
            QTest::mouseClick(form->buttonBox().button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(toolButton(editor.tablePane().buttonPane().addAction()), Qt::LeftButton);
        ASSERT_EQ(modals.seen().size(), 1u);
        EXPECT_EQ(modals.seen()[0].title, "Add");
    }

    void remove(const std::string& argument)
    {
        const QModelIndex description = editor.model().index(rowOf(argument), 2);
        view.scrollTo(description);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(description).center());
        const ModalRecorder modals;
        QTest::mouseClick(toolButton(editor.tablePane().buttonPane().removeAction()), Qt::LeftButton);
        EXPECT_TRUE(modals.seen().empty()) << "a row was selected";
    }

    void press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(editor.mainPane().buttonBox().button(which), Qt::LeftButton);
    }

    QString preview() const { return editor.preview().text().toPlainText(); }

private:
    QToolButton* toolButton(QAction& action) const
    {
        for (QToolButton* button : editor.findChildren<QToolButton*>())
            if (button->defaultAction() == &action)
                return button;
        ADD_FAILURE() << "no button for " << action.text().toStdString();
        return nullptr;
    }

    AdvancedOptionsEditor& editor;
    QTableView& view;
};

// The lines that follow "Command-line:" in a run log, in order.
std::vector<std::string> commandLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream stream(log);
    std::string line;
    bool next = false;
    while (std::getline(stream, line)) {
        if (next)
            lines.push_back(line);
        next = line == "Command-line:";
    }
    return lines;
}

// The one command line of the log that starts with the executable's quoted path and then start.
std::string commandLineOf(const std::string& log, const fs::path& exe, const std::string& start)
{
    const std::string head = "\"" + exe.string() + "\" " + start;
    std::string found;
    for (const std::string& line : commandLines(log))
        if (line.rfind(head, 0) == 0) {
            EXPECT_TRUE(found.empty()) << "one such line: " << line;
            found = line;
        }
    EXPECT_FALSE(found.empty()) << "no command line starts with " << head << " in\n" << log;
    return found;
}

// The text between before and after in line, both required to be where they are said to be.
std::string between(const std::string& line, const std::string& before, const std::string& after)
{
    const std::size_t start = line.find(before);
    if (start == std::string::npos) {
        ADD_FAILURE() << "\"" << before << "\" not in " << line;
        return {};
    }
    const std::size_t end = line.find(after, start + before.size());
    if (end == std::string::npos) {
        ADD_FAILURE() << "\"" << after << "\" not after \"" << before << "\" in " << line;
        return {};
    }
    return line.substr(start + before.size(), end - start - before.size());
}

class AdvancedOptionsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's files live below the data home: one of the test's own.
        setenv("XDG_DATA_HOME", (scratch / "data-home").c_str(), 1);
        unsetenv("READWEAVER_TOOL_ROOT");
        fs::create_directories(results);
        dllOperationFailed();
    }
    void TearDown() override
    {
        vxr::cancelAndJoinAllRuns();
        root.activate();
    }

    // The editor and the runners read the one shipped set the build made: one test process plays
    // both programs here, laid out so that each finds the build's plug-ins folder where it looks.
    // Tests never write a shipped set: a test that did once hid an installation without any.
    static void expectShipped(const fs::path& packagePath)
    {
        const ArgumentFiles files = ArgumentFiles::forPackage(packagePath);
        ASSERT_TRUE(fs::exists(files.defaultFile)) << files.defaultFile;
        EXPECT_TRUE(fs::equivalent(files.defaultFile, ServicePaths::defaultConfig(packagePath)))
            << "the editor restores the set the runners fall back to";
        ASSERT_EQ(files.userFile, ServicePaths::userConfig(packagePath)) << "the editor saves where the runners read";
    }

    // The editor as the application cluster makes it for the tool; like the cluster's editors it
    // leaves the active path before it goes.
    struct OpenEditor {
        boost::shared_ptr<AuxiliaryWindow> window;
        ActivePathRoot& root;
        ~OpenEditor()
        {
            root.activate();
            window.reset();
        }
        AuxiliaryWindow* operator->() const { return window.get(); }
    };
    std::unique_ptr<OpenEditor> openEditor(const fs::path& packagePath, const ArgsFormatter& formatter)
    {
        auto editor = std::make_unique<OpenEditor>(OpenEditor {makeAdvancedOptionsEditor(packagePath, formatter, &root), root});
        editor->window->show();
        editor->window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor->window.get()));
        return editor;
    }

    static AdvancedOptionsEditor& editorOf(const std::unique_ptr<OpenEditor>& editor)
    {
        return dynamic_cast<AdvancedOptionsEditor&>(*editor->window);
    }

    template <class Done>
    static void waitFor(Done done)
    {
        InstalledMainLoop loop;
        ASSERT_TRUE(loop.runUntil(done, std::chrono::minutes(5)));
    }

    Scratch scratch;
    fs::path results = scratch / "results";
    ActivePathRoot root;
    const std::string runId = ServicePaths::makeRunId();
};

TEST_F(AdvancedOptionsRun, BwaMemRunsWithWhatTheEditorShowed)
{
    expectShipped("BWA/Rev01");
    QString shown;
    {
        const auto window = openEditor("BWA/Rev01", formatArgsJoinedBySpace);
        Driver user(editorOf(window));
        EXPECT_EQ(user.preview(), "") << "every shipped option starts off";
        user.toggle("-k");
        user.toggle("-M");
        EXPECT_EQ(user.preview(), "-k 19 -M ");
        user.toggle("-w");
        user.typeValue("-w", "80", true);
        user.remove("-T");
        // A value with tab escapes and a colon: no shell stands between the editor and the tool.
        user.add(true, false, "-R", "@RG\\tID:edited\\tSM:sample", "Read group header line");
        user.add(true, true, "-a", "typed before the flag", "Output all alignments");
        EXPECT_EQ(user.preview(), "-a -R @RG\\tID:edited\\tSM:sample -k 19 -w 80 -M ");
        // Kept for review beside the companion windows' screenshots.
        const QString screens = QString::fromUtf8(rw_test_paths::binaryDir()) + "/corvant-screenshots";
        QDir().mkpath(screens);
        EXPECT_TRUE(window->window->grab().save(screens + "/advanced-options-bwa.png"));
        // Still being edited when OK is pressed: saved with the new text.
        user.typeValue("-k", "17", false);
        user.press(QDialogButtonBox::Ok);
        EXPECT_FALSE(window->window->isVisible());
        shown = user.preview();
    }
    EXPECT_EQ(shown, "-a -R @RG\\tID:edited\\tSM:sample -k 17 -w 80 -M ");
    {
        // The next request reads the saved file again and shows the same text.
        const auto window = openEditor("BWA/Rev01", formatArgsJoinedBySpace);
        EXPECT_EQ(Driver(editorOf(window)).preview(), shown);
        Driver(editorOf(window)).press(QDialogButtonBox::Cancel);
    }

    RunRecord run;
    const std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    alignUsingBwaMemWithTemporaryIndex("chr7", bases.data(), bases.data() + bases.size(),
                                       simulatedSample().reads.c_str(), "", results.c_str(), runId.c_str(), 1, 4, 6, 1,
                                       "edited arguments", ignoreConsensus, run.completion());
    ASSERT_EQ(dllOperationFailed(), 0);
    waitFor([&] { return run.completions > 0; });
    EXPECT_EQ(run.code, 0);

    const fs::path runFolder = results / "BWA" / ("Run" + runId);
    const std::string line = commandLineOf(readFile(runFolder / "BWA.log"), BwaPaths::exe(), "mem -t ");
    // bwa mem -t N -A -B -O -E, the user's arguments, the index, the reads, then where standard
    // output goes.
    const std::string reads = " " + simulatedSample().reads.string() + " ";
    const std::string withReads = line.substr(0, line.rfind(" > \""));
    ASSERT_GT(withReads.size(), reads.size()) << line;
    EXPECT_EQ(withReads.substr(withReads.size() - reads.size()), reads) << line;
    const std::string withIndex = withReads.substr(0, withReads.size() - reads.size());
    const std::string scores = " -A 1 -B 4 -O 6 -E 1 ";
    const std::string userPart = between(withIndex.substr(0, withIndex.rfind(" /") + 1) + "|", scores, "|");
    EXPECT_EQ(userPart, shown.toStdString()) << line;
    // The read group reached bwa as one argument, its escapes turned into tabs by bwa itself.
    ASSERT_EQ(runTool("/usr/bin/samtools", {"view", "-H", (runFolder / "sorted_alignment.bam").string()},
                      scratch / "header.sam"),
              0);
    EXPECT_NE(readFile(scratch / "header.sam").find("@RG\tID:edited\tSM:sample\n"), std::string::npos);
}

TEST_F(AdvancedOptionsRun, VelvetAssemblesWithWhatTheEditorShowed)
{
    expectShipped("Velvet");
    QString shown;
    {
        const auto window = openEditor("Velvet", formatArgsJoinedBySpace);
        Driver user(editorOf(window));
        EXPECT_EQ(user.preview(), "");
        user.toggle("-cov_cutoff");
        user.toggle("-exp_cov");
        EXPECT_EQ(user.preview(), "-cov_cutoff auto -exp_cov auto ");
        user.toggle("-min_contig_lgth");
        user.typeValue("-min_contig_lgth", "400", true);
        user.toggle("-exp_cov");
        user.add(true, false, "-long_mult_cutoff", "2", "Minimum number of long reads to connect contigs");
        shown = user.preview();
        user.press(QDialogButtonBox::Ok);
    }
    EXPECT_EQ(shown, "-long_mult_cutoff 2 -cov_cutoff auto -min_contig_lgth 400 ");

    const auto assemble = [&](const std::string& id) {
        RunRecord run;
        assembleUsingVelvet(simulatedSample().reads.c_str(), "", false, 31, false, results.c_str(), id.c_str(),
                            "edited arguments", ignoreResult, run.completion());
        EXPECT_EQ(dllOperationFailed(), 0);
        waitFor([&] { return run.completions > 0; });
        EXPECT_EQ(run.code, 0);
        const fs::path folder = results / "Velvet" / ("Run" + id);
        const std::string line =
            commandLineOf(readFile(folder / "Velvet.log"), VelvetPaths::velvetg_exe(), folder.string() + " ");
        return between(line, folder.string() + " ", "-amos_file yes -very_clean yes ");
    };
    EXPECT_EQ(assemble(runId), shown.toStdString());
    const fs::path runFolder = results / "Velvet" / ("Run" + runId);
    // The edited length reached velvetg: no contig below it.
    const std::string contigs = readFile(runFolder / "contigs.fa");
    ASSERT_FALSE(contigs.empty());
    std::istringstream records(contigs);
    std::string recordLine, bases;
    const auto check = [&] {
        if (!bases.empty()) {
            EXPECT_GE(bases.size(), 400u);
        }
        bases.clear();
    };
    while (std::getline(records, recordLine)) {
        if (!recordLine.empty() && recordLine[0] == '>')
            check();
        else
            bases += recordLine;
    }
    check();

    // Restore Defaults, then OK: the next run is back to the shipped set.
    {
        const auto window = openEditor("Velvet", formatArgsJoinedBySpace);
        Driver user(editorOf(window));
        EXPECT_EQ(user.preview(), shown);
        user.press(QDialogButtonBox::RestoreDefaults);
        shown = user.preview();
        user.press(QDialogButtonBox::Ok);
    }
    EXPECT_EQ(shown, "");
    EXPECT_EQ(assemble(ServicePaths::makeRunId()), shown.toStdString());
}

TEST_F(AdvancedOptionsRun, GsnapRunsWithWhatTheEditorShowedWithAndWithoutAQualityProtocol)
{
    expectShipped("GSNAP/Rev01");
    QString shown;
    {
        const auto window = openEditor("GSNAP/Rev01", formatArgsJoinedByEquals);
        Driver user(editorOf(window));
        EXPECT_EQ(user.preview(), "");
        user.toggle("--max-mismatches");
        user.toggle("--npaths");
        EXPECT_EQ(user.preview(), "--max-mismatches=0.1 --npaths=100 ");
        user.toggle("--quiet-if-excessive");
        user.typeValue("--npaths", "1", true);
        user.add(true, true, "--ordered", "", "Output in the order of the input");
        shown = user.preview();
        user.press(QDialogButtonBox::Ok);
    }
    EXPECT_EQ(shown, "--ordered --max-mismatches=0.1 --npaths=1 --quiet-if-excessive ");

    const std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    // 2 is Sanger; 0 names no protocol, which gsnap is then left to assume.
    for (const int qualityProtocol : {2, 0}) {
        SCOPED_TRACE("quality protocol " + std::to_string(qualityProtocol));
        const std::string id = ServicePaths::makeRunId();
        RunRecord run;
        alignUsingGsnapWithTemporaryDb("chr7", bases.data(), bases.data() + bases.size(), qualityProtocol, 0, 0, "",
                                       simulatedSample().reads.c_str(), "", results.c_str(), id.c_str(),
                                       "edited arguments", ignoreConsensus, run.completion());
        ASSERT_EQ(dllOperationFailed(), 0);
        waitFor([&] { return run.completions > 0; });
        EXPECT_EQ(run.code, 0);
        const fs::path runFolder = results / "GSNAP" / ("Run" + id);
        const std::string log = readFile(runFolder / "GSNAP.log");
        const std::string line = commandLineOf(log, GsnapPaths::exe(), "");
        const std::string quality = qualityProtocol == 2 ? "--quality-protocol=sanger " : "";
        EXPECT_EQ(between(line, "\" ", quality + "--nthreads="), shown.toStdString()) << line;
        EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos) << log;
    }
}

TEST_F(AdvancedOptionsRun, ARunThatFindsTheUserFileUnusableLeavesTheEditorTheDefaultsAndItsNextSaveRuns)
{
    expectShipped("BWA/Rev01");
    const fs::path user = ServicePaths::userConfig("BWA/Rev01");
    fs::create_directories(user.parent_path());
    std::ofstream(user.string()) << "-k 15\n";
    const std::vector<unsigned char> bases = baseCodes(simulatedSample().referenceBases);
    const auto align = [&](const std::string& id, RunRecord& run) {
        alignUsingBwaMemWithTemporaryIndex("chr7", bases.data(), bases.data() + bases.size(),
                                           simulatedSample().reads.c_str(), "", results.c_str(), id.c_str(), 1, 4, 6, 1,
                                           "after an unusable file", ignoreConsensus, run.completion());
    };
    RunRecord refused;
    align(runId, refused);
    EXPECT_EQ(dllOperationFailed(), vxr::CurrentParamsUnusable);
    EXPECT_FALSE(fs::exists(user));
    EXPECT_TRUE(fs::exists(user.parent_path() / "Config_unusable.ser"));

    QString shown;
    {
        // The runner moved the file aside: the editor has nothing to report and shows the defaults.
        const ModalRecorder modals;
        const auto window = openEditor("BWA/Rev01", formatArgsJoinedBySpace);
        EXPECT_TRUE(modals.seen().empty());
        Driver user(editorOf(window));
        EXPECT_EQ(user.preview(), "");
        user.toggle("-k");
        user.typeValue("-k", "21", true);
        shown = user.preview();
        user.press(QDialogButtonBox::Ok);
    }
    EXPECT_EQ(shown, "-k 21 ");
    const std::string id = ServicePaths::makeRunId();
    RunRecord run;
    align(id, run);
    ASSERT_EQ(dllOperationFailed(), 0);
    waitFor([&] { return run.completions > 0; });
    EXPECT_EQ(run.code, 0);
    const std::string line =
        commandLineOf(readFile(results / "BWA" / ("Run" + id) / "BWA.log"), BwaPaths::exe(), "mem -t ");
    EXPECT_EQ(between(line, " -A 1 -B 4 -O 6 -E 1 ", "/"), shown.toStdString()) << line;
}

} // namespace
