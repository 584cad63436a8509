// Export definitions from a definition document: numbered Name, Type, Len
// and Formula items per prefix.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collection/dataexport/items/export_items.h"
#include "platform/text/xlate.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

// Writes numbered definition items into a note, has ParseExportChunkDefinitions read them into an
// option block, and compares the result field by field. A table row supplies both the items and
// the wanted entries; Definition() turns the items into an open note, and the parser fills the
// block's main or parent array. The fixture holds one block and one note at a time, so a new note
// closes the one before it. The count a parse reports is copied into the block, because the block
// is freed again before the next table row and at tear-down.
struct DefinitionWant {
  const char* name;
  const char* identifier = nullptr;
  // Compared as a whole value, so a flag the parser sets beyond the wanted ones fails the row just
  // as a missing one does.
  std::uint32_t flags = export_flag::kDefined;
  // Null in this and the other text fields means the parsed pointer must be null too; an empty
  // string would not do.
  const char* chunkDefinition = nullptr;
  const char* property = nullptr;
  const char* pattern = nullptr;
  bool computation = false;
  // The default is also the claim that a type leaves the bound alone: "Salary" keeps it, while
  // "integer" wants 0 and the letters "nab" want -9999999.
  double minimum = kExportMinimum;
  // A Len of 12 replaces this value; 70000 and 0 are both expected to leave it as it is.
  std::uint32_t length = kExportLengthMax;
};

// The entries are matched by position, so their order and number count: items for Main1 and Main3
// want the single entry A, since the gap at 2 ends the list.
struct DefinitionCase {
  const char* title;
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<DefinitionWant> entries;
  // The mode matters for identifiers: the JSON row wants "class" to become "_class" and "a/b" to
  // become "a_b".
  std::uint16_t mode = export_mode::kCsv;
};

constexpr const char* kLongName = "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn";
// A miscounted literal stops the build here, instead of showing up later as a parser that seems to
// cut 70 characters at the wrong place.
static_assert(std::char_traits<char>::length(kLongName) == 63);

// Rows leave out trailing fields that keep their defaults. The marker row shows a choice by rank,
// not by position: in "Body[Table%a$b#c]" the '#' wins although '%' stands further left, which
// gives "Table%a$b" and "c".
const std::vector<DefinitionCase>& DefinitionCases() {
  // Built on the first call, so the ToPlatform conversions inside run when the test asks for the
  // table and not during static initialisation; the returned reference stays valid afterwards.
  static const std::vector<DefinitionCase> cases = {
      {"a gap ends the list", {{"Main1Name", "A"}, {"Main3Name", "C"}}, {{"A"}}},
      {"no formula reads the name", {{"Main1Name", " Total "}}, {{"Total"}}},
      {"a chunk part",
       {{"Main1Name", "Total"}, {"Main1Formula", "Body[Table 1%Rows]"}},
       {{"Total", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHasProperty | export_flag::kNumericProperty,
         "Table 1", "Rows"}}},
      {"the property marker: '#' before '$' before '%'",
       {{"Main1Name", "Total"}, {"Main1Formula", "Body[Table%a$b#c]"}},
       {{"Total", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kCount, "Table%a$b", "c"}}},
      {"extra properties after '!'",
       {{"Main1Name", "Total"}, {"Main1Formula", "Body[Table%Rows!%Columns;%Width]"}},
       {{"Total", nullptr,
         export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHasProperty | export_flag::kNumericProperty | export_flag::kObject,
         "Table", "Rows"}}},
      {"a $$ name takes the item from the formula",
       {{"Main1Name", "$$Title"}, {"Main1Formula", "Subject"}},
       {{"Subject", "$$Title", export_flag::kDefined | export_flag::kPlainText}}},
      {"a literal",
       {{"Main1Name", "Company"}, {"Main1Type", "Literal"}, {"Main1Formula", "ACME"}},
       {{"Company", nullptr, export_flag::kDefined | export_flag::kLiteral, nullptr, nullptr, "ACME"}}},
      {"integer", {{"Main1Name", "N"}, {"Main1Type", "integer"}},
       {{"N", nullptr, export_flag::kDefined | export_flag::kNumber, nullptr, nullptr, nullptr, false, 0}}},
      {"salary keeps the bounds", {{"Main1Name", "N"}, {"Main1Type", "Salary"}}, {{"N", nullptr, export_flag::kDefined | export_flag::kNumber}}},
      {"option letters", {{"Main1Name", "N"}, {"Main1Type", "nab"}},
       {{"N", nullptr, export_flag::kDefined | export_flag::kNumber | export_flag::kArray | export_flag::kBoolean, nullptr, nullptr, nullptr, false, -9999999.0}}},
      {"H clears plain text", {{"Main1Name", "$$N"}, {"Main1Type", "PHx"}, {"Main1Formula", "Body"}},
       {{"Body", "$$N", export_flag::kDefined | export_flag::kHtml | export_flag::kX}}},
      {"types", {{"Main1Name", "A"}, {"Main1Type", "Date"}, {"Main2Name", "B"}, {"Main2Type", "TIME"},
                 {"Main3Name", "C"}, {"Main3Type", "Trimmed"}, {"Main4Name", "D"}, {"Main4Type", "Object"}},
       {{"A", nullptr, export_flag::kDefined | export_flag::kDate}, {"B", nullptr, export_flag::kDefined | export_flag::kTime}, {"C", nullptr, export_flag::kDefined | export_flag::kLength},
        {"D", nullptr, export_flag::kDefined | export_flag::kObject}}},
      {"a special value", {{"Main1Name", "Id"}, {"Main1Formula", "#UNID"}}, {{"#UNID", "Id", export_flag::kDefined | export_flag::kSpecial}}},
      {"a formula compiles", {{"Main1Name", "Short"}, {"Main1Formula", "@Left(Subject;3)"}},
       {{"Short", nullptr, export_flag::kDefined, nullptr, nullptr, nullptr, true}}},
      {"a formula that does not compile is skipped",
       {{"Main1Name", "Bad"}, {"Main1Formula", "@Left("}, {"Main2Name", "Good"}}, {{"Good"}}},
      {"an option group is cut off", {{"Main1Name", "Total"}, {"Main1Formula", "Subject{N}"}}, {{"Total"}}},
      {"lengths", {{"Main1Name", "A"}, {"Main1Len", "12"}, {"Main2Name", "B"}, {"Main2Len", "70000"},
                   {"Main3Name", "C"}, {"Main3Len", "0"}},
       {{"A", nullptr, export_flag::kDefined, nullptr, nullptr, nullptr, false, kExportMinimum, 12}, {"B"}, {"C"}}},
      {"a long name is cut to 63", {{"Main1Name", std::string(70, 'n')}}, {{kLongName}}},
      // The document holds its texts in the platform's set, the store its
      // item names in the host's: read as they were, the names found no item.
      {"names of other scripts", {{"Main1Name", ToPlatform("Θέμα")}, {"Main2Name", ToPlatform("Σύνολο")},
                                  {"Main2Formula", ToPlatform("Σώμα[Table 1%Rows]")}, {"Main3Name", ToPlatform("$$Τίτλος")},
                                  {"Main3Formula", ToPlatform("Θέμα")}},
       {{"Θέμα"}, {"Σύνολο", nullptr, export_flag::kDefined | export_flag::kPresent | export_flag::kRichText | export_flag::kHasChunkDefinition | export_flag::kHasProperty | export_flag::kNumericProperty,
         "Table 1", "Rows"},
        {"Θέμα", "$$Τίτλος", export_flag::kDefined | export_flag::kPlainText}}, export_mode::kJson},
      {"JSON identifiers", {{"Main1Name", "class"}, {"Main2Name", "a/b"}},
       {{"class", "_class"}, {"a/b", "a_b", export_flag::kDefined, nullptr, nullptr, nullptr, true}}, export_mode::kJson},
  };
  return cases;
}

class CollectionDefinitions : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    block_ = std::make_unique<ExportOptionBlock>();
    // The block borrows the session of the base fixture, which is why the base set-up runs first
    // and its tear-down last.
    block_->session = session();
  }
  void TearDown() override {
    FreeExportOptions(block_.get());
    // Zero means that no note is open, as in a test that never called Definition.
    if (definition_ != 0) NoteClose(definition_);
    CollectionTest::TearDown();
  }
  // The handle stays the fixture's: callers must not close it, and it is dead after the next call.
  // The note is not saved; the parser reads it while it is open.
  NoteHandle Definition(const std::vector<std::pair<std::string, std::string>>& items) {
    if (definition_ != 0) NoteClose(definition_);
    EXPECT_EQ(NoteCreate(db_, &definition_), 0);
    for (const auto& [name, value] : items) ItemSetText(definition_, name, value);
    return definition_;
  }
  std::unique_ptr<ExportOptionBlock> block_;
  NoteHandle definition_ = 0;
};

void ExpectDefinitionText(const char* got, const char* want, const char* what) {
  if (want == nullptr) {
    EXPECT_EQ(got, nullptr) << what << " got " << got;
  } else {
    // This ASSERT leaves the helper alone, not the calling test, so the remaining fields of the
    // entry are still compared.
    ASSERT_NE(got, nullptr) << what;
    EXPECT_STREQ(got, want) << what;
  }
}

TEST_F(CollectionDefinitions, DefinitionCases) {
  for (const DefinitionCase& c : DefinitionCases()) {
    SCOPED_TRACE(c.title);
    // The same array is filled for each row, so the texts of the row before are released first.
    FreeExportOptions(block_.get());
    std::uint16_t count = 0;
    ASSERT_EQ(ParseExportChunkDefinitions(session(), Definition(c.items), "Main", 1, 20, c.mode, &count,
                                          block_->main),
              0);
    // Set before the count is asserted: a failed ASSERT leaves the test at once, and TearDown
    // still frees the block.
    block_->mainCount = count;
    // Also guards the loop below, which indexes the parsed array by the wanted entries.
    ASSERT_EQ(count, c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const DefinitionWant& w = c.entries[i];
      const ExportItemDef& e = block_->main[i];
      ASSERT_NE(e.name, nullptr);
      EXPECT_STREQ(e.name, w.name);
      ExpectDefinitionText(e.identifier, w.identifier, "identifier");
      ExpectDefinitionText(e.chunkDefinition, w.chunkDefinition, "chunk definition");
      ExpectDefinitionText(e.property, w.property, "property");
      ExpectDefinitionText(e.pattern, w.pattern, "pattern");
      EXPECT_EQ(e.flags, w.flags) << std::hex << e.flags;
      EXPECT_EQ(e.computation != 0, w.computation);
      EXPECT_DOUBLE_EQ(e.minimum, w.minimum);
      EXPECT_EQ(e.length, w.length);
    }
  }
}

TEST_F(CollectionDefinitions, ExtraPropertiesAndNumbers) {
  std::uint16_t count = 0;
  ASSERT_EQ(ParseExportChunkDefinitions(session(),
                                        Definition({{"Main1Name", "T"}, {"Main1Formula", "Body[Table%Rows!%Columns;%Width]"}}),
                                        "Main", 1, 20, export_mode::kCsv, &count, block_->main),
            0);
  block_->mainCount = count;
  ASSERT_EQ(count, 1);
  // The part after '!' is split at ';' and keeps its '%', unlike the first property, which the
  // table wants as plain "Rows".
  EXPECT_STREQ(block_->main[0].extraProperties[0], "%Columns");
  EXPECT_STREQ(block_->main[0].extraProperties[1], "%Width");

  std::vector<std::pair<std::string, std::string>> many;
  // Makes Prnt1Name to Prnt25Name without a gap, so that the end of the list can come only from
  // the limit of 20, which is itself excluded.
  for (int n = 1; n <= 25; ++n) many.emplace_back("Prnt" + std::to_string(n) + "Name", "P" + std::to_string(n));
  ASSERT_EQ(ParseExportChunkDefinitions(session(), Definition(many), "Prnt", 1, 20, export_mode::kCsv, &count,
                                        block_->parent),
            0);
  block_->parentCount = count;
  EXPECT_EQ(count, 19) << "definition 20 and above are never read";
}

TEST_F(CollectionDefinitions, BadArguments) {
  // A value no call should touch: it is still 5 at the end, so a refused call leaves the caller's
  // count alone.
  std::uint16_t count = 5;
  // A usable note, so that each call below fails for the one argument that is wrong in it.
  const NoteHandle note = Definition({{"Main1Name", "A"}});
  EXPECT_EQ(ParseExportChunkDefinitions(session(), note, "", 1, 20, 1, &count, block_->main), 1028);
  // Nine characters, one more than the prefix may have.
  EXPECT_EQ(ParseExportChunkDefinitions(session(), note, "Morethan8", 1, 20, 1, &count, block_->main), 1028);
  EXPECT_EQ(ParseExportChunkDefinitions(session(), note, nullptr, 1, 20, 1, &count, block_->main), 1028);
  EXPECT_EQ(ParseExportChunkDefinitions(session(), note, "Main", 1, 20, 1, nullptr, block_->main), 1028);
  EXPECT_EQ(ParseExportChunkDefinitions(session(), note, "Main", 1, 20, 1, &count, nullptr), 1028);
  EXPECT_EQ(ParseExportChunkDefinitions(session(), 0, "Main", 1, 20, 1, &count, block_->main), 1028);
  EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace vorta::testing
