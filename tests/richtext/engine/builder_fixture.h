// Element builders through whole runs over a stored note: a Body of the
// texts "one" and "two" in two paragraphs, chunks over it, the running
// method's option string, and readers of the stored records afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {

// Runs element builders over a small stored note and hands the resulting records back as plain
// copies that tests can compare. A test sets the options, picks a chunk, runs an operation, and
// then reads the stored Body through Records() and the helpers built on it. The second fixture
// skips the whole run: it prepares an operation state with an open writer, so a builder can be
// called directly and its unsaved output read with Out(). The option string and the state belong
// to the fixtures, and teardown detaches or frees them before the base fixture goes.
struct Rec {
  std::uint16_t sig = 0;
  Bytes data;
  // A read past the end gives a marker value instead of touching foreign memory, so a record that
  // is too short shows up as a failed comparison. An empty Rec answers the same way.
  std::uint16_t U16(std::size_t at) const { return at + 2 <= data.size() ? GetU16(data.data(), at) : 0xEEEE; }
  std::uint32_t U32(std::size_t at) const { return at + 4 <= data.size() ? GetU32(data.data(), at) : 0xEEEEEEEE; }
  std::string Text(std::size_t at, std::size_t n) const {
    return at + n <= data.size() ? std::string(reinterpret_cast<const char*>(data.data()) + at, n) : "<cut>";
  }
  // The construct of a BEGIN or END record.
  std::uint16_t Construct() const { return U16(4); }
};

class BuilderRunTest : public ItemRunTest {
 protected:
  void FillNote(NoteHandle note) override {
    Bytes v;
    for (const std::string& t : {std::string("one"), std::string("two")}) {
      const Bytes run = StoredRuns({t});
      // The first two bytes of each StoredRuns result are left out, so that the runs join into one
      // item value. The two bytes pushed after each run end its paragraph.
      v.insert(v.end(), run.begin() + 2, run.end());
      v.push_back(0x81);
      v.push_back(2);
    }
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data(), static_cast<std::uint32_t>(v.size())), 0);
  }
  void TearDown() override {
    // The session holds a bare pointer into options_, so it is cleared before the rest of the
    // fixture is torn down.
    if (ChunkSessionState* cs = ChunkSessionOf(session_.get())) cs->matchProperties = nullptr;
    ItemRunTest::TearDown();
  }
  KeldoRTChunk* Chunk(const char* definition, std::uint32_t appendMode = kAppendAfter) {
    KeldoRTChunk* chunk = ItemRunTest::Chunk(definition);
    chunk->appendMode = appendMode;
    return chunk;
  }
  // The running method's option string (kept until the next call).
  void Options(const char* options) {
    options_ = options != nullptr ? options : "";
    // The pointer is taken again after each assignment, because assigning may move the string's
    // buffer. Null removes the options, while "" leaves a pointer to an empty string.
    ChunkSessionOf(session_.get())->matchProperties = options != nullptr ? options_.c_str() : nullptr;
  }
  Status Run(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t arg1, std::uint32_t arg2, const char* text1,
             const char* text2 = nullptr, std::uint32_t arg3 = 0, std::uint32_t arg4 = 0) {
    // The two texts come before arg3 and arg4 in this helper but after them in the engine call, so
    // mind the order when passing all of them.
    return RunOperationOverItem(chunk, note_, op, arg1, arg2, arg3, arg4, text1, text2, nullptr, nullptr);
  }
  std::vector<Rec> Records() {
    std::vector<Rec> out;
    ForEachStoredRecord([&out](const RecordNode& n) { out.push_back(Rec{n.signature, Bytes(n.data, n.data + n.length)}); });
    return out;
  }
  std::vector<std::uint16_t> AllSigs() {
    std::vector<std::uint16_t> out;
    for (const Rec& r : Records()) out.push_back(r.sig);
    return out;
  }
  // The records from the first of `sig` on (empty when there is none).
  std::vector<Rec> From(std::uint16_t sig) {
    std::vector<Rec> all = Records();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].sig == sig) return std::vector<Rec>(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
    return {};
  }
  Rec Find(std::uint16_t sig, int nth = 0) {
    // nth counts from zero and drops only on a matching signature: Find(sig, 1) passes the first
    // match and returns the second. With no such record the result is an empty Rec with signature
    // 0.
    for (const Rec& r : Records())
      if (r.sig == sig && nth-- == 0) return r;
    return Rec{};
  }
  int Count(std::uint16_t sig) {
    int n = 0;
    for (const Rec& r : Records()) n += r.sig == sig ? 1 : 0;
    return n;
  }
  static std::vector<std::uint16_t> SigsOf(const std::vector<Rec>& recs, std::size_t count = SIZE_MAX) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < recs.size() && i < count; ++i) out.push_back(recs[i].sig);
    return out;
  }
  // The texts of the Body's text runs.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    // A text run has eight header bytes, and the rest of the record is its text.
    for (const Rec& r : Records())
      if (r.sig == 0xFF85) out.push_back(r.Text(8, r.data.size() - 8));
    return out;
  }

  // The records as "sig:length" words, for failure messages.
  std::string Dump() {
    std::string out;
    char word[32];
    for (const Rec& r : Records()) {
      std::snprintf(word, sizeof word, "%X:%zu ", r.sig, r.data.size());
      out += word;
    }
    return out;
  }

  std::string options_;
};

// The builders called on a run's state whose writer starts a fresh output.
class BuilderStateTest : public BuilderRunTest {
 protected:
  void SetUp() override {
    BuilderRunTest::SetUp();
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = item_;
    state_->modifies = 1;
    RecordWriter& w = state_->writer;
    // The writer gets its session and item before the segment is opened on it.
    w.session = session_.get();
    w.item = item_;
    ASSERT_EQ(BeginOutputSegment(&w), 0);
  }
  void TearDown() override {
    FreeOperationState(state_);
    // The output records hang on the item and outlive the state freed above. Their contents go
    // first, then the block itself, and the pointer is nulled so that the base teardown finds
    // nothing to free again.
    if (item_->state->outputRecords != nullptr) {
      FreeParsedItem(session_.get(), item_->state->outputRecords);
      KeldoFree(session_.get(), __LINE__, "test", item_->state->outputRecords);
      item_->state->outputRecords = nullptr;
    }
    BuilderRunTest::TearDown();
  }
  std::vector<Rec> Out() const {
    std::vector<Rec> out;
    // Reads what the writer has produced so far, not the stored Body. Before any output exists the
    // list is empty.
    if (item_->state->outputRecords == nullptr) return out;
    for (const RecordNode* n = item_->state->outputRecords->firstRecord; n != nullptr; n = n->next)
      out.push_back(Rec{n->signature, Bytes(n->data, n->data + n->length)});
    return out;
  }
  OperationState* state_ = nullptr;
};

}  // namespace vorta::testing
