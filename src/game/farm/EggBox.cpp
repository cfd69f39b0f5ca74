/*
 * Holds eggs until they are sold, handed on or returned to the pool. AddEgg fills the slots and
 * Pack closes the box on its pile spot; Sell or ClearEgg empties it, while Clear recycles only the
 * box itself. StartBoxing serves a carried box: a routine flies its eggs one at a time into the
 * box the farm has open, then asks ChickenMgr to pack that one. EggList is the shared state behind
 * value, fullness and slot choice.
 */
#include "game/farm/EggBox.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/CoDelegator.h"
#include "game/core/ObjectPool.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/FarmFx.h"

namespace game {

namespace {
constexpr float kPackTime = 0.25f;
constexpr float kFlyTime = 0.5f;
constexpr int kPathResolution = 10;
constexpr float kFlyHeight = 1.4f;
constexpr float kMoneyFxLife = 5.f;
}  // namespace

void EggBox::EnsureParts() {
    if (partsFound_) return;
    // Set before the search, so a box with missing parts logs once and is not searched again.
    partsFound_ = true;
    open_ = gameObject()->Find("BoxOpen");
    close_ = gameObject()->Find("BoxClose");
    eggPos_.clear();
    if (engine::GameObject* points = gameObject()->Find("BoxOpen/Points"))
        eggPos_.assign(points->children().begin(), points->children().end());
    if (eggPos_.empty())
        engine::Log::Error("EggBox " + gameObject()->Path() +
                           ": no \"BoxOpen/Points\" slot; eggs are kept hidden in the box");
}

void EggBox::Init() {
    EnsureParts();
    EggList.clear();
    ChangeState(false);
}

void EggBox::ChangeState(bool isOpen) {
    isOpen_ = isOpen;
    if (auto* o = open_.Get()) o->SetActive(isOpen);
    if (auto* c = close_.Get()) c->SetActive(!isOpen);
}

void EggBox::AddEgg(EggEntity* egg) {
    if (!egg) return;
    EnsureParts();
    engine::GameObject* o = egg->gameObject();
    // The count before adding is the slot index: with four slots, eggs one to four take slots 0 to
    // 3, and a fifth joins slot 3 after the eggs there are hidden.
    int count = static_cast<int>(EggList.size());
    if (eggPos_.empty()) {
        o->SetParent(gameObject(), false);
        o->SetActive(false);
    } else if (count < SlotCount()) {
        o->SetParent(eggPos_[static_cast<size_t>(count)], false);
    } else {
        engine::GameObject* last = eggPos_.back();
        for (engine::GameObject* child : last->children()) child->SetActive(false);
        o->SetParent(last, false);
    }
    o->transform().Reset();
    EggList.push_back(egg);
}

void EggBox::Pack(int index, engine::Transform* spot) {
    Index = index;
    ChangeState(false);
    // Hidden eggs stay in EggList, so a packed box keeps its full value in GetBoxValue.
    for (EggEntity* egg : EggList) egg->gameObject()->SetActive(false);
    if (!spot) return;
    engine::TweenMove(transform(), spot->position(), kPackTime);
    engine::TweenRotate(transform(), spot->rotation(), kPackTime);
}

void EggBox::Sell() {
    std::vector<EggEntity*> eggs;
    // The list is emptied before the first egg is touched, so the box already counts as empty
    // while coins change and eggs are recycled.
    eggs.swap(EggList);
    for (EggEntity* egg : eggs) {
        egg->Sell();
        egg->Clear();
    }
}

void EggBox::ClearEgg() {
    std::vector<EggEntity*> eggs;
    eggs.swap(EggList);
    for (EggEntity* egg : eggs) egg->Clear();
}

void EggBox::Clear() {
    // A pack move still running would otherwise go on moving the box after the pool has it back.
    engine::KillTweens(*gameObject());
    ObjectPool::Instance().Recycle(gameObject());
}

void EggBox::OnDestroy() {
    if (auto* mgr = ChickenMgr::InstanceOrNull()) mgr->Forget(this);
}

double EggBox::GetBoxValue() const {
    double sum = 0;
    for (const EggEntity* egg : EggList) sum += egg->Value();
    return sum;
}

void EggBox::StartBoxing(std::function<void()> boxingOver, engine::Lifetime* guard) {
    // Set before the routine starts, so IsBoxing is true as soon as this returns.
    boxing_ = true;
    CoDelegator::Instance().StartRoutine(Boxing(std::move(boxingOver), gameObject(), guard),
                                         "EggBox.Boxing");
}

Routine EggBox::Boxing(std::function<void()> boxingOver, engine::Ref<engine::GameObject> self,
                       engine::Lifetime* guardLife) {
    std::weak_ptr<char> guard;
    if (guardLife) guard = guardLife->Watch();
    // Eggs still flying into the farm's box; the box is packed only once they have landed.
    auto flying = std::make_shared<int>(0);
    std::vector<EggEntity*> eggs = EggList;
    for (EggEntity* egg : eggs) {
        if (!self) co_return;
        ChickenMgr* mgr = ChickenMgr::InstanceOrNull();
        // Looked up again for each egg, because the open box can be packed and replaced during the
        // waits.
        EggBox* target = mgr ? mgr->curEggBox() : nullptr;
        if (!target) break;
        engine::GameObject* o = egg->gameObject();
        engine::Vec3 start = transform().position() + engine::Vec3(0, 0.3f, 0);
        o->SetParent(nullptr, true);
        o->SetActive(true);
        o->transform().SetPosition(start);
        engine::Vec3 end = target->transform().position() + engine::Vec3(0, 0.3f, 0);
        engine::Vec3 mid = (start + end) * 0.5f;
        // The middle height is absolute, not added to the ends: from (0, 0.3, 0) to (4, 0.3, 0)
        // the path peaks at (2, 1.4, 0).
        mid.y = kFlyHeight;
        ++*flying;
        engine::TweenPath(o->transform(), {start, mid, end}, kFlyTime, kPathResolution)
            .OnComplete([egg, flying] {
                --*flying;
                ChickenMgr* m = ChickenMgr::InstanceOrNull();
                if (!m) return;
                engine::GameObject* eo = egg->gameObject();
                PlayPooledEffect("Particle", "FX_money", eo->transform().position(), kMoneyFxLife);
                // The egg joins whichever box is open at landing. Nothing is packed here even if
                // that fills it; TryPackBox below does so once for the whole load.
                if (EggBox* box = m->curEggBox()) box->AddEgg(egg);
                m->RefreshBoxValue();
            });
        co_await WaitSeconds(0.1f);
    }
    // Three eggs leave at 0, 0.1 and 0.2 s and this wait ends at 0.6 s, but the last lands at 0.7
    // s, so the loop below covers the rest.
    co_await WaitSeconds(0.3f);
    // A flight whose egg was taken away never lands; do not wait for it for ever.
    const double giveUp = engine::World::Current().time().timeAsDouble() + 1.0;
    while (*flying > 0 && self && engine::World::Current().time().timeAsDouble() < giveUp)
        co_await NextFrame();
    if (!self) co_return;
    if (ChickenMgr* mgr = ChickenMgr::InstanceOrNull()) mgr->TryPackBox();
    // Only the pointers are dropped: the landed eggs now belong to the farm's box, and ClearEgg
    // would recycle them out of it.
    EggList.clear();
    co_await WaitSeconds(0.2f);
    if (!self) co_return;
    boxing_ = false;
    // The raw guardLife only tells whether a guard was given; it may be gone by now, so the weak
    // pointer answers whether it has ended.
    if (boxingOver && (!guardLife || !guard.expired())) boxingOver();
}

}  // namespace game
