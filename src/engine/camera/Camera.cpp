/*
 * Converts points and rays between world, viewport and screen space, builds the matrices for
 * drawing, and tracks which cameras are enabled. Each world conversion first takes a Frame from
 * the transform, lens and screen size, then works in camera space in doubles; the float methods
 * round only their results. OnEnable and OnDisable keep the CameraSet service current, and All and
 * Main read it. The lens setters refuse values that would break the projection, and Load goes
 * through them.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// The camera's placement and lens in double precision, for one conversion.
struct Camera::Frame {
    glm::dvec3 position, right, up, forward;
    double width, height, aspect;
    double halfHeight;  // at unit distance (perspective) or in world units (orthographic)
    double near;
    bool orthographic;

    // The dot products undo the rotation without a matrix inverse, which works because the three
    // axes are perpendicular and of unit length.
    glm::dvec3 ToCamera(const glm::dvec3& world) const {
        glm::dvec3 d = world - position;
        return {glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)};
    }
    glm::dvec3 ToWorld(const glm::dvec3& v) const {
        return position + right * v.x + up * v.y + forward * v.z;
    }
    // Camera-space point at the given depth under a viewport point.
    glm::dvec3 Unproject(double vx, double vy, double z) const {
        // Moves 0..1 to -1..1 with the centre at 0, so a viewport x of 0.75 becomes 0.5.
        double nx = vx * 2 - 1, ny = vy * 2 - 1;
        // A perspective view widens with depth: at 60 degrees halfHeight is about 0.577, so 10
        // units away half the view is 5.77 units high. An orthographic view has the same height at
        // every depth.
        double scale = orthographic ? halfHeight : halfHeight * z;
        return {nx * scale * aspect, ny * scale, z};
    }
};

namespace {

// With a near plane of 0 the perspective matrix would give every point depth 1, leaving nothing to
// sort by.
constexpr float kMinNear = 1e-4f;

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Camera::Frame Camera::MakeFrame() const {
    Frame f;
    const Transform& t = transform();
    // Normalised again in double: a float quaternion is unit only to 1e-7, which would leave
    // the two directions of every conversion a few millionths apart.
    glm::dmat3 basis = glm::mat3_cast(glm::normalize(glm::dquat(t.rotation())));
    f.position = glm::dvec3(t.position());
    f.right = basis[0];
    f.up = basis[1];
    f.forward = basis[2];
    f.width = pixelWidth();
    f.height = pixelHeight();
    // Both sizes are at least 1, so this cannot divide by zero.
    f.aspect = f.width / f.height;
    f.orthographic = orthographic_;
    f.halfHeight = orthographic_ ? double(orthographicSize_)
                                 : std::tan(glm::radians(double(fieldOfView_)) * 0.5);
    f.near = near_;
    return f;
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(degrees > 0 && degrees < 180)) {
        Log::Warning("Camera field of view " + std::to_string(degrees) +
                     " is not between 0 and 180 degrees; kept " + std::to_string(fieldOfView_));
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) {
        Log::Warning("Camera orthographic size " + std::to_string(size) +
                     " must be above 0; kept " + std::to_string(orthographicSize_));
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetNearClipPlane(float distance) {
    if (!(distance >= kMinNear) || !std::isfinite(distance)) {
        Log::Warning("Camera near plane " + std::to_string(distance) + " must be above 0; kept " +
                     std::to_string(near_));
        return;
    }
    near_ = distance;
    // Keeps far beyond near, since the projection divides by their difference. Raising near to
    // 1500 with far at 1000 moves far to 3000.
    if (far_ <= near_) far_ = near_ * 2;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > near_) || !std::isfinite(distance)) {
        Log::Warning("Camera far plane " + std::to_string(distance) +
                     " must lie beyond the near plane; kept " + std::to_string(far_));
        return;
    }
    far_ = distance;
}

bool Camera::SeesLayer(int layer) const {
    // The range test comes first because shifting by a negative count or by 32 or more is
    // undefined. The cast keeps layer 31, the sign bit, an ordinary bit.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask_) >> layer) & 1u);
}

int Camera::pixelWidth() const {
    // A screen reported as 0 wide counts as one pixel, which keeps the aspect and the divisions by
    // width finite.
    return std::max(1, world().screenWidth());
}

int Camera::pixelHeight() const {
    return std::max(1, world().screenHeight());
}

float Camera::aspect() const {
    return static_cast<float>(double(pixelWidth()) / double(pixelHeight()));
}

Mat4 Camera::viewMatrix() const {
    Frame f = MakeFrame();
    glm::dmat4 v(1.0);
    const glm::dvec3* rows[3] = {&f.right, &f.up, &f.forward};
    for (int r = 0; r < 3; ++r) {
        // glm indexes the column first, so v[c][r] writes the camera axes as rows, the inverse of
        // the rotation.
        for (int c = 0; c < 3; ++c) v[c][r] = (*rows[r])[c];
        // Moves the camera to the origin: one at z -10 looking along +z gets +10 here, so the
        // world origin lies at depth 10.
        v[3][r] = -glm::dot(*rows[r], f.position);
    }
    return Mat4(v);
}

Mat4 Camera::projectionMatrix() const {
    Frame f = MakeFrame();
    double n = near_, fa = far_;
    glm::dmat4 p(0.0);
    if (orthographic_) {
        p[0][0] = 1 / (f.halfHeight * f.aspect);
        p[1][1] = 1 / f.halfHeight;
        // Maps near to -1 and far to 1. With planes 1 and 3 the scale is 1 and the shift -2, so
        // depth 1 gives -1 and depth 3 gives 1.
        p[2][2] = 2 / (fa - n);
        p[3][2] = -(fa + n) / (fa - n);
        p[3][3] = 1;
    } else {
        p[0][0] = 1 / (f.halfHeight * f.aspect);
        p[1][1] = 1 / f.halfHeight;
        p[2][2] = (fa + n) / (fa - n);
        p[3][2] = -2 * fa * n / (fa - n);
        // Copies camera z into w, so the divide by w shrinks distant points and finishes the depth
        // mapping. With planes 1 and 3, depth 3 gives (2 * 3 - 3) / 3 = 1.
        p[2][3] = 1;
    }
    return Mat4(p);
}

glm::dvec3 Camera::WorldToScreenPointD(const glm::dvec3& world) const {
    return ToScreen(MakeFrame(), world);
}

void Camera::WorldToScreenPoints(std::span<const Vec3> world, std::vector<Vec3>& screen) const {
    Frame f = MakeFrame();
    // The old contents go first, so world must not be a view of screen's own elements.
    screen.clear();
    for (const Vec3& w : world) screen.push_back(Vec3(ToScreen(f, w)));
}

glm::dvec3 Camera::ToScreen(const Frame& f, const glm::dvec3& world) {
    glm::dvec3 v = f.ToCamera(world);
    double scale = f.halfHeight;
    if (!f.orthographic) {
        // Behind the camera the point mirrors, as a projection does; on its plane, keep finite.
        double z = std::abs(v.z) < 1e-12 ? (v.z < 0 ? -1e-12 : 1e-12) : v.z;
        scale *= z;
    }
    // With an orthographic size of 5 on an 800 pixel high screen, a point 2.5 above the axis gives
    // 0.25 + 0.5 = 0.75, or pixel 600. The z returned is the true depth, not the one nudged away
    // from zero.
    return {(v.x / (scale * f.aspect) * 0.5 + 0.5) * f.width, (v.y / scale * 0.5 + 0.5) * f.height,
            v.z};
}

glm::dvec3 Camera::ScreenToWorldPointD(const glm::dvec3& screen) const {
    Frame f = MakeFrame();
    // The inverse of ToScreen, with screen.z as the depth. At depth 0 a perspective camera returns
    // its own position whatever the pixel.
    return f.ToWorld(f.Unproject(screen.x / f.width, screen.y / f.height, screen.z));
}

void Camera::ViewportPointToRayD(const glm::dvec3& viewport, glm::dvec3& origin,
                                 glm::dvec3& direction) const {
    Frame f = MakeFrame();
    origin = f.ToWorld(f.Unproject(viewport.x, viewport.y, f.near));
    direction =
        f.orthographic
            ? f.forward
            : glm::normalize(f.ToWorld(f.Unproject(viewport.x, viewport.y, 1)) - f.position);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return Vec3(WorldToScreenPointD(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return Vec3(ScreenToWorldPointD(screen));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    glm::dvec3 s = WorldToScreenPointD(world);
    return Vec3(float(s.x / pixelWidth()), float(s.y / pixelHeight()), float(s.z));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    Frame f = MakeFrame();
    return Vec3(f.ToWorld(f.Unproject(viewport.x, viewport.y, viewport.z)));
}

void Camera::ScreenPointToRayD(const glm::dvec2& screen, glm::dvec3& origin,
                               glm::dvec3& direction) const {
    // The z passed is not read: the ray's depths come from the near plane and from 1.
    ViewportPointToRayD({screen.x / pixelWidth(), screen.y / pixelHeight(), 0}, origin, direction);
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    if (!IsFinite(viewport)) {
        Log::Warning("Camera: a ray through a non-finite point; using the view axis");
        // This fallback starts at the camera itself, not on the near plane as other rays do.
        return Ray(transform().position(), transform().forward());
    }
    glm::dvec3 origin, direction;
    ViewportPointToRayD(viewport, origin, direction);
    return Ray(Vec3(origin), Vec3(direction));
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    // Handed on unscaled so that the warning and the fallback stay in one place.
    if (!IsFinite(screen)) return ViewportPointToRay(screen);
    glm::dvec3 origin, direction;
    ScreenPointToRayD(glm::dvec2(screen.x, screen.y), origin, direction);
    return Ray(Vec3(origin), Vec3(direction));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    return {float(double(screen.x) / pixelWidth()), float(double(screen.y) / pixelHeight()),
            screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    return {float(double(viewport.x) * pixelWidth()), float(double(viewport.y) * pixelHeight()),
            viewport.z};
}

void Camera::OnEnable() {
    // A camera that is disabled and enabled again goes to the back of the order, which can change
    // Main's fallback choice.
    world().Service<CameraSet>().cameras_.push_back(this);
}

void Camera::OnDisable() {
    std::erase(world().Service<CameraSet>().cameras_, this);
}

// The reference is to the live list, so enabling or disabling a camera while looping over it
// invalidates the loop.
const std::vector<Camera*>& Camera::All(World& world) {
    return world.Service<CameraSet>().cameras();
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : All(world)) {
        // Destruction waits for the end of the frame, so an object already marked destroyed may
        // still have its camera listed.
        if (c->gameObject()->destroyed()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Bool("orthographic", orthographic_);
    // Read into copies so that the setters can refuse a bad value and keep the old one.
    float fov = fieldOfView_, size = orthographicSize_, n = near_, fa = far_;
    read.Float("fieldOfView", fov);
    read.Float("orthographicSize", size);
    read.Float("nearClipPlane", n);
    read.Float("farClipPlane", fa);
    if (fov != fieldOfView_) SetFieldOfView(fov);
    if (size != orthographicSize_) SetOrthographicSize(size);
    // Near goes before far because far is checked against it. Loading 0.1 and 0.2 over the default
    // near of 0.3 works this way round; far first would be refused.
    if (n != near_) SetNearClipPlane(n);
    if (fa != far_) SetFarClipPlane(fa);
    read.Float("depth", depth_);
    read.LayerMask("cullingMask", cullingMask_, world().layers());
    read.Colour("backgroundColor", background_);
    if (auto it = values.find("clearFlags"); it != values.end()) {
        // A value that is not a string matches no name below, so it ends at the warning and the
        // old flag stays.
        std::string name = it->is_string() ? it->get<std::string>() : std::string();
        if (name == "SolidColor" || name == "Skybox")
            clearFlags_ = ClearFlags::SolidColor;
        else if (name == "Depth" || name == "DepthOnly")
            clearFlags_ = ClearFlags::DepthOnly;
        else if (name == "Nothing")
            clearFlags_ = ClearFlags::Nothing;
        else
            Log::Warning("Camera clearFlags must be SolidColor, Depth or Nothing; kept it");
    }
}

}  // namespace engine
