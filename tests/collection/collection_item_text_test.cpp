// Around the data export's document loop: the all-items scan, items
// present, "$$" placeholders, text runs, chunk references in formulas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "collection/dataexport/items/export_chunk_refs.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/named_buffers.h"
#include "richtext/engine/install/engine.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

class CollectionItemText : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    block_ = std::make_unique<ExportOptionBlock>();
    block_->session = session();
  }
  void TearDown() override {
    FreeExportOptions(block_.get());
    CollectionTest::TearDown();
  }
  NoteHandle Note(const std::vector<std::pair<std::string, std::string>>& items) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    for (const auto& [name, value] : items) ItemSetText(note, name, value);
    notes_.push_back(note);
    return note;
  }
  // A note whose "Body" is one text run.
  NoteHandle RichNote(const std::string& text) {
    NoteHandle note = Note({});
    std::vector<std::uint8_t> run = {0x85, 0xFF, static_cast<std::uint8_t>(8 + text.size()), 0, 1, 0, 0, 10};
    run.insert(run.end(), text.begin(), text.end());
    if (run.size() % 2 != 0) run.push_back(0);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run.data(), static_cast<std::uint32_t>(run.size())), 0);
    return note;
  }
  void Scan(NoteHandle note) { EXPECT_EQ(ItemScan(note, &CollectItemNamesCallback, block_.get()), 0); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (std::uint16_t i = 0; i < block_->mainCount; ++i) out.emplace_back(block_->main[i].name);
    return out;
  }
  std::string Expand(NoteHandle note, const std::string& text, std::uint16_t mode, bool escapeNewlines = false,
                     std::uint32_t capacity = 65341) {
    std::vector<char> buffer(capacity + 1, '\0');
    std::memcpy(buffer.data(), text.c_str(), std::min<std::size_t>(text.size(), capacity));
    const std::uint32_t n = ExpandFormatBodyPlaceholders(session(), note, buffer.data(), capacity, mode, escapeNewlines);
    EXPECT_EQ(n, std::strlen(buffer.data()));
    EXPECT_LT(n, capacity);
    return std::string(buffer.data(), n);
  }
  std::unique_ptr<ExportOptionBlock> block_;
};

TEST_F(CollectionItemText, AllItemsScanKeepsOrderAndFilters) {
  NoteHandle first = Note({{"Subject", "a"}, {"body", "b"}, {"$Ref", "c"}});
  NoteHandle rich = RichNote("abcd");
  Scan(first);
  Scan(rich);
  EXPECT_EQ(Names(), (std::vector<std::string>{"body", "Subject"}));
  Scan(Note({{"SUBJECT", "x"}, {"Sub", "y"}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"body", "Subject", "Sub"}));
  EXPECT_EQ(block_->main[0].flags, export_flag::kPresent);
  EXPECT_STREQ(block_->main[0].identifier, nullptr);

  FreeExportOptions(block_.get());
  block_->mainCount = 0;
  block_->includeSystemItems = 1;
  block_->richTextItems = 1;
  Scan(first);
  Scan(rich);
  ASSERT_EQ(block_->mainCount, 3) << "'Body' and 'body' are one name";
  EXPECT_EQ(Names(), (std::vector<std::string>{"$Ref", "body", "Subject"}));
}

TEST_F(CollectionItemText, AllItemsScanIdentifiers) {
  block_->mode = export_mode::kXml;
  block_->richTextItems = 1;
  Scan(Note({{"Due Date", "1"}, {"Price$", "2"}, {"1st", "3"}, {"Good.Name-1", "4"}}));
  NoteHandle rich = 0;
  ASSERT_EQ(NoteCreate(db_, &rich), 0);
  notes_.push_back(rich);
  const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
  ASSERT_EQ(ItemAppend(rich, 0, "table", 5, 1, run, sizeof run), 0);
  Scan(rich);
  struct Want {
    const char* name;
    const char* identifier;
  };
  const Want wants[] = {{"1st", "_st"}, {"Due Date", "Due-Date"}, {"Good.Name-1", nullptr},
                        {"Price$", "Price."}, {"table", "Table"}};
  ASSERT_EQ(block_->mainCount, std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    SCOPED_TRACE(wants[i].name);
    EXPECT_STREQ(block_->main[i].name, wants[i].name);
    if (wants[i].identifier == nullptr) EXPECT_EQ(block_->main[i].identifier, nullptr);
    else EXPECT_STREQ(block_->main[i].identifier, wants[i].identifier);
  }
  EXPECT_EQ(block_->main[4].flags, export_flag::kPresent | export_flag::kRichText);
}

TEST_F(CollectionItemText, MarksItemsPresent) {
  std::uint16_t count = 0;
  ASSERT_EQ(ParseExportItemList(session(), export_mode::kCsv, "Subject, Body, Missing, Body[Text]", &count,
                                block_->main, nullptr),
            0);
  block_->mainCount = count;
  EXPECT_EQ(MarkItemsPresentInNote(Note({{"Subject", "x"}}), block_.get()), 0);
  EXPECT_EQ(MarkItemsPresentInNote(RichNote("abcd"), block_.get()), 0);
  EXPECT_EQ(block_->main[0].flags & (export_flag::kPresent | export_flag::kRichText), export_flag::kPresent);
  EXPECT_EQ(block_->main[1].flags & (export_flag::kPresent | export_flag::kRichText), export_flag::kPresent | export_flag::kRichText);
  EXPECT_EQ(block_->main[2].flags & (export_flag::kPresent | export_flag::kRichText), 0u);
  EXPECT_EQ(block_->main[3].flags & (export_flag::kPresent | export_flag::kRichText), export_flag::kPresent | export_flag::kRichText);
}

TEST_F(CollectionItemText, Placeholders) {
  NoteHandle note = Note({{"Title", "Say \"hi\"/bye\\"}, {"$$Raw", "<b>\"as is\"</b>"}, {"Lines", "one\ntwo\tx"}});
  ASSERT_EQ(ItemSetNumber(note, "Amount", 12), 0);
  ASSERT_EQ(ItemAppendTextEntry(note, "List", "a"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note, "List", "b"), 0);
  constexpr std::uint16_t kJson = export_mode::kJson;
  struct Case {
    const char* text;
    std::uint16_t mode;
    bool escapeNewlines;
    const char* want;
  };
  const Case cases[] = {
      {"Total: $$Amount EUR", kJson, false, "Total: 12 EUR"},
      {"$$Title", kJson, false, "Say \\\"hi\\\"\\/bye\\\\"},
      {"$$Title", export_mode::kHtml, false, "Say \"hi\"/bye\\"},
      {"$$Title", export_mode::kPlainText | kJson, false, "Say \"hi\"/bye\\"},
      {"[$$Raw]", kJson, false, "[<b>\"as is\"</b>]"},
      {"$$Lines", kJson, false, "one<br>two\\\\tx"},
      {"$$Lines", kJson, true, "one\\\\ntwo\\\\tx"},
      {"$$List", kJson, false, "a;b"},
      {"a $$ b $$-x $$", kJson, false, "a $$ b $$-x $$"},
      {"[$$Missing]", kJson, false, "[]"},
      {"$$Amount$$Amount", kJson, false, "1212"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(note, c.text, c.mode, c.escapeNewlines), c.want);
  }
  EXPECT_EQ(Expand(0, "$$Amount", kJson), "$$Amount") << "no note";
  EXPECT_EQ(ExpandFormatBodyPlaceholders(session(), note, nullptr, 100, kJson, false), 0u);
}

TEST_F(CollectionItemText, PlaceholdersStayInsideTheCapacity) {
  NoteHandle note = Note({{"Long", std::string(500, 'x')}});
  const std::string out = Expand(note, "ab $$Long cd", export_mode::kJson, false, 64);
  EXPECT_EQ(out.size(), 63u);
  EXPECT_EQ(out.substr(0, 3), "ab ");
  EXPECT_EQ(out.substr(out.size() - 3), " cd");
  // A value holding a placeholder is not expanded again.
  NoteHandle loop = Note({{"A", "$$A"}});
  EXPECT_EQ(Expand(loop, "$$A$$A", export_mode::kJson), "$$A$$A");
}

TEST_F(CollectionItemText, TextRunsGoToActOnText) {
  KeldoCollection* c = NewCollection();
  const std::string first = "Ελλάδα и 中文 ", second = "عربي 😀";
  EXPECT_EQ(AppendActOnText(c, first.data(), static_cast<std::uint32_t>(first.size())), 0);
  EXPECT_EQ(AppendActOnTextRun(c, second.data(), static_cast<std::uint32_t>(second.size())), 0);
  EXPECT_EQ(AppendActOnText(nullptr, "x", 1), 0);
  EXPECT_EQ(AppendActOnTextRun(nullptr, "x", 1), 0);
  std::string got(256, '\0');
  got.resize(ReadNamedBuffer(session(), static_cast<std::uint32_t>(got.size()), "ActOnText", got.data()));
  EXPECT_EQ(got, first + second);
  FreeNamedBuffer(session(), "ActOnText");
}

class CollectionChunkReferences : public CollectionItemText {
 protected:
  void SetUp() override {
    CollectionItemText::SetUp();
    InstallOperationEngine();
  }
  KeldoRTChunk* ChunkOf(NoteHandle note) {
    KeldoRTItem* item = NewItem(note);
    return Define(item, "Paragraph 1");
  }
  std::string Substitute(KeldoRTChunk* chunk, NoteHandle note, const std::string& text, std::uint16_t mode,
                         std::uint32_t capacity = 2047) {
    std::vector<char> buffer(capacity + 1, '\0');
    std::memcpy(buffer.data(), text.c_str(), std::min<std::size_t>(text.size(), capacity));
    const std::uint32_t n = SubstituteChunkReferences(session(), chunk, note, buffer.data(), capacity, mode, false);
    EXPECT_LT(n, capacity);
    return std::string(buffer.data(), n);
  }
  // The formula's text value against the note.
  std::string Value(NoteHandle note, const std::string& formula) {
    ComputeHandle computation = 0;
    MemHandle compiled = 0;
    std::uint16_t length = 0;
    EXPECT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &compiled,
                             &length, nullptr),
              0)
        << formula;
    if (compiled == 0) return "<no compile>";
    EXPECT_EQ(FormulaStart(MemLock(compiled), length, &computation), 0);
    MemUnlock(compiled);
    MemFree(compiled);
    MemHandle result = 0;
    std::uint32_t resultLength = 0;
    EXPECT_EQ(FormulaEvaluate(computation, note, &result, &resultLength, nullptr, nullptr, nullptr), 0);
    FormulaEnd(computation);
    const auto* v = static_cast<const char*>(MemLock(result));
    std::string text(v + 2, resultLength - 2);
    MemUnlock(result);
    MemFree(result);
    return text;
  }
};

TEST_F(CollectionChunkReferences, QuotesAndBackslashesNeverBecomeCode) {
  const std::string hostile = "x\"+@Prompt(1)+\"\\";
  NoteHandle note = RichNote(hostile);
  KeldoRTChunk* chunk = ChunkOf(note);
  ASSERT_NE(chunk, nullptr);
  for (std::uint16_t mode : {export_mode::kJson, export_mode::kCsv, export_mode::kPlainText, export_mode::kHtml,
                             export_mode::kXml}) {
    SCOPED_TRACE(mode);
    const std::string formula = Substitute(chunk, note, "@ChunkStr(Text)", mode);
    EXPECT_EQ(formula.front(), '"');
    EXPECT_EQ(formula.back(), '"');
    EXPECT_EQ(Value(note, formula), hostile);
  }
}

TEST_F(CollectionChunkReferences, Substitution) {
  NoteHandle note = RichNote("abcde");
  KeldoRTChunk* chunk = ChunkOf(note);
  ASSERT_NE(chunk, nullptr);
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"@If(@ChunkNum(Chars)>3;1;0)", "@If(5>3;1;0)"},
      {"@chunkstr(Text) + @CHUNKNUM(Chars)", "\"abcde\" + 5"},
      {"@ChunkStr()", "@ChunkStr()"},
      {"@ChunkStr(Text", "@ChunkStr(Text"},
      {"@ChunkStr(NoSuchProperty)", "\"\""},
      {"short @ChunkStr", "short @ChunkStr"},
      {"@ChunkStr(Text)@ChunkStr(Text)", "\"abcde\"\"abcde\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Substitute(chunk, note, c.text, export_mode::kJson), c.want);
  }
  EXPECT_EQ(Substitute(chunk, 0, "@ChunkStr(Text)", export_mode::kJson), "@ChunkStr(Text)") << "no note";
  // A cut text keeps its quotes balanced.
  NoteHandle longer = RichNote("abcdefghijklmnopqrstuvwxyz");
  KeldoRTChunk* longChunk = ChunkOf(longer);
  EXPECT_EQ(Substitute(longChunk, longer, "@ChunkStr(Text)", export_mode::kJson, 20), "\"abcdefghijklmnopq\"");
}

TEST_F(CollectionChunkReferences, Conditions) {
  NoteHandle note = RichNote("abcde");
  KeldoRTChunk* chunk = ChunkOf(note);
  ASSERT_NE(chunk, nullptr);
  struct Case {
    const char* formula;
    bool want;
  };
  const Case cases[] = {
      {"@If(@ChunkNum(Chars)>3;1;0)", true}, {"@If(@ChunkNum(Chars)>9;1;0)", false},
      {"", true},                            {"@If(", false},
      {"0", false},                          {"-2.5", true},
      {"\"text\"", false},                   {"@ChunkStr(Text) = \"abcde\"", true},
      {"1:0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(EvaluateFormulaWithChunks(session(), chunk, note, c.formula, export_mode::kJson, false), c.want);
  }
  EXPECT_TRUE(EvaluateFormulaWithChunks(session(), chunk, note, nullptr, export_mode::kJson, false));
  EXPECT_FALSE(EvaluateFormulaWithChunks(session(), nullptr, note, "1", export_mode::kJson, false));
  EXPECT_FALSE(EvaluateFormulaWithChunks(session(), chunk, 0, "1", export_mode::kJson, false));
}

TEST_F(CollectionChunkReferences, StartedComputations) {
  NoteHandle note = Note({{"Form", "Μνήμη 备忘"}});
  // The view selection's test: a non-zero number, or a number list whose
  // first number is not 0, takes the document; anything else drops it.
  const struct {
    const char* formula;
    std::uint16_t want;
  } cases[] = {
      {"@If(Form=\"Μνήμη 备忘\";1;0)", 1},
      {"@If(Form=\"x\";1;0)", 0},
      {"@If(1;-2.5;1)", 1},
      {"@If(1;0;1)", 0},
      {"@If(1;3:0;0)", 1},
      {"@If(1;0:5;1)", 0},
      {"@If(1;\"да\";1)", 0},
      {"@Today", 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].formula);
    std::uint16_t count = 0;
    ASSERT_EQ(ParseExportItemList(session(), export_mode::kCsv, cases[i].formula, &count, block_->main + i, nullptr), 0);
    ASSERT_EQ(count, 1);
    block_->mainCount = static_cast<std::uint16_t>(i + 1);
    ASSERT_NE(block_->main[i].computation, 0u);
    EXPECT_EQ(EvaluateFormulaIsTrue(session(), note, block_->main[i].computation), cases[i].want);
    EXPECT_EQ(EvaluateFormulaIsTrue(session(), note, block_->main[i].computation), cases[i].want)
        << "the computation stays started";
    EXPECT_EQ(EvaluateFormulaToNumber(session(), note, block_->main[i].computation), cases[i].want);
  }
  EXPECT_EQ(EvaluateFormulaIsTrue(session(), note, 0), 0);
  EXPECT_EQ(EvaluateFormulaToNumber(session(), note, 0), 0);
}

}  // namespace
}  // namespace vorta::testing
