// The fuzz entry point run over mutations of valid inputs, so that the ordinary test run already
// sends broken text through every reader: truncations, byte flips, insertions and splices.
#include "Utilities/fuzz/UtilitiesFuzzTargets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Sends 20000 damaged texts through one entry point. Each round copies a random seed text, applies
// one to four random edits and hands the bytes to runOneInput; an escaping std::exception fails
// the test, prints the input and ends the run. The generator starts from a fixed number, so a
// failure can be repeated with the same standard library.
TEST(UtilitiesFuzz, MutatedInputsAreRefusedOrSurviveARoundTrip)
{
    const std::vector<std::string> seeds = {
        "[3, 7)",
        " [ 3 ,7 ] ",
        "[4294967295, 4294967295)",
        "<properties>\n<property value=\"x&amp;y\" name=\"k\" />\n<property value=\"\" name=\"e\"/>\n</properties>\n",
        "22 serialization::archive 9 5 hello 42\n",
        "22 serialization::archive 18 0 0",
    };
    const std::string alphabet = "[](),- 0123456789\"<>/=&;:\n\txyz";
    std::mt19937 random(20261216);
    // The bound is included: size() - 1 is used to pick an existing character, size() to pick a
    // length or an insertion point.
    auto pick = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound)(random); };
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[pick(seeds.size() - 1)];
        const int edits = 1 + int(pick(3));
        for (int edit = 0; edit < edits; ++edit) {
            switch (pick(4)) {
            case 0:
                // The new length is at most the old one, so this only shortens, possibly to
                // nothing.
                text.resize(pick(text.size()));
                break;
            case 1:
                // An empty text has no byte to change, and size() - 1 would wrap round to a huge
                // bound.
                if (!text.empty())
                    text[pick(text.size() - 1)] = static_cast<char>(pick(255));
                break;
            case 2:
                text.insert(pick(text.size()), 1, alphabet[pick(alphabet.size() - 1)]);
                break;
            case 3: {
                const std::string& other = seeds[pick(seeds.size() - 1)];
                // Splices in the tail of a seed. An offset equal to its size is allowed by substr
                // and gives an empty piece.
                text.insert(pick(text.size()), other.substr(pick(other.size())));
                break;
            }
            default:
                if (!text.empty())
                    text.erase(pick(text.size() - 1), 1);
            }
        }
        try {
            HXUtilities::fuzz::runOneInput(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what() << " for the input \"" << testing::PrintToString(text) << "\"";
            return;
        }
    }
}

} // namespace
