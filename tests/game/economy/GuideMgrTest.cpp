/*
 * Checks the guide steps: how each moves from NotStart through Starting to Completed, whom it
 * tells, and what a restart keeps. The tests call GuideMgr's Init directly in a bare test world
 * instead of running the whole start-up sequence. A state change is seen in two ways, through the
 * callbacks on the step itself and through the GuideStateChange message, and the fixture records
 * both as text so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/economy/GuideMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

// What a stored value turns into at start-up: only a finished step survives a restart.
TEST(GuideLoadTest, OnlyACompletedStepLoadsAsSuchEverythingElseAsNotStarted) {
    struct Case {
        std::optional<int> stored;
        State loaded;
    };
    const Case cases[] = {{std::nullopt, State::NotStart},
                          {0, State::NotStart},
                          {1, State::NotStart},  // it was running when the game closed
                          {2, State::Completed},
                          {3, State::NotStart},
                          {-1, State::NotStart}};
    for (const Case& c : cases) {
        // Each case gets its own store and world, so no state passes from one to the next. The
        // value must be in the store before Init, which is where steps are loaded.
        platform::MemoryPreferenceStore store;
        if (c.stored) store.SetInt("GuideStateKey_idCollectEgg", *c.stored);
        testing::GameTestWorld w(&store);
        GuideMgr::Instance().Init();
        EXPECT_EQ(GuideMgr::Instance().GetGuideData(GuideId::CollectEgg)->GuideState(), c.loaded)
            << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
}

// Runs the manager over a store and records what the steps announce. The world is a member with an
// initializer, so it exists before the constructor body calls Init. The message handler is
// registered for every test, while step callbacks are recorded only after Listen.
class GuideMgrTest : public ::testing::Test {
  protected:
    GuideMgrTest() {
        GuideMgr::Instance().Init();
        Send::RegisterMsg(SendType::GuideStateChange,
                          {engine::CallbackId::Token(this), [this](const MsgPayload& p) {
                               // The payload carries the step itself, and the text is built while
                               // the message is handled. The recorded state is therefore the new
                               // one, which shows that a step changes its state before it sends
                               // the message.
                               GuideData* step = p.GetObject<GuideData>(0);
                               messages.push_back(std::string(ToString(step->Id())) + " " +
                                                  std::string(ToString(step->GuideState())));
                           }});
    }
    GuideData& Step(GuideId id) { return *GuideMgr::Instance().GetGuideData(id); }
    void Listen(GuideData& step) {
        // Start and complete use separate tokens of this fixture, so the two registrations stay
        // distinct.
        step.OnGuideStart.Add(engine::CallbackId::Token(this, 1),
                              [this](GuideId id) { calls.push_back("start " + Name(id)); });
        step.OnGuideComplete.Add(engine::CallbackId::Token(this, 2),
                                 [this](GuideId id) { calls.push_back("complete " + Name(id)); });
    }
    static std::string Name(GuideId id) { return std::string(ToString(id)); }

    // Declared before the world that uses it, so it is destroyed after that world.
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w{&store};
    std::vector<std::string> messages;
    std::vector<std::string> calls;
};

TEST_F(GuideMgrTest, EveryStepExistsAndStartsNotStarted) {
    const auto& list = GuideMgr::Instance().guideList();
    ASSERT_EQ(list.size(), 13u);
    for (const auto& [id, step] : list) {
        EXPECT_EQ(step->Id(), id);
        EXPECT_EQ(step->GuideState(), State::NotStart);
    }
    // The key under which a step is stored is the prefix GuideStateKey_id followed by the step's
    // name.
    EXPECT_EQ(Step(GuideId::BtnUpgradeChicken).guideStateKey(),
              "GuideStateKey_idBtnUpgradeChicken");
}

TEST_F(GuideMgrTest, StartAndCompleteOnlyMoveForwardOneStepAtATime) {
    GuideData& step = Step(GuideId::HatchBtn);
    Listen(step);
    EXPECT_FALSE(step.TryCompleteGuide());  // not running yet
    EXPECT_TRUE(step.TryStartGuide());
    EXPECT_FALSE(step.TryStartGuide());
    EXPECT_TRUE(step.TryCompleteGuide());
    EXPECT_FALSE(step.TryCompleteGuide());
    EXPECT_FALSE(step.TryStartGuide());
    step.CompleteEnforce();  // nothing once completed
    EXPECT_TRUE(step.IsComplete());
    // Of the seven attempts only two changed the state. The refused ones called no callback and
    // sent no message.
    EXPECT_EQ(calls, (std::vector<std::string>{"start HatchBtn", "complete HatchBtn"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"HatchBtn Starting", "HatchBtn Completed"}));
    EXPECT_EQ(LocalDataBuffer::GetInt("GuideStateKey_idHatchBtn", -1), 2);
}

TEST_F(GuideMgrTest, ForcedCompletionWorksBeforeTheStepHasStarted) {
    GuideData& merge = Step(GuideId::Merge);
    Listen(merge);
    // Goes from NotStart straight to Completed. The start callback is skipped, and a single
    // message is sent.
    merge.CompleteEnforce();
    EXPECT_TRUE(merge.IsComplete());
    EXPECT_EQ(calls, std::vector<std::string>{"complete Merge"});
    EXPECT_EQ(messages, std::vector<std::string>{"Merge Completed"});
}

TEST_F(GuideMgrTest, ARestartKeepsFinishedStepsAndForgetsRunningOnes) {
    Step(GuideId::CollectEgg).TryStartGuide();
    Step(GuideId::Merge).CompleteEnforce();
    // Step states sit in the buffer until they are saved, so this writes them to the store for the
    // next world to read.
    LocalDataBuffer::SaveAll();
    // From here on Instance() finds the manager of the new world, which needs its own Init. The
    // fixture's first world is still alive.
    testing::GameTestWorld next(&store);
    GuideMgr::Instance().Init();
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(GuideId::Merge)->GuideState(), State::Completed);
    // The step was stored as 1, running, and that value loads as NotStart, so the step can be
    // started again.
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(GuideId::CollectEgg)->GuideState(),
              State::NotStart);
}

TEST(GuideMgrBeforeInitTest, AskingForAStepBeforeInitGivesNothingWithAWarning) {
    testing::GameTestWorld w;
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(GuideId::Merge), nullptr);
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "asked for before Init"), 1);
    GuideMgr::Instance().Init();
    // The ids of the 13 steps end before this value. After Init an unknown id still gives null,
    // but it is logged as an error and not as a warning.
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(static_cast<GuideId>(13)), nullptr);
    EXPECT_EQ(w.Errors(), 1);
}

}  // namespace
}  // namespace game
