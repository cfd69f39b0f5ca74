#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <utility>

#include "engine/Callback.h"
#include "game/core/MsgPayload.h"
#include "game/core/SendType.h"
#include "game/core/Singleton.h"

namespace game {

// A bus handler: what it runs and who it is. Two handlers are the same when they are the same
// member function of the same receiver (or carry the same token).
struct BroadcastCallBack {
    engine::CallbackId id;
    std::function<void(const MsgPayload&)> fn;

    template <class R, class M>
    static BroadcastCallBack Of(R* receiver, M method) {
        return {engine::CallbackId::Of(receiver, method),
                [receiver, method](const MsgPayload& payload) { (receiver->*method)(payload); }};
    }
};

// A bus keyed by K. Each key has a list of handlers in registration order; lists are made on
// first registration and kept even when they become empty. A send calls a snapshot of the list
// taken when it starts: a handler registered during a send is first called by the next one, a
// handler removed during a send is still called by it. Nothing is caught: a handler's
// exception leaves the send and reaches the sender.
template <class K, class Self>
class BaseSend : public Singleton<Self> {
  public:
    void BaseSendMsg(K type, const MsgPayload& objs) {
        auto it = broadcastTable_.find(type);
        if (it == broadcastTable_.end()) return;
        it->second.Invoke(objs);
    }
    // A second registration of the same handler is ignored.
    void BaseRegisterMsg(K type, BroadcastCallBack callback) {
        if (!callback.fn) {
            engine::Log::Warning("bus: ignoring an empty handler");
            return;
        }
        broadcastTable_[type].Add(callback.id, std::move(callback.fn));
    }
    void BaseUnregisterMsg(K type, const engine::CallbackId& id) {
        auto it = broadcastTable_.find(type);
        if (it != broadcastTable_.end()) it->second.Remove(id);
    }

    bool HasList(K type) const { return broadcastTable_.count(type) != 0; }
    size_t HandlerCount(K type) const {
        auto it = broadcastTable_.find(type);
        return it == broadcastTable_.end() ? 0 : it->second.Count();
    }

  private:
    std::map<K, engine::Callback<const MsgPayload&>> broadcastTable_;
};

// The game's bus, one per World.
//
//     Send::RegisterMsg(SendType::ShutDown, this, &ChickenMgr::OnShutDown);
//     Send::SendMsg(SendType::HighestTypeChange, 7);
//     Send::UnregisterMsg(SendType::ShutDown, this, &ChickenMgr::OnShutDown);
class Send : public BaseSend<SendType, Send> {
  public:
    template <class... A>
    requires(std::constructible_from<MsgValue, A>&&...) static void SendMsg(SendType type,
                                                                            A&&... values) {
        Instance().BaseSendMsg(type, MsgPayload{MsgValue(std::forward<A>(values))...});
    }
    static void SendPayload(SendType type, const MsgPayload& payload) {
        Instance().BaseSendMsg(type, payload);
    }

    static void RegisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseRegisterMsg(type, std::move(callback));
    }
    template <class R, class M>
    static void RegisterMsg(SendType type, R* receiver, M method) {
        Instance().BaseRegisterMsg(type, BroadcastCallBack::Of(receiver, method));
    }
    static void UnregisterMsg(SendType type, const engine::CallbackId& id) {
        Instance().BaseUnregisterMsg(type, id);
    }
    template <class R, class M>
    static void UnregisterMsg(SendType type, R* receiver, M method) {
        Instance().BaseUnregisterMsg(type, engine::CallbackId::Of(receiver, method));
    }
};

}  // namespace game
