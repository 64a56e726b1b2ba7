// Small model values: confidence classes, item kinds, fragment rows and the default date.
#include "Model/Arrangement.h"
#include "Model/ConfidenceClassifier.h"
#include "Model/DefaultTimeT.h"
#include "Model/Kind.h"
#include "Model/OriginalData.h"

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
    // The first class that matches wins in this chain, so an overlap would stay hidden here; the
    // sum further down is what detects it.
    char const actual = classifier.isLow(confidence) ? 'L'
        : classifier.isMedium(confidence)             ? 'M'
        : classifier.isHigh(confidence)               ? 'H'
                                                      : '.';
    EXPECT_EQ(actual, GetParam().expectedClass);
    // The classes never overlap.
    EXPECT_LE(int(classifier.isLow(confidence)) + classifier.isMedium(confidence) + classifier.isHigh(confidence), 1);
}

// Values on both sides of each boundary: 20 still counts as low and 40 already as high, so medium
// is 21 to 39. Neither -1 nor 255 belongs to a class, while 254 is still high.
INSTANTIATE_TEST_SUITE_P(Boundaries, ConfidenceClasses,
    testing::Values(ConfidenceCase{-1, '.'}, ConfidenceCase{0, 'L'}, ConfidenceCase{20, 'L'}, ConfidenceCase{21, 'M'},
        ConfidenceCase{39, 'M'}, ConfidenceCase{40, 'H'}, ConfidenceCase{254, 'H'}, ConfidenceCase{255, '.'}),
    [](testing::TestParamInfo<ConfidenceCase> const& info) {
        // A minus sign is not allowed in a test name. Names must also be unique, so the list can
        // hold only one negative value.
        return info.param.confidence < 0 ? std::string("Negative") : "Score" + std::to_string(info.param.confidence);
    });

TEST(ConfidenceClassifier, NoConfidenceIsNeverHigh)
{
    // With both boundaries at 0 the value 255 lies far above the limit for high, so only a special
    // treatment of that value can exclude it.
    EXPECT_FALSE(ConfidenceClassifier(0, 0).isHigh(255));
    EXPECT_TRUE(ConfidenceClassifier(0, 0).isHigh(254));
}

TEST(Kind, OrdersByIdThenCaseSensitiveText)
{
    // The texts alone would give the opposite order, which proves that the id is compared first.
    EXPECT_TRUE(Kind(3, "Zzz") < Kind(4, "Aaa"));
    // Upper case letters come before lower case ones in character code order, and the reversed
    // comparison below shows that the two are not treated as equal.
    EXPECT_TRUE(Kind(4, "Text") < Kind(4, "text"));
    EXPECT_FALSE(Kind(4, "text") < Kind(4, "Text"));
    EXPECT_EQ(Kind().id(), 5);
    EXPECT_EQ(Kind().asString(), "");
}

TEST(Arrangement, RowsFollowAdoptionOrder)
{
    // Rows are keyed by address only; the fragments are never read.
    int storage[3] = {};
    // The addresses are deliberately out of order. Sorting by address would give the rows 2, 0 and
    // 1 instead of 0, 1 and 2.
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
    // A fragment that was not adopted gets the number of rows, one past the last valid index, so
    // callers have to expect that value.
    EXPECT_EQ(arrangement.indexOf(nullptr), 3);
    // Adopting a fragment twice is an error and must leave the rows as they were, which the next
    // two checks confirm.
    EXPECT_THROW(arrangement.adopt(first), std::runtime_error);
    EXPECT_EQ(arrangement.indexOf(first), 0);
    EXPECT_EQ(arrangement.indexOf(nullptr), 3);
}

TEST(DefaultTimeT, IsTheStartOf1970)
{
    EXPECT_EQ(boost::posix_time::to_iso_string(HXModel::defaultTimeT()), "19700101T000000");
}

} // namespace

namespace {

// Counts its loads in a variable of the test, so the test can tell when the container is really
// fetched and how often.
class CountingLoader : public HXModel::Loader<HXModel::BaseContainer> {
public:
    explicit CountingLoader(int& loads) : loads(loads) {}
    boost::shared_ptr<HXModel::BaseContainer> load() override
    {
        ++loads;
        return boost::make_shared<HXModel::BaseContainer>("ACGT", true);
    }
    // Held by reference, so the counter has to outlive the loader.
    int& loads;
};

TEST(OriginalData, EqualContainersInDifferentCopiesCompareEqual)
{
    HXModel::BaseContainer const bases("AC-GT", true);
    HXModel::OriginalData const first(bases);
    // Built from a separate temporary container, so equality has to come from the contents and not
    // from a shared address.
    HXModel::OriginalData const second(HXModel::BaseContainer("AC-GT", true));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(first == HXModel::OriginalData(HXModel::BaseContainer("AC-GA", true)));
}

TEST(OriginalData, LoadsOnFirstUseAndLaterCopiesShareTheContainer)
{
    int loads = 0;
    // The container pointer is null, so the first access has to go through the loader. Creating
    // the object must not trigger it.
    HXModel::OriginalData const lazy(HXModel::Provider<HXModel::BaseContainer>(
        boost::shared_ptr<HXModel::BaseContainer>(), boost::make_shared<CountingLoader>(loads)));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(lazy.size(), 4u);
    EXPECT_EQ(lazy.size(), 4u);
    EXPECT_EQ(loads, 1);
    HXModel::OriginalData const copy = lazy;
    // The copy is made after loading. Equal addresses show that it shares the container, and the
    // count staying at 1 shows that it does not load again.
    EXPECT_EQ(&lazy.bases(), &copy.bases());
    EXPECT_EQ(loads, 1);
}

TEST(OriginalData, SwapExchangesTheContainers)
{
    HXModel::OriginalData first(HXModel::BaseContainer("A", true));
    // One empty and one filled container make the exchange visible in both directions.
    HXModel::OriginalData second(HXModel::BaseContainer("", true));
    first.swap(second);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
}

} // namespace
