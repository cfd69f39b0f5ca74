#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad, Asset };

const char* PrimitiveMeshName(PrimitiveMesh mesh);
bool ParsePrimitiveMesh(std::string_view name, PrimitiveMesh& out);

// A low-poly shape for the renderer: a primitive of unit size (scaled by the transform) or a mesh
// asset, in one colour. The game never draws; it only places these in the scene.
//
// The primitives, centred on the origin: box, sphere, cylinder and cone fill the unit cube (the
// cone's tip at +y); the capsule is 1 wide and 2 tall, so its round ends stay round; the plane is
// 1 x 1 in x-z facing +y; the quad is 1 x 1 in x-y facing -z (towards a camera looking along +z).
// An object named "shadow" is drawn as a soft round blob in its plane instead of its shape.
class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh() const { return mesh_; }
    void SetMesh(PrimitiveMesh mesh) { mesh_ = mesh; }
    // Mesh asset path when mesh() is Asset.
    const std::string& meshAsset() const { return meshAsset_; }
    // A mesh asset under assets/ ("meshes/tractor"); see the renderer for its format.
    void SetMeshAsset(std::string path) {
        mesh_ = PrimitiveMesh::Asset;
        meshAsset_ = std::move(path);
    }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Material asset by name; its colour applies when set.
    const std::string& material() const { return material_; }
    void SetMaterial(std::string name) { material_ = std::move(name); }
    // Extra light of its own, 0 to 1 (glowing eggs, lamps).
    float emission() const { return emission_; }
    void SetEmission(float e) { emission_ = e; }
    // Offset and scale of the shape within the object, so one object can carry a shape that is
    // not centred on its pivot (a chicken's body above its feet).
    const Vec3& offset() const { return offset_; }
    const Vec3& size() const { return size_; }
    void SetOffset(const Vec3& offset) { offset_ = offset; }
    void SetSize(const Vec3& size) { size_ = size; }
    // Flat shapes such as blob shadows draw without lighting.
    bool unlit() const { return unlit_; }
    void SetUnlit(bool on) { unlit_ = on; }
    // Drawn in a second pass blended over the opaque scene when alpha < 1.
    bool transparent() const { return color_.a < 0.999f; }

    void Load(const nlohmann::json& values) override;

  private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    std::string meshAsset_;
    std::string material_;
    Color color_ = Color::White();
    float emission_ = 0;
    Vec3 offset_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    bool unlit_ = false;
};

// The sun: a directional light along the object's forward, and the sky's ambient light.
class Light : public Component {
  public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.45f, 0.47f, 0.55f, 1};

    void Load(const nlohmann::json& values) override;
};

// Highlights an object's shapes with an outline; shift widens it (the selection pulse).
class Outline : public Component {
  public:
    Color color{1, 0.85f, 0.2f, 1};
    float width = 0.04f;
    float dilationShift = 0;

    void Load(const nlohmann::json& values) override;
};

}  // namespace engine
