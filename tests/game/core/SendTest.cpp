/*
 * Exercises the message bus and the payloads it carries. Receivers register a method or a lambda
 * for a SendType, and SendMsg calls them at once, in registration order, from the list as it stood
 * when the send began. The bus belongs to the current GameTestWorld, so a world must exist before
 * anyone registers. The last tests read payload values by position and check that a wrong kind or
 * position logs an error and yields a default.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/GameTestWorld.h"
#include "game/core/Send.h"

namespace game {
namespace {

// A receiver that notes each call as "<name>:<message number>".
struct Listener {
    std::string name;
    // Shared by all listeners of a test, so one list shows the order of calls between them.
    std::vector<std::string>* calls;
    void OnMsg(const MsgPayload&) { calls->push_back(name); }
    // A second method on the same receiver. Its suffix lets a test see that the method is part of
    // a handler's identity.
    void OnOther(const MsgPayload&) { calls->push_back(name + "/other"); }
};

class SendTest : public ::testing::Test {
  protected:
    testing::GameTestWorld w;
    std::vector<std::string> calls;
};

TEST_F(SendTest, HandlerAddedDuringASendRunsFromTheNextSend) {
    Listener late{"late", &calls};
    struct Adder {
        Listener* late;
        std::vector<std::string>* calls;
        void OnMsg(const MsgPayload&) {
            calls->push_back("adder");
            // On the second send this registers the same receiver and method again, which the bus
            // ignores, so the list stays at two handlers.
            Send::RegisterMsg(SendType::Coop, late, &Listener::OnMsg);
        }
    } adder{&late, &calls};
    Send::RegisterMsg(SendType::Coop, &adder, &Adder::OnMsg);
    Send::SendMsg(SendType::Coop);
    // The send works on the handlers present at its start, so "late" is missing from the first
    // round.
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    Send::SendMsg(SendType::Coop);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(SendTest, HandlerRemovedDuringASendIsStillCalledByIt) {
    Listener second{"second", &calls};
    struct Closer {
        Listener* second;
        std::vector<std::string>* calls;
        void OnMsg(const MsgPayload&) {
            calls->push_back("closer");
            // The closer removes itself and the next handler while the send is under way. A send
            // walking the live list could skip an entry or use a removed one here.
            Send::UnregisterMsg(SendType::ShowTip, this, &Closer::OnMsg);
            Send::UnregisterMsg(SendType::ShowTip, second, &Listener::OnMsg);
        }
    } closer{&second, &calls};
    Send::RegisterMsg(SendType::ShowTip, &closer, &Closer::OnMsg);
    Send::RegisterMsg(SendType::ShowTip, &second, &Listener::OnMsg);
    Send::SendMsg(SendType::ShowTip);
    Send::SendMsg(SendType::ShowTip);
    // The first send calls both handlers, since both were there when it began. The second calls
    // nobody.
    EXPECT_EQ(calls, (std::vector<std::string>{"closer", "second"}));
}

TEST_F(SendTest, IdentityIsReceiverAndMethod) {
    Listener a{"a", &calls}, b{"b", &calls};
    // b is registered before a, so the expected order shows that calls follow registration and not
    // the name. The repeated registration of b does not move it to the end.
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);  // same handler: ignored
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnOther);
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "a/other"}));
    Send::UnregisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::GoldChange, &a, &Listener::OnMsg);  // not there: nothing
    calls.clear();
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a/other"}));
}

TEST_F(SendTest, EmptiedListStaysAndCallsNobody) {
    Listener a{"a", &calls};
    EXPECT_FALSE(Send::Instance().HasList(SendType::DayUp));
    Send::SendMsg(SendType::DayUp);  // nobody ever subscribed
    Send::RegisterMsg(SendType::DayUp, &a, &Listener::OnMsg);
    Send::UnregisterMsg(SendType::DayUp, &a, &Listener::OnMsg);
    Send::SendMsg(SendType::DayUp);
    EXPECT_TRUE(calls.empty());
    // Removing the last handler leaves an empty list behind, so HasList tells whether anyone has
    // subscribed, and HandlerCount whether anyone still does.
    EXPECT_TRUE(Send::Instance().HasList(SendType::DayUp));
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::DayUp), 0u);
}

TEST_F(SendTest, EveryHandlerGetsTheSamePayloadObject) {
    std::vector<const MsgPayload*> seen;
    // Both lambdas take their id from the address of seen, and the tag, 0 or 1, keeps the two ids
    // apart.
    for (unsigned tag = 0; tag < 2; ++tag)
        Send::RegisterMsg(SendType::MergeChicken,
                          {engine::CallbackId::Token(&seen, tag),
                           [&seen](const MsgPayload& p) { seen.push_back(&p); }});
    Send::SendMsg(SendType::MergeChicken, true);
    ASSERT_EQ(seen.size(), 2u);
    // The addresses are compared and not read, as the payload need not outlive the send. Equal
    // ones mean that handlers share one payload and get no copy each.
    EXPECT_EQ(seen[0], seen[1]);

    // 99 can't come from an empty payload, so reading 0 afterwards proves that the handler ran and
    // saw no values.
    size_t size = 99;
    Send::RegisterMsg(SendType::LeaveGame, {engine::CallbackId::Token(&size),
                                            [&size](const MsgPayload& p) { size = p.size(); }});
    Send::SendMsg(SendType::LeaveGame);
    EXPECT_EQ(size, 0u);
}

TEST_F(SendTest, ThrowingHandlerStopsTheSendAndReachesTheSender) {
    Listener after{"after", &calls};
    Send::RegisterMsg(SendType::Research, {engine::CallbackId::Token(this), [](const MsgPayload&) {
                                               throw std::runtime_error("handler failed");
                                           }});
    Send::RegisterMsg(SendType::Research, &after, &Listener::OnMsg);
    // The exception passes through SendMsg to its caller. Handlers registered after the failing
    // one are not called for that send.
    EXPECT_THROW(Send::SendMsg(SendType::Research), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SendTest, NestedSendRunsToCompletionInsideTheHandler) {
    Listener inner{"inner", &calls};
    Send::RegisterMsg(SendType::TaskStateChange, &inner, &Listener::OnMsg);
    Send::RegisterMsg(SendType::TaskComplete, {engine::CallbackId::Token(this), [&](const auto&) {
                                                   calls.push_back("outer");
                                                   // Sends are not queued: the inner message is fully
                                                   // delivered before this call returns, which puts
                                                   // "inner" between the two outer lines.
                                                   Send::SendMsg(SendType::TaskStateChange);
                                                   calls.push_back("outer end");
                                               }});
    Send::SendMsg(SendType::TaskComplete);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer end"}));
}

TEST_F(SendTest, TheBusBelongsToItsWorld) {
    Listener a{"a", &calls};
    Send::RegisterMsg(SendType::OpenGame, &a, &Listener::OnMsg);
    {
        // While this world exists it is the current one, and its bus has no handlers. When the
        // scope ends the outer world is current again, and the send below reaches a.
        testing::GameTestWorld other;
        Send::SendMsg(SendType::OpenGame);
    }
    EXPECT_TRUE(calls.empty());
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(SendTypeTest, NumbersAndNamesAreFixed) {
    EXPECT_EQ(static_cast<int>(SendType::TimeUpdate), 1);
    EXPECT_EQ(static_cast<int>(SendType::LeaveGame), 17);
    EXPECT_EQ(static_cast<int>(SendType::OpenGame), 18);
    EXPECT_EQ(static_cast<int>(SendType::ShutDown), 22);
    EXPECT_EQ(static_cast<int>(SendType::ChickenUpgrade), 56);
    EXPECT_EQ(static_cast<int>(SendType::Coop), 69);
    // Together with the numbers pinned above, the loop proves that 1 to 69 each have a name that
    // reads back, without gaps, and that 70 has none.
    for (int n = 1; n <= 69; ++n) {
        auto type = static_cast<SendType>(n);
        SendType back{};
        ASSERT_FALSE(ToString(type).empty()) << n;
        ASSERT_TRUE(TryParse(ToString(type), back));
        EXPECT_EQ(back, type);
    }
    EXPECT_TRUE(ToString(static_cast<SendType>(70)).empty());
}

// A record class of the game, as payloads carry them.
struct Record {
    int id = 0;
};
// Has no use but to be the wrong class when a payload holding a Record is read.
struct OtherRecord {};

TEST(MsgPayloadTest, ReadsByPositionWithCheckedKinds) {
    testing::GameTestWorld w;
    Record record{4};
    engine::GameObject* object = w.world.CreateObject("egg");
    // One value of each kind, at positions 0 to 7. Reads go by position, and the stored kind must
    // match the getter.
    MsgPayload p{true, 3, 1.5f, 2.25, "text", object, &record, nullptr};
    EXPECT_EQ(p.size(), 8u);
    EXPECT_TRUE(p.GetBool(0));
    EXPECT_EQ(p.GetInt(1), 3);
    EXPECT_EQ(p.GetFloat(2), 1.5f);
    EXPECT_EQ(p.GetDouble(3), 2.25);
    EXPECT_EQ(p.GetString(4), "text");
    EXPECT_EQ(p.GetGameObject(5), object);
    EXPECT_EQ(p.GetObject<Record>(6), &record);
    EXPECT_EQ(p.GetObject<Record>(7), nullptr);  // a null object is not a fault
    EXPECT_EQ(w.Errors(), 0);
}

TEST(MsgPayloadTest, WrongKindOrPositionLogsAndGivesTheDefault) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. It returns true
        // when the getter gave back its default.
        bool (*read)(const MsgPayload&);
        const char* logged;
    };
    // The defaults differ from what is stored: position 0 holds 1, so getting -1 shows that
    // nothing was converted. The payload has three values, so position 5 lies past the end.
    const Case cases[] = {
        {"int read as double", [](const MsgPayload& p) { return p.GetDouble(0, -1) == -1; },
         "value 0 is of kind int, read as double"},
        {"past the end", [](const MsgPayload& p) { return p.GetInt(5, 7) == 7; },
         "no value at 5 (it has 3)"},
        {"string read as bool", [](const MsgPayload& p) { return p.GetBool(1, true); },
         "value 1 is of kind string, read as bool"},
        {"object of another class",
         [](const MsgPayload& p) { return p.GetObject<OtherRecord>(2) == nullptr; },
         "read as game::(anonymous namespace)::OtherRecord"},
        {"int read as object",
         [](const MsgPayload& p) { return p.GetObject<Record>(0) == nullptr; },
         "value 0 is of kind int, read as object"},
    };
    Record record;
    const MsgPayload payload{1, "one", &record};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts with an empty log, so the count of 1 belongs to this
        // case alone.
        testing::GameTestWorld w;
        EXPECT_TRUE(c.read(payload));
        EXPECT_EQ(w.Count(engine::LogLevel::Error, c.logged), 1) << w.world.log().Captured().size();
    }
}

}  // namespace
}  // namespace game
