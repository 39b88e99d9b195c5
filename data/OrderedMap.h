#pragma once
// A map that iterates in insertion order. The saved progress strings list their stages in
// the order they were first recorded, and the base item table keeps its rows in file order;
// both must come back out in that order after any number of look-ups and updates. Nothing
// is ever removed except by clear(), which keeps this a vector plus an index. Iteration is
// read-only so that a key can never change under its index; values change through find().
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    // The value under `key`, appended with V{} at the end when new.
    V& operator[](const K& key) {
        if (V* v = find(key)) return *v;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // Adds the entry when the key is new; false (nothing changed) when it is present.
    bool insert(const K& key, V value) {
        if (contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;
};
