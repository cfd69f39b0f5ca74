#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TaskData;

// One task in the task window: title, description, progress bar and the collect button with
// its reward. It follows its task's counter and state while it holds one, and slides out and
// back in when the task is swapped for the next.
class MissionItem : public engine::Component {
  public:
    static constexpr float kSlideX = -600;  // where a hidden entry waits, left of the list
    static constexpr float kSlideTime = 0.5f;

    // Looks up the controls once.
    void Init();
    // Shows data (null hides the entry and holds nothing).
    void SetData(TaskData* data);
    // Lets go of the task held, if any.
    void Clear();
    // Coin rewards pay seconds of the current earnings, so the amount is redone on each opening.
    void RefreshReward();
    // Slides the panel in (show) or out; without anim it jumps there.
    void Show(bool show, bool anim, std::function<void()> onComplete = {});

    void OnTaskStateChange(TaskData* task);
    void OnTaskNumChange(const double& value);
    void OnBtnCollect();

    TaskData* taskData() const { return taskData_; }
    engine::RectTransform* panel() const { return rectTran_.Get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<engine::RectTransform> rectTran_;
    engine::Ref<engine::Text> txtTittle_, txtContent_, txtProgress_, txtRewardCount_;
    engine::Ref<engine::Image> imgFill_, imgRewardIcon_;
    engine::Ref<engine::Button> btnCollect_;
    engine::Ref<engine::GameObject> goNone_;
    TaskData* taskData_ = nullptr;
    engine::Tween slide_;
    bool hasInit_ = false;
};

}  // namespace game
