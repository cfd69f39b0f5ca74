/*
 * Drives the new-chicken pop-up inside a started game. Creating a chicken of a type not seen
 * before makes the window open by itself about a second later, and the tests then read its texts
 * and its three models, the new type and its two parents. Closing it with the OK button gives the
 * models back and leads either to the egg lesson or to an interstitial. Much of this hangs on
 * simulated time, so the waits between steps are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "game/core/TextFormat.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/UiFormat.h"
#include "platform/AdNetwork.h"

namespace game {
namespace {

class NewChickenWindowTest : public testing::PopupTest {
  protected:
    NewChickenWindow* Window() { return NewChickenWindow::Instance(); }
    ChickenMgr& Farm() { return ChickenMgr::Instance(); }
    // A chicken of type appears in the coop, as a merge makes it.
    void Appear(int type) {
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_NE(Farm().CreateChicken(type, {9.0f, 0, -29.0f}, {0, 0, 0}), nullptr);
    }
    int Layer(const char* name) { return world().layers().NameToLayer(name); }
    State CollectEggStep() {
        return GuideMgr::Instance().GetGuideData(GuideId::CollectEgg)->GuideState();
    }
    int Interstitials() { return game.ads.Shows(platform::AdFormat::Interstitial); }
    void CloseWithOk() {
        // Tap aims at the button's corners as they are at that moment, so the grow-in has to
        // finish first.
        game.Seconds(0.5f);
        Tap(Window(), "Root/btnOK");
        game.Seconds(0.3f);  // its shrink
    }
};

TEST_F(NewChickenWindowTest, TheFirstNewTypeShowsItsParentsAndLeadsToTheEggLesson) {
    // With adverts loaded, the zero interstitials at the end mean that none was wanted, not that
    // none was ready.
    WaitForAdverts();
    Appear(2);
    // Brackets the opening delay: still closed 0.9 s after the chicken appears, open by 1.1 s.
    game.Seconds(0.9f);
    EXPECT_FALSE(game.IsOpen("NewChickenWindow"));
    game.Seconds(0.2f);
    ASSERT_TRUE(game.IsOpen("NewChickenWindow"));
    EXPECT_EQ(Window()->chickenType(), 2);
    ChickenEntity* models[] = {Window()->entity(), Window()->entity1(), Window()->entity2()};
    const char* holders[] = {"Root/AnimalModel/Chicken", "Root/AnimalModel/Chicken (1)",
                             "Root/AnimalModel/Chicken (2)"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(holders[i]);
        ASSERT_NE(models[i], nullptr);
        // Index 0 holds the new type 2; the other two hold its parents, both of type 1.
        EXPECT_EQ(models[i]->Type(), i == 0 ? 2 : 1);
        EXPECT_EQ(models[i]->gameObject()->parent(), At(Window(), holders[i]));
        EXPECT_EQ(models[i]->gameObject()->layer(), Layer("UI"));
        EXPECT_EQ(models[i]->ChickenState(), EnumChickenState::Merge);  // held still
        EXPECT_EQ(models[i]->transform().localPosition(), engine::Vec3(0));
    }
    // The parents share a type, yet each holder needs an entity of its own.
    EXPECT_NE(models[1], models[2]);
    ChickenData* data = Farm().GetChickenData(2);
    EXPECT_EQ(TextOf(Window(), "Root/attribute/txt"), ui::CoinString(data->GetEggValue()) + "/egg");
    // The lay time is seconds per egg, so its reciprocal is eggs per second: 4 s would read
    // "0.25/s".
    EXPECT_EQ(TextOf(Window(), "Root/attribute/txt2"),
              Utility::Text::Format("{0:F2}/s", 1.0f / data->GetLayEggTime()));

    // Fetched before closing, because the window's entity() is null afterwards while the pooled
    // object lives on.
    engine::GameObject* model = models[0]->gameObject();
    CloseWithOk();
    // The models went back to the pool as farm chickens.
    EXPECT_EQ(Window()->entity(), nullptr);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->layer(), Layer("Chicken"));
    EXPECT_EQ(model->transform().localScale(), engine::Vec3(1));
    // No advert after the first merge: the egg lesson half a second later instead.
    EXPECT_EQ(CollectEggStep(), State::NotStart);
    // CloseWithOk already used 0.3 s after the tap, so the lesson is checked at about 0.3 s and
    // again at 0.8 s.
    game.Seconds(0.5f);
    EXPECT_EQ(CollectEggStep(), State::Starting);
    EXPECT_EQ(Interstitials(), 0);
}

TEST_F(NewChickenWindowTest, LaterNewTypesEndInAnInterstitial) {
    WaitForAdverts();
    // Type 2 uses up the first showing, the one that ends in the lesson; type 3 below is then a
    // later one, with parents of type 2.
    Appear(2);
    game.Seconds(1.1f);
    CloseWithOk();
    Appear(3);
    game.Seconds(1.1f);
    ASSERT_TRUE(game.IsOpen("NewChickenWindow"));
    EXPECT_EQ(Window()->entity()->Type(), 3);
    EXPECT_EQ(Window()->entity1()->Type(), 2);
    CloseWithOk();
    EXPECT_EQ(Interstitials(), 1);
}

TEST_F(NewChickenWindowTest, AModelGivenBackIsHandedOutAgain) {
    ChickenData* data = Farm().GetChickenData(4);
    ChickenEntity* first = NewChickenWindow::LoadModel(data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->layer(), Layer("UI"));
    NewChickenWindow::ClearModel(first);
    EXPECT_EQ(first->gameObject()->layer(), Layer("Chicken"));
    EXPECT_EQ(first->transform().localScale(), engine::Vec3(1));
    // The same pointer comes back, so ClearModel pooled the object instead of destroying it, and
    // LoadModel reused it.
    EXPECT_EQ(NewChickenWindow::LoadModel(data), first);
    // A display model is never one of the farm's chickens.
    for (ChickenEntity* c : Farm().allChickenEntityList()) EXPECT_NE(c, first);
}

}  // namespace
}  // namespace game
