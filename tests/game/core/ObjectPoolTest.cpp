/*
 * Exercises the object pool against real template and sprite files in a temporary folder. Get
 * hands out a waiting object or copies a template, Recycle deactivates the object and queues it
 * under its current name, and the tests follow objects round that loop by comparing pointers.
 * Templates, sprites and materials have caches of their own, and they treat failures differently:
 * a missing template is looked for again, a missing sprite or material is not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestWorld.h"
#include "game/core/ObjectPool.h"
#include "game/ui/UiFormat.h"
#include "platform/StorageTestSupport.h"

namespace game {
namespace {

// A world whose assets hold one template, "Prefab/Egg", placed at (1, 2, 3), and one sprite,
// "Atlas/UI/coin".
class ObjectPoolTest : public ::testing::Test {
  protected:
    // The order matters: the files are written first, then the world opens the folder, and the
    // pool is initialised once that world exists.
    ObjectPoolTest() {
        std::filesystem::create_directories(assets.File("Prefab"));
        std::filesystem::create_directories(assets.File("Atlas/UI"));
        platform::testing::WriteBytes(assets.File("Atlas/UI/coin.json"), R"({"size": [8, 8]})");
        platform::testing::WriteBytes(assets.File("Prefab/Egg.json"),
                                      R"({"name": "Egg", "position": [1, 2, 3]})");
        w = std::make_unique<testing::GameTestWorld>(nullptr, assets.Path());
        pool().Init();
    }
    ObjectPool& pool() { return ObjectPool::Instance(); }
    // The last argument is false, so the egg is placed at (5, 0, 5) instead of the template's (1,
    // 2, 3).
    engine::GameObject* GetEgg(engine::GameObject* parent = nullptr) {
        return pool().Get("", "Egg", engine::Vec3(5, 0, 5), engine::Quat(1, 0, 0, 0), parent,
                          false);
    }

    // Declared before w so that it is destroyed after it: the world goes first, then the folder it
    // reads from.
    platform::testing::TempFolder assets;
    std::unique_ptr<testing::GameTestWorld> w;
};

TEST_F(ObjectPoolTest, ReturnedObjectIsHandedOutAgainInsteadOfACopy) {
    engine::GameObject* farm = w->world.CreateObject("Farm");
    engine::GameObject* egg = GetEgg(farm);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->name(), "Egg(Clone)");
    EXPECT_EQ(egg->transform().position(), engine::Vec3(5, 0, 5));
    // Counted while the egg is out. The same count after the second Get proves that no copy was
    // made.
    size_t objects = w->world.ObjectCount();

    pool().Recycle(egg);
    EXPECT_FALSE(egg->activeSelf());
    // Waiting objects hang under the pool's own object, so they leave their old parent, and the
    // next Get has to attach them again.
    EXPECT_EQ(egg->parent(), pool().GetTrans());
    // The queue is named after the copy, "Egg(Clone)", although callers ask for "Egg".
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 1u);

    engine::GameObject* again = GetEgg(farm);
    EXPECT_EQ(again, egg);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), farm);
    EXPECT_EQ(w->world.ObjectCount(), objects);
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 0u);
}

TEST_F(ObjectPoolTest, ObjectsComeBackInTheOrderTheyWereReturned) {
    engine::GameObject* a = GetEgg();
    engine::GameObject* b = GetEgg();
    engine::GameObject* c = GetEgg();
    pool().Recycle(b);
    pool().Recycle(a);
    pool().Recycle(c);
    pool().Recycle(a);  // twice before reuse: one entry
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 3u);
    // First in, first out: b, a, c. The second return of a neither adds an entry nor moves it
    // behind c.
    EXPECT_EQ(GetEgg(), b);
    EXPECT_EQ(GetEgg(), a);
    EXPECT_EQ(GetEgg(), c);
    EXPECT_NE(GetEgg(), nullptr);  // a new copy once the pool is empty
}

TEST_F(ObjectPoolTest, DelayedReturnKeepsTheObjectActiveUntilThen) {
    engine::GameObject* egg = GetEgg();
    EXPECT_EQ(pool().Recycle(egg, 0.5f), egg);
    // Two frames of 0.25 add up to the delay of 0.5, yet the egg is still active. It goes back on
    // the third frame.
    w->Frames(2, 0.25f);
    EXPECT_TRUE(egg->activeSelf());
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 0u);
    w->Frames(1, 0.25f);
    EXPECT_FALSE(egg->activeSelf());
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 1u);
}

TEST_F(ObjectPoolTest, DelayedReturnOfAnObjectDestroyedMeanwhileDoesNothing) {
    engine::GameObject* egg = GetEgg();
    pool().Recycle(egg, 0.5f);
    w->world.Destroy(egg);
    // Four frames make 1.0, well past the delay, so the pending return has come due and found its
    // object gone.
    w->Frames(4, 0.25f);
    EXPECT_EQ(pool().PooledCount("Egg(Clone)"), 0u);
    EXPECT_EQ(w->Errors(), 0);
}

TEST_F(ObjectPoolTest, OriginPlacementKeepsTheTemplatesOrWhereItWasReturned) {
    engine::GameObject* egg = pool().Get("", "Egg", true);
    // A new copy keeps the template's position. A reused object, below, keeps the place it had
    // when returned.
    EXPECT_EQ(egg->transform().localPosition(), engine::Vec3(1, 2, 3));
    egg->transform().SetPosition(engine::Vec3(7, 0, 7));
    pool().Recycle(egg);
    engine::GameObject* again = pool().Get("", "Egg", true);
    EXPECT_EQ(again, egg);
    EXPECT_EQ(again->transform().position(), engine::Vec3(7, 0, 7));
}

TEST_F(ObjectPoolTest, MissingTemplateFailsWithAnErrorAndCachesNothing) {
    EXPECT_EQ(pool().Get("", "Nope", false), nullptr);
    EXPECT_EQ(w->Count(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"), 1);
    // The second request logs again, so a failed load is not remembered.
    EXPECT_EQ(pool().Get("", "Nope", false), nullptr);
    EXPECT_EQ(w->Count(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"), 2);
}

TEST_F(ObjectPoolTest, TemplateCacheIsKeyedByNameAlone) {
    ASSERT_NE(GetEgg(), nullptr);
    // Another folder, same template name: the first template serves.
    EXPECT_NE(pool().Get("Elsewhere", "Egg", false), nullptr);
    // Clear forgets the loaded template, so the next Get really looks in Elsewhere, where no file
    // exists.
    pool().Clear();
    EXPECT_EQ(pool().Get("Elsewhere", "Egg", false), nullptr);
}

TEST_F(ObjectPoolTest, ObjectReturnedUnderAnotherNameIsNeverHandedOut) {
    engine::GameObject* egg = GetEgg();
    // The queue is chosen by the name at the time of return. GetEgg looks under "Egg(Clone)", so
    // this egg waits where no request for "Egg" finds it.
    egg->SetName("Renamed");
    pool().Recycle(egg);
    EXPECT_EQ(pool().PooledCount("Renamed"), 1u);
    EXPECT_NE(GetEgg(), egg);
}

TEST_F(ObjectPoolTest, ObjectDestroyedWhilePooledIsSkipped) {
    engine::GameObject* first = GetEgg();
    engine::GameObject* second = GetEgg();
    pool().Recycle(first);
    pool().Recycle(second);
    // The destroyed egg was returned first and would be next in line. Get has to pass over it and
    // go on to the second.
    w->world.Destroy(first);
    w->Frames(1, 0.1f);
    EXPECT_EQ(GetEgg(), second);
}

TEST_F(ObjectPoolTest, SpritesAndMaterialsAreLookedUpOnceMissingOnesToo) {
    EXPECT_EQ(ObjectPool::GetSprite("UI", "coin"), "coin");
    // Three look-ups of each missing asset must leave one error per asset, because the failure is
    // cached too.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ObjectPool::GetSprite("UI", "nothing"), "");
        EXPECT_EQ(ObjectPool::GetMaterial("Outline"), nullptr);
    }
    EXPECT_EQ(
        w->Count(engine::LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/nothing, failed!"), 1);
    EXPECT_EQ(w->Count(engine::LogLevel::Error, "Material/Outline"), 1);
    // Made after the first look-up, the sprite stays missing for this run.
    platform::testing::WriteBytes(assets.File("Atlas/UI/nothing.json"), R"({"size": [8, 8]})");
    EXPECT_EQ(ObjectPool::GetSprite("UI", "nothing"), "");
}

TEST_F(ObjectPoolTest, SettingAMissingSpriteSaysSoAndClearsTheImage) {
    auto* image = w->world.CreateObject("Icon")->AddComponent<engine::Image>();
    ui::SetSprite(image, "coin");
    EXPECT_EQ(image->sprite(), "coin");
    // The image must not keep showing "coin" once a sprite is missing. The logged path shows that
    // SetSprite looks in the UI atlas.
    ui::SetSprite(image, "nothing");
    EXPECT_EQ(image->sprite(), "");
    EXPECT_TRUE(w->Logged("setsprite is null UI/nothing"));
    ui::SetSprite(nullptr, "nothing");  // a control whose path was missing
}

}  // namespace
}  // namespace game
