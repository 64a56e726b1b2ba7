// Mapping a fragment's edited bases to the experimental calls they came from.
#include "Main/Assembly/EditedBaseMapping.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {


std::vector<std::uint16_t> Map(const std::string& current, const std::string& experimental, bool forward)
{
    const auto c = Codes(current);
    const auto e = Codes(experimental);
    std::vector<std::uint16_t> map(c.size(), 0x7777);
    EXPECT_TRUE(MapEditedToOriginal(c.data(), std::int32_t(c.size()), e.data(), std::int32_t(e.size()), map.data(), forward));
    return map;
}

TEST(MapEditedToOriginal, NamedEdits)
{
    ScratchProject project;
    const std::string experimental = SampleReference().substr(200, 300);
    {
        const auto map = Map(experimental, experimental, true);
        for (std::size_t i = 0; i < map.size(); ++i)
            ASSERT_EQ(map[i], i) << "unedited bases map to themselves";
    }
    {
        const auto map = Map(ReverseComplement(experimental), experimental, false);
        for (std::size_t i = 0; i < map.size(); ++i)
            ASSERT_EQ(map[i], 299 - i) << "a reversed item counts from the end";
    }
    {
        // Regression: a base facing an experimental gap stopped the walk, so every later base
        // mapped to 0xFFFF.
        const std::string inserted = experimental.substr(0, 150) + "A" + experimental.substr(150);
        // Where in a run of equal bases the gap lands is the aligner's choice; what counts is that
        // exactly one base goes without and every other one keeps its order.
        const auto map = Map(inserted, experimental, true);
        std::vector<std::uint16_t> mapped;
        for (std::uint16_t value : map)
            if (value != 0xFFFF)
                mapped.push_back(value);
        ASSERT_EQ(mapped.size(), 300u);
        for (std::size_t i = 0; i < mapped.size(); ++i)
            EXPECT_EQ(mapped[i], i);
        EXPECT_EQ(map[300], 299);
    }
    {
        const std::string deleted = experimental.substr(0, 100) + experimental.substr(101);
        const auto map = Map(deleted, experimental, true);
        EXPECT_EQ(map[0], 0);
        EXPECT_EQ(map[298], 299);
        int skips = 0;
        for (std::size_t i = 1; i < map.size(); ++i) {
            const int step = map[i] - map[i - 1];
            EXPECT_TRUE(step == 1 || step == 2) << i;
            skips += step == 2 ? 1 : 0;
        }
        EXPECT_EQ(skips, 1) << "one experimental base has no current base";
    }
    EXPECT_EQ(project.root->CountChildren(), 0) << "the temporary contigs are gone";
}

} // namespace
