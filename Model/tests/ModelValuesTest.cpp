// Small model values: confidence classes, item kinds, fragment rows and the default date.
#include "Model/Arrangement.h"
#include "Model/ConfidenceClassifier.h"
#include "Model/DefaultTimeT.h"
#include "Model/Kind.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <stdexcept>

namespace {

using HXModel::ConfidenceClassifier;
using HXModel::Kind;

struct ConfidenceCase {
    int confidence;
    char expectedClass; // 'L', 'M', 'H' or '.' for none
};

class ConfidenceClasses : public testing::TestWithParam<ConfidenceCase> {};

TEST_P(ConfidenceClasses, WithBoundaries20And40)
{
    ConfidenceClassifier const classifier(20, 40);
    int const confidence = GetParam().confidence;
    char const actual = classifier.isLow(confidence) ? 'L'
        : classifier.isMedium(confidence)             ? 'M'
        : classifier.isHigh(confidence)               ? 'H'
                                                      : '.';
    EXPECT_EQ(actual, GetParam().expectedClass);
    // The classes never overlap.
    EXPECT_LE(int(classifier.isLow(confidence)) + classifier.isMedium(confidence) + classifier.isHigh(confidence), 1);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ConfidenceClasses,
    testing::Values(ConfidenceCase{-1, '.'}, ConfidenceCase{0, 'L'}, ConfidenceCase{20, 'L'}, ConfidenceCase{21, 'M'},
        ConfidenceCase{39, 'M'}, ConfidenceCase{40, 'H'}, ConfidenceCase{254, 'H'}, ConfidenceCase{255, '.'}),
    [](testing::TestParamInfo<ConfidenceCase> const& info) {
        return info.param.confidence < 0 ? std::string("Negative") : "Score" + std::to_string(info.param.confidence);
    });

TEST(ConfidenceClassifier, NoConfidenceIsNeverHigh)
{
    EXPECT_FALSE(ConfidenceClassifier(0, 0).isHigh(255));
    EXPECT_TRUE(ConfidenceClassifier(0, 0).isHigh(254));
}

TEST(Kind, OrdersByIdThenCaseSensitiveText)
{
    EXPECT_TRUE(Kind(3, "Zzz") < Kind(4, "Aaa"));
    EXPECT_TRUE(Kind(4, "Text") < Kind(4, "text"));
    EXPECT_FALSE(Kind(4, "text") < Kind(4, "Text"));
    EXPECT_EQ(Kind().id(), 5);
    EXPECT_EQ(Kind().asString(), "");
}

TEST(Arrangement, RowsFollowAdoptionOrder)
{
    // Rows are keyed by address only; the fragments are never read.
    int storage[3];
    auto const* first = reinterpret_cast<HXModel::Fragment const*>(&storage[2]);
    auto const* second = reinterpret_cast<HXModel::Fragment const*>(&storage[0]);
    auto const* third = reinterpret_cast<HXModel::Fragment const*>(&storage[1]);
    HXModel::Arrangement arrangement;
    arrangement.adopt(first);
    arrangement.adopt(second);
    arrangement.adopt(third);
    EXPECT_EQ(arrangement.indexOf(first), 0);
    EXPECT_EQ(arrangement.indexOf(second), 1);
    EXPECT_EQ(arrangement.indexOf(third), 2);
    EXPECT_EQ(arrangement.indexOf(nullptr), 3);
    EXPECT_THROW(arrangement.adopt(first), std::runtime_error);
    EXPECT_EQ(arrangement.indexOf(first), 0);
    EXPECT_EQ(arrangement.indexOf(nullptr), 3);
}

TEST(DefaultTimeT, IsTheStartOf1970)
{
    EXPECT_EQ(boost::posix_time::to_iso_string(HXModel::defaultTimeT()), "19700101T000000");
}

} // namespace
