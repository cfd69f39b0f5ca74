/*
 * Runs one chicken as a small state machine: it idles, eats, wanders, lays eggs, is dragged and
 * merged, or runs to the coop. Init binds it to the shared ChickenData of its type and to the
 * merge message; Update then advances the laying clock first and the current state second.
 * ChangeState is where state_ is set, timer_ restarts and the animator and agent are switched. The
 * object goes back to a pool when the chicken leaves, so Clear and Forget have to undo what Init
 * hooked up.
 */
#include "game/farm/ChickenEntity.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/DataUpload.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameConst.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/FarmFx.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

namespace {

// ToString and TryParse use the position in this array as the numeric enum value, so the order
// must follow EnumChickenState.
constexpr std::array<std::string_view, 6> kStateNames{"Idle",  "Walk",  "Eat",
                                                      "Birth", "Merge", "RunToCoop"};

// The World's merge counter, made by the first chicken that initialises.
struct MergeCounter {
    LocalBindDoubleValue value{"total merge count", 0.0};
};

// Leaves the body free to slide across the floor and to turn about the vertical axis, so a shove
// can neither lift nor topple a chicken.
constexpr int kBodyConstraints = engine::RigidbodyConstraints::FreezePositionY |
                                 engine::RigidbodyConstraints::FreezeRotationX |
                                 engine::RigidbodyConstraints::FreezeRotationZ;  // 84
// The Sqr limits are compared with squared lengths, which saves a square root: 0.02 means a speed
// of about 0.14, and the arrival limits 0.5 and 0.6 mean distances of about 0.71 and 0.77.
constexpr float kPushedSpeedSqr = 0.02f;
constexpr float kWalkArriveSqr = 0.5f;
constexpr float kRunArriveSqr = 0.6f;
constexpr float kTurnRate = 4.f;
constexpr float kTurnTime = 0.5f;
constexpr float kFreeCheckRadius = 0.15f;
constexpr float kFreeCheckHeight = 0.3f;
constexpr float kMergeFxLife = 2.f;
constexpr float kPopupHeight = 1.8f;
constexpr float kPopupTime = 1.f;
constexpr float kEggGrowTime = 0.2f;
// Laying chickens that face this way turn to the viewer first.
const engine::Vec3 kViewerSide{3.39f, 0.f, -4.12f};

// The normalised blend of two rotations, the short way round.
engine::Quat Nlerp(const engine::Quat& a, const engine::Quat& b, float t) {
    // The caller passes frame time times kTurnRate, which passes 1 on a frame longer than a
    // quarter second; without the clamp the turn would overshoot.
    t = std::clamp(t, 0.f, 1.f);
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative keeps the blend on the shorter arc.
    engine::Quat bb = glm::dot(a, b) < 0 ? -b : b;
    engine::Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                   a.z + (bb.z - a.z) * t);
    return glm::normalize(q);
}

float SqrDistance(const engine::Vec3& a, const engine::Vec3& b) {
    engine::Vec3 d = a - b;
    return glm::dot(d, d);
}

// DoWalk asks this before it looks for a target, so chickens do not wander off while the merge
// lesson is still open.
bool MergeGuideComplete() {
    GuideMgr* guides = GuideMgr::InstanceOrNull();
    if (!guides || !guides->inited()) return true;  // no tutorial in this run: nothing holds
    GuideData* merge = guides->GetGuideData(GuideId::Merge);
    return !merge || merge->IsComplete();
}

}  // namespace

std::string_view EnumTypeName(EnumChickenState) {
    return "EnumChickenState";
}

std::string_view ToString(EnumChickenState value) {
    int i = static_cast<int>(value);
    return i >= 0 && i < static_cast<int>(kStateNames.size()) ? kStateNames[static_cast<size_t>(i)]
                                                              : std::string_view();
}

// Accepts a state name in either case or a single digit, so "walk" and "1" both give Walk. Text
// such as "6" or "12" fails and leaves out untouched.
bool TryParse(std::string_view text, EnumChickenState& out) {
    for (size_t i = 0; i < kStateNames.size(); ++i) {
        std::string_view name = kStateNames[i];
        // The lengths are compared first because this form of std::equal reads as many characters
        // from text as name has.
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values other than EOF, which a plain char
                // can hold, hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            out = static_cast<EnumChickenState>(i);
            return true;
        }
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') {
        out = static_cast<EnumChickenState>(text[0] - '0');
        return true;
    }
    return false;
}

LocalBindDoubleValue& ChickenEntity::MergeCount() {
    return engine::World::Current().Service<MergeCounter>().value;
}

int ChickenEntity::Type() const {
    return data_ ? data_->Type() : 0;
}

// inCoop_ is set by Init and does not follow the chicken around, so the present position is
// checked as well.
bool ChickenEntity::CanDrag() const {
    return inCoop_ && CoopMgr::IsInCoop(transform().position());
}

// --- set-up ----------------------------------------------------------------------------------

void ChickenEntity::FindParts() {
    // Init runs again on a reused object, so each component is looked up first and added only when
    // it is missing.
    engine::GameObject* o = gameObject();
    if (engine::GameObject* model = o->Find("chickenTpose"))
        animator_ = model->GetComponent<engine::Animator>();
    shadow_ = o->Find("shadow");
    collider_ = o->GetComponent<engine::Collider>();
    if (!collider_) {
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        // Radius and centre height are equal, so the sphere just touches the floor at the
        // chicken's feet.
        sphere->SetRadius(0.3f);
        sphere->SetCenter({0, 0.3f, 0});
        collider_ = sphere;
    }
    body_ = o->GetComponent<engine::Rigidbody>();
    if (!body_) body_ = o->AddComponent<engine::Rigidbody>();
    body_->SetUseGravity(false);
    body_->SetConstraints(kBodyConstraints);
    agent_ = o->GetComponent<engine::NavAgent>();
    if (!agent_) agent_ = o->AddComponent<engine::NavAgent>();
    o->SetTag("Chicken");
    int layer = world().layers().Define("Chicken");
    if (layer >= 0) o->SetLayer(layer);
}

void ChickenEntity::CreateLayDisplay() {
    engine::GameObject* ui = ObjectPool::Instance().Get("UI", "layEggUI", gameObject(), false);
    if (!ui) return;
    layEggUI_ = ui;
    ui->transform().SetLocalPosition({0.f, 1.f, -0.15f});
    ui->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    if (engine::GameObject* f = ui->Find("Canvas/Progress/bg/fill"))
        fill_ = f->GetComponent<engine::Image>();
    progressBg_ = ui->Find("Canvas/Progress/bg");
    if (progressBg_) fillAnim_ = progressBg_->GetComponent<engine::Animator>();
    progress_ = ui->Find("Canvas/Progress");
    if (engine::GameObject* t = ui->Find("Canvas/TxtLevel"))
        txtLevel_ = t->GetComponent<engine::Text>();
    if (!fill_ || !progress_ || !txtLevel_)
        engine::Log::Warning(
            "layEggUI: a part is missing (Canvas/Progress/bg/fill, "
            "Canvas/Progress, Canvas/TxtLevel)");
}

void ChickenEntity::CreateCircle() {
    engine::GameObject* select = ObjectPool::Instance().Get("", "select", gameObject(), false);
    if (!select) return;
    circle_ = select;
    if (engine::GameObject* c = select->Find("circle")) {
        // A flat sprite or a mesh disc, whichever the template draws it with.
        if (auto* image = c->GetComponent<engine::Graphic>())
            image->SetColor(GameConst::ColorCyan());
        if (auto* mesh = c->GetComponent<engine::MeshRenderer>())
            mesh->SetColor(GameConst::ColorCyan());
    }
    select->SetActive(false);
}

void ChickenEntity::Init(ChickenData* data, bool coop) {
    // A chicken that is initialised again while still hooked up must let go of its old record
    // first. Forget needs the old data_ to remove the level listener, so it has to run before the
    // assignment below.
    if (listening_) Forget();
    data_ = data;
    inCoop_ = coop;
    layEggList_.clear();
    MergeCount();
    mgr_ = ChickenMgr::InstanceOrNull();

    FindParts();
    EnableCollider(true);
    engine::Random& random = world().random();
    // The random start puts chickens created together up to two seconds of laying time apart. A
    // negative start shows as an empty bar, because the fill is clamped to 0.
    layTimer_ = random.Range(-1.f, 1.f);
    idleInter_ = random.Range(0.8f, 5.f);

    // Clear returns the select ring to the pool but leaves this display on the chicken, so a
    // reused chicken may already have one.
    if (!layEggUI_) CreateLayDisplay();
    if (auto* s = shadow_.Get()) s->SetActive(inCoop_);

    float delay = random.Range(0.f, 3.f);
    // The call comes up to three seconds later, when the animator may be gone or its object
    // inactive. The Ref and the checks in the callback cover both cases.
    engine::Ref<engine::Animator> anim = animator_;
    engine::Tweens::Of(world()).DelayedCall(
        delay,
        [anim] {
            engine::Animator* a = anim.Get();
            if (a && a->gameObject()->activeInHierarchy() && a->HasState("chicken_idle"))
                a->Play("chicken_idle", -1, 0.f);
        },
        &lifetime());

    // Has to follow the setting of data_, inCoop_ and layTimer_, since ChangeState redraws the
    // laying bar from them.
    ChangeState(EnumChickenState::Idle);
    if (auto* a = agent_.Get()) a->SetEnabled(false);
    if (!circle_ && inCoop_) CreateCircle();

    Send::RegisterMsg(SendType::MergeChicken, this, &ChickenEntity::OnMergeChicken);
    layRateResearchData_ = nullptr;
    if (auto* research = ResearchMgr::InstanceOrNull())
        layRateResearchData_ = research->GetUpgradeData(EnumResearchItem::LayingRate);
    if (data_)
        data_->Level().AddListener(this, &ChickenEntity::OnChickenLevelUp, true);
    else
        OnChickenLevelUp(0);
    listening_ = true;

    if (auto* t = txtLevel_.Get()) {
        t->SetText(Utility::Text::Format("{0}", Type()));
        t->gameObject()->SetActive(false);
    }
    if (auto* p = progress_.Get()) p->SetActive(true);
    if (auto* ui = layEggUI_.Get()) ui->SetActive(inCoop_);
    lastFill_ = -1.f;
    RefreshLayDisplay();
    if (inCoop_) JustPosAndRot();
}

// Reads everything from the record and ignores the level passed in, which is why Init can call it
// with 0. With no record it only logs the parent's name, which helps to find the object.
void ChickenEntity::OnChickenLevelUp(const int& /*level*/) {
    if (!data_) {
        engine::GameObject* parent = gameObject()->parent();
        engine::Log::Error("parent: " + (parent ? parent->name() : std::string()));
        return;
    }
    bool autoLay = data_->AutoLay();
    canLayCount_ = autoLay ? 10000 : 1;
    if (auto* f = fill_.Get())
        f->SetColor(autoLay ? GameConst::ColorBlueFill() : GameConst::ColorGreenFill());
}

// --- states ----------------------------------------------------------------------------------

void ChickenEntity::ChangeState(EnumChickenState toState) {
    // Each timeout in Update counts from this reset, so timer_ holds the time since the state was
    // entered or, in Idle, since the last TryWalk.
    timer_ = 0;
    state_ = toState;
    // The laying clock runs in the first three states, Idle, Walk and Eat, and rests in Birth,
    // Merge and RunToCoop. A state inserted among the first three would shift this limit.
    isLayEggState_ = static_cast<int>(toState) < 3;
    RefreshLayDisplay();
    engine::Animator* a = animator_.Get();
    switch (toState) {
        case EnumChickenState::Walk:
        case EnumChickenState::RunToCoop:
            if (a) a->SetBool("Walk", true);
            walkAnim_ = true;
            break;
        case EnumChickenState::Eat:
            // Eat and Birth fire triggers and leave the Walk flag and walkAnim_ as they were; the
            // next Idle clears both.
            if (a) a->SetTrigger("Eat");
            break;
        case EnumChickenState::Birth:
            if (a) a->SetTrigger("Birth");
            break;
        case EnumChickenState::Idle:
        case EnumChickenState::Merge:
            if (a) a->SetBool("Walk", false);
            walkAnim_ = false;
            break;
        default:
            engine::Log::Error(Utility::Text::Format("ChickenEntity: invalid state {0}",
                                                     static_cast<int>(toState)));
            break;
    }
    // The agent steers in RunToCoop alone. In the other states Update or the physics body moves
    // the chicken, and an active agent would compete with them.
    if (auto* agent = agent_.Get()) agent->SetEnabled(toState == EnumChickenState::RunToCoop);
}

void ChickenEntity::RefreshLayDisplay() {
    if (auto* bg = progressBg_.Get()) {
        bool show =
            inCoop_ && state_ != EnumChickenState::Merge && state_ != EnumChickenState::RunToCoop;
        if (bg->activeSelf() != show) bg->SetActive(show);
    }
    if (data_ && fill_) {
        float fill = std::clamp(layTimer_ / data_->GetLayEggTime(), 0.f, 1.f);
        fill_->SetFillAmount(fill);
        lastFill_ = fill;
    }
}

void ChickenEntity::Update() {
    if (!data_) return;
    const float dt = world().time().deltaTime();

    // A lay in this block changes the state to Birth before the switch below, which then already
    // handles Birth in the same frame.
    if (isLayEggState_ && CanLayEgg()) {
        float gain = layRateResearchData_ ? layRateResearchData_->GetGainAdd() : 0.f;
        // The research gain speeds up the clock instead of shortening the laying time: with a gain
        // of 0.5 and a laying time of 15, the egg comes after 10 seconds.
        layTimer_ += dt * (1.f + gain);
        const float layTime = data_->GetLayEggTime();
        float fill = std::clamp(layTimer_ / layTime, 0.f, 1.f);
        if (fill != lastFill_) {
            if (auto* f = fill_.Get()) f->SetFillAmount(fill);
            lastFill_ = fill;
        }
        bool show = fill >= 0.99f;
        if (show != fillShown_) {
            if (auto* a = fillAnim_.Get()) a->SetBool("Show", show);
            fillShown_ = show;
        }
        if (layTimer_ > layTime) {
            // Reset before LayEgg, because its ChangeState redraws the bar from layTimer_ and
            // would otherwise show it full during Birth.
            layTimer_ = 0;
            LayEgg();
        }
    }

    timer_ += dt;
    switch (state_) {
        case EnumChickenState::Idle: {
            if (auto* b = body_.Get()) {
                const engine::Vec3& v = b->velocity();
                const engine::Vec3& w = b->angularVelocity();
                // A chicken shoved by others while idle plays its walk animation. walkAnim_
                // remembers the last flag sent, so the animator is called only on a change.
                bool pushed = glm::dot(v, v) > kPushedSpeedSqr || glm::dot(w, w) > kPushedSpeedSqr;
                if (pushed != walkAnim_) {
                    if (auto* a = animator_.Get()) a->SetBool("Walk", pushed);
                    walkAnim_ = pushed;
                }
            }
            if (timer_ > idleInter_) {
                timer_ = 0;
                TryWalk();
            }
            break;
        }
        case EnumChickenState::Walk: {
            engine::Transform& t = transform();
            engine::Vec3 pos = t.position();
            engine::Vec3 to = targetPos_ - pos;
            float len = glm::length(to);
            // Standing on the target would otherwise divide by a length of zero.
            if (len > 1e-5f) {
                engine::Vec3 dir = to / len;
                engine::Vec3 next = pos + dir * (dt * MoveSpeed);
                if (auto* b = body_.Get(); b && b->isActiveAndEnabled())
                    b->MovePosition(next);
                else
                    t.SetPosition(next);
                engine::Vec3 flat(dir.x, 0.f, dir.z);
                // LookRotation needs a horizontal direction, and there is none when the target
                // lies straight above or below.
                if (glm::dot(flat, flat) > 1e-8f)
                    t.SetRotation(Nlerp(t.rotation(), engine::LookRotation(flat), dt * kTurnRate));
            }
            // Arrival is measured from the position before this frame's step. The timeout ends a
            // walk that something blocks, so the chicken cannot push against it forever.
            if (timer_ > WalkTimeout || SqrDistance(pos, targetPos_) < kWalkArriveSqr) {
                ChangeState(EnumChickenState::Idle);
                RotateToUp();
            }
            break;
        }
        case EnumChickenState::Eat:
            if (timer_ > EatTime) ChangeState(EnumChickenState::Idle);
            break;
        case EnumChickenState::Birth:
            if (timer_ > BirthTime) LayEggOver();
            break;
        case EnumChickenState::RunToCoop: {
            engine::Vec3 pos = transform().position();
            if (timer_ > RunTimeout || SqrDistance(pos, targetPos_) < kRunArriveSqr) {
                ChangeState(EnumChickenState::Idle);
                if (auto* agent = agent_.Get()) agent->SetEnabled(false);
                EnableCollider(true);
                RotateToUp();
            } else if (auto* c = collider_.Get(); c && !c->enabled() && CoopMgr::IsInCoop(pos)) {
                // RunToCoop switched the collider off. It comes back once the chicken is inside
                // the coop, or at the latest when the run ends.
                c->SetEnabled(true);
            }
            break;
        }
        case EnumChickenState::Merge:
            break;
    }

    if (inCoop_) {
        engine::GameObject* ui = layEggUI_.Get();
        if (ui && ui->activeSelf()) {
            // The display is a child of the chicken and turns with it, so its rotation is set
            // again each frame to keep it facing the same way.
            if (ChickenMgr* mgr = mgr_.Get()) ui->transform().SetRotation(mgr->FacingRotation());
        }
    }
}

void ChickenEntity::TryWalk() {
    engine::Random& random = world().random();
    idleInter_ = random.Range(0.5f, 3.5f);
    // Half of the tries do nothing, three in ten eat and two in ten may walk. Without auto-laying,
    // a chicken with an uncollected egg stays beside it.
    float r = random.Value();
    if (r < 0.5f) return;
    if (r < 0.8f) {
        ChangeState(EnumChickenState::Eat);
        return;
    }
    if ((data_ && data_->AutoLay()) || layEggList_.empty()) DoWalk(random.Range(0.6f, 4.f));
}

// Tries 20 directions 18 degrees apart, a full circle from a random start, and takes the first
// point that lies in the coop and is free of chickens. Returns true only when the Walk state was
// entered; if no direction fits, the chicken turns on the spot and keeps its state.
bool ChickenEntity::DoWalk(float length) {
    if (!MergeGuideComplete()) return false;
    engine::Random& random = world().random();
    engine::Transform& t = transform();
    const engine::Vec3 pos = t.position();
    const float a0 = random.Range(0.f, 360.f);
    engine::Physics& physics = world().Service<engine::Physics>();
    // A negative layer number would make the shift undefined, so it falls back to layer 0.
    const int mask = 1 << std::max(0, world().layers().Define("Chicken"));
    for (int i = 0; i < 20; ++i) {
        engine::Vec3 d =
            engine::AngleAxis(a0 + 18.f * static_cast<float>(i), {0, 1, 0}) * engine::Vec3(1, 0, 0);
        engine::Vec3 candidate = pos + d * length;
        if (!CoopMgr::IsInCoop(candidate)) continue;
        // Probes at the height of the default sphere's centre. The shortest walk is 0.6 and the
        // two radii add up to 0.45, so with that sphere the chicken does not find itself.
        engine::Vec3 probe(candidate.x, pos.y + kFreeCheckHeight, candidate.z);
        if (physics.CheckSphere(probe, kFreeCheckRadius, mask)) continue;
        targetPos_ = {candidate.x, 0.f, candidate.z};
        ChangeState(EnumChickenState::Walk);
        return true;
    }
    bool autoLay = data_ && data_->AutoLay();
    TurnInPlace(autoLay ? random.Range(0.f, 360.f) : random.Range(-140.f, 50.f));
    return false;
}

void ChickenEntity::TurnInPlace(float yDegrees) {
    // Two turns running at once would both write the rotation. The callback uses this, so Clear
    // also kills the turn before the object returns to the pool.
    if (turn_.IsActive()) turn_.Kill();
    turn_ = engine::TweenRotate(transform(), engine::Vec3(0.f, yDegrees, 0.f), kTurnTime)
                .OnComplete([this] { JustPosAndRot(); });
}

void ChickenEntity::JustPosAndRot() {
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    p.y = 0;
    t.SetPosition(p);
    t.SetEulerAngles({0.f, t.eulerAngles().y, 0.f});
}

void ChickenEntity::RotateToUp() {
    if (!inCoop_ || !data_ || data_->AutoLay()) return;
    TurnInPlace(world().random().Range(-130.f, 45.f));
}

// --- laying ----------------------------------------------------------------------------------

void ChickenEntity::LayEgg() {
    if (!CanLayEgg()) return;
    ChangeState(EnumChickenState::Birth);
    // A positive dot product means facing within 90 degrees of kViewerSide: forward (1, 0, 0)
    // gives 3.39 and turns, forward (0, 0, 1) gives -4.12 and is only straightened.
    if (glm::dot(transform().forward(), kViewerSide) > 0)
        RotateToUp();
    else
        JustPosAndRot();
}

// Called when Birth runs out; creates the egg, picks the next state and shows the value popup.
// Without a record or manager it goes back to Idle, since staying in Birth would repeat the call
// each frame.
void ChickenEntity::LayEggOver() {
    ChickenMgr* mgr = mgr_.Get();
    if (!data_ || !mgr) {
        ChangeState(EnumChickenState::Idle);
        return;
    }
    engine::Random& random = world().random();
    engine::Transform& t = transform();
    // Read once, so the egg and the popup show the same amount even if the level changes later.
    const double value = data_->GetEggValue();
    const float rotY = static_cast<float>(random.Range(0, 360));
    EggEntity* egg = mgr->CreateCoopEgg(data_->Type(), value, t.TransformPoint(EggDropOffset()),
                                        {0.f, rotY, 0.f});
    if (egg) {
        engine::Transform& et = egg->transform();
        et.SetPosition(t.TransformPoint(EggBonePosOffset()));
        et.SetLocalScale(engine::Vec3(0.f));
        // The egg grows and drops for 0.2 seconds with its collider off; the landing callback
        // turns it on again.
        egg->EnableCollider(false);
        engine::TweenScale(et, 1.f, kEggGrowTime);
        engine::Ref<EggEntity> landing = egg;
        engine::TweenMoveY(et, 0.f, kEggGrowTime).OnComplete([landing] {
            EggEntity* e = landing.Get();
            // The egg may have been destroyed or deactivated before it lands, and then it must not
            // be switched on or collected.
            if (!e || !e->gameObject()->activeInHierarchy()) return;
            e->EnableCollider(true);
            RewardMgr* rewards = RewardMgr::InstanceOrNull();
            RewardData* autoCollect = rewards && rewards->isInit()
                                          ? rewards->GetRewardData(RewardType::AutoCollect)
                                          : nullptr;
            if (autoCollect && autoCollect->IsReward()) {
                e->Collect(true);
                if (ChickenMgr* m = ChickenMgr::InstanceOrNull()) m->DoCollectEgg(e);
            }
        });
        // Pairs with the removal in Forget; the egg can outlast the chicken that laid it.
        egg->OnCollect.Add(this, &ChickenEntity::OnEggCollect);
        layEggList_.push_back(egg);
    }

    // An auto-layer steps away from its egg; one that cannot goes back to idling instead of
    // dropping another egg every BirthTime.
    if (data_->AutoLay()) {
        if (!DoWalk(random.Range(0.6f, 1.2f))) ChangeState(EnumChickenState::Idle);
    } else {
        ChangeState(EnumChickenState::Idle);
    }
    RefreshLayDisplay();

    engine::GameObject* popup = ObjectPool::Instance().Get(
        "UI", "EggValue", t.TransformPoint(EggDropOffset() + engine::Vec3(0, 0.2f, 0)),
        mgr->FacingRotation());
    if (popup) {
        if (engine::GameObject* txt = popup->Find("Canvas/Text"))
            if (auto* text = txt->GetComponent<engine::Text>())
                text->SetText(mgr->CoinString("+", value, ""));
        engine::Ref<engine::GameObject> p = popup;
        engine::TweenMoveY(popup->transform(), kPopupHeight, kPopupTime).OnComplete([p] {
            if (ObjectPool* pool = ObjectPool::InstanceOrNull()) pool->Recycle(p.Get());
        });
    }
}

void ChickenEntity::OnEggCollect(EggEntity* egg) {
    // Emptying this list is what lets a chicken without auto-laying walk again in TryWalk.
    std::erase_if(layEggList_, [egg](const engine::Ref<EggEntity>& e) { return e.Get() == egg; });
    RefreshLayDisplay();
}

// --- input -----------------------------------------------------------------------------------

void ChickenEntity::Drag(bool isDrag) {
    // Merge doubles as the state of being carried. It stops the laying clock but keeps layTimer_,
    // so laying resumes where it left off after the drop.
    ChangeState(isDrag ? EnumChickenState::Merge : EnumChickenState::Idle);
    if (auto* s = shadow_.Get()) s->SetActive(!isDrag && inCoop_);
    EnableCollider(!isDrag);
}

void ChickenEntity::RunToCoop(const engine::Vec3& target) {
    // Comes first because it enables the agent, which is then given its speed and destination.
    ChangeState(EnumChickenState::RunToCoop);
    targetPos_ = target;
    if (auto* agent = agent_.Get()) {
        agent->SetSpeed(RunSpeed);
        agent->SetUpdatePosition(true);
        agent->SetUpdateRotation(true);
        agent->SetDestination(target);
    }
    EnableCollider(false);
}

void ChickenEntity::EnableCollider(bool enable) {
    if (auto* c = collider_.Get()) c->SetEnabled(enable);
}

void ChickenEntity::EnableCircle(bool active) {
    if (auto* c = circle_.Get()) c->SetActive(active);
}

// Each listening coop chicken reacts to a drag: it swaps its progress bar for its type number, and
// possible partners also show the ring. Payload slot 1, the dragged chicken, is read only while
// slot 0 says a drag is on.
void ChickenEntity::OnMergeChicken(const MsgPayload& payload) {
    if (!inCoop_ || !circle_) return;
    bool dragging = payload.GetBool(0);
    if (dragging) {
        ChickenEntity* dragged = payload.GetObject<ChickenEntity>(1);
        // Only a partner it can merge with lights up: two chickens of the last type cannot.
        bool show = dragged && dragged->CanMerge(this);
        circle_->SetActive(show);
        engine::Vec3 p = transform().position();
        circle_->transform().SetPosition({p.x, 0.1f, p.z});
    } else {
        circle_->SetActive(false);
    }
    if (auto* p = progress_.Get()) p->SetActive(!dragging);
    if (auto* t = txtLevel_.Get()) t->gameObject()->SetActive(dragging);
}

// --- merging ---------------------------------------------------------------------------------

bool ChickenEntity::CanMerge(const ChickenEntity* other) const {
    return other && other != this && data_ && other->Type() == Type() &&
           Type() < ChickenMgr::MaxType;
}

// Two chickens of type 3 become one of type 4 at this chicken's place. Both end up cleared and
// back in the pool, so a caller must not go on using either after true is returned.
bool ChickenEntity::Merge(ChickenEntity* other) {
    if (!CanMerge(other)) return false;
    ChickenMgr& mgr = ChickenMgr::Instance();
    // Type and pose are copied up front, because Clear drops the record and Type() then gives 0.
    const int type = Type();
    const engine::Vec3 pos = transform().position();
    const engine::Vec3 rot = transform().eulerAngles();
    other->Clear();
    mgr.CreateChicken(type + 1, pos, rot);
    auto& created = mgr.TotalCreateChickenCount();
    created.SetValue(created.Value() + 1);
    PlayPooledEffect("Particle", "FxMerge", pos, kMergeFxLife);
    auto& merges = MergeCount();
    merges.SetValue(merges.Value() + 1);
    TaskMgr::Instance().AddTaskProgress(TaskTarget::Merge, 1);
    if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::Merge))
        guide->CompleteEnforce();
    DataUpload::MergeChicken(type + 1, static_cast<int>(merges.Value()));
    Clear();
    return true;
}

// --- leaving ---------------------------------------------------------------------------------

void ChickenEntity::Forget() {
    // Eggs stay behind when the chicken goes, and one collected later would call into an object
    // that may already serve as another chicken.
    for (auto& egg : layEggList_)
        if (EggEntity* e = egg.Get()) e->OnCollect.Remove(this, &ChickenEntity::OnEggCollect);
    layEggList_.clear();
    if (data_) data_->Level().RemoveListener(this, &ChickenEntity::OnChickenLevelUp);
    data_ = nullptr;
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::MergeChicken,
                               engine::CallbackId::Of(this, &ChickenEntity::OnMergeChicken));
    listening_ = false;
}

void ChickenEntity::Clear() {
    if (auto* c = circle_.Get()) ObjectPool::Instance().Recycle(c);
    circle_.Reset();
    // The manager is told while data_ is still set, since Forget clears it. Recycling comes last,
    // when nothing refers to this chicken's old role any more.
    if (ChickenMgr* mgr = mgr_.Get()) mgr->RemoveChicken(this);
    Forget();
    if (turn_.IsActive()) turn_.Kill();
    ObjectPool::Instance().Recycle(gameObject());
}

void ChickenEntity::OnDestroy() {
    // The records belong to the manager: once it is gone they must not be touched.
    ChickenMgr* mgr = mgr_.Get();
    if (!mgr)
        data_ = nullptr;
    else
        mgr->Forget(this);
    // With data_ already null, Forget skips the level listener and still leaves the eggs and the
    // message bus. After an earlier Clear it finds little left to do, so running it twice is
    // harmless.
    Forget();
}

}  // namespace game
