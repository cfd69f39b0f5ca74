#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class World;

// A view into the world through the whole screen (world.screenWidth() x screenHeight() pixels).
//
// Camera space is left-handed like the world: x right, y up, +z forward. Screen points are in
// pixels from the bottom-left corner, with z the distance in front of the camera along its
// forward axis; viewport points are the same scaled to 0..1. The conversions are computed in
// double precision, so a screen point taken to the world and back lands on the same pixel.
//
// For OpenGL: projectionMatrix() * viewMatrix() takes world points straight to GL clip space
// (x right, y up, depth -1 at the near plane and +1 at the far plane, w = distance in front),
// so the default glDepthRange and glDepthFunc(GL_LESS) work as usual. The change of handedness
// happens inside the projection; nothing is mirrored on screen.
class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Vertical, in degrees, strictly between 0 and 180.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Half the height of the view in world units, for an orthographic camera.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const;
    // Cameras draw in rising depth order.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to camera space (no scale), and camera space to GL clip space.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Several points at once (screen gets one per world point): the camera's placement is
    // worked out once, not per point. Each answer equals WorldToScreenPoint's.
    void WorldToScreenPoints(std::span<const Vec3> world, std::vector<Vec3>& screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the point; an orthographic ray runs along the view axis.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

    // The same conversions without rounding to float on the way. A float world coordinate on
    // the farm is only good to about 1e-4 of a pixel, so sub-pixel round trips use these.
    glm::dvec3 WorldToScreenPointD(const glm::dvec3& world) const;
    glm::dvec3 ScreenToWorldPointD(const glm::dvec3& screen) const;
    void ViewportPointToRayD(const glm::dvec3& viewport, glm::dvec3& origin,
                             glm::dvec3& direction) const;
    void ScreenPointToRayD(const glm::dvec2& screen, glm::dvec3& origin,
                           glm::dvec3& direction) const;

    // The enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera, else null.
    static Camera* Main(World& world);
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& All(World& world);

    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Frame;
    Frame MakeFrame() const;
    static glm::dvec3 ToScreen(const Frame& f, const glm::dvec3& world);

    bool orthographic_ = false;
    float fieldOfView_ = 60.f;
    float orthographicSize_ = 5.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    int cullingMask_ = kAllLayers;
    float depth_ = 0;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Color background_{0.19f, 0.3f, 0.47f, 1.f};
};

// The world's enabled cameras (a service; see Camera::All).
class CameraSet {
  public:
    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    friend class Camera;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
