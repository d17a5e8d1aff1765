/*
 * Serves small requests from free lists by size class and passes larger ones to the heap. Free
 * picks the list from the byte count, so it must get the same count as Allocate did. One mutex
 * guards all lists.
 */
#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>

namespace engine::BlockPool {

namespace {

constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 64;  // up to 2 KiB; bigger blocks go to the heap directly

// The link is stored inside the idle block itself, so the lists need no extra memory.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> free{};
};

Pool& ThePool() {
  // Never destroyed: blocks may come back from static destructors.
  static Pool* pool = new Pool;
  return *pool;
}

// 0 to 32 bytes give class 0, 33 give 1 and 2048 give 63; 2049 give 64, which bypasses the pool.
std::size_t ClassOf(std::size_t bytes) {
  return (bytes == 0 ? 0 : (bytes - 1) / kGrain);
}

}  // namespace

void* Allocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) return ::operator new(bytes);
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    if (FreeBlock* b = pool.free[c]) {
      pool.free[c] = b->next;
      return b;
    }
  }
  // Allocates the full class size, so the block fits any later request of its class.
  return ::operator new((c + 1) * kGrain);
}

void Free(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[c];
  pool.free[c] = b;
}

}  // namespace engine::BlockPool
