#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/WindowType.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace game {

// The scene object holding the four window canvases, drawn in the order Normal, Modal, Tips,
// System (later ones on top). Loaded from "ui/UIRootTwoD" by WindowMgr on first need; the
// canvases are named by child path in the asset ("normalCanvas": "Normal", ...).
class UIRootTwoD : public engine::Component {
  public:
    // The live root of the current World, or null.
    static UIRootTwoD* Instance();
    // The live root, made from its asset (or built plainly when the asset is missing).
    static UIRootTwoD& Ensure();

    engine::Canvas* normalCanvas() const { return normal_.Get(); }
    engine::Canvas* modalCanvas() const { return modal_.Get(); }
    engine::Canvas* tipCanvas() const { return tip_.Get(); }
    engine::Canvas* systemCanvas() const { return system_.Get(); }
    engine::Canvas* CanvasFor(WindowType type) const;

    // Moves a window under the canvas of its type keeping its local placement; any other type
    // does nothing.
    void SortWindow(engine::Transform& winTransform, WindowType winType);

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Canvas> normal_, modal_, tip_, system_;
    std::string normalPath_ = "Normal", modalPath_ = "Modal", tipPath_ = "Tips",
                systemPath_ = "System";
};

}  // namespace game
