/*
 * Finds or builds the UI root of the current World and hands out its four canvases by window type.
 * Awake claims the World's slot for this type and resolves the canvases from paths that Load may
 * have changed, so Load has to run first for an asset's paths to count. Ensure looks at that same
 * slot to learn whether instantiating the asset gave a root, and builds plain canvases when it did
 * not.
 */
#include "game/ui/UIRootTwoD.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/Singleton.h"

namespace game {

namespace {
constexpr const char* kAsset = "ui/UIRootTwoD";

// Gives null while no root has claimed the slot. The cast holds because Awake stores a UIRootTwoD
// pointer under this type's slot.
UIRootTwoD* Slot(engine::World& world) {
    auto* slots = world.FindService<SingletonSlots>();
    return slots ? static_cast<UIRootTwoD*>(slots->Get(engine::TypeSlot<UIRootTwoD>())) : nullptr;
}

// A stand-in when the asset is missing: four plain overlay canvases in drawing order.
void BuildPlain(engine::World& world) {
    engine::GameObject* root = world.CreateObject("UIRootTwoD");
    const char* names[] = {"Normal", "Modal", "Tips", "System"};
    int order = 0;
    for (const char* name : names) {
        engine::GameObject* child = world.CreateObject(name, root);
        child->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0);
        // The orders come out as 0, 10, 20 and 30, so System draws above the rest.
        child->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        order += 10;
    }
    // Added after the children, because Awake looks them up by path. Load is not called here, so
    // the default paths apply, and they match the four names above.
    root->AddComponent<UIRootTwoD>();
}
}  // namespace

UIRootTwoD* UIRootTwoD::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Slot(*world) : nullptr;
}

UIRootTwoD& UIRootTwoD::Ensure() {
    engine::World& world = engine::World::Current();
    if (UIRootTwoD* root = Slot(world)) return *root;
    world.Instantiate(kAsset);
    // Checks the slot, not the instantiated object, so an asset that loads but carries no
    // UIRootTwoD also reaches the fallback.
    if (UIRootTwoD* root = Slot(world)) return *root;
    engine::Log::Error("UIRootTwoD: asset " + std::string(kAsset) +
                       " is missing or has no UIRootTwoD; using plain canvases");
    BuildPlain(world);
    return *Slot(world);
}

engine::Canvas* UIRootTwoD::CanvasFor(WindowType type) const {
    switch (type) {
        case WindowType::Normal:
            return normal_.Get();
        case WindowType::Modal:
            return modal_.Get();
        case WindowType::Tips:
            return tip_.Get();
        case WindowType::System:
            return system_.Get();
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
    engine::Canvas* canvas = CanvasFor(winType);
    // With no canvas for the type, the window keeps the parent it has.
    if (!canvas) return;
    winTransform.gameObject()->SetParent(canvas->gameObject(), false);
}

void UIRootTwoD::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.String("normalCanvas", normalPath_);
    read.String("modalCanvas", modalPath_);
    read.String("tipCanvas", tipPath_);
    read.String("systemCanvas", systemPath_);
}

void UIRootTwoD::Awake() {
    auto& slots = world().Service<SingletonSlots>();
    if (auto* other = slots.Get(engine::TypeSlot<UIRootTwoD>()); other && other != this) {
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        // The first root keeps the slot. A later one destroys its own object and returns before
        // resolving canvases, so its refs stay empty.
        world().Destroy(gameObject());
        return;
    }
    slots.Set(engine::TypeSlot<UIRootTwoD>(), this);
    auto find = [this](const std::string& path, engine::Ref<engine::Canvas>& out) {
        engine::GameObject* o = engine::ResolveRelativePath(*gameObject(), path);
        engine::Canvas* canvas = o ? o->GetComponent<engine::Canvas>() : nullptr;
        // A missing canvas is logged and leaves a null ref, so the root still works for the other
        // window types.
        if (!canvas) engine::Log::Error("UIRootTwoD: no canvas at " + path);
        out.Reset(canvas);
    };
    find(normalPath_, normal_);
    find(modalPath_, modal_);
    find(tipPath_, tip_);
    find(systemPath_, system_);
}

}  // namespace game
