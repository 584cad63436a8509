/*
 * Checks the in-place mail address and name editors on plain character buffers, then runs group
 * and recipient expansion against a small directory database built anew for each test. The
 * directory fixture writes Person, Group and Server notes, saves them and closes the database
 * before a test queries it. Its helper turns the filled output buffer into a string, so tests
 * compare both status and text. The recipient tests build on that fixture and add a memo whose
 * SendTo entries are expanded against the same directory.
 */
#include "foundation/elements/names/mail_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/session.h"
#include "tests/foundation/element_store_fixture.h"

namespace vorta::testing {
namespace {

// Works on a copy because FormatMailAddress rewrites its buffer in place. The return value goes
// out through result only when a caller asks for it.
std::string Formatted(const char* text, const char* display, std::uint32_t mode,
                      int* result = nullptr) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s", text);
  int r = FormatMailAddress(buf, display, mode);
  if (result) *result = r;
  return buf;
}

TEST(MailAddress, DisplayPart) {
  int r = 0;
  EXPECT_EQ(Formatted("\"Lee, Ann\" <ann@acme.com>", nullptr, 1, &r), "Lee, Ann");
  EXPECT_EQ(r, 1);
  // The semicolon turns into a space beside the one already there, hence two spaces, while the
  // comma in the quoted name stays.
  EXPECT_EQ(Formatted("\"Lee, Ann; Sales\" <ann@acme.com>", nullptr, 1), "Lee, Ann  Sales");
  EXPECT_EQ(Formatted("  Ann Lee  <ann@acme.com>", nullptr, 1), "Ann Lee");
  EXPECT_EQ(Formatted("ann@acme.com", nullptr, 1), "ann");
  // With nothing in front of the bracket there is no display name to take, so the text stays
  // whole. The result still tells the two cases apart: 1 for the full address, 0 for the padded
  // <x>.
  EXPECT_EQ(Formatted("<ann@acme.com>", nullptr, 1, &r), "<ann@acme.com>");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Formatted("   <x>", nullptr, 1, &r), "   <x>");
  EXPECT_EQ(r, 0);
}

TEST(MailAddress, AddressPart) {
  int r = 0;
  EXPECT_EQ(Formatted("Ann <ann@acme.com>", "Ann Lee", 0, &r), "\"Ann Lee\" <ann@acme.com>");
  EXPECT_EQ(r, 1);
  // The domain has no dot here, and the address comes back bare, without the supplied display
  // name.
  EXPECT_EQ(Formatted("Ann <ann@localhost>", "Ann Lee", 0), "ann@localhost");
  EXPECT_EQ(Formatted("\"a <b>\" <c@d.org> trailing", nullptr, 0), "c@d.org");
  EXPECT_EQ(Formatted("plain@acme.com", "Ann", 0, &r), "plain@acme.com");
  EXPECT_EQ(r, 0);
  std::string longName(300, 'x');
  char buf[400];
  std::snprintf(buf, sizeof buf, "%s", longName.c_str());
  EXPECT_EQ(FormatMailAddress(buf, nullptr, 1), 0);
  EXPECT_EQ(FormatMailAddress(nullptr, nullptr, 1), 0);
}

TEST(MailNames, EscapeAndAddressPart) {
  char text[64] = "\"A&B\" <x>";
  EXPECT_STREQ(EscapeNameForHtml(text, sizeof text), "&quot;A&amp;B&quot; &lt;x&gt;");
  // Ten bytes hold a, &lt; and b (six characters) plus the terminator. Four more for &gt; would
  // need eleven, so the output ends before the entity instead of splitting it.
  char tight[10] = "a<b>c";
  EXPECT_STREQ(EscapeNameForHtml(tight, sizeof tight), "a&lt;b");  // "&gt;" would not fit
  char part[64] = "Sales Team (EU)";
  EXPECT_STREQ(NameToAddressPart(part), "Sales_Team_EU");
  EXPECT_EQ(NameToAddressPart(nullptr), nullptr);
}

class NamesDirectoryTest : public ElementStoreTest {
 protected:
  void SetUp() override {
    ElementStoreTest::SetUp();
    session_ = std::make_unique<KeldoSession>();
    state_ = std::make_unique<SessionState>();
    session_->state = state_.get();
    std::strcpy(state_->nameCache, "acme.com");

    DbHandle db = NewDb("names.rzd");
    Person(db, "CN=Ann Lee/O=Acme", "ann@acme.com");
    Person(db, "CN=Bob Roe/OU=Sales/O=Acme", "");
    Group(db, "Mailers", {"carol@example.com", "dave@example.com"}, "mailers@acme.com");
    // Sales and Inner name each other and Loop names itself, so following members without
    // remembering the groups already entered would never end.
    Group(db, "Sales", {"CN=Ann Lee/O=Acme", "Inner", "carol@example.com"}, "");
    Group(db, "Inner", {"CN=Bob Roe/OU=Sales/O=Acme", "Sales", "Loop"}, "");
    Group(db, "Loop", {"Loop", "erin@example.com"}, "");
    NoteHandle server = NewNote(db, "Server");
    ItemSetText(server, "ServerName", "CN=Mail1/O=Acme");
    ItemSetText(server, "SMTPFullHostDomain", "mail.acme.com");
    Save(server);
    DbClose(db);
  }

  void Person(DbHandle db, const char* name, const char* address) {
    NoteHandle note = NewNote(db, "Person");
    ItemAppendTextEntry(note, "FullName", name);
    // An empty address leaves the item out altogether. Bob's note has none, which is why he
    // appears in reports under his full hierarchical name.
    if (*address) ItemSetText(note, "InternetAddress", address);
    Save(note);
  }
  void Group(DbHandle db, const char* name, std::vector<const char*> members, const char* address) {
    NoteHandle note = NewNote(db, "Group");
    ItemSetText(note, "ListName", name);
    for (const char* m : members) ItemAppendTextEntry(note, "Members", m);
    if (*address) ItemSetText(note, "InternetAddress", address);
    Save(note);
  }

  Status Expand(const char* name, std::uint32_t directoryMode, std::uint16_t report,
                const char* label, std::string* out, std::uint16_t capacity = 2000) {
    // The filler keeps zero bytes out of the buffer, so the string read back ends where
    // ExpandNameList put its terminator. It must write one even when it fails, because the text is
    // read whatever the status.
    std::vector<char> buf(capacity, 'z');
    std::uint32_t written = 0;
    Status s =
        ExpandNameList(session_.get(), nullptr, "$Users", name, "SendTo", buf.data(), capacity,
                       directoryMode, 0, 0, report, label, nullptr, 0, &written, nullptr);
    *out = buf.data();
    return s;
  }

  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<SessionState> state_;
};

TEST_F(NamesDirectoryTest, AbbreviateAndCommonName) {
  char name[256] = "CN=Ann Lee/O=Acme";
  char out[256];
  EXPECT_EQ(AbbreviateName(name, out, 256), 12);
  EXPECT_STREQ(out, "Ann Lee/Acme");
  EXPECT_EQ(CommonNameOf(name, nullptr, 256), 7);
  EXPECT_STREQ(name, "Ann Lee");
  char cut[256] = "CN=Ann Lee/O=Acme";
  // The capacity counts the terminator: 4 leaves room for three characters. A null output pointer
  // makes the call rewrite the name itself.
  EXPECT_EQ(AbbreviateName(cut, nullptr, 4), 3);
  EXPECT_STREQ(cut, "Ann");
}

TEST_F(NamesDirectoryTest, HostDomain) {
  char out[256] = "";
  EXPECT_EQ(LookupSmtpHostDomain(out, sizeof out), 0);  // no server name
  EnvSetOverride("ServerName", "CN=Mail1/O=Acme");
  EXPECT_EQ(LookupSmtpHostDomain(out, sizeof out), 1);
  EXPECT_STREQ(out, "mail.acme.com");
  // With KitType set to 1 the MailServer entry decides. No Server note carries that name, so the
  // result is 1028, the status an unknown person also gets.
  EnvSetOverride("KitType", "1");
  EnvSetOverride("MailServer", "CN=Unknown/O=Acme");
  EXPECT_EQ(LookupSmtpHostDomain(out, sizeof out), 1028);
}

TEST_F(NamesDirectoryTest, ReportOfAGroupOfAddresses) {
  std::string out;
  EXPECT_EQ(Expand("Mailers", 1, 1, "To", &out), lib::kGroupExpanded);
  EXPECT_EQ(out,
            "To: carol@example.com, Expanded: mailers@acme.com\r\n"
            "To: dave@example.com, Expanded: mailers@acme.com\r\n");
}

TEST_F(NamesDirectoryTest, PersonsAndUnknownNames) {
  std::string out;
  EXPECT_EQ(Expand("CN=Ann Lee/O=Acme", 1, 0, nullptr, &out), 0);
  EXPECT_EQ(out, " ann@acme.com");
  EXPECT_EQ(Expand("Zed Nobody", 1, 0, nullptr, &out), 1028);
  EXPECT_EQ(out, " Zed Nobody");  // the provisional text stays
  EXPECT_EQ(Expand("Ann Lee/Acme", 0, 0, nullptr, &out), 0);
  EXPECT_EQ(out, " ann@acme.com");
  // The first member with its leading space takes 18 characters, so 20 bytes cannot take the
  // second one as well and the call reports 257.
  EXPECT_EQ(Expand("Mailers", 1, 0, nullptr, &out, 20), 257);
}

// Groups that contain themselves, directly or through others, end: each
// member appears once and the expansion reports the group as expanded.
TEST_F(NamesDirectoryTest, SelfContainingGroupsEnd) {
  std::string out;
  EXPECT_EQ(Expand("Loop", 1, 1, "To", &out), lib::kGroupExpanded);
  EXPECT_EQ(out, "To: erin@example.com, Expanded: Loop@acme.com\r\n");

  // Members are expanded depth first: Ann, then Inner with Bob and Loop's erin, then carol. Sales
  // inside Inner adds nothing, as it is already being expanded. Each line names the group that
  // directly holds the member.
  EXPECT_EQ(Expand("Sales", 1, 1, "Cc", &out), lib::kGroupExpanded);
  EXPECT_EQ(out,
            "Cc: ann@acme.com, Expanded: Sales@acme.com\r\n"
            "Cc: CN=Bob Roe/OU=Sales/O=Acme, Expanded: Inner@acme.com\r\n"
            "Cc: erin@example.com, Expanded: Loop@acme.com\r\n"
            "Cc: carol@example.com, Expanded: Sales@acme.com\r\n");
}

TEST_F(NamesDirectoryTest, ReportToAFile) {
  char path[] = "/tmp/vorta-elem-report-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::FILE* file = fdopen(fd, "w+");
  char buf[512];
  std::uint32_t written = 0;
  EXPECT_EQ(ExpandNameList(session_.get(), nullptr, "$Users", "Mailers", "SendTo", buf, sizeof buf,
                           1, 0, 0, 1, "To", nullptr, 0, &written, file),
            lib::kGroupExpanded);
  // With a file given, the report goes there and the buffer is left empty. Lines in the file end
  // in a bare newline instead of the CR LF used in the buffer.
  EXPECT_STREQ(buf, "");
  std::rewind(file);
  char contents[512] = {};
  std::fread(contents, 1, sizeof contents - 1, file);
  std::fclose(file);
  std::remove(path);
  EXPECT_STREQ(contents,
               "To: carol@example.com, Expanded: mailers@acme.com\n"
               "To: dave@example.com, Expanded: mailers@acme.com\n");
}

class RecipientsTest : public NamesDirectoryTest {
 protected:
  std::string Recipients(const std::vector<const char*>& entries, std::uint16_t recipientMode,
                         std::uint16_t groups, const char* label, std::uint16_t report = 0) {
    DbHandle db = NewDb("mail.rzd");
    NoteHandle memo = NewNote(db, "Memo");
    for (const char* e : entries) ItemAppendTextEntry(memo, "SendTo", e);
    char buf[2000];
    std::uint32_t written = 0;
    std::uint16_t n =
        ExpandRecipientNames(session_.get(), nullptr, 0, memo, "SendTo", "SendTo", buf, sizeof buf,
                             recipientMode, groups, 0, 0, report, label, nullptr, &written);
    NoteClose(memo);
    DbClose(db);
    // Tests call this helper more than once, so the file is removed to let the next call create
    // its memo database from nothing.
    std::filesystem::remove(dir_ + "/mail.rzd");
    EXPECT_EQ(n, std::strlen(buf));
    return buf;
  }
};

TEST_F(RecipientsTest, PlainEntriesWithALabel) {
  EXPECT_EQ(Recipients({"a@x.org", "b@x.org", "c@x.org"}, 0, 0, "To"),
            "To: a@x.org,b@x.org,c@x.org");
  // With recipientMode 0 the name is abbreviated and not replaced by its address. Without a label
  // the text starts with a single space.
  EXPECT_EQ(Recipients({"CN=Ann Lee/O=Acme", "b@x.org"}, 0, 0, nullptr), " Ann Lee/Acme,b@x.org");
}

TEST_F(RecipientsTest, ExpansionReplacesEntries) {
  EXPECT_EQ(Recipients({"CN=Ann Lee/O=Acme", "Zed Nobody"}, 1, 0, nullptr),
            " ann@acme.com,Zed Nobody");
  // A group entry keeps its members in the buffer.
  EXPECT_EQ(Recipients({"Mailers", "b@x.org"}, 1, 1, nullptr),
            " carol@example.com,dave@example.com,b@x.org");
  EXPECT_EQ(Recipients({"Mailers"}, 0, 1, "To", 1),
            "To: carol@example.com, Expanded: mailers@acme.com\r\n"
            "To: dave@example.com, Expanded: mailers@acme.com\r\n");
}

}  // namespace
}  // namespace vorta::testing
