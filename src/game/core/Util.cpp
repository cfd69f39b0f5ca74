/*
 * Scene-object helpers that accept null objects: the lookup logs a null root or a path that finds
 * nothing and returns null, while the pointer versions of the setters do nothing, without a log
 * line.
 */
#include "game/core/Util.h"

#include "engine/Transform.h"

namespace game::Util {

engine::GameObject* GetChild(engine::GameObject* root, std::string_view path) {
    if (!root) {
        engine::Log::Warning("GetChildControl: no root object for " + std::string(path));
        return nullptr;
    }
    if (path.empty()) return root;
    engine::GameObject* child = root->Find(path);
    if (!child)
        engine::Log::Warning("GetChildControl: " + root->Path() + " has no child at " +
                             std::string(path));
    return child;
}

void Reset(engine::Transform& transform) {
    transform.SetLocalPosition(engine::Vec3(0));
    // The identity rotation, with the scalar part first; four zeros would not be a valid rotation.
    transform.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    transform.SetLocalScale(engine::Vec3(1));
}

void Reset(engine::GameObject* object) {
    if (object) Reset(object->transform());
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace game::Util
