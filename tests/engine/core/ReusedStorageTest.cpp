#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/BorrowedVector.h"
#include "engine/core/StableSort.h"
#include "tools/allochook/AllocationCounter.h"

namespace {

// Equal keys keep their order, short and long lists alike, exactly as std::stable_sort does.
TEST(ReusedStorageTest, InPlaceSortKeepsEqualElementsInOrder) {
  for (int n : {0, 1, 2, 7, 64, 300}) {
    std::vector<std::pair<int, int>> a;
    for (int i = 0; i < n; ++i) a.push_back({(i * 7919) % 5, i});
    auto b = a;
    const auto less = [](const auto& x, const auto& y) { return x.first < y.first; };
    engine::StableSortInPlace(a.begin(), a.end(), less);
    std::stable_sort(b.begin(), b.end(), less);
    EXPECT_EQ(a, b) << n;
  }
}

// A borrowed list hands its room back; a nested borrow gets its own and breaks nothing.
TEST(ReusedStorageTest, BorrowedListsKeepTheirRoomAndNestSafely) {
  std::vector<int> pool;
  {
    engine::BorrowedVector<int> outer(pool);
    for (int i = 0; i < 100; ++i) outer->push_back(i);
    {
      engine::BorrowedVector<int> inner(pool);
      inner->push_back(-1);
      EXPECT_EQ(inner->size(), 1u);
    }
    EXPECT_EQ(outer->size(), 100u);
    EXPECT_EQ(outer->back(), 99);
  }
  EXPECT_GE(pool.capacity(), 100u);
  const std::uint64_t before = allochook::Count();
  {
    engine::BorrowedVector<int> again(pool);
    EXPECT_TRUE(again->empty());
    for (int i = 0; i < 100; ++i) again->push_back(i);
  }
  EXPECT_EQ(allochook::Count() - before, 0u);
}

// Blocks given back come out again: a second round of the same sizes takes nothing new.
TEST(ReusedStorageTest, PoolBlocksAreHandedOutAgain) {
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t size : {1u, 24u, 100u, 700u, 2048u}) {
    blocks.push_back({engine::BlockPool::Allocate(size), size});
    std::fill_n(static_cast<char*>(blocks.back().first), size, 'x');
  }
  for (auto& [p, size] : blocks) engine::BlockPool::Free(p, size);
  const std::uint64_t before = allochook::Count();
  for (auto& [p, size] : blocks) p = engine::BlockPool::Allocate(size);
  EXPECT_EQ(allochook::Count() - before, 0u);
  for (auto& [p, size] : blocks) engine::BlockPool::Free(p, size);
  // Beyond the pooled sizes the heap answers directly.
  void* big = engine::BlockPool::Allocate(10000);
  ASSERT_NE(big, nullptr);
  engine::BlockPool::Free(big, 10000);
}

}  // namespace
