// The module entry, instance factory, class control and session lifecycle,
// driven in-process through a recording runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "script/classes/class_factory.h"
#include "script/classes/class_ids.h"
#include "script/session/json_services.h"
#include "script/session/rsxapplx.h"
#include "script/session/rsxsess.h"
#include "script/session/match_state.h"
#include "script/session/session_methods.h"
#include "tests/script/fake_runtime.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using testing::FakeRuntime;

// What the probe objects saw.
struct ProbeLog {
  std::vector<std::uint16_t> destroyed;  // class numbers, in order
  bool stateAtEnd = true;                // every probe saw its session state when it ended
  Status failWith = 0;                   // construction status of the next probes
  bool releaseSelfAtEnd = false;         // a probe's teardown releases the probe itself
  Status reservedAnswer = lib::kNotHandled;
  std::uint32_t eventBit = 0;            // 0: the base behaviour
  Status methodAnswer = lib::kNotDispatched;
};
ProbeLog gLog;

template <std::uint16_t N>
class Probe : public SessionBoundObject {
 public:
  Probe(KeldoSession* session, RsxMethodCall* parameter) : SessionBoundObject(session, N), parameter_(parameter) {
    setConstructionStatus(gLog.failWith);
  }
  ~Probe() override {
    gLog.destroyed.push_back(N);
    if (session() != nullptr && session()->state == nullptr) gLog.stateAtEnd = false;
    if (gLog.releaseSelfAtEnd) {
      RsxInstanceDescriptor d{static_cast<RSXBase*>(this), kClassWordBase + N, 0};
      ClassControl(context(), rsx_msg::kRelease, &d, nullptr);
    }
  }
  Status ExecuteMethod(RsxMethodCall*) override { return gLog.methodAnswer; }
  Status ReservedMessage(std::uint32_t message, void* parameter) override {
    return gLog.reservedAnswer == lib::kNotHandled ? RSXBase::ReservedMessage(message, parameter)
                                                    : gLog.reservedAnswer;
  }
  std::uint32_t EventBit(std::uint32_t id) override { return gLog.eventBit != 0 ? gLog.eventBit : RSXBase::EventBit(id); }
  RsxMethodCall* parameter() const { return parameter_; }

 private:
  RsxMethodCall* parameter_;
};

constexpr ScriptClassFactory kProbes[] = {
    ClassFactoryOf<Probe<2>>(2),
    ClassFactoryOf<Probe<3>>(3),
    ClassFactoryOf<Probe<4>>(4),
    ClassFactoryOf<Probe<5>>(5),
};

class ScriptSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = ProbeLog{};
    InstallClassFactories(kProbes);
    LogClear();
  }
  void TearDown() override {
    gLog = ProbeLog{};
    for (FakeRuntime* r : {&rt, &other}) ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(r->context()), 0);
    EXPECT_EQ(FirstSession(), nullptr);
  }

  static std::int32_t Send(FakeRuntime& r, std::uint32_t message, void* instance, std::uint32_t classNumber,
                           void* parameter = nullptr) {
    RsxInstanceDescriptor d{instance, kClassWordBase + classNumber, 0};
    return ClassControl(r.context(), message, &d, parameter);
  }
  static RSXBase* Create(FakeRuntime& r, std::uint32_t classNumber, Status* status = nullptr,
                         RsxMethodCall* parameter = nullptr) {
    RsxInstanceDescriptor d{nullptr, kClassWordBase + classNumber, 0};
    const Status s = CreateInstance(r.context(), &d, parameter);
    if (status != nullptr) *status = s;
    return static_cast<RSXBase*>(d.instance);
  }
  static bool Ended(const FakeRuntime& r, const void* object) {
    return std::find(r.ended.begin(), r.ended.end(), object) != r.ended.end();
  }

  FakeRuntime rt;
  FakeRuntime other;
};

// The five classes are numbered 1 to 5; the module answers their count and
// class words by those bounds.
TEST(ClassNumbers, FirstAndLastClass) {
  static_assert(RSXGetFirstClassId() == class_number::kSession);
  EXPECT_EQ(RSXGetFirstClassId(), 1);
  EXPECT_EQ(RSXGetLastClassId(), 5);
  EXPECT_EQ(RSXGetLastClassId(), class_number::kCollection);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kClassCount, 0, 0), RSXGetLastClassId());
}

TEST_F(ScriptSessionTest, AnItemFirstCreatesTheSessionThatNewSessionReturns) {
  Status s = 1;
  RsxMethodCall args{nullptr, 0, item_member::kNew};
  RSXBase* item = Create(rt, 2, &s, &args);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(static_cast<Probe<2>*>(item)->parameter(), &args);  // handed on unchanged
  RSXRsiSession* session = FindSession(rt.context());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(rt.liveBlocks(), 2u);
  EXPECT_EQ(static_cast<SessionBoundObject*>(item)->session(), session->data());
  EXPECT_EQ(session->itemList, item);

  EXPECT_EQ(Create(rt, 1), session);
  EXPECT_EQ(Create(rt, 1), session);
  EXPECT_EQ(rt.liveBlocks(), 2u);
  EXPECT_EQ(session->kind(), ObjectKind::Session);
  EXPECT_STREQ(session->className(), "Vorta");
  EXPECT_STREQ(session->data()->productName, "Vorta");
  EXPECT_EQ(SessionObjectOf(session->data()), session);
  EXPECT_EQ(SessionContext(session->data()), rt.context());
  ASSERT_NE(session->data()->state, nullptr);
  // The pool starts with one free block of the largest class.
  std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
  KeldoPoolStatistics(session->data(), &blocks, &bytes, &inUse, &bytesInUse);
  EXPECT_EQ(blocks, 1u);
  EXPECT_EQ(bytes, 65406u);
  EXPECT_EQ(inUse, 0u);
}

TEST_F(ScriptSessionTest, TwoContextsHaveTwoSessionsAndUnloadEndsOnlyItsOwn) {
  RSXBase* itemA = Create(rt, 2);
  RSXBase* itemB = Create(other, 2);
  RSXRsiSession* a = FindSession(rt.context());
  RSXRsiSession* b = FindSession(other.context());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(FirstSession(), b);  // newest first
  EXPECT_EQ(NextSession(b), a);

  EXPECT_EQ(ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 0);
  EXPECT_EQ(FindSession(rt.context()), nullptr);
  EXPECT_EQ(rt.liveBlocks(), 0u);
  EXPECT_TRUE(Ended(rt, itemA));
  EXPECT_TRUE(Ended(rt, a));
  EXPECT_EQ(FindSession(other.context()), b);
  EXPECT_EQ(b->itemList, itemB);
  EXPECT_EQ(other.liveBlocks(), 2u);
  EXPECT_TRUE(other.ended.empty());
  RsxMethodCall call{nullptr, 0, item_member::kCommit};
  EXPECT_EQ(Send(other, rsx_msg::kCallMethod, itemB, 2, &call), lib::kNotDispatched);
  // A context without a session: nothing happens.
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 0);
  // A later request makes a new session.
  EXPECT_NE(Create(rt, 1), nullptr);
  EXPECT_NE(FindSession(rt.context()), nullptr);
}

// What the installed session-end release saw last (it stays installed: a
// release is never taken out).
struct EndHookLog {
  KeldoSession* session = nullptr;
  bool objectsGone = false;
  bool stateLive = false;
};
EndHookLog gEndHook;

void RecordSessionEnd(KeldoSession* session) {
  gEndHook.session = session;
  gEndHook.stateLive = session->state != nullptr;
  RSXRsiSession* owner = SessionObjectOf(session);
  gEndHook.objectsGone = owner != nullptr && owner->itemList == nullptr;
}

TEST_F(ScriptSessionTest, SessionEndRunsTheInstalledReleaseOnce) {
  gEndHook = {};
  InstallSessionEndHook(&RecordSessionEnd);
  Create(rt, 2);
  RSXRsiSession* session = FindSession(rt.context());
  ASSERT_NE(session, nullptr);
  KeldoSession* data = session->data();
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 0);
  EXPECT_EQ(gEndHook.session, data);
  EXPECT_TRUE(gEndHook.objectsGone);
  EXPECT_TRUE(gEndHook.stateLive);
}

TEST_F(ScriptSessionTest, VersionGettersFollowTheCompiledVersionCheck) {
  RsxVersionCheck check{1405, 0};
  CheckCompiledVersion(&check);
  EXPECT_DOUBLE_EQ(GetCompiledVersion(), 1.405);
  EXPECT_NEAR(GetLibraryVersion(), 5.76, 1e-6);
}

TEST_F(ScriptSessionTest, ReleaseAndDestroyRules) {
  RSXRsiSession* session = static_cast<RSXRsiSession*>(Create(rt, 1));
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(Send(rt, rsx_msg::kAddRef, session, 1), 0);
  EXPECT_EQ(Send(rt, rsx_msg::kAddRef, session, 1), 0);
  EXPECT_EQ(session->referenceCount(), 2u);
  EXPECT_EQ(Send(rt, rsx_msg::kRelease, session, 1), 0);
  EXPECT_EQ(Send(rt, rsx_msg::kRelease, session, 1), 0);
  EXPECT_EQ(Send(rt, rsx_msg::kRelease, session, 1), 0);  // stays at 0
  EXPECT_EQ(session->referenceCount(), 0u);
  EXPECT_EQ(FindSession(rt.context()), session);
  EXPECT_TRUE(rt.ended.empty());

  RSXBase* item = Create(rt, 2);
  Send(rt, rsx_msg::kAddRef, item, 2);
  Send(rt, rsx_msg::kAddRef, item, 2);
  Send(rt, rsx_msg::kRelease, item, 2);
  EXPECT_TRUE(gLog.destroyed.empty());
  Send(rt, rsx_msg::kRelease, item, 2);
  EXPECT_EQ(gLog.destroyed, std::vector<std::uint16_t>{2});
  EXPECT_TRUE(Ended(rt, item));
  EXPECT_EQ(session->itemList, nullptr);
  EXPECT_EQ(rt.liveBlocks(), 1u);

  // A release on the way through destruction does not destroy again.
  gLog.releaseSelfAtEnd = true;
  RSXBase* chunk = Create(rt, 3);
  Send(rt, rsx_msg::kAddRef, chunk, 3);
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, chunk, 3), 0);
  EXPECT_EQ(gLog.destroyed, (std::vector<std::uint16_t>{2, 3}));
  RSXBase* chunk2 = Create(rt, 3);
  Send(rt, rsx_msg::kAddRef, chunk2, 3);
  Send(rt, rsx_msg::kRelease, chunk2, 3);
  EXPECT_EQ(gLog.destroyed, (std::vector<std::uint16_t>{2, 3, 3}));
  EXPECT_EQ(rt.liveBlocks(), 1u);
  gLog.releaseSelfAtEnd = false;

  // Destroying the session ends it; the next request makes a new one.
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, session, 1), 0);
  EXPECT_EQ(FindSession(rt.context()), nullptr);
  EXPECT_EQ(rt.liveBlocks(), 0u);
}

TEST_F(ScriptSessionTest, FailedCreationsHandOutNothing) {
  // A class outside the five: 23, and the session exists all the same.
  Status s = 0;
  EXPECT_EQ(Create(rt, 6, &s), nullptr);
  EXPECT_EQ(s, lib::kBadClass);
  EXPECT_NE(FindSession(rt.context()), nullptr);
  RsxInstanceDescriptor bad{nullptr, kClassWordBase, 0};
  EXPECT_EQ(ClassControl(rt.context(), rsx_msg::kCreate, &bad, nullptr), 1);

  // No memory for the object: 12 and no instance.
  rt.failAllocationsAfter(0);
  EXPECT_EQ(Create(rt, 2, &s), nullptr);
  EXPECT_EQ(s, lib::kNoObjectMemory);
  RsxInstanceDescriptor d{nullptr, kClassWordBase + 2, 0};
  EXPECT_EQ(ClassControl(rt.context(), rsx_msg::kCreate, &d, nullptr), 1);
  EXPECT_EQ(d.instance, nullptr);
  rt.failAllocationsAfter(-1);

  // No memory for the session.
  other.failAllocationsAfter(0);
  EXPECT_EQ(Create(other, 1, &s), nullptr);
  EXPECT_EQ(s, lib::kNoObjectMemory);
  EXPECT_EQ(FindSession(other.context()), nullptr);

  // A constructor that fails: its status, and the object is given up
  // without being announced.
  gLog.failWith = 1027;
  const std::size_t blocks = rt.liveBlocks();
  EXPECT_EQ(Create(rt, 4, &s), nullptr);
  EXPECT_EQ(s, 1027);
  EXPECT_EQ(rt.liveBlocks(), blocks);
  EXPECT_TRUE(rt.ended.empty());
  EXPECT_EQ(FindSession(rt.context())->comparisonList, nullptr);
  EXPECT_EQ(gLog.destroyed, std::vector<std::uint16_t>{4});
}

// Each class's list by its own pair: out of the list and back at its end.
TEST_F(ScriptSessionTest, LiveListsOfEveryClassTakeObjectsOutAndBack) {
  struct Case {
    std::uint16_t classNumber;
    void (*add)(KeldoSession*, RSXBase*);
    void (*remove)(KeldoSession*, RSXBase*);
    RSXBase* RSXRsiSession::*head;
    RSXBase* RSXRsiSession::*tail;
  };
  const Case cases[] = {
      {class_number::kItem, &RegisterItemObject, &UnregisterItemObject, &RSXRsiSession::itemList,
       &RSXRsiSession::itemTail},
      {class_number::kChunk, &RegisterChunkObject, &UnregisterChunkObject, &RSXRsiSession::chunkList,
       &RSXRsiSession::chunkTail},
      {class_number::kComparison, &RegisterComparisonObject, &UnregisterComparisonObject,
       &RSXRsiSession::comparisonList, &RSXRsiSession::comparisonTail},
      {class_number::kCollection, &RegisterCollectionObject, &UnregisterCollectionObject,
       &RSXRsiSession::collectionList, &RSXRsiSession::collectionTail},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.classNumber);
    RSXBase* a = Create(rt, k.classNumber);
    RSXBase* b = Create(rt, k.classNumber);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    RSXRsiSession* s = FindSession(rt.context());
    ASSERT_EQ(s->*k.head, a);
    k.remove(s->data(), a);
    EXPECT_EQ(s->*k.head, b);
    EXPECT_EQ(b->previous, nullptr);
    k.remove(s->data(), a);  // not in the list: nothing
    EXPECT_EQ(s->*k.head, b);
    k.add(s->data(), a);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->previous, b);
    EXPECT_EQ(s->*k.tail, a);
    EXPECT_EQ(Send(rt, rsx_msg::kDestroy, a, k.classNumber), 0);
    EXPECT_EQ(Send(rt, rsx_msg::kDestroy, b, k.classNumber), 0);
    EXPECT_EQ(s->*k.head, nullptr);
  }
  // A session record without a session object has no lists.
  KeldoSession bare;
  RegisterItemObject(&bare, nullptr);
  UnregisterCollectionObject(&bare, nullptr);
  EXPECT_EQ(SessionObjectOf(&bare), nullptr);
}

TEST_F(ScriptSessionTest, LiveListsKeepCreationOrder) {
  RSXBase* a = Create(rt, 2);
  RSXBase* b = Create(rt, 2);
  RSXBase* c = Create(rt, 2);
  RSXRsiSession* s = FindSession(rt.context());
  const auto linked = [](const RSXBase* x, const RSXBase* y) { return x->next == y && y->previous == x; };
  ASSERT_EQ(s->itemList, a);
  EXPECT_TRUE(linked(a, b));
  EXPECT_TRUE(linked(b, c));
  // An object leaves its list when it is destroyed.
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, b, 2), 0);
  EXPECT_TRUE(linked(a, c));
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, a, 2), 0);
  EXPECT_EQ(s->itemList, c);
  EXPECT_EQ(c->previous, nullptr);
  RSXBase* d = Create(rt, 2);
  RSXBase* e = Create(rt, 2);
  EXPECT_TRUE(linked(c, d));
  EXPECT_TRUE(linked(d, e));
  EXPECT_EQ(s->itemTail, e);
  // The last one out: the next append follows the one before it.
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, e, 2), 0);
  EXPECT_EQ(s->itemTail, d);
  EXPECT_EQ(d->next, nullptr);
  RSXBase* f = Create(rt, 2);
  EXPECT_TRUE(linked(d, f));
  EXPECT_EQ(s->itemTail, f);
  // Lists of a session record without a session object do nothing.
  KeldoSession bare;
  UnregisterChunkObject(&bare, c);
  EXPECT_EQ(SessionObjectOf(&bare), nullptr);
  EXPECT_EQ(SessionContext(&bare), nullptr);
}

TEST_F(ScriptSessionTest, TheSessionsEndEndsEveryLiveObjectBeforeItsMemory) {
  RSXBase* item1 = Create(rt, 2);
  RSXBase* chunk = Create(rt, 3);
  RSXBase* comparison = Create(rt, 4);
  RSXBase* collection = Create(rt, 5);
  RSXBase* item2 = Create(rt, 2);
  RSXRsiSession* s = FindSession(rt.context());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->comparisonList, comparison);
  EXPECT_EQ(s->collectionList, collection);
  EXPECT_EQ(s->chunkList, chunk);
  EXPECT_EQ(rt.liveBlocks(), 6u);

  EXPECT_EQ(ModuleMessageProc(rsx_mod::kUnload, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 0);
  // Comparisons and collections too: none keeps a pointer to the freed session.
  EXPECT_EQ(gLog.destroyed, (std::vector<std::uint16_t>{4, 5, 2, 2, 3}));
  EXPECT_TRUE(gLog.stateAtEnd);
  for (const void* o : {item1, item2, chunk, comparison, collection}) EXPECT_TRUE(Ended(rt, o));
  EXPECT_EQ(rt.ended.back(), s);
  EXPECT_EQ(rt.liveBlocks(), 0u);
  EXPECT_EQ(rt.badFrees, 0u);
}

TEST_F(ScriptSessionTest, LoadRegistersTheFiveClassesInOrder) {
  ModuleMessageProc(rsx_mod::kName, reinterpret_cast<std::uintptr_t>("libvorta.so"), 0);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kLoad, reinterpret_cast<std::uintptr_t>(rt.context()), 77), 0);
  ASSERT_EQ(rt.registered.size(), 5u);
  const char* names[] = {"KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection"};
  const std::uint32_t counts[5][3] = {{4, 19, 1}, {40, 55, 0}, {96, 135, 6}, {28, 3, 0}, {5, 25, 4}};
  for (std::uint32_t i = 0; i < 5; ++i) {
    const testing::RegisteredClass& c = rt.registered[i];
    EXPECT_EQ(c.number, i + 1);
    EXPECT_EQ(c.name, names[i]);
    EXPECT_EQ(c.version, 5760u);
    EXPECT_EQ(c.moduleName, "libvorta.so");
    EXPECT_EQ(c.controlName, "VortaRSXClassControl");
    EXPECT_EQ(c.classIdCount, 6u);
    EXPECT_EQ(c.loadArgument, 77u);
    EXPECT_EQ(c.properties, counts[i][0]);
    EXPECT_EQ(c.methods, counts[i][1]);
    EXPECT_EQ(c.events, counts[i][2]);
  }
  // Names from the id table, not the records' own texts.
  EXPECT_EQ(rt.registered[1].propertyNames[9], "HyperlinkFont");
  EXPECT_EQ(rt.registered[1].methodNames[39], "");  // 2140
  EXPECT_EQ(rt.registered[2].methodNames[5], "AppendRow");
  EXPECT_EQ(rt.liveStrings(), 0u);  // every wide name given back
  ASSERT_NE(UserBreakCheck, nullptr);
  HostSetUserBreak(true);
  EXPECT_TRUE(UserBreakCheck());
  HostSetUserBreak(false);
  EXPECT_FALSE(UserBreakCheck());
}

TEST_F(ScriptSessionTest, RegistrationStopsAtTheFirstFailure) {
  rt.registerAnswers[1] = kRsxAlreadyRegistered;  // success
  rt.registerAnswers[2] = 99;
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kLoad, reinterpret_cast<std::uintptr_t>(rt.context()), 0), 99);
  EXPECT_EQ(rt.registered.size(), 3u);
  EXPECT_EQ(rt.liveStrings(), 0u);
  other.registerAnswers[1] = kRsxAlreadyRegistered;
  EXPECT_EQ(RegisterClasses(other.context(), 0, nullptr), 0);
  EXPECT_EQ(other.registered.size(), 5u);
}

TEST_F(ScriptSessionTest, ModuleMessages) {
  for (std::uintptr_t m = 0; m <= 12; ++m) {
    const bool handled = m <= 5 || m == 11;
    EXPECT_EQ(ModuleMessageProc(rsx_mod::kQuery, m, 0), handled ? 0 : 2) << m;
  }
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kQuery, 4096, 0), 0);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kQuery, 4097, 0), 2);
  RsxEntryRecord record{sizeof(RsxEntryRecord), 0, nullptr};
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kVersion, reinterpret_cast<std::uintptr_t>(&record), 0), 0);
  EXPECT_EQ(record.version, 0x20000u);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kGetProc, 2, 0), reinterpret_cast<std::intptr_t>(&ObjectMessageProc));
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kGetProc, 1, 0), 1);
  EXPECT_EQ(ModuleMessageProc(5, 0, 0), 1);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kClassCount, 0, 0), 5);
  for (std::uintptr_t i = 0; i < 5; ++i) EXPECT_EQ(ModuleMessageProc(rsx_mod::kClassAt, i, 0), 1 + static_cast<std::intptr_t>(i));
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kClassAt, 5, 0), 1);
  EXPECT_EQ(ModuleMessageProc(rsx_mod::kClassAt, static_cast<std::uintptr_t>(-1), 0), 1);
  EXPECT_EQ(ModuleMessageProc(8, 0, 0), -1);
  EXPECT_EQ(ModuleMessageProc(4096, 0, 0), -1);

  RsxEntryRecord entry{sizeof(RsxEntryRecord), 0, nullptr};
  EXPECT_EQ(ModuleMainEntry(&entry), &entry);
  EXPECT_EQ(entry.version, kRsxInterfaceVersion);
  EXPECT_EQ(entry.moduleProc, &ModuleMessageProc);
}

TEST_F(ScriptSessionTest, InstanceMessagesWithoutAnOperationOfTheirOwn) {
  EXPECT_EQ(ClassControl(rt.context(), rsx_msg::kNothing275, nullptr, nullptr), 0);
  for (std::uint32_t m = 381; m <= 391; ++m) {
    EXPECT_EQ(ClassControl(rt.context(), m, nullptr, nullptr), 18) << m;
    EXPECT_EQ(Send(rt, m, nullptr, 2), 18) << m;
  }
  for (std::uint32_t m : {277u, 278u, 279u, 300u, 263u, 265u, 258u}) EXPECT_EQ(Send(rt, m, nullptr, 2), 18) << m;

  RSXBase* item = Create(rt, 2);
  for (std::uint32_t m : {259u, 270u, 277u, 278u, 279u}) EXPECT_EQ(Send(rt, m, item, 2), 18) << m;
  EXPECT_EQ(Send(rt, 300, item, 2), 0);  // slot 7
  EXPECT_EQ(Send(rt, 271, item, 2), 0);
  RsxInstanceDescriptor d{item, kClassWordBase + 2, 0};
  EXPECT_EQ(ObjectMessageProc(rt.context(), 271, &d, nullptr), 18);
  EXPECT_EQ(ObjectMessageProc(rt.context(), 274, &d, nullptr), 18);
  gLog.reservedAnswer = 0;
  EXPECT_EQ(Send(rt, 279, item, 2), 57);
  EXPECT_EQ(Send(rt, 277, item, 2), 0);
  gLog.reservedAnswer = lib::kNotHandled;

  // Property and method answers go back unchanged, sign-extended.
  RsxMethodCall call{nullptr, 0, item_member::kCommit};
  EXPECT_EQ(Send(rt, rsx_msg::kCallMethod, item, 2, &call), 35);
  gLog.methodAnswer = 0xFFFF;
  EXPECT_EQ(Send(rt, rsx_msg::kCallMethod, item, 2, &call), -1);
  // The compiled-version check goes to slot 7 through the object procedure.
  RsxVersionCheck check{1399, 7};
  EXPECT_EQ(ObjectMessageProc(rt.context(), rsx_msg::kCompiledVersion, &d, &check), 0);
  EXPECT_EQ(check.answer, 7u);
  // A class that is not ours: refused, nothing touched.
  EXPECT_EQ(Send(rt, rsx_msg::kDestroy, item, 9), lib::kBadClass);
  EXPECT_TRUE(gLog.destroyed.empty());
}

TEST_F(ScriptSessionTest, EventBindingAndInterfaceQuery) {
  RSXBase* item = Create(rt, 2);
  auto id = [](std::uintptr_t n) { return reinterpret_cast<void*>(n); };
  EXPECT_EQ(Send(rt, rsx_msg::kBindEvent, item, 2, id(session_member::kActOnItem)), 0);
  EXPECT_EQ(item->eventMask(), 0);  // bit 23 lies beyond the 16-bit mask
  gLog.eventBit = 35;               // taken modulo 32
  EXPECT_EQ(Send(rt, rsx_msg::kBindEvent, item, 2, id(chunk_member::kActOnReplaceText)), 0);
  EXPECT_EQ(item->eventMask(), 1u << 3);
  EXPECT_EQ(Send(rt, rsx_msg::kUnbindEvent, item, 2, id(chunk_member::kActOnReplaceText)), 0);
  EXPECT_EQ(item->eventMask(), 0);

  void* out = &out;
  EXPECT_EQ(item->QueryInterface(&kObjectControlInterface, &out), 0);
  EXPECT_EQ(out, item);
  EXPECT_EQ(item->referenceCount(), 1u);
  EXPECT_EQ(item->QueryInterface(GetClassDescriptor(2), &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(item->referenceCount(), 1u);
}

TEST_F(ScriptSessionTest, CompiledVersionCheck) {
  struct Case {
    std::uint32_t version;
    std::uint32_t answer;
    const char* shown;
  };
  const Case cases[] = {
      {1400, 1, nullptr}, {1410, 1, nullptr}, {1500, 1, nullptr}, {999999, 1, nullptr},
      {1399, 0, "1.399"}, {1411, 0, "1.411"}, {1499, 0, "1.499"}, {0, 0, "0.000"},
  };
  RSXBase* item = Create(rt, 2);
  for (const Case& c : cases) {
    LogClear();
    RsxVersionCheck check{c.version, 7};
    EXPECT_EQ(Send(rt, rsx_msg::kCompiledVersion, item, 2, &check), 0);
    EXPECT_EQ(check.answer, c.answer) << c.version;
    EXPECT_EQ(CompiledVersion(), c.version);
    if (c.shown == nullptr) {
      EXPECT_TRUE(LogLines().empty()) << c.version;
      continue;
    }
    const std::string text =
        std::string("Vorta: Script compiled under ") + c.shown + " must be recompiled for this version.";
    EXPECT_TRUE(LogContains("[host] " + text)) << c.version;
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1) << c.version;
  }
  // Also without an instance.
  RsxVersionCheck check{1401, 0};
  EXPECT_EQ(Send(rt, rsx_msg::kCompiledVersion, nullptr, 1, &check), 0);
  EXPECT_EQ(check.answer, 1u);
}

TEST_F(ScriptSessionTest, MatchStateRelease) {
  RSXRsiSession* s = static_cast<RSXRsiSession*>(Create(rt, 1));
  KeldoSession* data = s->data();
  auto* ms = new MatchState(data);
  EXPECT_EQ(ms->session, data);
  EXPECT_EQ(ms->keyBuffer, nullptr);
  EXPECT_EQ(ms->matchMode, kMatchWholeWord);
  MemHandle h[5] = {};
  for (MemHandle& x : h) ASSERT_EQ(MemAlloc(kMemTypeDefault, 16, &x), 0);
  ms->keyTables[0] = h[0];
  ms->keyTables[1] = h[1];
  ms->keyTables[2] = h[2];
  ms->keyTables[4] = h[3];  // after the first 0: not a key table
  ms->lookup = h[4];
  ms->keyBuffer = KeldoAllocate(data, __LINE__, "test", 100, 1);
  ms->keyBuffer2 = KeldoAllocate(data, __LINE__, "test", 100, 1);
  DeleteMatchState(ms, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(MemValid(h[i]));
    EXPECT_EQ(ms->keyTables[i], 0u);
  }
  EXPECT_TRUE(MemValid(h[3]));
  EXPECT_EQ(ms->keyTables[4], h[3]);
  EXPECT_FALSE(MemValid(h[4]));
  EXPECT_EQ(ms->lookup, 0u);
  EXPECT_EQ(ms->keyBuffer, nullptr);
  EXPECT_EQ(ms->keyBuffer2, nullptr);
  std::uint32_t blocks = 0, bytes = 0, inUse = 1, bytesInUse = 0;
  KeldoPoolStatistics(data, &blocks, &bytes, &inUse, &bytesInUse);
  EXPECT_EQ(inUse, 0u);
  MemFree(h[3]);
  ms->keyTables[4] = 0;

  // The session's release: the state goes, the cache and the lock are cleared.
  data->state->matchState = ms;
  data->state->linkMatchingLock = 1;
  std::strcpy(s->matchCache.texts[1], "view");
  std::strcpy(s->matchCache.shortTexts[0], "key");
  s->matchCache.keyTableCount = 3;
  s->matchCache.cachedObject = s;
  ReleaseMatchState(data);
  EXPECT_EQ(data->state->matchState, nullptr);
  EXPECT_EQ(data->state->linkMatchingLock, 0u);
  EXPECT_STREQ(s->matchCache.texts[1], "");
  EXPECT_STREQ(s->matchCache.shortTexts[0], "");
  EXPECT_EQ(s->matchCache.keyTableCount, 0);
  EXPECT_EQ(s->matchCache.cachedObject, nullptr);
  ReleaseMatchState(data);  // nothing held: only the clearing
}

// The JSON module installs the services; until then each fails and says so.
TEST(JsonServices, FailUntilTheJsonModuleInstallsThem) {
  std::uint32_t count = 7;
  EXPECT_EQ(CurrentJsonServices().addDocsFromJson(nullptr, 0, 3, R"([{"A":"1"}])", "", &count), lib::kNotBuilt);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace vorta
