/*
 * Drives Fsm with small states that write to a log held by their owner, and compares whole logs to
 * pin down the order of init, enter, update, leave and destroy. A machine gets a name, a pointer
 * to its owner and a list of shared state objects, and finds a state by its class. Misuse is
 * checked through the exact exception text, caught by MessageOf. The states sit in a named
 * namespace because that text contains their qualified class names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Fsm.h"
#include "game/core/KorvelException.h"

namespace fsmtest {

using game::Fsm;
using game::FsmState;

// The owner type of the machines. All states reach the same log through fsm.Owner(), so its order
// is the order of steps across states.
struct Hen {
    std::vector<std::string> log;
};

// Notes every lifecycle step in the owner's log.
template <class Self>
struct Noting : FsmState<Hen> {
    // Prefix that tells in the shared log which state wrote a line, as in "idle:enter".
    std::string tag;
    explicit Noting(std::string t) : tag(std::move(t)) {}
    void Note(Fsm<Hen>& fsm, const std::string& what) { fsm.Owner()->log.push_back(tag + what); }
    void OnInit(Fsm<Hen>& fsm) override { Note(fsm, ":init"); }
    void OnEnter(Fsm<Hen>& fsm) override { Note(fsm, ":enter"); }
    void OnUpdate(Fsm<Hen>& fsm) override { Note(fsm, ":update"); }
    // The flag picks the suffix, so a leave caused by ShutDown can be told from one caused by
    // ChangeState.
    void OnLeave(Fsm<Hen>& fsm, bool isShutDown) override {
        Note(fsm, isShutDown ? ":leave(shutdown)" : ":leave");
    }
    void OnDestroy(Fsm<Hen>& fsm) override { Note(fsm, ":destroy"); }
};

// Each state needs a class of its own, because a machine refuses two states of one class.
struct Idle : Noting<Idle> {
    Idle() : Noting("idle") {}
};
struct Walk : Noting<Walk> {
    Walk() : Noting("walk") {}
};
// Never given to a machine here, so it serves as the valid state class that a lookup can't find.
struct Peck : Noting<Peck> {
    Peck() : Noting("peck") {}
};
// Not derived from FsmState. ClassOf still accepts it, so the refusal comes at run time from
// HasState.
struct NotAState {};

}  // namespace fsmtest

namespace game {
namespace {

using fsmtest::Hen;
using fsmtest::Idle;
using fsmtest::Peck;
using fsmtest::Walk;
using Machine = Fsm<Hen>;
using States = std::vector<Machine::StatePtr>;

// Runs f and returns the text of the KorvelException it throws. A missing exception gives a marker
// text that matches no expected message, and an exception of another type passes through and fails
// the test.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const KorvelException& e) {
        return e.what();
    }
    return "(no exception)";
}

class FsmTest : public ::testing::Test {
  protected:
    // Idle is added before Walk, and the init and destroy lines in the logs follow that order. The
    // machine points at the fixture's hen, which outlives the machines local to a test.
    Machine Make(std::string name = "brain") {
        return Machine(std::move(name), &hen, {std::make_shared<Idle>(), std::make_shared<Walk>()});
    }
    Hen hen;
};

TEST_F(FsmTest, ConstructionErrors) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string message;
    };
    Hen owner;
    // A named machine appears as owner class, dot and name, as in "fsmtest::Hen.m". With an empty
    // name the dot goes too, leaving "fsmtest::Hen".
    const Case cases[] = {
        {"no owner", [] { Machine("m", nullptr, {std::make_shared<Idle>()}); },
         "FSM owner is invalid"},
        {"no states", [&] { Machine("m", &owner, {}); }, "FSM states is invalid"},
        {"a missing state",
         [&] {
             Machine("m", &owner, {std::make_shared<Idle>(), nullptr});
         },
         "FSM states is invalid"},
        {"the same class twice",
         [&] {
             Machine("m", &owner, {std::make_shared<Idle>(), std::make_shared<Idle>()});
         },
         "FSM:'fsmtest::Hen.m' state:'fsmtest::Idle' is already exist!"},
        {"unnamed machine in the message",
         [&] {
             Machine("", &owner, {std::make_shared<Walk>(), std::make_shared<Walk>()});
         },
         "FSM:'fsmtest::Hen' state:'fsmtest::Walk' is already exist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.make), c.message);
    }
}

TEST_F(FsmTest, StatesAddedBeforeAFailureWereInitialised) {
    // The message is ignored, as the log is what counts. Two init lines show that the states are
    // checked and initialised one by one, so the null at the end is met after Idle and Walk were
    // set up. No destroy line follows for them.
    MessageOf([&] {
        Machine("m", &hen, {std::make_shared<Idle>(), std::make_shared<Walk>(), nullptr});
    });
    EXPECT_EQ(hen.log, (std::vector<std::string>{"idle:init", "walk:init"}));
}

TEST_F(FsmTest, RunsEntersUpdatesAndChanges) {
    Machine fsm = Make();
    EXPECT_FALSE(fsm.IsRunning());
    EXPECT_EQ(fsm.FsmStateCount(), 2);
    fsm.Update();  // no current state: nothing
    fsm.Start<Idle>();
    // Set to a value other than 0 so that the reset done by ChangeState can be seen below.
    fsm.CurrentstateTime = 4;
    fsm.Update();
    fsm.ChangeState<Walk>();
    EXPECT_EQ(fsm.CurrentstateTime, 0);
    fsm.ChangeState<Walk>();  // leaves and re-enters itself
    EXPECT_TRUE(fsm.IsRunning());
    EXPECT_EQ(fsm.CurrentStateName(), "fsmtest::Walk");
    // The Update before Start leaves no line. The last two entries come from changing Walk to
    // Walk, which is carried out like any other change.
    EXPECT_EQ(hen.log,
              (std::vector<std::string>{"idle:init", "walk:init", "idle:enter", "idle:update",
                                        "idle:leave", "walk:enter", "walk:leave", "walk:enter"}));
}

TEST_F(FsmTest, MisuseMessages) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> act;
        std::string message;
    };
    // Texts are compared whole, spacing included: a duplicate state reports "FSM:'" while an
    // unknown one reports "FSM: '". GetState and HasState also word the missing class differently.
    const Case cases[] = {
        {"event before start", [](Machine& m) { m.FireEvent({}, 1); },
         "Current state is invalid (null)"},
        {"change before start", [](Machine& m) { m.ChangeState<Walk>(); },
         "Current state is invalid (null)"},
        {"start twice",
         [](Machine& m) {
             m.Start<Idle>();
             m.Start<Walk>();
         },
         "FSM is running ,can not start again"},
        {"change to an unknown state",
         [](Machine& m) {
             m.Start<Idle>();
             m.ChangeState<Peck>();
         },
         "FSM: 'fsmtest::Hen.brain' state: 'fsmtest::Peck' is not exist!"},
        {"change to no class",
         [](Machine& m) {
             m.Start<Idle>();
             m.ChangeState(std::nullopt);
         },
         "The state to change is invalid (null)"},
        {"start no class", [](Machine& m) { m.Start(std::nullopt); },
         "State type is invalid (null)"},
        {"get no class", [](Machine& m) { m.GetState(std::nullopt); }, "State type is invalid"},
        {"has no class", [](Machine& m) { m.HasState(std::nullopt); },
         "State type is invalid (null)"},
        {"not a state class",
         [](Machine& m) { m.HasState(Machine::ClassOf<fsmtest::NotAState>()); },
         "The state type 'fsmtest::NotAState' is invalid!"},
        {"get an unknown state", [](Machine& m) { m.GetState<Peck>(); },
         "FSM: 'fsmtest::Hen.brain' state: 'fsmtest::Peck' is not exist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner and machine for each case, since several cases start the machine and the
        // "before start" ones need it idle.
        Hen owner;
        Machine m("brain", &owner, {std::make_shared<Idle>(), std::make_shared<Walk>()});
        EXPECT_EQ(MessageOf([&] { c.act(m); }), c.message);
    }
}

TEST_F(FsmTest, FailedChangeDoesNotLeaveTheCurrentState) {
    Machine fsm = Make();
    fsm.Start<Idle>();
    // The target is looked up before the current state is left. In the other order the log would
    // end with "idle:leave" and the machine would stand between two states.
    MessageOf([&] { fsm.ChangeState<Peck>(); });
    EXPECT_EQ(fsm.CurrentStateName(), "fsmtest::Idle");
    EXPECT_EQ(hen.log.back(), "idle:enter");
}

TEST_F(FsmTest, StartByClassDoesNotCheckRunning) {
    Machine fsm = Make();
    fsm.Start(Machine::ClassOf<Idle>());
    // The form that takes a class switches the current state although the machine runs. The
    // template form, Start<Walk>(), throws "FSM is running ,can not start again" at this point.
    fsm.Start(Machine::ClassOf<Walk>());
    EXPECT_EQ(fsm.CurrentStateName(), "fsmtest::Walk");
    EXPECT_TRUE(fsm.HasState(Machine::ClassOf<Idle>()));
    EXPECT_FALSE(fsm.HasState<Peck>());
    EXPECT_NE(fsm.GetState<Walk>(), nullptr);
}

TEST_F(FsmTest, ShutDownLeavesOnceThenDestroysEveryState) {
    Machine fsm = Make();
    fsm.Start<Walk>();
    // Drops the init and enter lines, so the comparison sees what ShutDown itself adds.
    hen.log.clear();
    fsm.ShutDown();
    // Walk alone is left, being the current state, while both states are destroyed in the order
    // they were added. Idle gets its destroy call although it was never entered.
    EXPECT_EQ(hen.log,
              (std::vector<std::string>{"walk:leave(shutdown)", "idle:destroy", "walk:destroy"}));
    EXPECT_TRUE(fsm.IsDestroyed());
    EXPECT_TRUE(fsm.IsRunning());  // not cleared
    EXPECT_EQ(fsm.CurrentStateName(), std::nullopt);
    EXPECT_EQ(fsm.FsmStateCount(), 0);
    EXPECT_TRUE(fsm.GetAllStates().empty());
}

TEST_F(FsmTest, EventsReachTheCurrentStatesHandlers) {
    Machine fsm = Make();
    std::vector<std::string> got;
    struct Receiver {
        std::vector<std::string>* got;
        void OnPoke(Machine&, const std::any& sender, const std::any& data) {
            // std::any_cast throws unless the stored type matches exactly. That is why the sender
            // is passed as a std::string: a plain literal would be stored as const char*.
            got->push_back(std::any_cast<std::string>(sender) + ">" +
                           std::to_string(std::any_cast<int>(data)));
        }
    } receiver{&got};
    auto* idle = fsm.GetState<Idle>();
    auto handler = FsmEventHandler<Hen>::Of(&receiver, &Receiver::OnPoke);
    // Handlers belong to the state, and may be added before the machine starts. Repeats are kept,
    // so two registrations make one event arrive twice.
    idle->SubscribeEvent(7, handler);
    idle->SubscribeEvent(7, handler);
    fsm.Start<Idle>();
    fsm.FireEvent(std::string("farmer"), 7, 3);
    fsm.FireEvent(std::string("farmer"), 8, 4);  // no handler: nothing
    EXPECT_EQ(got, (std::vector<std::string>{"farmer>3", "farmer>3"}));

    idle->UnSubscribeEvent(7, handler);  // one registration goes
    idle->UnSubscribeEvent(9, handler);  // none for that id: nothing
    got.clear();
    fsm.FireEvent(std::string("farmer"), 7, 5);
    EXPECT_EQ(got, (std::vector<std::string>{"farmer>5"}));

    // A handler that does nothing is not a handler.
    EXPECT_EQ(MessageOf([&] { idle->SubscribeEvent(1, FsmEventHandler<Hen>{}); }),
              "KorvelException");
}

}  // namespace
}  // namespace game
