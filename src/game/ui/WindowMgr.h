#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/core/Singleton.h"
#include "game/core/TypeName.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseWindow;

// Loads windows on first use (from "ui/Win_" + name), keeps every one for the run, and keeps
// the stack of open windows: opening a window hides the one directly below it unless that one
// is a main window; closing shows it again.
//
//     WindowMgr::Instance().OpenWindow<TaskWindow>();
//     WindowMgr::Instance().CloseWindow<TaskWindow>();
class WindowMgr : public Singleton<WindowMgr> {
  public:
    void Init() {}
    void Clear() {}

    template <class T>
    void OpenWindow() {
        OpenWindow(TypeShortName<T>());
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(TypeShortName<T>());
    }
    // By the window's class name ("MainWindow").
    void OpenWindow(const std::string& name);
    void CloseWindow(const std::string& winName);
    // Closes every open window whose group is group.
    void CloseGroupWindow(int group);

    // The window of that name, loading it (hidden) on first request. A failed load is
    // remembered: later calls give null without loading again.
    BaseWindow* GetWindow(const std::string& name);
    // The window if it was loaded; never loads.
    BaseWindow* FindWindow(const std::string& name) const;
    // The Back or Esc key: presses the close button ("btnClose") shown by the topmost open
    // window that shows one, so the window closes by its own rules (a reward window pays its
    // plain reward, a window whose button is not up yet stays). False when none shows one.
    bool PressTopClose();
    // True when every open window has a negative group (also when none is open).
    bool IsOnMainWindow();

    // The open windows' names, bottom to top.
    const std::vector<std::string>& openList() const { return openList_; }
    // The open windows, bottom to top (the last is the top of the stack).
    std::vector<BaseWindow*> OpenWindowList() const;
    // Whether the window was loaded (or its load attempted).
    bool IsLoaded(const std::string& name) const { return allList_.count(name) != 0; }

    // Interface templates under "ui/Prefab/"; null, with a log line, when missing.
    static engine::GameObject* InstantiateUIPrefab(const std::string& name,
                                                   engine::GameObject* parent);

  private:
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow& window);

    std::map<std::string, engine::Ref<BaseWindow>> allList_;
    std::vector<std::string> openList_;
    std::vector<engine::Ref<BaseWindow>> openWindows_;
};

}  // namespace game
