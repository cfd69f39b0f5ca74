#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class WindowInfo;

// The component on the root of every window. Windows are made once from their asset
// ("ui/Win_" + class name) by WindowMgr, then opened and closed many times; they are hidden,
// never destroyed. Derived windows fill in the hooks:
//
//   made once:  (AddClose) InitCtrl
//   opening:    ResetWindow, OnPreOpen, InitMsg, shown, open animation, mask,
//               then at the animation's end InitBtn, OnOpen (without one: OnOpen, InitBtn)
//   closing:    presses stop acting, ClearMsg, OnPreClose, close animation, then OnClose
//               (hides mask and window)
//   stacking:   OnCover when a window opens over this one, OnRecover when it closes again
class BaseWindow : public engine::Component {
  public:
    // The WindowInfo beside this component; a default one is added when the asset has none.
    WindowInfo* windowInfo();
    bool hasOpen() const { return hasOpen_; }
    // The run-time class's simple name ("MainWindow"): the key WindowMgr knows it by.
    std::string WindowName() const;

    void DoOpen();
    void DoClose(bool needPlay);
    // Open position, scale 1, opacity 1.
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    // The dimming mask, placed directly beneath this window on its canvas.
    void AddMask();
    // The full-window button behind the content that closes this window.
    void AddClose();

    engine::GameObject* mask() const { return mask_.Get(); }
    engine::GameObject* emptyClose() const { return emptyClose_.Get(); }
    engine::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }
    const engine::Tween& tweener() const { return tweener_; }

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Hides the mask, then the window.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Closes this window through WindowMgr.
    virtual void CloseWindow();
    // Hides the window, then its mask.
    virtual void OnCover();
    // Shows the window, then its mask.
    virtual void OnRecover();

  protected:
    // The creation hook: AddClose, InitCtrl, the opacity group. Derived windows that need their
    // own Awake call this first.
    void Awake() override;

  private:
    void StopTweens();
    // Whether the window's controls act on presses: from the open until the close begins.
    void TakePresses(bool on);

    engine::Ref<engine::GameObject> emptyClose_;
    engine::Ref<engine::GameObject> mask_;
    engine::Ref<WindowInfo> windowInfo_;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    bool hasOpen_ = false;
    bool created_ = false;
    engine::Tween tweener_;
    // The opacity half of ScaleAndAlpha; stopped with the window's tween so the two never fight.
    engine::Tween alphaTweener_;
};

}  // namespace game
