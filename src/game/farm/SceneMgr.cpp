/*
 * Runs the farm's truck cycle and the smaller services around it: building highlights, the trash
 * bin and the current scene. Init must come first, since it finds by path the parts that the rest
 * works on; a part that is missing is logged and then skipped. Tick counts down while isCome_ is
 * true, Transport stops the count and drives the truck in, the chicken manager is told to collect,
 * PutToCar flies boxes to the slots, and CarOut sends the truck off and restarts the count. The
 * scene itself is kept in a World service, not in this object.
 */
#include "game/farm/SceneMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleEffect.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/refdata/EnumResearchItem.h"
#include "game/refdata/RefChicken.h"

namespace game {

namespace {
constexpr const char* kCoopBuilding = "building/building02/farm-house";
constexpr const char* kChickenBuilding = "building/FarmBuild/farmGround/fence-start";
constexpr const char* kResearchBuilding = "building/building03/Windmill";
constexpr const char* kWorkerBuilding = "building/building01/House_5";
constexpr float kFlashTime = 0.4f;
// Ten passes of 0.4 seconds: a highlight lasts 4 seconds, and the even number ends it on a way
// back to 0.
constexpr int kFlashLoops = 10;
constexpr float kBoxFlyTime = 0.5f;
constexpr float kBoxFlyHeight = 2.3f;
constexpr int kBoxFlyResolution = 10;
// The bin takes a chicken dropped this close to it.
constexpr float kTrashHalfX = 1.0f;
constexpr float kTrashHalfZ = 0.9f;

engine::Outline* FindOutline(engine::GameObject& root, const char* path) {
    engine::GameObject* building = root.Find(path);
    if (!building) {
        engine::Log::Warning(std::string("SceneMgr: no building at \"") + path + "\"");
        return nullptr;
    }
    engine::Outline* outline = building->GetComponent<engine::Outline>();
    if (!outline) outline = building->AddComponent<engine::Outline>();
    return outline;
}

void Disable(const engine::Ref<engine::Outline>& outline) {
    if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
}
}  // namespace

engine::Callback<EnumScene>& SceneMgr::OnSceneChange() {
    return engine::World::Current().Service<SceneChange>().OnSceneChange;
}

void SceneMgr::Init() {
    if (inited_) {
        engine::Log::Warning("SceneMgr.Init: already initialised");
        return;
    }
    inited_ = true;
    engine::GameObject& self = *gameObject();

    tranCar_ = self.Find("car");
    if (!tranCar_) engine::Log::Error("SceneMgr: no truck at \"car\" of " + self.Path());
    boxList_.clear();
    if (engine::GameObject* points = self.Find("car/boxPoints")) {
        for (engine::GameObject* slot : points->children()) boxList_.emplace_back(slot);
    }
    if (static_cast<int>(boxList_.size()) < MinBoxSlots)
        engine::Log::Error("SceneMgr: the truck has " + std::to_string(boxList_.size()) +
                           " box slots at \"car/boxPoints\"; it needs " +
                           std::to_string(MinBoxSlots));
    engine::GameObject* fill = self.Find("carFillUI/Canvas/fillBg/fill");
    imgFill_ = fill ? fill->GetComponent<engine::Image>() : nullptr;
    if (!imgFill_)
        engine::Log::Warning("SceneMgr: no countdown bar at carFillUI/Canvas/fillBg/fill");

    lineCoop_ = FindOutline(self, kCoopBuilding);
    lineChicken_ = FindOutline(self, kChickenBuilding);
    lineResearch_ = FindOutline(self, kResearchBuilding);
    lineWorker_ = FindOutline(self, kWorkerBuilding);

    trash_ = self.Find("Trash");
    if (engine::GameObject* trash = trash_.Get()) {
        animTrash_ = trash->GetComponent<engine::Animator>();
        // Hidden and shown again with the level, the bin must come back as it was.
        if (engine::Animator* animator = animTrash_.Get()) animator->SetKeepStateOnDisable(true);
        engine::GameObject* fx = trash->Find("FX_Delect/getcash");
        psDelete_ = fx ? fx->GetComponent<engine::ParticleEffect>() : nullptr;
    } else {
        engine::Log::Warning("SceneMgr: no trash bin at \"Trash\" of " + self.Path());
    }

    // Comes after the outlines are looked up, so that highlights enabled in the scene, or added
    // just now, start switched off.
    StopFlash();
    for (const auto& slot : boxList_)
        if (engine::GameObject* s = slot.Get()) s->SetActive(false);
    // Registered last: OnLevelChange works on trash_, which has to be found by then.
    GameMgr::Instance().Level().AddListener(this, &SceneMgr::OnLevelChange, true);
}

void SceneMgr::OnDestroy() {
    if (GameMgr* wallet = GameMgr::InstanceOrNull())
        wallet->Level().RemoveListener(this, &SceneMgr::OnLevelChange);
}

void SceneMgr::Tick() {
    if (!isCome_) return;
    // Research makes the clock run faster rather than the limit shorter: with an added gain of
    // 0.5, the 15 seconds are through in 10.
    const float gain = 1.0f + ResearchMgr::Instance().GetGainAdd(EnumResearchItem::Truck);
    carTimer_ += world().time().deltaTime() * gain;
    if (engine::Image* fill = imgFill_.Get())
        fill->SetFillAmount(std::clamp(carTimer_ / TransportInter, 0.0f, 1.0f));
    if (carTimer_ > TransportInter) {
        // The overshoot is dropped, not carried into the next count. The bar is left as it is, so
        // it stays full until CarOut lets Tick write it again.
        carTimer_ = 0;
        Transport();
    }
}

float SceneMgr::CarX() const {
    engine::GameObject* car = tranCar_.Get();
    return car ? car->transform().position().x : CarMaxX;
}

void SceneMgr::Transport() {
    boxCount_ = 0;
    // The count stands still from here until CarOut sets this again.
    isCome_ = false;
    for (const auto& slot : boxList_)
        if (engine::GameObject* s = slot.Get()) s->SetActive(false);
    // The count restarts as the truck leaves, so with an added gain above 2, making the factor
    // more than 3, the 15 seconds can end inside the 5-second drive off. That drive must stop
    // before the new one moves the same truck.
    carTween_.Kill();
    // Both singletons are looked up on arrival, 5 seconds later, when either may have gone.
    // OnTruckArrive is told before the boxes are collected.
    auto arrived = [] {
        if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->OnTruckArrive.Invoke();
        if (ChickenMgr* chickens = ChickenMgr::InstanceOrNull())
            chickens->CollectBox();
        else
            engine::Log::Error("SceneMgr: the truck has arrived but there is no chicken manager");
    };
    if (engine::GameObject* car = tranCar_.Get()) {
        carTween_ = engine::TweenMoveX(car->transform(), CarMinX, CarMoveTime)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete(arrived);
    } else {
        // Without a truck to show, the boxes are still taken after the drive.
        carTween_ = engine::Tweens::Of(world()).DelayedCall(CarMoveTime, arrived, &lifetime());
    }
}

void SceneMgr::CarOut() {
    carTween_.Kill();
    if (engine::GameObject* car = tranCar_.Get())
        carTween_ = engine::TweenMoveX(car->transform(), CarMaxX, CarMoveTime)
                        .SetEase(engine::Ease::Linear);
    // The next countdown runs while the truck drives off.
    isCome_ = true;
}

void SceneMgr::PutToCar(EggBox* box) {
    if (!box) return;
    engine::GameObject* slot = nullptr;
    // With nine slots the tenth box finds boxCount_ at 9 and gets no slot.
    if (boxCount_ < static_cast<int>(boxList_.size())) slot = boxList_[boxCount_].Get();
    // Counted at take-off, not on landing, so boxes sent in the same frame get different slots.
    ++boxCount_;
    engine::Ref<EggBox> kept(box);
    auto landed = [kept, slotRef = engine::Ref<engine::GameObject>(slot)] {
        EggBox* landedBox = kept.Get();
        // A box destroyed in mid-flight sells nothing and leaves its slot hidden.
        if (!landedBox) return;
        landedBox->Sell();
        landedBox->Clear();
        if (engine::GameObject* s = slotRef.Get()) s->SetActive(true);
    };
    if (!slot) {
        // No slot to fly to: sell it where it stands rather than lose its eggs.
        engine::Log::Warning("SceneMgr.PutToCar: no truck slot " + std::to_string(boxCount_ - 1));
        landed();
        return;
    }
    engine::Transform& t = box->transform();
    const engine::Vec3 from = t.position();
    // Read once at take-off: the flight does not follow a moving truck, so the truck has to be
    // standing still by now.
    const engine::Vec3 to = slot->transform().position();
    // Halfway across at a fixed world height: for a flight from x 10 to x 16 this is x 13 at
    // height 2.3.
    const engine::Vec3 mid((from.x + to.x) * 0.5f, kBoxFlyHeight, (from.z + to.z) * 0.5f);
    engine::TweenPath(t, {from, mid, to}, kBoxFlyTime, kBoxFlyResolution).OnComplete(landed);
    engine::TweenRotate(t, slot->transform().rotation(), kBoxFlyTime);
}

EnumScene SceneMgr::CurScene() const {
    return world().Service<SceneChange>().current;
}

void SceneMgr::SetCurScene(EnumScene scene) {
    SceneChange& scenes = world().Service<SceneChange>();
    // Stored before the listeners are told, so one that asks CurScene gets the new scene.
    scenes.current = scene;
    scenes.OnSceneChange.Invoke(scene);
}

void SceneMgr::ChangeScene(EnumScene toScene) {
    if (CurScene() != toScene) SetCurScene(toScene);
}

void SceneMgr::ShowChicken() {
    Flash(lineChicken_.Get());
}
void SceneMgr::ShowCoop() {
    Flash(lineCoop_.Get());
}
void SceneMgr::ShowWorker() {
    Flash(lineWorker_.Get());
}
void SceneMgr::ShowResearch() {
    Flash(lineResearch_.Get());
}

void SceneMgr::StopFlash() {
    Disable(lineCoop_);
    Disable(lineChicken_);
    Disable(lineResearch_);
    Disable(lineWorker_);
    lineTweener_.Complete();
}

void SceneMgr::Flash(engine::Outline* outline) {
    if (!outline) return;
    // Must come before SetEnabled: it switches off all four outlines, including this one when the
    // same building is shown twice.
    StopFlash();
    outline->SetEnabled(true);
    outline->dilationShift = 0;
    engine::Ref<engine::Outline> target(outline);
    // Tied to the outline's lifetime, because the getter and setter use it without a null check.
    lineTweener_ = engine::Tweens::Of(world())
                       .To(
                           &outline->lifetime(), [target] { return target->dilationShift; },
                           [target](float v) { target->dilationShift = v; }, 1.0f, kFlashTime)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(kFlashLoops, engine::LoopType::Yoyo)
                       .OnComplete([target] {
                           if (engine::Outline* o = target.Get()) o->SetEnabled(false);
                       });
}

void SceneMgr::OnLevelChange(const int& level) {
    if (engine::GameObject* trash = trash_.Get()) trash->SetActive(level > 1);
}

void SceneMgr::ShowDelete(bool show) {
    engine::GameObject* trash = trash_.Get();
    if (!trash || !trash->activeInHierarchy()) return;
    if (engine::Animator* animator = animTrash_.Get())
        animator->Play(show ? "TrashAppear" : "TrashDisappear");
}

bool SceneMgr::IsDeletePos(const engine::Vec3& pos) const {
    GameMgr* wallet = GameMgr::InstanceOrNull();
    if (!wallet || wallet->Level().Value() <= 1) return false;
    engine::GameObject* trash = trash_.Get();
    if (!trash) return false;
    const engine::Vec3 bin = trash->transform().position();
    // The bin's area is 2 by 1.8 units with its edges excluded: with the bin at x 5, a drop at 5.9
    // can hit and one at 6 misses.
    return std::fabs(bin.x - pos.x) < kTrashHalfX && std::fabs(bin.z - pos.z) < kTrashHalfZ;
}

void SceneMgr::Delete(ChickenEntity* chicken) {
    if (!chicken) {
        engine::Log::Warning("SceneMgr.Delete: no chicken to sell");
        return;
    }
    if (engine::ParticleEffect* fx = psDelete_.Get()) fx->Play();
    const ChickenData* data = ChickenMgr::Instance().GetChickenData(chicken->Type());
    if (data && data->HasRefData()) {
        auto& coin = GameMgr::Instance().Coin();
        // Paid from the table's cost, not from the price reached through purchases: at a HatchCost
        // of 100 the sale brings 50, though after two purchases the next chicken costs about 144.
        coin.SetValue(coin.Value() + 0.5 * data->RefData().HatchCost);
    } else {
        engine::Log::Error("SceneMgr.Delete: no hatch cost for chicken type " +
                           std::to_string(chicken->Type()));
    }
    // Last, since the lines above still read the chicken's type. It is removed even when no cost
    // was found and nothing was paid.
    chicken->Delete();
}

}  // namespace game
