#include "game/ui/TopDataWindow.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/ui/AddExp.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

class TopBarTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }

    engine::GameObject* Child(const char* path) {
        return TopDataWindow::Instance()->gameObject()->Find(path);
    }
    std::string TextOf(const char* path) {
        engine::GameObject* o = Child(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing " + std::string(path) + ">";
    }
    float Fill() {
        return Child("Root/up/btnLevel/LevelFill")->GetComponent<engine::Image>()->fillAmount();
    }
    bool CanUp() {
        return Child("Root/up/btnLevel")->GetComponent<engine::Animator>()->GetBool("CanUp");
    }
    // The experience labels shown over the level button now.
    int Labels() {
        int n = 0;
        for (engine::GameObject* c : Child("Root/up/btnLevel")->children())
            if (c->name() == "AddExp(Clone)" && c->activeSelf()) ++n;
        return n;
    }
    std::string LabelText() {
        for (engine::GameObject* c : Child("Root/up/btnLevel")->children())
            if (c->name() == "AddExp(Clone)" && c->activeSelf())
                return c->Find("txtExp")->GetComponent<engine::Text>()->text();
        return "<none>";
    }

    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
    GameMgr& mgr = GameMgr::Instance();
};

TEST_F(TopBarTest, LevelTextAndBarFollowTheExperience) {
    EXPECT_EQ(TextOf("Root/up/btnLevel/txt"), "LEVEL 1");
    mgr.Exp().SetValue(40);  // of 50
    EXPECT_FLOAT_EQ(TopDataWindow::Instance()->targetFill(), 0.8f);
    EXPECT_FALSE(CanUp());
    game.Seconds(4);
    // A rise is animated and rests within 0.03 of its target.
    EXPECT_NEAR(Fill(), 0.8f, 0.031f);
    EXPECT_LE(Fill(), 0.8f);

    mgr.Exp().SetValue(50);
    EXPECT_EQ(TextOf("Root/up/btnLevel/txt"), "LEVEL UP");
    EXPECT_TRUE(CanUp());
    game.Seconds(1.2f);  // let the labels of these rises go back to the pool

    // Levelling up empties the bar at once and shows no label for the drop.
    ASSERT_TRUE(mgr.TryLevelUp());
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Labels(), 0);
    EXPECT_EQ(TextOf("Root/up/btnLevel/txt"), "LEVEL 2");
    EXPECT_FALSE(CanUp());
}

TEST_F(TopBarTest, GainedExperienceShowsALabelForASecond) {
    mgr.Exp().SetValue(2.7);
    EXPECT_EQ(Labels(), 1);
    EXPECT_EQ(LabelText(), "EXP +2");
    game.Seconds(0.8f);
    EXPECT_EQ(Labels(), 1);
    game.Seconds(0.4f);
    EXPECT_EQ(Labels(), 0);
    // The pooled label is reused, not made again.
    mgr.Exp().SetValue(10);
    EXPECT_EQ(LabelText(), "EXP +7");
}

// The texts of the labels a player can see (not faded out), oldest first.
std::vector<std::string> VisibleLabels(engine::GameObject* button) {
    std::vector<std::string> out;
    for (engine::GameObject* c : button->children())
        if (c->name() == "AddExp(Clone)" && c->activeSelf() &&
            engine::CanvasGroup::EffectiveAlpha(*c) > 0.5f)
            out.push_back(c->Find("txtExp")->GetComponent<engine::Text>()->text());
    return out;
}

TEST_F(TopBarTest, ABurstOfGainsShowsItsLabelsInTurnNotInAStack) {
    engine::GameObject* button = Child("Root/up/btnLevel");
    for (int gain = 1; gain <= 5; ++gain) mgr.Exp().SetValue(mgr.Exp().Value() + gain);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(VisibleLabels(button), Texts{"EXP +1"});
    game.Seconds(TopDataWindow::kExpLabelGap + 0.02f);
    game.Seconds(AddExp::kHurryTime + 0.02f);
    EXPECT_EQ(VisibleLabels(button), Texts{"EXP +2"});
    // Past the queue's length the gains are added up into the last one waiting.
    game.Seconds(TopDataWindow::kExpLabelGap);
    EXPECT_EQ(VisibleLabels(button), Texts{"EXP +12"});
    game.Seconds(2);
    EXPECT_EQ(Labels(), 0);
    // A lone gain after a quiet spell shows at once.
    mgr.Exp().SetValue(mgr.Exp().Value() + 3);
    EXPECT_EQ(VisibleLabels(button), Texts{"EXP +3"});
}

// A reward is in the wallet (and so in the next save) at once; only the counters wait for the
// icons to arrive.
TEST_F(TopBarTest, CountersShowTheWalletAndRewardsArriveOneSecondLater) {
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "8.0K");
    mgr.Coin().SetValue(1500000);
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "1.5M");
    mgr.Coin().SetValue(999);
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "999");
    EXPECT_EQ(TextOf("Root/up/BG/Diamond/Text"), "0");

    TopDataWindow::Instance()->AddCoinReward(500);
    TopDataWindow::Instance()->AddDiamondReward(30);
    EXPECT_DOUBLE_EQ(mgr.Coin().Value(), 1499);
    EXPECT_EQ(mgr.Diamond().Value(), 30);
    game.Seconds(0.9f);
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "999");
    EXPECT_EQ(TextOf("Root/up/BG/Diamond/Text"), "0");
    // Other income meanwhile shows at once; the reward still waits.
    mgr.Coin().SetValue(mgr.Coin().Value() + 1);
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "1.0K");
    game.Seconds(0.2f);
    EXPECT_DOUBLE_EQ(mgr.Coin().Value(), 1500);
    EXPECT_EQ(TextOf("Root/up/BG/Coin/Text"), "1.5K");
    EXPECT_EQ(TextOf("Root/up/BG/Diamond/Text"), "30");
}

TEST_F(TopBarTest, TheLevelGuidePointsAtTheButtonWhileItsStepRuns) {
    engine::GameObject* pointer = Child("Root/up/btnLevel/Guide");
    EXPECT_FALSE(pointer->activeSelf());
    GuideData* step = GuideMgr::Instance().GetGuideData(GuideId::LevelUp);
    ASSERT_TRUE(step->TryStartGuide());
    EXPECT_TRUE(pointer->activeSelf());
    // Another step's news leaves it alone.
    GuideMgr::Instance().GetGuideData(GuideId::Merge)->TryStartGuide();
    EXPECT_TRUE(pointer->activeSelf());
    ASSERT_TRUE(step->TryCompleteGuide());
    EXPECT_FALSE(pointer->activeSelf());
}

}  // namespace
}  // namespace game
