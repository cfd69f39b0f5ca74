/*
 * Checks SpreadLabels, which takes label centres and half sizes and returns how far each label has
 * to rise so that none overlap. The first test compares exact rises for small layouts, and the
 * second checks the general property on a crowded one. The other two cover rounding at the
 * touching distance and labels whose position is not a number.
 */
#include "game/effects/WorkerLabelSpacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

using engine::Vec2;

TEST(SpreadLabels, OverlappingLabelsStepUpAndApartOnesStay) {
    // Two such labels overlap only when their centres are less than 100 apart across and less than
    // 20 apart in height. Just touching counts as clear, as the first two cases show.
    const Vec2 half{50, 10};
    struct Case {
        const char* what;
        std::vector<Vec2> centres;
        std::vector<float> rise;
    };
    // Lower labels are settled first, and on equal height the earlier one stays. In the last case
    // 0 stays, 12 rises by 8 to 20, and 25 then has to rise by 15 to 40.
    const Case cases[] = {
        {"apart across", {{0, 0}, {100, 0}}, {0, 0}},
        {"apart up and down", {{0, 0}, {0, 20}}, {0, 0}},
        {"on one spot: the second steps over", {{0, 0}, {0, 0}}, {0, 20}},
        {"the lower keeps its place", {{0, 15}, {30, 5}}, {10, 0}},
        {"three in a pile", {{0, 0}, {10, 2}, {-10, 4}}, {0, 18, 36}},
        {"stepping past one lands on the next", {{0, 0}, {0, 25}, {0, 12}}, {0, 15, 8}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> halves(c.centres.size(), half);
        std::vector<float> rise = SpreadLabels(c.centres, halves);
        ASSERT_EQ(rise.size(), c.rise.size()) << c.what;
        for (size_t i = 0; i < rise.size(); ++i) EXPECT_FLOAT_EQ(rise[i], c.rise[i]) << c.what;
    }
}

TEST(SpreadLabels, NoTwoLabelsOverlapAfterwards) {
    std::vector<Vec2> centres, halves;
    for (int i = 0; i < 7; ++i) {
        // The x values stay within 0 to 51, less than the 80 needed to be clear sideways, so all
        // seven labels must end up stacked in height.
        centres.emplace_back(static_cast<float>((i * 37) % 60), static_cast<float>((i * 13) % 25));
        halves.emplace_back(40.f, 12.f);
    }
    std::vector<float> rise = SpreadLabels(centres, halves);
    for (size_t a = 0; a < centres.size(); ++a)
        for (size_t b = a + 1; b < centres.size(); ++b) {
            bool apartX = std::abs(centres[a].x - centres[b].x) >= 80.f;
            bool apartY = std::abs(centres[a].y + rise[a] - centres[b].y - rise[b]) >= 24.f - 1e-3f;
            EXPECT_TRUE(apartX || apartY) << a << " and " << b;
        }
}

// Stepped to just touching, rounding can leave a label a hair short of clear; it must not then
// step to the same height for ever. These values did exactly that.
TEST(SpreadLabels, RoundingAtTheEdgeEndsTheSearch) {
    const std::vector<Vec2> centres{{0, 1983.30798f}, {0, 1964.83496f}};
    const std::vector<Vec2> halves{{40, 11.3989096f}, {40, 32.1867867f}};
    std::vector<float> rise = SpreadLabels(centres, halves);
    ASSERT_EQ(rise.size(), 2u);
    EXPECT_EQ(rise[1], 0.f);
    // The centres start about 18.47 apart and need about 43.59, so the upper label rises by
    // roughly 25.11.
    EXPECT_NEAR(centres[0].y + rise[0] - centres[1].y, 11.3989096f + 32.1867867f, 1e-2f);
}

TEST(SpreadLabels, ALabelWithNoScreenPlaceStaysWhereItIs) {
    const float nan = std::nanf("");
    std::vector<float> rise =
        SpreadLabels({{0, 0}, {nan, nan}, {0, 0}}, std::vector<Vec2>(3, {50, 10}));
    // Comparisons with NaN are false, so the middle label must neither move nor push others. The
    // third still steps over the first by 20.
    EXPECT_EQ(rise, (std::vector<float>{0, 0, 20}));
}

}  // namespace
}  // namespace game
