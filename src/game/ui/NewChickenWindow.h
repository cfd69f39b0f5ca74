#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ChickenData;
class ChickenEntity;

// "New chicken!": the new type between two chickens of the type it was merged from, with its
// egg value and laying rate. Closing it shows an interstitial advert, except after the first
// new type, which leads on to the egg-collecting lesson instead. It also lends live chicken
// models to the interface (the buy button and the chicken list show them too).
class NewChickenWindow : public BaseWindowWrapper<NewChickenWindow> {
  public:
    static constexpr const char* kMergeState = "merge";
    static constexpr int kTutorialType = 2;  // the first merge result: no advert after it
    static constexpr float kCollectEggGuideDelay = 0.5f;
    static constexpr float kOpenDelay = 1.0f;  // after the new type appears on the farm

    // Opens kOpenDelay seconds from now for type; in a World without windows nothing happens.
    static void OpenLater(int type);

    void Open(int type);
    void OnBtnOk();

    // A display model of the record's type from the pool, on the "UI" layer, in its held pose
    // (no walking, no shadow, no collider). Callers parent it under their holder and reset its
    // local placement. Null when the type's template cannot be made.
    static ChickenEntity* LoadModel(ChickenData* data);
    // Gives a model from LoadModel back to the pool.
    static void ClearModel(ChickenEntity* entity);
    // The named layer on root and everything below it.
    static void ChangeLayer(engine::GameObject* root, const std::string& layer);

    int chickenType() const { return chickenType_; }
    ChickenEntity* entity() const { return entity_.Get(); }
    ChickenEntity* entity1() const { return entity1_.Get(); }
    ChickenEntity* entity2() const { return entity2_.Get(); }

    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;

  private:
    void ClearModels();
    engine::Ref<ChickenEntity> Place(ChickenData* data, engine::GameObject* holder);

    engine::Ref<engine::GameObject> root_, root1_, root2_;
    engine::Ref<engine::Text> txtEggValue_, txtLaySpeed_, txtType_;
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::Button> btnOk_;
    engine::Ref<ChickenEntity> entity_, entity1_, entity2_;
    int chickenType_ = 0;
};

}  // namespace game
