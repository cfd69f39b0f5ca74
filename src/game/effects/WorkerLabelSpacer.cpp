#include "game/effects/WorkerLabelSpacer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "game/farm/SceneCameras.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerMgr.h"

namespace game {

std::vector<float> SpreadLabels(const std::vector<engine::Vec2>& centres,
                                const std::vector<engine::Vec2>& halfSizes) {
    const size_t n = std::min(centres.size(), halfSizes.size());
    // Labels with no place on screen stay where they are (and must not reach the sort).
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(centres[i].x) && std::isfinite(centres[i].y)) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return centres[a].y < centres[b].y; });
    std::vector<float> rise(centres.size(), 0.f);
    std::vector<size_t> placed;
    for (size_t i : order) {
        // Step up past every placed label this one would touch, until it touches none. Each
        // pass lifts it above at least one more label, so placed.size() passes always suffice;
        // the bound also stops rounding from stepping it to the same height for ever.
        for (size_t pass = 0; pass <= placed.size(); ++pass) {
            bool moved = false;
            for (size_t j : placed) {
                float y = centres[i].y + rise[i], other = centres[j].y + rise[j];
                float needX = halfSizes[i].x + halfSizes[j].x;
                float needY = halfSizes[i].y + halfSizes[j].y;
                bool apartX = std::abs(centres[i].x - centres[j].x) >= needX;
                bool apartY = std::abs(y - other) >= needY * (1 - 1e-4f);
                if (apartX || apartY) continue;
                rise[i] = other + needY - centres[i].y;
                moved = true;
            }
            if (!moved) break;
        }
        placed.push_back(i);
    }
    return rise;
}

WorkerLabelSpacer::Label* WorkerLabelSpacer::Track(engine::GameObject& display) {
    for (Label& l : labels_)
        if (l.display.Get() == &display) return &l;
    labels_.push_back({&display, display.transform().localPosition().y, 0});
    return &labels_.back();
}

void WorkerLabelSpacer::LateUpdate() {
    WorkerMgr* workers = WorkerMgr::InstanceOrNull();
    engine::Camera* camera = world().Service<SceneCameras>().coop.Get();
    if (!workers || !camera) return;
    // Each display's base, a metre above it and a metre to the camera's right, projected
    // together: the camera stays put for the whole pass.
    tracked_.clear();
    bases_.clear();
    for (const auto& ref : workers->workerList()) {
        Worker* worker = ref.Get();
        engine::GameObject* display = worker ? worker->gameObject()->Find("Progress") : nullptr;
        if (!display || !display->activeInHierarchy()) continue;
        Label* label = Track(*display);
        tracked_.push_back(label);
        bases_.push_back(worker->transform().position() + engine::Vec3(0, label->baseHeight, 0));
    }
    if (tracked_.empty()) return;  // before the first hire
    const engine::Vec3 right = camera->transform().right();
    worldPoints_.clear();
    for (const engine::Vec3& base : bases_)
        worldPoints_.insert(worldPoints_.end(), {base, base + engine::Vec3(0, 1, 0), base + right});
    camera->WorldToScreenPoints(worldPoints_, screenPoints_);
    shown_.clear(), centres_.clear(), halves_.clear(), pixelsPerMetre_.clear();
    for (size_t i = 0; i < tracked_.size(); ++i) {
        const engine::Vec3 &at = screenPoints_[3 * i], &up = screenPoints_[3 * i + 1],
                           &side = screenPoints_[3 * i + 2];
        float scale = std::abs(side.x - at.x), rise = up.y - at.y;
        if (at.z <= 0 || !(scale > 0) || !(rise > 0)) continue;  // behind the camera
        shown_.push_back(tracked_[i]);
        centres_.emplace_back(at.x, at.y);
        halves_.emplace_back(kHalfWidth * scale, kHalfHeight * scale);
        pixelsPerMetre_.push_back(rise);
    }
    std::vector<float> risePx = SpreadLabels(centres_, halves_);
    float t = std::clamp(kSettleRate * world().time().deltaTime(), 0.f, 1.f);
    for (size_t i = 0; i < shown_.size(); ++i) {
        Label& label = *shown_[i];
        label.lift += (risePx[i] / pixelsPerMetre_[i] - label.lift) * t;
        engine::Transform& tr = label.display.Get()->transform();
        engine::Vec3 p = tr.localPosition();
        p.y = label.baseHeight + label.lift;
        tr.SetLocalPosition(p);
    }
}

}  // namespace game
