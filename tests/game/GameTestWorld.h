#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemClock.h"

namespace game::testing {

// A fresh World for one test, quiet, with its log lines kept. Give it a store to stand in for
// the host's preference store; declare the store before this object so it outlives the World.
class GameTestWorld {
  public:
    explicit GameTestWorld(platform::PreferenceStore* store = nullptr, std::string assetRoot = {})
        : world(engine::WorldOptions::Quiet(std::move(assetRoot))) {
        world.log().StartCapture();
        world.clock().SetSource(std::make_shared<platform::SystemClock>());
        if (store) world.Provide<platform::PreferenceStore>(store);
    }

    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) world.Frame(deltaTime);
    }

    // How many kept lines of that level contain text.
    int Count(engine::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& line : world.log().Captured())
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    int Errors() const { return Count(engine::LogLevel::Error, ""); }
    bool Logged(std::string_view text) const { return world.log().CapturedContains(text); }

    mutable engine::World world;
};

}  // namespace game::testing
