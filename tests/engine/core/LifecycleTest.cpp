/*
 * Pins down when the engine calls a component's methods and in what order. Probe and a few small
 * components write "label:Event" strings into one global list, and the tests drive a World by hand
 * through Frame, Destroy, SetActive and SetEnabled and compare the list with the exact sequence
 * expected. Tests often clear the list after their setup, so that only the steps of interest are
 * compared. Others cover weak references, the components stamp, and objects built from JSON
 * templates.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Shared by all tests and all components here, so events from different objects fall into one
// sequence. The fixture empties it before each test.
std::vector<std::string> g_events;

class Probe : public Component {
  public:
    // Events logged before a test or a template sets the label carry this default.
    std::string label = "probe";
    int updates = 0;
    // Keeps the current label when the template gives none.
    void Load(const nlohmann::json& v) override { label = v.value("label", label); }

  protected:
    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    void Update() override {
        ++updates;
        g_events.push_back(label + ":Update");
    }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
    void OnApplicationFocus(bool f) override {
        g_events.push_back(label + (f ? ":Focus" : ":Blur"));
    }
};

// Adds a component to another object from inside its own update.
class Spawner : public Component {
  public:
    Probe* spawned = nullptr;

  protected:
    // Spawns once only; the new Probe's Awake runs inside AddComponent, before the label below is
    // set.
    void Update() override {
        if (spawned) return;
        spawned = world().CreateObject("late")->AddComponent<Probe>();
        spawned->label = "late";
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    // A new world for every test, as gtest builds a new fixture object for each.
    World world{WorldOptions::Quiet()};
};

// The label is set after AddComponent. On an active object Awake and OnEnable have by then been
// logged as "probe"; under an inactive parent they are still to come and will use the label.
Probe* MakeProbe(World& w, const char* label, GameObject* parent = nullptr) {
    auto* p = w.CreateObject(label, parent)->AddComponent<Probe>();
    p->label = label;
    return p;
}

TEST_F(LifecycleTest, AwakeEnableStartUpdateInCreationOrder) {
    Probe* a = world.CreateObject("a")->AddComponent<Probe>();
    Probe* b = world.CreateObject("b")->AddComponent<Probe>();
    a->label = "a";  // Awake already ran with the default label
    b->label = "b";
    world.Frame(0.1f);
    world.Frame(0.1f);
    // Awake and OnEnable run at once inside AddComponent, while Start waits for the first frame.
    // Start comes right before that component's own first Update, not in a pass of its own: a
    // starts and updates before b starts.
    std::vector<std::string> expected = {
        "probe:Awake", "probe:OnEnable", "probe:Awake", "probe:OnEnable", "a:Start",
        "a:Update",    "b:Start",        "b:Update",    "a:Update",       "b:Update"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, ComponentsMadeDuringAFrameStartOnTheNext) {
    auto* spawner = world.CreateObject("s")->AddComponent<Spawner>();
    world.Frame(0.1f);
    ASSERT_NE(spawner->spawned, nullptr);
    // The spawned Probe sits after the spawner in creation order, and still this frame must not
    // reach it.
    EXPECT_EQ(spawner->spawned->updates, 0);
    world.Frame(0.1f);
    EXPECT_EQ(spawner->spawned->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndSkipUpdates) {
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    Probe* p = MakeProbe(world, "child", parent);
    world.Frame(0.1f);
    // Not even Awake has run, though a whole frame has passed.
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    world.Frame(0.1f);
    std::vector<std::string> expected = {"child:Awake", "child:OnEnable", "child:Start",
                                         "child:Update"};
    EXPECT_EQ(g_events, expected);
    g_events.clear();
    p->SetEnabled(false);
    world.Frame(0.1f);
    // The component went off with SetEnabled, so switching its object off must not log a second
    // OnDisable.
    p->gameObject()->SetActive(false);  // already disabled: nothing more
    EXPECT_EQ(g_events, std::vector<std::string>{"child:OnDisable"});
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    EXPECT_TRUE(parent->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsNotice) {
    Probe* p = MakeProbe(world, "p");
    GameObject* child = world.CreateObject("child", p->gameObject());
    // The references are taken while everything is alive. After the frame that removes the
    // objects, p and child dangle and only these may be asked.
    Ref<GameObject> keptObject = p->gameObject();
    Ref<GameObject> keptChild = child;
    Ref<Probe> keptProbe = p;
    world.Frame(0.1f);
    g_events.clear();
    world.Destroy(p->gameObject());
    EXPECT_TRUE(keptObject.Alive());  // still there until the frame ends
    // Marked at once, which is why the raw pointer may still be used here.
    EXPECT_TRUE(p->gameObject()->destroyed());
    EXPECT_EQ(world.Find("p"), nullptr);  // but no longer found
    world.Frame(0.1f);
    EXPECT_FALSE(keptObject.Alive());
    EXPECT_FALSE(keptChild.Alive());
    EXPECT_EQ(keptProbe.Get(), nullptr);
    // No p:Update appears, so a destroyed object gets no further update in the frame that removes
    // it. OnDisable comes before OnDestroy. The child holds no component and logs nothing.
    std::vector<std::string> expected = {"p:OnDisable", "p:OnDestroy"};
    EXPECT_EQ(g_events, expected);
    world.Destroy(static_cast<GameObject*>(nullptr));  // harmless
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Probe* p = MakeProbe(world, "p");
    Ref<Probe> kept = p;
    // Fetched before the destroy, since p can't be followed once the frame has freed it.
    GameObject* o = p->gameObject();
    world.Destroy(p);
    world.Frame(0.1f);
    EXPECT_FALSE(kept.Alive());
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(world.Find("p"), o);
}

// Readers that keep what they learnt of an object's components rely on the stamp moving with
// every change, and on a new object (maybe at a freed address) never matching an old one.
TEST_F(LifecycleTest, ComponentsStampMovesWithEveryChangeAndIsNeverShared) {
    GameObject* o = world.CreateObject("o");
    // Collects four stamps: the new object, after adding a component, after the component is gone,
    // and a second object made after the first was freed.
    std::vector<uint64_t> seen = {o->componentsStamp()};
    Probe* p = o->AddComponent<Probe>();
    seen.push_back(o->componentsStamp());
    world.Frame(0.1f);
    EXPECT_EQ(o->componentsStamp(), seen.back()) << "a frame alone changes nothing";
    world.Destroy(p);
    // Destroy takes effect in the frame, so the stamp is read after it.
    world.Frame(0.1f);
    seen.push_back(o->componentsStamp());
    world.Destroy(o);
    world.Frame(0.1f);
    seen.push_back(world.CreateObject("o")->componentsStamp());
    // Each stamp must be greater than the one before, so no two of the four are equal, even across
    // the two objects.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
}

TEST_F(LifecycleTest, FocusReachesActiveComponents) {
    MakeProbe(world, "on");
    Probe* off = MakeProbe(world, "off");
    off->gameObject()->SetActive(false);
    // Drops the setup events, among them the OnDisable from switching "off" away.
    g_events.clear();
    world.SendFocus(false);
    EXPECT_EQ(g_events, std::vector<std::string>{"on:Blur"});
}

TEST_F(LifecycleTest, TemplatesBuildTreesWithRegisteredComponents) {
    // Links the "type" text in the template to the C++ class, so it has to come before the
    // template is built.
    world.registry().Register<Probe>("Probe");
    auto description = nlohmann::json::parse(R"({
        "name": "Coop", "layer": "Chicken", "position": [1, 2, 3],
        "components": [{"type": "Probe", "label": "coop"}, {"type": "NoSuchThing"}],
        "children": [
            {"name": "HousePos", "children": [{"name": "0", "position": [7, 0, -25]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}
        ]})");
    world.log().StartCapture();
    GameObject* coop = world.InstantiateJson(description);
    // The unknown component type does not stop the rest of the tree from being built.
    ASSERT_NE(coop, nullptr);
    EXPECT_EQ(coop->name(), "Coop");
    EXPECT_EQ(coop->layer(), world.layers().NameToLayer("Chicken"));
    // Positions add up down the tree: (1, 2, 3) for Coop, nothing for HousePos, then (7, 0, -25),
    // which gives (8, 2, -22).
    EXPECT_EQ(coop->Find("HousePos/0")->transform().position(), Vec3(8, 2, -22));
    EXPECT_FALSE(coop->Find("Hidden")->activeSelf());
    // Values load before Awake; the inactive child is not awoken.
    EXPECT_EQ(g_events, (std::vector<std::string>{"coop:Awake", "coop:OnEnable"}));
    EXPECT_TRUE(world.log().CapturedContains("NoSuchThing"));
    // An unknown template path gives null and does not throw.
    EXPECT_EQ(world.Instantiate("no/such/template"), nullptr);
}

// A placement value that cannot be read whole keeps the object where it was, with a log line.
TEST_F(LifecycleTest, TemplatePlacementIsTakenWholeOrNotAtAll) {
    world.log().StartCapture();
    // Each value is wrong in its own way: a layer past the 32 bits of a mask, a text among
    // numbers, a number too large for a float, a list that is too short, and a tag that is not a
    // text. Only "scale": 2 is good, and a single number there means the same scale on all three
    // axes.
    GameObject* o = world.InstantiateJson(nlohmann::json::parse(R"({
        "name": "hen", "layer": 40, "position": [1, "x", 3], "rotation": [0, 1e39, 0],
        "scale": 2, "children": [{"name": "chick", "scale": [1, 2], "tag": 5}]})"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->layer(), 0);
    // Not (1, 0, 3): the two good numbers are dropped along with the bad one.
    EXPECT_EQ(o->transform().localPosition(), Vec3(0));
    EXPECT_EQ(o->transform().localEulerAngles(), Vec3(0));
    EXPECT_EQ(o->transform().localScale(), Vec3(2));
    EXPECT_EQ(o->Find("chick")->transform().localScale(), Vec3(1));
    // Each line names the object that held the value, so the child's faults are logged under chick
    // and not under hen.
    for (const char* needle :
         {"template object hen: \"layer\"", "template object hen: \"position\"",
          "template object hen: \"rotation\"", "template object chick: \"scale\"",
          "template object chick: \"tag\""})
        EXPECT_TRUE(world.log().CapturedContains(needle)) << needle;
}

// Only late work: it must keep its LateUpdate though it has no Update.
class LateOnly : public Component {
  public:
    std::string label;

  protected:
    void Start() override { g_events.push_back(label + ":Start"); }
    void LateUpdate() override { g_events.push_back(label + ":Late"); }
};

TEST_F(LifecycleTest, FrameOrderSurvivesDestroysAndComponentsWithoutUpdates) {
    Probe* a = MakeProbe(world, "a");
    Probe* b = MakeProbe(world, "b");
    auto* late = world.CreateObject("l")->AddComponent<LateOnly>();
    late->label = "l";
    Probe* c = MakeProbe(world, "c");
    world.Frame(0.1f);
    // Leaves a gap between a and c, and d is then added at the end; the order of the others must
    // not shift.
    world.Destroy(b->gameObject());
    world.Frame(0.1f);
    Probe* d = MakeProbe(world, "d");
    g_events.clear();
    world.Frame(0.1f);
    world.Frame(0.1f);
    // All updates come before any late update, so l:Late follows d even though l was made earlier.
    // Only d still has to start, since the others did so in the first frame.
    std::vector<std::string> expected = {"a:Update", "c:Update", "d:Start",  "d:Update", "l:Late",
                                         "a:Update", "c:Update", "d:Update", "l:Late"};
    EXPECT_EQ(g_events, expected);
    (void)a, (void)c, (void)d;
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsReparentingAndTemplates) {
    GameObject* off = world.CreateObject("off");
    off->SetActive(false);
    GameObject* on = world.CreateObject("on");
    Probe* p = MakeProbe(world, "p", on);
    GameObject* grandchild = world.CreateObject("g", p->gameObject());
    world.Frame(0.1f);
    g_events.clear();
    p->gameObject()->SetParent(off);
    // Asked of the grandchild, two levels below the inactive parent, before any frame has run.
    EXPECT_FALSE(grandchild->activeInHierarchy());
    world.Frame(0.1f);
    // The component goes off with its new parent and logs no Update in that frame.
    EXPECT_EQ(g_events, std::vector<std::string>{"p:OnDisable"});
    off->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    // Moved to the top level, so switching its former parent off no longer reaches it.
    p->gameObject()->SetParent(nullptr);
    off->SetActive(false);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    GameObject* built = world.InstantiateJson(
        nlohmann::json::parse(R"({"name": "t", "children": [{"name": "hid", "active": false,
        "children": [{"name": "deep"}]}]})"),
        on);
    ASSERT_NE(built, nullptr);
    // "deep" is not marked inactive itself; it takes that from "hid" above it, while the root
    // stays active.
    EXPECT_FALSE(built->Find("hid/deep")->activeInHierarchy());
    EXPECT_TRUE(built->activeInHierarchy());
    // An object made under an inactive parent starts out inactive.
    GameObject* late = world.CreateObject("late", built->Find("hid"));
    EXPECT_FALSE(late->activeInHierarchy());
}

// Switches other components on and off from inside its own update.
class Switcher : public Component {
  public:
    // Applied in list order at the next update and then cleared, so each move happens once. The
    // pointers are not owned and must still be valid at that update.
    std::vector<std::pair<Component*, bool>> moves;

  protected:
    void Update() override {
        g_events.push_back("switch:Update");
        for (auto [c, on] : moves) c->SetEnabled(on);
        moves.clear();
    }
};

// Components switched on keep their creation place in the frame, whatever order they were
// switched in; one switched on during a pass runs in it only if the pass has not passed it yet
// (the late pass then starts it).
TEST_F(LifecycleTest, SwitchingComponentsOnKeepsCreationOrder) {
    Probe* early = MakeProbe(world, "early");
    auto* sw = world.CreateObject("sw")->AddComponent<Switcher>();
    Probe* late = MakeProbe(world, "late");
    Probe* flicker = MakeProbe(world, "flicker");
    // Switched off before any frame, so early and late have not had their Start yet, while flicker
    // starts in the frame below.
    early->SetEnabled(false);
    late->SetEnabled(false);
    world.Frame(0.1f);
    g_events.clear();
    // The moves run in the middle of the update pass: early lies behind the switcher, late and
    // flicker ahead of it.
    sw->moves = {{late, true}, {early, true}, {flicker, false}, {flicker, true}};
    world.Frame(0.1f);
    // The pass still has late ahead, so late starts and updates in this frame. It has already gone
    // by early, which therefore only starts, in the late pass after every update. Flicker goes off
    // and on again before its turn, so it updates once and has no second Start.
    std::vector<std::string> first = {"switch:Update",     "late:OnEnable",    "early:OnEnable",
                                      "flicker:OnDisable", "flicker:OnEnable", "late:Start",
                                      "late:Update",       "flicker:Update",   "early:Start"};
    EXPECT_EQ(g_events, first);
    g_events.clear();
    world.Frame(0.1f);
    // Early now updates first, by its creation place, although it was switched on after late.
    std::vector<std::string> second = {"early:Update", "switch:Update", "late:Update",
                                       "flicker:Update"};
    EXPECT_EQ(g_events, second);
    // Off, on and off again across frames: no update while off, its place kept when back.
    g_events.clear();
    // OnDisable is logged at once, before the frame's updates.
    early->SetEnabled(false);
    world.Frame(0.1f);
    early->SetEnabled(true);
    world.Frame(0.1f);
    // Early returns to the front of the pass and goes straight to Update, since Start runs only
    // once.
    std::vector<std::string> third = {"early:OnDisable", "switch:Update",  "late:Update",
                                      "flicker:Update",  "early:OnEnable", "early:Update",
                                      "switch:Update",   "late:Update",    "flicker:Update"};
    EXPECT_EQ(g_events, third);
}

}  // namespace
