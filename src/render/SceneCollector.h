#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/graphics/MeshRenderer.h"

namespace engine {
class Animator;
class Canvas;
class Component;
class GameObject;
class Graphic;
class Outline;
class ParticleEffect;
class World;
}  // namespace engine

namespace render {

// What a shape draws: the mesh, its final placement (pose, offset and size included), colour.
struct MeshItem {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    std::string asset;  // mesh asset path when mesh is Asset
    engine::Mat4 model{1};
    engine::Mat4 rest{1};  // the placement without the animators' poses
    engine::Color color;
    float emission = 0;
    bool unlit = false;
    bool transparent = false;
    int layer = 0;
    // The outline around this shape, or width 0 for none.
    engine::Color outlineColor;
    float outlineWidth = 0;
};

// A soft round shadow: a unit disc in the x-z plane taken through model.
struct ShadowItem {
    engine::Mat4 model{1};
    engine::Color color{0, 0, 0, 0.3f};
    int layer = 0;
};

struct ParticleItem {
    engine::Vec3 position;
    float size = 0.1f;
    engine::Color color;
    int layer = 0;
};

// Interface graphics outside any canvas, drawn flat in the scene at their transform.
struct FlatGraphicItem {
    engine::GameObject* object = nullptr;
    engine::Mat4 toWorld{1};
    float alpha = 1;
    int layer = 0;
};

// A world-space canvas; parentWorld is where its parent is drawn (animators' poses included).
struct WorldCanvasItem {
    engine::Canvas* canvas = nullptr;
    engine::Mat4 parentWorld{1};
    int layer = 0;
};

struct SceneLight {
    engine::Vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels
    engine::Color color = engine::Color::White();
    float intensity = 1;
    engine::Color ambient{0.45f, 0.47f, 0.55f, 1};
};

struct SceneDrawList {
    std::vector<MeshItem> meshes;
    std::vector<ShadowItem> shadows;
    std::vector<ParticleItem> particles;
    std::vector<FlatGraphicItem> flatGraphics;
    std::vector<WorldCanvasItem> worldCanvases;
    SceneLight light;
    bool hasLight = false;
    void Clear();
};

struct Material {
    engine::Color color;
    float emission = 0;
    bool hasEmission = false;
};

// Material assets ("materials/<name>": {"color": [r, g, b, a], "emission": e}), read once each;
// a missing one is logged once and leaves the shape's own colour.
class MaterialLibrary {
  public:
    const Material* Find(engine::World& world, const std::string& name);

  private:
    std::map<std::string, Material, std::less<>> found_;
    std::set<std::string, std::less<>> missing_;
};

// Walks the world's scene once per frame and lists what the cameras may draw. It only reads the
// scene: animator poses are folded into the listed placements, never written back. Everything
// under a screen-overlay canvas is left to the interface pass.
class SceneCollector {
  public:
    void Collect(engine::World& world, SceneDrawList& out);
    // Only the shapes of one object and what lies below it (a model shown in an interface
    // element), placed under parentWorld.
    void CollectModel(engine::World& world, engine::GameObject& root,
                      const engine::Mat4& parentWorld, std::vector<MeshItem>& out);

  private:
    // What the renderer reads of an object's components, in their order, found by casting once
    // and kept until the object's components change.
    enum class Kind : uint8_t { Canvas, Animator, Shape, Particles, Outline, Light, Graphic };
    struct Part {
        Kind kind;
        engine::Component* component;
    };
    static constexpr uint64_t kNoStamp = UINT64_MAX;
    static constexpr size_t kInlineParts = 4;
    // What the collector keeps of one object between frames, found through its cache slot; what
    // every visit reads comes first, so a walk over a still farm touches few cache lines.
    struct Entry {
        const engine::GameObject* owner = nullptr;  // null while the entry is free
        uint64_t componentsStamp = kNoStamp;
        // Placements: the local matrix of the transform write localStamp, and the unposed
        // placement in the world, good while the newest write on the chain is still restKey.
        uint64_t localStamp = kNoStamp;
        uint64_t restKey = kNoStamp;
        // The shape's unposed placement, good while restKey and the shape's offset, size and
        // form stay as they were.
        uint64_t shapeKey = kNoStamp;
        uint8_t partCount = 0;
        bool rect = false;  // an interface element
        uint8_t shapeForm = 0;
        Part parts[kInlineParts];
        engine::Vec3 shapeOffset{0};
        engine::Vec3 shapeSize{0};
        std::weak_ptr<char> alive;      // the owner's lifetime: a reused address fails
        const void* aliveAt = nullptr;  // where its token lives, beside the counts
        engine::Mat4 rest{1};
        engine::Mat4 shapeRest{1};
        // What only some visits read.
        struct Cold {
            engine::Mat4 local{1};
            engine::Mat4 world{1};  // posed, when an animator here or above poses it this frame
            std::vector<Part> moreParts;  // past the inline ones, rare
            // The material last looked up for the object's shape, by name.
            std::string materialName;
            const Material* material = nullptr;
        } cold;
    };
    struct Found {
        engine::Canvas* canvas = nullptr;
        const engine::Animator* animator = nullptr;
        const engine::MeshRenderer* renderer = nullptr;
        const engine::ParticleEffect* particles = nullptr;
        const engine::Outline* outline = nullptr;
        const engine::Light* light = nullptr;
        const engine::Graphic* graphic = nullptr;
    };
    Entry& EntryFor(engine::GameObject& object);
    static void RefreshParts(Entry& entry, const engine::GameObject& object);
    static void AddPart(Entry& entry, const Part& part);
    // The enabled parts the renderer uses: the first shape and graphic, the last of the rest.
    static Found Enabled(const Entry& entry);
    static void Take(const Part& part, Found& found);
    const Material* MaterialFor(Entry& entry, const std::string& name);
    // Frees the entries of objects gone, now and then. A live object keeps its entry while
    // unseen (hidden, say): what it holds is checked on the next visit anyway.
    void Prune();
    struct Context {
        // Posed: of the parent while visiting, then of the object.
        const engine::Mat4* world = nullptr;
        const engine::Mat4* rest = nullptr;  // the same without poses
        // The newest transform write on the chain so far; kNoStamp where placements are not
        // kept (a model placed under a caller's matrix).
        uint64_t restKey = 0;
        bool posed = false;  // an animator here or above: world is not rest
        const engine::Outline* outline = nullptr;
        bool inWorldCanvas = false;
        bool modelOnly = false;
    };
    // Places the object under its parent, reusing what did not change since the last frame;
    // answers the pose's opacity.
    float Place(Entry& entry, engine::GameObject& object, const engine::Animator* animator,
                const Context& parent, Context& ctx);
    enum : uint8_t { kShapeMesh = 1, kShapeShadow, kShapeStandingShadow };
    const engine::Mat4& ShapeRest(Entry& entry, const engine::MeshRenderer& renderer,
                                  const Context& ctx, bool shadow);
    void AddShape(Entry& entry, const engine::GameObject& object,
                  const engine::MeshRenderer& renderer, const Context& ctx, SceneDrawList& out);
    void Visit(engine::GameObject& object, const Context& parent, SceneDrawList& out);
    void FetchAhead(const engine::GameObject& object, const Entry& entry, const Found& found);

    engine::World* world_ = nullptr;
    float time_ = 0;
    int frame_ = 0;
    MaterialLibrary materials_;
    // In chunks that never move: a context points at its parent's matrices while entries are
    // added for its children.
    static constexpr uint32_t kChunkBits = 8;
    Entry& At(uint32_t index) {
        return chunks_[index >> kChunkBits][index & ((1u << kChunkBits) - 1)];
    }
    std::vector<std::unique_ptr<Entry[]>> chunks_;
    uint32_t entryCount_ = 0;
    std::vector<uint32_t> freeEntries_;
    // The order of the last walk, to fetch from memory ahead of the visits (addresses only).
    struct Ahead {
        uintptr_t object;
        uintptr_t entry;
        uintptr_t shape;
        uintptr_t children;
        uintptr_t alive;
    };
    // A lifetime token shares its allocation with its counts, which lie just before it.
    static constexpr size_t kLifetimeCountsBefore = 16;
    static constexpr size_t kEntryHotBytes = sizeof(Entry) - sizeof(Entry::Cold);
    std::vector<Ahead> order_, lastOrder_;
    size_t visited_ = 0;
    bool scheduling_ = false;
    SceneDrawList scratch_;
};

// The shadows less those at the same place and size as one before them (to a centimetre):
// the blobs of objects piled on one spot, drawn over each other, would add up to a black hole.
void DistinctShadows(const std::vector<const ShadowItem*>& shadows,
                     std::vector<const ShadowItem*>& out);

// A number from 0 to 1 for an object, to keep animations out of step; taken from its serial,
// not its address, so a screenshot of the same game repeats.
float PhaseOf(const engine::GameObject& object);

}  // namespace render
