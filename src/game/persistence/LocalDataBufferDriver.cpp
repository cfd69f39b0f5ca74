#include "game/persistence/LocalDataBufferDriver.h"

#include "engine/World.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

void LocalDataBufferDriver::Awake() {
    Send::RegisterMsg(SendType::ShutDown, this, &LocalDataBufferDriver::OnShutDown);
}

void LocalDataBufferDriver::OnDestroy() {
    // The World may be going away: touch only what still exists, make nothing new.
    if (auto* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::ShutDown,
                               engine::CallbackId::Of(this, &LocalDataBufferDriver::OnShutDown));
    LocalDataBuffer::SaveAtTeardown();
}

void LocalDataBufferDriver::Update() {
    timer += world().time().deltaTime();
    if (timer > autoSaveTime) {
        // However long the frame, one flush and a fresh count.
        timer = 0;
        LocalDataBuffer::SaveAll();
    }
}

void LocalDataBufferDriver::OnApplicationFocus(bool focus) {
    if (!focus) LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationPause(bool paused) {
    if (paused) LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationQuit() {
    LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnShutDown(const MsgPayload&) {
    LocalDataBuffer::SaveAll();
}

}  // namespace game
