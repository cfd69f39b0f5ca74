/*
 * Loads windows by name, caches them and runs the stack of open ones. OpenWindow and CloseWindow
 * fetch through GetWindow, which calls InstantiateWin the first time a name is asked for. allList_
 * remembers each name requested, including failed loads, while openList_ and openWindows_ hold the
 * open stack as names and as refs, and both methods update the two together. The window below is
 * told through OnCover and OnRecover, except when it is a main window.
 */
#include "game/ui/WindowMgr.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/TextFormat.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace game {

namespace {
constexpr const char* kWindowPath = "ui/Win_";
constexpr const char* kPrefabPath = "ui/Prefab/";

// The window type the asset's WindowInfo names, so the window is made on its own canvas and
// lays out there from its first frame.
WindowType DeclaredType(const nlohmann::json& description) {
    // Remains the answer when the asset has no components array, no WindowInfo or no windowType.
    WindowType type = WindowType::Normal;
    auto it = description.find("components");
    if (it == description.end() || !it->is_array()) return type;
    for (const auto& c : *it) {
        if (!c.is_object() || c.value("type", "") != "WindowInfo") continue;
        if (auto t = c.find("windowType"); t != c.end()) {
            if (t->is_string()) TryParse(t->get<std::string>(), type);
            if (t->is_number_integer()) TryParse(std::to_string(t->get<int>()), type);
        }
    }
    return type;
}
}  // namespace

engine::GameObject* WindowMgr::InstantiateUIPrefab(const std::string& name,
                                                   engine::GameObject* parent) {
    std::string path = kPrefabPath + name;
    engine::World& world = engine::World::Current();
    auto description = world.assets().LoadJson(path);
    if (!description) {
        engine::Log::Error("Failed Load_UIPrefab from " + path);
        return nullptr;
    }
    return world.InstantiateJson(*description, parent);
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList_.find(name);
    if (it == allList_.end()) {
        // Stored before loading, so a window that asks for itself while it is made is refused
        // instead of loading twice.
        allList_[name] = nullptr;
        BaseWindow* made = InstantiateWin(name);
        allList_[name] = made;
        return made;
    }
    return it->second.Get();
}

BaseWindow* WindowMgr::FindWindow(const std::string& name) const {
    // Null can mean that the name was never requested, that its load failed or that it is still
    // loading; IsLoaded is false only in the first case.
    auto it = allList_.find(name);
    return it == allList_.end() ? nullptr : it->second.Get();
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    std::string path = kWindowPath + winName;
    engine::World& world = engine::World::Current();
    auto description = world.assets().LoadJson(path);
    if (!description) {
        engine::Log::Error("Failed UIPrb_Local from " + path);
        engine::Log::Error(Utility::Text::Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    UIRootTwoD& root = UIRootTwoD::Ensure();
    engine::Canvas* canvas = root.CanvasFor(DeclaredType(*description));
    engine::GameObject* object =
        world.InstantiateJson(*description, canvas ? canvas->gameObject() : nullptr);
    if (!object) {
        engine::Log::Error(Utility::Text::Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    object->SetName("Win_" + winName);
    // Keeps a window that was merely fetched out of sight until OpenWindow shows it.
    object->SetActive(false);
    BaseWindow* window = object->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    // Places the window again by the type its live WindowInfo holds, so that component has the
    // last word over the type read from the JSON.
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    UIRootTwoD::Ensure().SortWindow(window.transform(), window.windowInfo()->windowType);
}

void WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    // A window already open is left where it is in the stack, so it is not entered twice.
    if (win->hasOpen()) return;
    // Taken before the new window is added, so the last entry is the window about to be covered.
    std::vector<BaseWindow*> open = OpenWindowList();
    if (!open.empty()) {
        BaseWindow* top = open.back();
        if (!top->windowInfo()->IsMainWindow && top->hasOpen()) top->OnCover();
    }
    openList_.push_back(name);
    win->gameObject()->SetAsLastSibling();
    win->DoOpen();
    // Added only after DoOpen, so while DoOpen runs the name is already in openList_ but
    // OpenWindowList does not yet include the window.
    openWindows_.emplace_back(win);
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* win = GetWindow(winName);
    if (!win) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!win->hasOpen()) return;
    if (auto it = std::find(openList_.begin(), openList_.end(), winName); it != openList_.end())
        openList_.erase(it);
    std::erase_if(openWindows_, [win](const engine::Ref<BaseWindow>& r) { return r == win; });
    // Read after the removal, so the last entry is the window that is now on top. With A below B,
    // closing B recovers A.
    std::vector<BaseWindow*> open = OpenWindowList();
    if (!open.empty()) {
        BaseWindow* top = open.back();
        if (!top->windowInfo()->IsMainWindow && top->hasOpen()) top->OnRecover();
    }
    win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Works on a copy, because closing a window by name erases from openList_, which would
    // invalidate a loop running over it.
    std::vector<std::string> names = openList_;
    for (const std::string& name : names) {
        // Looks in the map directly, as GetWindow could start a load.
        auto it = allList_.find(name);
        BaseWindow* win = it == allList_.end() ? nullptr : it->second.Get();
        if (!win || win->windowInfo()->group != group) continue;
        win->CloseWindow();
        std::erase_if(openWindows_, [win](const engine::Ref<BaseWindow>& r) { return r == win; });
    }
}

bool WindowMgr::IsOnMainWindow() {
    for (BaseWindow* w : OpenWindowList())
        if (w->windowInfo()->group >= 0) return false;
    return true;
}

bool WindowMgr::PressTopClose() {
    std::vector<BaseWindow*> open = OpenWindowList();
    // Goes from the top down and moves on to the next window when one has no usable close button.
    // It returns after the first press, so one key press invokes at most one button.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        std::vector<engine::Button*> buttons;
        (*it)->gameObject()->GetComponentsInChildren(buttons, false);
        for (engine::Button* button : buttons) {
            if (button->gameObject()->name() != "btnClose" || !button->IsInteractable()) continue;
            button->onClick.Invoke();
            return true;
        }
    }
    return false;
}

std::vector<BaseWindow*> WindowMgr::OpenWindowList() const {
    std::vector<BaseWindow*> out;
    out.reserve(openWindows_.size());
    for (const auto& r : openWindows_)
        if (BaseWindow* w = r.Get()) out.push_back(w);
    return out;
}

}  // namespace game
