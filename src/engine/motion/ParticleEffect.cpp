/*
 * Runs bursts of particles whose positions are computed afresh from start, velocity and age, so
 * errors do not build up from frame to frame. Playing only resets the clock; Simulate then takes a
 * clamped copy of the settings from Safe, ages and removes particles, and hands the bursts that
 * are due to Emit. nextBurst_ links the frames: a done flag for a single burst, the index of the
 * next burst when looping. Particles age even when not playing, so a stop without clearing lets
 * them live out their time.
 */
#include "engine/motion/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {

// Hands each effect of a run its own seed, in waking order.
struct ParticleSeeds {
    uint32_t next = 0;
};

// Every step can be undone in 32 bits, so different inputs keep different results, while
// neighbouring ordinals end up with seeds that look unrelated.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Looping divides by the duration and steps through time by it, so zero would never let the burst
// loop move on.
constexpr float kMinLoopDuration = 0.01f;

}  // namespace

void ParticleEffect::Awake() {
    // PlaySelf may get here first, and a second pass would take another ordinal and restart the
    // random sequence. The same world seed and waking order give the same seeds.
    if (seeded_) return;
    uint32_t ordinal = ++world().Service<ParticleSeeds>().next;
    random_.Seed(Mix(world().options().seed * 0x9e3779b9u + ordinal));
    seeded_ = true;
}

void ParticleEffect::OnEnable() {
    if (settings_.playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() {
    // Clearing playing_ lets OnEnable start afresh, as PlaySelf ignores an effect that is still
    // playing.
    StopSelf(true);
}

void ParticleEffect::Update() {
    Simulate(world().time().deltaTime());
}

void ParticleEffect::Play(bool withChildren) {
    PlaySelf();
    if (!withChildren) return;
    std::vector<ParticleEffect*> effects;
    gameObject()->GetComponentsInChildren(effects);
    // PlaySelf rather than Play, so that the search through the children is not repeated at each
    // level.
    for (ParticleEffect* e : effects)
        if (e != this) e->PlaySelf();
}

void ParticleEffect::Stop(bool clear, bool withChildren) {
    StopSelf(clear);
    if (!withChildren) return;
    std::vector<ParticleEffect*> effects;
    gameObject()->GetComponentsInChildren(effects);
    for (ParticleEffect* e : effects)
        if (e != this) e->StopSelf(clear);
}

void ParticleEffect::PlaySelf() {
    if (playing_) return;
    if (!seeded_) Awake();
    playing_ = true;
    time_ = 0;
    // The first burst waits for the next update, so settings made right after Play (or right
    // after adding the component, which plays on awake) shape it.
    nextBurst_ = 0;
}

void ParticleEffect::StopSelf(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

// Works on a copy, so settings_ still reads back as it was set. NaN and infinity become the
// minimum or 0: an infinite lifetime turns into 0, not into particles that last for good. warned_
// keeps this to one log line per effect, though it runs on each Simulate.
ParticleSettings ParticleEffect::Safe() {
    ParticleSettings s = settings_;
    bool fixed = false;
    auto atLeast = [&fixed](float& v, float min) {
        if (std::isfinite(v) && v >= min) return;
        v = min;
        fixed = true;
    };
    auto finite = [&fixed](float& v) {
        if (std::isfinite(v)) return;
        v = 0;
        fixed = true;
    };
    atLeast(s.duration, s.looping ? kMinLoopDuration : 0.f);
    atLeast(s.lifetime, 0.f);
    atLeast(s.startSize, 0.f);
    atLeast(s.radius, 0.f);
    finite(s.startSpeed);
    finite(s.gravity);
    if (s.burstCount < 0 || s.burstCount > kMaxParticles) {
        s.burstCount = std::clamp(s.burstCount, 0, kMaxParticles);
        fixed = true;
    }
    if (fixed && !warned_) {
        warned_ = true;
        Log::Warning("ParticleEffect on " + gameObject()->name() +
                     ": settings out of range (negative, not finite or too many particles); "
                     "clamped");
    }
    return s;
}

void ParticleEffect::Emit(const ParticleSettings& s, int count, float age) {
    const Vec3 gravity(0, -s.gravity, 0);
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(kMaxParticles); ++i) {
        Vec3 dir = random_.InsideUnitSphere();
        float len = glm::length(dir);
        // A vector this short has no usable direction, so up is taken. Otherwise the length
        // becomes 1, which puts starts on the surface of the sphere.
        dir = len < 1e-4f ? Vec3(0, 1, 0) : dir / len;
        if (s.shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
        Particle p;
        p.start = dir * s.radius;
        p.velocity = dir * s.startSpeed;
        p.age = age;
        p.lifetime = s.lifetime;
        p.size = s.startSize;
        p.color = s.startColor;
        // A burst due earlier in the frame appears where it would be by now. Going straight up
        // from radius 0 at speed 2 with gravity 10, age 0.1 gives y = 0.2 - 0.05 = 0.15.
        p.position = p.start + p.velocity * age + 0.5f * gravity * age * age;
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    // Written as a negation so that NaN is caught along with negative times.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    const ParticleSettings s = Safe();
    const Vec3 gravity(0, -s.gravity, 0);
    // Ageing comes before emission, since new particles already carry their age and would
    // otherwise get dt twice. Gravity is the current setting, so changing it also shifts particles
    // in flight.
    for (Particle& p : particles_) {
        p.age += dt;
        p.position = p.start + p.velocity * p.age + 0.5f * gravity * p.age * p.age;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    if (!s.looping) {
        // The burst gets one chance, on the first update after Play; if that frame lasts a whole
        // lifetime or more, it is skipped.
        if (nextBurst_ == 0 && time_ < s.lifetime) Emit(s, s.burstCount, time_);
        nextBurst_ = 1;
        if (time_ >= s.duration + s.lifetime) playing_ = false;
        return;
    }
    // A long frame skips the bursts whose particles would already have died.
    const double d = s.duration;
    // With time 5.2, lifetime 1 and duration 0.5 this is ceil(8.4) = 9: burst 8 began at 4.0 and
    // is dead. Bursts 9 and 10 are emitted at ages 0.7 and 0.2, leaving 11 as next.
    const int64_t firstAlive = static_cast<int64_t>(std::ceil((time_ - s.lifetime) / d));
    int64_t k = std::max(nextBurst_, firstAlive);
    for (; static_cast<double>(k) * d <= time_; ++k) {
        float age = static_cast<float>(time_ - static_cast<double>(k) * d);
        if (age < s.lifetime) Emit(s, s.burstCount, age);
        if (particles_.size() >= static_cast<size_t>(kMaxParticles)) {
            // Once full, the other bursts already due are dropped, not saved for when room
            // appears.
            k = static_cast<int64_t>(std::floor(time_ / d)) + 1;
            break;
        }
    }
    nextBurst_ = std::max(nextBurst_, k);
}

// Values are stored as read; Safe limits them when they are used.
void ParticleEffect::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    ParticleSettings& s = settings_;
    read.Float("duration", s.duration);
    read.Float("lifetime", s.lifetime);
    read.Bool("looping", s.looping);
    read.Bool("playOnAwake", s.playOnAwake);
    read.Int("burstCount", s.burstCount);
    read.Colour("startColor", s.startColor);
    read.Float("startSize", s.startSize);
    read.Float("startSpeed", s.startSpeed);
    read.Float("gravity", s.gravity);
    read.Float("radius", s.radius);
    std::string shape = "sphere";
    read.String("shape", shape);
    if (shape == "hemisphere")
        s.shape = ParticleShape::Hemisphere;
    else if (shape == "sphere")
        s.shape = ParticleShape::Sphere;
    else
        read.Warn("unknown shape \"" + shape + "\"; sphere used");
}

}  // namespace engine
