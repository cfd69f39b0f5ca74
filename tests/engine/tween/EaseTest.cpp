/*
 * Exercises EaseValue as a plain function of an ease and a fraction, with no world or frames
 * involved. One test pins the two ends, one compares single points with hand-worked numbers, and
 * one samples whole curves for their shape. The first and last walk the same constant table, and
 * nothing is changed between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// An ease missing from this table goes unchecked by the tests that loop over it.
const Ease kAll[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                     Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                     Ease::OutSine, Ease::InOutSine, Ease::InBack,     Ease::OutBack};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0.f), 0.f);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f);
        // Out of range input is clamped rather than extrapolated.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
    }
}

// Worked by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and 0.75 mirrors it as 1 - 0.125.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.70710678f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
    }
}

TEST(EaseTest, BackOvershootsTheOtherEasesStayWithinTheRange) {
    for (Ease e : kAll) {
        float lo = 0, hi = 0;
        float previous = 0;
        bool monotonic = true;
        for (int i = 0; i <= 1000; ++i) {
            float v = EaseValue(e, i / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The slack of 1e-6 keeps float rounding between samples from counting as a step back.
            if (v < previous - 1e-6f) monotonic = false;
            previous = v;
        }
        SCOPED_TRACE(static_cast<int>(e));
        if (e == Ease::OutBack) {
            EXPECT_GT(hi, 1.05f);
        } else if (e == Ease::InBack) {
            EXPECT_LT(lo, -0.05f);
        } else {
            EXPECT_GE(lo, 0.f);
            EXPECT_LE(hi, 1.f);
            EXPECT_TRUE(monotonic);
        }
    }
}

}  // namespace
