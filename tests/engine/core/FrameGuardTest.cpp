// A component that throws is logged with its path and type and disabled; the frame goes on.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {

// The places where a Thrower can fail, separate from World::Phase, which names the points for
// frame hooks. No override fires None, so a Thrower left at its default does not throw.
enum class Phase { Awake, OnEnable, Start, Update, LateUpdate, OnDestroy, Focus, None };

struct Thrower : Component {
    Phase throwIn = Phase::None;
    bool nonStandard = false;
    int updates = 0;
    int lateUpdates = 0;

    // Every override passes its own phase here, so one component type covers all the failure
    // points. With nonStandard set it throws an int, which a handler for std::exception alone
    // would miss.
    void Fire(Phase p) {
        if (p != throwIn) return;
        if (nonStandard) throw 42;
        throw std::runtime_error("boom");
    }

  protected:
    void Awake() override { Fire(Phase::Awake); }
    void OnEnable() override { Fire(Phase::OnEnable); }
    void Start() override { Fire(Phase::Start); }
    void Update() override {
        // Counted before the throw, so the call that fails is included.
        ++updates;
        Fire(Phase::Update);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Fire(Phase::LateUpdate);
    }
    void OnDestroy() override { Fire(Phase::OnDestroy); }
    void OnApplicationFocus(bool) override { Fire(Phase::Focus); }
};

// Shows whether its neighbours' failures cost it any updates.
struct Counter : Component {
    int updates = 0;

  protected:
    void Update() override { ++updates; }
};

// Builds "farm/coop" with a thrower that fails in the given phase, between two counters.
struct Scene {
    World world{WorldOptions::Quiet()};
    Counter* before = nullptr;
    Thrower* thrower = nullptr;
    Counter* after = nullptr;

    // Awake and OnEnable already run in here, when coop is switched on, so the capture has to
    // start first or those two failures would leave no line to check. The counters are made before
    // and after the thrower so that one is updated on either side of it.
    explicit Scene(Phase phase, bool nonStandard = false) {
        world.log().StartCapture();
        before = world.CreateObject("first")->AddComponent<Counter>();
        GameObject* coop = world.CreateObject("coop", world.CreateObject("farm"));
        coop->SetActive(false);  // so the phase is set before Awake
        thrower = coop->AddComponent<Thrower>();
        thrower->throwIn = phase;
        thrower->nonStandard = nonStandard;
        coop->SetActive(true);
        after = world.CreateObject("last")->AddComponent<Counter>();
    }
};

struct PhaseCase {
    Phase phase;
    const char* name;
};

class FrameGuardTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(FrameGuardTest, FailureIsLoggedTheComponentDisabledAndTheFrameGoesOn) {
    Scene s(GetParam().phase);
    // The steps reach every phase in turn: the first frame brings Start, Update and LateUpdate,
    // SendFocus the focus call, and the frame after Destroy brings OnDestroy. Awake and OnEnable
    // have already failed inside Scene.
    ASSERT_NO_THROW({
        s.world.Frame(0.1f);
        s.world.SendFocus(false);
        s.world.Frame(0.1f);
        s.world.Destroy(s.thrower->gameObject());
        s.world.Frame(0.1f);
    });
    // Three frames, three updates each, whichever phase threw. The thrower itself is gone by now,
    // so only the counters and the log may be read.
    EXPECT_EQ(s.before->updates, 3);
    EXPECT_EQ(s.after->updates, 3);
    // For the Update case this reads "Thrower on farm/coop failed in Update: boom; component
    // disabled".
    std::string line = std::string("Thrower on farm/coop failed in ") + GetParam().name +
                       ": boom; component disabled";
    EXPECT_TRUE(s.world.log().CapturedContains(line)) << line;
}

// The text in each case is what the log must print, and it also names the test. It differs from
// the enumerator for Focus, which is logged as OnApplicationFocus.
INSTANTIATE_TEST_SUITE_P(EachCall, FrameGuardTest,
                         ::testing::Values(PhaseCase{Phase::Awake, "Awake"},
                                           PhaseCase{Phase::OnEnable, "OnEnable"},
                                           PhaseCase{Phase::Start, "Start"},
                                           PhaseCase{Phase::Update, "Update"},
                                           PhaseCase{Phase::LateUpdate, "LateUpdate"},
                                           PhaseCase{Phase::OnDestroy, "OnDestroy"},
                                           PhaseCase{Phase::Focus, "OnApplicationFocus"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGuard, AFailedComponentIsNotCalledAgainAndLogsOnce) {
    Scene s(Phase::Update);
    for (int i = 0; i < 5; ++i) s.world.Frame(0.1f);
    // Five frames but a single call: the one that threw.
    EXPECT_EQ(s.thrower->updates, 1);
    EXPECT_EQ(s.thrower->lateUpdates, 0);  // disabled before its late update
    EXPECT_FALSE(s.thrower->enabled());
    int failures = 0;
    // Counting lines, instead of looking for one, catches a failure that is reported again each
    // frame.
    for (const auto& l : s.world.log().Captured())
        failures += l.text.find("failed in") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failures, 1);
}

TEST(FrameGuard, ExceptionsOfAnyTypeAreCaught) {
    Scene s(Phase::Update, true);
    EXPECT_NO_THROW(s.world.Frame(0.1f));
    // A thrown int carries no message, so the log has a fixed text in its place.
    EXPECT_TRUE(s.world.log().CapturedContains("failed in Update: unknown exception"));
}

TEST(FrameGuard, AThrowingHookIsLoggedOnceAndTheOthersRun) {
    World world{WorldOptions::Quiet()};
    world.log().StartCapture();
    int later = 0;
    world.AddFrameHook(World::Phase::AfterUpdate,
                       [](float) { throw std::runtime_error("hook broke"); });
    // Added to the same phase after the throwing hook, so it runs only if the exception stops at
    // that hook.
    world.AddFrameHook(World::Phase::AfterUpdate, [&](float) { ++later; });
    ASSERT_NO_THROW(for (int i = 0; i < 3; ++i) world.Frame(0.1f));
    EXPECT_EQ(later, 3);
    int lines = 0;
    for (const auto& l : world.log().Captured())
        lines += l.text.find("hook broke") != std::string::npos ? 1 : 0;
    // Three frames ran, yet the failure is logged a single time.
    EXPECT_EQ(lines, 1);
}

TEST(WorldNesting, TheNewestWorldIsCurrentAndHandsBackTheOlder) {
    // May be null; the tests ask only that the same value comes back, so they don't depend on what
    // ran earlier.
    World* before = World::CurrentOrNull();
    {
        World outer{WorldOptions::Quiet()};
        {
            World inner{WorldOptions::Quiet()};
            EXPECT_EQ(&World::Current(), &inner);
        }
        EXPECT_EQ(&World::Current(), &outer);
    }
    EXPECT_EQ(World::CurrentOrNull(), before);
}

TEST(WorldNesting, DestroyingAnOlderWorldFirstLeavesNoDeadWorldBehind) {
    World* before = World::CurrentOrNull();
    // Held by pointers because locals are destroyed newest first, and this test needs the other
    // order.
    auto outer = std::make_unique<World>(WorldOptions::Quiet());
    auto inner = std::make_unique<World>(WorldOptions::Quiet());
    outer.reset();
    // Removing a world that is not the current one must leave the current one in place.
    EXPECT_EQ(&World::Current(), inner.get());
    inner.reset();  // must hand back what was current before both, not the dead outer world
    EXPECT_EQ(World::CurrentOrNull(), before);
}

}  // namespace
