// The stored Body of a test note with one text run per text, a chunk over
// it, and a readable form of what a matching run stored: "text" for a text
// run, "<kind:data>" for a hotspot begin (its kind and data text), "</>"
// for a hotspot end. Records of other kinds are left out.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_run.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {

class MatchRunTest : public ItemRunTest {
 protected:
  virtual std::vector<std::string> Texts() const = 0;
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns(Texts());
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  void SetUp() override {
    ItemRunTest::SetUp();
    chunk_ = Chunk("Everything");
  }
  void TearDown() override {
    ChunkSessionState* s = ChunkSessionOf(session_.get());
    if (s != nullptr) {
      s->matchProperties = nullptr;
      s->optionsComputation = s->linkDataComputation = 0;
      s->linkDataSource = nullptr;
    }
    ItemRunTest::TearDown();
  }
  void Options(const char* options) { ChunkSessionOf(session_.get())->matchProperties = options; }

  std::string Stored() {
    std::string out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      const auto* d = reinterpret_cast<const char*>(n.data);
      if (n.signature == SigTextRun) {
        out += std::string(d + 8, n.length - 8);
      } else if ((n.signature == 0xFFAD || n.signature == SigHotspotBeginOld) && n.length >= 16) {
        std::uint32_t size = GetU16(n.data, 12);
        if (size > n.length - 16) size = n.length - 16;
        std::string data(d + 16, size);
        if (!data.empty() && data.back() == '\0') data.pop_back();
        out += "<" + std::to_string(GetU16(n.data, 4)) + ":" + data + ">";
      } else if (IsHotspotEndSignature(n.signature)) {
        out += "</>";
      }
    });
    return out;
  }

  KeldoRTChunk* chunk_ = nullptr;
};

}  // namespace vorta::testing
