/*
 * Checks Callback as an ordered list of entries, each known by an identity: receiver plus method,
 * or a token made of an address and a number. Adding, removing and lookup go by that identity, and
 * a call runs the entries in the order they were added. Listeners write what they receive into a
 * shared vector, so one comparison shows who ran, with what and when.
 */
#include "engine/Callback.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Callback;
using engine::CallbackId;

namespace {

struct Listener {
    std::vector<int>* seen;
    int id;
    // The receiver and the argument can both be read from one number: id 1 called with 5 gives
    // 105, and Other gives -105.
    void On(int v) { seen->push_back(id * 100 + v); }
    void Other(int v) { seen->push_back(-(id * 100 + v)); }
};

TEST(Callback, SameReceiverAndMethodIsOneEntry) {
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    Callback<int> cb;
    cb.Add(&a, &Listener::On);
    cb.Add(&a, &Listener::On);
    cb.Add(&a, &Listener::Other);  // another method of the same receiver is another entry
    cb.Add(&b, &Listener::On);
    EXPECT_EQ(cb.Count(), 3u);
    cb(5);
    EXPECT_EQ(seen, (std::vector<int>{105, -105, 205}));
}

TEST(Callback, RemovalIsByIdentity) {
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    Callback<int> cb;
    cb.Add(&a, &Listener::On);
    cb.Add(&b, &Listener::On);
    // The receiver is known, but only with On; both halves must match.
    cb.Remove(&b, &Listener::Other);  // not added: nothing happens
    cb.Remove(&a, &Listener::On);
    cb(1);
    EXPECT_EQ(seen, (std::vector<int>{201}));
    EXPECT_FALSE(cb.Contains(&a, &Listener::On));
    EXPECT_TRUE(cb.Contains(&b, &Listener::On));
}

TEST(Callback, LambdaTokens) {
    int calls = 0;
    // Only its address matters, as the first half of the tokens.
    int owner = 0;
    Callback<> cb;
    cb.Add(CallbackId::Token(&owner, 1), [&] { ++calls; });
    cb.Add(CallbackId::Token(&owner, 1), [&] { calls += 10; });  // same token: ignored
    cb.Add(CallbackId::Token(&owner, 2), [&] { calls += 100; });
    cb();
    // 1 + 100; the ignored lambda would have made it 111.
    EXPECT_EQ(calls, 101);
    cb.Remove(CallbackId::Token(&owner, 2));
    cb();
    EXPECT_EQ(calls, 102);
}

TEST(Callback, ChangesDuringAnInvocationTakeEffectFromTheNext) {
    std::vector<int> seen;
    Listener late{&seen, 9};
    int owner = 0;
    Callback<int> cb;
    cb.Add(CallbackId::Token(&owner, 1), [&](int v) {
        seen.push_back(v);
        // The second call repeats this Add and the Remove below; both then change nothing, so 902
        // (9 * 100 + 2) appears once.
        cb.Add(&late, &Listener::On);
        cb.Remove(CallbackId::Token(&owner, 2));
    });
    cb.Add(CallbackId::Token(&owner, 2), [&](int v) { seen.push_back(-v); });
    cb(1);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));  // the removed one still ran, the new one not
    seen.clear();
    cb(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 902}));
}

}  // namespace
