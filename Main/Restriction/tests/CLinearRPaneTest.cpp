// The restriction map pane in a running application, drawn on the recording canvas: the labels of
// a real sequence's map at the positions EMBOSS restrict reports, the three styles, a click that
// selects the fragment between two cuts, the keys that change what is mapped, and the messages.
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/RestEnzEntry.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"
#include "Main/Restriction/tests/RunProgram.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

const char* const kSequenceFile = "/usr/share/EMBOSS/test/data/pax6_cdna.fasta";
// Six-base cutters with one site or none in the sequence, and four- and five-base cutters with many.
const std::vector<std::string> kEnzymes = {"EcoRI", "BamHI", "HindIII", "PstI", "AluI", "HaeIII", "TaqI", "RsaI", "HinfI"};

std::string FastaLetters(const std::string& path)
{
    std::ifstream in(path);
    std::string line, sequence;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            sequence += line;
    return sequence;
}

// The cut positions restrict reports for those of the named enzymes of the built-in table that cut.
std::map<std::string, std::vector<std::int32_t>> RestrictCuts(const std::vector<std::string>& names)
{
    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/expected_from_restrict.py";
    const std::string table = std::string(RW_SOURCE_DIR) + "/Main/Restriction/BuiltInEnzymes.inc";
    std::istringstream expected(RunAndRead({"/usr/bin/python3", script, table, kSequenceFile}));
    const auto& rows = BuiltInEnzymeRows();
    std::map<std::string, std::vector<std::int32_t>> cuts;
    std::string line;
    while (std::getline(expected, line)) {
        std::istringstream fields(line);
        std::size_t index = 0;
        fields >> index;
        if (index >= rows.size() || std::find(names.begin(), names.end(), rows[index].name) == names.end())
            continue;
        std::vector<std::int32_t> positions;
        for (std::int32_t position; fields >> position;)
            positions.push_back(position);
        if (!positions.empty())
            cuts[rows[index].name] = positions;
    }
    return cuts;
}

class MapHost : public DialogController {
public:
    MapHost(CDirectorOwner* application, CPersistentAlignment* item, CRestEnzMgr& manager)
        : DialogController(application), dlg(this, item, manager)
    {
        SetWindow(&dlg);
    }
    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, CPersistentAlignment* item, CRestEnzMgr& manager)
            : Dialog(controller, Rect{40, 40, 640, 1040}, "Map"),
              pane(GetContents(), this, 1000, 600, 0, 0, kSizeFixed, kSizeFixed, item, 0, manager)
        {
        }
        CLinearRPane pane;
    };
    Dlg dlg;
};

class MapPane : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        ASSERT_EQ(access("/usr/bin/restrict", X_OK), 0) << "EMBOSS restrict is not installed";
        letters = FastaLetters(kSequenceFile);
        ASSERT_GT(letters.size(), 1000u);
        EnzymeSet set;
        set.present = true;
        for (const std::string& name : kEnzymes)
            set.names.push_back(name);
        item = ItemOf(letters, set);
        host = std::make_unique<MapHost>(app, item.Get(), manager);
        host->GetWindow()->Show();
    }
    void TearDown() override
    {
        host.reset();
        item = {};
        Platform::ResetResponder();
        stopApplication();
    }
    // A drawing request, the refresh chore it posts run after the event as the application runs
    // it, then the map drawn.
    std::vector<std::string> Drawn()
    {
        host->dlg.pane.InvalidateFrame();
        host->GetWindow()->Update();
        app->ProcessOneEvent();
        screen.clear();
        host->dlg.pane.InvalidateFrame();
        host->GetWindow()->Update();
        return screen.texts();
    }

    // A person's look at a window, written where RW_SCREENSHOT_DIR says.
    void Look(CWindow* window, const std::string& name)
    {
        const char* where = std::getenv("RW_SCREENSHOT_DIR");
        if (!where)
            return;
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1280});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        window->Show();
        window->Select();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + name));
    }

    CRestEnzMgr manager;
    std::string letters;
    HXCounted<CPersistentAlignment> item;
    std::unique_ptr<MapHost> host;
};

} // namespace

TEST_F(MapPane, TheSingleLineMapLabelsEveryCutWhereRestrictFindsIt)
{
    const auto cuts = RestrictCuts(kEnzymes);
    ASSERT_GE(cuts.size(), 5u) << "enough of the enzymes cut the sequence";
    std::multiset<std::string> expected;
    for (const auto& [name, positions] : cuts)
        for (const std::int32_t position : positions)
            expected.insert(name + " (" + GroupThousands(std::to_string(position)) + ")");
    const std::vector<std::string> texts = Drawn();
    CLinearRPane& pane = host->dlg.pane;
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kLaidOut);
    std::multiset<std::string> labels;
    for (const MapLabel& label : pane.Labels())
        labels.insert(label.text);
    EXPECT_EQ(labels, expected);
    for (const std::string& label : expected)
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label << " is drawn";
    // No two labels overlap once stacked, and each stands right of its cut on the bar.
    const std::vector<MapLabel>& placed = pane.Labels();
    for (std::size_t a = 0; a < placed.size(); ++a) {
        EXPECT_GE(placed[a].rect.left, placed[a].anchor.h);
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            const Rect& x = placed[a].rect;
            const Rect& y = placed[b].rect;
            EXPECT_FALSE(x.left < y.right && y.left < x.right && x.top < y.bottom && y.top < x.bottom)
                << placed[a].text << " overlaps " << placed[b].text;
        }
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Mapping all cutsites."), texts.end());
    Look(host->GetWindow(), "restriction-map-single-line.png");

    // Style 2 lists each enzyme's positions, the text Copy writes.
    ASSERT_TRUE(pane.HandleMapKey(17));
    (void)Drawn();
    const std::string text = pane.MapText();
    for (const auto& [name, positions] : cuts) {
        std::string line = name + " (" + std::to_string(positions.size()) + ") ";
        for (std::size_t k = 0; k < positions.size(); ++k)
            line += (k ? ", " : "") + std::to_string(positions[k]);
        EXPECT_NE(text.find(line + "\r"), std::string::npos) << line << "\n" << text;
    }
    // Style 1: one name label per cutting enzyme.
    ASSERT_TRUE(pane.HandleMapKey(46));
    (void)Drawn();
    std::set<std::string> names;
    for (const MapLabel& label : pane.Labels())
        names.insert(label.text);
    for (const auto& [name, positions] : cuts)
        EXPECT_EQ(names.count(name + " (" + std::to_string(positions.size()) + ")"), 1u) << name;
    Look(host->GetWindow(), "restriction-map-rows.png");
}

TEST_F(MapPane, AClickBetweenTwoCutsSelectsTheBasesBetweenThem)
{
    (void)Drawn();
    CLinearRPane& pane = host->dlg.pane;
    std::vector<std::int32_t> cuts;
    for (const MapLabel& label : pane.Labels())
        cuts.push_back(label.position);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    ASSERT_GE(cuts.size(), 2u);
    const Rect bar = pane.BarRect();
    const std::int32_t length = std::int32_t(letters.size());
    auto x = [&](std::int32_t position) { return std::int16_t(bar.left + std::int64_t(double(bar.right - bar.left) * position / length)); };
    // The widest gap between neighbouring cuts, so that the point lies clearly between them.
    std::size_t widest = 0;
    for (std::size_t k = 1; k + 1 < cuts.size(); ++k)
        if (cuts[k + 1] - cuts[k] > cuts[widest + 1] - cuts[widest])
            widest = k;
    const Point between{std::int16_t(bar.top + 2), std::int16_t((x(cuts[widest]) + x(cuts[widest + 1])) / 2)};
    pane.HandleClick(between, 0, 0);
    EXPECT_EQ(item->GetSelectionStart(), cuts[widest]);
    EXPECT_EQ(item->GetSelectionEnd(), cuts[widest + 1]);
    const Point first{std::int16_t(bar.top + 2), std::int16_t(bar.left + 1)};
    pane.HandleClick(first, 0, 0);
    EXPECT_EQ(item->GetSelectionStart(), 0) << "left of the first cut the fragment starts at base 0";
    EXPECT_EQ(item->GetSelectionEnd(), cuts.front());

    // Copy puts the selected fragment's bases on the clipboard.
    CClipboard clipboard(app, false);
    pane.HandleClick(between, 0, 0);
    pane.HandleCommand(kMapCopyCommand);
    char copied[4096] = {};
    (void)clipboard.GetText(copied, sizeof copied - 1);
    std::string expected = letters.substr(std::size_t(cuts[widest]), std::size_t(cuts[widest + 1] - cuts[widest]));
    for (char& c : expected)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(copied), expected);

    // A click on a label selects every label of its enzyme.
    const MapLabel target = pane.Labels().front();
    pane.HandleClick(Point{std::int16_t(target.rect.top + 2), std::int16_t(target.rect.left + 2)}, 0, 0);
    for (const MapLabel& label : pane.Labels())
        EXPECT_EQ((label.flags & kLabelSelected) != 0, label.name == target.name) << label.text;
}

TEST_F(MapPane, KeysChangeWhatIsMappedAndHowItReads)
{
    (void)Drawn();
    CLinearRPane& pane = host->dlg.pane;
    EXPECT_TRUE(pane.HandleMapKey(3));
    EXPECT_FALSE(pane.HandleMapKey(3)) << "fragment mode is on already";
    (void)Drawn();
    std::int32_t total = 0;
    for (const MapLabel& label : pane.Labels()) {
        EXPECT_TRUE(label.flags & kLabelNotClickable);
        EXPECT_EQ(label.text.front(), '(') << "fragment sizes without names";
        total += std::stoi(label.text.substr(1));
    }
    EXPECT_EQ(total, std::int32_t(letters.size())) << "the fragments add up to the sequence";
    EXPECT_TRUE(pane.HandleMapKey(8));
    EXPECT_FALSE(pane.HandleMapKey(8));

    for (const std::uint16_t key : {18, 19, 20, 21})
        EXPECT_TRUE(pane.HandleMapKey(key));
    EXPECT_EQ(pane.SiteList().CutterClasses(), 0);
    const std::vector<std::string> texts = Drawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Mapping cutters."), texts.end());
    EXPECT_TRUE(pane.Labels().empty());
    EXPECT_TRUE(pane.HandleMapKey(0));
    EXPECT_EQ(pane.SiteList().CutterClasses(), 15);
    EXPECT_FALSE(pane.HandleMapKey(99));

    // The item changes: the map waits for its recomputation, which the next refresh does.
    item->BroadcastChange(1, nullptr);
    EXPECT_FALSE(pane.Flags() & CLinearRPane::kSitesComputed);
    (void)Drawn();
    EXPECT_TRUE(pane.Flags() & CLinearRPane::kSitesComputed);
    EXPECT_EQ(pane.MessageIndex(), 0);
}

TEST_F(MapPane, TheOptionsDialogRefusesAMapWithoutCutterClasses)
{
    RestrictionMapOptions options;
    options.widthInches = 10;
    Platform::AddResponderLine("always alert * -> item 1");
    {
        RestrictionMapOptionsDialog dialog(app, options);
        ASSERT_NE(dialog.Dialog(), nullptr);
        Look(dialog.GetWindow(), "restriction-map-options.png");
        EXPECT_EQ(dialog.ItemValue(14), 1) << "the style and the shown numbers are two choices";
        EXPECT_EQ(dialog.ItemValue(10), 1);
        ASSERT_NE(dialog.Dialog()->WidthField(), nullptr);
        EXPECT_EQ(dialog.Dialog()->WidthField()->GetValue(), 10);
        auto* arrows = dynamic_cast<CLittleArrows*>(dialog.Dialog()->Control(RestrictionMapOptionsDialog::kWidthArrows));
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->GetLinkedIntegerText(), dialog.Dialog()->WidthField()) << "the arrows step the inches";
        dialog.SetItemValue(17, 1);
        dialog.HandleCommand(10188);
        EXPECT_EQ(options.fitWidth, 1);
        for (SInt16 item = 4; item <= 7; ++item)
            dialog.SetItemValue(item, 0);
        for (long command = 10183; command <= 10186; ++command)
            dialog.HandleCommand(command);
        const std::size_t before = Platform::ResponderLog().size();
        dialog.HandleCommand(kCommandOK);
        EXPECT_GT(Platform::ResponderLog().size(), before) << "the refusal is an alert";
        EXPECT_EQ(dialog.GetDismissCommand(), 0) << "the dialog stays open";
        dialog.HandleCommand(cmdAllCutterClasses);
        EXPECT_EQ(dialog.ItemValue(4), 1);
        EXPECT_EQ(dialog.ItemValue(7), 1);
        dialog.HandleCommand(10182);
        EXPECT_EQ(options.style, 2);
        EXPECT_EQ(dialog.ItemValue(12), 1);
        EXPECT_EQ(dialog.ItemValue(10), 0);
        EXPECT_EQ(dialog.ItemValue(14), 1) << "the other choice keeps its button";
    }
    EXPECT_EQ(options.widthInches, 10) << "the width field is read back";
}

// A pane closed between its drawing request and the refresh that request posted: the refresh then
// does nothing (it once would have reached the deleted pane).
TEST_F(MapPane, ARefreshPendingWhenThePaneGoesDoesNothing)
{
    host->dlg.pane.InvalidateFrame();
    host->GetWindow()->Update();
    EXPECT_FALSE(host->dlg.pane.Flags() & CLinearRPane::kSitesComputed) << "the work waits for the refresh";
    host.reset();
    app->ProcessOneEvent();
    SUCCEED();
}

// The feature track: the item's shown features as bars in rows under the map (two overlapping ones
// in two rows), across the bar at their positions scaled into it, in their colours, each giving
// its name and ranges as help text; the text list has no track.
TEST_F(MapPane, FeaturesAreDrawnAsBarsInRowsUnderTheMap)
{
    CFeatureList* list = item->GetData()->GetFeatureList();
    ASSERT_NE(list, nullptr);
    const auto add = [&](std::int32_t start, std::int32_t end, const char* name, std::uint8_t style, const char* location) {
        HXCounted<CFeature> feature = list->NewFeature();
        feature->SetStart(start, true);
        feature->SetEnd(end, true);
        feature->SetName(name);
        feature->SetKeyByName("gene");
        feature->SetStyle(style);
        feature->SetLocationText(location);
        feature->SetShown(true);
    };
    add(100, 400, "first", 2, "101..401");  // red
    add(300, 600, "second", 4, "301..601"); // blue, overlapping the first: the next row
    CLinearRPane& pane = host->dlg.pane;
    pane.ClearFeatureCache();
    (void)Drawn();
    const Rect track = pane.FeatureTrack();
    ASSERT_FALSE(EmptyRect(&track));
    EXPECT_EQ(track.bottom - track.top, 20) << "two rows of 10 pixels";
    EXPECT_EQ(track.left, pane.BarRect().left);
    EXPECT_EQ(track.right, pane.BarRect().right);
    const std::int32_t length = std::int32_t(letters.size()), width = track.right - track.left;
    const auto at = [&](std::int32_t row, std::int32_t position) {
        return Point{SInt16(track.top + 10 * row + 3), SInt16(track.left + std::int64_t(position) * width / length)};
    };
    EXPECT_EQ(pane.GetHelpText(at(0, 250)), "first  101..401");
    EXPECT_EQ(pane.GetHelpText(at(1, 550)), "second  301..601");
    EXPECT_EQ(pane.GetHelpText(at(0, 550)), "") << "the first row ends at 400";
    std::vector<std::int32_t> redWidths;
    const RGBColor red = ColorIndexToRGB(2);
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::PaintRect && op.fore.red == red.red && op.fore.green == red.green &&
            op.fore.blue == red.blue)
            redWidths.push_back(op.local.right - op.local.left);
    ASSERT_EQ(redWidths.size(), 1u) << "one red bar";
    EXPECT_NEAR(redWidths[0], 300 * width / length + 2, 1);
    Look(host->GetWindow(), "restriction-map-features.png");

    pane.SetMapStyle(2);
    pane.ClearFeatureCache();
    (void)Drawn();
    const Rect none = pane.FeatureTrack();
    EXPECT_TRUE(EmptyRect(&none)) << "the text list has no feature track";
}

// A feature that arrived in two numbered parts, on a sequence numbered backwards (a read shown
// reverse-complemented): one feature, its two bars at the columns its parts cover, so that they
// stand under the sites found there, and its help text the positions as the sequence counts them.
TEST_F(MapPane, ASplitFeatureOnASequenceNumberedBackwardsStandsAtItsColumns)
{
    CFeatureList* list = item->GetData()->GetFeatureList();
    ASSERT_NE(list, nullptr);
    // Counted down from its last base, which is 1.
    item->GetData()->GetDBRecord()->SetNumberingReversed(true);
    item->GetData()->SetNumberingOrigin(std::int32_t(letters.size()) - 1, 0);
    const auto add = [&](std::int32_t start, std::int32_t end, const char* name) {
        HXCounted<CFeature> feature = list->NewFeature();
        feature->SetStart(start, true);
        feature->SetEnd(end, true);
        feature->SetName(name);
        feature->SetKeyByName("exon");
        feature->SetStyle(3); // green
        feature->SetLocationText("join(a,b)");
        feature->SetShown(true);
    };
    add(100, 199, "exon [1]");
    add(400, 499, "exon [2]");
    CLinearRPane& pane = host->dlg.pane;
    pane.ClearFeatureCache();
    (void)Drawn();
    const Rect track = pane.FeatureTrack();
    ASSERT_FALSE(EmptyRect(&track));
    EXPECT_EQ(track.bottom - track.top, 10) << "the two parts in one row, as one feature";
    const std::int32_t length = std::int32_t(letters.size()), width = track.right - track.left;
    const auto x = [&](std::int32_t column) { return std::int32_t(track.left + std::int64_t(column) * width / length); };
    const auto at = [&](std::int32_t column) { return Point{SInt16(track.top + 3), SInt16(x(column))}; };
    // Read along the columns, so from the higher numbers down.
    const std::string numbers = std::to_string(length - 100) + ".." + std::to_string(length - 199) + " " +
                                std::to_string(length - 400) + ".." + std::to_string(length - 499);
    EXPECT_EQ(pane.GetHelpText(at(150)), "exon  " + numbers);
    EXPECT_EQ(pane.GetHelpText(at(450)), "exon  " + numbers);
    EXPECT_EQ(pane.GetHelpText(at(300)), "") << "no bar between the parts";
    std::vector<std::pair<std::int32_t, std::int32_t>> bars;
    const RGBColor green = ColorIndexToRGB(3);
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::PaintRect && op.fore.red == green.red && op.fore.green == green.green &&
            op.fore.blue == green.blue)
            bars.emplace_back(op.local.left, op.local.right);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].first, x(100) - 1, 1);
    EXPECT_NEAR(bars[1].second, x(499) + 1, 1);
    Look(host->GetWindow(), "restriction-map-split-feature.png");
}

// The map printed as its window's main pane, through the print dialog into a PDF: the pages hold
// the labels, the fit-width map takes the page's width for the job only, and the pane leaves its
// printing state with its own width and an up-to-date map.
TEST_F(MapPane, AFitWidthMapPrintsAtThePagesWidthAndComesBack)
{
    class MapDocument : public CDocument {
    public:
        MapDocument(CPersistentAlignment* item, CRestEnzMgr& manager)
        {
            Rect bounds{60, 60, 460, 760};
            window_ = new CWindow(&bounds, false, documentProc, false, true, this);
            pane = new CLinearRPane(window_, this, 700, 400, 0, 0, kSizeFixed, kSizeFixed, item, 0, manager);
            SetMainPane(pane);
            window_->Select();
        }
        CLinearRPane* pane;
    };
    const auto cuts = RestrictCuts(kEnzymes);
    ASSERT_FALSE(cuts.empty());
    auto* doc = new MapDocument(item.Get(), manager);
    CLinearRPane& pane = *doc->pane;
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kFitWidth);
    pane.InvalidateFrame();
    doc->GetWindow()->Update();
    app->ProcessOneEvent();
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kLaidOut);
    LongRect before{};
    pane.GetFrame(&before);

    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-map-" + std::to_string(::getpid()) + ".pdf")).string();
    doc->PrepareForPrinting(true);
    const SInt16 pageWidth = doc->GetPageWidth();
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    doc->HandleCommand(9);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_FALSE(printed[0].empty());
    std::vector<std::string> texts;
    for (PicHandle page : printed[0])
        for (const std::string& text : textsOf(page))
            texts.push_back(text);
    for (const auto& [name, positions] : cuts) {
        const std::string label = name + " (" + GroupThousands(std::to_string(positions.front())) + ")";
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end())
            << label << " is printed; " << printed[0].size() << " pages: " << testing::PrintToString(texts);
    }
    // The page is not as wide as the pane, so the pane's width really changed for the job.
    EXPECT_NE(pageWidth - 10, before.right - before.left);
    EXPECT_FALSE(pane.IsPrinting());
    LongRect after{};
    pane.GetFrame(&after);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "the pane's own width again";
    EXPECT_TRUE(pane.Flags() & CLinearRPane::kSitesComputed);
    std::filesystem::remove(pdf);
    doc->SetChanged(false);
    EXPECT_TRUE(doc->RequestClose(false));
}

// The digest view's mode: a click on a label (a real click, through the event queue) chooses its
// enzyme and tells the listener, the chosen enzyme's labels are drawn framed rather than inverted,
// and a click beside every label chooses none and tells the listener so.
TEST_F(MapPane, SingleHighlightChoosesOneEnzymeAndTellsTheListener)
{
    CLinearRPane& pane = host->dlg.pane;
    std::vector<std::string> heard;
    pane.SetSingleHighlight([&heard](const std::string& name) { heard.push_back(name); });
    (void)Drawn();
    ASSERT_FALSE(pane.Labels().empty());
    const auto click = [&](Point drawing) {
        pane.Prepare();
        Point global = drawing;
        LocalToGlobal(&global);
        for (EventKind what : {mouseDown, mouseUp}) {
            EventRecord e{};
            e.what = what;
            e.where = global;
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
        EventRecord next{};
        for (int round = 0; round < 20 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
    };
    const MapLabel target = pane.Labels().back();
    click(Point{std::int16_t(target.rect.top + 2), std::int16_t(target.rect.left + 2)});
    EXPECT_EQ(pane.CurrentEnzyme(), target.name);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], target.name);
    for (const MapLabel& label : pane.Labels())
        EXPECT_EQ(label.flags & kLabelSelected, 0) << label.text << ": framed, not selected";
    const std::vector<std::string> texts = Drawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), target.text), texts.end());
    Look(host->GetWindow(), "restriction-map-single-highlight.png");

    // Beside the labels, below the bar: nothing chosen, and the listener hears the empty name.
    const Rect bar = pane.BarRect();
    click(Point{std::int16_t(bar.bottom + 3), std::int16_t(bar.left + 1)});
    EXPECT_EQ(pane.CurrentEnzyme(), "");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "");
}

// The sequence window's digest view: rows of fragments with a name column of 71 pixels whatever
// the names' widths, no labels on the rows, and a click on a row's bar takes the fragment between
// that enzyme's own cuts (as restrict reports them) around the point.
TEST_F(MapPane, TheDigestViewKeepsItsNameColumnAndTakesTheFragmentBetweenTheRowsOwnCuts)
{
    CLinearRPane& pane = host->dlg.pane;
    std::vector<std::string> heard;
    pane.MakeDigestView([&heard](const std::string& name) { heard.push_back(name); });
    (void)Drawn();
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kLaidOut);
    EXPECT_EQ(pane.Style(), 1);
    EXPECT_TRUE(pane.Flags() & CLinearRPane::kShowFragments);
    const auto cuts = RestrictCuts(kEnzymes);
    const auto& entries = pane.SiteList().Entries();
    ASSERT_EQ(entries.size(), cuts.size());
    const RestSiteEntry* busiest = nullptr;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].barRect.left, CLinearRPane::kDigestNameColumn) << entries[k].name;
        EXPECT_TRUE(pane.RowLabels()[k].empty()) << entries[k].name << ": the digest rows carry no labels";
        if (!busiest || entries[k].positions->size() > busiest->positions->size())
            busiest = &entries[k];
    }
    ASSERT_NE(busiest, nullptr);
    std::vector<std::int32_t> expected;
    for (const auto& [name, positions] : cuts) {
        std::string upper = name;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper == busiest->name)
            expected = positions;
    }
    ASSERT_EQ(*busiest->positions, expected) << busiest->name;
    ASSERT_GE(expected.size(), 3u);
    // The widest gap between two of the row's cuts, clicked in its middle.
    const Rect& bar = busiest->barRect;
    const std::int32_t length = std::int32_t(letters.size());
    auto x = [&](std::int32_t position) { return std::int16_t(bar.left + std::int64_t(double(bar.right - bar.left) * position / length)); };
    std::size_t widest = 0;
    for (std::size_t k = 1; k + 1 < expected.size(); ++k)
        if (expected[k + 1] - expected[k] > expected[widest + 1] - expected[widest])
            widest = k;
    pane.HandleClick(Point{std::int16_t(bar.top + 2), std::int16_t((x(expected[widest]) + x(expected[widest + 1])) / 2)}, 0, 0);
    EXPECT_EQ(item->GetSelectionStart(), expected[widest]);
    EXPECT_EQ(item->GetSelectionEnd(), expected[widest + 1]);
    pane.HandleClick(Point{std::int16_t(bar.top + 2), std::int16_t(bar.right - 1)}, 0, 0);
    EXPECT_EQ(item->GetSelectionStart(), expected.back());
    EXPECT_EQ(item->GetSelectionEnd(), length) << "right of the last cut the fragment runs to the end";

    // The names stand in the column: a click on one chooses that enzyme.
    const std::string busiestName = busiest->name;
    const MapLabel* name = nullptr;
    for (const MapLabel& label : pane.Labels())
        if (label.name == busiestName)
            name = &label;
    ASSERT_NE(name, nullptr);
    EXPECT_LT(name->rect.left, CLinearRPane::kDigestNameColumn);
    pane.HandleClick(Point{std::int16_t(name->rect.top + 2), std::int16_t(name->rect.left + 2)}, 0, 0);
    EXPECT_EQ(pane.CurrentEnzyme(), busiestName);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), busiestName);
    Look(host->GetWindow(), "restriction-map-digest-view.png");
}

// Zooming the window: as high as the map and as wide as its chosen width and 30 more (as wide as
// the screen allows with fit-width); the digest view asks for nothing.
TEST_F(MapPane, TheZoomedSizeFollowsTheMapAndTheDigestViewAsksNothing)
{
    CLinearRPane& pane = host->dlg.pane;
    (void)Drawn();
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kFitWidth);
    LongRect frame{}, bounds{};
    pane.GetFrame(&frame);
    pane.GetBounds(&bounds);
    bool hasH = false, hasV = false;
    SInt16 dh = 0, dv = 0;
    ASSERT_TRUE(pane.GetZoomDelta(&hasH, &dh, &hasV, &dv));
    EXPECT_TRUE(hasH && hasV);
    EXPECT_EQ(dh, 30000 - (frame.right - frame.left));
    EXPECT_EQ(dv, std::min<std::int32_t>(bounds.bottom - bounds.top + 1, 30000) - (frame.bottom - frame.top));
    ASSERT_TRUE(pane.HandleMapKey(13)) << "W: fit-width off";
    ASSERT_TRUE(pane.GetZoomDelta(&hasH, &dh, &hasV, &dv));
    EXPECT_EQ(dh, pane.ChosenWidth() + 30 - (frame.right - frame.left));

    pane.MakeDigestView({});
    hasH = hasV = true;
    EXPECT_FALSE(pane.GetZoomDelta(&hasH, &dh, &hasV, &dv));
    EXPECT_FALSE(hasH || hasV);
}

// The item changed: the map shows at once that it is to be recomputed (its cuts may be gone), the
// header hears of it, and the next drawing computes the map again; a changed selection reaches the
// header too.
TEST_F(MapPane, AChangedItemShowsTheMapIsToBeRecomputedAndTellsTheHeader)
{
    class Header : public CPane {
    public:
        using CPane::CPane;
        void Draw(const Rect*) override { ++draws; }
        int draws = 0;
    } header(host->dlg.GetContents(), host.get(), 100, 10, 0, 0, kSizeFixed, kSizeFixed);
    CLinearRPane& pane = host->dlg.pane;
    pane.SetHeaderPane(&header);
    (void)Drawn();
    ASSERT_TRUE(pane.Flags() & CLinearRPane::kSitesComputed);
    const auto headerDrawn = [&] {
        header.draws = 0;
        host->GetWindow()->Update();
        return header.draws > 0;
    };
    (void)headerDrawn();
    screen.clear();
    item->BroadcastChange(ChangeCode::kContents, nullptr);
    // The canvas keeps texts as Unicode: the Mac OS Roman ellipsis (0xC9) reads U+2026.
    const std::string shown = "Map to be recomputed\xE2\x80\xA6";
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << testing::PrintToString(texts);
    EXPECT_FALSE(pane.Flags() & CLinearRPane::kSitesComputed);
    EXPECT_TRUE(headerDrawn());
    const std::vector<std::string> again = Drawn();
    EXPECT_TRUE(pane.Flags() & CLinearRPane::kSitesComputed) << "the next drawing computes the map";
    EXPECT_EQ(std::find(again.begin(), again.end(), shown), again.end());

    // A second notice before the map was computed again draws nothing of its own.
    item->BroadcastChange(ChangeCode::kContents, nullptr);
    screen.clear();
    item->BroadcastChange(ChangeCode::kContents, nullptr);
    EXPECT_TRUE(screen.texts().empty());
    (void)Drawn();

    item->BroadcastChange(ChangeCode::kSelection, nullptr);
    EXPECT_TRUE(headerDrawn()) << "the selection changed";
    EXPECT_TRUE(pane.Flags() & CLinearRPane::kSitesComputed) << "a selection leaves the map as it is";

    // A hidden map draws nothing over the panes that are shown (a fault once wrote the message over
    // the sequence window's bases while its cut map was put away).
    pane.Hide();
    screen.clear();
    item->BroadcastChange(ChangeCode::kContents, nullptr);
    EXPECT_TRUE(screen.texts().empty()) << testing::PrintToString(screen.texts());
    EXPECT_FALSE(pane.Flags() & CLinearRPane::kSitesComputed) << "hidden, it is still recomputed when next drawn";
    pane.Show();
}
