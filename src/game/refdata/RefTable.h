#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// The rows of one reference table by key, in the order their keys first appeared in the file.
// Managers build one record per row in this order, so it is part of the data's meaning.
// Rows never move once added: records may keep pointers to them for the whole run.
template <class K, class Row>
class RefTable {
  public:
    using Key = K;

    template <class Q>
    const Row* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : rows_[it->second].get();
    }

    // Adds a row at the end, or replaces the row of an existing key in its place. Returns true
    // when it replaced one. A replaced row keeps its address and takes the new values.
    bool Put(K key, std::unique_ptr<Row> row) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            *rows_[it->second] = std::move(*row);
            return true;
        }
        index_.emplace(key, rows_.size());
        keys_.push_back(std::move(key));
        rows_.push_back(std::move(row));
        return false;
    }

    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const std::vector<K>& Keys() const { return keys_; }
    const Row& At(size_t position) const { return *rows_.at(position); }

    // The rows in file order, as const references.
    struct RowIterator {
        typename std::vector<std::unique_ptr<Row>>::const_iterator at;
        const Row& operator*() const { return **at; }
        RowIterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const RowIterator&) const = default;
    };
    struct RowRange {
        RowIterator first, last;
        RowIterator begin() const { return first; }
        RowIterator end() const { return last; }
    };
    RowRange Rows() const { return {{rows_.begin()}, {rows_.end()}}; }

    // The first row, in file order, that satisfies pred; null when none does.
    template <class Pred>
    const Row* FindFirst(Pred pred) const {
        for (const auto& row : rows_)
            if (pred(*row)) return row.get();
        return nullptr;
    }

  private:
    std::vector<K> keys_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::map<K, size_t, std::less<>> index_;
};

}  // namespace game
