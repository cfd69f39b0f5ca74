/*
 * Turns finger presses, moves, releases and taps into lifting, dragging, merging and deleting
 * chickens, or into sweeping up eggs. CheckDrag starts a press: it either lifts a chicken into
 * target_ or shows the trail and collects eggs. DragStep then follows the finger, and
 * CheckDropMerge decides what becomes of the chicken on release. CancelDrag is the way out when
 * the drag cannot finish normally, and puts the chicken back where it was lifted. The start pose,
 * the grip offset and the lift tween are set at the press and shared by the later steps, so Init
 * must come first and the press before the moves.
 */
#include "game/input/InputProxy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameConst.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/Gift.h"
#include "game/farm/SceneMgr.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UiFormat.h"

namespace game {

namespace {
// A chicken still standing on the farm: pooled ones have no record and an inactive object.
bool OnFarm(const ChickenEntity* c) {
    return c && c->Data() && c->gameObject()->activeInHierarchy();
}

// Squared distance on the ground. Height is left out because a lifted chicken is higher than the
// standing ones, and the square is enough for comparing: 3 and 4 apart give 25.
float HorizontalSqr(const engine::Vec3& a, const engine::Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

// Layer 3 gives 1 << 3 = 8. A negative layer number gives an empty mask, as shifting by it would
// be undefined.
int InputProxy::Mask(const char* layer) {
    int n = engine::World::Current().layers().Define(layer);
    return n >= 0 ? 1 << n : 0;
}

ChickenEntity* InputProxy::target() const {
    return target_.Get();
}
// The twin the arrow points at, chosen at the press; it need not be the chicken under the finger.
ChickenEntity* InputProxy::canMerge() const {
    return canMerge_.Get();
}
ChickenEntity* InputProxy::lastToMerge() const {
    return lastToMerge_.Get();
}
engine::GameObject* InputProxy::tranTrail() const {
    engine::RectTransform* t = tranTrail_.Get();
    return t ? t->gameObject() : nullptr;
}

engine::Color InputProxy::selectColor() const {
    engine::GameObject* circle = imgColor_.Get();
    if (!circle) return {0, 0, 0, 0};
    if (auto* mesh = circle->GetComponent<engine::MeshRenderer>()) return mesh->color();
    if (auto* image = circle->GetComponent<engine::Graphic>()) return image->color();
    return {0, 0, 0, 0};
}

// --- set-up ----------------------------------------------------------------------------------

void InputProxy::Init() {
    if (inited_) return;
    inited_ = true;
    // FindCandidate casts into this buffer and indexes it up to kHitCount, so it gets its full
    // size here.
    hits_.assign(kHitCount, engine::RaycastHit());
    ObjectPool& pool = ObjectPool::Instance();

    goSelect_ = pool.Get("", "select", false);
    if (engine::GameObject* select = goSelect_.Get()) {
        imgColor_ = select->Find("circle");
        if (!imgColor_) engine::Log::Warning("InputProxy: the drag marker has no \"circle\"");
        select->SetActive(false);
    }

    tranTrail_ = Util::GetChildControl<engine::RectTransform>(gameObject(), "trail");
    ShowTrail(false);

    if (UIRootTwoD* root = UIRootTwoD::Instance()) canvas_ = root->normalCanvas();
    if (!canvas_) engine::Log::Warning("InputProxy: no normal canvas; the trail stays put");

    goArrow_ = pool.Get("", "Arrow", false);
    ShowArrow(false);
}

// Only forgets the drag; it moves no chicken and hides no marker, which is the work of CancelDrag.
void InputProxy::Open() {
    isDrag_ = false;
    target_.Reset();
}

// No release may reach a disabled component, so a held chicken is put back now.
void InputProxy::OnDisable() {
    CancelDrag();
}

void InputProxy::OnDestroy() {
    // The pooled marker and arrow belong to the pool; they are only hidden.
    ShowSelect(false);
    ShowArrow(false);
}

// --- queries ---------------------------------------------------------------------------------

engine::Camera* InputProxy::MainCamera() const {
    if (CameraMgr* cams = CameraMgr::InstanceOrNull())
        if (engine::Camera* c = cams->MainCamera()) return c;
    return engine::Camera::Main(world());
}

// On false the ray is left as it was, so callers must check the result before using it.
bool InputProxy::FingerRay(const engine::Vec2& screenPos, engine::Ray& ray) const {
    engine::Camera* camera = MainCamera();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(screenPos);
    return true;
}

// Only the Floor layer is asked, so a chicken between the camera and the ground does not shift the
// point.
bool InputProxy::FloorPoint(const engine::Ray& ray, engine::Vec3& point) const {
    engine::RaycastHit hit;
    if (!world().Service<engine::Physics>().Raycast(ray, hit, kRayLength, Mask("Floor")))
        return false;
    point = hit.point;
    return true;
}

// Looks for a merge partner under the finger. The first hit of the dragged chicken's type wins at
// once; otherwise the last other chicken is returned, so that the marker can show a refusal.
// Dragging type 5 over hits of types 2, 5 and 3 gives the 5; over 2 and 3 it gives the 3. hitCount
// counts raw hits, even those that led to no chicken.
InputProxy::Candidate InputProxy::FindCandidate(const engine::Vec2& screenPos) {
    Candidate result;
    engine::Ray ray;
    ChickenEntity* dragged = target_.Get();
    if (!dragged || !FingerRay(screenPos, ray)) return result;
    int n = world().Service<engine::Physics>().SphereCastNonAlloc(ray, CheckChickenRadius, hits_,
                                                                  kRayLength, Mask("Chicken"));
    result.hitCount = std::clamp(n, 0, kHitCount);
    ChickenEntity* other = nullptr;
    for (int i = 0; i < result.hitCount; ++i) {
        engine::GameObject* o = hits_[static_cast<size_t>(i)].gameObject();
        ChickenEntity* c = o ? o->GetComponentInParent<ChickenEntity>() : nullptr;
        if (!c || c == dragged) continue;
        if (c->Type() == dragged->Type()) {
            result.chicken = c;
            return result;
        }
        other = c;
    }
    result.chicken = other;
    return result;
}

// Runs through the chickens of the same type and keeps the closest on the ground. The chicken
// itself is skipped, or it would win at distance 0; with no other of its type the result is null.
ChickenEntity* InputProxy::NearestTwin(ChickenEntity* chicken) {
    ChickenMgr* mgr = ChickenMgr::InstanceOrNull();
    // The last type has no partner to point at.
    if (!mgr || !chicken || chicken->Type() >= ChickenMgr::MaxType) return nullptr;
    mgr->GetChickenEntity(list_, kHitCount, chicken->Type());
    const engine::Vec3 from = chicken->transform().position();
    ChickenEntity* best = nullptr;
    float bestDis = 0;
    for (ChickenEntity* c : list_) {
        if (c == chicken) continue;
        float d = HorizontalSqr(from, c->transform().position());
        if (!best || d < bestDis) {
            best = c;
            bestDis = d;
        }
    }
    return best;
}

// --- press -----------------------------------------------------------------------------------

ChickenEntity* InputProxy::ChickenToLift(const engine::Vec2& screenPos) const {
    engine::Ray ray;
    return FingerRay(screenPos, ray) ? ChickenToLift(ray) : nullptr;
}

ChickenEntity* InputProxy::ChickenToLift(const engine::Ray& ray) const {
    engine::RaycastHit hit;
    // A sphere rather than a thin ray lets a press slightly beside a chicken still lift it. Only
    // the one reported hit is considered: if that chicken cannot be dragged, none behind it is
    // tried.
    if (!world().Service<engine::Physics>().SphereCast(ray, kPickRadius, hit, kRayLength,
                                                       Mask("Chicken")))
        return nullptr;
    engine::GameObject* o = hit.gameObject();
    ChickenEntity* c = o ? o->GetComponentInParent<ChickenEntity>() : nullptr;
    return OnFarm(c) && c->CanDrag() ? c : nullptr;
}

void InputProxy::CheckDrag(const engine::Vec2& screenPos) {
    // A press that comes while the last drag is still held (the release was lost) ends it.
    if (target_) CancelDrag();
    target_.Reset();
    lastToMerge_.Reset();
    canMerge_.Reset();

    engine::Ray ray;
    ChickenEntity* picked = FingerRay(screenPos, ray) ? ChickenToLift(ray) : nullptr;
    if (picked) {
        target_ = picked;
        engine::Transform& t = picked->transform();
        const engine::Vec3 pos = t.position();
        // Height is stored as 0 and only the turn about the vertical axis is kept, so SendBack
        // sets the chicken upright on the ground even if it was caught in mid-movement.
        oriPos_ = {pos.x, 0.f, pos.z};
        oriRot_ = {0.f, t.eulerAngles().y, 0.f};
        // A lift left from an earlier drag must stop before its handle is overwritten, or it could
        // no longer be stopped from here.
        lift_.Kill(false);
        lift_ = engine::TweenMoveY(t, kLiftHeight, kLiftTime);
        // The grip: where on the chicken the finger took hold, so it does not jump.
        offset_ = engine::Vec3(0, -kLiftHeight, 0);
        engine::Vec3 floor;
        // With the chicken at x 4 and the finger's floor point at x 4.5, the offset is 0.5; when
        // the finger reaches 7, DragStep puts the chicken at 6.5. If no floor is hit, x and z stay
        // 0 and the chicken centres on the finger.
        if (FloorPoint(ray, floor)) offset_ = floor - pos - engine::Vec3(0, kLiftHeight, 0);
        picked->Drag(true);
        SetSelectPos(pos);
        SetSelectColor(GameConst::ColorCyan());
        Send::SendMsg(SendType::MergeChicken, true, picked);
        canMerge_ = NearestTwin(picked);
    }

    ShowSelect(picked != nullptr);
    if (!picked) {
        ShowTrail(true);
        RefreshTrail(screenPos);
        // Collecting starts with the press itself, so eggs under the finger do not wait for a
        // first move.
        if (ChickenMgr* mgr = ChickenMgr::InstanceOrNull()) mgr->SlideCollectEgg(screenPos);
    } else {
        ShowDelete(true);
    }
}

// --- drag step -------------------------------------------------------------------------------

void InputProxy::DragStep(const engine::Vec2& screenPos) {
    ChickenEntity* dragged = target_.Get();
    if (dragged && !OnFarm(dragged)) {
        // Gone from under the finger (sold, merged elsewhere): nothing left to drag.
        CancelDrag();
        dragged = nullptr;
    }
    if (!dragged) {
        RefreshTrail(screenPos);
        if (ChickenMgr* mgr = ChickenMgr::InstanceOrNull()) mgr->SlideCollectEgg(screenPos);
        return;
    }

    // Set by the first move with a chicken in hand, not by the press; Tap does nothing while it is
    // set.
    isDrag_ = true;
    engine::Transform& t = dragged->transform();
    engine::Ray ray;
    engine::Vec3 p;
    // The current height is kept because the lift tween may still be raising the chicken. When the
    // finger is off the floor, the chicken stays at its last place.
    if (FingerRay(screenPos, ray) && FloorPoint(ray, p))
        t.SetPosition({p.x - offset_.x, t.position().y, p.z - offset_.z});
    SetSelectPos(t.position());

    Candidate under = FindCandidate(screenPos);
    // The partner's own circle is switched off while it is the merge candidate, so it has to come
    // back on once the finger leaves it.
    if (ChickenEntity* last = lastToMerge_.Get(); last && last != under.chicken)
        last->EnableCircle(true);

    float scale = 1.f;
    if (!under.chicken) {
        SetSelectColor(GameConst::ColorCyan());
    } else {
        bool m = dragged->CanMerge(under.chicken);
        if (m) {
            under.chicken->EnableCircle(false);
            lastToMerge_ = under.chicken;
            scale = kMergeMarkerScale;
        }
        // Cyan means nobody is under the finger, yellow a possible merge and red a chicken that
        // cannot be merged with.
        SetSelectColor(m ? GameConst::ColorYellow() : GameConst::ColorRed());
    }
    if (engine::GameObject* select = goSelect_.Get())
        select->transform().SetLocalScale(engine::Vec3(scale));

    RefreshArrow(dragged);
}

void InputProxy::RefreshArrow(ChickenEntity* dragged) {
    ChickenEntity* twin = canMerge_.Get();
    if (!twin) return;
    // The twin can be sold or merged during the drag. It is then dropped for good, and a new one
    // is looked for only at the next press.
    if (!OnFarm(twin)) {
        canMerge_.Reset();
        ShowArrow(false);
        return;
    }
    const engine::Vec3 a = dragged->transform().position();
    const engine::Vec3 b = twin->transform().position();
    const engine::Vec3 d = a - b;
    // The ratio of squared distances, limited to 1, decides both whether the arrow shows and how
    // large it is. At half of MaxTwoChickenDis it is 0.25, and from the full distance on it stays
    // 1.
    const float t = std::clamp(glm::dot(d, d) / (MaxTwoChickenDis * MaxTwoChickenDis), 0.f, 1.f);
    ShowArrow(t > kArrowShowFrom);
    engine::GameObject* arrow = goArrow_.Get();
    if (!arrow) return;
    engine::Transform& at = arrow->transform();
    const engine::Vec3 mid{(a.x + b.x) * 0.5f, kArrowHeight, (a.z + b.z) * 0.5f};
    at.SetPosition(mid);
    const engine::Vec3 look{mid.x - a.x, 0.f, mid.z - a.z};
    // The arrow points from the dragged chicken towards its twin. When the two are almost on one
    // spot there is no direction to turn to, so the last rotation stays.
    if (glm::dot(look, look) > 1e-8f) at.SetRotation(engine::LookRotation(look));
    at.SetLocalScale(engine::Vec3(t));
}

// --- release ---------------------------------------------------------------------------------

void InputProxy::CheckDropMerge(const engine::Vec2& screenPos) {
    ChickenEntity* dragged = target_.Get();
    if (dragged && !OnFarm(dragged)) {
        CancelDrag();
        dragged = nullptr;
    }
    if (dragged) {
        // The lift has to stop first, or it would go on changing the height against the landing
        // tween or SendBack below.
        lift_.Kill(false);
        engine::Transform& t = dragged->transform();
        // Tested before any merge, so a chicken dropped on the delete spot goes even if another
        // one is under the finger.
        if (IsDeletePos(t.position())) {
            dragged->Drag(false);
            if (SceneMgr* scene = SceneMgr::InstanceOrNull())
                scene->Delete(dragged);
            else
                dragged->Delete();
        } else {
            Candidate under = FindCandidate(screenPos);
            ChickenEntity* partner = under.chicken;
            if (!partner) {
                // The chicken may stay where it is dropped only if the cast hit nothing at all and
                // the spot is inside the coop; otherwise it returns to its start.
                if (under.hitCount == 0 && CoopMgr::IsInCoop(t.position()))
                    engine::TweenMoveY(t, 0.f, kLiftTime);
                else
                    SendBack(dragged);
            } else if (partner->CanMerge(dragged)) {
                // Keeps the standing chicken out of further casts while the dropped one lands, so
                // that it is not lifted or chosen as a partner meanwhile.
                partner->EnableCollider(false);
                engine::Ref<ChickenEntity> stands(partner), dropped(dragged);
                // The merge waits for the landing, and either chicken may be gone by then. The
                // references turn null for a destroyed one, and OnFarm catches one that went back
                // to the pool but still exists as an object.
                engine::TweenMoveY(t, 0.f, kLiftTime).OnComplete([stands, dropped] {
                    ChickenEntity* a = stands.Get();
                    ChickenEntity* b = dropped.Get();
                    if (a && b && OnFarm(a) && OnFarm(b) && a->Merge(b)) return;
                    // Either one left the farm meanwhile: the one that stands can be hit again.
                    if (a && OnFarm(a)) a->EnableCollider(true);
                });
            } else {
                SendBack(dragged);
            }
            dragged->Drag(false);
        }
        ShowDelete(false);
        ShowArrow(false);
        target_.Reset();
        // Ends the merge mode that CheckDrag announced with true; it is sent after a deletion and
        // a refused drop as well.
        Send::SendMsg(SendType::MergeChicken, false);
    }
    // Reached without a held chicken too, which is how the trail of an egg sweep is hidden.
    isDrag_ = false;
    ShowSelect(false);
    ShowTrail(false);
}

// Jumps back at once, without a tween. The start pose belongs to the latest press, so this is
// meant for the chicken of the current drag.
void InputProxy::SendBack(ChickenEntity* chicken) const {
    engine::Transform& t = chicken->transform();
    t.SetPosition(oriPos_);
    t.SetEulerAngles(oriRot_);
}

void InputProxy::CancelDrag() {
    ChickenEntity* dragged = target_.Get();
    // Cleared before the calls below, so one that leads back here finds nothing held and does not
    // send the chicken back twice.
    target_.Reset();
    lift_.Kill(false);
    // A chicken that has left the farm is not moved, since it may already be in the pool, but the
    // delete spot and the merge mode are still closed below.
    if (dragged && OnFarm(dragged)) {
        SendBack(dragged);
        dragged->Drag(false);
    }
    if (dragged) {
        ShowDelete(false);
        // Also reached while the world closes, when the bus may be gone already.
        if (Send* bus = Send::InstanceOrNull())
            bus->BaseSendMsg(SendType::MergeChicken, MsgPayload{MsgValue(false)});
    }
    isDrag_ = false;
    ShowArrow(false);
    ShowSelect(false);
    ShowTrail(false);
}

// --- tap -------------------------------------------------------------------------------------

void InputProxy::Tap(const engine::Vec2& screenPos) {
    if (isDrag_) return;
    engine::Ray ray;
    engine::RaycastHit hit;
    // No layer mask is passed, and only the reported hit is examined, so a Gift behind another
    // collider is not opened and the tap collects eggs instead.
    if (FingerRay(screenPos, ray) && world().Service<engine::Physics>().Raycast(ray, hit)) {
        engine::GameObject* o = hit.gameObject();
        if (Gift* gift = o ? o->GetComponentInParent<Gift>() : nullptr) {
            gift->Open();
            return;
        }
    }
    if (ChickenMgr* mgr = ChickenMgr::InstanceOrNull()) mgr->SlideCollectEgg(screenPos);
}

// --- markers ---------------------------------------------------------------------------------

void InputProxy::SetSelectPos(const engine::Vec3& pos) {
    // The marker keeps its own fixed height and follows only x and z, so it does not rise with the
    // lifted chicken.
    if (engine::GameObject* select = goSelect_.Get())
        select->transform().SetPosition({pos.x, kMarkerHeight, pos.z});
}

void InputProxy::SetSelectColor(const engine::Color& c) {
    engine::GameObject* circle = imgColor_.Get();
    if (!circle) return;
    // A flat sprite or a mesh disc, whichever the template draws it with.
    if (auto* image = circle->GetComponent<engine::Graphic>()) image->SetColor(c);
    if (auto* mesh = circle->GetComponent<engine::MeshRenderer>()) mesh->SetColor(c);
}

void InputProxy::RefreshTrail(const engine::Vec2& screenPos) {
    engine::RectTransform* trail = tranTrail_.Get();
    engine::Canvas* canvas = canvas_.Get();
    engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    if (!trail || !canvasRect) return;
    // What goes in is the finger's screen position, whatever the helper's name suggests; the
    // result is a position within the canvas.
    trail->SetAnchoredPosition(ui::WorldPositionToUiPosition(*canvasRect, screenPos));
}

void InputProxy::ShowDelete(bool show) {
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->ShowDelete(show);
}

// Without a scene manager no place counts as the delete spot, and a drop goes on to the merge and
// coop tests.
bool InputProxy::IsDeletePos(const engine::Vec3& pos) const {
    SceneMgr* scene = SceneMgr::InstanceOrNull();
    return scene && scene->IsDeletePos(pos);
}

void InputProxy::ShowSelect(bool show) {
    Util::SetActive(goSelect_.Get(), show);
}

void InputProxy::ShowTrail(bool show) {
    Util::SetActive(tranTrail(), show);
}

void InputProxy::ShowArrow(bool show) {
    Util::SetActive(goArrow_.Get(), show);
}

}  // namespace game
