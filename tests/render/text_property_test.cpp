// Text properties of the rendered note (the language of a run's span) and
// the attachments written at the end of the body.
#include <gtest/gtest.h>

#include "files/attach/attachments.h"
#include "foundation/base/status.h"
#include "platform/os/os_file.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/base/text_property.h"
#include "render/base/render_work.h"
#include "render_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

// One property as the tests state it; PropertiesValue turns it into its stored bytes.
struct Entry {
  std::uint32_t id;
  std::string name;
};

// The stored "$TextProperties" value after its type word: the header
// (signature, length, count) and 156-byte entries.
std::string PropertiesValue(const std::vector<Entry>& entries, std::uint16_t count) {
  // The count is a parameter of its own and need not match the entries, which lets a test announce
  // more entries than the value holds.
  std::string v = RecordList::Word(0xFF70) + RecordList::Word(6) + RecordList::Word(count);
  for (const Entry& e : entries) {
    // Zero-filled, so the name put in at offset 8 is followed by zeros. A name may have up to 148
    // bytes before the entry would outgrow its 156.
    std::string b(156, '\0');
    PutWord(b, 0, 0xFF80);
    PutWord(b, 2, 156);
    // The id is split into two words, low one first: 0x10002 is stored as 2 at offset 4 and 1 at
    // offset 6.
    PutWord(b, 4, static_cast<std::uint16_t>(e.id));
    PutWord(b, 6, static_cast<std::uint16_t>(e.id >> 16));
    b.replace(8, e.name.size(), e.name);
    v += b;
  }
  return v;
}

class TextProperties : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    dir_ = test_support::OpenTempStore("textprops");
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(DbCreate("props.rzd"), 0);
    ASSERT_EQ(DbOpen("props.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
  }
  // Closes in the reverse order of SetUp: the note before its database, and both before the
  // temporary store they live in.
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
    RenderFixture::TearDown();
    test_support::CloseTempStore(dir_);
  }
  void SetItem(std::uint16_t type, const std::string& value) {
    // 15 is the length of the item name, passed without its terminator.
    ASSERT_EQ(ItemAppend(note_, 0, "$TextProperties", 15, type, value.data(), static_cast<std::uint32_t>(value.size())),
              0);
  }
  // Opens a property run by id, with the low word before the high word as in the stored entries.
  // The tests end such a run with a 0x6E record.
  static RecordNode* PropertyBegin(RecordList& r, std::uint32_t id) {
    return r.addShort(0x6F, RecordList::Word(0) + RecordList::Word(static_cast<std::uint16_t>(id)) +
                                RecordList::Word(static_cast<std::uint16_t>(id >> 16)));
  }

  std::string dir_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

// The buffer starts as "kept", so a failed lookup also proves that it left the caller's text
// alone. With a count of 5 over two entries, the search for id 9 must stop at the end of the value
// and answer not found. An item of the wrong type gives a different status from a missing one.
TEST_F(TextProperties, LookupAnswers) {
  struct Case {
    const char* what;
    int item;  // 0 none, 1 composite, 2 text type
    std::uint16_t count;
    std::uint32_t id;
    Status status;
    const char* name;
  };
  const Case cases[] = {
      {"found, lower-cased", 1, 2, 0x10002, 0, "fr-ca"},
      {"first entry", 1, 2, 7, 0, "en-us"},
      {"no such id", 1, 2, 9, st::kItemNotFound, "kept"},
      {"count past the value", 1, 5, 9, st::kItemNotFound, "kept"},
      {"no item", 0, 0, 7, st::kItemNotFound, "kept"},
      {"wrong type", 2, 2, 7, lib::kInvalid, "kept"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new note for each case, since an item appended by the previous one would otherwise still
    // be found.
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    const std::string value = PropertiesValue({{7, "EN-US"}, {0x10002, "Fr-CA"}}, k.count);
    if (k.item != 0) SetItem(k.item == 1 ? 1 : 0x500, value);
    RenderContext& c = Prepare("");
    c.run.currentNote = note_;
    char out[64] = "kept";
    EXPECT_EQ(LookupTextProperty(&c, k.id, out, sizeof out), k.status);
    EXPECT_STREQ(out, k.name);
  }
  RenderContext& c = Prepare("");
  char out[8] = "kept";
  EXPECT_EQ(LookupTextProperty(&c, 7, out, sizeof out), st::kItemNotFound);  // no note
}

TEST_F(TextProperties, SpansCarryTheLanguageAndAMissingOneLosesNoText) {
  // The second name contains a quote that would end the lang attribute early, so its run must
  // appear without any part of that name.
  SetItem(1, PropertiesValue({{7, "EN-US"}, {8, "x\" onload=\"y"}}, 2));
  Prepare("");
  context_->run.currentNote = note_;
  WriteHead(kHtmlHead);
  RecordList r;
  PropertyBegin(r, 7);
  r.text("english", 1, 0, 2, 10);
  r.addShort(0x6E, "");
  PropertyBegin(r, 8);  // a name that is no language tag
  r.text(" quoted", 1, 0, 3, 10);
  r.addShort(0x6E, "");
  PropertyBegin(r, 99);  // not in the note
  r.text(" after", 1, 0, 2, 10);
  ASSERT_EQ(Render(r), 0);
  const std::string html = Pending();
  EXPECT_NE(html.find("<span lang=\"en-us\" style=\""), std::string::npos) << html;
  EXPECT_EQ(html.find("onload"), std::string::npos) << html;
  // The text of the three runs survives in order, whether or not their property gave a language.
  EXPECT_EQ(Check(html), "english quoted after");
}

TEST_F(TextProperties, AttachmentsAtTheBottomReplacePlaceholders) {
  const std::string content = "hello attachment";
  ASSERT_EQ(AttachBufferAsFile(db_, note_, "a.txt", content.data(), static_cast<std::uint32_t>(content.size())), 0);
  Prepare("ImageAttachmentsAtBottom=Yes");
  context_->run.currentNote = note_;
  const std::string path = TempPath("bottom.html");
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile(path, "w", &f), 0);
  context_->run.outputFile = f;
  WriteHead(kHtmlHead);
  RenderWork* w = RunWork(context_.get());
  // Set by hand together with the deferred text, standing in for what rendering an attachment
  // would have left. Each "<[name]>" in that text marks where the attachment's encoded content
  // goes.
  w->attachmentPlaceholders = 1;
  // A missing attachment writes nothing; "<[" without its end stays text.
  w->deferredAttachments = "<p>see</p><[a.txt]><p>mid</p><[missing.bin]><p>end <[ x</p>";
  RecordList r;
  r.text("body");
  ASSERT_EQ(Render(r), 0);
  // Closing flushes the buffered output, which must happen before the file is read back. The
  // context then drops its pointer to the closed file.
  std::fclose(f);
  context_->run.outputFile = nullptr;
  std::string out = ReadFile(path);
  std::erase(out, '\r');
  const std::size_t see = out.find("<p>see</p>"), mid = out.find("<p>mid</p>");
  ASSERT_NE(see, std::string::npos) << out;
  ASSERT_NE(mid, std::string::npos) << out;
  // "<p>see</p>" is 10 characters long, so this takes exactly what replaced the first placeholder.
  // Line breaks are removed before comparing because the encoded text may be wrapped.
  std::string encoded = out.substr(see + 10, mid - see - 10);
  std::erase(encoded, '\n');
  // Base64 of the 16 bytes of "hello attachment": 24 characters, the last two being padding.
  EXPECT_EQ(encoded, "aGVsbG8gYXR0YWNobWVudA==");
  // "<p>mid</p>" directly followed by "<p>end" shows that the missing file left no trace, and the
  // deferred text stands before the body is closed.
  EXPECT_NE(out.find("<p>mid</p><p>end <[ x</p></body></html>"), std::string::npos) << out;
  EXPECT_TRUE(w->deferredAttachments.empty());
}

}  // namespace
}  // namespace vorta
