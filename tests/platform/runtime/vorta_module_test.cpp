// libvorta.so loaded through the runtime stand-in as the platform loads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "tests/support/test_host.h"

namespace vorta {
namespace {

class VortaModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptError error;
    ASSERT_EQ(host.Load(VORTA_MODULE_PATH, 0, &error), 0) << error.Describe();
  }
  TestHost host;
};

TEST_F(VortaModuleTest, RegistersTheFiveClassesWithTheirTables) {
  struct Expected {
    const char* name;
    std::uint32_t number;
    std::size_t properties, methods, events;
  };
  const Expected expected[] = {
      {"KeldoSession", 1, 4, 19, 1},      {"KeldoRTItem", 2, 40, 55, 0},
      {"KeldoRTChunk", 3, 96, 135, 6},    {"KeldoRTComparison", 4, 28, 3, 0},
      {"KeldoCollection", 5, 5, 25, 4},
  };
  const std::vector<const ClassInfo*> classes = host.Classes();
  ASSERT_EQ(classes.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const ClassInfo& c = *classes[i];
    const Expected& e = expected[i];
    EXPECT_EQ(c.name, e.name);
    EXPECT_EQ(c.number, e.number);
    EXPECT_EQ(c.version, 5760u) << e.name;
    EXPECT_EQ(c.id.word, 0xB4E3FCE0u + e.number) << e.name;
    EXPECT_EQ(c.controlName, "VortaRSXClassControl");
    EXPECT_EQ(c.properties.size(), e.properties) << e.name;
    EXPECT_EQ(c.methods.size(), e.methods) << e.name;
    EXPECT_EQ(c.events.size(), e.events) << e.name;
  }
  // Names come from the id table: 1810 is "HyperlinkFont", 2140 has none.
  const ClassInfo* item = host.FindClass("KeldoRTItem");
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->FindPropertyById(item_member::kHyperlinkFont), nullptr);
  EXPECT_EQ(item->FindPropertyById(item_member::kHyperlinkFont)->name, "HyperlinkFont");
  ASSERT_NE(item->FindMethodById(item_member::kSuggestOutputFormat), nullptr);
  EXPECT_EQ(item->FindMethodById(item_member::kSuggestOutputFormat)->name, "");
  const MemberInfo* save = item->FindMethod("Save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->paramNames, std::vector<std::string>{"AllowMalformed"});
}

TEST_F(VortaModuleTest, OneSessionPerContext) {
  // An item first creates the session on the way; New KeldoSession then
  // gives that session, every time.
  CallResult item = host.Create("KeldoRTItem");
  ASSERT_TRUE(item.ok()) << item.error.Describe();
  EXPECT_EQ(item.value.object().className(), "KeldoRTItem");
  CallResult first = host.Create("KeldoSession");
  ASSERT_TRUE(first.ok()) << first.error.Describe();
  CallResult second = host.Create("KeldoSession");
  ASSERT_TRUE(second.ok()) << second.error.Describe();
  EXPECT_EQ(first.value.object(), second.value.object());

  // A second context gets a session of its own.
  TestHost other;
  ASSERT_EQ(other.Load(VORTA_MODULE_PATH), 0);
  CallResult theirs = other.Create("KeldoSession");
  ASSERT_TRUE(theirs.ok()) << theirs.error.Describe();
  EXPECT_NE(theirs.value.object().instance(), first.value.object().instance());
}

TEST_F(VortaModuleTest, CompiledVersionCheck) {
  std::uint32_t answer = 7;
  for (std::uint32_t v : {1400u, 1410u, 1500u}) {
    ASSERT_TRUE(host.CheckCompiledVersion(v, &answer).ok());
    EXPECT_EQ(answer, 1u) << v;
  }
  for (std::uint32_t v : {1399u, 1411u}) {
    ASSERT_TRUE(host.CheckCompiledVersion(v, &answer).ok());
    EXPECT_EQ(answer, 0u) << v;
  }
}

}  // namespace
}  // namespace vorta
