// The feature listing: rows of the features that pass the filter, the count, the style words and
// the copied text; and the listing window in a running application, its copy and sort commands,
// with a picture of the window.
#include "Main/Features/CFeatureListDocument.h"
#include "Main/Features/FeatureListing.h"
#include "Main/Preferences/PreferencePanes.h"

#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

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
    mutable CNeoDBAlignment record_{3};
};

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
    EXPECT_EQ(ListingStyleText(FeatureStyle::kHybrid | FeatureStyle::kUnderline | 2), "Underline, RNA");
    EXPECT_EQ(ListingStyleText(7), "");
    EXPECT_EQ(ListingStyleText(FeatureStyle::kInvertCase | FeatureStyle::kTranslation), "Invert Case, Protein Translation");
    EXPECT_EQ(FeatureListingTitle("lacZ"), "Feature Listing - lacZ");
    EXPECT_EQ(FeatureListingTitle(std::string(300, 'x')).size(), 255u);

    TrimmedOwner owner(10, 50);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, 0, 9, "trimmed away", "gene", 2);
    auto hybrid = Add(*list, 12, 20, "hybrid", "misc_RNA", FeatureStyle::kHybrid | FeatureStyle::kUnderline | 4,
                      {{"note", "two words"}, {"gene", "lacZ"}}, "12..20\ncomplement(30..40)");
    hybrid->SetComplement(true);
    Add(*list, 15, 30, "plain", "CDS", 3);
    const std::vector<FeatureListingRow> rows = BuildFeatureListingRows(*list);
    ASSERT_EQ(rows.size(), 2u) << "a feature wholly in the trimmed ends is not listed";
    EXPECT_EQ(rows[1].name, "hybrid");
    EXPECT_EQ(rows[1].from, "3");
    EXPECT_EQ(rows[1].to, "11");
    EXPECT_EQ(FeatureListingCopyText(rows, {0, 1}),
              "Name: plain\n\tKey: CDS\n\tFrom: 6  To: 21  Color: Green\n\n"
              "Name: hybrid\n\tKey: misc_RNA\n\tFrom: 3  To: 11  Strand: Complement  Color: Blue  Style:  Underline RNA\n"
              "    /note=\"two words\"\n    /gene=\"lacZ\"\n\n");
    EXPECT_EQ(FeatureListingCopyText(rows, {}), "");
    EXPECT_EQ(FeatureListingCopyText(rows, {7}), "") << "a row that is not there copies nothing";
}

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
    static bool closed;
    closed = false;
    // Deleted however the test ends: it tells its closing to this test's scope.
    std::unique_ptr<CFeatureListDocument> document(new CFeatureListDocument);
    document->IFeatureListDocument(app, list.Get(), &owner, FeatureListingTitle("lac"),
                                   [](CFeatureListDocument*) { closed = true; });
    document->BringForward();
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
    document->HandleCommand(10002);
    EXPECT_TRUE(document->SelectedRows().empty());
    document->HandleCommand(10002);
    document->HandleCommand(19);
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
        PreferenceHooks().openHelpTopic = nullptr;
        EXPECT_EQ(topic, "x_mf_listing_features");
    }

    // A look at the window.
    CWindow* window = document->GetWindow();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 400, 600});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    for (const char* name : {"3 features", "Name: Alpha", "Name: beta", "Key: CDS", "From: 41", "To: 61", "Color: Blue",
                             "/product=\"beta-galactosidase\"", "  Strand: Complement", "Style: Complement"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/feature-listing.png"));
    document.reset();
    EXPECT_TRUE(closed);
}
