#pragma once

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class LocalBindDoubleValue;

// One egg: the type that laid it and its coin value, fixed at laying. It lies on the coop floor
// until collected (by the player, the auto-collect boost or a worker), then rides in a box until
// the truck sells it.
class EggEntity : public engine::Component {
  public:
    int Type() const { return type_; }
    double Value() const { return value_; }
    bool inCoop() const { return inCoop_; }

    // The laying chicken listens here to forget the egg once it is collected.
    engine::Callback<EggEntity*> OnCollect;

    // Every collection ever ("total collect egg"), one value per World.
    static LocalBindDoubleValue& CollectEggCount();

    // Keeps the values, tags the object "egg", finds the collider and the type's model and
    // shadow ("egg{0:D2}", "egg{0:D2}/shadow") and shows both; forgets earlier listeners.
    void Init(int type, double value, bool coop);
    void EnableCollider(bool enable);
    void EnableModel(bool enable);
    void EnableShadow(bool enable);

    // The one way an egg leaves the floor: off the floor list, listeners told, no collider and
    // no shadow, counted; with addExp the player gains experience for it (workers pass false).
    void Collect(bool addExp);
    // Adds the value to the coins.
    void Sell();
    // Drops the listeners and returns the egg to the pool.
    void Clear();

    // Experience one collected egg of a type gives at a level of its record.
    static float ExpFor(int type, int level);

  protected:
    void OnDestroy() override;

  private:
    int type_ = 0;
    double value_ = 0;
    bool inCoop_ = false;
    engine::Ref<engine::Collider> collider_;
    engine::Ref<engine::GameObject> model_;
    engine::Ref<engine::GameObject> shadow_;
};

}  // namespace game
