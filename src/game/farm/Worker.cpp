/*
 * Drives one farm worker through a cycle: wait, walk to an egg, pick, walk to the box place, pack,
 * walk to rest, rest. Init binds the worker to its WorkerData and finds its parts; Update does
 * nothing before that. From then on Update watches the timer or the distance to targetPos_ and
 * calls the step that chooses the next state, while ChangeState sets the animation and restarts
 * the timer. Packing is the exception: it ends when the carried EggBox calls back. The WorkerData
 * is not owned, so the worker has to let go of its level event before it dies.
 */
#include "game/farm/Worker.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/motion/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ToolFormat.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/SceneCameras.h"
#include "game/farm/WorkerData.h"

namespace game {

namespace {
constexpr const char* kSkinPrefix = "SM_Chr_";
constexpr const char* kBoxPath = "Root/Hips/Spine_01/Spine_02/EggBox";
constexpr float kFillTime = 0.25f;
// Squared distances at which a walk counts as arrived.
constexpr float kPickArrive = 0.7f;
// Squared, so the real distances are about 0.84 for picking, 0.71 for the box and 0.63 for
// resting; height counts too.
constexpr float kBoxArrive = 0.5f;
constexpr float kRestArrive = 0.4f;

float SquaredDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

template <class T>
T* ChildControl(engine::GameObject& root, const char* path) {
    engine::GameObject* child = root.Find(path);
    T* control = child ? child->GetComponent<T>() : nullptr;
    if (!control)
        engine::Log::Warning(std::string("Worker: nothing to show at \"") + path + "\" of " +
                             root.Path());
    return control;
}
}  // namespace

Worker::~Worker() {
    if (data_) data_->OnLevelUp.Remove(this, &Worker::OnLevelUp);
}

void Worker::OnDestroy() {
    if (data_) data_->OnLevelUp.Remove(this, &Worker::OnLevelUp);
    // Cleared so that the destructor does not unsubscribe again and Update stops working.
    data_ = nullptr;
}

void Worker::Init(WorkerData& data) {
    engine::GameObject& self = *gameObject();
    // A worker handed another record must stop hearing the old one's level-ups.
    if (data_ && data_ != &data) data_->OnLevelUp.Remove(this, &Worker::OnLevelUp);
    data_ = &data;
    eggMask_ = world().layers().GetMask({"Egg"});

    engine::NavAgent* agent = self.GetComponent<engine::NavAgent>();
    if (!agent) {
        engine::Log::Warning("Worker: " + self.Path() + " has no NavAgent; adding one");
        agent = self.AddComponent<engine::NavAgent>();
    }
    // The agent has to move the transform, because Update judges arrival by the transform's
    // position.
    agent->SetUpdatePosition(true);
    agent->SetUpdateRotation(true);
    agent_ = agent;
    progress_ = self.Find("Progress");
    if (!progress_) engine::Log::Warning("Worker: " + self.Path() + " has no \"Progress\"");
    imgFill_ = ChildControl<engine::Image>(self, "Progress/Canvas/bg/fill");
    txtValue_ = ChildControl<engine::Text>(self, "Progress/Canvas/Text");
    animator_ = self.GetComponentInChildren<engine::Animator>(true);

    skin_.clear();
    for (engine::GameObject* child : self.children())
        if (child->name().rfind(kSkinPrefix, 0) == 0) skin_.emplace_back(child);
    SetSkin(Index());

    engine::GameObject* boxObject = self.Find(kBoxPath);
    if (boxObject) {
        EggBox* box = boxObject->GetComponent<EggBox>();
        if (!box) box = boxObject->AddComponent<EggBox>();
        box->Init();
        box->ChangeState(true);
        eggBox_ = box;
    } else {
        eggBox_.Reset();
        engine::Log::Error(std::string("Worker: no carried box at \"") + kBoxPath + "\" of " +
                           self.Path());
    }

    ChangeState(EnumWorkerState::Idle);
    data.OnLevelUp.Add(this, &Worker::OnLevelUp);
    // The event reports later level-ups; this call sets the animation speed for the level the
    // worker starts with.
    OnLevelUp(&data);
    RefreshCollectValue();
}

int Worker::Index() const {
    return data_ ? data_->Id() : 0;
}

void Worker::SetSkin(int index) {
    // Id 0 shows the first skin; an id past the end, such as 3 with three skins, hides them all.
    for (size_t i = 0; i < skin_.size(); ++i)
        if (engine::GameObject* s = skin_[i].Get())
            s->SetActive(index >= 0 && static_cast<size_t>(index) == i);
}

void Worker::OnLevelUp(WorkerData* data) {
    if (!data) return;
    // Just the animation follows at once; the walking speed is read in WalkTo, so it changes with
    // the next walk.
    if (engine::Animator* animator = animator_.Get()) animator->SetFloat("Speed", data->GetSpeed());
}

void Worker::ChangeState(EnumWorkerState toState) {
    // The waits in Update measure time in the current state, so entering a state starts from zero,
    // even Idle after Idle.
    timer_ = 0;
    state_ = toState;
    engine::Animator* animator = animator_.Get();
    switch (toState) {
        case EnumWorkerState::WalkToPick:
        case EnumWorkerState::WalkToBox:
        case EnumWorkerState::ToRest:
            if (animator) {
                animator->SetBool("Walk", true);
                animator->SetBool("Pick", false);
            }
            break;
        case EnumWorkerState::Pick:
            // Walk is left as it was; the next walking or standing state sets both flags.
            if (animator) animator->SetBool("Pick", true);
            break;
        case EnumWorkerState::Idle:
        case EnumWorkerState::Boxing:
        case EnumWorkerState::Rest:
            if (animator) {
                animator->SetBool("Walk", false);
                animator->SetBool("Pick", false);
            }
            break;
        default:
            engine::Log::Error("Worker.ChangeState: no such state " +
                               std::to_string(static_cast<int>(toState)));
            break;
    }
}

void Worker::Update() {
    if (!data_) return;
    timer_ += world().time().deltaTime();
    const engine::Vec3 position = transform().position();
    switch (state_) {
        case EnumWorkerState::Idle:
            if (timer_ > BoxingTime) {
                timer_ = 0;
                TryToPickEgg();
            }
            break;
        case EnumWorkerState::WalkToPick:
            if (SquaredDistance(position, targetPos_) < kPickArrive) TryPick();
            break;
        case EnumWorkerState::WalkToBox:
            if (SquaredDistance(position, targetPos_) < kBoxArrive) StartBoxing();
            break;
        case EnumWorkerState::Pick:
            if (timer_ > PickTime) {
                timer_ = 0;
                PickOver();
            }
            break;
        // No timer here: BoxingOver, called by the box, moves on.
        case EnumWorkerState::Boxing:
            break;
        case EnumWorkerState::ToRest:
            if (SquaredDistance(position, targetPos_) < kRestArrive)
                ChangeState(EnumWorkerState::Rest);
            break;
        case EnumWorkerState::Rest:
            if (timer_ > RestTime) {
                timer_ = 0;
                RestOver();
            }
            break;
    }
    // The bar faces the viewer.
    if (engine::GameObject* progress = progress_.Get()) {
        if (engine::Camera* camera = world().Service<SceneCameras>().coop.Get())
            progress->transform().SetRotation(camera->transform().rotation());
    }
}

bool Worker::HasEggToPick() const {
    ChickenMgr* chickens = ChickenMgr::InstanceOrNull();
    return chickens && chickens->HasEggToPick();
}

void Worker::WalkTo(const engine::Vec3& target) {
    targetPos_ = target;
    if (engine::NavAgent* agent = agent_.Get()) {
        agent->SetSpeed(data_ ? data_->GetSpeed() : 1.0f);
        agent->SetDestination(target);
    }
}

void Worker::TryToPickEgg() {
    if (!HasEggToPick()) {
        ChangeState(EnumWorkerState::Idle);
        return;
    }
    const auto& eggs = ChickenMgr::Instance().CoopEggList();
    const int pick = world().random().Range(0, static_cast<int>(eggs.size()));
    // The position is kept rather than the egg, which may be gone by arrival. Nothing reserves it,
    // so two workers can head for the same egg.
    WalkTo(eggs[static_cast<size_t>(pick)]->transform().position());
    ChangeState(EnumWorkerState::WalkToPick);
}

// Refills hits_ from its start; entries past the returned count do not belong to this query and
// must not be read.
int Worker::QueryEggs() {
    return world().Service<engine::Physics>().OverlapSphereNonAlloc(
        transform().position(), PickRadius, std::span<engine::Collider*>(hits_), eggMask_);
}

void Worker::TryPick() {
    // The egg may have been taken on the way.
    if (QueryEggs() == 0)
        TryToPickEgg();
    else
        ChangeState(EnumWorkerState::Pick);
}

void Worker::PickOver() {
    EggBox* box = eggBox_.Get();
    // Asked again because the eggs in reach can have changed during PickTime.
    const int count = QueryEggs();
    const int capacity = data_ ? data_->GetCapacity() : 0;
    for (int i = 0; i < count && box; ++i) {
        engine::GameObject* object = hits_[static_cast<size_t>(i)]->gameObject();
        EggEntity* egg = object ? object->GetComponent<EggEntity>() : nullptr;
        if (!egg) continue;
        egg->Collect(false);
        box->AddEgg(egg);
        // Checked after adding: with a capacity of 5 and 3 eggs aboard, the second egg picked here
        // reaches 5 and ends the loop.
        if (static_cast<int>(box->EggList.size()) >= capacity) {
            // What does not fit stays on the floor.
            WalkToBox();
            RefreshCollectValue();
            return;
        }
    }
    // Below capacity the worker goes on collecting while there are eggs to pick; with 3 of 5
    // aboard and none left it carries the 3 away.
    if (HasEggToPick())
        TryToPickEgg();
    else if (!box || !box->HasEgg())
        ChangeState(EnumWorkerState::Idle);
    else
        WalkToBox();
    RefreshCollectValue();
}

void Worker::WalkToBox() {
    WalkTo(BoxPos);
    ChangeState(EnumWorkerState::WalkToBox);
}

void Worker::StartBoxing() {
    // Entered before packing starts: BoxingOver can run before this method returns, and setting
    // Boxing after it would overwrite ToRest and leave the worker stuck.
    ChangeState(EnumWorkerState::Boxing);
    if (EggBox* box = eggBox_.Get()) {
        // The callback holds this, so the worker's lifetime is handed over with it.
        box->StartBoxing([this] { BoxingOver(); }, &lifetime());
    } else {
        // Nothing carried to empty: go and rest as if it were done.
        BoxingOver();
    }
}

void Worker::BoxingOver() {
    // Workers rest one unit apart along z: id 0 at RestPos, id 2 at two units less.
    WalkTo(RestPos - engine::Vec3(0, 0, static_cast<float>(Index())));
    ChangeState(EnumWorkerState::ToRest);
    RefreshCollectValue();
}

void Worker::RestOver() {
    if (HasEggToPick())
        TryToPickEgg();
    else
        ChangeState(EnumWorkerState::Idle);
}

void Worker::RefreshCollectValue() {
    EggBox* box = eggBox_.Get();
    const double value = box ? box->GetBoxValue() : 0.0;
    if (engine::Text* text = txtValue_.Get()) {
        ChickenMgr* chickens = ChickenMgr::InstanceOrNull();
        text->SetText(chickens ? chickens->CoinString(value)
                               : tool::GetCoinString(tool::UnitTable(), value));
    }
    engine::Image* fill = imgFill_.Get();
    if (!fill) return;
    const int capacity = data_ ? data_->GetCapacity() : 0;
    const int carried = box ? static_cast<int>(box->EggList.size()) : 0;
    const float target =
        capacity > 0 ? static_cast<float>(carried) / static_cast<float>(capacity) : 0.0f;
    // An earlier fill still running would fight over the same bar with the value set below.
    fillTween_.Kill();
    // An emptied box drops the bar at once, while growth, say from 0.4 to 0.6 with the third of 5
    // eggs, slides over 0.25 seconds.
    if (fill->fillAmount() > target)
        fill->SetFillAmount(target);
    else
        fillTween_ = engine::TweenFillAmount(*fill, target, kFillTime);
}

}  // namespace game
