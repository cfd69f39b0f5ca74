#include "engine/graphics/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/physics/LoadValues.h"

namespace engine {

namespace {
struct MeshName {
    PrimitiveMesh mesh;
    const char* name;
};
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
    if (auto it = v.find("mesh"); it != v.end() && it->is_string()) {
        std::string name = it->get<std::string>();
        if (!ParsePrimitiveMesh(name, mesh_)) {
            mesh_ = PrimitiveMesh::Asset;
            meshAsset_ = name;
        }
    }
    if (auto it = v.find("material"); it != v.end() && it->is_string())
        material_ = it->get<std::string>();
    load::Colour(v, "color", color_, "MeshRenderer");
    load::Float(v, "emission", emission_, "MeshRenderer");
    load::Vector3(v, "offset", offset_, "MeshRenderer");
    load::Vector3(v, "size", size_, "MeshRenderer");
    load::Bool(v, "unlit", unlit_, "MeshRenderer");
}

void Light::Load(const nlohmann::json& v) {
    load::Colour(v, "color", color, "Light");
    load::Float(v, "intensity", intensity, "Light");
    load::Colour(v, "ambient", ambient, "Light");
}

void Outline::Load(const nlohmann::json& v) {
    load::Colour(v, "color", color, "Outline");
    load::Float(v, "width", width, "Outline");
    load::Float(v, "dilationShift", dilationShift, "Outline");
}

void RegisterGraphicsComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<Outline>("Outline");
}

}  // namespace engine
