// A document of a store in a temporary directory, its Body item connected
// to a script item, with the chunk class, the engine, the renderer and the
// document exporter installed. Checks run Debian's validators.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export/install/install.h"
#include "files/attach/attachments.h"
#include "foundation/base/member_ids.h"
#include "platform/os/os_file.h"
#include "foundation/base/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitemi.h"
#include "tests/render/render_fixture.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/richtext/engine/stored_body_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta {

class ExportFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InstallChunkClass();
    InstallOperationEngine();
    InstallDocumentExport();
    dir_ = test_support::OpenTempStore("export");
    ASSERT_FALSE(dir_.empty());
    void* memory = RsxNewWithSession(rt_.context(), sizeof(RSXRsiSession));
    ASSERT_NE(memory, nullptr);
    owner_ = new (memory) RSXRsiSession(rt_.context());
    ASSERT_EQ(owner_->constructionStatus(), 0);
    ASSERT_EQ(DbCreate("doc.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("doc.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    StoreBody({"First line", "Second & last"});
    ItemSetText(note_, "Subject", "Quarter <report>");
    item_ = NewItem();
  }
  void TearDown() override {
    FreeRenderContext(session(), nullptr);
    if (item_ != nullptr) item_->Destroy(1);
    owner_->Destroy(1);
    NoteClose(note_);
    DbClose(db_);
    test_support::CloseTempStore(dir_);
    RenderFixture::TearDown();
  }
  KeldoSession* session() { return owner_->data(); }
  KeldoRTItem* NewItem() {
    void* itemMemory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    auto* item = new (itemMemory) KeldoRTItem(session(), nullptr);
    EXPECT_EQ(ConnectItemToNote(item, note_, "Body", 0), 0);
    return item;
  }
  // An item's backend method over a note the test keeps open (Handle,
  // Fieldname, then the overwrite flag when one is given), with no script
  // error raised.
  void RunBackendMethod(KeldoRTItem* item, std::uint32_t method, NoteHandle note, const char* field,
                        int overwrite = -1) {
    std::vector<RsxValue> args(overwrite < 0 ? 2 : 3);
    RsxSetLong(args[0], static_cast<std::int32_t>(note));
    RsxSetString(args[1], rt_.String(field));
    if (overwrite >= 0) RsxSetInteger(args[2], static_cast<std::int16_t>(overwrite));
    RsxMethodCall call{args.data(), static_cast<std::uint16_t>(args.size()), method};
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
    EXPECT_TRUE(rt_.errors.empty()) << rt_.errors.front();
    rt_.errors.clear();
  }
  // CopyBackend: the item into `field` of `note`, an existing field replaced.
  void CopyBackend(KeldoRTItem* item, NoteHandle note, const char* field) {
    RunBackendMethod(item, item_member::kCopyBackend, note, field, 1);
  }
  // A new item connected by CreateMimeBackend to the MIME item `field` of
  // `note` as it is.
  KeldoRTItem* NewMimeItem(NoteHandle note, const char* field) {
    void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    auto* item = new (memory) KeldoRTItem(session(), nullptr);
    RunBackendMethod(item, item_member::kCreateMimeBackend, note, field);
    return item;
  }
  void StoreRecords(const std::vector<testing::Bytes>& records) {
    KeldoRTItem converter(session(), nullptr);
    testing::Bytes value;
    for (const testing::Bytes& r : records) testing::AppendStoredRecord(&converter, r, &value);
    ItemDelete(note_, "Body", 4);
    ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
  }
  // One paragraph per text.
  void StoreBody(const std::vector<std::string>& paragraphs) {
    std::vector<testing::Bytes> records{testing::PabOf(1)};
    for (const std::string& p : paragraphs) {
      records.push_back(testing::ParagraphStart());
      records.push_back(testing::PabRefOf(1));
      records.push_back(testing::TextRunOf(p));
    }
    StoreRecords(records);
  }
  std::string HostFile(const std::string& name) const { return dir_ + "/" + name; }

  // html5lib's strict parse knows only the HTML5 document type.
  std::string Html5Text(const std::string& html) {
    const std::string legacy = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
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
};

}  // namespace vorta
