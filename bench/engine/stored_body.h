// Stored bodies for the benchmarks: records written into "Body" items the
// way the writer stores a long body, and a connected item's chain dropped so
// that the next run reads the note afresh.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

using Bytes = std::vector<std::uint8_t>;

// Stored records, cut into item values of at most 60,000 bytes at record
// boundaries, as the writer stores a long body.
class StoredBody {
 public:
  void Record(const Bytes& record) {
    if (values_.empty() || values_.back().size() + record.size() > 60000) values_.emplace_back();
    Bytes& value = values_.back();
    value.insert(value.end(), record.begin(), record.end());
    if (value.size() % 2 != 0) value.push_back(0);
  }
  void ByteRecord(std::uint8_t signature, std::size_t length, const std::function<void(Bytes&)>& fill = {}) {
    Bytes b(length, 0);
    b[0] = signature;
    b[1] = static_cast<std::uint8_t>(length);
    if (fill) fill(b);
    Record(b);
  }
  void Paragraph() { ByteRecord(129, 2); }
  // A run in face 1, 10 points, with the attribute bits (1: bold).
  void Run(const std::string& text, std::uint8_t attributes = 0) {
    Bytes b(8 + text.size(), 0);
    PutU16(b.data(), 0, 0xFF85);
    PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
    b[4] = 1;
    b[5] = attributes;
    b[7] = 10;
    std::memcpy(b.data() + 8, text.data(), text.size());
    Record(b);
  }
  Status Store(NoteHandle note) const {
    for (const Bytes& v : values_)
      if (Status s = ItemAppend(note, 0, "Body", 4, 1, v.data(), static_cast<std::uint32_t>(v.size())); s != 0)
        return s;
    return 0;
  }

 private:
  std::vector<Bytes> values_;
};

// A note's "Body" replaced by `count` paragraphs, each a paragraph start
// and a run of `text(i)`, and the note saved.
inline Status StoreParagraphs(NoteHandle note, int count, const std::function<std::string(int)>& text) {
  ItemDelete(note, "Body", 4);
  StoredBody body;
  for (int i = 0; i < count; ++i) {
    body.Paragraph();
    body.Run(text(i));
  }
  if (Status s = body.Store(note); s != 0) return s;
  return NoteUpdate(note, 1);
}

// The item's chain dropped: its next run reads the note, as a script's
// first read does.
inline void DropChain(KeldoRTItem& item) {
  ItemStateBlock* block = item.state;
  if (block == nullptr || block->records == nullptr) return;
  FreeParsedItem(item.ItemBase::session, block->records);
  KeldoFree(item.ItemBase::session, __LINE__, "bench", block->records);
  block->records = nullptr;
}

}  // namespace vorta
