/*
 * Maintains the object tree, the components each object owns and the cached activeInHierarchy_
 * flag. A change of activity or parent first updates the links and flags, then refreshes the
 * cached flag down the subtree, and only then runs component callbacks through PropagateActive.
 * Callbacks therefore see a tree that is already consistent. While the world suspends awakening,
 * the state changes but no callbacks run.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// componentsStamp_ copies serial_, so serial_ has to be declared before it: members are
// initialised in declaration order.
GameObject::GameObject(World* world, std::string name)
    : world_(world),
      transform_(this),
      name_(std::move(name)),
      serial_(world->NextStamp()),
      componentsStamp_(serial_) {}

GameObject::~GameObject() = default;

void GameObject::RefreshHierarchyActive() {
    // An active child under an inactive parent counts as inactive, and its own flag is kept for
    // when the parent returns.
    bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (GameObject* child : children_) child->RefreshHierarchyActive();
}

void GameObject::MarkLayout(uint8_t marks) {
    layoutMarks_ |= marks;
    GameObject* p = parent_;
    // Only the direct parent gets kLayoutChild, and only for marks that concern the object itself;
    // a lone kLayoutChild mark just sends kLayoutBelow upward.
    if (p && (marks & (kLayoutSelf | kLayoutMoved | kLayoutTree))) p->layoutMarks_ |= kLayoutChild;
    // Every ancestor of a marked object carries kLayoutBelow, so the climb stops at the first.
    for (; p && !(p->layoutMarks_ & kLayoutBelow); p = p->parent_) p->layoutMarks_ |= kLayoutBelow;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    MarkLayout(kLayoutTree);
    RefreshHierarchyActive();
    bool now = activeInHierarchy();
    // Turning on an object beneath an inactive parent changes nothing effective, so no callbacks
    // run.
    if (was != now && !world_->AwakeSuspended()) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Indexes, not iterators: Awake and OnEnable may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                // Set before the call, so that activity changes made inside Awake cannot run it a
                // second time.
                c->awoken_ = true;
                c->Invoke(Component::Call::Awake);
            }
            // Awake may have disabled or destroyed the component or deactivated the object, so
            // everything is tested again. If it switched the component off and on, OnEnable has
            // already run and onEnabled_ prevents a repeat.
            if (c->enabled_ && !c->onEnabled_ && !c->destroyed_ && activeInHierarchy()) {
                c->SetOnEnabled(true);
                c->Invoke(Component::Call::OnEnable);
            }
        } else if (c->onEnabled_) {
            c->SetOnEnabled(false);
            c->Invoke(Component::Call::OnDisable);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i];
        // A child whose own flag is off was inactive before and stays so, which means its whole
        // subtree can be skipped.
        if (child->active_ && !child->destroyed_) child->PropagateActive(nowActive);
    }
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (GameObject* child : children_) child->SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and registration come before Awake, because transform() and world() reach through
    // owner_.
    c->owner_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    world_->Register(c);
    // Awake is left for a later PropagateActive; awoken_ stays false until then.
    if (world_->AwakeSuspended() || !activeInHierarchy()) return;
    c->awoken_ = true;
    c->Invoke(Component::Call::Awake);
    if (c->enabled_ && !c->destroyed_ && !c->onEnabled_) {
        c->SetOnEnabled(true);
        c->Invoke(Component::Call::OnEnable);
    }
}

void GameObject::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else {
        world_->SetRoot(this, false);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walking up from the new parent and meeting this object means the move would close a loop.
    // The walk starts at the parent itself, so parenting an object to itself is refused too.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("cannot parent " + name_ + " under its own descendant");
            return;
        }
    }
    // World values depend on the chain of parents, so they are read before the links change.
    Vec3 position = transform_.position();
    Quat rotation = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    bool was = activeInHierarchy();
    // The old parent must be marked while parent_ still points to it.
    if (parent_) parent_->MarkLayout(kLayoutChild);
    DetachFromParent();
    parent_ = parent;
    world_->NoteHierarchyChange();
    if (parent)
        parent->children_.push_back(this);
    else
        world_->SetRoot(this, true);
    RefreshHierarchyActive();
    transform_.Touch();
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1);
        // Turns a world scale back into a local one: 6 under a parent scale of 2 gives 3. Under a
        // parent scale of 0 no quotient exists, so the 6 is kept as it is.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                  safeDiv(scale.z, parentScale.z)});
    }
    MarkLayout(kLayoutTree);
    bool now = activeInHierarchy();
    // Moving between two active parents leaves the effective state alone, so nothing is disabled
    // or enabled again.
    if (was != now && !world_->AwakeSuspended()) PropagateActive(now);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep creation order
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the size itself is a valid index meaning last: with four
    // siblings three remain, and index 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->MarkLayout(kLayoutChild);
}

namespace {
// The first live child of that name; paths walk the tree one of these at a time.
GameObject* LiveChild(const GameObject& parent, std::string_view name) {
    for (GameObject* child : parent.children())
        if (child->name() == name && !child->destroyed()) return child;
    return nullptr;
}

// Splits off the first step of a slash path.
std::string_view NextStep(std::string_view& path) {
    // "a/b/c" yields "a" and leaves "b/c"; the last step leaves the path empty, which ends the
    // callers' loops.
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return step;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) const {
    GameObject* current = const_cast<GameObject*>(this);
    while (current && !path.empty()) {
        std::string_view step = NextStep(path);
        // Empty steps are skipped, so "a//b" equals "a/b" and an empty path returns this object.
        // Here ".." is just a name to look for, unlike in ResolveRelativePath.
        if (!step.empty()) current = LiveChild(*current, step);
    }
    return current;
}

GameObject* ResolveRelativePath(GameObject& from, std::string_view path) {
    GameObject* current = &from;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::string_view step = NextStep(rest);
        if (step.empty() || step == ".") continue;
        // Going above a root gives null, which is reported like a missing child.
        current = step == ".." ? current->parent() : LiveChild(*current, step);
        if (!current) {
            Log::Warning("no object at " + std::string(path) + " from " + from.Path());
            return nullptr;
        }
    }
    return current;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::ComponentsChanged() {
    lookups_.clear();
    componentsStamp_ = world_->NextStamp();
}

void GameObject::RemoveDestroyedComponents() {
    // Cached lookups are dropped before the erase below frees the components.
    ComponentsChanged();
    std::erase_if(components_, [](const auto& c) { return c->destroyed_; });
}

}  // namespace engine
