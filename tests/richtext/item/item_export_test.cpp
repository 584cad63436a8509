// The item's export, note rendering and JSON methods with recording back
// ends: the arguments and defaults each hands on, the reset after an
// export, and that without back ends every method fails visibly. Export
// writes a file resource's bytes, ".CD" files and runs the platform's
// text export filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/item/object/rtitem.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta::testing {
namespace {

// What a back end was handed.
struct Handed {
  // What a field holds depends on the back end: renderNote puts "note" and "form" into name and
  // type, and updateWithJSON puts the JSON into second. The defaults let an expected row stop
  // after the options.
  std::string backend, name, type, options, second = {}, third = {};
  // The flag words of the calendar export, 11 of them, or of the MIME export, 9; empty for the
  // other back ends.
  std::vector<std::uint32_t> words = {};
  // S() turns null into an empty text, so this keeps apart a null text header and an empty one.
  bool textHeadersNull = false;
};
// The recording back ends capture nothing, so they reach their record through this global. The
// fixture empties it before each test.
std::vector<Handed> gHanded;
// The status the recorders answer with. Any value other than 0 makes them behave as failing back
// ends.
Status gAnswer = 0;

// Building a std::string from a null pointer is undefined, so null is turned into an empty text
// first.
std::string S(const char* text) { return text != nullptr ? text : ""; }

Status RecordHtml(const char* backend, const char* name, const char* type, const char* options, std::uint32_t length) {
  // The options are taken by their length, not up to a terminating zero, so a wrong length from
  // the caller shows up in the comparison.
  gHanded.push_back({backend, S(name), S(type), std::string(options, length), "", "", {}, false});
  return gAnswer;
}

// Builds the set of back ends that note their arguments and answer with gAnswer. The three HTML
// and EPub functions share RecordHtml and drop their last word, so no test here checks that one.
ExportBackends Recording() {
  ExportBackends b;
  b.convertToHTML = [](KeldoRTItem*, const char* n, const char* t, const char* o, std::uint32_t l, std::uint32_t) {
    return RecordHtml("convertToHTML", n, t, o, l);
  };
  b.exportToHTML = [](KeldoRTItem*, const char* n, const char* t, const char* o, std::uint32_t l, std::uint32_t) {
    return RecordHtml("exportToHTML", n, t, o, l);
  };
  b.exportToEPub = [](KeldoRTItem*, const char* n, const char* t, const char* o, std::uint32_t l, std::uint32_t) {
    return RecordHtml("exportToEPub", n, t, o, l);
  };
  b.exportDocumentToICS = [](KeldoRTItem*, const char* n, const char* t, const char* p, std::uint32_t pl,
                             const char* h, std::uint32_t hl, const IcsExportWords& w) {
    gHanded.push_back({"ics", S(n), S(t), std::string(p, pl), std::string(h, hl), "", {w.begin(), w.end()}, false});
    return gAnswer;
  };
  b.exportOneDocumentToMIME = [](KeldoRTItem*, const char* n, const char* headers, const char* textHeaders,
                                 const char* t, const char* p, std::uint32_t pl, const char* h, std::uint32_t hl,
                                 const MimeExportWords& w) {
    // Both header texts go into one field with a bar between them. "H: x|" means that only the
    // first was given, and "|" followed by a text that only the second was.
    gHanded.push_back({"mime", S(n), S(t), std::string(p, pl), std::string(h, hl), S(headers) + "|" + S(textHeaders),
                       {w.begin(), w.end()}, textHeaders == nullptr});
    return gAnswer;
  };
  b.renderNote = [](KeldoRTItem*, NoteHandle note, NoteHandle form, const char* properties) {
    // Handle values differ from run to run, so only whether each one was given is noted.
    gHanded.push_back({"render", note != 0 ? "note" : "", form != 0 ? "form" : "", S(properties), "", "", {}, false});
    return gAnswer;
  };
  b.updateWithJSON = [](KeldoRTItem*, const char* type, const char* json, const char* properties) {
    gHanded.push_back({"update", S(type), "", S(properties), S(json), "", {}, false});
    return gAnswer;
  };
  b.getJSON = [](KeldoRTItem* item, const char* list, const char* properties, Status* status) -> char* {
    // The requested list is recorded as the name.
    gHanded.push_back({"get", S(list), "", S(properties), "", "", {}, false});
    *status = gAnswer;
    // The text is allocated on the item's session, not returned as a literal. On failure there is
    // none, and the status goes out through the pointer.
    return gAnswer != 0 ? nullptr : KeldoStrDup(item->ItemBase::session, __LINE__, __FILE_NAME__, "{\"a\":1}", 0);
  };
  b.jsonScript = [](KeldoRTItem* item, const char* request, std::uint32_t save, const char* properties,
                    Status* status) -> char* {
    gHanded.push_back({"script", S(request), save != 0 ? "save" : "", S(properties), "", "", {}, false});
    *status = gAnswer;
    return gAnswer != 0 ? nullptr : KeldoStrDup(item->ItemBase::session, __LINE__, __FILE_NAME__, "[{\"r\":1}]", 0);
  };
  b.appendFieldsWithJSON = [](KeldoRTItem* item, const char* json, const char* p, const char* c1,
                              const char* c2) -> char* {
    gHanded.push_back({"fields", S(json), "", S(p), S(c1), S(c2), {}, false});
    // The sense is the reverse of the other JSON functions: null means success, and a text is the
    // error object.
    return gAnswer == 0 ? nullptr : KeldoStrDup(item->ItemBase::session, __LINE__, __FILE_NAME__, "{\"@parser\":{}}", 0);
  };
  return b;
}

// The fixture puts recorders in place of the export back ends, so a test sees what a script method
// hands on without any real conversion. Call runs the method and leaves its arguments in args_,
// gHanded holds what arrived, and gAnswer decides how the back end replies. The back ends are
// shared by the whole process, so TearDown has to put the former ones back.
class ItemExportTest : public ItemRuntimeTest {
 protected:
  void SetUp() override {
    ItemRuntimeTest::SetUp();
    gHanded.clear();
    gAnswer = 0;
    // This has to come before the install. Afterwards it would save the recorders, and the test of
    // the failing defaults would run against them.
    saved_ = CurrentExportBackends();
    InstallExportBackends(Recording());
  }
  void TearDown() override {
    InstallExportBackends(saved_);
    ItemRuntimeTest::TearDown();
  }
  ExportBackends saved_;  // the back ends in force before the test: the failing defaults
  // The method's call; `result` puts a result element first.
  void Call(KeldoRTItem* item, std::uint32_t id, std::vector<RsxValue> args, bool result = false) {
    // The result element shifts the script's arguments by one: GetJSON for "Subject" is called
    // with an empty value at index 0 and "Subject" at index 1.
    if (result) args.insert(args.begin(), RsxValue{});
    // The values move into the member so that they outlive the call; Result reads the method's
    // answer from them.
    args_ = std::move(args);
    // The base's Call builds the call structure. It needs its qualified name because the Call of
    // this class hides it.
    RsxMethodCall call = ChunkTest::Call(id, args_);
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
  }
  // Meaningful only after a Call with `result` set; otherwise element 0 is the script's first
  // argument.
  std::string Result() const { return ChunkRuntime::Read(args_[0].v.string); }
  std::vector<RsxValue> args_;
};

// The leading blank separates these options from the caller's, giving "A=1 Overwrite='Yes'" and so
// on. It stays even when the caller gave none.
constexpr char kFixed[] = " Overwrite='Yes' ForceSave='No' OutputToEvent='Yes' OutputAllToEvent='Yes'";
// Expected from ConvertToMime only; SaveAsMime and ExportToMIME hand on a null text header.
constexpr char kTextHeaders[] = "Content-Type: text/plain; charset=\"UTF-8\"";

// No HTML header is handed on by default: the export builds its own.
TEST_F(ItemExportTest, EachMethodHandsOnItsDefaults) {
  struct Case {
    const char* what;
    std::uint32_t id;
    std::vector<const char*> args;
    Handed want;
  };
  using W = std::vector<std::uint32_t>;
  const std::string fixedOnly = kFixed;
  // Empty arguments get the defaults, such as "export.htm" and "HTML". A type in the options wins
  // over the argument: "HTML" with "HTMLType=xHtml" is handed on as "XHTML", and "EREADER" with
  // "EPubType=MyAPP" as "App". The options text itself is passed on as the caller wrote it.
  // SaveAsMime has no file to name and falls back to the item's field, "Body".
  const Case cases[] = {
      {"html defaults", item_member::kExportToHTML, {"", "", ""}, {"exportToHTML", "export.htm", "HTML", ""}},
      {"xhtml from the options in any case",
       item_member::kExportToHTML,
       {"out.htm", "HTML", "HTMLType=xHtml"},
       {"exportToHTML", "out.htm", "XHTML", "HTMLType=xHtml"}},
      {"convert: only the fixed options",
       item_member::kConvertToHTML,
       {"", "", ""},
       {"convertToHTML", "export.htm", "HTML", fixedOnly}},
      {"convert: the fixed options after the caller's",
       item_member::kConvertToHTML,
       {"F", "XHTML", "A=1"},
       {"convertToHTML", "F", "XHTML", "A=1" + fixedOnly}},
      {"epub defaults", item_member::kExportToEPub, {"", "", ""}, {"exportToEPub", "export.epub", "EREADER", ""}},
      {"epub app",
       item_member::kExportToEPub,
       {"", "EREADER", "EPubType=MyAPP"},
       {"exportToEPub", "export.epub", "App", "EPubType=MyAPP"}},
      {"ics",
       item_member::kExportToICS,
       {"", "", "P=1", "HTMLType=XHTML"},
       {"ics", "export.ics", "XHTML", "P=1", "HTMLType=XHTML", "", W{1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1}}},
      {"save as mime into the item's field",
       item_member::kSaveAsMime,
       {"", "", "M=1"},
       {"mime", "Body", "HTML", "M=1", "", "|", W{0, 0, 0, 0, 0, 0, 0, 0, 0}, true}},
      {"convert to mime",
       item_member::kConvertToMime,
       {"F", "", "", "M=1", "HTMLType=xhtml"},
       {"mime", "F", "XHTML", "M=1", "HTMLType=xhtml", std::string("|") + kTextHeaders, W{0, 0, 1, 0, 0, 0, 0, 0, 0}}},
      {"export to mime",
       item_member::kExportToMIME,
       {"", "H: x", "M", "O=1"},
       {"mime", "export.mht", "HTML", "M", "O=1", "H: x|", W{0, 0, 1, 1, 0, 0, 0, 0, 0}, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gHanded.clear();
    // Each row needs a new item, since a successful export resets the one it ran on.
    KeldoRTItem* item = Item(note_);
    std::vector<RsxValue> args;
    for (const char* a : k.args) args.push_back(Text(a));
    Call(item, k.id, args);
    // Exactly one call must have arrived; the ASSERT also guards the access to element 0.
    ASSERT_EQ(gHanded.size(), 1u);
    const Handed& h = gHanded[0];
    EXPECT_EQ(h.backend, k.want.backend);
    EXPECT_EQ(h.name, k.want.name);
    EXPECT_EQ(h.type, k.want.type);
    EXPECT_EQ(h.options, k.want.options);
    EXPECT_EQ(h.second, k.want.second);
    // Only the MIME recorder fills these two fields, so the other rows have nothing to compare in
    // them.
    if (k.want.backend == "mime") {
      EXPECT_EQ(h.third, k.want.third);
      EXPECT_EQ(h.textHeadersNull, k.want.textHeadersNull);
    }
    EXPECT_EQ(h.words, k.want.words);
    EXPECT_TRUE(rt_.errors.empty());
  }
}

// A successful export resets the item (its cached changes stored first);
// a failed one keeps it connected and raises; ConvertToHTML keeps it.
TEST_F(ItemExportTest, ResetAfterASuccessfulExportOnly) {
  KeldoRTItem* item = Item(note_);
  Call(item, item_member::kConvertToHTML, {Text("f")});
  // The recorder answered 0, so the conversion succeeded and the item is still connected.
  EXPECT_EQ(item->isConnected, 1);
  gAnswer = lib::kInvalid;
  Call(item, item_member::kExportToHTML, {Text("x.htm")});
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(item->lastStatus, lib::kInvalid);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20014});
  gAnswer = 0;
  item->lastStatus = 0;
  Call(item, item_member::kExportToMIME, {Text("x.mht")});
  EXPECT_EQ(item->isConnected, 0);
  rt_.errors.clear();
  Call(item, item_member::kExportToHTML, {Text("x.htm")});
  // The item was reset by the MIME export before, so a further export is refused with 20027.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20027});
}

TEST_F(ItemExportTest, WithoutBackEndsEveryMethodFails) {
  // Takes the recorders out again for this test; saved_ holds the back ends from before SetUp.
  InstallExportBackends(saved_);
  const std::vector<std::uint32_t> ids = {
      item_member::kExportToHTML, item_member::kConvertToHTML, item_member::kExportToEPub, item_member::kExportToICS,
      item_member::kSaveAsMime,   item_member::kConvertToMime, item_member::kExportToMIME};
  for (std::uint32_t id : ids) {
    SCOPED_TRACE(id);
    rt_.errors.clear();
    // A new item for each method keeps the status of one from passing for that of the next.
    KeldoRTItem* item = Item(note_);
    Call(item, id, {Text("x")});
    EXPECT_EQ(item->lastStatus, lib::kNotBuilt);
    EXPECT_EQ(item->isConnected, 1);
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20014});
  }
  KeldoRTItem* item = Item(note_);
  Call(item, item_member::kGetJSON, {Text("Subject")}, true);
  // A failing GetJSON leaves an empty text in the result element.
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(item->lastStatus, lib::kNotBuilt);
  Call(item, item_member::kUpdateWithJSON, {Text("FILE"), Text("x.json")});
  EXPECT_EQ(item->lastStatus, lib::kNotBuilt);
}

TEST_F(ItemExportTest, JsonMethodsPrepareTheirTextOnce) {
  KeldoRTItem* item = Item(note_);
  struct Case {
    const char* what;
    std::uint32_t id;
    // Ready values rather than plain texts, because JSONScript takes an integer as its second
    // argument.
    std::vector<RsxValue> args;
    // Whether the method returns a value and so needs the result element; UpdateWithJSON is called
    // without one.
    bool result;
    Handed want;
  };
  // The last letter of the word is the single byte E9 in Latin-1, where the UTF-8 input has the
  // two bytes C3 A9.
  const std::string latin1Cafe = "{\"k\":\"caf\xe9\"}";
  // Inline text and scripts are converted to the charset their properties name. In the last row
  // the CR and the LF after the colon become one blank each, two in all, while the LF inside the
  // string value becomes a backslash and an n.
  const Case cases[] = {
      {"inline in latin-1 by CharEncoding",
       item_member::kUpdateWithJSON,
       {Text("Inline"), Text("{\"k\":\"caf\xc3\xa9\"}"), Text("CharEncoding=ISO-8859-1")},
       false,
       {"update", "Inline", "", "CharEncoding=ISO-8859-1", latin1Cafe}},
      // The file's bytes, UTF-8 as JSON files are: no charset applies.
      {"a file source: the file's bytes",
       item_member::kUpdateWithJSON,
       {Text("FILE"), Text("in.json"), Text("Charset=ISO-8859-1")},
       false,
       {"update", "FILE", "", "Charset=ISO-8859-1", "{\"k\":\"caf\xc3\xa9 \xe4\xb8\xad\"}"}},
      {"script without properties as read",
       item_member::kJSONScript,
       {Text("{\"m\":\"caf\xc3\xa9\"}"), Int(1)},
       true,
       {"script", "{\"m\":\"caf\xc3\xa9\"}", "save", ""}},
      {"script in the charset of its properties",
       item_member::kJSONScript,
       {Text("{\"m\":\"caf\xc3\xa9\"}"), Int(0), Text("Charset=ISO-8859-1")},
       true,
       {"script", "{\"m\":\"caf\xe9\"}", "", "Charset=ISO-8859-1"}},
      {"fields: line ends between values are blanks, inside values escapes",
       item_member::kAppendFieldsWithJSON,
       {Text("{\"a\":\r\n\"x\ny\"}"), Text(""), Text("C1")},
       true,
       {"fields", "{\"a\":  \"x\\ny\"}", "", "", "C1", ""}},
  };
  // Written before the loop, as one row reads it. That row names it without a directory, so the
  // method has to look in dir_. Its last character does not exist in Latin-1, so a conversion by
  // the charset given there could not go unnoticed.
  std::ofstream(dir_ + "/in.json", std::ios::binary) << "{\"k\":\"caf\xc3\xa9 \xe4\xb8\xad\"}";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gHanded.clear();
    // One item serves all rows, since the JSON methods do not reset it as the exports do.
    Call(item, k.id, k.args, k.result);
    ASSERT_EQ(gHanded.size(), 1u);
    EXPECT_EQ(gHanded[0].backend, k.want.backend);
    EXPECT_EQ(gHanded[0].name, k.want.name);
    EXPECT_EQ(gHanded[0].type, k.want.type);
    EXPECT_EQ(gHanded[0].options, k.want.options);
    EXPECT_EQ(gHanded[0].second, k.want.second);
    EXPECT_EQ(gHanded[0].third, k.want.third);
  }
  // The script's reply comes back unchanged; a SaveOnFinish that is not an
  // integer runs nothing.
  Call(item, item_member::kJSONScript, {Text("[]"), Int(0)}, true);
  EXPECT_EQ(Result(), "[{\"r\":1}]");
  // The calls before have left their records, so the list is emptied for the check that nothing
  // arrives.
  gHanded.clear();
  Call(item, item_member::kJSONScript, {Text("[]"), Text("yes")}, true);
  EXPECT_TRUE(gHanded.empty());
  Call(item, item_member::kGetJSON, {Text("Subject")}, true);
  EXPECT_EQ(Result(), "{\"a\":1}");
  // The error object of fields from JSON is the method's result.
  gAnswer = lib::kMissing;
  Call(item, item_member::kAppendFieldsWithJSON, {Text("{"), Text("")}, true);
  // With gAnswer at kMissing the recorder returns its error object, and the script gets that text.
  // gAnswer stays so for the call that follows.
  EXPECT_EQ(Result(), "{\"@parser\":{}}");
  // The back end's failure stays in lastStatus.
  Call(item, item_member::kUpdateWithJSON, {Text("Inline"), Text("{}")});
  EXPECT_EQ(item->lastStatus, lib::kMissing);
}

TEST_F(ItemExportTest, RenderNoteBackendFindsItsForm) {
  // The note has to be stored first, because RenderNote further down opens it again by its id.
  ASSERT_EQ(NoteUpdate(note_, 0), 0);
  NoteHandle form = 0;
  ASSERT_EQ(NoteCreate(db_, &form), 0);
  // The form's handle joins the fixture's list of notes; the test does not close it itself.
  notes_.push_back(form);
  ItemSetText(form, "$TITLE", "Memo");
  ItemSetText(form, "$Flags", "");
  NoteSetClass(form, 4);
  // The form is looked up by its title, so it is stored with title, flags and class already set.
  ASSERT_EQ(NoteUpdate(form, 0), 0);
  KeldoRTItem* item = Item(note_);
  RsxValue handle;
  // The script passes a note handle as a 32-bit signed integer.
  RsxSetLong(handle, static_cast<std::int32_t>(note_));
  RsxValue none;
  RsxSetLong(none, 0);

  Call(item, item_member::kRenderNoteBackend, {none});
  // A handle of 0 is refused with 20024 before any back end is called.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20024});
  EXPECT_TRUE(gHanded.empty());
  rt_.errors.clear();
  Call(item, item_member::kRenderNoteBackend, {handle, Text("Memo"), Text("P=1")});
  ASSERT_EQ(gHanded.size(), 1u);
  EXPECT_EQ(gHanded[0].type, "form");
  EXPECT_EQ(gHanded[0].options, "P=1");
  // Form and properties may be left out: the back end then gets a form handle of 0 and empty
  // properties.
  Call(item, item_member::kRenderNoteBackend, {handle});
  EXPECT_EQ(gHanded.back().type, "");
  EXPECT_EQ(gHanded.back().options, "");
  EXPECT_TRUE(rt_.errors.empty());
  gHanded.clear();
  Call(item, item_member::kRenderNoteBackend, {handle, Text("Nowhere")});
  EXPECT_TRUE(gHanded.empty());
  EXPECT_NE(item->lastStatus, 0);
  // A form that is not found stops the rendering. The lookup's status stays in lastStatus, and the
  // script gets 20033.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20033});
  // RenderNote opens the note by server, path and id, and renders it.
  rt_.errors.clear();
  char id[24];
  // The id is written as "NT" and eight hex digits, so an id of 0x8FA gives "NT000008FA". With the
  // terminating zero that takes 11 of the 24 bytes.
  std::snprintf(id, sizeof id, "NT%08X", NoteGetId(note_));
  Call(item, item_member::kRenderNote, {Text(""), Text("test.rzd"), Text(id), Text("Memo")});
  ASSERT_EQ(gHanded.size(), 1u);
  EXPECT_EQ(gHanded[0].name, "note");
  EXPECT_EQ(gHanded[0].type, "form");
  Call(item, item_member::kRenderNote, {Text(""), Text(""), Text(id)});
  // An empty database path is refused with 20017.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
}

// Export writes the item itself: a file resource's bytes, a CD file, or
// the platform's text export of it; any other type is an error.
TEST_F(ItemExportTest, ExportWritesTheItem) {
  // A file that cannot be opened reads as an empty text, the same as an empty file. Binary mode
  // keeps the bytes as they were written.
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string dir = dir_ + "/";
  KeldoRTItem* item = Item(note_);
  // No type is given, so the ending of the file name decides what is written.
  Call(item, item_member::kExport, {Text((dir + "out.cd").c_str())});
  const std::string cd = read(dir + "out.cd");
  ASSERT_GE(cd.size(), 2u);
  // The length 2 is needed: without it the std::string would end at the zero byte and hold one
  // byte only.
  EXPECT_EQ(cd.substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_NE(cd.find("abcd"), std::string::npos);
  Call(item, item_member::kExport, {Text((dir + "out.txt").c_str())});
  EXPECT_EQ(read(dir + "out.txt").substr(0, 4), "abcd");
  // A type no filter writes writes nothing, and says so.
  Call(item, item_member::kExport, {Text((dir + "out.xyz").c_str())});
  // Holds whether the file was never made or was left empty.
  EXPECT_TRUE(read(dir + "out.xyz").empty());
  // The list has this one entry, so the two exports before it raised nothing.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  rt_.errors.clear();
  // The second argument gives the type and wins over the file's own ending. "x.CD" makes
  // "other.xyz" a CD file, and the case of the ending does not matter.
  Call(item, item_member::kExport, {Text((dir + "other.xyz").c_str()), Text("x.CD")});
  EXPECT_EQ(read(dir + "other.xyz").substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_TRUE(rt_.errors.empty());
  // "out.cd" is a plain file from the first export, so no file can be created below it, and the
  // export has to return a status other than 0.
  EXPECT_EQ(ExportItemToFile(item, (dir + "out.cd/x.cd").c_str(), nullptr) != 0, true);
}

}  // namespace
}  // namespace vorta::testing
