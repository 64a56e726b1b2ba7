// Legacy contig hand-over: base conversion, the trim preferences with their repair, and a trim
// through the exports whose callback reports each fragment's kept interval.
#include "BridgeGateWay/LegacyContig.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"
#include "Platform/CFPreferences.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace fs = boost::filesystem;

namespace {

// An empty vector gives an equal begin and end, which is how these tests hand over bases without
// scores or peaks.
HXModel::BaseContainer convert(std::vector<unsigned char> bases, std::vector<unsigned char> confidences,
    std::vector<unsigned short> peaks, bool strand = true)
{
    return LegacyBases::makeFromLegacy(bases.data(), bases.data() + bases.size(), confidences.data(),
        confidences.data() + confidences.size(), peaks.data(), peaks.data() + peaks.size(), strand);
}

TEST(LegacyBases, ConvertsCodesFlagsAndScores)
{
    // 0x10 alone is a gap, and its score of 9 is dropped. 0x81 is code 1 with the edited flag in
    // bit 7. 0x61 has bits 5 and 6 set, which leave no trace. With no peaks given, the index stays
    // 0.
    const HXModel::BaseContainer bases = convert({ 0x10, 0x81, 0x61, 0x04 }, { 9, 30, 40, 50 }, {});
    ASSERT_EQ(bases.size(), 4u);
    EXPECT_TRUE(bases.at(0).isGap());
    EXPECT_EQ(bases.at(0).confidence, HXModel::Base::NoConfidence);
    EXPECT_TRUE(bases.at(1).edited());
    EXPECT_EQ(bases.at(1).code().value(), 1);
    EXPECT_FALSE(bases.at(2).edited()) << "bits 5 and 6 are dropped";
    EXPECT_EQ(bases.at(3).confidence, 50);
    EXPECT_EQ(bases.at(3).peakIndex, 0);
}

TEST(LegacyBases, MismatchedCountsAreIgnored)
{
    // One score for two bases cannot be matched up, so no base gets one. The two peaks do match
    // the bases in number but are dropped as well.
    const HXModel::BaseContainer bases = convert({ 1, 2 }, { 30 }, { 5, 9 });
    EXPECT_EQ(bases.at(0).confidence, HXModel::Base::NoConfidence);
    EXPECT_EQ(bases.at(1).peakIndex, 0) << "peaks are ignored when the confidences' count differs";
}

TEST(LegacyBases, BrokenInputIsAnAssertion)
{
    // A byte must hold either a base code or the gap bit: 0x00 has neither and 0x11 has both.
    EXPECT_THROW(convert({ 0x00 }, {}, {}), std::runtime_error);
    EXPECT_THROW(convert({ 0x11 }, {}, {}), std::runtime_error);
    EXPECT_THROW(convert({ 1, 2 }, {}, { 9, 5 }, true), std::runtime_error) << "descending peaks on the sequenced strand";
    EXPECT_NO_THROW(convert({ 1, 2 }, {}, { 5, 5 }, false)) << "equal end peaks: the flag decides";
}

// Gives each test an empty preferences folder of its own, so the user's settings are neither read
// nor changed.
class TrimPreferences : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("rw-prefs-%%%%%%%%");
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        // Values cached from the former folder would otherwise still be served after the variable
        // changes.
        Platform::ResetPreferencesCache();
    }
    void TearDown() override
    {
        Platform::ResetPreferencesCache();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(TrimPreferences, UnreadableValuesAreRepairedAndMissingOnesCreated)
{
    // The same object is used throughout and sees each later write, so the values are looked up at
    // each call and not kept from construction.
    const ApplicationPreferences preferences;
    EXPECT_EQ(preferences.trim5primeMax(), 50);
    // "x" is what read returns for an absent key, so "50" proves that the getter above stored the
    // default. The getter has to run first.
    EXPECT_EQ(PersistentPreferences::read("EvidenceBasedEndsTrim5primeMax", "x"), "50");
    // A leading space is enough to make a number unreadable: " 30" becomes 50, not 30.
    for (const char* bad : { "abc", " 30" }) {
        PersistentPreferences::write("EvidenceBasedEndsTrim5primeMax", bad);
        EXPECT_EQ(preferences.trim5primeMax(), 50) << bad;
        EXPECT_EQ(PersistentPreferences::read("EvidenceBasedEndsTrim5primeMax", "x"), "50") << bad;
    }
    PersistentPreferences::write("EvidenceBasedEndsTrim3primeMax", "500");
    EXPECT_EQ(preferences.trim3primeMax(), 500) << "no range check here";
    // The flag is read as a number, so the word "true" is unreadable and is replaced by "0", while
    // "+1" below counts as true.
    PersistentPreferences::write("EvidenceBasedEndsTrimIsStrandSensitive", "true");
    EXPECT_FALSE(preferences.trimIsStrandSensitive());
    EXPECT_EQ(PersistentPreferences::read("EvidenceBasedEndsTrimIsStrandSensitive", "x"), "0");
    PersistentPreferences::write("EvidenceBasedEndsTrimIsStrandSensitive", "+1");
    EXPECT_TRUE(preferences.trimIsStrandSensitive());
}

// The trim reports through a plain function, which can capture nothing, so the intervals gather
// here and the test clears them first.
std::vector<std::pair<int, int>> keptIntervals;
void recordKept(int begin, int end)
{
    keptIntervals.emplace_back(begin, end);
}

TEST_F(TrimPreferences, ReferenceOnlyContigKeepsItsWholeExtent)
{
    keptIntervals.clear();
    // The calls build on each other: the contig, then a fragment in it, its bases, its placing at
    // 0, and only then the trim.
    beginContig("c");
    beginFragment("ref", true, true);
    const std::vector<unsigned char> bases(12, 1);
    fragmentSetBases(bases.data(), bases.data() + bases.size(), nullptr, nullptr, nullptr, nullptr);
    addToContig(0);
    evidenceBasedEndsTrim(&recordKept);
    // One fragment gives one report. The end is one past the last kept base, so 12 bases give 0
    // and 12.
    EXPECT_EQ(keptIntervals, (std::vector<std::pair<int, int>> { { 0, 12 } }));
}

} // namespace
