/*
 * Pins down the engine's spatial conventions and its object tree: how Euler angles in degrees
 * become turns, how local and world placement convert under a turned and scaled parent, and how
 * reparenting, sibling order and path lookup behave. The tree tests build small hierarchies in a
 * World, change a transform or a link, and compare the result with values worked out by hand. No
 * frame is run, so the expectations describe effects that are there as soon as a call returns.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
  protected:
    World world{WorldOptions::Quiet()};
};

struct EulerCase {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

// The order is z, then x, then y. In the fourth case x takes +z to -y and y leaves it there; with
// y first, +z would go to +x and x would leave that, giving {1, 0, 0}.
TEST(EulerConventions, TurnsFollowTheAxesOfTheFarm) {
    const EulerCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // positive y turn takes +z to +x
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // positive x turn takes +y to +z (looks down)
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // positive z turn takes +x to +y
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x applied before y: forward points down
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z applied first, then y leaves +y alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(EulerToQuat(c.euler) * c.input, c.expected);
    }
}

TEST(EulerConventions, ReadBackInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 200}, {45, 315, 0}};
    for (const auto& e : cases) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // The same turn, whatever angles represent it.
        Quat a = EulerToQuat(e), b = EulerToQuat(back);
        // q and -q are the same turn, so the sign of the dot product is ignored.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
    }
    // Looking straight up, the y and z turns share an axis and many angle triples fit; the reading
    // must settle on 0 for both.
    ExpectNear(QuatToEuler(EulerToQuat({-90, 0, 0})), {270, 0, 0}, 1e-3f);
}

TEST_F(TransformTest, WorldAndLocalPlacementRoundTrip) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalPosition({10, 0, -5});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateObject("child", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    // One unit forward of a parent turned to +x and scaled twice.
    ExpectNear(child->transform().position(), {12, 0, -5});
    // Worked back through the parent: the difference (-7, 4, 10) turned by -90 about y is (-10, 4,
    // -7), and half of that gives a local position of (-5, 2, -3.5).
    child->transform().SetPosition({3, 4, 5});
    ExpectNear(child->transform().position(), {3, 4, 5});
    ExpectNear(parent->transform().TransformPoint(child->transform().localPosition()), {3, 4, 5});
    ExpectNear(parent->transform().InverseTransformPoint({3, 4, 5}),
               child->transform().localPosition());
    // No turn in the world under a parent at 90 means a local turn of -90, read back as 270.
    child->transform().SetRotation(EulerToQuat({0, 0, 0}));
    ExpectNear(child->transform().eulerAngles(), {0, 0, 0}, 1e-3f);
    ExpectNear(child->transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentKeepsOrDropsTheWorldPlacement) {
    GameObject* a = world.CreateObject("a");
    a->transform().SetLocalPosition({5, 0, 0});
    a->transform().SetLocalEulerAngles({0, 180, 0});
    GameObject* item = world.CreateObject("item");
    item->transform().SetLocalPosition({1, 2, 3});

    // Keeping the world placement rewrites the local one: the offset from a is (-4, 2, 3), and
    // undoing the 180 turn flips x and z to give (4, 2, -3).
    item->SetParent(a, true);
    ExpectNear(item->transform().position(), {1, 2, 3});
    ExpectNear(item->transform().localPosition(), {4, 2, -3});

    GameObject* b = world.CreateObject("b");
    b->transform().SetLocalPosition({0, 10, 0});
    item->SetParent(b, false);
    ExpectNear(item->transform().localPosition(), {4, 2, -3});
    ExpectNear(item->transform().position(), {4, 12, -3});

    item->SetParent(nullptr, true);
    ExpectNear(item->transform().position(), {4, 12, -3});
    EXPECT_EQ(item->parent(), nullptr);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", a);
    world.log().StartCapture();
    // Accepting this would close a loop of parents, so the call leaves both links as they were and
    // logs.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(world.log().CapturedContains("descendant"));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    GameObject* root = world.CreateObject("Root");
    GameObject* first = world.CreateObject("first", root);
    GameObject* second = world.CreateObject("second", root);
    GameObject* third = world.CreateObject("third", root);
    GameObject* leaf = world.CreateObject("leaf", second);
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    third->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), third);
    EXPECT_EQ(root->GetChild(1), first);
    first->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), first);
    // An index past the end is clamped to the last place; the order is now third, first, second.
    second->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), second);
    EXPECT_EQ(root->GetChild(3), nullptr);
    // An object's Find starts at its children, while the world's starts at the name of a root
    // object.
    EXPECT_EQ(root->Find("second/leaf"), leaf);
    EXPECT_EQ(world.Find("Root/second/leaf"), leaf);
    EXPECT_EQ(world.Find("Root"), root);
    EXPECT_EQ(root->Find("second/missing"), nullptr);
    EXPECT_EQ(root->Find("nope/leaf"), nullptr);
    EXPECT_EQ(leaf->Path(), "Root/second/leaf");
}

TEST_F(TransformTest, LookAtAndForward) {
    GameObject* cam = world.CreateObject("cam");
    cam->transform().SetPosition({0, 10, 0});
    cam->transform().LookAt({0, 0, 10});
    Vec3 f = cam->transform().forward();
    ExpectNear(f, glm::normalize(Vec3(0, -10, 10)));
    // Looking down is a positive x turn, and dropping 10 over 10 forward makes it 45 degrees.
    ExpectNear(cam->transform().eulerAngles(), {45, 0, 0}, 1e-3f);
}

}  // namespace
