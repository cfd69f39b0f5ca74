/*
 * Fits screen-overlay canvases to the screen, works out their scale, and folds the opacity and
 * input flags of nested groups into one answer per object. An enabled canvas registers with the
 * world's EventSystem, whose layout pass asks RootLayoutStale and has LayoutRoot redo the fit,
 * with a factor from the root's scaler or from defaults. Scaler setters only store a value and
 * mark the layout, so the result shows at the next pass. Group queries cache nothing and walk up
 * the hierarchy; a per-world counter tells controls when to ask again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// --- Canvas ---------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject()->parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

// Walks to the top without stopping, so the last canvas met, the outermost, wins. There is no
// enabled check on the way up.
Canvas* Canvas::RootOrSelf() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::rootCanvas() {
    return RootOrSelf();
}

RenderMode Canvas::renderMode() const {
    return RootOrSelf()->renderMode_;
}

// Writes this canvas's own field, while renderMode() reads the root's: on a nested canvas the new
// mode has no effect until it becomes a root itself.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    gameObject()->MarkLayout(GameObject::kLayoutTree);
    if (auto* rt = rectTransform()) rt->Apply();
}

float Canvas::scaleFactor() const {
    const Canvas* root = RootOrSelf();
    if (root->renderMode_ != RenderMode::ScreenSpaceOverlay) return 1;
    World& w = world();
    Vec2 screen(static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight()));
    auto* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) return scaler->ScaleFor(screen);
    return CanvasScaler::ReferenceScale(
        screen, Vec2(CanvasScaler::kReferenceWidth, CanvasScaler::kReferenceHeight), 0);
}

void Canvas::SetWorldCamera(Camera* camera) {
    camera_.Reset(camera);
}

Camera* Canvas::worldCamera() const {
    return camera_.Get();
}

const Camera* Canvas::eventCamera() const {
    const Canvas* root = RootOrSelf();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->camera_.Get();
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void Canvas::LayoutRoot() {
    if (!isRootCanvas() || renderMode_ != RenderMode::ScreenSpaceOverlay) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    World& w = world();
    float width = static_cast<float>(w.screenWidth());
    float height = static_cast<float>(w.screenHeight());
    float s = scaleFactor();
    // A factor that is zero, negative, NaN or infinite would spoil the divisions below; !(s > 0)
    // also catches NaN.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    // On a 1500 x 2000 screen with s = 2 the rectangle is 750 x 1000 units, and the scale of 2 set
    // below stretches it back over the whole screen.
    rt->SetDrivenSize(Vec2(width / s, height / s));
    // Screen pixels are the world units of an overlay canvas, wherever its parent object is.
    Transform& t = transform();
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
    // A flattened parent cannot be divided out. Returning before fit_ is rebuilt keeps the canvas
    // stale, so the fit is tried again on later passes.
    if (parentScale.x == 0 || parentScale.y == 0 || parentScale.z == 0) return;
    t.SetPosition(Vec3(width * 0.5f, height * 0.5f, 0));
    t.SetRotation(Quat(1, 0, 0, 0));
    // Cancels the ancestors' scale: with s = 2 under a parent scaled by 4 the local scale is 0.5,
    // which is 2 in the world.
    t.SetLocalScale(Vec3(s) / parentScale);
    fitWidth_ = w.screenWidth();
    fitHeight_ = w.screenHeight();
    // Recorded after the writes above, so the canvas's own fitting does not make it look stale on
    // the next pass.
    fit_.clear();
    for (const Transform* p = &t; p; p = p->parent())
        fit_.push_back({p, p->localPosition(), p->localScale(), p->localRotation()});
}

bool Canvas::RootLayoutStale() const {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay) return false;  // placed by its Transform
    const World& w = world();
    if (fit_.empty() || fitWidth_ != w.screenWidth() || fitHeight_ != w.screenHeight()) return true;
    size_t i = 0;
    for (const Transform* p = &transform(); p; p = p->parent(), ++i) {
        // The chain has grown since the fit; a shorter one is caught by the final size check.
        if (i == fit_.size()) return true;
        // Comparing the pointer as well notices a new parent that has the same placement as the
        // old one.
        if (!(fit_[i] == Placement{p, p->localPosition(), p->localScale(), p->localRotation()}))
            return true;
    }
    return i != fit_.size();
}

void Canvas::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    int mode = static_cast<int>(renderMode_);
    read.Enum("renderMode", mode, {"ScreenSpaceOverlay", "WorldSpace"});
    renderMode_ = static_cast<RenderMode>(mode);
    read.Int("sortingOrder", sortingOrder_);
    read.Bool("overrideSorting", overrideSorting_);
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    world().Service<EventSystem>().AddCanvas(this);
    // Layout skips hidden branches, so whatever lies below may be out of date and is marked whole.
    gameObject()->MarkLayout(GameObject::kLayoutTree);
    if (auto* rt = rectTransform()) rt->Apply();
}

void Canvas::OnDisable() {
    if (auto* es = world().FindService<EventSystem>()) es->RemoveCanvas(this);
}

// --- CanvasScaler ---------------------------------------------------------------------------

void CanvasScaler::Changed() {
    if (GameObject* o = gameObject()) o->MarkLayout(GameObject::kLayoutSelf);
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Changed();
}

void CanvasScaler::SetReferenceResolution(const Vec2& resolution) {
    // Written as !(x > 0) so that NaN is refused along with zero and negatives, which give no
    // usable ratio.
    if (!(resolution.x > 0) || !(resolution.y > 0)) {
        Log::Warning("canvas scaler: reference resolution must be positive; kept");
        return;
    }
    reference_ = resolution;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::isfinite(match) ? std::clamp(match, 0.f, 1.f) : 0.f;
    Changed();
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
    constant_ = factor > 0 && std::isfinite(factor) ? factor : 1.f;
    Changed();
}

float CanvasScaler::ReferenceScale(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1;
    // A blend of the two ratios in log space: halfway between fitting width and height on a
    // screen twice as wide is the geometric mean, not the average.
    float w = screen.x / reference.x;
    float h = screen.y / reference.y;
    // With ratios w = 2 and h = 0.5, match 0 gives 2, match 1 gives 0.5 and match 0.5 gives 1,
    // where an average would give 1.25.
    return std::pow(w, 1 - match) * std::pow(h, match);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    return ReferenceScale(screen, reference_, match_);
}

void CanvasScaler::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    int mode = static_cast<int>(mode_);
    read.Enum("uiScaleMode", mode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    mode_ = static_cast<ScaleMode>(mode);
    // Values go through a local and the setter, so loaded data meets the same checks as code: a
    // scaleFactor of -2 ends up as 1.
    Vec2 reference = reference_;
    read.Vector2("referenceResolution", reference);
    SetReferenceResolution(reference);
    float match = match_;
    read.Float("matchWidthOrHeight", match);
    SetMatchWidthOrHeight(match);
    float constant = constant_;
    read.Float("scaleFactor", constant);
    SetConstantScaleFactor(constant);
}

// --- CanvasGroup ----------------------------------------------------------------------------

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.f, 1.f) : 1.f;
}

namespace {
// One per world, so controls of different worlds never compare each other's counts.
struct InteractionCount {
    uint64_t value = 0;
};
}  // namespace

void CanvasGroup::Changed() {
    if (GameObject* o = gameObject()) ++o->world().Service<InteractionCount>().value;
}

uint64_t CanvasGroup::InteractionVersion(World& world) {
    return world.Service<InteractionCount>().value;
}

void CanvasGroup::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on) return;
    ignoreParentGroups_ = on;
    Changed();
}

namespace {
// Visits the active groups from the object upwards. A group that ignores its parents still counts
// itself, and so do others on its object, since the stop is tested only after the component loop.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!o->GetComponent<CanvasGroup>()) continue;  // most ancestors: no cast per component
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            f(*g);
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    // With 0.5 here and 0.2 on a parent the result is 0.1, or 0.5 when the nearer group ignores
    // its parents.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

void CanvasGroup::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    float a = alpha_;
    read.Float("alpha", a);
    SetAlpha(a);
    read.Bool("interactable", interactable_);
    read.Bool("blocksRaycasts", blocksRaycasts_);
    read.Bool("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
