// Label colours and their text form.
#include "Model/Color.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace HXModel {
namespace {

TEST(ColorTest, NamesMatchExactly)
{
    EXPECT_EQ(Color("Magenta").id(), Color::Magenta);
    EXPECT_EQ(Color("Magenta").name(), "Magenta");
    // Case matters, and an unknown name falls back to NoColor instead of failing.
    EXPECT_EQ(Color("magenta").id(), Color::NoColor);
    EXPECT_EQ(Color("magenta").name(), "NoColor");
    EXPECT_EQ(Color("").id(), Color::NoColor);
    EXPECT_EQ(Color::namefromId(Color::Black), "Black");
    // An id without an entry gives an empty name, not "NoColor".
    EXPECT_EQ(Color::namefromId(static_cast<Color::Id>(9)), "");
    EXPECT_EQ(Color().name(), "NoColor");
}

TEST(ColorTest, ReadingTakesExactlyOneWord)
{
    EXPECT_EQ(boost::lexical_cast<Color>(std::string("Red")).id(), Color::Red);
    // One unknown word is still read in full, so it becomes NoColor without an error.
    EXPECT_EQ(boost::lexical_cast<Color>(std::string("Purple")).id(), Color::NoColor);
    // lexical_cast skips no blanks and must use up its whole input, so a space at either end or a
    // second word makes it throw.
    for (char const* text : {"Red ", " Red", "Light Red", ""})
        EXPECT_THROW(boost::lexical_cast<Color>(std::string(text)), boost::bad_lexical_cast) << '"' << text << '"';
}

TEST(ColorTest, ColorMapKeepsTheFirstEntry)
{
    EXPECT_EQ(Color::ColorMap::ref().idToName.size(), 9u);
    EXPECT_EQ(Color::ColorMap::ref().nameToId.at("Cyan"), Color::Cyan);
}

} // namespace
} // namespace HXModel
