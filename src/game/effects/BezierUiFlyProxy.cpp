/*
 * Launches a burst of pooled icons from one point to the target's current position. ShowFly works
 * out the end point and canvas scale once, then hands each icon to its BezierObj, which flies it
 * and recycles it.
 */
#include "game/effects/BezierUiFlyProxy.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/effects/BezierObj.h"
#include "game/ui/UIRootTwoD.h"

namespace game {

BezierUiFlyProxy::BezierUiFlyProxy(std::string path, std::string objName,
                                   engine::GameObject* target)
    : objPath_(std::move(path)), objName_(std::move(objName)), target_(target) {}

void BezierUiFlyProxy::ShowFly(const engine::Vec3& start, int count) {
    // A count of 0 or less still sends one icon, and 40 sends 15.
    int n = std::clamp(count, 1, kMaxCount);
    engine::GameObject* target = target_.Get();
    // The icons fly above every window: on the topmost canvas.
    engine::Canvas* canvas = UIRootTwoD::Ensure().systemCanvas();
    engine::GameObject* layer = canvas ? canvas->gameObject() : nullptr;
    // Without a live target the icons end where they start.
    engine::Vec3 final = start;
    if (target) {
        if (auto* rect = target->GetComponent<engine::RectTransform>()) rect->SyncChain();
        final = target->transform().position();
    }
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    ObjectPool& pool = ObjectPool::Instance();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* icon = pool.Get(objPath_, objName_, layer, true);
        if (!icon) return;
        BezierObj* fly = Util::AddMissingComponent<BezierObj>(icon);
        if (layer) icon->SetSiblingIndex(layer->childCount() - 1);
        icon->transform().SetLocalScale(engine::Vec3(1));
        // The bend is given in canvas units: at a scale of 2, one unit of offset bends the path by
        // 240.
        fly->bendScale = BezierObj::kBendUnits * scale;
        // Icon i waits i * 0.1 seconds, so ten icons start between 0 and 0.9.
        fly->SetTarget(start, final, static_cast<float>(i) * kStagger);
    }
}

}  // namespace game
