/*
 * Makes triangle meshes, either the built-in unit shapes or a mesh described in JSON. Flat parts
 * come from AddFace and AddCap, round ones from AddLathe, which turns a profile around the y axis;
 * all of them append to one MeshData through AddVertex and AddTriangle. Each maker ends with
 * FinishMesh, which drops empty triangles, joins the outline normals and measures the bounds, so
 * it has to run after the last vertex is in. Corner order matters throughout, since it decides
 * which side is the outside.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace render {

using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// The normal also stands in as the outline normal until FinishMesh works out the joined one. The
// returned index lets callers address the vertices that follow as index + 1 and so on.
uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, n, n});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat four-cornered face; corners counter-clockwise seen from outside (in the maths sense).
void AddFace(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The normal comes from the first three corners only, so the fourth must lie in their plane.
    // The face gets four vertices of its own, which keeps its edges hard against its neighbours.
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    uint32_t i = AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    AddVertex(m, d, n);
    AddTriangle(m, i, i + 1, i + 2);
    AddTriangle(m, i, i + 2, i + 3);
}

Vec3 Ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& m, int segments, float radius, float y, float facing) {
    Vec3 n(0, facing, 0);
    uint32_t centre = AddVertex(m, {0, y, 0}, n);
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < segments; ++i)
        AddVertex(m, Ring(2 * kPi * static_cast<float>(i) / segments, radius, y), n);
    for (int i = 0; i < segments; ++i) {
        uint32_t a = first + static_cast<uint32_t>(i);
        // The last segment wraps to the first ring vertex: with 20 segments, 19 joins back to 0.
        uint32_t b = first + static_cast<uint32_t>((i + 1) % segments);
        // The ring runs from +x towards +z: seen from above that turns the other way round.
        if (facing > 0)
            AddTriangle(m, centre, b, a);
        else
            AddTriangle(m, centre, a, b);
    }
}

// Rows of rings around the y axis, smooth-shaded; profile gives (radius, y, normal) per row.
struct ProfilePoint {
    // The normal's outward and upward parts; they need not have unit length, as AddLathe
    // normalises them.
    float radius, y;
    float normalRadial, normalY;
};

// The profile must run from top to bottom, or the triangles face inwards. The surface has no end
// faces: a profile either closes on the axis or gets its ends from AddCap.
void AddLathe(MeshData& m, int segments, const std::vector<ProfilePoint>& profile) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (auto p : profile) {
        // Poles exactly on the axis, so their slivers are recognised and dropped.
        if (std::abs(p.radius) < 1e-5f) p.radius = 0;
        // One vertex more than there are segments: the last repeats the first at a full turn, so
        // that a + 1 below needs no wrap. FinishMesh gives both the same outline normal, as they
        // share a position.
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / segments;
            Vec3 n(p.normalRadial * std::cos(a), p.normalY, p.normalRadial * std::sin(a));
            float len = glm::length(n);
            AddVertex(m, Ring(a, p.radius, p.y), len > 0 ? n / len : Vec3(0, p.normalY, 0));
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            uint32_t a =
                base + static_cast<uint32_t>(r) * row + i;  // lower row (profile runs down)
            // a and b are neighbours in row r, c and d the points under them in the next row. With
            // 20 segments a row is 21 long, so vertex 0 is joined to 1, 21 and 22.
            uint32_t b = a + 1;
            uint32_t c = a + row;
            uint32_t d = c + 1;
            // Profile rows run from top to bottom.
            AddTriangle(m, a, b, d);
            AddTriangle(m, a, d, c);
        }
    }
}

}  // namespace

// Only indices are removed here. The vertices of dropped triangles stay, and still count towards
// the outline normals and the bounds.
void FinishMesh(MeshData& m) {
    // Remove triangles that lost their area (the poles of a lathe).
    std::vector<uint32_t> kept;
    kept.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3& a = m.vertices[m.indices[i]].position;
        const Vec3& b = m.vertices[m.indices[i + 1]].position;
        const Vec3& c = m.vertices[m.indices[i + 2]].position;
        // The length of the cross product is twice the triangle's area. At a pole two corners
        // coincide, so one of the segment's two triangles goes and the other stays.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-9f)
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    m.indices.swap(kept);

    // Positions are matched on a grid of 0.0001, so 0.5 becomes 5000 and the tiny rounding
    // differences of sine and cosine do not separate vertices that belong together.
    auto key = [](const Vec3& p) {
        auto q = [](float v) { return static_cast<long>(std::lround(v * 10000.f)); };
        return std::make_tuple(q(p.x), q(p.y), q(p.z));
    };
    std::map<std::tuple<long, long, long>, Vec3> sums;
    // At the box corner (0.5, 0.5, 0.5) three face normals add up to (1, 1, 1), which scales to
    // about 0.577 on each axis.
    for (const auto& v : m.vertices) sums[key(v.position)] += v.normal;
    for (auto& v : m.vertices) {
        Vec3 s = sums[key(v.position)];
        float len = glm::length(s);
        // Opposite normals, as on two sheets back to back, cancel out; each vertex then keeps its
        // own normal instead of being divided by zero.
        v.outlineNormal = len > 1e-6f ? s / len : v.normal;
    }
    // Without vertices there is nothing to measure, and the bounds keep the values they had.
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const auto& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

// Six separate faces with 24 vertices in all, since each corner needs a different normal for each
// of its three faces.
MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    AddFace(m, p[0], p[3], p[2], p[1]);  // -z
    AddFace(m, p[5], p[6], p[7], p[4]);  // +z
    AddFace(m, p[4], p[7], p[3], p[0]);  // -x
    AddFace(m, p[1], p[2], p[6], p[5]);  // +x
    AddFace(m, p[3], p[7], p[6], p[2]);  // +y
    AddFace(m, p[4], p[0], p[1], p[5]);  // -y
    FinishMesh(m);
    return m;
}

MeshData MakeSphere(int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // With 10 rings, row 0 is the top pole, row 5 the equator at radius 0.5 and row 10 the
        // bottom pole. On a sphere the sine and cosine are also the normal.
        float phi = kPi * static_cast<float>(r) / rings;  // 0 at the top
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    AddLathe(m, segments, profile);
    FinishMesh(m);
    return m;
}

MeshData MakeCylinder(int segments) {
    segments = std::max(3, segments);
    MeshData m;
    // The side's normals are level and the caps' vertical, so the rim has vertices of both kinds
    // and shows a hard edge.
    AddLathe(m, segments, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
    AddCap(m, segments, 0.5f, 0.5f, 1);
    AddCap(m, segments, 0.5f, -0.5f, -1);
    FinishMesh(m);
    return m;
}

MeshData MakeCone(int segments) {
    segments = std::max(3, segments);
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    float nr = 1.f, ny = 0.5f;
    // The side runs along (0.5, -1), and its product with (1, 0.5) is 0, so the normal stands
    // square to it. The top row has radius 0 but a normal for each direction, which shades the
    // side round up to the tip.
    AddLathe(m, segments, {{0.f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}});
    AddCap(m, segments, 0.5f, -0.5f, -1);
    FinishMesh(m);
    return m;
}

// Two half spheres of radius 0.5 centred at y 0.5 and -0.5, which makes the whole 2 high and 1
// wide.
MeshData MakeCapsule(int segments, int ringsPerCap) {
    segments = std::max(3, segments);
    ringsPerCap = std::max(1, ringsPerCap);
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= ringsPerCap; ++r) {
        float phi = 0.5f * kPi * static_cast<float>(r) / ringsPerCap;
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, 0.5f + 0.5f * c, s, c});
    }
    // This starts with the equator again, now at y -0.5. The lathe joins it to the last row above,
    // at y 0.5, and that band is the straight side.
    for (int r = 0; r <= ringsPerCap; ++r) {
        float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / ringsPerCap;
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, -0.5f + 0.5f * c, s, c});
    }
    AddLathe(m, segments, profile);
    FinishMesh(m);
    return m;
}

// Lies in the x-z plane and faces +y only; there is no underside.
MeshData MakePlane() {
    MeshData m;
    AddFace(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    FinishMesh(m);
    return m;
}

// Stands in the x-y plane and faces -z, as its corner order gives cross(b - a, c - a) that way.
MeshData MakeQuad() {
    MeshData m;
    AddFace(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    FinishMesh(m);
    return m;
}

MeshData MakePrimitive(engine::PrimitiveMesh mesh, int detail) {
    // Multiples of four, so that the round shapes reach their box on both axes.
    static constexpr int kSegments[] = {20, 12, 8, 4};
    static constexpr int kRings[] = {10, 6, 4, 4};  // even, so there is an equator
    static constexpr int kCapRings[] = {5, 3, 2, 1};
    // Keeps the table lookups in range: -1 gives the finest shape and 9 the coarsest. Boxes,
    // planes and quads are the same at every level.
    const int d = std::clamp(detail, 0, 3);
    switch (mesh) {
        case engine::PrimitiveMesh::Sphere:
            return MakeSphere(kSegments[d], kRings[d]);
        case engine::PrimitiveMesh::Cylinder:
            return MakeCylinder(kSegments[d]);
        case engine::PrimitiveMesh::Cone:
            return MakeCone(kSegments[d]);
        case engine::PrimitiveMesh::Capsule:
            return MakeCapsule(kSegments[d], kCapRings[d]);
        case engine::PrimitiveMesh::Plane:
            return MakePlane();
        case engine::PrimitiveMesh::Quad:
            return MakeQuad();
        case engine::PrimitiveMesh::Box:
        // An asset has no shape of its own here and gets the box, as does a value outside the
        // enum.
        case engine::PrimitiveMesh::Asset:
            break;
    }
    return MakeBox();
}

// The result is usable only when this returns true: a bad corner late in the list leaves the
// earlier triangles in out.
bool MeshFromJson(const nlohmann::json& d, MeshData& out, std::string& error) {
    out = MeshData{};
    if (!d.is_object() || !d.contains("positions") || !d["positions"].is_array() ||
        !d.contains("triangles") || !d["triangles"].is_array()) {
        error = "needs the arrays \"positions\" and \"triangles\"";
        return false;
    }
    std::vector<Vec3> positions;
    for (const auto& p : d["positions"]) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_number()) {
            error = "a position is not three numbers";
            return false;
        }
        Vec3 v(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // Checked after the conversion, since a number such as 1e39 is valid JSON but too large
        // for a float.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "a position is not finite";
            return false;
        }
        positions.push_back(v);
    }
    const auto& tris = d["triangles"];
    // A multiple of three keeps the i + k lookup below inside the array.
    if (tris.empty() || tris.size() % 3 != 0) {
        error = "\"triangles\" must hold a whole number of corner triples";
        return false;
    }
    for (size_t i = 0; i < tris.size(); i += 3) {
        uint32_t c[3];
        for (size_t k = 0; k < 3; ++k) {
            const auto& t = tris[i + k];
            // The type is tested before the value is read. A corner written as 1.0 is refused, and
            // with 8 positions the highest index allowed is 7.
            if (!t.is_number_integer() || t.get<long long>() < 0 ||
                t.get<long long>() >= static_cast<long long>(positions.size())) {
                error = "a triangle corner is not an index into \"positions\"";
                return false;
            }
            c[k] = static_cast<uint32_t>(t.get<long long>());
        }
        Vec3 a = positions[c[0]], b = positions[c[1]], e = positions[c[2]];
        Vec3 n = glm::cross(b - a, e - a);
        float len = glm::length(n);
        // Skipped before the division by its length; a triangle such as 0, 0, 1 has no direction
        // to face.
        if (len < 1e-12f) continue;
        n /= len;
        // Positions are copied for each triangle, not shared, which gives the hard edges: 12
        // triangles make 36 vertices. FinishMesh joins only their outline normals.
        uint32_t first = AddVertex(out, a, n);
        AddVertex(out, b, n);
        AddVertex(out, e, n);
        AddTriangle(out, first, first + 1, first + 2);
    }
    if (out.indices.empty()) {
        error = "every triangle has zero area";
        return false;
    }
    FinishMesh(out);
    return true;
}

}  // namespace render
