#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The lookups by id of the catalogue and the team data. `idOf(entry)` gives an entry's id, or
// nullptr when it has none (a team entry without its team). Entries that failed to load are null
// and never returned.

// The first entry whose id equals `id` (ordinal), or nullptr.
template <class T, class IdOf>
T* FindById(const std::vector<T*>& list, std::string_view id, IdOf idOf) {
  for (T* entry : list) {
    if (entry == nullptr) continue;
    const std::string* entryId = idOf(*entry);
    if (entryId != nullptr && *entryId == id) return entry;
  }
  return nullptr;
}

// The first entry whose id equals `id`, else the first entry of the list: ids in a save that name
// nothing still find something. nullptr only for an empty list.
template <class T, class IdOf>
T* FindByIdOrFirst(const std::vector<T*>& list, std::string_view id, IdOf idOf) {
  if (T* found = FindById(list, id, idOf)) return found;
  for (T* entry : list)
    if (entry != nullptr) return entry;
  return nullptr;
}

// The id of an item (its asset name).
inline auto ItemId = [](const auto& item) -> const std::string* { return &item.Id(); };
// The id of a per-purpose team entry: its team's.
inline auto TeamIdOf = [](const auto& entry) -> const std::string* {
  return entry.team != nullptr ? &entry.team->Id() : nullptr;
};

}  // namespace zk
