/*
 * Walks the object tree depth first and flattens it into lists of meshes, shadows, particles,
 * canvases and loose graphics, plus one light. Each visited object has a cached Entry holding its
 * relevant components and its matrices, along with the stamps they were made from, so unchanged
 * objects skip most of the work. A Context copied from parent to child carries the rest matrix,
 * the animated matrix, the outline and the canvas state. Its matrix pointers lead into the
 * parents' entries, so entries must neither move nor be freed during a walk. Collect also records
 * the visiting order, which the next frame uses to prefetch memory.
 */
#include "render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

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
    // Clearing a vector keeps its capacity, which Append depends on to look past the end.
    meshes.clear();
    shadows.clear();
    particles.clear();
    flatGraphics.clear();
    worldCanvases.clear();
    light = SceneLight{};
    hasLight = false;
}

// Keeps the first shadow of each group that shares position and size to the nearest hundredth, in
// input order. The key packs x, y, z and size as four 16-bit cells: 1.234 becomes 123.
void DistinctShadows(const std::vector<const ShadowItem*>& shadows,
                     std::vector<const ShadowItem*>& out) {
    out.clear();
    auto cell = [](float v) {
        // The mask keeps a negative cell inside its own 16 bits: -0.01 becomes -1, then 0xFFFF,
        // instead of setting all the bits above it. Cells therefore repeat every 655.36 units.
        return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 100.f)) & 0xFFFF);
    };
    // Sorted keys rather than a set: a full farm has hundreds of blobs a frame, and a set would
    // allocate for each.
    std::vector<std::pair<uint64_t, size_t>> keys(shadows.size());
    for (size_t i = 0; i < shadows.size(); ++i) {
        const ShadowItem* s = shadows[i];
        Vec3 p(s->model[3]);
        // Columns 0 and 2 of the matrix are the shadow's x and z axes, so their lengths are its
        // extent along the ground.
        float size = glm::length(Vec3(s->model[0])) + glm::length(Vec3(s->model[2]));
        keys[i] = {cell(p.x) | cell(p.y) << 16 | cell(p.z) << 32 | cell(size) << 48, i};
    }
    // Pairs with equal keys sort by index, so the first of each run is the earliest in the input.
    std::sort(keys.begin(), keys.end());
    std::vector<bool> first(shadows.size(), false);
    for (size_t k = 0; k < keys.size(); ++k)
        if (k == 0 || keys[k].first != keys[k - 1].first) first[keys[k].second] = true;
    for (size_t i = 0; i < shadows.size(); ++i)
        if (first[i]) out.push_back(shadows[i]);
}

// Mixes the serial so that objects made one after another get unrelated phases. The result is at
// least 0 and below 1, and the same object gets the same phase every frame.
float PhaseOf(const engine::GameObject& object) {
    uint64_t v = object.serial();
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<float>(v % 10007) / 10007.f;
}

// Successes and failures are both remembered, so each name is loaded, and warned about, once.
// Entries keep the returned pointer, so elements of found_ must not be moved or erased.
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
            // A colour of three numbers keeps an alpha of 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
            // 0.6, 1).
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
            // Tells an emission of 0, which replaces the shape's own, from no emission, which
            // leaves it.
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

namespace {

const Mat4 kIdentity{1};

constexpr size_t kLine = 64;

// Addresses to fetch are kept as numbers: they may be stale, and are never read through.
uintptr_t AddressOf(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

void Prefetch(uintptr_t from, size_t size) {
    if (!from) return;
    // A prefetch is only a hint and does not fault on a bad address, which is why stale ones may
    // be passed.
    for (size_t at = 0; at < size; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(from + at));
}

// A new item at the end of a list. The lists keep their room from frame to frame; the lines of
// the item a few places on are readied for writing, so that claiming them overlaps the visits.
template <class T>
T& Append(std::vector<T>& items) {
    constexpr size_t kAhead = 3;
    // Looks ahead only within the allocated room, so the address stays inside the vector's own
    // buffer.
    if (items.size() + kAhead < items.capacity()) {
        const char* p = reinterpret_cast<const char*>(items.data() + items.size() + kAhead);
        for (size_t at = 0; at < sizeof(T); at += kLine) __builtin_prefetch(p + at, 1);
    }
    return items.emplace_back();
}

// The object's name alone decides this, and the comparison is exact and case-sensitive.
bool IsShadow(const engine::GameObject& object) {
    constexpr std::string_view kShadow = "shadow";
    return object.name() == kShadow;
}

}  // namespace

void SceneCollector::Collect(engine::World& world, SceneDrawList& out) {
    out.Clear();
    world_ = &world;
    // Reduced while still a double, because a float of a large time loses the small steps between
    // frames: 3725.25 becomes 725.25.
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    // Runs before the walk, while no Context points into an entry.
    Prune();
    Context root;
    root.world = root.rest = &kIdentity;
    // Only whole-scene walks record and use the visiting order, so a CollectModel call does not
    // disturb it.
    scheduling_ = true;
    visited_ = 0;
    // The last walk's order becomes the guide for this one, and the older buffer is emptied and
    // reused.
    order_.swap(lastOrder_);
    order_.clear();
    for (engine::GameObject* o : world.Roots())
        if (o && !o->destroyed()) Visit(*o, root, out);
    scheduling_ = false;
}

void SceneCollector::FetchAhead(const engine::GameObject& object, const Entry& e,
                                const Found& found) {
    // The walk waits mostly on objects scattered in memory. It visits them in nearly the same
    // order each frame, so the last frame's order says what to ask for ahead of the visit.
    // A stale address only costs a useless fetch; nothing is read through it.
    constexpr size_t kAhead = 12;
    // visited_ counts in step with order_: visit 0 asks for the record of visit 12. If the tree
    // has changed, the guess is off and only speed suffers.
    if (size_t next = visited_++ + kAhead; next < lastOrder_.size()) {
        const Ahead& a = lastOrder_[next];
        Prefetch(a.object, sizeof(engine::GameObject));
        Prefetch(a.entry, kEntryHotBytes);
        Prefetch(a.alive, kLine);
        Prefetch(a.children, 1);
        Prefetch(a.shape, sizeof(engine::MeshRenderer));
    }
    // The recorded address lies kLifetimeCountsBefore ahead of the token, where the counts read by
    // the expiry check are. A null token stays 0, which Prefetch skips.
    const uintptr_t token = AddressOf(e.aliveAt);
    order_.push_back({AddressOf(&object), AddressOf(&e), AddressOf(found.renderer),
                      AddressOf(object.children().data()),
                      token ? token - kLifetimeCountsBefore : 0});
}

// Collects the meshes of one subtree under the caller's matrix, leaving out shadows, lights,
// canvases, particles and graphics. The context points at parentWorld itself, so it must outlive
// the call.
void SceneCollector::CollectModel(engine::World& world, engine::GameObject& root,
                                  const Mat4& parentWorld, std::vector<MeshItem>& out) {
    world_ = &world;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    Prune();
    scratch_.Clear();
    Context ctx;
    ctx.world = ctx.rest = &parentWorld;
    ctx.restKey = kNoStamp;  // the caller's matrix carries no stamp
    ctx.modelOnly = true;
    Visit(root, ctx, scratch_);
    // The caller gets the new list, and its old buffer becomes scratch room, cleared at the next
    // call.
    out.swap(scratch_.meshes);
}

void SceneCollector::Prune() {
    constexpr int kEveryFrames = 120;
    // Both Collect and CollectModel advance this count, so a sweep comes every 120 calls rather
    // than strictly every 120 frames.
    if (++frame_ % kEveryFrames != 0) return;
    for (uint32_t i = 0; i < entryCount_; ++i) {
        Entry& e = At(i);
        // An entry without an owner is already free; taking it again would put it on the free list
        // twice and give two objects the same entry.
        if (!e.owner || !e.alive.expired()) continue;
        e = Entry{};
        freeEntries_.push_back(i);
    }
}

SceneCollector::Entry& SceneCollector::EntryFor(engine::GameObject& object) {
    const uint32_t slot = object.cacheSlot();
    // The owner's address alone could be a destroyed object's, reused; its lifetime tells.
    if (slot < entryCount_) {
        Entry& e = At(slot);
        if (e.owner == &object && !e.alive.expired()) {
            return e;
        }
    }
    uint32_t index;
    if (freeEntries_.empty()) {
        index = entryCount_++;
        // Entries live in fixed chunks so that growing chunks_ moves no entry: parents' references
        // and Context pointers stay valid while children claim new ones. A new chunk is due when
        // the index is the first one past the existing chunks.
        if ((index >> kChunkBits) == chunks_.size())
            chunks_.push_back(std::make_unique<Entry[]>(size_t{1} << kChunkBits));
    } else {
        // Prune reset this entry when freeing it, so no stamp or matrix of its former owner
        // remains.
        index = freeEntries_.back();
        freeEntries_.pop_back();
    }
    Entry& e = At(index);
    e.owner = &object;
    e.alive = object.lifetime().Watch();
    e.aliveAt = e.alive.lock().get();
    object.SetCacheSlot(index);
    return e;
}

// Sorts the object's components into kinds once, so that later visits need no dynamic_cast. The
// parts are raw pointers, valid only while the components stamp stays the same. The first matching
// cast decides the kind, so the order matters for a class that would match several.
void SceneCollector::RefreshParts(Entry& e, const engine::GameObject& object) {
    e.componentsStamp = object.componentsStamp();
    e.partCount = 0;
    e.cold.moreParts.clear();
    e.rect = object.GetComponent<engine::RectTransform>() != nullptr;
    e.cold.materialName.clear();
    e.cold.material = nullptr;
    for (const auto& c : object.components()) {
        engine::Component* comp = c.get();
        if (comp->destroyed()) continue;
        if (dynamic_cast<engine::Canvas*>(comp))
            AddPart(e, {Kind::Canvas, comp});
        else if (dynamic_cast<engine::Animator*>(comp))
            AddPart(e, {Kind::Animator, comp});
        else if (dynamic_cast<engine::MeshRenderer*>(comp))
            AddPart(e, {Kind::Shape, comp});
        else if (dynamic_cast<engine::ParticleEffect*>(comp))
            AddPart(e, {Kind::Particles, comp});
        else if (dynamic_cast<engine::Outline*>(comp))
            AddPart(e, {Kind::Outline, comp});
        else if (dynamic_cast<engine::Light*>(comp))
            AddPart(e, {Kind::Light, comp});
        else if (dynamic_cast<engine::Graphic*>(comp))
            AddPart(e, {Kind::Graphic, comp});
    }
}

void SceneCollector::AddPart(Entry& e, const Part& part) {
    if (e.partCount < kInlineParts)
        e.parts[e.partCount++] = part;
    else
        e.cold.moreParts.push_back(part);
}

void SceneCollector::Take(const Part& p, Found& f) {
    engine::Component* c = p.component;
    // Checked at every visit rather than cached, so switching a component on or off takes effect
    // without a new components stamp.
    if (c->destroyed() || !c->enabled()) return;
    // With several enabled components of a kind, the first shape, light and graphic win, but the
    // last canvas, animator, particle effect and outline. The casts rely on the kind RefreshParts
    // stored.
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

SceneCollector::Found SceneCollector::Enabled(const Entry& e) {
    Found f;
    for (uint8_t i = 0; i < e.partCount; ++i) Take(e.parts[i], f);
    // Only a full inline list has more behind it; the rest of the entry stays untouched.
    if (e.partCount == kInlineParts)
        for (const Part& p : e.cold.moreParts) Take(p, f);
    return f;
}

const Material* SceneCollector::MaterialFor(Entry& e, const std::string& name) {
    // Remembers the last name asked for, with a null result too, so a missing material is not
    // searched for again each frame.
    if (name != e.cold.materialName) {
        e.cold.materialName = name;
        e.cold.material = materials_.Find(*world_, name);
    }
    return e.cold.material;
}

// Works out two matrices: rest, without any animation, and world, with the poses of this object
// and its ancestors. Returns the opacity of this object's own pose, or 1 without an animator.
float SceneCollector::Place(Entry& e, engine::GameObject& object, const engine::Animator* animator,
                            const Context& parent, Context& ctx) {
    const engine::Transform& t = object.transform();
    if (e.localStamp != t.stamp()) {
        e.cold.local = t.LocalMatrix();
        e.localStamp = t.stamp();
    }
    // Stamps only grow, so the newest write on the chain changes with any write on it.
    const uint64_t key =
        parent.restKey == kNoStamp ? kNoStamp : std::max(parent.restKey, t.stamp());
    if (key == kNoStamp || key != e.restKey) {
        e.rest = *parent.rest * e.cold.local;
        e.restKey = key;
    }
    ctx.rest = &e.rest;
    ctx.restKey = key;
    ctx.posed = parent.posed || animator;
    if (!ctx.posed) {
        ctx.world = ctx.rest;  // nothing poses it: the same product as the rest
        return 1;
    }
    // Without a posed parent the two chains have not parted yet, so the rest matrix is the
    // starting point.
    e.cold.world = parent.posed ? *parent.world * e.cold.local : e.rest;
    ctx.world = &e.cold.world;
    if (!animator) return 1;
    MotionPose pose = PoseFor(*animator, time_, PhaseOf(object), e.rect);
    // Multiplied on the right, so the pose acts in the object's own space; children inherit it
    // through ctx.world.
    e.cold.world = e.cold.world * PoseMatrix(pose);
    return pose.alpha;
}

// Returns the rest matrix with the shape's offset and size applied, remade only when the rest key,
// form, offset or size has changed.
const Mat4& SceneCollector::ShapeRest(Entry& e, const engine::MeshRenderer& renderer,
                                      const Context& ctx, bool shadow) {
    const uint8_t form = !shadow                                          ? kShapeMesh
                         : renderer.mesh() == engine::PrimitiveMesh::Quad ? kShapeStandingShadow
                                                                          : kShapeShadow;
    const Vec3& offset = renderer.offset();
    const Vec3& size = renderer.size();
    // Bit for bit: a sign of zero changes the product's bits, if not its value.
    if (ctx.restKey != kNoStamp && e.shapeKey == ctx.restKey && e.shapeForm == form &&
        std::memcmp(&e.shapeOffset, &offset, sizeof offset) == 0 &&
        std::memcmp(&e.shapeSize, &size, sizeof size) == 0)
        return e.shapeRest;
    Mat4 m = glm::translate(*ctx.rest, offset);
    // A quad used as a shadow is turned by -90 degrees about x. The turn sits between offset and
    // size, so the size still applies along the quad's own axes.
    if (form == kShapeStandingShadow) m = m * glm::mat4_cast(engine::EulerToQuat(Vec3(-90, 0, 0)));
    e.shapeRest = glm::scale(m, size);
    e.shapeKey = ctx.restKey;
    e.shapeForm = form;
    e.shapeOffset = offset;
    e.shapeSize = size;
    return e.shapeRest;
}

void SceneCollector::AddShape(Entry& e, const engine::GameObject& object,
                              const engine::MeshRenderer& renderer, const Context& ctx,
                              SceneDrawList& out) {
    if (IsShadow(object)) {
        // Blobs stay on the ground: the pose that bobs the body does not move them.
        if (ctx.modelOnly) return;
        ShadowItem& s = Append(out.shadows);
        s.model = ShapeRest(e, renderer, ctx, true);
        s.color = renderer.color();
        s.layer = object.layer();
        return;
    }
    MeshItem& item = Append(out.meshes);
    item.mesh = renderer.mesh();
    if (item.mesh == engine::PrimitiveMesh::Asset) item.asset = renderer.meshAsset();
    item.rest = ShapeRest(e, renderer, ctx, false);
    // rest leaves the animation out and model includes it; for an object that nothing poses they
    // are the same matrix.
    item.model = ctx.posed
                     ? glm::scale(glm::translate(*ctx.world, renderer.offset()), renderer.size())
                     : item.rest;
    item.color = renderer.color();
    item.emission = renderer.emission();
    if (!renderer.material().empty()) {
        if (const Material* m = MaterialFor(e, renderer.material())) {
            // The material's colour replaces the renderer's own, but emission only where the
            // material gives one.
            item.color = m->color;
            if (m->hasEmission) item.emission = m->emission;
        }
    }
    item.unlit = renderer.unlit();
    // Decided after the material has set the colour: an alpha of 0.9995 counts as opaque, 0.5 as
    // transparent.
    item.transparent = item.color.a < 0.999f;
    item.layer = object.layer();
    if (ctx.outline) {
        item.outlineColor = ctx.outline->color;
        // A negative shift can cancel the outline but not turn it inside out: width 2 with shift
        // -3 gives 0.
        item.outlineWidth = std::max(0.f, ctx.outline->width + ctx.outline->dilationShift);
    }
}

void SceneCollector::Visit(engine::GameObject& object, const Context& parent, SceneDrawList& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeSelf() || object.destroyed()) return;
    Context ctx = parent;
    const int layer = object.layer();
    Entry& e = EntryFor(object);
    // Must come before Enabled, which follows the component pointers kept in the entry.
    if (e.componentsStamp != object.componentsStamp()) RefreshParts(e, object);
    const Found found = Enabled(e);
    if (scheduling_) FetchAhead(object, e, found);
    // Holds for this object and everything below it, until a descendant brings an enabled outline
    // of its own.
    if (found.outline) ctx.outline = found.outline;
    // The first enabled light met in the walk lights the scene; later ones are ignored.
    if (const engine::Light* light = found.light; light && !out.hasLight && !ctx.modelOnly) {
        Vec3 f = object.transform().forward();
        // A forward vector of length 0 cannot be normalised, so the default direction stays.
        out.light.direction = glm::length(f) > 0 ? glm::normalize(f) : out.light.direction;
        out.light.color = light->color;
        out.light.intensity = light->intensity;
        out.light.ambient = light->ambient;
        out.hasLight = true;
    }

    // A canvas nested inside a world canvas is not listed again; the flag reaches all descendants
    // through the context.
    if (engine::Canvas* canvas = found.canvas; canvas && !ctx.inWorldCanvas && !ctx.modelOnly) {
        // An overlay canvas and all below it belong to the interface pass.
        if (canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return;
        out.worldCanvases.push_back({canvas, *parent.world, layer});
        ctx.inWorldCanvas = true;
    }

    // Fills in ctx.rest and ctx.world, which everything below, the children included, reads.
    const float alpha = Place(e, object, found.animator, parent, ctx);

    if (found.renderer) {
        // An object named as a shadow but with no enabled mesh or graphic still casts a blob,
        // placed by its rest matrix and in the item's default colour.
        AddShape(e, object, *found.renderer, ctx, out);
    } else if (!ctx.inWorldCanvas && !found.graphic && !ctx.modelOnly && IsShadow(object)) {
        ShadowItem& s = Append(out.shadows);
        s.model = *ctx.rest;
        s.layer = layer;
    }

    const engine::ParticleEffect* particles = found.particles;
    if (particles && !particles->particles().empty() && !ctx.modelOnly) {
        for (const auto& p : particles->particles()) {
            // Particles shrink to half size and fade out with age: halfway through, size and
            // opacity are both at 0.75; at the end, 0.5 and 0. A lifetime of 0 counts as ended, so
            // such a particle is fully transparent.
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            ParticleItem& item = out.particles.emplace_back();
            // The rest matrix is used, so an animator's pose does not drag the particles along.
            item.position = Vec3(*ctx.rest * engine::Vec4(p.position, 1));
            item.size = p.size * (1 - 0.5f * life);
            item.color = p.color;
            item.color.a *= 1 - life * life;
            item.layer = layer;
        }
    }

    if (found.graphic && !ctx.inWorldCanvas && !ctx.modelOnly) {
        // Text and images outside any canvas lie in the scene at their transform.
        out.flatGraphics.push_back({&object, *ctx.world, alpha, layer});
    }

    // Children come after their parent in every list, and ctx still points into this object's
    // entry while they are visited.
    for (engine::GameObject* child : object.children())
        if (child) Visit(*child, ctx, out);
}

}  // namespace render
