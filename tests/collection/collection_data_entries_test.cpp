// The data export's entry points against a recording engine: output kind,
// target, lists and selector of each; the extension checks; single
// documents; view tables with their item lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

struct EngineCall {
  std::string path;  // "<none>" for null
  std::string htmlType;
  std::string itemList;
  std::string linked;
  std::uint16_t mode = 0;
  std::string options;
  std::uint32_t optionsLength = 0;
  bool output = false;
  std::uint16_t toFile = 0;
  std::optional<Unid> selector;
  std::uintptr_t context = 0;
  CollectionTextCallback callback = nullptr;
};

std::vector<EngineCall> gCalls;
Status gAnswer = 0;

std::string Text(const char* t) { return t != nullptr ? t : "<none>"; }

void Recorder(KeldoCollection* c, const DataExportRequest& r) {
  EngineCall call{Text(r.path), Text(r.htmlType), Text(r.itemList), Text(r.linkedItemListOrView), r.mode,
                  Text(r.options), r.optionsLength, r.output != nullptr || r.text != nullptr, r.toFile, std::nullopt,
                  r.callbackContext, r.textCallback};
  const Unid* selector = r.selector;
  if (selector != nullptr) call.selector = *selector;
  gCalls.push_back(call);
  // The text into the caller's block, or whole into its string.
  char unid[kUnidTextSize] = {};
  const std::string text =
      std::string("{\"doc\":\"") + (selector != nullptr ? FormatUnid(selector, unid) : "all") + "\"}";
  if (r.text != nullptr) *r.text = text;
  else if (r.output != nullptr) std::snprintf(r.output, 100, "%s", text.c_str());
  c->status = gAnswer;
}

std::int64_t SomeCallback(KeldoCollection*, const char*, std::uint32_t) { return 0; }

class CollectionDataEntries : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    previous_ = std::exchange(gDataExportEngine, &Recorder);
    gCalls.clear();
    gAnswer = 0;
    c_ = NewCollection();
  }
  void TearDown() override {
    gDataExportEngine = previous_;
    CollectionTest::TearDown();
  }
  Unid AddDoc(const char* subject) {
    const Unid unid = Doc(db_, {{"Subject", subject}, {"Form", "Memo"}});
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, unid, 0, &note), 0);
    EXPECT_EQ(CollectionAddDocument(c_, note), 1);
    NoteClose(note);
    return unid;
  }
  static std::string UnidText(const Unid& unid) {
    char text[kUnidTextSize] = {};
    return FormatUnid(&unid, text);
  }
  DataExportEngine previous_ = nullptr;
  KeldoCollection* c_ = nullptr;
};

TEST_F(CollectionDataEntries, FileAndTextEntriesFixTheirMode) {
  using File = bool (*)(KeldoCollection*, const char*, const char*, const char*, const char*, const char*,
                        std::uint16_t, std::uintptr_t);
  using Generate = void (*)(KeldoCollection*, const char*, const char*, const char*, const char*, std::uint16_t,
                            char*, std::uintptr_t, CollectionTextCallback, std::string*);
  struct FileCase {
    File entry;
    std::uint16_t mode;
  };
  for (const FileCase& f : {FileCase{&ExportCollectionToCsvFile, export_mode::kCsv},
                            FileCase{&ExportCollectionToJsonFile, export_mode::kJson},
                            FileCase{&ExportCollectionToXmlFile, export_mode::kXml}}) {
    gCalls.clear();
    EXPECT_TRUE(f.entry(c_, "out", "XHTML", "Subject", "Title", "A=1", 3, 7));
    ASSERT_EQ(gCalls.size(), 1u);
    const EngineCall& e = gCalls[0];
    EXPECT_EQ(e.mode, f.mode);
    EXPECT_EQ(e.path, "out");
    EXPECT_EQ(e.htmlType, "XHTML");
    EXPECT_EQ(e.itemList, "Subject");
    EXPECT_EQ(e.linked, "Title");
    EXPECT_EQ(e.options, "A=1");
    EXPECT_EQ(e.optionsLength, 3u);
    EXPECT_EQ(e.toFile, 1);
    EXPECT_FALSE(e.output);
    EXPECT_FALSE(e.selector.has_value());
    EXPECT_EQ(e.context, 7u);
    gAnswer = 1028;
    EXPECT_FALSE(f.entry(c_, "out", "XHTML", "Subject", "Title", "A=1", 3, 7)) << "the status word decides";
    gAnswer = 0;
    c_->status = 0;
  }
  struct TextCase {
    Generate entry;
    std::uint16_t mode;
  };
  for (const TextCase& t : {TextCase{&GenerateCollectionCsv, export_mode::kCsv},
                            TextCase{&GenerateCollectionJson, export_mode::kJson},
                            TextCase{&GenerateCollectionXml, export_mode::kXml}}) {
    gCalls.clear();
    std::vector<char> block(kDataExportOutputSize);
    t.entry(c_, "HTML", "Subject", "Title", "", 0, block.data(), 9, &SomeCallback, nullptr);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].mode, t.mode);
    EXPECT_EQ(gCalls[0].path, "<none>");
    EXPECT_EQ(gCalls[0].toFile, 0);
    EXPECT_TRUE(gCalls[0].output);
    EXPECT_EQ(gCalls[0].callback, &SomeCallback);
    EXPECT_EQ(gCalls[0].context, 9u);
    EXPECT_STREQ(block.data(), "{\"doc\":\"all\"}");
  }
}

TEST_F(CollectionDataEntries, ExtensionChecks) {
  struct Case {
    ExportFileKind kind;
    const char* path;
    const char* refusal;  // null: accepted
  };
  const Case cases[] = {
      {ExportFileKind::kCsv, "out.dat", nullptr},
      {ExportFileKind::kCsv, "out", nullptr},
      {ExportFileKind::kCsv, "OUT.JSON", "VORTA: Invalid extension '.JSON' for CSV file. Should be '.csv' or '.txt'"},
      {ExportFileKind::kCsv, "a.b/out.Doc", "VORTA: Invalid extension '.Doc' for CSV file. Should be '.csv' or '.txt'"},
      {ExportFileKind::kXml, "data.doc", "VORTA: Invalid extension '.doc' for XML file. Should be '.xml'"},
      {ExportFileKind::kJson, "data.doc", nullptr},
      {ExportFileKind::kJson, "data.csv", "VORTA: Invalid extension '.csv' for JSON file. Should be '.json'"},
      {ExportFileKind::kView, "view.xml", nullptr},
      {ExportFileKind::kView, "view.txt", nullptr},
      {ExportFileKind::kView, "view.epub", "VORTA: Invalid extension '.epub' for HTML view file. Should be '.html'"},
      {ExportFileKind::kHtml, "page.xml",
       "VORTA: Invalid extension '.xml' for HTML file. Should be '.htm',  '.html', or  '.xhtml'"},
      {ExportFileKind::kHtml, "page.xhtml", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    c_->status = 0;
    c_->errorCode = 0;
    LogClear();
    EXPECT_EQ(CheckExportExtension(c_, c.path, c.kind), c.refusal == nullptr);
    if (c.refusal == nullptr) {
      EXPECT_EQ(c_->status, 0);
      continue;
    }
    EXPECT_EQ(c_->status, 1028);
    EXPECT_EQ(c_->errorCode, script_error::kArgumentInvalid);
    EXPECT_TRUE(LogContains(std::string("[host] ") + c.refusal));
    EXPECT_STREQ(session()->OptionText, c.refusal);
  }
  gCalls.clear();
  EXPECT_FALSE(ExportCollectionToCsvFile(c_, "OUT.JSON", "XHTML", nullptr, nullptr, "", 0, 0));
  EXPECT_FALSE(ExportCollectionToXmlFile(c_, "data.doc", "XHTML", nullptr, nullptr, "", 0, 0));
  EXPECT_TRUE(gCalls.empty()) << "a refused file is never exported";
}

TEST_F(CollectionDataEntries, SingleDocuments) {
  EXPECT_EQ(RenderFirstDoc(c_, "Subject", "", 0), nullptr);
  EXPECT_EQ(RenderDocByUnid(c_, "0123456789ABCDEF0123456789ABCDEF", nullptr, "", 0), nullptr);
  EXPECT_TRUE(gCalls.empty()) << "an empty collection runs nothing";

  const Unid first = AddDoc("one");
  const Unid second = AddDoc("two");
  struct Case {
    const char* title;
    char* (*run)(KeldoCollection*, const std::string& first, const std::string& second);
    std::optional<Unid> selector;
  };
  const Case cases[] = {
      {"first", [](KeldoCollection* c, const std::string&, const std::string&) {
         return RenderFirstDoc(c, "Subject", "Opt=1", 0);
       }, first},
      {"by id", [](KeldoCollection* c, const std::string&, const std::string& s) {
         return RenderDocByUnid(c, s.c_str(), "Subject", "Opt=1", 0);
       }, second},
      {"next", [](KeldoCollection* c, const std::string& f, const std::string&) {
         return RenderNextDoc(c, f.c_str(), "Subject", "Opt=1", 0);
       }, second},
      {"after the last", [](KeldoCollection* c, const std::string&, const std::string& s) {
         return RenderNextDoc(c, s.c_str(), "Subject", "Opt=1", 0);
       }, std::nullopt},
      {"unknown id", [](KeldoCollection* c, const std::string&, const std::string&) {
         return RenderDocByUnid(c, "0123456789ABCDEF0123456789ABCDEF", "Subject", "Opt=1", 0);
       }, std::nullopt},
      {"no id", [](KeldoCollection* c, const std::string&, const std::string&) {
         return RenderNextDoc(c, "", "Subject", "Opt=1", 0);
       }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    gCalls.clear();
    char* text = c.run(c_, UnidText(first), UnidText(second));
    if (!c.selector.has_value()) {
      EXPECT_EQ(text, nullptr);
      EXPECT_TRUE(gCalls.empty());
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "{\"doc\":\"" + UnidText(*c.selector) + "\"}");
    std::free(text);
    ASSERT_EQ(gCalls.size(), 1u);
    const EngineCall& e = gCalls[0];
    EXPECT_EQ(e.mode, export_mode::kJson);
    EXPECT_EQ(e.htmlType, "HTML");
    EXPECT_EQ(e.itemList, "Subject");
    EXPECT_EQ(e.linked, "<none>");
    EXPECT_EQ(e.path, "<none>");
    EXPECT_EQ(e.toFile, 0);
    EXPECT_EQ(e.optionsLength, 5u) << "the length of options given without one";
    ASSERT_TRUE(e.selector.has_value());
    EXPECT_EQ(*e.selector, *c.selector);
  }
}

TEST_F(CollectionDataEntries, ViewTables) {
  AddDoc("one");
  View(db_, "All", {{"Subject", "", 0}, {"Form", "", 0}});
  struct Case {
    const char* title;
    const char* view;
    const char* options;
    const char* itemList;  // what the engine gets
  };
  const Case cases[] = {
      {"the default item", "All", "", "Subject"},
      {"column formulas", "All", "ExportViewAsItems=Yes", nullptr},
      {"no view: all items", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    gCalls.clear();
    EXPECT_TRUE(ExportCollectionAsViewFile(c_, "view.html", "HTML", 0, c.view, "Ignored", c.options, 0));
    ASSERT_EQ(gCalls.size(), 1u);
    const EngineCall& e = gCalls[0];
    EXPECT_EQ(e.mode, export_mode::kViewTable);
    EXPECT_EQ(e.linked, c.view);
    EXPECT_EQ(e.toFile, 1);
    EXPECT_EQ(e.path, "view.html");
    if (c.itemList != nullptr) {
      EXPECT_EQ(e.itemList, c.itemList);
    } else {
      EXPECT_NE(e.itemList.find("Subject"), std::string::npos) << e.itemList;
      EXPECT_NE(e.itemList.find("Form"), std::string::npos) << e.itemList;
    }
  }
  gCalls.clear();
  EXPECT_FALSE(ExportCollectionAsViewFile(c_, "view.csv", "HTML", 0, "All", nullptr, "", 0));
  EXPECT_TRUE(gCalls.empty());

  KeldoCollection* empty = NewCollection();
  EXPECT_FALSE(ExportCollectionAsViewFile(empty, "view.html", "HTML", 0, "All", nullptr, "", 0));
  EXPECT_EQ(empty->errorCode, script_error::kArgumentInvalid) << "no database for the view";
  EXPECT_TRUE(gCalls.empty());

  std::vector<char> block(kDataExportOutputSize);
  RenderEmbeddedViewAsHtml(c_, "HTML", db_, "All", nullptr, "", 0, block.data(), &SomeCallback);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].mode, export_mode::kViewTable);
  EXPECT_NE(gCalls[0].itemList.find("Form"), std::string::npos) << "embedded views always take the columns";
  EXPECT_EQ(gCalls[0].callback, &SomeCallback);
  EXPECT_EQ(gCalls[0].toFile, 0);
}

}  // namespace
}  // namespace vorta::testing
