/*
 * Keeps one scene camera active and fits the farm camera to the screen. Init finds the cameras,
 * subscribes to scene changes and applies the current scene; from then on OnSceneChange picks the
 * main camera and publishes it through the SceneCameras service. LateUpdate refits after a resize,
 * and MoveCam tweens the farm camera between its two positions.
 */
#include "game/effects/CameraMgr.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "game/farm/SceneCameras.h"

namespace game {

namespace {
// A missing child or camera is logged and gives null, which the callers store; later uses check
// for it.
engine::Camera* FindChildCamera(engine::GameObject& owner, const char* name) {
    engine::GameObject* child = owner.Find(name);
    engine::Camera* camera = child ? child->GetComponent<engine::Camera>() : nullptr;
    if (!camera)
        engine::Log::Error(std::string("CameraMgr: no camera at child \"") + name + "\" of " +
                           owner.Path());
    return camera;
}
}  // namespace

void CameraMgr::Init() {
    coopCamera_ = FindChildCamera(*gameObject(), "FarmCamera");
    hatchCamera_ = FindChildCamera(*gameObject(), "HatchCamera");
    camList_.clear();
    camList_[EnumScene::Coop] = coopCamera_;
    camList_[EnumScene::Hatch] = hatchCamera_;
    world().Service<SceneCameras>().coop = coopCamera_;

    SceneChange& scenes = world().Service<SceneChange>();
    scenes.OnSceneChange.Add(this, &CameraMgr::OnSceneChange);
    // camList_ must be filled by now, because the handler chooses from it.
    OnSceneChange(scenes.current);

    if (engine::Camera* farm = coopCamera_.Get()) {
        farm->transform().SetPosition(LowPos);
        // A second Init fits from the authored value again instead of compounding the fit.
        if (!initialised_) authoredFieldOfView_ = farm->fieldOfView();
    }
    FitFieldOfView();
    // Set last: until then LateUpdate does nothing, and the authored field of view may still be
    // read from the camera.
    initialised_ = true;
}

// Example: 1080 x 2400 has a ratio of about 2.22, above the design's 1.78, so the result is 750 /
// 1080 * 2400, rounded to 1667. Wider shapes and sizes that are not positive give 1334.
int CameraMgr::FitHeight(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return static_cast<int>(DesignHeight);
    float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (!(ratio > DesignHeight / DesignWidth)) return static_cast<int>(DesignHeight);
    // Halves round to even, as the engine the numbers were tuned on does.
    float h = DesignWidth / static_cast<float>(screenWidth) * static_cast<float>(screenHeight);
    return static_cast<int>(std::nearbyint(h));
}

void CameraMgr::FitFieldOfView() {
    engine::Screen& screen = engine::Screen::Of(world());
    // The size is recorded before the early return, so that LateUpdate does not call again every
    // frame when there is nothing to fit.
    fittedWidth_ = screen.width();
    fittedHeight_ = screen.height();
    engine::Camera* farm = coopCamera_.Get();
    if (!farm || !(authoredFieldOfView_ > 0)) return;
    int h = FitHeight(fittedWidth_, fittedHeight_);
    // Starts from the authored value, so repeated resizes do not add up. An authored 40 with a
    // height of 1667 gives about 50.
    float fov = authoredFieldOfView_ * static_cast<float>(h) / DesignHeight;
    // A screen so narrow that the fit would reach a straight angle keeps the widest usable view.
    if (!(fov < 170.f)) {
        engine::Log::Warning("CameraMgr: screen " + std::to_string(fittedWidth_) + "x" +
                             std::to_string(fittedHeight_) +
                             " is too narrow to fit; field of view held at 170");
        fov = 170.f;
    }
    farm->SetFieldOfView(fov);
}

void CameraMgr::LateUpdate() {
    // The desktop window can be resized; refit when the screen changes shape.
    if (!initialised_) return;
    engine::Screen& screen = engine::Screen::Of(world());
    if (screen.width() != fittedWidth_ || screen.height() != fittedHeight_) FitFieldOfView();
}

void CameraMgr::OnSceneChange(EnumScene scene) {
    // Cleared first, so a scene without a camera leaves no main camera instead of keeping the
    // previous scene's.
    mainCamera_.Reset();
    for (auto& [key, ref] : camList_) {
        engine::Camera* camera = ref.Get();
        if (!camera) continue;
        camera->gameObject()->SetActive(key == scene);
        if (key == scene) mainCamera_ = camera;
    }
    // Published even when null, so readers of the service do not keep the old camera.
    world().Service<SceneCameras>().main = mainCamera_;
    if (!mainCamera_)
        engine::Log::Warning("CameraMgr: no camera for scene " + std::string(ToString(scene)));
}

engine::Camera* CameraMgr::GetCamera(EnumScene scene) const {
    auto it = camList_.find(scene);
    return it == camList_.end() ? nullptr : it->second.Get();
}

void CameraMgr::MoveCam(bool highPos) {
    // Completing the old tween lets the new move start from that tween's end point, not from
    // somewhere midway.
    if (t_.IsActive()) t_.Complete();
    engine::Camera* farm = coopCamera_.Get();
    if (!farm) return;
    t_ = engine::TweenMove(farm->transform(), highPos ? HighPos : LowPos, MoveTime);
}

void CameraMgr::OnDestroy() {
    // Undoes the subscription made in Init, so that no later scene change calls a destroyed
    // object.
    if (auto* scenes = world().FindService<SceneChange>())
        scenes->OnSceneChange.Remove(this, &CameraMgr::OnSceneChange);
    // Resets the whole record, both the coop camera set by Init and the main one.
    if (auto* cams = world().FindService<SceneCameras>()) *cams = SceneCameras{};
}

}  // namespace game
