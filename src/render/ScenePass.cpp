/*
 * Draws the scene's listed shapes, soft shadows and particles through OpenGL. Shapes go in two
 * steps: Prepare culls them, picks a level of detail and sorts them into instance lists, then Draw
 * sends those lists to the GPU as solid meshes, ray-drawn squares, outline hulls and transparent
 * shapes, in that order. DrawMeshes does both at once. Shadows and particles are baked into a
 * MeshBatch and blended over what is there. The passes share the programs, three vertex arrays,
 * streaming buffers and scratch lists, and put depth writes, blending and culling back after
 * changing them.
 */
#include "render/ScenePass.h"

#include "render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/Shaders.h"
#include "render/ViewVolume.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

// Turns the scene's light into what the shaders take. The direction is flipped, so light
// travelling along (0, -2, 0) gives toLight (0, 1, 0). Intensity scales the direct colour but not
// the ambient one, and both alphas are dropped.
LightParams LightParams::From(const SceneLight& light) {
    LightParams p;
    Vec3 d = light.direction;
    // Normalising a zero vector would divide by zero and spread NaN through the shading, so a
    // light without a direction keeps the default toLight.
    p.toLight = glm::length(d) > 0 ? -glm::normalize(d) : p.toLight;
    p.color = Vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
    p.ambient = Vec3(light.ambient.r, light.ambient.g, light.ambient.b);
    return p;
}

// Builds one program for each mode before kSquares and one for each square shape from kSquares on.
// A failed build is recorded and the loop goes on, so error_ ends up holding the last failure.
ScenePass::ScenePass(MeshLibrary& meshes) : meshes_(meshes) {
    for (int program = 0; program < kPrograms; ++program) {
        // Every square program shares the one MODE and differs by SHAPE: program kSquares + 2 is
        // built with MODE kSquares and SHAPE 2.
        const int mode = std::min(program, static_cast<int>(kSquares));
        std::string head = "#version 330 core\n#define MODE " + std::to_string(mode) + "\n";
        // The lit and flat modes read instanced placements; the other non-square modes read
        // vertices already baked into world space. The attribute layout each program expects must
        // match the Draw overload it is used with.
        const bool shapes = mode == kLit || mode == kFlat;
        std::string vertex, fragment;
        if (mode == kSquares) {
            head += "#define SHAPE " + std::to_string(program - kSquares) + "\n";
            vertex = head + shaders::kShapeAttributes + shaders::kSquareVertexBody;
            fragment = head + shaders::kLighting + shaders::kSquareFragmentBody;
        } else {
            vertex = head + (shapes ? std::string(shaders::kLighting) + shaders::kShapeAttributes +
                                          shaders::kInstancedVertexBody
                                    : shaders::kMeshVertexBody);
            fragment = head + shaders::kMeshFragmentBody;
        }
        Program& p = programs_[program];
        p.program = GlProgram(vertex.c_str(), fragment.c_str(), "mesh shader");
        if (!p.program.valid()) {
            error_ = p.program.error();
            // The program's uniform locations stay unset, which does no harm because Use refuses
            // an invalid program before touching them.
            continue;
        }
        // All programs are asked for the same names. OpenGL reports -1 for a uniform the program
        // does not use and ignores writes to that location.
        p.viewProj = p.program.Uniform("uViewProj");
        p.toLight = p.program.Uniform("uToLight");
        p.lightColor = p.program.Uniform("uLightColor");
        p.ambient = p.program.Uniform("uAmbient");
        p.eye = p.program.Uniform("uEye");
        p.forward = p.program.Uniform("uForward");
        p.up = p.program.Uniform("uUp");
        p.orthographic = p.program.Uniform("uOrthographic");
        p.viewport = p.program.Uniform("uViewport");
        p.quads = p.program.Uniform("uQuads");
        p.rayFrom = p.program.Uniform("uRayFrom");
        p.rayAlong = p.program.Uniform("uRayAlong");
    }
    // The 1 stays in place if the query writes nothing. AsPoint compares against the upper end of
    // the range.
    float pointSizes[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    largestPoint_ = pointSizes[1];
#ifdef GL_PROGRAM_POINT_SIZE
    // Lets the vertex shader set each point's size; otherwise desktop OpenGL would draw them all
    // at the fixed glPointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);  // always on in WebGL
#endif
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Baked vertices: position at 0, colour at 2, texture coordinates at 3. The enabled flags are
    // stored in the vertex array, while the pointers are set anew for each draw.
    for (GLuint a : {0, 2, 3}) glEnableVertexAttribArray(a);
    glGenVertexArrays(1, &instancedVao_);
    glBindVertexArray(instancedVao_);
    // 0 to 2 are the mesh's position, normal and outline normal; 3 to 6 the placement's columns; 7
    // the colour; 8 the shading values.
    for (GLuint a = 0; a < 9; ++a) glEnableVertexAttribArray(a);
    // Corners 0 to 2 come from the mesh, the rest once per instance.
    for (GLuint a = 3; a < 9; ++a) glVertexAttribDivisor(a, 1);
    // Squares: each corner carries its shape's attributes, so one call draws them all
    // (a software rasteriser sets up every instance of an instanced draw on its own).
    glGenVertexArrays(1, &squaresVao_);
    glBindVertexArray(squaresVao_);
    // Attributes 0 to 2 stay off, since squares have no mesh, and the divisors stay 0 so the
    // shape's attributes advance with each vertex.
    for (GLuint a = 3; a < 9; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);
}

// Deleting needs the OpenGL context still current on this thread.
ScenePass::~ScenePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &instancedVao_);
    glDeleteVertexArrays(1, &squaresVao_);
}

namespace {
// The ray a pixel looks along, as straight lines in its normalised device coordinates x and y:
// from[0] + x from[1] + y from[2], and the same for along. From the eye through the far plane's
// point in a perspective view (along scaled by that point's w, which is positive), from the near
// plane to the far one in an orthographic view.
struct PixelRays {
    Vec3 from[3];
    Vec3 along[3];
    static PixelRays Of(const ViewParams& view) {
        // Unprojecting (x, y, z, 1) is x inv[0] + y inv[1] + z inv[2] + inv[3], so each column
        // gives one coefficient of the ray.
        const Mat4 inv = glm::inverse(view.viewProj);
        PixelRays r;
        if (view.orthographic) {
            // The near plane is z = -1, hence inv[3] - inv[2]; the far one is z = 1. Their
            // difference is 2 inv[2] whatever x and y are, so the direction's other coefficients
            // are zero. An orthographic inverse keeps w at 1, so dropping it loses nothing.
            r.from[0] = Vec3(inv[3] - inv[2]);
            r.from[1] = Vec3(inv[0]);
            r.from[2] = Vec3(inv[1]);
            r.along[0] = Vec3(inv[2]) * 2.f;
            r.along[1] = r.along[2] = Vec3(0);
        } else {
            // For a homogeneous point h this is h.w times the vector from the eye to it. Being
            // linear in h, it can be applied to each column on its own and summed in the shader,
            // with no division.
            auto fromEye = [&](const glm::vec4& h) { return Vec3(h) - view.eye * h.w; };
            r.from[0] = view.eye;
            r.from[1] = r.from[2] = Vec3(0);
            r.along[0] = fromEye(inv[2] + inv[3]);
            r.along[1] = fromEye(inv[0]);
            r.along[2] = fromEye(inv[1]);
        }
        return r;
    }
};
}  // namespace

// Makes a program current and sends the uniforms common to all modes. On false nothing was bound
// and the caller must skip its draw. What the squares need besides is set by DrawSquares.
bool ScenePass::Use(int program, const ViewParams& view, const LightParams& light) {
    const Program& p = programs_[program];
    if (!p.program.valid()) return false;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(p.toLight, 1, glm::value_ptr(light.toLight));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
    return true;
}

// Draws baked geometry in one call. The vertex array is bound before the uploads because it
// records the index buffer binding, and each attribute pointer captures the array buffer bound at
// that moment, so the upload must come before the pointers.
void ScenePass::Draw(const MeshBatch& batch, Mode mode, const ViewParams& view,
                     const LightParams& light) {
    if (batch.empty() || !Use(mode, view, light)) return;
    glBindVertexArray(vao_);
    buffers_.Upload(batch.vertices().data(), batch.vertices().size() * sizeof(BakedVertex));
    const auto stride = static_cast<GLsizei>(sizeof(BakedVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, x)));
    // Colour travels as four bytes and is normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, r)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BakedVertex, u)));
    buffers_.UploadIndices(batch.indices().data(), batch.indices().size() * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices().size()), GL_UNSIGNED_INT,
                   nullptr);
    ++drawCalls_;
    glBindVertexArray(0);
}

namespace {
// With a buffer bound, OpenGL reads the pointer argument as a byte offset into it.
const void* At(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}
// The shape attributes (placement columns, colour, shading) of the MeshInstance records in the
// bound array buffer, from the one at byte base: per instance for meshes, per corner for squares.
void PointAtShapes(size_t base) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A matrix attribute takes four slots of one column each. Column 2 goes to attribute 5, 32
    // bytes into the matrix.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          At(base + offsetof(MeshInstance, r)));
    // Reads three floats starting at emission, so that field and the two after it must stay
    // adjacent and in order in MeshInstance.
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(MeshInstance, emission)));
}
}  // namespace

// Uploads all instances once, then draws one run at a time, a run being neighbouring instances
// that share a mesh and a winding. Runs are drawn in batch order, which the transparent shapes
// depend on.
void ScenePass::Draw(const InstanceBatch& batch, Mode mode, const ViewParams& view,
                     const LightParams& light) {
    if (batch.empty() || !Use(mode, view, light)) return;
    glBindVertexArray(instancedVao_);
    // The buffer's name is kept because each run binds its mesh's vertex buffer in its place and
    // must bind this one again before pointing at the shapes.
    const unsigned instances =
        buffers_.Upload(batch.instances().data(), batch.instances().size() * sizeof(MeshInstance));
    const auto corner = static_cast<GLsizei>(sizeof(MeshVertex));
    for (const InstanceRun& run : batch.runs()) {
        const GpuMesh& mesh = gpuMeshes_.Get(*run.mesh);
        if (mesh.indexCount == 0) continue;
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, corner, At(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, corner, At(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, corner,
                              At(offsetof(MeshVertex, outlineNormal)));
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        // No base instance in WebGL 2: each run's attributes start at its first instance.
        PointAtShapes(run.first * sizeof(MeshInstance));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        // A mirrored placement shows its outside with the other winding.
        glFrontFace(run.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    // The winding is context state, not part of the vertex array, so a mirrored last run would
    // otherwise turn the culling of later draws inside out.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

void ScenePass::DrawMeshes(engine::World& world, const std::vector<const MeshItem*>& items,
                           const ViewParams& view, const LightParams& light) {
    Prepare(world, items, view, light, prepared_);
    Draw(prepared_);
}

// Sorts the visible items into the lists that Draw sends. The view and light are copied into out
// so that it can be drawn later, but its batches point at mesh data, which must still exist then.
// The scratch lists hold pointers into items and mean nothing after the call.
void ScenePass::Prepare(engine::World& world, const std::vector<const MeshItem*>& items,
                        const ViewParams& view, const LightParams& light, Prepared& out) {
    out.any = !items.empty() && ok();
    out.view = view;
    out.light = light;
    // Emptied before the early return, so a Prepared used again with no items keeps nothing from
    // its last use.
    out.opaque.Clear();
    out.hulls.Clear();
    out.transparent.Clear();
    for (int shape = 0; shape < kSquareShapes; ++shape) {
        out.points[shape].clear();
        out.corners[shape].clear();
    }
    if (!out.any) return;
    opaque_.clear();
    transparent_.clear();
    for (auto& list : squares_) list.clear();
    bool outlines = false;
    const ViewVolume volume(view.viewProj);
    for (const MeshItem* m : items) {
        glm::mat3 linear(m->model);
        float det = glm::determinant(linear);
        // The determinant is the product of the scales for unsheared placements. A shape flattened
        // to zero on an axis, or holding NaN, is dropped here; so is one scaled to 0.00005 on each
        // axis, with a determinant near 1.25e-13.
        if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;
        // Depth is measured along the viewing direction, not straight to the eye, and is negative
        // behind it.
        float depth = glm::dot(Vec3(m->model[3]) - view.eye, view.forward);
        // The columns' lengths are the scales along the shape's own axes; the largest stands for
        // its size.
        float size =
            std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        float pixels = size * view.pixelsPerUnit;
        // Perspective shrinks with depth: size 2 at 800 pixels per unit and depth 10 comes to 160
        // pixels. The floor of 0.05 keeps the result finite and positive for centres at or behind
        // the eye.
        if (!view.orthographic) pixels /= std::max(depth, 0.05f);
        const int detail = view.finestMeshes ? 0 : MeshLibrary::DetailFor(pixels);
        const bool outlined = m->outlineWidth > 0 && m->outlineColor.a > 0;
        const MeshData& mesh = meshes_.Get(world, m->mesh, m->asset, detail);
        // The outline's width goes into the test because the hull reaches beyond the mesh.
        if (!volume.MaySee(mesh, m->model, outlined ? m->outlineWidth : 0)) continue;
        // Transparent shapes keep their meshes, as they must be blended in one order by depth. The
        // index, when not negative, picks the squares_ list and later the program.
        const int square = m->transparent ? -1 : SquareShape(*m, detail, depth, size, view);
        auto& list = m->transparent ? transparent_ : square >= 0 ? squares_[square] : opaque_;
        list.push_back({m, &mesh, detail, depth, pixels});
        outlines = outlines || outlined;
    }

    // Nearest first, so that hidden surfaces fail the depth test before they are shaded; each
    // mesh's draw then comes in the order of its nearest shape.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    for (const Entry& e : opaque_) {
        const MeshItem& m = *e.item;
        out.opaque.Add(meshes_.Get(world, m.mesh, m.asset, e.detail), m.model, m.color, m.emission,
                       m.unlit);
    }
    out.opaque.GroupByMesh();
    PrepareSquares(view, out);

    if (outlines) {
        // Takes from each list the shapes with an outline; the lists also hold shapes without one.
        // Shapes drawn as squares get a mesh hull too.
        auto addHulls = [&](const std::vector<Entry>& list) {
            for (const Entry& e : list) {
                const MeshItem& m = *e.item;
                if (m.outlineWidth <= 0 || m.outlineColor.a <= 0) continue;
                // One level finer: a coarse hull shows its corners.
                int detail = std::max(0, e.detail - 1);
                out.hulls.Add(meshes_.Get(world, m.mesh, m.asset, detail), m.model, m.outlineColor,
                              0, true, m.outlineWidth);
            }
        };
        addHulls(opaque_);
        for (const auto& list : squares_) addHulls(list);
        addHulls(transparent_);
        out.hulls.GroupByMesh();
    }

    // Farthest first, and in that order across meshes too: blending is not commutative.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    for (const Entry& e : transparent_) {
        const MeshItem& m = *e.item;
        out.transparent.Add(*e.mesh, m.model, m.color, m.emission, m.unlit);
    }
}

// Sends a Prepared to the GPU. Solid shapes fill the depth buffer first, so hulls are hidden
// behind them and transparent shapes blend over a finished background. All the state relied on is
// set at the start, whatever was drawn before.
void ScenePass::Draw(const Prepared& prepared) {
    if (!prepared.any) return;
    const ViewParams& view = prepared.view;
    const LightParams& light = prepared.light;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    Draw(prepared.opaque, kLit, view, light);
    DrawSquares(prepared);
    if (!prepared.hulls.empty()) {
        // The inflated hull's back faces show only where they stick out round the shape.
        glCullFace(GL_FRONT);
        Draw(prepared.hulls, kFlat, view, light);
        glCullFace(GL_BACK);
    }
    if (!prepared.transparent.empty()) {
        glEnable(GL_BLEND);
        // The source is added at full strength, so it must arrive already multiplied by its alpha:
        // half-opaque white comes as 0.5 in all four channels.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent shapes are still tested against solid ones but leave no depth, so they
        // cannot cut holes in each other.
        glDepthMask(GL_FALSE);
        Draw(prepared.transparent, kLit, view, light);
        // Clearing the depth buffer obeys this mask too, so leaving it off would spoil the next
        // clear.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Answers which square program can draw the shape, 0 to 3, or -1 to keep its mesh. The numbers
// index squares_ and equal the SHAPE each program was built with, so all must change together. In
// perspective a shape of size 1.5 keeps its mesh up to depth 3; an orthographic view has no such
// limit.
int ScenePass::SquareShape(const MeshItem& item, int detail, float depth, float size,
                           const ViewParams& view) {
    // Shapes the eye is close to keep their mesh: a square facing it would not hold them.
    if (!view.shapeSquares || view.finestMeshes || (!view.orthographic && depth <= 2 * size))
        return -1;
    // So do large boxes, cylinders and cones: they need few triangles for their size, while a
    // large sphere's mesh needs hundreds.
    if (detail == 0 && item.mesh != engine::PrimitiveMesh::Sphere) return -1;
    switch (item.mesh) {
        case engine::PrimitiveMesh::Sphere:
            return 0;
        case engine::PrimitiveMesh::Box:
            return 1;
        case engine::PrimitiveMesh::Cylinder:
            return 2;
        case engine::PrimitiveMesh::Cone:
            return 3;
        // Mesh assets and the remaining primitives have no square program.
        default:
            return -1;
    }
}

// Decides between one point and four corners for a square. With a largest point of 64, a shape of
// 15 pixels passes (4 * 15 + 4 = 64) and one of 16 does not.
bool ScenePass::AsPoint(const Entry& entry, const ViewParams& view) const {
    const glm::vec4 c = view.viewProj * entry.item->model[3];
    // OpenGL discards a whole point once its centre is outside the clip volume, so shapes centred
    // near or past the edge must go as corners. Behind the eye w is negative and the comparisons
    // fail.
    const float w = 0.999f * c.w;
    const bool inView = std::abs(c.x) <= w && std::abs(c.y) <= w && std::abs(c.z) <= w;
    // Four times the largest stretch bounds the point with room to spare: the shader's square
    // is about 1.5 times it, a little more near the edges of a wide view.
    return view.squarePoints && inView && 4 * entry.pixels + 4 <= largestPoint_;
}

// Splits the squares that Prepare has just listed into points, one record each, and corners, four
// equal records each. DrawSquares relies on corners coming in fours.
void ScenePass::PrepareSquares(const ViewParams& view, Prepared& out) const {
    for (int shape = 0; shape < kSquareShapes; ++shape) {
        auto& points = out.points[shape];
        auto& corners = out.corners[shape];
        for (const Entry& e : squares_[static_cast<size_t>(shape)]) {
            const MeshItem& m = *e.item;
            const MeshInstance instance =
                InstanceBatch::Make(m.model, m.color, m.emission, m.unlit);
            if (AsPoint(e, view))
                points.push_back(instance);
            else
                corners.insert(corners.end(), 4, instance);
        }
    }
}

// Two triangles for each group of four corners. The list grows and is kept, so it may hold more
// than asked for and callers must take quads * 6 of it. With 12 indices present the next quad
// starts at corner 8 and adds 8, 9, 10, 8, 10, 11.
const std::vector<uint32_t>& ScenePass::QuadIndices(size_t quads) {
    for (auto first = static_cast<uint32_t>(quadIndices_.size() / 6 * 4);
         quadIndices_.size() < quads * 6; first += 4)
        quadIndices_.insert(quadIndices_.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    return quadIndices_;
}

void ScenePass::DrawSquares(const Prepared& prepared) {
    // In the order listed: a shader that writes depth is tested after shading, so sorting
    // near to far would save nothing.
    const ViewParams& view = prepared.view;
    // The rays depend on the view alone, so one set serves all shapes.
    const PixelRays rays = PixelRays::Of(view);
    glBindVertexArray(squaresVao_);
    for (int shape = 0; shape < kSquareShapes; ++shape) {
        const auto& points = prepared.points[shape];
        const auto& corners = prepared.corners[shape];
        if (points.empty() && corners.empty()) continue;
        // A shape whose program failed to build is left out, and the others still draw.
        if (!Use(kSquares + shape, view, prepared.light)) continue;
        const Program& p = programs_[kSquares + shape];
        glUniform3fv(p.eye, 1, glm::value_ptr(view.eye));
        glUniform3fv(p.forward, 1, glm::value_ptr(view.forward));
        glUniform3fv(p.up, 1, glm::value_ptr(view.up));
        glUniform1f(p.orthographic, view.orthographic ? 1.f : 0.f);
        glUniform2fv(p.viewport, 1, glm::value_ptr(view.viewport));
        // Sends all three vectors from the address of the first, relying on Vec3 being three
        // packed floats.
        glUniform3fv(p.rayFrom, 3, glm::value_ptr(rays.from[0]));
        glUniform3fv(p.rayAlong, 3, glm::value_ptr(rays.along[0]));
        if (!points.empty()) {
            // Tells the shader whether its vertices are whole points or corners of quads.
            glUniform1f(p.quads, 0.f);
            buffers_.Upload(points.data(), points.size() * sizeof(MeshInstance));
            PointAtShapes(0);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
            ++drawCalls_;
        }
        if (!corners.empty()) {
            const size_t quads = corners.size() / 4;
            const std::vector<uint32_t>& indices = QuadIndices(quads);
            glUniform1f(p.quads, 1.f);
            buffers_.Upload(corners.data(), corners.size() * sizeof(MeshInstance));
            // The attributes are pointed again after each upload, because they refer to the buffer
            // bound when they were set.
            PointAtShapes(0);
            buffers_.UploadIndices(indices.data(), quads * 6 * sizeof(uint32_t));
            // The square faces the eye whichever way the shape is turned.
            glDisable(GL_CULL_FACE);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
            // The hull pass that follows depends on culling being on.
            glEnable(GL_CULL_FACE);
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
}

// Bakes the shadows into one batch, with repeated ones left out. Clearing comes first, so no items
// gives an empty batch, which DrawShadows skips.
void ScenePass::PrepareShadows(const std::vector<const ShadowItem*>& items, MeshBatch& out) {
    out.Clear();
    if (items.empty()) return;
    DistinctShadows(items, distinct_);
    for (const ShadowItem* s : distinct_) out.AddBlob(s->model, s->color);
}

void ScenePass::DrawShadows(const MeshBatch& blobs, const ViewParams& view) {
    if (blobs.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blobs are hidden by solid shapes but write no depth, so overlapping ones all blend.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Lifted towards the viewer so a blob lying on the floor never fights with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the fragments nearer: the first grows with the surface's slope to the
    // view, the second is a constant few steps of depth precision.
    glPolygonOffset(-2.f, -4.f);
    // Use sends a light to every program, so a default one stands in here.
    Draw(blobs, kBlob, view, LightParams{});
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Builds one quad per particle along the caller's right and up vectors, which should span the view
// plane for the quads to face the viewer. The batch is scratch space, refilled on each call.
void ScenePass::DrawParticles(const std::vector<const ParticleItem*>& items, const ViewParams& view,
                              Vec3 right, Vec3 up) {
    if (items.empty()) return;
    batch_.Clear();
    for (const ParticleItem* p : items)
        if (p->color.a > 0 && p->size > 0)
            batch_.AddBillboard(p->position, p->size, right, up, p->color);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Draw(batch_, kParticle, view, LightParams{});
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace render
