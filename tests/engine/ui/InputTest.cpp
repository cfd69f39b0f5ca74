/*
 * Checks how fed pointer events become the mouse and touch state that game code reads. The tests
 * queue presses, moves and releases on the Input service, run world.Frame and compare what that
 * frame shows; a press that was fed but not yet framed must not show. One test walks through an
 * ordinary press, move, hold and release, the other feeds odd sequences and a point that is not
 * finite.
 */
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace {

struct FrameState {
    bool down, held, up;
    int touches;
};

// The fed pointer acts as button 0, so button 1 has to stay up in every state.
void ExpectState(Input& in, FrameState want, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(in.GetMouseButtonDown(0), want.down);
    EXPECT_EQ(in.GetMouseButton(0), want.held);
    EXPECT_EQ(in.GetMouseButtonUp(0), want.up);
    EXPECT_EQ(in.touchCount(), want.touches);
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButton(1));
}

// Reads the input during its update, as game code does.
class Poller : public Component {
  public:
    // Gets one entry per update, so its length also shows how often Update ran.
    std::vector<bool> downs;

  protected:
    void Update() override { downs.push_back(world().Service<Input>().GetMouseButtonDown(0)); }
};

TEST_F(UiTest, ButtonIsDownOnlyInThePressFrameAndUpOnlyInTheReleaseFrame) {
    Input& in = input();
    auto* poller = world.CreateObject("poller")->AddComponent<Poller>();
    in.PointerDown({10, 20});
    ExpectState(in, {false, false, false, 0}, "fed but not yet framed");
    world.Frame(kFrame);
    ExpectState(in, {true, true, false, 1}, "press frame");
    EXPECT_EQ(in.mousePosition(), Vec2(10, 20));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

    in.PointerMove({15, 30});
    world.Frame(kFrame);
    ExpectState(in, {false, true, false, 1}, "moving");
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // (15, 30) minus the (10, 20) of the frame before.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(5, 10));
    world.Frame(kFrame);
    ExpectState(in, {false, true, false, 1}, "held still");
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    in.PointerUp({15, 30});
    world.Frame(kFrame);
    // The touch still counts in its release frame, as Ended; it is gone one frame later.
    ExpectState(in, {false, false, true, 1}, "release frame");
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    world.Frame(kFrame);
    ExpectState(in, {false, false, false, 0}, "after");

    in.PointerDown({1, 1});
    in.PointerUp({2, 2});
    world.Frame(kFrame);
    // Down, held and up are true together, so code that polls once per frame still sees a quick
    // tap.
    ExpectState(in, {true, true, true, 1}, "tap inside one frame");
    EXPECT_EQ(in.mousePosition(), Vec2(2, 2));
    EXPECT_EQ(in.frameEvents().size(), 2u);
    world.Frame(kFrame);
    ExpectState(in, {false, false, false, 0}, "after the tap");

    // Seven frames ran: the first is the press, the sixth the tap.
    EXPECT_EQ(poller->downs, (std::vector<bool>{true, false, false, false, false, true, false}));
}

TEST_F(UiTest, InputRepairsOddSequencesAndIgnoresBadPoints) {
    Input& in = input();
    in.PointerUp({5, 5});  // a release without a press only moves the pointer
    world.Frame(kFrame);
    ExpectState(in, {false, false, false, 0}, "stray release");
    EXPECT_EQ(in.mousePosition(), Vec2(5, 5));

    in.PointerDown({1, 1});
    in.PointerDown({2, 2});  // the first press is released before the second
    world.Frame(kFrame);
    // Down, the inserted Up, Down.
    ASSERT_EQ(in.frameEvents().size(), 3u);
    EXPECT_EQ(in.frameEvents()[1].kind, Input::Event::Kind::Up);
    ExpectState(in, {true, true, true, 1}, "double press");

    in.PointerMove({std::nanf(""), 3});
    world.Frame(kFrame);
    EXPECT_EQ(in.mousePosition(), Vec2(2, 2));
    EXPECT_TRUE(world.log().CapturedContains("not finite"));

    in.CancelPointer();
    world.Frame(kFrame);
    // A cancel reads as an ordinary release.
    ExpectState(in, {false, false, true, 1}, "cancelled");
}

}  // namespace
