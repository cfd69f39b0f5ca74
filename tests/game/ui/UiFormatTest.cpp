#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestWorld.h"
#include "game/ui/UiFormat.h"

namespace game {
namespace {

struct DurationCase {
    double seconds;
    const char* text;
};

class DurationStringTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationStringTest, ReadsAsMinutesAndSeconds) {
    EXPECT_EQ(ui::DurationString(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DurationStringTest,
                         ::testing::Values(DurationCase{45, "45s"}, DurationCase{120, "2 min"},
                                           DurationCase{90, "1 min 30s"},
                                           DurationCase{179.6, "3 min"}, DurationCase{0, "0s"},
                                           DurationCase{-5, "0s"},
                                           DurationCase{std::nan(""), "0s"}));

TEST(DiamondString, PlainDigitsWhileTheyFitThenTheShortForm) {
    testing::GameTestWorld test(nullptr, HATCHERY_TEST_ASSET_DIR);
    EXPECT_EQ(ui::DiamondString(0), "0");
    EXPECT_EQ(ui::DiamondString(99999), "99999");
    EXPECT_EQ(ui::DiamondString(123456), ui::CoinString(123456));
    EXPECT_LE(ui::DiamondString(2147483647).size(), 6u);
}

struct PriceCase {
    double cost;
    bool max;
    const char* text;  // nullptr: the money form of cost
    bool icon;
};

class SetPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(SetPriceTest, ShowsTheIconOnlyBesideAnAmount) {
    testing::GameTestWorld test(nullptr, HATCHERY_TEST_ASSET_DIR);
    engine::GameObject* button = test.world.CreateObject("btn");
    engine::GameObject* icon = test.world.CreateObject("icon", button);
    auto& text = *test.world.CreateObject("txt", button)->AddComponent<engine::Text>();
    const PriceCase& c = GetParam();
    ui::SetPrice(&text, icon, c.cost, c.max);
    EXPECT_EQ(text.text(), c.text ? c.text : ui::CoinString(c.cost));
    EXPECT_EQ(icon->activeSelf(), c.icon);
    ui::SetPrice(&text, nullptr, c.cost, c.max);  // a button without an icon is fine
}

INSTANTIATE_TEST_SUITE_P(Prices, SetPriceTest,
                         ::testing::Values(PriceCase{150000, false, nullptr, true},
                                           PriceCase{0, false, "FREE", false},
                                           PriceCase{5000, true, "Max", false},
                                           PriceCase{0, true, "Max", false}));

}  // namespace
}  // namespace game
