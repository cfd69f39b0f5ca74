#pragma once

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

constexpr float kFrame = 1.f / 60.f;

// A quiet world with one object and a fixed 60 Hz frame.
class TweenFixture : public ::testing::Test {
  protected:
    engine::World world{engine::WorldOptions::Quiet()};
    engine::GameObject* object = world.CreateObject("mover");
    engine::Transform& transform = object->transform();
    engine::Tweens& tweens = engine::Tweens::Of(world);

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Frames until the tween is no longer active; returns how many it took (-1: never).
    int FramesUntilDone(const engine::Tween& tween, int limit = 100000, float dt = kFrame) {
        for (int i = 1; i <= limit; ++i) {
            world.Frame(dt);
            if (!tween.IsActive()) return i;
        }
        return -1;
    }
};

}  // namespace tweentest
