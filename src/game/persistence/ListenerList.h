#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Callback.h"

namespace game {

// Listeners of a bound value. Unlike engine::Callback, the same listener may be added more than
// once (and is then called once per addition); removal takes back the latest addition. A call
// runs a snapshot: listeners added during it join from the next call, removed ones that were
// not reached yet are still called.
template <class... Args>
class ListenerList {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(const engine::CallbackId& id, Fn fn) { Mutable().push_back({id, std::move(fn)}); }
    bool RemoveLatest(const engine::CallbackId& id) {
        for (size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].id == id) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void Invoke(Args... args) const {
        if (entries_->empty()) return;
        std::shared_ptr<const List> snapshot = entries_;
        for (const auto& e : *snapshot) e.fn(args...);
    }
    size_t Count() const { return entries_->size(); }
    bool Empty() const { return entries_->empty(); }

  private:
    struct Entry {
        engine::CallbackId id;
        Fn fn;
    };
    using List = std::vector<Entry>;

    List& Mutable() {
        if (entries_.use_count() > 1) entries_ = std::make_shared<List>(*entries_);
        return *entries_;
    }

    std::shared_ptr<List> entries_ = std::make_shared<List>();
};

}  // namespace game
