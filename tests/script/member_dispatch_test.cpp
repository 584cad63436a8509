// Every property, method and event the five classes register, walked
// through libvorta.so in the runtime stand-in: each reaches a body of its
// own (no failure saying the class does not carry it out, no hook that is
// not installed), and a call that lacks its arguments ends in a script
// error, never in a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "platform/core/status.h"
#include "platform/runtime/script_host.h"
#include "tests/script/module_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// A member the class has no body for fails with this script error, naming
// the class, the member and why.
constexpr std::int32_t kNotCarriedOut = 20030;

bool NotCarriedOut(const CallResult& r) {
  return r.error.source == ScriptError::Source::Script && r.error.code == kNotCarriedOut &&
         (r.error.text.find(": the class does not carry out this member") != std::string::npos ||
          r.error.text.find(": this library has no comparison engine") != std::string::npos);
}

// Members that have no body by design: New is served by the instance
// factory, and the rest are declared for scripts that name them. The
// session answers them with nothing done; the other classes fail saying
// they do not carry the member out.
struct NoBody {
  std::uint32_t id;
  const char* why;
};
constexpr NoBody kNoBody[] = {
    {session_member::kNew, "New"},
    {session_member::kBatchProcess, "BatchProcess: declared, does nothing"},
    {session_member::kBatch, "Batch: declared, does nothing"},
    {item_member::kNew, "New"},
    {item_member::kGenerateMIMEForRTItem, "GenerateMIMEForRTItem"},
    {item_member::kSuggestOutputFormat, "no name"},
    {chunk_member::kNew, "New"},
    {chunk_member::kDefineChunk, "DefineChunk: an item's method"},
    {comparison_member::kNew, "New"},
    {collection_member::kNew, "New"},
};

// The comparison class has its object and its members but no comparison
// engine: every member fails saying so.
constexpr std::uint16_t kComparisonClass = 4;

// RTFields is read-only to scripts, and a write of it is ignored without a
// word, as the item's other unsettable ids are.
constexpr std::uint32_t kSilentReadOnly[] = {item_member::kRTFields};

template <std::size_t N>
bool Listed(const NoBody (&table)[N], std::uint32_t id) {
  for (const NoBody& n : table) {
    if (n.id == id) return true;
  }
  return false;
}

bool HasNoBody(std::uint16_t classNumber, std::uint32_t id) {
  return classNumber == kComparisonClass || Listed(kNoBody, id);
}

// One object of each class, fresh for every member, so that no member's
// call sees what an earlier one changed: a session, an item connected to a
// stored body, a chunk over all of it, a comparison and an empty
// collection.
struct Objects {
  ObjectRef byClass[6];
};

class MemberDispatchTest : public testing::SessionModuleTest {
 protected:
  void SeedStore() override {
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", StoreBodyNote());
    noteIdText_ = id;
    DbClose(db_);  // the module opens the database on its own
    db_ = 0;
  }

  Objects Fresh() {
    Objects o;
    o.byClass[1] = session_;
    o.byClass[2] = host_.Create("KeldoRTItem").value.object();
    EXPECT_FALSE(host_.Call(o.byClass[2], "Connect", {"", "test.rzd", noteIdText_, "Body"}).error.raised());
    o.byClass[3] = host_.Call(o.byClass[2], "DefineChunk", {"Everything"}).value.object();
    o.byClass[4] = host_.Create("KeldoRTComparison").value.object();
    o.byClass[5] = host_.Create("KeldoCollection").value.object();
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(o.byClass[n].null()) << "class " << n;
    return o;
  }

  // A plain value of a parameter's type: an empty text, a zero, or the
  // fresh object of the class it names.
  static ScriptValue Neutral(std::uint32_t word, const Objects& o) {
    switch (RsxWordKind(word)) {
      case rsx_word::kInteger: return ScriptValue::Integer(0);
      case rsx_word::kLong: return ScriptValue::Long(0);
      case rsx_word::kSingle: return ScriptValue::Single(0);
      case rsx_word::kDouble: return ScriptValue::Double(0);
      case rsx_word::kObject: {
        const std::uint16_t n = RsxWordClassNumber(word);
        return n >= 1 && n <= 5 ? ScriptValue(o.byClass[n]) : ScriptValue();
      }
      default: return ScriptValue("");
    }
  }

  // The log lines of a hook that is not installed (the "not built" answer
  // a pending body gives), since the last clear.
  static std::vector<std::string> NotBuiltLines() {
    const std::string mark = "[status " + std::to_string(st::kNotSupported) + ":";
    std::vector<std::string> out;
    for (const std::string& line : LogLines()) {
      if (line.find(mark) != std::string::npos) out.push_back(line);
    }
    return out;
  }

  // A call the class served: nothing refused by the runtime, no failure
  // saying the class does not carry the member out, no pending hook
  // reached.
  static void ExpectServed(const CallResult& r, std::uint32_t id = 0) {
    EXPECT_NE(r.error.source, ScriptError::Source::Host) << r.error.Describe();
    EXPECT_FALSE(NotCarriedOut(r)) << r.error.Describe();
    EXPECT_EQ(NotBuiltLines(), std::vector<std::string>{}) << id;
  }

  static void ExpectNoBody(std::uint16_t classNumber, const CallResult& r) {
    if (classNumber == 1) {
      EXPECT_TRUE(r.ok()) << r.error.Describe();
    } else {
      EXPECT_TRUE(NotCarriedOut(r)) << r.error.Describe();
    }
  }

  // The method called with no argument at all, as the runtime's call
  // record gives it: the result element only, in a block of exactly that
  // size, so that a body reading past the record is seen by the sanitizers.
  CallResult CallBare(const ObjectRef& object, const MemberInfo& m) {
    std::vector<RsxValue> slots(m.hasResult() ? 1 : 0);
    for (RsxValue& s : slots) RsxClear(s);
    RsxMethodCall call{slots.empty() ? nullptr : slots.data(), static_cast<std::uint16_t>(slots.size()), m.id};
    CallResult r = host_.Send(object, rsx_msg::kCallMethod, &call);
    if (!slots.empty() && slots[0].type == rsx_type::kString && slots[0].v.string != nullptr) {
      host_.Release(slots[0].v.string);
    }
    return r;
  }

  std::string noteIdText_;
};

const char* const kClassNames[] = {"", "KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison",
                                   "KeldoCollection"};

TEST_F(MemberDispatchTest, EveryPropertyIsReadAndWrittenByItsClass) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassInfo* cls = host_.FindClass(kClassNames[n]);
    ASSERT_NE(cls, nullptr);
    for (const PropertyInfo& p : cls->properties) {
      SCOPED_TRACE(cls->name + "." + p.name + " (" + std::to_string(p.id) + ")");
      Objects o = Fresh();
      LogClear();
      const CallResult get = host_.GetById(o.byClass[n], p.id);
      if (HasNoBody(n, p.id)) {
        ExpectNoBody(n, get);
        continue;
      }
      ExpectServed(get);
      LogClear();
      const CallResult set = host_.SetById(o.byClass[n], p.id, Neutral(p.type, o));
      ExpectServed(set);
      // A read-only property refuses the write with a script error.
      if (p.readOnly() && std::find(std::begin(kSilentReadOnly), std::end(kSilentReadOnly), p.id) ==
                              std::end(kSilentReadOnly)) {
        EXPECT_EQ(set.error.source, ScriptError::Source::Script) << set.error.Describe();
      }
    }
  }
}

TEST_F(MemberDispatchTest, EveryMethodReachesItsBody) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassInfo* cls = host_.FindClass(kClassNames[n]);
    ASSERT_NE(cls, nullptr);
    for (const MemberInfo& m : cls->methods) {
      SCOPED_TRACE(cls->name + "." + m.name + " (" + std::to_string(m.id) + ")");
      Objects o = Fresh();
      std::vector<ScriptValue> args;
      for (std::uint32_t word : m.paramTypes()) args.push_back(Neutral(word, o));
      LogClear();
      const CallResult r = host_.CallById(o.byClass[n], m.id, args);
      if (HasNoBody(n, m.id)) {
        ExpectNoBody(n, r);
      } else {
        ExpectServed(r, m.id);
      }
    }
  }
}

// The runtime leaves optional trailing arguments out of the call record; a
// record with fewer arguments than required is a runtime fault the classes
// still survive, with a script error where the body cannot run.
TEST_F(MemberDispatchTest, MissingArgumentsGiveAScriptErrorNotACrash) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassInfo* cls = host_.FindClass(kClassNames[n]);
    ASSERT_NE(cls, nullptr);
    for (const MemberInfo& m : cls->methods) {
      if (HasNoBody(n, m.id)) continue;
      SCOPED_TRACE(cls->name + "." + m.name + " (" + std::to_string(m.id) + ")");
      std::size_t required = 0;
      for (std::uint32_t word : m.paramTypes()) required += RsxWordOptional(word) ? 0 : 1;
      {
        Objects o = Fresh();
        std::vector<ScriptValue> args;
        for (std::size_t i = 0; i < required; ++i) args.push_back(Neutral(m.paramTypes()[i], o));
        LogClear();
        ExpectServed(host_.CallById(o.byClass[n], m.id, args), m.id);
      }
      if (required == 0) continue;
      Objects o = Fresh();
      const CallResult bare = CallBare(o.byClass[n], m);
      EXPECT_EQ(bare.error.source, ScriptError::Source::Script) << bare.error.Describe();
      EXPECT_EQ(bare.error.code, 20036);
      EXPECT_TRUE(o.byClass[n].alive());
    }
  }
}

TEST_F(MemberDispatchTest, EveryEventCanBeBoundAndUnbound) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassInfo* cls = host_.FindClass(kClassNames[n]);
    ASSERT_NE(cls, nullptr);
    Objects o = Fresh();
    for (const MemberInfo& e : cls->events) {
      SCOPED_TRACE(cls->name + "." + e.name + " (" + std::to_string(e.id) + ")");
      EXPECT_EQ(host_.Bind(o.byClass[n], e.name, [](EventArgs&) { return RsxStatus{0}; }), 0);
      EXPECT_EQ(host_.Unbind(o.byClass[n], e.name), 0);
    }
  }
}

// The table of members without a body names only members the classes
// declare.
TEST_F(MemberDispatchTest, TheMembersWithoutABodyAreDeclared) {
  for (const NoBody& nb : kNoBody) {
    bool found = false;
    for (const ClassInfo* cls : host_.Classes()) found = found || cls->FindMethodById(nb.id) != nullptr;
    EXPECT_TRUE(found) << nb.id << " " << nb.why;
  }
}

}  // namespace
}  // namespace vorta
