// The marks the project's two display modes put on a read's bases: edited bases bold magenta (in
// lower case when asked) and, with ambiguity underlining on, N, the other ambiguity codes, gaps
// and bases carrying the stored flag 0x40 underlined; plain A, C, G and T never.
#include "Main/ContigEditor/BaseRunAttributes.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base_run_attributes {

// A read of plain, flagged (0x40), edited (0x80) and ambiguous bases as stored.
HXCounted<CPersistentAlignment> FlaggedRead(std::vector<std::uint8_t>& codes)
{
    auto item = ContigTest::ItemOf("ACGTNA:");
    codes = ContigTest::Encode("ACGTNA:");
    codes[1] |= 0x40; // C flagged
    codes[2] |= 0x80; // G edited
    codes[5] |= 0xC0; // A flagged, not edited
    item->GetData()->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    return item;
}

struct ModeCase {
    const char* name;
    bool underline, marks, lowerCase;
    std::string underlined; // one letter a base: u underlined, . not
    std::string edited;     // m bold magenta, l bold magenta lower case, . neither
};

TEST(BaseRunAttributes, TheDisplayModesMarkEditedAndAmbiguousBases)
{
    const ModeCase cases[] = {
        {"nothing marked", false, false, false, ".......", "......."},
        {"ambiguities underlined", true, false, false, ".u..uuu", "......."},
        {"edits marked", false, true, false, ".......", "..m...."},
        {"edits in lower case", false, true, true, ".......", "..l...."},
        {"both", true, true, false, ".u..uuu", "..m...."},
    };
    std::vector<std::uint8_t> codes;
    auto item = FlaggedRead(codes);
    for (const ModeCase& c : cases) {
        BaseDisplaySwitches on;
        on.ambiguityUnderline = c.underline;
        on.editedMarks = c.marks;
        on.editedLowerCase = c.lowerCase;
        const BaseRunAttributes run = ComputeBaseRunAttributes(*item, 0, std::int32_t(codes.size()), on);
        ASSERT_EQ(run.styles.size(), codes.size()) << c.name;
        std::string underlined, edited;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            underlined += (run.styles[k] & FeatureStyle::kUnderline) ? 'u' : '.';
            const bool magenta = run.colours[k] == 6 && (run.styles[k] & 1);
            edited += !magenta ? '.' : (run.styles[k] & FeatureStyle::kInvertCase) ? 'l' : 'm';
        }
        EXPECT_EQ(underlined, c.underlined) << c.name;
        EXPECT_EQ(edited, c.edited) << c.name;
    }
}

} // namespace base_run_attributes
