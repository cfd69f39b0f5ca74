/*
 * Drives the Animator component from JSON templates: its parameters, transitions, state time,
 * layers, poses, and the definition that equal templates share. A fixture turns a template into an
 * object in a World. A test then sets parameters or calls Play, runs frames, and reads back the
 * state name and normalised time. Parameters and Play take effect at once, but transitions are
 * judged only inside a frame, after the current state's time has advanced. Mistakes in a template
 * or a call do not stop the animator; they are logged, so many tests look for words in the
 * captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"

using namespace engine;
using nlohmann::json;

namespace {

// A walker's controller: idle and walk loop, eat plays once and returns to idle.
const char* kWalker = R"({
    "type": "Animator",
    "parameters": [ {"name": "Walk", "type": "bool"},
                    {"name": "Speed", "type": "float", "default": 1},
                    {"name": "Level", "type": "int", "default": 1},
                    {"name": "Eat", "type": "trigger"},
                    {"name": "Unused", "type": "trigger"} ],
    "states": [ {"name": "idle", "length": 2, "loop": true},
                {"name": "walk", "length": 1, "loop": true, "speedParameter": "Speed"},
                {"name": "eat", "length": 1},
                "birth" ],
    "defaultState": "idle",
    "transitions": [
        {"from": "idle", "to": "walk", "conditions": [{"parameter": "Walk", "equals": true}]},
        {"from": "walk", "to": "idle", "conditions": [{"parameter": "Walk", "equals": false}]},
        {"from": "any", "to": "eat", "conditions": [{"parameter": "Eat"}]},
        {"from": "eat", "to": "idle", "exitTime": 1}
    ]
})";

class AnimatorTest : public ::testing::Test {
  protected:
    // Capture must be on before a template is built, because broken entries are logged during
    // loading.
    AnimatorTest() { world.log().StartCapture(); }

    // Wraps the template in an object named "model" and returns its Animator, or null if no object
    // or no such component came out. A second call points object at the newer one; the earlier
    // object stays in the world and keeps running. Template text that is not valid JSON throws
    // from json::parse.
    Animator* Build(const std::string& animator) {
        // json::array makes the component list an array even with one entry; a bare brace list
        // around a single value is ambiguous in this library.
        json d = {{"name", "model"}, {"components", json::array({json::parse(animator)})}};
        object = world.InstantiateJson(d);
        return object ? object->GetComponent<Animator>() : nullptr;
    }

    // Quarter seconds add up exactly, so times can be compared exactly.
    void Run(float seconds) {
        // The frame count is cut to a whole number: 0.5 s gives 2 frames, and anything short of a
        // full quarter second is dropped. Pass multiples of 0.25, or less time runs than was asked
        // for.
        for (int frames = static_cast<int>(seconds * 4); frames > 0; --frames) world.Frame(0.25f);
    }

    World world{WorldOptions::Quiet()};
    // The object most recently made by Build, kept for tests that switch it on and off. The world
    // holds it, so the fixture does not delete it.
    GameObject* object = nullptr;
};

TEST_F(AnimatorTest, ParametersOfEachKindReadBackWhatWasSet) {
    Animator* a = Build(kWalker);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.f);
    EXPECT_EQ(a->GetInteger("Level"), 1);

    a->SetBool("Walk", true);
    a->SetFloat("Speed", 2.5f);
    a->SetInteger("Level", 7);
    // No transition of this template reads Unused, so it can be set here without moving the state
    // machine.
    a->SetTrigger("Unused");
    EXPECT_TRUE(a->GetBool("Walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(a->GetInteger("Level"), 7);
    EXPECT_TRUE(a->IsTriggerSet("Unused"));
    // A set trigger also reads as true through GetBool, without being consumed.
    EXPECT_TRUE(a->GetBool("Unused"));
    a->ResetTrigger("Unused");
    EXPECT_FALSE(a->IsTriggerSet("Unused"));
}

TEST_F(AnimatorTest, UndeclaredParametersAreAddedAndKindClashesAreRefused) {
    Animator* a = Build(kWalker);
    a->SetBool("Show", true);  // the laying display's flag, not in the template
    // Setting an unknown name declares it with the kind of the setter used, so that screens can
    // drive flags their template does not list.
    ASSERT_NE(a->FindParameter("Show"), nullptr);
    EXPECT_EQ(a->FindParameter("Show")->kind, AnimatorParameterKind::Bool);
    EXPECT_TRUE(a->GetBool("Show"));

    // A setter of the wrong kind neither converts the value nor changes the parameter's kind: Walk
    // stays a bool and stays false.
    a->SetFloat("Walk", 3.f);  // Walk is a bool
    EXPECT_TRUE(world.log().CapturedContains("SetFloat on bool parameter \"Walk\""));
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_EQ(a->GetInteger("Speed"), 0);  // read as the wrong kind: logged, default
    EXPECT_TRUE(world.log().CapturedContains("GetInteger on float parameter \"Speed\""));
    // Reading a name that was never declared or set gives the zero value of the kind asked for.
    EXPECT_FALSE(a->GetBool("Nothing"));
    EXPECT_FLOAT_EQ(a->GetFloat("Nothing"), 0.f);
}

TEST_F(AnimatorTest, BoolTransitionsFollowTheParameter) {
    Animator* a = Build(kWalker);
    EXPECT_EQ(a->currentStateName(), "idle");
    a->SetBool("Walk", true);
    EXPECT_EQ(a->currentStateName(), "idle") << "transitions wait for the update";
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "walk");
    // The quarter second of this frame was spent in idle before the transition was taken, so walk
    // begins at 0 and not at 0.25.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    a->SetBool("Walk", false);
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator* a = Build(kWalker);
    a->SetTrigger("Unused");
    // Eight frames pass, and triggers do not expire with time; only a taken transition or
    // ResetTrigger clears them.
    Run(2);
    EXPECT_TRUE(a->IsTriggerSet("Unused")) << "nothing reads it, so it waits";

    a->SetTrigger("Eat");
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "eat");
    EXPECT_FALSE(a->IsTriggerSet("Eat"));
    // The frame that entered eat left its time at 0. Two frames bring it to 0.5, which is short of
    // the exit time, and the next two bring it to 1, where the transition fires in that same
    // frame.
    Run(0.5f);
    EXPECT_EQ(a->currentStateName(), "eat");
    Run(0.5f);  // exit time 1 of a 1 s state
    EXPECT_EQ(a->currentStateName(), "idle");
    Run(1);
    EXPECT_EQ(a->currentStateName(), "idle") << "a consumed trigger fires once";
}

TEST_F(AnimatorTest, ResetTriggerCancelsTheTransition) {
    Animator* a = Build(kWalker);
    a->SetTrigger("Eat");
    // Transitions look at triggers only during an update, so a trigger set and reset between two
    // frames leaves no trace.
    a->ResetTrigger("Eat");
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "idle");
}

// One row of the condition table: set changes parameters on a fresh animator, and expected is the
// state after a single frame. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expected;
};

// Adds GetParam to the fixture, so that the table tests keep Build, Run and the captured log.
class AnimatorConditionTest : public AnimatorTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

// With the defaults (Flag true, Speed 1, Level 1, Go unset) none of the transitions holds, so a
// row only has to change what it tests. Start is the default state because it is listed first.
// Both stands ahead of Fast on purpose: Speed 6 satisfies both of them, and list order decides.
TEST_P(AnimatorConditionTest, TakesTheTransitionWhoseConditionsHold) {
    // "Start" leads to one state per kind of comparison; the first that holds wins.
    Animator* a = Build(R"({
        "type": "Animator",
        "parameters": [ {"name": "Flag", "type": "bool", "default": true},
                        {"name": "Speed", "type": "float", "default": 1},
                        {"name": "Level", "type": "int", "default": 1},
                        {"name": "Go", "type": "trigger"} ],
        "states": ["Start", "Fast", "Backwards", "Third", "NotThird", "FlagOff", "Both", "Went"],
        "transitions": [
            {"from": "Start", "to": "Both", "conditions": [{"parameter": "Speed", "greater": 5},
                                                          {"parameter": "Level", "equals": 9}]},
            {"from": "Start", "to": "Fast", "conditions": [{"parameter": "Speed", "greater": 2}]},
            {"from": "Start", "to": "Backwards", "conditions": [{"parameter": "Speed", "less": 0}]},
            {"from": "Start", "to": "Third", "conditions": [{"parameter": "Level", "equals": 3}]},
            {"from": "Start", "to": "NotThird", "conditions": [{"parameter": "Level", "notEquals": 1},
                                                              {"parameter": "Level", "less": 3}]},
            {"from": "Start", "to": "FlagOff", "conditions": [{"parameter": "Flag", "equals": false}]},
            {"from": "Start", "to": "Went", "conditions": [{"parameter": "Go"}]}
        ] })");
    ASSERT_NE(a, nullptr);
    GetParam().set(*a);
    // One frame is enough, and the target states have no way out, so the state read afterwards is
    // the one the conditions chose.
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), GetParam().expected);
}

// Comparisons are strict: Speed 2 is not greater than 2 and stays in Start. Level 2 differs from 1
// and is below 3, so it reaches NotThird. Level 9 alone fails Both on Speed and fails NotThird
// because 9 is not below 3, so nothing is taken.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"nothing", [](Animator&) {}, "Start"},
        ConditionCase{"floatAbove", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
        ConditionCase{"floatAtThresholdIsNotAbove", [](Animator& a) { a.SetFloat("Speed", 2); },
                      "Start"},
        ConditionCase{"floatBelow", [](Animator& a) { a.SetFloat("Speed", -0.5f); }, "Backwards"},
        ConditionCase{"intEquals", [](Animator& a) { a.SetInteger("Level", 3); }, "Third"},
        ConditionCase{"intNotEqualsAndLess", [](Animator& a) { a.SetInteger("Level", 2); },
                      "NotThird"},
        ConditionCase{"boolEqualsFalse", [](Animator& a) { a.SetBool("Flag", false); }, "FlagOff"},
        ConditionCase{"trigger", [](Animator& a) { a.SetTrigger("Go"); }, "Went"},
        ConditionCase{"allConditionsNeeded",
                      [](Animator& a) {
                          // Speed 6 would also lead to Fast; reaching Both shows that the earlier
                          // transition wins.
                          a.SetFloat("Speed", 6);
                          a.SetInteger("Level", 9);
                      },
                      "Both"},
        ConditionCase{"oneOfTwoIsNotEnough", [](Animator& a) { a.SetInteger("Level", 9); },
                      "Start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TriggerIsKeptWhenTheRestOfItsTransitionFails) {
    Animator* a = Build(R"({
        "type": "Animator",
        "states": ["A", "B"],
        "transitions": [ {"from": "A", "to": "B", "conditions": [{"parameter": "Go"},
                                                                {"parameter": "Ready", "equals": true}]} ]
    })");
    // The template declares no parameters, so Go comes into being here as a trigger, and Ready
    // counts as false until it is set.
    a->SetTrigger("Go");
    // Go holds but Ready does not. The trigger may be cleared only when the whole transition is
    // taken; clearing it while checking conditions would lose the request before Ready arrives.
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "A");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    a->SetBool("Ready", true);
    world.Frame(0.25f);
    EXPECT_EQ(a->currentStateName(), "B");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
}

// One row of the timing table: speed is the animator's own factor, seconds is the time to run, and
// normalized and loops are what the state must report afterwards. Keep seconds a multiple of 0.25,
// the step that Run takes.
struct TimeCase {
    const char* name;
    const char* state;
    float speed;
    float seconds;
    float normalized;
    int loops;
};

class AnimatorTimeTest : public AnimatorTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AnimatorTimeTest, StateTimeAdvancesByDeltaOverLength) {
    const TimeCase c = GetParam();
    Animator* a = Build(R"({
        "type": "Animator",
        "states": [ {"name": "idle", "length": 2, "loop": true},
                    {"name": "once", "length": 0.5},
                    {"name": "walk", "length": 1, "loop": true, "speedParameter": "Speed"} ] })");
    // Set for every row but felt only by walk, the one state that names Speed as its speed
    // parameter.
    a->SetFloat("Speed", 2);
    a->SetSpeed(c.speed);
    // Layer 0 from time 0. Play is needed because the template would otherwise start every row in
    // idle.
    ASSERT_TRUE(a->Play(c.state, 0, 0));
    Run(c.seconds);
    AnimatorStateInfo info = a->GetCurrentStateInfo();
    EXPECT_EQ(info.name, c.state);
    EXPECT_FLOAT_EQ(info.normalizedTime, c.normalized);
    EXPECT_EQ(info.completedLoops, c.loops);
}

INSTANTIATE_TEST_SUITE_P(Times, AnimatorTimeTest,
                         ::testing::Values(TimeCase{"loopPart", "idle", 1, 0.5f, 0.25f, 0},
                                           TimeCase{"loopWraps", "idle", 1, 2.5f, 0.25f, 1},
                                           TimeCase{"loopWhole", "idle", 1, 6, 0, 3},
                                           TimeCase{"animatorSpeed", "idle", 0.5f, 2, 0.5f, 0},
                                           TimeCase{"oncePart", "once", 1, 0.25f, 0.5f, 0},
                                           TimeCase{"onceClamps", "once", 1, 3, 1, 1},
                                           TimeCase{"speedParameter", "walk", 1, 0.25f, 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A speed parameter the template never declared counts from the frame it is first set.
TEST_F(AnimatorTest, SpeedParameterSetLateTakesEffectThen) {
    Animator* a = Build(R"({
        "type": "Animator",
        "states": [ {"name": "walk", "length": 1, "loop": true, "speedParameter": "Pace"} ] })");
    // While Pace has no value the state runs at normal speed, and not at the 0 an unknown float
    // reads as.
    Run(0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    a->SetFloat("Pace", 2);
    // Only the time after the change runs at double speed: 0.25 + 0.25 * 2 = 0.75. The part
    // already played is not rescaled.
    Run(0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, PlayStartsAStateFromANormalisedTime) {
    Animator* a = Build(kWalker);
    a->SetBool("Walk", true);  // so that walk does not turn straight back to idle
    // Play switches at once, with no frame in between, unlike a transition.
    ASSERT_TRUE(a->Play("walk", 0, 0.5f));
    EXPECT_EQ(a->currentStateName(), "walk");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);

    // Without a time a playing state carries on; with 0 it starts over.
    a->Play("walk");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
    a->Play("walk", 0, 0);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    // Leaving out the time starts a state that is not yet playing from 0.
    a->Play("eat");
    EXPECT_EQ(a->currentStateName(), "eat");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateChangesNothingAndSaysSo) {
    Animator* a = Build(kWalker);
    a->Play("walk", 0, 0.25f);
    // Neither an unknown name nor a layer that does not exist (this template has just layer 0) may
    // disturb the state already playing or its time.
    EXPECT_FALSE(a->Play("fly", 0, 0));
    EXPECT_FALSE(a->Play("walk", 3, 0));
    EXPECT_EQ(a->currentStateName(), "walk");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    EXPECT_TRUE(world.log().CapturedContains("no state \"fly\""));
}

TEST_F(AnimatorTest, LayersPlayIndependentlyAndLayerMinusOneFindsTheState) {
    Animator* a = Build(R"({
        "type": "Animator",
        "layers": [ {"name": "Body", "states": [{"name": "idle", "length": 1, "loop": true}]},
                    {"name": "Face", "states": ["blank", {"name": "blink", "length": 0.5}],
                     "defaultState": "blank"} ] })");
    ASSERT_EQ(a->layerCount(), 2);
    // No layer is given, so the layers are searched for one that has the state; blink is on layer
    // 1, and layer 0 goes on with idle.
    ASSERT_TRUE(a->Play("blink"));
    EXPECT_EQ(a->currentStateName(0), "idle");
    EXPECT_EQ(a->currentStateName(1), "blink");
    world.Frame(0.25f);
    // The same quarter second is 0.25 of the 1 s idle and 0.5 of the 0.5 s blink, because each
    // layer keeps its own time.
    EXPECT_FLOAT_EQ(a->normalizedTime(0), 0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(1), 0.5f);
    // Asking for a layer past the last one gives an empty name.
    EXPECT_EQ(a->currentStateName(5), "");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTargetUnlessAllowed) {
    Animator* a = Build(R"({
        "type": "Animator",
        "states": [ "idle", {"name": "hurt", "length": 1, "loop": true},
                    {"name": "flash", "length": 1, "loop": true} ],
        "transitions": [
            {"from": "any", "to": "hurt", "conditions": [{"parameter": "Hurt", "equals": true}]},
            {"from": "any", "to": "flash", "toSelf": true,
             "conditions": [{"parameter": "Flash", "equals": true}]} ] })");
    a->SetBool("Hurt", true);
    // The first frame enters hurt at 0 and the other two play 0.5 s of it. The condition holds in
    // those frames too, but a transition from any state skips a target that is already playing.
    Run(0.75f);
    EXPECT_EQ(a->currentStateName(), "hurt");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f) << "entered after the first frame, then played on";

    // Hurt has to be cleared first; left on, its transition would hold from flash as well and,
    // being listed earlier, pull the animator back to hurt.
    a->SetBool("Hurt", false);
    a->SetBool("Flash", true);
    // With toSelf the transition is taken again in every frame, after the time has advanced, so
    // each frame ends at 0.
    Run(0.75f);
    EXPECT_EQ(a->currentStateName(), "flash");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f) << "allowed to restart itself every update";
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateCountsWholePasses) {
    Animator* a = Build(R"({
        "type": "Animator",
        "states": [ {"name": "spin", "length": 1, "loop": true}, "done" ],
        "transitions": [ {"from": "spin", "to": "done", "exitTime": 2} ] })");
    // Exit time is compared with all the time spent, not with the wrapped value: after 1.75 s the
    // state shows 0.75 of its second pass, and the eighth frame reaches 2.
    Run(1.75f);
    EXPECT_EQ(a->currentStateName(), "spin");
    Run(0.25f);
    EXPECT_EQ(a->currentStateName(), "done");
}

// What must be found after switching off and on again, with the keep setting on or off.
struct KeepCase {
    bool keep;
    const char* state;
    float normalized;
    bool walk;
};

class AnimatorKeepTest : public AnimatorTest, public ::testing::WithParamInterface<KeepCase> {};

// Keeping preserves the state, its time and the parameters together. Resetting puts all three back
// to what the template says: idle at 0, Walk false, and Speed at its default of 1.
TEST_P(AnimatorKeepTest, DisablingKeepsOrResetsStateAndParameters) {
    Animator* a = Build(kWalker);
    a->SetKeepStateOnDisable(GetParam().keep);
    a->SetBool("Walk", true);
    world.Frame(0.25f);  // into walk
    a->Play("walk", 0, 0.5f);
    // Moved off its default of 1, so that a kept value and a reset one can be told apart.
    a->SetFloat("Speed", 3);

    object->SetActive(false);
    // The frame runs while the object is inactive and must not advance the state; the keep row
    // still expects exactly 0.5.
    world.Frame(0.25f);
    object->SetActive(true);
    EXPECT_EQ(a->currentStateName(), GetParam().state);
    EXPECT_FLOAT_EQ(a->normalizedTime(), GetParam().normalized);
    EXPECT_EQ(a->GetBool("Walk"), GetParam().walk);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), GetParam().keep ? 3.f : 1.f);

    // The same through the component's own switch.
    a->SetEnabled(false);
    // Switched back on with no frame run, so the state read next is what the switch itself left.
    a->SetEnabled(true);
    EXPECT_EQ(a->currentStateName(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(KeepOrNot, AnimatorKeepTest,
                         ::testing::Values(KeepCase{true, "walk", 0.5f, true},
                                           KeepCase{false, "idle", 0, false}),
                         [](const auto& info) {
                             // The flag is the only thing that tells the two rows apart, so the
                             // test names come from it.
                             return std::string(info.param.keep ? "keep" : "reset");
                         });

TEST_F(AnimatorTest, KeepStateComesFromTheTemplate) {
    Animator* a = Build(R"({"type": "Animator", "keepStateOnDisable": true,
                             "states": ["Appear", "Disappear"]})");
    EXPECT_TRUE(a->keepStateOnDisable());
    // Disappear is not the default state, so finding it again shows that it was kept; a reset
    // would land in Appear, the first state listed.
    a->Play("Disappear");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Disappear");
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    Animator* scaled = Build(R"({"type": "Animator", "states": [{"name": "s", "length": 1}]})");
    // This second Build repoints object, but the scaled animator lives on in the same world, so
    // one frame drives both.
    Animator* unscaled = Build(
        R"({"type": "Animator", "unscaledTime": true, "states": [{"name": "s", "length": 1}]})");
    world.time().SetTimeScale(0);
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.f);
    EXPECT_FLOAT_EQ(unscaled->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, BrokenTemplateEntriesAreSkippedWithALogLine) {
    Animator* a = Build(R"({
        "type": "Animator",
        "parameters": [ {"name": "X", "type": "colour"}, {"name": "Walk", "type": "bool"} ],
        "states": [ "idle", {"name": "bad", "length": -2}, {"length": 1}, "idle" ],
        "defaultState": "missing",
        "transitions": [ {"from": "idle", "to": "nowhere"},
                         {"from": "idle", "to": "bad", "conditions": [{"parameter": "Walk",
                                                                       "equals": "yes"}]},
                         {"from": "any", "to": "bad"} ] })");
    // Each bad entry is dropped or given a fallback on its own, so the template as a whole still
    // loads.
    ASSERT_NE(a, nullptr);
    // The default state names nothing that exists, so the first listed state is used.
    EXPECT_EQ(a->currentStateName(), "idle");
    // A bad length does not cost a state its place: it is logged and the state stays usable.
    EXPECT_TRUE(a->HasState("bad"));
    EXPECT_FALSE(a->HasParameter("X"));
    // All three transitions go: one has no such target, one compares with a text value, and one
    // has neither a condition nor an exit time. Kept without a condition, the last would fire in
    // every frame and pull the animator out of idle.
    EXPECT_EQ(a->layer(0)->transitions.size(), 0u);
    // Left are idle and bad; the entry without a name and the second idle are dropped.
    EXPECT_EQ(a->layer(0)->states.size(), 2u);
    Run(3);
    EXPECT_EQ(a->currentStateName(), "idle");
    // idle was given as a bare name, which means a length of 1 s.
    EXPECT_EQ(a->GetCurrentStateInfo().length, 1.f);
    // Each needle belongs to a different mistake above, so an entry that is skipped silently fails
    // here by name.
    for (const char* needle :
         {"colour", "needs a length", "needs a name", "listed twice", "default state \"missing\"",
          "unknown state \"nowhere\"", "neither a number", "has no condition"})
        EXPECT_TRUE(world.log().CapturedContains(needle)) << needle;
}

// The template, not the words of a name, says which motion the renderer draws.
TEST_F(AnimatorTest, PosesComeFromTheTemplate) {
    // Covers the places a pose can be named: the rest pose, a state, a bool and a float parameter.
    // Where the template gives none, as for s2, the bare name s3 and the trigger Eat, the result
    // is None and nothing is logged.
    Animator* a = Build(R"({
        "type": "Animator", "restPose": "breathe",
        "parameters": [ {"name": "Walk", "type": "bool", "pose": "bob"},
                        {"name": "Speed", "type": "float", "default": 1, "pose": "pace"},
                        {"name": "Eat", "type": "trigger"} ],
        "states": [ {"name": "s1", "pose": "squat"}, {"name": "s2"}, "s3" ] })");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->restPose(), AnimatorPose::Breathe);
    EXPECT_EQ(a->GetCurrentStateInfo().pose, AnimatorPose::Squat);
    a->Play("s2");
    EXPECT_EQ(a->GetCurrentStateInfo().pose, AnimatorPose::None);
    a->Play("s3");
    EXPECT_EQ(a->GetCurrentStateInfo().pose, AnimatorPose::None);
    EXPECT_EQ(a->FindParameter("Walk")->pose, AnimatorPose::Bob);
    EXPECT_EQ(a->FindParameter("Speed")->pose, AnimatorPose::Pace);
    EXPECT_EQ(a->FindParameter("Eat")->pose, AnimatorPose::None);
    a->SetBool("Added", true);  // set at run time: no template, so no pose
    EXPECT_EQ(a->FindParameter("Added")->pose, AnimatorPose::None);
    EXPECT_FALSE(world.log().CapturedContains("pose"));
}

// One template with a pose that cannot be used, and the part of the log line that must name the
// problem.
struct BadPose {
    const char* name;
    const char* animator;  // the values after "type"
    const char* logged;
};

class AnimatorBadPoseTest : public AnimatorTest, public ::testing::WithParamInterface<BadPose> {};

// A pose the renderer cannot draw there is named in the log with the object's path and shows
// nothing; the rest of the template still loads.
TEST_P(AnimatorBadPoseTest, IsLoggedWithThePathAndShowsNothing) {
    // The animator sits on a child so that the logged path has two parts, Hen/body. The row's text
    // is pasted between the type entry and the closing brace, so it must hold complete key and
    // value pairs with no comma at either end.
    json d = {{"name", "Hen"},
              {"children",
               json::array({json{
                   {"name", "body"},
                   {"components", json::array({json::parse(std::string(R"({"type": "Animator", )") +
                                                           GetParam().animator + "}")})}}})}};
    GameObject* root = world.InstantiateJson(d);
    Animator* a = root->Find("body")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // Every row declares a state s, which must survive the bad pose beside it or on it.
    EXPECT_TRUE(a->HasState("s"));
    EXPECT_EQ(a->GetCurrentStateInfo().pose, AnimatorPose::None);
    EXPECT_EQ(a->restPose(), AnimatorPose::None);
    for (const AnimatorParameter& p : a->parameters()) EXPECT_EQ(p.pose, AnimatorPose::None);
    EXPECT_TRUE(world.log().CapturedContains("Animator on Hen/body: "));
    EXPECT_TRUE(world.log().CapturedContains(GetParam().logged)) << GetParam().logged;
    // The log line also says what follows from the mistake, so a still figure can be traced to its
    // template.
    EXPECT_TRUE(world.log().CapturedContains("; no motion"));
}

// Names are matched with their case, so "Bob" is unknown although "bob" exists. A known pose must
// also fit its place: pace belongs to float parameters and not to states or bools, bob does not
// fit a float, and a trigger takes no pose at all.
INSTANTIATE_TEST_SUITE_P(
    Poses, AnimatorBadPoseTest,
    ::testing::Values(BadPose{"unknownOnAState", R"("states": [{"name": "s", "pose": "hop"}])",
                              R"(unknown pose "hop" for state "s")"},
                      BadPose{"wrongCase", R"("states": [{"name": "s", "pose": "Bob"}])",
                              R"(unknown pose "Bob")"},
                      BadPose{"unknownRestPose", R"("restPose": "wiggle", "states": ["s"])",
                              R"(unknown pose "wiggle" for the rest pose)"},
                      BadPose{"paceOnAState", R"("states": [{"name": "s", "pose": "pace"}])",
                              R"(pose "pace" does not fit state "s")"},
                      BadPose{"motionOnAFloat",
                              R"("parameters": [{"name": "Speed", "type": "float", "pose": "bob"}],
                   "states": ["s"])",
                              R"(pose "bob" does not fit float parameter "Speed")"},
                      BadPose{"paceOnABool",
                              R"("parameters": [{"name": "Walk", "type": "bool", "pose": "pace"}],
                   "states": ["s"])",
                              R"(pose "pace" does not fit bool parameter "Walk")"},
                      BadPose{"poseOnATrigger",
                              R"("parameters": [{"name": "Eat", "type": "trigger", "pose": "peck"}],
                   "states": ["s"])",
                              R"(trigger parameter "Eat" cannot show a pose)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Animators loaded from the same values share what the template says (states, transitions, the
// declared parameters) and keep apart what plays.
class AnimatorSharingTest : public AnimatorTest {
  protected:
    // Like Build, but with a name for each object and without touching object, since these tests
    // hold several animators at once.
    Animator* Make(const std::string& name, const std::string& animator) {
        json d = {{"name", name}, {"components", json::array({json::parse(animator)})}};
        GameObject* o = world.InstantiateJson(d);
        return o ? o->GetComponent<Animator>() : nullptr;
    }
};

TEST_F(AnimatorSharingTest, SameValuesShareTheDefinitionButNotTheState) {
    Animator* a = Make("a", kWalker);
    Animator* b = Make("b", kWalker);
    ASSERT_TRUE(a && b);
    // Equal template values must lead to one definition, not to two equal copies.
    EXPECT_EQ(a->definition(), b->definition());
    a->SetBool("Walk", true);
    b->SetTrigger("Eat");
    a->SetFloat("Speed", 0.5f);
    // In the first frame a enters walk and b enters eat; in the second a advances by 0.25 * 0.5. A
    // parameter value stored in the shared definition would show up in the other animator below.
    Run(0.5f);
    EXPECT_EQ(a->currentStateName(), "walk");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);  // one frame at half speed on a 1 s walk
    EXPECT_EQ(b->currentStateName(), "eat");
    EXPECT_FALSE(b->GetBool("Walk"));
    EXPECT_FLOAT_EQ(b->GetFloat("Speed"), 1.f);
    EXPECT_EQ(a->parameters().size(), b->parameters().size());
}

// A speed parameter the template left out is each animator's own once set.
TEST_F(AnimatorSharingTest, AnUndeclaredSpeedParameterIsLookedUpPerAnimator) {
    const char* late = R"({"type": "Animator",
        "states": [{"name": "run", "length": 1, "loop": true, "speedParameter": "Pace"}]})";
    Animator* a = Make("a", late);
    Animator* b = Make("b", late);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->definition(), b->definition());
    // b now lists Other before Pace while a lists only Pace. A position remembered in the shared
    // definition would therefore point at the wrong parameter for one of them.
    b->SetBool("Other", true);  // b's parameters now differ in order from a's
    b->SetFloat("Pace", 0.5f);
    a->SetFloat("Pace", 2.f);
    // One frame at each animator's own pace: 0.25 * 2 = 0.5 for a and 0.25 * 0.5 = 0.125 for b.
    Run(0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(b->normalizedTime(), 0.125f);
}

TEST_F(AnimatorSharingTest, OtherValuesAndReloadsGetTheirOwnDefinition) {
    Animator* a = Make("a", kWalker);
    Animator* b = Make("b", kWalker);
    Animator* c = Make("c", R"({"type": "Animator", "states": ["idle", "sleep"]})");
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->definition(), c->definition());
    // Loading again gives a another definition and starts it in the new default state. The old
    // definition must not be edited in place, because b is still playing from it.
    a->Load(json::parse(R"({"type": "Animator", "states": ["sit"]})"));
    EXPECT_EQ(a->currentStateName(), "sit");
    EXPECT_FALSE(a->HasParameter("Walk"));
    EXPECT_EQ(b->currentStateName(), "idle");
    EXPECT_TRUE(b->HasState("eat"));
    EXPECT_TRUE(b->HasParameter("Walk"));
}

// Once every animator of some values is gone, the next one builds them again.
TEST_F(AnimatorSharingTest, ValuesLoadAgainAfterTheirAnimatorsAreGone) {
    Animator* a = Make("a", kWalker);
    ASSERT_NE(a, nullptr);
    a->SetBool("Walk", true);
    Run(0.25f);
    world.Destroy(a->gameObject());
    // A frame of zero length lets the world run an update after the destroy without any time
    // passing. The pointer a must not be used from here on.
    world.Frame(0);
    Animator* b = Make("b", kWalker);
    ASSERT_NE(b, nullptr);
    // The new animator starts from the template's defaults; the Walk flag and walk state of the
    // destroyed one do not come back.
    EXPECT_EQ(b->currentStateName(), "idle");
    b->SetBool("Walk", true);
    Run(0.25f);
    EXPECT_EQ(b->currentStateName(), "walk");
}

// What loading logs names the object it is about, so values that log are loaded for each.
TEST_F(AnimatorSharingTest, ValuesThatLogAreLoggedForEveryAnimator) {
    const char* bad = R"({"type": "Animator", "states": [{"name": "s", "pose": "hop"}]})";
    Animator* a = Make("Hen", bad);
    Animator* b = Make("Duck", bad);
    ASSERT_TRUE(a && b);
    // The values are equal, yet the definitions differ: sharing the first would skip the second
    // load, and the log would then name Hen but never Duck.
    EXPECT_NE(a->definition(), b->definition());
    EXPECT_TRUE(world.log().CapturedContains("Animator on Hen: unknown pose"));
    EXPECT_TRUE(world.log().CapturedContains("Animator on Duck: unknown pose"));
}

}  // namespace
