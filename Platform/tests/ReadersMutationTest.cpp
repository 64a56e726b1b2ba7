// Every reader of outside bytes, fed seeded random mutations of good inputs: none may crash,
// hang or break its round-trip promise (the checks live in PlatformFuzzTargets.h). The same
// entry point runs under libFuzzer when the fuzz build is on.
#include "Platform/fuzz/PlatformFuzzTargets.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string withSelector(int selector, const std::string& body) { return std::string(1, char(selector)) + body; }

std::vector<std::string> seeds()
{
    std::vector<Platform::ResourceEntry> entries = Platform::CompileResourceSource(
        "resource 'STR#' 1 \"List\"\n \"one\"\n \"two\"\nend\nresource 'DATA' 2\n long 7\n pstring \"x\"\nend\n", "seed.rwr");
    return {
        withSelector(0, Platform::WriteResourceContainer(entries)),
        withSelector(1, "resource 'STR#' 1 \"List\" purgeable\n \"one\\r\" \"two\\x8E\"\nend\nresource 'TEST' 2\n byte 1\n hex 0A0B\n rect 1 2 3 4\nend\n"),
        withSelector(2, "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>x &amp; y</string>\n"
                        "\t<key>n</key>\n\t<integer>-5</integer>\n\t<key>r</key>\n\t<real>0.5</real>\n\t<key>b</key>\n\t<true/>\n"
                        "\t<key>d</key>\n\t<data>AAEC/w==</data>\n\t<key>l</key>\n\t<array>\n\t\t<string>e</string>\n\t</array>\n"
                        "\t<key>nested</key>\n\t<dict>\n\t\t<key>k</key>\n\t\t<false/>\n\t</dict>\n</dict>\n</plist>\n"),
        withSelector(3, "Caf\xC3\xA9 e\xCC\x81 \xF0\x9F\x98\x80 \xE2\x82\xAC"),
        withSelector(4, "file:///tmp/Run%201/a%C3%A9.rwp"),
        // A format 1 sound: one modifier, a buffer command to the header at 20, eight samples.
        withSelector(5, std::string("\0\1\0\1\0\5\0\0\0\x80\0\1\x80\x51\0\0\0\0\0\x14"
                                    "\0\0\0\0\0\0\0\x08\x2B\x11\0\0\0\0\0\0\0\0\0\0\0\x3C"
                                    "\x80\x90\xA0\xB0\x70\x60\x50\x40", 50)),
    };
}

TEST(ReadersUnderMutation, NeverCrashAndKeepTheirPromises)
{
    std::mt19937 random(20261216);
    for (const std::string& seed : seeds()) {
        for (int round = 0; round < 400; ++round) {
            std::string input = seed;
            int edits = 1 + int(random() % 8);
            for (int e = 0; e < edits; ++e) {
                std::size_t at = 1 + random() % std::max<std::size_t>(input.size() - 1, 1);
                switch (random() % 4) {
                case 0: if (at < input.size()) input[at] = char(random()); break;
                case 1: input.insert(at, 1, char(random())); break;
                case 2: if (at < input.size()) input.erase(at, 1 + random() % 8); break;
                case 3: input.resize(1 + random() % input.size()); break;
                }
            }
            (void)Platform::fuzz::runOneInput(reinterpret_cast<const unsigned char*>(input.data()), input.size());
        }
        // The unmutated seed must be accepted, or the mutations would test only the refusals.
        EXPECT_TRUE(Platform::fuzz::runOneInput(reinterpret_cast<const unsigned char*>(seed.data()), seed.size()))
            << "seed for reader " << int(seed[0]);
    }
}

}  // namespace
