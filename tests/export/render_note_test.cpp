// A document rendered through its form: the form found, its subforms
// expanded, rich-text fields filled, fields rendered, and the form's
// colours, backgrounds and link tables written once into the note.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "export/item/render_note.h"
#include "platform/formula/compute_form.h"
#include "platform/store/core/db.h"
#include "richtext/engine/records/field_records.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"
#include "tests/export/note_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/richtext/engine/textprops_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta {
namespace {

using testing::Bytes;

constexpr std::uint16_t kEditable = 0x0002;
constexpr std::uint16_t kComputed = 0x0100;

// A field record (memory form) with an optional default-value formula.
Bytes FieldRecord(const std::string& name, std::uint16_t type, std::uint16_t flags = kEditable,
                  const std::string& formula = {}) {
  std::vector<std::uint8_t> compiled;
  if (!formula.empty()) {
    EXPECT_EQ(CompileFieldFormula(formula.data(), static_cast<std::uint16_t>(formula.size()), &compiled), 0);
  }
  // The record is a 40-byte head, the compiled formula, the name and, if the sum is odd, a pad
  // byte. The sizes at 24 and 32 tell formula and name apart. "Subject" without a formula makes 47
  // bytes, padded to 48.
  Bytes b(40, 0);
  PutU16(b.data(), 0, 0xFF8A);
  PutU16(b.data(), 4, flags);
  PutU16(b.data(), 6, type);
  PutU32(b.data(), 20, 0x0A000001);
  PutU16(b.data(), 24, static_cast<std::uint16_t>(compiled.size()));
  PutU16(b.data(), 32, static_cast<std::uint16_t>(name.size()));
  b.resize(40 + compiled.size() + name.size());
  std::copy(compiled.begin(), compiled.end(), b.begin() + 40);
  std::copy(name.begin(), name.end(), b.begin() + 40 + static_cast<std::ptrdiff_t>(compiled.size()));
  if (b.size() % 2 != 0) b.push_back(0);
  // Written last because this length includes the pad byte, while the name length at 32 does not.
  PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  return b;
}
Bytes Group(std::uint8_t signature, std::uint16_t construct) {
  // The second byte is the record's own size, 6; the word at offset 4 repeats the signature of the
  // record being wrapped.
  Bytes b{signature, 6, 1, 0, 0, 0};
  PutU16(b.data(), 4, construct);
  return b;
}
// A field as the form stores it: wrapped in BEGIN and END.
std::vector<Bytes> WrappedField(const Bytes& field) { return {Group(221, 0xFF8A), field, Group(222, 0xFF8A)}; }

// The bracketed text is the reference's own content between the hotspot's start and end. Expansion
// has to replace it too, since the tests expect no "[Header]" in the result.
std::vector<Bytes> Subform(const std::string& name) {
  return {testing::HotspotOf(14, name), testing::TextRunOf("[" + name + "]"), testing::HotspotEnd()};
}

std::vector<Bytes> Paragraph(std::vector<Bytes> content) {
  // PabRefOf(1) goes with the PabOf(1) that Join puts at the front of a body; a list built without
  // Join brings its own, as the "Notes" item below does.
  content.insert(content.begin(), {testing::ParagraphStart(), testing::PabRefOf(1)});
  return content;
}

std::vector<Bytes> Join(std::initializer_list<std::vector<Bytes>> parts) {
  std::vector<Bytes> out{testing::PabOf(1)};
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The source document is the inherited note_; the result goes to a separate note, target_, through
// the item object out_. Out and Has read the stored item back from target_ and not from the
// object, so they see what rendering has written to the note. Both notes and the item object are
// released by the base fixtures.
class RenderNoteTest : public NoteFixture {
 protected:
  void SetUp() override {
    NoteFixture::SetUp();
    ASSERT_EQ(ItemSetText(note_, "Subject", "Quarterly figures"), 0);
    ASSERT_EQ(NoteUpdate(note_, 1), 0);
    target_ = NewNote();
    out_ = ItemOn(target_, "Rendered");
  }
  // With form 0 RenderNote looks for the form itself, by the document's "Form" item or the
  // database's default form.
  Status Render(NoteHandle form = 0, const char* options = "") { return RenderNote(out_, note_, form, options); }
  std::vector<std::string> Out() { return Texts(target_, "Rendered"); }
  bool Has(const std::string& text) {
    for (const std::string& t : Out())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  NoteHandle target_ = 0;
  KeldoRTItem* out_ = nullptr;
};

TEST_F(RenderNoteTest, DocumentWithoutFormRendersThroughTheDefaultForm) {
  const NoteHandle form = NewForm("Memo", "", Join({Paragraph({testing::TextRunOf("Memo form")}),
                                                    Paragraph(WrappedField(FieldRecord("Subject", 0x0500)))}));
  // No form handle is passed and this test sets no "Form" item, so the default form registered in
  // the database is the one used. The second text shows that the field was filled with the
  // document's value.
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, NoteGetId(form)), 0);
  ASSERT_EQ(Render(), 0);
  EXPECT_TRUE(Has("Memo form"));
  EXPECT_TRUE(Has("Quarterly figures"));
}

TEST_F(RenderNoteTest, NamedFormThatIsMissingFailsWithItsError) {
  ASSERT_EQ(ItemSetText(note_, "Form", "Nowhere"), 0);
  EXPECT_EQ(Render(), st::kItemNotFound);
  // The failure is reported twice, as the returned status and in the item object. With neither
  // document nor form the status is the same.
  EXPECT_EQ(out_->errorToRaise, script_error::kApiError);
  EXPECT_EQ(RenderNote(out_, 0, 0, ""), st::kItemNotFound);
}

TEST_F(RenderNoteTest, SubformsAreExpandedComputedOnesRemovedAndASelfIncludingOneExpandedOnce) {
  NewForm("Header", "U", Join({{testing::TextRunOf("H")}}));
  NewForm("Self", "U", Join({{testing::TextRunOf("S")}, Subform("Self")}));
  NewForm("Outer", "U", Join({{testing::TextRunOf("O")}, Subform("Inner")}));
  NewForm("Inner", "U", Join({{testing::TextRunOf("I")}, Subform("Outer")}));
  // Header is named twice and gives H twice, so the guard works on nesting, not on repetition.
  // Self gives S, and its reference to itself nothing. Outer gives O, then Inner's I, whose
  // reference back to Outer adds nothing. The two formula references leave no text either.
  const NoteHandle form = NewForm(
      "Memo", "",
      Join({Paragraph({testing::TextRunOf("Top")}), Subform("Header"), Subform("Header"), Subform("[Formula]"),
            Subform("Formula:@If(1;\"a\";\"b\")"), Subform("Self"), Subform("Outer")}));
  ASSERT_EQ(ItemSetText(note_, "Form", "Memo"), 0);
  ASSERT_EQ(Render(), 0);
  std::vector<std::string> texts;
  for (const std::string& t : Out())
    if (!t.empty()) texts.push_back(t);
  EXPECT_EQ(texts, (std::vector<std::string>{"Top", "H", "H", "S", "O", "I"}));
  (void)form;
}

// The subforms an item names are expanded for a document without a form.
TEST_F(RenderNoteTest, SubformsOfAnItemAreExpandedForTheDocument) {
  NewForm("Kopf", "U", Join({{testing::TextRunOf("Grüße")}}));
  Store(target_, "Body", Join({Paragraph({testing::TextRunOf("Top")}), Subform("Kopf")}));
  KeldoRTItem* body = ItemOn(target_, "Body");
  ASSERT_EQ(ExpandSubformsOfNote(body, note_), 0);
  EXPECT_EQ(body->renderNoteHandle, body->noteHandle);
  // Texts reads the note, so the expanded content held by the object has to be committed first.
  ASSERT_EQ(KeldoRTItem::Commit(body), 0);
  std::vector<std::string> texts;
  for (const std::string& t : Texts(target_, "Body"))
    if (!t.empty()) texts.push_back(t);
  EXPECT_EQ(texts, (std::vector<std::string>{"Top", "Grüße"}));
}

TEST_F(RenderNoteTest, RichTextFieldsAreFilledFromTheDocument) {
  Store(note_, "Notes", {testing::PabOf(1), testing::PabRefOf(1), testing::TextRunOf("rich notes")});
  const NoteHandle form = NewForm("Memo", "", Join({Paragraph({testing::TextRunOf("Before")}),
                                                    Paragraph({FieldRecord("Notes", 0x0001)}),
                                                    Paragraph({testing::TextRunOf("After")})}));
  ASSERT_EQ(Render(form), 0);
  EXPECT_TRUE(Has("rich notes"));
  EXPECT_TRUE(Has("Before"));
  EXPECT_TRUE(Has("After"));
  // The rich text takes the place of the field record, which must not stay behind in the output.
  EXPECT_TRUE(RecordsOf(target_, "Rendered", 0xFF8A).empty());
}

TEST_F(RenderNoteTest, FormColoursBackgroundsAndLinksAreWrittenOnce) {
  const NoteHandle form = NewForm("Memo", "", Join({Paragraph({testing::TextRunOf("Body")})}));
  Bytes info(24, 0);
  info[0] = 114;
  info[1] = 24;
  PutU16(info.data(), 2, 5);     // paper colour index
  PutU16(info.data(), 12, 300);  // no extended index
  PutU16(info.data(), 14, 1);    // an RGB colour
  info[16] = 0x10;
  info[17] = 0x20;
  info[18] = 0x30;
  ASSERT_EQ(ItemAppend(form, 0, "$Info", 5, 1, info.data(), 24), 0);
  ASSERT_EQ(ItemSetText(form, "$Background", "paper"), 0);
  ASSERT_EQ(ItemSetText(form, "$FormLinks", "form links"), 0);
  ASSERT_EQ(ItemSetText(note_, "$Links", "links"), 0);
  // Two renders into the same target: the second meets the items the first one wrote and must not
  // add them again.
  for (int pass = 0; pass < 2; ++pass) ASSERT_EQ(Render(form), 0) << pass;
  double paper = 0;
  ASSERT_TRUE(ItemGetNumber(target_, "$PaperColor", &paper));
  EXPECT_EQ(paper, 5);
  for (const char* name : {"$PaperColor", "$PaperColorEx", "$Background", "$Links", "$FormLinks"})
    EXPECT_TRUE(ItemExists(target_, name)) << name;
  const std::vector<Bytes> ex = Records(target_, "$PaperColorEx");
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0][0], 0xD2);
  EXPECT_EQ(ex[0][4], 0x10);
  // ItemExists would be true for duplicates as well, so the items are counted.
  int count = 0;
  BlockId item;
  for (Status s = ItemInfo(target_, "$Background", 11, &item, nullptr, nullptr, nullptr); s == 0;
       s = ItemInfoNext(target_, item, "$Background", 11, &item, nullptr, nullptr, nullptr))
    ++count;
  EXPECT_EQ(count, 1);
  // A colour already in the note stays.
  NoteHandle other = NewNote();
  // The preset 9 differs from the form's 5, so the value read back tells which of the two won.
  ASSERT_EQ(ItemSetNumber(other, "$PaperColor", 9), 0);
  ASSERT_EQ(RenderNote(ItemOn(other, "Rendered"), note_, form, ""), 0);
  ASSERT_TRUE(ItemGetNumber(other, "$PaperColor", &paper));
  EXPECT_EQ(paper, 9);
}

TEST_F(RenderNoteTest, FormulaTrueFlagWord) {
  struct Case {
    const char* options;
    std::uint32_t flags;
  };
  // In these cases a FormulaTrue option sets bit 1, even with "none", and the words add their own
  // bits. "New+Computed+this" is 1 + 2 + 8 + 256 = 267; "all" is 0x17F, the bits up to 64 and 256,
  // without 128. Words may be joined by comma, plus or bar, and "ALL" counts as "all".
  for (const Case& c : {Case{"", 0}, Case{"FormulaTrue=all", 0x17F}, Case{"FormulaTrue=ALL", 0x17F},
                        Case{"FormulaTrue=none", 1}, Case{"FormulaTrue=load,save", 0x25},
                        Case{"FormulaTrue=New+Computed+this", 1 | 2 | 8 | 256}, Case{"FormulaTrue=mail|edit", 1 | 16 | 64}})
    EXPECT_EQ(FormulaTrueFlags(c.options), c.flags) << c.options;
  // In a quoted list blanks separate the words too, and "calc" gives the same bit 8 as "Computed".
  EXPECT_EQ(FormulaTrueFlags("FormulaTrue='mail edit calc'"), 1u | 16 | 64 | 8);
}

TEST_F(RenderNoteTest, NativeRenderUsesThePlatformAndAFailureEmptiesTheItem) {
  const NoteHandle form = NewForm("Memo", "", Join({Paragraph(WrappedField(FieldRecord("Subject", 0x0500)))}));
  ASSERT_EQ(Render(form, "NativeRender=Yes"), 0);
  EXPECT_TRUE(Has("Quarterly figures"));
  // A document field whose records do not parse renders nothing: the item is emptied.
  const std::vector<std::uint8_t> bad{1, 0, 0x85, 0xFF, 0x40, 0x00};
  ASSERT_EQ(ItemAppend(note_, 0, "Notes", 5, 1, bad.data(), static_cast<std::uint32_t>(bad.size())), 0);
  // This form also has the Subject field that rendered above, so the missing text shows that one
  // bad field discards the whole output. It shows too that the text of the first render, made into
  // the same item, is gone.
  const NoteHandle broken = NewForm("Broken", "", Join({Paragraph({FieldRecord("Notes", 0x0001)}),
                                                        Paragraph(WrappedField(FieldRecord("Subject", 0x0500)))}));
  EXPECT_NE(Render(broken, "NativeRender=Yes"), 0);
  EXPECT_NE(out_->lastStatus, 0);
  EXPECT_FALSE(Has("Quarterly figures"));
  // Emptied, not deleted: the item itself stays in the target.
  EXPECT_TRUE(ItemExists(target_, "Rendered"));
}

TEST_F(RenderNoteTest, ComputingWithAFormStoresComputedValuesAndMissingDefaults) {
  // Total is computed, so 1+2 is stored as 3. Greeting is editable and missing, so its default is
  // stored. Subject is editable and already has a value, which its default must not replace. The
  // inner quotes belong to the formulas, as text literals.
  const NoteHandle form = NewForm(
      "Memo", "",
      Join({Paragraph(WrappedField(FieldRecord("Total", 0x0300, kComputed, "1+2"))),
            Paragraph(WrappedField(FieldRecord("Greeting", 0x0500, kEditable, "\"hello\""))),
            Paragraph(WrappedField(FieldRecord("Subject", 0x0500, kEditable, "\"replaced\"")))}));
  ASSERT_EQ(FormulaComputeWithForm(note_, form, kComputeDefaults), 0);
  double total = 0;
  ASSERT_TRUE(ItemGetNumber(note_, "Total", &total));
  EXPECT_EQ(total, 3);
  char text[64] = {};
  ItemGetText(note_, "Greeting", text, sizeof text - 1);
  EXPECT_STREQ(text, "hello");
  ItemGetText(note_, "Subject", text, sizeof text - 1);
  EXPECT_STREQ(text, "Quarterly figures");
  EXPECT_EQ(FormulaComputeWithForm(0, form, 0), st::kBadArgument);
}

}  // namespace
}  // namespace vorta
