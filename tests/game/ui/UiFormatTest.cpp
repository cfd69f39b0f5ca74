/*
 * Pins down how numbers become text on the interface: durations, diamond amounts and prices, with
 * their special cases. Tables of cases feed the parameterised tests for durations and prices. The
 * remaining tests cover ShownText, which remembers what it last displayed so that unchanged
 * numbers are not formatted again; they check that this shortcut never leaves a wrong text behind.
 * The tests that use text controls create them in a GameTestWorld, without starting the game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestWorld.h"
#include "game/ui/ShownText.h"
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

// Seconds are rounded before they are split into minutes: 179.6 becomes 180 and reads "3 min", not
// "2 min 60s". A part that is zero is dropped, except that nothing at all reads "0s". Negative and
// NaN lengths also read "0s".
INSTANTIATE_TEST_SUITE_P(Lengths, DurationStringTest,
                         ::testing::Values(DurationCase{45, "45s"}, DurationCase{120, "2 min"},
                                           DurationCase{90, "1 min 30s"},
                                           DurationCase{179.6, "3 min"}, DurationCase{0, "0s"},
                                           DurationCase{-5, "0s"},
                                           DurationCase{std::nan(""), "0s"}));

TEST(DiamondString, PlainDigitsWhileTheyFitThenTheShortForm) {
    testing::GameTestWorld test(nullptr, HATCHERY_TEST_ASSET_DIR);
    EXPECT_EQ(ui::DiamondString(0), "0");
    // Five digits still appear in full, while the six of the next case take the coin form.
    EXPECT_EQ(ui::DiamondString(99999), "99999");
    EXPECT_EQ(ui::DiamondString(123456), ui::CoinString(123456));
    // The largest 32-bit signed value: even this must stay within six characters.
    EXPECT_LE(ui::DiamondString(2147483647).size(), 6u);
}

// One price and what the button must show for it. When max is set the cost no longer matters.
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
    // A null text in the case means the amount itself is expected, so 150000 is compared with
    // whatever CoinString makes of it.
    EXPECT_EQ(text.text(), c.text ? c.text : ui::CoinString(c.cost));
    EXPECT_EQ(icon->activeSelf(), c.icon);
    ui::SetPrice(&text, nullptr, c.cost, c.max);  // a button without an icon is fine
}

// The last case sets both conditions: "Max" wins over "FREE" at a cost of zero. Neither word has
// the icon beside it.
INSTANTIATE_TEST_SUITE_P(Prices, SetPriceTest,
                         ::testing::Values(PriceCase{150000, false, nullptr, true},
                                           PriceCase{0, false, "FREE", false},
                                           PriceCase{5000, true, "Max", false},
                                           PriceCase{0, true, "Max", false}));

// A price refreshed through a ShownText reads as the plain one after every change, whichever
// way the price, the top level and "FREE" follow one another.
TEST(SetPriceShownTest, ReadsAsThePlainPriceAfterEveryChange) {
    testing::GameTestWorld test(nullptr, HATCHERY_TEST_ASSET_DIR);
    engine::GameObject* button = test.world.CreateObject("btn");
    engine::GameObject* icon = test.world.CreateObject("icon", button);
    auto& shownText = *test.world.CreateObject("a", button)->AddComponent<engine::Text>();
    auto& plainText = *test.world.CreateObject("b", button)->AddComponent<engine::Text>();
    // Shared by the whole sequence, because a leftover from the previous step is what could
    // produce a wrong text.
    ui::ShownText shown;
    // Covers a plain repeat and changes where the cost stays the same: 1500 turns to "Max" and
    // back, and 0 goes from "Max" to "FREE". Remembering the cost alone would miss these.
    const PriceCase steps[] = {{1500, false, nullptr, true}, {1500, false, nullptr, true},
                               {1500, true, "Max", false},   {1500, false, nullptr, true},
                               {0, false, "FREE", false},    {2.5e9, false, nullptr, true},
                               {0, true, "Max", false},      {0, false, "FREE", false}};
    for (const PriceCase& c : steps) {
        ui::SetPrice(&shownText, icon, c.cost, c.max, shown);
        // Gets no icon, so the icon check below reflects only the call that goes through
        // ShownText.
        ui::SetPrice(&plainText, nullptr, c.cost, c.max);
        EXPECT_EQ(shownText.text(), plainText.text()) << c.cost << (c.max ? " max" : "");
        EXPECT_EQ(icon->activeSelf(), c.icon);
    }
}

TEST(ShownTextTest, FormatsOnlyWhenTheNumbersOrTheTextChanged) {
    testing::GameTestWorld test(nullptr, HATCHERY_TEST_ASSET_DIR);
    auto& text = *test.world.CreateObject("txt")->AddComponent<engine::Text>();
    ui::ShownText shown;
    int formats = 0;
    // The counter sits inside the formatting callback, so it rises only when Show decides to build
    // a new text.
    auto show = [&](double a, double b) {
        shown.Show(&text, a, b, [&] {
            ++formats;
            return std::to_string(a) + "/" + std::to_string(b);
        });
    };
    show(3, 1);
    show(3, 1);
    EXPECT_EQ(formats, 1);
    show(3, 2);  // the second number counts too
    EXPECT_EQ(formats, 2);
    text.SetText("written by someone else");
    // The numbers are unchanged, but the control no longer holds the text last shown, so it must
    // be formatted and written again.
    show(3, 2);
    EXPECT_EQ(formats, 3);
    EXPECT_EQ(text.text(), std::to_string(3.0) + "/" + std::to_string(2.0));
    // The two zeros compare equal with ==, yet to_string gives "-0.000000" for the negative one.
    // Each call must therefore format, taking the count from 3 to 5.
    show(-0.0, 2);  // a minus zero may read differently from zero
    show(0.0, 2);
    EXPECT_EQ(formats, 5);
    // With no control to write to, the callback must not run at all; the count staying at 5 proves
    // it.
    shown.Show(nullptr, 7, [&] { return std::string(++formats, 'x'); });  // a missing control
    EXPECT_EQ(formats, 5);
}

}  // namespace
}  // namespace game
