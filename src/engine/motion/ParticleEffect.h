#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {

// One simulated particle, in the effect's local space (the effect carries its particles along).
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 start{0, 0, 0};     // where it was emitted
    Vec3 velocity{0, 0, 0};  // at emission; gravity bends the path
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

enum class ParticleShape { Sphere, Hemisphere };

struct ParticleSettings {
    float duration = 1;    // seconds of one emission cycle
    float lifetime = 1;    // seconds each particle lives
    bool looping = false;  // a looping effect bursts again at the start of every cycle
    bool playOnAwake = true;
    int burstCount = 10;  // particles emitted at the start of a cycle
    Color startColor;
    float startSize = 0.1f;
    float startSpeed = 2;                         // units per second, away from the centre
    float gravity = 0;                            // units per second squared, downwards
    float radius = 0;                             // particles start on a sphere of this radius
    ParticleShape shape = ParticleShape::Sphere;  // hemisphere: upwards only
};

// A burst of particles the renderer draws: Play emits burstCount particles flying out from the
// centre; a looping effect bursts again every duration seconds until stopped; one that does not
// loop stops by itself once duration + lifetime seconds have passed since Play. Particle
// directions come from the effect's own random stream, seeded from the world's seed and the
// order in which effects wake, so a run repeats exactly and effects never shift the game's own
// random draws.
//
// Play and Stop act on the effects of the children too, unless told otherwise. Playing an effect
// that already plays changes nothing. Stop ends emission at once (isPlaying false) and lets the
// particles in flight live out their lifetime, or removes them too with clear. An effect whose
// object is turned off stops and clears; playOnAwake plays it each time it is turned on.
class ParticleEffect : public Component {
  public:
    static constexpr int kMaxParticles = 1000;

    void Play(bool withChildren = true);
    void Stop(bool clear = false, bool withChildren = true);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still in flight.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds since the last Play.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    // The settings' names as keys; startColor as [r, g, b] or [r, g, b, a]; shape "sphere" or
    // "hemisphere".
    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void PlaySelf();
    void StopSelf(bool clear);
    void Emit(const ParticleSettings& s, int count, float age);
    void Simulate(float deltaTime);
    // Settings as used: negative or non-finite values replaced by safe ones (logged once).
    ParticleSettings Safe();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool warned_ = false;
    float time_ = 0;
    int64_t nextBurst_ = 0;  // index of the next cycle whose burst is due
};

}  // namespace engine
