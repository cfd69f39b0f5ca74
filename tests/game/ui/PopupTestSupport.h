#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameMgr.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UiGame.h"

namespace game::testing {

// The game started to its farm screen, with helpers to look at a window's controls and to tap
// them as a player would: a press and release at the element's centre on the screen.
class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        world().Service<engine::EventSystem>();
        game.Frames(2);
    }

    engine::World& world() { return game.world(); }

    static engine::GameObject* At(BaseWindow* window, const std::string& path) {
        engine::GameObject* o = window ? window->gameObject()->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static std::string TextOf(BaseWindow* window, const std::string& path) {
        engine::GameObject* o = At(window, path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    // Shown on screen: active itself and all the way up.
    static bool Shown(BaseWindow* window, const std::string& path) {
        engine::GameObject* o = At(window, path);
        return o && o->activeInHierarchy();
    }
    // A tap at the centre of the element, delivered by the next frame.
    void Tap(engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << element->Path();
        auto corners = rect->GetWorldCorners();
        engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        auto& input = world().Service<engine::Input>();
        input.PointerDown(centre);
        input.PointerUp(centre);
        game.Frames(1);
    }
    void Tap(BaseWindow* window, const std::string& path) { Tap(At(window, path)); }

    void SetEarnings(double perSecond) {
        GameMgr::Instance().SetEarnPerSecSource([perSecond] { return perSecond; });
    }
    double Coins() { return GameMgr::Instance().Coin().Value(); }
    int Diamonds() { return GameMgr::Instance().Diamond().Value(); }
    // Lets the simulated network finish loading its adverts.
    void WaitForAdverts() { game.Seconds(1.5f); }

    platform::MemoryPreferenceStore store;
    UiGame game{store};
};

}  // namespace game::testing
