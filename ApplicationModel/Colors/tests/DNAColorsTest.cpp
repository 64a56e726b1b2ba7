/*
 * Pins the exact colour that DNAColors::labelColor answers for each label colour named here, and
 * checks that an id outside them fails instead of yielding some default colour.
 */
#include "ApplicationModel/Colors/DNAColors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DNAColorsTest, LabelColours)
{
    using HXModel::Color;
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Blue)), QColor(51, 0, 212));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Cyan)), QColor(2, 171, 234));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Green)), QColor(0, 153, 51));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Magenta)), QColor(249, 53, 156));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Red)), QColor(235, 10, 6));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Yellow)), QColor(253, 208, 28));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::White)), QColor(Qt::white));
    // NoColor and Black share one answer, so the returned QColor alone cannot tell these two ids
    // apart.
    EXPECT_EQ(DNAColors::labelColor(Color(Color::NoColor)), QColor(Qt::black));
    EXPECT_EQ(DNAColors::labelColor(Color(Color::Black)), QColor(Qt::black));
    // Without an installed reporter a failed assertion throws.
    EXPECT_THROW(DNAColors::labelColor(Color(Color::Id(9))), std::runtime_error);
}

} // namespace
