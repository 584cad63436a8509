// The mail-import example through the host: mail.mbox (copied into the
// data directory) imported into a saved document, whose Body then goes out
// as a message that Python's email package reads with the same parts as
// mailbox reads the file, and whose header items hold the headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/mimeread/mime_write.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

class MailImportExampleTest : public HostRunTest {};

TEST_F(MailImportExampleTest, ImportsTheMessageIntoASavedDocument) {
  const std::filesystem::path data = dir_ / "data";
  ASSERT_EQ(RunExample("mail-import.json"), 0) << err_.str() << out_.str();
  const std::string id = Printed("Imported mail.mbox into note ");
  ASSERT_FALSE(id.empty()) << out_.str();

  SetDataDirectory(data.string());
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("mail-import.rzd", &db), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, static_cast<NoteId>(std::stoul(id)), 0, &note), 0);
  char text[256] = {};
  ItemGetText(note, "Subject", text, sizeof text);
  EXPECT_STREQ(text, "Quarterly figures");
  ItemGetText(note, "CopyTo", text, sizeof text);
  EXPECT_STREQ(text, "carl@example.com");

  auto session = test_support::NewSession();
  ASSERT_NE(session, nullptr);
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile("written.eml", "w", &f), 0);
  EXPECT_EQ(WriteMimeItemsToFile(session.get(), note, "Body", f, 0), 0);
  std::fclose(f);
  NoteClose(note);
  DbClose(db);
  SessionTeardown(session.get());

  std::string out;
  std::string command("/usr/bin/python3 ");
  command.append(VORTA_MAIL_CHECK).append(" compare ").append((data / "written.eml").string());
  command.append(" ").append((data / "mail.mbox").string());
  EXPECT_EQ(test_support::RunCommand(command, &out), 0) << out;
  EXPECT_NE(out.find("3 parts equal"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
