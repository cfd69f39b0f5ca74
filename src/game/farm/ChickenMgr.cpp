#include "game/farm/ChickenMgr.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/farm/SceneCameras.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

ChickenMgr::ChickenMgr() : population_(*this), produce_(*this), snapshot_(*this) {}

ChickenMgr::~ChickenMgr() = default;

// The order below is the order the farm comes back in: records, scene parts, the snapshot,
// then the first chickens of a new farm.
void ChickenMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("ChickenMgr: Init called twice; ignored");
        return;
    }
    isInit_ = true;

    population_.InitValues();
    produce_.InitUnits(world().Service<RefDataMgr>());
    produce_.FindTexts(*gameObject());
    population_.FindSpots(*gameObject());
    produce_.FindBoxes(*gameObject());
    population_.CreateRecords();

    // The farm is saved with every flush of the stored values (no shut-down handler of its own).
    ReadData();
    // Once per installation, and never on top of a farm that was found, shown or not.
    if (!hasCreateDefChicken().Value() && !snapshot_.FoundFarm())
        population_.CreateDefaultChickens();
    else if (GuideData* merge = GuideMgr::Instance().GetGuideData(GuideId::Merge);
             merge && merge->GuideState() == State::NotStart)
        // Quit before the first merge (a running step loads as not started): the flock
        // stands still until the step completes, so the lesson comes again.
        population_.ScheduleMergeGuide();
    if (!hasCreateDefChicken().Value() && snapshot_.FoundFarm())
        hasCreateDefChicken().SetValue(true);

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

void ChickenMgr::OnDestroy() {
    snapshot_.StopSaving();
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull(); rewards && rewards->isInit())
        if (RewardData* autoCollect = rewards->GetRewardData(RewardType::AutoCollect))
            autoCollect->RewardAdd.Remove(this, &ChickenMgr::OnStartAutoCollect);
    if (Send* bus = Send::InstanceOrNull()) {
        bus->BaseUnregisterMsg(SendType::ChickenUpgrade,
                               engine::CallbackId::Of(this, &ChickenMgr::OnChickenUpgrade));
    }
}

void ChickenMgr::Tick() {
    population_.Tick(world().time().deltaTime());
}

void ChickenMgr::OnChickenUpgrade(const MsgPayload& /*payload*/) {
    RefreshEarnPerSec();
}

engine::Quat ChickenMgr::FacingRotation() {
    int64_t frame = world().time().frameCount();
    if (frame != facingFrame_) {
        facingFrame_ = frame;
        engine::Camera* camera = world().Service<SceneCameras>().main.Get();
        if (!camera) camera = engine::Camera::Main(world());
        facing_ = camera ? camera->transform().rotation() : engine::Quat(1, 0, 0, 0);
    }
    return facing_;
}

}  // namespace game
