#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

// The script driver's interface commands. An element is named by OBJECT and PATH: OBJECT is a
// window class name ("MainWindow", PATH under the window's root) or the name of a root object
// of the scene; PATH is a slash path of child names, "." for the object itself; a name may end
// in [n] for the n-th (from 0) of several children of that name ("Root/list/Item(Clone)[3]").
// Each returns "" on success, else the reason.
class ScriptUi {
  public:
    // runFrame advances the game by one frame (the press and release are read in it).
    ScriptUi(engine::World& world, std::function<void()> runFrame);

    // The element, or null with the reason.
    engine::GameObject* Find(const std::string& object, const std::string& path,
                             std::string& error) const;

    // A real press and release at the centre of the element's screen rectangle, then one frame.
    // Refused when the element is inactive, not interactable, off screen, or when the press
    // would land on another element; toggle also wants a toggle there.
    std::string Click(const std::string& object, const std::string& path, bool toggle);
    // The same for an element already found; label names it in the reasons.
    std::string ClickElement(engine::GameObject* element, const std::string& label, bool toggle);
    // A mouse wheel turned by notches over the element's centre (positive: away from the user,
    // showing what lies above), then one frame. Refused when no list scrolls there.
    std::string Wheel(engine::GameObject* element, const std::string& label, float notches);
    // The label's text as a JSON string ("\"LEVEL 1\"").
    std::string Text(const std::string& object, const std::string& path, std::string& answer);
    // "true" or "false": active in the hierarchy. A window that was never loaded is not active.
    std::string Active(const std::string& object, const std::string& path, std::string& answer);

  private:
    // The centre of the element's rectangle in screen pixels, or the reason it has none there.
    std::string CentreOnScreen(engine::GameObject* element, const std::string& label,
                               engine::Vec2& screen) const;

    engine::World& world_;
    std::function<void()> runFrame_;
};

}  // namespace app
