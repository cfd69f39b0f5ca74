#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;
class World;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a tree of interface elements. A root screen-overlay canvas covers the screen: its
// rectangle is the screen divided by the scale factor (see CanvasScaler), so its elements'
// world space is screen pixels. A world-space canvas is placed by its Transform in the scene and
// needs a camera to be hit by the pointer. A canvas inside another canvas belongs to the root's
// mode; with overrideSorting it is drawn and hit-tested by its own sort order.
class Canvas : public Component {
  public:
    RenderMode renderMode() const;  // of the root canvas
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to screen pixels (1 for world-space canvases).
    float scaleFactor() const;
    // The camera that sees a world-space canvas (the pointer's rays come from it).
    void SetWorldCamera(Camera* camera);
    Camera* worldCamera() const;
    // The root canvas's camera; null for overlay canvases, whose world space is the screen.
    const Camera* eventCamera() const;

    RectTransform* rectTransform() const;
    // Fits a root overlay canvas to the screen; the layout pass calls it when
    // RootLayoutStale says the screen, the canvas's Transform or its parent moved since.
    void LayoutRoot();
    bool RootLayoutStale() const;

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Even when disabled: the canvases below may become roots.
    void OnDestroy() override { OnDisable(); }

  private:
    Canvas* RootOrSelf() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> camera_;

    // What the last LayoutRoot saw: the screen, and the local placement of this canvas and of
    // each of its ancestors (comparing those is cheaper than building the parent's matrix).
    struct Placement {
        const Transform* transform;
        Vec3 position, scale;
        Quat rotation;
        bool operator==(const Placement&) const = default;
    };
    int fitWidth_ = -1, fitHeight_ = -1;
    std::vector<Placement> fit_;  // empty until the first fit
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// How a root overlay canvas scales with the screen. With ScaleWithScreenSize the layout is made
// for referenceResolution; matchWidthOrHeight blends (in log space) between fitting the width (0)
// and the height (1). A root overlay canvas without a scaler uses these defaults.
class CanvasScaler : public Component {
  public:
    static constexpr float kReferenceWidth = 750;
    static constexpr float kReferenceHeight = 1334;

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    const Vec2& referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vec2& resolution);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // The fixed factor of ConstantPixelSize.
    float constantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float factor);

    float ScaleFor(Vec2 screenSize) const;
    static float ReferenceScale(Vec2 screenSize, Vec2 reference, float match);

    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

  private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{kReferenceWidth, kReferenceHeight};
    float match_ = 0;
    float constant_ = 1;
};

// An opacity group: its alpha multiplies into everything below it, and it can make the elements
// below it non-interactable or invisible to the pointer. Nested groups multiply their alphas
// and AND their flags, up to a group that ignores its parents.
class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // What the active groups at and above an object make of it.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // Counts the changes that can change AllowsInteraction anywhere in the world (a group's
    // flags, a group switched on or off); controls refresh their look when it moves on.
    static uint64_t InteractionVersion(World& world);

    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

  private:
    void Changed();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
