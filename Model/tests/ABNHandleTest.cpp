// Assemble-by-name handles and their property form.
#include "Model/ABNHandle.h"

#include <gtest/gtest.h>

namespace HXModel {
namespace {

// Builds handles from property maps holding plain text and checks when a handle is present, how
// its index is parsed and how handles compare. A null pointer makes handleMap leave that key out,
// which keeps a missing key apart from an empty value.
PropertyMap handleMap(char const* text, char const* index)
{
    PropertyMap map;
    if (text)
        map.setPropertyInternal("abnHandleText", text);
    if (index)
        map.setPropertyInternal("abnHandleIndex", index);
    return map;
}

TEST(ABNHandleTest, PresentOnlyWithBothKeys)
{
    ABNHandle const handle(handleMap("clone7", "-3"));
    EXPECT_FALSE(handle.isNull);
    EXPECT_EQ(handle.text, "clone7");
    EXPECT_EQ(handle.index, -3);
    EXPECT_EQ(ABNHandle(handleMap("clone7", nullptr)), ABNHandle());
    EXPECT_EQ(ABNHandle(handleMap(nullptr, "2")), ABNHandle());
    ABNHandle const emptyText(handleMap("", "0"));
    EXPECT_FALSE(emptyText.isNull);
    EXPECT_NE(emptyText, ABNHandle()); // the null flags differ
}

TEST(ABNHandleTest, MalformedIndexThrows)
{
    // The whole text has to convert: "12x" is not read as 12, nor an empty index as 0.
    EXPECT_THROW(ABNHandle(handleMap("a", "12x")), boost::bad_lexical_cast);
    EXPECT_THROW(ABNHandle(handleMap("a", "")), boost::bad_lexical_cast);
}

TEST(ABNHandleTest, EqualityAndOrder)
{
    EXPECT_EQ(ABNHandle("clone7", 2), ABNHandle("clone7", 2));
    EXPECT_NE(ABNHandle("clone7", 2), ABNHandle("clone7", 3));
    // Equality tells upper from lower case.
    EXPECT_NE(ABNHandle("Clone7", 2), ABNHandle("clone7", 2));
    // The text decides first, so the larger index on the left does not matter.
    EXPECT_TRUE(ABNHandle("a", 1) < ABNHandle("b", 0));
    EXPECT_FALSE(ABNHandle("a", 1) < ABNHandle("a", 1));
}

} // namespace
} // namespace HXModel
