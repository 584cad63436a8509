// The runtime stand-in driven end to end through the probe module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/test_host.h"

namespace vorta {

void PrintTo(const ScriptValue& v, std::ostream* os) { *os << "[" << static_cast<int>(v.kind()) << "] " << v.ToText(); }

namespace {

constexpr char kProbe[] = PROBE_MODULE_PATH;

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptError error;
    ASSERT_EQ(host.Load(kProbe, 0, &error), 0) << error.Describe();
  }

  ObjectRef NewProbe(std::vector<ScriptValue> args = {}) {
    CallResult r = host.Create("RtProbe", std::move(args));
    EXPECT_TRUE(r.ok()) << r.error.Describe();
    return r.value.object();
  }

  // Nothing the module or the host handed out is left over.
  void ExpectNoLeaks() {
    const HostStats s = host.Stats();
    EXPECT_EQ(s.liveStrings, 0u);
    EXPECT_EQ(s.liveTexts, 0u);
    EXPECT_EQ(s.badReleases, 0u);
  }

  TestHost host;
};

TEST_F(RuntimeTest, RegistrationKeepsTheTablesWithWideNamesConvertedBack) {
  ASSERT_EQ(host.Classes().size(), 1u);
  const ClassInfo* c = host.FindClass("rtprobe");  // names ignore case
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "RtProbe");
  EXPECT_EQ(c->number, 1u);
  EXPECT_EQ(c->version, 1000u);
  EXPECT_EQ(c->id.word, 0x5E5E0001u);
  EXPECT_EQ(c->controlName, "ProbeClassControl");
  EXPECT_EQ(c->moduleName, "librsxprobe.so");

  ASSERT_EQ(c->properties.size(), 2u);
  EXPECT_EQ(c->properties[1].name, "Count");
  EXPECT_TRUE(c->properties[1].readOnly());
  EXPECT_FALSE(c->properties[0].readOnly());

  ASSERT_EQ(c->methods.size(), 7u);
  const MemberInfo* add = c->FindMethod("ADD");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->id, 111u);
  EXPECT_EQ(add->types, (std::vector<std::uint32_t>{0x802, 0xFFFF8209, 0x802, 0x2}));
  EXPECT_EQ(add->paramNames, (std::vector<std::string>{"Amount", "Total"}));
  EXPECT_TRUE(add->hasResult());
  const MemberInfo* spawn = c->FindMethod("Spawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_TRUE(spawn->paramTypes().empty());
  EXPECT_FALSE(c->FindMethod("Fail")->hasResult());

  ASSERT_EQ(c->events.size(), 1u);
  EXPECT_EQ(c->events[0].name, "OnText");
  EXPECT_EQ(c->events[0].types, (std::vector<std::uint32_t>{0x806, 0x6, 0x2}));
  EXPECT_EQ(c->events[0].paramNames, (std::vector<std::string>{"Text", "Reply", "Count"}));
  // The wide names the module made for the description were given back.
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, PropertiesReadAndWrite) {
  ObjectRef p = NewProbe({"first"});
  EXPECT_EQ(host.Get(p, "Label").value, ScriptValue("first"));
  ASSERT_TRUE(host.Set(p, "label", "second").ok());
  EXPECT_EQ(host.Get(p, "Label").value, ScriptValue("second"));
  EXPECT_EQ(host.Get(p, "Count").value, ScriptValue::Long(0));
  // Numbers given for a String property arrive as text.
  ASSERT_TRUE(host.Set(p, "Label", 42).ok());
  EXPECT_EQ(host.Get(p, "Label").value, ScriptValue("42"));
  p.reset();
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, MethodWithByReferenceArgumentWritesBack) {
  ObjectRef p = NewProbe();
  std::vector<ScriptValue> args{5, 10};
  CallResult r = host.Call(p, "Add", args);
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_EQ(r.value, ScriptValue::Long(1));
  EXPECT_EQ(args[1], ScriptValue::Long(15));  // Total is by reference
  EXPECT_EQ(args[0], ScriptValue::Long(5));   // Amount is by value
  r = host.Call(p, "Add", args);
  EXPECT_EQ(args[1], ScriptValue::Long(20));
  EXPECT_EQ(host.Get(p, "Count").value, ScriptValue::Long(2));
}

TEST_F(RuntimeTest, ByReferenceStringsSwappedByTheModuleAreReleasedOnce) {
  ObjectRef p = NewProbe();
  std::vector<ScriptValue> args{"left", "right"};
  ASSERT_TRUE(host.Call(p, "Swap", args).ok());
  EXPECT_EQ(args[0], ScriptValue("right"));
  EXPECT_EQ(args[1], ScriptValue("left"));
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, StringsKeepNonAsciiTextAndOptionalParameters) {
  ObjectRef p = NewProbe();
  struct Case {
    std::vector<ScriptValue> args;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{"plain"}, "plain"},
      {{"caf\xC3\xA9 ", "\xF0\x9F\x98\x80"}, "caf\xC3\xA9 \xF0\x9F\x98\x80"},  // é and an emoji (a surrogate pair)
      {{""}, ""},
  };
  for (const Case& c : cases) {
    CallResult r = host.Call(p, "Echo", std::vector<ScriptValue>(c.args));
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value, ScriptValue(c.want));
  }
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, WrongArgumentsAreRefusedBeforeTheModuleIsCalled) {
  ObjectRef p = NewProbe();
  struct Case {
    const char* method;
    std::vector<ScriptValue> args;
    Status want;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"Echo", {}, st::kRtArgument, "argument 1 (Text) is missing"},
      {"Echo", {"a", "b", "c"}, st::kRtArgument, "takes 2 argument(s), 3 given"},
      {"Add", {"not a number", 1}, st::kRtTypeMismatch, "argument 1 (Amount)"},
      {"Fail", {70000}, st::kRtTypeMismatch, "overflow"},  // Integer is 16 bits
      {"Nope", {}, st::kRtUnknownMember, "has no method Nope"},
  };
  for (const Case& c : cases) {
    CallResult r = host.Call(p, c.method, std::vector<ScriptValue>(c.args));
    EXPECT_EQ(r.error.source, ScriptError::Source::Host) << c.method;
    EXPECT_EQ(r.error.code, c.want) << c.method;
    EXPECT_NE(r.error.text.find(c.fragment), std::string::npos) << r.error.text;
  }
  EXPECT_EQ(host.Get(p, "Count").value, ScriptValue::Long(0));
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, RaisedErrorsAreValuesWithCodeAndText) {
  ObjectRef p = NewProbe();
  CallResult r = host.Call(p, "Fail", {ScriptValue::Integer(20017)});
  EXPECT_EQ(r.error.source, ScriptError::Source::Script);
  EXPECT_EQ(r.error.code, 20017);
  EXPECT_EQ(r.error.text, "Probe failure 20017");
  EXPECT_EQ(r.error.Describe(), "error 20017: Probe failure 20017");

  r = host.Set(p, "Count", 3);
  EXPECT_EQ(r.error.source, ScriptError::Source::Script);
  EXPECT_EQ(r.error.code, 1001);
  // The next call starts clean.
  EXPECT_TRUE(host.Get(p, "Count").ok());
}

TEST_F(RuntimeTest, EventHandlerSeesArgumentsAndChangesByReferenceOnes) {
  ObjectRef p = NewProbe({"before"});
  int calls = 0;
  ASSERT_EQ(host.Bind(p, "OnText",
                      [&](EventArgs& ev) -> RsxStatus {
                        ++calls;
                        EXPECT_EQ(ev.size(), 3u);
                        EXPECT_EQ(ev[0], ScriptValue("ping"));
                        EXPECT_FALSE(ev.byRef(0));
                        EXPECT_TRUE(ev.byRef(1));
                        EXPECT_EQ(ev.source(), p);
                        EXPECT_EQ(ev.event()->name, "OnText");
                        EXPECT_EQ(ev.Set(0, "no"), st::kRtArgument);  // by value
                        EXPECT_EQ(ev.Set(2, "three"), st::kRtTypeMismatch);
                        EXPECT_EQ(ev.Set(1, "pong"), 0);
                        EXPECT_EQ(ev.Set(2, 3), 0);
                        // The handler may call back into the object.
                        EXPECT_EQ(ev.host().Get(ev.source(), "Label").value, ScriptValue("before"));
                        return 0;
                      }),
            0);
  CallResult r = host.Call(p, "Fire", {"ping"});
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.value, ScriptValue::Integer(0));
  EXPECT_EQ(host.Get(p, "Label").value, ScriptValue("pong"));
  EXPECT_EQ(host.Get(p, "Count").value, ScriptValue::Long(3));
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, HandlerStatusGoesBackAndUnboundEventsRunNothing) {
  ObjectRef p = NewProbe({"kept"});
  ASSERT_EQ(host.Bind(p, "OnText", [](EventArgs&) -> RsxStatus { return 7; }), 0);
  EXPECT_EQ(host.Call(p, "Fire", {"x"}).value, ScriptValue::Integer(7));
  EXPECT_EQ(host.Get(p, "Label").value, ScriptValue("kept"));
  ASSERT_EQ(host.Unbind(p, "OnText"), 0);
  EXPECT_EQ(host.Call(p, "Fire", {"x"}).value, ScriptValue::Integer(0));
  EXPECT_EQ(host.Bind(p, "NoSuchEvent", [](EventArgs&) -> RsxStatus { return 0; }), st::kRtUnknownMember);
  ExpectNoLeaks();
}

TEST_F(RuntimeTest, AnErrorOfACallInsideAHandlerStaysWithThatCall) {
  ObjectRef p = NewProbe();
  ScriptError inner;
  ASSERT_EQ(host.Bind(p, "OnText",
                      [&](EventArgs& ev) -> RsxStatus {
                        inner = ev.host().Call(ev.source(), "Fail", {ScriptValue::Integer(20019)}).error;
                        return 0;
                      }),
            0);
  CallResult outer = host.Call(p, "Fire", {"x"});
  EXPECT_TRUE(outer.ok()) << outer.error.Describe();
  EXPECT_EQ(inner.code, 20019);
  EXPECT_EQ(inner.source, ScriptError::Source::Script);
}

TEST_F(RuntimeTest, RawMessagesAndModuleProcedure) {
  ObjectRef p = NewProbe();
  CallResult r = host.Send(p, 275, nullptr);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, ScriptValue::Long(18));  // the probe answers 18 for messages it lacks
  RsxVersionCheck check{1234, 0};
  EXPECT_TRUE(host.SendToClass("RtProbe", rsx_msg::kCompiledVersion, &check).ok());
  EXPECT_EQ(check.answer, 1u);
  EXPECT_EQ(host.SendToClass("Nope", 275, nullptr).error.code, st::kRtUnknownClass);
  RsxModuleProc proc = host.ModuleProc(0);
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc(rsx_mod::kQuery, rsx_mod::kLoad, 0), 0);
  EXPECT_EQ(proc(rsx_mod::kQuery, rsx_mod::kClassCount, 0), 2);
  EXPECT_EQ(host.ModuleProc(1), nullptr);
}

TEST_F(RuntimeTest, ReferencesFollowVariablesAndTheLastReleaseEndsTheObject) {
  ObjectRef p = NewProbe({"parent"});
  const std::size_t blocks = host.Stats().objectBlocks;
  {
    CallResult r = host.Call(p, "Spawn");
    ASSERT_TRUE(r.ok());
    ObjectRef child = r.value.object();
    EXPECT_EQ(child.className(), "RtProbe");
    EXPECT_EQ(host.Get(child, "Label").value, ScriptValue("child of parent"));
    EXPECT_EQ(host.Stats().objectBlocks, blocks + 1);
    ObjectRef copy = child;  // a second variable
    r.value = ScriptValue();
    child.reset();
    EXPECT_TRUE(copy.alive());
    EXPECT_EQ(host.Stats().objectBlocks, blocks + 1);
  }
  EXPECT_EQ(host.Stats().objectBlocks, blocks);
  EXPECT_EQ(host.Stats().endedObjects, 1u);
}

TEST_F(RuntimeTest, DestroyedObjectsRefuseFurtherCalls) {
  ObjectRef p = NewProbe();
  ObjectRef other = p;
  ASSERT_TRUE(host.Destroy(p).ok());
  EXPECT_FALSE(other.alive());
  CallResult r = host.Get(other, "Label");
  EXPECT_EQ(r.error.code, st::kRtObjectEnded);
  EXPECT_EQ(host.Call(ObjectRef(), "Echo", {"x"}).error.code, st::kRtObjectEnded);
  EXPECT_EQ(host.Stats().objectBlocks, 0u);
}

TEST_F(RuntimeTest, ObjectArgumentsAndNothing) {
  ObjectRef p = NewProbe();
  // A String parameter refuses an object.
  CallResult r = host.Call(p, "Echo", {ScriptValue(p)});
  EXPECT_EQ(r.error.code, st::kRtTypeMismatch);
  EXPECT_EQ(ScriptValue(ObjectRef()).ToText(), "Nothing");
  EXPECT_EQ(ScriptValue(p).ToText(), "<RtProbe>");
}

TEST_F(RuntimeTest, AllocationFailureReachesTheScriptAsTheModulesAnswer) {
  host.FailAllocationsAfter(0);
  CallResult r = host.Create("RtProbe");
  EXPECT_EQ(r.error.source, ScriptError::Source::Answer);
  EXPECT_EQ(r.error.code, 12);
  host.FailAllocationsAfter(-1);
  EXPECT_TRUE(host.Create("RtProbe").ok());
  EXPECT_EQ(host.Create("NoSuchClass").error.code, st::kRtUnknownClass);
}

TEST_F(RuntimeTest, CompiledVersionCheckCarriesTheAnswerWord) {
  std::uint32_t answer = 7;
  EXPECT_TRUE(host.CheckCompiledVersion(1500, &answer).ok());
  EXPECT_EQ(answer, 1u);
  EXPECT_TRUE(host.CheckCompiledVersion(99, &answer).ok());
  EXPECT_EQ(answer, 0u);
}

TEST_F(RuntimeTest, UnloadEndsTheModulesObjectsAndRefsOutliveThemSafely) {
  ObjectRef kept = NewProbe();
  host.Unload(UnloadMode::KeepReferences);
  EXPECT_FALSE(host.loaded());
  EXPECT_FALSE(kept.alive());
  EXPECT_EQ(host.Get(kept, "Label").error.code, st::kRtObjectEnded);
  EXPECT_EQ(host.Stats().objectBlocks, 0u);
  EXPECT_EQ(host.Stats().endedObjects, 1u);  // the module's unload ended it
}

TEST(RuntimeLoad, TwoContextsKeepTheirOwnObjects) {
  auto a = std::make_unique<ScriptHost>();
  ScriptHost b;
  ASSERT_EQ(a->Load(kProbe), 0);
  ASSERT_EQ(b.Load(kProbe), 0);
  ObjectRef pa = a->Create("RtProbe", {"a"}).value.object();
  ObjectRef pb = b.Create("RtProbe", {"b"}).value.object();
  a->Unload(UnloadMode::KeepReferences);
  EXPECT_FALSE(pa.alive());
  EXPECT_TRUE(pb.alive());
  EXPECT_EQ(b.Get(pb, "Label").value, ScriptValue("b"));
  a.reset();  // the ref outlives its host
  EXPECT_FALSE(pa.alive());
}

TEST(RuntimeLoad, FailuresNameTheirCause) {
  TestHost host;
  ScriptError error;
  EXPECT_EQ(host.Load("/nonexistent/libnothing.so", 0, &error), st::kRtNoModule);
  EXPECT_EQ(error.source, ScriptError::Source::Host);
  EXPECT_NE(error.text.find("/nonexistent/libnothing.so"), std::string::npos);

  // A malformed class: the runtime raises an error inside the module's trap,
  // and the load answers the trapped status. Nothing stays registered.
  EXPECT_EQ(host.Load(kProbe, 1, &error), st::kRtLoadFailed);
  EXPECT_EQ(error.source, ScriptError::Source::Answer);
  EXPECT_EQ(error.code, st::kRtBadClass);
  EXPECT_TRUE(host.Classes().empty());
  EXPECT_FALSE(host.loaded());

  // Registering a class twice answers 17, which counts as success.
  EXPECT_EQ(host.Load(kProbe, 2, &error), 0) << error.Describe();
  EXPECT_EQ(host.Classes().size(), 1u);
  EXPECT_EQ(host.FindClass("RtProbe")->loadArgument, 2u);
}

}  // namespace
}  // namespace vorta
