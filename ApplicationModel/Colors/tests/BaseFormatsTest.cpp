/*
 * Checks which formats each combination of switches produces and what they do to a cell. Most
 * tests set the switches on a plain struct, build a composite from it, run it on one of the
 * constant bases and compare what a recording painter took down. The settings-backed properties
 * and the colour tables are tested directly. A global environment starts Qt before the tests,
 * because measuring a font needs it.
 */
#include "ApplicationModel/Colors/BaseFormats.h"

#include "ApplicationModel/Colors/DNAColors.h"
#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "Model/ProjectSettings.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

// LeakSanitizer calls this hook by name, if it is linked in, to learn which leaks to ignore, hence
// the C linkage. It is marked used because nothing in the program calls it.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:QPlatformScreen\nleak:libfontconfig\n";
}

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Must come before the application object, which picks its platform plugin when
        // constructed. The offscreen one needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QGuiApplication keeps a reference to argc and uses argv for as long as
        // it lives.
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Ends Qt while main is still running, not during the destruction of globals.
    void TearDown() override { application.reset(); }

private:
    std::unique_ptr<QGuiApplication> application;
};
// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership and deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// What a cell ends up with, in the order the calls came.
class RecordingPainter : public BasePainterInterface {
public:
    std::string calls;
    // Starts out invalid, so an invalid colour after painting means that no format set one.
    QColor fore;
    QColor back;
    void save() override { }
    void restore() override { }
    void setBold() override { calls += "bold "; }
    void setUnderline() override { calls += "underline "; }
    void setLowerCase() override { calls += "lower "; }
    void setShowTAsU() override { }
    void setForeColor(const QColor& color) override { fore = color; }
    void setBackColor(const QColor& color) override { back = color; }
    // Written as a decimal number, so the expected text holds 16384 for 0x4000.
    void setTextFlags(int flags) override { calls += "flags" + std::to_string(flags) + " "; }
    void eraseCell(const QRectF&) override { }
    void drawBase(const QRectF&, const HXModel::Base&) override { }
    void drawUnderline(const QRectF&) override { }
    int textFlags() const override { return 0; }
    QPainter* painter() override { return nullptr; }
};

// Sets each switch freely, even in combinations the real settings do not give. It leaves
// highliter() null, so a composite built from it uses the shared highlighter settings.
struct Switches : BaseDisplayProperties {
    Switches() : BaseDisplayProperties(QFont(), 0) { }
    bool edits = false, caseChange = false, confidence = false, backgrounds = false, colorBases = false,
         underline = false, defers = false, overrides = false;
    bool highlightEdits() const override { return edits; }
    bool invertEditCase() const override { return caseChange; }
    bool showConfidenceColors() const override { return confidence; }
    bool colorsAsBackgrounds() const override { return backgrounds; }
    bool showColorBases() const override { return colorBases; }
    bool underlineAmbiguities() const override { return underline; }
    bool highlighterDefers() const override { return defers; }
    bool highlighterOverrides() const override { return overrides; }
};

// Reduces the compiler's type names to the part after the namespace, in member order.
std::vector<std::string> memberTypes(const dna::CompositeBaseFormat& composite)
{
    std::vector<std::string> names;
    for (const auto& member : composite.formats()) {
        // Through a reference to a polymorphic class, typeid gives the type of the actual format,
        // not BaseFormat.
        const auto& format = *member;
        const std::string name = typeid(format).name();
        names.push_back(name.substr(name.find("dna") + 3));
    }
    return names;
}

// Bit 0x20 marks the base as edited, next to code 1 in the low bits.
const HXModel::Base editedA(0, 30, 0x20 | 1);
const HXModel::Base lowC(0, 20, 2);     // at the low boundary (20): low
// One above the low boundary, so it checks that medium starts at 21.
const HXModel::Base mediumG(0, 21, 4);
const HXModel::Base highT(0, 40, 8);    // at the high boundary (40): high
// Confidence 255 yields no confidence colour, as the consensus row below expects.
const HXModel::Base consensusA(0, 255, 1);
// Code 15 has all four base bits set.
const HXModel::Base ambiguousN(0, 50, 15);

// Uses a fresh painter for each call, so nothing carries over from an earlier base.
RecordingPainter paint(const dna::BaseFormat& format, const HXModel::Base& base)
{
    RecordingPainter painter;
    format.format(base, painter);
    return painter;
}

TEST(BaseFormatsTest, AllSwitchesOffDrawsWithThePaintersDefaults)
{
    const auto composite = makeCompositeBaseFormat(Switches());
    EXPECT_TRUE(composite->formats().empty());
    // An edited base is the stricter choice, since it would show at once if an edit format had
    // been added.
    const RecordingPainter painter = paint(*composite, editedA);
    EXPECT_EQ(painter.calls, "");
    EXPECT_FALSE(painter.fore.isValid());
    EXPECT_FALSE(painter.back.isValid());
}

TEST(BaseFormatsTest, DefaultSwitches)
{
    Switches defaults;
    defaults.edits = true;
    defaults.confidence = true;
    const auto composite = makeCompositeBaseFormat(defaults);
    // The count and the positions both matter, because position is precedence: edits have to come
    // before confidence.
    EXPECT_EQ(memberTypes(*composite).size(), 3u);
    EXPECT_TRUE(dynamic_cast<dna::ForeColorEditBoldFormat*>(composite->formats()[0].get()));
    EXPECT_TRUE(dynamic_cast<dna::BackColorConfidenceBaseFormat*>(composite->formats()[1].get()));
    EXPECT_TRUE(dynamic_cast<dna::ForeColorConfidenceBaseFormat*>(composite->formats()[2].get()));

    RecordingPainter edited = paint(*composite, editedA);
    EXPECT_EQ(edited.calls, "bold ");
    EXPECT_EQ(edited.fore, QColor(249, 53, 156));
    EXPECT_FALSE(edited.back.isValid()) << "edited bases have no confidence colour";

    struct Row {
        const char* name;
        HXModel::Base base;
        QColor fore;
        QColor back;
    };
    for (const Row& row : {Row {"low", lowC, Qt::white, QColor(37, 92, 185)},
                           Row {"medium", mediumG, Qt::black, QColor(153, 203, 254)},
                           Row {"high", highT, Qt::black, QColor(203, 254, 254)},
                           Row {"consensus", consensusA, QColor(), QColor()}}) {
        // One base for each confidence result. The consensus row expects invalid colours, which
        // means neither setter was called.
        const RecordingPainter painter = paint(*composite, row.base);
        EXPECT_EQ(painter.fore, row.fore) << row.name;
        EXPECT_EQ(painter.back, row.back) << row.name;
    }
}

TEST(BaseFormatsTest, EditStylesByTheProjectsChoice)
{
    Switches caseChange;
    caseChange.edits = true;
    caseChange.caseChange = true;
    const auto composite = makeCompositeBaseFormat(caseChange);
    // Both edit switches are on, as for project setting 3, yet only the case-change format may be
    // added.
    ASSERT_EQ(composite->formats().size(), 1u);
    const RecordingPainter painter = paint(*composite, editedA);
    EXPECT_EQ(painter.calls, "bold lower ");
    EXPECT_EQ(painter.fore, QColor(249, 53, 156));

    // A copy that differs only in where the colour goes: the magenta moves to the cell and the
    // letter turns white.
    Switches backgrounds = caseChange;
    backgrounds.backgrounds = true;
    const RecordingPainter onMagenta = paint(*makeCompositeBaseFormat(backgrounds), editedA);
    EXPECT_EQ(onMagenta.fore, QColor(Qt::white));
    EXPECT_EQ(onMagenta.back, QColor(249, 53, 156));
}

TEST(BaseFormatsTest, ColourBasesAsBackgroundsHideTheConfidenceColours)
{
    Switches both;
    both.confidence = true;
    both.colorBases = true;
    both.backgrounds = true;
    // This base has code 2 and low confidence, so either display could colour the cell. The base
    // colour comes earlier in the composite and wins, giving (51, 0, 212) and not (37, 92, 185).
    const RecordingPainter painter = paint(*makeCompositeBaseFormat(both), lowC);
    EXPECT_EQ(painter.fore, QColor(Qt::white));
    EXPECT_EQ(painter.back, QColor(51, 0, 212));

    // As text colour the base format leaves the background open, so each display now supplies one
    // of the two colours.
    both.backgrounds = false;
    const RecordingPainter asText = paint(*makeCompositeBaseFormat(both), lowC);
    EXPECT_EQ(asText.fore, QColor(51, 0, 212)) << "the DNA colour wins the text";
    EXPECT_EQ(asText.back, QColor(37, 92, 185)) << "the confidence background still shows";
}

TEST(BaseFormatsTest, AmbiguitiesAndTheHighlighter)
{
    Switches underline;
    underline.underline = true;
    EXPECT_EQ(paint(*makeCompositeBaseFormat(underline), ambiguousN).calls, "underline ");
    // An unambiguous base must leave no call at all.
    EXPECT_EQ(paint(*makeCompositeBaseFormat(underline), highT).calls, "");
    EXPECT_EQ(paint(dna::AmbiguousBoldFormat(), ambiguousN).calls, "bold ");
    EXPECT_EQ(paint(dna::DontDrawTextFormat(), highT).calls, "flags16384 ");
    EXPECT_TRUE(dna::isAmbiguous(ambiguousN));
    // A default base does not count as ambiguous.
    EXPECT_FALSE(dna::isAmbiguous(HXModel::Base()));

    HighliterSettings highliter;
    highliter.colorRed = 255;
    highliter.colorGreen = 255;
    highliter.colorBlue = 0;
    const dna::HighliterBaseFormat format(highliter);
    const HXModel::Base anyBase(0, 10, 1);
    // Compared with the settings' own test, so the check holds whatever the default highlighter
    // matches.
    EXPECT_EQ(format.hasBackColor(anyBase), highliter.highlightTest()(anyBase));
    EXPECT_EQ(format.backColor(anyBase), QColor(255, 255, 0));
    // Yellow is light, with a luminance of about 226, so the text is black.
    EXPECT_EQ(format.foreColor(anyBase), QColor(Qt::black));
}

TEST(BaseFormatsTest, ProjectAndApplicationSwitches)
{
    ApplicationSettings application;
    HXModel::ProjectSettings project;
    HighliterSettings highliter;
    ConfidenceSettings confidence;
    // Built before the settings are changed below, so the later checks also show that the switches
    // are read afresh on each query.
    const RealBaseDisplayProperties properties(application, project, highliter, confidence, QFont(), 0);
    EXPECT_TRUE(properties.highlightEdits());
    EXPECT_FALSE(properties.invertEditCase());
    EXPECT_TRUE(properties.showConfidenceColors());
    EXPECT_TRUE(properties.showFeatures());
    EXPECT_GT(properties.cellWidth(), 0);
    EXPECT_GT(properties.cellHeight(), 0);
    project.setDisplayBaseEditsAs(1);
    EXPECT_FALSE(properties.highlightEdits());
    // highlightEdits() is true for this setting as well; only the composite chooses between them.
    project.setDisplayBaseEditsAs(3);
    EXPECT_TRUE(properties.invertEditCase());
    project.setDisplayBaseAmbiguitiesAs(true);
    EXPECT_TRUE(properties.underlineAmbiguities());
    // Stated as a formula, so it holds whether or not the default highlighter is active.
    EXPECT_EQ(properties.highlighterDefers(), highliter.isActive() && !highliter.overridesOtherDisplays);
    EXPECT_EQ(properties.highlighterOverrides(), highliter.isActive() && highliter.overridesOtherDisplays);
}

TEST(ColoursTest, TablesAndTexts)
{
    EXPECT_EQ(DNAColors::baseColor(HXModel::BaseCode(0)), QColor(2, 171, 234));
    // Code 5 combines 1 and 4, so it gets the colour shared with the gap.
    EXPECT_EQ(DNAColors::baseColor(HXModel::BaseCode(5)), QColor(2, 171, 234));
    EXPECT_EQ(DNAColors::baseColor(HXModel::BaseCode(4)), QColor(Qt::black));
    EXPECT_EQ(DNAColors::baseCssColor(HXModel::BaseCode(1)), "rgb(0,153,51)");
    EXPECT_EQ(ConfidenceColors::cssColor(3), "rgb(255,255,255)");
    // Index 3 is the last valid one. The failed assertion surfaces here as an exception.
    EXPECT_THROW(ConfidenceColors::color(4), std::runtime_error);
    EXPECT_EQ(DNAColors::labelTextColor(HXModel::Color(HXModel::Color::Yellow)), QColor(Qt::black));
    EXPECT_EQ(DNAColors::labelTextColor(HXModel::Color(HXModel::Color::NoColor)), QColor(Qt::white));
    EXPECT_EQ(contrastingTextColor(QColor(138, 43, 226)), QColor(Qt::white));
    EXPECT_EQ(contrastingTextColor(QColor(255, 255, 0)), QColor(Qt::black));
    // The comparison is strict, so a luminance equal to the limit still gets white text.
    EXPECT_EQ(contrastingTextColor(QColor(153, 153, 153)), QColor(Qt::white)) << "153 itself is dark";
    // The pixel size has to come back unchanged, which a size given in points would not ensure.
    EXPECT_EQ(pixelFont("Sans", 13, QFont::Bold, true).pixelSize(), 13);
}

} // namespace
