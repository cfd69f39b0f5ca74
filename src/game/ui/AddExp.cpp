#include "game/ui/AddExp.h"

#include "engine/GameObject.h"
#include "engine/motion/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ObjectPool.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/ui/UiFormat.h"

namespace game {

void AddExp::Init() {
    if (hasInit_) return;
    hasInit_ = true;
    anim_.Reset(Util::GetChildControl<engine::Animator>(gameObject(), "txtExp"));
    txtExp_.Reset(Util::GetChildControl<engine::Text>(gameObject(), "txtExp"));
}

void AddExp::Show(int count) {
    ui::SetText(txtExp_.Get(), Utility::Text::Format("EXP +{0}", count));
    if (engine::Animator* anim = anim_.Get()) anim->Play("expPlay", 0, 0);
    // The rise and fade the player sees. The level button sits at the top edge of the screen, so
    // the label rises from below it; it is centred on the button whatever the button's pivot.
    engine::KillTweens(*gameObject());
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        engine::KillTweens(*rect);
        rect->SetAnchoredPosition(engine::Vec2(0, -88));
        engine::TweenAnchorPosY(*rect, -68, kShowTime * 0.9f);
    }
    if (auto* group = Util::AddMissingComponent<engine::CanvasGroup>(gameObject())) {
        engine::KillTweens(*group);
        group->SetAlpha(1);
        engine::TweenFade(*group, 0, kShowTime * 0.4f).SetDelay(kShowTime * 0.5f);
    }
    ObjectPool::Instance().Recycle(gameObject(), kShowTime);
}

void AddExp::Hurry() {
    if (!gameObject()->activeSelf()) return;
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        engine::KillTweens(*group);
        engine::TweenFade(*group, 0, kHurryTime);
    }
}

}  // namespace game
