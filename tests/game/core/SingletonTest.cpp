/*
 * Checks both kinds of singleton: a plain object kept per world, and a component that lives on a
 * game object. Instance makes what is missing, but the component kind first looks for one already
 * in the scene. Each test builds its own world, and nothing may carry over from an earlier one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "game/GameTestWorld.h"
#include "game/core/Singleton.h"

namespace singletontest {

// The value shows whether two calls reach the same object, and whether a new world starts afresh.
struct Counter : game::Singleton<Counter> {
    int value = 0;
};

class Radio : public game::SingletonComponent<Radio> {
  public:
    int awakes = 0;

  protected:
    // Counts how often the component is set up, which must not happen for a rejected second one.
    void OnAwake() override { ++awakes; }
};

}  // namespace singletontest

namespace game {
namespace {

using singletontest::Counter;
using singletontest::Radio;

TEST(SingletonTest, OneInstancePerWorldAndNothingSurvivesIt) {
    {
        testing::GameTestWorld first;
        Counter::Instance().value = 5;
        EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
        EXPECT_EQ(Counter::Instance().value, 5);
    }
    testing::GameTestWorld second;
    // Must come before Instance, which would create the object. InstanceOrNull just looks.
    EXPECT_EQ(Counter::InstanceOrNull(), nullptr);
    EXPECT_EQ(Counter::Instance().value, 0);
}

TEST(SingletonComponentTest, MadeOnAnObjectNamedAfterTheType) {
    testing::GameTestWorld w;
    Radio& radio = Radio::Instance();
    EXPECT_EQ(radio.gameObject()->name(), "Radio");
    EXPECT_EQ(&Radio::Instance(), &radio);
    EXPECT_EQ(radio.awakes, 1);
    EXPECT_EQ(w.world.ObjectCount(), 1u);
}

TEST(SingletonComponentTest, FindsOnePlacedInTheScene) {
    testing::GameTestWorld w;
    engine::GameObject* holder = w.world.CreateObject("Managers");
    Radio* placed = w.world.CreateObject("Deep", holder)->AddComponent<Radio>();
    EXPECT_EQ(&Radio::Instance(), placed);
    // Two objects, "Managers" and "Deep", so Instance found the nested component and made none.
    EXPECT_EQ(w.world.ObjectCount(), 2u);
}

TEST(SingletonComponentTest, SecondOneDestroysItselfAndItsObject) {
    testing::GameTestWorld w;
    Radio* first = w.world.CreateObject("A")->AddComponent<Radio>();
    engine::GameObject* other = w.world.CreateObject("B");
    Radio* second = other->AddComponent<Radio>();
    // A raw pointer can't tell whether its object is gone, so the test asks this reference after
    // the frame.
    engine::Ref<engine::GameObject> otherRef(other);

    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "has instance destory Radio"), 1);
    EXPECT_TRUE(first->isSingletonInstance());
    EXPECT_FALSE(second->isSingletonInstance());
    EXPECT_EQ(second->awakes, 0);
    EXPECT_EQ(&Radio::Instance(), first);
    w.Frames(1, 0.1f);
    EXPECT_FALSE(otherRef.Alive());
    EXPECT_EQ(&Radio::Instance(), first);
}

TEST(SingletonComponentTest, DestroyedInstanceIsReplacedOnNextUse) {
    testing::GameTestWorld w;
    Radio* first = &Radio::Instance();
    w.world.Destroy(first->gameObject());
    w.Frames(1, 0.1f);
    Radio& next = Radio::Instance();
    EXPECT_TRUE(next.isSingletonInstance());
    // The replacement must not be taken for a second instance, which would log this warning and
    // destroy it.
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "has instance destory"), 0);
}

}  // namespace
}  // namespace game
