/*
 * Buys from the shop the way a player does and checks that price, label, reward and stored value
 * agree. The fixture opens the window through the main window's button, so each test starts with
 * the shop on screen. A test sets the diamond balance, taps a row and reads back the wallet, the
 * reward or the preference store. Rows are addressed by their index in DiamondShop::Offers(), so
 * reordering the offers breaks the rewards expected here.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/DiamondShop.h"
#include "game/ui/MainWindow.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/UiFormat.h"

namespace game {
namespace {

class ShopWindowTest : public testing::PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        game.Seconds(1);  // past the loading window's fade
        MainWindow::Instance()->OnBtnMultiple();
        game.Seconds(0.5f);
        // A fatal failure in SetUp keeps the test body from running against a shop that never
        // opened.
        ASSERT_TRUE(game.IsOpen("ShopWindow"));
    }
    ShopWindow* Window() { return ShopWindow::Instance(); }
    std::string Row(size_t i, const char* part) {
        return "Root/BG/Items/Item" + std::to_string(i) + "/" + part;
    }
    // Replaces the balance instead of adding to it, so a test knows the exact amount it starts
    // from.
    void SetDiamonds(int n) { GameMgr::Instance().Diamond().SetValue(n); }
};

// Each row offers what a press gives: the boost for its length, the coins at the current
// earnings; the diamonds go and the reward arrives.
TEST_F(ShopWindowTest, EachOfferShowsWhatItGivesAndAPressPaysExactlyThat) {
    SetEarnings(2);
    SetDiamonds(100);
    auto offers = DiamondShop::Offers();
    ASSERT_EQ(offers.size(), 4u);
    for (size_t i = 0; i < offers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(Window(), Row(i, "btnBuy/txtCount")), std::to_string(offers[i].price));
        EXPECT_FALSE(Shown(Window(), Row(i, "btnBuy/None")));
    }
    EXPECT_EQ(TextOf(Window(), Row(0, "desc")), "10 min of auto egg collection");
    // The offer is worth 1800 seconds of earnings: at 2 a second that is 3600, the amount the
    // purchase below must pay.
    EXPECT_EQ(TextOf(Window(), Row(2, "desc")), "+" + ui::CoinString(2 * 1800.0));

    RewardData* autoCollect = RewardMgr::Instance().GetRewardData(RewardType::AutoCollect);
    double before = autoCollect->RewardValue();
    Tap(Window(), Row(0, "btnBuy"));
    EXPECT_EQ(Diamonds(), 100 - offers[0].price);
    EXPECT_NEAR(autoCollect->RewardValue() - before, 600, 1);

    double coins = Coins();
    Tap(Window(), Row(2, "btnBuy"));
    game.Seconds(1.5f);
    // An exact difference after 1.5 s also requires that no other income reaches the wallet
    // meanwhile.
    EXPECT_DOUBLE_EQ(Coins() - coins, 3600);
    EXPECT_EQ(Diamonds(), 100 - offers[0].price - offers[2].price);

    size_t gifts = ChickenMgr::Instance().giftList().size();
    Tap(Window(), Row(3, "btnBuy"));
    EXPECT_EQ(ChickenMgr::Instance().giftList().size(), gifts + 1);
    EXPECT_EQ(TextOf(Window(), Row(3, "desc")), "A chicken of type 1");
}

TEST_F(ShopWindowTest, TooFewDiamondsCoverTheOfferAndAPressChangesNothing) {
    SetDiamonds(10);
    EXPECT_TRUE(Shown(Window(), Row(0, "btnBuy/None")));
    RewardData* exp = RewardMgr::Instance().GetRewardData(RewardType::DoubleExp);
    double before = exp->RewardValue();
    // This offer costs 25, as the stored balance in the last test shows, so 10 diamonds cannot pay
    // for it.
    Tap(Window(), Row(1, "btnBuy"));
    EXPECT_EQ(Diamonds(), 10);
    EXPECT_DOUBLE_EQ(exp->RewardValue(), before);
    // The gift box, 15, becomes buyable the moment the diamonds suffice.
    EXPECT_TRUE(Shown(Window(), Row(3, "btnBuy/None")));
    // Exactly the price is enough. No frames are run before the next check, so the cover has to
    // follow the balance itself.
    SetDiamonds(15);
    EXPECT_FALSE(Shown(Window(), Row(3, "btnBuy/None")));
}

TEST_F(ShopWindowTest, APurchaseIsStoredWithTheOtherValues) {
    SetDiamonds(50);
    Tap(Window(), Row(1, "btnBuy"));
    game.world().SendQuit();
    // What the store holds after the quit's flush is what the next start reads.
    EXPECT_EQ(store.GetInt("GameDiamond", -1), 25);
    // The remaining seconds are stored as text; a missing key reads as "0" and fails the
    // comparison.
    EXPECT_GT(std::stod(store.GetString("RewardTimeKey_typeDoubleExp", "0")), 500);
}

}  // namespace
}  // namespace game
