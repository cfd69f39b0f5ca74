/*
 * Checks that tap, drag and their floor versions turn into the right pointer events, in the right
 * frames and at the right pixels. A PointerLog component living in the game world records what the
 * input service reports each frame, and the tests compare its entries with positions worked out by
 * hand or projected through the main camera. Script lines count y from the top of the screen while
 * the events count it from the bottom, so on this 800 pixel high screen y becomes 800 - y. The
 * last test goes past the events and checks their effect on the farm.
 */
#include "app/ScriptPointer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSessionFixture.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideEnums.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/persistence/LocalBindValue.h"

namespace {

using Kind = engine::Input::Event::Kind;

// Writes down the pointer events of every frame, with the frame they came in.
class PointerLog : public engine::Component {
  public:
    struct Entry {
        int64_t frame;
        Kind kind;
        engine::Vec2 at;
    };
    std::vector<Entry> entries;

  protected:
    // Copies the events out during the frame, tagged with its number, because frameEvents covers
    // the current frame and the tests look after several have passed.
    void Update() override {
        int64_t frame = world().time().frameCount();
        for (const auto& e : world().Service<engine::Input>().frameEvents())
            entries.push_back({frame, e.kind, e.position});
    }
};

// The game in a headless session of 450 x 800 pixels, driven by script lines.
class ScriptPointerTest : public apptest::ScriptSessionTest {
  protected:
    // Past the loading window, which covers the farm while it fades.
    void SetUp() override { StartSession("hatchery-scriptpointer-", "step 2"); }
    // Runs one line; the error line, or "" when it ran.
    std::string Run(const std::string& line) {
        std::string answer, error;
        RunLine(line, answer, error);
        return error;
    }
    // Creates the recorder on first use, so a test must call this before the first pointer line or
    // the events of that line go unrecorded. Later calls return the same recorder.
    PointerLog& Log() {
        if (!log) log = session->world().CreateObject("PointerLog")->AddComponent<PointerLog>();
        return *log;
    }
    int64_t Frame() const { return session->world().time().frameCount(); }
    // Projects a point at height 0 through the main camera and drops the depth. The result is in
    // event coordinates, with y counted from the bottom, so it can go straight to ExpectAt.
    engine::Vec2 FloorOnScreen(float x, float z) {
        engine::Vec3 s = engine::Camera::Main(session->world())->WorldToScreenPoint({x, 0, z});
        return {s.x, s.y};
    }
    std::vector<game::ChickenEntity*> Chickens(int type) {
        std::vector<game::ChickenEntity*> list;
        game::ChickenMgr::Instance().GetChickenEntity(list, 100, type);
        return list;
    }

    // Owned by the game object it sits on, not by the fixture, so it must not be used once the
    // session is gone.
    PointerLog* log = nullptr;
};

// Frame and kind must match exactly; the position may differ by a thousandth of a pixel to allow
// for float rounding.
void ExpectAt(const PointerLog::Entry& e, int64_t frame, Kind kind, engine::Vec2 at) {
    EXPECT_EQ(e.frame, frame);
    EXPECT_EQ(e.kind, kind);
    EXPECT_NEAR(e.at.x, at.x, 1e-3f);
    EXPECT_NEAR(e.at.y, at.y, 1e-3f);
}

TEST_F(ScriptPointerTest, TapPressesAndReleasesInOneFrameWithYCountedFromTheTop) {
    Log();
    const int64_t start = Frame();
    ASSERT_EQ(Run("tap 100 200"), "");
    // The press and the release share a single frame, and the line returns once that frame has
    // run. The y of 200 from the top arrives as 800 - 200 = 600.
    EXPECT_EQ(Frame(), start + 1);
    ASSERT_EQ(Log().entries.size(), 2u);
    ExpectAt(Log().entries[0], start + 1, Kind::Down, {100, 600});
    ExpectAt(Log().entries[1], start + 1, Kind::Up, {100, 600});
}

TEST_F(ScriptPointerTest, DragMovesOneStepAFrameAndReleasesAtTheEnd) {
    Log();
    const int64_t f = Frame();
    ASSERT_EQ(Run("drag 10 20 110 220 4"), "");
    // Four steps take six frames: one for the press, four for the moves and one for the release.
    // Each move covers a quarter of the way, 25 pixels across and 50 down, so x goes 10, 35, 60,
    // 85, 110 and y goes from 780 to 580.
    EXPECT_EQ(Frame(), f + 6);
    const auto& e = Log().entries;
    ASSERT_EQ(e.size(), 6u);
    ExpectAt(e[0], f + 1, Kind::Down, {10, 780});
    ExpectAt(e[1], f + 2, Kind::Move, {35, 730});
    ExpectAt(e[2], f + 3, Kind::Move, {60, 680});
    ExpectAt(e[3], f + 4, Kind::Move, {85, 630});
    ExpectAt(e[4], f + 5, Kind::Move, {110, 580});
    ExpectAt(e[5], f + 6, Kind::Up, {110, 580});

    // Ten steps unless told otherwise.
    Log().entries.clear();
    ASSERT_EQ(Run("drag 0 0 450 800"), "");
    // The reference `e` still names the recorder's list, which was emptied and refilled. Twelve
    // entries are the press, ten moves and the release, and entry 5 is the fifth move, halfway at
    // 225, 400.
    ASSERT_EQ(e.size(), 12u);
    ExpectAt(e[5], e[0].frame + 5, Kind::Move, {225, 400});
}

TEST_F(ScriptPointerTest, FloorCommandsAimAtWhatTheMainCameraSees) {
    Log();
    ASSERT_EQ(Run("tapw 9.5 -28"), "");
    ASSERT_EQ(Log().entries.size(), 2u);
    // The expected point is projected after the line has run, so this check relies on the camera
    // holding still during the tap.
    ExpectAt(Log().entries[0], Frame(), Kind::Down, FloorOnScreen(9.5f, -28));

    Log().entries.clear();
    ASSERT_EQ(Run("dragw 8 -30 11 -26 2"), "");
    const auto& e = Log().entries;
    ASSERT_EQ(e.size(), 4u);
    ExpectAt(e[0], e[0].frame, Kind::Down, FloorOnScreen(8, -30));
    // With two steps the second move already stands on the target, and the release follows there
    // one frame later.
    ExpectAt(e[2], e[0].frame + 2, Kind::Move, FloorOnScreen(11, -26));
    ExpectAt(e[3], e[0].frame + 3, Kind::Up, FloorOnScreen(11, -26));
}

TEST_F(ScriptPointerTest, PointsOffTheScreenAreRefusedAndNothingIsPressed) {
    Log();
    const int64_t f = Frame();
    // The screen is 450 pixels wide, so 451 is just outside. The drags start at a valid point and
    // fail on their end alone, which shows that both ends are checked before anything is pressed.
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"tap 451 10", "451 10 is off screen"},
        {"tap 10 -1", "10 -1 is off screen"},
        {"drag 10 10 10 900", "10 900 is off screen"},
        {"tapw 9.5 40", "the floor point 9.5 40 is off screen"},
        // Far behind the farm camera.
        {"dragw 9 -28 9 -200", "the floor point 9 -200 is behind the camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error = Run(c.line);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // No frame may have run either: a refused line leaves the game exactly where it was.
    EXPECT_EQ(Frame(), f);
    EXPECT_TRUE(Log().entries.empty());
}

TEST_F(ScriptPointerTest, TheFirstMergeAndAnEggTapThroughTheScript) {
    ASSERT_EQ(Chickens(1).size(), 3u);
    // Drags one chicken onto another of the same type. Of the three of type 1 two are used up,
    // which leaves one, and one of type 2 appears. The short step afterwards gives the merge time
    // to finish.
    ASSERT_EQ(Run("dragw 8.65 -28.35 10.35 -27.04"), "");
    ASSERT_EQ(Run("step 0.2"), "");
    ASSERT_EQ(Chickens(2).size(), 1u);
    EXPECT_EQ(Chickens(1).size(), 1u);
    EXPECT_TRUE(game::GuideMgr::Instance().GetGuideData(game::GuideId::Merge)->IsComplete());

    // An egg laid by hand at a known spot, so that the tap below can aim at the same x and z.
    game::EggEntity* egg =
        game::ChickenMgr::Instance().CreateCoopEgg(1, 5.0, {11.6f, 0, -30.4f}, {0, 0, 0});
    ASSERT_NE(egg, nullptr);
    // Read beforehand so that the check counts this one egg, whatever was collected earlier.
    const double collected = game::EggEntity::CollectEggCount().Value();
    ASSERT_EQ(Run("tapw 11.6 -30.4"), "");
    EXPECT_EQ(game::EggEntity::CollectEggCount().Value(), collected + 1);
}

}  // namespace
