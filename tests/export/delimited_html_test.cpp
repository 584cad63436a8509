// Delimited HTML marking over record chains built from text runs: the
// runs "[<" and ">]" become pass-through regions with their markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "export/html/delimited_html.h"
#include "foundation/base/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

// A chain of heap nodes: "B" and "E" stand for SigHtmlBegin and
// SigHtmlEnd, any other text for a run of that text (font 1, 2, 3, 4).
class Chain {
 public:
  explicit Chain(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
      const bool marker = item == "B" || item == "E";
      const std::uint32_t length = marker ? 8 : static_cast<std::uint32_t>(8 + item.size());
      RecordNode* node = AllocRecordNode(length);
      node->signature = marker ? (item == "B" ? SigHtmlBegin : SigHtmlEnd) : SigTextRun;
      node->length = length;
      node->flags = NodeOwnsData;
      node->data = reinterpret_cast<std::uint8_t*>(node + 1);
      std::uint8_t header[8] = {static_cast<std::uint8_t>(node->signature),
                                static_cast<std::uint8_t>(node->signature >> 8),
                                static_cast<std::uint8_t>(length), 0, 1, 2, 3, 4};
      if (marker) std::fill(header + 4, header + 8, 0);
      std::memcpy(node->data, header, 8);
      if (!marker) std::memcpy(node->data + 8, item.data(), item.size());
      if (chain_.lastRecord != nullptr) InsertRecordNodeAfter(chain_.lastRecord, node);
      else chain_.firstRecord = node;
      chain_.lastRecord = node;
    }
  }
  ~Chain() { FreeRecordChain(nullptr, &chain_); }
  ParsedItem* get() { return &chain_; }
  // The chain read back the same way; a run's font bytes must survive.
  std::vector<std::string> Read() const {
    std::vector<std::string> out;
    for (const RecordNode* n = chain_.firstRecord; n != nullptr; n = n->next) {
      EXPECT_EQ(n->data[2] | n->data[3] << 8, static_cast<int>(n->length));
      if (n->signature == SigHtmlBegin) out.push_back("B");
      else if (n->signature == SigHtmlEnd) out.push_back("E");
      else {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(n->data + 4), 4), std::string("\1\2\3\4", 4));
        out.emplace_back(reinterpret_cast<const char*>(n->data + 8), n->length - 8);
      }
      if (n->next == nullptr) {
        EXPECT_EQ(n, chain_.lastRecord);
      }
    }
    return out;
  }

 private:
  ParsedItem chain_{};
};

TEST(DelimitedHtml, RunsBecomePassthroughRegions) {
  struct Case {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> out;
    const char* start = nullptr;
    const char* end = nullptr;
  };
  const std::string s = kDelimitedStartMarker, e = kDelimitedEndMarker;
  const std::string longMarker(200, 'x');
  const Case cases[] = {
      {"a region", {"[<", "b>x</b", ">]"}, {"B", s + "<", "b>x</b", ">" + e, "E"}},
      {"never closed", {"[<", "p"}, {"B", s + "<", "p", "E"}},
      {"opening run last", {"a", "[<"}, {"a", "B", s + "<", "E"}},
      {"closing outside a region", {">]", "a"}, {">]", "a"}},
      {"opening inside a region the item had", {"B", "[<", "E"}, {"B", "[<", "E"}},
      {"delimiter among other text", {"x[<", ">]y"}, {"x[<", ">]y"}},
      {"empty chain", {}, {}},
      {"own markers of any length", {"[<", ">]"}, {"B", "{<", ">" + longMarker, "E"}, "{", longMarker.c_str()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chain chain(k.in);
    EXPECT_EQ(MarkDelimitedHtmlRuns(0, chain.get(), k.start, k.end), 0);
    EXPECT_EQ(chain.Read(), k.out);
  }
  EXPECT_EQ(MarkDelimitedHtmlRuns(0, nullptr, nullptr, nullptr), 0);
}

// A marker that makes a run longer than any record refuses that run as an
// allocation failure would: 263, and the chain stays one the reader walks,
// the delimiters before the failing one rewritten, those after it not.
TEST(DelimitedHtml, ARunThatCannotBeMadeEndsTheMarkingWithNoMemory) {
  struct Case {
    const char* what;
    bool longStart;  // else the end marker is the long one
    std::vector<std::string> out;
  };
  const std::string s = kDelimitedStartMarker;
  const std::string huge(70000, 'm');
  const Case cases[] = {
      {"start marker", true, {"[<", "Grüße Ελλάδα", ">]", "[<", "你好 😀"}},
      {"end marker", false, {"B", s + "<", "Grüße Ελλάδα", ">]", "[<", "你好 😀"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chain chain({"[<", "Grüße Ελλάδα", ">]", "[<", "你好 😀"});
    EXPECT_EQ(MarkDelimitedHtmlRuns(0, chain.get(), k.longStart ? huge.c_str() : nullptr,
                                    k.longStart ? nullptr : huge.c_str()),
              lib::kNoMemory);
    EXPECT_EQ(chain.Read(), k.out);
  }
}

}  // namespace
}  // namespace vorta
