// The cached shapes and the body sweep must answer exactly as building every shape afresh and
// testing every pair does: random scenes run side by side in two worlds, one on the plain scan,
// and every query answer and every body's motion is compared bit for bit, frame by frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

// The bodies and still colliders must add up to at least one, because Shake picks an index among
// all the objects. The frame count is also the floor that Run sets for the number of pushes.
struct SceneCase {
    const char* name;
    unsigned seed;
    int bodies;
    int stillColliders;  // eggs: colliders without a body
    float spread;        // side of the square they start in
    float moverShare;    // of the bodies, how many are steered each frame
    int frames;
};

// Compares the stored pattern rather than the value, so even 0 and -0 count as different and two
// NaNs with the same bits as equal. Copying the bytes avoids reading a float through a pointer of
// another type.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// One world of the pair. Objects are made in the same order in both, so an index names the
// same object on either side.
class Scene {
  public:
    explicit Scene(bool plain) {
        // Set before any object exists. Both worlds then define the layers and the group in the
        // same order; the group is kept out of objects, so no index refers to it.
        world.Service<Physics>().SetPlainScan(plain);
        layers[0] = world.layers().Define("Chicken");
        layers[1] = world.layers().Define("Egg");
        group = world.CreateObject("group");
    }

    // Whether the body is nested is settled by the caller; the other choices are drawn here.
    // Bodies must all be added before the first still collider, so that bodies[i] belongs to
    // objects[i].
    void AddBody(std::mt19937& rng, float spread, bool nested) {
        GameObject* o = world.CreateObject("body", nested ? group : nullptr);
        Place(*o, rng, spread);
        // One body in four joins the still colliders' layer, so both layers hold bodies.
        o->SetLayer(layers[Pick(rng, 4) == 0 ? 1 : 0]);
        AddShape(*o, rng);
        auto* rb = o->AddComponent<Rigidbody>();
        // The plain 84 is frozen y position with frozen x and z rotation, the same value that
        // RigidbodyTest calls kUpright.
        const int constraints[] = {RigidbodyConstraints::None, 84, RigidbodyConstraints::FreezeAll,
                                   RigidbodyConstraints::FreezePositionX};
        rb->SetConstraints(constraints[Pick(rng, 4)]);
        rb->SetIsKinematic(Pick(rng, 6) == 0);
        rb->SetUseGravity(Pick(rng, 8) == 0);
        objects.push_back(o);
        bodies.push_back(rb);
    }

    void AddStill(std::mt19937& rng, float spread) { objects.push_back(MakeStill(rng, spread)); }

    // A still collider goes and another takes its place (and index) in the same frame.
    void ReplaceStill(size_t at, std::mt19937& rng, float spread) {
        // Bodies fill the first indices, so a lower index means a body, which must stay because
        // the bodies vector points into it. Returning before any draw leaves both worlds' random
        // streams level.
        if (at < bodies.size()) return;
        world.Destroy(objects[at]);
        objects[at] = MakeStill(rng, spread);
    }

    // Tries each shape in turn, and only the matching cast does anything. The factor applies to
    // the current size, so repeated calls compound; a capsule changes in height but keeps its
    // radius.
    static void Resize(Collider& c, float by) {
        if (auto* s = dynamic_cast<SphereCollider*>(&c)) s->SetRadius(s->radius() * by);
        if (auto* b = dynamic_cast<BoxCollider*>(&c)) b->SetSize(b->size() * by);
        if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) k->SetHeight(k->height() * by);
    }

    GameObject* group;
    World world{WorldOptions::Quiet()};
    int layers[2];
    std::vector<GameObject*> objects;
    std::vector<Rigidbody*> bodies;

    // Both ends of the distribution are included, hence n - 1, and n must be at least 1. The
    // distribution is built for each call, so nothing but the generator carries state from one
    // draw to the next.
    static int Pick(std::mt19937& rng, int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(rng);
    }
    static float Range(std::mt19937& rng, float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    }

  private:
    GameObject* MakeStill(std::mt19937& rng, float spread) {
        GameObject* o = world.CreateObject("egg", Pick(rng, 2) ? group : nullptr);
        Place(*o, rng, spread);
        o->SetLayer(layers[1]);
        AddShape(*o, rng);
        return o;
    }
    static void Place(GameObject& o, std::mt19937& rng, float spread) {
        // Braces evaluate their values from left to right, so x is drawn before z.
        o.transform().SetPosition({Range(rng, 0, spread), 0, Range(rng, 0, spread)});
        o.transform().SetEulerAngles({0, Range(rng, 0, 360), 0});
    }
    // The number of draws depends on the shape: one for a sphere, three each for a capsule and a
    // box after the choice itself. The worlds stay alike only if both enter with the same
    // generator state.
    static void AddShape(GameObject& o, std::mt19937& rng) {
        switch (Pick(rng, 3)) {
            case 0:
                o.AddComponent<SphereCollider>()->SetRadius(Range(rng, 0.1f, 0.6f));
                break;
            case 1: {
                auto* c = o.AddComponent<CapsuleCollider>();
                // Radius and height are drawn independently, so a capsule may be lower than it is
                // wide, such as height 0.2 with radius 0.4.
                c->SetRadius(Range(rng, 0.1f, 0.4f));
                c->SetHeight(Range(rng, 0.2f, 1.5f));
                c->SetDirection(static_cast<CapsuleCollider::Direction>(Pick(rng, 3)));
                break;
            }
            default:
                o.AddComponent<BoxCollider>()->SetSize(
                    {Range(rng, 0.2f, 1), Range(rng, 0.2f, 1), Range(rng, 0.2f, 1)});
        }
        // Must follow the switch, since the collider is looked up on the object. A third of the
        // shapes sit up to 0.3 above their object's origin.
        if (Pick(rng, 3) == 0) o.GetComponent<Collider>()->SetCenter({0, Range(rng, 0, 0.3f), 0});
    }
};

// The same change made in both worlds; the draws are made once.
class Twins {
  public:
    Twins(const SceneCase& c) : c_(c), rng_(c.seed) {
        for (int i = 0; i < c.bodies; ++i) {
            // Drawn before Both copies the stream, so the two worlds share this value and then
            // start their own draws from the same state.
            bool nested = Scene::Pick(rng_, 3) == 0;
            Both([&](Scene& s, std::mt19937& r) { s.AddBody(r, c.spread, nested); });
        }
        for (int i = 0; i < c.stillColliders; ++i)
            Both([&](Scene& s, std::mt19937& r) { s.AddStill(r, c.spread); });
    }

    void Steer() {
        for (size_t i = 0; i < plain_.bodies.size(); ++i) {
            // A share of 0 steers nobody, as the draw is never below 0. A skipped body uses one
            // draw and a steered one four.
            if (Scene::Range(rng_, 0, 1) >= c_.moverShare) continue;
            const int how = Scene::Pick(rng_, 3);
            const Vec3 v(Scene::Range(rng_, -1, 1), 0, Scene::Range(rng_, -1, 1));
            // The three ways reach the physics differently: a velocity, a move that waits for the
            // physics step, and a direct change of the transform. The draws are already made, so
            // both worlds receive identical values.
            EachBody(i, [&](Rigidbody& b) {
                if (how == 0) b.SetVelocity(v);
                if (how == 1) b.MovePosition(b.transform().position() + v * 0.05f);
                if (how == 2) b.transform().Translate(v * 0.02f);
            });
        }
        Shake();
    }

    // Now and then a change the caches must notice.
    void Shake() {
        // Fourteen outcomes, of which 10 to 13 change nothing. Every value is drawn before the
        // loop whether it is needed or not, so neither world can pull the stream out of step.
        const int what = Scene::Pick(rng_, 14);
        const size_t at = static_cast<size_t>(Scene::Pick(rng_, int(plain_.objects.size())));
        const float x = Scene::Range(rng_, -0.3f, 0.3f);
        const bool keepPlace = x > 0;
        for (Scene* s : {&plain_, &swept_}) {
            GameObject& o = *s->objects[at];
            Collider* c = o.GetComponent<Collider>();
            switch (what) {
                case 0:
                    // Moves every child of the group without touching the child itself, so a
                    // cached shape has to notice a change in its parent.
                    s->group->transform().Translate({x, 0, -x});
                    break;
                case 1:
                    // Sets the scale outright, between 0.7 and 1.3, so it does not build up over
                    // the frames.
                    s->group->transform().SetLocalScale(Vec3(1 + x));
                    break;
                case 2:
                    o.SetParent(o.parent() ? nullptr : s->group, keepPlace);
                    break;
                case 3:
                    c->SetCenter({x, 0, x});
                    break;
                case 4:
                    c->SetEnabled(!c->enabled());
                    break;
                case 5:
                    o.SetLayer(s->layers[x > 0 ? 1 : 0]);
                    break;
                case 6:
                    o.transform().Rotate({0, 40 * x, 0});
                    break;
                default:
                    break;
            }
            // Outcomes 7 and 8 pass through the default above and are handled here. Still
            // colliders have no body to toggle, so 7 leaves them as they are.
            if (what == 7)
                if (auto* b = o.GetComponent<Rigidbody>()) b->SetIsKinematic(!b->isKinematic());
            if (what == 8) Scene::Resize(*c, 1 + x);
        }
        // Stays outside the loop because it needs draws of its own, and because the loop's
        // references point at the object that is destroyed here.
        if (what == 9) Both([&](Scene& s, std::mt19937& r) { s.ReplaceStill(at, r, c_.spread); });
    }

    // Everything either world can tell, as text.
    std::string Probe(Scene& s, const std::vector<float>& draws) {
        Physics& physics = s.world.Service<Physics>();
        std::string out;
        // Pointers differ between the worlds, so a collider is named by the index of its object,
        // which is the same in both.
        auto name = [&](const Collider* c) {
            for (size_t i = 0; i < s.objects.size(); ++i)
                if (s.objects[i] == c->gameObject()) return std::to_string(i);
            return std::string("?");
        };
        auto num = [&](float f) { out += std::to_string(Bits(f)) + ' '; };
        // The draws are used by position, matching the list of limits in Run: 0 to 2 place the
        // point, 3 is the overlap radius, 4 and 5 start and slant the ray, 6 is the cast radius.
        const Vec3 at(draws[0], draws[1], draws[2]);
        // Names are added in the order returned, so the same hits in another order also count as a
        // difference.
        for (Collider* c : physics.OverlapSphere(at, draws[3])) out += name(c) + ' ';
        out += physics.CheckSphere(at, draws[3], 1 << s.layers[1]) ? "check " : "clear ";
        const Ray ray(Vec3(draws[4], 0.2f, -1), Vec3(draws[5], 0, 1));
        for (const RaycastHit& h : physics.SphereCastAll(ray, draws[6], 50)) {
            out += name(h.collider) + ':';
            num(h.distance);
            num(h.point.x);
            num(h.normal.z);
        }
        RaycastHit few[3];
        int n = physics.RaycastNonAlloc(ray, few);
        for (int i = 0; i < n; ++i) out += name(few[i].collider) + ' ';
        // A short cast among the colliders, nearest two kept.
        const Ray across(at, Vec3(draws[5] - 0.25f, 0, 1));
        // The span offers two of the three slots. Only the first n entries are read, as the others
        // may still hold hits from the raycast above.
        n = physics.SphereCastNonAlloc(across, draws[6], std::span<RaycastHit>(few, 2), 3);
        for (int i = 0; i < n; ++i) {
            out += name(few[i].collider) + ':';
            num(few[i].distance);
        }
        for (Rigidbody* b : s.bodies) {
            const Vec3 p = b->transform().position();
            for (float f : {p.x, p.y, p.z, b->velocity().x, b->velocity().z}) num(f);
        }
        return out;
    }

    void Run() {
        int pushedFrames = 0;
        for (int frame = 0; frame < c_.frames; ++frame) {
            // Changes come before the queries and the step after them, so the queries meet each
            // change before physics has run again. The motion of a step is compared in the next
            // frame's Probe.
            Steer();
            std::vector<float> draws;
            for (float hi : {c_.spread, 0.5f, c_.spread, 1.5f, c_.spread, 0.5f, 0.4f})
                draws.push_back(Scene::Range(rng_, 0, hi));
            const std::string plain = Probe(plain_, draws);
            ASSERT_EQ(plain, Probe(swept_, draws)) << "frame " << frame;
            plain_.world.Frame(kFrame);
            swept_.world.Frame(kFrame);
            // Counts each moving body in each frame, so 40 bodies moving for one frame add 40. The
            // total must exceed the number of frames, which is more than one moving body per frame
            // on average.
            for (Rigidbody* b : plain_.bodies)
                if (b->velocity() != Vec3(0)) ++pushedFrames;
        }
        // The scene did something worth comparing.
        EXPECT_GT(pushedFrames, c_.frames);
    }

  private:
    template <class F>
    void Both(F&& make) {
        // Each world draws from its own copy of the stream, then the stream moves on once.
        std::mt19937 copy = rng_;
        // The first world uses up the copy and the second the real stream, which ends where the
        // copy did as long as both make the same draws.
        make(plain_, copy);
        make(swept_, rng_);
    }
    template <class F>
    void EachBody(size_t i, F&& fn) {
        fn(*plain_.bodies[i]);
        fn(*swept_.bodies[i]);
    }

    // Kept by reference, so the case must outlive this object.
    const SceneCase& c_;
    std::mt19937 rng_;
    Scene plain_{true};
    Scene swept_{false};
};

class PlainScanAgreementTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PlainScanAgreementTest, QueriesAndPushesMatchThePlainScanBitForBit) {
    Twins(GetParam()).Run();
}

// The scenes vary crowding and the balance of movers to still colliders. With a share of 0, the
// fourth gets its motion from overlaps at the start and from Shake alone. Names become test names,
// so they must be unique and use only letters, digits and underscores.
const SceneCase kScenes[] = {
    {"crowd", 1, 40, 0, 4, 0.5f, 240},
    {"farm_with_still_eggs", 2, 40, 350, 8, 0.3f, 180},
    {"few_movers_among_many", 3, 120, 60, 12, 0.05f, 200},
    {"all_still_after_a_shove", 4, 30, 30, 3, 0.f, 240},
    {"sparse", 5, 25, 100, 30, 0.8f, 150},
    {"two_bodies", 6, 2, 1, 0.5f, 1.f, 120},
};

INSTANTIATE_TEST_SUITE_P(Scenes, PlainScanAgreementTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
