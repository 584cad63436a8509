// JSON into document items and documents: the member shapes one item write
// takes, the documents added, updated by universal id or through a
// connected item, and the new document with rich text and its script.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/status.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/entries/import_entries.h"
#include "json/docs_from_json.h"
#include "json/formula_value.h"
#include "json/item_from_json.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/charset_ids.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/json_services.h"
#include "tests/json/json_fixture.h"
#include "tests/support/import_seams.h"

namespace vorta {
namespace {

using testing::JsonPtr;
using testing::ParseJson;

constexpr std::uint16_t kInline = 3;
constexpr std::uint16_t kAnyFlags = 0xFFFF;

// An item as a test sees it: type 0 when absent.
struct ItemView {
  std::uint16_t type = 0;
  std::uint16_t flags = 0;
  std::string text;
};

ItemView ViewItem(NoteHandle note, const std::string& name) {
  ItemView v;
  BlockId item;
  if (ItemInfo(note, name.data(), static_cast<std::uint16_t>(name.size()), &item, &v.type, nullptr, nullptr) != 0)
    return v;
  ItemQuery(note, item, nullptr, 0, nullptr, &v.flags, nullptr, nullptr, nullptr);
  std::string text(70000, '\0');
  text.resize(ItemGetTextJoined(note, name, text.data(), 65535, ','));
  v.text = text;
  return v;
}

std::string Platform(const char* utf8) {
  char out[256];
  const std::uint16_t n = ConvertFromCharset(nullptr, utf8, kWholeText, out, sizeof out, kCharsetUtf8);
  return std::string(out, n);
}

Status FailingParse(const char*, std::uint32_t, const char*, std::uint32_t, ImportHtmlContext*, OperationState*) {
  return lib::kRefused;
}

class JsonDocuments : public testing::JsonRpcTest {
 protected:
  void SetUp() override {
    JsonRpcTest::SetUp();
    InstallHtmlImport();
  }
  void TearDown() override {
    ResetImportDrivers();
    for (NoteHandle n : opened_) NoteClose(n);
    JsonRpcTest::TearDown();
  }

  // Writes the first member of the object text into the note.
  Status Write(NoteHandle note, const std::string& object, bool allowNew, std::uint32_t* changed) {
    const JsonPtr tree = ParseJson(object);
    EXPECT_NE(tree, nullptr) << object;
    if (tree == nullptr) return 1;
    return UpdateItemFromJSON(session(), note, tree->child, allowNew, changed);
  }

  std::vector<NoteId> Documents() {
    std::vector<NoteId> ids;
    DbScanNotes(
        db_, note_class::kDocument,
        [](NoteId id, const OriginatorId&, std::uint16_t, void* c) -> Status {
          static_cast<std::vector<NoteId>*>(c)->push_back(id);
          return 0;
        },
        &ids);
    return ids;
  }
  NoteHandle Open(NoteId id) {
    NoteHandle n = 0;
    EXPECT_EQ(NoteOpen(db_, id, 0, &n), 0);
    opened_.push_back(n);
    return n;
  }
  NoteHandle OpenUnid(const std::string& unid) {
    Unid id;
    EXPECT_EQ(ParseUnid(&id, unid.c_str(), false, false, false), 1u);
    NoteHandle n = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, id, 0, &n), 0);
    opened_.push_back(n);
    return n;
  }
  // A stored document with text items; its universal id.
  std::string SavedDocument(const std::vector<std::pair<const char*, const char*>>& items) {
    NoteHandle n = 0;
    EXPECT_EQ(NoteCreate(db_, &n), 0);
    for (const auto& [name, text] : items) EXPECT_EQ(ItemSetText(n, name, text), 0);
    EXPECT_EQ(NoteUpdate(n, kUpdateForce), 0);
    char unid[kUnidTextSize];
    FormatNoteUnid(n, unid);
    NoteClose(n);
    return unid;
  }
  std::string Text(NoteHandle n, const char* name) { return ViewItem(n, name).text; }

  std::vector<NoteHandle> opened_;
};

// One row: the member (first of the object), what the note held before,
// and the items expected after.
struct Expected {
  std::string name;
  std::uint16_t type;  // 0: absent
  std::string text;
  std::uint16_t flags = kAnyFlags;
};
struct ShapeCase {
  const char* label;
  std::string object;
  std::function<void(NoteHandle)> before;
  bool allowNew;
  Status status;
  std::uint32_t changed;
  std::vector<Expected> items;
};

const std::string kName80(80, 'n');
const std::string kName62(62, 'n');
const std::string kLong3000(3000, 'x');

void HoldsText(NoteHandle n, const char* name, const char* text) { ItemSetText(n, name, text); }

std::vector<ShapeCase> ShapeCases() {
  using T = std::uint16_t;
  const T text = item_type::kText, number = item_type::kNumber, list = item_type::kTextList,
          time = item_type::kTime;
  const T summary = item_flag::kSummary;
  return {
      {"@form writes form", R"({"@form":"Memo"})", nullptr, true, 0, 1,
       {{"form", text, "Memo"}, {"@form", 0, ""}}},
      {"80-character name cut to 62", "{\"" + kName80 + "\":\"v\"}", nullptr, true, 0, 1,
       {{kName62, text, "v"}, {kName80, 0, ""}}},
      {"nested name cut to 62 in all", "{\"" + kName62 + "\":{\"inner\":\"v\"}}", nullptr, true, 0, 1,
       {{kName62, text, "v"}, {kName62 + ".inner", 0, ""}}},
      {"nested flattens, two deep skipped", R"({"addr":{"street":"Main","geo":{"lat":1},"zip":12345}})", nullptr,
       true, 0, 1,
       {{"addr.street", text, "Main"}, {"addr.zip", number, "12345"}, {"addr.geo", 0, ""}, {"addr.geo.lat", 0, ""}}},
      {"typed text, switch clears summary", R"({"t":{"type":"text","content":"x","summary":false}})", nullptr, true,
       0, 1, {{"t", text, "x", 0}, {"t.summary", 0, ""}, {"t.type", 0, ""}}},
      {"typed text with a number writes a number", R"({"t":{"type":"text","content":7}})", nullptr, true, 0, 1,
       {{"t", number, "7", summary}}},
      {"bool writes the text true", R"({"b":{"type":"bool","content":true}})", nullptr, true, 0, 1,
       {{"b", text, "true"}}},
      {"date is date only", R"({"d":{"type":"date","content":"2021-03-04"}})", nullptr, true, 0, 1,
       {{"d", time, "04/03/2021"}}},
      {"datetime keeps the time", R"({"d":{"type":"datetime","content":"2021-03-04T10:20:30"}})", nullptr, true, 0,
       1, {{"d", time, "04/03/2021 10:20:30"}}},
      {"bad date gives 257", R"({"d":{"type":"date","content":"not a date"}})", nullptr, true, lib::kInvalid, 0,
       {{"d", 0, ""}}},
      {"existing number 5 unchanged", R"({"n":5})", [](NoteHandle n) { ItemSetNumber(n, "n", 5); }, true, 0, 0,
       {{"n", number, "5"}}},
      {"existing 5.5 takes 5", R"({"n":5})", [](NoteHandle n) { ItemSetNumber(n, "n", 5.5); }, true, 0, 1,
       {{"n", number, "5"}}},
      {"typed empty text creates nothing", R"({"t":{"type":"text","content":""}})", nullptr, true, 0, 0,
       {{"t", 0, ""}}},
      {"typed number 0 creates nothing", R"({"t":{"type":"number","content":0}})", nullptr, true, 0, 0,
       {{"t", 0, ""}}},
      {"same ASCII text unchanged", R"({"s":"same"})", [](NoteHandle n) { HoldsText(n, "s", "same"); }, true, 0, 0,
       {{"s", text, "same"}}},
      {"text outside ASCII rewritten", "{\"s\":\"caf\xC3\xA9\"}",
       [](NoteHandle n) { ItemSetText(n, "s", Platform("caf\xC3\xA9")); }, true, 0, 1,
       {{"s", text, Platform("caf\xC3\xA9")}}},
      {"false over 0 unchanged", R"({"b":false})", [](NoteHandle n) { HoldsText(n, "b", "0"); }, true, 0, 0,
       {{"b", text, "0"}}},
      {"true over false rewritten", R"({"b":true})", [](NoteHandle n) { HoldsText(n, "b", "false"); }, true, 0, 1,
       {{"b", text, "true"}}},
      {"array of mixed kinds", R"({"a":[true,false,2,2.5,"s",null,[1],{"x":1}]})", nullptr, true, 0, 1,
       {{"a", list, "true,false,2,2.5,s", summary}}},
      {"empty array leaves the item", R"({"a":[]})", [](NoteHandle n) { HoldsText(n, "a", "old"); }, true, 0, 0,
       {{"a", text, "old"}}},
      {"3,000-byte string kept whole", "{\"s\":\"" + kLong3000 + "\"}", nullptr, true, 0, 1, {{"s", text, kLong3000}}},
      {"a refused inner member ends the call", R"({"p":{"a":"1","b":"2"}})",
       [](NoteHandle n) { HoldsText(n, "p.b", "old"); }, false, lib::kMissing, 0,
       {{"p.a", 0, ""}, {"p.b", text, "old"}}},
      {"an inner text that is no date ends the call",
       R"({"p":{"a":"2021-03-04","b":"nie","c":"2021-05-06","type":"date"}})", nullptr, true, lib::kInvalid, 1,
       {{"p.a", time, "04/03/2021"}, {"p.b", 0, ""}, {"p.c", 0, ""}, {"p.type", 0, ""}}},
      {"absent item refused without new items", R"({"x":"1"})", nullptr, false, lib::kMissing, 0, {{"x", 0, ""}}},
      {"readers list carries the readers flag", R"({"r":{"type":"readers","content":["A","B"]}})", nullptr, true, 0,
       1, {{"r", list, "A,B", static_cast<T>(summary | item_flag::kReaders)}}},
      {"authors word on a single text", R"({"w":{"type":"authors","content":"A"}})", nullptr, true, 0, 1,
       {{"w", text, "A", static_cast<T>(summary | item_flag::kAuthors)}}},
      {"null writes nothing", R"({"z":null})", nullptr, false, 0, 0, {{"z", 0, ""}}},
  };
}

TEST_F(JsonDocuments, MemberShapesGiveTheirItems) {
  for (const ShapeCase& c : ShapeCases()) {
    SCOPED_TRACE(c.label);
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    opened_.push_back(note);
    if (c.before) c.before(note);
    std::uint32_t changed = 0;
    EXPECT_EQ(Write(note, c.object, c.allowNew, &changed), c.status);
    EXPECT_EQ(changed, c.changed);
    for (const Expected& e : c.items) {
      SCOPED_TRACE(e.name);
      const ItemView v = ViewItem(note, e.name);
      EXPECT_EQ(v.type, e.type);
      if (e.type == 0) continue;
      EXPECT_EQ(v.text, e.text);
      if (e.flags != kAnyFlags) {
        EXPECT_EQ(v.flags, e.flags);
      }
    }
  }
}

TEST_F(JsonDocuments, TodayAndNowStoreTheCurrentTime) {
  for (const char* word : {"today", "now"}) {
    SCOPED_TRACE(word);
    std::uint32_t changed = 0;
    EXPECT_EQ(Write(note_, std::string(R"({"d":{"type":"date","content":")") + word + "\"}}", true, &changed), 0);
    EXPECT_EQ(ViewItem(note_, "d").type, item_type::kTime);
  }
}

TEST_F(JsonDocuments, MissingArgumentsAreRefused) {
  const JsonPtr tree = ParseJson(R"({"a":1})");
  EXPECT_EQ(UpdateItemFromJSON(session(), 0, tree->child, true, nullptr), lib::kInvalid);
  EXPECT_EQ(UpdateItemFromJSON(session(), note_, nullptr, true, nullptr), lib::kInvalid);
  // An array element has no name to write under.
  const JsonPtr array = ParseJson("[1]");
  EXPECT_EQ(UpdateItemFromJSON(session(), note_, array->child, true, nullptr), lib::kInvalid);
}

TEST_F(JsonDocuments, FailingHtmlImportIsReportedAndTheOldItemStays) {
  ImportDrivers failing;
  failing.parseText = &FailingParse;
  InstallImportDrivers(failing);
  std::uint32_t changed = 0;
  const Status s = Write(note_, R"({"Body":{"type":"html","content":"<p>new</p>"}})", true, &changed);
  EXPECT_NE(s, 0);
  EXPECT_EQ(changed, 0u);
  const ItemView body = ViewItem(note_, "Body");
  EXPECT_EQ(body.type, item_type::kComposite);
  KeldoRTItem* reader = NewItem(note_);
  KeldoRTChunk* all = Define(reader, "Everything");
  EXPECT_EQ(TextOf(all), "abcd");
}

TEST_F(JsonDocuments, HtmlOverAMimeItemBecomesRichText) {
  const std::uint8_t mime[] = {'x'};
  ASSERT_EQ(ItemAppend(note_, 0, "Mail", 4, item_type::kMimePart, mime, sizeof mime), 0);
  std::uint32_t changed = 0;
  const Status s = Write(note_, R"({"Mail":"<p>Hello <b>there</b></p>"})", true, &changed);
  ASSERT_EQ(s, 0);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(ViewItem(note_, "Mail").type, item_type::kComposite);
  KeldoRTItem* reader = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(reader, note_, "Mail", 0), 0);
  EXPECT_EQ(TextOf(Define(reader, "Everything")), "Hello there");
}

TEST_F(JsonDocuments, AddDocsMakesOneDocumentPerObject) {
  std::uint32_t count = 0;
  EXPECT_EQ(AddDocsFromJSON(session(), db_, kInline,
                            R"([{"Subject":"a"},{"Subject":"b","@form":"Custom"},{"Subject":"c","n":3}])",
                            "Form='Memo'", &count),
            0);
  EXPECT_EQ(count, 3u);
  const std::vector<NoteId> ids = Documents();
  ASSERT_EQ(ids.size(), 3u);
  const char* subjects[] = {"a", "b", "c"};
  const char* forms[] = {"Memo", "Custom", "Memo"};
  for (std::size_t i = 0; i < 3; ++i) {
    const NoteHandle n = Open(ids[i]);
    EXPECT_EQ(Text(n, "Subject"), subjects[i]);
    EXPECT_EQ(Text(n, "Form"), forms[i]);
  }
}

TEST_F(JsonDocuments, ObjectsOfMetadataOnlyGiveNoDocument) {
  struct Row {
    const char* json;
    std::uint32_t documents;
    Status status;
  };
  for (const Row& r : {Row{R"([{"@unid":"x","@noteid":"1"},{"Subject":"a"}])", 1, 0},
                       Row{R"([{"Subject":"a"},{"@unid":"x","@created":"y"},{}])", 1, 0},
                       Row{R"([{"@unid":"x"},[],"text"])", 0, lib::kMissing}, Row{"[]", 0, lib::kMissing}}) {
    SCOPED_TRACE(r.json);
    const std::size_t before = Documents().size();
    std::uint32_t count = 9;
    EXPECT_EQ(AddDocsFromJSON(session(), db_, kInline, r.json, "Form=Memo", &count), r.status);
    EXPECT_EQ(count, r.documents);
    EXPECT_EQ(Documents().size(), before + r.documents);
  }
}

TEST_F(JsonDocuments, AddDocsRefusesWhatItCannotRead) {
  std::uint32_t count = 7;
  EXPECT_EQ(AddDocsFromJSON(session(), db_, kInline, "{not json", "", &count), lib::kInvalid);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(AddDocsFromJSON(session(), db_, 5, R"({"a":1})", "", &count), lib::kInvalid);
  EXPECT_EQ(AddDocsFromJSON(session(), 0, kInline, R"({"a":1})", "", &count), lib::kInvalid);
  EXPECT_EQ(AddDocsFromJSON(session(), db_, kInline, nullptr, "", &count), lib::kInvalid);
  EXPECT_TRUE(Documents().empty());
}

TEST_F(JsonDocuments, ChildOfFindsTheRecords) {
  struct Row {
    const char* path;
    std::size_t documents;
  };
  const char* json = R"({"vorta-results":{"documents":[{"S":"1"},{"S":"2"}],"Count":2}})";
  // A missing middle part is passed over; a path to an object also takes
  // the members after it.
  for (const Row& r : {Row{"vorta-results.documents", 2}, Row{"vorta-results/missing/documents", 2},
                       Row{"vorta-results\\documents", 2}}) {
    SCOPED_TRACE(r.path);
    const std::size_t before = Documents().size();
    std::uint32_t count = 0;
    EXPECT_EQ(AddDocsFromJSON(session(), db_, kInline, json, (std::string("ChildOf='") + r.path + "'").c_str(),
                              &count),
              0);
    EXPECT_EQ(count, r.documents);
    EXPECT_EQ(Documents().size(), before + r.documents);
  }
}

TEST_F(JsonDocuments, UpdateByUnidWritesTheNamedDocuments) {
  const std::string first = SavedDocument({{"Subject", "one"}, {"Status", "open"}});
  const std::string second = SavedDocument({{"Subject", "two"}});
  const std::string json = "[{\"Status\":\"closed\",\"@unid\":\"" + first +
                           "\"},{\"@unid\":\"12345\",\"Subject\":\"lost\"},{\"@unid\":\"" + second +
                           "\",\"Subject\":\"2\"}]";
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, json.c_str(), ""), 0);
  // A member placed before "@unid" is written all the same.
  EXPECT_EQ(Text(OpenUnid(first), "Status"), "closed");
  EXPECT_EQ(Text(OpenUnid(second), "Subject"), "2");
  EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(JsonDocuments, UpdateByUnidWithoutNewItems) {
  const std::string unid = SavedDocument({{"Subject", "one"}});
  const std::string json = "{\"@unid\":\"" + unid + "\",\"Extra\":\"x\",\"Subject\":\"new\"}";
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, json.c_str(), "AllowNewItems=No"), lib::kMissing);
  const NoteHandle n = OpenUnid(unid);
  EXPECT_EQ(Text(n, "Subject"), "new");
  EXPECT_EQ(ViewItem(n, "Extra").type, 0);
}

// A date no calendar has in any record is refused before any document is
// written, so no document keeps half of an update.
TEST_F(JsonDocuments, UpdateByUnidRefusesAnImpossibleDateBeforeWriting) {
  const std::string first = SavedDocument({{"Subject", "Ελληνικά"}});
  const std::string second = SavedDocument({{"Subject", "Русский"}});
  const std::string json = "[{\"@unid\":\"" + first + "\",\"Subject\":\"中文 😀\"},{\"@unid\":\"" + second +
                           "\",\"When\":{\"type\":\"datetime\",\"content\":\"2026-02-30\"}}]";
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, json.c_str(), ""), lib::kInvalid);
  EXPECT_EQ(Text(OpenUnid(first), "Subject"), "Ελληνικά");
  EXPECT_EQ(ViewItem(OpenUnid(second), "When").type, 0);
}

TEST_F(JsonDocuments, UpdateByUnidFollowsChildOf) {
  const std::string unid = SavedDocument({{"Subject", "one"}});
  const std::string json = "{\"a\":{\"b\":[{\"@unid\":\"" + unid + "\",\"Subject\":\"deep\"}]}}";
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, json.c_str(), "ChildOf=a.x.b"), 0);
  EXPECT_EQ(Text(OpenUnid(unid), "Subject"), "deep");
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, "[1,", ""), lib::kInvalid);
  // Records that name no document are refused; an empty list asks for nothing.
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, R"([{"@unid":"12"},{"Subject":"x"}])", ""),
            lib::kMissing);
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, "[]", ""), 0);
  EXPECT_EQ(UpdateDocsByUnidFromJSON(session(), db_, kInline, R"({"a":[]})", "ChildOf=a"), 0);
}

TEST_F(JsonDocuments, UpdateDocumentThroughAConnectedItemSaves) {
  const std::string unid = SavedDocument({{"Subject", "one"}});
  const NoteHandle note = OpenUnid(unid);
  KeldoRTItem* item = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(item, note, "Body", 1), 0);
  const std::string json = "[{\"@unid\":\"0123456789ABCDEF0123456789ABCDEF\",\"Subject\":\"other\"},"
                           "{\"Subject\":\"mine\",\"@unid\":\"" + unid + "\"}]";
  EXPECT_EQ(UpdateDocumentFromJSON(session(), item, 0, 0, kInline, json.c_str(), ""), 0);
  // Saved: a fresh open reads the new value.
  NoteHandle again = 0;
  Unid id;
  ParseUnid(&id, unid.c_str(), false, false, false);
  ASSERT_EQ(NoteOpenByUnid(db_, id, 0, &again), 0);
  opened_.push_back(again);
  EXPECT_EQ(Text(again, "Subject"), "mine");
}

TEST_F(JsonDocuments, UpdateDocumentWithoutItsObject) {
  const std::string unid = SavedDocument({{"Subject", "one"}});
  const NoteHandle note = OpenUnid(unid);
  // Objects that name other documents: nothing is written.
  EXPECT_EQ(UpdateDocumentFromJSON(session(), nullptr, db_, note, kInline,
                                   R"([{"@unid":"0123456789ABCDEF0123456789ABCDEF","Subject":"x"}])", ""),
            lib::kMissing);
  EXPECT_EQ(Text(note, "Subject"), "one");
  EXPECT_EQ(UpdateDocumentFromJSON(session(), nullptr, db_, note, kInline, R"([1,2])", ""), lib::kMissing);
  // A single object without "@unid" applies to the note.
  EXPECT_EQ(UpdateDocumentFromJSON(session(), nullptr, db_, note, kInline, R"({"Subject":"all"})", ""), 0);
  EXPECT_EQ(Text(note, "Subject"), "all");
  EXPECT_EQ(UpdateDocumentFromJSON(session(), nullptr, db_, note, 0, R"({"Subject":"x"})", ""), lib::kInvalid);
}

TEST_F(JsonDocuments, CreateDocumentRunsTheScriptOnItsRichText) {
  Unid unid;
  const char* json = R"({"Subject":"made","Body":{"type":"richtext","script":[)"
                     R"({"jsonrpc":"2.0","method":"rtc.AppendText","params":["Hello"],"id":1},)"
                     R"({"jsonrpc":"2.0","method":"rtc.AppendText","params":[" world"],"id":2}]}})";
  ASSERT_EQ(CreateDocumentFromJSON(session(), db_, kInline, json, "Form=Memo", &unid), 0);
  char text[kUnidTextSize];
  const NoteHandle n = OpenUnid(FormatUnid(&unid, text));
  EXPECT_EQ(Text(n, "Subject"), "made");
  EXPECT_EQ(Text(n, "Form"), "Memo");
  KeldoRTItem* reader = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(reader, n, "Body", 0), 0);
  EXPECT_EQ(TextOf(Define(reader, "Everything")), "Hello world");
}

TEST_F(JsonDocuments, CreateDocumentScriptAsOneRequestObject) {
  Unid unid;
  const char* json = R"({"Body":{"type":"html","script":)"
                     R"({"jsonrpc":"2.0","method":"rtc.AppendText","params":["Only"],"id":1},"summary":true}})";
  ASSERT_EQ(CreateDocumentFromJSON(session(), db_, kInline, json, "", &unid), 0);
  char text[kUnidTextSize];
  const NoteHandle n = OpenUnid(FormatUnid(&unid, text));
  KeldoRTItem* reader = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(reader, n, "Body", 0), 0);
  EXPECT_EQ(TextOf(Define(reader, "Everything")), "Only");
}

TEST_F(JsonDocuments, CreateDocumentImportsHtmlMembers) {
  Unid unid;
  const Status s = CreateDocumentFromJSON(session(), db_, kInline,
                                          R"({"Body":{"type":"html","content":"<p>Hi <i>you</i></p>"}})", "", &unid);
  ASSERT_EQ(s, 0);
  char text[kUnidTextSize];
  const NoteHandle n = OpenUnid(FormatUnid(&unid, text));
  KeldoRTItem* reader = NewItem(0);
  ASSERT_EQ(ConnectItemToNote(reader, n, "Body", 0), 0);
  EXPECT_EQ(TextOf(Define(reader, "Everything")), "Hi you");
}

TEST_F(JsonDocuments, CreateDocumentWithoutMembers) {
  Unid unid{};
  EXPECT_EQ(CreateDocumentFromJSON(session(), db_, kInline, "[]", "", &unid), lib::kMissing);
  EXPECT_EQ(CreateDocumentFromJSON(session(), db_, kInline, "{}", "", &unid), lib::kMissing);
  EXPECT_TRUE(Documents().empty());
}

TEST_F(JsonDocuments, FormulaValueCopiesTheRawResult) {
  auto value = std::make_unique<RawFormulaValue>();
  std::uint16_t type = 0;
  ASSERT_EQ(ItemSetText(note_, "Subject", "abc"), 0);
  const std::string text = "Subject + \"d\"";
  ASSERT_EQ(EvaluateFormulaToValue(value.get(), note_, text.c_str(), static_cast<std::uint16_t>(text.size()), &type), 0);
  EXPECT_EQ(type, item_type::kText);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value->value), value->length), "abcd");
  const std::string number = "1 + 2";
  ASSERT_EQ(EvaluateFormulaToValue(value.get(), note_, number.c_str(), 5, nullptr), 0);
  EXPECT_EQ(value->length, 8);
  EXPECT_NE(EvaluateFormulaToValue(value.get(), note_, "1 +", 3, &type), 0);
  EXPECT_EQ(value->length, 0);
  EXPECT_EQ(EvaluateFormulaToValue(value.get(), 0, "1", 1, &type), lib::kInvalid);
  EXPECT_EQ(EvaluateFormulaToValue(nullptr, note_, "1", 1, &type), lib::kInvalid);
}

TEST_F(JsonDocuments, TheSessionMethodsReachTheServices) {
  std::uint32_t count = 0;
  EXPECT_EQ(CurrentJsonServices().addDocsFromJson(session(), db_, kInline, R"([{"A":"1"},{"A":"2"}])", "", &count),
            0);
  EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace vorta
