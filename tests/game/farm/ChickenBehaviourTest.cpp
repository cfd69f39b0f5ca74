/*
 * Drives chickens on a test farm through laying, eating, walking, dragging and leaving, and checks
 * their states, timers, eggs and labels. The fixture skips the first start before starting the
 * farm; tests then create chickens through the manager and advance time in small steps. Chickens
 * and eggs live in the manager's shared lists, so tests that loop over cases on one farm clear
 * each chicken before making the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/Send.h"
#include "game/farm/ChickenFarm.h"

namespace game {
namespace {

using testing::ChickenFarm;

class ChickenBehaviourTest : public ChickenFarm {
  protected:
    void SetUp() override {
        SkipFirstStart();
        Start();
    }
    // After Clear, the object handed out here can be one used before, so an old pointer may then
    // refer to the new chicken.
    ChickenEntity* Make(int type, engine::Vec3 pos = {9.f, 0.f, -27.f}) {
        return mgr().CreateChicken(type, pos, {0.f, 200.f, 0.f});
    }
    // Frames of dt until the chicken is in the state; the seconds it took (limit when never).
    float Until(ChickenEntity* c, EnumChickenState state, float limit, float dt = 0.01f) {
        float t = 0;
        // The state is checked before each step, so a chicken already in the state gives 0.
        // Otherwise the result is a whole number of steps, up to one step late.
        while (c->ChickenState() != state && t < limit) {
            Step(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(ChickenBehaviourTest, TheLayingTimerRunsFasterWithTheLayingRateResearch) {
    for (float wanted : {0.f, 0.5f}) {
        SCOPED_TRACE(wanted);
        // The expected time uses the gain that is returned, not the one asked for. With a gain of
        // 0 laying takes 8 s; a gain of exactly 0.5 would make it 8 / 1.5, about 5.33 s.
        float g = SetResearchGain(EnumResearchItem::LayingRate, wanted);
        ChickenEntity* c = Make(1);
        c->SetLayTimer(0);
        const float layTime = c->Data()->GetLayEggTime();
        ASSERT_EQ(layTime, 8.f);
        float took = Until(c, EnumChickenState::Birth, 20.f);
        EXPECT_NEAR(took, layTime / (1.f + g), 0.03f);
        c->Clear();
    }
}

TEST_F(ChickenBehaviourTest, LayingProgressPausesWhileLayingDraggedOrRunningIn) {
    struct Case {
        // Each case puts the chicken into one state through a lambda without captures, which
        // converts to a plain function pointer, and says whether the laying timer should keep
        // running there.
        const char* name;
        void (*enter)(ChickenEntity*);
        bool advances;
    };
    const Case cases[] = {
        {"Idle", [](ChickenEntity* c) { c->ChangeState(EnumChickenState::Idle); }, true},
        {"Eat", [](ChickenEntity* c) { c->ChangeState(EnumChickenState::Eat); }, true},
        {"Birth", [](ChickenEntity* c) { c->ChangeState(EnumChickenState::Birth); }, false},
        {"Merge", [](ChickenEntity* c) { c->Drag(true); }, false},
        {"RunToCoop",
         [](ChickenEntity* c) {
             c->RunToCoop({11.f, 0.f, -29.f});
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChickenEntity* c = Make(2);
        // Starting at 1 rather than 0 means a timer that is reset shows up as well as one that
        // advances. Without research it gains 0.5 in half a second; in a paused state it must stay
        // exactly 1.
        c->SetLayTimer(1.f);
        k.enter(c);
        Run(0.5f, 0.01f);  // shorter than laying, eating and the first idle decision
        if (k.advances)
            EXPECT_NEAR(c->layTimer(), 1.5f, 0.02f);
        else
            EXPECT_EQ(c->layTimer(), 1.f);
        c->Clear();
    }
}

TEST_F(ChickenBehaviourTest, AfterLayingAnAutoLayerWalksAwayOrElseGoesBackToIdle) {
    for (bool guideDone : {false, true}) {
        SCOPED_TRACE(guideDone);
        // Each pass needs its own farm, because a finished merge guide changes what the chicken
        // does after laying. The guide is completed only after Start and before the chicken is
        // made.
        FreshInstall();
        SkipFirstStart();
        ChickenMgr& m = Start();
        if (guideDone) CompleteMergeGuide();
        ChickenEntity* c = Make(1, {9.4f, 0.f, -27.3f});
        ASSERT_TRUE(c->Data()->AutoLay());
        // The timer is left 0.005 s short, so the single 0.01 s step below carries it over the
        // limit and into Birth.
        c->SetLayTimer(c->Data()->GetLayEggTime() - 0.005f);
        Step(0.01f);
        ASSERT_EQ(c->ChickenState(), EnumChickenState::Birth);
        // Long enough for laying to finish and the next state to be chosen, and short enough to
        // catch that state before it changes again.
        Run(0.8f, 0.01f);
        ASSERT_EQ(m.CoopEggList().size(), 1u);
        EXPECT_EQ(c->ChickenState(), guideDone ? EnumChickenState::Walk : EnumChickenState::Idle);
        EXPECT_EQ(c->layEggList().size(), 1u);
        // No second egg without the laying timer.
        Run(2.f, 0.01f);
        EXPECT_EQ(m.CoopEggList().size(), 1u);
        EXPECT_NE(c->ChickenState(), EnumChickenState::Birth);
    }
}

TEST_F(ChickenBehaviourTest, ALaidEggGrowsFallsAndOnlyThenCanBeTouched) {
    ChickenEntity* c = Make(3, {9.f, 0.f, -27.f});
    // The drop point is worked out from the chicken's transform before laying, so later movement
    // or turning of the chicken cannot shift the expected place.
    const engine::Vec3 drop = c->transform().TransformPoint(ChickenEntity::EggDropOffset());
    c->ChangeState(EnumChickenState::Birth);
    // At 0.82 s the egg is already out but not yet full size, so its collider is still off. The
    // further 0.25 s completes the growth and the fall.
    Run(0.82f, 0.01f);
    ASSERT_EQ(mgr().CoopEggList().size(), 1u);
    EggEntity* egg = mgr().CoopEggList()[0];
    EXPECT_EQ(egg->Type(), 3);
    EXPECT_EQ(egg->Value(), c->Data()->GetEggValue());
    auto* collider = egg->gameObject()->GetComponent<engine::Collider>();
    EXPECT_FALSE(collider->enabled());
    EXPECT_LT(egg->transform().localScale().x, 1.f);
    Run(0.25f, 0.01f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FLOAT_EQ(egg->transform().localScale().x, 1.f);
    engine::Vec3 p = egg->transform().position();
    EXPECT_NEAR(p.x, drop.x, 1e-4f);
    // Height is compared with the floor at 0 and not with the drop point, while x and z must match
    // it: the egg falls straight down.
    EXPECT_NEAR(p.y, 0.f, 1e-4f);
    EXPECT_NEAR(p.z, drop.z, 1e-4f);
}

TEST_F(ChickenBehaviourTest, ChickensStandStillUntilThePlayerHasMergedOnce) {
    std::vector<ChickenEntity*> flock;
    for (int i = 0; i < 4; ++i) flock.push_back(Make(1, SpawnSpots()[static_cast<size_t>(i * 3)]));
    std::set<EnumChickenState> seen;
    // 30 s of game time in 0.02 s steps. The set collects every state seen at the end of a step,
    // so a count of 0 means the flock never showed it.
    for (int i = 0; i < 1500; ++i) {
        Step(0.02f);
        for (ChickenEntity* c : flock) seen.insert(c->ChickenState());
    }
    EXPECT_EQ(seen.count(EnumChickenState::Walk), 0u);
    EXPECT_EQ(seen.count(EnumChickenState::Eat), 1u);

    CompleteMergeGuide();
    // The states from before the guide are dropped, so the Walk found below can only come from the
    // second run.
    seen.clear();
    for (int i = 0; i < 1500; ++i) {
        Step(0.02f);
        for (ChickenEntity* c : flock) {
            seen.insert(c->ChickenState());
            EXPECT_TRUE(CoopMgr::IsInCoop(c->transform().position()));
        }
    }
    EXPECT_EQ(seen.count(EnumChickenState::Walk), 1u);
}

TEST_F(ChickenBehaviourTest, DuringADragChickensOfTheSameTypeShowTheirCircleAndAllShowNumbers) {
    ChickenEntity* dragged = Make(3, SpawnSpots()[0]);
    ChickenEntity* same = Make(3, SpawnSpots()[5]);
    ChickenEntity* other = Make(2, SpawnSpots()[10]);
    dragged->Drag(true);
    EXPECT_EQ(dragged->ChickenState(), EnumChickenState::Merge);
    EXPECT_FALSE(dragged->gameObject()->GetComponent<engine::Collider>()->enabled());
    // Drag changes only the dragged chicken; this message is what reaches the others. It carries
    // the dragged chicken so that they can compare types: the other type 3 shows its circle, while
    // the type 2 and the dragged one do not.
    Send::SendMsg(SendType::MergeChicken, true, dragged);
    EXPECT_TRUE(same->selectCircle()->activeSelf());
    EXPECT_FALSE(dragged->selectCircle()->activeSelf());
    EXPECT_FALSE(other->selectCircle()->activeSelf());
    EXPECT_NEAR(same->selectCircle()->transform().position().y, 0.1f, 1e-4f);
    // The level number takes the place of the progress bar on all three chickens, whatever their
    // type.
    for (ChickenEntity* c : {dragged, same, other}) {
        EXPECT_TRUE(c->layEggUI()->Find("Canvas/TxtLevel")->activeSelf());
        EXPECT_FALSE(c->layEggUI()->Find("Canvas/Progress")->activeSelf());
    }
    EXPECT_EQ(other->layEggUI()->Find("Canvas/TxtLevel")->GetComponent<engine::Text>()->text(),
              "2");

    // Ending the drag sends false with no chicken, then releases the dragged one. Circles,
    // progress bars, state and collider must all return.
    Send::SendMsg(SendType::MergeChicken, false);
    dragged->Drag(false);
    EXPECT_EQ(dragged->ChickenState(), EnumChickenState::Idle);
    EXPECT_TRUE(dragged->gameObject()->GetComponent<engine::Collider>()->enabled());
    for (ChickenEntity* c : {dragged, same, other}) {
        EXPECT_FALSE(c->selectCircle()->activeSelf());
        EXPECT_TRUE(c->layEggUI()->Find("Canvas/Progress")->activeSelf());
    }
}

TEST_F(ChickenBehaviourTest, AChickenThatLeavesKeepsItsEggsOnTheFloor) {
    ChickenEntity* c = Make(1);
    c->ChangeState(EnumChickenState::Birth);
    // 1.1 s covers laying as well as the egg's growth and fall, so the egg is lying on the floor
    // when its chicken leaves.
    Run(1.1f, 0.01f);
    ASSERT_EQ(mgr().CoopEggList().size(), 1u);
    c->Clear();
    EXPECT_TRUE(mgr().allChickenEntityList().empty());
    ASSERT_EQ(mgr().CoopEggList().size(), 1u);
    // The pooled object comes back as a new chicken that knows nothing of the old egg.
    ChickenEntity* again = Make(1);
    // The same address shows that the object was reused, which is why its egg list has to be
    // emptied.
    EXPECT_EQ(again, c);
    EXPECT_TRUE(again->layEggList().empty());
    // The egg must still be collectable, and leave the manager's list, although the chicken that
    // laid it is gone.
    mgr().CoopEggList()[0]->Collect(false);
    EXPECT_TRUE(mgr().CoopEggList().empty());
}

TEST_F(ChickenBehaviourTest, StateNamesReadAndWrite) {
    for (int i = 0; i <= 5; ++i) {
        auto s = static_cast<EnumChickenState>(i);
        // Starting from Merge means that a parse which leaves its output alone is caught for every
        // other state.
        EnumChickenState back = EnumChickenState::Merge;
        ASSERT_TRUE(TryParse(ToString(s), back));
        EXPECT_EQ(back, s);
    }
    EXPECT_EQ(ToString(static_cast<EnumChickenState>(6)), "");
    // An unknown name must return false and leave the caller's value as it was.
    EnumChickenState keep = EnumChickenState::Eat;
    EXPECT_FALSE(TryParse("Fly", keep));
    EXPECT_EQ(keep, EnumChickenState::Eat);
    ChickenEntity* c = Make(1);
    // A number outside the known states must be reported as an error exactly once.
    c->ChangeState(static_cast<EnumChickenState>(7));
    EXPECT_EQ(Logged(engine::LogLevel::Error, "invalid state 7"), 1);
}

}  // namespace
}  // namespace game
