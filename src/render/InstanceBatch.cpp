/*
 * Collects shapes as per-instance records, while runs_ marks which stretch of instances_ belongs
 * to which mesh and winding. Add extends the last run or starts a new one, so the runs cover the
 * instances in order and without gaps. GroupByMesh can then reorder both lists into one run per
 * mesh and winding; the other members are only its working space, kept between calls to reuse
 * their memory.
 */
#include "render/InstanceBatch.h"
#include "render/UnitByte.h"

#include <algorithm>
#include <cmath>

namespace render {

void InstanceBatch::Clear() {
    instances_.clear();
    runs_.clear();
}

MeshInstance InstanceBatch::Make(const engine::Mat4& model, const engine::Color& color,
                                 float emission, bool unlit, float inflate) {
    MeshInstance i;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) i.model[c * 4 + r] = model[c][r];
    i.r = UnitByte(color.r);
    i.g = UnitByte(color.g);
    i.b = UnitByte(color.b);
    i.a = UnitByte(color.a);
    i.emission = emission;
    i.unlit = unlit ? 1.f : 0.f;
    i.inflate = inflate;
    return i;
}

void InstanceBatch::Add(const MeshData& mesh, const engine::Mat4& model, const engine::Color& color,
                        float emission, bool unlit, float inflate) {
    const float det = glm::determinant(glm::mat3(model));
    // A NaN compares false with any limit, so the size test alone would let it through.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return;
    const MeshInstance i = Make(model, color, emission, unlit, inflate);
    const bool mirrored = det < 0;
    // Meshes are told apart by address, so each must stay where it is while the runs are in use.
    if (runs_.empty() || runs_.back().mesh != &mesh || runs_.back().mirrored != mirrored)
        runs_.push_back({&mesh, mirrored, instances_.size(), 0});
    ++runs_.back().count;
    instances_.push_back(i);
}

void InstanceBatch::GroupByMesh() {
    if (runs_.size() < 2) return;
    // A pass uses a few dozen meshes at most, so a linear search finds each run's group.
    grouped_.clear();
    groupOf_.resize(runs_.size());
    for (size_t i = 0; i < runs_.size(); ++i) {
        const InstanceRun& r = runs_[i];
        size_t g = 0;
        while (g < grouped_.size() &&
               (grouped_[g].mesh != r.mesh || grouped_[g].mirrored != r.mirrored))
            ++g;
        if (g == grouped_.size()) grouped_.push_back({r.mesh, r.mirrored, 0, 0});
        grouped_[g].count += r.count;
        groupOf_[i] = g;
    }
    // Turns the counts into offsets. Runs of A x2, B x1, A x3 put A at 0 and B at 5; A's second
    // run then lands in slots 2 to 4, behind its first.
    size_t next = 0;
    for (InstanceRun& g : grouped_) {
        g.first = next;
        next += g.count;
        g.count = 0;  // counts up again as the instances land
    }
    scratch_.resize(instances_.size());
    for (size_t i = 0; i < runs_.size(); ++i) {
        const InstanceRun& r = runs_[i];
        InstanceRun& g = grouped_[groupOf_[i]];
        std::copy_n(instances_.begin() + static_cast<ptrdiff_t>(r.first), r.count,
                    scratch_.begin() + static_cast<ptrdiff_t>(g.first + g.count));
        g.count += r.count;
    }
    instances_.swap(scratch_);
    runs_.swap(grouped_);
}

}  // namespace render
