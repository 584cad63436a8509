// Wiki matching end to end with the operation engine: resolved markup
// becomes a link, unresolved markup a compose hotspot, and a second call
// turns those back into markup before making them again.
#include <string>
#include <vector>

#include "collection/core/object/view_selection.h"
#include "foundation/base/member_ids.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/matching/wiki_matching.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/engine/install/engine.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/support/view_note.h"

namespace vorta::testing {
namespace {

// Drives wiki matching over notes built in memory and reads the outcome back as element counts and
// visible text. The fixture stores one document that the view selects, so a test decides by the
// name inside the double parentheses whether markup resolves. Each chunk test wraps its text in a
// stored run, takes the item's default chunk, and runs the matching directly or through a script
// call record. The calls in a test share that chunk, so a later one starts from the elements an
// earlier one left. The last test needs no database and checks the text of the compose formula.
class WikiMatchingTest : public ChunkTest {
 protected:
  void SetUp() override {
    ChunkTest::SetUp();
    InstallOperationEngine();
    InstallCollectionServices();
    NoteHandle doc = 0;
    ASSERT_EQ(NoteCreate(db_, &doc), 0);
    ItemSetText(doc, "Form", "Page");
    ItemSetText(doc, "Subject", "Known");
    ASSERT_EQ(NoteUpdate(doc, 0), 0);
    NoteClose(doc);
    // The view selects by Form and is given Subject, so the note stored above is what makes
    // "Known" resolvable. Any other name in these tests finds no document.
    ASSERT_EQ(ViewNoteWrite(db_, {"Pages", R"(SELECT Form = "Page")", "Subject", "", true, false}, nullptr), 0);
  }
  KeldoRTItem* ItemWithText(const std::string& text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> run = {0x85, 0xFF, 0, 0, 1, 0, 0, 10};
    run.insert(run.end(), text.begin(), text.end());
    // The third byte holds the run's length, eight header bytes plus the text, and is set before
    // the padding: "((Known))" gives 17 here while the item value takes 18 bytes. Being one byte,
    // it limits the text to 247 bytes.
    run[2] = static_cast<std::uint8_t>(run.size());
    if (run.size() % 2 != 0) run.push_back(0);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run.data(), static_cast<std::uint32_t>(run.size())), 0);
    notes_.push_back(note);
    return NewItem(note);
  }
  std::string Text(KeldoRTChunk* chunk) {
    char buffer[2048] = {};
    KeldoRTChunk::GetTextIntoBuffer(chunk, nullptr, buffer, sizeof buffer, 1, nullptr);
    return buffer;
  }
};

TEST_F(WikiMatchingTest, ResolvesComposesAndTurnsBack) {
  KeldoRTItem* item = ItemWithText("See ((Known)) and ((Page#Part|Shown)) here.");
  KeldoRTChunk* chunk = item->defaultChunk;
  ASSERT_NE(chunk, nullptr);
  // "Known" is in the view and becomes the hyperlink. "Page#Part" is not, so it becomes the
  // hotspot, and the part after the bar is only its label.
  ASSERT_EQ(ChunkWikiMatching(chunk, "", "test.rzd", "Pages", "Subject", nullptr, nullptr), 0);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "ActionHotspot"), 1);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "HyperLink"), 1);
  EXPECT_EQ(Text(chunk), "See Known and Shown here.");
  KeldoRTChunk* hotspot = NewChunkFromDefinition(chunk, "ActionHotspot 1");
  ASSERT_NE(hotspot, nullptr);
  // The title keeps the full target, "#Part" included, although the visible text is just "Shown".
  // Turning the hotspot back into markup needs both.
  EXPECT_EQ(std::string(KeldoRTChunk::GetHTMLValue(hotspot, "Title", "ActionFormula")), "Page#Part");
  EXPECT_EQ(std::string(KeldoRTChunk::GetHTMLValue(hotspot, "Class", "ActionFormula")), "WikiLink");
  hotspot->Destroy(1);
  // Again: the same elements, made anew from the markup they turn back into.
  ASSERT_EQ(ChunkWikiMatching(chunk, "", "test.rzd", "Pages", "Subject", nullptr, nullptr), 0);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "ActionHotspot"), 1);
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "HyperLink"), 1);
  EXPECT_EQ(Text(chunk), "See Known and Shown here.");
  // Without resolution the elements stay markup.
  ASSERT_EQ(ChunkWikiMatching(chunk, "", "test.rzd", "Pages", "Subject", nullptr, "ResolveTags=no"), 0);
  // The earlier elements are still turned back first, so the text ends as the exact markup the
  // test began with, target and label both restored.
  EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "ActionHotspot"), 0);
  EXPECT_EQ(Text(chunk), "See ((Known)) and ((Page#Part|Shown)) here.");
}

// Through the script method the texts sit in argument slots, which every
// sub-chunk the call makes and ends empties: the run must not depend on
// them (the page link needs the view name).
TEST_F(WikiMatchingTest, ScriptCallKeepsItsTextsThroughTheSubChunks) {
  KeldoRTItem* item = ItemWithText("See ((Known)), ((https://vorta.example/a)) and ((Missing)) here.");
  KeldoRTChunk* chunk = item->defaultChunk;
  ASSERT_NE(chunk, nullptr);
  for (int round = 0; round < 2; ++round) {
    // The arguments are built anew for each round because the call uses up their texts. The
    // qualified name is needed since this fixture's own Text(chunk) hides the inherited one.
    std::vector<RsxValue> args = {ChunkTest::Text(""), ChunkTest::Text("test.rzd"), ChunkTest::Text("Pages"),
                                  ChunkTest::Text("Subject")};
    RsxMethodCall call = Call(chunk_member::kWikiMatching, args);
    ASSERT_EQ(chunk->ExecuteMethod(&call), 0);
    EXPECT_EQ(chunk->status, 0) << "round " << round;
    // The known page and the web address are links and the missing page is a hotspot. Round 1 must
    // give the same counts, which shows that old elements are replaced and not added to.
    EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "HyperLink"), 2) << "round " << round;
    EXPECT_EQ(KeldoRTChunk::GetCount(chunk, "ActionHotspot"), 1) << "round " << round;
    EXPECT_EQ(Text(chunk), "See Known, vorta.example/a and Missing here.") << "round " << round;
    // Checked while args is still in scope, so the zero means the call itself released the
    // argument texts.
    EXPECT_EQ(rt_.liveTexts(), 0u);
  }
  // The wrapper the dispatcher runs, called by its name.
  KeldoRTItem* other = ItemWithText("Ελληνικά ((Known)) 中文");
  std::vector<RsxValue> args = {ChunkTest::Text(""), ChunkTest::Text("test.rzd"), ChunkTest::Text("Pages"),
                                ChunkTest::Text("Subject")};
  RsxMethodCall call = Call(chunk_member::kWikiMatching, args);
  ASSERT_EQ(KeldoRTChunk::ScriptWikiMatching(other->defaultChunk, &call), 0);
  EXPECT_EQ(KeldoRTChunk::GetCount(other->defaultChunk, "HyperLink"), 1);
  // Text on both sides of the markup takes several bytes per character and must come through the
  // replacement unchanged.
  EXPECT_EQ(Text(other->defaultChunk), "Ελληνικά Known 中文");
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(WikiMatchingTest, RefusesMissingInputs) {
  KeldoRTItem* item = ItemWithText("((Known))");
  KeldoRTChunk* chunk = item->defaultChunk;
  // Path, view and column are each refused with 20017 when empty. The empty first argument is no
  // error, as the other tests pass it too.
  EXPECT_EQ(ChunkWikiMatching(chunk, "", "", "Pages", "Subject", nullptr, nullptr), 20017);
  EXPECT_EQ(ChunkWikiMatching(chunk, "", "test.rzd", "", "Subject", nullptr, nullptr), 20017);
  EXPECT_EQ(ChunkWikiMatching(chunk, "", "test.rzd", "Pages", "", nullptr, nullptr), 20017);
  // A view that cannot be found fails as well, but the test does not fix which status it gives.
  EXPECT_NE(ChunkWikiMatching(chunk, "", "test.rzd", "Nowhere", "Subject", nullptr, nullptr), 0);
  EXPECT_EQ(Text(chunk), "((Known))");
}

TEST(WikiComposeFormula, LiteralsAreEscapedAndTheFormulaCompiles) {
  struct Case {
    const char* server;
    const char* path;
    const char* subject;
    const char* expected;
  };
  const Case cases[] = {
      {"", "wiki.rzd", "Page",
       R"(@Command([Compose]; "":"wiki.rzd"; "Document"); @Command([EditGoToField]; "Subject"); )"
       R"(@Command([EditInsertText]; "Page"))"},
      {"srv", "a\\b.rzd", "Say \"hi\" \\ now",
       R"(@Command([Compose]; "srv":"a\\b.rzd"; "Document"); @Command([EditGoToField]; "Subject"); )"
       R"(@Command([EditInsertText]; "Say \"hi\" \\ now"))"},
      {"@DbName", "ignored", "x\"); @Command([FileCloseWindow]); \"",
       R"(@Command([Compose]; @DbName; "Document"); @Command([EditGoToField]; "Subject"); )"
       R"(@Command([EditInsertText]; "x\"); @Command([FileCloseWindow]); \""))"},
  };
  for (const Case& c : cases) {
    // An empty server still yields the pair "":"path", while "@DbName" goes in unquoted and drops
    // the path. Quotes and backslashes get a backslash in front, so the third subject stays one
    // string literal and adds no command.
    const std::string formula = WikiComposeFormula(c.server, c.path, "Document", c.subject);
    EXPECT_EQ(formula, c.expected);
    MemHandle compiled = 0;
    std::uint16_t length = 0;
    EXPECT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &compiled, &length,
                             nullptr),
              0)
        << formula;
    if (compiled != 0) MemFree(compiled);
  }
}

}  // namespace
}  // namespace vorta::testing
