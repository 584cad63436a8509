// Formula results as text: every type with its list separator, appended
// text, results that do not fit, and failures that are reported.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/engine/fields/formula_eval.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

// Evaluates formulas against a note and reads view formulas back, checking the text, type and
// status that the caller's buffer and variables receive. Eval() passes a test's options on to
// EvaluateFormulaEx and leaves the result in out_ and type_. DesignFormulaTest adds View(), which
// saves a view to the database so that GetDesignFormula can find it by title. The buffer is filled
// with known text wherever a test has to show that a refusal leaves it alone.
class FormulaTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override { return {MemRun("x")}; }
  Status Eval(const std::string& formula, std::uint32_t first = 0, std::uint32_t second = 0,
              const char* item = nullptr, std::uint32_t append = 0) {
    // Cleared so that the type of an earlier evaluation cannot pass for this one's.
    type_ = 0;
    return EvaluateFormulaEx(session_.get(), note_, formula.c_str(), static_cast<std::uint16_t>(formula.size()), 0,
                             &type_, out_, sizeof out_, append, 0, 0, 0, first, item, second);
  }
  char out_[256] = {};
  std::uint16_t type_ = 0;
};

TEST_F(FormulaTest, EachTypeAsText) {
  struct Case {
    const char* formula;
    std::uint32_t first, second;
    const char* text;
    std::uint16_t type;
  };
  // Numbers are joined by a comma, texts by a semicolon. The second option puts a caret on each
  // side of the separator and the first puts brackets there; with both, the carets stay inside, as
  // in "a]^;^[b". The outer ends of the list gain nothing.
  const Case cases[] = {
      {"3", 0, 0, "3", 0x0300},
      {"1.5 : 2", 0, 0, "1.5,2", 0x0301},
      {"\"a\"", 0, 0, "a", 0x0500},
      {"\"a\" : \"b\"", 0, 0, "a;b", 0x0501},
      {"\"a\" : \"b\"", 0, 1, "a^;^b", 0x0501},
      {"\"a\" : \"b\"", 1, 0, "a];[b", 0x0501},
      {"\"a\" : \"b\"", 1, 1, "a]^;^[b", 0x0501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    ASSERT_EQ(Eval(c.formula, c.first, c.second), 0);
    EXPECT_STREQ(out_, c.text);
    EXPECT_EQ(type_, c.type);
  }
}

TEST_F(FormulaTest, AppendedTextFollowsTheBuffersText) {
  std::strcpy(out_, "Total: ");
  // The final 1 turns appending on, so the result starts after the 7 characters already in the
  // buffer.
  ASSERT_EQ(Eval("\"12\"", 0, 0, nullptr, 1), 0);
  EXPECT_STREQ(out_, "Total: 12");
}

TEST_F(FormulaTest, ResultsAreStoredUnderTheItemName) {
  ASSERT_EQ(Eval("\"kept\"", 0, 0, "Result"), 0);
  char text[16] = {};
  ItemGetText(note_, "Result", text, sizeof text);
  EXPECT_STREQ(text, "kept");
  ASSERT_EQ(Eval("4 : 5", 0, 0, "Numbers"), 0);
  // A list is stored with its entries; the joined text "4,5" would count as one.
  EXPECT_EQ(ItemEntryCount(note_, "Numbers"), 2);
}

TEST_F(FormulaTest, FailuresAreReportedAndTheBufferKept) {
  std::strcpy(out_, "old");
  EXPECT_NE(Eval("1 +"), 0);  // does not compile
  const std::string longText = "\"" + std::string(300, 'z') + "\"";
  // Filled again so that the check below does not depend on what the failed compile did to the
  // buffer. The 300 characters exceed the 256 bytes of out_, and the result is refused, not cut.
  std::strcpy(out_, "old");
  EXPECT_EQ(Eval(longText), lib::kNoRoom);
  EXPECT_STREQ(out_, "old");
  EXPECT_EQ(EvaluateFormula(session_.get(), 0, "1", 1, 0, nullptr, out_, sizeof out_, 0, 0, 0), lib::kMissing);
}

class DesignFormulaTest : public FormulaTest {
 protected:
  // A view named `title` whose "$Formula" holds `formula` compiled, or the
  // text itself as an item of `type`.
  void View(const char* title, const std::string& formula, std::uint16_t type = 0x0600) {
    NoteHandle view = 0;
    ASSERT_EQ(NoteCreate(db_, &view), 0);
    opened_.push_back(view);
    ASSERT_EQ(ItemSetText(view, "$TITLE", title), 0);
    ASSERT_EQ(NoteSetClass(view, note_class::kView), 0);
    Bytes value(formula.begin(), formula.end());
    // Another type stores the text as it stands, which gives a view whose "$Formula" is not a
    // formula.
    if (type == 0x0600) {
      MemHandle code = 0;
      std::uint16_t length = 0;
      ASSERT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &code, &length,
                               nullptr),
                0);
      const auto* bytes = static_cast<const std::uint8_t*>(MemLock(code));
      // The bytes are copied while the handle is locked, since it is freed just below.
      value.assign(bytes, bytes + length);
      compiledLength_ = length;
      MemUnlock(code);
      MemFree(code);
    }
    ASSERT_EQ(ItemAppend(view, 0, "$Formula", 8, type, value.data(), static_cast<std::uint32_t>(value.size())), 0);
    // GetDesignFormula receives the database and a title, not this handle, so the view has to be
    // saved first.
    ASSERT_EQ(NoteUpdate(view, 1), 0);
  }
  std::uint16_t compiledLength_ = 0;
};

TEST_F(DesignFormulaTest, TheViewsFormulaAsTextOrAsStored) {
  const std::string formula = "SELECT Form = \"Order\"";
  View("Orders", formula);
  Unid unid{};
  // The last argument picks the form: 1 gives the source text, 0 the stored compiled bytes. The id
  // may be left out, as the next call does.
  ASSERT_EQ(GetDesignFormula(session_.get(), db_, "Orders", &unid, out_, sizeof out_, 1), 0);
  EXPECT_EQ(std::string(out_), formula);
  EXPECT_NE(unid, Unid{});
  ASSERT_EQ(GetDesignFormula(session_.get(), db_, "Orders", nullptr, out_, sizeof out_, 0), 0);
  EXPECT_EQ(std::string(out_).find("Order"), std::string::npos);  // the compiled form, not the text
  // A stored formula that fits but leaves no room for more stays out: the
  // buffer is zeroed.
  std::vector<char> exact(compiledLength_, 'x');
  // The status is 0 even though no formula is delivered, so a caller cannot tell this case by the
  // status.
  EXPECT_EQ(GetDesignFormula(session_.get(), db_, "Orders", nullptr, exact.data(), compiledLength_, 0), 0);
  EXPECT_EQ(std::string(exact.begin(), exact.end()), std::string(compiledLength_, '\0'));
}

TEST_F(DesignFormulaTest, RefusalsLeaveTheBufferAsItWas) {
  View("Long", std::string(300, 'a'));
  View("Text", "plain", 0x0500);
  struct Case {
    const char* name;
    std::uint16_t size;
    Status status;
  };
  // "Long" needs 300 characters of a 64-byte buffer. "Text" would fit, so its refusal comes from
  // the item's type. An empty name is an invalid argument, while an unknown one is a missing view.
  const Case cases[] = {
      {"Long", 64, lib::kValueTooLong},
      {"Text", 64, lib::kNotAFormula},
      {"", 64, lib::kInvalid},
      {"Nowhere", 64, lib::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::strcpy(out_, "old");
    EXPECT_EQ(GetDesignFormula(session_.get(), db_, c.name, nullptr, out_, c.size, 1), c.status);
    EXPECT_STREQ(out_, "old");
  }
  EXPECT_EQ(GetDesignFormula(session_.get(), 0, "Long", nullptr, out_, 64, 1), lib::kInvalid);
}

}  // namespace
}  // namespace vorta::testing
