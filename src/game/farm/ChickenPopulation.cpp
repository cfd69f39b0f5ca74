/*
 * Keeps the farm's head count and the per-type records behind it. Standing chickens, queued
 * hatchlings and unopened gifts sit in three lists whose summed sizes are compared with the coop's
 * capacity, so a place is taken as soon as something is queued or dropped. New chickens come from
 * the object pool through one creation method, which also raises the highest type reached,
 * announces the new count and refreshes the earnings. InitValues has to run before the stored
 * values are used, and CreateRecords before a chicken can be made, because creation looks up the
 * type's record.
 */
#include "game/farm/ChickenPopulation.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "game/ads/DataUpload.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/Gift.h"
#include "game/farm/HatchData.h"
#include "game/persistence/LocalBindValue.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/ui/NewChickenWindow.h"

namespace game {

namespace {
constexpr int kHitBufferSize = 100;
constexpr float kSpotFreeRadius = 0.2f;
// The middle of the coop floor, for a scene without spawn spots.
const engine::Vec3 kCoopMiddle{9.4f, 0.f, -27.25f};
const engine::Vec3 kFirstChickens[ChickenMgr::DefaultChickenCount] = {
    {8.65f, 0.f, -28.35f}, {10.35f, 0.f, -27.04f}, {8.12f, 0.f, -25.21f}};

void AddTo(LocalBindIntValue& value, int delta) {
    value.SetValue(value.Value() + delta);
}

// Compares addresses without touching the object, so it also works for one that is being
// destroyed. The order of the rest is kept, and the result tells the caller whether anything
// changed.
template <class T>
bool EraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

ChickenPopulation::ChickenPopulation(ChickenMgr& owner)
    : owner_(owner), hits_(kHitBufferSize, nullptr), freeInter_(ChickenMgr::kFirstGiftInter) {
    chickens_.reserve(128);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ChickenPopulation::~ChickenPopulation() = default;

void ChickenPopulation::InitValues() {
    highestType_ = std::make_unique<LocalBindIntValue>("ChickenHighest", 1);
    hasCreateDefChicken_ = std::make_unique<LocalBindBoolValue>("hasCreateDefChicken", false);
    totalCreateChickenCount_ = std::make_unique<LocalBindIntValue>("TotalCreateChickenCount", 0);
    levelUpCount_ = LocalDataBuffer::GetInt(ChickenMgr::LevelUpCountKey, 1);
    // The correction stays in memory; the stored value is not rewritten until SetLevelUpCount is
    // called.
    if (levelUpCount_ <= 0) {
        engine::Log::Warning("ChickenMgr: stored level-up setting below 1; using 1");
        levelUpCount_ = 1;
    }
}

void ChickenPopulation::FindSpots(engine::GameObject& root) {
    createPosList_.clear();
    if (engine::GameObject* spots = root.Find("HousePos"))
        for (engine::GameObject* c : spots->children()) createPosList_.emplace_back(c);
    if (createPosList_.empty())
        engine::Log::Error("ChickenMgr: no \"HousePos\" spawn spot; chickens appear mid-coop");
}

// Appends without clearing, so it must run once; ChickenMgr::Init guards against a second call.
void ChickenPopulation::CreateRecords() {
    for (int type = 1; type <= ChickenMgr::MaxType; ++type) {
        chickenDataList_.push_back(std::make_unique<ChickenData>(type));
        hatchDataList_.push_back(std::make_unique<HatchData>(type));
    }
}

void ChickenPopulation::CreateDefaultChickens() {
    hasCreateDefChicken_->SetValue(true);
    engine::Random& random = owner_.world().random();
    for (const engine::Vec3& pos : kFirstChickens) {
        float r = static_cast<float>(random.Range(-150, 80));
        CreateChicken(1, pos, {0.f, r, 0.f});
    }
    // CreateChicken leaves this total alone, so whoever adds new chickens has to count them, as
    // HatchChicken's timers also do.
    AddTo(*totalCreateChickenCount_, ChickenMgr::DefaultChickenCount);
    ScheduleMergeGuide();
}

void ChickenPopulation::ScheduleMergeGuide() {
    // The guide is looked up when the timer fires, and the lambda captures nothing, so it does not
    // depend on this object still existing.
    TimerUpdate::Instance().AddTimer(ChickenMgr::kMergeGuideDelay, [] {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::Merge))
            guide->TryStartGuide();
    });
}

void ChickenPopulation::Tick(float deltaTime) {
    freeChickenTimer_ += deltaTime;
    // The clock restarts even when the coop is full, so a box that falls due then is skipped
    // rather than held back. The first wait is 60 s, later ones are drawn between 50 and 70 s.
    if (freeChickenTimer_ > freeInter_) {
        freeChickenTimer_ = 0;
        freeInter_ = owner_.world().random().Range(50.f, 70.f);
        CreateFreeChickenBox();
    }
}

void ChickenPopulation::SetLevelUpCount(int value) {
    levelUpCount_ = value;
    LocalDataBuffer::SetInt(ChickenMgr::LevelUpCountKey, value);
    owner_.OnLevelUpCountChange.Invoke(value);
}

// --- records ---------------------------------------------------------------------------------

ChickenData* ChickenPopulation::GetChickenData(int type) const {
    for (const auto& d : chickenDataList_)
        if (d->Type() == type) return d.get();
    return nullptr;
}

HatchData* ChickenPopulation::GetHatchData(int type) const {
    for (const auto& d : hatchDataList_)
        if (d->Type() == type) return d.get();
    return nullptr;
}

// --- population ------------------------------------------------------------------------------

int ChickenPopulation::ChickenCount() const {
    return static_cast<int>(chickens_.size() + readyToCreate_.size() + gifts_.size());
}

bool ChickenPopulation::IsChickenFull() const {
    CoopMgr* coop = CoopMgr::InstanceOrNull();
    CoopData* data = coop ? coop->CurCoopData() : nullptr;
    if (!data) return true;
    return ChickenCount() >= data->GetChickenCapacity();
}

int ChickenPopulation::BaseType() const {
    int highest = highestType_ ? highestType_->Value() : 1;
    // Four types behind the best one: highest 7 offers type 3, and highest 1 to 5 all offer type
    // 1.
    return std::clamp(highest - 4, 1, ChickenMgr::MaxType);
}

// Weighs each chicken by halves, so two of one type count as much as one of the next. With highest
// 3, one type 3 gives 0.5 and one type 2 gives 0.25, together 0.75; two of type 3 already make 1.
// The clamp holds larger flocks at 1.
float ChickenPopulation::GetNewChickenProgress() const {
    int highest = highestType_ ? highestType_->Value() : 1;
    float sum = 0;
    for (const ChickenEntity* c : chickens_)
        sum += std::pow(0.5f, static_cast<float>(highest - c->Type() + 1));
    return std::clamp(sum, 0.f, 1.f);
}

void ChickenPopulation::SendCountChange() {
    Send::SendMsg(SendType::ChickenCountChange);
}

ChickenEntity* ChickenPopulation::CreateChicken(int type, const engine::Vec3& pos,
                                                const engine::Vec3& rot) {
    if (type > ChickenMgr::MaxType) return nullptr;
    ChickenData* data = GetChickenData(type);
    if (!data) {
        engine::Log::Warning(Utility::Text::Format("ChickenMgr: no chicken of type {0}", type));
        return nullptr;
    }
    engine::GameObject* o =
        ObjectPool::Instance().Get("Chicken", data->ObjectName(), pos, engine::EulerToQuat(rot));
    if (!o) return nullptr;
    auto* entity = o->GetComponent<ChickenEntity>();
    // The component is added only if the pooled object does not carry one yet.
    if (!entity) entity = o->AddComponent<ChickenEntity>();
    engine::Transform& t = o->transform();
    t.SetPosition(pos);
    t.SetEulerAngles(rot);
    t.SetLocalScale(engine::Vec3(1.f));
    // Init comes before the entity joins the list, since code walking the list asks each entry for
    // its type.
    entity->Init(data, true);
    chickens_.push_back(entity);

    if (highestType_ && highestType_->Value() < type) {
        // The new value is stored before the message goes out, so listeners read the raised one.
        // The stored default is 1, so the first type 1 chickens trigger none of this.
        highestType_->SetValue(type);
        NewChickenWindow::OpenLater(type);
        Send::SendMsg(SendType::HighestTypeChange, type);
        DataUpload::ChickenUnlock(type);
    }
    SendCountChange();
    owner_.RefreshEarnPerSec();
    return entity;
}

ChickenEntity* ChickenPopulation::CreateChicken(int type) {
    if (type > ChickenMgr::MaxType || IsChickenFull()) return nullptr;
    ChickenEntity* c = CreateChicken(type, ChickenMgr::GatePos(), ChickenMgr::GateRot());
    if (c) c->RunToCoop(GetCreatePosition());
    return c;
}

void ChickenPopulation::RemoveChicken(ChickenEntity* entity) {
    // An entity that is not listed changes nothing, so removing it twice sends no second message.
    if (!EraseOne(chickens_, entity)) return;
    SendCountChange();
    owner_.RefreshEarnPerSec();
}

void ChickenPopulation::Forget(ChickenEntity* entity) {
    EraseOne(chickens_, entity);
}

void ChickenPopulation::Forget(Gift* gift) {
    EraseOne(gifts_, gift);
}

// May return fewer than count, so the caller must check the size; a count of 0 or less gives an
// empty list.
void ChickenPopulation::GetChickenEntity(std::vector<ChickenEntity*>& list, int count,
                                         int type) const {
    list.clear();
    for (ChickenEntity* c : chickens_) {
        if (static_cast<int>(list.size()) >= count) break;
        if (c->Type() == type) list.push_back(c);
    }
}

// Shuffles the spots, then takes the first with no chicken collider within 0.2 of it. When all are
// occupied it returns a random one, so null only means that no spot exists.
engine::Transform* ChickenPopulation::GetCreatePos() {
    // Spots whose object is gone are dropped first, because the loops below dereference every
    // entry.
    std::erase_if(createPosList_, [](const engine::Ref<engine::GameObject>& s) { return !s; });
    const int n = static_cast<int>(createPosList_.size());
    if (n == 0) return nullptr;
    engine::World& w = owner_.world();
    engine::Random& random = w.random();
    for (int i = 0; i < n; ++i) {
        int j = random.Range(0, n);
        if (j != i)
            std::swap(createPosList_[static_cast<size_t>(i)],
                      createPosList_[static_cast<size_t>(j)]);
    }
    engine::Physics& physics = w.Service<engine::Physics>();
    const int mask = w.layers().GetMask({"Chicken"});
    for (const auto& spot : createPosList_) {
        engine::Vec3 p = spot->transform().position();
        // Only zero or non-zero matters here; the colliders written to the shared buffer are not
        // read.
        if (physics.OverlapSphereNonAlloc(p, kSpotFreeRadius, hits_, mask) == 0)
            return &spot->transform();
    }
    return &createPosList_[static_cast<size_t>(random.Range(0, n))]->transform();
}

engine::Vec3 ChickenPopulation::GetCreatePosition() {
    engine::Transform* spot = GetCreatePos();
    return spot ? spot->position() : kCoopMiddle;
}

void ChickenPopulation::ReadyHatchChicken(int type) {
    readyToCreate_.push_back(type);
    SendCountChange();
}

void ChickenPopulation::HatchChicken() {
    if (readyToCreate_.empty()) return;
    engine::Ref<ChickenMgr> self(&owner_);
    for (size_t i = 0; i < readyToCreate_.size(); ++i) {
        // Copied into the lambda because the list is cleared before the timers fire. Three
        // hatchlings appear after 0, 0.35 and 0.7 s. With capacity 10, 8 standing and 2 waiting,
        // leaving the queue filled would keep the count at 10 and CreateChicken would refuse both.
        int type = readyToCreate_[i];
        TimerUpdate::Instance().AddTimer(static_cast<float>(i) * ChickenMgr::kHatchInterval,
                                         [self, type] {
                                             ChickenMgr* mgr = self.Get();
                                             // The manager may be gone by the time the timer
                                             // fires.
                                             if (!mgr) return;
                                             mgr->CreateChicken(type);
                                             AddTo(mgr->TotalCreateChickenCount(), 1);
                                         });
    }
    // Emptied before the timers run, so the hatchlings no longer count against the cap.
    readyToCreate_.clear();
    SendCountChange();
}

void ChickenPopulation::CreateFreeChickenBox() {
    if (IsChickenFull()) return;
    // One type lower than the buy button's offer once the highest type passes 5: highest 8 drops
    // type 3 here, while BaseType gives 4.
    int type = std::clamp(highestType_->Value() - 5, 1, ChickenMgr::MaxType);
    engine::Vec3 pos = GetCreatePosition();
    engine::GameObject* o = ObjectPool::Instance().Get("", "Gift", pos, engine::Quat(1, 0, 0, 0));
    if (!o) return;
    auto* gift = o->GetComponent<Gift>();
    if (!gift) gift = o->AddComponent<Gift>();
    gift->Init(type);
    gift->Drop(pos);
    // From here the box holds a place in the coop until it is opened.
    gifts_.push_back(gift);
    SendCountChange();
}

// Only gives up the box's place and announces it; no chicken is created here.
void ChickenPopulation::OpenFreeChickenBox(Gift* gift) {
    EraseOne(gifts_, gift);
    SendCountChange();
}

}  // namespace game
