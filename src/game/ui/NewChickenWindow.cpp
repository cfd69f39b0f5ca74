/*
 * Presents a newly reached chicken type with three live models borrowed from the object pool.
 * OpenLater waits and calls Open, which returns leftover models, opens the window, places the new
 * ones and writes the figures. Closing hands the models back and then goes on to an advert or a
 * lesson, depending on the type stored by Open. LoadModel and ClearModel are a pair: what one
 * takes from the pool and changes, the other restores and returns.
 */
#include "game/ui/NewChickenWindow.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowAvailability.h"

namespace game {

void NewChickenWindow::OpenLater(int type) {
    if (!WindowAvailable("NewChickenWindow")) return;
    TimerUpdate::Instance().AddTimer(kOpenDelay, [type] {
        // The instance is looked up when the timer fires, not captured, since the window may be
        // gone by then.
        if (NewChickenWindow* w = NewChickenWindow::Instance()) w->Open(type);
    });
}

void NewChickenWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    root_ = Util::GetChild(root, "Root/AnimalModel/Chicken");
    root1_ = Util::GetChild(root, "Root/AnimalModel/Chicken (1)");
    root2_ = Util::GetChild(root, "Root/AnimalModel/Chicken (2)");
    txtEggValue_ = Util::GetChildControl<engine::Text>(root, "Root/attribute/txt");
    txtLaySpeed_ = Util::GetChildControl<engine::Text>(root, "Root/attribute/txt2");
    txtType_ = Util::GetChildControl<engine::Text>(root, "Root/badge/txt");
    anim_ = Util::GetChildControl<engine::Animator>(root, "Root");
    btnOk_ = Util::GetChildControl<engine::Button>(root, "Root/btnOK");
    if (auto* b = btnOk_.Get()) b->onClick.Add(this, &NewChickenWindow::OnBtnOk);
}

engine::Ref<ChickenEntity> NewChickenWindow::Place(ChickenData* data, engine::GameObject* holder) {
    ChickenEntity* model = data ? LoadModel(data) : nullptr;
    // No record or no model gives an empty reference, which ClearModels later skips.
    if (!model) return {};
    model->gameObject()->SetParent(holder, false);
    // Follows SetParent, because the local placement being reset is relative to the new holder.
    Util::Reset(model->gameObject());
    return engine::Ref<ChickenEntity>(model);
}

void NewChickenWindow::Open(int type) {
    // Opened again before its close animation ended: the models of that showing are still out.
    ClearModels();
    chickenType_ = type;
    WindowMgr::Instance().OpenWindow<NewChickenWindow>();
    ChickenMgr& chickens = ChickenMgr::Instance();
    ChickenData* data = chickens.GetChickenData(type);
    entity_ = Place(data, root_.Get());
    // For type 5 the main holder gets a 5 and the two others each get a 4.
    ChickenData* below = chickens.GetChickenData(type - 1);
    entity1_ = Place(below, root1_.Get());
    entity2_ = Place(below, root2_.Get());
    ui::SetText(txtType_.Get(), std::to_string(type));
    // Without a record there is nothing to compute from, so the egg value and rate texts are left
    // as they were.
    if (!data) return;
    ui::SetText(txtEggValue_.Get(), ui::CoinString(data->GetEggValue()) + "/egg");
    // The record stores seconds per egg and the window shows eggs per second: a laying time of 4
    // becomes "0.25/s".
    ui::SetText(txtLaySpeed_.Get(),
                Utility::Text::Format("{0:F2}/s", 1.0f / data->GetLayEggTime()));
}

void NewChickenWindow::OnOpen() {
    if (engine::Animator* anim = anim_.Get()) anim->Play(kMergeState, 0, 0);
}

void NewChickenWindow::OnBtnOk() {
    CloseWindow();
}

void NewChickenWindow::ClearModels() {
    // Goes through pointers to the members, so that Reset empties the fields themselves and a
    // second call finds nothing to return.
    for (engine::Ref<ChickenEntity>* model : {&entity_, &entity1_, &entity2_}) {
        if (ChickenEntity* e = model->Get()) ClearModel(e);
        model->Reset();
    }
}

void NewChickenWindow::OnClose() {
    BaseWindow::OnClose();
    ClearModels();
    // Type 2 starts the egg-collecting guide half a second after closing; other types ask for an
    // interstitial if the advert manager exists.
    if (chickenType_ != kTutorialType) {
        if (AdManager* ads = AdManager::InstanceOrNull()) ads->ShowShowInterstitialAD();
        return;
    }
    TimerUpdate::Instance().AddTimer(kCollectEggGuideDelay, [] {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::CollectEgg))
            guide->TryStartGuide();
    });
}

ChickenEntity* NewChickenWindow::LoadModel(ChickenData* data) {
    if (!data) return nullptr;
    engine::GameObject* o = ObjectPool::Instance().Get("Chicken", data->ObjectName(), true);
    if (!o) return nullptr;
    // An object from the pool may already carry the component from an earlier use.
    ChickenEntity* entity = Util::AddMissingComponent<ChickenEntity>(o);
    entity->Init(data, false);
    entity->Drag(true);
    // After Init, which puts a chicken on the farm's layer.
    ChangeLayer(o, "UI");
    return entity;
}

void NewChickenWindow::ClearModel(ChickenEntity* entity) {
    if (!entity || entity->destroyed()) return;
    engine::GameObject* o = entity->gameObject();
    // Undoes the "UI" layer set by LoadModel, so the pooled object is back on the layer farm
    // chickens use.
    ChangeLayer(o, "Chicken");
    ObjectPool::Instance().Recycle(o, true);
    entity->Drag(false);
    // A holder or caller may have scaled the model; the next user should get it at normal size.
    o->transform().SetLocalScale(engine::Vec3(1));
    entity->Clear();
}

void NewChickenWindow::ChangeLayer(engine::GameObject* root, const std::string& layer) {
    if (!root) return;
    int number = root->world().layers().Define(layer);
    // A negative number means no usable layer, and the objects then keep the one they have.
    if (number >= 0) root->SetLayerRecursively(number);
}

}  // namespace game
