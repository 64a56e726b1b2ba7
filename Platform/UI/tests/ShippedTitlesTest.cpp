// The shipped resources' push buttons, drawn with the fonts the program draws with on screen:
// each title fits inside its button. The resources were laid out for the classic system font,
// which is narrower than most of today's sans fonts; a title wider than its button is drawn cut
// at both ends ("hromatogram Inf").
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The program's titles may end in "#<command number>", which the framework takes off before the
// title is shown.
std::string shownTitle(std::string title)
{
    const std::size_t mark = title.rfind('#');
    if (mark != std::string::npos && mark + 1 < title.size() && title.find_first_not_of("0123456789", mark + 1) == std::string::npos)
        title.erase(mark);
    return title;
}

struct Button {
    std::string where;  // the resource and item, for the failure message
    std::string title;
    int width = 0;
};

int wordAt(const unsigned char* bytes, std::size_t at)
{
    return std::int16_t((bytes[at] << 8) | bytes[at + 1]);
}

std::string bytesOf(Handle h)
{
    return h && *h ? std::string(*h, std::size_t(GetHandleSize(h))) : std::string();
}

std::string resourceName(Handle h, const char* type)
{
    ResID id = 0;
    ResType kind = 0;
    Str255 name{};
    GetResInfo(h, &id, &kind, name);
    return std::string(type) + " " + std::to_string(id);
}

// 'CNTL': bounds, value, visible, fill, maximum, minimum, definition, reference, title. Push
// buttons are definition 0 (8 with the window's font).
void addControlButtons(std::vector<Button>& buttons)
{
    for (short index = 1; index <= CountResources(FOUR_CHAR_CODE("CNTL")); ++index) {
        Handle h = GetIndResource(FOUR_CHAR_CODE("CNTL"), index);
        const std::string data = bytesOf(h);
        if (data.size() < 23)
            continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        const int definition = wordAt(bytes, 16);
        if (definition != 0 && definition != 8)
            continue;
        const std::size_t length = bytes[22];
        if (length == 0 || 23 + length > data.size())
            continue;
        buttons.push_back({resourceName(h, "CNTL"), shownTitle(data.substr(23, length)), wordAt(bytes, 6) - wordAt(bytes, 2)});
    }
}

// 'DITL': the item count less one, then per item a place holder, bounds, kind and data (padded to
// an even length). Kind 4 is a button (128 added when it is disabled).
void addDialogButtons(std::vector<Button>& buttons)
{
    for (short index = 1; index <= CountResources(FOUR_CHAR_CODE("DITL")); ++index) {
        Handle h = GetIndResource(FOUR_CHAR_CODE("DITL"), index);
        const std::string data = bytesOf(h);
        if (data.size() < 2)
            continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        const int count = wordAt(bytes, 0) + 1;
        std::size_t at = 2;
        for (int item = 1; item <= count && at + 14 <= data.size(); ++item) {
            const int left = wordAt(bytes, at + 6), right = wordAt(bytes, at + 10);
            const int kind = bytes[at + 12] & 0x7F;
            const std::size_t length = bytes[at + 13];
            if (at + 14 + length > data.size())
                break;
            if (kind == 4 && length > 0)
                buttons.push_back({resourceName(h, "DITL") + " item " + std::to_string(item), shownTitle(data.substr(at + 14, length)),
                                   right - left});
            at += 14 + length + (length % 2);
        }
    }
}

TEST(ShippedTitles, EveryPushButtonTitleFitsItsButton)
{
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    Platform::UseRealFontMetrics(true);
    Platform::RecordingCanvas canvas;
    GrafPort port{};
    OpenPort(&port);
    port.canvas = &canvas;
    SetPort(&port);
    std::vector<Button> buttons;
    addControlButtons(buttons);
    addDialogButtons(buttons);
    ASSERT_GT(buttons.size(), 50u) << "the resources' buttons were not found";

    TextFont(systemFont);
    TextSize(12);
    TextFace(0);
    // The frame takes a pixel a side.
    constexpr int kFrame = 2;
    std::string cut;
    for (const Button& button : buttons) {
        Str255 title{};
        title[0] = static_cast<unsigned char>(button.title.size());
        button.title.copy(reinterpret_cast<char*>(title + 1), button.title.size());
        const int width = StringWidth(title);
        if (width > button.width - kFrame)
            cut += button.where + " \"" + button.title + "\": " + std::to_string(width) + " pixels in a " + std::to_string(button.width)
                + "-pixel button\n";
    }
    ClosePort(&port);
    Platform::ResetPlatformForTests();
    EXPECT_EQ(cut, "");
}

}  // namespace
