#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Callback.h"
#include "game/core/KorvelException.h"
#include "game/core/TextFormat.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class Fsm;
template <class T>
class FsmState;

// What every machine offers, whatever its owner.
class FsmBase {
  public:
    explicit FsmBase(std::string name) : name_(std::move(name)) {}
    virtual ~FsmBase() = default;

    const std::string& Name() const { return name_; }
    virtual std::type_index OwnerType() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Full class name of the current state; nothing when there is none.
    virtual std::optional<std::string> CurrentStateName() const = 0;
    virtual void Update() = 0;
    virtual void ShutDown() = 0;

  private:
    std::string name_;
};

// The view of a machine that its states get.
template <class T>
class IFsm {
  public:
    virtual ~IFsm() = default;
    virtual const std::string& Name() const = 0;
    virtual T* Owner() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
};

// An event handler of a state: the machine, the sender and the user data. Identity (for
// unsubscribing) is the receiver and member function, or a token.
template <class T>
struct FsmEventHandler {
    engine::CallbackId id;
    std::function<void(Fsm<T>&, const std::any& sender, const std::any& userData)> fn;

    template <class R, class M>
    static FsmEventHandler Of(R* receiver, M method) {
        return {engine::CallbackId::Of(receiver, method),
                [receiver, method](Fsm<T>& fsm, const std::any& sender, const std::any& data) {
                    (receiver->*method)(fsm, sender, data);
                }};
    }
};

// A state class of machines owned by T, given at run time: its full name, and whether it really
// is a state class of such machines.
struct FsmStateClass {
    std::string fullName;
    bool isState = false;
};

// A state of a machine owned by T. Override the steps it needs.
template <class T>
class FsmState {
  public:
    virtual ~FsmState() = default;

    virtual void OnInit(Fsm<T>& /*fsm*/) {}
    virtual void OnEnter(Fsm<T>& /*fsm*/) {}
    virtual void OnUpdate(Fsm<T>& /*fsm*/) {}
    virtual void OnLeave(Fsm<T>& /*fsm*/, bool /*isShutDown*/) {}
    virtual void OnDestroy(Fsm<T>& /*fsm*/) {}

    void SubscribeEvent(int eventId, FsmEventHandler<T> eventHandler) {
        if (!eventHandler.fn) throw KorvelException();
        eventHandlers_[eventId].push_back(std::move(eventHandler));
    }
    // Removes the latest registration of the handler; nothing when there is none.
    void UnSubscribeEvent(int eventId, const FsmEventHandler<T>& eventHandler) {
        if (!eventHandler.fn) throw KorvelException();
        auto it = eventHandlers_.find(eventId);
        if (it == eventHandlers_.end()) return;
        auto& list = it->second;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].id == eventHandler.id) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void OnEvent(Fsm<T>& fsm, const std::any& sender, int eventId, const std::any& userData) {
        auto it = eventHandlers_.find(eventId);
        if (it == eventHandlers_.end()) return;
        auto handlers = it->second;  // a handler may change the subscriptions
        for (auto& handler : handlers) handler.fn(fsm, sender, userData);
    }

    // The full class name the machine files this state under.
    std::string FullName() const { return TypeFullName(typeid(*this)); }

  private:
    std::map<int, std::vector<FsmEventHandler<T>>> eventHandlers_;
};

// A finite-state machine owned by a T: a fixed set of states, one per class, filed by the
// state class's full name in the order given. Every misuse throws KorvelException.
template <class T>
class Fsm : public FsmBase, public IFsm<T> {
  public:
    using StatePtr = std::shared_ptr<FsmState<T>>;

    Fsm(std::string name, T* owner, const std::vector<StatePtr>& states)
        : FsmBase(std::move(name)), owner_(owner) {
        if (!owner) throw KorvelException("FSM owner is invalid");
        if (states.empty()) throw KorvelException("FSM states is invalid");
        for (const StatePtr& state : states) {
            if (!state) throw KorvelException("FSM states is invalid");
            std::string stateName = state->FullName();
            for (const auto& [known, _] : stateDic_)
                if (known == stateName)
                    throw KorvelException(Utility::Text::Format(
                        "FSM:'{0}' state:'{1}' is already exist!", FullName(), stateName));
            stateDic_.emplace_back(stateName, state);
            state->OnInit(*this);
        }
    }

    // The class of S as the by-class operations take it.
    template <class S>
    static FsmStateClass ClassOf() {
        return {TypeFullName<S>(), std::is_base_of_v<FsmState<T>, S>};
    }

    // FsmBase and IFsm.
    const std::string& Name() const override { return FsmBase::Name(); }
    std::type_index OwnerType() const override { return typeid(T); }
    bool IsRunning() const override { return isRunning_; }
    bool IsDestroyed() const override { return isDestroyed_; }
    std::optional<std::string> CurrentStateName() const override {
        if (!currentState_) return std::nullopt;
        return currentState_->FullName();
    }
    T* Owner() const override { return owner_; }
    int FsmStateCount() const override { return static_cast<int>(stateDic_.size()); }

    // The owner's full class name, then "." and the machine's name when it has one.
    std::string FullName() const {
        std::string owner = TypeFullName<T>();
        return Name().empty() ? owner : owner + "." + Name();
    }

    FsmState<T>* CurrentState() const { return currentState_.get(); }
    float CurrentstateTime = 0;

    void Start(const std::optional<FsmStateClass>& stateClass) {
        CheckClass(stateClass, "State type is invalid (null)");
        StatePtr state = Lookup(stateClass->fullName);
        isRunning_ = true;
        currentState_ = state;
        CurrentstateTime = 0;
        state->OnEnter(*this);
    }
    template <class S>
    void Start() {
        static_assert(std::is_base_of_v<FsmState<T>, S>, "not a state of this machine");
        if (isRunning_) throw KorvelException("FSM is running ,can not start again");
        Start(ClassOf<S>());
    }

    FsmState<T>* GetState(const std::optional<FsmStateClass>& stateClass) const {
        CheckClass(stateClass, "State type is invalid");
        return Lookup(stateClass->fullName).get();
    }
    template <class S>
    S* GetState() const {
        static_assert(std::is_base_of_v<FsmState<T>, S>, "not a state of this machine");
        return static_cast<S*>(GetState(ClassOf<S>()));
    }

    bool HasState(const std::optional<FsmStateClass>& stateClass) const {
        CheckClass(stateClass, "State type is invalid (null)");
        return Find(stateClass->fullName) != nullptr;
    }
    template <class S>
    bool HasState() const {
        return Find(TypeFullName<S>()) != nullptr;
    }

    std::vector<FsmState<T>*> GetAllStates() const {
        std::vector<FsmState<T>*> all;
        for (const auto& entry : stateDic_) all.push_back(entry.second.get());
        return all;
    }

    void Update() override {
        if (StatePtr state = currentState_) state->OnUpdate(*this);
    }

    void ShutDown() override {
        if (StatePtr state = currentState_) {
            state->OnLeave(*this, true);
            currentState_.reset();
            CurrentstateTime = 0;
        }
        auto states = stateDic_;
        for (auto& entry : states) entry.second->OnDestroy(*this);
        stateDic_.clear();
        isDestroyed_ = true;
    }

    void FireEvent(const std::any& sender, int eventId, const std::any& userData = {}) {
        StatePtr state = currentState_;
        if (!state) throw KorvelException("Current state is invalid (null)");
        state->OnEvent(*this, sender, eventId, userData);
    }

    void ChangeState(const std::optional<FsmStateClass>& stateClass) {
        if (!stateClass) throw KorvelException("The state to change is invalid (null)");
        StatePtr current = currentState_;
        if (!current) throw KorvelException("Current state is invalid (null)");
        CheckClass(stateClass, "State type is invalid");
        StatePtr target = Lookup(stateClass->fullName);
        current->OnLeave(*this, false);
        CurrentstateTime = 0;
        currentState_ = target;
        target->OnEnter(*this);
    }
    template <class S>
    void ChangeState() {
        static_assert(std::is_base_of_v<FsmState<T>, S>, "not a state of this machine");
        ChangeState(ClassOf<S>());
    }

  private:
    static void CheckClass(const std::optional<FsmStateClass>& stateClass, const char* nullText) {
        if (!stateClass) throw KorvelException(nullText);
        if (!stateClass->isState)
            throw KorvelException(
                Utility::Text::Format("The state type '{0}' is invalid!", stateClass->fullName));
    }
    StatePtr Find(const std::string& fullName) const {
        for (const auto& entry : stateDic_)
            if (entry.first == fullName) return entry.second;
        return nullptr;
    }
    StatePtr Lookup(const std::string& fullName) const {
        StatePtr state = Find(fullName);
        if (!state)
            throw KorvelException(Utility::Text::Format("FSM: '{0}' state: '{1}' is not exist!",
                                                        FullName(), fullName));
        return state;
    }

    T* owner_;
    std::vector<std::pair<std::string, StatePtr>> stateDic_;
    StatePtr currentState_;
    bool isDestroyed_ = false;
    bool isRunning_ = false;
};

}  // namespace game
