#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/TypeName.h"

namespace game::Util {

// The descendant at a slash path under root; null, with a log line naming the path, when any
// step is missing. An empty path is root itself.
engine::GameObject* GetChild(engine::GameObject* root, std::string_view path);

// The component of kind T on the descendant at path; null, with a log line, when the path or the
// component is missing. Windows, items and entities look their parts up this way once, when they
// are made, and every use tolerates the null.
template <class T>
T* GetChildControl(engine::GameObject* root, std::string_view path) {
    engine::GameObject* child = GetChild(root, path);
    if (!child) return nullptr;
    T* control = child->GetComponent<T>();
    if (!control)
        engine::Log::Warning("GetChildControl: " + child->Path() + " has no " + TypeShortName<T>());
    return control;
}

// The object's component of kind T, added when there is none.
template <class T>
T* AddMissingComponent(engine::GameObject* object) {
    if (!object) return nullptr;
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}

// Local position and rotation to zero, local scale to one.
void Reset(engine::Transform& transform);
void Reset(engine::GameObject* object);

// Null-tolerant setters for the controls looked up above.
void SetActive(engine::GameObject* object, bool active);

}  // namespace game::Util
