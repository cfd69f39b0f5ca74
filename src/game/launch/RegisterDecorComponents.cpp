/*
 * Registers the decoration and sound components by name and ties SoundMgr into start-up in two
 * stages. Launch first calls attachSoundMgr as it awakes, which puts the component on its own
 * object; InitLogic later calls the SoundMgr init slot, the first in the list.
 */
#include "game/launch/RegisterDecorComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/effects/AudioSource.h"
#include "game/effects/BezierObj.h"
#include "game/effects/BoatProxy.h"
#include "game/effects/EventPenetrateProxy.h"
#include "game/effects/LangProxy.h"
#include "game/effects/NonRectangularButtonImage.h"
#include "game/effects/PositionProxy.h"
#include "game/effects/RotateSelfProxy.h"
#include "game/effects/ScaleProxy.h"
#include "game/effects/SoundMgr.h"
#include "game/effects/ToggleProxy.h"
#include "game/effects/TreeSwinger.h"
#include "game/launch/LaunchSteps.h"

namespace game {

void RegisterDecorComponents(engine::World& world) {
    engine::ComponentRegistry& r = world.registry();
    r.Register<BezierObj>("BezierObj");
    r.Register<ToggleProxy>("ToggleProxy");
    r.Register<LangProxy>("LangProxy");
    r.Register<RotateSelfProxy>("RotateSelfProxy");
    r.Register<PositionProxy>("PositionProxy");
    r.Register<TreeSwinger>("TreeSwinger");
    r.Register<EventPenetrateProxy>("EventPenetrateProxy");
    r.Register<NonRectangularButtonImage>("NonRectangularButtonImage");
    r.Register<ScaleProxy>("ScaleProxy");
    r.Register<BoatProxy>("BoatProxy");
    r.Register<AudioSource>("AudioSource");
    r.Register<SoundMgr>("SoundMgr");

    // Slots a test has filled already are its own.
    LaunchSteps& steps = world.Service<LaunchSteps>();
    // This has to be filled before Launch awakes, as it is called only there; an empty slot would
    // simply be skipped.
    if (!steps.attachSoundMgr)
        steps.attachSoundMgr = [](engine::GameObject& launch) {
            // The check keeps a second SoundMgr off an object that already carries one.
            if (!launch.GetComponent<SoundMgr>()) launch.AddComponent<SoundMgr>();
        };
    if (!steps[InitStep::SoundMgr]) steps[InitStep::SoundMgr] = [] { SoundMgr::Instance().Init(); };
}

}  // namespace game
