// Item lists of the data export: entries, chunk parts, option groups,
// identifiers by output kind, duplicate JSON keys and failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/dataexport/items/export_items.h"
#include "foundation/base/memory.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

// nullptr: the field must be empty.
struct Want {
  // The fields follow the order of the initialisers in the table, so a row that sets a late one
  // has to spell out the earlier ones. A plain item needs just its name; the rest falls back to
  // the defaults below.
  const char* name;
  const char* identifier = nullptr;
  // Flags are compared for equality, so a row must name every bit it expects and the parser may
  // not set an extra one.
  std::uint32_t flags = export_flag::kDefined;
  const char* chunkDefinition = nullptr;
  const char* property = nullptr;
  const char* pattern = nullptr;
  const char* startMarker = nullptr;
  const char* endMarker = nullptr;
  const char* parent = nullptr;
  bool computation = false;
  // These defaults stand for no limit given. Price{N5;5} keeps them because its two bounds are
  // equal, while Price{N10;5} has its bounds put in order and gives 5 to 10.
  double minimum = kExportMinimum;
  double maximum = kExportMaximum;
  std::uint32_t length = 0;
};

// One item list with the output kind it is parsed for and the outcome. Rows with a nonzero status
// list no entries, as a failed parse must leave none behind.
struct Case {
  const char* text;
  std::uint16_t mode;
  Status status;
  std::vector<Want> entries;
  const char* message = nullptr;  // the session's WorkText after a failure
};

// CSV takes identifiers as they are written, so x and X may stand side by side in one list.
constexpr std::uint16_t kCsv = export_mode::kCsv;
// JSON compares identifiers without regard to case, so x and X collide, and a parent may not share
// its name with an identifier: a=x/y, x fails. Two children under one parent are fine. A given
// identifier may not start with a digit, as a=1st shows, although an item named 1st passes.
constexpr std::uint16_t kJson = export_mode::kJson;
// XML repairs names instead of refusing them: xmlData becomes MmlData, 1st becomes Mst, and the
// blank in due date becomes an underscore.
constexpr std::uint16_t kXml = export_mode::kXml;

// Built at the first call and kept. Formulas are named by their position in the list, so a broken
// one in second place becomes Formula2, with an identifier made from its text and no computation.
// Small differences decide some rows: "Subject =Title" passes but a blank after the equals sign
// fails, an empty entry ends the list without an error, and a bracket left open is accepted.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Subject,Body", kCsv, 0, {{"Subject"}, {"Body"}}},
      {"Subject =Title", kCsv, 0, {{"Subject", "Title"}}},
      {"Subject = Title", kCsv, 257, {}},
      {"@Left(Subject;3)", kCsv, 0, {{"Formula1", nullptr, export_flag::kDefined, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, true}}},
      {"(Total>100)=Big", kCsv, 0, {{"Formula1", "Big", export_flag::kDefined, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, true}}},
      {"Total>100", kCsv, 257, {}},
      {"Form=Memo", kCsv, 0, {{"Form", "Memo"}}},
      {"@Bad(", kJson, 0, {{"Formula1", "$Bad_"}}},
      {"Subject, @Bad(", kCsv, 0, {{"Subject"}, {"Formula2", "$Bad_"}}},
      {"Body[Table 1%Rows]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHasProperty | export_flag::kNumericProperty,
         "Table 1", "Rows"}}},
      {"Body[Table 1$Caption]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHasProperty, "Table 1",
         "Caption"}}},
      {"Body[Text#Words]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kCount, "Text", "Words"}}},
      {"Body[%Table]", kCsv, 0, {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kCount, nullptr, "Table"}}},
      {"Body[Everything>Total:><EUR<]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition, "Everything", nullptr, nullptr,
         "Total:", "EUR"}}},
      {"Body[Text:^[0-9]+]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition, "Text", nullptr, "^[0-9]+"}}},
      {"Body[Text>open]", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition, "Text", nullptr, nullptr,
         "open"}}},
      {"Body[Table 1]{H}=Tables", kCsv, 0,
       {{"Body", "Tables", export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHtml, "Table 1"}}},
      {"Price{N10;5}", kCsv, 0, {{"Price", nullptr, export_flag::kDefined | export_flag::kNumber, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, false, 5, 10}}},
      {"Price{N5;5}", kCsv, 0, {{"Price", nullptr, export_flag::kDefined | export_flag::kNumber}}},
      {"Price{NABC}", kCsv, 0, {{"Price", nullptr, export_flag::kDefined | export_flag::kNumber | export_flag::kArray | export_flag::kBoolean, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, false, 0, kExportMaximum}}},
      {"Note{S70000}", kCsv, 0, {{"Note", nullptr, export_flag::kDefined | export_flag::kSize | export_flag::kLength, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, false, kExportMinimum, kExportMaximum, 65341}}},
      {"Note{T12}", kCsv, 0, {{"Note", nullptr, export_flag::kDefined | export_flag::kLength, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, false, kExportMinimum, kExportMaximum, 12}}},
      {"Body{HP}, Text{PH}, Tag{I#C}", kCsv, 0,
       {{"Body", nullptr, export_flag::kDefined | export_flag::kHtml}, {"Text", nullptr, export_flag::kDefined | export_flag::kPlainText | export_flag::kHtml},
        {"Tag", nullptr, export_flag::kDefined | export_flag::kI | export_flag::kIHash | export_flag::kCharacterData}}},
      {"a=x/y, b=x/z", kJson, 0, {{"a", "y", export_flag::kDefined, nullptr, nullptr, nullptr, nullptr, nullptr, "x"},
                                  {"b", "z", export_flag::kDefined, nullptr, nullptr, nullptr, nullptr, nullptr, "x"}}},
      {"a=x, b=X", kJson, 257, {}, "Identifer 'X' may not be used twice in item list."},
      {"a=x/y, x", kJson, 257, {}, "Identifer 'x' may not be used twice in item list."},
      {"a=x, b=X", kCsv, 0, {{"a", "x"}, {"b", "X"}}},
      {"a=xmlData, 1st, c=due date", kXml, 0, {{"a", "MmlData"}, {"1st", "Mst"}, {"c", "due_date"}}},
      {"a=class, 1st", kJson, 0, {{"a", "_class"}, {"1st"}}},
      {"a=1st", kJson, 257, {}},
      {"a=p/q/r", kJson, 0, {{"a", "r", export_flag::kDefined, nullptr, nullptr, nullptr, nullptr, nullptr, "q"}}},
      {"#UNID=id", kCsv, 0, {{"#UNID", "id", export_flag::kDefined | export_flag::kSpecial}}},
      {"#Title[a,b], Subject", kCsv, 0, {{"#Title[a,b]", "$Title", export_flag::kDefined | export_flag::kSpecial}, {"Subject"}}},
      {"!Responses=\"a,b\\\",c\"", kCsv, 0, {{"!Responses", "$a_b___c_", export_flag::kDefined | export_flag::kSpecial}}},
      {"Na#me", kCsv, 257, {}},
      {"Body[x%a;b]", kCsv, 257, {}},
      {"Sub\tje\nct, Body", kCsv, 0, {{"Subject"}, {"Body"}}},
      {"Subject,,Body", kCsv, 0, {{"Subject"}}},
      {"body[Text]=p", kCsv, 0,
       {{"body", "P", export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition, "Text"}}},
      {"Form=table", kCsv, 0, {{"Form", "table"}}},
      {"@If(@ChunkNum(Rows)>3;1;0)", kCsv, 0, {{"@If(@ChunkNum(Rows)>3;1;0)", "Formula1", export_flag::kDefined | export_flag::kChunkFormula}}},
      {"@ChunkStr(", kCsv, 0, {{"Formula1", "$ChunkStr_"}}},
      {"Body[Text", kCsv, 0, {{"Body", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition, "Text"}}},
  };
  return cases;
}

class CollectionItemList : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    // make_unique value-initialises the block, so entry pointers and counts do not start with
    // stray values before the first parse or release.
    block_ = std::make_unique<ExportOptionBlock>();
    block_->session = session();
  }
  void TearDown() override {
    // The entries go back while the session they were allocated from still exists, so this has to
    // come before the base tear-down.
    FreeExportOptions(block_.get());
    CollectionTest::TearDown();
  }
  std::unique_ptr<ExportOptionBlock> block_;
};

// Checks for null before comparing text, so a missing field is reported with its place in the
// list.
void ExpectText(const char* got, const char* want, const std::string& where) {
  if (want == nullptr) {
    // The value is streamed only when the check fails, that is when it is not null, so a null
    // pointer never reaches the stream.
    EXPECT_EQ(got, nullptr) << where << " got " << got;
  } else {
    ASSERT_NE(got, nullptr) << where;
    EXPECT_STREQ(got, want) << where;
  }
}

// Runs every row through the same block. The caller hands the parser a list and a count variable,
// and copies the count into the block itself afterwards.
TEST_F(CollectionItemList, Cases) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.text);
    FreeExportOptions(block_.get());
    // Releasing the entries leaves the counts alone, so the old one is cleared by hand; a row that
    // fails would otherwise leave a count for entries that are gone.
    block_->mainCount = 0;
    // Emptied so that a message from an earlier row cannot pass for this row's.
    session()->WorkText[0] = '\0';
    // A value that no row produces, which shows whether a failed parse wrote to the count.
    std::uint16_t count = 77;
    const Status s = ParseExportItemList(session(), c.mode, c.text, &count, block_->main, nullptr);
    // Fatal, because the checks below depend on the outcome; one wrong status ends the whole
    // table, and the trace names the row.
    ASSERT_EQ(s, c.status);
    if (c.message != nullptr) {
      EXPECT_STREQ(session()->WorkText, c.message);
    }
    if (s != 0) {
      EXPECT_EQ(count, 77) << "the count is written only after a complete parse";
      for (const ExportItemDef& e : block_->main) EXPECT_EQ(e.name, nullptr);
      continue;
    }
    // Guards the loop below, which reads one parsed entry for each expected one.
    ASSERT_EQ(count, c.entries.size());
    block_->mainCount = count;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const Want& w = c.entries[i];
      const ExportItemDef& e = block_->main[i];
      const std::string at = "entry " + std::to_string(i);
      ExpectText(e.name, w.name, at + " name");
      ExpectText(e.identifier, w.identifier, at + " identifier");
      ExpectText(e.chunkDefinition, w.chunkDefinition, at + " chunk definition");
      ExpectText(e.property, w.property, at + " property");
      ExpectText(e.pattern, w.pattern, at + " pattern");
      ExpectText(e.startMarker, w.startMarker, at + " start marker");
      ExpectText(e.endMarker, w.endMarker, at + " end marker");
      ExpectText(e.parent, w.parent, at + " parent");
      EXPECT_EQ(e.flags, w.flags) << at << std::hex << " flags " << e.flags;
      // The computation is a handle whose value differs from run to run, so only its presence is
      // compared.
      EXPECT_EQ(e.computation != 0, w.computation) << at;
      EXPECT_DOUBLE_EQ(e.minimum, w.minimum) << at;
      EXPECT_DOUBLE_EQ(e.maximum, w.maximum) << at;
      EXPECT_EQ(e.length, w.length) << at;
    }
  }
}

// The first property is stored without its sign, as Rows, while further ones keep theirs to tell
// %Columns from $Caption. Blanks in front are dropped and a null pointer ends the list. Several
// properties turn the entry into an object unless a shape such as {A} is given.
TEST_F(CollectionItemList, ExtraPropertiesMakeAnObjectUnlessShaped) {
  std::uint16_t count = 0;
  ASSERT_EQ(ParseExportItemList(session(), kJson, "Body[Table 1%Rows;%Columns; $Caption], Text[T%a;%b]{A}",
                                &count, block_->main, nullptr),
            0);
  block_->mainCount = count;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(block_->main[0].property, "Rows");
  EXPECT_STREQ(block_->main[0].extraProperties[0], "%Columns");
  EXPECT_STREQ(block_->main[0].extraProperties[1], "$Caption");
  EXPECT_EQ(block_->main[0].extraProperties[2], nullptr);
  EXPECT_NE(block_->main[0].flags & export_flag::kObject, 0u);
  EXPECT_EQ(block_->main[1].flags & export_flag::kObject, 0u);
  EXPECT_NE(block_->main[1].flags & export_flag::kArray, 0u);
}

TEST_F(CollectionItemList, SystemNamesAndLimits) {
  // Starts at 0 and becomes 1 once a name such as $Ref is in the list; an ordinary name leaves it
  // as it was.
  std::uint32_t system = 0;
  std::uint16_t count = 0;
  ASSERT_EQ(ParseExportItemList(session(), kCsv, "Subject", &count, block_->main, &system), 0);
  block_->mainCount = count;
  EXPECT_EQ(system, 0u);
  FreeExportOptions(block_.get());
  ASSERT_EQ(ParseExportItemList(session(), kCsv, "Subject, $Ref", &count, block_->main, &system), 0);
  block_->mainCount = count;
  EXPECT_EQ(system, 1u);
  // The list is reused by the next parse, so the strings of this one are released first.
  FreeExportOptions(block_.get());

  std::string many;
  // Offers 1001 names. The parse still succeeds, fills the list up to kExportListMax and drops the
  // rest without an error, so a caller sees the cut only in the count.
  for (int i = 0; i < 1001; ++i) many += "Item" + std::to_string(i) + ",";
  ASSERT_EQ(ParseExportItemList(session(), kJson, many.c_str(), &count, block_->main, nullptr), 0);
  block_->mainCount = count;
  EXPECT_EQ(count, kExportListMax);
  EXPECT_STREQ(block_->main[999].name, "Item999");

  // The casts give both elements one type, which the braced list needs: a string literal and
  // nullptr have none in common for it.
  for (const char* missing : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(ParseExportItemList(session(), kCsv, missing, &count, block_->main, nullptr), 1028);
  }
  // A missing count or a missing list is refused with 1028, the same status as a missing or empty
  // text.
  EXPECT_EQ(ParseExportItemList(session(), kCsv, "a", nullptr, block_->main, nullptr), 1028);
  EXPECT_EQ(ParseExportItemList(session(), kCsv, "a", &count, nullptr, nullptr), 1028);
}

// Memory in use is read before and after a failed parse and has to match; the other pool figures
// go to a throwaway variable.
TEST_F(CollectionItemList, FailedParseGivesEverythingBack) {
  std::uint32_t before = 0;
  std::uint32_t unused = 0;
  KeldoPoolStatistics(session(), &unused, &unused, &before, &unused);
  std::uint16_t count = 0;
  // The bad name stands last on purpose: by then a compiled formula and the strings of a chunk
  // definition exist, and all of them must be released.
  ASSERT_EQ(ParseExportItemList(session(), kCsv, "@Left(Subject;3), Body[Table 1%Rows], Na#me", &count,
                                block_->main, nullptr),
            257);
  std::uint32_t after = 0;
  KeldoPoolStatistics(session(), &unused, &unused, &after, &unused);
  EXPECT_EQ(after, before);
  // The handle must be zeroed as well, or a later release of the block would free the formula a
  // second time.
  EXPECT_EQ(block_->main[0].computation, 0u);
}

TEST_F(CollectionItemList, FreeNeedsABlockAndSession) {
  EXPECT_EQ(FreeExportOptions(nullptr), 257);
  auto empty = std::make_unique<ExportOptionBlock>();
  // A block without a session is refused like a null one, since the session is needed to give the
  // memory back.
  EXPECT_EQ(FreeExportOptions(empty.get()), 257);
  std::uint16_t count = 0;
  // Parses into the link list instead of the main one, which shows that the release covers both.
  ASSERT_EQ(ParseExportItemList(session(), kCsv, "@Left(Subject;3), Subject", &count, block_->link, nullptr), 0);
  block_->linkCount = count;
  EXPECT_EQ(FreeExportOptions(block_.get()), 0);
  EXPECT_EQ(block_->linkCount, 2) << "the counts stay";
  EXPECT_EQ(block_->link[0].name, nullptr);
  EXPECT_EQ(block_->link[0].computation, 0u);
}

}  // namespace
}  // namespace vorta::testing
