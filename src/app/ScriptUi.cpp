/*
 * Finds interface elements by object name and slash path, then clicks, scrolls or reads them for
 * the script. Lookup starts at a loaded window or a scene root and walks down the children. The
 * actions then locate the element's centre in screen pixels, and a click also checks by raycast
 * what a press there would hit. Input is fed and the frame callback run only once the checks have
 * passed; the text and active queries change nothing and run no frame.
 */
#include "app/ScriptUi.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace app {

namespace {
// A name counts as a window when such a window is loaded or when its layout file is among the
// assets. The second test lets Find tell a window that is not loaded yet from a name that does not
// exist.
bool IsWindowName(engine::World& world, const std::string& name) {
    if (auto* mgr = game::WindowMgr::InstanceOrNull(); mgr && mgr->FindWindow(name)) return true;
    return !world.assets().Resolve("ui/Win_" + name, {".json"}).empty();
}

// Walks up from the hit, so a press landing on a child of the element, such as the caption of a
// button, counts as landing on the element. A null hit gives false.
bool Within(const engine::GameObject* hit, const engine::GameObject* element) {
    for (const engine::GameObject* o = hit; o; o = o->parent())
        if (o == element) return true;
    return false;
}

std::string Describe(const engine::GameObject* o) {
    return o ? o->Path() : std::string("nothing");
}

// "Name[3]" as the name and 3; false when the step ends in no index.
bool SplitIndex(std::string_view step, std::string_view& name, size_t& index) {
    if (step.size() < 3 || step.back() != ']') return false;
    size_t open = step.rfind('[');
    // Refuses an index without a name, as in "[3]", and empty brackets: for "a[]" the bracket is
    // at 1 and 1 + 2 exceeds 2.
    if (open == std::string_view::npos || open == 0 || open + 2 > step.size() - 1) return false;
    // For "Item[12]" the size is 8 and the bracket is at 4, so the digits start at 5 and are 8 - 4
    // - 2 = 2 long.
    std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing must use up all the digits: "3x" stops early, a minus sign does not parse into an
    // unsigned type, and a number too large for size_t reports an error.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    name = step.substr(0, open);
    return true;
}

// The child named `name`, the index-th (from 0) of the live children so named.
engine::GameObject* NthChild(const engine::GameObject& parent, std::string_view name,
                             size_t index) {
    // The index is counted down only for live children whose name matches, because the tests
    // before it short-circuit. With index 2, two matches are passed over and the third is
    // returned.
    for (engine::GameObject* child : parent.children())
        if (!child->destroyed() && child->name() == name && index-- == 0) return child;
    return nullptr;
}

// A slash path of child names; a step may end in [n] to take the n-th of same-named
// children. A child whose whole name is the step (brackets included) wins.
engine::GameObject* FindPath(engine::GameObject& base, std::string_view path) {
    engine::GameObject* current = &base;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" means "a/b" and a trailing slash does no harm.
        if (step.empty()) continue;
        engine::GameObject* next = NthChild(*current, step, 0);
        std::string_view name;
        size_t index = 0;
        if (!next && SplitIndex(step, name, index)) next = NthChild(*current, name, index);
        current = next;
    }
    return current;
}
}  // namespace

ScriptUi::ScriptUi(engine::World& world, std::function<void()> runFrame)
    : world_(world), runFrame_(std::move(runFrame)) {}

// Window names take precedence over scene roots: once the object counts as a window, its not being
// loaded is an error, even if a root has the same name. Among roots of equal name the first live
// one is taken.
engine::GameObject* ScriptUi::Find(const std::string& object, const std::string& path,
                                   std::string& error) const {
    engine::GameObject* base = nullptr;
    if (IsWindowName(world_, object)) {
        auto* mgr = game::WindowMgr::InstanceOrNull();
        game::BaseWindow* window = mgr ? mgr->FindWindow(object) : nullptr;
        if (!window) {
            error = object + " is not loaded";
            return nullptr;
        }
        base = window->gameObject();
    } else {
        for (engine::GameObject* root : world_.Roots())
            if (!root->destroyed() && root->name() == object) {
                base = root;
                break;
            }
        if (!base) {
            error = "no window or root object named " + object;
            return nullptr;
        }
    }
    if (path.empty() || path == ".") return base;
    engine::GameObject* found = FindPath(*base, path);
    if (!found) error = "no element " + path + " under " + base->Path();
    return found;
}

std::string ScriptUi::Click(const std::string& object, const std::string& path, bool toggle) {
    std::string error;
    engine::GameObject* element = Find(object, path, error);
    if (!element) return error;
    return ClickElement(element, object + " " + path, toggle);
}

// The state checks come before the geometry, so the reason names the first obstacle met.
std::string ScriptUi::ClickElement(engine::GameObject* element, const std::string& label,
                                   bool toggle) {
    if (!element->activeInHierarchy()) return label + " is inactive";
    if (toggle && !element->GetComponent<engine::Toggle>()) return label + " is not a toggle";
    // An element without a Selectable passes here; only a control that reports itself as not
    // interactable is refused.
    if (auto* control = element->GetComponent<engine::Selectable>();
        control && !control->IsInteractable())
        return label + " is not interactable";
    engine::Vec2 screen;
    if (std::string error = CentreOnScreen(element, label, screen); !error.empty()) return error;
    engine::GameObject* hit = world_.Service<engine::EventSystem>().Raycast(screen);
    // Something lying over the element would take the press instead, so the script gets the path
    // of what is in the way.
    if (!Within(hit, element))
        return "the press at the centre of " + label + " lands on " + Describe(hit);

    auto& input = world_.Service<engine::Input>();
    // Press and release are both fed before the single frame runs, so the click does not stretch
    // over several frames.
    input.PointerDown(screen);
    input.PointerUp(screen);
    if (runFrame_) runFrame_();
    return {};
}

std::string ScriptUi::Wheel(engine::GameObject* element, const std::string& label, float notches) {
    if (!element->activeInHierarchy()) return label + " is inactive";
    engine::Vec2 screen;
    if (std::string error = CentreOnScreen(element, label, screen); !error.empty()) return error;
    // The scroll goes straight to the event system rather than through the input, and its result
    // tells whether a list took it. When none did, no frame runs.
    if (!world_.Service<engine::EventSystem>().Scroll(screen, engine::Vec2(0.f, notches)))
        return "no list scrolls under " + label;
    if (runFrame_) runFrame_();
    return {};
}

// Shared by clicks and wheel turns, so both aim at the same point and refuse the same positions.
std::string ScriptUi::CentreOnScreen(engine::GameObject* element, const std::string& label,
                                     engine::Vec2& screen) const {
    auto* rect = element->GetComponent<engine::RectTransform>();
    if (!rect) return label + " is not an interface element";

    auto& events = world_.Service<engine::EventSystem>();
    // The layout is brought up to date first, since the corners read next depend on it.
    events.UpdateLayout();
    auto corners = rect->GetWorldCorners();
    // The midpoint of two opposite corners: (10, 20) and (110, 60) give (60, 40).
    engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    screen = engine::Vec2(centre.x, centre.y);
    engine::Canvas* canvas = rect->canvas();
    // Without an event camera the canvas coordinates are taken as screen pixels as they stand;
    // with one the centre has to be projected.
    if (const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr) {
        engine::Vec3 s = camera->WorldToScreenPoint(centre);
        screen = engine::Vec2(s.x, s.y);
    }
    float w = static_cast<float>(world_.screenWidth()),
          h = static_cast<float>(world_.screenHeight());
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.x < 0 || screen.y < 0 ||
        screen.x > w || screen.y > h)
        return label + " is off screen";
    return {};
}

std::string ScriptUi::Text(const std::string& object, const std::string& path,
                           std::string& answer) {
    std::string error;
    engine::GameObject* element = Find(object, path, error);
    if (!element) return error;
    auto* label = element->GetComponent<engine::Text>();
    if (!label) return object + " " + path + " has no text";
    // Dumping as JSON adds the quotes and escapes line feeds, so a label of several lines still
    // makes a one-line answer.
    answer = nlohmann::json(label->text()).dump();
    return {};
}

std::string ScriptUi::Active(const std::string& object, const std::string& path,
                             std::string& answer) {
    // Find would report an unloaded window as an error, so that case is answered here first. A
    // missing element inside a loaded window remains an error.
    if (IsWindowName(world_, object)) {
        auto* mgr = game::WindowMgr::InstanceOrNull();
        if (!mgr || !mgr->FindWindow(object)) {
            answer = "false";
            return {};
        }
    }
    std::string error;
    engine::GameObject* element = Find(object, path, error);
    if (!element) return error;
    answer = element->activeInHierarchy() ? "true" : "false";
    return {};
}

}  // namespace app
