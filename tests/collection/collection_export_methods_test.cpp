// The collection's export methods as a script calls them, and the form a
// document is rendered with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_methods.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/methods/coll_export_methods.h"
#include "collection/core/design/form_lookup.h"
#include "collection/core/object/view_cursor.h"
#include "collection/docexport/docexport_seams.h"
#include "collection/docexport/feature_counts.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/status.h"
#include "platform/view/view_design.h"
#include "platform/view/view_index.h"
#include "script/classes/error_table.h"
#include "tests/collection/collection_export_fixture.h"

namespace vorta::testing {
namespace {

// Runs the collection's export methods both through ExecuteMethod and by calling their bodies
// directly, and checks the result value, the recorded exporter calls and the errors raised. The
// fixture adds a recording renderNote to the recording exporters, so form tests can see which form
// went with which document. Arguments travel in an array whose element 0 receives the result and
// whose later elements are the script's arguments. The render log is shared by the whole process
// and is cleared in SetUp, and again by tests that export several times.
struct Rendered {
  NoteHandle document;
  NoteHandle form;
};
std::vector<Rendered>& Renders() {
  static std::vector<Rendered> r;
  return r;
}
// Reports success without touching the rich text item, so the export goes on and the chosen form
// can be checked by itself.
Status RecordRender(KeldoRTItem*, NoteHandle document, NoteHandle form, const char*) {
  Renders().push_back({document, form});
  return 0;
}

class CollectionMethods : public CollectionExportTest {
 protected:
  void SetUp() override {
    // Must run first: the base saves the exporter table, and a renderNote set before that would be
    // saved with it and stay installed after the test.
    CollectionExportTest::SetUp();
    InstallCollectionExportMethods(&FindCollectionExportMethod);
    Renders().clear();
    gCollectionDocumentExporters.renderNote = &RecordRender;
  }
  // Runs a method with String arguments ("" stands for an empty one).
  RsxValue Run(std::uint32_t id, const std::vector<const char*>& texts) {
    // One element more than the texts, for the result: two texts make three elements.
    std::vector<RsxValue> args(texts.size() + 1);
    RsxClear(args[0]);
    for (std::size_t i = 0; i < texts.size(); ++i) args[i + 1] = Text(texts[i]);
    RsxMethodCall call = Call(id, args);
    // Zero is expected even when the method fails; a failure shows in the result element and in
    // rt_.errors.
    EXPECT_EQ(c_->ExecuteMethod(&call), 0) << id;
    return args[0];
  }
  // The type is checked as well, so a result left cleared or holding a string counts as false.
  static bool True(const RsxValue& v) { return v.type == rsx_type::kInteger && v.v.integer != 0; }
  // The marker keeps a result that is no string apart from an empty string.
  std::string StringOf(const RsxValue& v) { return v.type == rsx_type::kString ? ChunkRuntime::Read(v.v.string) : "<none>"; }

  // Returns the note id rather than the handle, which is closed here; the lookups open the form
  // themselves, so tests compare ids.
  NoteId Form(const char* title, bool background = false) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    NoteSetClass(note, note_class::kForm);
    ItemSetText(note, "$TITLE", title);
    // Forms stored with this item are the ones for which FormLookup expects an image id.
    if (background) ItemSetText(note, "$Background", "x");
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
};

TEST_F(CollectionMethods, FileExportsNeedAName) {
  // With a document present, an empty collection can't be the reason why no exporter was called.
  AddDocuments(1);
  struct Case {
    std::uint32_t id;
    const char* method;
  };
  for (const Case& t :
       {Case{collection_member::kExportToHTML, "ExportToHTML"},
        Case{collection_member::kExportToMailArchive, "ExportToEML"},
        Case{collection_member::kExportToWebArchive, "ExportToMHT"},
        Case{collection_member::kExportToEPub, "ExportToEPub"}, Case{collection_member::kExportToCSV, "ExportToCSV"},
        Case{collection_member::kExportAsView, "ExportAsView"}}) {
    // Cleared for each method, so the size check below proves that this one raised exactly one
    // error.
    rt_.errors.clear();
    EXPECT_FALSE(True(Run(t.id, {"", "", "", ""}))) << t.method;
    ASSERT_EQ(rt_.errors.size(), 1u) << t.method;
    EXPECT_EQ(rt_.errors[0], script_error::kArgumentInvalid) << t.method;
  }
  // The name is checked before any document is handed to an exporter.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(CollectionMethods, ExportsPassTheirDefaults) {
  AddDocuments(1);
  // The empty second argument falls back to XHTML; the next call names HTML and gets it.
  EXPECT_TRUE(True(Run(collection_member::kExportToHTML, {"coll.html", ""})));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].type, "XHTML");
  Calls().clear();
  EXPECT_TRUE(True(Run(collection_member::kExportToHTML, {"coll.html", "HTML", "Capsule='0'"})));
  EXPECT_EQ(Calls()[0].type, "HTML");
  Calls().clear();
  // The MHT export: no header line (the export builds its own) and the
  // MIME options apart.
  EXPECT_TRUE(
      True(Run(collection_member::kExportToWebArchive, {"coll.mht", "", "UseSubdirectory='No'", "Capsule='0'"})));
  ASSERT_EQ(Calls().size(), 1u);
  // The web archive reaches the exporter as kind 1 here and also when it is generated as text.
  EXPECT_EQ(Calls()[0].kind, 1);
  EXPECT_EQ(Calls()[0].headers, "");
  EXPECT_EQ(Calls()[0].mime, "UseSubdirectory='No'");
  EXPECT_EQ(Calls()[0].type, "XHTML");
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(CollectionMethods, GeneratorsReturnTheirText) {
  AddDocuments(2);
  // Each of the two documents is passed to the exporter under the name "0", and the recorder's
  // answers are joined in collection order.
  EXPECT_EQ(StringOf(Run(collection_member::kGenerateHTML, {""})), "[0][0]");
  EXPECT_EQ(Calls()[0].type, "XHTML");
  Calls().clear();
  EXPECT_EQ(StringOf(Run(collection_member::kGenerateWebArchive, {"", "", ""})), "[0][0]");
  EXPECT_EQ(Calls()[0].kind, 1);
  // The rich-text cells carry each body as a fragment, its quotes doubled.
  rt_.errors.clear();
  const std::string cell = "\"<span style=\"\"font-size:10pt; font-family: sans-serif;\"\">abcd</span>\"";
  // With empty arguments a row holds the body first and then the subject. The text abcd is the
  // body that Add gives each document.
  EXPECT_EQ(StringOf(Run(collection_member::kGenerateCSV, {"", "", ""})),
            cell + ",Document 1\n" + cell + ",Document 2\n");
  EXPECT_EQ(c_->status, 0);
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(CollectionMethods, DocumentMethodsWithoutAnIdGiveNone) {
  AddDocuments(1);
  // Unlike a file export without a name, an empty id raises no script error; the result is just
  // not a string.
  EXPECT_EQ(StringOf(Run(collection_member::kGetDocByUNID, {""})), "<none>");
  EXPECT_EQ(StringOf(Run(collection_member::kGetNextDoc, {""})), "<none>");
  EXPECT_TRUE(rt_.errors.empty());
}

// --- forms -----------------------------------------------------------------

TEST_F(CollectionMethods, FormLookup) {
  // There is deliberately no "Memo-EPUB" and no "WebPlain" form: the two fallback cases below
  // depend on both being absent. Storing either would change the form they find.
  const NoteId memoHtml = Form("Memo-HTML");
  const NoteId memo = Form("Memo");
  const NoteId webMemo = Form("WebMemo", true);
  const NoteId plain = Form("Plain", true);
  AddDocuments(1);
  // The lookups that pass 0 as their last argument need a database chosen first; here it is the
  // one that holds the stored document.
  ASSERT_EQ(CollectionSelectDatabase(c_, c_->entries.first->identity.replica, 1), 1);
  struct Case {
    const char* name;
    const char* form;
    const char* suffix;
    const char* forced;
    NoteId found;
    bool image;
  };
  // The suffixed name is tried before the plain one. In a forced pattern the star stands for the
  // document's own form name: "Web*" turns "Memo" into "WebMemo", while "Plain" gives "WebPlain",
  // which is not stored, so the plain form is used.
  const Case cases[] = {
      {"suffix first", "Memo", "-HTML", "", memoHtml, false},
      {"plain without the suffixed form", "Memo", "-EPUB", "", memo, false},
      {"forced pattern", "Memo", "-HTML", "Web*", webMemo, true},
      {"forced pattern falls back", "Plain", "-HTML", "Web*", plain, true},
      {"unknown", "Nothing", "-HTML", "", 0, false},
  };
  for (const Case& t : cases) {
    c_->forcedFormName = t.forced;
    // Filled with "x" so the unknown case shows that the lookup empties the colour itself and
    // doesn't leave the caller's text behind.
    char colour[32] = "x";
    char image[kFormNoteIdTextSize] = {};
    const NoteHandle form = ResolveFormBackgroundColor(c_, t.form, t.suffix, colour, image, 0);
    // A handle of 0 means that no form was found, so the id is asked for only when there is a
    // note.
    EXPECT_EQ(form != 0 ? NoteGetId(form) : 0u, t.found) << t.name;
    // The stored forms set no colour, so a found form gives white. A name that isn't found gives
    // an empty text, unlike the empty name at the end of the test, which gives white.
    EXPECT_EQ(std::string(colour), t.found != 0 ? "#ffffff" : "") << t.name;
    EXPECT_EQ(image[0] != '\0', t.image) << t.name;
    if (t.image) {
      // The image text is the form's own note id in decimal.
      EXPECT_EQ(std::string(image), std::to_string(t.found)) << t.name;
    }
  }
  // Another case of the same name reuses the open note; another suffix
  // gets its own.
  c_->forcedFormName.clear();
  // Colour and image may be null when only the form is wanted.
  const NoteHandle first = ResolveFormBackgroundColorDefault(c_, "Memo", "-HTML", nullptr, nullptr);
  EXPECT_EQ(ResolveFormBackgroundColorDefault(c_, "memo", "-html", nullptr, nullptr), first);
  EXPECT_EQ(NoteGetId(ResolveFormBackgroundColorDefault(c_, "Memo", "-EPUB", nullptr, nullptr)), memo);
  // A direct search finds the plain name in the given database; that note
  // is the caller's, the cached ones are not.
  const NoteHandle direct = ResolveFormBackgroundColor(c_, "Memo", "-HTML", nullptr, nullptr, db_);
  ASSERT_NE(direct, 0u);
  EXPECT_EQ(NoteGetId(direct), memo);
  EXPECT_FALSE(IsCachedFormNote(c_, direct));
  EXPECT_TRUE(IsCachedFormNote(c_, first));
  // Closed here because the collection doesn't hold this one; "first" must stay open, as it is
  // still in the collection's cache.
  NoteClose(direct);
  // No form name and no forced name: nothing, white.
  char colour[8] = {};
  EXPECT_EQ(ResolveFormBackgroundColorDefault(c_, "", "-HTML", colour, nullptr), 0u);
  EXPECT_EQ(std::string(colour), "#ffffff");
}

TEST_F(CollectionMethods, RenderWithForm) {
  const NoteId memoHtml = Form("Memo-HTML");
  const NoteId memo = Form("Memo");
  Add({{"Form", "Memo"}});
  // Without a Form item this document has no form to look up, so in the table below it is exported
  // but not rendered. That is why the counts there are 1 and not 2.
  Add({{"Subject", "no form"}});
  struct Case {
    const char* options;
    int renders;
    NoteId form;
  };
  // 'Yes' and no option at all behave alike: both add the HTML suffix and find "Memo-HTML".
  // 'Exact' takes the Form item as it stands and finds "Memo".
  const Case cases[] = {
      {"RenderWithForm='No'", 0, 0},
      {"RenderWithForm='Yes'", 1, memoHtml},
      {"RenderWithForm='Exact'", 1, memo},
      {"", 1, memoHtml},
  };
  for (const Case& t : cases) {
    Renders().clear();
    Calls().clear();
    // An export can leave a forced name on the collection, which would change the form chosen in
    // the next case.
    c_->forcedFormName.clear();
    ASSERT_TRUE(HtmlFile("coll.html", t.options)) << t.options;
    EXPECT_EQ(static_cast<int>(Renders().size()), t.renders) << t.options;
    if (t.renders != 0) {
      EXPECT_EQ(NoteGetId(Renders()[0].form), t.form) << t.options;
    }
    // Both documents are exported whatever the option says; it decides only on the rendering
    // before that.
    EXPECT_EQ(Calls().size(), 2u) << t.options;
  }
  // A forced form name stays with the collection.
  Renders().clear();
  // A value other than the known words is taken as a form name. It applies to each document, so
  // the one without a Form item is rendered too.
  ASSERT_TRUE(HtmlFile("coll.html", "RenderWithForm='Memo'"));
  EXPECT_EQ(c_->forcedFormName, "Memo");
  EXPECT_EQ(Renders().size(), 2u);
  Renders().clear();
  ASSERT_TRUE(HtmlFile("coll.html", "RenderWithForm='Yes'"));
  // Two renders instead of the one in the table show that 'Yes' does not clear the forced name set
  // by the export before.
  EXPECT_EQ(Renders().size(), 2u);
}

// 'N' leaves a counter alone; every counter, RowHeights too, is read from
// its variable and written back when a document had a feature.
TEST_F(CollectionMethods, RenderingImprovedWritesEveryCounterBack) {
  // Positions in the counter list, which are also the positions of the letters in Filter.
  constexpr std::size_t kDoclinks = 0;
  constexpr std::size_t kHorizontalRules = 3;
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  std::vector<std::uint8_t> body = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
  // Each record is added twice, so a counted feature rises by 2 and can't be mistaken for a mere
  // yes or no.
  for (const std::uint16_t sig : {0xFF92, 0xFF92, 0xFFC9, 0xFFC9}) {
    // The value is stored low byte first: 0xFF92 becomes 0x92, 0xFF. The 16 is the size of the
    // whole record.
    const std::uint8_t r[16] = {static_cast<std::uint8_t>(sig & 0xFF), static_cast<std::uint8_t>(sig >> 8), 16, 0};
    body.insert(body.end(), r, r + sizeof r);
  }
  ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body.data(), static_cast<std::uint32_t>(body.size())), 0);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  ASSERT_NE(CollectionAddDocument(c_, note), 0);
  NoteClose(note);
  Add({{"Subject", "plain"}});

  // Sized once, before any reference is taken: args keeps pointers to these elements, and growing
  // the vector could move them.
  std::vector<RsxValue> counters(kRenderingFeatureCount);
  // The result, the options text and then one reference for each counter.
  std::vector<RsxValue> args(2 + kRenderingFeatureCount);
  RsxClear(args[0]);
  // The first N switches doclinks off. Horizontal rules, at position 3, lie past the end of this
  // three-letter filter and are still counted.
  args[1] = Text("Filter='NNY'");
  for (std::size_t k = 0; k < kRenderingFeatureCount; ++k) {
    // A different start for each counter shows a value written to the wrong one: position 3 goes
    // from 103 to 105, its neighbours stay at 102 and 104.
    RsxSetLong(counters[k], static_cast<std::int32_t>(100 + k));
    args[2 + k].type = static_cast<std::uint16_t>(rsx_type::kByRef | rsx_type::kLong);
    args[2 + k].v.ref = &counters[k];
  }
  RsxMethodCall call = Call(collection_member::kRenderingImproved, args);
  ASSERT_EQ(c_->ExecuteMethod(&call), 0);
  ASSERT_EQ(args[0].type, rsx_type::kLong);
  // The result is 1 although two rules were counted, so it is not the sum of the features.
  EXPECT_EQ(args[0].v.longValue, 1);
  for (std::size_t k = 0; k < kRenderingFeatureCount; ++k) {
    ASSERT_EQ(counters[k].type, rsx_type::kLong) << k;
    const std::int32_t added = k == kHorizontalRules ? 2 : 0;
    EXPECT_EQ(counters[k].v.longValue, static_cast<std::int32_t>(100 + k) + added) << k;
  }
  // Doclinks were there but filtered out.
  EXPECT_EQ(counters[kDoclinks].v.longValue, 100);
}

// A view range whose rows cannot be read ends there: every walk of the
// collection goes on with the next entry, and the method fails naming the
// view and the reason.
TEST_F(CollectionMethods, AViewThatCannotBeReadFailsEveryWalkNamingIt) {
  for (const char* subject : {"alpha", "beta"}) Doc(db_, {{"Form", "Memo"}, {"Subject", subject}});
  View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
  // With late binding the view is kept as one range entry whose rows are read during the walk. The
  // checks below make sure of that, since the test depends on it.
  Run(collection_member::kAddByView, {"", "test.rzd", "BySubject", "", "LateBinding=Yes"});
  ASSERT_TRUE(rt_.errors.empty());
  ASSERT_NE(c_->entries.first, nullptr);
  ASSERT_EQ(c_->entries.first->kind, entry_kind::kViewRange);
  // Added after the range, so this document is reached only if the walk goes on past the failed
  // entry.
  AddDocuments(1);
  // The platform loses the view's index: every read of it fails.
  ViewCursor* cursor = c_->entries.first->cursor;
  ViewIndexClose(cursor->index);
  // The real index is closed first, because its handle is lost once it is overwritten.
  cursor->index = 0xFFF0;
  struct Case {
    std::uint32_t id;
    std::vector<const char*> args;
  };
  const Case cases[] = {
      {collection_member::kExportToHTML, {"coll.html", "", ""}},
      {collection_member::kExportToWebArchive, {"coll.mht", "", "", ""}},
      {collection_member::kExportToEPub, {"coll.epub", "RenderWithForm='No'"}},
      {collection_member::kExportToCSV, {"coll.csv", "Subject", ""}},
      {collection_member::kExportToJSON, {"coll.json", "Subject", ""}},
      {collection_member::kExportToXML, {"coll.xml", "Subject", ""}},
      {collection_member::kGenerateCSV, {"Subject", ""}},
      {collection_member::kGetFirstDoc, {""}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.id);
    rt_.errors.clear();
    rt_.errorTexts.clear();
    Calls().clear();
    Run(t.id, t.args);
    // The failure is reported once for each method call, even though the walk continues after it.
    ASSERT_EQ(rt_.errors.size(), 1u);
    EXPECT_EQ(rt_.errors[0], script_error::kApiError);
    EXPECT_NE(rt_.errorTexts[0].find("'view BySubject': its rows could not be read"), std::string::npos)
        << rt_.errorTexts[0];
  }
  // The walk went on past the range: the document after it was exported.
  rt_.errors.clear();
  Calls().clear();
  Run(collection_member::kExportToHTML, {"again.html", "", ""});
  // The range yields no document, so the single call is for the one added after it.
  ASSERT_EQ(Calls().size(), 1u);
  // Exporting the remaining document does not hide the failure: the error is still raised.
  EXPECT_EQ(rt_.errors.size(), 1u);
}

// The export bodies called by their names, with the call record the
// dispatcher would hand them: the file exports, the generators, the
// document methods and RenderingImproved.
TEST_F(CollectionMethods, ExportBodiesByTheirNames) {
  const std::vector<std::string> unids = AddDocuments(2);
  // Keeps the arguments and the call record together, because the record refers to the arguments
  // and must not outlive them.
  struct Prepared {
    std::vector<RsxValue> args;
    RsxMethodCall call;
  };
  // A call record of String arguments after the result element.
  auto prepare = [&](std::uint32_t id, const std::vector<const char*>& texts) {
    // Held by pointer so that neither part moves when the lambda returns it.
    auto p = std::make_unique<Prepared>();
    p->args.resize(texts.size() + 1);
    RsxClear(p->args[0]);
    for (std::size_t i = 0; i < texts.size(); ++i) p->args[i + 1] = Text(texts[i]);
    p->call = Call(id, p->args);
    return p;
  };
  // Clears up after a body that was called without the dispatcher. The result element is copied
  // out, so it can still be read once the prepared call is gone.
  auto done = [&](Prepared& p) {
    ReleaseCollectionMethodTexts(c_);
    return p.args[0];
  };

  // File exports: each fails without a name and hands the export over with one.
  {
    auto p = prepare(collection_member::kExportToHTML, {"", ""});
    KeldoCollection::ExportToHTML(c_, &p->call);
    EXPECT_FALSE(True(done(*p)));
    // Called directly, a body leaves its error in the collection, where rt_.errors is not
    // involved. It is reset by hand so the next block starts clean and the final check for 0
    // holds.
    EXPECT_EQ(c_->errorCode, script_error::kArgumentInvalid);
    c_->errorCode = 0;
  }
  {
    // The space and the letter outside ASCII check that such a name is accepted as well.
    auto p = prepare(collection_member::kExportToHTML, {"Sammlung ü.html", ""});
    KeldoCollection::ExportToHTML(c_, &p->call);
    EXPECT_TRUE(True(done(*p)));
    ASSERT_EQ(Calls().size(), 2u);  // one per document
    EXPECT_EQ(Calls()[0].type, "XHTML");
  }
  // One body serves both archive formats, and the flag picks between them; the MIME options must
  // reach the exporter either way.
  for (bool mht : {true, false}) {
    SCOPED_TRACE(mht ? "MHT" : "EML");
    Calls().clear();
    auto p = prepare(mht ? collection_member::kExportToWebArchive : collection_member::kExportToMailArchive,
                     {mht ? "coll.mht" : "coll.eml", "", "UseSubdirectory='No'", "Capsule='0'"});
    KeldoCollection::ExportToEMLOrMHT(c_, &p->call, mht);
    EXPECT_TRUE(True(done(*p)));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0].mime, "UseSubdirectory='No'");
  }
  {
    auto p = prepare(collection_member::kExportToEPub, {""});
    KeldoCollection::ExportToEPub(c_, &p->call);
    EXPECT_FALSE(True(done(*p)));
    EXPECT_EQ(c_->errorCode, script_error::kArgumentInvalid);
    c_->errorCode = 0;
  }
  {
    auto p = prepare(collection_member::kExportAsView, {""});
    KeldoCollection::ExportAsView(c_, &p->call);
    EXPECT_FALSE(True(done(*p)));
    EXPECT_EQ(c_->errorCode, script_error::kArgumentInvalid);
    c_->errorCode = 0;
  }
  // The data exports write their files.
  {
    auto p = prepare(collection_member::kExportToCSV, {"coll.csv", "Subject", ""});
    KeldoCollection::ExportToCSV(c_, &p->call);
    EXPECT_TRUE(True(done(*p)));
    // Looks for the second document, so an output that stopped after the first row would fail.
    EXPECT_NE(ReadFile(Host("coll.csv")).find("Document 2"), std::string::npos);
  }
  {
    auto p = prepare(collection_member::kExportToJSON, {"coll.json", "Subject", ""});
    KeldoCollection::ExportToJSON(c_, &p->call);
    EXPECT_TRUE(True(done(*p)));
    EXPECT_NE(ReadFile(Host("coll.json")).find("\"Document 1\""), std::string::npos);
  }
  {
    auto p = prepare(collection_member::kExportToXML, {"coll.xml", "Subject", ""});
    KeldoCollection::ExportToXML(c_, &p->call);
    EXPECT_TRUE(True(done(*p)));
    EXPECT_NE(ReadFile(Host("coll.xml")).find("Document 1"), std::string::npos);
  }
  // The generators answer their text.
  {
    auto p = prepare(collection_member::kGenerateJSON, {"Subject", ""});
    KeldoCollection::GenerateJSON(c_, &p->call);
    EXPECT_NE(StringOf(done(*p)).find("\"Document 2\""), std::string::npos);
  }
  {
    auto p = prepare(collection_member::kGenerateXML, {"Subject", ""});
    KeldoCollection::GenerateXML(c_, &p->call);
    EXPECT_NE(StringOf(done(*p)).find("Document 1"), std::string::npos);
  }
  Calls().clear();
  {
    auto p = prepare(collection_member::kGenerateHTML, {""});
    KeldoCollection::GenerateHTML(c_, &p->call);
    EXPECT_EQ(StringOf(done(*p)), "[0][0]");
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0].type, "XHTML");
  }
  Calls().clear();
  {
    auto p = prepare(collection_member::kGenerateWebArchive, {"", "", ""});
    KeldoCollection::GenerateMHT(c_, &p->call);
    EXPECT_EQ(StringOf(done(*p)), "[0][0]");
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0].kind, 1);
  }
  // The document methods: none without an id; a document by its id.
  {
    auto p = prepare(collection_member::kGetNextDoc, {""});
    KeldoCollection::GetNextDoc(c_, &p->call);
    EXPECT_EQ(StringOf(done(*p)), "<none>");
  }
  {
    // The id text is the one Add returned when the document was stored.
    auto p = prepare(collection_member::kGetDocByUNID, {unids[1].c_str(), "Subject"});
    KeldoCollection::GetDocByUNID(c_, &p->call);
    EXPECT_NE(StringOf(done(*p)), "<none>");
  }
  // RenderingImproved: without features nothing improves and no counter moves.
  {
    RsxValue counter;
    RsxSetLong(counter, 7);
    auto p = prepare(collection_member::kRenderingImproved, {""});
    RsxValue byRef;
    byRef.type = static_cast<std::uint16_t>(rsx_type::kByRef | rsx_type::kLong);
    byRef.v.ref = &counter;
    p->args.push_back(byRef);
    // Built again because push_back may have moved the arguments, and the record from prepare was
    // made for the shorter list.
    p->call = Call(collection_member::kRenderingImproved, p->args);
    KeldoCollection::RenderingImproved(c_, &p->call);
    const RsxValue result = done(*p);
    ASSERT_EQ(result.type, rsx_type::kLong);
    EXPECT_EQ(result.v.longValue, 0);
    // The counter keeps its 7: it is neither reset to zero nor raised when no document has a
    // feature.
    EXPECT_EQ(counter.v.longValue, 7);
  }
  // The expected failures above each reset the code, so a value left here comes from a call that
  // should have succeeded.
  EXPECT_EQ(c_->errorCode, 0);
}

}  // namespace
}  // namespace vorta::testing
