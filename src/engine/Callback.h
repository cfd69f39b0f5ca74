#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Who a callback entry belongs to: a receiver and its member function, or a token for a
// lambda. Two entries with the same identity are the same entry.
struct CallbackId {
    const void* receiver = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const CallbackId&) const = default;

    template <class M>
    static CallbackId Of(const void* receiver, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        CallbackId id;
        id.receiver = receiver;
        std::memcpy(id.method.data(), &method, sizeof(M));
        return id;
    }
    // For lambdas: any address the caller owns (usually `this`) plus a small number.
    static CallbackId Token(const void* owner, unsigned tag = 0) {
        CallbackId id;
        id.receiver = owner;
        std::memcpy(id.method.data(), &tag, sizeof tag);
        id.method[15] = 0xff;  // never equal to a real member pointer of the same receiver
        return id;
    }
};

// A multicast callback. Invoking calls a snapshot of the entries, so entries added or removed
// during a call take effect from the next call.
template <class... Args>
class Callback {
  public:
    using Fn = std::function<void(Args...)>;

    template <class R, class M>
    void Add(R* receiver, M method) {
        Add(CallbackId::Of(receiver, method),
            [receiver, method](Args... args) { (receiver->*method)(args...); });
    }
    void Add(const CallbackId& id, Fn fn) {
        for (const auto& e : *entries_)
            if (e.id == id) return;
        Mutable().push_back({id, std::move(fn)});
    }
    template <class R, class M>
    void Remove(R* receiver, M method) {
        Remove(CallbackId::Of(receiver, method));
    }
    void Remove(const CallbackId& id) {
        for (size_t i = 0; i < entries_->size(); ++i) {
            if ((*entries_)[i].id == id) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    template <class R, class M>
    bool Contains(R* receiver, M method) const {
        return Contains(CallbackId::Of(receiver, method));
    }
    bool Contains(const CallbackId& id) const {
        for (const auto& e : *entries_)
            if (e.id == id) return true;
        return false;
    }
    void Clear() { entries_ = std::make_shared<List>(); }
    size_t Count() const { return entries_->size(); }
    bool Empty() const { return entries_->empty(); }

    void Invoke(Args... args) const {
        if (entries_->empty()) return;
        std::shared_ptr<const List> snapshot = entries_;  // copy-on-write keeps it unchanged
        for (const auto& e : *snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        CallbackId id;
        Fn fn;
    };
    using List = std::vector<Entry>;

    List& Mutable() {
        if (entries_.use_count() > 1) entries_ = std::make_shared<List>(*entries_);
        return *entries_;
    }

    std::shared_ptr<List> entries_ = std::make_shared<List>();
};

}  // namespace engine
