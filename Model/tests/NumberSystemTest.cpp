// The numbering value of a sequence: defaults, change reporting and the property form.
#include "Model/NumberSystem.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

namespace {

using HXModel::NumberSystem;
using HXModel::PropertyMap;

TEST(NumberSystem, DefaultFollowsTheSequencedStrand)
{
    NumberSystem const numbering;
    EXPECT_EQ(numbering, NumberSystem(true));
    EXPECT_NE(numbering, NumberSystem(false));
    EXPECT_EQ(numbering.fixedNumberIndex(), 0);
    EXPECT_EQ(numbering.fixedNumberValue(), 1);
    EXPECT_EQ(numbering.circularGenomeSize(), 0);
    EXPECT_FALSE(numbering.circularNumbering());
    EXPECT_FALSE(numbering.originHasBeenSet());
}

TEST(NumberSystem, EmptyPropertiesGiveZerosAndTheGivenStrand)
{
    NumberSystem const numbering(false, PropertyMap());
    EXPECT_EQ(numbering.fixedNumberIndex(), 0);
    EXPECT_EQ(numbering.fixedNumberValue(), 0);
    EXPECT_EQ(numbering.circularGenomeSize(), 0);
    EXPECT_FALSE(numbering.circularNumbering());
    EXPECT_FALSE(numbering.originHasBeenSet());
    EXPECT_FALSE(numbering.sequencedStrandNumbering());
}

TEST(NumberSystem, SettingTheDefaultOriginExplicitlyIsAChange)
{
    NumberSystem numbering;
    EXPECT_TRUE(numbering.setFixedNumbering(1, 0));
    EXPECT_TRUE(numbering.originHasBeenSet());
    EXPECT_FALSE(numbering.setFixedNumbering(1, 0));
    EXPECT_TRUE(numbering.setFixedNumbering(1, 4));
}

TEST(NumberSystem, SettersReportWhetherTheyChangedSomething)
{
    NumberSystem numbering;
    EXPECT_FALSE(numbering.setIsSequencedStrand(true));
    EXPECT_TRUE(numbering.setIsSequencedStrand(false));
    EXPECT_TRUE(numbering.setCircularGenomeSize(5386));
    EXPECT_FALSE(numbering.setCircularGenomeSize(5386));
    EXPECT_TRUE(numbering.setIsCircular(true));
    EXPECT_FALSE(numbering.setIsCircular(true));
}

TEST(NumberSystem, NumberingPropertiesKeepTheGenomeSizeWhenGivenZero)
{
    NumberSystem numbering;
    numbering.setCircularGenomeSize(16569);
    EXPECT_TRUE(numbering.setNumberingProperties(100, 3, true, true, 0));
    EXPECT_EQ(numbering.circularGenomeSize(), 16569);
    EXPECT_FALSE(numbering.sequencedStrandNumbering());
    EXPECT_TRUE(numbering.circularNumbering());
    EXPECT_EQ(numbering.fixedNumberValue(), 100);
    EXPECT_EQ(numbering.fixedNumberIndex(), 3);
    EXPECT_TRUE(numbering.originHasBeenSet());
    EXPECT_TRUE(numbering.setNumberingProperties(100, 3, false, false, 200));
    EXPECT_EQ(numbering.circularGenomeSize(), 200);
}

TEST(NumberSystem, PropertiesReadBackEqual)
{
    NumberSystem numbering(false);
    numbering.setNumberingProperties(-7, 12, false, true, 300);
    PropertyMap properties;
    numbering.getProperties(properties);
    EXPECT_EQ(properties.getPropertyValue(HXModel::FixedNumberValue), "-7");
    EXPECT_EQ(properties.getPropertyValue(HXModel::SequencedStrandNumbering), "true");
    EXPECT_EQ(NumberSystem(false, properties), numbering);
    // The stored strand wins over the constructor's.
    EXPECT_TRUE(NumberSystem(false, properties).sequencedStrandNumbering());
}

TEST(NumberSystem, ANonNumberInTheIntegerPropertiesThrows)
{
    PropertyMap properties;
    properties.setProperty(HXModel::FixedNumberIndex, std::string("twelve"));
    EXPECT_THROW(NumberSystem(true, properties), boost::bad_lexical_cast);
}

} // namespace
