/*
 * Fills the graphics components from JSON and registers them by name. A single table pairs each
 * PrimitiveMesh with its name and serves lookups both ways, and MeshRenderer::Load takes a name
 * outside that table as a mesh asset.
 */
#include "engine/graphics/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"

namespace engine {

namespace {
struct MeshName {
    PrimitiveMesh mesh;
    const char* name;
};
// A new PrimitiveMesh value needs a row here; without one its name reads back as "box" and Load
// takes that name for an asset.
constexpr MeshName kMeshNames[] = {
    {PrimitiveMesh::Box, "box"},           {PrimitiveMesh::Sphere, "sphere"},
    {PrimitiveMesh::Cylinder, "cylinder"}, {PrimitiveMesh::Cone, "cone"},
    {PrimitiveMesh::Capsule, "capsule"},   {PrimitiveMesh::Plane, "plane"},
    {PrimitiveMesh::Quad, "quad"},         {PrimitiveMesh::Asset, "asset"},
};
}  // namespace

const char* PrimitiveMeshName(PrimitiveMesh mesh) {
    for (const auto& m : kMeshNames)
        if (m.mesh == mesh) return m.name;
    return "box";
}

// Matches the exact spelling, case included, and leaves out untouched when it returns false.
bool ParsePrimitiveMesh(std::string_view name, PrimitiveMesh& out) {
    for (const auto& m : kMeshNames) {
        if (name == m.name) {
            out = m.mesh;
            return true;
        }
    }
    return false;
}

void MeshRenderer::Load(const nlohmann::json& v) {
    JsonValues read(v, *this);
    if (auto it = v.find("mesh"); it != v.end() && it->is_string()) {
        std::string name = it->get<std::string>();
        // "cone" selects the built-in shape and leaves meshAsset_ alone, while an unlisted name
        // such as "barn" selects Asset and is kept in meshAsset_.
        if (!ParsePrimitiveMesh(name, mesh_)) {
            mesh_ = PrimitiveMesh::Asset;
            meshAsset_ = name;
        }
    }
    // A missing or non-string material keeps the one already set.
    if (auto it = v.find("material"); it != v.end() && it->is_string())
        material_ = it->get<std::string>();
    read.Colour("color", color_);
    read.Float("emission", emission_);
    read.Vector3("offset", offset_);
    read.Vector3("size", size_);
    read.Bool("unlit", unlit_);
}

void Light::Load(const nlohmann::json& v) {
    JsonValues read(v, *this);
    read.Colour("color", color);
    read.Float("intensity", intensity);
    read.Colour("ambient", ambient);
}

void Outline::Load(const nlohmann::json& v) {
    JsonValues read(v, *this);
    read.Colour("color", color);
    read.Float("width", width);
    read.Float("dilationShift", dilationShift);
}

void RegisterGraphicsComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<Outline>("Outline");
}

}  // namespace engine
