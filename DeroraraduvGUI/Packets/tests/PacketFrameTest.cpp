// The frame's length field and the byte-per-character packet text.
#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <gtest/gtest.h>

using namespace DeroraraduvPacket;

TEST(PacketFrame, ExistingIsEightThenItsLetters)
{
    EXPECT_EQ(encodeFrame("existing"), std::string("\x08\x00\x00\x00", 4) + "existing");
}

TEST(PacketFrame, EmptyTextIsFourZeroBytes)
{
    EXPECT_EQ(encodeFrame(""), std::string(4, '\0'));
}

TEST(PacketFrame, LengthsNoPacketCanHaveAreRefused)
{
    struct Case {
        const char* name;
        std::string field;
        bool accepted;
    };
    const Case cases[] = {
        { "zero", std::string("\x00\x00\x00\x00", 4), true },
        { "minus one", std::string("\xff\xff\xff\xff", 4), false },
        { "most negative", std::string("\x00\x00\x00\x80", 4), false },
        { "largest int", std::string("\xff\xff\xff\x7f", 4), false },
        { "just above the bound", encodeLength(std::size_t(defaultMaximumLength) + 1), false },
        { "the bound", encodeLength(std::size_t(defaultMaximumLength)), true },
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.field.data());
        if (c.accepted)
            EXPECT_NO_THROW(decodeLength(bytes)) << c.name;
        else
            EXPECT_THROW(decodeLength(bytes), PacketLengthError) << c.name;
    }
}

TEST(PacketFrame, EveryByteSurvivesWideningAndNarrowing)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(char(byte));
    const std::wstring wide = widen(bytes);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0xE9], wchar_t(0xE9)); // a byte above 127 is one character, not a sign-extended one
    EXPECT_EQ(narrow(wide), bytes);
}
