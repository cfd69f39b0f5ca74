#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A burst of reward icons flying into a counter: each icon is a pooled object that flies on its
// own curve, a tenth of a second after the one before it.
//
//     BezierUiFlyProxy cash("UI", "FlyCash", coinIcon);
//     cash.ShowFly(from, 10);
class BezierUiFlyProxy {
  public:
    static constexpr int kMaxCount = 15;
    static constexpr float kStagger = 0.1f;  // seconds between two icons

    BezierUiFlyProxy(std::string path, std::string objName, engine::GameObject* target);

    // Sends count icons (1 to 15) from start (a world position on the interface) to the target.
    void ShowFly(const engine::Vec3& start, int count);

    const std::string& objPath() const { return objPath_; }
    const std::string& objName() const { return objName_; }
    engine::GameObject* target() const { return target_.Get(); }

  private:
    std::string objPath_;
    std::string objName_;
    engine::Ref<engine::GameObject> target_;
};

}  // namespace game
