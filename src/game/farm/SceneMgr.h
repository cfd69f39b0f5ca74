#pragma once

#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/farm/EnumScene.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Outline;
class ParticleEffect;
}  // namespace engine

namespace game {

class ChickenEntity;
class EggBox;

// The farm scene object: the truck that calls on a countdown and takes the packed boxes away
// for their value, the trash bin that buys back a dropped chicken, the highlight of the four
// upgradable buildings, and which scene is on screen.
class SceneMgr : public SingletonComponent<SceneMgr> {
  public:
    static constexpr float TransportInter = 15;  // seconds of countdown
    static constexpr float CarMinX = 16.7f;      // the loading spot
    static constexpr float CarMaxX = 30;         // where the truck drives off to
    static constexpr float CarMoveTime = 5;
    static constexpr int MinBoxSlots = 9;

    // Told the new scene on every change; one per World (SceneChange), usable before the
    // manager exists. The current scene lives there too.
    static engine::Callback<EnumScene>& OnSceneChange();

    // Finds its parts, hides the truck's slots and follows the player's level (for the bin).
    void Init();
    // The dispatch countdown.
    void Tick();
    bool inited() const { return inited_; }

    // The truck cycle: drive in, let the chicken manager unload, load each box, drive off.
    void Transport();
    // The truck has pulled up at the farm (sound and such listen).
    engine::Callback<> OnTruckArrive;
    void CarOut();
    void PutToCar(EggBox* box);

    EnumScene CurScene() const;
    void SetCurScene(EnumScene scene);
    // Only a different scene is set (and announced).
    void ChangeScene(EnumScene toScene);

    void ShowChicken();
    void ShowCoop();
    void ShowWorker();
    void ShowResearch();

    void ShowDelete(bool show);
    // Whether a chicken dropped at pos lands on the bin (height ignored); never at level 1.
    bool IsDeletePos(const engine::Vec3& pos) const;
    // Sells the chicken for half its type's hatch cost.
    void Delete(ChickenEntity* chicken);

    bool isCome() const { return isCome_; }
    float carTimer() const { return carTimer_; }
    int boxCount() const { return boxCount_; }
    // The truck's x, or CarMaxX without a truck.
    float CarX() const;
    engine::GameObject* tranCar() const { return tranCar_.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& boxList() const { return boxList_; }
    engine::GameObject* trash() const { return trash_.Get(); }

  protected:
    void OnDestroy() override;

  private:
    void OnLevelChange(const int& level);
    void Flash(engine::Outline* outline);
    void StopFlash();

    engine::Ref<engine::GameObject> tranCar_;
    std::vector<engine::Ref<engine::GameObject>> boxList_;
    int boxCount_ = 0;
    bool isCome_ = true;
    float carTimer_ = 0;
    engine::Ref<engine::Image> imgFill_;
    engine::Ref<engine::Outline> lineCoop_, lineChicken_, lineResearch_, lineWorker_;
    engine::Tween lineTweener_;
    engine::Ref<engine::GameObject> trash_;
    engine::Ref<engine::Animator> animTrash_;
    engine::Ref<engine::ParticleEffect> psDelete_;
    engine::Tween carTween_;
    bool inited_ = false;
};

}  // namespace game
