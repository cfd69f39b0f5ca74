/*
 * Wires the two answers of the rating prompt: both close the window, and yes then hands over to
 * the rating manager, which the window itself needs for nothing else.
 */
#include "game/ui/RateWindow.h"

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/Util.h"
#include "game/economy/RateMgr.h"

namespace game {

void RateWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    btnYes_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnYes");
    btnNo_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnNo");
    if (auto* b = btnYes_.Get()) b->onClick.Add(this, &RateWindow::OnBtnYes);
    if (auto* b = btnNo_.Get()) b->onClick.Add(this, &RateWindow::OnBtnNo);
}

void RateWindow::OnBtnYes() {
    CloseWindow();
    RateMgr::Instance().Rate();
}

void RateWindow::OnBtnNo() {
    CloseWindow();
}

}  // namespace game
