// The session's create methods, JSON methods and RenderingImproved through
// libvorta.so and the runtime stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "tests/script/module_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"
#include "tests/support/view_note.h"

namespace vorta {
namespace {

constexpr const auto& kRun = testing::kTextRunAbcd;

class SessionMethodsTest : public testing::SessionModuleTest {
 protected:
  // The stored design note of that name and pattern; 0 when there is none.
  NoteHandle OpenElement(const char* name, const char* pattern) {
    NoteId id = 0;
    const std::uint16_t cls = std::string(pattern) == "*" ? note_class::kField : note_class::kForm;
    if (DesignLookup(db_, name, cls, pattern, &id) != 0) return 0;
    NoteHandle note = 0;
    return NoteOpen(db_, id, 0, &note) == 0 ? note : 0;
  }
  std::string Text(NoteHandle note, const char* item) {
    char buffer[256] = {};
    if (!ItemExists(note, item)) return "<none>";
    ItemGetText(note, item, buffer, sizeof buffer);
    return buffer;
  }
  std::vector<ScriptValue> Counters(std::int32_t start) {
    return std::vector<ScriptValue>(25, ScriptValue::Long(start));
  }
};

TEST_F(SessionMethodsTest, CreateMethodsMakeTheElementsAndConnectTheirBodies) {
  const struct {
    const char* method;
    const char* name;
    const char* pattern;
    const char* body;
    const char* flags;
    const char* mime;
    bool connected;
  } cases[] = {
      {"CreateForm", "Main", "-U-W", "$Body", "", "<none>", true},
      {"CreateSubform", "Sub", "+U", "$Body", "CUA3", "<none>", true},
      {"CreatePage", "Home", "(+-*W", "$Body", "C34WQ", "<none>", true},
      {"CreateSharedField", "Shared", "*", "$Body", "", "<none>", true},
      {"CreateImageResource", "img/logo.png", "+i", "$ImageData", "34CiQ", "image/png", true},
      // Without a source file a file resource is handed back unconnected.
      {"CreateFileResource", "index.HTML", "(+g=-/*", "$FileData", "345Cg>Q", "text/html", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const CallResult r =
        host_.Call(session_, c.method, {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue(c.name), ScriptValue("")});
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    const ObjectRef item = r.value.object();
    ASSERT_FALSE(item.null());
    NoteHandle note = OpenElement(c.name, c.pattern);
    ASSERT_NE(note, 0u);
    EXPECT_EQ(Text(note, "$TITLE"), c.name);
    EXPECT_EQ(Text(note, "$Flags"), c.flags);
    EXPECT_EQ(Text(note, "$MimeType"), c.mime);
    EXPECT_FALSE(ItemExists(note, c.body));
    NoteClose(note);
    // A connected item saves the element with its (blank) body.
    const CallResult saved = host_.Call(item, "Save");
    if (c.connected) {
      EXPECT_TRUE(saved.ok()) << saved.error.Describe();
    } else {
      ExpectRaised(saved, 20027);
    }
    note = OpenElement(c.name, c.pattern);
    ASSERT_NE(note, 0u);
    EXPECT_EQ(ItemExists(note, c.body), c.connected);
    NoteClose(note);
  }
}

TEST_F(SessionMethodsTest, ASecondCreateConnectsToTheFirstElement) {
  const CallResult a =
      host_.Call(session_, "CreateForm", {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("Main"), ScriptValue("")});
  ASSERT_TRUE(a.ok()) << a.error.Describe();
  NoteId first = 0;
  ASSERT_EQ(DesignLookup(db_, "Main", note_class::kForm, "-U-W", &first), 0);
  const CallResult b =
      host_.Call(session_, "CreateForm", {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("Main"), ScriptValue("")});
  ASSERT_TRUE(b.ok()) << b.error.Describe();
  ASSERT_FALSE(b.value.object().null());
  // The second item is connected to the first form and saves it.
  const CallResult saved = host_.Call(b.value.object(), "Save");
  EXPECT_TRUE(saved.ok()) << saved.error.Describe();
  NoteId again = 0;
  ASSERT_EQ(DesignLookup(db_, "Main", note_class::kForm, "-U-W", &again), 0);
  EXPECT_EQ(again, first);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db_, first, 0, &note), 0);
  EXPECT_TRUE(ItemExists(note, "$Body"));
  NoteClose(note);
}

TEST_F(SessionMethodsTest, CreateFailures) {
  // A database that cannot be opened: no item, no error.
  const CallResult r = host_.Call(session_, "CreatePage", {ScriptValue(""), ScriptValue("missing.rzd"), ScriptValue("P")});
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_TRUE(r.value.empty() || r.value.object().null());
  // An image that cannot be loaded is reported.
  const CallResult g = host_.Call(session_, "CreateImageResource",
                                  {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("x.gif"),
                                   ScriptValue("SourceFile='" + dir_ + "/none.gif'")});
  ExpectRaised(g, 20029);
}

// The image resource takes its picture from the source file: the item
// handed back holds it, and saving stores it in the body.
TEST_F(SessionMethodsTest, CreateImageResourceLoadsItsGraphic) {
  const test_support::Picture gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 24, 16);
  const std::string path = dir_ + "/logo.gif";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.bytes.data()), static_cast<std::streamsize>(gif.bytes.size()));
  }
  for (const std::string& options : {"SourceFile='" + path + "'", path}) {
    SCOPED_TRACE(options);
    const std::string name = options == path ? "short.gif" : "logo.gif";
    const CallResult r = host_.Call(session_, "CreateImageResource",
                                    {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue(name), ScriptValue(options)});
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    const ObjectRef item = r.value.object();
    ASSERT_FALSE(item.null());
    const CallResult saved = host_.Call(item, "Save");
    ASSERT_TRUE(saved.ok()) << saved.error.Describe();
    NoteHandle note = OpenElement(name.c_str(), "+i");
    ASSERT_NE(note, 0u);
    BlockId found{}, value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    ASSERT_EQ(ItemInfo(note, "$ImageData", 10, &found, &type, &value, &length), 0);
    // The GIF's own bytes are in the stored records.
    const auto* bytes = static_cast<const char*>(ValueLock(value));
    const std::string stored(bytes, length);
    ValueUnlock(value);
    EXPECT_NE(stored.find(std::string(reinterpret_cast<const char*>(gif.bytes.data()), 32)), std::string::npos);
    NoteClose(note);
  }
}

TEST_F(SessionMethodsTest, CalculateFromJSONWritesItsFourResults) {
  const struct {
    const char* json;
    const char* item;
    std::int32_t count;
    double sum, average, maximum, minimum;
  } cases[] = {
      {R"([{"v":5},{"v":7}])", "v", 2, 12, 6, 7, 5},
      {R"([{"v":-3},{"v":-9}])", "v", 2, -12, -6, -3, -9},
      {"[]", "v", 0, 0, 0, 0, 0},
      {"[4,-1]", "", 2, 3, 1.5, 4, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<ScriptValue> args = {ScriptValue("Inline"),    ScriptValue(c.json),       ScriptValue(c.item),
                                     ScriptValue::Double(-1),  ScriptValue::Double(-1),  ScriptValue::Double(-1),
                                     ScriptValue::Double(-1),  ScriptValue("")};
    const CallResult r = host_.Call(session_, "CalculateFromJSON", args);
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value.longValue(), c.count);
    EXPECT_DOUBLE_EQ(args[3].real(), c.sum);
    EXPECT_DOUBLE_EQ(args[4].real(), c.average);
    EXPECT_DOUBLE_EQ(args[5].real(), c.maximum);
    EXPECT_DOUBLE_EQ(args[6].real(), c.minimum);
  }
  // A text that does not parse sums nothing: the call fails, saying where.
  std::vector<ScriptValue> args = {ScriptValue("Inline"),   ScriptValue("{broken"),  ScriptValue("v"),
                                   ScriptValue::Double(-1), ScriptValue::Double(-1), ScriptValue::Double(-1),
                                   ScriptValue::Double(-1), ScriptValue("")};
  const CallResult broken = host_.Call(session_, "CalculateFromJSON", args);
  ExpectRaised(broken, 20014);
  EXPECT_NE(broken.error.Describe().find("'JSON': the text is malformed at byte "), std::string::npos)
      << broken.error.Describe();
}

TEST_F(SessionMethodsTest, JsonMethodsWithoutTheirServicesSayso) {
  // An unknown source type.
  const CallResult add = host_.Call(session_, "AddDocsWithJSON",
                                    {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("online"), ScriptValue("[]")});
  ExpectRaised(add, 20017);
  EXPECT_TRUE(LogContains("Invalid source type 'online' for JSON."));
  // Only .rzd paths are opened for a view.
  const CallResult view = host_.Call(session_, "AddViewWithJSON",
                                     {ScriptValue(""), ScriptValue("test.rzt"), ScriptValue("V"), ScriptValue("Inline"),
                                      ScriptValue("{\"a\":1}")});
  ASSERT_TRUE(view.ok()) << view.error.Describe();
  EXPECT_EQ(view.value.integer(), 0);
  // A record that names no document is an error, not a silent success; an empty list is no request.
  ExpectRaised(host_.Call(session_, "UpdateWithJSON",
                          {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("Inline"), ScriptValue("[{}]")}),
               20014);
  const CallResult none = host_.Call(session_, "UpdateWithJSON",
                                     {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("Inline"), ScriptValue("[]")});
  EXPECT_TRUE(none.ok()) << none.error.Describe();
  // An empty object is no request: the reply says so.
  const CallResult script = host_.Call(session_, "JSONScript",
                                       {ScriptValue(""), ScriptValue(""), ScriptValue(""), ScriptValue("{}"),
                                        ScriptValue::Integer(0)});
  ASSERT_TRUE(script.ok()) << script.error.Describe();
  EXPECT_NE(script.value.text().find("\"code\": -32600"), std::string::npos) << script.value.text();
}

// The values of the "Body" items of note `id` in database `path`, in order.
std::vector<std::string> BodyValues(const char* path, NoteId id) {
  DbHandle db = 0;
  NoteHandle note = 0;
  if (DbOpen(path, &db) != 0) return {};
  std::vector<std::string> values;
  if (NoteOpen(db, id, 0, &note) == 0) {
    BlockId item, value;
    std::uint32_t length = 0;
    for (Status s = ItemInfo(note, "Body", 4, &item, nullptr, &value, &length); s == 0;
         s = ItemInfoNext(note, item, "Body", 4, &item, nullptr, &value, &length)) {
      MemLockGuard lock(value.pool);
      values.emplace_back(static_cast<const char*>(lock.get()) + value.block, length);
    }
    NoteClose(note);
  }
  DbClose(db);
  return values;
}

// Whether the "Body" items of note `id` in database `path` hold `text`.
bool BodyHolds(const char* path, NoteId id, std::string_view text) {
  std::string bytes;
  for (const std::string& value : BodyValues(path, id)) bytes += value;
  return bytes.find(text) != std::string::npos;
}

// A JSONScript call after another database took the path of the one the
// call before it worked on works on the file the path names now.
TEST_F(SessionMethodsTest, JsonScriptWorksOnTheFileThePathNamesNow) {
  const NoteId id = StoreBodyNote();
  const auto append = [&](const char* text) {
    const std::string request =
        std::string("{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"") + text + "\"],\"id\":1}";
    return host_.Call(session_, "JSONScript",
                      {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue(std::to_string(id)), ScriptValue(request),
                       ScriptValue::Integer(1)});
  };
  const CallResult first = append("first");
  ASSERT_TRUE(first.ok()) << first.error.Describe();
  // The file moves away with its log; a new database with a note of the
  // same id takes its path.
  ASSERT_EQ(DbClose(db_), 0);
  namespace fs = std::filesystem;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    fs::rename(fs::path(dir_) / (std::string("test.rzd") + suffix), fs::path(dir_) / (std::string("old.rzd") + suffix), ec);
  }
  ASSERT_EQ(DbCreate("test.rzd", "New"), 0);
  ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
  ASSERT_EQ(StoreBodyNote(), id);
  const CallResult second = append("second");
  ASSERT_TRUE(second.ok()) << second.error.Describe();
  EXPECT_NE(second.value.text().find("\"result\": null"), std::string::npos) << second.value.text();
  EXPECT_TRUE(BodyHolds("test.rzd", id, "second"));
  EXPECT_FALSE(BodyHolds("test.rzd", id, "first"));
  EXPECT_TRUE(BodyHolds("old.rzd", id, "first"));
  EXPECT_FALSE(BodyHolds("old.rzd", id, "second"));
}

// JSONScript calls of appends in a row over one document, which go on from
// the document as the call before saved it, store the items that calls
// over a document read afresh every time store, over many values.
TEST_F(SessionMethodsTest, JsonScriptAppendsInARowStoreWhatFreshCallsStore) {
  const NoteId kept = StoreBodyNote();
  const NoteId fresh = StoreBodyNote();
  const NoteId between = StoreBodyNote();
  const auto call = [&](NoteId id, const std::string& requests) {
    const CallResult r = host_.Call(session_, "JSONScript",
                                    {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue(std::to_string(id)),
                                     ScriptValue(requests), ScriptValue::Integer(1)});
    EXPECT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value.text().find("error"), std::string::npos) << r.value.text();
  };
  const auto requests = [](int i) {
    std::string text = "Zeile " + std::to_string(i) + ": ";
    for (int k = 0; k <= i % 7; ++k) text += "Grüße Γειά Привет 你好 مرحبا 🎉 ";
    std::string r = "[{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"" + text + "\"],\"id\":1}";
    if (i % 3 == 0) r += ",{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendNewLines\",\"params\":[1, false],\"id\":2}";
    if (i % 5 == 0) r += ",{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendTabs\",\"params\":[2],\"id\":3}";
    return r + "]";
  };
  constexpr int kCalls = 600;  // some 150 KB of text: four values
  for (int i = 0; i < kCalls; ++i) call(kept, requests(i));
  // A call over another document between two makes each call read afresh.
  for (int i = 0; i < kCalls; ++i) {
    call(fresh, requests(i));
    call(between, "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\".\"],\"id\":1}");
  }
  const std::vector<std::string> values = BodyValues("test.rzd", kept);
  EXPECT_GE(values.size(), 3u);
  EXPECT_TRUE(values == BodyValues("test.rzd", fresh));
  EXPECT_TRUE(BodyHolds("test.rzd", kept, "Zeile 599: "));
}

TEST_F(SessionMethodsTest, RenderingImprovedCountsIntoTheCounters) {
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  ASSERT_EQ(ItemAppend(note, 0, "$Body", 5, 1, kRun, sizeof kRun), 0);
  constexpr std::size_t kStoredForm = 4;
  const struct {
    const char* properties;
    std::int32_t start;
    std::int16_t answer;
    std::int32_t storedForm;
  } cases[] = {
      {"", 0, 1, 1},
      {"DocCountOnly=Yes", 5, 1, 6},
      // The fifth filter place switches StoredForm off.
      {"Filter=YYYYN", 0, 0, 0},
      {"Filter=NNNN", 2, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.properties);
    std::vector<ScriptValue> args = {ScriptValue::Long(static_cast<std::int32_t>(note)), ScriptValue(c.properties)};
    for (const ScriptValue& v : Counters(c.start)) args.push_back(v);
    const CallResult r = host_.Call(session_, "RenderingImproved", args);
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value.integer(), c.answer);
    EXPECT_EQ(args[2 + kStoredForm].longValue(), c.storedForm);
    EXPECT_EQ(args[2].longValue(), c.start);  // no doclinks
  }
  std::vector<ScriptValue> zero = {ScriptValue::Long(0), ScriptValue("")};
  for (const ScriptValue& v : Counters(0)) zero.push_back(v);
  ExpectRaised(host_.Call(session_, "RenderingImproved", zero), 20024);
  NoteClose(note);
}

// What a session keeps from one call to the next, the document a JSONScript
// call kept open and the key lists of a cached matching, goes when the
// library is unloaded: no platform memory handle of theirs is left.
TEST_F(SessionMethodsTest, UnloadingFreesWhatTheSessionKeptBetweenCalls) {
  const NoteId body = StoreBodyNote();
  for (const char* key : {"Grüße", "Привет", "你好"}) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Form", "Key");
    ItemSetText(note, "Subject", key);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  ASSERT_EQ(ViewNoteWrite(db_, {"Keys", R"(SELECT Form = "Key")", "Subject", "", true, false}, nullptr), 0);
  session_.reset();
  host_.Unload();
  const std::size_t before = MemLiveCount();

  ScriptError error;
  ASSERT_EQ(host_.Load(VORTA_MODULE_PATH, 5, &error), 0) << error.Describe();
  session_ = host_.Create("KeldoSession").value.object();
  for (int i = 0; i < 3; ++i) {
    const CallResult r = host_.Call(
        session_, "JSONScript",
        {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue(std::to_string(body)),
         ScriptValue(R"({"jsonrpc":"2.0","method":"rtc.AppendText","params":["Grüße 🎉"],"id":1})"),
         ScriptValue::Integer(1)});
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value.text().find("error"), std::string::npos) << r.value.text();
  }
  {
    const ObjectRef item = host_.Create("KeldoRTItem").value.object();
    char id[16];
    std::snprintf(id, sizeof id, "NT%08X", body);
    ASSERT_FALSE(host_.Call(item, "Connect", {"", "test.rzd", id, "Body"}).error.raised());
    ASSERT_FALSE(host_.Set(item, "CacheLinkMatching", ScriptValue::Integer(1)).error.raised());
    const CallResult chunk = host_.Call(item, "DefineChunk", {"Everything"});
    ASSERT_FALSE(chunk.error.raised()) << chunk.error.Describe();
    const CallResult matched = host_.Call(chunk.value.object(), "LinkMatching",
                                          {ScriptValue(""), ScriptValue("test.rzd"), ScriptValue("Keys"),
                                           ScriptValue("Subject"), ScriptValue(""), ScriptValue("")});
    EXPECT_FALSE(matched.error.raised()) << matched.error.Describe();
  }
  EXPECT_GT(MemLiveCount(), before);  // the kept document and the key lists
  session_.reset();
  host_.Unload();
  EXPECT_EQ(MemLiveCount(), before);
  ASSERT_EQ(host_.Load(VORTA_MODULE_PATH, 5, &error), 0) << error.Describe();  // for the fixture's end
  session_ = host_.Create("KeldoSession").value.object();
}

}  // namespace
}  // namespace vorta
