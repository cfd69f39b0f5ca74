#pragma once

#include <vector>

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class MissionItem;

// The tasks on show, one entry each; a claimed task's entry slides out and comes back with the
// next task. The entries are made once, with the window.
class TaskWindow : public BaseWindowWrapper<TaskWindow> {
  public:
    static constexpr const char* kItemPath = "UI";
    static constexpr const char* kItemName = "mission";

    void AddMission();
    void ClearMission();
    // (claimed task, next task or null): the claimed task's entry swaps to the next.
    void OnChangeShowTask(const MsgPayload& payload);
    void OnBtnClose();

    const std::vector<MissionItem*>& missionItemList() const { return missionItemList_; }

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    engine::Ref<engine::GameObject> tranRoot_;
    engine::Ref<engine::Button> btnClose_;
    std::vector<MissionItem*> missionItemList_;
};

}  // namespace game
