// Documents, forms and attachments for the tests of the note back ends,
// over the export fixture's store: records in and out of named items.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/ods/cd_file.h"
#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/record_convert.h"
#include "tests/export/export_fixture.h"

namespace vorta {

// The fixture owns what NewNote and ItemOn hand out: both record their result in a member list and
// TearDown releases it, so a test uses the handles and objects without closing or destroying them.
class NoteFixture : public ExportFixture {
 protected:
  // The item objects go first because they are connected to notes, then the notes are closed, and
  // the base fixture comes last because the notes were created in its database.
  void TearDown() override {
    for (KeldoRTItem* item : items_) item->Destroy(1);
    for (NoteHandle n : opened_) NoteClose(n);
    ExportFixture::TearDown();
  }
  NoteHandle NewNote() {
    NoteHandle note = 0;
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and so compile only in void
    // functions such as Store and Attach. A fatal failure there ends the helper, not the test that
    // called it.
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    opened_.push_back(note);
    return note;
  }
  // The records (memory form) as the stored value of one item of `name`.
  void Store(NoteHandle note, const char* name, const std::vector<testing::Bytes>& records) {
    KeldoRTItem converter(session(), nullptr);
    testing::Bytes value;
    for (const testing::Bytes& r : records) testing::AppendStoredRecord(&converter, r, &value);
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<std::uint16_t>(std::strlen(name)), 1, value.data(),
                         static_cast<std::uint32_t>(value.size())),
              0);
  }
  // A design note of class 4: a form, or with flags "U" a subform.
  NoteHandle NewForm(const char* title, const char* flags, const std::vector<testing::Bytes>& body) {
    NoteHandle form = NewNote();
    EXPECT_EQ(ItemSetText(form, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(form, "$Flags", flags), 0);
    EXPECT_EQ(NoteSetClass(form, 4), 0);
    Store(form, "$Body", body);
    EXPECT_EQ(NoteUpdate(form, 1), 0);
    return form;
  }
  // Every record of the items of `name`, in memory form.
  std::vector<testing::Bytes> Records(NoteHandle note, const char* name) {
    // The callback below captures nothing and gets its context through a void pointer, so this
    // struct carries the converter and the result list.
    struct Walk {
      KeldoRTItem* converter;
      std::vector<testing::Bytes> out;
    };
    KeldoRTItem converter(session(), nullptr);
    Walk walk{&converter, {}};
    BlockId item, value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    const auto n = static_cast<std::uint16_t>(std::strlen(name));
    Status s = ItemInfo(note, name, n, &item, &type, &value, &length);
    while (s == 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      // The value is copied and unlocked before parsing, so the lock is not held while the
      // callback converts records.
      std::vector<std::uint8_t> copy(bytes, bytes + length);
      ValueUnlock(value);
      if (type == 1) {
        EXPECT_EQ(EnumerateCdRecords(
                      copy,
                      [](const std::uint8_t* r, std::uint16_t sig, std::uint32_t len, void* state) -> Status {
                        auto& w = *static_cast<Walk*>(state);
                        // `host` goes in as the stored length and is read afterwards as the length
                        // of the converted record. A record that converts to null is left out
                        // without failing the test.
                        std::uint32_t host = len;
                        const std::uint8_t* m = RecordToHost(w.converter, r, sig, &host);
                        if (m != nullptr) w.out.emplace_back(m, m + host);
                        return 0;
                      },
                      &walk),
                  0);
      }
      // The same variable is the item to continue from and the next one found. A missing name ends
      // the loop before its first pass and gives an empty list.
      s = ItemInfoNext(note, item, name, n, &item, &type, &value, &length);
    }
    return walk.out;
  }
  std::vector<testing::Bytes> RecordsOf(NoteHandle note, const char* name, std::uint16_t signature) {
    std::vector<testing::Bytes> out;
    for (const testing::Bytes& r : Records(note, name))
      if (testing::SignatureOf(r) == signature) out.push_back(r);
    return out;
  }
  std::vector<std::string> Texts(NoteHandle note, const char* name) {
    std::vector<std::string> out;
    // The text starts at byte 8 and runs to the end of the record: 13 bytes give 5 characters.
    for (const testing::Bytes& r : RecordsOf(note, name, 0xFF85)) out.emplace_back(r.begin() + 8, r.end());
    return out;
  }
  // Attaches a file of that content under `name`.
  void Attach(NoteHandle note, const std::string& name, const std::string& content) {
    // AttachFile reads from a path, so the content goes through a host file whose fixed name is
    // unrelated to `name`.
    const std::string path = HostFile("upload.bin");
    ASSERT_EQ(OsWriteFile(path, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}), 0);
    ASSERT_EQ(AttachFile(note, "$FILE", 5, path.c_str(), name.c_str(), 0), 0);
    OsDeleteFile(path);
  }
  // The attachments' names and contents.
  std::vector<std::string> Attachments(NoteHandle note) {
    std::vector<std::string> out;
    BlockId item;
    Status s = ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr);
    while (s == 0) {
      FileObject desc;
      char name[300] = {};
      MemHandle data = 0;
      // An item whose information or content can't be read is skipped. The length comes from the
      // descriptor, so zero bytes within the content survive; "a.txt" holding "hi" appears as
      // "a.txt=hi".
      if (AttachInfo(note, item, &desc, name, sizeof name) == 0 && AttachExtractHandle(note, item, &data) == 0) {
        const auto* bytes = static_cast<const char*>(MemLock(data));
        out.push_back(std::string(name) + "=" + std::string(bytes, desc.fileSize));
        MemUnlock(data);
        MemFree(data);
      }
      s = ItemInfoNext(note, item, "$FILE", 5, &item, nullptr, nullptr, nullptr);
    }
    return out;
  }
  // A new item object connected to (or creating) the field of the note.
  KeldoRTItem* ItemOn(NoteHandle note, const char* field) {
    // Built by placement new in memory from the runtime's allocator, so it is released with
    // Destroy in TearDown and not with delete.
    void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    auto* item = new (memory) KeldoRTItem(session(), nullptr);
    EXPECT_EQ(ConnectItemToNote(item, note, field, 1), 0);
    items_.push_back(item);
    return item;
  }
  std::vector<NoteHandle> opened_;
  std::vector<KeldoRTItem*> items_;
};

}  // namespace vorta
