/*
 * Measures the curve once, in the constructor, into a table of running lengths, and uses that
 * table to turn a fraction of the length into a curve parameter. PointAt searches the table,
 * interpolates inside the step it finds and lets Evaluate compute the point. FractionAtPoint reads
 * the same table the other way. With fewer than two points the table stays empty, and both handle
 * that case before reading it.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    if (points_.size() < 2) return;
    int segments = static_cast<int>(points_.size()) - 1;
    lengths_.reserve(static_cast<size_t>(segments * resolution_ + 1));
    lengths_.push_back(0);
    Vec3 previous = points_.front();
    for (int seg = 0; seg < segments; ++seg) {
        for (int k = 1; k <= resolution_; ++k) {
            // The last sample of a segment is the control point itself, so the next segment is
            // measured from exactly there.
            Vec3 p = k == resolution_ ? points_[static_cast<size_t>(seg) + 1]
                                      : Evaluate(seg, static_cast<float>(k) / resolution_);
            lengths_.push_back(lengths_.back() + glm::length(p - previous));
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::Evaluate(int segment, float s) const {
    if (points_.empty()) return Vec3(0);
    int last = static_cast<int>(points_.size()) - 1;
    if (segment < 0) return points_.front();
    if (segment >= last) return points_.back();
    // Reached only with at least two points, since 0 <= segment < last. Ends at 0 and 3 on an axis
    // give a neighbour at -3 before the first.
    auto at = [&](int i) -> Vec3 {
        // Mirrored neighbours beyond the ends.
        if (i < 0) return 2.f * points_[0] - points_[1];
        if (i > last)
            return 2.f * points_[static_cast<size_t>(last)] -
                   points_[static_cast<size_t>(last) - 1];
        return points_[static_cast<size_t>(i)];
    };
    Vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    // Returning the control points directly avoids rounding in the polynomial.
    if (s <= 0) return p1;
    if (s >= 1) return p2;
    float s2 = s * s, s3 = s2 * s;
    return 0.5f * (2.f * p1 + (p2 - p0) * s + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * s2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * s3);
}

float CatmullRomPath::FractionAtPoint(int i) const {
    if (lengths_.empty() || Length() <= 0) return i <= 0 ? 0.f : 1.f;
    int last = static_cast<int>(points_.size()) - 1;
    i = std::clamp(i, 0, last);
    // Point i is sample i * resolution: with resolution 10, point 2 is sample 20.
    return lengths_[static_cast<size_t>(i * resolution_)] / Length();
}

Vec3 CatmullRomPath::PointAt(float fraction) const {
    if (points_.empty()) return Vec3(0);
    // The negated test sends NaN to the first point as well.
    if (points_.size() == 1 || !(fraction > 0)) return points_.front();
    if (fraction >= 1) return points_.back();
    float total = Length();
    if (total <= 0) return points_.front();
    float distance = fraction * total;
    // First sample at or beyond the distance; the wanted point lies in the step before it.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
    // At least 1, because sample k - 1 is read below.
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
    k = std::min(k, lengths_.size() - 1);
    float a = lengths_[k - 1], b = lengths_[k];
    float within = b > a ? (distance - a) / (b - a) : 1.f;
    // With resolution 10, k = 14 and within = 0.5 the parameter is 13.5 / 10 = 1.35, so segment 1
    // at s = 0.35. A whole parameter such as 2 gives segment 2 at s = 0, which is point 2 exactly.
    float param = (static_cast<float>(k - 1) + within) / static_cast<float>(resolution_);
    int segment = static_cast<int>(std::floor(param));
    return Evaluate(segment, param - static_cast<float>(segment));
}

}  // namespace engine
