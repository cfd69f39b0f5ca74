#pragma once

namespace engine {
class World;
}
namespace render {
class Renderer;
}

namespace app {

// The simulated network's full-screen advert, drawn over the game while it runs. Hosts with a
// screen call Draw after rendering each frame.
class AdvertCover {
  public:
    // True on the frame the advert appears: the host then drops any press in progress, which
    // must not land on the game below.
    bool Draw(engine::World& world, render::Renderer& renderer, int width, int height);
    bool showing() const { return showing_; }

  private:
    bool showing_ = false;
};

}  // namespace app
