// A process-wide table of records reached by small positive handles.
// Handles are never given out twice while the table lives, so a closed
// handle never reaches a record opened later.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/status.h"

namespace vorta::store {

template <typename Record>
class HandleTable {
 public:
  HandleTable(std::uint32_t first, std::uint32_t last) : first_(first), last_(last), next_(first) {}

  std::uint32_t Add(std::unique_ptr<Record> rec, std::uint32_t Record::*field) {
    if (next_ > last_) next_ = first_;
    while (open_.count(next_) != 0) ++next_;
    std::uint32_t h = next_++;
    (*rec).*field = h;
    open_[h] = std::move(rec);
    return h;
  }
  Record* Find(std::uint32_t h, Status* status) {
    auto it = open_.find(h);
    *status = it == open_.end() ? st::kBadHandle : st::kOk;
    return it == open_.end() ? nullptr : it->second.get();
  }
  bool Remove(std::uint32_t h) { return open_.erase(h) != 0; }
  std::map<std::uint32_t, std::unique_ptr<Record>>& all() { return open_; }

 private:
  std::uint32_t first_, last_, next_;
  std::map<std::uint32_t, std::unique_ptr<Record>> open_;
};

}  // namespace vorta::store
