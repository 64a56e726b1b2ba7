// The BLAST result pane and its views on the screen, its tabs chosen with clicks and its menus
// opened with right-clicks: which tabs a result brings, what each tab shows and saves, the block
// layout of the sequence view, and the web view's placeholder page that is not reloaded twice.
#include "../../Sessions/tests/TemporaryFolder.h"
#include "ScreenInput.h"
#include "DeroraraduvGUI/ResultViews/BlastResultView.h"
#include "DeroraraduvGUI/ResultViews/SendPrimersToReadweaver.h"
#include "DeroraraduvGUI/Searches/PrimerBlastService.h"
#include "DeroraraduvGUI/Sessions/BlastAccessionDataSource.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

namespace fs = boost::filesystem;

void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

QStringList tabTitles(const QTabWidget& tabs)
{
    QStringList titles;
    for (int index = 0; index < tabs.count(); ++index)
        titles << tabs.tabText(index);
    return titles;
}

// A click on the tab's title, as a person changes tabs.
testing::AssertionResult clickTab(QTabWidget& tabs, int index)
{
    return ScreenInput::click(tabs.tabBar(), tabs.tabBar()->tabRect(index).center());
}

// The widget as a window of its own on the screen.
testing::AssertionResult showOnScreen(QWidget& widget)
{
    widget.resize(700, 500);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return testing::AssertionFailure() << "the window is not shown";
    return testing::AssertionSuccess();
}

// A result whose page address the test chooses (results of the program read it from their files).
class AddressedResult : public ServiceResult {
public:
    explicit AddressedResult(std::wstring address) : ServiceResult("unused"), address(std::move(address)) {}
    std::wstring resultUrl() const override { return address; }
    std::string plainText() const override { return "<pre>Query= seq1\n\nScore 42</pre>"; }
    std::string xmlText() const override { return "<BlastOutput>\xc3\xa9</BlastOutput>"; }

private:
    std::wstring address;
};

// Two primer pairs as a channel holds them: a result that knows only its files, whose XML the
// search wrote from the pairs it found. A fixture that handed the views the in-memory pairs of a
// fresh search would hide a picker that is empty for every stored result.
std::shared_ptr<PrimerBlastResult> twoPairs(const std::string& folder)
{
    // Placed as Primer-BLAST places them: the reverse primer's interval runs downwards.
    PrimerPairRow first;
    first.forward.sequence = "ACGTACGTACGTACGTAC";
    first.forward.start = 101;
    first.forward.stop = 118;
    first.forward.length = 18;
    first.forward.meltingTemperature = 59.87;
    first.forward.gcPercent = 50;
    first.reverse.sequence = "TTGGCCAATTGGCCAATT";
    first.reverse.start = 300;
    first.reverse.stop = 283;
    first.reverse.length = 18;
    first.reverse.meltingTemperature = 60.1;
    first.reverse.gcPercent = 44.44;
    PrimerPairRow second = first;
    second.forward.sequence = "GGGGACGTACGTACGTAC";
    const PrimerBlastResult found("JSK123", std::vector<PrimerPairRow> { first, second }, "unused");
    const std::string base = folder + "/Primer result.html";
    std::ofstream(folder + "/Primer result.xml", std::ios::binary) << primerBlastResultXml(found);
    return std::make_shared<PrimerBlastResult>(base);
}

class ResultPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        locations = SessionLocations::forSession(root.path(), "1234123412341234");
        fs::create_directories(locations->dataSourcesFolder());
        fasta = DeroraraduvDataSource::create(locations, "ACGTACGTACGTACGTACGTAA", "chr1/part:2", 1);
        writeFile(BlastAccessionDataSource::reportPath(*locations, "AB123456.1", BlastAccessionDataSource::SequenceFile),
            ">AB123456.1 test\nGGCCGGCCAA\n");
        writeFile(BlastAccessionDataSource::reportPath(*locations, "AB123456.1", BlastAccessionDataSource::GenbankFile),
            "LOCUS       AB123456  10 bp    DNA\n//\n");
        accession = std::make_shared<BlastAccessionDataSource>(2, 28, "AB123456.1", locations);
    }

    TemporaryFolder root;
    SharedSessionLocations locations;
    SharedDataSource fasta;
    SharedDataSource accession;
};

TEST_F(ResultPane, StartsWithTheFourFixedTabsAndThePlaceholderPage)
{
    BlastResultView pane(56840);
    EXPECT_EQ(tabTitles(pane), QStringList({ "Web View", "Text", "XML", "Sequence" }));
    EXPECT_EQ(pane.currentIndex(), 0);
    EXPECT_TRUE(pane.webView()->showsPlaceholder());
    EXPECT_EQ(pane.styleSheet(), StyledTabWidget::styleSheetText());
    QSignalSpy finished(pane.webView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.front().front().toBool()) << "the placeholder page is in the program's resources";
    EXPECT_TRUE(pane.webView()->url().toString().startsWith("qrc:/documents/no-result-page.html"));
}

TEST_F(ResultPane, OptionalTabsFollowTheDataSourceAndTheResult)
{
    BlastResultView pane(56840);
    ASSERT_TRUE(showOnScreen(pane));
    pane.setResult(twoPairs(root.path()), accession);
    EXPECT_EQ(tabTitles(pane), QStringList({ "Web View", "Text", "XML", "Sequence", "GenBank", "Primer Picker" }));
    pane.setResult(twoPairs(root.path()), accession);
    EXPECT_EQ(pane.count(), 6) << "a second remote source adds no second GenBank tab";

    ASSERT_TRUE(clickTab(pane, 4));
    EXPECT_EQ(pane.genbankView()->toPlainText(), "LOCUS       AB123456  10 bp    DNA\n//\n");
    EXPECT_EQ(pane.genbankView()->recordName(), "AB123456.1");

    pane.setResult(twoPairs(root.path()), fasta);
    EXPECT_EQ(tabTitles(pane), QStringList({ "Web View", "Text", "XML", "Sequence", "Primer Picker" }));
    ASSERT_TRUE(clickTab(pane, 4));
    EXPECT_EQ(pane.primerView()->table()->rowCount(), 2);
    EXPECT_EQ(pane.primerView()->table()->item(1, 1)->text(), "GGGGACGTACGTACGTAC");
    EXPECT_EQ(pane.primerView()->table()->item(0, 3)->text(), "59.87");

    pane.setResult(std::make_shared<EmptyServiceResult>(), fasta);
    EXPECT_EQ(pane.count(), 4);
}

TEST_F(ResultPane, TextXmlAndSequenceTabsShowTheHeldPair)
{
    BlastResultView pane(56840);
    ASSERT_TRUE(showOnScreen(pane));
    pane.setResult(std::make_shared<AddressedResult>(L"qrc:/documents/no-result-page.html"), fasta);
    ASSERT_TRUE(clickTab(pane, 1));
    EXPECT_EQ(pane.textView()->toPlainText(), "Query= seq1\n\nScore 42");
    EXPECT_EQ(pane.textView()->resultName(), "chr1_part_2");
    ASSERT_TRUE(clickTab(pane, 2));
    EXPECT_EQ(pane.xmlView()->toPlainText(), QString::fromUtf8("<BlastOutput>\xc3\xa9</BlastOutput>"));
    EXPECT_EQ(pane.xmlView()->name(), "chr1/part:2") << "the XML view keeps the name unaltered";
    ASSERT_TRUE(clickTab(pane, 3));
    EXPECT_EQ(pane.sequenceView()->toPlainText().remove(' ').remove('\n'), "ACGTACGTACGTACGTACGTAA");
    EXPECT_EQ(pane.sequenceView()->name(), "chr1_part_2");

    // With the sequence tab current, a new pair shows the new bases, never the earlier ones.
    pane.setResult(std::make_shared<EmptyServiceResult>(), accession);
    EXPECT_EQ(pane.sequenceView()->toPlainText().remove(' ').remove('\n'), ">AB123456.1testGGCCGGCCAA");

    pane.clearResult();
    EXPECT_EQ(pane.dataSource()->name(), "");
    EXPECT_EQ(pane.count(), 5) << "clearing changes nothing on screen";
    pane.setResult(pane.result(), pane.dataSource());
    ASSERT_TRUE(clickTab(pane, 1));
    EXPECT_EQ(pane.textView()->resultName(), "");
}

// Each text tab's one-entry menu saves what the tab shows, as a person saves it: a right-click in
// the tab, Down and Return on the entry, the file dialog's proposed name replaced by a typed path,
// Return. A path that cannot be written is told, not passed over in silence.
struct SaveCase {
    const char* name;
    bool accessionSource;
    int tab;
    const char* entry;
    const char* caption;
    const char* proposedName;
    bool writable;
};

class SavingTabs : public ResultPane, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavingTabs, TheMenuSavesTheShownTextWhereTheDialogSays)
{
    const auto& c = GetParam();
    BlastResultView pane(56840);
    ASSERT_TRUE(showOnScreen(pane));
    pane.setResult(std::make_shared<AddressedResult>(L"qrc:/documents/no-result-page.html"), c.accessionSource ? accession : fasta);
    ASSERT_TRUE(clickTab(pane, c.tab));
    QWidget* view = pane.currentWidget();
    const std::string chosen = root.path() + (c.writable ? "/saved/" : "/missing/") + c.name + ".out";
    fs::create_directories(root.path() + "/saved");

    QStringList entries;
    QString caption, proposed, message;
    ScreenInput::ScreenSteps steps;
    steps.menu({ "Down", "Return" }, &entries);
    steps.modal<QFileDialog>([&](QFileDialog* dialog) {
        caption = dialog->windowTitle();
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        ScreenInput::xdotool({ "key", "--clearmodifiers", "ctrl+a" });
        ScreenInput::xdotool({ "type", "--delay", "5", QString::fromStdString(chosen) });
        ScreenInput::xdotool({ "key", "--clearmodifiers", "Return" });
    });
    if (!c.writable)
        steps.modal<QMessageBox>([&](QMessageBox* box) {
            message = box->windowTitle() + "|" + box->text();
            ScreenInput::xdotool({ "key", "--clearmodifiers", "Return" });
        });
    ASSERT_TRUE(ScreenInput::click(view, view->rect().center(), 3));
    ASSERT_TRUE(steps.finish(60000));

    EXPECT_EQ(entries, QStringList({ c.entry }));
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(proposed, c.proposedName);
    QString shown;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(view))
        shown = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(view))
        shown = rich->toPlainText();
    ASSERT_FALSE(shown.isEmpty());
    if (c.writable) {
        EXPECT_EQ(QString::fromStdString(fileText(chosen)), shown);
        EXPECT_TRUE(message.isEmpty());
    } else {
        EXPECT_FALSE(fs::exists(chosen));
        EXPECT_TRUE(message.startsWith(QString(c.caption) + "|The file \u201c" + QString::fromStdString(chosen) + "\u201d could not be saved: "))
            << message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tabs, SavingTabs,
    ::testing::Values(SaveCase { "Text", false, 1, "Save as Text...", "Save Text", "Result for chr1_part_2.txt", true },
        // The XML view keeps the source's name as it is; the file it proposes does not step into a folder.
        SaveCase { "Xml", false, 2, "Save XML...", "Save XML", "chr1_part_2.xml", true },
        SaveCase { "Sequence", false, 3, "Save as Text...", "Save as Text", "chr1_part_2.txt", true },
        SaveCase { "GenBank", true, 4, "Save GenBank File...", "Save GenBank", "AB123456.1.gb", true },
        SaveCase { "TextIntoAMissingFolder", false, 1, "Save as Text...", "Save Text", "Result for chr1_part_2.txt", false },
        SaveCase { "GenBankIntoAMissingFolder", true, 4, "Save GenBank File...", "Save GenBank", "AB123456.1.gb", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultPane, AnAddressIsCutAtItsFirstLineFeedAndThePlaceholderIsNotReloaded)
{
    writeFile(root.path() + "/page.html", "<html><body>result one</body></html>");
    const std::wstring page = L"file://" + QString::fromStdString(root.path() + "/page.html").toStdWString();
    BlastResultView pane(56840);
    QSignalSpy started(pane.webView(), &QWebEngineView::loadStarted);
    QSignalSpy finished(pane.webView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(finished.wait(20000));
    started.clear();

    pane.setResult(std::make_shared<EmptyServiceResult>(), fasta);
    pane.setResult(std::make_shared<EmptyServiceResult>(), accession);
    QTest::qWait(300);  // the test: no load starts in the event loop's next 300 ms

    EXPECT_EQ(started.count(), 0) << "the placeholder is already shown";

    finished.clear();
    pane.setResult(std::make_shared<AddressedResult>(page + L"\nsecond line"), fasta);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(pane.webView()->url().toString().toStdWString(), page);
    EXPECT_FALSE(pane.webView()->showsPlaceholder());
    finished.clear();
    pane.setResult(std::make_shared<AddressedResult>(page), fasta);
    ASSERT_TRUE(finished.wait(20000)) << "any other address is loaded again, even the one shown";
    finished.clear();
    pane.setResult(std::make_shared<EmptyServiceResult>(), fasta);
    ASSERT_TRUE(finished.wait(20000)) << "the placeholder after another page is loaded";
    EXPECT_TRUE(pane.webView()->showsPlaceholder());
}

// The menu a right-click on the page opens, read and closed with Escape: the page's own entries,
// and "Open Page in Browser..." only where the view was made with the custom menu.
TEST_F(ResultPane, WebMenuOffersTheBrowserOnlyWithTheCustomMenu)
{
    for (const bool customMenu : { true, false }) {
        ResultWebView view(customMenu, nullptr);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl(QString::fromStdWString(ServiceResult::noPageAddress())));
        ASSERT_TRUE(showOnScreen(view));
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
        QStringList entries;
        ScreenInput::ScreenSteps steps;
        steps.menu({ "Escape" }, &entries);
        ASSERT_TRUE(ScreenInput::click(&view, view.rect().center(), 3));
        ASSERT_TRUE(steps.finish());
        // The engine's own texts carry their keyboard mnemonics ("&Reload").
        EXPECT_TRUE(entries.join("|").remove('&').split('|').contains("Reload")) << "the page's own entries: " << entries.join(", ").toStdString();
        EXPECT_EQ(entries.contains("Open Page in Browser..."), customMenu) << entries.join(", ").toStdString();
    }
}

TEST_F(ResultPane, GenbankReportThatCannotBeReadShowsItsMessage)
{
    // A stored key that would step out of the session folder is refused with the accession's message.
    auto refused = std::make_shared<BlastAccessionDataSource>(3, 10, "../ZZ999999.1", locations);
    GenbankView view(nullptr);
    view.setView(refused);
    EXPECT_EQ(view.toPlainText(), "NCBI Accession Number ../ZZ999999.1 was not found.");
    EXPECT_TRUE(view.isReadOnly());
    SequenceView bases(nullptr, 10);
    bases.setView(refused);
    EXPECT_EQ(bases.toPlainText(), "NCBI Accession Number ../ZZ999999.1 was not found.");
}

TEST_F(ResultPane, MissingOrEmptyGenbankRecordShowsAMessageNotAnEmptyTab)
{
    // An accession whose GenBank record file was removed showed an empty tab, as if the record were
    // empty; so did one for which NCBI sent no record.
    const std::string record = BlastAccessionDataSource::reportPath(*locations, "AB123456.1", BlastAccessionDataSource::GenbankFile);
    const std::string message = "No GenBank record of AB123456.1 is stored in this session. Remove the accession and add it "
                                "again to fetch its record from NCBI.";
    for (const bool emptyFile : { false, true }) {
        fs::remove(record);
        if (emptyFile)
            writeFile(record, "");
        auto source = std::make_shared<BlastAccessionDataSource>(4, 10, "AB123456.1", locations);
        GenbankView view(nullptr);
        view.setView(source);
        EXPECT_EQ(view.toPlainText().toStdString(), message) << emptyFile;
        // Once the record is there again, the same source shows it.
        writeFile(record, "LOCUS       AB123456\n//\n");
        view.setView(source);
        EXPECT_EQ(view.toPlainText(), "LOCUS       AB123456\n//\n");
    }
}

// ---- sequence blocks ----

struct BlockCase {
    const char* name;
    int blockSize;
    int blocksPerLine;
    const char* text;
    const char* laidOut;
};

class SequenceBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SequenceBlocks, LayOutByByteCountOnly)
{
    const auto& c = GetParam();
    SequenceView view(nullptr, c.blockSize);
    view.setBlocksPerLine(c.blocksPerLine);
    EXPECT_EQ(view.formatBlocks(c.text), c.laidOut);
}

INSTANTIATE_TEST_SUITE_P(Texts, SequenceBlocks,
    ::testing::Values(BlockCase { "ExactlyOneBlock", 10, 10, "ACGTACGTAC", "ACGTACGTAC" },
        BlockCase { "OneMoreByte", 10, 10, "ACGTACGTACG", "ACGTACGTAC G" },
        BlockCase { "OneBlockPerLine", 4, 1, "AAAACCCCGG", "AAAA \nCCCC \nGG" },
        BlockCase { "TwoBlocksPerLine", 2, 2, "AACCGGTTA", "AA CC \nGG TT \nA" },
        BlockCase { "LineEndsAreBytes", 3, 10, ">a\nACG", ">a\n ACG" }, BlockCase { "Empty", 10, 10, "", "" },
        BlockCase { "ZeroMeansTen", 0, 10, "AAAAAAAAAAC", "AAAAAAAAAA C" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SequenceViewWidth, ANarrowViewHoldsOneBlockPerLine)
{
    SequenceView view(nullptr, 10);
    view.resize(20, 100);
    view.updateBlocksPerLine();
    EXPECT_EQ(view.blocksPerLine(), 1);
    EXPECT_EQ(view.formatBlocks(std::string(25, 'A')), "AAAAAAAAAA \nAAAAAAAAAA \nAAAAA");
    view.resize(2000, 100);
    view.updateBlocksPerLine();
    EXPECT_GT(view.blocksPerLine(), 5);
}

TEST(SavePaths, AreProposedInTheDocumentsFolder)
{
    EXPECT_TRUE(proposedSavePath("Result for chr1_part_2.txt").endsWith("/Result for chr1_part_2.txt"));
}

// ---- primer picker ----

// A pair's row ticked as a person ticks it: a click on its first cell, then the space bar.
testing::AssertionResult checkPair(PrimerView& view, int row)
{
    QTableWidget* table = view.table();
    const QRect cell = table->visualItemRect(table->item(row, 0));
    if (auto clicked = ScreenInput::click(table->viewport(), cell.center()); !clicked)
        return clicked;
    if (auto focused = ScreenInput::focus(table); !focused)
        return focused;
    if (auto pressed = ScreenInput::keys({ "space" }); !pressed)
        return pressed;
    if (table->item(row, 0)->checkState() != Qt::Checked)
        return testing::AssertionFailure() << "row " << row << " is not ticked";
    return testing::AssertionSuccess();
}

TEST_F(ResultPane, PrimerPickerHandsCheckedPairsOverNamedAfterTheSource)
{
    PrimerView view(56840, nullptr);
    ASSERT_TRUE(showOnScreen(view));
    auto result = twoPairs(root.path());
    view.setResult(result, fasta);
    EXPECT_TRUE(view.sendButton()->isEnabled());
    EXPECT_TRUE(view.checkedPrimers().empty());
    ASSERT_TRUE(checkPair(view, 1));
    const DataExchangeFile::Primers expected = { { "chr1/part:2_pair2_F", "GGGGACGTACGTACGTAC" },
        { "chr1/part:2_pair2_R", "TTGGCCAATTGGCCAATT" } };
    EXPECT_EQ(view.checkedPrimers(), expected);
    view.setResult(result, accession);
    EXPECT_EQ(view.table()->item(1, 0)->checkState(), Qt::Checked) << "the same result is not refilled";
    view.setResult(std::make_shared<EmptyServiceResult>(), fasta);
    EXPECT_EQ(view.table()->rowCount(), 0);
    EXPECT_FALSE(view.sendButton()->isEnabled());
}


// Sending checked pairs, clicked as the user clicks, against a main application the test plays on
// the data-exchange folder: it takes the primers (removes the marker and the file as its monitor
// does), refuses them (leaves a failed marker), never answers, or the user cancels the wait. The
// wait says what it waits for, and the outcome is told in the main application's words.
struct SendCase {
    const char* name;
    bool usableTemporaryDirectory;
    // Run while the wait is open, given the folder's done marker.
    std::function<void(QDialog& wait, const fs::path& doneMarker)> peer;
    const char* messageTitle; // nullptr: no message follows
    const char* message;
    bool dataFileLeft;
};

class SendingPrimers : public ResultPane, public ::testing::WithParamInterface<SendCase> {
protected:
    void SetUp() override
    {
        ResultPane::SetUp();
        for (const char* name : { "TMPDIR", "TMP", "TEMP", "TEMPDIR" }) {
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
            ::unsetenv(name);
        }
        ::setenv("TMPDIR", exchangeRoot.path().c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<fs::path> filesOf(const fs::path& folder) const
    {
        std::vector<fs::path> files;
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                files.push_back(entry.path());
        return files;
    }

    TemporaryFolder exchangeRoot;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_P(SendingPrimers, TheWaitFollowsTheMainApplicationAndTellsTheOutcome)
{
    const auto& c = GetParam();
    if (!c.usableTemporaryDirectory)
        ::setenv("TMPDIR", (exchangeRoot / "missing").c_str(), 1);
    const fs::path folder = fs::path(exchangeRoot.path()) / ("data_exchange-" + std::to_string(::geteuid())) / "56840";
    PrimerView view(56840, nullptr);
    ASSERT_TRUE(showOnScreen(view));
    view.setResult(twoPairs(root.path()), fasta);
    ASSERT_TRUE(checkPair(view, 0));

    QString waitTitle, waitText, dataWhileWaiting, messageTitle, messageText;
    bool peerRan = false;
    QTimer watcher;
    watcher.setInterval(100);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messageTitle = box->windowTitle();
            messageText = box->text();
            box->accept();
        } else if (auto* wait = qobject_cast<SendPrimersToReadweaver*>(modal); wait && !peerRan) {
            peerRan = true;
            waitTitle = wait->windowTitle();
            waitText = wait->findChild<QLabel*>()->text();
            dataWhileWaiting = QString::fromStdString(fileText(wait->exchange().dataFile().string()));
            c.peer(*wait, wait->exchange().doneMarker());
        }
    });
    watcher.start();
    EXPECT_TRUE(ScreenInput::click(view.sendButton(), view.sendButton()->rect().center()));
    watcher.stop();

    if (c.usableTemporaryDirectory) {
        ASSERT_TRUE(peerRan) << "the wait was shown";
        EXPECT_EQ(waitTitle, "RW Zerodivovav");
        EXPECT_EQ(waitText, "Saving selected primers to Readweaver. Please wait.");
        EXPECT_EQ(dataWhileWaiting, ">chr1_part_2_pair1_F\nACGTACGTACGTACGTAC\n>chr1_part_2_pair1_R\nTTGGCCAATTGGCCAATT\n");
    } else {
        EXPECT_FALSE(peerRan) << "nothing to wait for";
    }
    EXPECT_EQ(messageTitle, c.messageTitle ? c.messageTitle : "");
    EXPECT_EQ(messageText, c.message ? c.message : "");
    const auto left = filesOf(folder);
    EXPECT_EQ(left.size(), c.dataFileLeft ? 1u : 0u) << "neither marker stays behind";
    for (const auto& path : left)
        EXPECT_EQ(path.filename().string().size(), 16u) << path;
}

void takes(QDialog&, const fs::path& done)
{
    fs::remove(done);
    fs::remove(done.parent_path() / done.filename().string().substr(4));
}

void refuses(QDialog&, const fs::path& done)
{
    std::ofstream((done.parent_path() / ("FAILED" + done.filename().string().substr(4))).string()).close();
    fs::remove(done);
}

void leavesAlone(QDialog&, const fs::path&) { }

void userCancels(QDialog& wait, const fs::path&)
{
    QPushButton* cancel = wait.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    ASSERT_TRUE(ScreenInput::waitUntil([cancel] { return ScreenInput::shown(cancel); }));
    EXPECT_TRUE(ScreenInput::click(cancel, cancel->rect().center()));
}

INSTANTIATE_TEST_SUITE_P(MainApplication, SendingPrimers,
    ::testing::Values(SendCase { "Takes", true, takes, nullptr, nullptr, false },
        SendCase { "Refuses", true, refuses, "RW Zerodivovav",
            "There was an error saving your primers to Readweaver.  Please try again.", true },
        SendCase { "UserCancels", true, userCancels, nullptr, nullptr, false },
        // Nobody polls the folder: after 15 seconds the files are taken back.
        SendCase { "NeverAnswers", true, leavesAlone, "RW Zerodivovav",
            "Saving your primers to Readweaver has timed out.  Please try again.", false },
        SendCase { "NoTemporaryDirectory", false, leavesAlone, "RW Zerodivovav",
            "There was an error saving your primers to Readweaver.  Please try again.", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
