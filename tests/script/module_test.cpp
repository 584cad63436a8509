// libvorta.so through the script runtime stand-in: what a script sees of
// the registered classes, the sessions and the instance messages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "tests/script/expected_members.h"
#include "tests/support/platform_seams.h"
#include "tests/support/test_host.h"

namespace vorta {
namespace {

using testing::ExpectedMember;
using testing::ExpectedMembers;

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogClear();
    Load(host);
  }
  static void Load(TestHost& h) {
    ScriptError error;
    ASSERT_EQ(h.Load(VORTA_MODULE_PATH, 5, &error), 0) << error.Describe();
  }
  static ObjectRef New(TestHost& h, const char* cls) {
    CallResult r = h.Create(cls);
    EXPECT_TRUE(r.ok()) << cls << ": " << r.error.Describe();
    return r.value.object();
  }
  TestHost host;
};

void ExpectMembers(const std::vector<MemberInfo>& got, std::uint16_t n, char kind) {
  std::string error;
  const std::vector<ExpectedMember> expected = ExpectedMembers(n, kind, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const ExpectedMember& e = expected[i];
    SCOPED_TRACE("member " + std::to_string(e.id));
    EXPECT_EQ(got[i].id, e.id);
    EXPECT_EQ(got[i].name, e.registeredName);
    EXPECT_EQ(got[i].flags, e.flags);
    EXPECT_EQ(got[i].types, e.types);
    std::vector<std::string> names = e.paramNames;
    if (e.unnamed) names.assign(e.types.size() - (kind == 'M' ? 2 : 0), "");
    EXPECT_EQ(got[i].paramNames, names);
  }
}

TEST_F(ModuleTest, RegistrationGivesTheFiveClassesWithEveryMember) {
  const char* names[] = {"KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection"};
  const std::vector<const ClassInfo*> classes = host.Classes();
  ASSERT_EQ(classes.size(), 5u);
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassInfo& c = *classes[n - 1];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.name, names[n - 1]);
    EXPECT_EQ(c.number, n);
    EXPECT_EQ(c.version, 5760u);
    EXPECT_EQ(c.id.word, 0xB4E3FCE0u + n);
    EXPECT_EQ(c.controlName, "VortaRSXClassControl");
    EXPECT_EQ(c.loadArgument, 5u);
    std::string error;
    const std::vector<ExpectedMember> props = ExpectedMembers(n, 'P', &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(c.properties.size(), props.size());
    for (std::size_t i = 0; i < props.size(); ++i) {
      SCOPED_TRACE("property " + std::to_string(props[i].id));
      EXPECT_EQ(c.properties[i].id, props[i].id);
      EXPECT_EQ(c.properties[i].name, props[i].registeredName);
      EXPECT_EQ(c.properties[i].type, props[i].types[0]);
      EXPECT_EQ(c.properties[i].flags, props[i].flags);
    }
    ExpectMembers(c.methods, n, 'M');
    ExpectMembers(c.events, n, 'E');
  }
  const std::size_t counts[5][3] = {{4, 19, 1}, {40, 55, 0}, {96, 135, 6}, {28, 3, 0}, {5, 25, 4}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(classes[i]->properties.size(), counts[i][0]);
    EXPECT_EQ(classes[i]->methods.size(), counts[i][1]);
    EXPECT_EQ(classes[i]->events.size(), counts[i][2]);
  }
  const ClassInfo* chunk = host.FindClass("KeldoRTChunk");
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->FindMethodById(chunk_member::kAppendRow)->name, "AppendRow");
  EXPECT_EQ(chunk->FindMethodById(chunk_member::kGetText)->name, "GetText");
  EXPECT_EQ(chunk->FindMethodById(chunk_member::kSetText)->name, "SetText");
  const ClassInfo* item = host.FindClass("KeldoRTItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FindMethodById(item_member::kSuggestOutputFormat)->name, "");
  EXPECT_EQ(item->FindPropertyById(item_member::kHyperlinkFont)->name, "HyperlinkFont");
  EXPECT_EQ(item->FindMethodById(item_member::kExportToMailArchive)->name, "ExportToMailArchive");
}

TEST_F(ModuleTest, OneSessionPerContextCreatedOnFirstNeed) {
  ObjectRef item = New(host, "KeldoRTItem");
  EXPECT_EQ(host.Stats().objectBlocks, 2u);  // the item and its session
  ObjectRef first = New(host, "KeldoSession");
  ObjectRef second = New(host, "KeldoSession");
  EXPECT_EQ(first, second);
  EXPECT_EQ(host.Stats().objectBlocks, 2u);
  // Releasing every reference to the session does not end it.
  void* session = first.instance();
  first.reset();
  second.reset();
  EXPECT_EQ(host.Stats().endedObjects, 0u);
  EXPECT_EQ(New(host, "KeldoSession").instance(), session);
  EXPECT_EQ(host.Stats().objectBlocks, 2u);
}

TEST_F(ModuleTest, TwoContextsHaveTwoSessionsAndUnloadEndsOnlyItsOwn) {
  TestHost other;
  Load(other);
  ObjectRef sessionA = New(host, "KeldoSession");
  ObjectRef sessionB = New(other, "KeldoSession");
  EXPECT_NE(sessionA.instance(), sessionB.instance());
  ObjectRef itemA = New(host, "KeldoRTItem");
  ObjectRef itemB = New(other, "KeldoRTItem");
  ObjectRef collectionB = New(other, "KeldoCollection");

  host.Unload(UnloadMode::KeepReferences);
  EXPECT_FALSE(LogContains("still allocated"));
  EXPECT_FALSE(itemA.alive());
  EXPECT_EQ(other.Stats().objectBlocks, 3u);
  EXPECT_EQ(other.Stats().endedObjects, 0u);
  EXPECT_TRUE(itemB.alive());
  // The other context's objects still answer.
  const CallResult r = other.Call(itemB, "GenerateMIMEForRTItem");
  EXPECT_EQ(r.error.source, ScriptError::Source::Script);
  EXPECT_EQ(r.error.code, 20030);
  EXPECT_EQ(New(other, "KeldoSession").instance(), sessionB.instance());
  other.Unload(UnloadMode::KeepReferences);
  EXPECT_FALSE(LogContains("still allocated"));
}

TEST_F(ModuleTest, TheSessionsEndEndsEveryObjectTheScriptStillHolds) {
  std::vector<ObjectRef> held;
  for (const char* cls : {"KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection", "KeldoRTItem"}) {
    held.push_back(New(host, cls));
  }
  EXPECT_EQ(host.Stats().objectBlocks, 6u);
  host.Unload(UnloadMode::KeepReferences);
  EXPECT_EQ(host.Stats().endedObjects, 6u);
  EXPECT_EQ(host.Stats().objectBlocks, 0u);
  EXPECT_EQ(host.Stats().badReleases, 0u);
  EXPECT_FALSE(LogContains("still allocated"));
}

TEST_F(ModuleTest, ReleaseAndDestroy) {
  ObjectRef session = New(host, "KeldoSession");
  ObjectRef item = New(host, "KeldoRTItem");
  ObjectRef copy = item;
  item.reset();
  EXPECT_TRUE(copy.alive());
  EXPECT_EQ(host.Stats().endedObjects, 0u);
  copy.reset();  // the last reference
  EXPECT_EQ(host.Stats().endedObjects, 1u);
  EXPECT_EQ(host.Stats().objectBlocks, 1u);

  ObjectRef chunk = New(host, "KeldoRTChunk");
  ObjectRef chunk2 = chunk;
  EXPECT_TRUE(host.Destroy(chunk).ok());
  EXPECT_FALSE(chunk2.alive());
  EXPECT_EQ(host.Stats().endedObjects, 2u);
  EXPECT_EQ(host.Stats().objectBlocks, 1u);
}

TEST_F(ModuleTest, EveryClassCanBeCreatedAndItsMembersAreNotDispatchedYet) {
  struct Probe {
    const char* cls;
    const char* property;
    const char* method;
  };
  const Probe probes[] = {
      {"KeldoSession", nullptr, nullptr},  // every session member is dispatched
      {"KeldoRTItem", nullptr, "GenerateMIMEForRTItem"},  // every item property is dispatched
      {"KeldoRTChunk", nullptr, nullptr},  // a chunk with no item refuses every member with 20028
      {"KeldoRTComparison", "SearchAhead", "CompareStructure"},
      {"KeldoCollection", nullptr, nullptr},  // every collection member is dispatched
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.cls);
    ObjectRef o = New(host, p.cls);
    ASSERT_FALSE(o.null());
    EXPECT_EQ(o.className(), p.cls);
    if (p.property != nullptr) {
      const CallResult get = host.Get(o, p.property);
      EXPECT_EQ(get.error.source, ScriptError::Source::Script);
      EXPECT_EQ(get.error.code, 20030);
    }
    if (p.method == nullptr) continue;
    std::vector<ScriptValue> args;
    const CallResult call = host.Call(o, p.method, args);
    EXPECT_EQ(call.error.source, ScriptError::Source::Script);
    EXPECT_EQ(call.error.code, 20030);
    EXPECT_NE(call.error.text.find(std::string(p.cls) + "." + p.method + ": "), std::string::npos) << call.error.text;
  }
}

TEST_F(ModuleTest, CompiledVersionCheck) {
  std::uint32_t answer = 7;
  for (std::uint32_t v : {1400u, 1405u, 1410u, 1500u, 2000u}) {
    ASSERT_TRUE(host.CheckCompiledVersion(v, &answer).ok());
    EXPECT_EQ(answer, 1u) << v;
  }
  EXPECT_FALSE(LogContains("must be recompiled"));
  for (std::uint32_t v : {1399u, 1411u, 1499u}) {
    LogClear();
    ASSERT_TRUE(host.CheckCompiledVersion(v, &answer).ok());
    EXPECT_EQ(answer, 0u) << v;
    char shown[8];
    std::snprintf(shown, sizeof shown, "1.%03u", v - 1000);
    const std::string text = std::string("Vorta: Script compiled under ") + shown + " must be recompiled for this version.";
    EXPECT_TRUE(LogContains("[host] " + text)) << v;
  }
}

TEST_F(ModuleTest, InstanceMessagesWithoutAnOperationOfTheirOwn) {
  ObjectRef item = New(host, "KeldoRTItem");
  EXPECT_EQ(host.Send(item, 275, nullptr).value.longValue(), 0);
  for (std::uint32_t m = 381; m <= 391; ++m) {
    EXPECT_EQ(host.Send(item, m, nullptr).value.longValue(), 18) << m;
    EXPECT_EQ(host.SendToClass("KeldoRTItem", m, nullptr).value.longValue(), 18) << m;
  }
  for (std::uint32_t m : {259u, 270u, 277u, 278u, 279u}) EXPECT_EQ(host.Send(item, m, nullptr).value.longValue(), 18);
  EXPECT_EQ(host.Send(item, 300, nullptr).value.longValue(), 0);
  for (std::uint32_t m : {277u, 278u, 300u}) {
    EXPECT_EQ(host.SendToClass("KeldoRTItem", m, nullptr).value.longValue(), 18) << m;
  }
  ObjectRef session = New(host, "KeldoSession");
  EXPECT_EQ(host.Bind(session, "ActOnItem", [](EventArgs&) { return RsxStatus{0}; }), 0);
  EXPECT_EQ(host.Unbind(session, "ActOnItem"), 0);
}

TEST_F(ModuleTest, ModuleMessages) {
  const RsxModuleProc proc = host.ModuleProc(0);
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc(rsx_mod::kQuery, rsx_mod::kLoad, 0), 0);
  EXPECT_EQ(proc(rsx_mod::kQuery, rsx_mod::kClassCount, 0), 2);
  EXPECT_EQ(proc(rsx_mod::kClassCount, 0, 0), 5);
  EXPECT_EQ(proc(rsx_mod::kClassAt, 4, 0), 5);
  EXPECT_NE(proc(rsx_mod::kGetProc, 2, 0), 1);
  EXPECT_EQ(proc(rsx_mod::kGetProc, 3, 0), 1);
  EXPECT_EQ(proc(99, 0, 0), -1);
  RsxEntryRecord record{sizeof(RsxEntryRecord), 0, nullptr};
  EXPECT_EQ(proc(rsx_mod::kVersion, reinterpret_cast<std::uintptr_t>(&record), 0), 0);
  EXPECT_EQ(record.version, kRsxInterfaceVersion);
  // The object procedure routes the way the class control does.
  ObjectRef item = New(host, "KeldoRTItem");
  auto object = reinterpret_cast<RsxClassControlFn>(proc(rsx_mod::kGetProc, 2, 0));
  RsxInstanceDescriptor d{item.instance(), item.classInfo()->id.word, 0};
  EXPECT_EQ(object(host.context(), 381, &d, nullptr), 18);
  EXPECT_EQ(object(host.context(), 272, &d, nullptr), 18);
  RsxVersionCheck check{1399, 7};
  EXPECT_EQ(object(host.context(), 280, &d, &check), 0);
  EXPECT_EQ(check.answer, 7u);  // left to the object, which ignores it
}

}  // namespace
}  // namespace vorta
