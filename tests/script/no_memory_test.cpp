// A script call whose work meets a failed allocation inside the module
// answers the memory error and leaves its objects usable. Each case sweeps
// one call through the runtime stand-in: run after run, the allocator of
// this program (failing_new.h) fails the next allocation the module makes,
// until the call finishes without meeting one. What the program, the
// stand-in and the platform allocate never fails: the allocator tells the
// module's allocations from theirs by the stack. Every run must end in the
// memory error naming the member (or, for an allocation the work could do
// without, in the answer of a run without failures), never in an exception
// that leaves the module; the same call made next must work; and the run
// leaves no string, text or object of the runtime and no note or database
// open (the sanitizer build adds the heap).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/text/xlate.h"
#include "script/classes/error_table.h"
#include "tests/script/failing_new.h"
#include "tests/script/module_fixture.h"

namespace vorta {
namespace {

using testing::ArmFailingNew;
using testing::DisarmFailingNew;

constexpr char kMemoryText[] = "VORTA: Insufficient memory to complete processing: ";
const std::string kWorld = "Ελληνικά · Русский язык · 中文字符 · العربية · 🎉";
const std::string kPage = "<p>" + kWorld + " <b>" + kWorld + "</b></p><ul><li>Ωμέγα</li><li>Жёлтый</li></ul>"
                          "<table><tr><td>表格</td><td dir='rtl'>جدول</td></tr></table>";

// The objects of one run: a document whose Subject and Body hold kWorld,
// an item connected to it, a chunk over everything and a collection of the
// document.
struct RunObjects {
  std::string id;  // of the document, as "NT0000002A"
  ObjectRef item;
  ObjectRef chunk;
  ObjectRef collection;
};

struct SweptCall {
  const char* name;    // of the test
  const char* member;  // as the memory error names it
  std::function<CallResult(TestHost&, RunObjects&)> call;
  // What the objects hold once the call has worked.
  std::function<void(TestHost&, RunObjects&)> check;
  // What the objects are given before the call, when it needs more.
  std::function<void(TestHost&, RunObjects&)> prepare = nullptr;
};

// An attachment of the document's body, from a file of the data directory.
constexpr char kAttachedFile[] = "σημείωμα 📎.txt";
void AttachAFile(TestHost& host, RunObjects& o) {
  ASSERT_TRUE(host.Call(o.chunk, "AppendFileAttachment", {kAttachedFile, kAttachedFile}).ok());
  ASSERT_TRUE(host.Call(o.item, "Save").ok());
}

std::string Text(TestHost& host, const ObjectRef& item) {
  const CallResult r = host.Call(item, "GetAsText");
  EXPECT_TRUE(r.ok()) << r.error.Describe();
  return r.value.text();
}

void HoldsTheFixture(TestHost& host, RunObjects& o) {
  const std::string text = Text(host, o.item);
  EXPECT_NE(text.find(kWorld), std::string::npos) << text;
}

const SweptCall kCalls[] = {
    {"ChunkAppendText", "KeldoRTChunk.AppendText",
     [](TestHost& h, RunObjects& o) { return h.Call(o.chunk, "AppendText", {kWorld, "Bold"}); }, &HoldsTheFixture},
    {"ChunkTextRead", "KeldoRTChunk.Text", [](TestHost& h, RunObjects& o) { return h.Get(o.chunk, "Text"); },
     &HoldsTheFixture},
    {"ChunkTextWrite", "KeldoRTChunk.Text",
     [](TestHost& h, RunObjects& o) { return h.Set(o.chunk, "Text", kWorld + kWorld); }, &HoldsTheFixture},
    {"ChunkChangeParagraph", "KeldoRTChunk.ChangeParagraph",
     [](TestHost& h, RunObjects& o) { return h.Call(o.chunk, "ChangeParagraph", {"BULLET LEFTMARGIN=1.5"}); },
     &HoldsTheFixture},
    {"ChunkAppendHTML", "KeldoRTChunk.AppendHTML",
     [](TestHost& h, RunObjects& o) { return h.Call(o.chunk, "AppendHTML", {"Inline", kPage, ""}); },
     [](TestHost& host, RunObjects& o) {
       HoldsTheFixture(host, o);
       EXPECT_NE(Text(host, o.item).find("جدول"), std::string::npos);
     }},
    {"ItemConvertToHTML", "KeldoRTItem.ConvertToHTML",
     [](TestHost& h, RunObjects& o) { return h.Call(o.item, "ConvertToHTML", {"", "HTML", ""}); },
     &HoldsTheFixture},
    {"ChunkGenerateHTML", "KeldoRTChunk.GenerateHTML",
     [](TestHost& h, RunObjects& o) { return h.Call(o.chunk, "GenerateHTML", {"", "XHTML", ""}); },
     &HoldsTheFixture},
    {"ItemGetAsText", "KeldoRTItem.GetAsText", [](TestHost& h, RunObjects& o) { return h.Call(o.item, "GetAsText"); },
     &HoldsTheFixture},
    {"NewCollectionOfAView", "KeldoCollection.New",
     [](TestHost& h, RunObjects&) { return h.Create("KeldoCollection", {"", "test.rzd", "Ελληνικά"}); },
     &HoldsTheFixture},
    {"CollectionGenerateJSON", "KeldoCollection.GenerateJSON",
     [](TestHost& h, RunObjects& o) { return h.Call(o.collection, "GenerateJSON", {"Subject,Body", ""}); },
     &HoldsTheFixture},
    // The store calls the module back amid its work in these: a scan of
    // the document's items for their names, and one of the records copied
    // (the attachment's names them).
    {"CollectionGenerateJSONOfEveryItem", "KeldoCollection.GenerateJSON",
     [](TestHost& h, RunObjects& o) { return h.Call(o.collection, "GenerateJSON", {"", ""}); }, &HoldsTheFixture},
    {"ItemCopyWithAnAttachment", "KeldoRTItem.Copy",
     [](TestHost& h, RunObjects& o) {
       return h.Call(o.item, "Copy", {"", "test.rzd", o.id, "Αντίγραφο", true});
     },
     [](TestHost& host, RunObjects& o) {
       HoldsTheFixture(host, o);
       // A copy into the item's own note is stored with the item's save.
       ASSERT_TRUE(host.Call(o.item, "Save").ok());
       const ObjectRef copy = host.Create("KeldoRTItem").value.object();
       EXPECT_TRUE(host.Call(copy, "Connect", {"", "test.rzd", o.id, "Αντίγραφο"}).ok());
       EXPECT_NE(Text(host, copy).find(kWorld), std::string::npos);
     },
     &AttachAFile},
    {"CollectionGenerateHTML", "KeldoCollection.GenerateHTML",
     [](TestHost& h, RunObjects& o) { return h.Call(o.collection, "GenerateHTML", {"HTML", ""}); },
     &HoldsTheFixture},
};

// Objects answer as the same when they are of one class, and texts when
// they differ in hexadecimal digits only: each run's document has its own
// universal id.
bool SameAnswer(const ScriptValue& a, const ScriptValue& b) {
  if (a.kind() == ValueKind::Object && b.kind() == ValueKind::Object)
    return a.object().className() == b.object().className();
  if (a.kind() != ValueKind::String || b.kind() != ValueKind::String) return a == b;
  const std::string& x = a.text();
  const std::string& y = b.text();
  if (x.size() != y.size()) return false;
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i] && !(hex(x[i]) && hex(y[i]))) return false;
  return true;
}

class NoMemoryTest : public testing::SessionModuleTest, public ::testing::WithParamInterface<SweptCall> {
 protected:
  void SetUp() override {
    handlesBefore_ = MemLiveCount();
    SessionModuleTest::SetUp();
    std::ofstream(dir_ + "/" + kAttachedFile) << kWorld;
    void* module = dlopen(VORTA_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    testing::WatchModule(dlsym(module, "MainEntryPoint"));
    dlclose(module);
  }

  // The session's end gives back every memory handle of its pool, the
  // blocks that failed calls left in use among them.
  void TearDown() override {
    SessionModuleTest::TearDown();
    EXPECT_EQ(MemLiveCount(), handlesBefore_);
    EXPECT_EQ(OpenNoteCount(), 0u);
    EXPECT_EQ(OpenDbCount(), 0u);
  }

  // A fresh document and the objects over it, so that every run makes the
  // same allocations.
  RunObjects Prepare(const SweptCall& swept) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(ItemSetText(note, "Subject", ToPlatform(kWorld)), 0);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, testing::kTextRunAbcd, sizeof testing::kTextRunAbcd), 0);
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", NoteGetId(note));
    NoteClose(note);
    RunObjects o;
    o.id = id;
    o.item = host_.Create("KeldoRTItem").value.object();
    EXPECT_TRUE(host_.Call(o.item, "Connect", {"", "test.rzd", id, "Body"}).ok());
    const ObjectRef first = host_.Call(o.item, "DefineChunk", {"Everything"}).value.object();
    EXPECT_TRUE(host_.Call(first, "AppendText", {kWorld}).ok());
    o.chunk = host_.Call(o.item, "DefineChunk", {"Everything"}).value.object();
    o.collection = host_.Create("KeldoCollection").value.object();
    EXPECT_TRUE(host_.Call(o.collection, "AddDoc", {"", "test.rzd", id}).ok());
    if (swept.prepare) swept.prepare(host_, o);
    return o;
  }

  // What a run leaves held: strings, texts and objects of the runtime,
  // open notes and databases. (The session's memory blocks, platform
  // memory handles, stay in its pool until it ends: TearDown counts them.)
  struct Held {
    HostStats host;
    std::size_t notes = 0, databases = 0;
    bool operator==(const Held& o) const {
      return host.objectBlocks == o.host.objectBlocks && host.liveStrings == o.host.liveStrings &&
             host.liveTexts == o.host.liveTexts && host.badReleases == o.host.badReleases && notes == o.notes &&
             databases == o.databases;
    }
  };
  Held NowHeld() { return Held{host_.Stats(), OpenNoteCount(), OpenDbCount()}; }

  std::size_t handlesBefore_ = 0;
};

// The call once without failures, then once for each allocation of the
// module in turn, each time on fresh objects.
TEST_P(NoMemoryTest, EveryFailedAllocationAnswersTheMemoryErrorAndTheObjectsStayUsable) {
  const SweptCall& swept = GetParam();
  // A run without failures first: its answer, and what a run leaves in
  // the runtime.
  CallResult clean;
  {
    RunObjects o = Prepare(swept);
    clean = swept.call(host_, o);
    ASSERT_TRUE(clean.ok()) << clean.error.Describe();
    swept.check(host_, o);
  }
  const Held left = NowHeld();
  long runs = 0;
  long unneeded = 0;
  for (long from = 1;; ++runs) {
    RunObjects o = Prepare(swept);
    ArmFailingNew(from);
    CallResult r;
    bool escaped = false;
    try {
      r = swept.call(host_, o);
    } catch (const std::bad_alloc&) {
      escaped = true;
    }
    const long failed = DisarmFailingNew();
    if (failed == 0) {
      // The call made no module allocation at or past `from`: it is done.
      EXPECT_FALSE(escaped);
      EXPECT_TRUE(r.ok()) << r.error.Describe();
      EXPECT_TRUE(SameAnswer(r.value, clean.value)) << r.value.ToText();
      break;
    }
    SCOPED_TRACE("allocation " + std::to_string(failed));
    ASSERT_FALSE(escaped) << "the failure left the module";
    if (r.ok()) {
      // An allocation the work could do without (a string's shrink, say).
      EXPECT_TRUE(SameAnswer(r.value, clean.value)) << r.value.ToText();
      ++unneeded;
    } else {
      EXPECT_EQ(r.error.source, ScriptError::Source::Script) << r.error.Describe();
      EXPECT_EQ(r.error.code, script_error::kInsufficientMemory) << r.error.Describe();
      EXPECT_EQ(r.error.text, std::string(kMemoryText) + swept.member);
    }
    {
      // The same call again, on the same objects.
      const CallResult again = swept.call(host_, o);
      ASSERT_TRUE(again.ok()) << again.error.Describe();
      EXPECT_TRUE(SameAnswer(again.value, clean.value)) << again.value.ToText();
      swept.check(host_, o);
    }
    o = RunObjects{};
    const Held now = NowHeld();
    EXPECT_TRUE(now == left) << "strings " << now.host.liveStrings << " against " << left.host.liveStrings
                             << ", texts " << now.host.liveTexts << " against " << left.host.liveTexts << ", objects "
                             << now.host.objectBlocks << " against " << left.host.objectBlocks << ", notes "
                             << now.notes << " against " << left.notes << ", databases " << now.databases
                             << " against " << left.databases;
    if (HasFailure()) return;
    from = failed + 1;
  }
  EXPECT_GT(runs, 0) << "the call made no allocation of its own";
  std::printf("%s: %ld allocations failed in turn, %ld of them not needed\n", swept.member, runs, unneeded);
}

INSTANTIATE_TEST_SUITE_P(Calls, NoMemoryTest, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<SweptCall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorta
