#pragma once

#include <memory>

namespace engine {

// Marks the life of an object or component; references taken from it can tell when it is gone.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    std::weak_ptr<char> Watch() const { return token_; }
    void End() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

// A kept reference to a scene object or component: Get() is null once it has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
    void Reset(T* target = nullptr) {
        ptr_ = target;
        watch_ = target ? target->lifetime().Watch() : std::weak_ptr<char>();
    }
    T* Get() const { return watch_.expired() ? nullptr : ptr_; }
    bool Alive() const { return !watch_.expired(); }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace engine
