// Compound text and rendering through a form, read back record by record.
#include <cstring>
#include <string>
#include <vector>

#include "platform/compose/compose.h"
#include "platform/ods/cd_file.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/db.h"
#include "tests/platform/store/store_fixture.h"

namespace vorta::testing {
namespace {

// What the tests keep of one record. Records other than text runs leave the text empty and face
// and size at 0.
struct Record {
  std::uint16_t signature;
  std::string text;  // a text run's text
  std::uint8_t face = 0, size = 0;
};

// Lays out signature 0xFF85 low byte first, a 16-bit length, four font bytes with the face first
// and the size last, then the text.
std::string TextRun(const std::string& text, std::uint8_t face = 1, std::uint8_t size = 10) {
  std::string r = {static_cast<char>(0x85), static_cast<char>(0xFF), 0, 0, static_cast<char>(face), 0, 0,
                   static_cast<char>(size)};
  // The length counts the 8-byte head and the text. Only its low byte is written here, so the text
  // may be at most 247 bytes long.
  r[2] = static_cast<char>(8 + text.size());
  r += text;
  // Records start at even offsets, and the pad byte is not part of the length: "Subject: " gives
  // length 17 but takes up 18 bytes.
  if (r.size() % 2 != 0) r += '\0';
  return r;
}

// A short record keeps its length in the second byte, and that length counts both bytes of the
// head.
const std::string kParagraph("\x81\x02", 2);

// A field record named `name` (no formulas), font face 4 and 12 points.
std::string Field(const std::string& name) {
  // A fixed head of 40 bytes comes before the name; what is not set below stays zero. For
  // "Subject" the length is 47, with one pad byte after it.
  std::string r(40, '\0');
  store::PutU16(reinterpret_cast<std::uint8_t*>(r.data()), 0xFF8A);
  store::PutU16(reinterpret_cast<std::uint8_t*>(r.data()) + 2, static_cast<std::uint16_t>(40 + name.size()));
  r[20] = 4;
  r[23] = 12;
  store::PutU16(reinterpret_cast<std::uint8_t*>(r.data()) + 32, static_cast<std::uint16_t>(name.size()));
  r += name;
  if (r.size() % 2 != 0) r += '\0';
  return r;
}

// Gives each test a new database and keeps a list of the notes it makes, so that test bodies need
// not close them.
class Compose : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = NewDb();
  }

  // ASSERT_EQ needs a void function and leaves only this helper when it fails; the calling test
  // goes on.
  static void RichText(NoteHandle note, const char* name, const std::string& records) {
    ASSERT_EQ(ItemAppend(note, 0, name, 0, item_type::kComposite, records.data(),
                         static_cast<std::uint32_t>(records.size())),
              0);
  }

  // Class 1 is left as NoteCreate gives it; any other class is set explicitly. The handle goes
  // into notes_, so callers must not close it themselves.
  NoteHandle Note(std::uint16_t noteClass = 1) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    if (noteClass != 1) NoteSetClass(note, noteClass);
    notes_.push_back(note);
    return note;
  }

  // A form "Memo": a label, the Subject field, then the Body field.
  NoteHandle Form() {
    NoteHandle form = Note(4);
    ItemSetText(form, "$TITLE", "Memo");
    // The last six bytes are a 0xFFB0 record of length 6. It belongs to the Body field before it
    // and has to disappear together with that field when the form is rendered.
    RichText(form, "$Body", kParagraph + TextRun("Subject: ") + Field("Subject") + kParagraph + Field("Body") +
                                std::string("\xB0\xFF\x06\x00\x00\x00", 6));
    // The form has to be saved, because a render that is given no form handle finds it through the
    // document's Form item.
    EXPECT_EQ(NoteUpdate(form, 0), 0);
    return form;
  }

  // The two Subject entries make a list, which renders as "Hello, World". The Body run uses face
  // 2, unlike the form's label (1) and fields (4), so a test can tell which font survived.
  NoteHandle Document(const char* form = "Memo") {
    NoteHandle doc = Note();
    ItemSetText(doc, "Form", form);
    ItemAppendTextEntry(doc, "Subject", "Hello");
    ItemAppendTextEntry(doc, "Subject", "World");
    RichText(doc, "Body", kParagraph + TextRun("inner text", 2));
    EXPECT_EQ(NoteUpdate(doc, 0), 0);
    return doc;
  }

  // Every record of the items of a name, in order.
  static std::vector<Record> Records(NoteHandle note, const char* name) {
    std::vector<Record> out;
    BlockId item{}, value{};
    std::uint32_t length = 0;
    std::uint16_t type = 0;
    // A missing item ends the loop before it starts and gives an empty list. Long content is
    // spread over several items of the same name, hence the walk with ItemInfoNext.
    Status s = ItemInfo(note, name, 0, &item, &type, &value, &length);
    while (s == 0) {
      EXPECT_EQ(type, item_type::kComposite);
      const std::vector<std::uint8_t> v = Value(value, length);
      EXPECT_EQ(EnumerateCdRecords(
                    v,
                    [](const std::uint8_t* r, std::uint16_t sig, std::uint32_t len, void* state) -> Status {
                      Record rec{sig, {}};
                      if (sig == 0xFF85) {
                        // len leaves out the pad byte, so a run of length 17 gives exactly its 9
                        // characters.
                        rec.text.assign(reinterpret_cast<const char*>(r) + 8, len - 8);
                        rec.face = r[4];
                        rec.size = r[7];
                      }
                      static_cast<std::vector<Record>*>(state)->push_back(rec);
                      return 0;
                    },
                    &out),
                0);
      s = ItemInfoNext(note, item, name, 0, &item, &type, &value, &length);
    }
    return out;
  }

  static std::vector<std::string> Texts(const std::vector<Record>& records) {
    std::vector<std::string> out;
    for (const Record& r : records)
      if (r.signature == 0xFF85) out.push_back(r.text);
    return out;
  }

  void TearDown() override {
    // Notes are closed before the base class takes the store down.
    for (NoteHandle n : notes_) NoteClose(n);
    StoreTest::TearDown();
  }

  DbHandle db_ = 0;
  std::vector<NoteHandle> notes_;
};

TEST_F(Compose, PassThroughTextAndARenderedNoteGoIntoTheItem) {
  NoteHandle form = Form();
  NoteHandle doc = Document();
  NoteHandle target = Note();
  // Records expects composite items only, so this text item also shows that the new content
  // replaces the old.
  ItemSetText(target, "Body", "old content");
  CompoundTextHandle h = 0;
  ASSERT_EQ(CompoundTextCreate(target, "Body", &h), 0);
  const ComposeFont plain;
  // The delimiter is not added to the text: these three calls, all in the same font, end up as one
  // run without line breaks.
  ASSERT_EQ(CompoundTextAddText(h, "[<!--$hDB=1$unid=0-->", plain, "\r\n"), 0);
  ASSERT_EQ(CompoundTextAddText(h, "<hr width='100%'>", plain, "\r\n"), 0);
  ASSERT_EQ(CompoundTextAddText(h, "<div id='DcapsuleDoc1'>]", plain, "\r\n"), 0);
  ASSERT_EQ(CompoundTextAddRenderedNote(h, doc, form), 0);
  ASSERT_EQ(CompoundTextAddText(h, "[</div><!--capsuleDoc1-->]", plain, ""), 0);
  ASSERT_EQ(CompoundTextClose(h), 0);
  // Closing has already ended the handle, so a later discard must be refused.
  EXPECT_EQ(CompoundTextDiscard(h), st::kBadHandle);

  const std::vector<Record> records = Records(target, "Body");
  EXPECT_EQ(Texts(records), (std::vector<std::string>{"[<!--$hDB=1$unid=0--><hr width='100%'><div id='DcapsuleDoc1'>]",
                                                      "Subject: ", "Hello, World", "inner text",
                                                      "[</div><!--capsuleDoc1-->]"}));
  for (const Record& r : records) {
    EXPECT_NE(r.signature, 0xFF8A) << "fields are replaced";
    EXPECT_NE(r.signature, 0xFFB0) << "field companions go with their field";
    // The value of a text field takes the font of the field record, face 4 and 12 points, while
    // rich text keeps its own face 2.
    if (r.text == "Hello, World") {
      EXPECT_EQ(r.face, 4);
      EXPECT_EQ(r.size, 12);
    }
    if (r.text == "inner text") {
      EXPECT_EQ(r.face, 2);
    }
  }
  EXPECT_EQ(records.front().signature, 0x81);
}

TEST_F(Compose, FormsComeFromTheDocumentOrAreAbsent) {
  // The handle is not needed: the form only has to be in the database for the first case to find
  // it by name.
  Form();
  NoteHandle withForm = Document();
  NoteHandle without = Document("NoSuchForm");
  struct Case {
    const char* name;
    NoteHandle doc;
    std::vector<std::string> texts;
  };
  // Without a form the Subject has no place to appear, so only the Body's own text is rendered.
  for (const Case& c : {Case{"its own form", withForm, {"Subject: ", "Hello, World", "inner text"}},
                        Case{"no form: its Body", without, {"inner text"}}}) {
    NoteHandle target = Note();
    RenderWorkHandle h = 0;
    ASSERT_EQ(RenderWorkCreate(target, "Body", &h), 0) << c.name;
    // Form 0 leaves the choice to the document's Form item.
    ASSERT_EQ(RenderWorkRenderNote(h, c.doc, 0), 0) << c.name;
    ASSERT_EQ(RenderWorkFinish(h), 0) << c.name;
    EXPECT_EQ(Texts(Records(target, "Body")), c.texts) << c.name;
    EXPECT_EQ(RenderWorkFree(h), 0) << c.name;
    EXPECT_EQ(RenderWorkFree(h), st::kBadHandle) << c.name;
  }
}

TEST_F(Compose, DamagedRecordsAndBadArgumentsGiveStatuses) {
  NoteHandle form = Note(4);
  ItemSetText(form, "$TITLE", "Cut");
  // The run claims 0x0040, or 64, bytes while the value has only the 4 bytes of its head.
  RichText(form, "$Body", kParagraph + std::string("\x85\xFF\x40\x00", 4));  // a run longer than the value
  NoteHandle doc = Document("Cut");
  NoteHandle target = Note();
  CompoundTextHandle h = 0;
  EXPECT_EQ(CompoundTextCreate(target, "", &h), st::kComposeItemName);
  EXPECT_EQ(CompoundTextCreate(target, std::string(256, 'x'), &h), st::kComposeItemName);
  ASSERT_EQ(CompoundTextCreate(target, "Body", &h), 0);
  ASSERT_EQ(CompoundTextAddText(h, "kept", ComposeFont{}, ""), 0);
  // The failed rendering must add nothing and leave the handle usable, so the texts before and
  // after it still join into one run.
  EXPECT_EQ(CompoundTextAddRenderedNote(h, doc, form), st::kComposeBadRecords);
  // A lone line feed is refused as a delimiter, though "\r\n" and the empty string are accepted.
  // The "x" must not show up in the result.
  EXPECT_EQ(CompoundTextAddText(h, "x", ComposeFont{}, "\n"), st::kBadArgument);
  ASSERT_EQ(CompoundTextAddText(h, " and more", ComposeFont{}, ""), 0);
  ASSERT_EQ(CompoundTextClose(h), 0);
  EXPECT_EQ(Texts(Records(target, "Body")), std::vector<std::string>{"kept and more"});
}

TEST_F(Compose, LongTextSplitsIntoRunsAndItems) {
  NoteHandle target = Note();
  CompoundTextHandle h = 0;
  ASSERT_EQ(CompoundTextCreate(target, "Body", &h), 0);
  // Four chunks make 200000 bytes. A run holds at most 65527, so at least four runs are needed.
  const std::string chunk(50000, 'a');
  for (int i = 0; i < 4; ++i) ASSERT_EQ(CompoundTextAddText(h, chunk, ComposeFont{}, ""), 0);
  ASSERT_EQ(CompoundTextClose(h), 0);
  std::size_t total = 0;
  for (const std::string& t : Texts(Records(target, "Body"))) {
    // The 16-bit record length also covers the 8-byte head, which lowers the limit for the text.
    EXPECT_LE(t.size(), 0xFFFFu - 8);
    total += t.size();
  }
  // The sum shows that no byte is lost or repeated where the text is split.
  EXPECT_EQ(total, 4 * chunk.size());
}

}  // namespace
}  // namespace vorta::testing
