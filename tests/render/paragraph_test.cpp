// Paragraph definitions of a run: their CSS text, the hidden paragraphs,
// the id tables and lookups, and the cell border classes.
#include <gtest/gtest.h>

#include <cstring>

// Definitions are written as designated initializers of the fields a case sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/platform_set.h"
#include "render/base/unique_id.h"
#include "render/para/hidden.h"
#include "render/para/pab_style.h"
#include "render/base/pab_tables.h"
#include "render/para/prescan.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// A hide-when formula record for `id` holding the compiled `formula`.
RecordNode* AddHideFormula(RecordList& r, std::uint16_t id, const char* formula) {
  // The compiled formula comes back as a memory handle that this helper owns. It is locked to read
  // the bytes, copied into the record body, then unlocked and freed, so the record keeps no tie to
  // the handle.
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(formula, static_cast<std::uint16_t>(std::strlen(formula)), nullptr, &compiled, &length,
                           nullptr),
            0);
  // The id takes bytes 0 and 1 of the body and eight zero bytes follow, so the compiled formula
  // starts at byte 10. The append passes an explicit length because compiled bytes may include
  // zeros, where a C string copy would stop.
  std::string body = RecordList::Word(id) + std::string(8, '\0');
  body.append(static_cast<const char*>(MemLock(compiled)), length);
  MemUnlock(compiled);
  MemFree(compiled);
  return r.add(0xFFBB, body);
}

// Runs the pre-scan alone over a hand-built record list, without rendering. A test calls Prepare
// first, since StyleOf writes into the context and reads the style texts back from the run's work
// state.
class Paragraph : public RenderFixture {
 protected:
  // The style text the pre-scan files for the only definition of `records`.
  std::string StyleOf(RecordList& records) {
    RenderContext& c = *context_;
    c.run.currentRecord = records.first();
    c.run.lastRecord = records.last();
    RunPrescan(&c);
    const auto& texts = c.run.work->para.styleTexts.all();
    return texts.empty() ? "<none>" : texts.back().text;
  }
};

// Positions are in twips, 1440 to the inch, and the left margin counts from 1440: left 2160 gives
// (2160 - 1440) / 1440 = 0.50in. The first line is relative to the left margin, so first 1080
// gives -0.25in. The right margin counts back from 10800: right 10080 gives 0.50in, and 10801 lies
// past that edge and writes nothing. Exact halves go to the even digit: 1548 is 0.075in, written
// 0.08, and 1476 is 0.025in, written 0.02.
TEST_F(Paragraph, StyleTexts) {
  Pab bullet;
  bullet.flags = 0x0400;
  Pab bullet1728 = bullet;
  // Left and first move together so that no text-indent appears. 1728 is 288 twips past 1440, or
  // 0.20in, less than the 0.25in padding a bullet otherwise gets, and the expected text then has
  // no padding at all.
  bullet1728.left = bullet1728.first = 1728;
  // With bit 0x0008 the left margin is a percentage, and a list splits it between padding and
  // margin. The parts add up to the whole: 10 becomes 3% margin and 7% padding, 5 becomes all
  // padding, while 2 stays all margin.
  Pab listPercent = bullet;
  listPercent.flags2 = 0x0008;
  Pab tabs;
  tabs.tabs = {720, 2880};
  // The kinds of all tabs are packed into one number. 3u << 2 leaves the low two bits zero for the
  // first tab, written L0.500 (720 / 1440), and gives 3 to the second, written C2.000 (2880 /
  // 1440).
  tabs.tabKinds = 3u << 2;
  struct Case {
    const char* options;
    Pab pab;
    const char* text;
  } cases[] = {
      {"", Pab{}, ""},
      {"", Pab{.left = 2160, .first = 2160}, "margin-left: 0.50in; "},
      {"", bullet, "padding-left: 0.25in; margin-left: 0.75in; margin-top: 0; margin-bottom: 0; "
                   "list-style-type: disc; "},
      {"", bullet1728, "margin-left: 0.20in; margin-top: 0; margin-bottom: 0; list-style-type: disc; "},
      {"", Pab{.left = 1548, .first = 1548}, "margin-left: 0.08in; "},
      {"", Pab{.first = 1476}, "text-indent: 0.02in; "},
      {"", Pab{.first = 1080}, "text-indent: -0.25in; "},
      {"", [&] { Pab p = listPercent; p.leftPercent = 2; return p; }(),
       "margin-left:2%; margin-top: 0; margin-bottom: 0; list-style-type: disc; "},
      {"", [&] { Pab p = listPercent; p.leftPercent = 5; return p; }(),
       "margin-left:0%; padding-left:5%; margin-top: 0; margin-bottom: 0; list-style-type: disc; "},
      {"", [&] { Pab p = listPercent; p.leftPercent = 10; return p; }(),
       "margin-left:3%; padding-left:7%; margin-top: 0; margin-bottom: 0; list-style-type: disc; "},
      {"", Pab{.flags2 = 0x0008, .leftPercent = 10}, "margin-left:10%; "},
      {"", Pab{.flags2 = 0x0080, .rightPercent = 90}, "margin-right:10%; "},
      // The right edge at 9% or 10% of the width leaves 91% or 90% of it.
      {"", Pab{.flags2 = 0x0080, .rightPercent = 9}, "margin-right:91%; "},
      {"", Pab{.flags2 = 0x0080, .rightPercent = 10}, "margin-right:90%; "},
      {"", Pab{.flags2 = 0x0080, .rightPercent = 5}, "margin-right:95%; "},
      {"", Pab{.flags2 = 0x0080, .rightPercent = 100}, ""},
      {"", Pab{.right = 10080}, "margin-right: 0.50in; "},
      {"", Pab{.right = 10801}, ""},
      {"", Pab{.line = 1}, "line-height: 1.5em; "},
      {"", [&] { Pab p = bullet; p.line = 1; return p; }(),
       "padding-left: 0.25in; margin-left: 0.75in; margin-top: 0; margin-bottom: 0; line-height: 150%; "
       "list-style-type: disc; "},
      {"UsePTags=Yes", Pab{.line = 1}, "line-height: 1.5em; margin-top: 0em; margin-bottom: 0em; "},
      {"StandardFontTags=Yes", Pab{.flags = 0x0001}, ""},
      {"", Pab{.flags = 0x0001}, "page-break-before:always; "},
      {"SupportRoundtrip=Yes", tabs, "--didozevis:L0.500 C2.000 ;"},
      {"MoveStylesInline=Yes", Pab{.left = 2160, .first = 2160}, "margin-left: 0.50in;"},
      // Both list flags: numbered, as the list markup opens it.
      {"", Pab{.flags = 0x1400}, "padding-left: 0.25in; margin-left: 0.75in; margin-top: 0; margin-bottom: 0; "
                                 "list-style-type: decimal; "},
      {"", Pab{.flags = 0x1000, .flags2 = 0x0802}, "padding-left: 0.25in; margin-left: 0.75in; margin-top: 0; "
                                                   "margin-bottom: 0; list-style-type: upper-roman; "},
      {"CSSBulletGraphic=b.gif", bullet, "padding-left: 0.25in; margin-left: 0.75in; margin-top: 0; "
                                         "margin-bottom: 0; list-style-type: disc; list-style-image: url('b.gif'); "},
  };
  for (const Case& k : cases) {
    Prepare(k.options);
    RecordList r;
    AddPab(r, k.pab);
    EXPECT_EQ(StyleOf(r), k.text) << k.options << " left " << k.pab.left << " flags " << k.pab.flags;
  }
}

// On a page whose styles are inline the direction is part of the rules
// and carries to later definitions; an EPUB page's rules leave it out (its
// elements carry it as dir).
TEST_F(Paragraph, DirectionAndImagesCarryToLaterDefinitions) {
  {
    Prepare("");
    // Set after Prepare, which builds the context, and before the pre-scan, which reads the flag
    // while it composes the texts.
    context_->flags2 |= rf2::kStylesInline;
    RecordList r;
    AddPab(r, Pab{.id = 1, .justify = 3, .flags2 = 0x4000});
    // This definition lacks the 0x4000 bit, yet its text must say direction: ltr, because the rtl
    // of the definition before it would otherwise carry on.
    AddPab(r, Pab{.id = 2, .justify = 3});
    StyleOf(r);
    const auto& t = context_->run.work->para.styleTexts.all();
    // An ASSERT, not an EXPECT: the lines below index the list, and a shorter one would be read
    // out of bounds.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_STREQ(t[0].text, "text-align: center;direction: rtl;");
    EXPECT_STREQ(t[1].text, "text-align: center;direction: ltr;");
  }
  Prepare("CSSBulletGraphic=b.gif");
  context_->flags5 |= rf5::kEpubPage;
  RecordList r;
  AddPab(r, Pab{.id = 1, .justify = 3, .flags2 = 0x4000});
  AddPab(r, Pab{.id = 2, .justify = 3});
  AddPab(r, Pab{.id = 3, .flags = 0x0400});
  AddPab(r, Pab{.id = 4, .flags = 0x1000});
  StyleOf(r);
  const auto& t = context_->run.work->para.styleTexts.all();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_STREQ(t[0].text, "text-align: center;");
  EXPECT_STREQ(t[1].text, "text-align: center;");
  EXPECT_NE(std::string(t[2].text).find("list-style-image: url('b.gif'); "), std::string::npos) << t[2].text;
  // The numbered list follows a bullet list that set b.gif, so it must write an empty image to
  // cancel the one carried over.
  EXPECT_NE(std::string(t[3].text).find("list-style-type: decimal; list-style-image: url(''); "), std::string::npos)
      << t[3].text;
  // Both list definitions were recorded, classified once.
  EXPECT_NE(FindBulletListPab(context_.get(), 3), nullptr);
  EXPECT_EQ(FindNumberedListPab(context_.get(), 3), nullptr);
  EXPECT_NE(FindNumberedListPab(context_.get(), 4), nullptr);
}

TEST_F(Paragraph, LastCellMarginsEndWithTheirTable) {
  Prepare("CSSBorders=Yes");
  RecordList r;
  r.add(0xA3, std::string(10, '\0'));
  std::string cell(14, '\0');
  PutWord(cell, 0, 0);
  PutWord(cell, 2, 9000);
  r.add(0xA4, cell);
  r.add(0xA5, "");
  // With the page as the measure, the margin is (10800 - 1440) / 1440 = 6.50in. The cell before it
  // was closed by the 0xA5 record and must have no part in the result.
  AddPab(r, Pab{.right = 1440});
  // Without the stale cell the right margin is measured from the page.
  EXPECT_EQ(StyleOf(r), "margin-right: 6.50in; ");
}

TEST_F(Paragraph, BorderClassesHaveWholeKeys) {
  Prepare("CSSBorders=Yes");
  RecordList r;
  r.add(0xA3, std::string(10, '\0'));
  // Each side's width is one hex digit of the word. The key lists them in another order: bits
  // 8-11, 4-7, 12-15, then 0-3. So 0x0A01 becomes a001 and 0x0110 becomes 1100.
  auto cell = [&](std::uint16_t widths) {
    std::string b(14, '\0');
    b[7] = 0x02;  // widths in the word at 12
    PutWord(b, 8, widths);
    r.add(0xA4, b);
  };
  cell(0x1111);
  // A repeat of the first cell: equal widths share one class, so four cells leave three classes,
  // in order of first appearance.
  cell(0x1111);
  cell(0x0A01);  // top 10, left 1: would share a cut decimal key with others
  cell(0x0110);
  r.add(0xA5, "");
  StyleOf(r);
  const auto& classes = context_->run.work->para.borderClasses;
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes[0].text, "td.brdr1111 {border:1px solid black");
  EXPECT_EQ(classes[1].key, "a001");
  EXPECT_EQ(classes[1].text,
            "td.brdra001 {border-top:10px solid black; border-left:1px solid black; border-right:none; "
            "border-bottom:none");
  EXPECT_EQ(classes[2].key, "1100");
  EXPECT_STREQ(FindBorderClass(context_.get(), "1111"), "td.brdr1111 {border:1px solid black");
}

TEST_F(Paragraph, CountsAndTableKinds) {
  Prepare("");
  RecordList r;
  r.text("abc", 2, 0, 5, 12);
  // Bytes 0, 2 and 3 of this record are expected in faceCounts[3], colorCounts[7] and
  // sizeCounts[14], each counted once.
  r.add(0xFFC3, std::string{3, 0, 7, 14});
  r.text("def", 2, 0, 5, 12);
  std::string ext(18, '\0');
  ext[16] = 4;
  r.add(0xFFFB, ext);
  r.add(0xFFAC, std::string(8, '\0'));
  // Called for the pre-scan it runs; the returned style text is of no interest here.
  StyleOf(r);
  const ParagraphState& p = context_->run.work->para;
  EXPECT_EQ(p.faceCounts[1], 50);
  EXPECT_EQ(p.faceCounts[2], 1);
  EXPECT_EQ(p.faceCounts[3], 1);
  EXPECT_EQ(p.sizeCounts[14], 1);
  EXPECT_EQ(p.colorCounts[7], 1);
  EXPECT_EQ(p.hasTabbedTables, 1u);
  EXPECT_EQ(p.hasSections, 1u);
}

class Hidden : public Paragraph {
 protected:
  // Five paragraphs: shown, hidden by the flags given, by a true formula,
  // with a false formula, shown.
  std::string Render5(const std::string& options, std::uint16_t flags, std::uint16_t flags2) {
    Prepare(options);
    WriteHead(kHtmlHead);
    RecordList r;
    AddPab(r, Pab{.id = 1});
    AddPab(r, Pab{.id = 2, .flags = flags, .flags2 = flags2});
    AddPab(r, Pab{.id = 3, .flags = 0x0800});
    // The formula yields 2, a nonzero number, and hides its paragraph. The one for id 4 yields a
    // text, which counts as false, so "d" stays in every case.
    AddHideFormula(r, 3, "1 + 1");
    AddPab(r, Pab{.id = 4, .flags = 0x0800});
    AddHideFormula(r, 4, "\"text\"");
    // The last paragraph uses definition 1 again: its "e" shows that hiding ends with the hidden
    // paragraph and does not swallow what follows.
    const std::pair<std::uint16_t, const char*> paragraphs[] = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {1, "e"}};
    for (const auto& [id, text] : paragraphs) {
      r.paragraph();
      AddRef(r, id);
      r.text(text);
    }
    EXPECT_EQ(Render(r), 0);
    return Check(Pending());
  }
};

// Without RespectHiddenFormulas nothing is hidden, not even by the true formula. With it, "c" goes
// in every case, and "b" depends on flag and mode: 0x0010 hides outside preview, 0x0040 hides in
// preview, 0x8000 hides outside web mode, and 0x0001 of the second flags hides in web mode.
TEST_F(Hidden, ByFlagsAndByFormula) {
  struct Case {
    const char* options;
    std::uint16_t flags, flags2;
    const char* text;
  } cases[] = {
      {"", 0x8050, 0x0001, "abcde"},
      {"RespectHiddenFormulas=Yes", 0x0010, 0, "ade"},
      {"RespectHiddenFormulas=Yes PreviewMode=Yes", 0x0010, 0, "abde"},
      {"RespectHiddenFormulas=Yes PreviewMode=Yes", 0x0040, 0, "ade"},
      {"RespectHiddenFormulas=Yes", 0, 0x0001, "abde"},
      {"RespectHiddenFormulas=Yes WebMode=Yes", 0, 0x0001, "ade"},
      {"RespectHiddenFormulas=Yes", 0x8000, 0, "ade"},
      {"RespectHiddenFormulas=Yes WebMode=Yes", 0x8000, 0, "abde"},
  };
  for (const Case& k : cases) EXPECT_EQ(Render5(k.options, k.flags, k.flags2), k.text) << k.options;
}

TEST_F(Hidden, SkipStopsAtTheNextCell) {
  Prepare("RespectHiddenFormulas=Yes");
  RecordList r;
  AddPab(r, Pab{.id = 2, .flags = 0x0010});
  RecordNode* ref = AddRef(r, 2);
  r.text("hidden");
  RecordNode* cell = r.add(0xA4, std::string(14, '\0'));
  r.text("shown");
  context_->run.currentRecord = r.first();
  context_->run.lastRecord = r.last();
  RunPrescan(context_.get());
  // The pre-scan must come first, as it gathers what is known of the definitions. The test then
  // puts the run back at the reference and sets the paragraph id by hand, standing in for the
  // render loop.
  context_->run.currentRecord = ref;
  context_->run.work->para.paragraphId = 2;
  // The result is false although the position moved: the skip passes the hidden text and stops on
  // the cell record itself, so that the cell is still there to be handled.
  EXPECT_FALSE(SkipHiddenParagraphs(context_.get()));
  EXPECT_EQ(context_->run.currentRecord, cell);
}

TEST_F(Paragraph, IdTablesAndLookups) {
  Prepare("");
  RecordList r;
  RecordNode* centred = AddPab(r, Pab{.id = 7, .justify = 3});
  AddPab(r, Pab{.id = 8, .justify = 1});
  AddPab(r, Pab{.id = 9, .justify = 2});
  RecordNode* here = r.paragraph();
  AddPab(r, Pab{.id = 10, .justify = 3});
  // Parallel arrays: from[i] is replaced by to[i], so 5 becomes 7 and 6 becomes 8. An id not in
  // the first array, such as 4, maps to itself.
  std::uint16_t from[] = {5, 6}, to[] = {7, 8};
  RecordNode* defs[] = {centred, centred->next, centred->next->next, here->next};
  RenderContext& c = *context_;
  c.run.paragraphIdsFrom = from;
  c.run.paragraphIdsTo = to;
  c.run.paragraphIdCount = 2;
  c.run.paragraphDefinitions = defs;
  c.run.paragraphDefinitionCount = 4;
  // Lookups see definitions up to the current record. Definition 10 is in the table but stands
  // after this paragraph, so its centring is not found.
  c.run.currentRecord = here;
  EXPECT_EQ(RemapPabId(&c, 5), 7);
  EXPECT_EQ(RemapPabId(&c, 4), 4);
  // The question is whether an id is the target of a mapping, not its source: 8 is one, while 5 is
  // merely replaced by another.
  EXPECT_EQ(IsRemappedPabId(&c, 8), 1u);
  EXPECT_EQ(IsRemappedPabId(&c, 5), 0u);
  // Id 5 is first mapped to 7, whose justify 3 gives center.
  EXPECT_STREQ(PabAlignAttribute(&c, 5, 0), " align='center'");
  EXPECT_STREQ(PabAlignAttribute(&c, 8, 0), " align='right'");
  EXPECT_STREQ(PabAlignAttribute(&c, 9, 0), "");
  EXPECT_STREQ(PabAlignAttribute(&c, 10, 0), "");  // after the current record
  // The tables are local arrays that the run merely points to. The context outlives this function
  // body, so the pointers are cleared before the arrays go away.
  c.run.paragraphIdsFrom = c.run.paragraphIdsTo = c.run.paragraphDefinitions = nullptr;
}

TEST_F(Paragraph, CellsAndListIndents) {
  Prepare("");
  RecordList r;
  RecordNode* cell = r.add(0xA4, std::string(14, '\0'));
  AddPab(r, Pab{.justify = 3});
  RecordNode* bare = r.add(0xA4, std::string(14, '\0'));
  r.text("x");
  // A definition right after the cell means the paragraph is not plain, while text right after it
  // is. The third call passes a text record, which is no cell, and gets 0.
  EXPECT_EQ(CellStartsPlainParagraph(context_.get(), cell), 0u);
  EXPECT_EQ(CellStartsPlainParagraph(context_.get(), bare), 1u);
  EXPECT_EQ(CellStartsPlainParagraph(context_.get(), r.last()), 0u);

  RecordList l;
  // Bit 0x0004 puts the offset in force: (2160 - 1440) / 1440 gives the 0.50in margin expected
  // below.
  AddPab(l, Pab{.id = 3, .flags = 0x0400, .flags2 = 0x0004, .leftOffset = 2160});
  RecordNode* ref = AddRef(l, 3);
  struct Case {
    const char* style;
    const char* written;
  } cases[] = {
      {nullptr, "margin-top:0;margin-bottom:0;padding-left: 0.00in; margin-left: 0.50in; "},
      {"margin-left: 1in; ", "margin-top:0;margin-bottom:0;padding-left: 0.00in; "},
      {"padding-left: 1in; margin-left: 1in; ", ""},
  };
  // The style already on the element decides what is added. A margin-left in it suppresses the
  // written one, and when it has both padding-left and margin-left nothing is written, not even
  // the top and bottom margins.
  for (const Case& k : cases) {
    Prepare("");
    EXPECT_EQ(WriteListIndentStyle(context_.get(), ref, k.style), 0);
    EXPECT_EQ(Pending(), k.written);
  }
  // The first record is the definition, not a reference to one, so there is no paragraph to indent
  // and the call reports kMissing.
  EXPECT_EQ(WriteListIndentStyle(context_.get(), l.first(), nullptr), lib::kMissing);
}

// The dot divides the name. Without one the whole name is the element, and either side may be
// empty: ".note" has no element and "." has neither part.
TEST(StyleNames, SplitIntoElementAndClass) {
  struct Case {
    const char* name;
    const char* element;
    const char* className;
  } cases[] = {{"h2.note", "h2", "note"}, {".note", "", "note"}, {"note", "note", ""}, {".", "", ""}};
  for (const Case& k : cases) {
    const StyleSelectorName s = SplitStyleName(k.name);
    EXPECT_EQ(s.element, k.element) << k.name;
    EXPECT_EQ(s.className, k.className) << k.name;
  }
}

// Both kinds of slash separate, and one at the end is ignored, so "dir\" gives dir. Dots and
// colons are then dropped from the last component: "..a..b" gives ab and "c:name" gives cname. A
// last component of dots alone gives an empty name; it does not fall back to the one before, so
// "evil/.." is empty.
TEST(UniqueId, FolderNameIsOneComponent) {
  struct Case {
    const char* value;
    const char* name;
  } cases[] = {{"abc", "abc"},          {"x\\y\\name", "name"}, {"a/b/name", "name"},
               {"..\\..", ""},          {"dir\\", "dir"},       {"..a..b", "ab"},
               {"evil/..", ""},         {"c:name", "cname"}};
  for (const Case& k : cases) EXPECT_EQ(LastPathComponent(k.value), k.name) << k.value;
}

}  // namespace
}  // namespace vorta
