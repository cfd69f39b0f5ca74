/*
 * Runs the farm's produce from laid egg to paid box. Eggs start on coopEggs_, pass through flying_
 * on their way, and land in the open box, curEggBox_; a full box moves to eggBoxList_ and a fresh
 * one takes its place. CollectBox hands the packed boxes to the truck through a chain of timers.
 * Timers and flights hold Refs instead of plain pointers, because an egg, a box or the manager may
 * be gone when they fire. Eggs pushed off a crowded floor skip the boxes: their worth gathers in
 * beyondMaxEggValue_ and is paid with a truck sale.
 */
#include "game/farm/FarmProduce.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/ObjectPool.h"
#include "game/core/RuleEvents.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/FarmFx.h"
#include "game/farm/SceneCameras.h"
#include "game/farm/SceneMgr.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

namespace {
// The most hits one swipe step can return; a cast writes into this buffer instead of allocating.
constexpr int kHitBufferSize = 100;
constexpr float kCollectFlyTime = 0.5f;
constexpr float kCollectFlyHeight = 1.8f;
constexpr int kPathResolution = 10;
constexpr float kMoneyFxLife = 5.f;
constexpr float kSlideDistance = 1000.f;
// Where the open box stands when the scene has none of its own.
const engine::Vec3 kPackSpot{11.76f, 0.f, -32.8f};
}  // namespace

FarmProduce::FarmProduce(ChickenMgr& owner) : owner_(owner), eggHits_(kHitBufferSize) {
    // One more than the limit, because CreateCoopEgg adds the new egg before it removes the
    // oldest.
    coopEggs_.reserve(ChickenMgr::MaxShowEgg + 1);
}

FarmProduce::~FarmProduce() = default;

void FarmProduce::InitUnits(const RefDataMgr& refs) {
    for (const RefUnits& row : refs.Units().Rows()) units_.Set(row.UnitsID, row.Part);
}

void FarmProduce::FindTexts(engine::GameObject& root) {
    if (engine::GameObject* t = root.Find("eggCashCountUI/Canvas/BG/Text"))
        txtBoxValue_ = t->GetComponent<engine::Text>();
    if (engine::GameObject* t = root.Find("eggCashCountUI/Canvas/BG/Text (1)"))
        txtEarnPerSec_ = t->GetComponent<engine::Text>();
    if (!txtBoxValue_ || !txtEarnPerSec_)
        engine::Log::Warning("ChickenMgr: the earnings texts under \"eggCashCountUI\" are missing");
}

void FarmProduce::FindBoxes(engine::GameObject& root) {
    eggPosList_.clear();
    if (engine::GameObject* spots = root.Find("boxs"))
        for (engine::GameObject* c : spots->children()) eggPosList_.emplace_back(c);
    // Not fatal: GetBoxPos then returns null, and Pack closes the box without moving it.
    if (eggPosList_.empty())
        engine::Log::Error("ChickenMgr: no \"boxs\" spot; packed boxes stay where they are packed");

    EggBox* box = nullptr;
    if (engine::GameObject* b = root.Find("EggBox")) {
        box = b->GetComponent<EggBox>();
        if (!box) box = b->AddComponent<EggBox>();
    } else {
        engine::Log::Error("ChickenMgr: no \"EggBox\" child; taking a pooled box");
        if (engine::GameObject* b =
                ObjectPool::Instance().Get("", "EggBox", kPackSpot, engine::Quat(1, 0, 0, 0))) {
            box = b->GetComponent<EggBox>();
            if (!box) box = b->AddComponent<EggBox>();
        }
    }
    if (box) {
        box->Init();
        // Init leaves a box closed, so the box that takes eggs has to be opened afterwards.
        box->ChangeState(true);
    }
    // May be null when the pool had no box either; the methods that use the open box test for
    // that.
    curEggBox_ = box;
}

// --- eggs ------------------------------------------------------------------------------------

EggEntity* FarmProduce::CreateCoopEgg(int type, double value, const engine::Vec3& pos,
                                      const engine::Vec3& rot) {
    engine::GameObject* o = ObjectPool::Instance().Get(
        "Product", Utility::Text::Format("Egg_{0}", type), pos, engine::EulerToQuat(rot));
    if (!o) return nullptr;
    // SlideCollectEgg casts against this layer only, so an egg left on another layer could not be
    // swiped up.
    int layer = owner_.world().layers().Define("Egg");
    if (layer >= 0 && o->layer() != layer) o->SetLayer(layer);
    auto* egg = o->GetComponent<EggEntity>();
    if (!egg) egg = o->AddComponent<EggEntity>();
    egg->Init(type, value, true);
    egg->EnableCollider(true);
    engine::Transform& t = o->transform();
    t.SetPosition(pos);
    t.SetEulerAngles(rot);
    // A reused egg may come back with the scale of its last life.
    t.SetLocalScale(engine::Vec3(1.f));
    coopEggs_.push_back(egg);
    // With a limit of 50, the 51st egg pushes out the first. That one still gives experience and
    // counts as collected, but its value goes to beyondMaxEggValue_ and its object straight back
    // to the pool.
    if (static_cast<int>(coopEggs_.size()) > ChickenMgr::MaxShowEgg) {
        EggEntity* oldest = coopEggs_.front();
        beyondMaxEggValue_ += oldest->Value();
        coopEggs_.erase(coopEggs_.begin());
        oldest->Collect(true);
        oldest->Clear();
    }
    return egg;
}

void FarmProduce::RemoveCoopEgg(EggEntity* egg) {
    if (auto it = std::find(coopEggs_.begin(), coopEggs_.end(), egg); it != coopEggs_.end())
        coopEggs_.erase(it);
}

// With a research gain of 0.5 the result is 0.8 * 1.5 = 1.2; SlideCollectEgg casts a sphere of
// half that, 0.6.
float FarmProduce::GetCollectRadius() const {
    float gain = 0;
    if (auto* research = ResearchMgr::InstanceOrNull())
        gain = research->GetGainAdd(EnumResearchItem::CollectRange);
    return 0.8f * (1.f + gain);
}

void FarmProduce::SlideCollectEgg(const engine::Vec2& screenPos) {
    engine::World& w = owner_.world();
    // The farm's own main camera is preferred, with the World's main camera as the fallback; with
    // neither, the swipe does nothing.
    engine::Camera* camera = w.Service<SceneCameras>().main.Get();
    if (!camera) camera = engine::Camera::Main(w);
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(screenPos);
    engine::Physics& physics = w.Service<engine::Physics>();
    int n = physics.SphereCastNonAlloc(ray, GetCollectRadius() * 0.5f, eggHits_, kSlideDistance,
                                       w.layers().GetMask({"Egg"}));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* hit = eggHits_[static_cast<size_t>(i)].gameObject();
        // The collider that was hit may sit on a child of the egg's object, so the search goes up
        // through the parents.
        EggEntity* egg = hit ? hit->GetComponentInParent<EggEntity>() : nullptr;
        // Only eggs on the floor: one egg with two colliders is collected once.
        if (!egg || std::find(coopEggs_.begin(), coopEggs_.end(), egg) == coopEggs_.end()) continue;
        // Collect takes the egg off coopEggs_, which is what makes the test above refuse its
        // second collider.
        egg->Collect(true);
        DoCollectEgg(egg);
    }
}

void FarmProduce::DoCollectEgg(EggEntity* egg) {
    EggBox* box = curEggBox_.Get();
    if (!egg || !box) return;
    engine::Transform& et = egg->transform();
    engine::Vec3 b = box->transform().position();
    engine::Vec3 e = et.position();
    engine::Vec3 d = e - b;
    // An egg right at the box has no direction; a fixed one is used there instead of dividing by a
    // length near zero.
    float len = glm::length(d);
    d = len > 1e-6f ? d / len : engine::Vec3(0, 0, 1);
    // The middle point lies two units from the box on the egg's side, so the egg comes in from
    // above. With the box at the origin and the egg at (6, 0, 8), the direction is (0.6, 0, 0.8)
    // and the middle point (1.2, 1.8, 1.6).
    std::vector<engine::Vec3> points{
        e, {b.x + 2.f * d.x, kCollectFlyHeight, b.z + 2.f * d.z}, b + engine::Vec3(0, 0.3f, 0)};
    // A landing egg stops growing and falling: it flies at full size from where it is.
    engine::KillTweens(*egg->gameObject());
    et.SetLocalScale(engine::Vec3(1.f));
    engine::Ref<EggEntity> flying = egg;
    engine::Ref<ChickenMgr> self(&owner_);
    // Until it lands the egg is on neither the floor list nor a box's list, so this entry is what
    // keeps it known to the farm.
    flying_.push_back(flying);
    engine::TweenPath(et, std::move(points), kCollectFlyTime, kPathResolution)
        .OnComplete([flying, self] {
            EggEntity* egg = flying.Get();
            ChickenMgr* mgr = self.Get();
            if (egg && mgr) mgr->produce().ArriveInBox(egg);
        });
}

void FarmProduce::ArriveInBox(EggEntity* egg) {
    std::erase_if(flying_, [egg](const engine::Ref<EggEntity>& f) { return f.Get() == egg; });
    // Played before PutInBox, which moves the egg to its slot and may hide it by packing the box.
    PlayPooledEffect("Particle", "FX_money", egg->transform().position(), kMoneyFxLife);
    PutInBox(egg);
    RefreshBoxValue();
}

void FarmProduce::PutInBox(EggEntity* egg) {
    EggBox* box = curEggBox_.Get();
    if (!box) return;
    box->AddEgg(egg);
    // Tested right after adding, so the egg that takes the last slot also closes the box.
    if (box->IsFull()) PackCurEggBox();
}

// Puts a saved egg straight into the open box. It skips Collect, so it gives no experience and is
// not counted a second time. False when there is no open box or the pool has no such egg.
bool FarmProduce::RestoreBoxedEgg(int type, double value) {
    EggBox* box = curEggBox_.Get();
    if (!box) return false;
    engine::GameObject* o =
        ObjectPool::Instance().Get("Product", Utility::Text::Format("Egg_{0}", type),
                                   box->transform().position(), engine::Quat(1, 0, 0, 0));
    if (!o) return false;
    auto* egg = o->GetComponent<EggEntity>();
    if (!egg) egg = o->AddComponent<EggEntity>();
    egg->Init(type, value, false);
    egg->EnableCollider(false);
    PutInBox(egg);
    return true;
}

void FarmProduce::OnStartAutoCollect(double /*added*/) {
    // A copy, because each Collect removes an egg from coopEggs_. The walk runs from the newest
    // egg to the oldest.
    std::vector<EggEntity*> eggs = coopEggs_;
    for (auto it = eggs.rbegin(); it != eggs.rend(); ++it) {
        (*it)->Collect(true);
        DoCollectEgg(*it);
    }
}

// --- boxes -----------------------------------------------------------------------------------

void FarmProduce::TryPackBox() {
    // An empty box is never sent to the pile from here.
    if (EggBox* box = curEggBox_.Get(); box && box->HasEgg()) PackCurEggBox();
}

void FarmProduce::PackCurEggBox() {
    EggBox* cur = curEggBox_.Get();
    if (!cur) return;
    engine::Transform& ct = cur->transform();
    // The new box is fetched before the old one is touched, so if the pool has none the open box
    // simply goes on taking eggs.
    engine::GameObject* o = ObjectPool::Instance().Get("", "EggBox", ct.position(), ct.rotation());
    if (!o) {
        engine::Log::Error("ChickenMgr: no new egg box; the open box stays open");
        return;
    }
    // The pile's size before adding is the box's place: the first packed box gets 0. CollectBox
    // later derives the loading delay from it.
    int index = static_cast<int>(eggBoxList_.size());
    cur->Pack(index, GetBoxPos(index));
    eggBoxList_.push_back(cur);
    auto* box = o->GetComponent<EggBox>();
    if (!box) box = o->AddComponent<EggBox>();
    box->Init();
    box->ChangeState(true);
    curEggBox_ = box;
}

engine::Transform* FarmProduce::GetBoxPos(int index) const {
    if (eggPosList_.empty()) return nullptr;
    // Boxes beyond the last spot share it: with three spots, index 5 becomes 2.
    int i = std::clamp(index, 0, static_cast<int>(eggPosList_.size()) - 1);
    engine::GameObject* spot = eggPosList_[static_cast<size_t>(i)].Get();
    return spot ? &spot->transform() : nullptr;
}

// Counts the packed boxes and the open one. Eggs on the floor or in flight and beyondMaxEggValue_
// are left out.
double FarmProduce::GetAllBoxValue() const {
    double sum = 0;
    for (const EggBox* box : eggBoxList_) sum += box->GetBoxValue();
    if (const EggBox* cur = curEggBox_.Get()) sum += cur->GetBoxValue();
    return sum;
}

// The pile holds plain pointers, so a destroyed box must be taken out here or later sums would
// read freed memory.
void FarmProduce::Forget(EggBox* box) {
    if (auto it = std::find(eggBoxList_.begin(), eggBoxList_.end(), box); it != eggBoxList_.end())
        eggBoxList_.erase(it);
}

void FarmProduce::FlyCoinsFromTheTruck() {
    owner_.world().Service<RuleEvents>().OnTruckSale.Invoke();
}

void FarmProduce::RefreshBoxValue() {
    if (auto* t = txtBoxValue_.Get()) t->SetText(CoinString(GetAllBoxValue()));
}

void FarmProduce::CollectBox() {
    // The open box is packed first, so that a part-filled box leaves with this truck too.
    TryPackBox();
    TimerUpdate& timers = TimerUpdate::Instance();
    if (eggBoxList_.empty()) {
        timers.AddTimer(0.5f, [] {
            if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->CarOut();
        });
        RefreshBoxValue();
        return;
    }
    // The pile is emptied at once, so boxes packed while the truck loads start again at index 0
    // and wait for the next one. The Refs let the timers notice a box destroyed in between.
    std::vector<engine::Ref<EggBox>> taken(eggBoxList_.begin(), eggBoxList_.end());
    eggBoxList_.clear();
    engine::Ref<ChickenMgr> self(&owner_);
    timers.AddTimer(0.3f, [self, taken = std::move(taken)] {
        ChickenMgr* mgr = self.Get();
        if (!mgr) return;
        TimerUpdate& t = TimerUpdate::Instance();
        // Only nine boxes fit on the truck; the rest leave the farm unpaid.
        for (size_t i = ChickenMgr::MaxBoxCount; i < taken.size(); ++i) {
            if (EggBox* box = taken[i].Get()) {
                // Eggs go back before their box, as Clear recycles only the box object.
                box->ClearEgg();
                box->Clear();
            }
        }
        const int n = std::min(static_cast<int>(taken.size()), ChickenMgr::MaxBoxCount);
        for (int i = 0; i < n; ++i) {
            engine::Ref<EggBox> box = taken[static_cast<size_t>(i)];
            // Boxes are loaded one after another: index 0 at once, index 4 after 0.6 s.
            float delay = box ? static_cast<float>(box->Index) * 0.15f : 0.f;
            t.AddTimer(delay, [box] {
                SceneMgr* scene = SceneMgr::InstanceOrNull();
                if (EggBox* b = box.Get(); b && scene) scene->PutToCar(b);
            });
        }
        if (mgr->beyondMaxEggValue() > 0) {
            t.AddTimer(0.5f, [self] {
                ChickenMgr* m = self.Get();
                if (!m) return;
                auto& coin = GameMgr::Instance().Coin();
                // The amount is read when the timer fires, so eggs pushed off the floor during the
                // wait are paid as well; setting it to 0 keeps them from being paid twice.
                coin.SetValue(coin.Value() + m->beyondMaxEggValue());
                m->SetBeyondMaxEggValue(0);
            });
        }
        // The sale is announced only while the coop is the scene in view.
        if (SceneMgr* scene = SceneMgr::InstanceOrNull();
            scene && scene->CurScene() == EnumScene::Coop)
            mgr->FlyCoinsFromTheTruck();
        // Leaves after the last box is due: with nine boxes the last one goes at 1.2 s and the
        // truck at 2.35 s.
        t.AddTimer(static_cast<float>(n) * 0.15f + 1.f, [] {
            if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->CarOut();
        });
    });
    // Runs before the timers fire, so the shown value drops as soon as the boxes leave the pile.
    RefreshBoxValue();
}

// --- earnings --------------------------------------------------------------------------------

double FarmProduce::GetEarnPerSec() const {
    // Adds each chicken's egg value over its laying time: 30 coins every 6 s and 10 every 5 s make
    // 5 + 2 = 7 per second. Chickens without data add nothing.
    double sum = 0;
    for (const ChickenEntity* c : owner_.allChickenEntityList())
        if (const ChickenData* d = c->Data())
            sum += d->GetEggValue() / static_cast<double>(d->GetLayEggTime());
    return sum;
}

void FarmProduce::RefreshEarnPerSec() {
    if (auto* t = txtEarnPerSec_.Get()) t->SetText(CoinString("", GetEarnPerSec(), " /s"));
}

std::string FarmProduce::CoinString(double coin) const {
    return tool::GetCoinString(units_, coin);
}

std::string FarmProduce::CoinString(std::string_view prefix, double coin,
                                    std::string_view suffix) const {
    return tool::GetCoinString(units_, prefix, coin, suffix);
}

}  // namespace game
