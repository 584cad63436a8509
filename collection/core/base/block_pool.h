// Records of one kind handed out from blocks that grow in size, so that a
// collection of many entries makes a few large allocations instead of one
// per entry. Records are value-initialised and live until the pool is
// emptied; none is given back alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vorta {

template <typename T>
class BlockPool {
 public:
  // A failed allocation (std::bad_alloc) leaves the pool as it was.
  T* Take() {
    if (used_ == blockSize_) {
      const std::size_t size = blocks_.empty() ? kFirstBlock : std::min(blockSize_ * 2, kLargestBlock);
      auto block = std::make_unique<T[]>(size);
      blocks_.push_back(std::move(block));
      blockSize_ = size;
      used_ = 0;
    }
    return &blocks_.back()[used_++];
  }
  void Clear() {
    blocks_.clear();
    blockSize_ = 0;
    used_ = 0;
  }

 private:
  static constexpr std::size_t kFirstBlock = 16;
  static constexpr std::size_t kLargestBlock = 4096;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t blockSize_ = 0;
  std::size_t used_ = 0;
};

}  // namespace vorta
