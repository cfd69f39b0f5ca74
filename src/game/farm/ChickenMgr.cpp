#include "game/farm/ChickenMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/DataUpload.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/FarmFx.h"
#include "game/farm/Gift.h"
#include "game/farm/HatchData.h"
#include "game/farm/SceneMgr.h"
#include "game/persistence/LocalBindValue.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefDataMgr.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowAvailability.h"
#include "platform/TextFiles.h"

namespace game {

namespace {
constexpr int kHitBufferSize = 100;
constexpr float kSpotFreeRadius = 0.2f;
constexpr float kCollectFlyTime = 0.5f;
constexpr int kTruckCoinCount = 5;
constexpr float kCollectFlyHeight = 1.8f;
constexpr int kPathResolution = 10;
constexpr float kMoneyFxLife = 5.f;
constexpr float kSlideDistance = 1000.f;
// Where the open box stands when the scene has none of its own.
const engine::Vec3 kPackSpot{11.76f, 0.f, -32.8f};
// The middle of the coop floor, for a scene without spawn spots.
const engine::Vec3 kCoopMiddle{9.4f, 0.f, -27.25f};
const engine::Vec3 kFirstChickens[ChickenMgr::DefaultChickenCount] = {
    {8.65f, 0.f, -28.35f}, {10.35f, 0.f, -27.04f}, {8.12f, 0.f, -25.21f}};
constexpr const char* kBom = "\xEF\xBB\xBF";

int LayerMask(std::string_view name) {
    int layer = engine::World::Current().layers().Define(name);
    return layer >= 0 ? 1 << layer : 0;
}

void AddTo(LocalBindIntValue& value, int delta) {
    value.SetValue(value.Value() + delta);
}

template <class T>
bool EraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

ChickenMgr::ChickenMgr() : hits_(kHitBufferSize, nullptr), eggHits_(kHitBufferSize) {
    chickens_.reserve(128);
    coopEggs_.reserve(MaxShowEgg + 1);
}

ChickenMgr::~ChickenMgr() = default;

// --- start-up --------------------------------------------------------------------------------

void ChickenMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("ChickenMgr: Init called twice; ignored");
        return;
    }
    isInit_ = true;
    engine::World& w = world();

    highestType_ = std::make_unique<LocalBindIntValue>("ChickenHighest", 1);
    hasCreateDefChicken_ = std::make_unique<LocalBindBoolValue>("hasCreateDefChicken", false);
    totalCreateChickenCount_ = std::make_unique<LocalBindIntValue>("TotalCreateChickenCount", 0);
    levelUpCount_ = LocalDataBuffer::GetInt(LevelUpCountKey, 1);
    if (levelUpCount_ <= 0) {
        engine::Log::Warning("ChickenMgr: stored level-up setting below 1; using 1");
        levelUpCount_ = 1;
    }

    const RefDataMgr& refs = w.Service<RefDataMgr>();
    for (const RefUnits& row : refs.Units().Rows()) units_.Set(row.UnitsID, row.Part);

    FindSceneParts();
    for (int type = 1; type <= MaxType; ++type) {
        chickenDataList_.push_back(std::make_unique<ChickenData>(type));
        hatchDataList_.push_back(std::make_unique<HatchData>(type));
    }

    ReadData();
    Send::RegisterMsg(SendType::ShutDown, this, &ChickenMgr::OnShutDown);

    if (!hasCreateDefChicken_->Value())
        CreateDefaultChickens();
    else if (GuideData* merge = GuideMgr::Instance().GetGuideData(GuideId::Merge);
             merge && merge->GuideState() == State::NotStart)
        // Quit before the first merge (a running step loads as not started): the flock
        // stands still until the step completes, so the lesson comes again.
        ScheduleMergeGuide();

    RefreshBoxValue();
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull(); rewards && rewards->isInit()) {
        if (RewardData* autoCollect = rewards->GetRewardData(RewardType::AutoCollect))
            autoCollect->RewardAdd.Add(this, &ChickenMgr::OnStartAutoCollect);
    } else {
        engine::Log::Warning("ChickenMgr: no reward records; the auto-collect boost is not heard");
    }
    RefreshEarnPerSec();
    Send::RegisterMsg(SendType::ChickenUpgrade, this, &ChickenMgr::OnChickenUpgrade);
    engine::Ref<ChickenMgr> self(this);
    GameMgr::Instance().SetEarnPerSecSource([self] { return self ? self->GetEarnPerSec() : 0.0; });
}

void ChickenMgr::FindSceneParts() {
    engine::GameObject* o = gameObject();
    if (engine::GameObject* t = o->Find("eggCashCountUI/Canvas/BG/Text"))
        txtBoxValue_ = t->GetComponent<engine::Text>();
    if (engine::GameObject* t = o->Find("eggCashCountUI/Canvas/BG/Text (1)"))
        txtEarnPerSec_ = t->GetComponent<engine::Text>();
    if (!txtBoxValue_ || !txtEarnPerSec_)
        engine::Log::Warning("ChickenMgr: the earnings texts under \"eggCashCountUI\" are missing");

    createPosList_.clear();
    if (engine::GameObject* spots = o->Find("HousePos"))
        for (engine::GameObject* c : spots->children()) createPosList_.emplace_back(c);
    if (createPosList_.empty())
        engine::Log::Error("ChickenMgr: no \"HousePos\" spawn spot; chickens appear mid-coop");

    eggPosList_.clear();
    if (engine::GameObject* spots = o->Find("boxs"))
        for (engine::GameObject* c : spots->children()) eggPosList_.emplace_back(c);
    if (eggPosList_.empty())
        engine::Log::Error("ChickenMgr: no \"boxs\" spot; packed boxes stay where they are packed");

    EggBox* box = nullptr;
    if (engine::GameObject* b = o->Find("EggBox")) {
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
        box->ChangeState(true);
    }
    curEggBox_ = box;
}

void ChickenMgr::CreateDefaultChickens() {
    hasCreateDefChicken_->SetValue(true);
    engine::Random& random = world().random();
    for (const engine::Vec3& pos : kFirstChickens) {
        float r = static_cast<float>(random.Range(-150, 80));
        CreateChicken(1, pos, {0.f, r, 0.f});
    }
    AddTo(*totalCreateChickenCount_, DefaultChickenCount);
    ScheduleMergeGuide();
}

void ChickenMgr::ScheduleMergeGuide() {
    TimerUpdate::Instance().AddTimer(kMergeGuideDelay, [] {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::Merge))
            guide->TryStartGuide();
    });
}

void ChickenMgr::OnDestroy() {
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull(); rewards && rewards->isInit())
        if (RewardData* autoCollect = rewards->GetRewardData(RewardType::AutoCollect))
            autoCollect->RewardAdd.Remove(this, &ChickenMgr::OnStartAutoCollect);
    if (Send* bus = Send::InstanceOrNull()) {
        bus->BaseUnregisterMsg(SendType::ShutDown,
                               engine::CallbackId::Of(this, &ChickenMgr::OnShutDown));
        bus->BaseUnregisterMsg(SendType::ChickenUpgrade,
                               engine::CallbackId::Of(this, &ChickenMgr::OnChickenUpgrade));
    }
}

void ChickenMgr::Tick() {
    freeChickenTimer_ += world().time().deltaTime();
    if (freeChickenTimer_ > freeInter_) {
        freeChickenTimer_ = 0;
        freeInter_ = world().random().Range(50.f, 70.f);
        CreateFreeChickenBox();
    }
}

void ChickenMgr::SetLevelUpCount(int value) {
    levelUpCount_ = value;
    LocalDataBuffer::SetInt(LevelUpCountKey, value);
    OnLevelUpCountChange.Invoke(value);
}

// --- records ---------------------------------------------------------------------------------

ChickenData* ChickenMgr::GetChickenData(int type) const {
    for (const auto& d : chickenDataList_)
        if (d->Type() == type) return d.get();
    return nullptr;
}

HatchData* ChickenMgr::GetHatchData(int type) const {
    for (const auto& d : hatchDataList_)
        if (d->Type() == type) return d.get();
    return nullptr;
}

// --- population ------------------------------------------------------------------------------

int ChickenMgr::ChickenCount() const {
    return static_cast<int>(chickens_.size() + readyToCreate_.size() + gifts_.size());
}

bool ChickenMgr::IsChickenFull() const {
    CoopMgr* coop = CoopMgr::InstanceOrNull();
    CoopData* data = coop ? coop->CurCoopData() : nullptr;
    if (!data) return true;
    return ChickenCount() >= data->GetChickenCapacity();
}

int ChickenMgr::BaseType() const {
    int highest = highestType_ ? highestType_->Value() : 1;
    return std::clamp(highest - 4, 1, MaxType);
}

float ChickenMgr::GetNewChickenProgress() const {
    int highest = highestType_ ? highestType_->Value() : 1;
    float sum = 0;
    for (const ChickenEntity* c : chickens_)
        sum += std::pow(0.5f, static_cast<float>(highest - c->Type() + 1));
    return std::clamp(sum, 0.f, 1.f);
}

void ChickenMgr::SendCountChange() {
    Send::SendMsg(SendType::ChickenCountChange);
}

ChickenEntity* ChickenMgr::CreateChicken(int type, const engine::Vec3& pos,
                                         const engine::Vec3& rot) {
    if (type > MaxType) return nullptr;
    ChickenData* data = GetChickenData(type);
    if (!data) {
        engine::Log::Warning(Utility::Text::Format("ChickenMgr: no chicken of type {0}", type));
        return nullptr;
    }
    engine::GameObject* o =
        ObjectPool::Instance().Get("Chicken", data->ObjectName(), pos, engine::EulerToQuat(rot));
    if (!o) return nullptr;
    auto* entity = o->GetComponent<ChickenEntity>();
    if (!entity) entity = o->AddComponent<ChickenEntity>();
    engine::Transform& t = o->transform();
    t.SetPosition(pos);
    t.SetEulerAngles(rot);
    t.SetLocalScale(engine::Vec3(1.f));
    entity->Init(data, true);
    chickens_.push_back(entity);

    if (highestType_ && highestType_->Value() < type) {
        highestType_->SetValue(type);
        NewChickenWindow::OpenLater(type);
        Send::SendMsg(SendType::HighestTypeChange, type);
        DataUpload::ChickenUnlock(type);
    }
    SendCountChange();
    RefreshEarnPerSec();
    return entity;
}

ChickenEntity* ChickenMgr::CreateChicken(int type) {
    if (type > MaxType || IsChickenFull()) return nullptr;
    ChickenEntity* c = CreateChicken(type, GatePos(), GateRot());
    if (c) c->RunToCoop(GetCreatePosition());
    return c;
}

void ChickenMgr::RemoveChicken(ChickenEntity* entity) {
    if (!EraseOne(chickens_, entity)) return;
    SendCountChange();
    RefreshEarnPerSec();
}

void ChickenMgr::Forget(ChickenEntity* entity) {
    EraseOne(chickens_, entity);
}

void ChickenMgr::Forget(Gift* gift) {
    EraseOne(gifts_, gift);
}

void ChickenMgr::Forget(EggBox* box) {
    EraseOne(eggBoxList_, box);
}

void ChickenMgr::GetChickenEntity(std::vector<ChickenEntity*>& list, int count, int type) const {
    list.clear();
    for (ChickenEntity* c : chickens_) {
        if (static_cast<int>(list.size()) >= count) break;
        if (c->Type() == type) list.push_back(c);
    }
}

engine::Transform* ChickenMgr::GetCreatePos() {
    std::erase_if(createPosList_, [](const engine::Ref<engine::GameObject>& s) { return !s; });
    const int n = static_cast<int>(createPosList_.size());
    if (n == 0) return nullptr;
    engine::Random& random = world().random();
    for (int i = 0; i < n; ++i) {
        int j = random.Range(0, n);
        if (j != i)
            std::swap(createPosList_[static_cast<size_t>(i)],
                      createPosList_[static_cast<size_t>(j)]);
    }
    engine::Physics& physics = world().Service<engine::Physics>();
    const int mask = LayerMask("Chicken");
    for (const auto& spot : createPosList_) {
        engine::Vec3 p = spot->transform().position();
        if (physics.OverlapSphereNonAlloc(p, kSpotFreeRadius, hits_, mask) == 0)
            return &spot->transform();
    }
    return &createPosList_[static_cast<size_t>(random.Range(0, n))]->transform();
}

engine::Vec3 ChickenMgr::GetCreatePosition() {
    engine::Transform* spot = GetCreatePos();
    return spot ? spot->position() : kCoopMiddle;
}

void ChickenMgr::ReadyHatchChicken(int type) {
    readyToCreate_.push_back(type);
    SendCountChange();
}

void ChickenMgr::HatchChicken() {
    if (readyToCreate_.empty()) return;
    engine::Ref<ChickenMgr> self(this);
    for (size_t i = 0; i < readyToCreate_.size(); ++i) {
        int type = readyToCreate_[i];
        TimerUpdate::Instance().AddTimer(static_cast<float>(i) * kHatchInterval, [self, type] {
            ChickenMgr* mgr = self.Get();
            if (!mgr) return;
            mgr->CreateChicken(type);
            AddTo(mgr->TotalCreateChickenCount(), 1);
        });
    }
    // Emptied before the timers run, so the hatchlings no longer count against the cap.
    readyToCreate_.clear();
    SendCountChange();
}

void ChickenMgr::CreateFreeChickenBox() {
    if (IsChickenFull()) return;
    int type = std::clamp(highestType_->Value() - 5, 1, MaxType);
    engine::Vec3 pos = GetCreatePosition();
    engine::GameObject* o = ObjectPool::Instance().Get("", "Gift", pos, engine::Quat(1, 0, 0, 0));
    if (!o) return;
    auto* gift = o->GetComponent<Gift>();
    if (!gift) gift = o->AddComponent<Gift>();
    gift->Init(type);
    gift->Drop(pos);
    gifts_.push_back(gift);
    SendCountChange();
}

void ChickenMgr::OpenFreeChickenBox(Gift* gift) {
    EraseOne(gifts_, gift);
    SendCountChange();
}

// --- eggs ------------------------------------------------------------------------------------

EggEntity* ChickenMgr::CreateCoopEgg(int type, double value, const engine::Vec3& pos,
                                     const engine::Vec3& rot) {
    engine::GameObject* o = ObjectPool::Instance().Get(
        "Product", Utility::Text::Format("Egg_{0}", type), pos, engine::EulerToQuat(rot));
    if (!o) return nullptr;
    int layer = world().layers().Define("Egg");
    if (layer >= 0 && o->layer() != layer) o->SetLayer(layer);
    auto* egg = o->GetComponent<EggEntity>();
    if (!egg) egg = o->AddComponent<EggEntity>();
    egg->Init(type, value, true);
    egg->EnableCollider(true);
    engine::Transform& t = o->transform();
    t.SetPosition(pos);
    t.SetEulerAngles(rot);
    t.SetLocalScale(engine::Vec3(1.f));
    coopEggs_.push_back(egg);
    if (static_cast<int>(coopEggs_.size()) > MaxShowEgg) {
        EggEntity* oldest = coopEggs_.front();
        beyondMaxEggValue_ += oldest->Value();
        coopEggs_.erase(coopEggs_.begin());
        oldest->Collect(true);
        oldest->Clear();
    }
    return egg;
}

void ChickenMgr::RemoveCoopEgg(EggEntity* egg) {
    EraseOne(coopEggs_, egg);
}

float ChickenMgr::GetCollectRadius() const {
    float gain = 0;
    if (auto* research = ResearchMgr::InstanceOrNull())
        gain = research->GetGainAdd(EnumResearchItem::CollectRange);
    return 0.8f * (1.f + gain);
}

void ChickenMgr::SlideCollectEgg(const engine::Vec2& screenPos) {
    engine::Camera* camera = nullptr;
    if (CameraMgr* cams = CameraMgr::InstanceOrNull()) camera = cams->MainCamera();
    if (!camera) camera = engine::Camera::Main(world());
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(screenPos);
    engine::Physics& physics = world().Service<engine::Physics>();
    int n = physics.SphereCastNonAlloc(ray, GetCollectRadius() * 0.5f, eggHits_, kSlideDistance,
                                       LayerMask("Egg"));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* hit = eggHits_[static_cast<size_t>(i)].gameObject();
        EggEntity* egg = hit ? hit->GetComponentInParent<EggEntity>() : nullptr;
        // Only eggs on the floor: one egg with two colliders is collected once.
        if (!egg || std::find(coopEggs_.begin(), coopEggs_.end(), egg) == coopEggs_.end()) continue;
        egg->Collect(true);
        DoCollectEgg(egg);
    }
}

void ChickenMgr::DoCollectEgg(EggEntity* egg) {
    EggBox* box = curEggBox_.Get();
    if (!egg || !box) return;
    engine::Transform& et = egg->transform();
    engine::Vec3 b = box->transform().position();
    engine::Vec3 e = et.position();
    engine::Vec3 d = e - b;
    float len = glm::length(d);
    d = len > 1e-6f ? d / len : engine::Vec3(0, 0, 1);
    std::vector<engine::Vec3> points{
        e, {b.x + 2.f * d.x, kCollectFlyHeight, b.z + 2.f * d.z}, b + engine::Vec3(0, 0.3f, 0)};
    // A landing egg stops growing and falling: it flies at full size from where it is.
    engine::KillTweens(*egg->gameObject());
    et.SetLocalScale(engine::Vec3(1.f));
    engine::Ref<EggEntity> flying = egg;
    engine::Ref<ChickenMgr> self(this);
    engine::TweenPath(et, std::move(points), kCollectFlyTime, kPathResolution)
        .OnComplete([flying, self] {
            EggEntity* egg = flying.Get();
            ChickenMgr* mgr = self.Get();
            if (egg && mgr) mgr->ArriveInBox(egg);
        });
}

void ChickenMgr::ArriveInBox(EggEntity* egg) {
    PlayPooledEffect("Particle", "FX_money", egg->transform().position(), kMoneyFxLife);
    EggBox* box = curEggBox_.Get();
    if (!box) return;
    box->AddEgg(egg);
    if (box->IsFull()) PackCurEggBox();
    RefreshBoxValue();
}

void ChickenMgr::OnStartAutoCollect(double /*added*/) {
    std::vector<EggEntity*> eggs = coopEggs_;
    for (auto it = eggs.rbegin(); it != eggs.rend(); ++it) {
        (*it)->Collect(true);
        DoCollectEgg(*it);
    }
}

// --- boxes -----------------------------------------------------------------------------------

void ChickenMgr::TryPackBox() {
    if (EggBox* box = curEggBox_.Get(); box && box->HasEgg()) PackCurEggBox();
}

void ChickenMgr::PackCurEggBox() {
    EggBox* cur = curEggBox_.Get();
    if (!cur) return;
    engine::Transform& ct = cur->transform();
    engine::GameObject* o = ObjectPool::Instance().Get("", "EggBox", ct.position(), ct.rotation());
    if (!o) {
        engine::Log::Error("ChickenMgr: no new egg box; the open box stays open");
        return;
    }
    int index = static_cast<int>(eggBoxList_.size());
    cur->Pack(index, GetBoxPos(index));
    eggBoxList_.push_back(cur);
    auto* box = o->GetComponent<EggBox>();
    if (!box) box = o->AddComponent<EggBox>();
    box->Init();
    box->ChangeState(true);
    curEggBox_ = box;
}

engine::Transform* ChickenMgr::GetBoxPos(int index) const {
    if (eggPosList_.empty()) return nullptr;
    int i = std::clamp(index, 0, static_cast<int>(eggPosList_.size()) - 1);
    engine::GameObject* spot = eggPosList_[static_cast<size_t>(i)].Get();
    return spot ? &spot->transform() : nullptr;
}

double ChickenMgr::GetAllBoxValue() const {
    double sum = 0;
    for (const EggBox* box : eggBoxList_) sum += box->GetBoxValue();
    if (const EggBox* cur = curEggBox_.Get()) sum += cur->GetBoxValue();
    return sum;
}

void ChickenMgr::FlyCoinsFromTheTruck() {
    TopDataWindow* top = AvailableWindow<TopDataWindow>();
    BezierUiFlyProxy* cash = top ? top->CashProxy() : nullptr;
    CameraMgr* cams = CameraMgr::InstanceOrNull();
    engine::Camera* camera = cams ? cams->GetCamera(EnumScene::Coop) : nullptr;
    if (!cash || !camera) return;
    // The icons fly on the interface, whose world space is the screen.
    engine::Vec3 at = camera->WorldToScreenPoint(TruckCoinPos());
    cash->ShowFly(engine::Vec3(at.x, at.y, 0), kTruckCoinCount);
}

void ChickenMgr::RefreshBoxValue() {
    if (auto* t = txtBoxValue_.Get()) t->SetText(CoinString(GetAllBoxValue()));
}

void ChickenMgr::CollectBox() {
    TryPackBox();
    TimerUpdate& timers = TimerUpdate::Instance();
    if (eggBoxList_.empty()) {
        timers.AddTimer(0.5f, [] {
            if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->CarOut();
        });
        RefreshBoxValue();
        return;
    }
    std::vector<engine::Ref<EggBox>> taken(eggBoxList_.begin(), eggBoxList_.end());
    eggBoxList_.clear();
    engine::Ref<ChickenMgr> self(this);
    timers.AddTimer(0.3f, [self, taken = std::move(taken)] {
        ChickenMgr* mgr = self.Get();
        if (!mgr) return;
        TimerUpdate& t = TimerUpdate::Instance();
        // Only nine boxes fit on the truck; the rest leave the farm unpaid.
        for (size_t i = MaxBoxCount; i < taken.size(); ++i) {
            if (EggBox* box = taken[i].Get()) {
                box->ClearEgg();
                box->Clear();
            }
        }
        const int n = std::min(static_cast<int>(taken.size()), MaxBoxCount);
        for (int i = 0; i < n; ++i) {
            engine::Ref<EggBox> box = taken[static_cast<size_t>(i)];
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
                coin.SetValue(coin.Value() + m->beyondMaxEggValue());
                m->SetBeyondMaxEggValue(0);
            });
        }
        if (SceneMgr* scene = SceneMgr::InstanceOrNull();
            scene && scene->CurScene() == EnumScene::Coop)
            mgr->FlyCoinsFromTheTruck();
        t.AddTimer(static_cast<float>(n) * 0.15f + 1.f, [] {
            if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->CarOut();
        });
    });
    RefreshBoxValue();
}

// --- earnings --------------------------------------------------------------------------------

double ChickenMgr::GetEarnPerSec() const {
    double sum = 0;
    for (const ChickenEntity* c : chickens_)
        if (const ChickenData* d = c->Data())
            sum += d->GetEggValue() / static_cast<double>(d->GetLayEggTime());
    return sum;
}

void ChickenMgr::RefreshEarnPerSec() {
    if (auto* t = txtEarnPerSec_.Get()) t->SetText(CoinString("", GetEarnPerSec(), " /s"));
}

void ChickenMgr::OnChickenUpgrade(const MsgPayload& /*payload*/) {
    RefreshEarnPerSec();
}

std::string ChickenMgr::CoinString(double coin) const {
    return tool::GetCoinString(units_, coin);
}

std::string ChickenMgr::CoinString(std::string_view prefix, double coin,
                                   std::string_view suffix) const {
    return tool::GetCoinString(units_, prefix, coin, suffix);
}

engine::Quat ChickenMgr::FacingRotation() {
    int64_t frame = world().time().frameCount();
    if (frame != facingFrame_) {
        facingFrame_ = frame;
        engine::Camera* camera = nullptr;
        if (CameraMgr* cams = CameraMgr::InstanceOrNull()) camera = cams->MainCamera();
        if (!camera) camera = engine::Camera::Main(world());
        facing_ = camera ? camera->transform().rotation() : engine::Quat(1, 0, 0, 0);
    }
    return facing_;
}

// --- snapshot files --------------------------------------------------------------------------

std::string ChickenMgr::SceneFileName() const {
    const std::string& dir = world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/SceneChickenData.txt";
}

std::string ChickenMgr::SceneEggFileName() const {
    const std::string& dir = world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/SceneEggData.txt";
}

void ChickenMgr::SaveData() {
    std::string chickenFile = SceneFileName();
    std::string eggFile = SceneEggFileName();
    if (chickenFile.empty()) {
        if (!warnedNoDataFolder_)
            engine::Log::Warning("ChickenMgr: no data folder; the farm is not saved");
        warnedNoDataFolder_ = true;
        return;
    }
    SceneData data(chickens_, coopEggs_);
    platform::TextFiles::WriteAtomic(chickenFile, kBom + SerializeChickens(*data.ChickSceneDatas));
    platform::TextFiles::WriteAtomic(eggFile, kBom + SerializeEggs(*data.EggSceneDatas));
}

void ChickenMgr::ReadData() {
    SceneData data;
    std::string chickenFile = SceneFileName();
    std::string eggFile = SceneEggFileName();
    if (!chickenFile.empty()) {
        if (auto text = platform::TextFiles::Read(chickenFile); text && !text->empty())
            data.ChickSceneDatas = ParseChickens(*text, "SceneChickenData.txt");
        if (auto text = platform::TextFiles::Read(eggFile); text && !text->empty())
            data.EggSceneDatas = ParseEggs(*text, "SceneEggData.txt");
    }
    ReadContent(data);
}

void ChickenMgr::ReadContent(const SceneData& d) {
    if (d.ChickSceneDatas) {
        for (const ChickenSceneData& c : *d.ChickSceneDatas) {
            engine::Vec3 p = c.Pos.GetVector3();
            engine::Vec3 pos = CoopMgr::IsInCoop(p) ? p : GetCreatePosition();
            CreateChicken(c.Type, pos, c.Rot.GetVector3());
        }
    }
    if (d.EggSceneDatas) {
        for (const EggSceneData& e : *d.EggSceneDatas)
            CreateCoopEgg(e.Type, e.Value, e.Pos.GetVector3(), e.Rot.GetVector3());
    }
}

void ChickenMgr::OnShutDown(const MsgPayload& /*payload*/) {
    SaveData();
}

}  // namespace game
