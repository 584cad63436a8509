// Named text buffers over a session's state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "script/session/rsxsess.h"
#include "foundation/base/named_buffers.h"

namespace vorta {
namespace {

class NamedBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SessionInit(session.get()), 0); }
  void TearDown() override {
    ReleaseSessionResources(session.get());
    SessionTeardown(session.get());
  }

  KeldoSession* s() { return session.get(); }
  std::uint32_t Append(const std::string& text, const char* name, std::uint16_t tag = 0) {
    return AppendNamedText(s(), static_cast<std::uint32_t>(text.size()), name, text.data(), tag);
  }
  std::vector<const NamedBufferBlock*> Blocks(const char* name) {
    std::vector<const NamedBufferBlock*> out;
    for (NamedBufferBlock* b = FindNamedBufferBlock(s(), name, nullptr); b != nullptr;
         b = FindNamedBufferBlock(s(), name, b)) {
      out.push_back(b);
    }
    return out;
  }
  std::string Read(const char* name, std::uint32_t maximum = 1u << 20, std::uint32_t offset = 0) {
    std::string out(maximum, '\0');
    out.resize(ReadNamedBufferAt(s(), maximum, name, out.data(), offset));
    return out;
  }
  std::uint32_t BlocksInUse() {
    std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
    KeldoPoolStatistics(s(), &blocks, &bytes, &inUse, &bytesInUse);
    return inUse;
  }

  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
};

std::string Pattern(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>('a' + i * 7 % 26);
  return out;
}

TEST_F(NamedBuffersTest, AppendsGrowInChainedBlocksAndReadBackWhole) {
  const std::string data = Pattern(100000);
  EXPECT_EQ(Append(data, "JSONresult"), 100000u);
  std::vector<const NamedBufferBlock*> json = Blocks("JSONresult");
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]->capacity, 65406u);
  EXPECT_EQ(json[0]->used, 65406u);
  EXPECT_EQ(json[1]->used, 34594u);

  EXPECT_EQ(Append(data, "ActOnText"), 100000u);
  std::vector<const NamedBufferBlock*> act = Blocks("ActOnText");
  ASSERT_EQ(act.size(), 7u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(act[i]->capacity, 16351u);
    EXPECT_EQ(act[i]->used, 16351u);
  }
  EXPECT_EQ(act[6]->used, 1894u);
  EXPECT_EQ(NamedBufferLength(s(), "ActOnText"), 100000u);
  EXPECT_EQ(Read("ActOnText"), data);
  EXPECT_EQ(Read("JSONresult"), data);

  // Later appends fill the last open block before chaining another.
  EXPECT_EQ(Append("xyz", "JSONresult"), 3u);
  EXPECT_EQ(Blocks("JSONresult").size(), 2u);
  EXPECT_EQ(Blocks("JSONresult")[1]->used, 34597u);
  EXPECT_EQ(Read("JSONresult"), data + "xyz");
}

TEST_F(NamedBuffersTest, TaggedPiecesKeepTheOrder) {
  EXPECT_EQ(Append("abc", "ActOnText"), 3u);
  EXPECT_EQ(Append("x.png", "ActOnText", 2), 5u);
  EXPECT_EQ(Append("def", "ActOnText"), 3u);
  std::vector<const NamedBufferBlock*> b = Blocks("ActOnText");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0]->closed, 1u);
  EXPECT_EQ(b[0]->used, 3u);
  EXPECT_EQ(b[1]->tag, 2);
  EXPECT_EQ(b[1]->closed, 1u);
  EXPECT_EQ(b[1]->used, 6u);
  EXPECT_EQ(b[1]->capacity, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b[1]->data)), "x.png");
  EXPECT_EQ(b[2]->closed, 0u);
  EXPECT_EQ(b[2]->used, 3u);
  EXPECT_EQ(b[2]->tag, 0);
  EXPECT_EQ(NamedBufferLength(s(), "ActOnText"), 12u);
  EXPECT_EQ(Read("ActOnText"), std::string("abcx.png\0def", 12));
}

TEST_F(NamedBuffersTest, ATaggedPieceThatCannotBeHadChangesNothing) {
  EXPECT_EQ(Append("abc", "ActOnText"), 3u);
  const char name[] = "report.pdf";
  // Far too long for any block: refused before the bytes are read.
  EXPECT_EQ(AppendNamedText(s(), 0xFFFFFFC0u, "ActOnText", name, 1), 0u);
  std::vector<const NamedBufferBlock*> b = Blocks("ActOnText");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->closed, 0u);
  EXPECT_EQ(Append("def", "ActOnText"), 3u);
  EXPECT_EQ(Blocks("ActOnText").size(), 1u);
  EXPECT_EQ(Read("ActOnText"), "abcdef");
}

TEST_F(NamedBuffersTest, ReadsAtOffsets) {
  // Two blocks of four used bytes each.
  NamedBufferBlock* first = AddNamedBufferBlock(s(), 4, "two");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Append("abcd", "two"), 4u);
  EXPECT_EQ(Append("efgh", "two"), 4u);
  ASSERT_EQ(Blocks("two").size(), 2u);
  EXPECT_EQ(Blocks("two")[0], first);

  char out[16] = {};
  EXPECT_EQ(ReadNamedBufferAt(s(), 10, "two", out, 5), 3u);
  EXPECT_EQ(std::string(out, 3), "fgh");
  EXPECT_EQ(ReadNamedBufferAt(s(), 2, "two", out, 5), 2u);
  EXPECT_EQ(std::string(out, 2), "fg");
  EXPECT_EQ(Read("two", 16, 3), "defgh");
  EXPECT_EQ(Read("two", 16, 8), "");
  EXPECT_EQ(Read("two", 6), "abcdef");
  EXPECT_EQ(ReadNamedBuffer(s(), 16, "two", out), 8u);
  EXPECT_EQ(ReadNamedBufferAt(s(), 0, "two", out, 0), 0u);
  EXPECT_EQ(ReadNamedBufferAt(s(), 4, "two", nullptr, 0), 0u);
  EXPECT_EQ(ReadNamedBufferAt(s(), 4, "none", out, 0), 0u);
}

TEST_F(NamedBuffersTest, NamesKeepSeparateContentsAndFreeingOneKeepsTheOthers) {
  const std::string a = Pattern(70000);
  const std::string b = Pattern(90000).substr(3);
  for (std::size_t at = 0; at < 70000; at += 10000) {
    EXPECT_EQ(Append(a.substr(at, 10000), "A"), 10000u);
    EXPECT_EQ(Append(b.substr(at, 10000), "B"), 10000u);
  }
  EXPECT_EQ(Read("A"), a);
  EXPECT_EQ(Read("B"), b.substr(0, 70000));
  // The blocks interleave in the chain.
  std::vector<std::string> order;
  for (NamedBufferBlock* k = s()->state->namedBuffers; k != nullptr; k = k->next) order.push_back(k->name);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A", "B"}));

  EXPECT_TRUE(NamedBufferExists(s(), "A"));
  EXPECT_FALSE(NamedBufferExists(s(), ""));
  EXPECT_FALSE(NamedBufferExists(s(), nullptr));
  EXPECT_FALSE(NamedBufferExists(s(), "a"));  // names are case-sensitive
  FreeNamedBuffer(s(), "A");
  EXPECT_FALSE(NamedBufferExists(s(), "A"));
  EXPECT_EQ(Read("B"), b.substr(0, 70000));
  EXPECT_EQ(Blocks("B").size(), 2u);
  FreeNamedBuffer(s(), nullptr);
  EXPECT_EQ(s()->state->namedBuffers, nullptr);
  EXPECT_EQ(BlocksInUse(), 0u);
}

TEST_F(NamedBuffersTest, NamesAndArguments) {
  EXPECT_EQ(Append("", "x"), 0u);
  EXPECT_EQ(AppendNamedText(s(), 3, nullptr, "abc", 0), 0u);
  EXPECT_EQ(AppendNamedText(s(), 3, "x", nullptr, 0), 0u);
  EXPECT_EQ(s()->state->namedBuffers, nullptr);
  NamedBufferBlock* unnamed = AddNamedBufferBlock(s(), 8, nullptr);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->name, "n/a");
  EXPECT_EQ(unnamed->data[7], 0);  // zero-filled
  // Names are kept to 15 characters.
  EXPECT_EQ(Append("abc", "ABCDEFGHIJKLMNOPQ"), 3u);
  EXPECT_STREQ(Blocks("ABCDEFGHIJKLMNO")[0]->name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(FindNamedBufferBlock(s(), nullptr, nullptr), nullptr);
  EXPECT_EQ(NamedBufferLength(s(), "missing"), 0u);
}

TEST(NamedBuffersSession, FreedWithTheSession) {
  auto session = std::make_unique<KeldoSession>();
  ASSERT_EQ(SessionInit(session.get()), 0);
  const std::string text = Pattern(20000);
  EXPECT_EQ(AppendNamedText(session.get(), 20000, "ActOnText", text.data(), 0), 20000u);
  EXPECT_EQ(AppendNamedText(session.get(), 5, "JSONresult", "{ok:}", 0), 5u);
  ReleaseSessionResources(session.get());
  EXPECT_EQ(session->state->namedBuffers, nullptr);
  std::uint32_t blocks = 0, bytes = 0, inUse = 1, bytesInUse = 0;
  KeldoPoolStatistics(session.get(), &blocks, &bytes, &inUse, &bytesInUse);
  EXPECT_EQ(inUse, 0u);
  SessionTeardown(session.get());
  // Without a state nothing is kept.
  EXPECT_EQ(AppendNamedText(session.get(), 3, "x", "abc", 0), 0u);
  EXPECT_EQ(AddNamedBufferBlock(session.get(), 8, "x"), nullptr);
  EXPECT_FALSE(NamedBufferExists(session.get(), "x"));
}

}  // namespace
}  // namespace vorta
