// Test helpers for code that runs headless with the responder answering its questions: keys
// posted to the event queue, and whether a question holding some words was asked.
#pragma once

#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace UiTest {

// Posts a key-down event of the character with the key code.
inline void Key(char c, std::uint8_t keyCode = 0)
{
    EventRecord e{};
    e.what = keyDown;
    e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

// Whether the responder's log holds a question with the words.
inline bool Asked(const std::string& words)
{
    for (const std::string& entry : Platform::ResponderLog())
        if (entry.find(words) != std::string::npos)
            return true;
    return false;
}

} // namespace UiTest
