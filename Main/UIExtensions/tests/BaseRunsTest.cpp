// Runs of bases drawn cell by cell: blanks leave their cells untouched, attributes reach each
// cell in order, the colours come from the preference values, and the port's text state comes
// back also when drawing throws.
#include "Main/UIExtensions/BaseRuns.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Notes the cells and letters it is asked to draw.
class RecordingDevice : public GraphicDevice {
public:
    // Takes its note, then lets the base class draw, so the run behaves as it would with an
    // ordinary device.
    void DrawCenteredChar(unsigned char character, long quickDrawColor, const GlyphCell& cell) override
    {
        letters.push_back(character);
        lefts.push_back(cell.left);
        GraphicDevice::DrawCenteredChar(character, quickDrawColor, cell);
    }
    void FillCellRGB(const RGBColor& color, const GlyphCell& cell) override
    {
        fills.push_back(color);
        GraphicDevice::FillCellRGB(color, cell);
        // Throws after the fill is done, so the error arises in the middle of a run, when the
        // port's state is already in use.
        if (throwOnFill)
            throw std::runtime_error("device failed");
    }
    std::vector<unsigned char> letters;
    std::vector<SInt16> lefts;
    std::vector<RGBColor> fills;
    bool throwOnFill = false;
};

// Adds nothing; it gives the tests their own suite name on top of the shared window fixture.
class BaseRuns : public HeadlessWindowTest {};

TEST_F(BaseRuns, BlanksLeaveTheirCellsAlone)
{
    MoveTo(20, 50);
    RecordingDevice device;
    // The blanks are a space, 0xCA and 0, and they stand between the letters so that a skipped
    // cell would shift what follows.
    const unsigned char letters[] = {'A', ' ', 'C', 0xCA, 'T', 0, 'G'};
    DrawBaseCharacters(letters, nullptr, nullptr, nullptr, 7, 12, nullptr, &device);
    EXPECT_EQ(device.letters, (std::vector<unsigned char>{'A', 'C', 'T', 'G'}));
    // A cell is 12 wide and the first starts at the pen, 20. C is at index 2, so 20 + 2 * 12 = 44;
    // had the blank taken no room it would be at 32.
    EXPECT_EQ(device.lefts, (std::vector<SInt16>{20, 44, 68, 92})) << "each letter keeps its own cell";
}

TEST_F(BaseRuns, ConfidenceColoursComeFromThePreferences)
{
    BaseDrawColors colors;
    GetBaseDrawColors(&colors);
    EXPECT_EQ(colors.low.red, 0x2500);
    EXPECT_EQ(colors.yellow.blue, 0x3300);

    // The preference values are shared by the whole process, so the old colour is kept to be put
    // back.
    const RGBColor saved = BaseDrawPreferenceValues().highConfidence;
    BaseDrawPreferenceValues().highConfidence = RGBColor{1, 2, 3};
    MoveTo(20, 50);
    RecordingDevice device;
    const unsigned char letters[] = {'A', 'C'};
    const std::uint8_t highlights[] = {0x01, 0x00}; // high confidence, then nothing
    // No colours are passed or fetched again: the run itself must pick up the changed preference.
    DrawBaseCharacters(letters, nullptr, nullptr, nullptr, 2, 12, highlights, &device);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would carry
    // the changed colour into later tests.
    BaseDrawPreferenceValues().highConfidence = saved;
    ASSERT_FALSE(device.fills.empty());
    EXPECT_EQ(device.fills[0].red, 1);
    EXPECT_EQ(device.fills[0].blue, 3);
}

TEST_F(BaseRuns, ThePortComesBackAfterAThrow)
{
    // The mode and colour are set to recognisable values, so the checks can tell a restored port
    // from one left as the run needed it.
    TextMode(srcCopy);
    TextFace(bold);
    const RGBColor blue{0, 0, 0xFFFF};
    RGBForeColor(&blue);
    MoveTo(20, 50);
    RecordingDevice device;
    device.throwOnFill = true;
    const unsigned char letters[] = {'A'};
    // The confidence bit makes the cell get a coloured fill, which is the call that throws.
    const std::uint8_t highlights[] = {0x04};
    // The device's own exception must reach the caller; the run may tidy up but not swallow it.
    EXPECT_THROW(DrawBaseCharacters(letters, nullptr, nullptr, nullptr, 1, 12, highlights, &device),
                 std::runtime_error);
    GrafPtr port = nullptr;
    GetPort(&port);
    EXPECT_EQ(port->txMode, srcCopy);
    EXPECT_EQ(port->txFace, normal);
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore.blue, 0xFFFF);
    EXPECT_EQ(fore.red, 0);
}

} // namespace
