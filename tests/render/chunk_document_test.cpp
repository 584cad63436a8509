// A chunk rendered as an HTML or XHTML document by the chunk's document
// writer and the real renderer: the preamble each dialect and option set
// gives, the escaped outside texts, the cached context, the room of the
// buffer, the thread map and the generation methods; appended text against
// pass-through HTML, and the export's text callback. HTML is parsed with
// html5lib (strict), XHTML with xmllint.
#include <gtest/gtest.h>

#include <iterator>

#include <fstream>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/install/engine.h"
#include "script/rendering/render_context.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/richtext/engine/stored_body_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "render_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

// Gives each test a temporary store with one note, whose Body holds two paragraphs, an item
// connected to that Body and a chunk over all of it. The session object and the item are built by
// placement in memory from the runtime's context, so they end with Destroy(1) and not with delete.
class ChunkDocument : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InstallChunkClass();
    InstallOperationEngine();
    dir_ = test_support::OpenTempStore("chunkdoc");
    ASSERT_FALSE(dir_.empty());
    void* memory = RsxNewWithSession(rt_.context(), sizeof(RSXRsiSession));
    ASSERT_NE(memory, nullptr);
    owner_ = new (memory) RSXRsiSession(rt_.context());
    // A constructor returns no status, so it is asked for afterwards.
    ASSERT_EQ(owner_->constructionStatus(), 0);
    ASSERT_EQ(DbCreate("doc.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("doc.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    // Both paragraphs use definition 1. The body texts expected further down are these two runs
    // joined without a separator.
    Store({testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("First line"),
           testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf(ToPlatform("caf\xc3\xa9 & more"))});
    // The angle brackets let the title check show that the subject is escaped.
    ItemSetText(note_, "Subject", "Quarter <report>");
    void* itemMemory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    item_ = new (itemMemory) KeldoRTItem(session(), nullptr);
    ASSERT_EQ(ConnectItemToNote(item_, note_, "Body", 0), 0);
    chunk_ = CreateItemChunk(item_, "Everything");
    ASSERT_NE(chunk_, nullptr);
  }
  void TearDown() override {
    // What came from the session is released while owner_ still exists, then the note is closed
    // before its database and the database before the store is removed.
    FreeRenderContext(session(), nullptr);
    item_->Destroy(1);
    owner_->Destroy(1);
    NoteClose(note_);
    DbClose(db_);
    test_support::CloseTempStore(dir_);
    RenderFixture::TearDown();
  }
  KeldoSession* session() { return owner_->data(); }
  // Replaces the note's Body with the given records. The converter is a passing item object that
  // only turns them into their stored form.
  void Store(const std::vector<Bytes>& records) {
    KeldoRTItem converter(session(), nullptr);
    Bytes value;
    for (const Bytes& r : records) testing::AppendStoredRecord(&converter, r, &value);
    // ItemAppend adds an item and does not replace one, so without the delete a second call would
    // leave two Body items. On the first call there is nothing to delete, and the status is not
    // looked at.
    ItemDelete(note_, "Body", 4);
    ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
  }
  // The document as host text ("" for none), its length checked against
  // the one the run reports.
  std::string Generate(const char* dialect, const std::string& options, const char* definition = nullptr,
                       KeldoRTChunk* chunk = nullptr) {
    chunk = chunk != nullptr ? chunk : chunk_;
    // The converted option text is a temporary that lives only until this call returns.
    char* text = GenerateChunkHTML(chunk, definition, dialect, ToPlatform(options).c_str(), 0, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    if (text == nullptr) return {};
    EXPECT_EQ(std::strlen(text), chunk->side->htmlLength);
    EXPECT_EQ(session()->resultLength, chunk->side->htmlLength);
    std::string host = FromPlatform(std::string_view(text, chunk->side->htmlLength));
    // The result belongs to the caller and came from the session's memory: it is copied into a
    // host string first and then given back.
    KeldoFree(session(), __LINE__, __FILE_NAME__, text);
    return host;
  }
  // html5lib's strict parse knows only the HTML5 document type: a page
  // with the legacy one, or with none, is checked under it.
  std::string BodyText(const std::string& html) {
    const std::string legacy = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    // Only the document type is exchanged; the rest of the page reaches the parser unchanged.
    if (html.compare(0, legacy.size(), legacy) == 0) return Check("<!DOCTYPE html>" + html.substr(legacy.size()), "utf-8");
    if (html.find("<!DOCTYPE") == std::string::npos) return Check("<!DOCTYPE html>" + html, "utf-8");
    return Check(html, "utf-8");
  }

  testing::ChunkRuntime rt_;
  RSXRsiSession* owner_ = nullptr;
  std::string dir_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(ChunkDocument, PreambleOfEachDialectAndGeneration) {
  struct Case {
    const char* what;
    const char* dialect;
    std::string options;
    std::string start;      // the document begins so
    std::vector<std::string> absent;
    bool xhtml;             // checked with xmllint, else with html5lib
  };
  const std::string htmlDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  const std::string xhtmlDoctype =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
  // The first row passes a null dialect and no options and so shows the defaults. Its expected
  // start ends inside the comment after the html tag, so the rest of that comment is not compared.
  // The two XHTML rows differ in the XML declaration: ISO-8859-1 needs one, while UTF-8 is what
  // XML assumes without it.
  const Case cases[] = {
      {"all defaults", nullptr, "", htmlDoctype + "<html lang=\"en\"><!-- Vorta 5.76, ", {"<?xml"}, false},
      {"language", "HTML 4.01", "LanguageAbbrev=de", htmlDoctype + "<html lang=\"de\">", {}, false},
      {"xhtml in latin-1 declares it", "XHTML", "Charset=ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>" + xhtmlDoctype +
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">",
       {}, true},
      {"xhtml in utf-8 needs no declaration", "XHTML 1.0 Strict", "Charset=UTF-8",
       xhtmlDoctype + "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">", {"<?xml"}, true},
      {"sparse: a bare html element", "HTML", "Generation=Sparse", "<html><head><title>", {"<!--", "<!DOCTYPE"}, false},
      {"preface and doctype given", "HTML", "Preface='<!-- p -->' Doctype='<!DOCTYPE html>'",
       "<!-- p --><!DOCTYPE html><html lang=\"en\">", {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string html = Generate(k.dialect, k.options);
    ASSERT_FALSE(html.empty()) << chunk_->status;
    EXPECT_EQ(html.substr(0, k.start.size()), k.start);
    for (const std::string& a : k.absent) EXPECT_EQ(html.find(a), std::string::npos) << a;
    EXPECT_NE(html.find("<title>Quarter &lt;report&gt;</title>"), std::string::npos) << html.substr(0, 600);
    if (k.xhtml) {
      // With --valid the page is held against the DTD its document type names, not just checked
      // for being well formed.
      XmlLint(html, "--valid");
    } else {
      EXPECT_EQ(BodyText(html), "First linecaf\xc3\xa9 & more");
    }
  }
}

TEST_F(ChunkDocument, FragmentsAndPlainText) {
  struct Case {
    const char* what;
    const char* dialect;
    const char* options;
    const char* start;
    const char* end;
  };
  // An empty start or end matches any text, so the first row rests on the missing wrapper tags and
  // on the text being found.
  const Case cases[] = {
      {"fragment: no wrapper", "HTML", "Generation=Fragment", "", ""},
      {"capsule with a colon closes its div", "HTML", "Generation=Fragment Capsule='div:x'", "", "</div>"},
      {"plain text: preface, text, postscript", "Plain Text", "Preface=[ Postscript=]", "[", "]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string html = Generate(k.dialect, k.options);
    ASSERT_FALSE(html.empty()) << chunk_->status;
    EXPECT_EQ(html.find("<!DOCTYPE"), std::string::npos);
    EXPECT_EQ(html.find("<html"), std::string::npos);
    EXPECT_EQ(html.find("<head>"), std::string::npos);
    EXPECT_EQ(html.substr(0, std::strlen(k.start)), k.start);
    EXPECT_GE(html.size(), std::strlen(k.end));
    EXPECT_EQ(html.substr(html.size() - std::strlen(k.end)), k.end);
    EXPECT_NE(html.find("First line"), std::string::npos) << html;
  }
}

// Texts from outside the script's markup are escaped: the base address,
// the definitions in the abstract.
TEST_F(ChunkDocument, OutsideTextsAreEscaped) {
  // The address tries to close the attribute with a quote and to open a script element. Escaped,
  // the quote becomes &quot; and the brackets &lt; and &gt;, so all of it stays inside href.
  const std::string html =
      Generate("HTML", "BaseHREF='http://x/\"><script>alert(1)</script>'", "Text \"<b>\"");
  ASSERT_FALSE(html.empty()) << chunk_->status;
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("<base href=\"http://x/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">"), std::string::npos)
      << html.substr(0, 800);
  EXPECT_NE(html.find("<meta name=\"ABSTRACT\" content=\"Rendering of chunk 'Text &quot;&lt;b&gt;&quot;'\">"),
            std::string::npos)
      << html.substr(0, 800);
  // Called for its strict parse alone; the text it returns is not compared.
  BodyText(html);

  struct Case {
    const char* definition;
    const char* sub;
    const char* abstract;  // null: none
  };
  // A chunk over everything has no abstract, also when the definition passed in says the same in
  // lower case. A narrower chunk is named, and a definition within it follows after a semicolon:
  // Paragraph 1 with Text 1 gives Paragraph 1; Text 1.
  const Case cases[] = {
      {"Everything", nullptr, nullptr},
      {"Everything", "everything", nullptr},
      {"Paragraph 2", nullptr, "content=\"Paragraph 2\">"},
      {"Paragraph 1", "Text 1", "content=\"Paragraph 1; Text 1\">"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.definition);
    KeldoRTChunk* chunk = CreateItemChunk(item_, k.definition);
    ASSERT_NE(chunk, nullptr);
    const std::string page = Generate("HTML", "", k.sub, chunk);
    ASSERT_FALSE(page.empty()) << chunk->status;
    if (k.abstract == nullptr) {
      EXPECT_EQ(page.find("ABSTRACT"), std::string::npos);
    } else {
      EXPECT_NE(page.find(std::string("<meta name=\"ABSTRACT\" ") + k.abstract), std::string::npos) << page;
    }
    // Destroyed only here because the failure message above still reads the chunk's status.
    chunk->Destroy(1);
  }
}

// CacheContext=Yes keeps the first run's options for the session; only the
// dialect changes. The context owns the option text it was made from.
// Definitions that render alike share one class once the chunk renders:
// the engine merges them before the renderer runs.
TEST_F(ChunkDocument, EqualParagraphDefinitionsShareOneClass) {
  // The two definitions differ in nothing but their id, so after merging only pabid1 may appear in
  // the page.
  Store({testing::PabOf(1, 2160), testing::PabOf(2, 2160), testing::ParagraphStart(), testing::PabRefOf(1),
         testing::TextRunOf("one"), testing::ParagraphStart(), testing::PabRefOf(2), testing::TextRunOf("two")});
  // The fixture's item was connected to the Body that Store has just deleted, so the new records
  // are read through an item connected afterwards.
  void* itemMemory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
  auto* item = new (itemMemory) KeldoRTItem(session(), nullptr);
  ASSERT_EQ(ConnectItemToNote(item, note_, "Body", 0), 0);
  KeldoRTChunk* chunk = CreateItemChunk(item, "Everything");
  ASSERT_NE(chunk, nullptr);
  // The option asks for classes instead of style attributes, as the checks below look for class
  // names.
  const std::string html = Generate("HTML", "MoveStylesInline=No", nullptr, chunk);
  EXPECT_FALSE(html.empty()) << chunk->status;
  EXPECT_NE(html.find("class=\"pabid1\""), std::string::npos) << html;
  EXPECT_EQ(html.find("pabid2"), std::string::npos) << html;
  EXPECT_EQ(BodyText(html), "onetwo");
  item->Destroy(1);
}

TEST_F(ChunkDocument, CachedContextKeepsItsOptions) {
  std::string options = "CacheContext=Yes Charset=ISO-8859-1";
  char* text = GenerateChunkHTML(chunk_, nullptr, "XHTML", options.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
  ASSERT_NE(text, nullptr);
  KeldoFree(session(), __LINE__, __FILE_NAME__, text);
  // The generated text has been freed, but the context of that run stays in the session's state.
  RenderContext* cached = session()->state->renderContext;
  ASSERT_NE(cached, nullptr);
  // The caller's text is gone; the cached index still reads the copy.
  options.assign(options.size(), 'x');
  ASSERT_NE(cached->documentOwn.optionText, nullptr);
  EXPECT_STREQ(cached->documentOwn.optionText, "CacheContext=Yes Charset=ISO-8859-1");
  EXPECT_EQ(cached->charset, 32);

  // A different Charset= and CacheContext=No: the cached context serves.
  const std::string html = Generate("HTML", "CacheContext=No Charset=UTF-8");
  EXPECT_EQ(session()->state->renderContext, cached);
  // Still the number that ISO-8859-1 gave in the first run, so the UTF-8 of the second call had no
  // effect.
  EXPECT_EQ(cached->charset, 32);
  EXPECT_EQ(cached->dialect, render_dialect::kHtml);
  // In XHTML this charset would bring an XML declaration; the dialect is now HTML, so there is
  // none.
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  EXPECT_EQ(BodyText(html), "First linecaf\xc3\xa9 & more");
  // The cached context belongs to the session, and the chunk keeps no pointer to it after the run.
  EXPECT_EQ(chunk_->side->renderCtx, nullptr);
}

// A piece that does not fit the caller's buffer fails the run; nothing is
// written past the buffer.
TEST_F(ChunkDocument, PiecesThatDoNotFitFailTheRun) {
  // The buffer is larger than the room announced: 200 bytes are offered, the preface alone takes
  // 300, and the 312 bytes behind the announced room must keep their fill character.
  std::string buffer(512, '#');
  std::uint32_t length = 200;
  ActOnTextRequest request;
  // The request holds only a pointer, so the option text needs a name that lives as long as the
  // request is used.
  const std::string options = ToPlatform("Preface='" + std::string(300, 'p') + "'");
  request.options = options.c_str();
  request.dialect = "HTML";
  request.callerBuffer = buffer.data();
  request.lengthInOut = &length;
  EXPECT_EQ(RenderChunkForActOnText(chunk_, request), lib::kNoRoom);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer.substr(200), std::string(312, '#'));

  // A buffer too small to be used at all: the document has no room either,
  // and the length says so (a caller reads that many bytes back).
  for (std::uint32_t tiny : {0u, 1u}) {
    // Set anew each time, because the run before has overwritten it with 0.
    length = tiny;
    request.options = "";
    EXPECT_EQ(RenderChunkForActOnText(chunk_, request), lib::kNoRoom) << tiny;
    EXPECT_EQ(length, 0u) << tiny;
  }

  // With room the document lands in the caller's buffer.
  std::string roomy(65406, '\0');
  length = static_cast<std::uint32_t>(roomy.size());
  request.options = "";
  request.callerBuffer = roomy.data();
  EXPECT_EQ(RenderChunkForActOnText(chunk_, request), 0);
  ASSERT_GT(length, 0u);
  // The text is terminated right after the length reported, with no zero byte before that.
  EXPECT_EQ(std::strlen(roomy.c_str()), length);
  EXPECT_EQ(BodyText(roomy.substr(0, length)), "First linecaf\xc3\xa9 & more");
}

// The values the writer settles in the context before the body.
TEST_F(ChunkDocument, ContextValuesBeforeTheBody) {
  struct Case {
    const char* what;
    const char* options;
    const char* extension;
    const char* dbLink;   // null: none
    // Null here means that the value is not compared, unlike dbLink, where null demands a null
    // pointer in the context.
    const char* wiki;
    std::uint32_t tableHeader;
  };
  // Extension= with nothing after it gives the word none, not an empty text. The graphic images/
  // loses its slash, and the space in My Form becomes a plus sign in the URL.
  const Case cases[] = {
      {"defaults", "", ".html", nullptr, "/doc.rzd/ResolveWikiLink?OpenAgent&amp;Form=Document&amp;WikiText=", 0},
      {"empty extension", "Extension=", "none", nullptr, nullptr, 0},
      {"extension and graphic without its slash", "Extension=.htm DBLinkGraphic='images/'", ".htm", "images", nullptr,
       0},
      {"wiki by form, with javascript", "Form='My Form' UseJavaScript=Yes", ".html", nullptr,
       "/doc.rzd/My+Form?OpenForm", 0},
      {"wiki given", "ResolveWiki=/w?", ".html", nullptr, "/w?", 0},
      {"table header font", "AutoTHFont='Arial Bold 12pt'", ".html", nullptr, nullptr, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The context is made here and hung on the chunk, so that the values the writer settled can
    // still be read once the run is over.
    void* block = KeldoAllocate(session(), __LINE__, __FILE_NAME__, sizeof(RenderContext), 1);
    auto* c = new (block) RenderContext();
    chunk_->side->renderCtx = c;
    ChunkDocumentRequest request;
    const std::string options = ToPlatform(k.options);
    request.options = options.c_str();
    // The result is the length of the document, so 0 means failure; RenderChunkForActOnText, in
    // contrast, returns a status and 0 means success.
    EXPECT_GT(ChunkToHtmlDocument(chunk_, request), 0u) << chunk_->status;
    EXPECT_STREQ(c->extension, k.extension);
    if (k.dbLink == nullptr) {
      EXPECT_EQ(c->documentOwn.linkGraphics[link_graphic::kDatabase], nullptr);
    } else {
      EXPECT_STREQ(c->documentOwn.linkGraphics[link_graphic::kDatabase], k.dbLink);
    }
    if (k.wiki != nullptr) {
      EXPECT_STREQ(c->documentOwn.wikiBaseUrl, k.wiki);
    }
    EXPECT_EQ(c->autoTableHeader, k.tableHeader);
    EXPECT_EQ(c->run.renderedItem, item_);
    // The output buffer is released by hand and its pointer cleared before FreeRenderContext sees
    // the context. That call releases what the context holds; the block itself is freed after it.
    KeldoFree(session(), __LINE__, __FILE_NAME__, c->run.outputBuffer);
    c->run.outputBuffer = nullptr;
    FreeRenderContext(session(), c);
    KeldoFree(session(), __LINE__, __FILE_NAME__, c);
    // The block is gone, so the chunk must not keep its address into the next row or into
    // TearDown.
    chunk_->side->renderCtx = nullptr;
  }
}

// The thread map lists the thread around the current document, escaped
// titles and all, and marks the current entry.
TEST_F(ChunkDocument, ThreadMapAroundTheCurrentDocument) {
  // Sized once and never grown, so the next pointers between the entries stay valid.
  std::vector<ThreadMapEntry> entries(25);
  std::vector<std::string> titles;
  // All titles are in place before a pointer to one is taken. A vector that grows moves its
  // strings, and the characters of a short string move with it, so pointers taken in this same
  // loop could dangle.
  for (std::size_t i = 0; i < entries.size(); ++i) titles.push_back("Re <" + std::to_string(i) + ">");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].title = titles[i].c_str();
    entries[i].flags = kThreadEntryUsable;
    // The first two words tell the entries apart. The link prints the second word before the
    // first: entry 20 (hex 14) becomes 000000A0000000140000000000000000.html.
    entries[i].unid[0] = static_cast<std::uint32_t>(i);
    entries[i].unid[1] = 0xA0;
    // One top entry, with all the others as its direct children.
    entries[i].level = i == 0 ? 0 : 1;
    entries[i].next = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
  }
  RenderExportState state;
  state.threads = entries.data();
  std::uint8_t originator[28] = {};
  // The originator id begins with the 16 bytes of the document's unid, which makes entry 20 the
  // current document.
  std::memcpy(originator, entries[20].unid, 16);

  struct Case {
    const char* what;
    const char* value;
    std::size_t first, last;  // entries listed
  };
  // The ranges count both ends: 7 to 21 are 15 entries, 1 to 3 are three, and 0 to 24 is the whole
  // thread. The value Full 3 is quoted because it contains a space.
  const Case cases[] = {
      {"yes: 15 from 7 below the top", "Yes", 7, 21},
      {"full lists up to 100", "Full", 0, 24},
      {"full in any case", "fULL", 0, 24},
      {"a word after full is no number: 15", "'Full 3'", 7, 21},
      {"one means three, from one below the top", "1", 1, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string buffer(65406, '\0');
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    ActOnTextRequest request;
    // The map's icons go to the test's own directory, not the system's
    // temporary one: the images and the icons/ folder under the base path.
    const std::string options =
        std::string("Threadmap=") + k.value + " ImageDirectory='" + dir_ + "' BasePathname='" + dir_ + "'";
    request.options = options.c_str();
    request.dialect = "XHTML";
    request.callerBuffer = buffer.data();
    request.lengthInOut = &length;
    request.exportState = &state;
    request.originatorId = originator;
    ASSERT_EQ(RenderChunkForActOnText(chunk_, request), 0);
    const std::string html = buffer.substr(0, length);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      char href[64];
      std::snprintf(href, sizeof href, "<a href=\"000000A0%08zX0000000000000000.html\">", i);
      // Entries outside the range must be missing just as those inside it must be present, so a
      // map that is too long fails too.
      const bool listed = i >= k.first && i <= k.last;
      EXPECT_EQ(html.find(href) != std::string::npos, listed) << i;
    }
    // The mark after the title is a no-break space and three escaped angle brackets. The row with
    // the value 1 stops at entry 3 and never reaches the current document, so there the mark must
    // be absent.
    EXPECT_EQ(html.find("Re &lt;20&gt;&#160;&lt;&lt;&lt;</a>") != std::string::npos, k.last >= 20);
    EXPECT_EQ(html.find("<20>"), std::string::npos);
    XmlLint(html);
  }
}

// The script methods: GenerateXML gives what GenerateHTML gives; the
// result is host text; GenerateXXX changes nothing and says so.
TEST_F(ChunkDocument, GenerationMethods) {
  // Calls a method as a script would: slot 0 takes the result, and slots 1 to 3 carry the
  // definition, the dialect and the options. The empty definition means the whole chunk, as the
  // null passed to the direct call further down does.
  auto call = [&](std::uint32_t id, const char* type) {
    std::vector<RsxValue> args(4);
    RsxSetString(args[1], rt_.String(""));
    RsxSetString(args[2], rt_.String(type));
    RsxSetString(args[3], rt_.String("Generation=Fragment"));
    RsxMethodCall c{args.data(), static_cast<std::uint16_t>(args.size()), id};
    EXPECT_EQ(chunk_->ExecuteMethod(&c), 0);
    return testing::ChunkRuntime::Read(args[0].v.string);
  };
  const std::string html = call(chunk_member::kGenerateHTML, "HTML");
  EXPECT_NE(html.find("caf&eacute;"), std::string::npos) << html;
  EXPECT_EQ(call(chunk_member::kGenerateXML, "HTML"), html);
  // Neither an argument nor a result of the two calls may still be held by the runtime.
  EXPECT_EQ(rt_.liveTexts(), 0u);

  // The entries of the operation layer give the same text.
  const std::string options = ToPlatform("Generation=Fragment");
  char* direct = KeldoRTChunk::GenerateHTML(chunk_, nullptr, "HTML", options.c_str(), 0, nullptr, nullptr, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(FromPlatform(direct), html);
  KeldoFree(session(), __LINE__, __FILE_NAME__, direct);
  const std::string path = dir_ + "/generated.html";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  char* toFile =
      KeldoRTChunk::GenerateHTMLToFile(chunk_, nullptr, "HTML", options.c_str(), 0, nullptr, file, nullptr, nullptr);
  // Closing writes out what is still buffered, so this has to come before the file is read back.
  std::fclose(file);
  // This entry may return null or a text; a text has to be freed like that of the direct call.
  if (toFile != nullptr) KeldoFree(session(), __LINE__, __FILE_NAME__, toFile);
  std::ifstream written(path, std::ios::binary);
  const std::string fileText((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(FromPlatform(fileText).find("caf&eacute;"), std::string::npos) << fileText;
  // The writer over a context of the caller's, without names callback.
  void* block = KeldoAllocate(session(), __LINE__, __FILE_NAME__, sizeof(RenderContext), 1);
  auto* c = new (block) RenderContext();
  chunk_->side->renderCtx = c;
  ChunkDocumentRequest request;
  request.dialect = "HTML";
  request.options = options.c_str();
  // This callback must not be reached: it fails the test when it is called, and after the run the
  // chunk must hold no names callback.
  request.namesCallback = [](KeldoRTChunk*, void*) -> Status { ADD_FAILURE() << "no names callback"; return 0; };
  EXPECT_GT(RenderChunkDocument(chunk_, request), 0u) << chunk_->status;
  EXPECT_EQ(chunk_->side->exportNamesCallback, nullptr);
  KeldoFree(session(), __LINE__, __FILE_NAME__, c->run.outputBuffer);
  c->run.outputBuffer = nullptr;
  FreeRenderContext(session(), c);
  KeldoFree(session(), __LINE__, __FILE_NAME__, c);
  chunk_->side->renderCtx = nullptr;

  // An unsupported method still returns 0 from ExecuteMethod. The refusal is found in the chunk's
  // status, and the result slot keeps type 0.
  std::vector<RsxValue> none(1);
  RsxMethodCall xxx{none.data(), 1, chunk_member::kGenerateXXX};
  EXPECT_EQ(chunk_->ExecuteMethod(&xxx), 0);
  EXPECT_EQ(chunk_->status, lib::kNotSupported);
  EXPECT_EQ(none[0].type, 0);
}

// Text a method appends is written escaped, in its font; pass-through HTML
// is written as the markup it is.
TEST_F(ChunkDocument, AppendedTextIsEscapedPassThroughIsMarkup) {
  // The leading spaces of both texts are part of the check: they must survive into the body text.
  const std::string text = ToPlatform(" un caf\xc3\xa9 & <tag>");
  ASSERT_EQ(KeldoRTChunk::AppendText(chunk_, text.data(), static_cast<std::uint32_t>(text.size()), "Bold"), 0);
  const std::string markup = " <em>as markup</em>";
  ASSERT_EQ(KeldoRTChunk::AppendPassthruHTML(chunk_, markup.data(), static_cast<std::uint32_t>(markup.size()), nullptr),
            0);
  const std::string html = Generate("HTML", "");
  ASSERT_FALSE(html.empty()) << chunk_->status;
  // The style Bold becomes a strong element around the whole run, with the accent, the ampersand
  // and the brackets written as entities.
  EXPECT_NE(html.find("<strong> un caf&eacute; &amp; &lt;tag&gt;</strong>"), std::string::npos) << html;
  EXPECT_NE(html.find("<em>as markup</em>"), std::string::npos) << html;
  EXPECT_EQ(BodyText(html), "First linecaf\xc3\xa9 & more un caf\xc3\xa9 & <tag> as markup");
}

// The export's text callback: to the output chunk as pass-through HTML, a
// paragraph per piece; else one text item per piece; else nowhere. A
// failed append is the callback's answer.
TEST_F(ChunkDocument, ExportTextGoesToItsTarget) {
  ChunkSessionState* state = ChunkSessionOf(session());
  ASSERT_NE(state, nullptr);
  // Counts the note's items of one name by going from each item to the next until a call returns a
  // status other than 0. Each one has to be of type text.
  auto countItems = [&](const char* name) {
    int n = 0;
    BlockId item{}, value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    for (Status s = ItemInfo(note_, name, 0, &item, &type, &value, &length); s == 0;
         s = ItemInfoNext(note_, item, name, 0, &item, &type, &value, &length)) {
      EXPECT_EQ(type, item_type::kText);
      ++n;
    }
    return n;
  };
  constexpr char kPiece[] = "<p>one &amp; two</p>";
  const auto pieceLength = static_cast<std::uint16_t>(std::strlen(kPiece));

  // With neither an output chunk nor an item name set, the call succeeds and the note gains
  // nothing.
  EXPECT_EQ(WriteExportText(chunk_, kPiece, pieceLength), 0);
  EXPECT_EQ(countItems("Out"), 0);

  state->exportItemName = "Out";
  EXPECT_EQ(WriteExportText(chunk_, kPiece, pieceLength), 0);
  EXPECT_EQ(WriteExportText(chunk_, "", 0), 0);
  // Two pieces make two items, the empty one included; they are not joined into one.
  EXPECT_EQ(countItems("Out"), 2);
  char first[64] = {};
  ItemGetText(note_, "Out", first, sizeof first);
  EXPECT_STREQ(first, kPiece);
  // An item name of 300 characters is refused by the store, and that status has to come back
  // through the callback.
  const std::string tooLong(300, 'n');
  state->exportItemName = tooLong.c_str();
  EXPECT_NE(WriteExportText(chunk_, kPiece, pieceLength), 0);

  void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
  auto* target = new (memory) KeldoRTItem(session(), nullptr);
  ASSERT_EQ(ConnectItemToNote(target, note_, "Page", 1), 0);
  KeldoRTChunk* out = CreateItemChunk(target, "Everything");
  ASSERT_NE(out, nullptr);
  // The item name set above is still the one that fails. The successful calls below therefore show
  // that the output chunk takes precedence, and the count of Out items stays at 2.
  state->exportOutputChunk = out;
  for (const char* piece : {kPiece, "", "<p>three</p>"})
    EXPECT_EQ(WriteExportText(chunk_, piece, static_cast<std::uint16_t>(std::strlen(piece))), 0) << piece;
  const std::string page = Generate("HTML", "Generation=Fragment", nullptr, out);
  EXPECT_NE(page.find("<p>one &amp; two</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("<p>three</p>"), std::string::npos) << page;
  // The empty piece adds no text, so the two others meet directly.
  EXPECT_EQ(BodyText(page), "one & twothree");
  EXPECT_EQ(countItems("Out"), 2);

  // The output item no longer connected: the append fails, and says so.
  target->isConnected = 0;
  EXPECT_NE(WriteExportText(chunk_, kPiece, pieceLength), 0);
  // The state belongs to the session and outlives this test's locals, so both pointers are cleared
  // before the target is destroyed and the long name goes out of scope.
  state->exportOutputChunk = nullptr;
  state->exportItemName = nullptr;
  target->Destroy(1);
}

}  // namespace
}  // namespace vorta
