/*
 * Owns objects, their components and services, and drives them one frame at a time. Components get
 * a growing order number in Register(); those that tick also sit in ticking_, sorted by that
 * number, and RunUpdates() walks it. Destroy() only marks and queues, while FlushDestroyed() at
 * the end of Frame() runs the callbacks and frees the memory. Removal leaves null holes in the
 * lists until CompactLists() closes them outside an update pass, so a running pass keeps its
 * indexes. Templates are built from JSON with waking held back, then activated as a whole.
 */
#include "engine/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Layers.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Stops a template that includes itself; nested templates and children both add to the depth, and
// depth 32 is still built.
constexpr int kMaxTemplateDepth = 32;
}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)),
      previous_(g_current),
      random_(options_.seed),
      assets_(options_.assetRoot.empty() ? Assets::DefaultRoot() : options_.assetRoot),
      registry_(std::make_unique<ComponentRegistry>()),
      layers_(std::make_unique<Layers>()),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight) {
    g_current = this;
    log_.SetStderr(options_.logToStderr);
    RegisterEngineComponents(*registry_);
}

World::~World() {
    // Objects first (their components may still reach services), then services, newest first.
    // Nobody asks for the watched writes any more.
    for (Transform* t : watchedWrites_) t->reported_ = false;
    watchedWrites_.clear();
    // Destroy() takes nothing out of roots_, so the index stays good; the callbacks run in
    // FlushDestroyed().
    for (size_t i = roots_.size(); i-- > 0;) Destroy(roots_[i]);
    FlushDestroyed();
    owned_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    if (g_current == this) {
        g_current = previous_;
        return;
    }
    // Out of order: unlink this world so the newer one never hands back a dead world.
    log_.WriteLine(LogLevel::Error, "a World was destroyed while a newer one was current");
    for (World* w = g_current; w; w = w->previous_)
        if (w->previous_ == this) w->previous_ = previous_;
}

void World::TakeWatchedWrites(std::vector<Transform*>& out) {
    out.clear();
    // Swapping gives the caller the list and keeps its old buffer for the next writes; clearing
    // reported_ below lets each transform report again.
    out.swap(watchedWrites_);
    for (Transform* t : out) t->reported_ = false;
}

void World::ForgetWatchedWrite(Transform* transform) {
    std::erase(watchedWrites_, transform);
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no engine::World exists");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

void World::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void World::SetService(size_t slot, void* raw) {
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = raw;
}

void World::AddService(size_t slot, void* raw, std::shared_ptr<void> owned) {
    SetService(slot, raw);
    serviceOrder_.push_back(std::move(owned));
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* object = owned.get();
    owned_.emplace(object, std::move(owned));
    if (parent) {
        object->parent_ = parent;
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    return object;
}

void World::SetRoot(GameObject* object, bool isRoot) {
    if (isRoot)
        roots_.push_back(object);
    else
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

// Each component gets a higher number than those before it, which lets TickIndex() use a binary
// search and RunUpdates() tell new components from old ones.
void World::Register(Component* component) {
    component->allSlot_ = static_cast<uint32_t>(components_.size());
    components_.push_back(component);
    component->order_ = nextOrder_++;
}

size_t World::TickIndex(uint64_t order) const {
    auto it = std::lower_bound(ticking_.begin(), ticking_.end(), order,
                               [](const Tick& t, uint64_t o) { return t.order < o; });
    return static_cast<size_t>(it - ticking_.begin());
}

// Puts a component at the place its order number gives, so the update order doesn't depend on when
// it was added here. Does nothing when it is listed already or doesn't tick.
void World::AddTicking(Component* c) {
    if (c->inTickList_ || !c->Ticks()) return;
    c->inTickList_ = true;
    size_t i = TickIndex(c->order_);
    if (i < ticking_.size() && ticking_[i].order == c->order_) {
        ticking_[i].component = c;  // back into the hole it left this frame
        return;
    }
    // With the cursor at 4, an insert at 2 moves the visited entry to 5; the cursor must follow,
    // or the pass would visit that entry twice.
    ticking_.insert(ticking_.begin() + static_cast<std::ptrdiff_t>(i), Tick{c->order_, c});
    // Older than the one being visited: the running pass has already passed its place.
    if (inUpdates_ && i <= tickCursor_) ++tickCursor_;
}

void World::RemoveTicking(Component* c) {
    if (!c->inTickList_) return;
    c->inTickList_ = false;
    // Keeps the entry and its order number, so a running pass skips nobody and TickIndex() still
    // searches a sorted list.
    ticking_[TickIndex(c->order_)].component = nullptr;
    tickHoles_ = true;
}

void World::Unlist(Component* c) {
    RemoveTicking(c);
    if (c->allSlot_ == Component::kNoSlot) return;
    components_[c->allSlot_] = nullptr;
    firstHole_ = std::min<size_t>(firstHole_, c->allSlot_);
    c->allSlot_ = Component::kNoSlot;
}

void World::CompactLists() {
    // Closing holes during a pass would shift entries under tickCursor_, so they wait for a later
    // call.
    if (inUpdates_) return;
    if (tickHoles_) {
        tickHoles_ = false;
        std::erase_if(ticking_, [](const Tick& t) { return !t.component; });
    }
    if (firstHole_ >= components_.size()) return;
    // Components destroyed are mostly recent ones: only what follows the first hole moves.
    auto from = components_.begin() + static_cast<std::ptrdiff_t>(firstHole_);
    // With [a, null, b, c] and firstHole_ 1, a stays put while b and c move to slots 1 and 2 and
    // get those numbers below.
    components_.erase(std::remove(from, components_.end(), nullptr), components_.end());
    for (size_t i = firstHole_; i < components_.size(); ++i)
        components_[i]->allSlot_ = static_cast<uint32_t>(i);
    firstHole_ = SIZE_MAX;
}

// Takes the part before the first slash as a root's name: "UI/Panel" looks for Panel below a root
// UI. Roots may share a name, so a miss under one goes on to the next.
GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != first || root->destroyed()) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::Destroy(GameObject* object) {
    // A second call, or one for an object below a destroyed one, ends here, so nothing is queued
    // twice.
    if (!object || object->destroyed_) return;
    // A layout group above closes the gap this frame.
    if (object->parent_) object->parent_->MarkLayout(GameObject::kLayoutChild);
    // Mark the whole subtree now so lookups skip it; free it at the end of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingComponents_.push_back(component);
}

// Runs OnDisable before OnDestroy, and OnDestroy only for a component that was awoken. The
// lifetime ends after both, so a Ref to the component still works inside these callbacks. Unlist()
// comes last and clears it from both lists.
void World::DestroyComponentNow(Component* c) {
    if (c->onEnabled_) {
        c->SetOnEnabled(false);
        c->Invoke(Component::Call::OnDisable);
    }
    bool wasDestroyed = c->destroyed_;
    c->destroyed_ = true;
    c->owner_->ComponentsChanged();
    if (c->awoken_ && !wasDestroyed) c->Invoke(Component::Call::OnDestroy);
    c->lifetime_.End();
    Unlist(c);
}

void World::FlushDestroyed() {
    // Callbacks may destroy more, which lands in the emptied lists and is taken by another round.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            if (c->destroyed_) continue;
            DestroyComponentNow(c);
            c->owner_->RemoveDestroyedComponents();
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        // An object may already be gone, freed with an ancestor's subtree, so owned_ is asked
        // first.
        for (GameObject* o : objects)
            if (owned_.count(o)) DestroyNow(o);
    }
    CompactLists();
}

void World::DestroyNow(GameObject* object) {
    // Children first, so a parent's OnDestroy sees its own components still in place.
    while (!object->children_.empty()) DestroyNow(object->children_.back());
    for (auto& c : object->components_) {
        if (c->onEnabled_) {
            c->SetOnEnabled(false);
            c->Invoke(Component::Call::OnDisable);
        }
    }
    for (auto& c : object->components_) DestroyComponentNow(c.get());
    object->DetachFromParent();
    object->lifetime_.End();
    owned_.erase(object);
}

void World::Frame(float deltaTime) {
    time_.Advance(deltaTime);
    // Time::Advance() has turned a negative or NaN delta into 0, so the corrected value is used
    // here; it is unscaled, so a time scale of 0 doesn't stop a fixed clock.
    clock_.Advance(time_.unscaledDeltaTime());
    RunHooks(Phase::BeforeUpdate, time_.deltaTime());
    RunUpdates(false);
    RunHooks(Phase::AfterUpdate, time_.deltaTime());
    RunUpdates(true);
    RunHooks(Phase::AfterLateUpdate, time_.deltaTime());
    // Comes last so that objects destroyed by updates or hooks stay in memory until all of those
    // have run.
    FlushDestroyed();
}

void World::RunUpdates(bool late) {
    // Components made during this pass wait for the next one.
    inUpdates_ = true;
    // The late pass takes a new limit, so a component made during the Update pass can get Start
    // and LateUpdate in the same frame, but its first Update only in the next.
    uint64_t end = nextOrder_;
    for (tickCursor_ = 0; tickCursor_ < ticking_.size(); ++tickCursor_) {
        // A copy, since callbacks may insert into ticking_ and move its storage.
        auto [order, c] = ticking_[tickCursor_];
        if (order >= end) break;
        if (!c) continue;
        // Objects waiting for the end of the frame to be destroyed no longer act.
        if (!c->awoken_ || c->destroyPending_ || c->owner_->destroyed_ || !c->isActiveAndEnabled())
            continue;
        // Start runs once, in the first pass that reaches the component ready to act, and may
        // itself disable it, hence the second check.
        if (!c->started_) {
            c->started_ = true;
            c->Invoke(Component::Call::Start);
            if (!c->isActiveAndEnabled()) continue;
        }
        if (late && c->hasLateUpdate_)
            c->Invoke(Component::Call::LateUpdate);
        else if (!late && c->hasUpdate_)
            c->Invoke(Component::Call::Update);
        if (!c->Ticks()) RemoveTicking(c);
    }
    inUpdates_ = false;
}

void World::ForEachLiveComponent(const std::function<void(Component*)>& f) {
    // Components added by a callback lie beyond this count and are left out.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->isActiveAndEnabled()) f(c);
    }
}

void World::SendFocus(bool focus) {
    ForEachLiveComponent([focus](Component* c) { c->InvokeFocus(focus); });
}

void World::SendPause(bool paused) {
    ForEachLiveComponent([paused](Component* c) { c->InvokePause(paused); });
}

void World::SendQuit() {
    ForEachLiveComponent([](Component* c) { c->InvokeQuit(); });
}

int World::AddFrameHook(Phase phase, std::function<void(float)> hook) {
    int id = nextHook_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveFrameHook(int id) {
    // Only empties the function; RunHooks() erases the entry after its loop, so a hook may remove
    // itself or others while running.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void World::RunHooks(Phase phase, float deltaTime) {
    // The size is read again each time, so a hook added for this phase during the loop still runs
    // in it.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add hooks
        try {
            fn(deltaTime);
        } catch (const std::exception& e) {
            HookFailed(hooks_[i], e.what());
        } catch (...) {
            HookFailed(hooks_[i], "unknown exception");
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::HookFailed(Hook& hook, const char* what) {
    // The hook stays: it serves many callers, and the next frame may go well. Logged once.
    if (hook.failed) return;
    hook.failed = true;
    log_.WriteLine(LogLevel::Error,
                   "frame hook " + std::to_string(hook.id) + " failed: " + std::string(what));
}

// --- templates -----------------------------------------------------------------------------

namespace {
// A layer by name (defined if new) or by number.
void ApplyLayer(GameObject& o, const JsonValues& read, Layers& layers) {
    if (const nlohmann::json* name = read.Find("layer"); name && name->is_string()) {
        int layer = layers.Define(name->get<std::string>());
        if (layer >= 0) o.SetLayer(layer);
        return;
    }
    int layer = -1;
    if (!read.Int("layer", layer)) return;
    if (layer >= 0 && layer < 32)
        o.SetLayer(layer);
    else
        read.Warn("\"layer\" should be a name or a number from 0 to 31; value kept");
}

// Scale is one number for all three axes, or [x, y, z].
void ApplyTransform(Transform& t, const JsonValues& read) {
    Vec3 v = t.localPosition();
    if (read.Vector3("position", v)) t.SetLocalPosition(v);
    v = t.localEulerAngles();
    if (read.Vector3("rotation", v)) t.SetLocalEulerAngles(v);
    if (const nlohmann::json* scale = read.Find("scale"); scale && scale->is_number()) {
        float uniform = 1;
        if (read.Float("scale", uniform)) t.SetLocalScale(Vec3(uniform));
        return;
    }
    v = t.localScale();
    if (read.Vector3("scale", v)) t.SetLocalScale(v);
}

// Runs again on the object of a nested template, so the values of the outer entry win over those
// in the template file.
void ApplyPlacement(GameObject& o, const nlohmann::json& d, Layers& layers) {
    std::string name = o.name();
    if (JsonValues(d, "template object").String("name", name)) o.SetName(name);
    JsonValues read(d, "template object " + name);
    std::string tag;
    if (read.String("tag", tag)) o.SetTag(tag);
    ApplyLayer(o, read, layers);
    ApplyTransform(o.transform(), read);
}
}  // namespace

// Builds one entry and its children; InstantiateJson() raises suspendAwake_ around it. Returns
// null when the entry or its template can't be built. An entry with "template" first builds that
// file's object, then adds its own placement, components and children to it.
GameObject* World::Build(const nlohmann::json& d, GameObject* parent, int depth) {
    if (!d.is_object()) {
        log_.WriteLine(LogLevel::Warning, "template entry is not an object; skipped");
        return nullptr;
    }
    if (depth > kMaxTemplateDepth) {
        log_.WriteLine(LogLevel::Error, "template nesting too deep; skipped");
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto it = d.find("template"); it != d.end() && it->is_string()) {
        auto nested = assets_.LoadJson(it->get<std::string>());
        if (!nested) {
            log_.WriteLine(LogLevel::Warning, "missing template " + it->get<std::string>());
            return nullptr;
        }
        object = Build(*nested, parent, depth + 1);
        if (!object) return nullptr;
    } else {
        object = CreateObject("GameObject", parent);
    }
    ApplyPlacement(*object, d, *layers_);
    // Set before the children below are made, because CreateObject() copies the parent's
    // activeInHierarchy_ into each.
    if (auto it = d.find("active"); it != d.end() && it->is_boolean()) {
        object->active_ = it->get<bool>();
        object->RefreshHierarchyActive();
    }
    if (auto it = d.find("components"); it != d.end() && it->is_array()) {
        for (const auto& cd : *it) {
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) continue;
            std::string type = cd["type"].get<std::string>();
            Component* c = registry_->Create(type, *object);
            if (!c) continue;
            // Bad values cost only a warning: the component stays, with whatever Load() had set
            // before the error.
            try {
                c->Load(cd);
            } catch (const nlohmann::json::exception& e) {
                log_.WriteLine(LogLevel::Warning, "bad values for " + type + " on " +
                                                      object->name() + ": " + e.what());
            }
            if (auto en = cd.find("enabled"); en != cd.end() && en->is_boolean())
                c->enabled_ = en->get<bool>();
        }
    }
    if (auto it = d.find("children"); it != d.end() && it->is_array())
        for (const auto& child : *it) Build(child, object, depth + 1);
    return object;
}

void World::ActivateBuilt(GameObject* object) {
    if (object->activeInHierarchy()) object->PropagateActive(true);
}

GameObject* World::InstantiateJson(const nlohmann::json& description, GameObject* parent) {
    // A counter rather than a flag, because calls can nest: only the call that brings it back to 0
    // activates its object, and one made during another build returns its object without
    // activating it.
    ++suspendAwake_;
    GameObject* object = Build(description, parent, 0);
    --suspendAwake_;
    if (!object || suspendAwake_ > 0) return object;
    ActivateBuilt(object);
    return object;
}

GameObject* World::Instantiate(std::string_view templatePath, GameObject* parent) {
    auto description = assets_.LoadJson(templatePath);
    if (!description) {
        log_.WriteLine(LogLevel::Warning, "missing template " + std::string(templatePath));
        return nullptr;
    }
    return InstantiateJson(*description, parent);
}

}  // namespace engine
