/*
 * Fits a camera to the screen by the ratio of design aspect to screen aspect. Start calls Apply,
 * which finds the camera, checks the sizes, sets the orthographic size or the field of view with
 * the parent's height, and lastly gives the parent its fixed height on iPads.
 */
#include "game/effects/Camera3DScale.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "game/effects/DeviceProfile.h"

namespace game {

void Camera3DScale::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Bool("isOrthographic", isOrthographic);
    read.Float("designWidth", designWidth);
    read.Float("designHeight", designHeight);
    read.Float("initFieldOfView", initFieldOfView);
    read.Float("initOrthographicSize", initOrthographicSize);
    read.Float("heightFactor", heightFactor);
    read.String("myCamera", myCamera);
}

void Camera3DScale::Start() {
    Apply();
}

engine::Camera* Camera3DScale::TargetCamera() {
    if (myCamera.empty()) return gameObject()->GetComponent<engine::Camera>();
    engine::GameObject* target = engine::ResolveRelativePath(*gameObject(), myCamera);
    return target ? target->GetComponent<engine::Camera>() : nullptr;
}

void Camera3DScale::Apply() {
    engine::Camera* camera = TargetCamera();
    if (!camera) {
        engine::Log::Warning("Camera3DScale on " + gameObject()->Path() + ": no camera to fit");
        return;
    }
    engine::Screen& screen = engine::Screen::Of(world());
    // Written as negated comparisons so that a NaN design size is refused too; the divisions below
    // need all four values positive.
    if (!(designWidth > 0) || !(designHeight > 0) || screen.width() <= 0 || screen.height() <= 0) {
        engine::Log::Warning("Camera3DScale on " + gameObject()->Path() +
                             ": design or screen size is not positive; left as it is");
        return;
    }
    // For 750 x 1334 on a 1080 x 2400 screen, d is about 0.562 and a is 0.45, so an orthographic
    // size of 5 becomes about 6.25.
    float d = designWidth / designHeight;
    float a = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
    engine::GameObject* parent = gameObject()->parent();
    if (isOrthographic) {
        camera->SetOrthographicSize(d * initOrthographicSize / a);
    } else {
        float fov = d * initFieldOfView / a;
        if (fov > 0 && fov < 180)
            camera->SetFieldOfView(fov);
        else
            engine::Log::Warning("Camera3DScale on " + gameObject()->Path() +
                                 ": fitted field of view out of range; left as it is");
        // Runs even when the field of view was refused above.
        if (parent) {
            engine::Vec3 p = parent->transform().localPosition();
            // Scales the parent's current height, not a stored one, so the result relies on Apply
            // running once. With heightFactor 0 the height changes by d / a alone.
            p.y = p.y * d / a * (1 - (a - d) * heightFactor);
            parent->transform().SetLocalPosition(p);
        }
    }
    // Comes last so that the iPad height replaces the scaled one; it applies to orthographic
    // cameras as well.
    if (parent && DeviceProfile::IsIpadModel(world().Service<DeviceProfile>().model)) {
        engine::Vec3 p = parent->transform().localPosition();
        p.y = IpadHeight;
        parent->transform().SetLocalPosition(p);
    }
}

}  // namespace game
