// The read-mapping dialogs' panel "Input Reference from Project Window" in a headless window: its
// box and name line where a dialog puts them, hiding both, and a name too long for its line
// shortened in the middle.
#include "Main/ToolFrontEnds/ProjectWindowReferenceSequence.h"

#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReferencePanel : public HeadlessWindowTest { };

TEST_F(ReferencePanel, ShownUntilHiddenWithItsNameInsideTheBox)
{
    ProjectWindowReferenceSequence panel(root.get(), nullptr, 300, 60, 20, 40, "Contig[0001]");
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.GetName(), "Contig[0001]");
    ASSERT_NE(panel.GetBox().Inner(), nullptr) << "the box was given its title";
    std::int32_t h = 0, v = 0;
    panel.GetText().GetPosition(&h, &v);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(v, 65);
    SInt16 width = 0, height = 0;
    panel.GetText().GetSize(&width, &height);
    EXPECT_EQ(width, 280);
    EXPECT_EQ(height, 20);

    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panel.GetText().IsShown()) << "the name goes with the box";
}

// The name as the line draws it: whole when it fits; a long one keeps its start and its end around
// one ellipsis character and fits the line, so that a person still tells references apart that
// differ only at their ends.
TEST_F(ReferencePanel, ALongNameIsShortenedInTheMiddleToFitItsLine)
{
    const std::string longName = "BWA Consensus To " + std::string(120, 'k') + " chromosome 2 plasmid pBR322";
    struct NamedCase {
        const char* label;
        std::string name;
        bool cut;
    };
    const std::vector<NamedCase> cases = {{"short", "Contig[0001]", false}, {"long", longName, true}};
    for (const NamedCase& c : cases) {
        screen.clear();
        ProjectWindowReferenceSequence panel(root.get(), nullptr, 300, 60, 20, 40, c.name);
        EXPECT_EQ(panel.GetName(), c.name) << c.label << ": the panel keeps the whole name";
        LongRect frame{};
        panel.GetText().GetFrame(&frame);
        const Rect lineArea{SInt16(frame.top), SInt16(frame.left), SInt16(frame.bottom), SInt16(frame.right)};
        panel.GetText().DrawNow(&lineArea);
        const std::vector<std::string> drawn = WindowTexts();
        ASSERT_EQ(drawn.size(), 1u) << c.label;
        const std::string& line = drawn.front();
        const std::size_t ellipsis = line.find(char(0xC9));
        if (!c.cut) {
            EXPECT_EQ(line, c.name) << c.label;
            continue;
        }
        ASSERT_NE(ellipsis, std::string::npos) << c.label << ": " << line;
        EXPECT_EQ(line.find(char(0xC9), ellipsis + 1), std::string::npos) << "one ellipsis: " << line;
        EXPECT_GT(ellipsis, 10u) << "the start is kept: " << line;
        EXPECT_EQ(c.name.compare(0, ellipsis, line, 0, ellipsis), 0) << line;
        const std::string tail = line.substr(ellipsis + 1);
        EXPECT_GT(tail.size(), 10u) << "the end is kept: " << line;
        EXPECT_EQ(c.name.compare(c.name.size() - tail.size(), tail.size(), tail), 0) << line;
        panel.GetText().Prepare();
        EXPECT_LE(StringTextWidth(line), 280) << "the shortened name fits its line: " << line;
    }
}

} // namespace
