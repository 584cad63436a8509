// A form body rendered for a document: each field becomes its value in a
// "zuzudu-field" text group, keyword choices with their marks, or a
// control; rich-text fields and fields after a section stay as they are.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/fields/field_drawing.h"
#include "richtext/engine/records/field_records.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

// Renders form bodies for a document and compares the resulting records. The helpers build field
// records and their companions, a fixture's Records() supplies the body, and HandOver() passes on
// the document whose items hold the values. The rendering tests then call Run() and read the
// stored item back, while DrawnFieldsTest calls the insertion and drawing functions directly with
// a run state and reads what they put out. The failure tests compare the item's signatures from
// before and after the run.
constexpr std::uint16_t kEditableFlag = 0x0002;
// The fields here whose choices are drawn set this flag together with kCheckStyle.
constexpr std::uint16_t kKeywords = 0x0200;
constexpr std::uint16_t kCheckStyle = 0x4000;

// A field record; `choices` as stored (a text list, or 0 and a formula).
Bytes Field(const std::string& name, std::uint16_t flags, std::uint16_t type, const Bytes& choices = {},
            std::uint16_t delimiters = 0x2000) {
  // A fixed part of 40 bytes, then the name, then the choices, with the two lengths at 32 and 36.
  // No value formula is stored, so the word at 24 stays 0 and the name starts right at 40.
  Bytes b(40, 0);
  PutU16(b.data(), 0, SigField);
  PutU16(b.data(), 4, flags);
  PutU16(b.data(), 6, type);
  PutU16(b.data(), 8, delimiters);
  // The same value is expected at offset 4 of the keyword record drawn for the field.
  PutU32(b.data(), 20, 0x0A000004);
  PutU16(b.data(), 32, static_cast<std::uint16_t>(name.size()));
  PutU16(b.data(), 36, static_cast<std::uint16_t>(choices.size()));
  b.insert(b.end(), name.begin(), name.end());
  b.insert(b.end(), choices.begin(), choices.end());
  // The record is kept even, and the pad byte counts in the record length but not in the length of
  // the choices. The field "Plain" comes to 45 bytes and is stored as 46.
  if (b.size() % 2 != 0) b.push_back(0);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  return b;
}
Bytes FormulaChoices(const std::string& formula) {
  std::vector<std::uint8_t> compiled;
  EXPECT_EQ(CompileFieldFormula(formula.data(), static_cast<std::uint16_t>(formula.size()), &compiled), 0);
  // The leading word is a list count of 0, which tells choices given by a formula from a stored
  // list.
  Bytes b(2 + compiled.size(), 0);
  if (!compiled.empty()) std::memcpy(b.data() + 2, compiled.data(), compiled.size());
  return b;
}
// A zero-filled record with its header.
Bytes Fixed(std::uint16_t signature, std::uint16_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, signature);
  PutU16(b.data(), 2, length);
  return b;
}
Bytes Extension(std::uint32_t display = 0, std::uint32_t kinds = 0) {
  Bytes b = Fixed(SigFieldExtension, 20);
  PutU32(b.data(), 4, display);
  // DrawnFieldsTest passes 0x100000 here for its colour fields.
  PutU32(b.data(), 8, kinds);
  return b;
}
Bytes Control(std::uint16_t width, std::uint16_t height) {
  Bytes b = Fixed(SigEmbeddedControl, 36);
  PutU16(b.data(), 10, width);
  PutU16(b.data(), 12, height);
  return b;
}
// A field wrapped in BEGIN and END, the companions first.
std::vector<Bytes> Wrapped(std::vector<Bytes> records) {
  // The list is a copy, so the caller's records stay as they were. An extension or control given
  // ahead of the field ends up between BEGIN and the field.
  records.insert(records.begin(), GroupRecord(SigBegin, SigField));
  records.push_back(GroupRecord(SigEnd, SigField));
  return records;
}
void Add(std::vector<Bytes>& to, const std::vector<Bytes>& records) { to.insert(to.end(), records.begin(), records.end()); }

class RenderedFieldsTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    // The order matters: the fields ahead of the section show the ordinary results, AfterSection
    // shows the effect of the section, and Inside sits within a pass-through block.
    std::vector<Bytes> r{MemPabRef(1), MemRun("Start")};
    Add(r, Wrapped({Field("Plain", kEditableFlag, 0x0500)}));
    Add(r, Wrapped({Extension(), Field("Colour", kEditableFlag | kKeywords | kCheckStyle, 0x0501,
                                       TextListValue({"Red|R", "Green|G", " Blue | B "}))}));
    Add(r, Wrapped({Extension(), Field("Pick", kEditableFlag | kKeywords | kCheckStyle, 0x0501,
                                       FormulaChoices("\" x \" : \"y\""))}));
    Add(r, Wrapped({Control(2880, 420), Field("Sized", kEditableFlag, 0x0500)}));
    Add(r, Wrapped({Field("Rich", kEditableFlag, 0x0001)}));
    r.push_back(GroupRecord(SigBegin, SigSectionBar));
    r.push_back(GroupRecord(SigEnd, SigSectionBar));
    Add(r, Wrapped({Field("AfterSection", kEditableFlag, 0x0500)}));
    r.push_back(Fixed(SigHtmlBegin, 8));
    Add(r, Wrapped({Field("Inside", kEditableFlag, 0x0500)}));
    r.push_back(Fixed(SigHtmlEnd, 8));
    r.push_back(MemRun("End"));
    return r;
  }
  void SetUp() override {
    // The base fixture goes first, because NewNote() and HandOver() work on what it sets up.
    BodyTest::SetUp();
    document_ = NewNote({});
    ASSERT_EQ(ItemSetText(document_, "Plain", "hello"), 0);
    // Colour gets a list of two entries, while Pick gets a single text whose comma separates its
    // values, matching the field's delimiter word 0x2000.
    ASSERT_EQ(ItemAppendTextEntry(document_, "Colour", "G"), 0);
    ASSERT_EQ(ItemAppendTextEntry(document_, "Colour", "B"), 0);
    ASSERT_EQ(ItemSetText(document_, "Pick", "x,y"), 0);
    ASSERT_EQ(ItemSetText(document_, "Sized", "boxed"), 0);
    ASSERT_EQ(ItemSetText(document_, "Inside", "within"), 0);
    HandOver(document_);
  }
  std::vector<std::string> Names(std::uint16_t signature) {
    std::vector<std::string> out;
    for (const Bytes& r : StoredOf(signature)) {
      if (signature == SigField) {
        // Holds for the records Field() makes, where no value formula pushes the name back.
        out.emplace_back(r.begin() + 40, r.begin() + 40 + GetU16(r.data(), 32));
      } else {  // attributes: class, then the name
        // Six text lengths stand at offsets 4 to 14. The name's is the last, so it begins at 26
        // plus the other five lengths; the class is read at 26 itself.
        const std::size_t at = 26 + GetU16(r.data(), 4) + GetU16(r.data(), 6) + GetU16(r.data(), 8) +
                               GetU16(r.data(), 10) + GetU16(r.data(), 12);
        out.emplace_back(r.begin() + 26, r.begin() + 26 + GetU16(r.data(), 6));
        out.back() += ":" + std::string(r.begin() + at, r.begin() + at + GetU16(r.data(), 14));
      }
    }
    return out;
  }
  NoteHandle document_ = 0;
};

TEST_F(RenderedFieldsTest, FieldsBecomeWhatTheDocumentShows) {
  ASSERT_EQ(Run(op::kRenderNote, op::kAppendRenderedNote), 0);
  constexpr std::uint16_t kBegin = SigBegin, kEnd = SigEnd, kRun = SigTextRun, kAttrs = SigHtmlAttributes;
  // Listed in the order of Records(). The field extensions do not appear in the result.
  std::vector<std::uint16_t> wanted{SigPabReference, kRun};
  const auto add = [&](std::initializer_list<std::uint16_t> records) { wanted.insert(wanted.end(), records); };
  add({kBegin, kRun, kAttrs, kEnd});                       // Plain: its value
  // The keyword record stands in front of the group, not inside it.
  add({SigKeywordField, kBegin, kRun, kAttrs, kEnd});      // Colour: its choices
  add({SigKeywordField, kBegin, kRun, kAttrs, kEnd});      // Pick: computed choices
  // The control has a group of its own, and the group with the attributes follows, so this one
  // field adds two runs.
  add({kBegin, SigHotspotBegin, kRun, SigControlFrame, SigEmbeddedControl, SigHotspotEnd3, kEnd,
       kBegin, kRun, kAttrs, kEnd});                       // Sized: a text control
  add({kBegin, SigField, kEnd});                           // Rich stays a field
  // The first pair is the section's own BEGIN and END.
  add({kBegin, kEnd, kBegin, SigField, kEnd});             // after a section: kept whole
  // The pass-through block is closed before the field's group and opened again after it, which
  // leaves an empty block on each side. Inside is rendered even though it also comes later than
  // the section.
  add({SigHtmlBegin, SigHtmlEnd, kBegin, kRun, kAttrs, kEnd, SigHtmlBegin, SigHtmlEnd, kRun});
  EXPECT_EQ(Signatures(), wanted);
  // The item has eight runs but only five entries here: the runs of Colour and Pick and one of
  // Sized's two add none.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Start", "hello", "boxed", "within", "End"}));
  EXPECT_EQ(Names(SigField), (std::vector<std::string>{"Rich", "AfterSection"}));
  EXPECT_EQ(Names(SigHtmlAttributes),
            (std::vector<std::string>{"zuzudu-field:Plain", "zuzudu-field:Colour", "zuzudu-field:Pick",
                                      "zuzudu-field:Sized", "zuzudu-field:Inside"}));
  // Static choices match with the spaces round " B " trimmed; computed ones
  // (" x ") are taken as they are.
  std::vector<std::string> marks;
  for (const Bytes& k : StoredOf(SigKeywordField)) {
    EXPECT_EQ(GetU32(k.data(), 4), 0x0A000004u);
    // The number of marks is the word at offset 8 and the marks start at 12, one character for
    // each choice.
    marks.emplace_back(k.begin() + 12, k.begin() + 12 + GetU16(k.data(), 8));
  }
  // The document holds G and B, so Red gives 0, Green 1 and Blue, by its trimmed alias, 1. Pick's
  // value "x,y" is split into x and y: x differs from " x " and gives 0, y matches and gives 1.
  EXPECT_EQ(marks, (std::vector<std::string>{"011", "01"}));
  // A control 420 high is drawn 360 high.
  const std::vector<Bytes> frames = StoredOf(SigControlFrame);
  // Sized is the only field of this body that brings a control record.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(GetU16(frames[0].data(), 12), 2880);
  EXPECT_EQ(GetU16(frames[0].data(), 14), 360);
}

// Choices whose formula fails: the run fails and the item keeps its records.
class RenderedFailureTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemPabRef(1), MemRun("Start")};
    // FormulaChoices() checks that the formula compiles, so it fails only when the choices are
    // computed, with other records of the body already ahead of it.
    Add(r, Wrapped({Extension(), Field("Pick", kEditableFlag | kKeywords | kCheckStyle, 0x0501,
                                       FormulaChoices("@Command([FileSave])"))}));
    return r;
  }
};

TEST_F(RenderedFailureTest, AFailingChoiceFormulaLeavesTheItem) {
  // Taken before the run, so that any record a failed run wrote or dropped would show.
  const std::vector<std::uint16_t> before = Signatures();
  HandOver(NewNote({}));
  EXPECT_NE(Run(op::kRenderNote, op::kAppendRenderedNote), 0);
  EXPECT_EQ(Signatures(), before);
}

// A computed field whose value formula fails, inside a pass-through block:
// the run fails and the item keeps its records, the block included.
class RenderedValueFailureTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<std::uint8_t> compiled;
    const std::string formula = "@Command([FileSave])";
    EXPECT_EQ(CompileFieldFormula(formula.data(), static_cast<std::uint16_t>(formula.size()), &compiled), 0);
    const std::string name = "Wert";
    // Laid out by hand because Field() has no place for a value formula. The compiled formula
    // follows the fixed part, which moves the name to 40 plus the formula's length. The flags stay
    // 0, without the editable bit, so the field is a computed one.
    Bytes field(40, 0);
    PutU16(field.data(), 0, SigField);
    PutU16(field.data(), 6, 0x0500);
    PutU32(field.data(), 20, 0x0A000004);
    PutU16(field.data(), 24, static_cast<std::uint16_t>(compiled.size()));
    PutU16(field.data(), 32, static_cast<std::uint16_t>(name.size()));
    field.insert(field.end(), compiled.begin(), compiled.end());
    field.insert(field.end(), name.begin(), name.end());
    if (field.size() % 2 != 0) field.push_back(0);
    PutU16(field.data(), 2, static_cast<std::uint16_t>(field.size()));
    std::vector<Bytes> r{MemPabRef(1), MemRun("Anfang"), Fixed(SigHtmlBegin, 8)};
    Add(r, Wrapped({field}));
    r.push_back(Fixed(SigHtmlEnd, 8));
    r.push_back(MemRun("Ende"));
    return r;
  }
};

TEST_F(RenderedValueFailureTest, AFailingValueFormulaLeavesTheItem) {
  const std::vector<std::uint16_t> before = Signatures();
  // The document has no item "Wert" that could supply a value, so the formula has to run.
  HandOver(NewNote({}));
  EXPECT_NE(Run(op::kRenderNote, op::kAppendRenderedNote), 0);
  EXPECT_EQ(Signatures(), before);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Anfang", "Ende"}));
}

// Fields without BEGIN and END, one right after the other, and a button's
// control record before a field: each field alone becomes its group, and
// the button keeps its records.
class UnwrappedFieldsTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override {
    // The control sits inside this hotspot and the hotspot ends before Three's BEGIN. It must
    // therefore not be taken as Three's own control, as a control placed directly before a field
    // inside its group would be.
    Bytes hotspot = Fixed(SigHotspotBegin, 16);
    PutU16(hotspot.data(), 4, 28);
    // The extension of Two follows the field One with no END between them, so One's group has to
    // end at the field itself and must not take in the next extension.
    std::vector<Bytes> r{MemPabRef(1), Extension(), Field("One", kEditableFlag, 0x0500), Extension(),
                         Field("Two", kEditableFlag, 0x0500), hotspot, Control(1440, 300),
                         Bytes{static_cast<std::uint8_t>(SigHotspotEnd3), 2}};
    Add(r, Wrapped({Field("Three", kEditableFlag, 0x0500)}));
    r.push_back(MemRun("End"));
    return r;
  }
};

TEST_F(UnwrappedFieldsTest, EachFieldIsRenderedAlone) {
  NoteHandle document = NewNote({});
  // Each item holds its own name, so the texts below also show that no value went to the wrong
  // field.
  for (const char* name : {"One", "Two", "Three"}) ASSERT_EQ(ItemSetText(document, name, name), 0);
  HandOver(document);
  ASSERT_EQ(Run(op::kRenderNote, op::kAppendRenderedNote), 0);
  const std::uint16_t kBegin = SigBegin, kEnd = SigEnd, kRun = SigTextRun, kAttrs = SigHtmlAttributes;
  // The button's control has no SigControlFrame in front of it, unlike the control drawn for
  // Sized, and all three of its records stay in order.
  EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigPabReference, kBegin, kRun, kAttrs, kEnd, kBegin, kRun,
                                                      kAttrs, kEnd, SigHotspotBegin, SigEmbeddedControl,
                                                      SigHotspotEnd3, kBegin, kRun, kAttrs, kEnd, kRun}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"One", "Two", "Three", "End"}));
}

// A rendered note's form body copied in: keyword fields and colour fields
// are drawn with the document's values before the fields are written again.
class DrawnFieldsTest : public RunStateTest<BodyTest> {
 protected:
  std::vector<Bytes> Records() override { return {MemPabRef(1), MemRun("Target")}; }
};

TEST_F(DrawnFieldsTest, KeywordsAreMarkedAndColourFieldsBecomeControls) {
  std::vector<Bytes> form{MemPabRef(1), MemRun("Form")};
  Add(form, Wrapped({Extension(), Field("Colour", kEditableFlag | kKeywords | kCheckStyle, 0x0501,
                                        TextListValue({"Red|r", "Green|g", "Blue|b"}))}));
  // Paint has only the extension that marks it as a colour field, while Shade below also brings a
  // control with a size of its own.
  Add(form, Wrapped({Extension(0, 0x100000), Field("Paint", kEditableFlag, 0x0500)}));
  Add(form, Wrapped({Control(2000, 420), Extension(0, 0x100000), Field("Shade", kEditableFlag, 0x0500)}));
  NewDesign("Order", "", form);
  NoteHandle document = NewNote({});
  ASSERT_EQ(ItemAppendTextEntry(document, "Colour", "r"), 0);
  ASSERT_EQ(ItemAppendTextEntry(document, "Colour", "b"), 0);
  HandOver(document, "Order");
  // InsertBodyFromNote() is called without Run(), so the test itself has to fill in the parts of
  // the state that name the operation and the database.
  state_->opCode = op::kAppendRenderedNote;
  state_->itemDatabase = db_;
  state_->arg4 = 1;  // written raw, without the field event
  ASSERT_EQ(InsertBodyFromNote(chunk_, state_, 1), 0);
  std::vector<std::string> marks;
  for (const Bytes& k : OutOf(SigKeywordField)) marks.emplace_back(k.begin() + 12, k.begin() + 15);
  // The document holds r and b but not g, so the first and third choices are marked.
  EXPECT_EQ(marks, (std::vector<std::string>{"101"}));
  std::vector<std::pair<int, int>> sizes;
  for (const Bytes& f : OutOf(SigControlFrame)) sizes.emplace_back(GetU16(f.data(), 12), GetU16(f.data(), 14));
  // Paint, without a control, gets 1440 by 360. Shade keeps its width of 2000, and its height of
  // 420 is drawn as 360.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1440, 360}, {2000, 360}}));
  std::vector<std::string> fields;
  for (const Bytes& f : OutOf(SigField)) fields.emplace_back(f.begin() + 40, f.begin() + 40 + GetU16(f.data(), 32));
  // In contrast to the rendering above, the field records themselves are still put out, in the
  // form's order, beside what was drawn for them.
  EXPECT_EQ(fields, (std::vector<std::string>{"Colour", "Paint", "Shade"}));
}

// Choices the keyword record cannot hold, or whose lengths run past the
// field record, are refused and nothing is written.
TEST_F(DrawnFieldsTest, ChoicesPastTheirRoomAreRefused) {
  // The count, 20000 length words and 20000 letters come to 60002 bytes. That still fits the
  // field's 16-bit lengths, so the work block is the limit that is met.
  std::vector<std::string> many(20000, "x");
  // The list is 14 bytes long and the whole field record 58, so a length of 200 passes the end of
  // both.
  Bytes cut = TextListValue({"Red", "Green"});
  PutU16(cut.data(), 4, 200);  // the second entry's length passes the end
  struct Case {
    const char* what;
    Bytes choices;
    Status status;
  };
  const Case cases[] = {{"too many for the work block", TextListValue(many), lib::kNoRoom},
                        {"an entry past the end", cut, lib::kInvalid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes field = Field("Pick", kEditableFlag | kKeywords | kCheckStyle, 0x0501, c.choices);
    Bytes extension = Extension();
    // The nodes only point at the bytes of the two vectors, which therefore have to live until the
    // call returns.
    RecordNode fieldNode{SigField, 0, static_cast<std::uint32_t>(field.size()), 0, 0, field.data()};
    RecordNode extensionNode{SigFieldExtension, 0, static_cast<std::uint32_t>(extension.size()), 0, 0,
                             extension.data()};
    FieldGroup g;
    g.field = &fieldNode;
    g.extension = &extensionNode;
    std::vector<std::uint8_t> work(kWorkBufferSize);
    EXPECT_EQ(DrawKeywordChoices(state_, note_, g, "x", false, work.data()), c.status);
    // A refused field must leave no partial keyword record, so the lengths and the room have to be
    // checked before anything is put out.
    EXPECT_TRUE(OutOf(SigKeywordField).empty());
  }
}

}  // namespace
}  // namespace vorta::testing
