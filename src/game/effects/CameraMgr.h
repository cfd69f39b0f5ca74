#pragma once

#include <map>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/farm/EnumScene.h"

namespace engine {
class Camera;
}

namespace game {

// The scene cameras: the farm camera (child "FarmCamera") low over the coop during play and
// high over the farm while the upgrade panel is open, and the hatching camera (child
// "HatchCamera"). The camera of the current scene is the main one and the only one switched on.
// On screens taller than the 750 x 1334 design format the farm camera's field of view widens,
// so the farm still fits across.
class CameraMgr : public SingletonComponent<CameraMgr> {
  public:
    static constexpr float DesignWidth = 750;
    static constexpr float DesignHeight = 1334;
    static constexpr float MoveTime = 0.5f;
    // Where the farm camera sits for play and for the upgrade overview.
    static constexpr engine::Vec3 LowPos{18.81f, 18.89f, -40.37f};
    static constexpr engine::Vec3 HighPos{43.53f, 58.76f, -77.58f};

    // Finds the cameras, follows the scene notification (applying the current scene at once),
    // puts the farm camera at LowPos and fits its field of view to the screen.
    void Init();

    // Switches on exactly the camera of the scene, which becomes the main camera.
    void OnSceneChange(EnumScene scene);
    // Null when the scene has no camera.
    engine::Camera* GetCamera(EnumScene scene) const;
    // The camera of the current scene; null before Init or when the scene lacks one.
    engine::Camera* MainCamera() const { return mainCamera_.Get(); }

    // Finishes a running move at once, then moves the farm camera to HighPos (true) or LowPos
    // (false) over MoveTime seconds.
    void MoveCam(bool highPos);

    // The design height that the screen's height comes to when its width is scaled to the
    // design width, for screens taller than the design format; DesignHeight otherwise. The
    // farm camera's field of view is scaled by this over DesignHeight.
    static int FitHeight(int screenWidth, int screenHeight);

  protected:
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void FitFieldOfView();

    engine::Ref<engine::Camera> coopCamera_;
    engine::Ref<engine::Camera> hatchCamera_;
    std::map<EnumScene, engine::Ref<engine::Camera>> camList_;
    engine::Ref<engine::Camera> mainCamera_;
    engine::Tween t_;
    // The farm camera's field of view as authored, before any fitting.
    float authoredFieldOfView_ = 0;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    bool initialised_ = false;
};

}  // namespace game
