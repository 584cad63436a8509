// Body insertion through whole runs: a target Body and, in the same
// database, source notes and design elements built from memory-form
// records, with the chunk session's hand-over set the way the chunk
// methods set it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/record_convert.h"
#include "tests/richtext/engine/stored_table_fixture.h"

namespace vorta::testing {

inline Bytes MemPab(std::uint16_t id, std::uint16_t left, std::uint16_t length = 72) {
  PabDefinition pab;
  pab.Length = length;
  pab.Id = id;
  pab.LeftMargin = left;
  pab.LeftMarginFirst = left;
  pab.Tabs[0] = 720;
  Bytes b(kPabLengthFull);
  PabToBytes(pab, b.data());
  b.resize(length);
  return b;
}
inline Bytes MemPabRef(std::uint16_t id) {
  Bytes b{static_cast<std::uint8_t>(SigPabReference), 4, 0, 0};
  PutU16(b.data(), 2, id);
  return b;
}
// A text list value: u16 count, the u16 lengths, the texts.
inline Bytes TextListValue(const std::vector<std::string>& entries) {
  Bytes b(2 + 2 * entries.size());
  PutU16(b.data(), 0, static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PutU16(b.data(), 2 + 2 * i, static_cast<std::uint16_t>(entries[i].size()));
    b.insert(b.end(), entries[i].begin(), entries[i].end());
  }
  return b;
}
inline Bytes MemParagraph() { return Bytes{static_cast<std::uint8_t>(SigParagraph), 2}; }
// BEGIN or END of a construct as a byte record: version 1, then the construct.
inline Bytes GroupRecord(std::uint16_t signature, std::uint16_t construct) {
  Bytes b{static_cast<std::uint8_t>(signature), 6, 1, 0, 0, 0};
  PutU16(b.data(), 4, construct);
  return b;
}

class BodyTest : public StoredTableTest {
 protected:
  void TearDown() override {
    for (NoteHandle n : opened_) NoteClose(n);
    chunks_.clear();
    ReleaseChunkSession(session_.get());
    StoredTableTest::TearDown();
  }
  // The stored item value (without its type word) of memory-form records.
  Bytes StoredValue(const std::vector<Bytes>& records) {
    KeldoRTItem converter(session_.get(), nullptr);
    Bytes v;
    for (const Bytes& r : records) {
      std::uint32_t length = static_cast<std::uint32_t>(r.size());
      const std::uint8_t* stored = RecordToCanonical(&converter, r.data(), SignatureOf(r), &length);
      EXPECT_NE(stored, nullptr);
      if (stored == nullptr) continue;
      v.insert(v.end(), stored, stored + length);
      if (length % 2 != 0) v.push_back(0);
    }
    return v;
  }
  void AppendBody(NoteHandle note, const char* name, const std::vector<Bytes>& records) {
    const Bytes v = StoredValue(records);
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<std::uint16_t>(std::strlen(name)), 1, v.data(),
                         static_cast<std::uint32_t>(v.size())),
              0);
  }
  // A new note of the test database, kept open; `body` goes into "Body".
  NoteHandle NewNote(const std::vector<Bytes>& body, const char* item = "Body") {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    if (note == 0) return 0;
    opened_.push_back(note);
    if (!body.empty()) AppendBody(note, item, body);
    return note;
  }
  // A design element (note class 4) named `title` with a "$Body".
  NoteHandle NewDesign(const char* title, const char* flags, const std::vector<Bytes>& body,
                       const char* item = "$Body") {
    NoteHandle note = NewNote(body, item);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
    EXPECT_EQ(NoteSetClass(note, 4), 0);
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    return note;
  }
  // The document a method opened, as the chunk methods hand it over.
  void HandOver(NoteHandle note, const char* itemName = nullptr) {
    ChunkSessionState* cs = ChunkSessionOf(session_.get());
    cs->sourceDatabase = db_;
    cs->sourceNote = note;
    cs->sourceItemName = itemName != nullptr ? strdup(itemName) : nullptr;
  }
  std::vector<std::uint16_t> Signatures() {
    std::vector<std::uint16_t> out;
    for (const Bytes& r : Stored()) out.push_back(SignatureOf(r));
    return out;
  }
  std::vector<NoteHandle> opened_;
};

// A hand-made run state over the target note of a body test: the chunk
// over the whole item, its writer open; what it wrote is Out().
template <typename Base>
class RunStateTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    chunk_ = this->Chunk("Everything");
    state_ = CreateOperationState(this->session_.get());
    ASSERT_NE(state_, nullptr);
    state_->chunk = chunk_;
    state_->item = this->item_;
    state_->itemNote = this->note_;
    state_->modifies = 1;
    state_->writer.session = this->session_.get();
    state_->writer.item = this->item_;
    ASSERT_EQ(BeginOutputSegment(&state_->writer), 0);
  }
  void TearDown() override {
    FreeFieldSlots(chunk_);
    ReleaseWriterHandles(&state_->writer, 0);
    KeldoRTItem* item = this->item_;
    if (item->state->outputRecords != nullptr) {
      FreeParsedItem(this->session_.get(), item->state->outputRecords);
      KeldoFree(this->session_.get(), __LINE__, "test", item->state->outputRecords);
      item->state->outputRecords = nullptr;
    }
    FreeOperationState(state_);
    Base::TearDown();
  }
  std::vector<Bytes> Out() {
    std::vector<Bytes> out;
    const ParsedItem* o = this->item_->state->outputRecords;
    for (const RecordNode* n = o != nullptr ? o->firstRecord : nullptr; n != nullptr; n = n->next)
      out.emplace_back(n->data, n->data + n->length);
    return out;
  }
  std::vector<Bytes> OutOf(std::uint16_t signature) {
    std::vector<Bytes> r;
    for (Bytes& b : Out())
      if (SignatureOf(b) == signature) r.push_back(b);
    return r;
  }
  KeldoRTChunk* chunk_ = nullptr;
  OperationState* state_ = nullptr;
};

}  // namespace vorta::testing
