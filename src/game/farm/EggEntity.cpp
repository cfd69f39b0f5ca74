/*
 * Carries one egg through its life on a pooled object. Init prepares the object for its new egg,
 * Collect takes it off the floor and reports that to the manager, listeners, counter, tasks and
 * guide, Sell pays its value, and Clear gives the object back. Selling and clearing are separate
 * steps, so a box can return eggs without paying for them.
 */
#include "game/farm/EggEntity.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/ObjectPool.h"
#include "game/core/TextFormat.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenMgr.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

namespace {
// The World's collection counter, made on first use.
struct CollectEggCounter {
    LocalBindDoubleValue value{"total collect egg", 0.0};
};
}  // namespace

LocalBindDoubleValue& EggEntity::CollectEggCount() {
    return engine::World::Current().Service<CollectEggCounter>().value;
}

float EggEntity::ExpFor(int type, int level) {
    // Type 1 at level 0 gives 5. Type 6 at level 20 gives (5 * 0.8 + 1) * 5 * 1.1 = 27.5.
    return (static_cast<float>(type - 1) * 0.8f + 1.f) * 5.f *
           (static_cast<float>(level) * 0.005f + 1.f);
}

void EggEntity::Init(int type, double value, bool coop) {
    type_ = type;
    value_ = value;
    inCoop_ = coop;
    collider_ = gameObject()->GetComponent<engine::Collider>();
    gameObject()->SetTag("egg");
    std::string model = Utility::Text::Format("egg{0:D2}", type);
    model_ = gameObject()->Find(model);
    shadow_ = gameObject()->Find(model + "/shadow");
    // Undoes the hiding left from the object's last use. The collider is left alone: the caller
    // enables it for a floor egg and disables it for a boxed one.
    EnableModel(true);
    EnableShadow(true);
    OnCollect.Clear();
}

void EggEntity::EnableCollider(bool enable) {
    if (auto* c = collider_.Get()) c->SetEnabled(enable);
}

void EggEntity::EnableModel(bool enable) {
    if (auto* m = model_.Get()) m->SetActive(enable);
}

void EggEntity::EnableShadow(bool enable) {
    if (auto* s = shadow_.Get()) s->SetActive(enable);
}

void EggEntity::Collect(bool addExp) {
    // The egg leaves the floor list before listeners run, so they never find it there. An egg
    // already off the list is simply not found.
    if (auto* mgr = ChickenMgr::InstanceOrNull()) mgr->RemoveCoopEgg(this);
    OnCollect.Invoke(this);
    EnableCollider(false);
    EnableShadow(false);
    auto& count = CollectEggCount();
    count.SetValue(count.Value() + 1);
    if (addExp) {
        // Without a record for the type the level stays 0, which makes the level factor 1.
        int level = 0;
        if (auto* mgr = ChickenMgr::InstanceOrNull())
            if (ChickenData* data = mgr->GetChickenData(type_)) level = data->Level().Value();
        GameMgr::Instance().AddExp(ExpFor(type_, level));
    }
    TaskMgr::Instance().AddTaskProgress(TaskTarget::CollectEgg, 1);
    if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::CollectEgg))
        guide->TryCompleteGuide();
}

void EggEntity::Sell() {
    auto& coin = GameMgr::Instance().Coin();
    coin.SetValue(coin.Value() + value_);
}

void EggEntity::Clear() {
    OnCollect.Clear();
    // A flight left running would move the object, and call its landing callback, after the pool
    // has it back.
    engine::KillTweens(*gameObject());
    ObjectPool::Instance().Recycle(gameObject());
}

void EggEntity::OnDestroy() {
    // Only the manager is told: at the end of a World nothing else may be reached.
    if (auto* mgr = ChickenMgr::InstanceOrNull()) mgr->Forget(this);
}

}  // namespace game
