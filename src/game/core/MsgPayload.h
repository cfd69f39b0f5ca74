#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// A pointer to one of the game's own objects (a record, an entity) that remembers its class,
// so that reading it as another class is caught instead of misread.
class MsgObject {
  public:
    MsgObject() = default;
    template <class T>
    explicit MsgObject(T* object)
        : type_(typeid(std::remove_cv_t<T>)), object_(const_cast<std::remove_cv_t<T>*>(object)) {}

    bool isNull() const { return object_ == nullptr; }
    std::type_index type() const { return type_; }
    template <class T>
    T* As() const {
        return type_ == std::type_index(typeid(std::remove_cv_t<T>)) ? static_cast<T*>(object_)
                                                                     : nullptr;
    }

  private:
    std::type_index type_ = typeid(std::nullptr_t);
    void* object_ = nullptr;
};

// One value of a bus payload. Built implicitly from what handlers expect to read back.
class MsgValue {
  public:
    enum class Kind { Bool, Int, Float, Double, String, GameObject, Object };

    MsgValue(bool value) : value_(value) {}
    MsgValue(int value) : value_(value) {}
    MsgValue(float value) : value_(value) {}
    MsgValue(double value) : value_(value) {}
    MsgValue(const char* text) : value_(std::string(text ? text : "")) {}
    MsgValue(std::string text) : value_(std::move(text)) {}
    MsgValue(std::string_view text) : value_(std::string(text)) {}
    MsgValue(engine::GameObject* object) : value_(object) {}
    // A null object, for positions that may hold nothing.
    MsgValue(std::nullptr_t) : value_(MsgObject()) {}
    template <class T>
    requires std::is_class_v<T> &&
        (!std::same_as<std::remove_cv_t<T>, engine::GameObject>)MsgValue(T* object)
        : value_(MsgObject(object)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    template <class V>
    static constexpr Kind KindOf() {
        if constexpr (std::same_as<V, bool>) return Kind::Bool;
        if constexpr (std::same_as<V, int>) return Kind::Int;
        if constexpr (std::same_as<V, float>) return Kind::Float;
        if constexpr (std::same_as<V, double>) return Kind::Double;
        if constexpr (std::same_as<V, std::string>) return Kind::String;
        if constexpr (std::same_as<V, engine::GameObject*>) return Kind::GameObject;
        return Kind::Object;
    }
    template <class V>
    const V* TryGet() const {
        return std::get_if<V>(&value_);
    }

  private:
    // Order matches Kind.
    std::variant<bool, int, float, double, std::string, engine::GameObject*, MsgObject> value_;
};

const char* MsgValueKindName(MsgValue::Kind kind);

// The ordered values of one message, read by position. A read of the wrong kind, or past the
// end, logs an error naming the position and gives the default: a payload of another layout
// makes the handler see defaults, never garbage.
class MsgPayload {
  public:
    MsgPayload() = default;
    MsgPayload(std::initializer_list<MsgValue> values) : values_(values) {}
    explicit MsgPayload(std::vector<MsgValue> values) : values_(std::move(values)) {}

    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    // Null past the end (no log).
    const MsgValue* At(size_t index) const {
        return index < values_.size() ? &values_[index] : nullptr;
    }

    bool GetBool(size_t index, bool def = false) const { return Read(index, def); }
    int GetInt(size_t index, int def = 0) const { return Read(index, def); }
    float GetFloat(size_t index, float def = 0) const { return Read(index, def); }
    double GetDouble(size_t index, double def = 0) const { return Read(index, def); }
    std::string GetString(size_t index, std::string def = {}) const {
        return Read(index, std::move(def));
    }
    engine::GameObject* GetGameObject(size_t index) const {
        return Read<engine::GameObject*>(index, nullptr);
    }
    // The object at a position as class T; null for a null object, and null with an error for
    // another class or kind.
    template <class T>
    T* GetObject(size_t index) const {
        const MsgObject* object = Checked<MsgObject>(index);
        if (!object || object->isNull()) return nullptr;
        if (T* t = object->As<T>()) return t;
        ReportClass(index, typeid(T));
        return nullptr;
    }

  private:
    template <class V>
    V Read(size_t index, V def) const {
        const V* value = Checked<V>(index);
        return value ? *value : std::move(def);
    }
    template <class V>
    const V* Checked(size_t index) const {
        if (index >= values_.size()) {
            ReportMissing(index);
            return nullptr;
        }
        const V* value = values_[index].TryGet<V>();
        if (!value) ReportKind(index, MsgValue::KindOf<V>());
        return value;
    }
    void ReportMissing(size_t index) const;
    void ReportKind(size_t index, MsgValue::Kind wanted) const;
    void ReportClass(size_t index, const std::type_info& wanted) const;

    std::vector<MsgValue> values_;
};

}  // namespace game
