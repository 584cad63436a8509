// A note of a store in a temporary directory and a session, for the tests
// of the mail header, MIME part and mail import code; the checks hand the
// text to Python's email and mailbox packages (mail_check.py).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("mail");
    ASSERT_FALSE(dir_.empty());
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
    ASSERT_EQ(DbCreate("mail.rzd", "Mail"), 0);
    ASSERT_EQ(DbOpen("mail.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
  }
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
    SessionTeardown(session_.get());
    test_support::CloseTempStore(dir_);
  }

  KeldoSession* session() { return session_.get(); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // What `write` puts into a text-mode stream of the platform, as bytes on
  // disk (LF written as CR LF).
  template <typename Fn>
  std::string Streamed(Fn write) {
    std::FILE* f = nullptr;
    EXPECT_EQ(OsOpenFile("out.txt", "w", &f), 0);
    if (f == nullptr) return {};
    write(f);
    std::fclose(f);
    return Read("out.txt");
  }

  std::string ActOnText() {
    std::string text(NamedBufferLength(session(), kActOnTextBuffer), '\0');
    ReadNamedBuffer(session(), static_cast<std::uint32_t>(text.size()), kActOnTextBuffer, text.data());
    return text;
  }

  // mail_check.py with `args`; its exit status, its output in *out.
  int Check(const std::string& args, std::string* out) const {
    return test_support::RunCommand(std::string("/usr/bin/python3 ") + VORTA_MAIL_CHECK + " " + args, out);
  }

  void AppendPart(const char* name, std::uint8_t type, const std::string& boundary, const std::string& headers,
                  const std::string& body, std::uint32_t flags = 0) {
    MimePart part;
    part.partType = type;
    part.flags = flags;
    part.boundary = boundary;
    part.headers = headers;
    part.body = body;
    ASSERT_EQ(MimePartAppend(note_, name, part), 0);
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

// Text-mode bytes as the program wrote them: CR LF back to LF.
inline std::string WithoutCr(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace vorta::testing
