/*
 * Runs the HTML import entries with recording drivers in place of the parser and the converter, so
 * that each test sees the context an entry built from its option string. An entry calls a parse
 * driver and, when that succeeds, a finishing driver; both copy the context into the Recorder
 * behind gRecorder. The tests then compare those copies, because the entry takes its own context
 * down before it returns. The fixture must set gRecorder and install the drivers before an entry
 * runs, and a test that resets the Recorder must put the operation state back into it.
 */
#include "htmlimport/entries/import_entries.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/insert/html_import_entries.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "script/classes/error_table.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/support/import_seams.h"

namespace vorta {
namespace {

// What the recording drivers saw of the context.
struct Snapshot {
  // The strings are copies, so they outlive the context they were read from.
  std::uint8_t basePtSize = 0;
  std::uint8_t size3 = 0;
  std::uint8_t itemSize = 0;
  FontId defaultFont{};
  FontId h1{};
  std::string prefix, dbResourceName, replicaIdOption, imageView, iconFont, basePath, blankAlt, options;
  DbHandle resourceDb = 0;
  std::uint32_t editorMode = 0, importFlags = 0, resolveLocal = 0, resolveDoclinks = 0, autoAttach = 0,
                allowZero = 0, capacity = 0, overwrite = 0;
  // Kept as the raw pointer, because the XPage test checks its position within the caller's option
  // string. That string must still be alive when the pointer is compared.
  const char* exclude = nullptr;
  // pointerSet stays false when the recorder has no operation state, since there is then no writer
  // to look at.
  bool pointerSet = false, buildersSet = false;
};

// Carries data both ways: a test sets parseStatus, convertResult and makeRuleStore before a run,
// and the drivers fill in the rest. The counters add up over runs until a test assigns a new
// Recorder.
struct Recorder {
  Status parseStatus = 0;
  Status convertResult = 0;
  int parses = 0, conversions = 0, sheets = 0;
  Snapshot atParse, atConvert;
  std::string keywords;
  // Good only for comparing addresses after a run, unless the test itself owns the context.
  ImportHtmlContext* context = nullptr;
  std::size_t chainLength = 0;
  std::uint16_t chainSignature = 0;
  OperationState* state = nullptr;
  bool makeRuleStore = false;
};
// The drivers are plain function pointers with no argument for test data, so they reach the
// running test's recorder through this global.
Recorder* gRecorder = nullptr;

// Must run inside a driver, while the context is complete; gRecorder is dereferenced without a
// check.
Snapshot Take(const ImportHtmlContext* c) {
  Snapshot s;
  s.basePtSize = c->basePtSize;
  // The table counts from zero, so the option Size3 lands at index 2.
  s.size3 = c->sizeTable[2];
  s.defaultFont = c->fontStack[0];
  s.h1 = c->headingFonts[0];
  s.prefix = c->localResourcePrefix;
  s.dbResourceName = c->dbResourceName;
  s.replicaIdOption = c->replicaIdOption;
  s.imageView = c->imageViewName;
  s.iconFont = c->iconFont;
  s.basePath = c->basePath;
  s.blankAlt = c->blankAltString;
  // A std::string cannot be built from a null pointer, so a context without an option copy is
  // recorded as empty.
  s.options = c->options != nullptr ? c->options.get() : "";
  s.resourceDb = c->resourceDb;
  s.editorMode = c->editorMode;
  s.importFlags = c->importFlags;
  s.resolveLocal = c->resolveLocalResources;
  s.resolveDoclinks = c->resolveDoclinks;
  s.autoAttach = c->autoAttachFiles;
  s.allowZero = c->allowZeroSize;
  s.capacity = c->optionsCapacity;
  s.overwrite = c->overwrite;
  s.exclude = c->exclude;
  // Holds only while this very context is the active import; SizesAndDefaults checks that the
  // global is null again afterwards.
  s.buildersSet = ActiveImport == &c->builder;
  if (gRecorder->state != nullptr) {
    s.pointerSet = gRecorder->state->writer.importContext == c;
    // Byte 7 of the item's default text is its point size, which the import is expected to set to
    // the same value as basePtSize.
    if (ItemBase* item = StateItem(gRecorder->state)) s.itemSize = item->state->defaultText[7];
  }
  return s;
}

// Common body of the four parse drivers: counts the call, records keywords and context, and
// returns the status the test chose. A nonzero status should keep the finishing driver from being
// called.
Status Parsed(ImportHtmlContext* c, const char* keywords) {
  ++gRecorder->parses;
  gRecorder->keywords = keywords != nullptr ? keywords : "";
  gRecorder->context = c;
  gRecorder->atParse = Take(c);
  if (gRecorder->makeRuleStore) {  // what a parse leaves for the clean-up
    c->ruleStore = NewCssRuleStore();
    c->lexer = NewLexer(nullptr);
    // The node comes from the lexer's own node store, so the lexer has to exist first.
    c->tree = NewNode(c->lexer->nodes);
    // The first two bytes repeat the signature and length that are passed as arguments, here 221
    // and 6.
    const std::uint8_t record[6] = {221, 6, 0, 0, 0, 0};
    AppendImportRecord(record, 221, 6, c);
  }
  return gRecorder->parseStatus;
}
Status ParseFile(const char*, const char* keywords, ImportHtmlContext* c) { return Parsed(c, keywords); }
Status ParseText(const char*, std::uint32_t, const char* keywords, std::uint32_t, ImportHtmlContext* c,
                 OperationState*) {
  return Parsed(c, keywords);
}
Status ParseRichText(ParsedItem*, std::uint32_t, const char* keywords, ImportHtmlContext* c) {
  return Parsed(c, keywords);
}
Status ParseXml(const char*, std::uint32_t, const char* keywords, ImportHtmlContext* c) { return Parsed(c, keywords); }
// The finishing driver writes one record through the operation's writer,
// as the converter does, and says what it saw.
Status Convert(const char*, OperationState* state, ImportHtmlContext* c) {
  // The snapshot is taken before the record is written, while the chain is measured after it, so
  // chainLength includes this driver's own record.
  ++gRecorder->conversions;
  gRecorder->atConvert = Take(c);
  const std::uint8_t record[4] = {0x81, 4, 0, 0};
  // The record reaches the context's chain only because the entry has pointed writer.importContext
  // at that context.
  if (state != nullptr) AppendRecord(record, 0x81, 4, &state->writer);
  // Starts from zero on each call, so a second run reports its own chain and not a sum.
  gRecorder->chainLength = 0;
  for (const RecordNode* n = c->chainHead; n != nullptr; n = n->next) ++gRecorder->chainLength;
  if (c->chainHead != nullptr) gRecorder->chainSignature = c->chainHead->signature;
  return gRecorder->convertResult;
}
// This driver gets no operation state, so it has no writer to append through and records only the
// context.
Status ConvertXPage(const char*, ImportHtmlContext* c) {
  ++gRecorder->conversions;
  gRecorder->atConvert = Take(c);
  return gRecorder->convertResult;
}
Status Sheet(ImportHtmlContext*, RenderContext*, const char*, std::uint32_t) {
  ++gRecorder->sheets;
  return 0;
}

// Gives each test a database, an item and a chunk tied together by one operation state, with the
// recording drivers installed around them.
class ImportEntriesTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    InstallHtmlImport();
    // The drivers are matched by position: four parsers, an empty fifth slot, the two finishing
    // drivers and the style sheet driver.
    InstallImportDrivers({&ParseFile, &ParseText, &ParseRichText, &ParseXml, nullptr, &Convert, &ConvertXPage, &Sheet});
    gRecorder = &recorder_;
    // The name matters: BasePaths expects a text import without BasePathname to use "mail.rzd" as
    // its base path.
    db_ = NewDb("mail.rzd");
    item_ = new KeldoRTItem(session(), nullptr);
    item_->dbHandle = db_;
    chunk_ = new KeldoRTChunk(session(), nullptr);
    chunk_->item = item_;
    state_ = CreateOperationState(session());
    ASSERT_NE(state_, nullptr);
    state_->item = item_;
    state_->chunk = chunk_;
    state_->itemDatabase = db_;
    recorder_.state = state_;
  }
  // The operation state goes first because it points at the chunk and the item. The record session
  // is released while session() is still valid, before the base class tears down.
  void TearDown() override {
    FreeOperationState(state_);
    item_->dbHandle = 0;
    delete chunk_;
    delete item_;
    ReleaseRecordSession(session());
    ResetImportDrivers();
    gRecorder = nullptr;
    DataStoreTest::TearDown();
  }

  enum Entry { kFile, kText, kItem };
  // Runs one of the three entries with the given options and no caller's context. The null item
  // passed for kItem is harmless here because the recording parser ignores that argument.
  Status Run(Entry entry, const std::string& options) {
    switch (entry) {
      case kFile:
        return ImportHtmlFileToRichText("C:\\pages\\page.htm", options.c_str(), state_);
      case kText:
        return ImportHtmlTextToRichText("<p>x</p>", 0, options.c_str(), state_, nullptr, 0);
      case kItem:
        return ImportHtmlItemToRichText(nullptr, 0, options.c_str(), state_);
    }
    // Reached only for a value outside the enum.
    return 0;
  }
  // The context as the finishing driver saw it. If a run stops at the parse, this still holds the
  // values of an earlier run.
  const Snapshot& Seen() const { return recorder_.atConvert; }

  Recorder recorder_;
  DbHandle db_ = 0;
  KeldoRTItem* item_ = nullptr;
  KeldoRTChunk* chunk_ = nullptr;
  OperationState* state_ = nullptr;
};

// BasePtSize is held between 8 and 16 (5 gives 8, 30 gives 16), and 0 falls back to the default
// 10. Size3 has no such limits: 40 is kept, and the non-numeric "x" becomes 0 instead of the
// default 12.
TEST_F(ImportEntriesTest, SizesAndDefaults) {
  struct Case {
    const char* options;
    std::uint8_t base, size3;
  } cases[] = {{"", 10, 12},           {"BasePtSize=0", 10, 12},  {"BasePtSize=30", 16, 12},
               {"BasePtSize=5", 8, 12}, {"BasePtSize=12 Size3=40", 12, 40}, {"Size3=x", 10, 0}};
  for (Entry entry : {kFile, kText, kItem}) {
    for (const Case& c : cases) {
      // A new Recorder has a null state, so it is set again; otherwise itemSize would read 0 and
      // pointerSet false.
      recorder_ = Recorder{};
      recorder_.state = state_;
      ASSERT_EQ(Run(entry, c.options), 0) << c.options;
      EXPECT_EQ(Seen().basePtSize, c.base) << entry << " " << c.options;
      EXPECT_EQ(Seen().itemSize, c.base) << entry << " " << c.options;
      EXPECT_EQ(Seen().size3, c.size3) << entry << " " << c.options;
      // The fonts do not follow BasePtSize: with a base of 12 or 16 the default font stays at 10
      // points and H1 at 20.
      EXPECT_EQ(Seen().defaultFont, (FontId{1, 0, 0, 10})) << c.options;
      EXPECT_EQ(Seen().h1, (FontId{0, kAttrBold, 0, 20})) << c.options;
      EXPECT_EQ(Seen().prefix, "/images/");
      EXPECT_EQ(Seen().imageView, "$AFIV");
      EXPECT_EQ(Seen().autoAttach, 1u);
      EXPECT_TRUE(Seen().pointerSet);
      EXPECT_TRUE(Seen().buildersSet);
    }
  }
  // Both pointers refer to the entry's own context and must be cleared before it goes away.
  EXPECT_EQ(state_->writer.importContext, nullptr);
  EXPECT_EQ(ActiveImport, nullptr);
}

// The format replaces the default 20 points with 14 and adds italic.
TEST_F(ImportEntriesTest, HeadingFormatChangesOnlyItsParts) {
  ASSERT_EQ(Run(kText, "H1Fmt='14 Italic'"), 0);
  EXPECT_EQ(Seen().h1.pointSize, 14);
  EXPECT_NE(Seen().h1.attributes & kAttrItalic, 0);
}

// Capacity changes its rule between 800 and 801 characters. File and text imports go from a fixed
// 1024 down to 1002, item imports from 2048 up to 2202.
TEST_F(ImportEntriesTest, OptionCopies) {
  struct Case {
    Entry entry;
    std::size_t length;
    std::uint32_t capacity;
  } cases[] = {{kFile, 800, 1024}, {kFile, 801, 1002}, {kText, 800, 1024},
               {kText, 801, 1002}, {kItem, 800, 2048}, {kItem, 801, 2202}};
  for (const Case& c : cases) {
    // The letter A, the equals sign, two quotes and the trailing space make 5 characters, so 801
    // leaves 796 for the value.
    const std::string options = "A='" + std::string(c.length - 5, 'x') + "' ";
    ASSERT_EQ(options.size(), c.length);
    ASSERT_EQ(Run(c.entry, options), 0);
    EXPECT_EQ(recorder_.atParse.capacity, c.capacity) << c.entry << " " << c.length;
    // Only the item import adds " indent" to its option copy; the options already end in a space,
    // hence the two spaces in the keywords checked below.
    EXPECT_EQ(Seen().options, c.entry == kItem ? options + " indent" : options);
  }
  // The last case was the item import, which hands the parser its whole option copy. A file import
  // passes the options unchanged, and a text import passes just "indent".
  EXPECT_EQ(recorder_.keywords, "A='" + std::string(796, 'x') + "'  indent");
  ASSERT_EQ(Run(kFile, "BasePtSize=9"), 0);
  EXPECT_EQ(recorder_.keywords, "BasePtSize=9");
  ASSERT_EQ(Run(kText, "BasePtSize=9"), 0);
  EXPECT_EQ(recorder_.keywords, "indent");
}

// Two databases share the file name img.rzd, one under data and one at the top, so the replica ID
// proves which one a path opened.
TEST_F(ImportEntriesTest, ResourceDatabase) {
  std::filesystem::create_directories(dir_ + "/data");
  const DbHandle img = NewDb("data/img.rzd");
  ReplicaId replica;
  ASSERT_EQ(DbReplicaId(img, &replica), 0);
  char expected[40];
  // The high word w[1] is printed first. The text takes 10 + 16 characters and a terminator, which
  // fits in 40 bytes.
  std::snprintf(expected, sizeof expected, "ReplicaID=%08X%08X", replica.w[1], replica.w[0]);
  NewDb("img.rzd");
  for (Entry entry : {kFile, kText, kItem}) {
    ASSERT_EQ(Run(entry, "DBResource='/data/img.rzd'"), 0);
    EXPECT_EQ(Seen().dbResourceName, "/data/img.rzd");
    EXPECT_NE(Seen().resourceDb, db_);
    EXPECT_EQ(Seen().replicaIdOption, expected);
    // With no ImageView option, the default view name is prefixed with the resource database's
    // name and a slash.
    EXPECT_EQ(Seen().imageView, "/data/img.rzd/$AFIV");
    // Closed at the clean-up.
    EXPECT_NE(DbReplicaId(Seen().resourceDb, &replica), 0) << entry;
  }
  ASSERT_EQ(Run(kText, "DBResource='img.rzd'"), 0);  // not "mg.rzd"
  EXPECT_EQ(Seen().dbResourceName, "img.rzd");
  ASSERT_EQ(Run(kText, "DBResource='\\data\\img.rzd' ImageView='v'"), 0);
  EXPECT_EQ(Seen().dbResourceName, "\\data\\img.rzd");
  // An ImageView given in the options is used as it stands, without the database prefix.
  EXPECT_EQ(Seen().imageView, "v");
  const std::string longView = "ImageView='" + std::string(200, 'v') + "'";
  ASSERT_EQ(Run(kText, longView), 0);
  // View names are cut to 131 characters without failing the import; here 69 of the 200 are lost.
  EXPECT_EQ(Seen().imageView, std::string(131, 'v'));

  // A database that does not open leaves the item's, and the text
  // import's editor step is skipped.
  ASSERT_EQ(Run(kText, "DBResource='none.rzd' MireldaEditor='FCKeditor' AutoAttachFiles='No'"), 0);
  EXPECT_EQ(Seen().resourceDb, db_);
  EXPECT_EQ(Seen().dbResourceName, "");
  // Calling rfind with position 0 tests for a prefix. The failed open still leaves a replica ID
  // option, while an import with no DBResource leaves it empty.
  EXPECT_EQ(Seen().replicaIdOption.rfind("ReplicaID=", 0), 0u);
  EXPECT_EQ(Seen().editorMode, 0u);
  // AutoAttachFiles='No' has no effect and the blank alt text is not even given its default "*",
  // which shows that the whole step was passed over.
  EXPECT_EQ(Seen().autoAttach, 1u);
  EXPECT_EQ(Seen().blankAlt, "");
  ASSERT_EQ(Run(kText, ""), 0);
  EXPECT_EQ(Seen().replicaIdOption, "");
  EXPECT_EQ(Seen().resourceDb, db_);
}

// Text and item imports read MireldaEditor, file imports read Mirelda and Brasken, and neither
// kind reacts to the other's names. The flag column is bit 0 of importFlags, set where an editor's
// own resource prefix applies. Letter case matters in one place: for a text import 'Yes' turns the
// editor on without the flag, while 'yes' also selects /CKEditor/.
TEST_F(ImportEntriesTest, EditorNames) {
  struct Case {
    Entry entry;
    const char* options;
    std::uint32_t editor, flag;
    const char* prefix;
  } cases[] = {
      {kText, "MireldaEditor='Yes'", 1, 0, "/images/"},
      {kText, "MireldaEditor='yes'", 1, 1, "/CKEditor/"},
      {kText, "MireldaEditor='FCKeditor'", 1, 1, "/FCKeditor/"},
      {kItem, "MireldaEditor='ckeditor' LocalResourcePrefix='/r/'", 1, 1, "/r/"},
      {kText, "Mirelda='Yes'", 0, 0, "/images/"},
      {kFile, "Mirelda='Yes'", 1, 1, "/CKEditor/"},
      {kFile, "Mirelda='yes'", 1, 1, "/CKEditor/"},
      {kFile, "Brasken='FCKeditor'", 1, 1, "/FCKeditor/"},
      {kFile, "Mirelda='Mine' Brasken='Yes'", 1, 1, "/CKEditor/"},
      {kFile, "Mirelda='Mine'", 1, 0, "/images/"},
      {kFile, "MireldaEditor='Yes'", 0, 0, "/images/"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(c.entry, c.options), 0);
    EXPECT_EQ(Seen().editorMode, c.editor) << c.options;
    EXPECT_EQ(Seen().importFlags & 1u, c.flag) << c.options;
    // An explicit LocalResourcePrefix wins over the editor's prefix, as the '/r/' case shows.
    EXPECT_EQ(Seen().prefix, c.prefix) << c.options;
    EXPECT_EQ(Seen().resolveLocal, c.editor) << c.options;
    EXPECT_EQ(Seen().resolveDoclinks, c.editor) << c.options;
  }
  // Text and item imports read their own switches after the editor step.
  ASSERT_EQ(Run(kText, "MireldaEditor='Yes' ResolveDoclinks='NO' ResolveLocalResources='no'"), 0);
  EXPECT_EQ(Seen().resolveDoclinks, 0u);
  EXPECT_EQ(Seen().resolveLocal, 0u);
  // A file import takes IconFont only in editor mode; the same option alone leaves the font empty.
  ASSERT_EQ(Run(kFile, "Mirelda='Yes' IconFont='Tahoma'"), 0);
  EXPECT_EQ(Seen().iconFont, "Tahoma");
  ASSERT_EQ(Run(kFile, "IconFont='Tahoma'"), 0);
  EXPECT_EQ(Seen().iconFont, "");
}

// In the flags column SupportRoundtrip is 2 and PreserveImageNotes is 4, so both together give 6.
// AutoAttachFiles is on when absent, but once present, 'true' and an empty value turn it off just
// as 'no' does.
TEST_F(ImportEntriesTest, Switches) {
  struct Case {
    Entry entry;
    const char* options;
    std::uint32_t autoAttach, flags, allowZero, doclinks;
  } cases[] = {
      {kText, "AutoAttachFiles='no'", 0, 0, 0, 0},
      {kText, "AutoAttachFiles='true'", 0, 0, 0, 0},
      {kFile, "AutoAttachFiles='Yes'", 1, 0, 0, 0},
      {kItem, "AutoAttachFiles=''", 0, 0, 0, 0},
      {kFile, "SupportRoundtrip='yes' PreserveImageNotes='Yes'", 1, 6, 0, 0},
      {kItem, "PreserveImageNotes='Yes' AllowZeroSize='Yes'", 1, 4, 1, 0},
      {kFile, "ResolveDoclinks='Yes'", 1, 0, 0, 1},
      {kText, "ResolveDoclinks='yes'", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(c.entry, c.options), 0);
    EXPECT_EQ(Seen().autoAttach, c.autoAttach) << c.options;
    EXPECT_EQ(Seen().importFlags, c.flags) << c.options;
    EXPECT_EQ(Seen().allowZero, c.allowZero) << c.options;
    EXPECT_EQ(Seen().resolveDoclinks, c.doclinks) << c.options;
  }
  ASSERT_EQ(Run(kText, ""), 0);
  EXPECT_EQ(Seen().blankAlt, "*");
  ASSERT_EQ(Run(kText, "BlankAltString='-'"), 0);
  EXPECT_EQ(Seen().blankAlt, "-");
}

// A file import keeps the path up to and including its last separator, of either kind, so
// "page.htm" gives an empty base. A text import takes BasePathname with backslashes turned into
// slashes, or else the database's name; an item import starts empty.
TEST_F(ImportEntriesTest, BasePaths) {
  ASSERT_EQ(Run(kFile, ""), 0);
  EXPECT_EQ(Seen().basePath, "C:\\pages\\");
  ASSERT_EQ(ImportHtmlFileToRichText("site/page.htm", "", state_), 0);
  EXPECT_EQ(Seen().basePath, "site/");
  ASSERT_EQ(ImportHtmlFileToRichText("page.htm", "", state_), 0);
  EXPECT_EQ(Seen().basePath, "");
  ASSERT_EQ(Run(kText, "BasePathname='c:\\a\\b'"), 0);
  EXPECT_EQ(Seen().basePath, "c:/a/b");
  ASSERT_EQ(Run(kText, ""), 0);
  EXPECT_EQ(Seen().basePath, "mail.rzd");
  ASSERT_EQ(Run(kItem, ""), 0);
  EXPECT_EQ(Seen().basePath, "");
  ASSERT_EQ(Run(kText, "BasePathname='" + std::string(3000, 'p') + "'"), 0);
  // Longer paths are cut to 2047 characters and the import still succeeds.
  EXPECT_EQ(Seen().basePath, std::string(2047, 'p'));
}

// Of the parse failures, 259 also puts error 20029 on the chunk; 14409 and 257 are just returned.
// The finishing driver's result is translated: 1 counts as success, 2 becomes 257, and 546 passes
// through.
TEST_F(ImportEntriesTest, ParseFailuresAndResults) {
  struct Case {
    Entry entry;
    Status parse, convert, result;
    std::uint16_t chunkError;
    int conversions;
  } cases[] = {
      {kFile, 259, 0, 259, 20029, 0}, {kText, 259, 0, 259, 20029, 0}, {kItem, 259, 0, 259, 20029, 0},
      {kText, 14409, 0, 14409, 0, 0}, {kFile, 257, 0, 257, 0, 0},     {kText, 0, 1, 0, 0, 1},
      {kFile, 0, 2, 257, 0, 1},       {kItem, 0, 2, 257, 0, 1},       {kText, 0, 546, 546, 0, 1},
  };
  for (const Case& c : cases) {
    recorder_ = Recorder{};
    recorder_.state = state_;
    recorder_.parseStatus = c.parse;
    recorder_.convertResult = c.convert;
    recorder_.makeRuleStore = true;  // freed by the clean-up either way
    // The chunk is shared by all cases, so an earlier 20029 would otherwise show up in the next
    // one.
    chunk_->errorCode = 0;
    EXPECT_EQ(Run(c.entry, ""), c.result) << c.entry << " " << c.parse;
    EXPECT_EQ(chunk_->errorCode, c.chunkError) << c.entry << " " << c.parse;
    EXPECT_EQ(recorder_.conversions, c.conversions) << c.entry << " " << c.parse;
    EXPECT_EQ(state_->writer.importContext, nullptr);
  }
}

// With the last argument 1 the entry parses into the caller's context and stops before conversion.
// The caller keeps the context object, but its chain and option copy are empty on return.
TEST_F(ImportEntriesTest, ParseAndCheckModeKeepsTheCallersContext) {
  ImportHtmlContext context;
  // A leftover value, so that the 0 expected later proves the entry resets the field.
  context.lastStatus = 5;
  recorder_.parseStatus = 14409;
  EXPECT_EQ(ImportHtmlTextToRichText("<table>", 0, "BasePtSize=12", state_, &context, 1), 14409);
  EXPECT_EQ(recorder_.conversions, 0);
  EXPECT_EQ(recorder_.context, &context);
  EXPECT_EQ(chunk_->errorCode, 0);  // the caller acts on the result
  EXPECT_EQ(context.lastStatus, 0);
  EXPECT_EQ(context.chainHead, nullptr);
  EXPECT_EQ(context.options, nullptr);
  EXPECT_EQ(context.session, session());
  recorder_.parseStatus = 259;
  EXPECT_EQ(ImportHtmlTextToRichText(nullptr, 0, "", state_, &context, 1), 259);
  EXPECT_EQ(chunk_->errorCode, 0);
  // This mode needs a caller's context, so a null one is refused.
  EXPECT_EQ(ImportHtmlTextToRichText("x", 0, "", state_, nullptr, 1), lib::kInvalid);
}

TEST_F(ImportEntriesTest, RecordsWrittenDuringTheImportLandInItsChain) {
  // The recording finishing driver writes through the operation's writer
  // while the pointer is set; the chain is the context's, freed with it.
  ASSERT_EQ(Run(kText, ""), 0);
  EXPECT_EQ(recorder_.conversions, 1);
  // makeRuleStore is off here, so the finishing driver's record is the only one in the chain.
  EXPECT_EQ(recorder_.chainLength, 1u);
  EXPECT_EQ(recorder_.chainSignature, 0x81);
  EXPECT_EQ(state_->writer.droppedRecords, 0u);
  ItemStateBlock* s = item_->state;
  EXPECT_EQ(s->outputRecords, nullptr);  // nothing reached the item's output
}

// Calls the entries through the engine's and the item's hook tables, which shows that
// InstallHtmlImport registered them there.
TEST_F(ImportEntriesTest, EngineAndItemReachTheEntries) {
  recorder_.parseStatus = 259;
  EXPECT_EQ(CurrentHtmlImportEntries().importText("<p>", 0, "", state_, nullptr, 0), 259);
  EXPECT_EQ(CurrentHtmlImportEntries().importFile("x.htm", "", state_), 259);
  EXPECT_EQ(CurrentHtmlImportEntries().importItem(nullptr, 0, "", state_), 259);
  EXPECT_EQ(recorder_.parses, 3);
  const ReplicaId replica{};
  const DbId id{};
  recorder_.parseStatus = 0;
  EXPECT_EQ(CurrentItemHooks().importXPageDependencies(session(), db_, 0, &replica, nullptr, nullptr, "<x/>", 4, ""),
            0);
  EXPECT_EQ(recorder_.conversions, 1);
  // With a second database handle, the replica and ID pointers are required, and one of them is
  // null here. The call is refused before parsing, so the parse count is 4: three entries and the
  // first XPage call.
  EXPECT_EQ(CurrentItemHooks().importXPageDependencies(session(), db_, db_, &replica, &id, nullptr, "<x/>", 4, ""),
            lib::kInvalid);
  EXPECT_EQ(recorder_.parses, 4);
}

// The finishing driver's results are translated as for the other entries: 2 becomes 257 and 1
// becomes 0.
TEST_F(ImportEntriesTest, XPageDependencies) {
  const ReplicaId replica{};
  const DbId id{};
  const std::string options = "Overwrite='Yes' Exclude='a,b'";
  recorder_.convertResult = 2;
  EXPECT_EQ(ImportXPageDependencies(session(), db_, db_, &replica, &id, &replica, "<x/>", 0, options.c_str()), 257);
  EXPECT_EQ(Seen().overwrite, 1u);
  // "Overwrite='Yes' " is 16 characters long, so the pointer lands on the word Exclude inside the
  // caller's string, not on its value.
  EXPECT_EQ(Seen().exclude, options.c_str() + 16);
  EXPECT_EQ(recorder_.keywords, "indent");
  recorder_.convertResult = 1;
  EXPECT_EQ(ImportXPageDependencies(session(), db_, 0, nullptr, nullptr, nullptr, "<x/>", 4, "Exclude=''"), 0);
  // An empty list is recorded as a null pointer.
  EXPECT_EQ(Seen().exclude, nullptr);
  EXPECT_EQ(Seen().overwrite, 0u);
  recorder_.parseStatus = 259;
  // The counter carries on from the earlier calls, so only a difference would show an unwanted
  // conversion.
  const int before = recorder_.conversions;
  EXPECT_EQ(ImportXPageDependencies(session(), db_, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr), 259);
  EXPECT_EQ(recorder_.conversions, before);
}

// A style sheet the script names and the database lacks fails every
// entry before anything is converted: 20029, naming the sheet.
TEST_F(ImportEntriesTest, MissingStyleSheetFailsNamingIt) {
  for (Entry entry : {kFile, kText, kItem}) {
    SCOPED_TRACE(entry);
    // Resets the counters, so the zeros expected below belong to this entry alone.
    recorder_ = Recorder{};
    recorder_.state = state_;
    chunk_->errorCode = 0;
    EXPECT_EQ(Run(entry, "UseStyleSheet='nothing.css'"), lib::kBadTarget);
    // The lookup fails first, so the style sheet driver is never called.
    EXPECT_EQ(recorder_.sheets, 0);
    EXPECT_EQ(recorder_.conversions, 0);
    EXPECT_EQ(chunk_->errorCode, script_error::kImportFileNotFound);
    EXPECT_EQ(TakeErrorDetail(session()), "'nothing.css': the database holds no file resource or style sheet of that name");
  }
}

}  // namespace
}  // namespace vorta
