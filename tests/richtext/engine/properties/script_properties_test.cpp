// Scripts read, and hide formulas and paragraph definitions changed, as
// whole operation runs over a stored item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/para/pab_definition.h"
#include "tests/richtext/engine/textprops_fixture.h"

namespace vorta::testing {
namespace {

// One piece of a script. The word at 4 repeats the signature of the record that opens the script,
// the word at 6 counts the data bytes, and the data starts at 18.
Bytes BlobPart(std::uint16_t signature, std::uint16_t owner, const std::string& data) {
  Bytes b = MemoryRecord(signature, 18, data);
  PutU16(b.data(), 4, owner);
  PutU16(b.data(), 6, static_cast<std::uint16_t>(data.size()));
  return b;
}
// The word at 4 ties the formula to the paragraph definition with that id; the formula text starts
// at 14.
Bytes HideFormulaRecord(std::uint16_t pabId, const std::string& formula) {
  Bytes b = MemoryRecord(0xFFBB, 14, formula);
  PutU16(b.data(), 4, pabId);
  return b;
}

// Three paragraphs of one definition, a second definition for the last.
class ParagraphRunTest : public TextPropsRunTest {
 protected:
  void SetUp() override {
    // Derived fixtures put their own records in place before they call this, so the default set is
    // used only when there are none. The records have to be ready before the base SetUp runs.
    if (records_.empty())
      records_ = {PabOf(1),         PabRefOf(1), TextRunOf("one"), ParagraphStart(), PabRefOf(1),
                  TextRunOf("two"), PabOf(2, 720), ParagraphStart(), PabRefOf(2), TextRunOf("three")};
    TextPropsRunTest::SetUp();
  }
  // The definition id of each stored reference, in order.
  std::vector<std::uint16_t> ReferenceIds() {
    std::vector<std::uint16_t> ids;
    for (const Bytes& r : StoredOf(SigPabReference)) ids.push_back(GetU16(r.data(), 2));
    return ids;
  }
  // The stored definition of an id (the last one of that id).
  Bytes DefinitionOf(std::uint16_t id) {
    // Later definitions overwrite earlier ones, and an id without a definition gives an empty
    // record.
    Bytes found;
    for (Bytes& r : StoredOf(SigPabDefinition))
      if (GetU16(r.data(), 4) == id) found = r;
    return found;
  }
  // A chunk over the second paragraph only.
  KeldoRTChunk* SecondParagraph() {
    // The name picks the second paragraph, and the target type tells the run that the chunk covers
    // a paragraph.
    KeldoRTChunk* chunk = Chunk("Paragraph 2");
    chunk->targetType = static_cast<std::uint16_t>(ElementKind::Paragraph);
    return chunk;
  }
  // The flag word fills bytes 62 and 63, hence the size check. A short or empty record counts as
  // not hidden, so a false answer alone does not prove that the definition exists.
  static bool Hidden(const Bytes& pab) { return pab.size() > 63 && (GetU16(pab.data(), 62) & pab_flag::HideIf) != 0; }
};

TEST_F(ParagraphRunTest, HideFormulaOverTheWholeItem) {
  KeldoRTChunk* all = Chunk("Everything");
  const std::string formula = "FORMULA1";  // the records carry it as bytes
  // The formula travels in the conversion bytes, and only its length is passed as an argument to
  // the run.
  ASSERT_TRUE(SetConversionBytes(session_.get(), formula.data(), formula.size()));
  ASSERT_EQ(Run(all, op::kHideFormulaSet, chunk_member::kHideFormula, static_cast<std::uint32_t>(formula.size())), 0);
  const auto formulas = StoredOf(0xFFBB);
  // Two definitions are hidden by one formula record. It names definition 1, and a 188 record
  // links the pair, with 1 at offset 2 and 2 at offset 4.
  ASSERT_EQ(formulas.size(), 1u);
  EXPECT_EQ(GetU16(formulas[0].data(), 4), 1);
  EXPECT_EQ(std::string(formulas[0].begin() + 14, formulas[0].begin() + 22), formula);
  EXPECT_TRUE(Hidden(DefinitionOf(1)));
  EXPECT_TRUE(Hidden(DefinitionOf(2)));
  const auto refs = StoredOf(188);
  ASSERT_EQ(refs.size(), 1u) << "only the reference to the other definition";
  EXPECT_EQ(GetU16(refs[0].data(), 2), 1);
  EXPECT_EQ(GetU16(refs[0].data(), 4), 2);
  // The run covers all users of both definitions, so these can change where they stand and the
  // references keep their ids.
  EXPECT_EQ(ReferenceIds(), (std::vector<std::uint16_t>{1, 1, 2}));

  // An empty formula takes every flag and formula record away again.
  ClearConversionBytes(session_.get());
  // A length of 0 is the request to remove the formula, which is why the conversion bytes are
  // cleared first.
  ASSERT_EQ(Run(all, op::kHideFormulaSet, chunk_member::kHideFormula, 0), 0);
  EXPECT_TRUE(StoredOf(0xFFBB).empty());
  EXPECT_TRUE(StoredOf(188).empty());
  EXPECT_FALSE(Hidden(DefinitionOf(1)));
  EXPECT_FALSE(Hidden(DefinitionOf(2)));
}

TEST_F(ParagraphRunTest, HideFormulaOverOneParagraphLeavesTheOthers) {
  KeldoRTChunk* second = SecondParagraph();
  const std::string formula = "FORMULA2";
  ASSERT_TRUE(SetConversionBytes(session_.get(), formula.data(), formula.size()));
  ASSERT_EQ(Run(second, op::kHideFormulaSet, chunk_member::kHideFormula, static_cast<std::uint32_t>(formula.size())),
            0);
  const std::vector<std::uint16_t> ids = ReferenceIds();
  // The run may write more references than the three stored at the start, so only the first and
  // the last are checked by position.
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids.front(), 1) << "the first paragraph keeps its definition";
  EXPECT_EQ(ids.back(), 2) << "the last paragraph keeps its definition";
  // Definition 1 also serves the first paragraph, so setting the flag in it would hide that
  // paragraph as well. The change has to go into a copy.
  EXPECT_FALSE(Hidden(DefinitionOf(1)));
  EXPECT_FALSE(Hidden(DefinitionOf(2)));
  // Ids 1 and 2 belong to the stored item, so an id above 2 can only be one made by this run.
  bool hiddenAbove = false;
  for (std::uint16_t id : ids)
    if (id > 2) hiddenAbove = Hidden(DefinitionOf(id));
  EXPECT_TRUE(hiddenAbove) << "the paragraph's own definition has a new id above the item's";
  ASSERT_EQ(StoredOf(0xFFBB).size(), 1u);
  // The formula record must carry the new id too, or the copied definition would have the flag but
  // no formula.
  EXPECT_GT(GetU16(StoredOf(0xFFBB)[0].data(), 4), 2);
}

TEST_F(ParagraphRunTest, ChangeParagraphInPlaceOverTheWholeItem) {
  KeldoRTChunk* all = Chunk("Everything");
  ASSERT_EQ(Run(all, chunk_member::kChangeParagraph, 0, 0, "LeftMargin=2"), 0);
  EXPECT_EQ(ReferenceIds(), (std::vector<std::uint16_t>{1, 1, 2}));
  EXPECT_EQ(StoredOf(SigPabDefinition).size(), 2u) << "no definition written before references";
  // Margins are kept in 1440ths of an inch, in the word at offset 14: LeftMargin=2 becomes 2 *
  // 1440 = 2880.
  EXPECT_EQ(GetU16(DefinitionOf(1).data(), 14), 2880);
  EXPECT_EQ(GetU16(DefinitionOf(2).data(), 14), 2880);
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(ParagraphRunTest, ChangeParagraphOverOneParagraphUsesANewId) {
  KeldoRTChunk* second = SecondParagraph();
  ASSERT_EQ(Run(second, chunk_member::kChangeParagraph, 0, 0, "LeftMargin=2"), 0);
  const std::vector<std::uint16_t> ids = ReferenceIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 2);
  // These are the margins the item started with, one inch for definition 1 and half an inch (720)
  // for definition 2.
  EXPECT_EQ(GetU16(DefinitionOf(1).data(), 14), 1440) << "paragraphs outside keep their look";
  EXPECT_EQ(GetU16(DefinitionOf(2).data(), 14), 720);
  // The middle paragraph is recognised by its new id above 2, and the definition behind that id
  // must hold the two inches.
  bool changed = false;
  for (std::uint16_t id : ids)
    if (id > 2) changed = GetU16(DefinitionOf(id).data(), 14) == 2880;
  EXPECT_TRUE(changed);
}

// The second definition and its formula stand in the second paragraph;
// the third paragraph uses them too.
class SharedFormulaTest : public ParagraphRunTest {
 protected:
  // Filling records_ first makes the parent SetUp keep this set. Definition 2 and its formula lie
  // inside the range that the test changes, although the third paragraph outside that range still
  // depends on them.
  void SetUp() override {
    records_ = {PabOf(1),         PabRefOf(1),     TextRunOf("one"), ParagraphStart(),
                PabOf(2, 720),    HideFormulaRecord(2, "OLDFORM1"), PabRefOf(2), TextRunOf("two"),
                ParagraphStart(), PabRefOf(2),     TextRunOf("three")};
    ParagraphRunTest::SetUp();
  }
};

TEST_F(SharedFormulaTest, HideFormulaOverOneParagraphKeepsTheFormulaOthersShare) {
  // This has eight characters like the old formula, so the same byte range, 14 to 22, reads either
  // one.
  const std::string formula = "FORMULA3";
  ASSERT_TRUE(SetConversionBytes(session_.get(), formula.data(), formula.size()));
  ASSERT_EQ(Run(SecondParagraph(), op::kHideFormulaSet, chunk_member::kHideFormula,
                static_cast<std::uint32_t>(formula.size())),
            0);
  EXPECT_EQ(ReferenceIds().back(), 2) << "the third paragraph keeps its definition";
  bool oldKept = false, newWritten = false;
  // The owner id tells the two records apart, whatever their order: 2 is the shared definition,
  // and anything higher is the copy made for the second paragraph.
  for (const Bytes& r : StoredOf(0xFFBB)) {
    const std::string text(r.begin() + 14, r.begin() + 22);
    if (GetU16(r.data(), 4) == 2) oldKept = text == "OLDFORM1";
    if (GetU16(r.data(), 4) > 2) newWritten = text == formula;
  }
  EXPECT_TRUE(oldKept) << "the third paragraph's formula is still there";
  EXPECT_TRUE(newWritten);
}

class ScriptRunTest : public ParagraphRunTest {
 protected:
  void SetUp() override {
    // Two scripts stand side by side, each an opening record followed by its parts. The first is
    // split into two parts of six bytes, so a read that stopped after one part would give only
    // "alert(".
    records_ = {PabOf(1),
                PabRefOf(1),
                TextRunOf("a"),
                MemoryRecord(0xFFF9, 8),
                BlobPart(0xFFDC, 0xFFF9, "alert("),
                BlobPart(0xFFDC, 0xFFF9, "'hi');"),
                MemoryRecord(0xFF66, 8),
                BlobPart(0xFF65, 0xFF66, "client();"),
                HideFormulaRecord(1, "COMPILED"),
                TextRunOf("z")};
    ParagraphRunTest::SetUp();
  }
};

TEST_F(ScriptRunTest, ScriptsJoinEveryPartAndHideFormulaReadsItsRecord) {
  KeldoRTChunk* all = Chunk("Everything");
  // The conversion bytes are cleared before each get, so that Converted shows the text of that run
  // alone.
  ClearConversionBytes(session_.get());
  ASSERT_EQ(Run(all, op::kWebJavaScriptGet, chunk_member::kWebJavaScript), 0);
  EXPECT_EQ(Converted(), "alert('hi');");
  ClearConversionBytes(session_.get());
  ASSERT_EQ(Run(all, op::kClientJavaScriptGet, chunk_member::kClientJavaScript), 0);
  EXPECT_EQ(Converted(), "client();");
  ClearConversionBytes(session_.get());
  ASSERT_EQ(Run(all, op::kHideFormulaGet, chunk_member::kHideFormula), 0);
  // The formula record names definition 1, the one this item's only reference uses.
  EXPECT_EQ(Converted(), "COMPILED");
  // Operations 62 and 64 carry a text and its length, 3 for "x()", and are turned down with a
  // status.
  for (std::uint16_t op : {62, 64})
    EXPECT_EQ(Run(all, op, chunk_member::kClientJavaScript, 3, "x()"), lib::kNotSupported) << op;
}

TEST_F(ParagraphRunTest, HideFormulaOfATargetWithoutOneIsEmpty) {
  ClearConversionBytes(session_.get());
  // A missing formula is a valid answer: the run succeeds and the text is empty.
  ASSERT_EQ(Run(Chunk("Everything"), op::kHideFormulaGet, chunk_member::kHideFormula), 0);
  EXPECT_EQ(Converted(), "");
}

}  // namespace
}  // namespace vorta::testing
