#pragma once
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that enumerates its entries in the order they were added. Table readers scan rows in
// document order and take the first match, and stored maps must come back in the order they were
// written, so a hashed or sorted map would not do. Lookups never throw: a missing key is a null
// pointer, an empty optional or the caller's fallback.
template <typename K, typename V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    /// Adds an entry; false (and nothing changes) when the key is already there.
    bool Add(const K& key, V value) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    /// The value under `key`, added (default-constructed) at the end when missing.
    V& operator[](const K& key) {
        if (auto it = index_.find(key); it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    std::optional<V> TryGet(const K& key) const {
        if (const V* v = Find(key)) return *v;
        return std::nullopt;
    }
    V GetOr(const K& key, V fallback) const {
        const V* v = Find(key);
        return v ? *v : std::move(fallback);
    }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    /// Takes the entry out; the others keep their order.
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : index_)
            if (i > at) --i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

    /// Same entries in the same order.
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t> index_;
};
