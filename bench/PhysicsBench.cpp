// What eggs lying still on the floor cost the physics of a frame: 40 walking bodies pushed
// apart, a walker's free-spot check and now and then a worker's egg search, with 0 or 350
// still egg colliders beside them (the time is the mean, median_us the median frame). The plain
// variant builds every shape and tests every pair, for comparison in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWalkers = 40;
constexpr int kUpright = 84;  // y position, x and z rotation frozen

class Floor {
  public:
    Floor(int eggs, bool plain) {
        physics_.SetPlainScan(plain);
        const int chicken = world_.layers().Define("Chicken");
        const int egg = world_.layers().Define("Egg");
        eggMask_ = 1 << egg;
        chickenMask_ = 1 << chicken;
        engine::GameObject* coop = world_.CreateObject("coop");
        coop->transform().SetPosition({9, 0, -27});
        for (int i = 0; i < kWalkers; ++i) {
            engine::GameObject* o = world_.CreateObject("walker", coop);
            o->SetLayer(chicken);
            o->transform().SetLocalPosition(Spot());
            auto* c = o->AddComponent<engine::SphereCollider>();
            c->SetCenter({0, 0.27f, 0});
            c->SetRadius(0.27f);
            o->AddComponent<engine::Rigidbody>()->SetConstraints(kUpright);
            walkers_.push_back(o->GetComponent<engine::Rigidbody>());
            targets_.push_back(Spot());
        }
        engine::GameObject* eggRoot = world_.CreateObject("eggs", coop);
        for (int i = 0; i < eggs; ++i) {
            engine::GameObject* o = world_.CreateObject("egg", eggRoot);
            o->SetLayer(egg);
            o->transform().SetLocalPosition(Spot());
            auto* c = o->AddComponent<engine::SphereCollider>();
            c->SetCenter({0, 0.13f, 0});
            c->SetRadius(0.16f);
        }
    }

    // A third of the walkers walk and one looks for a free spot; twice a second a worker
    // looks for eggs where it stands.
    void Frame() {
        for (size_t i = 0; i < walkers_.size(); i += 3) Walk(i);
        const engine::Vec3 probe = world_.Find("coop")->transform().TransformPoint(Spot());
        benchmark::DoNotOptimize(physics_.CheckSphere(probe, 0.3f, chickenMask_));
        if (++frames_ % 30 == 0)
            benchmark::DoNotOptimize(physics_.OverlapSphereNonAlloc(probe, 0.6f, hits_, eggMask_));
        world_.Frame(kFrame);
    }

  private:
    engine::Vec3 Spot() {
        std::uniform_real_distribution<float> x(-2.9f, 2.9f), z(-3.7f, 3.7f);
        return {x(rng_), 0, z(rng_)};
    }
    void Walk(size_t i) {
        engine::Transform& t = walkers_[i]->transform();
        engine::Vec3 to = targets_[i] - t.localPosition();
        float left = glm::length(to);
        if (left < 0.05f) {
            targets_[i] = Spot();
            return;
        }
        t.SetLocalPosition(t.localPosition() + to * (std::min(left, 0.65f * kFrame) / left));
    }

    engine::World world_{engine::WorldOptions::Quiet()};
    engine::Physics& physics_ = world_.Service<engine::Physics>();
    std::mt19937 rng_{7};
    int eggMask_ = 0, chickenMask_ = 0;
    int frames_ = 0;
    std::vector<engine::Rigidbody*> walkers_;
    std::vector<engine::Vec3> targets_;
    std::vector<engine::Collider*> hits_ = std::vector<engine::Collider*>(16);
};

void BM_PhysicsFrameStillEggs(benchmark::State& state) {
    Floor floor(static_cast<int>(state.range(0)), state.range(1) != 0);
    // The first pushes settle the start.
    for (int i = 0; i < 120; ++i) floor.Frame();
    std::vector<double> frameUs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        floor.Frame();
        const auto end = std::chrono::steady_clock::now();
        frameUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(frameUs.begin(), frameUs.end());
    if (!frameUs.empty()) state.counters["median_us"] = frameUs[frameUs.size() / 2];
}
BENCHMARK(BM_PhysicsFrameStillEggs)
    ->ArgNames({"eggs", "plain"})
    ->Args({0, 0})
    ->Args({350, 0})
    ->Args({0, 1})
    ->Args({350, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
