/*
 * Switches the farm's touch element on in the coop scene and off in every other, following the
 * scene service from InitCtrl until OnDestroy.
 */
#include "game/ui/ControlWindow.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/Util.h"
#include "game/input/InputProxy.h"

namespace game {

void ControlWindow::InitCtrl() {
    input_.Reset(Util::GetChild(gameObject(), "InputProxy"));
    // The farm's touch input rides on that element.
    proxy_ = Util::AddMissingComponent<InputProxy>(input_.Get());
    if (InputProxy* proxy = proxy_.Get()) proxy->Init();
    world().Service<SceneChange>().OnSceneChange.Add(this, &ControlWindow::OnSceneChange);
}

// Reads the current scene directly, so the element is right on opening without waiting for a scene
// change.
void ControlWindow::OnOpen() {
    if (InputProxy* proxy = proxy_.Get()) proxy->Open();
    Util::SetActive(input_.Get(), world().Service<SceneChange>().current == EnumScene::Coop);
}

void ControlWindow::OnSceneChange(EnumScene scene) {
    Util::SetActive(input_.Get(), scene == EnumScene::Coop);
}

// FindService is checked for null because the service may be gone before this window.
void ControlWindow::OnDestroy() {
    if (auto* scenes = world().FindService<SceneChange>())
        scenes->OnSceneChange.Remove(this, &ControlWindow::OnSceneChange);
}

}  // namespace game
