// Rounding and digit patterns: the marker's placement and the meter's counter rest on them.
#include <gtest/gtest.h>

#include "forms/values.h"

namespace {

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The value 0.49999997 is the
// float just below one half: adding 0.5 to it in float arithmetic gives exactly 1, so rounding by
// add-and-truncate would fail here.
TEST(ToInt32, RoundsToNearestWithTiesToEven) {
    const struct {
        float in;
        std::int32_t out;
    } cases[] = {
        {405.0f, 405}, {2.5f, 2},     {3.5f, 4},        {-2.5f, -2}, {-3.5f, -4},
        {202.5f, 202}, {187.5f, 188}, {0.49999997f, 0}, {1.5f, 2},   {-0.6f, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::toInt32(c.in), c.out) << "for " << c.in;
    }
}

// The pattern's zeros set a least width, not a limit: 42 under six zeros gains four of them, while
// 1000000 keeps its seven digits.
TEST(FormatDigits, PadsToThePatternAndKeepsEveryDigit) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {123456, "000000", "123456"},
        {42, "000000", "000042"},
        {0, "000000", "000000"},
        {1000000, "000000", "1000000"},
        {2147483647, "000000", "2147483647"},
        {0, "0", "0"},
        {1260, "0", "1260"},
        {7, "0", "7"},
        {-3, "0", "-3"},
        {12.5, "0", "12"},
        {13.5, "0", "14"},
        {4000.4, "0", "4000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::formatDigits(c.value, c.pattern), c.text)
            << c.value << " with " << c.pattern;
    }
}

}  // namespace
