/*
 * Runs the marking of delimited text over small record chains and compares the whole chain that
 * comes back. A helper builds each chain from short strings, lends its item to the function under
 * test and turns the edited chain into strings again, so inserted, split and rewritten records all
 * show up in one comparison. The tables expect delimiters to become square brackets, the text
 * between them to be escaped, and a stretch inside a pass-through region to end up outside it.
 */
#include "htmlimport/parse/delimited_html.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "htmlimport/context/import_context.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

// A chain written as "T:text", "B" (pass-through begin) and "E" (end).
class Chain {
 public:
  explicit Chain(const std::vector<std::string>& records) {
    for (const std::string& r : records) Add(r);
  }
  // Walks the chain as the function under test left it, so records inserted by that function are
  // released along with those built here.
  ~Chain() {
    for (RecordNode* n = item_.firstRecord; n != nullptr;) n = FreeRecordNode(nullptr, n);
  }
  // A copy would hold the same nodes and free them a second time.
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  ParsedItem* item() { return &item_; }
  std::vector<std::string> Records() const {
    std::vector<std::string> out;
    for (const RecordNode* n = item_.firstRecord; n != nullptr; n = n->next) {
      // Any signature other than begin or end is shown as text, with the 8 header bytes left out.
      if (n->signature == SigHtmlBegin) out.push_back("B");
      else if (n->signature == SigHtmlEnd) out.push_back("E");
      else out.push_back("T:" + std::string(reinterpret_cast<const char*>(n->data) + 8, n->length - 8));
    }
    return out;
  }
  // Every text record's header word agrees with its node.
  bool HeadersAgree() const {
    // Begin and end records are checked too, not just text. The header holds the length in 16
    // bits, so a node longer than 65535 bytes fails here as well.
    for (const RecordNode* n = item_.firstRecord; n != nullptr; n = n->next)
      if (GetU16(n->data, 0) != n->signature || GetU16(n->data, 2) != n->length) return false;
    return true;
  }
  const ParsedItem& parsed() const { return item_; }

 private:
  void Add(const std::string& r) {
    const bool text = r.rfind("T:", 0) == 0;
    const std::uint16_t sig = text ? SigTextRun : (r == "B" ? SigHtmlBegin : SigHtmlEnd);
    const std::string body = text ? r.substr(2) : std::string();
    RecordNode* n = AllocRecordNode();
    n->signature = sig;
    // The length counts the 8-byte header: T:ab gives 10, with the signature at byte 0, the length
    // at byte 2 and the text from byte 8.
    n->length = static_cast<std::uint32_t>(8 + body.size());
    n->data = new std::uint8_t[n->length + 1]();
    PutU16(n->data, 0, sig);
    PutU16(n->data, 2, static_cast<std::uint16_t>(n->length));
    if (text) n->data[7] = 10;
    std::memcpy(n->data + 8, body.data(), body.size());
    n->flags = NodeOwnsData;
    // The first node has no predecessor to be inserted after, so it becomes the head directly.
    if (item_.firstRecord == nullptr) {
      item_.firstRecord = n;
    } else {
      InsertRecordNodeAfter(item_.lastRecord, n);
    }
    item_.lastRecord = n;
  }
  ParsedItem item_;
};

struct Case {
  const char* what;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

TEST(htmlimport_delimited_test, StretchesAreEscapedAndCutOutOfRegions) {
  // A stretch that begins with a left angle bracket gets no comment after its opening bracket; one
  // that begins with other text does, once, and not again in the records it continues in. Inside a
  // region the whole text record moves out, even the parts beside the stretch: an end goes in
  // before it and a new begin after it.
  const Case cases[] = {
      {"markup stretch", {"T:a{{<b>x}}c"}, {"T:a[&lt;b&gt;x]c"}},
      {"text stretch", {"T:a{{x & y}}"}, {"T:a[<!-- -->x &amp; y]"}},
      {"quotes", {"T:{{\"q\"}}"}, {"T:[<!-- -->&quot;q&quot;]"}},
      {"no delimiters", {"T:plain <b>text</b>"}, {"T:plain <b>text</b>"}},
      {"short record", {"T:a"}, {"T:a"}},
      {"open at the end", {"T:a{{x<"}, {"T:a[<!-- -->x&lt;"}},
      {"outside a region", {"E", "T:{{x}}"}, {"E", "T:[<!-- -->x]"}},
      {"inside a region", {"B", "T:a{{x}}b", "E"}, {"B", "E", "T:a[<!-- -->x]b", "B", "E"}},
      {"over two records", {"B", "T:a{{x", "T:y}}z", "E"}, {"B", "E", "T:a[<!-- -->x", "T:y]z", "B", "E"}},
      {"region ends inside the stretch", {"B", "T:{{x", "E", "T:y}}"}, {"B", "E", "T:[<!-- -->x", "E", "T:y]"}},
      {"record between", {"T:{{a", "T:<i>", "T:b}}"}, {"T:[<!-- -->a", "T:&lt;i&gt;", "T:b]"}},
      {"two stretches in a region", {"B", "T:{{a}}-{{b}}", "E"}, {"B", "E", "T:[<!-- -->a]-[<!-- -->b]", "B", "E"}},
      {"a second start ends the stretch", {"T:{{a{{b}}"}, {"T:[<!-- -->a][<!-- -->b]"}},
      {"multibyte kept", {"T:{{\xC3\xA9<}}"}, {"T:[<!-- -->\xC3\xA9&lt;]"}},
  };
  for (const Case& c : cases) {
    Chain chain(c.in);
    ImportHtmlContext context;
    char start[] = "{{", end[] = "}}";
    context.passthruStart = start;
    context.passthruEnd = end;
    EXPECT_EQ(MarkDelimitedTextAsHtml(chain.item(), &context), 0) << c.what;
    EXPECT_EQ(chain.Records(), c.out) << c.what;
    EXPECT_TRUE(chain.HeadersAgree()) << c.what;
    // Records added at the tail must move lastRecord along with them.
    EXPECT_EQ(chain.parsed().lastRecord->next, nullptr) << c.what;
    // The arrays were declared after the context and so end before it; clearing the pointers keeps
    // the context from holding on to them.
    context.passthruStart = context.passthruEnd = nullptr;
  }
}

TEST(htmlimport_delimited_test, WithoutBothDelimitersNothingChanges) {
  Chain chain({"T:a{{x}}"});
  ImportHtmlContext context;
  char start[] = "{{", empty[] = "";
  context.passthruStart = start;
  EXPECT_EQ(MarkDelimitedTextAsHtml(chain.item(), &context), 0);
  // An end delimiter without characters counts as missing, just like the null one in the call
  // before.
  context.passthruEnd = empty;
  EXPECT_EQ(MarkDelimitedTextAsHtml(chain.item(), &context), 0);
  EXPECT_EQ(chain.Records(), std::vector<std::string>{"T:a{{x}}"});
  EXPECT_EQ(MarkDelimitedTextAsHtml(nullptr, &context), 0);
  context.passthruStart = context.passthruEnd = nullptr;
}

// A stretch that grows past one record goes on in records of its header.
TEST(htmlimport_delimited_test, LongStretchIsSplit) {
  // Each character grows to four when escaped, so the stretch becomes 30000 * 4 + 2 = 120002
  // bytes, more than the 16-bit length of one record can state.
  const std::string body(30000, '<');
  Chain chain({"B", "T:{{" + body + "}}", "E"});
  ImportHtmlContext context;
  char start[] = "{{", end[] = "}}";
  context.passthruStart = start;
  context.passthruEnd = end;
  ASSERT_EQ(MarkDelimitedTextAsHtml(chain.item(), &context), 0);
  const std::vector<std::string> out = chain.Records();
  // Two text pieces stand between the emptied region and the one begun again after them.
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], "B");
  EXPECT_EQ(out[1], "E");
  EXPECT_EQ(out[4], "B");
  EXPECT_EQ(out[5], "E");
  // Drops the T: that Records puts before each piece. Joining first leaves open where the split
  // falls.
  std::string joined = out[2].substr(2) + out[3].substr(2);
  std::string expected = "[";
  for (std::size_t n = 0; n < body.size(); ++n) expected += "&lt;";
  expected += "]";
  EXPECT_EQ(joined, expected);
  EXPECT_TRUE(chain.HeadersAgree());
  for (const RecordNode* n = chain.parsed().firstRecord; n != nullptr; n = n->next) {
    EXPECT_LE(n->length, kMaxMemoryRecord);
    if (n->signature == SigTextRun) {
      EXPECT_EQ(n->data[7], 10) << "the header's font goes with every piece";
    }
  }
  context.passthruStart = context.passthruEnd = nullptr;
}

}  // namespace
}  // namespace vorta
