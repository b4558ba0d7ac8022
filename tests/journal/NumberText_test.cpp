/*
 * Checks that TNumberText writes amounts and integers exactly as QString::number does. The amounts
 * are a fixed list of edge values plus 40,000 seeded random ones, half whole cents and half
 * arbitrary fractions. Exact binary ties are first moved to the value rounded away from zero.
 * Integers cover every width up to both ends of int64_t.
 */
#include "journal/NumberText.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

// The writer's numbers must read exactly as Qt's own formatting would
// write them, for every magnitude an amount can have.
TEST(NumberText, AmountsReadAsQtFormatsThem)
{
    std::vector<double> values = {0,      0.004,  0.005, 0.01,  0.994999, 0.995,       1,        9.995,
                                  10.005, 1.115,  2.675, 99.99, 1e15 + 0.3, 123456789.125, 1e21, 1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    // A fixed seed makes every run test the same random values.
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int64_t> cents(0, 10'000'000'000);
    std::uniform_real_distribution<double> any(0, 1e12);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(double(cents(random)) / 100);
        values.push_back(any(random));
    }
    for (double value : values) {
        // Exact ties are not Qt's to decide: they round away from zero.
        const double eighths = value * 8;
        // An odd multiple of 1/8 is the only exactly stored amount whose cents end in exactly one
        // half; e.g. 0.125 gives eighths 1, odd, so it is a tie, while 2.5 gives 20, even, so it
        // is not.
        const bool tie = eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1;
        // Values here are never negative, so rounding up is away from zero: 0.125 gives
        // floor(12.5) + 1 = 13, expected 0.13.
        const double expected = tie ? (std::floor(value * 100) + 1) / 100 : value;
        ASSERT_EQ(TNumberText::amount(value).view().toString(), QString::number(expected, 'f', 2)) << value;
    }
    EXPECT_EQ(TNumberText::amount(0.125).view().toString(), QStringLiteral("0.13"));
    EXPECT_EQ(TNumberText::amount(2.5).view().toString(), QStringLiteral("2.50"));
}

TEST(NumberText, IntegersOfEveryWidth)
{
    const int64_t values[] = {0, 7, -1, 10000001, 4294967295, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()};
    for (int64_t value : values)
        EXPECT_EQ(TNumberText::integer(value).view().toString(), QString::number(value)) << value;
}
