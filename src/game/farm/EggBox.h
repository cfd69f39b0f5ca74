#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EggEntity;

// An egg box: the open one at the packing spot, a packed one waiting for the truck, or the one
// a worker carries. Its slots are the children of "BoxOpen/Points"; a box keeps and counts
// every egg even past its slots (an overfull box shows only its newest egg on the last slot).
class EggBox : public engine::Component {
  public:
    // Its place in the pile of packed boxes, set when packed.
    int Index = 0;
    // The eggs in the box, in arrival order. Eggs are pooled objects that live as long as the
    // box holds them.
    std::vector<EggEntity*> EggList;

    // Finds the open and closed looks and the slots, empties the list, shows it closed.
    void Init();
    void ChangeState(bool isOpen);
    void AddEgg(EggEntity* egg);
    // Closes the box, hides its eggs and moves it onto the pile spot.
    void Pack(int index, engine::Transform* spot);
    // Every egg's value to the coins; the eggs go back to the pool.
    void Sell();
    // The box goes back to the pool.
    void Clear();
    // Returns the eggs to the pool without paying and empties the list.
    void ClearEgg();
    double GetBoxValue() const;

    // Moves the carried eggs one by one into the farm's open box, packs it, empties this box's
    // list and then calls boxingOver (a worker passes its BoxingOver). The call is skipped when
    // guard is given and has ended by then.
    void StartBoxing(std::function<void()> boxingOver, engine::Lifetime* guard = nullptr);

    bool IsFull() const { return static_cast<int>(EggList.size()) >= SlotCount(); }
    bool HasEgg() const { return !EggList.empty(); }
    int SlotCount() const { return static_cast<int>(eggPos_.size()); }
    bool IsOpen() const { return isOpen_; }
    // Whether a boxing routine is running on this box.
    bool IsBoxing() const { return boxing_; }

  protected:
    void OnDestroy() override;

  private:
    Routine Boxing(std::function<void()> boxingOver, engine::Ref<engine::GameObject> guard,
                   engine::Lifetime* guardLife);
    void EnsureParts();

    bool partsFound_ = false;
    bool isOpen_ = false;
    bool boxing_ = false;
    engine::Ref<engine::GameObject> open_;
    engine::Ref<engine::GameObject> close_;
    std::vector<engine::GameObject*> eggPos_;
};

}  // namespace game
