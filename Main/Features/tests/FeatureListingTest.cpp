// The feature listing: rows of the features that pass the filter, the count, the style words and
// the copied text; and the listing window in a running application, its copy and sort commands,
// with a picture of the window.
#include "Main/Features/CFeatureListDocument.h"
#include "Main/Features/FeatureListing.h"
#include "Main/Preferences/PreferencePanes.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// A feature owner with a chosen trim and visible length, over a real alignment record. Linking,
// unlinking and counting go to that one record, so the stored count can follow the list. Lists are
// given its address, so the tests declare it before the list and it is destroyed after it.
class TrimmedOwner : public CFeatureOwner {
public:
    TrimmedOwner(std::int32_t trim, std::int32_t length) : trim_(trim), length_(length) {}
    bool IsAlignmentOwner() const override { return true; }
    std::int32_t GetFeatureTrimOffset() const override { return trim_; }
    std::int32_t GetFeatureDisplayLength() const override { return length_; }
    std::int32_t CountStoredFeatures(const CFeatureList&) const override { return record_.CountFeatures(); }
    void LinkFeatureRecord(const CFeatureList&, CDBFeature& record) override
    {
        record_.AddRelated(RecordRelation::kFeatures, &record);
    }
    void UnlinkFeatureRecord(const CFeatureList&, CDBFeature& record) override { record_.RemoveFeature(&record); }
    void FeatureChanged() override {}

private:
    std::int32_t trim_;
    std::int32_t length_;
    // Mutable lets the const CountStoredFeatures ask the same record that the linking methods
    // change.
    mutable CNeoDBAlignment record_{3};
};

// Makes a feature in the list and sets its fields outright, the style among them, since a new
// feature may start with the default style from the preferences. Positions count from 0. The
// returned reference may be dropped, as most calls do: the list still shows the feature.
HXCounted<CFeature> Add(CFeatureList& list, std::int32_t start, std::int32_t end, const char* name, const char* key,
                        std::uint8_t style, AttributePairList qualifiers = {}, const char* location = "")
{
    HXCounted<CFeature> feature = list.NewFeature();
    feature->SetStart(start, true);
    feature->SetEnd(end, true);
    feature->SetName(name);
    feature->SetKeyByName(key);
    feature->SetStyle(style);
    feature->SetQualifiers(qualifiers);
    feature->SetLocationText(location);
    return feature;
}

} // namespace

TEST(FeatureListing, RowsTextsAndCopies)
{
    EXPECT_EQ(FeatureCountText(1204), "1,204 features");
    EXPECT_EQ(FeatureCountText(0), "0 features");
    EXPECT_EQ(FeatureCountText(1234567), "1,234,567 features");
    // The low bits are the colour and add no words, so the 2 leaves no trace and 7 alone gives an
    // empty text.
    EXPECT_EQ(ListingStyleText(FeatureStyle::kHybrid | FeatureStyle::kUnderline | 2), "Underline, RNA");
    EXPECT_EQ(ListingStyleText(7), "");
    EXPECT_EQ(ListingStyleText(FeatureStyle::kInvertCase | FeatureStyle::kTranslation), "Invert Case, Protein Translation");
    EXPECT_EQ(FeatureListingTitle("lacZ"), "Feature Listing - lacZ");
    // 255 is the most a Pascal string with its single length byte can hold.
    EXPECT_EQ(FeatureListingTitle(std::string(300, 'x')).size(), 255u);

    // Trim 10 and length 50 leave positions 10 to 59 in view, and rows number them from 1.
    TrimmedOwner owner(10, 50);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // Its last position, 9, is also the last one trimmed off, so it just misses the visible part.
    Add(*list, 0, 9, "trimmed away", "gene", 2);
    // Starts at 12 and ends at 20, which the row shows as 12 - 10 + 1 = 3 and 20 - 10 + 1 = 11.
    // The second range in the location text doesn't widen them.
    auto hybrid = Add(*list, 12, 20, "hybrid", "misc_RNA", FeatureStyle::kHybrid | FeatureStyle::kUnderline | 4,
                      {{"note", "two words"}, {"gene", "lacZ"}}, "12..20\ncomplement(30..40)");
    hybrid->SetComplement(true);
    Add(*list, 15, 30, "plain", "CDS", 3);
    const std::vector<FeatureListingRow> rows = BuildFeatureListingRows(*list);
    // Fatal on a wrong count because rows[1] is read next. No sort was asked for and the newest
    // feature comes first, so "hybrid" is row 1 although it was added before "plain".
    ASSERT_EQ(rows.size(), 2u) << "a feature wholly in the trimmed ends is not listed";
    EXPECT_EQ(rows[1].name, "hybrid");
    EXPECT_EQ(rows[1].from, "3");
    EXPECT_EQ(rows[1].to, "11");
    // Parts with nothing to say are left out: "plain" has no strand, style or qualifiers. An empty
    // line closes each row's block, the last one too.
    EXPECT_EQ(FeatureListingCopyText(rows, {0, 1}),
              "Name: plain\n\tKey: CDS\n\tFrom: 6  To: 21  Color: Green\n\n"
              "Name: hybrid\n\tKey: misc_RNA\n\tFrom: 3  To: 11  Strand: Complement  Color: Blue  Style:  Underline RNA\n"
              "    /note=\"two words\"\n    /gene=\"lacZ\"\n\n");
    EXPECT_EQ(FeatureListingCopyText(rows, {}), "");
    EXPECT_EQ(FeatureListingCopyText(rows, {7}), "") << "a row that is not there copies nothing";
}

// Runs the listing inside a started application with a clipboard of its own. The clipboard is
// built on the application, so it is made after the start and deleted before the stop.
class FeatureListingWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        clipboard = new CClipboard(app, false);
    }
    void TearDown() override
    {
        delete clipboard;
        stopApplication();
    }
    // Starts as null because TearDown runs even when SetUp fails before making the clipboard, and
    // deleting null does nothing.
    CClipboard* clipboard = nullptr;
};

TEST_F(FeatureListingWindow, CopiesAndSortsItsRows)
{
    TrimmedOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, 40, 60, "beta", "CDS", 4, {{"product", "beta-galactosidase"}});
    Add(*list, 5, 30, "Alpha", "gene", 2);
    Add(*list, 70, 90, "gamma", "exon", FeatureStyle::kComplement | 6)->SetComplement(true);
    list->SortByPosition();
    // Static, so the closing callback can set it without a capture; it is cleared by hand because
    // a static keeps its value when the test is repeated in one process.
    static bool closed;
    closed = false;
    // Deleted however the test ends: it tells its closing to this test's scope.
    std::unique_ptr<CFeatureListDocument> document(new CFeatureListDocument);
    document->IFeatureListDocument(app, list.Get(), &owner, FeatureListingTitle("lac"),
                                   [](CFeatureListDocument*) { closed = true; });
    document->BringForward();
    // Asks the document again at each call, so the same helper shows the order after each command.
    auto names = [&] {
        std::vector<std::string> shown;
        for (const FeatureListingRow& row : document->GetListingRows())
            shown.push_back(row.name);
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(document->GetCountText(), "3 features");

    document->HandleCommand(10113);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "beta", "gamma"})) << "by name, case ignored";
    document->HandleCommand(10000);
    EXPECT_EQ(document->SelectedRows(), (std::vector<std::size_t>{0, 1, 2}));
    // Command 10002 inverts the selection: three chosen rows become none, and the second call
    // chooses all three again for the copy.
    document->HandleCommand(10002);
    EXPECT_TRUE(document->SelectedRows().empty());
    document->HandleCommand(10002);
    document->HandleCommand(19);
    // The size is asked first to make the buffer fit. The string is then built from the whole
    // range, so no closing zero is needed.
    std::vector<char> text(std::size_t(clipboard->GetDataSize(FOUR_CHAR_CODE("TEXT"))));
    ASSERT_TRUE(clipboard->GetText(text.data(), Size(text.size())));
    EXPECT_EQ(std::string(text.begin(), text.end()), FeatureListingCopyText(document->GetListingRows(), {0, 1, 2}));
    document->HandleCommand(10001);
    EXPECT_TRUE(document->SelectedRows().empty());
    // Help opens the listing's own page.
    {
        std::string topic;
        PreferenceHooks().openHelpTopic = [&topic](const char* name) { topic = name; };
        document->HandleCommand(10099);
        // The hook holds a reference to topic, so it has to be cleared before topic goes out of
        // scope.
        PreferenceHooks().openHelpTopic = nullptr;
        EXPECT_EQ(topic, "x_mf_listing_features");
    }

    // A look at the window.
    CWindow* window = document->GetWindow();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 400, 600});
    // Draws to both canvases at once: screen records the texts that are searched below, and image
    // keeps the pixels for the picture.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    // Drops what was drawn earlier, so the texts found below come from this one update; the whole
    // port is invalidated to make that update complete.
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    // Puts the fixture's canvas back before the tee, a local object, is destroyed.
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    // "beta" lies at 40 to 60 with no trim, and rows number from 1, hence 41 and 61.
    for (const char* name : {"3 features", "Name: Alpha", "Name: beta", "Key: CDS", "From: 41", "To: 61", "Color: Blue",
                             "/product=\"beta-galactosidase\"", "  Strand: Complement", "Style: Complement"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/feature-listing.png"));
    }
    // Closing is reported on deletion, so the document is deleted here, while its list and owner
    // still exist.
    document.reset();
    EXPECT_TRUE(closed);
}

// The title's pop-up: the window's title, then the item and each item above it as the opener
// describes them; choosing one opens it, choosing the title does nothing.
TEST_F(FeatureListingWindow, TheTitlesPopUpListsThePathAndOpensTheChosenItem)
{
    TrimmedOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, 5, 30, "Alpha", "gene", 2);
    std::unique_ptr<CFeatureListDocument> document(new CFeatureListDocument);
    document->IFeatureListDocument(app, list.Get(), &owner, FeatureListingTitle("read 1"), nullptr);
    document->BringForward();
    std::vector<std::string> opened;
    // Each entry carries its own action. It refers to the list of opened names but copies the name
    // pointer, which would otherwise refer to a loop variable that is gone by the time of the
    // click.
    document->SetPathProvider([&opened] {
        std::vector<ListingPathEntry> path;
        for (const char* name : {"read 1", "Contig 3", "Project"})
            path.push_back({name, 128, [&opened, name] { opened.push_back(name); }});
        return path;
    });
    // The menu host takes a plain function, which can't capture, so the menu's contents, its place
    // and the answer to give pass through statics.
    static std::vector<std::string> shown;
    static SInt16 shownTop, shownLeft, shownWidth;
    static long answer;
    static constexpr Platform::MenuHost host{nullptr, [](MenuHandle menu, SInt16 top, SInt16 left, SInt16) -> long {
        shown.clear();
        // Menu items count from 1, and their texts are Pascal strings: the length in byte 0, the
        // characters after it.
        for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
            Str255 text;
            GetMenuItemText(menu, item, text);
            shown.push_back(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
        }
        shownTop = top;
        shownLeft = left;
        shownWidth = (*menu)->menuWidth;
        // Packs the choice as a pop-up menu returns it, the menu's ID in the high 16 bits and the
        // item in the low 16. Zero means that nothing was chosen.
        return answer == 0 ? 0 : (long(GetMenuID(menu)) << 16) | answer;
    }};
    Platform::SetMenuHost(&host);
    // Takes the host away however the test is left, so later tests don't meet it.
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    struct Case {
        long choice;
        std::vector<std::string> opened;
    };
    // Item 1 is the title, so the path starts at item 2 and choice 3 is its second entry, "Contig
    // 3". Choice 0 is a menu dismissed without choosing.
    const Case cases[] = {{3, {"Contig 3"}}, {1, {}}, {0, {}}, {4, {"Project"}}};
    for (const Case& c : cases) {
        answer = c.choice;
        opened.clear();
        // A Point gives the vertical value first: top 40, with the menu centred on 300 across. The
        // click counts as handled even if nothing is chosen.
        EXPECT_TRUE(document->TitleClick(nullptr, Point{40, 300}));
        EXPECT_EQ(shown, (std::vector<std::string>{"Feature Listing - read 1", "read 1", "Contig 3", "Project"}));
        EXPECT_EQ(opened, c.opened) << "choice " << c.choice;
        EXPECT_EQ(shownTop, 40);
        EXPECT_EQ(shownLeft, 300 - shownWidth / 2) << "centred on the point";
    }
    // Without an opener's path only the title is listed.
    document->SetPathProvider(nullptr);
    answer = 1;
    EXPECT_TRUE(document->TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Feature Listing - read 1"}));
}

// Printed, every page starts with the count line, the rows take the page's width, and no row is
// cut at a page's bottom: each row's name and its qualifiers come out on one page. The window's
// rows are as they were afterwards.
TEST_F(FeatureListingWindow, PrintedRowsStayWholeAndEveryPageCarriesTheCount)
{
    TrimmedOwner owner(0, 5000);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // Long enough for the row's height to depend on the width it is laid out in, which is what the
    // height checks at the end rely on.
    const std::string longNote = "words that run on " + std::string(20, 'x') + " and on and on over the width of a window "
                                 "but not of a page of paper at all";
    // Name "f" and tag "t" share the number k, which lets the pages of a row's first and last
    // parts be compared later.
    for (int k = 0; k < 40; ++k)
        Add(*list, 10 * k, 10 * k + 5, ("f" + std::to_string(k)).c_str(), "CDS", 2,
            {{"note", longNote}, {"tag", "t" + std::to_string(k)}});
    list->SortByPosition();
    std::unique_ptr<CFeatureListDocument> document(new CFeatureListDocument);
    document->IFeatureListDocument(app, list.Get(), &owner, FeatureListingTitle("many"), nullptr);
    document->BringForward();
    CTable* table = document->GetTable();
    // Taken before printing, because printing lays the rows out for the paper's width.
    std::vector<SInt16> screenHeights;
    for (long row = 0; row < table->GetRowCount(); ++row)
        screenHeights.push_back(table->GetRowHeight(row));

    // The process number keeps test runs side by side from writing the same file.
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-listing-" + std::to_string(::getpid()) + ".pdf")).string();
    document->PrepareForPrinting(true);
    // The answer to the print dialog has to be in place before command 9 opens it.
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    document->HandleCommand(9);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), 1u);
    // Without several pages there would be no page bottoms at which a row could be cut.
    ASSERT_GE(printed[0].size(), 3u) << "forty rows need several pages";
    std::map<std::string, std::size_t> pageOfName, pageOfTag;
    std::size_t wrappedLines = 0;
    for (std::size_t page = 0; page < printed[0].size(); ++page) {
        const std::vector<std::string> texts = textsOf(printed[0][page]);
        ASSERT_FALSE(texts.empty()) << "page " << page + 1;
        EXPECT_EQ(texts.front(), "40 features") << "page " << page + 1;
        for (const std::string& text : texts) {
            // Searching backwards from index 0 can match at the very start alone, so this is a
            // test for a prefix.
            if (text.rfind("Name: f", 0) == 0) {
                // Skipping the six characters of "Name: " leaves "f12". The insertion reports
                // false if that name was already met, on this page or an earlier one.
                EXPECT_TRUE(pageOfName.emplace(text.substr(6), page).second) << text << " is printed once";
            }
            // From /tag="t12", ten characters long, six are skipped and 10 - 7 = 3 are taken,
            // which leaves t12 without its quotes.
            if (text.rfind("/tag=", 0) == 0)
                pageOfTag.emplace(text.substr(6, text.size() - 7), page);
            if (text.find("words that run on") != std::string::npos)
                ++wrappedLines;
        }
    }
    ASSERT_EQ(pageOfName.size(), 40u);
    for (const auto& [name, page] : pageOfName)
        EXPECT_EQ(pageOfTag["t" + name.substr(1)], page) << name << " is not cut at a page's bottom";
    // One text for each row shows that on paper the note's opening words are drawn once per row.
    EXPECT_EQ(wrappedLines, 40u);
    for (long row = 0; row < table->GetRowCount(); ++row)
        EXPECT_EQ(table->GetRowHeight(row), screenHeights[std::size_t(row)]) << "row " << row << " on screen again";
    // Copied before the temporary file is removed below, and only when a folder is named in the
    // environment.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(where) + "/feature-listing-printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
}
