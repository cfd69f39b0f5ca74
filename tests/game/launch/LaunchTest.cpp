/*
 * Runs the game's start-up in a test world, one frame at a time, and checks what happens in which
 * order. The fixture swaps the steps held by the world's LaunchSteps service for lambdas that
 * append to one list of notes, and registers bus handlers that append to the same list, so steps
 * and messages can be compared in a single sequence. Each test then calls StartGame, steps frames
 * and reads the notes. The last test uses no fixture and runs with the steps a fresh world
 * provides.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/camera/Screen.h"
#include "game/GameTestWorld.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"
#include "game/launch/GameBoot.h"
#include "game/launch/Launch.h"
#include "game/launch/LaunchSteps.h"

namespace game {
namespace {

Routine SlowTables(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

// A World whose start-up steps note themselves, with the bus messages of Launch, each as
// "<what>@<frame>".
class LaunchTest : public ::testing::Test {
  protected:
    // Runs before the test body, so the steps are replaced before StartGame can use them.
    LaunchTest() {
        auto& steps = w.world.Service<LaunchSteps>();
        steps.loadTables = [this] { Note("tables"); };
        steps.tablesInit = [] { return SlowTables(3); };
        // The step is captured by value because the loop variable is gone by the time the lambda
        // runs.
        for (size_t i = 0; i < kInitStepCount; ++i) {
            auto step = static_cast<InitStep>(i);
            steps[step] = [this, step] { Note("init " + std::string(ToString(step))); };
        }
        for (size_t i = 0; i < kTickStepCount; ++i) {
            auto step = static_cast<TickStep>(i);
            steps[step] = [this, step] { Note("tick " + std::string(ToString(step))); };
        }
        // The token combines the fixture with the message type, which gives each of the three
        // handlers its own identity.
        for (SendType type : {SendType::OpenGame, SendType::LeaveGame, SendType::ShutDown}) {
            Send::RegisterMsg(
                type, {engine::CallbackId::Token(this, static_cast<unsigned>(type)),
                       [this, type](const MsgPayload&) { Note(std::string(ToString(type))); }});
        }
    }
    // The frame number is read when the step or message happens, so "tick GameMgr@7" means it ran
    // while the count stood at 7.
    void Note(const std::string& what) {
        notes.push_back(what + "@" + std::to_string(w.world.time().frameCount()));
    }
    // The notes that start with prefix.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the very start, so a prefix found
        // later in a note does not count.
        for (const auto& n : notes)
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        return out;
    }
    // Looks before each frame and stops at once, so no further frame has run when the Launch is
    // returned. Null means that start-up was not seen to finish within the limit.
    Launch* RunUntilInit(int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            Launch* launch = Launch::InstanceOrNull();
            if (launch && launch->isInit) return launch;
            w.world.Frame(0.1f);
        }
        return nullptr;
    }

    testing::GameTestWorld w;
    std::vector<std::string> notes;
};

TEST_F(LaunchTest, StartsInTheFixedOrderThenAnnouncesTheOpenGame) {
    StartGame(w.world);
    ASSERT_NE(RunUntilInit(), nullptr);
    std::vector<std::string> order;
    // Ticks are left out and the frame is cut off, so "init TimeMgr@4" is compared as "init
    // TimeMgr".
    for (const auto& n : notes)
        if (n.rfind("tick", 0) != 0) order.push_back(n.substr(0, n.find('@')));
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "tables", "init SoundMgr", "init TimeMgr", "init ObjectPool", "init GuideMgr",
                  "init CameraMgr", "init ResearchMgr", "init RewardMgr", "init CoopMgr",
                  "init WorkerMgr", "init GameMgr", "init ChickenMgr", "init SceneMgr",
                  "init TaskMgr", "init SpinMgr", "init RateMgr", "OpenGame"}));
    EXPECT_EQ(GameStateMgr::Instance().curState(), GameState::Main);
    EXPECT_EQ(w.Count(engine::LogLevel::Info, "init over"), 1);
}

TEST_F(LaunchTest, FramesBeforeTheEndOfStartUpTickNoManager) {
    StartGame(w.world);
    ASSERT_NE(RunUntilInit(), nullptr);
    w.Frames(2, 0.1f);
    std::string open = Only("OpenGame").at(0);
    // For "OpenGame@5" this gives 5. The comparison with the ticks below is strict, so a tick in
    // the opening frame itself would fail too.
    int openFrame = std::stoi(open.substr(open.find('@') + 1));
    EXPECT_GT(openFrame, 3);  // the tables' routine took three frames
    auto ticks = Only("tick");
    ASSERT_FALSE(ticks.empty());
    for (const auto& t : ticks) EXPECT_GT(std::stoi(t.substr(t.find('@') + 1)), openFrame) << t;
    // Each frame after start-up ticks the seven managers in the fixed order.
    int last = w.world.time().frameCount();
    std::vector<std::string> lastFrame;
    for (const auto& t : ticks)
        if (t.substr(t.find('@') + 1) == std::to_string(last)) lastFrame.push_back(t);
    EXPECT_EQ(
        lastFrame,
        (std::vector<std::string>{
            "tick TimeMgr@" + std::to_string(last), "tick GameMgr@" + std::to_string(last),
            "tick ChickenMgr@" + std::to_string(last), "tick SceneMgr@" + std::to_string(last),
            "tick WorkerMgr@" + std::to_string(last), "tick RewardMgr@" + std::to_string(last),
            "tick ResearchMgr@" + std::to_string(last)}));
}

TEST_F(LaunchTest, FocusAndQuitBecomeBusMessages) {
    StartGame(w.world);
    w.world.SendFocus(false);  // before start-up is over too
    ASSERT_NE(RunUntilInit(), nullptr);
    // Drops the notes of start-up and of the early focus loss, leaving only what the three calls
    // below cause.
    notes.clear();
    w.world.SendFocus(false);
    w.world.SendQuit();
    w.world.SendFocus(true);
    std::vector<std::string> messages;
    for (const auto& n : notes) messages.push_back(n.substr(0, n.find('@')));
    // Losing focus and quitting each send LeaveGame and then ShutDown, while regaining focus sends
    // OpenGame alone.
    EXPECT_EQ(messages, (std::vector<std::string>{"LeaveGame", "ShutDown", "LeaveGame", "ShutDown",
                                                  "OpenGame"}));
}

// No frame is stepped here, so both messages must arrive during the SendFocus call itself.
TEST_F(LaunchTest, FocusLossBeforeStartUpReachesWhoIsRegistered) {
    StartGame(w.world);
    w.world.SendFocus(false);
    EXPECT_EQ(Only("LeaveGame").size(), 1u);
    EXPECT_EQ(Only("ShutDown").size(), 1u);
}

TEST_F(LaunchTest, SecondLaunchRemovesItself) {
    StartGame(w.world);
    engine::GameObject* extra = w.world.CreateObject("Launch 2");
    extra->AddComponent<Launch>();
    // The raw pointer may dangle once the object is destroyed, so the later check goes through a
    // Ref.
    engine::Ref<engine::GameObject> extraRef(extra);
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "has instance destory Launch"), 1);
    ASSERT_NE(RunUntilInit(), nullptr);
    EXPECT_FALSE(extraRef.Alive());
    // A single note for the tables and one for OpenGame show that the second Launch did not repeat
    // the start-up.
    EXPECT_EQ(Only("tables").size(), 1u);
    EXPECT_EQ(Only("OpenGame").size(), 1u);
}

TEST(LaunchDefaultsTest, StartGameRunsTheRealStartUp) {
    testing::GameTestWorld w;
    StartGame(w.world);
    engine::GameObject* launchObject = w.world.Find("Launch");
    ASSERT_NE(launchObject, nullptr);
    EXPECT_NE(launchObject->GetComponent<CoDelegator>(), nullptr);
    nlohmann::json state = nlohmann::json::object();
    WriteState(w.world, state);
    // Read before the first frame, when StartGame has created the object but start-up has not
    // finished.
    EXPECT_EQ(state["launched"], false);
    EXPECT_FALSE(engine::Screen::Of(w.world).neverSleep());
    for (int i = 0; i < 5; ++i) w.world.Frame(0.1f);
    EXPECT_TRUE(Launch::Instance().isInit);
    EXPECT_TRUE(engine::Screen::Of(w.world).neverSleep());  // kept awake from the first frame
    EXPECT_NE(w.world.Find("Pool"), nullptr);               // the object pool's Init ran
    WriteState(w.world, state);
    EXPECT_EQ(state["launched"], true);
    EXPECT_EQ(state["gameState"], "Main");
}

}  // namespace
}  // namespace game
