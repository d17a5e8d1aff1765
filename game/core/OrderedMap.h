#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

// A map from string keys to values that keeps its entries in insertion order, as the save file's
// maps do ( a map is written in the map's order, and the v2 → v3 migration walks "results"
// in the map's order). Keys are unique and compared exactly (ordinal). Setting an existing key
// replaces its value in place; erasing keeps the order of the others. Lookups are linear: the
// save's maps hold a few dozen entries.
template <class T>
class OrderedMap {
 public:
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& e : entries) Set(e.first, e.second);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  T* Find(std::string_view key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const T* Find(std::string_view key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // The value under `key`, created with T's constructed default (and appended) when absent.
  T& GetOrAdd(std::string_view key) {
    if (T* v = Find(key)) return *v;
    entries_.emplace_back(std::string(key), T{});
    return entries_.back().second;
  }
  T& operator[](std::string_view key) { return GetOrAdd(key); }

  // Replaces the value of an existing key in place, or appends a new entry.
  T& Set(std::string_view key, T value) {
    if (T* v = Find(key)) {
      *v = std::move(value);
      return *v;
    }
    entries_.emplace_back(std::string(key), std::move(value));
    return entries_.back().second;
  }

  bool Erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Appends without looking for the key; the caller guarantees that it is not present yet.
  T& AppendUnchecked(std::string key, T value) {
    entries_.emplace_back(std::move(key), std::move(value));
    return entries_.back().second;
  }

  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<value_type> entries_;
};

}  // namespace zk
