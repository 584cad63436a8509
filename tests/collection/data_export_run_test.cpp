// The data export run: its set-up options, output bytes, files, log file,
// statuses, footers and the blocks it leaves, with record writers of the
// tests' own where the records matter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "files/disk/disk_dirs.h"
#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_run.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "script/rendering/render_context.h"
#include "foundation/base/status.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"
#include "script/session/rsxapplx.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"
#include "foundation/base/memory.h"

namespace vorta::testing {
namespace {

// What the tests' record writers do and saw.
struct Writers {
  std::vector<Unid> exported;
  std::string perDocument = "R\n";  // written and flushed per document
  bool flush = true;
  int errorAt = 0;                  // sets error 20034 in this document (1-based)
  bool openHead = true;             // the head opens the run's envelope
} gWriters;

Status Lists(ExportRun&) { return 0; }
Status Discover(ExportRun&) { return 0; }
Status Head(ExportRun& run) {
  if (!gWriters.openHead) return 0;
  run.envelope = ChooseExportEnvelope(run);
  run.xmlRootTag = "vorta-results";
  run.xmlGroupTag = "documents";
  AppendOutput(run, "<head>");
  return 0;
}
Status ViewHead(ExportRun&) { return 0; }
Status Document(ExportRun& run) {
  ++run.documentsProcessed;
  ++run.collection->entriesProcessed;
  gWriters.exported.push_back(run.currentEntry->identity.note);
  AppendOutput(run, gWriters.perDocument);
  ++run.rowsWritten;
  if (gWriters.errorAt == static_cast<int>(run.documentsProcessed))
    run.collection->errorCode = script_error::kCsvFieldLimit;
  if (gWriters.flush) FlushOutput(run, false);
  return 0;
}

std::string Lf(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

std::vector<std::string> gHandedOver;
std::int64_t Collect(KeldoCollection*, const char* text, std::uint32_t length) {
  gHandedOver.emplace_back(text, length);
  return 0;
}

class DataExportRun : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
    gWriters = Writers{};
    gHandedOver.clear();
    savedBreak_ = UserBreakCheck;
    UserBreakCheck = &HostUserBreak;
    HostSetUserBreak(false);
    LogClear();
  }
  void TearDown() override {
    HostSetUserBreak(false);
    UserBreakCheck = savedBreak_;
    gExportRecordWriters = BuiltExportRecordWriters();
    CollectionTest::TearDown();
  }
  void UseTestWriters() {
    ExportRecordWriters w;
    w.readItemLists = &Lists;
    w.discoverItems = &Discover;
    w.writeFormatHead = &Head;
    w.writeViewHead = &ViewHead;
    w.exportDocument = &Document;
    gExportRecordWriters = w;
  }
  Unid AddDoc(const char* subject, KeldoCollection* c = nullptr) {
    const Unid unid = Doc(db_, {{"Subject", subject}, {"Form", "Memo"}});
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, unid, 0, &note), 0);
    EXPECT_EQ(CollectionAddDocument(c != nullptr ? c : c_, note), 1);
    NoteClose(note);
    return unid;
  }
  // The set-up of a run, left for its fields to be read.
  std::unique_ptr<ExportRun> Prepared(std::uint16_t mode, const std::string& options, const char* path = nullptr,
                                      bool toFile = false, const Unid* selector = nullptr) {
    auto run = std::make_unique<ExportRun>();
    if (!toFile && path == nullptr) buffer_.assign(kDataExportOutputSize, '\0');
    if (StartExportRun(*run, c_, {.path = path, .htmlType = "XHTML", .mode = mode, .options = options.c_str(),
        .output = toFile ? nullptr : buffer_.data(), .toFile = toFile, .selector = selector})) {
      setUpOk_ = SetUpExportRun(*run);
      ReadIterationPlan(*run);
    }
    return run;
  }
  // A whole run into the caller's buffer or a file.
  void Run(std::uint16_t mode, const std::string& options, const char* path = nullptr, const Unid* selector = nullptr,
           CollectionTextCallback callback = nullptr) {
    c_->status = 0;
    buffer_.assign(kDataExportOutputSize, '\0');
    ExportCollectionData(c_, {.path = path, .htmlType = "XHTML", .mode = mode, .options = options.c_str(),
        .output = path != nullptr ? nullptr : buffer_.data(), .toFile = path != nullptr,
        .selector = selector, .textCallback = callback});
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  std::string Output() const { return std::string(buffer_.data()); }
  std::uint32_t BlocksInUse() {
    std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
    KeldoPoolStatistics(session(), &blocks, &bytes, &inUse, &bytesInUse);
    return inUse;
  }
  static bool Shown(const std::string& text) { return LogContains("[host] " + text); }

  KeldoCollection* c_ = nullptr;
  std::vector<char> buffer_;
  bool setUpOk_ = false;
  bool (*savedBreak_)() = nullptr;
};

// --- set-up options ----------------------------------------------------------

TEST_F(DataExportRun, FormatItemReplacesTheModeAndAddsBodies) {
  AddDoc("a");
  struct Case {
    const char* fmt;
    std::uint16_t callerMode;
    std::uint16_t mode;
    bool plain;
  };
  using namespace export_mode;
  const Case cases[] = {
      {"XML", kJson, kXml, false},
      {"JSON HTML with images", kXml, kJson, false},
      {"JSON HTML", kCsv, kJson | kHtml, false},
      {"plain text", kJson, kJson | kPlainText, true},
      {"CSV plain with links", kJson, kCsv, true},
      {"Report", kXml, kXml, false},
      {"", kCsv, kCsv, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fmt);
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ItemSetText(note, "Fmt", k.fmt);
    auto run = Prepared(k.callerMode, "DirectHandle=" + std::to_string(note));
    EXPECT_EQ(run->mode, k.mode);
    EXPECT_EQ(run->plainFormat, k.plain);
    EXPECT_EQ(run->directNote, note);
    EXPECT_STREQ(run->label, ExportLabel(k.mode));
    NoteClose(note);
  }
  // A handle the platform does not know leaves the format item empty.
  auto run = Prepared(kJson, "DirectHandle=987654");
  EXPECT_EQ(run->mode, kJson);
  EXPECT_FALSE(run->plainFormat);
  EXPECT_EQ(Prepared(kJson, "DirectHandle=12abc")->directNote, 0u);
}

TEST_F(DataExportRun, FlavoursSwitchesAndMetadata) {
  const Unid first = AddDoc("a");
  struct Case {
    std::uint16_t mode;
    const char* options;
    JsonFlavour flavour;
    bool metadata;
    bool single;
  };
  using export_mode::kJson;
  using export_mode::kXml;
  const Case cases[] = {
      {kJson, "", JsonFlavour::kPlain, false, false},
      {kJson, "JSONFormat=CloudZuzudu", JsonFlavour::kCloudant, false, false},
      {kJson, "JSONFormat=Notes", JsonFlavour::kZuzudu, true, true},
      {kJson, "JSONFormat=Notes ZuzuduMetadata=no", JsonFlavour::kZuzudu, false, true},
      {kJson, "JSONFormat=Salesforce Mongo=Yes", JsonFlavour::kSalesforce, false, false},
      {kJson, "JSONFormat=other MongoDB=Yes", JsonFlavour::kMongo, false, false},
      {kJson, "Salesforce=Yes Watson=Yes", JsonFlavour::kSalesforce, false, false},
      {kJson, "Watson=yes", JsonFlavour::kWatson, false, false},
      {kJson, "Cloudant=Y", JsonFlavour::kPlain, false, false},
      {kJson, "Single=Yes", JsonFlavour::kPlain, false, true},
      {kJson, "JSONFormat=Cloudant Single=Yes", JsonFlavour::kCloudant, false, false},
      {kJson, "Zuzudu=Yes Single=No", JsonFlavour::kZuzudu, true, false},
      {kXml, "JSONFormat=Cloud Single=Yes", JsonFlavour::kPlain, false, false},
      {kXml, "ZuzuduMetadata=Yes", JsonFlavour::kPlain, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    auto run = Prepared(k.mode, k.options);
    EXPECT_EQ(run->flavour, k.flavour);
    EXPECT_EQ(run->zuzuduMetadata, k.metadata);
    EXPECT_EQ(run->includeUnid, k.metadata);
    EXPECT_EQ(run->omitEmptyParentUnid, k.metadata);
    EXPECT_EQ(run->singleObject, k.single);
  }
  // One document asked for: the Zuzudu flavour and a single object.
  auto run = Prepared(kJson, "", nullptr, false, &first);
  EXPECT_EQ(run->flavour, JsonFlavour::kZuzudu);
  EXPECT_TRUE(run->singleObject);
  EXPECT_EQ(Prepared(kJson, "JSONFormat=Salesforce SalesforceIDItem=SFID")->salesforceIdItem, "SFID");
  EXPECT_EQ(Prepared(kJson, "")->salesforceIdItem, "$SFDC");
  EXPECT_TRUE(Prepared(kXml, "")->separateListEntries);
  EXPECT_FALSE(Prepared(kXml, "SeparateListEntries=No")->separateListEntries);
  EXPECT_FALSE(Prepared(kJson, "")->separateListEntries);
  EXPECT_EQ(Prepared(kJson, "ISODate=5")->isoDateMode, 5);
  EXPECT_EQ(Prepared(kJson, "ISODate=8")->isoDateMode, 0);
  EXPECT_EQ(Prepared(kJson, "ISODate=-1")->isoDateMode, 0);
  EXPECT_FALSE(Prepared(kXml, "SkipDoctype=x")->writeXmlDeclaration);
  EXPECT_TRUE(Prepared(kXml, "SkipDoctype=No")->writeXmlDeclaration);
  EXPECT_TRUE(Prepared(kJson, "SkipDoctype=x")->writeXmlDeclaration);
}

TEST_F(DataExportRun, ExcludedUnidsKeepThePiecesThatParseInOrder) {
  AddDoc("a");
  char a[kUnidTextSize] = {}, b[kUnidTextSize] = {};
  const Unid u1 = U(1), u2 = U(9);
  const std::string t1 = FormatUnid(&u1, a), t2 = FormatUnid(&u2, b);
  auto run = Prepared(export_mode::kCsv, "ExcludeUNIDs=" + t2 + ",," + "nonsense," + t1 + ",," + t1.substr(0, 31) + "," + t2);
  ASSERT_EQ(run->excludedUnids.size(), 3u);
  EXPECT_EQ(run->excludedUnids[0], u2);
  EXPECT_EQ(run->excludedUnids[1], u1);
  EXPECT_EQ(run->excludedUnids[2], u2);
  EXPECT_TRUE(IsExcludedUnid(*run, u1));
  EXPECT_FALSE(IsExcludedUnid(*run, U(5)));
  // Far more than fifty: every one is kept.
  std::string list;
  for (std::uint32_t i = 0; i < 80; ++i) {
    const Unid u = U(100 + i * 8);
    list += std::string(FormatUnid(&u, a)) + ",";
  }
  EXPECT_EQ(Prepared(export_mode::kCsv, "ExcludeUNIDs='" + list + "'")->excludedUnids.size(), 80u);
}

TEST_F(DataExportRun, SeparatorCharsetAndRenderOptions) {
  AddDoc("a");
  using namespace export_mode;
  struct Sep {
    const char* options;
    const char* separator;
  };
  for (const Sep& k : {Sep{"", ","}, Sep{"Separator=TAB", "\t"}, Sep{"Separator=Caret", "^"},
                       Sep{"Separator=comma", ","}, Sep{"Separator=;;", ";;"},
                       Sep{"Separator=abcdefghijklmnopqrst", "abcdefghijk"}}) {
    SCOPED_TRACE(k.options);
    EXPECT_EQ(Prepared(kCsv, k.options)->csvSeparator, k.separator);
  }
  EXPECT_EQ(Prepared(kXml, "Separator=TAB")->csvSeparator, ",");
  struct Set {
    std::uint16_t mode;
    const char* options;
    std::uint16_t charset;
    bool bom;
  };
  for (const Set& k : {Set{kCsv, "", 171, false}, Set{kCsv, "Charset=XHTML", 171, false},
                       Set{kCsv, "Charset=UTF-8", 171, true}, Set{kCsv, "Charset=UTF-8 AddBOM=No", 171, false},
                       Set{kCsv, "Charset=latin1 AddBOM=Yes", 32, true}, Set{kCsv, "Charset=klingon", 32, false},
                       Set{kJson, "Charset=latin1", 171, false}, Set{kXml, "", 171, false},
                       Set{kXml, "Charset=UTF-8", 171, false}}) {
    SCOPED_TRACE(k.options);
    auto run = Prepared(k.mode, k.options);
    EXPECT_EQ(run->outputCharset, k.charset);
    EXPECT_EQ(run->addBom, k.bom);
    EXPECT_EQ(session()->state->outputConverter != nullptr, k.charset != 0);
  }
  // The option text of renderings, in its order.
  EXPECT_STREQ(Prepared(kJson, "A='1'")->renderOptions, "JSON='Yes' A='1' AddNewlines='No'");
  EXPECT_STREQ(Prepared(kXml, "")->renderOptions,
               "XML='Yes' UseXMLEntities='yes' Generation='whole' AllowRemoteImages='yes'  Generation='Fragment' "
               "AddNewlines='No'");
  EXPECT_STREQ(Prepared(kViewTable, "B=2")->renderOptions, "B=2 Generation='Fragment' AddNewlines='No'");
  auto file = Prepared(kCsv, "A='1'", "sub/out.csv", true);
  EXPECT_STREQ(file->renderOptions,
               "CSV='Yes' A='1' AttachmentHandling='DISK' ImageHandling='DISK' AttachmentDirectory='sub/out_files' "
               "ImageDirectory='sub/out_files' DefaultURLDirectory='out_files/' ImageUNIDAsPrefix='Yes'  "
               "Generation='Fragment' AddNewlines='No'");
  file.reset();
  file = Prepared(kCsv, "MD5AsName=yes", "sub/out.csv", true);
  EXPECT_STREQ(file->renderOptions,
               "CSV='Yes' MD5AsName=yes AttachmentHandling='DISK' ImageHandling='DISK' AttachmentDirectory='sub/' "
               "ImageDirectory='sub/' DefaultURLDirectory=''  Generation='Fragment' AddNewlines='No'");
  file.reset();
  // A quote in a name cannot end its value.
  file = Prepared(kCsv, "", "it's.csv", true);
  EXPECT_NE(std::string(file->renderOptions).find("AttachmentDirectory=\"it's_files\""), std::string::npos);
}

TEST_F(DataExportRun, IterationPlan) {
  AddDoc("a");
  using export_mode::kCsv;
  {
    auto run = Prepared(kCsv, "RepeatBy=ChunkItems RepeatChunk='Table *' RepeatChunkSelection='x=1'");
    EXPECT_TRUE(run->repeatByChunk);
    EXPECT_EQ(run->valueListCount, 0);
    EXPECT_EQ(run->repeatChunkDefinition, "Table *");
    EXPECT_EQ(run->repeatChunkWildcard, 6u);
    EXPECT_EQ(run->repeatBodyItem, "Body");
    EXPECT_EQ(run->repeatChunkSelection, "x=1");
    EXPECT_TRUE(run->includeRepeatInfo);
  }
  {
    auto run = Prepared(kCsv, "RepeatBy=Chunks RepeatBody=Text");
    EXPECT_FALSE(run->repeatByChunk);
    EXPECT_TRUE(run->includeRepeatInfo);
    EXPECT_EQ(run->repeatBodyItem, "");
  }
  struct Items {
    const char* value;
    std::uint16_t groups;
  };
  for (const Items& k : {Items{"50", 20}, Items{"0", 1}, Items{"-3", 1}, Items{"5", 5}, Items{"x", 1}}) {
    SCOPED_TRACE(k.value);
    EXPECT_EQ(Prepared(kCsv, std::string("RepeatBy=Items RepeatItems=") + k.value)->valueListCount, k.groups);
  }
  {
    auto run = Prepared(kCsv, "IncludeRelated=Response RepeatBy=Items");
    EXPECT_TRUE(run->includeResponses);
    EXPECT_FALSE(run->repeatAtLeastOnce);
    EXPECT_TRUE(Prepared(kCsv, "IncludeRelated=Parents")->repeatAtLeastOnce);
  }
  {
    auto run = Prepared(kCsv, "RepeatBy=Files IncludeNoAttachments=Yes IncludeHash=Yes IncludeRepeatInfo=No");
    EXPECT_TRUE(run->repeatByAttachment);
    EXPECT_TRUE(run->includeNoAttachments);
    EXPECT_TRUE(run->includeHash);
    EXPECT_FALSE(run->includeRepeatInfo);
  }
  {
    auto run = Prepared(kCsv, "IncludeRelated=x RestrictRelatedToForm=Memo RepeatBy=Response RestrictRelatedToForm=Reply");
    EXPECT_TRUE(run->repeatByResponse);
    EXPECT_EQ(run->relatedForm, "Memo");  // the first of two equal names is the one found
  }
  EXPECT_TRUE(Prepared(kCsv, "RichTextEvent=")->richTextEvent);
  EXPECT_FALSE(Prepared(kCsv, "RichTextEvent=no")->richTextEvent);
  EXPECT_FALSE(Prepared(kCsv, "")->richTextEvent);
  struct Event {
    const char* value;
    bool on;
    std::uint16_t threshold;
  };
  for (const Event& k : {Event{"Yes", true, 0}, Event{"100", true, 2048}, Event{"65000", true, 64382},
                         Event{"70000", true, 4464}, Event{"-1", true, 64382}, Event{"4000", true, 4000},
                         Event{"0", false, 0}, Event{"65536", false, 0}, Event{"abc", false, 0}}) {
    SCOPED_TRACE(k.value);
    auto run = Prepared(kCsv, std::string("OutputToEvent=") + k.value);
    EXPECT_EQ(run->outputToEvent, k.on);
    EXPECT_EQ(run->eventThreshold, k.threshold);
  }
  c_->maxToAdd = 400;
  struct Interval {
    std::uint16_t mode;
    const char* value;
    std::uint32_t interval;
  };
  using export_mode::kViewTable;
  for (const Interval& k : {Interval{kViewTable, "50", 0}, Interval{kViewTable, "500", 0},
                            Interval{kViewTable, "200", 200}, Interval{kCsv, "50", 50}, Interval{kCsv, "abc", 0}}) {
    SCOPED_TRACE(k.value);
    EXPECT_EQ(Prepared(k.mode, std::string("ReportInterval=") + k.value)->reportInterval, k.interval);
  }
}

TEST_F(DataExportRun, OptionsAfterTheFortiethAreNotSeen) {
  AddDoc("a");
  std::string options;
  for (int i = 0; i < 40; ++i) options += "Opt" + std::to_string(i) + "=1 ";
  EXPECT_EQ(Prepared(export_mode::kCsv, options + "Separator=tab")->csvSeparator, ",");
  EXPECT_EQ(Prepared(export_mode::kCsv, "Separator=tab " + options)->csvSeparator, "\t");
}

// --- output bytes --------------------------------------------------------------

TEST_F(DataExportRun, DirectPrintHeaderAndByteOrderMark) {
  using namespace export_mode;
  struct Case {
    std::uint16_t mode;
    const char* options;
    const char* text;
  };
  // An empty collection: the buffer keeps only what set-up wrote.
  for (const Case& k :
       {Case{kCsv, "DirectPrint=out.csv",
             "Content-Type: text/csv; name=\"out.csv\"\r\nContent-Disposition: attachment; filename=\"out.csv\"\r\n\r\n"},
        Case{kViewTable, "DirectPrint=v.csv",
             "Content-Type: text/csv; name=\"v.csv\"\r\nContent-Disposition: attachment; filename=\"v.csv\"\r\n\r\n"},
        Case{kJson, "DirectPrint=x", "Content-Type: application/json\r\n\r\n"},
        Case{kXml, "DirectPrint=x", "Content-Type: text/xml\r\n\r\n"},
        Case{kCsv, "Charset=UTF-8", "\xEF\xBB\xBF"}, Case{kCsv, "Charset=UTF-8 AddBOM=No", ""},
        Case{kJson, "DirectPrint=", ""},
        Case{kCsv, "Charset=UTF-8 DirectPrint=a", "Content-Type: text/csv; name=\"a\"\r\nContent-Disposition: "
                                                  "attachment; filename=\"a\"\r\n\r\n\xEF\xBB\xBF"}}) {
    SCOPED_TRACE(k.options);
    Run(k.mode, k.options);
    EXPECT_EQ(Output(), k.text);
    EXPECT_EQ(c_->status, 0);
  }
}

TEST_F(DataExportRun, FootersCloseWhatTheHeadOpened) {
  using namespace export_mode;
  struct Case {
    std::uint16_t mode;
    JsonFlavour flavour;
    bool single;
    bool pretty;
    bool chunks;
    ExportEnvelope envelope;
    const char* footer;
  };
  const Case cases[] = {
      {kJson, JsonFlavour::kPlain, false, false, false, ExportEnvelope::kJsonPlain, "],\n \"Count\":7\n}}"},
      {kJson, JsonFlavour::kPlain, false, true, false, ExportEnvelope::kJsonPlain, "\n],\n \"Count\":7\n}}"},
      {kJson, JsonFlavour::kPlain, false, false, true, ExportEnvelope::kJsonPlain, "],\n \"Count\":3\n}}"},
      {kJson, JsonFlavour::kPlain, true, false, false, ExportEnvelope::kJsonObject, " }"},
      {kJson, JsonFlavour::kCloudant, false, false, false, ExportEnvelope::kJsonCloudant, "] }"},
      {kJson, JsonFlavour::kCloudant, true, false, false, ExportEnvelope::kJsonObject, " }"},
      {kJson, JsonFlavour::kZuzudu, false, true, false, ExportEnvelope::kJsonArray, "\n]"},
      {kJson, JsonFlavour::kZuzudu, true, false, false, ExportEnvelope::kNone, ""},
      {kJson, JsonFlavour::kSalesforce, true, false, false, ExportEnvelope::kNone, ""},
      {kJson, JsonFlavour::kSalesforce, false, false, false, ExportEnvelope::kJsonArray, "]"},
      {kJson, JsonFlavour::kMongo, true, false, false, ExportEnvelope::kJsonArray, "]"},
      {kJson, JsonFlavour::kWatson, false, false, false, ExportEnvelope::kJsonArray, "]"},
      {kXml, JsonFlavour::kPlain, false, false, false, ExportEnvelope::kXml, "</documents>\n</vorta-results>\n"},
      {kXml, JsonFlavour::kPlain, true, false, false, ExportEnvelope::kNone, ""},
      {kCsv, JsonFlavour::kPlain, false, true, false, ExportEnvelope::kNone, ""},
      {kViewTable, JsonFlavour::kPlain, false, false, false, ExportEnvelope::kViewTable, "</td></tr></table></html>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.mode << " " << static_cast<int>(k.flavour) << " " << k.single);
    ExportRun run;
    run.collection = c_;
    run.session = session();
    run.mode = k.mode;
    run.flavour = k.flavour;
    run.singleObject = k.single;
    run.prettyPrint = k.pretty;
    run.repeatByChunk = k.chunks;
    run.rowsWritten = 3;
    c_->entriesProcessed = 7;
    run.viewCellOpen = run.viewRowOpen = true;
    std::vector<char> out(kExportBufferSize, '\0');
    run.outputBuffer = run.writePosition = out.data();
    EXPECT_EQ(ChooseExportEnvelope(run), k.envelope);
    run.envelope = k.envelope;
    run.xmlRootTag = "vorta-results";
    run.xmlGroupTag = "documents";
    WriteExportFooter(run);
    EXPECT_EQ(std::string(out.data()), k.footer);
    run.collection = nullptr;
  }
  // An embedded view table has no document to close; a whole one no row.
  ExportRun run;
  run.session = session();
  std::vector<char> out(kExportBufferSize, '\0');
  run.outputBuffer = run.writePosition = out.data();
  run.envelope = ExportEnvelope::kViewTable;
  run.embeddedView = run.viewRenderedWhole = run.viewRowOpen = true;
  WriteExportFooter(run);
  EXPECT_EQ(std::string(out.data()), "</table>");
  EXPECT_EQ(run.rowsWritten, 0u);
}

// --- files and log --------------------------------------------------------------

TEST_F(DataExportRun, DefaultNamesAndSideDirectories) {
  AddDoc("a");
  {
    auto run = Prepared(export_mode::kCsv, "", nullptr, true);
    EXPECT_TRUE(setUpOk_);
    EXPECT_EQ(run->outputFileName, "export.csv");
    char temp[kExportPathSize] = {};
    DefaultTempDirectory(temp, sizeof temp);
    EXPECT_STREQ(run->exportDirectory, temp);
    EXPECT_STREQ(run->attachmentDirectory, "export_files/");
    EXPECT_EQ(run->filesFolderName, "export_files");
  }
  EXPECT_TRUE(OsFileExists(Host("export.csv")));
  // No side file was written: no side-file folder is left behind.
  EXPECT_FALSE(OsDirectoryExists(Host("export_files")));
  struct Case {
    std::uint16_t mode;
    const char* path;
    const char* exportDirectory;
    const char* attachments;
    const char* log;
  };
  for (const Case& k : {Case{export_mode::kJson, "sub/out.json", "sub/", "sub/out_files/", "sub/out.log"},
                        Case{export_mode::kXml, "noext", "", "noext_files/", "noext.log"},
                        Case{export_mode::kXml, "d.x\\name", "d.x\\", "d.x\\name_files/", "d.x\\name.log"}}) {
    SCOPED_TRACE(k.path);
    auto run = Prepared(k.mode, "Logging=All", k.path, true);
    EXPECT_TRUE(setUpOk_);
    // A bare name lies in the data directory: its side files go beside it.
    EXPECT_STREQ(run->exportDirectory, k.exportDirectory);
    EXPECT_STREQ(run->attachmentDirectory, k.attachments);
    EXPECT_EQ(c_->exportLogLevel, 2);
    run.reset();
    std::string log = k.log;
    for (char& ch : log)
      if (ch == '\\') ch = '/';
    EXPECT_TRUE(OsFileExists(Host(log)));
  }
  // Without a file: the directory options, with their closing separator.
  EXPECT_STREQ(Prepared(export_mode::kCsv, "ImageDirectory=img")->attachmentDirectory, "img/");
  EXPECT_STREQ(Prepared(export_mode::kCsv, "AttachmentDirectory=att/ ImageDirectory=img")->attachmentDirectory, "att/");
  EXPECT_STREQ(Prepared(export_mode::kCsv, "")->attachmentDirectory, "");
}

TEST_F(DataExportRun, LogLinesLevelsAndResuming) {
  const Unid a = AddDoc("a");
  AddDoc("b");
  UseTestWriters();
  Run(export_mode::kCsv, "Logging=All", "out.csv");
  EXPECT_EQ(c_->status, 0);
  const std::string log = Lf(ReadFile(Host("out.log")));
  const std::string rule(50, '-');
  const std::regex date("[A-Z][a-z]{2}, [ 0-9]\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}");
  EXPECT_TRUE(std::regex_match(log, std::regex("Opened log file 'out.log' for export to CSV at " +
                                               std::string("[^\n]+\n") + rule + "\n" + rule +
                                               "\nCompleted processing: [^\n]+\n")))
      << log;
  std::smatch m;
  EXPECT_TRUE(std::regex_search(log, m, date));
  EXPECT_TRUE(Shown("Opened log file 'out.log' for CSV"));
  EXPECT_EQ(Lf(ReadFile(Host("out.csv"))), "<head>R\nR\n");
  // Resuming appends to both files.
  char text[kUnidTextSize] = {};
  LogClear();
  Run(export_mode::kCsv, std::string("Logging=Errors ResumeAfterUNID=") + FormatUnid(&a, text), "out.csv");
  EXPECT_TRUE(Shown("Re-Opened log file 'out.log' for CSV"));
  EXPECT_EQ(gWriters.exported.size(), 3u);
  EXPECT_EQ(Lf(ReadFile(Host("out.csv"))), "<head>R\nR\n<head>R\n");
  const std::string again = Lf(ReadFile(Host("out.log")));
  EXPECT_EQ(again.rfind(log, 0), 0u);
  EXPECT_GT(again.size(), log.size());
  {
    auto run = Prepared(export_mode::kCsv, "Logging=Errors", "lvl.csv", true);
    EXPECT_EQ(c_->exportLogLevel, 1);
  }
  OsDeleteFile(Host("none.log"));
  Run(export_mode::kCsv, "Logging=None", "none.csv");
  EXPECT_FALSE(OsFileExists(Host("none.log")));
  // A buffer run keeps no log.
  Run(export_mode::kCsv, "Logging=All");
  EXPECT_EQ(c_->exportLog, nullptr);
}

// --- statuses -----------------------------------------------------------------------

TEST_F(DataExportRun, UserBreakInterruptsWithoutFooter) {
  for (int i = 0; i < 3; ++i) AddDoc("d");
  UseTestWriters();
  gWriters.flush = false;
  UserBreakCheck = [] { return true; };
  const std::uint32_t before = BlocksInUse();
  Run(export_mode::kJson, "Logging=All", "break.json");
  EXPECT_EQ(c_->status, lib::kInvalid);
  EXPECT_TRUE(Shown("VORTA: Interrupted by user!"));
  EXPECT_EQ(gWriters.exported.size(), 1u);
  // A file of the records before the stop would look whole: none is
  // written, and the call fails naming it.
  EXPECT_FALSE(std::filesystem::exists(Host("break.json")));
  EXPECT_EQ(c_->errorCode, script_error::kApiError);
  EXPECT_NE(TakeErrorDetail(session()).find("break.json': the export was stopped by a break after"), std::string::npos);
  c_->errorCode = 0;
  const std::string log = Lf(ReadFile(Host("break.log")));
  EXPECT_GE(log.size(), 27u);
  EXPECT_EQ(log.substr(log.size() - 27), "Interrupted by Ctrl-Break.\n");
  EXPECT_EQ(session()->state->outputConverter, nullptr);
  EXPECT_EQ(BlocksInUse(), before);
  // The platform's own break routine.
  UserBreakCheck = &HostUserBreak;
  HostSetUserBreak(true);
  gWriters.exported.clear();
  Run(export_mode::kCsv, "");
  EXPECT_EQ(c_->status, lib::kInvalid);
  EXPECT_EQ(gWriters.exported.size(), 1u);
  EXPECT_EQ(Output(), "<head>R\n");
}

TEST_F(DataExportRun, ErrorCodeDuringADocumentStopsSilently) {
  for (int i = 0; i < 4; ++i) AddDoc("d");
  UseTestWriters();
  gWriters.errorAt = 3;
  Run(export_mode::kCsv, "", "err.csv");
  EXPECT_EQ(c_->status, lib::kInvalid);
  EXPECT_EQ(c_->errorCode, script_error::kCsvFieldLimit);
  EXPECT_FALSE(Shown("VORTA: Interrupted by user!"));
  EXPECT_EQ(gWriters.exported.size(), 3u);
  EXPECT_EQ(Lf(ReadFile(Host("err.csv"))), "<head>R\nR\nR\n");
}

TEST_F(DataExportRun, FailedFilesPathsAndDatabases) {
  AddDoc("a");
  const std::uint32_t before = BlocksInUse();
  // An output file the name mapping refuses.
  Run(export_mode::kCsv, "", "/proc/vorta/x.csv");
  EXPECT_EQ(c_->status, lib::kNoMemory);
  EXPECT_TRUE(Shown("Failed to open CSV file '/proc/vorta/x.csv'"));
  // A name too long for the session's texts.
  Run(export_mode::kCsv, "", std::string(4094, 'n').c_str());
  EXPECT_EQ(c_->status, lib::kNoMemory);
  // No path for the current slot and a first entry that is no document.
  CollectionDatabaseSlot& slot = c_->databases.slots[c_->databases.currentSlot];
  const std::string path = slot.path;
  slot.path.clear();
  c_->entries.first->kind = 0;
  Run(export_mode::kCsv, "Logging=All", "nopath.csv");
  EXPECT_EQ(c_->status, lib::kNoMemory);
  EXPECT_TRUE(Shown("Failed to create CSV file 'nopath.csv' - missing filepath"));
  EXPECT_NE(Lf(ReadFile(Host("nopath.log"))).find(std::string(50, '-') + "\nFailed to create CSV file 'nopath.csv' - missing filepath\n"),
            std::string::npos);
  Run(export_mode::kJson, "");
  EXPECT_EQ(c_->status, lib::kNoMemory);
  EXPECT_TRUE(Shown("Failed to create JSON file - missing filepath"));
  c_->entries.first->kind = entry_kind::kDocument;
  // A database that cannot be opened: its status, nothing written.
  slot.path = "missing-database.rzd";
  Run(export_mode::kCsv, "Logging=All", "nodb.csv");
  EXPECT_NE(c_->status, 0);
  EXPECT_NE(c_->status, lib::kNoMemory);
  EXPECT_TRUE(Shown("Error opening database for CSV file 'nodb.csv'"));
  EXPECT_EQ(ReadFile(Host("nodb.csv")), "");
  EXPECT_NE(Lf(ReadFile(Host("nodb.log"))).find(std::string(50, '-') + "\nDatabase handle is NULL\n"), std::string::npos);
  slot.path = path;
  EXPECT_EQ(BlocksInUse(), before);
}

TEST_F(DataExportRun, EmptyCollectionsSucceedEmpty) {
  const std::uint32_t before = BlocksInUse();
  Run(export_mode::kCsv, "Logging=All DirectPrint=x", "empty.csv");
  EXPECT_EQ(c_->status, 0);
  EXPECT_TRUE(OsFileExists(Host("empty.csv")));
  EXPECT_EQ(ReadFile(Host("empty.csv")), "");
  EXPECT_NE(Lf(ReadFile(Host("empty.log"))).find("Database handle is NULL\n"), std::string::npos);
  Run(export_mode::kViewTable, "");
  EXPECT_EQ(c_->status, 0);
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(BlocksInUse(), before);
}

TEST_F(DataExportRun, RecordsNotBuiltFailHonestly) {
  AddDoc("a");
  AddDoc("b");
  const std::uint32_t before = BlocksInUse();
  // A record writer that answers "not built" lets the loop and finish run,
  // then fails the run with that status.
  gExportRecordWriters.exportDocument = [](ExportRun&) -> Status { return lib::kNotBuilt; };
  Run(export_mode::kJson, "");
  EXPECT_EQ(c_->status, lib::kNotBuilt);
  EXPECT_EQ(c_->errorCode, script_error::kApiError);
  EXPECT_EQ(BlocksInUse(), before);
  // The converter ends with its run.
  EXPECT_EQ(session()->state->outputConverter, nullptr);
}

// --- the loop head -----------------------------------------------------------------

TEST_F(DataExportRun, LoopHeadSkipsAndStops) {
  std::vector<Unid> docs;
  for (int i = 0; i < 4; ++i) docs.push_back(AddDoc("d"));
  UseTestWriters();
  char a[kUnidTextSize] = {}, b[kUnidTextSize] = {};
  Run(export_mode::kCsv, std::string("ExcludeUNIDs=") + FormatUnid(&docs[0], a) + "," + FormatUnid(&docs[2], b));
  EXPECT_EQ(gWriters.exported, (std::vector<Unid>{docs[1], docs[3]}));
  gWriters.exported.clear();
  Run(export_mode::kCsv, std::string("ResumeAfterUNID=") + FormatUnid(&docs[1], a));
  EXPECT_EQ(gWriters.exported, (std::vector<Unid>{docs[2], docs[3]}));
  gWriters.exported.clear();
  const Unid nowhere = U(77);
  Run(export_mode::kCsv, std::string("ResumeAfterUNID=") + FormatUnid(&nowhere, a));
  EXPECT_TRUE(gWriters.exported.empty());
  // One document of the collection, as the single-document methods ask.
  Run(export_mode::kJson, "", nullptr, &docs[2]);
  EXPECT_EQ(gWriters.exported, std::vector<Unid>{docs[2]});
  gWriters.exported.clear();
  Run(export_mode::kJson, "Single=Yes");
  EXPECT_EQ(gWriters.exported, std::vector<Unid>{docs[0]});
  EXPECT_EQ(Output(), "<head>R\n }");
}

TEST_F(DataExportRun, BufferGuardAndEvents) {
  for (int i = 0; i < 20; ++i) AddDoc("d");
  UseTestWriters();
  gWriters.flush = false;
  gWriters.perDocument = std::string(30000, 'x');
  Run(export_mode::kCsv, "");
  EXPECT_EQ(c_->status, 0);
  EXPECT_EQ(gWriters.exported.size(), 3u);
  EXPECT_TRUE(Shown("VORTA: Collection output buffer size cutoff - additional documents skipped"));
  gWriters.exported.clear();
  Run(export_mode::kCsv, "RaiseErrorOnBufferLimit=yes");
  EXPECT_EQ(c_->errorCode, script_error::kCollectionBufferLimit);
  EXPECT_EQ(gWriters.exported.size(), 3u);
  c_->errorCode = 0;
  // With events the text goes on in runs, and the last write hands the rest.
  gWriters.exported.clear();
  gWriters.perDocument = std::string(4000, 'y');
  Run(export_mode::kCsv, "OutputToEvent=Yes", nullptr, nullptr, &Collect);
  EXPECT_EQ(gWriters.exported.size(), 20u);
  ASSERT_EQ(gHandedOver.size(), 2u);
  EXPECT_EQ(gHandedOver[0].size(), 6u + 16u * 4000u);
  EXPECT_EQ(gHandedOver[1].size(), 4u * 4000u);
  EXPECT_EQ(Output(), "");
  // A threshold: shorter text waits for the last write.
  gHandedOver.clear();
  gWriters.flush = true;
  gWriters.perDocument = "R\n";
  Run(export_mode::kCsv, "OutputToEvent=4000", nullptr, nullptr, &Collect);
  std::string all = "<head>";
  for (int i = 0; i < 20; ++i) all += "R\n";
  EXPECT_EQ(gHandedOver, std::vector<std::string>{all});
}

}  // namespace
}  // namespace vorta::testing
