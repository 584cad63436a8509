// Key-list matching around the engine: the keys loaded from a view of key
// documents, the cache between calls, the passes and what they restore,
// the keyword result and the failures that run nothing. The engine is a
// recorder that reads the session's key list the way the real one does.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "collection/core/object/view_selection.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/content/textlist.h"
#include "platform/time/timedate.h"
#include "richtext/chunk/matching/key_matching.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "script/session/match_state.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/platform_seams.h"
#include "tests/support/view_note.h"

namespace vorta::testing {
namespace {

// The keys of the session's match state, in key-index order.
std::vector<std::string> LoadedKeys(KeldoSession* session) {
  std::vector<std::string> keys;
  const MatchState* ms = session->state->matchState;
  if (ms == nullptr) return keys;
  for (MemHandle h : ms->keyTables) {
    if (h == 0) break;
    MemLockGuard lock(h);
    const std::uint16_t n = TextListCount(lock.get(), true);
    for (std::uint16_t i = 0; i < n; ++i) {
      const char* text = nullptr;
      std::uint16_t length = 0;
      if (TextListEntry(lock.get(), true, i, &text, &length) == 0) keys.emplace_back(text, length);
    }
  }
  return keys;
}

struct EngineSeen {
  int runs = 0;
  std::vector<std::string> keys;  // as the last run saw them
  std::uint16_t minKey = 0;
  std::uint32_t single = 0;
  std::uint16_t mode = 0;
  std::uint32_t extend = 0;
  DbHandle lookup = 0;
  std::vector<std::uint16_t> ops;
  bool compiled = false;  // a compiled expression during a regex run
  std::string pattern;    // the action's pattern during a regex run
};
EngineSeen gSeen;
bool gRepeat = false;             // the engine asks for another pass every time
const char* gKeywords = nullptr;  // what KeywordMatching's run writes
int gViewLookups = 0;
bool gDoubleIds = false;  // the view lists every document twice

Status MatchEngine(KeldoRTChunk* chunk, NoteHandle note, std::uint16_t op, std::uint32_t a2, std::uint32_t a3,
                   std::uint32_t a4, std::uint32_t a5, const char* t1, const char* t2, ElementSpecClause* extra,
                   void* a9) {
  gSeen.ops.push_back(op);
  if (op == chunk_member::kLinkMatching) {
    ++gSeen.runs;
    KeldoSession* s = chunk->session();
    gSeen.keys = LoadedKeys(s);
    if (const MatchState* ms = s->state->matchState) {
      gSeen.minKey = ms->shortestKey;
      gSeen.single = ms->singleMatch;
      gSeen.mode = ms->matchMode;
      gSeen.extend = ms->extendToWord;
    }
    gSeen.lookup = ChunkSessionOf(s)->lookupDatabase;
    if (gKeywords != nullptr && t2 != nullptr) std::strcpy(const_cast<char*>(t2), gKeywords);
    if (gRepeat) chunk->side->repeatPass = 1;
  }
  if (op == chunk_member::kRegexLink) {
    gSeen.compiled = chunk->side->compiledRegex != nullptr;
    gSeen.pattern = chunk->session()->ScratchText;
    if (gKeywords != nullptr && t2 != nullptr) std::strcpy(const_cast<char*>(t2), gKeywords);
  }
  return Recorder(chunk, note, op, a2, a3, a4, a5, t1, t2, extra, a9);
}

Status CountingLookup(KeldoSession* session, DbHandle db, const char* source, const char* key, NoteId thread,
                      std::uint16_t* cached, MemHandle* table, ViewNoteIdList* list) {
  ++gViewLookups;
  const Status s = OpenViewOrSelectionInStore(session, db, source, key, thread, cached, table, list);
  if (s == 0 && gDoubleIds && list != nullptr) {
    const std::vector<NoteId> ids = list->ids;
    list->ids.insert(list->ids.end(), ids.begin(), ids.end());
  }
  return s;
}

// The last recorded run of an operation.
EngineRun RunOf(std::uint16_t op) {
  for (auto it = gRuns.rbegin(); it != gRuns.rend(); ++it)
    if (it->op == op) return *it;
  return {};
}

class KeyMatchingTest : public ChunkRecordingTest {
 protected:
  void SetUp() override {
    ChunkRecordingTest::SetUp();
    InstallOperationRunner(&MatchEngine);
    InstallViewSelection(&CountingLookup);
    gSeen = {};
    gRepeat = false;
    gKeywords = nullptr;
    gViewLookups = 0;
    gDoubleIds = false;
    TimeSetTestClock(1700000000);
    chunk_ = item_->defaultChunk;
  }
  void TearDown() override {
    InstallViewSelection(nullptr);
    TimeSetTestClock(0);
    ChunkRecordingTest::TearDown();
  }
  // A stored key document with Subject as a text list.
  NoteId KeyDoc(const std::vector<std::string>& subject, const char* form = "Key") {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Form", form);
    for (const std::string& s : subject) ItemAppendTextEntry(note, "Subject", s);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  void KeyView(const char* name = "Keys") {
    ASSERT_EQ(ViewNoteWrite(db_, {name, R"(SELECT Form = "Key")", "Subject", "", true, false}, nullptr), 0);
  }
  // LinkMatching (or another key-list method) through the chunk's dispatch.
  Status Match(std::uint32_t id, const char* field, const char* options, const char* view = "Keys",
               const char* field2 = nullptr) {
    std::vector<RsxValue> args;
    if (id == chunk_member::kKeywordMatching) args.push_back(None());
    args.push_back(Text(""));
    args.push_back(Text("test.rzd"));
    args.push_back(Text(view));
    args.push_back(Text(field));
    args.push_back(field2 != nullptr ? Text(field2) : None());
    args.push_back(options != nullptr ? Text(options) : None());
    return Run(id, args);
  }
};

TEST_F(KeyMatchingTest, LoadsTheKeysOfTheViewsDocuments) {
  const std::string hundred(100, 'h');
  KeyDoc({"alpha", "beta"});
  KeyDoc({"ab"});
  KeyDoc({hundred});
  KeyDoc({"-abc", "abc.", "gamma  "});
  KeyDoc({"zeta"}, "Other");  // not in the view
  KeyView();  // in view order: sorted by Subject
  struct Case {
    const char* options;
    bool boundaries;
    std::vector<std::string> keys;
  };
  const std::string eighty(80, 'h');
  const std::vector<Case> cases = {
      {nullptr, false, {"-abc", "abc.", "gamma", "alpha", "beta", eighty}},
      {"MinLength=0", false, {"-abc", "abc.", "gamma", "ab", "alpha", "beta", eighty}},
      {"MinLength=133", false, {"-abc", "abc.", "gamma", "alpha", "beta", eighty}},
      {"MinLength=-1", false, {"-abc", "abc.", "gamma", "alpha", "beta", eighty}},
      {"MinLength=5", false, {"gamma", "alpha", eighty}},
      {"MinLength=100", false, {}},
      {nullptr, true, {"gamma", "alpha", "beta", eighty}},
  };
  for (const Case& c : cases) {
    gSeen = {};
    chunk_->searchWordBoundaries = c.boundaries ? 1 : 0;
    item_->cacheLinkMatching = 0;
    EXPECT_EQ(Match(chunk_member::kLinkMatching, "Subject", c.options), 0) << (c.options ? c.options : "-");
    EXPECT_EQ(gSeen.runs, 1);
    EXPECT_EQ(gSeen.keys, c.keys) << (c.options ? c.options : "-") << c.boundaries;
    EXPECT_NE(gSeen.lookup, 0u);
  }
  // A formula's text list is one key; a document listed twice counts once.
  gDoubleIds = true;
  chunk_->searchWordBoundaries = 0;
  EXPECT_EQ(Match(chunk_member::kLinkMatching, "@If(Form = \"Key\"; Subject; \"\")", nullptr), 0);
  EXPECT_EQ(gSeen.keys, (std::vector<std::string>{"-abc;abc.;gamma", "alpha;beta", eighty}));
  // Without a cache no match state outlives the call.
  EXPECT_EQ(session()->state->matchState, nullptr);
  EXPECT_EQ(ChunkSessionOf(session())->lookupDatabase, 0u);
}

TEST_F(KeyMatchingTest, OptionsReachTheMatchState) {
  KeyDoc({"alpha"});
  KeyView();
  struct Case {
    std::uint32_t id;
    const char* options;
    std::uint16_t mode;
    std::uint32_t extend, single;
  };
  const Case cases[] = {
      {chunk_member::kLinkMatching, nullptr, kMatchWholeWord, 0, 0},
      {chunk_member::kLinkMatching, "MatchText=StartsWith ReplaceExtra=yes", kMatchWordStart, 1, 0},
      {chunk_member::kLinkMatching, "MatchText=Start", kMatchWholeWord, 0, 0},
      {chunk_member::kLinkMatching, "MatchText=ends SingleMatch=YES", kMatchWordEnd, 0, 1},
      {chunk_member::kLinkMatching, "MatchText=Substring", kMatchAnywhere, 0, 0},
      {chunk_member::kHighlightMatching, "ReplaceExtra=Yes", kMatchWholeWord, 1, 0},
      {chunk_member::kKeywordMatching, nullptr, kMatchWholeWord, 0, 1},
      {chunk_member::kKeywordMatching, "SingleMatch=No", kMatchWholeWord, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Match(c.id, "Subject", c.options), 0) << c.options;
    EXPECT_EQ(gSeen.mode, c.mode) << c.options;
    EXPECT_EQ(gSeen.extend, c.extend) << c.options;
    EXPECT_EQ(gSeen.single, c.single) << c.options;
  }
}

TEST_F(KeyMatchingTest, AKeptListServesOneLaterCallInTheSameHour) {
  KeyDoc({"alpha"});
  KeyView();
  struct Step {
    const char* options;
    std::int64_t clock;
    int lookups;  // the view lookups so far
  };
  const Step steps[] = {
      {nullptr, 1700000000, 1},           // loads
      {nullptr, 1700000000, 1},           // reuses
      {nullptr, 1700000000, 2},           // the used list is gone: loads
      {"MinLength=4", 1700000000, 3},     // another minimum: loads
      {"MinLength=4", 1700000000 + 3600, 4},  // an hour later: loads
  };
  for (const Step& s : steps) {
    TimeSetTestClock(s.clock);
    EXPECT_EQ(Match(chunk_member::kLinkMatching, "Subject", s.options), 0);
    EXPECT_EQ(gViewLookups, s.lookups) << (s.options ? s.options : "-") << s.clock;
    EXPECT_EQ(gSeen.keys, std::vector<std::string>{"alpha"});
  }
  // A failed argument test forgets the cache time: the next call loads.
  EXPECT_EQ(Match(chunk_member::kLinkMatching, "Subject", "MinLength=4"), 0);
  EXPECT_EQ(gViewLookups, 4);
  std::vector<RsxValue> args = {Text(""), Text("test.rzd"), Text("Keys")};
  Run(chunk_member::kLinkMatching, args);
  EXPECT_EQ(Match(chunk_member::kLinkMatching, "Subject", "MinLength=4"), 0);
  EXPECT_EQ(gViewLookups, 5);
}

// A list kept from a call with a URL formula serves a call without one:
// that call links to the view's documents, so it still gets the view's
// identity, as a load would have read it.
TEST_F(KeyMatchingTest, AListKeptWithAUrlFormulaStillGivesTheViewsIdentity) {
  KeyDoc({"alpha"});
  KeyView();
  ChunkSessionState* cs = ChunkSessionOf(session());
  ASSERT_EQ(Match(chunk_member::kLinkMatching, "Subject", nullptr), 0);  // loads and reads the view's identity
  std::uint8_t view[sizeof cs->lookupView];
  std::memcpy(view, cs->lookupView, sizeof view);
  ASSERT_NE(std::count(view, view + sizeof view, 0), static_cast<std::ptrdiff_t>(sizeof view));
  ASSERT_EQ(Match(chunk_member::kLinkMatching, "Subject", nullptr, "Keys", "\"https://k/\" + Subject"),
            0);  // loads, kept
  EXPECT_EQ(chunk_->status, 0);
  EXPECT_EQ(gViewLookups, 2);
  std::memset(cs->lookupView, 0, sizeof cs->lookupView);
  ASSERT_EQ(Match(chunk_member::kLinkMatching, "Subject", nullptr), 0);  // reuses the kept list
  EXPECT_EQ(gViewLookups, 2);
  EXPECT_EQ(chunk_->status, 0);
  EXPECT_EQ(std::memcmp(cs->lookupView, view, sizeof view), 0);
  // Over a selection formula there is no view to name: the call fails as a
  // load of its own would.
  ASSERT_EQ(
      Match(chunk_member::kLinkMatching, "Subject", nullptr, R"(SELECT Form = "Key")", "\"https://k/\" + Subject"), 0);
  ASSERT_EQ(chunk_->status, 0);
  ASSERT_EQ(Match(chunk_member::kLinkMatching, "Subject", nullptr, R"(SELECT Form = "Key")"), 0);
  EXPECT_NE(chunk_->status, 0);
  EXPECT_EQ(gSeen.runs, 4);  // no pass over the text for the failed call
}

TEST_F(KeyMatchingTest, PassesRepeatUpToFiftyAndRestoreTheItem) {
  KeyDoc({"alpha"});
  KeyView();
  gRepeat = true;
  item_->autoMergeText = 1;
  item_->cacheRecords = 1;
  chunk_->textWildcards = 1;
  struct Case {
    std::uint32_t id;
    const char* options;
    int runs;
    bool merged;
  };
  const Case cases[] = {
      {chunk_member::kLinkMatching, nullptr, 50, true},
      {chunk_member::kLinkMatching, "SingleMatch=Yes", 1, true},
      {chunk_member::kReplaceMatching, nullptr, 50, true},
      {chunk_member::kKeywordMatching, nullptr, 1, false},
  };
  for (const Case& c : cases) {
    gSeen = {};
    EXPECT_EQ(Match(c.id, "Subject", c.options), 0);
    EXPECT_EQ(gSeen.runs, c.runs) << c.id;
    const bool merged = !gSeen.ops.empty() && gSeen.ops.back() == 49;
    EXPECT_EQ(merged, c.merged) << c.id;
    EXPECT_EQ(item_->autoMergeText, 1);
    EXPECT_EQ(item_->cacheRecords, 1);
    EXPECT_EQ(chunk_->textWildcards, 1);
  }
}

TEST_F(KeyMatchingTest, KeywordMatchingReturnsTheJoinedKeywords) {
  KeyDoc({"alpha"});
  KeyView();
  gKeywords = "alpha,beta";
  std::vector<RsxValue> args = {None(), Text(""), Text("test.rzd"), Text("Keys"), Text("Subject")};
  EXPECT_EQ(Run(chunk_member::kKeywordMatching, args), 0);
  ASSERT_EQ(args_[0].type, rsx_type::kString);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "alpha,beta");
  gKeywords = nullptr;
  std::vector<RsxValue> none = {None(), Text(""), Text("test.rzd"), Text("Keys"), Text("Subject")};
  EXPECT_EQ(Run(chunk_member::kKeywordMatching, none), 0);
  ASSERT_EQ(args_[0].type, rsx_type::kString);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "");
}

TEST_F(KeyMatchingTest, BadInputRunsNothing) {
  KeyDoc({"alpha"});
  KeyView();
  struct Case {
    const char* name;
    const char* view;
    const char* field;
    const char* field2;
    const char* options;
    std::uint16_t raised;  // 0: none
    const char* logged;    // part of a log line or a shown message
  };
  const Case cases[] = {
      // A view that is not there, or a formula where the links need a
      // view, is the script's error, never a call that found no key.
      {"unknown view", "Nowhere", "Subject", nullptr, nullptr, script_error::kArgumentInvalid,
       "View 'Nowhere' not found"},
      {"selection does not compile", "SELECT Form = (", "Subject", "@Text(1)", nullptr, script_error::kArgumentInvalid,
       "Selection formula 'SELECT Form = (' does not compile"},
      {"selection without a URL formula", R"(SELECT Form = "Key")", "Subject", nullptr, nullptr,
       script_error::kArgumentInvalid, nullptr},
      {"reference formula", "Keys", "@If(", nullptr, nullptr, script_error::kArgumentInvalid,
       "LinkMatching reference fieldname formula failed to compile"},
      {"URL formula", "Keys", "Subject", "@If(", nullptr, script_error::kApiError,
       "LinkMatching URL fieldname formula failed to compile"},
      {"properties formula", "Keys", "Subject", nullptr, "@If(", script_error::kApiError,
       "LinkMatching properties formula failed to compile"},
  };
  for (const Case& c : cases) {
    gSeen = {};
    rt_.errors.clear();
    LogClear();
    Match(chunk_member::kLinkMatching, c.field, c.options, c.view, c.field2);
    EXPECT_EQ(gSeen.runs, 0) << c.name;
    if (c.raised == 0) {
      EXPECT_TRUE(rt_.errors.empty()) << c.name;
      EXPECT_NE(chunk_->status, 0) << c.name;
    } else {
      EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{c.raised}) << c.name;
    }
    if (c.logged != nullptr) {
      bool found = false;
      for (const std::string& line : LogLines()) found = found || line.find(c.logged) != std::string::npos;
      EXPECT_TRUE(found) << c.name;
    }
    EXPECT_EQ(session()->state->matchState, nullptr) << c.name;
  }
  // A selection works with a URL formula, which needs no view note.
  EXPECT_EQ(Match(chunk_member::kLinkMatching, "Subject", nullptr, R"(SELECT Form = "Key")", "\"http://x/\" + Subject"),
            0);
  EXPECT_EQ(gSeen.runs, 1);
  // A missing argument raises 20017 with its message.
  rt_.errors.clear();
  LogClear();
  std::vector<RsxValue> args = {Text(""), Text("test.rzd"), Text("Keys")};
  Run(chunk_member::kPopupMatching, args);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{script_error::kArgumentInvalid});
}

TEST_F(KeyMatchingTest, AViewOverTheKeyLimitKeepsTheFirstKeys) {
  // 30 documents of about 580 keys each: more than the key index holds.
  for (int d = 0; d < 30; ++d) {
    std::string value;
    for (int k = 0; k < 800; ++k) {
      if (!value.empty()) value += '`';
      value += "k" + std::to_string(d * 1000 + k);
    }
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Form", "Key");
    ItemSetText(note, "Subject", value.substr(0, 4095));
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  KeyView();
  item_->cacheLinkMatching = 0;
  LogClear();
  Match(chunk_member::kLinkMatching, "Subject", nullptr);
  EXPECT_EQ(gSeen.runs, 1);
  EXPECT_EQ(gSeen.keys.size(), 16350u);
  EXPECT_EQ(chunk_->status, lib::kListFull);
  bool logged = false;
  for (const std::string& line : LogLines()) logged = logged || line.find("the first 16350") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(KeyMatchingTest, ProgrammaticFace) {
  KeyDoc({"alpha"});
  KeyView();
  // A lock left set with no list cached: no wait, 527.
  session()->state->linkMatchingLock = 1;
  EXPECT_EQ(ChunkMatching(chunk_, "", "test.rzd", "Keys", "Subject", nullptr, nullptr, chunk_member::kLinkMatching),
            lib::kLockTimeout);
  EXPECT_EQ(chunk_->status, lib::kLockTimeout);
  EXPECT_EQ(gSeen.runs, 0);
  session()->state->linkMatchingLock = 0;
  EXPECT_EQ(ChunkMatching(chunk_, "@DbName", "test.rzd", "Keys", "Subject", nullptr, nullptr, 9999), 0);
  EXPECT_EQ(gSeen.runs, 1);
  EXPECT_EQ(RunOf(chunk_member::kLinkMatching).a2, 2386u);
  EXPECT_EQ(session()->state->linkMatchingLock, 0u);
  EXPECT_EQ(ChunkMatching(chunk_, "", "test.rzd", "", "Subject", nullptr, nullptr, chunk_member::kLinkMatching),
            script_error::kArgumentInvalid);
  // KeywordMatching's text lands in the conversion buffer.
  gKeywords = "alpha";
  EXPECT_EQ(ChunkMatching(chunk_, "", "test.rzd", "Keys", "Subject", nullptr, nullptr, chunk_member::kKeywordMatching),
            0);
  EXPECT_STREQ(session()->ConvertText, "alpha");
  EXPECT_STREQ(KeldoRTChunk::KeywordMatching(chunk_, "", "test.rzd", "Keys", "Subject", nullptr, nullptr), "alpha");
  EXPECT_EQ(KeldoRTChunk::KeywordMatching(chunk_, "", "test.rzd", "Nowhere", "Subject", nullptr, nullptr), nullptr);
  // Each named entry is the programmatic face with its member id.
  using Entry = Status (*)(KeldoRTChunk*, const char*, const char*, const char*, const char*, const char*,
                           const char*);
  const struct {
    Entry entry;
    std::uint32_t id;
  } twins[] = {{KeldoRTChunk::LinkMatching, chunk_member::kLinkMatching},
               {KeldoRTChunk::AppendMatching, chunk_member::kAppendMatching},
               {KeldoRTChunk::HighlightMatching, chunk_member::kHighlightMatching},
               {KeldoRTChunk::InsertMatching, chunk_member::kInsertMatching},
               {KeldoRTChunk::PopupMatching, chunk_member::kPopupMatching},
               {KeldoRTChunk::ReplaceMatching, chunk_member::kReplaceMatching}};
  for (const auto& twin : twins) {
    SCOPED_TRACE(twin.id);
    gRuns.clear();
    EXPECT_EQ(twin.entry(chunk_, "", "test.rzd", "Keys", "Subject", nullptr, nullptr), 0);
    EXPECT_EQ(RunOf(chunk_member::kLinkMatching).a2, twin.id);
    EXPECT_NE(twin.entry(chunk_, "", "test.rzd", "Keys", "", nullptr, nullptr), 0) << "no Fieldname";
  }
}

TEST_F(KeyMatchingTest, ItemLinkMatchingRunsOverTheDefaultChunk) {
  KeyDoc({"alpha"});
  KeyView();
  gRepeat = true;
  std::vector<RsxValue> args = {Text(""), Text("test.rzd"), Text("Keys"), Text("Subject"), None(),
                                Text("ReplaceExtra=Yes")};
  RsxMethodCall call = Call(item_member::kLinkMatching, args);
  EXPECT_EQ(item_->ExecuteMethod(&call), 0);
  EXPECT_EQ(item_->lastStatus, 0);
  EXPECT_EQ(gSeen.runs, kMaxMatchPasses);
  EXPECT_EQ(gSeen.extend, 0u);  // only beside MatchText=
  // Single matches: one pass, as for the chunk methods.
  gSeen = {};
  std::vector<RsxValue> single = {Text(""), Text("test.rzd"), Text("Keys"), Text("Subject"), None(),
                                  Text("SingleMatch=Yes")};
  RsxMethodCall singleCall = Call(item_member::kLinkMatching, single);
  EXPECT_EQ(item_->ExecuteMethod(&singleCall), 0);
  EXPECT_EQ(gSeen.runs, 1);
  EXPECT_EQ(gSeen.single, 1u);
  // The body the item's dispatcher runs, called by its name.
  gSeen = {};
  RsxMethodCall direct = Call(item_member::kLinkMatching, single);
  KeldoRTItem::LinkMatching(item_, &direct);
  EXPECT_EQ(item_->lastStatus, 0);
  EXPECT_EQ(gSeen.runs, 1);
  std::vector<RsxValue> missing = {Text(""), Text("test.rzd")};
  rt_.errors.clear();
  RsxMethodCall bad = Call(item_member::kLinkMatching, missing);
  item_->ExecuteMethod(&bad);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{script_error::kArgumentInvalid});
  bool shown = false;
  for (const std::string& line : LogLines())
    shown = shown || line.find("LinkMIMEMatching method passed an invalid view name") != std::string::npos;
  EXPECT_TRUE(shown);
}

// The wrappers the dispatcher runs, called by their own names: the member
// id comes with the call record.
TEST_F(KeyMatchingTest, MatchingWrappersTakeTheMemberIdFromTheCall) {
  KeyDoc({"alpha"});
  KeyView();
  std::vector<RsxValue> keys = {Text(""), Text("test.rzd"), Text("Keys"), Text("Subject"), None(), None()};
  RsxMethodCall linkCall = Call(chunk_member::kLinkMatching, keys);
  EXPECT_EQ(KeldoRTChunk::ScriptRunMatchingMethod(chunk_, &linkCall), 0);
  EXPECT_EQ(chunk_->status, 0);
  EXPECT_EQ(gViewLookups, 1);
  EXPECT_EQ(gSeen.keys, std::vector<std::string>{"alpha"});
  gSeen = {};
  std::vector<RsxValue> regex = {Text("Ελλ(\\w+)"), Text("#$1"), None()};
  RsxMethodCall regexCall = Call(chunk_member::kRegexReplace, regex);
  EXPECT_EQ(KeldoRTChunk::ScriptRunRegexMethod(chunk_, &regexCall), 0);
  EXPECT_TRUE(gSeen.compiled);
  EXPECT_EQ(RunOf(chunk_member::kRegexLink).a2, 2821u);
  EXPECT_EQ(RunOf(chunk_member::kRegexLink).a6, "Ελλ(\\w+)");
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(KeyMatchingTest, RegexRunsOnceWithTheCompiledExpression) {
  item_->autoMergeText = 1;
  chunk_->textWildcards = 1;
  struct Case {
    std::uint32_t id;
    const char* expression;
    std::string pattern;
    const char* properties;
    Status status;       // left in Status
    bool ran;
    bool merged;
    std::uint16_t raised;
  };
  const Case cases[] = {
      {chunk_member::kRegexReplace, "order (\\d+)", "#$1", nullptr, 0, true, true, 0},
      {chunk_member::kRegexLink, "x", "http://h/$0", "Hotspot=URL", 0, true, true, 0},
      {chunk_member::kRegexKeywords, "[a-z]+", "$0", nullptr, 0, true, false, 0},
      // An expression that does not compile runs nothing and is raised.
      {chunk_member::kRegexHighlight, "(ab", "", nullptr, lib::kInvalid, false, false, script_error::kArgumentInvalid},
      // So is a pattern longer than its buffer, which ran nothing and answered as if done.
      {chunk_member::kRegexReplace, "a", std::string(4096, 'p'), nullptr, lib::kInvalid, false, false,
       script_error::kArgumentInvalid},
      {chunk_member::kRegexPopup, "a", "", "@If(", 0, false, false, script_error::kApiError},
  };
  for (const Case& c : cases) {
    gSeen = {};
    rt_.errors.clear();
    std::vector<RsxValue> args;
    if (c.id == chunk_member::kRegexKeywords) args.push_back(None());
    args.push_back(Text(c.expression));
    args.push_back(Text(c.pattern.c_str()));
    args.push_back(c.properties != nullptr ? Text(c.properties) : None());
    Run(c.id, args);
    const bool ran = std::find(gSeen.ops.begin(), gSeen.ops.end(), chunk_member::kRegexLink) != gSeen.ops.end();
    EXPECT_EQ(ran, c.ran) << c.expression;
    if (c.raised == 0) {
      EXPECT_EQ(chunk_->status, c.status) << c.expression;
    }
    EXPECT_EQ(rt_.errors.empty(), c.raised == 0) << c.expression;
    if (c.ran) {
      EXPECT_TRUE(gSeen.compiled);
      EXPECT_EQ(gSeen.pattern, c.pattern);
      EXPECT_EQ(RunOf(chunk_member::kRegexLink).a2, c.id);
      EXPECT_EQ(RunOf(chunk_member::kRegexLink).a6, c.expression);
    }
    const bool merged = !gSeen.ops.empty() && gSeen.ops.back() == 49;
    EXPECT_EQ(merged, c.merged) << c.expression;
    EXPECT_EQ(chunk_->side->compiledRegex, nullptr);
    EXPECT_EQ(item_->autoMergeText, 1);
    EXPECT_EQ(chunk_->textWildcards, 1);
  }
  bool shown = false;
  for (const std::string& line : LogLines()) shown = shown || line.find("Error in regex at offset") != std::string::npos;
  EXPECT_TRUE(shown);
  // The programmatic face: an empty expression, an unknown member id, the
  // keyword text in the conversion buffer.
  EXPECT_EQ(ChunkRegexMatching(chunk_, "", "", nullptr, chunk_member::kRegexHighlight), script_error::kArgumentInvalid);
  gSeen = {};
  EXPECT_EQ(ChunkRegexMatching(chunk_, "a", "", nullptr, 42), 0);
  EXPECT_EQ(RunOf(chunk_member::kRegexLink).a2, 2817u);
  gKeywords = "ab,cd";
  EXPECT_EQ(ChunkRegexMatching(chunk_, "[a-z]+", "", nullptr, chunk_member::kRegexKeywords), 0);
  EXPECT_STREQ(session()->ConvertText, "ab,cd");
  chunk_->status = 0;
  EXPECT_EQ(ChunkRegexMatching(chunk_, "(", "", nullptr, chunk_member::kRegexHighlight), lib::kInvalid);
  EXPECT_EQ(chunk_->status, 0);
  // Each named entry is the programmatic face with its member id.
  using Entry = Status (*)(KeldoRTChunk*, const char*, const char*, const char*);
  const struct {
    Entry entry;
    std::uint32_t id;
  } twins[] = {{KeldoRTChunk::RegexHighlight, chunk_member::kRegexHighlight},
               {KeldoRTChunk::RegexLink, chunk_member::kRegexLink},
               {KeldoRTChunk::RegexPopup, chunk_member::kRegexPopup},
               {KeldoRTChunk::RegexReplace, chunk_member::kRegexReplace}};
  for (const auto& twin : twins) {
    SCOPED_TRACE(twin.id);
    gRuns.clear();
    EXPECT_EQ(twin.entry(chunk_, "[α-ω]+", "", nullptr), 0);
    EXPECT_EQ(RunOf(chunk_member::kRegexLink).a2, twin.id);
    EXPECT_EQ(twin.entry(chunk_, "", "", nullptr), script_error::kArgumentInvalid);
  }
  gKeywords = "ab,cd";
  EXPECT_STREQ(KeldoRTChunk::RegexKeywords(chunk_, "[α-ω]+", "", nullptr), "ab,cd");
  EXPECT_EQ(KeldoRTChunk::RegexKeywords(chunk_, "(", "", nullptr), nullptr);
}

}  // namespace
}  // namespace vorta::testing
