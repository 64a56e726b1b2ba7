// The base map's lines as drawn: the features line with each feature's colour over its span and
// name, and the translations in the naming style the preferences ask for.
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Translation/AminoAcids.h"

#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace base_map_lines {

using Contig = HXCounted<CPersistentAlignment>;

Contig MapContig(const std::vector<std::pair<std::string, std::int32_t>>& reads)
{
    Contig contig = Contig::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename("Contig map lines", false);
    for (const auto& [letters, offset] : reads)
        contig->AddChild(
            Contig::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(ScratchProjectDatabase(), letters, offset).Get()))
                .Get(),
            100000, false);
    (void)contig->GetChildExtent();
    return contig;
}

void AddFeature(CPersistentAlignment& fragment, const std::string& name, std::int32_t first, std::int32_t last,
                std::uint8_t colour)
{
    HXCounted<CFeature> feature = fragment.GetFeatureList()->NewFeature();
    feature->SetName(name);
    feature->SetStart(first, false);
    feature->SetEnd(last, false);
    feature->SetColor(colour);
    feature->SetShown(true);
}

// The naming style for one test; the amino-acid table as the application loads it.
struct NameStyle {
    explicit NameStyle(std::int16_t style) : saved(LegacyPreferenceRecord().aminoAcidNameStyle)
    {
        LoadAminoAcidTable(nullptr);
        LegacyPreferenceRecord().aminoAcidNameStyle = style;
    }
    ~NameStyle() { LegacyPreferenceRecord().aminoAcidNameStyle = saved; }
    std::int16_t saved;
};

// Two overlapping features of a fragment that starts at column 2: red "ab" over its bases 0-5
// and blue "long-name" over 4-7. Overlap shows ':', each span and name in its feature's colour,
// the later feature's name written over the earlier one's marks.
TEST(BaseMapLines, TheFeaturesLineColoursEachFeaturesSpanAndName)
{
    Contig contig = MapContig({{"ACGTACGTACGT", 2}});
    CPersistentAlignment& fragment = *contig->GetChild(1);
    AddFeature(fragment, "ab", 0, 5, 2);
    AddFeature(fragment, "long-name", 4, 7, 4);
    std::vector<std::int8_t> colours;
    const std::string line = CBaseMapPane::LineText(*contig, CBaseMapPane::kFeatures, 0, 16, 0, true, &colours);
    // Spans: red 2-7, blue 6-9; blue's name (9 letters over 4 columns) starts at 6 + (4 - 9) / 2 = 4.
    EXPECT_EQ(line, "  (.long-name   ");
    ASSERT_EQ(colours.size(), 16u);
    const std::int8_t t = CBaseMapPane::kTextColour;
    EXPECT_EQ(colours, (std::vector<std::int8_t>{t, t, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, t, t, t}));

    // Drawn from column 8 on: the name keeps its columns, cut at the left.
    colours.clear();
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kFeatures, 8, 6, 0, true, &colours), "-name ");
    EXPECT_EQ(colours, (std::vector<std::int8_t>{4, 4, 4, 4, 4, t}));
    // The features line is blank when the display leaves features out, and carries no colour.
    colours.clear();
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kFeatures, 0, 16, 0, false, &colours), std::string(16, ' '));
    EXPECT_EQ(colours, (std::vector<std::int8_t>(16, t)));
}

// Overlapping marks step up one level per feature: '.', ':', then the division sign.
TEST(BaseMapLines, OverlappingFeaturesStepTheirMarksUp)
{
    Contig contig = MapContig({{"ACGTACGTACGTACGTACGT", 0}});
    CPersistentAlignment& fragment = *contig->GetChild(1);
    AddFeature(fragment, "", 0, 9, 3);
    AddFeature(fragment, "", 2, 7, 3);
    AddFeature(fragment, "", 3, 6, 5);
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kFeatures, 0, 12, 0, true), "(.((\xD6\xD6)).)  ");
}

// With three-letter names each codon's name stands over its three bases; one-letter styles keep
// the letter over the middle base.
TEST(BaseMapLines, TranslationsFollowTheNamingStyle)
{
    Contig coding = MapContig({{"ATGGCC:AAA", 0}, {"ATGGCC:AAA", 0}});
    {
        NameStyle style(1);
        EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame1, 0, 10, 0, false), " M  A   K ");
    }
    NameStyle style(3);
    // The gap column 6 is stepped over: lysine's name spreads over its bases at 7-9 (the start's
    // abbreviation is capitals in the built-in table).
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame1, 0, 10, 0, false), "METAla Lys");
    // Proline's codon reads across the gap: its name follows its bases.
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame2, 0, 10, 0, false), " TrpPr o  ");
    // A codon cut by the first column drawn keeps the rest of its name.
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame1, 4, 6, 0, false), "la Lys");
}

// The reference's row is built from the reference item itself at each drawing: a base changed
// since the last drawing shows at once, a reference placed at a column of its own translates
// from its own first base, and a gap inside a codon is stepped over.
TEST(BaseMapLines, TheReferenceRowTranslatesTheReferenceAsItStandsNow)
{
    NameStyle style(1);
    Contig contig = MapContig({{"CATGGCCAAA", 0}, {"ATGGC:CAAA", 1}});
    CPersistentAlignment& reference = *contig->GetChild(2);
    reference.SetAsReference(true);
    ASSERT_EQ(contig->GetReferenceItem(), &reference);
    struct Row {
        const char* name;
        std::int16_t frame;
        std::int32_t first, count;
        const char* shown;
    };
    const Row rows[] = {
        {"frame 1 from the reference's first base, over the gap", 1, 0, 11, "  M  A   K "},
        {"frame 2", 2, 0, 11, "   W   P   "},
        {"a window that cuts the first codon keeps its letter", 1, 2, 9, "M  A   K "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kReference, row.first, row.count, row.frame, false), row.shown)
            << row.name;
    // Lysine's first base becomes G (GAA, glutamic acid): the next drawing shows it.
    const std::uint8_t guanine = ContigTest::Encode("G").front();
    ASSERT_TRUE(reference.GetData()->WriteBases(&guanine, 7, 1, false));
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kReference, 0, 11, 1, false), "  M  A   E ");
}

// The Preferences dialog closed: every open editor's base map takes the mode the preferences now
// hold; the dialog put away while the application quits changes nothing.
class BaseMapPreferences : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        folder = (TemporaryFolderPath() / ("map-preferences-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
        CreatePreferenceManager(folder);
        InstallContigEditorWindows();
        Platform::SetResponderScript("always alert * -> item 1\n");
    }
    void TearDown() override
    {
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(true);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        ReleasePreferenceManager();
        stopApplication();
        std::filesystem::remove_all(folder);
    }
    CConcensusDoc* Open(CPersistentAlignment& contig)
    {
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        // A new editor shows the overview; these cases work on the rows.
        if (editor)
            editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        return editor;
    }
    std::string folder;
};

TEST_F(BaseMapPreferences, TheMapsFollowThePreferencesWhenTheDialogCloses)
{
    ThePreferenceTable().SetInteger("TranslationFrame", 0);
    Contig first = MapContig({{"ATGGCCAAA", 0}});
    Contig second = MapContig({{"ATGGCCAAATTT", 0}});
    CConcensusDoc* one = Open(*first);
    CConcensusDoc* two = Open(*second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(one->GetBaseMapPane()->GetMode(), 0);

    ThePreferenceTable().SetInteger("TranslationFrame", 2);
    EXPECT_EQ(one->GetBaseMapPane()->GetMode(), 0) << "not before the dialog has closed";
    ShowPreferences(0);
    ASSERT_NE(ThePreferenceDialog(), nullptr);
    ThePreferenceDialog()->HandleCommand(100);
    EXPECT_EQ(ThePreferenceDialog(), nullptr);
    EXPECT_EQ(one->GetBaseMapPane()->GetMode(), 2);
    EXPECT_EQ(two->GetBaseMapPane()->GetMode(), 2);

    // Cancel closes too, and the pages have stored what they hold.
    ThePreferenceTable().SetInteger("TranslationFrame", 4);
    ShowPreferences(0);
    ThePreferenceDialog()->HandleCommand(101);
    EXPECT_EQ(one->GetBaseMapPane()->GetMode(), 4);

    ThePreferenceTable().SetInteger("TranslationFrame", 1);
    ShowPreferences(0);
    EXPECT_TRUE(ThePreferenceDialog()->RequestClose(true));
    EXPECT_EQ(one->GetBaseMapPane()->GetMode(), 4) << "quitting";
}

} // namespace base_map_lines
