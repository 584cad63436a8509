// A collection of stored documents exported through recording exporters:
// each call is kept with its arguments, and each writes a file (or a piece
// of the memory output) naming what it was given.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/docexport/coll_doc_exporters.h"
#include "collection/docexport/coll_html_export.h"
#include "collection/docexport/docexport_seams.h"
#include "export/install/install.h"
#include "platform/os/os_file.h"
#include "platform/os/os_path.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/install.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {

// Stands in for the real document exporters, so tests can check what the collection asked for
// without rendering anything. SetUp saves the global exporter table and then points its HTML and
// MIME entries at RecordExport; TearDown puts the saved table back. The call log and the failure
// trigger are function-local statics that live as long as the process, so both are cleared before
// and after a test. A test stores documents with Add or AddDocuments, runs an export on c_, then
// looks at the log or at the files written.
struct ExportCall {
  std::uint16_t kind = 0;
  std::string file;
  std::string type;
  std::string html;
  std::string mime;
  std::string headers;
  bool memory = false;
  NoteHandle source = 0;
};

inline std::vector<ExportCall>& Calls() {
  static std::vector<ExportCall> calls;
  return calls;
}
// A file name part that makes the recording exporter fail as a crash would.
inline std::string& ThrowOn() {
  static std::string part;
  return part;
}

// Null pointers in the request are logged as empty strings, so a test can't tell a null option
// from an empty one.
inline Status RecordExport(const CollectionDocumentExport& d) {
  ExportCall call;
  call.kind = d.kind;
  call.file = d.fileName != nullptr ? d.fileName : "";
  call.type = d.htmlType != nullptr ? d.htmlType : "";
  call.html = d.htmlOptions != nullptr ? d.htmlOptions : "";
  call.mime = d.mimeOptions != nullptr ? d.mimeOptions : "";
  call.headers = d.mailHeaders != nullptr ? d.mailHeaders : "";
  call.memory = d.buffer != nullptr;
  call.source = d.item != nullptr ? d.item->renderNoteHandle : 0;
  // Logged before the throw and before the file is opened, so a call that fails still counts.
  Calls().push_back(call);
  // The empty check is needed because an empty part is found at position 0 of any name and would
  // make each export throw.
  if (!ThrowOn().empty() && call.file.find(ThrowOn()) != std::string::npos) throw std::runtime_error("crash");
  const std::string text = "[" + call.file + "]";
  // Memory output gets only the bracketed name: two documents exported as "0" give "[0][0]".
  if (d.buffer != nullptr) return AppendDocumentOutput(d, text.data(), text.size());
  std::FILE* f = nullptr;
  if (OsOpenFile(call.file, "w", &f) != 0 || f == nullptr) return st::kNotFound;
  std::fputs(("kind=" + std::to_string(call.kind) + " type=" + call.type + " options=" + call.html).c_str(), f);
  std::fclose(f);
  return 0;
}

class CollectionExportTest : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    InstallRenderer();
    InstallOperationEngine();
    InstallDocumentExport();
    Calls().clear();
    ThrowOn().clear();
    // Must come before Record(), or TearDown would put the recording exporters back as if they
    // were the library's.
    library_ = gCollectionDocumentExporters;
    Record();
    c_ = NewCollection();
  }
  void TearDown() override {
    // Restores the whole table, so an entry replaced by a derived fixture, such as renderNote, is
    // undone too.
    LibraryExporters();
    Calls().clear();
    ThrowOn().clear();
    CollectionTest::TearDown();
  }
  void Record() {
    gCollectionDocumentExporters.exportHtml = &RecordExport;
    gCollectionDocumentExporters.exportMime = &RecordExport;
  }
  // The library's exporters in place of the recording ones.
  void LibraryExporters() { gCollectionDocumentExporters = library_; }

  // A stored document with a one-paragraph body and text items, added to
  // the collection; its universal id text.
  std::string Add(const std::vector<std::pair<std::string, std::string>>& items) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run, sizeof run), 0);
    for (const auto& [name, value] : items) ItemSetText(note, name, value);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    EXPECT_NE(CollectionAddDocument(c_, note), 0);
    char text[kUnidTextSize];
    // Taken while the note is open; the return then copies the local buffer into a string.
    FormatNoteUnid(note, text);
    NoteClose(note);
    return text;
  }
  std::vector<std::string> AddDocuments(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(Add({{"Subject", "Document " + std::to_string(i)}}));
    return out;
  }

  bool HtmlFile(const char* target, const std::string& options, const char* type = "XHTML") {
    return ExportCollectionToHtmlFile(c_, target, type, options.c_str(), 0, {});
  }

  // The exporters' file names, in call order.
  static std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (const ExportCall& c : Calls()) out.push_back(c.file);
    return out;
  }

  // Turns a name as the export takes it, such as "out\\coll.html", into the host path that outside
  // commands need.
  std::string Host(const std::string& name) {
    std::string host;
    EXPECT_EQ(OsMapPath(name, &host), 0) << name;
    return host;
  }
  // Tests by opening for reading, so a file that is there but can't be opened counts as absent.
  bool Exists(const std::string& name) {
    std::FILE* f = nullptr;
    const bool there = OsOpenFile(name, "r", &f) == 0 && f != nullptr;
    if (f != nullptr) std::fclose(f);
    return there;
  }
  // A missing file and an empty one both give an empty string; check for that before searching the
  // text.
  std::string Read(const std::string& name) {
    std::FILE* f = nullptr;
    if (OsOpenFile(name, "rb", &f) != 0 || f == nullptr) return {};
    std::string out;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
    std::fclose(f);
    return out;
  }

  KeldoCollection* c_ = nullptr;
  CollectionDocumentExporters library_;
};

}  // namespace vorta::testing
