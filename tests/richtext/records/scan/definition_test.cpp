// Chunk definitions: parsing, faults, the printed form and its round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "platform/text/xlate.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/definition_text.h"

namespace vorta {
namespace {

// One ordinal range of a clause. An end of 0 means the start alone, so {2, 0} is the second
// element and not "from the second on".
struct Range {
  std::uint32_t start;
  std::uint32_t end;
  friend bool operator==(const Range&, const Range&) = default;
};

// Holds the session that clauses are allocated from and every list a test parses. The lists are
// released before the session is torn down, so tests can use the returned pointers freely until
// they end.
class DefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
  }
  void TearDown() override {
    for (ElementSpecClause* list : lists_) FreeElementSpecList(session_.get(), list);
    SessionTeardown(session_.get());
  }
  // Returns the first clause of a chain linked by `next`, or null when the text is refused or
  // empty. `parent` stands for a clause the text continues from. Callers must not free the result.
  ElementSpecClause* Parse(const char* text, std::uint32_t* single = nullptr, DefinitionFault* fault = nullptr,
                           const ElementSpecClause* parent = nullptr) {
    ElementSpecClause* list = ParseElementSpec(session_.get(), parent, text, single, fault);
    if (list != nullptr) lists_.push_back(list);
    return list;
  }
  // Expects the parse to fail. The fault starts as None, so a refusal that reports no reason is
  // noticed by the caller's comparison.
  DefinitionFault FaultOf(const char* text, const ElementSpecClause* parent = nullptr) {
    DefinitionFault fault = DefinitionFault::None;
    EXPECT_EQ(Parse(text, nullptr, &fault, parent), nullptr) << text;
    return fault;
  }
  // A null list is allowed here and prints as well. The text is copied out of the local buffer
  // before returning.
  std::string Print(const ElementSpecClause* list) {
    char out[4096];
    EXPECT_EQ(ChunkDefinitionText(session_.get(), list, out, sizeof out), 0);
    return out;
  }
  // An empty result means that no ordinals are set, which is how "*" is held: every occurrence
  // counts.
  static std::vector<Range> Ranges(const ElementSpecClause* c) {
    std::vector<Range> r;
    for (std::uint32_t i = 0; i < c->rangeCount; ++i) r.push_back({c->rangeStart[i], c->rangeEnd[i]});
    return r;
  }
  static int Count(const ElementSpecClause* list) {
    int n = 0;
    for (; list != nullptr; list = list->next) ++n;
    return n;
  }

  std::unique_ptr<KeldoSession> session_;
  std::vector<ElementSpecClause*> lists_;
};

TEST_F(DefinitionTest, EveryKindParsesByItsKeywordAndPrintsItsName) {
  struct Case {
    const char* word;
    ElementKind kind;
    const char* printed;
  };
  // Several keywords lead to one kind, and the print uses one name for it: HorizontalRule gives
  // HR, ImageHotspot gives GraphicHotspot, Layout gives LayoutRegion and Ignore gives Ignored.
  const Case cases[] = {
      {"Table", ElementKind::Table, "Table 1"},
      {"Hotspot", ElementKind::Hotspot, "Hotspot 1"},
      {"Button", ElementKind::Button, "Button 1"},
      {"Section", ElementKind::Section, "Section 1"},
      {"File", ElementKind::File, "File 1"},
      {"Doclink", ElementKind::Doclink, "Doclink 1"},
      {"Text", ElementKind::Text, "Text 1"},
      {"StylizedText", ElementKind::StylizedText, "StylizedText 1"},
      {"RawText", ElementKind::RawText, "RawText 1"},
      {"Record", ElementKind::Record, "Record 1"},
      {"OleObject", ElementKind::OleObject, "OleObject 1"},
      {"Anchor", ElementKind::Anchor, "Anchor 1"},
      {"Graphic", ElementKind::Graphic, "Graphic 1"},
      {"Hyperlink", ElementKind::Hyperlink, "Hyperlink 1"},
      {"ActionHotspot", ElementKind::ActionHotspot, "ActionHotspot 1"},
      {"Popup", ElementKind::Popup, "Popup 1"},
      {"Field", ElementKind::Field, "Field 1"},
      {"Event", ElementKind::Event, "Event 1"},
      {"Paragraph", ElementKind::Paragraph, "Paragraph 1"},
      {"XML", ElementKind::XML, "XML 1"},
      {"Subform", ElementKind::Subform, "Subform 1"},
      {"ComputedText", ElementKind::ComputedText, "ComputedText 1"},
      {"HTML", ElementKind::HTML, "HTML 1"},
      {"XHTML", ElementKind::XHTML, "XHTML 1"},
      {"HorizontalRule", ElementKind::HR, "HR 1"},
      {"HR", ElementKind::HR, "HR 1"},
      {"PassthruHTML", ElementKind::PassthruHTML, "PassthruHTML 1"},
      {"Layer", ElementKind::Layer, "Layer 1"},
      {"Layout", ElementKind::LayoutRegion, "LayoutRegion 1"},
      {"URLLink", ElementKind::URLLink, "URLLink 1"},
      {"ImageMap", ElementKind::ImageMap, "ImageMap 1"},
      {"ImageHotspot", ElementKind::GraphicHotspot, "GraphicHotspot 1"},
      {"GraphicHotspot", ElementKind::GraphicHotspot, "GraphicHotspot 1"},
      {"Ignore", ElementKind::Ignored, "Ignored 1"},
      {"NonBlankText", ElementKind::NonBlankText, "NonBlankText 1"},
      {"ParagraphList", ElementKind::ParagraphList, "ParagraphList 1"},
      {"DelimitedHTML", ElementKind::DelimitedHTML, "DelimitedHTML 1"},
      {"PageBreak", ElementKind::PageBreak, "PageBreak 1"},
      {"TaggedText", ElementKind::TaggedText, "TaggedText 1"},
      {"TextParagraph", ElementKind::TextParagraph, "TextParagraph 1"},
      {"BulletList", ElementKind::BulletList, "BulletList 1"},
      {"NumberList", ElementKind::NumberList, "NumberList 1"},
      {"PreSectionParagraph", ElementKind::PreSectionParagraph, "PreSectionParagraph 1"},
      {"PreTableParagraph", ElementKind::PreTableParagraph, "PreTableParagraph 1"},
      {"PreRTFieldParagraph", ElementKind::PreRTFieldParagraph, "PreRTFieldParagraph 1"},
      {"RTField", ElementKind::RTField, "RTField 1"},
  };
  for (const Case& c : cases) {
    // The ordinal is needed, because a keyword with no blank after it is refused.
    const std::string text = std::string(c.word) + " 1";
    const ElementSpecClause* list = Parse(text.c_str());
    ASSERT_NE(list, nullptr) << c.word;
    // A clause without a relation word means Contains, and the print leaves that word out.
    EXPECT_EQ(list->relation, ClauseRelation::Contains) << c.word;
    EXPECT_EQ(list->kind, c.kind) << c.word;
    EXPECT_EQ(Print(list), c.printed) << c.word;
    // The printed form reads back to the same kind (HR included).
    const ElementSpecClause* again = Parse(c.printed);
    ASSERT_NE(again, nullptr) << c.printed;
    EXPECT_EQ(again->kind, c.kind) << c.printed;
  }
  // Row and Column need a table clause before them.
  const ElementSpecClause* rows = Parse("Table 1; Row 2; Column 3");
  // Stops the test here if a clause is missing, since the next lines follow two links.
  ASSERT_EQ(Count(rows), 3);
  EXPECT_EQ(rows->next->kind, ElementKind::Row);
  EXPECT_EQ(rows->next->next->kind, ElementKind::Column);
}

TEST_F(DefinitionTest, RelationsAndTheirPrintedWords) {
  struct Case {
    const char* text;
    ClauseRelation relation;
    const char* printed;
  };
  // The print uses one spelling for each relation: Contains is dropped, "Start" and "End" become
  // "Starts With" and "Ends With", and case is put right. "Inside Table" gets the ordinal 1 it
  // implied.
  const Case cases[] = {
      {"Contains Table 2", ClauseRelation::Contains, "Table 2"},
      {"Inside Section 1", ClauseRelation::Inside, "Inside Section 1"},
      {"outside doclink *", ClauseRelation::Outside, "Outside Doclink *"},
      {"Before Table 1", ClauseRelation::Before, "Before Table 1"},
      {"After Table 1", ClauseRelation::After, "After Table 1"},
      {"Starts With Table 1", ClauseRelation::StartsWith, "Starts With Table 1"},
      {"Start Table 1", ClauseRelation::StartsWith, "Starts With Table 1"},
      {"Ends With Table 3", ClauseRelation::EndsWith, "Ends With Table 3"},
      {"End Table 3", ClauseRelation::EndsWith, "Ends With Table 3"},
      {"Everything", ClauseRelation::Everything, "Everything"},
      {"Everything 3", ClauseRelation::Everything, "Everything"},
      {"Inside Table", ClauseRelation::Inside, "Inside Table 1"},
  };
  for (const Case& c : cases) {
    const ElementSpecClause* list = Parse(c.text);
    ASSERT_NE(list, nullptr) << c.text;
    EXPECT_EQ(list->relation, c.relation) << c.text;
    EXPECT_EQ(Print(list), c.printed) << c.text;
  }
  // The ordinal after Everything is read past and not kept.
  EXPECT_EQ(Parse("Everything 3")->rangeCount, 0u);
  // "With" is optional, and leaving it out must not make the parser take "Table" for it.
  EXPECT_EQ(Parse("Start Table 1")->kind, ElementKind::Table);
}

TEST_F(DefinitionTest, RangesAndTails) {
  // No ordinal means the first element. The trailing blank matters, since "Table" without it is
  // refused.
  EXPECT_EQ(Ranges(Parse("Table ")), (std::vector<Range>{{1, 0}}));
  EXPECT_EQ(Ranges(Parse("Inside Table")), (std::vector<Range>{{1, 0}}));
  // A hyphen with nothing after it leaves the end at 0, so this is the second table alone and does
  // not run to the last one.
  EXPECT_EQ(Ranges(Parse("Table 2-")), (std::vector<Range>{{2, 0}}));
  EXPECT_EQ(Ranges(Parse("Table 2-5")), (std::vector<Range>{{2, 5}}));
  // The gap between the commas keeps a place as {0, 0}; the ranges after it do not move up.
  EXPECT_EQ(Ranges(Parse("Table 1,,3")), (std::vector<Range>{{1, 0}, {0, 0}, {3, 0}}));
  // A "*" overrides ordinals already read, and the count goes back to 0.
  EXPECT_EQ(Parse("Table 1,*")->rangeCount, 0u);
  // Blanks after a comma are skipped, and the first word that is no number ends the ranges without
  // a fault.
  EXPECT_EQ(Ranges(Parse("Table 1-3, 5 trailing")), (std::vector<Range>{{1, 3}, {5, 0}}));
  EXPECT_EQ(Ranges(Parse("Table x")), (std::vector<Range>{{1, 0}}));  // no number, no quote: the first
}

TEST_F(DefinitionTest, TextMatchModes) {
  struct Case {
    const char* text;
    TextMatchMode mode;
    const char* quoted;  // null: none
    // A start of 0 in this column marks a row written with "*", for which no ranges are expected.
    Range first;
  };
  // A text may be quoted with ', " or |, and without a closing quote it runs to the end. A mode
  // word counts only when a quoted text comes right after it: in "Text Starts 2" and "Text Name 2
  // 'x'" there is none, so the mode stays None and no text is kept. "Exact" is the same as no mode
  // word.
  const Case cases[] = {
      {"Text 'Total' 3", TextMatchMode::Equals, "Total", {3, 0}},
      {"Text \"Mixed Case\"", TextMatchMode::Equals, "Mixed Case", {1, 0}},
      {"Text |piped| 2-4", TextMatchMode::Equals, "piped", {2, 4}},
      {"Text Exact 'x' 2", TextMatchMode::Equals, "x", {2, 0}},
      {"Text Starts 'Tot'", TextMatchMode::Starts, "Tot", {1, 0}},
      {"Text Ends 'al' 2", TextMatchMode::Ends, "al", {2, 0}},
      {"Text Substr 'ot' *", TextMatchMode::Substring, "ot", {0, 0}},
      {"Table ID 'main'", TextMatchMode::Id, "main", {1, 0}},
      {"Text Name 'x' 2", TextMatchMode::Name, "x", {2, 0}},
      {"Text Font 'Bold 12pt' *", TextMatchMode::Font, "Bold 12pt", {0, 0}},
      {"Text NotFont 'Bold'", TextMatchMode::NotFont, "Bold", {1, 0}},
      {"Text Starts 2", TextMatchMode::None, nullptr, {2, 0}},
      {"Text Name 2 'x'", TextMatchMode::None, nullptr, {2, 0}},
      {"Text 'unterminated", TextMatchMode::Equals, "unterminated", {1, 0}},
  };
  for (const Case& c : cases) {
    const ElementSpecClause* list = Parse(c.text);
    ASSERT_NE(list, nullptr) << c.text;
    EXPECT_EQ(list->matchMode, c.mode) << c.text;
    if (c.quoted == nullptr) {
      EXPECT_EQ(list->text, nullptr) << c.text;
    } else {
      EXPECT_STREQ(list->text, c.quoted) << c.text;
    }
    if (c.first.start == 0) {
      EXPECT_EQ(list->rangeCount, 0u) << c.text;
    } else {
      // Only the first range is compared here; lists of ranges have their own test.
      EXPECT_EQ(Ranges(list).front(), c.first) << c.text;
    }
  }
}

TEST_F(DefinitionTest, MatchTextsAreHeldInThePlatformSetAndPrintedAsWritten) {
  struct Case {
    const char* definition;
    const char* quoted;  // as written
    // False for the font row: a font description is kept exactly as written and is not translated
    // like the other texts.
    bool translated;
    const char* printed;
  };
  // The split literals around "cis" are needed, because a hex escape takes every hex digit that
  // follows and "\xA9c" would be read as one longer escape. The rows hold characters of two and
  // three bytes.
  const Case cases[] = {
      {"Text 'caf\xC3\xA9'", "caf\xC3\xA9", true, "Text \"caf\xC3\xA9\" 1"},
      {"Text Substr '\xE2\x82\xAC' *", "\xE2\x82\xAC", true, "Text Substring \"\xE2\x82\xAC\" *"},
      {"Text Substr '\xE6\xBC\xA2\xE5\xAD\x97'", "\xE6\xBC\xA2\xE5\xAD\x97", true,
       "Text Substring \"\xE6\xBC\xA2\xE5\xAD\x97\" 1"},
      {"Table Name 'Pr\xC3\xA9" "cis' 1", "Pr\xC3\xA9" "cis", true, "Table Name \"Pr\xC3\xA9" "cis\" 1"},
      {"Text Font 'Bold 12pt'", "Bold 12pt", false, "Text Font \"Bold 12pt\" 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    const ElementSpecClause* list = Parse(c.definition);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->text, nullptr);
    // The clause holds translated bytes, so comparing it with the written text would fail for the
    // accented and wide rows.
    EXPECT_EQ(std::string(list->text), c.translated ? ToPlatform(c.quoted) : std::string(c.quoted));
    const std::string printed = Print(list);
    EXPECT_EQ(printed, c.printed);
    const ElementSpecClause* again = Parse(printed.c_str());
    ASSERT_NE(again, nullptr);
    // Compares the held bytes, which shows that printing and parsing again lose nothing in the two
    // translations.
    EXPECT_STREQ(again->text, list->text);
  }
}

TEST_F(DefinitionTest, SingleElementFlag) {
  struct Case {
    const char* text;
    std::uint32_t single;
  };
  // The last clause decides: "Table 2; Row 3" names one element, and so does 3-3, whose ends are
  // equal. A list, a real range or "*" may name several, and Inside describes a place rather than
  // one element.
  const Case cases[] = {
      {"Text 'Total' 1-3", 0}, {"Table 2; Row 3", 1}, {"Table 2; Row 3-3", 1}, {"Table 2", 1},
      {"Table *", 0},          {"Inside Table 1", 0}, {"Table 1,2", 0},        {"Everything", 0},
  };
  for (const Case& c : cases) {
    // Starts at 7, a value the parser does not give, so an output left unwritten is noticed.
    std::uint32_t single = 7;
    ASSERT_NE(Parse(c.text, &single), nullptr) << c.text;
    EXPECT_EQ(single, c.single) << c.text;
  }
  std::uint32_t single = 7;
  DefinitionFault fault = DefinitionFault::NoMemory;
  // An empty definition is no error: the list is null, but the fault is reset from NoMemory to
  // None and the flag is 1. Callers therefore have to look at the fault and not just at the null
  // list.
  EXPECT_EQ(Parse("", &single, &fault), nullptr);
  EXPECT_EQ(single, 1u);
  EXPECT_EQ(fault, DefinitionFault::None);
}

TEST_F(DefinitionTest, InvalidDefinitionsGiveTheirFaults) {
  EXPECT_EQ(FaultOf("Table"), DefinitionFault::NoBlank);
  EXPECT_EQ(FaultOf("   "), DefinitionFault::NoBlank);
  // The blank after the semicolon opens a new clause with nothing in it; "Table 1;" without that
  // blank is accepted further down.
  EXPECT_EQ(FaultOf("Table 1; "), DefinitionFault::NoBlank);
  EXPECT_EQ(FaultOf("Frobnicate 1"), DefinitionFault::UnknownKind);
  // The relation was read, and the kind after it is missing.
  EXPECT_EQ(FaultOf("Inside "), DefinitionFault::UnknownKind);
  EXPECT_EQ(FaultOf("Row 2"), DefinitionFault::RowOutsideTable);
  EXPECT_EQ(FaultOf("Column 1"), DefinitionFault::RowOutsideTable);
  // A table clause in front is not enough. This one says Inside, and the row is refused, whereas
  // "Table 1; Row 2" is accepted.
  EXPECT_EQ(FaultOf("Inside Table 1; Row 2"), DefinitionFault::RowOutsideTable);
  EXPECT_EQ(FaultOf("Text 1; Row 2"), DefinitionFault::RowOutsideTable);
  EXPECT_EQ(FaultOf(std::string(4096, 'x').c_str()), DefinitionFault::TooLong);
  std::string many = "Table 1";
  // Adds ordinals 2 to 101, which makes 101 ranges with the first.
  for (int i = 2; i <= 101; ++i) many += "," + std::to_string(i);
  EXPECT_EQ(FaultOf(many.c_str()), DefinitionFault::TooManyRanges);
  // Ordinals must fit in a signed 32-bit number: 2147483648 is refused and 2147483647, checked
  // below, is the last one taken. 4294967296 matters because it would wrap to 0 in 32 bits. In the
  // first text the fault comes from the first clause, before the row is reached.
  for (const char* text : {"Table -99999999999; Row 4294967296-2", "Table 1; Row 4294967296-2", "Table 2-4294967296",
                           "Table 2147483648", "Text 'a' 99999999999999999999"})
    EXPECT_EQ(FaultOf(text), DefinitionFault::NumberOutOfRange) << text;
  EXPECT_EQ(Parse("Table 2147483647")->rangeStart[0], 2147483647u);
  // A negative ordinal names no element: it is refused, never read as its
  // digits ("Table -1" is not "Table 1").
  for (const char* text : {"Table -1", "Table  -2", "Table 1,-2", "Table 1; Row -1", "Text 'a' -1", "Table -1-3"})
    EXPECT_EQ(FaultOf(text), DefinitionFault::NumberOutOfRange) << text;
  // Between two digits the hyphen still forms a range, so refusing negative ordinals must not
  // touch this form.
  EXPECT_EQ(Parse("Table 1-3")->rangeEnd[0], 3u);
  // A malformed host text would change in translation and print back as
  // something else.
  for (const char* text : {"Text 'a\xaf'", "Text \"\t\x13\t\x13\xaf\x02", "Text 'caf\xc3'"})
    EXPECT_EQ(FaultOf(text), DefinitionFault::BadText) << text;
  // A text cut by the definition's end keeps whole characters only: a lead
  // byte alone would swallow the closing quote of the printed form.
  for (const char* text : {"Text '\x04", "Text 'ab\x04"}) {
    const ElementSpecClause* c = Parse(text);
    ASSERT_NE(c, nullptr) << text;
    // The offset 6 skips "Text '", and the length leaves out those 6 bytes and the lone lead byte
    // at the end. For the second text that is 9 - 7 = 2, so "ab" is left; for the first nothing is
    // left.
    EXPECT_EQ(std::string(c->text), std::string(text + 6, std::strlen(text) - 7)) << text;
  }
  // A quote byte that trails a wider character is no quote: the print may
  // use it, and reads back to the same text.
  const ElementSpecClause* wide = Parse("Text '\x04\"|' 1");
  ASSERT_NE(wide, nullptr);
  const std::string printed = Print(wide);
  // The double quote after \x04 belongs to that character, so double quotes can still enclose the
  // text.
  EXPECT_EQ(printed, "Text \"\x04\"|\" 1");
  const ElementSpecClause* again = Parse(printed.c_str());
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->text, wide->text);

  // A trailing ";" alone is no clause; a row below a parent table clause is fine.
  EXPECT_EQ(Count(Parse("Table 1;")), 1);
  // The empty clause between two semicolons is skipped and adds nothing to the chain.
  EXPECT_EQ(Count(Parse("Table 1;;Text 2")), 2);
  const ElementSpecClause* table = Parse("Table 1");
  // The parent supplies the table that the row needs, so a definition can be continued in a
  // separate parse.
  const ElementSpecClause* row = Parse("Row 2", nullptr, nullptr, table);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, ElementKind::Row);
}

TEST_F(DefinitionTest, SemicolonInsideQuotesBelongsToTheText) {
  const ElementSpecClause* list = Parse("Text 'a;b' 2; Table 1");
  // The semicolon inside the quotes must not split the clause; a split there would give three
  // clauses and an unfinished text.
  ASSERT_EQ(Count(list), 2);
  EXPECT_STREQ(list->text, "a;b");
  EXPECT_EQ(Ranges(list).front(), (Range{2, 0}));
  EXPECT_EQ(list->next->kind, ElementKind::Table);
  // The printed form keeps it and reads back to the same clause.
  const std::string printed = Print(list);
  EXPECT_EQ(printed, "Text \"a;b\" 2; Table 1");
  const ElementSpecClause* again = Parse(printed.c_str());
  ASSERT_EQ(Count(again), 2);
  EXPECT_STREQ(again->text, "a;b");
}

TEST_F(DefinitionTest, PrintedFormExamples) {
  // A null list stands for no restriction, and its print is a definition that can be parsed again.
  EXPECT_EQ(Print(nullptr), "Everything");
  EXPECT_EQ(Print(Parse("Table 1; Row 2-4,7")), "Table 1; Row 2-4,7");
  // Case and blanks are put right, and the ordinal that was left out is written as 1.
  EXPECT_EQ(Print(Parse("inside section *;text starts 'Hello'")), "Inside Section *; Text Starts \"Hello\" 1");
  EXPECT_EQ(Print(Parse("Text 'Total' 1-3,5")), "Text \"Total\" 1-3,5");
  EXPECT_EQ(Print(Parse("Table 1; Row 2; Column *")), "Table 1; Row 2; Column *");
  // A range with equal ends prints as one number.
  EXPECT_EQ(Print(Parse("Table 3-3")), "Table 3");

  // A text holding a double quote is quoted with another character.
  const ElementSpecClause* quoted = Parse("Text 'say \"hi\"' 1");
  ASSERT_NE(quoted, nullptr);
  const std::string printed = Print(quoted);
  EXPECT_EQ(printed, "Text 'say \"hi\"' 1");
  EXPECT_STREQ(Parse(printed.c_str())->text, "say \"hi\"");

  // Hand-built clauses: an unknown relation and an unknown kind.
  ElementSpecClause odd;
  // Neither value is one the parser produces. The print must answer with a word instead of reading
  // past its names. The clause lives on the stack and is not put in lists_, so the session never
  // frees it.
  odd.relation = static_cast<ClauseRelation>(9);
  odd.kind = static_cast<ElementKind>(50);
  odd.rangeCount = 1;
  odd.rangeStart[0] = 4;
  EXPECT_EQ(Print(&odd), "Error Error 4");
}

TEST_F(DefinitionTest, PrintedFormThatDoesNotFitIsRefused) {
  const ElementSpecClause* list = Parse("Table 1; Row 2-4,7");
  // "untouched" and its null byte fill the 10 bytes exactly, while the definition needs 18
  // characters and a null. The refusal must leave an empty string, not the old content or a cut
  // definition that could still be parsed.
  char small[10] = "untouched";
  EXPECT_EQ(ChunkDefinitionText(session_.get(), list, small, sizeof small), st::kBufferTooSmall);
  EXPECT_STREQ(small, "");
}

TEST_F(DefinitionTest, EveryFormRoundTrips) {
  const char* forms[] = {
      "Table 2",
      "Inside Section 1",
      "Text 'Total' 3",
      "Table 1; Row 2; Column 3",
      "Everything",
      "Outside Doclink *",
      "Before Table 1",
      "After Paragraph 2-4,6",
      "Starts With Layer 1",
      "Ends With Graphic 2",
      "Button Substr 'OK' *",
      "Table Name 'Prices' 1; Row *",
      "Table ID \"t1\"",
      "Text Font 'Bold 12pt' *",
      "StylizedText NotFont 'Italic' 2",
      "Inside Section *; Text Starts 'Hello' 1",
      "HorizontalRule 2",
      "Text Ends 'x;y' 1; Inside Table 2",
  };
  // The printed text may differ from the form, as "HorizontalRule 2" prints "HR 2". The test
  // therefore prints the second parse again and then compares the two chains clause by clause.
  for (const char* form : forms) {
    const ElementSpecClause* first = Parse(form);
    ASSERT_NE(first, nullptr) << form;
    const std::string printed = Print(first);
    const ElementSpecClause* second = Parse(printed.c_str());
    ASSERT_NE(second, nullptr) << printed;
    EXPECT_EQ(Print(second), printed) << form;
    const ElementSpecClause* a = first;
    const ElementSpecClause* b = second;
    // Both chains advance together and the loop stops at the shorter one. The two null checks
    // after it show that they are equally long.
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
      EXPECT_EQ(a->relation, b->relation) << form;
      EXPECT_EQ(a->kind, b->kind) << form;
      EXPECT_EQ(a->matchMode, b->matchMode) << form;
      EXPECT_EQ(a->text == nullptr, b->text == nullptr) << form;
      // The line before has already reported a text present on one side only; this keeps the
      // string comparison to real pointers.
      if (a->text != nullptr && b->text != nullptr) {
        EXPECT_STREQ(a->text, b->text) << form;
      }
      // Fatal, because the loop below uses the first clause's count to index the second.
      ASSERT_EQ(a->rangeCount, b->rangeCount) << form;
      for (std::uint32_t i = 0; i < a->rangeCount; ++i) {
        EXPECT_EQ(a->rangeStart[i], b->rangeStart[i]) << form;
        // A range whose end is not above its start stands for its start.
        EXPECT_EQ(a->rangeEnd[i] > a->rangeStart[i] ? a->rangeEnd[i] : 0,
                  b->rangeEnd[i] > b->rangeStart[i] ? b->rangeEnd[i] : 0)
            << form;
      }
    }
    EXPECT_EQ(a, nullptr) << form;
    EXPECT_EQ(b, nullptr) << form;
  }
}

// Needs no session: the clause is built by hand on the stack and allocates nothing.
TEST(OrdinalRanges, RangeRules) {
  ElementSpecClause c;
  EXPECT_TRUE(OrdinalInRanges(c, 17));  // no ranges: every occurrence
  c.rangeCount = 2;
  c.rangeStart[0] = 2;
  c.rangeEnd[0] = 4;
  c.rangeStart[1] = 7;
  c.rangeEnd[1] = 3;  // not above its start: 7 alone
  // The first range includes both of its ends, 2 and 4. The second counts as 7 alone, so 5, 6 and
  // 8 stay outside, and 3 matches through the first range, not through the end of the second.
  for (std::uint32_t n : {2u, 3u, 4u, 7u}) EXPECT_TRUE(OrdinalInRanges(c, n)) << n;
  for (std::uint32_t n : {1u, 5u, 6u, 8u}) EXPECT_FALSE(OrdinalInRanges(c, n)) << n;
}

}  // namespace
}  // namespace vorta
