#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeSlot.h"
#include "engine/WallClock.h"

namespace engine {

class GameObject;
class Component;
class ComponentRegistry;
class Layers;
class Transform;

struct WorldOptions {
    std::string assetRoot;  // empty: Assets::DefaultRoot()
    std::string dataDir;    // empty: no log file
    uint32_t seed = 1;
    int screenWidth = 450;
    int screenHeight = 800;
    bool logToStderr = true;

    // Quiet options for tests: no stderr echo (capture the log instead).
    static WorldOptions Quiet(std::string assetRoot = {}) {
        WorldOptions o;
        o.assetRoot = std::move(assetRoot);
        o.logToStderr = false;
        return o;
    }
};

// Everything that lives for one run: the scene, time, random, clock, log, assets and the
// run-wide services (singletons). One is current at a time; tests make a fresh one each.
// Worlds nest last in, first out: a world made while another is current hands it back when it
// goes (a restart destroys the old world before making the new one).
class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    const WorldOptions& options() const { return options_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    Assets& assets() { return assets_; }
    ComponentRegistry& registry() { return *registry_; }
    Layers& layers() { return *layers_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // Scene. Objects are owned by the world; Destroy takes effect at the end of the frame.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // A root object by name, or a slash path starting at a root ("Canvas/Top/Coin").
    GameObject* Find(std::string_view path) const;
    // Builds a copy of a template asset under parent; null when the asset is missing.
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    GameObject* InstantiateJson(const nlohmann::json& description, GameObject* parent = nullptr);
    size_t ObjectCount() const { return owned_.size(); }
    // Destroys at once what Destroy queued; the frame calls it at its end.
    void FlushDestroyed();
    bool AwakeSuspended() const { return suspendAwake_ > 0; }

    // One frame: time, updates in creation order, late updates, hooks, then deferred destroys.
    void Frame(float deltaTime);
    void SendFocus(bool focus);
    void SendPause(bool paused);
    void SendQuit();
    // Asks the host to end this run and start a new one on an empty save; the host does it
    // between frames, once this run has shut down.
    void RequestStartOver() { startOverRequested_ = true; }
    bool startOverRequested() const { return startOverRequested_; }

    // Engine services hook into the frame at fixed phases (input before updates, tweens after).
    enum class Phase { BeforeUpdate, AfterUpdate, AfterLateUpdate };
    int AddFrameHook(Phase phase, std::function<void(float)> hook);
    void RemoveFrameHook(int id);

    // Run-wide services by type, made on first use (given the world when they take one) and
    // destroyed with the world, newest first.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        std::shared_ptr<T> owned;
        if constexpr (std::is_constructible_v<T, World&>)
            owned = std::make_shared<T>(*this);  // services that need their world get it
        else
            owned = std::make_shared<T>();
        T* raw = owned.get();
        AddService(TypeSlot<T>(), raw, std::move(owned));
        return *raw;
    }
    // Makes an object the host owns reachable as a service (the host keeps it alive longer).
    template <class T>
    void Provide(T* existing) {
        SetService(TypeSlot<T>(), existing);
    }
    template <class T>
    T* FindService() {
        size_t slot = TypeSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // Counts re-parentings, so what depends on an object's ancestors can tell when to look again.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // Internal: called by GameObject and Component.
    void Register(Component* component);
    // A number never handed out before in this world: caches of component lists and of world
    // placements compare them to tell whether anything changed since they were made.
    uint64_t NextStamp() { return ++stamps_; }
    // A component's OnEnable was delivered (or matched by OnDisable): visit it each frame or not.
    void AddTicking(Component* component);
    void RemoveTicking(Component* component);
    void SetRoot(GameObject* object, bool isRoot);
    // Watched transforms written since the last call, each once; the list is emptied.
    void TakeWatchedWrites(std::vector<Transform*>& out);
    void ReportWatchedWrite(Transform* transform) { watchedWrites_.push_back(transform); }
    void ForgetWatchedWrite(Transform* transform);
    void NoteHierarchyChange() { ++hierarchyVersion_; }

  private:
    void AddService(size_t slot, void* raw, std::shared_ptr<void> owned);
    void SetService(size_t slot, void* raw);
    void RunUpdates(bool late);
    size_t TickIndex(uint64_t order) const;
    void Unlist(Component* component);
    void CompactLists();
    void DestroyComponentNow(Component* component);
    void RunHooks(Phase phase, float deltaTime);
    void DestroyNow(GameObject* object);
    GameObject* Build(const nlohmann::json& description, GameObject* parent, int depth);
    void ActivateBuilt(GameObject* object);
    void ForEachLiveComponent(const std::function<void(Component*)>& f);

    WorldOptions options_;
    World* previous_ = nullptr;
    Log log_;
    Time time_;
    Random random_;
    WallClock clock_;
    Assets assets_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<Layers> layers_;
    int screenWidth_;
    int screenHeight_;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null once destroyed
    uint64_t nextOrder_ = 0;
    // Only the enabled components with frame work left (see Component::Ticks), in creation
    // order: most components sit in hidden windows and pools, and a frame should not pass them.
    // A component that leaves keeps its place as a hole until the end of the frame.
    struct Tick {
        uint64_t order;
        Component* component;
    };
    std::vector<Tick> ticking_;
    size_t tickCursor_ = 0;  // the entry the running pass is at
    // Nulls left in the lists, compacted at the end of the frame.
    bool tickHoles_ = false;
    size_t firstHole_ = SIZE_MAX;  // the lowest null in components_
    bool inUpdates_ = false;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    int suspendAwake_ = 0;
    uint64_t stamps_ = 0;
    uint64_t hierarchyVersion_ = 0;
    bool startOverRequested_ = false;  // while a template is being built
    std::vector<Transform*> watchedWrites_;

    struct Hook {
        int id;
        Phase phase;
        std::function<void(float)> fn;
        bool failed = false;
    };
    void HookFailed(Hook& hook, const char* what);
    std::vector<Hook> hooks_;
    int nextHook_ = 1;

    std::vector<void*> services_;  // by TypeSlot
    std::vector<std::shared_ptr<void>> serviceOrder_;
};

}  // namespace engine
