#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Small blocks handed out again after they are given back: objects made and dropped all the
// time (routine frames and records) cost a heap allocation only when more of them are alive at
// once than ever before. Blocks are kept for the life of the program, by size class.
namespace BlockPool {
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;
}  // namespace BlockPool

// An allocator over BlockPool, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
