// The comparison object through the instance factory and the class
// control, driven in-process through the recording runtime: its lifecycle
// in the session's comparison list, and members that fail naming
// themselves and never a success.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "compare/rtcompare.h"
#include "foundation/base/member_ids.h"
#include "json/rpc_members.h"
#include "script/classes/class_factory.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"
#include "script/session/rsxapplx.h"
#include "script/session/rsxsess.h"
#include "tests/script/fake_runtime.h"

namespace vorta {
namespace {

using testing::FakeRuntime;
using testing::RaisedError;

// An item that only ends, so that the session's end has an item to order
// the comparisons against.
class ProbeItem : public SessionBoundObject {
 public:
  ProbeItem(KeldoSession* session, RsxMethodCall*) : SessionBoundObject(session, class_number::kItem) {}
  Status ExecuteMethod(RsxMethodCall*) override { return lib::kNotDispatched; }
};

constexpr ScriptClassFactory kFactories[] = {
    ClassFactoryOf<ProbeItem>(class_number::kItem),
    ClassFactoryOf<KeldoRTComparison>(class_number::kComparison),
};

// Creation parameters of any value: New has none, and none is read (a read
// of the second would run through a null argument array).
RsxMethodCall gStrayCall{nullptr, 7, comparison_member::kNew};
RsxMethodCall* const kParameters[] = {nullptr, &gStrayCall};

struct Lifecycle {
  const char* name;
  bool withSession;
  int created;                 // comparisons, made in this order
  std::vector<int> destroyed;  // then destroyed through the deleting destructor, in this order
  bool endSession;             // then the session ends (an item made after the comparisons)
};

const Lifecycle kLifecycles[] = {
    {"kept in creation order", true, 3, {}, false},
    {"destroy takes the middle, the head and the tail out", true, 4, {1, 0, 3}, false},
    {"destroy empties the list", true, 2, {1, 0}, false},
    {"the session's end destroys the rest before the items", true, 3, {1}, true},
    {"without a session: no list, and destroy is safe", false, 2, {1, 0}, false},
};

class ComparisonObject : public ::testing::Test {
 protected:
  void SetUp() override { InstallClassFactories(kFactories); }
  void TearDown() override {
    ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0);
    EXPECT_EQ(FirstSession(), nullptr);
    EXPECT_EQ(rt.liveBlocks(), 0u);
    EXPECT_EQ(rt.badFrees, 0u);
  }

  RSXBase* Create(std::uint16_t classNumber, RsxMethodCall* parameter = nullptr, Status* status = nullptr) {
    RsxInstanceDescriptor d{nullptr, kClassWordBase + classNumber, 0};
    const Status s = CreateInstance(rt.context(), &d, parameter);
    if (status != nullptr) *status = s;
    return static_cast<RSXBase*>(d.instance);
  }
  // Through the class's factory entry, with no session, in object memory of
  // the runtime.
  RSXBase* MakeWithoutSession(RsxMethodCall* parameter) {
    const ScriptClassFactory* factory = FindClassFactory(class_number::kComparison);
    if (factory == nullptr) return nullptr;
    void* memory = RsxNewWithSession(rt.context(), factory->size);
    return memory != nullptr ? factory->construct(memory, nullptr, parameter) : nullptr;
  }
  std::int32_t Send(std::uint32_t message, RSXBase* object, void* parameter = nullptr) {
    RsxInstanceDescriptor d{object, kClassWordBase + class_number::kComparison, 0};
    return ClassControl(rt.context(), message, &d, parameter);
  }
  // The comparison list from the head, checking the links both ways and
  // the kept tail.
  static std::vector<RSXBase*> ListOf(const RSXRsiSession* s) {
    std::vector<RSXBase*> out;
    for (RSXBase* o = s->comparisonList; o != nullptr; o = o->next) {
      EXPECT_EQ(o->previous, out.empty() ? nullptr : out.back());
      out.push_back(o);
    }
    EXPECT_EQ(s->comparisonTail, out.empty() ? nullptr : out.back());
    return out;
  }

  FakeRuntime rt;
};

TEST_F(ComparisonObject, LifecyclesThroughTheClassFactory) {
  for (const Lifecycle& c : kLifecycles) {
    SCOPED_TRACE(c.name);
    rt.ended.clear();
    std::vector<RSXBase*> made;
    for (int i = 0; i < c.created; ++i) {
      RsxMethodCall* parameter = kParameters[i % 2];
      Status status = 1;
      RSXBase* o = c.withSession ? Create(class_number::kComparison, parameter, &status) : MakeWithoutSession(parameter);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->classNumber(), class_number::kComparison);
      EXPECT_EQ(o->constructionStatus(), 0);
      if (c.withSession) {
        EXPECT_EQ(status, 0);
      }
      made.push_back(o);
    }
    RSXRsiSession* s = FindSession(rt.context());
    if (c.withSession) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(ListOf(s), made);
    } else {
      EXPECT_EQ(s, nullptr);
    }
    for (RSXBase* o : made) {
      const auto* bound = static_cast<const SessionBoundObject*>(o);
      EXPECT_EQ(bound->session(), c.withSession ? s->data() : nullptr);
      EXPECT_EQ(o->context(), c.withSession ? rt.context() : nullptr);
      if (!c.withSession) {
        EXPECT_EQ(o->next, nullptr);
      }
    }

    std::vector<RSXBase*> alive = made;
    std::vector<void*> ended;
    for (int i : c.destroyed) {
      RSXBase* o = made[i];
      if (c.withSession) {
        EXPECT_EQ(Send(rsx_msg::kDestroy, o), 0);
        ended.push_back(o);
      } else {
        o->Destroy(1);  // no context: nothing to announce
      }
      std::erase(alive, o);
      if (c.withSession) {
        EXPECT_EQ(ListOf(s), alive);
      }
    }
    EXPECT_EQ(rt.ended, ended);
    if (!c.withSession) {
      EXPECT_EQ(FindSession(rt.context()), nullptr);
      continue;
    }

    // An append after the removals goes to the end.
    RSXBase* last = Create(class_number::kComparison);
    alive.push_back(last);
    EXPECT_EQ(ListOf(s), alive);
    if (!c.endSession) {
      for (RSXBase* o : alive) Send(rsx_msg::kDestroy, o);
      EXPECT_EQ(s->comparisonList, nullptr);
      EXPECT_EQ(s->comparisonTail, nullptr);
      ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0);
      continue;
    }
    RSXBase* item = Create(class_number::kItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 0);
    // Comparisons in list order, then the item, then the session.
    for (RSXBase* o : alive) ended.push_back(o);
    ended.push_back(item);
    ended.push_back(s);
    EXPECT_EQ(rt.ended, ended);
    EXPECT_EQ(FindSession(rt.context()), nullptr);
  }
}

TEST_F(ComparisonObject, EveryMemberFailsNamingItself) {
  RSXBase* comparison = Create(class_number::kComparison);
  ASSERT_NE(comparison, nullptr);
  const ClassMemberTable& table = kComparisonMembers;
  ASSERT_EQ(table.properties.size(), 28u);
  std::uint32_t expectedId = comparison_member::kBitmapDeletionTag;
  for (const RsxPropertyRecord& p : table.properties) {
    SCOPED_TRACE(p.id);
    EXPECT_EQ(p.id, expectedId++);
    RsxValue value{};
    value.v.bits = 0x5A5A;
    value.type = rsx_type::kLong;
    RsxPropertyAccess access{&value, p.id};
    EXPECT_EQ(Send(rsx_msg::kGetProperty, comparison, &access), lib::kNotDispatched);
    EXPECT_EQ(value.v.bits, 0x5A5Au);  // nothing made up
    EXPECT_EQ(value.type, rsx_type::kLong);
    EXPECT_EQ(Send(rsx_msg::kSetProperty, comparison, &access), lib::kNotDispatched);
  }
  std::vector<std::uint32_t> called;
  for (const RsxMemberRecord& m : table.methods) {
    if (RecordName(m) == "New") continue;  // its work is the creation message
    const auto id = static_cast<std::uint32_t>(m.id);
    SCOPED_TRACE(id);
    called.push_back(id);
    RsxValue args[3] = {};
    args[1].type = rsx_type::kInteger;
    args[1].v.integer = -1;
    RsxMethodCall call{args, static_cast<std::uint16_t>(1 + RsxMethodParamCount(m)), id};
    EXPECT_EQ(Send(rsx_msg::kCallMethod, comparison, &call), lib::kNotDispatched);
    EXPECT_EQ(args[0].type, rsx_type::kEmpty);  // no result
  }
  EXPECT_EQ(called, (std::vector<std::uint32_t>{comparison_member::kCompare, comparison_member::kCompareStructure}));
  // Each message fails naming the member and why; the answer stays.
  ASSERT_EQ(rt.errors.size(), 2 * table.properties.size() + called.size());
  for (const RaisedError& e : rt.errors) {
    EXPECT_EQ(e.code, script_error::kFeatureNotAvailable);
    EXPECT_NE(e.text.find("KeldoRTComparison."), std::string::npos) << e.text;
    EXPECT_NE(e.text.find(": this library has no comparison engine"), std::string::npos) << e.text;
  }
  EXPECT_NE(rt.errors.back().text.find("KeldoRTComparison.CompareStructure: "), std::string::npos);
  EXPECT_EQ(FindSession(rt.context())->comparisonList, comparison);
}

TEST_F(ComparisonObject, JsonRpcNamesNoComparisonMember) {
  const ClassMemberTable& table = kComparisonMembers;
  for (const RsxMemberRecord& m : table.methods) EXPECT_EQ(FindJsonRpcMember(class_number::kComparison, RecordName(m)), 0u);
  for (const RsxPropertyRecord& p : table.properties) {
    for (const char* prefix : {"get", "set"}) {
      const std::string name = prefix + std::string(RecordName(p));
      EXPECT_EQ(FindJsonRpcMember(class_number::kComparison, name), 0u) << name;
    }
  }
}

}  // namespace
}  // namespace vorta
