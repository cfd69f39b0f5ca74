#include "app/AdvertCover.h"

#if HATCHERY_HAVE_WINDOW || defined(__EMSCRIPTEN__)

#include <algorithm>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "platform/SimulatedAdNetwork.h"
#include "render/Renderer.h"

namespace app {

bool AdvertCover::Draw(engine::World& world, render::Renderer& renderer, int width, int height) {
    auto* network =
        dynamic_cast<platform::SimulatedAdNetwork*>(world.FindService<platform::AdNetwork>());
    bool showing = network && network->AnyFullScreenShowing();
    double now = world.time().timeAsDouble();
    bool appeared = showing && !showing_;
    if (appeared) {
        start_ = now;
        world.Service<engine::Input>().CancelPointer();
    }
    showing_ = showing;
    if (!showing) return false;
    // The session keeps the network's default timing.
    const float duration = platform::SimulatedAdNetwork::Options{}.showSeconds;
    float left = std::max(0.f, duration - static_cast<float>(now - start_));
    renderer.DrawAdvert({left, duration, "Advertisement"}, width, height);
    return appeared;
}

}  // namespace app

#endif
