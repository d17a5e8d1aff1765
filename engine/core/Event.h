#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A notification with any number of handlers. Adding the same owner and handler twice keeps one
// subscription. Handlers may add or remove handlers while it is invoked: handlers added during an
// invoke run from the next invoke on, handlers removed during an invoke are not called any more.
// Handlers whose owner is an engine object that has been destroyed are skipped and dropped.
template <class... Args>
class Event {
 public:
  template <class T, class R, class... P>
  void Add(T* owner, R (T::*handler)(P...)) {
    Key key = MakeKey(handler);
    if (Find(owner, key) != nullptr) return;
    auto fn = [owner, handler](Args... args) { (owner->*handler)(args...); };
    Push(owner, key, std::move(fn), LifeOf(owner));
  }

  template <class T, class R, class... P>
  void Remove(T* owner, R (T::*handler)(P...)) {
    if (Entry* e = Find(owner, MakeKey(handler))) Drop(*e);
  }

  // A handler identified by a key of the caller's choice (typically `this`).
  void Add(const void* key, std::function<void(Args...)> fn) {
    if (Find(key, Key{}) != nullptr) return;
    Push(key, Key{}, std::move(fn), nullptr);
  }
  void Remove(const void* key) {
    if (Entry* e = Find(key, Key{})) Drop(*e);
  }

  void RemoveAll() {
    for (auto& e : entries_) e->removed = true;
    Compact();
  }

  void Invoke(Args... args) {
    const std::size_t count = entries_.size();
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
      Entry* e = entries_[i].get();
      if (e->removed) continue;
      if (e->life && !e->life->alive) {
        e->removed = true;
        continue;
      }
      e->fn(args...);
    }
    --depth_;
    Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
      if (!e->removed && (!e->life || e->life->alive)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    const void* owner;
    Key key;
    std::function<void(Args...)> fn;
    std::shared_ptr<LifeToken> life;
    bool removed = false;
  };

  template <class F>
  static Key MakeKey(F handler) {
    static_assert(sizeof(F) <= sizeof(Key), "member pointer too large for an event key");
    Key key{};
    std::memcpy(key.data(), &handler, sizeof(F));
    return key;
  }

  template <class T>
  static std::shared_ptr<LifeToken> LifeOf(T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return owner ? owner->lifeToken() : nullptr;
    } else {
      return nullptr;
    }
  }

  // A destroyed owner's entry never matches: a new object may live at the same address.
  Entry* Find(const void* owner, const Key& key) {
    for (auto& e : entries_) {
      if (e->removed || e->owner != owner || e->key != key) continue;
      if (e->life && !e->life->alive) {
        e->removed = true;
        continue;
      }
      return e.get();
    }
    return nullptr;
  }

  void Push(const void* owner, Key key, std::function<void(Args...)> fn,
            std::shared_ptr<LifeToken> life) {
    entries_.push_back(std::make_unique<Entry>(Entry{owner, key, std::move(fn), std::move(life)}));
  }

  void Drop(Entry& e) {
    e.removed = true;
    Compact();
  }

  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
  }

  // Entries are heap-allocated so a handler running while others are added stays in place.
  std::vector<std::unique_ptr<Entry>> entries_;
  int depth_ = 0;
};

}  // namespace engine
