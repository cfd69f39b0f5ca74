#include "render/SceneCollector.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/ProceduralMotion.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

void SceneDrawList::Clear() {
    meshes.clear();
    shadows.clear();
    particles.clear();
    flatGraphics.clear();
    worldCanvases.clear();
    light = SceneLight{};
    hasLight = false;
}

void DistinctShadows(const std::vector<const ShadowItem*>& shadows,
                     std::vector<const ShadowItem*>& out) {
    out.clear();
    std::unordered_set<uint64_t> seen;
    auto cell = [](float v) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 100.f)) & 0xFFFF);
    };
    for (const ShadowItem* s : shadows) {
        Vec3 p(s->model[3]);
        float size = glm::length(Vec3(s->model[0])) + glm::length(Vec3(s->model[2]));
        uint64_t key = cell(p.x) | cell(p.y) << 16 | cell(p.z) << 32 | cell(size) << 48;
        if (seen.insert(key).second) out.push_back(s);
    }
}

float PhaseOf(const engine::GameObject& object) {
    uint64_t v = object.serial();
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<float>(v % 10007) / 10007.f;
}

const Material* MaterialLibrary::Find(engine::World& world, const std::string& name) {
    if (auto it = found_.find(name); it != found_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    auto json = world.assets().LoadJson("materials/" + name);
    Material m;
    bool ok = json && json->is_object();
    if (ok) {
        auto c = json->find("color");
        ok = c != json->end() && c->is_array() && (c->size() == 3 || c->size() == 4);
        if (ok) {
            float v[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < c->size(); ++i) {
                if (!(*c)[i].is_number())
                    ok = false;
                else
                    v[i] = (*c)[i].get<float>();
            }
            m.color = {v[0], v[1], v[2], v[3]};
        }
        if (auto e = json->find("emission"); ok && e != json->end() && e->is_number()) {
            m.emission = e->get<float>();
            m.hasEmission = true;
        }
    }
    if (!ok) {
        missing_.insert(name);
        engine::Log::Warning("renderer: material \"" + name +
                             "\" is missing or has no \"color\"; the shape keeps its own colour");
        return nullptr;
    }
    return &(found_[name] = m);
}

void SceneCollector::Collect(engine::World& world, SceneDrawList& out) {
    out.Clear();
    world_ = &world;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    Prune();
    Context root;
    for (engine::GameObject* o : world.Roots())
        if (o && !o->destroyed()) Visit(*o, root, out);
}

void SceneCollector::CollectModel(engine::World& world, engine::GameObject& root,
                                  const Mat4& parentWorld, std::vector<MeshItem>& out) {
    world_ = &world;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    Prune();
    scratch_.Clear();
    Context ctx;
    ctx.world = ctx.rest = parentWorld;
    ctx.modelOnly = true;
    Visit(root, ctx, scratch_);
    out.swap(scratch_.meshes);
}

void SceneCollector::Prune() {
    constexpr int kKeepFrames = 120;
    if (++frame_ % kKeepFrames != 0) return;
    std::erase_if(
        kinds_, [this](const auto& entry) { return frame_ - entry.second.lastSeen > kKeepFrames; });
}

SceneCollector::Kinds& SceneCollector::KindsOf(engine::GameObject& object) {
    Kinds& k = kinds_[&object];
    k.lastSeen = frame_;
    if (k.stamp == object.componentsStamp()) return k;
    k.stamp = object.componentsStamp();
    k.parts.clear();
    k.rect = object.GetComponent<engine::RectTransform>() != nullptr;
    k.materialName.clear();
    k.material = nullptr;
    for (const auto& c : object.components()) {
        engine::Component* comp = c.get();
        if (comp->destroyed()) continue;
        if (dynamic_cast<engine::Canvas*>(comp))
            k.parts.push_back({Kind::Canvas, comp});
        else if (dynamic_cast<engine::Animator*>(comp))
            k.parts.push_back({Kind::Animator, comp});
        else if (dynamic_cast<engine::MeshRenderer*>(comp))
            k.parts.push_back({Kind::Shape, comp});
        else if (dynamic_cast<engine::ParticleEffect*>(comp))
            k.parts.push_back({Kind::Particles, comp});
        else if (dynamic_cast<engine::Outline*>(comp))
            k.parts.push_back({Kind::Outline, comp});
        else if (dynamic_cast<engine::Light*>(comp))
            k.parts.push_back({Kind::Light, comp});
        else if (dynamic_cast<engine::Graphic*>(comp))
            k.parts.push_back({Kind::Graphic, comp});
    }
    return k;
}

SceneCollector::Found SceneCollector::Enabled(const Kinds& kinds) {
    Found f;
    for (const Part& p : kinds.parts) {
        engine::Component* c = p.component;
        if (c->destroyed() || !c->enabled()) continue;
        switch (p.kind) {
            case Kind::Canvas:
                f.canvas = static_cast<engine::Canvas*>(c);
                break;
            case Kind::Animator:
                f.animator = static_cast<const engine::Animator*>(c);
                break;
            case Kind::Shape:
                if (!f.renderer) f.renderer = static_cast<const engine::MeshRenderer*>(c);
                break;
            case Kind::Particles:
                f.particles = static_cast<const engine::ParticleEffect*>(c);
                break;
            case Kind::Outline:
                f.outline = static_cast<const engine::Outline*>(c);
                break;
            case Kind::Light:
                if (!f.light) f.light = static_cast<const engine::Light*>(c);
                break;
            case Kind::Graphic:
                if (!f.graphic) f.graphic = static_cast<const engine::Graphic*>(c);
                break;
        }
    }
    return f;
}

const Material* SceneCollector::MaterialFor(Kinds& kinds, const std::string& name) {
    if (name != kinds.materialName) {
        kinds.materialName = name;
        kinds.material = materials_.Find(*world_, name);
    }
    return kinds.material;
}

void SceneCollector::Visit(engine::GameObject& object, const Context& parent, SceneDrawList& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    Context ctx = parent;
    const int layer = object.layer();
    Kinds& kinds = KindsOf(object);
    const Found found = Enabled(kinds);
    engine::Canvas* canvas = found.canvas;
    const engine::Animator* animator = found.animator;
    const engine::MeshRenderer* renderer = found.renderer;
    const engine::ParticleEffect* particles = found.particles;
    const engine::Graphic* graphic = found.graphic;
    if (found.outline) ctx.outline = found.outline;
    if (const engine::Light* light = found.light; light && !out.hasLight && !ctx.modelOnly) {
        Vec3 f = object.transform().forward();
        out.light.direction = glm::length(f) > 0 ? glm::normalize(f) : out.light.direction;
        out.light.color = light->color;
        out.light.intensity = light->intensity;
        out.light.ambient = light->ambient;
        out.hasLight = true;
    }

    if (canvas && !ctx.inWorldCanvas && !ctx.modelOnly) {
        // An overlay canvas and all below it belong to the interface pass.
        if (canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return;
        out.worldCanvases.push_back({canvas, parent.world, layer});
        ctx.inWorldCanvas = true;
    }

    const Mat4 local = object.transform().LocalMatrix();
    ctx.rest = parent.rest * local;
    ctx.world = parent.world * local;
    float alpha = 1;
    if (animator) {
        MotionPose pose = PoseFor(*animator, time_, PhaseOf(object), kinds.rect);
        ctx.world = ctx.world * PoseMatrix(pose);
        alpha = pose.alpha;
    }

    if (renderer) {
        if (object.name() == "shadow") {
            // Blobs stay on the ground: the pose that bobs the body does not move them.
            if (!ctx.modelOnly) {
                ShadowItem s;
                Mat4 m = glm::translate(ctx.rest, renderer->offset());
                if (renderer->mesh() == engine::PrimitiveMesh::Quad)
                    m = m * glm::mat4_cast(engine::EulerToQuat(Vec3(-90, 0, 0)));
                s.model = glm::scale(m, renderer->size());
                s.color = renderer->color();
                s.layer = layer;
                out.shadows.push_back(s);
            }
        } else {
            MeshItem item;
            item.mesh = renderer->mesh();
            if (item.mesh == engine::PrimitiveMesh::Asset) item.asset = renderer->meshAsset();
            item.model =
                glm::scale(glm::translate(ctx.world, renderer->offset()), renderer->size());
            item.rest = glm::scale(glm::translate(ctx.rest, renderer->offset()), renderer->size());
            item.color = renderer->color();
            item.emission = renderer->emission();
            if (!renderer->material().empty()) {
                if (const Material* m = MaterialFor(kinds, renderer->material())) {
                    item.color = m->color;
                    if (m->hasEmission) item.emission = m->emission;
                }
            }
            item.unlit = renderer->unlit();
            item.transparent = item.color.a < 0.999f;
            item.layer = layer;
            if (ctx.outline) {
                item.outlineColor = ctx.outline->color;
                item.outlineWidth = std::max(0.f, ctx.outline->width + ctx.outline->dilationShift);
            }
            out.meshes.push_back(std::move(item));
        }
    } else if (object.name() == "shadow" && !ctx.inWorldCanvas && !graphic && !ctx.modelOnly) {
        ShadowItem s;
        s.model = ctx.rest;
        s.layer = layer;
        out.shadows.push_back(s);
    }

    if (particles && !particles->particles().empty() && !ctx.modelOnly) {
        for (const auto& p : particles->particles()) {
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            ParticleItem item;
            item.position = Vec3(ctx.rest * engine::Vec4(p.position, 1));
            item.size = p.size * (1 - 0.5f * life);
            item.color = p.color;
            item.color.a *= 1 - life * life;
            item.layer = layer;
            out.particles.push_back(item);
        }
    }

    if (graphic && !ctx.inWorldCanvas && !ctx.modelOnly) {
        // Text and images outside any canvas lie in the scene at their transform.
        out.flatGraphics.push_back({&object, ctx.world, alpha, layer});
    }

    for (engine::GameObject* child : object.children())
        if (child) Visit(*child, ctx, out);
}

}  // namespace render
