/*
 * Checks the display settings groups one by one, then together through a registry and a temporary
 * INI file. The highlighter is tested against a table of bases, and the other group tests pin down
 * factory values, conversions and how many valuesChanged signals a call causes. The fixture builds
 * its own registry and groups, so its tests do not touch the process-wide instances. Signal counts
 * are running totals within a test, so inserting a call shifts the later expectations.
 */
#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ChromatogramSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "ApplicationModel/Settings/HistogramSettings.h"
#include "Model/Base.h"
#include "Utilities/Assert.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using HXModel::Base;
using Interval = HXUtilities::Intervals::Interval;

// A base with a code (A 1, C 2, G 4, T 8, gap 0), a confidence and the edited flag.
Base makeBase(unsigned code, int confidence, bool edited = false)
{
    // The last byte combines the base code in its low bits with 32 for the edited flag: an edited
    // C is 2 | 32 = 34.
    return Base(0, std::uint8_t(confidence), std::uint8_t(code | (edited ? 32u : 0u)));
}

// One table row: the highlighter's modifier and three conditions, then the base to try and the
// expected answer.
struct HighlightCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // An int and not a MatchModifier, so that a row can hold -1.
    int modifier;
    bool ambiguous, unambiguous, confidence;
    unsigned code;
    int baseConfidence;
    bool edited;
    bool expected;
};

class HighlightTest : public ::testing::TestWithParam<HighlightCase> { };

TEST_P(HighlightTest, MatchesTheTable)
{
    const HighlightCase& row = GetParam();
    // The stored modifier is a plain number (an INI file can hold any), so an unknown one is set
    // after construction rather than forced into the enumeration.
    HighliterSettings settings(true, HighliterSettings::Any, row.ambiguous, row.unambiguous,
                               row.confidence, Interval::makeInclusive(1, 20), true, 1, 2, 3);
    settings.matchModifier = row.modifier;
    EXPECT_EQ(settings.highlightTest()(makeBase(row.code, row.baseConfidence, row.edited)), row.expected);
}

// Plain int copies keep the rows below short and fit the int field of HighlightCase.
constexpr int Any = HighliterSettings::Any;
constexpr int All = HighliterSettings::All;

// Code 15 has all four base bits set (N) and 1 | 4 = 5 means A or G (R). A gap, code 0, counts as
// unambiguous but does not meet the confidence condition, even at 10. The interval 1 to 20
// includes its ends, so 20 matches and 21 does not. Under All, ambiguous and unambiguous together
// can match no base, while under Any they match every one.
INSTANTIATE_TEST_SUITE_P(
    Rows, HighlightTest,
    ::testing::Values(
        HighlightCase {"anyBothMatchesEverything", Any, true, true, false, 1, 90, false, true},
        HighlightCase {"anyBothMatchesGap", Any, true, true, true, 0, 255, false, true},
        HighlightCase {"allBothMatchesNothing", All, true, true, true, 15, 10, false, false},
        HighlightCase {"anyAmbiguousN", Any, true, false, false, 15, 90, false, true},
        HighlightCase {"anyAmbiguousR", Any, true, false, false, 1 | 4, 90, false, true},
        HighlightCase {"anyAmbiguousNotA", Any, true, false, false, 1, 5, false, false},
        HighlightCase {"anyAmbiguousNotGap", Any, true, false, false, 0, 5, false, false},
        HighlightCase {"anyAmbiguousOrLowConfidence", Any, true, false, true, 1, 5, false, true},
        HighlightCase {"allAmbiguousAndLowConfidence", All, true, false, true, 15, 5, false, true},
        HighlightCase {"allAmbiguousButHighConfidence", All, true, false, true, 15, 50, false, false},
        HighlightCase {"unambiguousGapMatches", Any, false, true, false, 0, 255, false, true},
        HighlightCase {"unambiguousNotN", Any, false, true, false, 15, 10, false, false},
        HighlightCase {"anyUnambiguousOrConfidence", Any, false, true, true, 15, 10, false, true},
        HighlightCase {"allUnambiguousAndConfidence", All, false, true, true, 8, 10, false, true},
        HighlightCase {"allUnambiguousConfidenceGapFails", All, false, true, true, 0, 10, false, false},
        HighlightCase {"confidenceOnlyInside", Any, false, false, true, 2, 20, false, true},
        HighlightCase {"confidenceOnlyOutside", All, false, false, true, 2, 21, false, false},
        HighlightCase {"editedNeverMeetsConfidence", Any, false, false, true, 2, 10, true, false},
        HighlightCase {"unknownModifierMatchesNothing", -1, true, false, false, 15, 10, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighliterSettingsTest, InactiveUnlessAppliedWithACondition)
{
    HighliterSettings settings;
    EXPECT_FALSE(settings.isActive());
    // The base would meet both the ambiguous and the low-confidence condition, so false shows that
    // the default settings select nothing.
    EXPECT_FALSE(settings.highlightTest()(makeBase(15, 5)));
    settings.applyHighlighter = true;
    // Switching the highlighter on is not enough; at least one condition has to be chosen too.
    EXPECT_FALSE(settings.isActive());
    settings.includeConfidenceThreshold = true;
    EXPECT_TRUE(settings.isActive());
}

TEST(HighliterSettingsTest, PartialLoadsLeaveValuesAndCountSignals)
{
    HighliterSettings settings;
    QSignalSpy changes(&settings, SIGNAL(valuesChanged()));
    // These two entries are stored without a signal, unlike those of the last load in this test.
    settings.loadValues({{"ApplyHighlighter", true}, {"MatchModifier", "Any"}});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(settings.applyHighlighter);
    EXPECT_EQ(settings.matchModifier, HighliterSettings::Any);

    // The interval needs both bounds and the colour all three parts. With the upper bound and blue
    // absent, neither is taken over in part: the interval stays 1 to 20 and red stays 138.
    settings.loadValues({{"ConfidenceLowerBound", 5}, {"ColorRed", 1}, {"ColorGreen", 2}});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(settings.confidenceInterval, Interval::makeInclusive(1, 20));
    EXPECT_EQ(settings.colorRed, 138);

    settings.loadValues({{"IncludeAmbiguousBases", true}, {"IncludeConfidenceThreshold", true},
                         {"ConfidenceLowerBound", 5}, {"ConfidenceUpperBound", 9}, {"OverridesOtherDisplays", false},
                         {"ColorRed", "red"}, {"ColorGreen", 2}, {"ColorBlue", 3}});
    // One signal each for the two include flags, the interval, the override flag and the colour;
    // the two bounds count once together, as do the three colour parts.
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(settings.confidenceInterval, Interval::makeInclusive(5, 9));
    EXPECT_EQ(settings.colorRed, 0) << "a plain conversion of a text gives 0";
    EXPECT_FALSE(settings.overridesOtherDisplays);
}

TEST(ChromatogramSettingsTest, SettersSignalOnlyChanges)
{
    ChromatogramSettings settings;
    QSignalSpy changes(&settings, SIGNAL(valuesChanged()));
    // These three calls repeat the factory values, so none of them may signal.
    settings.setHorizontalScaleFactor(2.0f);
    settings.setVerticalWindowSize(QSize(700, 300));
    settings.setChromatogramHeight(ChromatogramSettings::Standard);
    EXPECT_EQ(changes.count(), 0);
    settings.setVerticalWindowSize(QSize(700, 301));
    // NaN compares unequal even to itself, so the second identical call counts as a change as
    // well: one signal for the size and two for the scale make 3.
    settings.setHorizontalScaleFactor(std::numeric_limits<float>::quiet_NaN());
    settings.setHorizontalScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(changes.count(), 3);
}

struct HeightCase {
    int height;
    int pixels;
};

TEST(ChromatogramSettingsTest, HeightsInPixelsAndTheInvalidHeight)
{
    ChromatogramSettings settings;
    for (const HeightCase row : {HeightCase {0, 25}, HeightCase {1, 43}, HeightCase {2, 72}, HeightCase {3, 122}}) {
        // Assigned directly, since the table works with plain numbers; the setter takes an
        // enumerator.
        settings.chromatogramHeight = row.height;
        EXPECT_EQ(settings.chromatogramHeightInPixels(), row.pixels) << row.height;
    }
    // "Medium" names no height, so the load leaves -1, a value with no pixel height, and asking
    // for one throws.
    settings.loadValues({{"ChromatogramHeight", "Medium"}});
    EXPECT_EQ(settings.chromatogramHeight, -1);
    EXPECT_THROW(settings.chromatogramHeightInPixels(), std::runtime_error)
        << "the default reporter raises the invalid-height report";
    // The factor 0.57 needs both the compressSCF setting and a true argument; if either is missing
    // the factor is 1.
    EXPECT_DOUBLE_EQ(settings.scfCompressionFactor(true), 1.0);
    settings.compressSCF = true;
    EXPECT_DOUBLE_EQ(settings.scfCompressionFactor(true), 0.57);
    EXPECT_DOUBLE_EQ(settings.scfCompressionFactor(false), 1.0);
}

TEST(HistogramSettingsTest, ToggleAndReset)
{
    HistogramSettings settings;
    QSignalSpy changes(&settings, SIGNAL(valuesChanged()));
    // The mode is None from the start, so resetting has nothing to change and stays silent.
    settings.setDefaults();
    EXPECT_EQ(changes.count(), 0);
    settings.toggleHistogramMode(HistogramSettings::Confidence60);
    EXPECT_EQ(settings.histogramMode, HistogramSettings::Confidence60);
    EXPECT_EQ(settings.histogramMaximum(), 60);
    // Toggling to a different mode switches straight to it; only toggling the mode already shown,
    // as in the next toggle, turns the histogram off.
    settings.toggleHistogramMode(HistogramSettings::Confidence100);
    EXPECT_EQ(settings.histogramMaximum(), 100);
    settings.toggleHistogramMode(HistogramSettings::Confidence100);
    EXPECT_EQ(settings.histogramMode, HistogramSettings::None);
    EXPECT_EQ(settings.histogramMaximum(), 0);
    EXPECT_EQ(changes.count(), 3);
    // Unlike toggling, setting the current mode again emits nothing, so the total stays at 3.
    settings.setHistogramMode(HistogramSettings::None);
    EXPECT_EQ(changes.count(), 3);
}

TEST(ApplicationSettingsTest, FlagSettersEmitBothSignalsAlways)
{
    ApplicationSettings settings;
    QSignalSpy changes(&settings, SIGNAL(valuesChanged()));
    QSignalSpy display(&settings, SIGNAL(baseDisplayPropertiesChanged()));
    settings.setDisplayFeatures(true);
    settings.setDisplayMotifs(false);
    EXPECT_EQ(display.count(), 2);
    EXPECT_EQ(changes.count(), 2);
    // The edit mode setter and the empty load add two valuesChanged between them but no
    // baseDisplayPropertiesChanged, because neither alters how bases are displayed.
    settings.setEditMode(2);
    settings.loadValues({});
    EXPECT_EQ(display.count(), 2);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(settings.editMode(), 2);
    EXPECT_EQ(settings.enzymeFileName(), "rebase.type 2.802-f6.txt");
}

TEST(ConfidenceSettingsTest, FactoryBoundariesClassify)
{
    const HXModel::ConfidenceClassifier classifier = ConfidenceSettings().classifier();
    // The low boundary belongs to low and the high boundary to high, which leaves 21 to 39 as
    // medium. A confidence of 255 falls in no class, although it is above 40.
    EXPECT_TRUE(classifier.isLow(20));
    EXPECT_TRUE(classifier.isMedium(21));
    EXPECT_TRUE(classifier.isMedium(39));
    EXPECT_TRUE(classifier.isHigh(40));
    EXPECT_FALSE(classifier.isLow(255) || classifier.isMedium(255) || classifier.isHigh(255));
}

// Gives each test fresh groups with factory values, a registry that knows them and an empty
// folder.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a usable folder.
        ASSERT_TRUE(folder.isValid());
        // The order of registration is the order of visiting, which
        // RestoreDefaultsVisitsEveryGroupInOrder relies on.
        registry.registerGroup(&highliter);
        registry.registerGroup(&chromatogram);
        registry.registerGroup(&histogram);
        registry.registerGroup(&application);
        registry.registerGroup(&confidence);
        registry.registerGroup(&processor);
    }
    QString path() const { return folder.filePath("preferences.ini"); }

    QTemporaryDir folder;
    // Holds plain pointers to the groups below, which it does not own; as members of the same
    // fixture they stay alive for the whole test body.
    SettingsRegistry registry;
    HighliterSettings highliter;
    ChromatogramSettings chromatogram;
    HistogramSettings histogram;
    ApplicationSettings application;
    ConfidenceSettings confidence;
    ProcessorSettings processor;
};

TEST_F(SettingsFileTest, SavedValuesComeBackEnumerationsByName)
{
    highliter.matchModifier = HighliterSettings::All;
    highliter.setConfidenceInterval(Interval::makeInclusive(3, 30));
    highliter.setColor(1, 2, 3);
    chromatogram.setOrientation(Qt::Horizontal);
    chromatogram.setChromatogramHeight(ChromatogramSettings::Tall);
    chromatogram.setHorizontalScaleFactor(1.5f);
    chromatogram.setVerticalWindowSize(QSize(10, 20));
    histogram.setHistogramMode(HistogramSettings::Confidence100);
    application.setDisplayMotifs(true);
    application.setEnzymeFileName("enzymes.txt");
    application.setEditMode(1);
    // The low boundary lies above the high one on purpose: the pair has to come back as it was
    // given, neither swapped nor adjusted.
    confidence.setBoundaries(30, 10);
    processor.processorCount = 0;
    registry.saveToFile(path());

    // Reads the file by section and key, so the stored names are checked apart from the groups'
    // own loading code.
    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Highliter Settings/MatchModifier").toString(), "All");
    EXPECT_EQ(file.value("Chromatogram Settings/Orientation").toString(), "Horizontal");
    EXPECT_EQ(file.value("Histogram Settings/HistogramMode").toString(), "Confidence100");
    EXPECT_FALSE(file.contains("Application/editMode"));

    // Without this reset the checks after the load would pass on values still in memory, even if
    // nothing had been read.
    registry.restoreDefaults();
    EXPECT_EQ(chromatogram.orientation, Qt::Vertical);
    EXPECT_EQ(application.editMode(), 0);
    // A third value tells the cases apart: 1 was current when saving and 0 is the default, so only
    // an untouched edit mode is still 2.
    application.setEditMode(2);
    registry.loadFromFile(path());
    EXPECT_EQ(highliter.confidenceInterval, Interval::makeInclusive(3, 30));
    EXPECT_EQ(highliter.colorBlue, 3);
    EXPECT_EQ(chromatogram.orientation, Qt::Horizontal);
    EXPECT_EQ(chromatogram.chromatogramHeight, ChromatogramSettings::Tall);
    EXPECT_FLOAT_EQ(chromatogram.horizontalScaleFactor, 1.5f);
    EXPECT_EQ(chromatogram.verticalWindowSize, QSize(10, 20));
    EXPECT_EQ(histogram.histogramMode, HistogramSettings::Confidence100);
    EXPECT_TRUE(application.displayMotifs());
    EXPECT_EQ(application.enzymeFileName(), "enzymes.txt");
    EXPECT_EQ(application.editMode(), 2) << "the edit mode is not stored";
    EXPECT_EQ(confidence.lowConfidenceBoundary, 30);
    EXPECT_EQ(confidence.highConfidenceBoundary, 10);
    EXPECT_EQ(processor.processorCount, 0);
}

TEST_F(SettingsFileTest, MissingOrForeignFilesChangeNothingAndSavingKeepsOtherKeys)
{
    // A marker value; a load that wrongly reset the group or wrote zeros would lose it.
    chromatogram.setHorizontalWindowWidth(123);
    registry.loadFromFile(folder.filePath("missing.ini"));
    EXPECT_EQ(chromatogram.horizontalWindowWidth, 123);

    {
        QFile garbage(path());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // Mixes unreadable bytes with a valid section whose key the processor group does not know,
        // so one file covers both loading junk and keeping foreign keys.
        garbage.write("\x01\x02 not an ini file\n[Processor]\nOldKey=kept\n");
    }
    registry.loadFromFile(path());
    EXPECT_EQ(chromatogram.horizontalWindowWidth, 123);
    // Saves over the same file, which must merge: OldKey survives beside the newly written window
    // width.
    registry.saveToFile(path());
    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Processor/OldKey").toString(), "kept");
    EXPECT_EQ(file.value("Chromatogram Settings/HorizontalWindowWidth").toInt(), 123);
}

TEST_F(SettingsFileTest, RestoreDefaultsVisitsEveryGroupInOrder)
{
    std::vector<std::string> order;
    // The handler holds order by reference, so no group may emit once this test body has returned.
    // The group pointer is copied, since the loop variable changes with each pass.
    for (SettingsGroup* group : registry.groups())
        QObject::connect(group, &SettingsGroup::valuesChanged,
                         [&order, group] { order.push_back(group->groupName().toStdString()); });
    // Set directly so that no signal is recorded yet, and needed at all because the histogram
    // group emits on reset only when its mode was not None.
    histogram.histogramMode = HistogramSettings::Confidence60;
    registry.restoreDefaults();
    // The processor group resets without a signal.
    EXPECT_EQ(order, (std::vector<std::string> {"Highliter Settings", "Chromatogram Settings", "Histogram Settings",
                                                "Application", "ConfidenceColors"}));
    EXPECT_EQ(histogram.histogramMode, HistogramSettings::None);
}

TEST(SettingsRegistryTest, DisplayGroupsRegisterInTheirOrder)
{
    // A local registry, so the check starts from an empty list and adds nothing to
    // SettingsRegistry::instance().
    SettingsRegistry registry;
    registerDisplaySettings(registry);
    std::vector<std::string> names;
    for (SettingsGroup* group : registry.groups())
        names.push_back(group->groupName().toStdString());
    // The same sequence the fixture sets up by hand; a group added to registerDisplaySettings has
    // to be added here as well.
    EXPECT_EQ(names, (std::vector<std::string> {"Highliter Settings", "Chromatogram Settings", "Histogram Settings",
                                                "Application", "ConfidenceColors", "Processor"}));
}

} // namespace
