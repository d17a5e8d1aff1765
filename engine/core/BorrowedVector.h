#pragma once

#include <utility>
#include <vector>

namespace engine {

// A list for the length of one call that keeps its room from call to call: code run every
// frame takes the pool's buffer and hands it back, so it allocates only when it needs more room
// than ever before. A nested call finds the pool empty and uses a buffer of its own.
template <class T>
class BorrowedVector {
 public:
  explicit BorrowedVector(std::vector<T>& pool) : pool_(pool), items_(std::move(pool)) {
    items_.clear();
  }
  ~BorrowedVector() {
    items_.clear();
    if (items_.capacity() >= pool_.capacity()) pool_ = std::move(items_);
  }
  BorrowedVector(const BorrowedVector&) = delete;
  BorrowedVector& operator=(const BorrowedVector&) = delete;

  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  std::vector<T>& pool_;
  std::vector<T> items_;
};

}  // namespace engine
