// A note in a fresh database, with helpers to attach files stored as they
// are or compressed, for the attachment, archive and digest tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/content/attach.h"
#include "tests/foundation/element_store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

class AttachmentTest : public ElementStoreTest {
 protected:
  void SetUp() override {
    ElementStoreTest::SetUp();
    LogClear();
    db_ = NewDb("files.rzd");
    note_ = NewNote(db_, "Memo");
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), st::kOk);
  }
  void TearDown() override {
    FreeNamedBuffer(session_.get(), nullptr);  // the script layer frees them at session end
    SessionTeardown(session_.get());
    session_.reset();
    if (note_ != 0) NoteClose(note_);
    ElementStoreTest::TearDown();
  }

  void Attach(const std::string& name, const std::string& bytes, NoteHandle note = 0) {
    ASSERT_EQ(AttachBufferAsFile(db_, note != 0 ? note : note_, name.c_str(), bytes.data(),
                                 static_cast<std::uint32_t>(bytes.size())),
              st::kOk);
  }
  // Attached through the platform from a disk file, deflated (type 1).
  void AttachCompressed(const std::string& name, const std::string& bytes, NoteHandle note = 0) {
    const std::string path = dir_ + "/src-" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(AttachFile(note != 0 ? note : note_, "$FILE", 5, path.c_str(), name.c_str(), 1), st::kOk);
  }
  std::vector<std::string> Names(NoteHandle note = 0) {
    std::vector<std::string> names;
    WalkAttachments(
        note != 0 ? note : note_,
        [](const AttachmentMatch& m, void* c) {
          static_cast<std::vector<std::string>*>(c)->emplace_back(m.name, m.nameLength);
          return true;
        },
        &names);
    return names;
  }
  std::string Content(const std::string& name, NoteHandle note = 0) {
    std::uint8_t* buf = nullptr;
    std::uint32_t len = 0;
    if (ReadAttachmentToMemory(note != 0 ? note : note_, name.c_str(), &buf, &len, false) != st::kOk)
      return "<unreadable>";
    std::string s(reinterpret_cast<char*>(buf), len);
    std::free(buf);
    return s;
  }
  static std::string Pattern(std::size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 16);
    }
    return s;
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  std::unique_ptr<KeldoSession> session_;
};

}  // namespace vorta::testing
