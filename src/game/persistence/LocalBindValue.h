#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Callback.h"
#include "game/persistence/ListenerList.h"
#include "game/persistence/LocalValueHelper.h"

namespace game {

// An observable value. Keyed, it starts from the preference cache (or the default) and writes
// every new value back to it; keyless, it is only observed. Every set notifies, even of the
// same value: first the listeners of the new value, then those of old and new, then the write.
// A listener that throws stops the rest and the write (the value is already set).
//
//     coin.AddListener(this, &TopBar::OnCoin, true);        // void OnCoin(double)
//     coin.AddListener(this, &TopBar::OnCoinStep, false);   // void OnCoinStep(double, double)
//     coin.SetValue(coin.Value() + 5);
template <class T>
class LocalBindValue {
  public:
    using Listener = std::function<void(const T&)>;
    using DifferenceListener = std::function<void(const T& oldValue, const T& newValue)>;

    virtual ~LocalBindValue() = default;
    LocalBindValue(const LocalBindValue&) = delete;
    LocalBindValue& operator=(const LocalBindValue&) = delete;

    const T& Value() const { return value_; }
    void SetValue(T v) {
        T old = std::move(value_);
        value_ = v;
        onValueChange_.Invoke(v);
        onValueChangeWithDifference_.Invoke(old, v);
        if (needLocalSave_) Write(saveKey_, v);
    }

    bool needLocalSave() const { return needLocalSave_; }
    const std::string& saveKey() const { return saveKey_; }

    // A member function of one value (new) or two (old, new). With executeNow only this
    // listener is called at once, with the current value (twice, for the two-value form).
    template <class R, class M>
    void AddListener(R* receiver, M method, bool executeNow = false) {
        if constexpr (std::is_invocable_v<M, R*, const T&, const T&>) {
            AddDifferenceListener(
                engine::CallbackId::Of(receiver, method),
                [receiver, method](const T& o, const T& n) { (receiver->*method)(o, n); },
                executeNow);
        } else {
            AddListener(
                engine::CallbackId::Of(receiver, method),
                [receiver, method](const T& v) { (receiver->*method)(v); }, executeNow);
        }
    }
    void AddListener(const engine::CallbackId& id, Listener listener, bool executeNow = false) {
        if (!listener) return;
        onValueChange_.Add(id, listener);
        if (executeNow) listener(value_);
    }
    void AddDifferenceListener(const engine::CallbackId& id, DifferenceListener listener,
                               bool executeNow = false) {
        if (!listener) return;
        onValueChangeWithDifference_.Add(id, listener);
        if (executeNow) listener(value_, value_);
    }

    // Takes back the latest addition of that listener; nothing when it is not there.
    template <class R, class M>
    void RemoveListener(R* receiver, M method) {
        if constexpr (std::is_invocable_v<M, R*, const T&, const T&>)
            RemoveDifferenceListener(engine::CallbackId::Of(receiver, method));
        else
            RemoveListener(engine::CallbackId::Of(receiver, method));
    }
    void RemoveListener(const engine::CallbackId& id) { onValueChange_.RemoveLatest(id); }
    void RemoveDifferenceListener(const engine::CallbackId& id) {
        onValueChangeWithDifference_.RemoveLatest(id);
    }

    size_t ListenerCount() const {
        return onValueChange_.Count() + onValueChangeWithDifference_.Count();
    }

  protected:
    // Keyed: claims the key (throws when it is taken); the derived class reads the start value.
    explicit LocalBindValue(std::string key) : needLocalSave_(true) {
        LocalValueHelper::CheckKey(key);
        saveKey_ = std::move(key);
    }
    // Keyless.
    LocalBindValue(T def, std::nullptr_t) : value_(std::move(def)) {}

    virtual void Write(const std::string& key, const T& v) = 0;

    T value_{};

  private:
    bool needLocalSave_ = false;
    std::string saveKey_;
    ListenerList<const T&> onValueChange_;
    ListenerList<const T&, const T&> onValueChangeWithDifference_;
};

class LocalBindIntValue : public LocalBindValue<int> {
  public:
    LocalBindIntValue(std::string key, int def);
    explicit LocalBindIntValue(int def) : LocalBindValue(def, nullptr) {}

  protected:
    void Write(const std::string& key, const int& v) override;
};

class LocalBindDoubleValue : public LocalBindValue<double> {
  public:
    LocalBindDoubleValue(std::string key, double def);
    explicit LocalBindDoubleValue(double def) : LocalBindValue(def, nullptr) {}

  protected:
    void Write(const std::string& key, const double& v) override;
};

class LocalBindFloatValue : public LocalBindValue<float> {
  public:
    LocalBindFloatValue(std::string key, float def);
    explicit LocalBindFloatValue(float def) : LocalBindValue(def, nullptr) {}

  protected:
    void Write(const std::string& key, const float& v) override;
};

class LocalBindBoolValue : public LocalBindValue<bool> {
  public:
    LocalBindBoolValue(std::string key, bool def);
    explicit LocalBindBoolValue(bool def) : LocalBindValue(def, nullptr) {}
    // A key without a default would otherwise turn into a keyless true.
    explicit LocalBindBoolValue(const char*) = delete;

  protected:
    void Write(const std::string& key, const bool& v) override;
};

class LocalBindStringValue : public LocalBindValue<std::string> {
  public:
    LocalBindStringValue(std::string key, std::string def);
    explicit LocalBindStringValue(std::string def) : LocalBindValue(std::move(def), nullptr) {}

  protected:
    void Write(const std::string& key, const std::string& v) override;
};

}  // namespace game
