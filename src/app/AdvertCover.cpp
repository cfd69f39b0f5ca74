/*
 * Draws the simulated ad network's running advert over the frame and cancels the pointer once, as
 * an advert comes up. The last call's state, kept in showing_, tells a new advert from one already
 * running.
 */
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
    // With another ad network, or none, the cast gives null and nothing is drawn.
    bool showing = network && network->AnyFullScreenShowing();
    bool appeared = showing && !showing_;
    // The advert covers the screen: a press in progress must not land on the game below.
    if (appeared) world.Service<engine::Input>().CancelPointer();
    showing_ = showing;
    if (!showing) return false;
    const float duration = static_cast<float>(network->ShowSecondsTotal());
    const float left = static_cast<float>(network->ShowSecondsLeft());
    renderer.DrawAdvert({left, duration, "Advertisement"}, width, height);
    return appeared;
}

}  // namespace app

#endif
