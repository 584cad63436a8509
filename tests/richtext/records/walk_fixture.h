// Fixture chains in memory form and a walk that records the dispatcher's
// processor calls: "<x" a target begins at x, "x" record x is processed,
// ">x" a target ends at x. The engine is not built; this stands for it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/record_dispatch.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta::walktest {

// One record through the walk as the engine steps it: bookkeeping,
// dispatch (unless stopped), then the record's processing when a target is
// active and the dispatcher did not handle it.
inline Status StepRecordWalk(RecordWalk* walk, RecordNode* node) {
  if (walk == nullptr || node == nullptr) return st::kBadArgument;
  BeginRecordStep(walk, node);
  if (walk->stopDispatch == 0) {
    const Status status = DispatchRecordByPosition(node->data, node->signature, node->length, walk);
    if (status != 0) return status;
  }
  if (walk->recordHandled != 0 || walk->targetActive == 0) return 0;
  return CallProcess(walk, node->data, node->signature, node->length);
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes Rec(std::uint16_t sig, std::size_t length) {
  Bytes b(length, 0);
  if (sig >= 0xFF00) {
    PutU16(b.data(), 0, sig);
    PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  } else {
    b[0] = static_cast<std::uint8_t>(sig);
    b[1] = static_cast<std::uint8_t>(length);
  }
  return b;
}

struct Font {
  std::uint8_t face = 1, attributes = 0, color = 0, size = 10;
};

inline Bytes TextRun(const std::string& text, Font f = {}) {
  Bytes b = Rec(SigTextRun, 8 + text.size());
  b[4] = f.face;
  b[5] = f.attributes;
  b[6] = f.color;
  b[7] = f.size;
  std::copy(text.begin(), text.end(), b.begin() + 8);
  return b;
}
inline Bytes Para() { return Rec(SigParagraph, 2); }
inline Bytes PabRef(std::uint16_t id) {
  Bytes b = Rec(SigPabReference, 4);
  PutU16(b.data(), 2, id);
  return b;
}
inline Bytes PabDef(std::uint16_t id, std::uint16_t flags = 0) {
  Bytes b = Rec(SigPabDefinition, 92);
  PutU16(b.data(), 4, id);
  PutU16(b.data(), 62, flags);
  return b;
}
inline Bytes TableExt(const std::string& name = "") {
  Bytes b = Rec(SigTableExtension, 48 + name.size());
  PutU16(b.data(), 42, static_cast<std::uint16_t>(name.size()));
  std::copy(name.begin(), name.end(), b.begin() + 48);
  return b;
}
inline Bytes TableBegin(std::uint16_t sig = SigTableBegin) { return Rec(sig, 14); }
inline Bytes Cell(std::uint8_t row, std::uint8_t column, std::uint16_t sig = SigTableCell) {
  Bytes b = Rec(sig, 16);
  b[2] = row;
  b[3] = column;
  return b;
}
inline Bytes TableEnd(std::uint16_t sig = SigTableEnd) { return Rec(sig, 8); }
inline Bytes Hotspot(std::uint16_t type, std::uint32_t flags = 0, std::uint16_t sig = SigHotspotBegin) {
  Bytes b = Rec(sig, 16);
  PutU16(b.data(), 4, type);
  PutU32(b.data(), 8, flags);
  return b;
}
inline Bytes HotspotEnd(std::uint16_t sig = SigHotspotEnd3) { return Rec(sig, 4); }
inline Bytes Begin(std::uint16_t construct) {
  Bytes b = Rec(SigBegin, 6);
  PutU16(b.data(), 2, 1);
  PutU16(b.data(), 4, construct);
  return b;
}
inline Bytes End(std::uint16_t construct) {
  Bytes b = Rec(SigEnd, 6);
  PutU16(b.data(), 2, 1);
  PutU16(b.data(), 4, construct);
  return b;
}
inline Bytes Attributes(const std::string& id, const std::string& name = "") {
  Bytes b = Rec(SigHtmlAttributes, 26 + id.size() + name.size());
  PutU16(b.data(), 4, static_cast<std::uint16_t>(id.size()));
  PutU16(b.data(), 14, static_cast<std::uint16_t>(name.size()));
  std::copy(id.begin(), id.end(), b.begin() + 26);
  std::copy(name.begin(), name.end(), b.begin() + 26 + static_cast<std::ptrdiff_t>(id.size()));
  return b;
}
inline Bytes Field(std::uint16_t type) {
  Bytes b = Rec(SigField, 16);
  PutU16(b.data(), 6, type);
  return b;
}
inline Bytes Span(std::uint16_t flags) {
  Bytes b = Rec(SigSpan, 8);
  PutU16(b.data(), 6, flags);
  return b;
}

// A chain of labelled memory-form records.
class Chain {
 public:
  Chain& Add(const std::string& label, Bytes data) {
    auto node = std::make_unique<RecordNode>();
    auto bytes = std::make_unique<Bytes>(std::move(data));
    // Word signatures are 0xFFxx: their second byte is 0xFF.
    node->signature = (*bytes)[1] == 0xFF ? GetU16(bytes->data(), 0) : (*bytes)[0];
    node->length = static_cast<std::uint32_t>(bytes->size());
    node->data = bytes->data();
    node->recordNumber = static_cast<std::uint32_t>(nodes_.size() + 1);
    if (!nodes_.empty()) {
      nodes_.back()->next = node.get();
      node->previous = nodes_.back().get();
    }
    labels_[node->data] = label;
    nodes_.push_back(std::move(node));
    data_.push_back(std::move(bytes));
    return *this;
  }
  Chain() { end_ = TextRun(""); labels_[end_.data()] = "end"; }
  // The header and font of a last text run, with which a walk's end closes
  // an active target.
  const Bytes& EndRecord() const { return end_; }
  RecordNode* First() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
  const std::vector<std::unique_ptr<RecordNode>>& Nodes() const { return nodes_; }
  std::string Label(const std::uint8_t* data) const {
    auto it = labels_.find(data);
    return it == labels_.end() ? "?" : it->second;
  }

 private:
  std::vector<std::unique_ptr<RecordNode>> nodes_;
  std::vector<std::unique_ptr<Bytes>> data_;
  std::map<const std::uint8_t*, std::string> labels_;
  Bytes end_;
};

struct Recorder {
  const Chain* chain = nullptr;
  std::string log;
  void Note(const std::string& token) {
    if (!log.empty()) log += ' ';
    log += token;
  }
};

inline Recorder* RecorderOf(RecordWalk* w) { return static_cast<Recorder*>(w->owner); }

inline Status RecordBefore(const std::uint8_t* r, std::uint16_t, std::uint32_t, RecordWalk* w) {
  RecorderOf(w)->Note("<" + RecorderOf(w)->chain->Label(r));
  return 0;
}
inline Status RecordProcess(const std::uint8_t* r, std::uint16_t, std::uint32_t, RecordWalk* w) {
  RecorderOf(w)->Note(RecorderOf(w)->chain->Label(r));
  return 0;
}
inline Status RecordAfter(const std::uint8_t* r, std::uint16_t, std::uint32_t, RecordWalk* w) {
  RecorderOf(w)->Note(">" + RecorderOf(w)->chain->Label(r));
  return 0;
}

inline const RecordProcessors kRecordingProcessors{RecordBefore, RecordProcess, RecordAfter};

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
  }
  void TearDown() override {
    for (ElementSpecClause* list : lists_) FreeElementSpecList(session_.get(), list);
    SessionTeardown(session_.get());
  }
  ElementSpecClause* Parse(const char* text, std::uint32_t* single = nullptr, const ElementSpecClause* parent = nullptr) {
    ElementSpecClause* list = ParseElementSpec(session_.get(), parent, text, single);
    EXPECT_NE(list, nullptr) << text;
    if (list != nullptr) lists_.push_back(list);
    return list;
  }
  // Walks the chain for a definition (and an optional sub-definition) and
  // returns the processor calls. The end of the walk shows as ">end".
  std::string Walk(const Chain& chain, const char* definition, const char* sub = nullptr) {
    std::uint32_t single = 0;
    ElementSpecClause* list = Parse(definition, &single);
    ElementSpecClause* subList = nullptr;
    if (sub != nullptr) {
      std::uint32_t subSingle = 0;
      subList = Parse(sub, &subSingle, LastClause(list));
      single = single != 0 && subSingle != 0 ? 1 : 0;
    }
    Recorder recorder;
    recorder.chain = &chain;
    RecordWalk walk;
    walk.processors = &kRecordingProcessors;
    walk.owner = &recorder;
    walk.singleElement = single;
    BeginRecordWalk(&walk, BuildExecutionChain(list, subList, nullptr));
    for (RecordNode* n = chain.First(); n != nullptr; n = n->next) {
      if (StepRecordWalk(&walk, n) != 0) {
        recorder.Note("!error");
        break;
      }
    }
    const Bytes& end = chain.EndRecord();
    if (FinishRecordWalk(&walk, end.data(), SigTextRun, 8) != 0) recorder.Note("!error");
    stopped_ = walk.stopDispatch != 0;
    return recorder.log;
  }

  std::unique_ptr<KeldoSession> session_;
  std::vector<ElementSpecClause*> lists_;
  bool stopped_ = false;
};

}  // namespace vorta::walktest
