// A record chain over test-owned nodes and bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta::testing {

// The bytes and the nodes sit in two deques because growing a deque at its end leaves its elements
// where they are. Pointers returned by Add, and the links between nodes, therefore stay good while
// more records are added. They end with the builder.
class ChainBuilder {
 public:
  RecordNode* Add(std::uint16_t signature, std::vector<std::uint8_t> data) {
    datas_.push_back(std::move(data));
    nodes_.emplace_back();
    RecordNode& n = nodes_.back();
    n.signature = signature;
    n.data = datas_.back().data();
    n.length = static_cast<std::uint32_t>(datas_.back().size());
    // The new node is already in nodes_, so the numbers start at 1.
    n.recordNumber = static_cast<std::uint32_t>(nodes_.size());
    if (nodes_.size() > 1) {
      RecordNode& prev = nodes_[nodes_.size() - 2];
      prev.next = &n;
      n.previous = &prev;
    } else {
      parsed_.firstRecord = &n;
    }
    parsed_.lastRecord = &n;
    return &n;
  }
  RecordNode* AddPab(const PabDefinition& pab) {
    // The conversion gets kPabLengthFull bytes to write to, whatever pab.Length says; the record
    // is cut to its stated length only afterwards.
    std::vector<std::uint8_t> b(kPabLengthFull);
    PabToBytes(pab, b.data());
    b.resize(pab.Length);
    return Add(0xFF82, b);
  }
  RecordNode* AddPabReference(std::uint16_t id) {
    std::vector<std::uint8_t> b(4);
    b[0] = 131;
    b[1] = 4;
    PutU16(b.data(), 2, id);
    return Add(131, b);
  }
  // A record of `length` zero bytes with words put at offsets.
  RecordNode* AddWords(std::uint16_t signature, std::size_t length,
                       std::initializer_list<std::pair<std::size_t, std::uint16_t>> words) {
    std::vector<std::uint8_t> b(length);
    PutU16(b.data(), 0, signature);
    // Each offset plus 2 must lie within length. A word at offset 0 replaces the signature in the
    // bytes but not in the node.
    for (auto [offset, value] : words) PutU16(b.data(), offset, value);
    return Add(signature, b);
  }
  ParsedItem* parsed() { return &parsed_; }

 private:
  std::deque<std::vector<std::uint8_t>> datas_;
  std::deque<RecordNode> nodes_;
  ParsedItem parsed_;
};

}  // namespace vorta::testing
