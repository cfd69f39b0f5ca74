/*
 * Plays particle effects in a simulated world and checks when bursts appear, where their particles
 * fly and when everything ends. A test usually builds a stopped effect with known settings, calls
 * Play and steps frames whose lengths are exact in binary, so ages and times can be compared at
 * their very boundaries. Playing and being alive are tracked apart, because particles may outlive
 * a stopped effect. Further tests cover reuse of a deactivated object, repeatable randomness and
 * values read from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/ParticleEffect.h"

using namespace engine;

namespace {

class ParticleEffectTest : public ::testing::Test {
  protected:
    ParticleEffectTest() { world.log().StartCapture(); }

    // A short burst: 8 particles, 1 s cycle, 0.5 s life.
    ParticleEffect* MakeEffect(World& w, const char* name = "burst") {
        auto* e = w.CreateObject(name)->AddComponent<ParticleEffect>();
        // A new effect is already playing when AddComponent returns. It has to be stopped and
        // cleared first, or a later Play would find it playing and not start over.
        e->Stop(true);
        ParticleSettings& s = e->settings();
        s.duration = 1;
        s.lifetime = 0.5f;
        s.burstCount = 8;
        s.startSpeed = 2;
        s.startSize = 0.3f;
        s.startColor = {1, 0.8f, 0, 1};
        return e;
    }

    // Quarter seconds add up exactly.
    void Run(float seconds) {
        // The cast truncates, so this works in whole quarter seconds: 0.75 gives 3 frames. A time
        // between two quarters would be cut down to the lower one.
        for (int frames = static_cast<int>(seconds * 4); frames > 0; --frames) world.Frame(0.25f);
    }

    World world{WorldOptions::Quiet()};
};

// With 1 s duration and 0.5 s lifetime the particles are gone at 0.5 s, but the effect counts as
// playing until 1.5 s, the latest moment at which a particle born at the end of the cycle could
// still live.
TEST_F(ParticleEffectTest, BurstLivesItsLifetimeAndTheEffectStopsAfterDurationPlusLifetime) {
    ParticleEffect* e = MakeEffect(world);
    EXPECT_FALSE(e->isPlaying());
    e->Play();
    EXPECT_TRUE(e->isPlaying());
    world.Frame(0.25f);
    EXPECT_EQ(e->particleCount(), 8);
    EXPECT_FLOAT_EQ(e->time(), 0.25f);
    for (const Particle& p : e->particles()) {
        EXPECT_FLOAT_EQ(p.age, 0.25f);
        // The distance holds only because particles start at the centre: MakeEffect leaves the
        // radius untouched and sets no gravity.
        EXPECT_NEAR(glm::length(p.position), 2 * 0.25f, 1e-5f);  // speed x age from the centre
        EXPECT_FLOAT_EQ(p.size, 0.3f);
        EXPECT_EQ(p.color, (Color{1, 0.8f, 0, 1}));
    }
    Run(0.25f);
    // A particle whose age equals its lifetime is already dead; here both are exactly 0.5.
    EXPECT_EQ(e->particleCount(), 0) << "0.5 s of life is over";
    EXPECT_TRUE(e->isPlaying());
    Run(0.75f);  // 1.25 s
    EXPECT_TRUE(e->isPlaying()) << "a non-looping effect plays on for duration + lifetime";
    Run(0.25f);  // 1.5 s
    EXPECT_FALSE(e->isPlaying());
    EXPECT_FALSE(e->IsAlive());
    // Two seconds are two more cycles, enough for a burst to show if the effect were still
    // looping.
    Run(2);
    EXPECT_EQ(e->particleCount(), 0) << "no burst after it stopped";
}

// Samples are taken at the end of each 0.125 s frame. The burst at 0.5 s is counted in the frame
// that reaches it, so it shows at 0.5 and 0.625 and is dead at 0.75. The first burst shows only
// once, as its sample at time 0 is not taken.
TEST_F(ParticleEffectTest, LoopingEffectBurstsEveryCycleUntilStopped) {
    ParticleEffect* e = MakeEffect(world);
    e->settings().looping = true;
    e->settings().duration = 0.5f;
    e->settings().lifetime = 0.25f;
    e->Play();
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i) {
        world.Frame(0.125f);
        counts.push_back(e->particleCount());
    }
    // Bursts at 0, 0.5 and 1.0 s, each living a quarter of a second.
    EXPECT_EQ(counts, (std::vector<int>{8, 0, 0, 8, 8, 0, 0, 8}));
    Run(10);
    EXPECT_TRUE(e->isPlaying());
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
}

// Stop without an argument ends emission only: isPlaying turns false while IsAlive stays true and
// the particles keep moving, to 2 x 0.375 = 0.75 units from the centre. Stop(true) removes them at
// once, without a frame.
TEST_F(ParticleEffectTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleEffect* e = MakeEffect(world);
    e->Play();
    world.Frame(0.25f);
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 8);
    EXPECT_TRUE(e->IsAlive());
    world.Frame(0.125f);
    EXPECT_EQ(e->particleCount(), 8) << "still flying";
    EXPECT_NEAR(glm::length(e->particles()[0].position), 2 * 0.375f, 1e-5f);

    e->Play();
    // The old burst reaches its 0.5 s here as the new one appears. Eight rather than sixteen shows
    // that the dead are removed in the same frame.
    world.Frame(0.125f);
    EXPECT_EQ(e->particleCount(), 8) << "the old ones died, a new burst came";
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->IsAlive());
}

// The unchanged time shows that the second Play was ignored. A restart would also leave a fresh
// burst, 0.25 s old and still alive, at the last check.
TEST_F(ParticleEffectTest, PlayWhilePlayingDoesNotRestart) {
    ParticleEffect* e = MakeEffect(world);
    e->Play();
    Run(0.75f);
    e->Play();
    EXPECT_FLOAT_EQ(e->time(), 0.75f);
    world.Frame(0.25f);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayAndStopReachTheChildEffects) {
    ParticleEffect* root = MakeEffect(world);
    auto* child = world.CreateObject("spark", root->gameObject())->AddComponent<ParticleEffect>();
    // The child started playing when it was added; without this stop the check after root->Play()
    // would pass whether or not Play reached it.
    child->Stop(true);
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    root->Stop(true);
    EXPECT_FALSE(child->isPlaying());
    root->Play(false);
    EXPECT_FALSE(child->isPlaying());
}

// Deactivating stops the effect and clears its particles; activating starts it again from time 0
// if playOnAwake is set. The flag is read at each activation, so changing it while the object is
// inactive takes effect on the next one.
TEST_F(ParticleEffectTest, PooledEffectComesBackCleanAndPlaysOnAwake) {
    ParticleEffect* e = MakeEffect(world);
    e->Play();
    world.Frame(0.25f);
    e->gameObject()->SetActive(false);  // back to the pool
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 0);

    e->gameObject()->SetActive(true);
    EXPECT_TRUE(e->isPlaying()) << "playOnAwake";
    EXPECT_FLOAT_EQ(e->time(), 0.f);

    e->gameObject()->SetActive(false);
    e->settings().playOnAwake = false;
    e->gameObject()->SetActive(true);
    EXPECT_FALSE(e->isPlaying());
}

// The effect plays from the moment it is added but emits nothing until the first frame, which
// leaves the game time to change its settings. With speed 0 the particles stay where they were
// born, 0.5 from the centre.
TEST_F(ParticleEffectTest, SettingsMadeRightAfterAddingShapeTheFirstBurst) {
    auto* e = world.CreateObject("fx")->AddComponent<ParticleEffect>();
    ASSERT_TRUE(e->isPlaying());  // played on awake
    e->settings().burstCount = 3;
    e->settings().startSpeed = 0;
    e->settings().radius = 0.5f;
    world.Frame(0.25f);
    ASSERT_EQ(e->particleCount(), 3);
    for (const Particle& p : e->particles()) EXPECT_NEAR(glm::length(p.position), 0.5f, 1e-5f);
}

TEST_F(ParticleEffectTest, GravityAndHemisphereShapeThePaths) {
    ParticleEffect* e = MakeEffect(world);
    e->settings().shape = ParticleShape::Hemisphere;
    e->settings().startSpeed = 0;
    e->settings().gravity = 8;
    e->settings().lifetime = 2;
    e->Play();
    world.Frame(0.5f);
    // Half of gravity times time squared: 0.5 x 8 x 0.5 x 0.5 = 2 x 0.5 = 1 unit down. The whole
    // time passes in one frame, so the position must follow the formula; adding up velocity per
    // frame would give 0 or 2.
    for (const Particle& p : e->particles()) EXPECT_NEAR(p.position.y, -0.5f * 8 * 0.25f, 1e-5f);

    e->Stop(true);
    e->settings().startSpeed = 1;
    e->settings().gravity = 0;
    e->settings().burstCount = 50;
    e->Play();
    world.Frame(0.25f);
    // Without gravity the sign of y comes from the start direction alone, and a hemisphere has
    // none pointing down.
    for (const Particle& p : e->particles()) EXPECT_GE(p.position.y, 0.f);
}

// Builds a world of its own for every call, so nothing carries over between two runs. The
// positions are copied out because the world and its effects end with the function.
std::vector<Vec3> FirstBurst(uint32_t seed, int effectsBefore) {
    World w(WorldOptions::Quiet());
    w.random().Seed(seed);
    for (int i = 0; i < effectsBefore; ++i) w.CreateObject("other")->AddComponent<ParticleEffect>();
    auto* e = w.CreateObject("fx")->AddComponent<ParticleEffect>();
    w.Frame(0.25f);
    std::vector<Vec3> out;
    for (const Particle& p : e->particles()) out.push_back(p.position);
    return out;
}

// The same seed and the same creation order give exactly equal positions. One effect created
// earlier is enough to change the burst, so neighbouring effects do not look alike.
TEST_F(ParticleEffectTest, BurstsRepeatRunToRunAndDifferBetweenEffects) {
    EXPECT_EQ(FirstBurst(1, 0), FirstBurst(1, 0));
    EXPECT_NE(FirstBurst(1, 0), FirstBurst(1, 1));
}

// Two worlds with the same options start with the same random sequence. The first draw after a
// burst of 100 particles must still equal the first draw of an untouched world, so effects may not
// draw from world.random().
TEST_F(ParticleEffectTest, EffectsLeaveTheGamesRandomDrawsAlone) {
    World quiet(WorldOptions::Quiet());
    const float expected = quiet.random().Value();
    ParticleEffect* e = MakeEffect(world);
    e->settings().burstCount = 100;
    e->Play();
    Run(1);
    EXPECT_EQ(world.random().Value(), expected);
}

// Wrong values fall back one by one: the text speed leaves 2, the unknown shape leaves Sphere, and
// a colour of three numbers gets alpha 1. playOnAwake false already holds when the object wakes,
// as the effect is not playing afterwards.
TEST_F(ParticleEffectTest, TemplateValuesAndBadOnes) {
    auto* o = world.InstantiateJson(nlohmann::json::parse(R"({
        "name": "getcash",
        "components": [ {"type": "ParticleEffect", "duration": 2, "lifetime": 1.5,
                         "looping": true, "playOnAwake": false, "burstCount": 5000,
                         "startColor": [0, 1, 0], "startSize": -1, "startSpeed": "fast",
                         "shape": "cube"} ] })"));
    ASSERT_NE(o, nullptr);
    auto* e = o->GetComponent<ParticleEffect>();
    ASSERT_NE(e, nullptr);
    const ParticleSettings& s = e->settings();
    EXPECT_FLOAT_EQ(s.duration, 2);
    EXPECT_FLOAT_EQ(s.lifetime, 1.5f);
    EXPECT_TRUE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(s.startColor, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(s.startSpeed, 2);
    EXPECT_EQ(s.shape, ParticleShape::Sphere);
    EXPECT_TRUE(world.log().CapturedContains("startSpeed"));
    EXPECT_TRUE(world.log().CapturedContains("unknown shape"));

    e->Play();
    world.Frame(0.25f);
    // The 5000 asked for are cut to the fixed maximum, and the negative start size ends up as 0 on
    // the particles.
    EXPECT_EQ(e->particleCount(), ParticleEffect::kMaxParticles);
    EXPECT_EQ(e->particles()[0].size, 0.f);
    EXPECT_TRUE(world.log().CapturedContains("clamped"));
}

}  // namespace
