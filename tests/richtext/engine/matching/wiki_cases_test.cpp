// Wiki-link conversion over a stored item: web, mail and search links,
// page links found through the lookup view, references that stay text,
// tags, and option values taken from the document quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/build_link.h"
#include "tests/richtext/engine/matching/matching_fixture.h"

namespace vorta::testing {
namespace {

// Runs wiki-link conversion over a note whose runs each hold a reference or plain text, with a
// fake lookup in place of the real view search. SetUp points ActiveLookup at the test's own Lookup
// and installs FakeKeyDocuments; during Run the fake notes each view and key it is asked for and
// answers from the found list. Tests then check both the questions asked and the records stored.
// Derived classes choose other texts and findable keys.
struct Lookup {
  std::vector<std::string> views;
  std::vector<std::string> keys;
  std::vector<std::string> found;  // keys that find the test note
  NoteId note = 0;
};
// The installed hook is a plain function with no argument for test data, so it finds the current
// test's Lookup here.
Lookup* ActiveLookup = nullptr;

Status FakeKeyDocuments(OperationState*, const char* view, const char* key, NoteId* ids, std::uint32_t capacity,
                        std::uint32_t* count) {
  *count = 0;
  ActiveLookup->views.push_back(view);
  ActiveLookup->keys.push_back(key);
  for (const std::string& k : ActiveLookup->found)
    if (k == key && capacity > 0) {
      ids[0] = ActiveLookup->note;
      *count = 1;
    }
  // A key that is not found is a success with a count of 0, not a failure.
  return 0;
}

class WikiRunTest : public MatchRunTest {
 protected:
  std::vector<std::string> Texts() const override { return texts_; }
  void SetUp() override {
    MatchRunTest::SetUp();
    lookup_.note = noteId_;
    ActiveLookup = &lookup_;
    InstallKeyDocumentLookup(&FakeKeyDocuments);
    match_.db = db_;
    Options("WikiDelimiters=(())");
  }
  void TearDown() override {
    // The hook goes first, because FakeKeyDocuments uses ActiveLookup without a null check.
    InstallKeyDocumentLookup(nullptr);
    ActiveLookup = nullptr;
    MatchRunTest::TearDown();
  }
  Status Run(const char* tag = nullptr, const char* view = nullptr) {
    LinkMatchScope scope(&match_);
    // A null view leaves the choice of view to the operation, and a null tag converts references
    // whatever their tag.
    return RunOperationOverItem(chunk_, note_, chunk_member::kWikiMatching, chunk_member::kWikiMatching, 0, 0, 0, view,
                                tag, nullptr, nullptr);
  }
  // The bytes of the first stored record of the signature, as text.
  std::string RecordText(std::uint16_t signature) {
    std::string out;
    ForEachStoredRecord([&](const RecordNode& n) {
      // Stops filling after the first record with any bytes. The result is raw record data, binary
      // fields included, and is empty if no such record was stored.
      if (out.empty() && n.signature == signature) out.assign(reinterpret_cast<const char*>(n.data), n.length);
    });
    return out;
  }

  std::vector<std::string> texts_ = {
      "((http://vorta.example/a|Site))", "((https://vorta.example/b))", "((mailto:a@b.example|Mail me))",
      "((attach:c:\\tmp\\report.pdf))",  "((Missing page))",           "plain text",
      "((google:two \"words\"&x))",      "((vorta:help me))"};
  Lookup lookup_;
  LinkMatchDatabase match_;
};

TEST_F(WikiRunTest, UrlTargetsAndReferencesThatStayText) {
  ASSERT_EQ(Run(), 0);
  // A URL without a title shows its address without the scheme. The google target is
  // percent-encoded (space to %20, & to %26), while the vorta target turns the space into "+".
  EXPECT_EQ(Stored(),
            "<11:http://vorta.example/a>Site</>"
            "<11:https://vorta.example/b>vorta.example/b</>"
            "<11:mailto:a@b.example>Mail me</>"
            "((attach:c:\\tmp\\report.pdf))"
            "((Missing page))"
            "plain text"
            "<11:https://www.google.com/search?q=two%20%22words%22%26x>two \"words\"&x</>"
            "<11:https://help.vorta.example/search?q=help+me>help me</>");
  // Only the page reference reaches the lookup; web, mail, attach and search targets are settled
  // without it.
  EXPECT_EQ(lookup_.keys, std::vector<std::string>{"Missing page"});
  EXPECT_EQ(lookup_.views, std::vector<std::string>{"$PMWL"});
}

TEST_F(WikiRunTest, WithoutFourDelimitersNothingIsConverted) {
  // Three characters cannot give both an opening and a closing pair, so the item stays unmodified
  // although the run succeeds.
  Options("WikiDelimiters=(()");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(item_->modified, 0);
  EXPECT_NE(Stored().find("((http://vorta.example/a|Site))"), std::string::npos);
}

class WikiPageTest : public WikiRunTest {
 protected:
  void SetUp() override {
    // Set before the base set-up, which fills the note from these texts. The found list is read
    // only during a run and can follow.
    texts_ = {"((Home Page#Section 2|start))", "((topic:Page))", "((Page))"};
    WikiRunTest::SetUp();
    lookup_.found = {"Home Page", "Page"};
  }
};

TEST_F(WikiPageTest, PageLinkWithTitleAndAnchor) {
  ASSERT_EQ(Run(nullptr, "Pages"), 0);
  EXPECT_EQ(lookup_.views[0], "Pages");
  // Title and anchor are cut off before the lookup: "Home Page#Section 2|start" asks for "Home
  // Page".
  EXPECT_EQ(lookup_.keys[0], "Home Page");
  const std::string stored = Stored();
  EXPECT_EQ(stored.substr(0, std::string("<11:start>start</>").size()), "<11:start>start</>") << stored;
  const std::string attributes = RecordText(0xFF7A);
  EXPECT_NE(attributes.find("WikiLinkHome Page#Section 2"), std::string::npos);
  // The anchor is stored with its space turned into an underscore.
  EXPECT_NE(RecordText(0xFF92).find("Section_2"), std::string::npos);
}

TEST_F(WikiPageTest, TagSelectsTheReferences) {
  ASSERT_EQ(Run("topic"), 0);
  // The tag is stripped from the key, and the untagged "((Page))" is not even looked up, though
  // the fake would find it.
  EXPECT_EQ(lookup_.keys, std::vector<std::string>{"Page"});
  const std::string stored = Stored();
  EXPECT_NE(stored.find("((Home Page#Section 2|start))"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<11:Page>Page</>((Page))"), std::string::npos) << stored;
}

class WikiQuoteTest : public WikiRunTest {
 protected:
  void SetUp() override {
    texts_ = {"((Home Page' Other='x#a|b))"};
    WikiRunTest::SetUp();
    lookup_.found = {"Home Page' Other='x"};
  }
};

TEST_F(WikiQuoteTest, QuotesInTheTargetCannotAddOptions) {
  ASSERT_EQ(Run(), 0);
  const std::string attributes = RecordText(0xFF7A);
  ASSERT_GE(attributes.size(), 26u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(attributes.data());
  // The length is 21, quotes included. Had the first quote ended the value, the title would be the
  // 9 characters of "Home Page" and "Other" would count as a further attribute.
  EXPECT_EQ(GetU16(bytes, 10), std::string("Home Page' Other='x#a").size());  // the title: the whole target
  EXPECT_EQ(GetU16(bytes, 12), 0);  // no other attributes
  // The equals sign is stored as a hyphen, one character for another, so the length stays the
  // same.
  EXPECT_NE(attributes.find("Home Page' Other-'x#a"), std::string::npos);
}

TEST_F(WikiPageTest, LookupNotInstalledFailsAndChangesNothing) {
  InstallKeyDocumentLookup(nullptr);
  // A missing lookup fails the whole run, unlike a page that is merely not found.
  EXPECT_EQ(Run(), lib::kNotBuilt);
  EXPECT_EQ(Stored(), "((Home Page#Section 2|start))((topic:Page))((Page))");
}

}  // namespace
}  // namespace vorta::testing
