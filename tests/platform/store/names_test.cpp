// The names directory: lookups in its views, values, group expansion
// (groups that contain themselves end), and name conversions.
#include <cstring>

#include "platform/store/base/store_status.h"
#include "platform/store/names/names.h"
#include "store_fixture.h"

namespace vorta::testing {
namespace {

// Every test starts from a directory file with two persons, three groups and one server. "Sales"
// and "Inner" list each other and "Loop" lists itself, so the data holds both kinds of cycle. The
// lookups take no database handle; they find the file themselves.
class NamesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = NewDb("names.rzd");
    Person("CN=Ann Lee/O=Acme", "ann@acme.com");
    Person("CN=Bob Roe/OU=Sales/O=Acme", "");
    Group("Sales", {"CN=Bob Roe/OU=Sales/O=Acme", "Inner", "carol@example.com"}, "sales@acme.com");
    Group("Inner", {"CN=Ann Lee/O=Acme", "Sales", "Loop"}, "");
    Group("Loop", {"Loop", "dave@example.com"}, "");
    Server("CN=Mail1/O=Acme", "mail.acme.com");
    // From here on db_ is a closed handle, so Doc and the helpers built on it work only inside
    // SetUp.
    DbClose(db_);
  }

  // Returns an open note that is not yet stored; each caller hands it to Save, which updates and
  // closes it.
  NoteHandle Doc(const char* form) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), st::kOk);
    EXPECT_EQ(ItemSetText(note, "Form", form), st::kOk);
    return note;
  }
  void Save(NoteHandle note) {
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    NoteClose(note);
  }
  void Person(const char* name, const char* address) {
    NoteHandle note = Doc("Person");
    ItemAppendTextEntry(note, "FullName", name);
    // An empty address leaves the item out altogether, so a lookup reports it as absent and not as
    // empty text.
    if (*address != '\0') ItemSetText(note, "InternetAddress", address);
    Save(note);
  }
  void Group(const char* name, std::vector<const char*> members, const char* address) {
    NoteHandle note = Doc("Group");
    ItemSetText(note, "ListName", name);
    // Each call adds one entry to a single list, and the lookup test expects the entries in this
    // order.
    for (const char* m : members) ItemAppendTextEntry(note, "Members", m);
    if (*address != '\0') ItemSetText(note, "InternetAddress", address);
    ItemSetText(note, "$Revisions", "r1");
    Save(note);
  }
  void Server(const char* name, const char* domain) {
    NoteHandle note = Doc("Server");
    ItemSetText(note, "ServerName", name);
    ItemSetText(note, "SMTPFullHostDomain", domain);
    Save(note);
  }

  // Reads from the first match only. A failure comes back as its status in angle brackets, such as
  // "<546>", so a test can compare it like any other value.
  std::string Value(MemHandle result, std::string_view item, std::uint16_t index) {
    char buf[257];
    Status s = NamesGetText(result, 0, item, index, buf, sizeof buf);
    return s == st::kOk ? std::string(buf) : "<" + std::to_string(s) + ">";
  }

  DbHandle db_ = 0;
};

TEST_F(NamesTest, LookupsByEveryFormOfAName) {
  const std::string_view items[] = {"Form", "InternetAddress", "Members", "$Revisions"};
  // The abbreviated name, the full name, the common name alone and the mail address must all lead
  // to the same single person, whatever their case.
  for (const char* key : {"ann lee/acme", "CN=Ann Lee/O=Acme", "ann lee", "ANN@ACME.COM"}) {
    MemHandle r = 0;
    ASSERT_EQ(NamesLookup(nullptr, "$Users", key, items, &r), st::kOk) << key;
    ASSERT_EQ(NamesMatchCount(r), 1) << key;
    EXPECT_EQ(Value(r, "Form", 0), "Person");
    EXPECT_EQ(Value(r, "InternetAddress", 0), "ann@acme.com");
    EXPECT_EQ(Value(r, "Members", 0), "<546>");  // a person has none
    MemFree(r);
  }
  MemHandle r = 0;
  ASSERT_EQ(NamesLookup(nullptr, "$Users", "sales", items, &r), st::kOk);
  ASSERT_EQ(NamesMatchCount(r), 1);
  EXPECT_EQ(Value(r, "Form", 0), "Group");
  std::vector<std::string> members;
  // The status for an index past the last entry is the same as for an absent item, and it is what
  // ends this loop.
  for (std::uint16_t i = 0;; ++i) {
    std::string v = Value(r, "Members", i);
    if (v == "<546>") break;
    members.push_back(v);
  }
  // The lookup gives the members as stored: "Inner" stays a group name and is not expanded.
  EXPECT_EQ(members, (std::vector<std::string>{"CN=Bob Roe/OU=Sales/O=Acme", "Inner", "carol@example.com"}));
  EXPECT_EQ(Value(r, "$Revisions", 0), "r1");
  MemFree(r);

  // No match is a result of its own; an unknown view is a failure.
  ASSERT_EQ(NamesLookup(nullptr, "$Users", "nobody", items, &r), st::kOk);
  EXPECT_EQ(NamesMatchCount(r), 0);
  EXPECT_EQ(Value(r, "Form", 0), "<546>");
  // A result without matches still holds memory and has to be freed like a full one.
  MemFree(r);
  EXPECT_EQ(NamesLookup(nullptr, "($NoSuchView)", "sales", items, &r), st::kNoDirectoryView);

  const std::string_view domain[] = {"SMTPFullHostDomain"};
  ASSERT_EQ(NamesLookup("CN=Mail1/O=Acme", "($ServersLookup)", "mail1/acme", domain, &r), st::kOk);
  ASSERT_EQ(NamesMatchCount(r), 1);
  EXPECT_EQ(Value(r, "SMTPFullHostDomain", 0), "mail.acme.com");
  MemFree(r);
  // Persons are not servers.
  ASSERT_EQ(NamesLookup(nullptr, "($ServersLookup)", "ann lee", domain, &r), st::kOk);
  EXPECT_EQ(NamesMatchCount(r), 0);
  MemFree(r);
}

TEST_F(NamesTest, MissingDirectoryIsAStatus) {
  EnvSetOverride("NamesFile", "other.rzd");
  MemHandle r = 0;
  const std::string_view items[] = {"Form"};
  EXPECT_EQ(NamesLookup(nullptr, "$Users", "ann", items, &r), st::kDbNotFound);
  EXPECT_EQ(r, 0u);
}

TEST(NameConversion, AbbreviateAndCanonicalize) {
  struct Case {
    const char* canonical;
    const char* abbreviated;
  };
  // Each case runs both ways. Going back, position decides the label: in "Bob/Sales/East/Acme" the
  // first part becomes CN, the last O and those between OU. In "Eve/R&D/Acme/US" the final "US"
  // becomes C, which moves O to "Acme". A name without a slash passes unchanged.
  for (const Case& c : {Case{"CN=Ann Lee/O=Acme", "Ann Lee/Acme"},
                        Case{"CN=Bob/OU=Sales/OU=East/O=Acme", "Bob/Sales/East/Acme"},
                        Case{"CN=Eve/OU=R&D/O=Acme/C=US", "Eve/R&D/Acme/US"},
                        Case{"Plain", "Plain"}, Case{"ann@acme.com", "ann@acme.com"}}) {
    char out[64];
    std::uint16_t len = 0;
    ASSERT_EQ(NamesAbbreviate(c.canonical, out, sizeof out, &len), st::kOk);
    EXPECT_STREQ(out, c.abbreviated);
    EXPECT_EQ(len, std::strlen(c.abbreviated));
    ASSERT_EQ(NamesCanonicalize(c.abbreviated, out, sizeof out, &len), st::kOk);
    EXPECT_STREQ(out, c.canonical);
  }
  char small[4];
  // Starts at 9 so that the 0 expected below proves the failing call wrote it.
  std::uint16_t len = 9;
  EXPECT_EQ(NamesAbbreviate("CN=Ann Lee/O=Acme", small, sizeof small, &len), st::kBufferTooSmall);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(NamesAbbreviate(nullptr, small, sizeof small, &len), st::kBadArgument);
}

TEST(NameConversion, UserNameFromTheSettings) {
  char out[64];
  EnvClearOverride("UserName");
  // A setting that is present but empty counts as no user name.
  EnvSetOverride("UserName", "");
  EXPECT_EQ(NamesUserName(out, sizeof out), st::kNoUserName);
  EnvSetOverride("UserName", "Ann Lee/Acme");
  ASSERT_EQ(NamesUserName(out, sizeof out), st::kOk);
  EXPECT_STREQ(out, "CN=Ann Lee/O=Acme");
  // Overrides outlast the call that sets them, so this one is removed before other tests run.
  EnvClearOverride("UserName");
}

}  // namespace
}  // namespace vorta::testing
