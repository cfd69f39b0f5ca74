#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/TypeSlot.h"

namespace engine {

class World;

// A named scene object with a transform, ordered children and components. Created and owned by
// the World; destroyed at the end of the frame; keep Ref<GameObject> to hold one across frames.
class GameObject {
  public:
    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Keeps the world placement unless told otherwise.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by slash path of names ("Root/up/BG"); null when any step is missing.
    GameObject* Find(std::string_view path) const;
    std::string Path() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The first live component that is a T. Answers are remembered per type until a component
    // is added or destroyed, so repeated lookups cast nothing.
    template <class T>
    T* GetComponent() const {
        size_t slot = TypeSlot<T>();
        for (const auto& known : lookups_)
            if (known.slot == slot) return static_cast<T*>(known.found);
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
                found = t;
                break;
            }
        }
        lookups_.push_back({slot, found});
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy())) return t;
        for (GameObject* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or destroyed, and no two objects of a world ever
    // share one: what a reader learnt of an object's components holds while this stays.
    uint64_t componentsStamp() const { return componentsStamp_; }
    // Unique in its world and the same on every run of the same game, unlike the address.
    uint64_t serial() const { return serial_; }
    // An index a reader outside the engine (the renderer) may keep here to find its own record
    // of this object without hashing. The engine never reads it; a new object starts with
    // kNoCacheSlot, and a reader must still check that the record it finds is this object's.
    static constexpr uint32_t kNoCacheSlot = UINT32_MAX;
    uint32_t cacheSlot() const { return cacheSlot_; }
    void SetCacheSlot(uint32_t slot) { cacheSlot_ = slot; }

    bool destroyed() const { return destroyed_; }
    Lifetime& lifetime() { return lifetime_; }

    // Marks for the interface layout pass, which visits only marked branches. A change to this
    // object's placement also tells its parent (a layout group there arranges its children).
    enum LayoutMark : uint8_t {
        kLayoutSelf = 1,   // its placement inputs changed
        kLayoutMoved = 2,  // its Transform's position was written from outside the layout
        kLayoutTree = 4,   // place it and everything below it
        kLayoutChild = 8,  // a child was added, removed, shown, hidden, moved or resized
        kLayoutBelow = 16  // some descendant has a mark
    };
    void MarkLayout(uint8_t marks);
    uint8_t layoutMarks() const { return layoutMarks_; }
    uint8_t TakeLayoutMarks() {
        uint8_t m = layoutMarks_;
        layoutMarks_ = 0;
        return m;
    }

  private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void DetachFromParent();
    // Delivers Awake/OnEnable or OnDisable after the hierarchy's activity changed.
    void PropagateActive(bool nowActive);
    void RemoveDestroyedComponents();
    void ComponentsChanged();
    // Recomputes the cached activeInHierarchy of this subtree after active_ or parent_ changed.
    void RefreshHierarchyActive();

    // What every frame reads of an object comes first, in as few cache lines as can be: the
    // frame runs after the draw has pushed the farm out of the caches.
    World* world_;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ here and on every ancestor
    bool destroyed_ = false;
    uint8_t layoutMarks_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        size_t slot;  // TypeSlot of the type asked for
        void* found;  // the T* answered, or null
    };
    mutable std::vector<Lookup> lookups_;
    uint64_t serial_;
    uint64_t componentsStamp_;
    uint32_t cacheSlot_ = kNoCacheSlot;
    Lifetime lifetime_;
};

// An object named by a path relative to `from`: child names separated by '/', ".." for a parent.
// Null (and a log line) when a step is missing; an empty path is `from` itself.
GameObject* ResolveRelativePath(GameObject& from, std::string_view path);

}  // namespace engine
