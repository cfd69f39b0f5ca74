/*
 * Runs the life of a window: Awake builds the lasting parts once, DoOpen and DoClose run the
 * opening and closing steps, and OnCover and OnRecover hide and show the window while it stays
 * open. hasOpen_ turns a repeated open or close into a no-op. The settings come from the
 * WindowInfo component. An animation ends in OnOpen or OnClose through its completion callback;
 * without a tween the same hook runs at once.
 */
#include "game/ui/BaseWindow.h"

#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/core/TypeName.h"
#include "game/core/Util.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
// Chinese for "not implemented"; logged for the Custom animation type, which then opens or closes
// without a tween.
constexpr const char* kNotImplemented = "未实现";
}

WindowInfo* BaseWindow::windowInfo() {
    if (!windowInfo_) {
        WindowInfo* info = gameObject()->GetComponent<WindowInfo>();
        if (!info) {
            engine::Log::Warning("window " + WindowName() + " has no WindowInfo; using defaults");
            info = gameObject()->AddComponent<WindowInfo>();
        }
        windowInfo_.Reset(info);
    }
    return windowInfo_.Get();
}

// The name follows the actual window class, so renaming a class changes what CloseWindow passes to
// WindowMgr.
std::string BaseWindow::WindowName() const {
    return TypeShortName(typeid(*this));
}

void BaseWindow::Awake() {
    if (created_) return;
    created_ = true;
    AddClose();
    InitCtrl();
    // Set after InitCtrl, so an InitCtrl override cannot use canvasGroup_ yet.
    canvasGroup_.Reset(Util::AddMissingComponent<engine::CanvasGroup>(gameObject()));
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose_) return;
    engine::GameObject* close = WindowMgr::InstantiateUIPrefab("WindowClose", gameObject());
    if (!close) return;
    close->SetLayerRecursively(gameObject()->layer());
    close->SetName("EmptyClose");
    // As first child it lies behind the window's content and gets the presses that the content
    // does not take.
    close->SetAsFirstSibling();
    if (auto* button = close->GetComponent<engine::Button>()) {
        button->onClick.Clear();
        button->onClick.Add(this, &BaseWindow::CloseWindow);
    } else {
        engine::Log::Warning("WindowClose has no Button; " + WindowName() +
                             " cannot close on the empty area");
    }
    emptyClose_.Reset(close);
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    engine::GameObject* self = gameObject();
    // The mask is made on the first open that needs it and kept; closing only deactivates it.
    if (!mask_) {
        engine::GameObject* made = WindowMgr::InstantiateUIPrefab("WindowMask", self->parent());
        if (!made) return;
        made->SetLayerRecursively(self->layer());
        made->SetName("Mask");
        mask_.Reset(made);
    }
    engine::GameObject* m = mask_.Get();
    // Masks follow their window between canvases (a window's type never changes, but be safe).
    if (m->parent() != self->parent()) m->SetParent(self->parent(), false);
    // The mask is a sibling, so order decides what it covers. With the window at 3 and a new mask
    // further along, the mask takes 3 and pushes the window to 4, which is i + 1: the mask ends up
    // right behind it.
    int i = self->GetSiblingIndex();
    m->SetSiblingIndex(i);
    self->SetSiblingIndex(i + 1);
    m->SetActive(true);
}

void BaseWindow::DoOpen() {
    if (hasOpen_) return;
    hasOpen_ = true;
    // DoClose switched presses off on this same group, so a reopened window would stay dead
    // without this.
    TakePresses(true);
    // A close animation can leave scale or alpha at 0 or the window at defaultPos; this undoes it
    // before the hooks run.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    // When there is no open tween, OnOpen has already run by this point, before the mask is shown.
    AddMask();
}

void BaseWindow::TakePresses(bool on) {
    if (auto* group = canvasGroup_.Get()) group->SetInteractable(on);
}

void BaseWindow::ResetWindow() {
    engine::Transform& t = transform();
    t.SetLocalPosition(windowInfo()->openPos);
    t.SetLocalScale(engine::Vec3(1));
    if (auto* group = canvasGroup_.Get()) group->SetAlpha(1);
}

// Reopening during a close animation depends on this: a close tween left running would reach
// OnClose and hide the window again.
void BaseWindow::StopTweens() {
    tweener_.Kill(false);
    alphaTweener_.Kill(false);
}

void BaseWindow::PlayOpenAnim() {
    StopTweens();
    WindowInfo& info = *windowInfo();
    engine::Transform& t = transform();
    engine::CanvasGroup* group = canvasGroup_.Get();
    float time = info.animTime;
    engine::Tween tween;
    switch (info.animType) {
        case OpenAnimType::Position:
            t.SetLocalPosition(info.defaultPos);
            tween = engine::TweenMoveLocal(t, info.openPos, time).SetEase(engine::Ease::Linear);
            break;
        case OpenAnimType::Scale:
            t.SetLocalScale(engine::Vec3(0));
            tween = engine::TweenScale(t, 1.0f, time).SetEase(engine::Ease::Linear);
            break;
        case OpenAnimType::Alpha:
            if (group) {
                group->SetAlpha(0);
                tween = engine::TweenFade(*group, 1, time).SetEase(engine::Ease::Linear);
            }
            break;
        // Two tweens run side by side for the same time; only the scale tween carries the
        // completion callback, so OnOpen is called once.
        case OpenAnimType::ScaleAndAlpha:
            t.SetLocalScale(engine::Vec3(0));
            tween = engine::TweenScale(t, 1.0f, time).SetEase(engine::Ease::Linear);
            if (group) {
                group->SetAlpha(0);
                alphaTweener_ = engine::TweenFade(*group, 1, time).SetUnscaled();
            }
            break;
        case OpenAnimType::Custom:
            engine::Log::Error(kNotImplemented);
            break;
        case OpenAnimType::None:
            break;
    }
    // Reached with no tween for None, Custom, and Alpha without a canvas group. OnOpen comes
    // before InitBtn here but after it in the callback below, so neither may count on the other
    // having run.
    if (!tween) {
        OnOpen();
        InitBtn();
        return;
    }
    // The callback holds a Ref instead of this, so it does nothing if the window is gone when the
    // tween ends.
    engine::Ref<BaseWindow> self(this);
    tweener_ = tween.SetUnscaled().OnComplete([self] {
        if (BaseWindow* w = self.Get()) {
            w->InitBtn();
            w->OnOpen();
        }
    });
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen_) return;
    hasOpen_ = false;
    // A press during the close animation would act on a window that has stopped listening:
    // a claim paid twice, or paid with no entry refresh. It still lands here, not below.
    TakePresses(false);
    ClearMsg();
    // Runs after ClearMsg and before any close animation, while the window is still active.
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::PlayCloseAnim() {
    StopTweens();
    WindowInfo& info = *windowInfo();
    engine::Transform& t = transform();
    engine::CanvasGroup* group = canvasGroup_.Get();
    float time = info.animTime;
    engine::Tween tween;
    switch (info.closeAnimType) {
        case OpenAnimType::Position:
            t.SetLocalPosition(info.openPos);
            tween = engine::TweenMoveLocal(t, info.defaultPos, time);
            break;
        // Starts from the current scale: closing halfway through a linear open shrinks from about
        // 0.5, without a jump to 1.
        case OpenAnimType::Scale:
            tween = engine::TweenScale(t, 0.0f, time);
            break;
        case OpenAnimType::Alpha:
            if (group) tween = engine::TweenFade(*group, 0, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tween = engine::TweenScale(t, 0.0f, time);
            if (group) alphaTweener_ = engine::TweenFade(*group, 0, time).SetUnscaled();
            break;
        case OpenAnimType::Custom:
            engine::Log::Error(kNotImplemented);
            break;
        case OpenAnimType::None:
            break;
    }
    if (!tween) {
        OnClose();
        return;
    }
    engine::Ref<BaseWindow> self(this);
    tweener_ = tween.SetUnscaled().OnComplete([self] {
        if (BaseWindow* w = self.Get()) w->OnClose();
    });
}

// The window and its mask are only deactivated, so the next DoOpen uses the same objects.
void BaseWindow::OnClose() {
    Util::SetActive(mask_.Get(), false);
    gameObject()->SetActive(false);
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(WindowName());
}

// hasOpen_ stays true and ClearMsg is not called: a covered window still counts as open, and
// DoClose still works on it.
void BaseWindow::OnCover() {
    gameObject()->SetActive(false);
    Util::SetActive(mask_.Get(), false);
}

// Shows the window again without the open steps: no reset, hooks or animation.
void BaseWindow::OnRecover() {
    gameObject()->SetActive(true);
    Util::SetActive(mask_.Get(), true);
}

}  // namespace game
